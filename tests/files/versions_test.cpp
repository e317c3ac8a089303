// Files of every version: hand-made files of 10000, 10300, 10350 and 10351
// open with the right settings and objects; other versions are refused.
#include "files_fixture.h"
#include "fixtures.h"
#include "model/units.h"

namespace {

// The tests build a file in memory, put it on disk and open it with the program's reader, then
// compare the open design with what the bytes held. Refused files are checked from the other side:
// the design that was open before must still be there.
class VersionsTest : public FilesTest {
protected:
    // The answer is the reader's own, so a test can check a refusal as well as a success. Calls
    // within one test share the default name and so the same path.
    bool Open(const Bytes& file, const std::string& name = "old.VQR") {
        WriteBytes(Path(name), file.v);
        return DesignFileRead(Path(name).c_str());
    }
    const DesignSettings* S() const { return doc->settings; }
};

TEST_F(VersionsTest, Version10000TakesDefaultsBeyondItsBlockAndFixesOldValues) {
    ASSERT_TRUE(Open(Version10000File()));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(GetStored(S(), DS_PLAN_SCALE), 48.0f);
    EXPECT_EQ(GetStored(S(), DS_UNIT_CODE), 2);
    EXPECT_EQ(Get(S(), DS_GROUND_COLOR), (RGB16{0x5F5F, 0x8F8F, 0x2F2F}));
    // Fields after the first 794 bytes are a new design's, its lengths in
    // the design's unit: 48, 16 and 60 inches in feet.
    EXPECT_EQ(Get(S(), DS_STAIR_WIDTH), 4.0f);
    // 16 inches are 1.333... feet, which a float cannot hold exactly, so the expected value comes
    // from the same conversion. 48 and 60 inches give exactly 4 and 5.
    EXPECT_EQ(GetStored(S(), DS_STUD_SPACING), InchesToFeet(16.0f));
    EXPECT_EQ(Get(S(), DS_DECK_STEPS_WIDTH), 5.0f);
    EXPECT_EQ(Get(S(), DS_VIEWING_METHOD), 1);

    ObjectRecord* line = Floor(0)->firstObject;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->kind, OBJ_LINE);
    EXPECT_EQ(line->color1, (RGB16{1, 2, 3}));
    EXPECT_EQ(line->vertexCount, 2u);
    EXPECT_EQ(GetLastVertex(line)->position[0], 90.0f);
    EXPECT_EQ(line->style, 0u);  // a field the oldest header does not hold
    EXPECT_EQ(line->firstVertex->sideFlags, 0u);

    // The wall's stored height 0.4 takes its floor's height, 120 inches, in
    // the design's unit (feet).
    LayerRecord* second = Floor(1);
    EXPECT_EQ(second->visible, 1);
    EXPECT_EQ(second->floorHeight, 120.0f);
    ObjectRecord* wall = second->firstObject;
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->kind, OBJ_WALL);
    // 120 / 12 = 10 feet; this comparison leaves room for rounding in the conversion.
    EXPECT_FLOAT_EQ(wall->params[0], 10.0f);
    ASSERT_EQ(CountChildren(wall), 1u);
    OpeningInfo* info = GetOpeningInfo(wall->firstChild);
    ASSERT_NE(info, nullptr);
    // The opening must point at the ends of its wall as they now stand in memory, the first and
    // last vertex of the wall just read.
    EXPECT_EQ(info->hostA, wall->firstVertex);
    EXPECT_EQ(info->hostB, GetLastVertex(wall));
    // The stored reference is never taken: the parts are the builder's own.
    EXPECT_NE(info->firstPart, reinterpret_cast<ObjectRecord*>(uintptr_t(0xDEADBEEF)));
    EXPECT_EQ(info->width, 40.0f);
    EXPECT_EQ(doc->workingLayer, Floor(0));
}

TEST_F(VersionsTest, Version10300ReadsItsExtraFieldsAndFixesItsSettings) {
    ASSERT_TRUE(Open(Version10300File()));
    EXPECT_EQ(GetStored(S(), DS_STUD_SPACING), 16.0f);
    EXPECT_EQ(Get(S(), DS_TRACE_SHOWN), 0);
    EXPECT_EQ(Get(S(), DS_FRAMING), 0);
    EXPECT_EQ(Get(S(), DS_MODIFIED), 0u);
    // The deck defaults lie beyond the 1418 stored bytes.
    EXPECT_EQ(Get(S(), DS_DECK_ELEVATION), 24.0f);
    EXPECT_EQ(Get(S(), DS_DECK_HANDRAIL), 1);
    EXPECT_EQ(Get(S(), DS_DECK_STEPS_HEIGHT), 24.0f);

    ObjectRecord* stair = Floor(0)->firstObject;
    ASSERT_NE(stair, nullptr);
    EXPECT_EQ(stair->style, 800u);
    EXPECT_EQ(stair->params[1], 7.0f);
    EXPECT_EQ(stair->paramFlags[1], 1u);
    EXPECT_EQ(stair->firstVertex->sideFlags, 5u);
    EXPECT_EQ(stair->firstVertex->railHeight, 36.0f);
    EXPECT_EQ(stair->firstVertex->stepValues[0], 3.5f);
    EXPECT_EQ(stair->firstVertex->stepValues[1], 0.0f);  // from 10350 on
    // No floor carries the working flag: the first layer read is working.
    EXPECT_EQ(doc->workingLayer, Floor(0));
}

TEST_F(VersionsTest, Version10351KeepsStepFlagsAsTheyAre) {
    ASSERT_TRUE(Open(Version10351DeckFile()));
    ObjectRecord* deck = Floor(0)->firstObject;
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(CountChildren(deck), 0u);
    // The whole value is compared, 2 | 8 = 10, so a bit added or dropped by the read would show.
    EXPECT_EQ(deck->firstVertex->sideFlags, 2u | 8u);
}

TEST_F(VersionsTest, UnknownVersionsAreRefusedAndTheDesignStays) {
    // A line in the open design. Its address is compared after each refusal, so a floor that was
    // emptied or rebuilt would show even if it looked the same.
    ObjectRecord* mine = Make(OBJ_LINE, {{0, 0}, {10, 0}}, Floor(0));
    DesignSettings* settings = doc->settings;
    // 10349 and 10352 lie right beside the accepted 10350 and 10351 and would catch a range check
    // that is off by one.
    for (int32_t version : {10349, 10352, 0, -1}) {
        // Cleared for each version, so that the single box counted below belongs to this refusal.
        boxes.clear();
        Bytes file = Version10350File();
        // Only the first four bytes change. The rest stays a 10350 file, so nothing but the
        // version can cause the refusal.
        std::memcpy(file.v.data(), FileHeader(version).v.data(), 4);
        EXPECT_FALSE(Open(file)) << version;
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, kDamagedDesign);
        EXPECT_EQ(boxes[0].caption, kUnrecognizedCaption);
        EXPECT_EQ(boxes[0].flags, UINT(MB_TASKMODAL | MB_ICONEXCLAMATION));
        EXPECT_EQ(Floor(0)->firstObject, mine);
        EXPECT_EQ(doc->settings, settings);
    }
}

TEST_F(VersionsTest, AFileWithoutTheThreeFloorsIsRefusedSilently) {
    // The file has a first and a third floor but no second. Its first floor carries a line, so the
    // read meets an object that must not reach the open design.
    Bytes b = FileHeader(10351);
    b.Add(SettingsBlockBytes(1444));
    b.Add(LayerRecordBytes("First Floor", 1, 1, 96.0f));
    LineRecord(b, 10351, 0, 5);
    b.Add(LayerRecordBytes("Third Floor", 1, 0, 96.0f));
    b.S(400);
    ObjectRecord* mine = Make(OBJ_LINE, {{0, 0}, {10, 0}}, Floor(0));
    EXPECT_FALSE(Open(b));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Floor(0)->firstObject, mine);
    // The file names no Second Floor, so this name belongs to the design that was open before.
    EXPECT_STREQ(Floor(1)->name, "Second Floor");
}

TEST_F(VersionsTest, ViewLayersSetTheViewOfTheTextsThatFollow) {
    Bytes b = FileHeader(10351);
    b.Add(SettingsBlockBytes(1444));
    for (const char* name : {"First Floor", "Second Floor", "Third Floor"}) {
        b.Add(LayerRecordBytes(name, 1, name[0] == 'F', 96.0f));
    }
    // The fourth layer, hence Floor(3) below. It has to stand before the text, since a layer takes
    // in the objects that follow it.
    b.Add(LayerRecordBytes("X_FRONT", 1, 0, 96.0f));
    HeaderFields h;
    h.kind = 200;
    h.count = 2;
    b.S(200);
    EncodeHeader(b, h, 10351);
    // In the front view the window spans x and elevation.
    EncodePoints(b, {Point(10, 500, -40), Point(110, 500, -10)}, 10351);
    // The 4 counts the three letters of "abc" and their terminating zero.
    b.L(4).Raw("abc", 4).L(0).S(1);
    LOGFONTA font = {};
    std::strcpy(font.lfFaceName, "Arial");
    EncodeFont(b, font);
    b.S(400);
    ASSERT_TRUE(Open(b));
    EXPECT_EQ(gViewTiltAngle, 0.0f);
    EXPECT_EQ(GetStored(doc->settings, DS_VIEW_ORIENTATION), 1);
    ObjectRecord* text = Floor(3)->firstObject;
    ASSERT_NE(text, nullptr);
    HWND edit = GetTextEditWindow(text);
    ASSERT_NE(edit, nullptr);
    RECT r;
    GetWindowRect(edit, &r);
    RECT plan;
    GetWindowRect(gPlanWindow, &plan);
    OffsetRect(&r, -plan.left, -plan.top);
    // The points span x 10 to 110 and elevation -40 to -10, so the window is 100 x 30 less 6 each
    // way: 94 x 24. Both points have y 500, so a window laid out in plan axes would have no
    // height.
    EXPECT_EQ(r.right - r.left, 100 - 6);
    EXPECT_EQ(r.bottom - r.top, 30 - 6);
    char got[8] = {};
    GetWindowTextA(edit, got, sizeof got);
    EXPECT_STREQ(got, "abc");
    // The two lowest style bits of an edit window hold its alignment: 0 left, 1 centre, 2 right.
    // The mask drops the other styles.
    EXPECT_EQ(GetWindowLongA(edit, GWL_STYLE) & 3, ES_CENTER);
}

}  // namespace
