// The line sink: the ±30000 window, the export and metafile sinks, the 2D
// lines of the plan window and the pen widths of bounds and hit tests.
#include "files/files.h"
#include "plan_draw_fixture.h"

namespace {

class LineSinkTest : public PlanDrawTest {};

TEST_F(LineSinkTest, SegmentsReachingThirtyThousandAreDropped) {
    // Scrolled so that x near 30000 is on the screen.
    SetWindowOrgEx(dc, 29900, -kOriginY, nullptr);
    DrawModelLine(dc, 29950.0f, 0, 10.0f, 29999.9f, 0, 10.0f, 0);
    DrawModelLine(dc, 29950.0f, 0, 20.0f, 30000.0f, 0, 20.0f, 0);
    EXPECT_NE(AtDevice(80, kOriginY + 10), background);
    EXPECT_EQ(AtDevice(80, kOriginY + 20), background);
    DrawModelLine(dc, 29950.0f, 0, 30.0f, 29960.0f, 0, 30.0f, 0);
    EXPECT_NE(AtDevice(55, kOriginY + 30), background);
}

TEST_F(LineSinkTest, CoordinatesRoundHalfUpTowardZero) {
    // -2.7 becomes -2: the line at depth -2.7 lies on the row of -2.
    DrawModelLine(dc, -50.0f, 0, -2.7f, 50.0f, 0, -2.7f, 0);
    EXPECT_NE(AtDevice(kOriginX, kOriginY - 2), background);
    EXPECT_EQ(AtDevice(kOriginX, kOriginY - 3), background);
}

TEST_F(LineSinkTest, TheZoomFlagZoomsOnceMore) {
    SetSettingF32(s, DS_ZOOM, 2.0f);
    DrawModelLine(dc, 10.0f, 0, 10.0f, 20.0f, 0, 10.0f, 1);  // 40..80 at depth 40
    EXPECT_NE(AtDevice(kOriginX + 60, kOriginY + 40), background);
    EXPECT_EQ(AtDevice(kOriginX + 30, kOriginY + 20), background);
}

TEST_F(LineSinkTest, WhileAnExportRunsNothingIsDrawn) {
    for (uint8_t* flag : {&gExportDXF2D, &gExportDXF3D}) {
        *flag = 1;
        DrawModelLine(dc, -50.0f, 0, 0, 50.0f, 0, 0, 0);
        *flag = 0;
        EXPECT_EQ(CountNot(background, -60, -5, 60, 5), 0);
    }
}

TEST_F(LineSinkTest, MetafileRoutinesDoNothingOutsideMetafileMode) {
    gMetafileDC = dc;
    MetafileDrawLine(0, 0, 50, 0);
    MetafileDrawModelLine(0, 0, 10, 50, 0, 10);
    MetafileFillRect(0, 20, 50, 40);
    gMetafileDC = nullptr;
    EXPECT_EQ(CountNot(background, -10, -10, 60, 50), 0);
}

TEST_F(LineSinkTest, PlanDrawLineDrawsOnThePlanWindowsOwnDC) {
    PlanDrawLine(0, 30, 40, 30, 0);
    EXPECT_NE(AtDevice(kOriginX + 20, kOriginY + 30), background);
    SetSettingF32(s, DS_ZOOM, 0.5f);
    PlanDrawLine(0, 100, 80, 100, 1);  // at depth 50, from 0 to 40
    EXPECT_NE(AtDevice(kOriginX + 20, kOriginY + 50), background);
    EXPECT_EQ(AtDevice(kOriginX + 60, kOriginY + 50), background);
}

TEST(PenWidthTest, WidthsFromTheObjectSize) {
    DocumentRecord* doc = NewDocumentRecord();
    gCurrentDocument = doc;
    SetSettingF32(doc->settings, DS_ZOOM, 1.0f);
    struct Case {
        float size;
        int16_t width;
    } cases[] = {{0.0f, 0}, {-0.05f, 0}, {-0.2f, 1}, {0.3f, 1}, {2.6f, 3}, {-0.1f, 0}};
    ObjectRecord o{};
    for (const Case& c : cases) {
        o.size = c.size;
        EXPECT_EQ(GetObjectPenWidth(&o, 1), c.width) << c.size;
    }
    EXPECT_EQ(GetObjectPenWidth(nullptr, 1), 1);
    SetSettingF32(doc->settings, DS_ZOOM, 2.0f);
    o.size = 2.6f;
    EXPECT_EQ(GetObjectPenWidth(&o, 1), 5);
    EXPECT_EQ(GetObjectPenWidth(&o, 0), 3);
    FreeDocumentRecord(doc);
    int x = 7, y = 7;
    GetPenOffset(1, &x, &y);
    EXPECT_EQ(x, 7);
    GetPenOffset(5, &x, &y);
    EXPECT_EQ(x, -2);
    EXPECT_EQ(y, -2);
}

}  // namespace
