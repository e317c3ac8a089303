// Templates merge into the working floor: their objects arrive selected and
// take the design's current tool defaults; the settings and the layers stay.
#include <filesystem>

#include "files_fixture.h"
#include "fixtures.h"

namespace {

// The fixture holds one open design, built in SetUp, and tests merge templates into it. Templates
// are built in a second document that takes the place of the global doc for a while, so Floor()
// and Make() inside a build act on the template, and after it on the design again.
class TemplateTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        // The open design: a roof on the first floor whose values templates
        // borrow, a selected and an unselected line; the second floor (120
        // inches high) is the working floor.
        roof = Make(OBJ_ROOF, {{0, 0}, {100, 0}, {100, 100}}, Floor(0), 1);
        // These values differ from those of the roof a template brings (size 1.0), so a borrowed
        // value can be told from a stored one. Only the first vertex is set, since the merge takes
        // its textures and colour from there.
        roof->size = 9.0f;
        roof->firstVertex->frontTextureId = 77;
        roof->firstVertex->backTextureId = 78;
        roof->firstVertex->frontColor = RGB16{1, 2, 3};
        selected = Make(OBJ_LINE, {{0, 0}, {10, 0}}, Floor(1));
        unselected = Make(OBJ_LINE, {{0, 5}, {10, 5}}, Floor(1));
        // Make leaves its objects selected, so this line has to be cleared by hand. It is also the
        // last object of the floor, which lets tests find arrivals at unselected->next.
        SetVerticesSelected(unselected, 0);
        Floor(1)->floorHeight = 120.0f;
        // The working floor is held twice, as a flag on the layer and as a pointer in the
        // document; both have to move together.
        Floor(0)->working = 0;
        Floor(1)->working = 1;
        doc->workingLayer = Floor(1);
        Set(doc->settings, DS_WALL_THICKNESS, 6.5f);
        Set(doc->settings, DS_FENCE_STYLE, 701);
        gPathwayWidth = 48.0f;
        gPathwayTexture = 955;
        gFenceTexture = 1512;
        gFillTexture = 1111;
        gEdgingTexture = 1514;
        // Copied last, so that the wall thickness and fence style set above are part of the block
        // the tests compare with.
        settings = *doc->settings;
    }

    // Writes a template made in a design of its own.
    template <typename Build>
    std::string MakeTemplate(Build build) {
        // The tool globals, such as gPathwayWidth, are not swapped with the document; a build
        // still sees the values from SetUp.
        DocumentRecord* mine = doc;
        doc = NewDocument();
        build();
        // EXPECT rather than ASSERT: a fatal assertion can't return from a function with a result,
        // and the design must be put back even when the write fails.
        EXPECT_TRUE(DesignFileWrite(Path("preset.vtm").c_str()));
        gCurrentDocument = doc;
        FreeDocumentRecord(doc);
        doc = mine;
        // Both pointers leave the template's document once it is freed; otherwise the merge would
        // work on a dead record.
        gCurrentDocument = doc;
        return Path("preset.vtm");
    }

    ObjectRecord* roof = nullptr;
    ObjectRecord* selected = nullptr;
    ObjectRecord* unselected = nullptr;
    DesignSettings settings;
};

TEST_F(TemplateTest, ObjectsArriveSelectedWithTheDesignsToolDefaults) {
    // Each stored value differs from the design's default, for example a wall 2.0 thick against
    // 6.5 and fence style 700 against 701, so a value that was merely kept fails the checks.
    std::string path = MakeTemplate([&] {
        ObjectRecord* wall = Make(OBJ_WALL, {{0, 0}, {90, 0}}, Floor(0));
        wall->size = 2.0f;
        wall->params[0] = 0.2f;
        wall->texture2Id = 5;
        Make(OBJ_PATHWAY, {{0, 0}, {90, 0}}, Floor(0))->size = 12.0f;
        Make(OBJ_FENCE, {{0, 0}, {90, 0}}, Floor(0))->textureId = 700;
        Make(OBJ_FILL, {{0, 0}, {90, 0}, {90, 90}}, Floor(0), 1);
        Make(OBJ_EDGING, {{0, 0}, {90, 0}}, Floor(0));
        Make(OBJ_ROOF, {{0, 0}, {90, 0}, {90, 90}}, Floor(0), 1)->size = 1.0f;
        SetVerticesSelected(Floor(0)->firstObject, 0);  // stored unselected
    });
    ASSERT_TRUE(TemplateFileRead(path.c_str()));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(std::memcmp(doc->settings->bytes, settings.bytes, DESIGN_SETTINGS_SIZE), 0);
    EXPECT_EQ(CountObjects(Floor(0)), 1u);
    // Two lines of the design and six arrivals. The count is asserted because the walk below
    // follows next without null checks.
    ASSERT_EQ(CountObjects(Floor(1)), 8u);
    EXPECT_TRUE(IsObjectSelected(selected));
    EXPECT_FALSE(IsObjectSelected(unselected));

    // Arrivals are appended behind the design's objects in their stored order, so the walk meets
    // them as the build made them.
    ObjectRecord* o = unselected->next;
    ASSERT_EQ(o->kind, OBJ_WALL);
    EXPECT_TRUE(IsObjectSelected(o));
    EXPECT_EQ(o->size, 6.5f);
    EXPECT_EQ(o->params[0], 120.0f);  // the working floor's height, in inches
    EXPECT_EQ(o->texture2Id, 0u);
    EXPECT_EQ(o->texture2Color, RGB16_UNSET);
    o = o->next;
    ASSERT_EQ(o->kind, OBJ_PATHWAY);
    EXPECT_EQ(o->size, 48.0f);
    EXPECT_EQ(o->firstVertex->frontTextureId, 955u);
    EXPECT_EQ(o->firstVertex->backTextureId, 955u);
    o = o->next;
    ASSERT_EQ(o->kind, OBJ_FENCE);
    EXPECT_EQ(o->textureId, 701u);
    EXPECT_EQ(GetLastVertex(o)->frontTextureId, 1512u);
    o = o->next;
    ASSERT_EQ(o->kind, OBJ_FILL);
    EXPECT_EQ(o->firstVertex->backTextureId, 1111u);
    o = o->next;
    ASSERT_EQ(o->kind, OBJ_EDGING);
    EXPECT_EQ(o->firstVertex->frontTextureId, 1514u);
    o = o->next;
    ASSERT_EQ(o->kind, OBJ_ROOF);
    EXPECT_EQ(o->size, 9.0f);  // the design's first roof lends its values
    // Every vertex of the arrived roof gets the values of the lender's first vertex.
    for (VertexRecord* v = o->firstVertex; v; v = v->next) {
        EXPECT_EQ(v->frontTextureId, 77u);
        EXPECT_EQ(v->backTextureId, 78u);
        EXPECT_EQ(v->frontColor, (RGB16{1, 2, 3}));
    }
}

TEST_F(TemplateTest, ADimensionKeepsTheSelectionOfTheDesign) {
    std::string path = MakeTemplate([&] {
        ASSERT_NE(CreateDimensionObject(0, 0, 300, 0, 150, 40, Floor(0)), nullptr);
        // The current group is a global that outlives the build, so it must not point into the
        // document that MakeTemplate frees.
        gCurrentGroup = nullptr;
    });
    ASSERT_TRUE(TemplateFileRead(path.c_str()));
    EXPECT_TRUE(IsObjectSelected(selected));
    EXPECT_FALSE(IsObjectSelected(unselected));
    // The dimension and its label come as one selected group, and no empty
    // group is left behind.
    ASSERT_EQ(CountObjects(Floor(1)), 3u);
    // The count of three is two lines and the group; its members count as children, not as objects
    // of the floor.
    ObjectRecord* group = unselected->next;
    EXPECT_EQ(group->kind, OBJ_GROUP);
    EXPECT_EQ(CountChildren(group), 2u);
    EXPECT_TRUE(IsObjectSelected(group));
    // The selected roof of another floor is not drawn into the group.
    EXPECT_EQ(Floor(0)->firstObject, roof);
    EXPECT_EQ(roof->parent, nullptr);
    EXPECT_TRUE(IsObjectSelected(roof));
}

TEST_F(TemplateTest, AGroupHoldingADimensionArrivesWholeAndSelected) {
    std::string path = MakeTemplate([&] {
        GroupRectangleWithDimension();
        SelectOnLayers(doc->firstLayer, SELECT_OFF, false);  // stored unselected
    });
    ASSERT_TRUE(TemplateFileRead(path.c_str()));
    ASSERT_EQ(CountObjects(Floor(1)), 3u);
    ObjectRecord* group = unselected->next;
    ASSERT_EQ(group->kind, OBJ_GROUP);
    std::vector<int> kinds;
    for (ObjectRecord* m = group->firstChild; m; m = m->next) {
        kinds.push_back(m->kind);
        EXPECT_TRUE(IsObjectSelected(m)) << m->kind;
        // Members carry their own layer pointer, so moving the group alone to the working floor
        // would not be enough.
        EXPECT_EQ(m->layer, Floor(1));
    }
    EXPECT_EQ(kinds, (std::vector<int>{OBJ_RECTANGLE, OBJ_DIMENSION, OBJ_DIMENSION_TEXT}));
    EXPECT_FALSE(IsObjectSelected(unselected));
}

TEST_F(TemplateTest, ADamagedTemplateLeavesTheDesignAsItWas) {
    std::string path = MakeTemplate([&] {
        Make(OBJ_PATHWAY, {{0, 0}, {90, 0}}, Floor(0));
        ASSERT_NE(CreateDimensionObject(0, 0, 300, 0, 150, 40, Floor(0)), nullptr);
        gCurrentGroup = nullptr;
    });
    std::vector<uint8_t> bytes = ReadBytes(path);
    // The cuts end within the four-byte version, within the settings block, halfway, and just
    // before the two-byte end tag. The last one has read all objects before it fails, so they must
    // be taken out again.
    for (size_t n : {size_t(3), size_t(1000), bytes.size() / 2, bytes.size() - 2}) {
        // All cuts run against the same design, so something left behind by one would also fail
        // the next; only the boxes start afresh.
        boxes.clear();
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + ptrdiff_t(n));
        WriteBytes(Path("cut.vtm"), cut);
        EXPECT_FALSE(TemplateFileRead(Path("cut.vtm").c_str())) << n;
        ASSERT_EQ(boxes.size(), 1u) << n;
        EXPECT_EQ(boxes[0].text, kDamagedTemplate);
        EXPECT_EQ(boxes[0].caption, kUnrecognizedCaption);
        EXPECT_EQ(CountObjects(Floor(1)), 2u) << n;
        EXPECT_EQ(unselected->next, nullptr);
        EXPECT_TRUE(IsObjectSelected(selected)) << n;
        EXPECT_FALSE(IsObjectSelected(unselected)) << n;
    }
}

TEST_F(TemplateTest, AnUnknownVersionIsRefused) {
    Bytes b = FileHeader(10400);
    b.Add(SettingsBlockBytes(1444)).S(400);
    WriteBytes(Path("new.vtm"), b.v);
    EXPECT_FALSE(TemplateFileRead(Path("new.vtm").c_str()));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kDamagedTemplate);
    EXPECT_FALSE(TemplateFileRead(Path("missing.vtm").c_str()));
    EXPECT_EQ(boxes.size(), 1u);  // a file that cannot be opened says nothing
}

TEST_F(TemplateTest, EveryVersionMerges) {
    for (const Bytes& file : {Version10000File(), Version10300File(), Version10350File()}) {
        WriteBytes(Path("old.vtm"), file.v);
        // Merges pile up on the working floor, so the count is taken anew for each file.
        const uint32_t before = CountObjects(Floor(1));
        ASSERT_TRUE(TemplateFileRead(Path("old.vtm").c_str()));
        EXPECT_GT(CountObjects(Floor(1)), before);
        EXPECT_EQ(CountObjects(Floor(0)), 1u);  // layers of the template are dropped
        EXPECT_EQ(Floor(3), nullptr);
    }
    EXPECT_EQ(std::memcmp(doc->settings->bytes, settings.bytes, DESIGN_SETTINGS_SIZE), 0);
}

}  // namespace
