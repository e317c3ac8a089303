// Deck steps of old design files: the step flags of a 10350 deck become steps
// objects through the tools as the file is read; what the undo keeps of the
// design read over.
#include "files_fixture.h"
#include "fixtures.h"
#include "tools/tools.h"

namespace {

class VersionsTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        ConnectTools();
        gCurrentTool = TOOL_POINTER;
    }
    void TearDown() override {
        FilesTest::TearDown();
        gCurrentTool = TOOL_NONE;
    }
    bool Open(const Bytes& file, const std::string& name = "old.VQR") {
        WriteBytes(Path(name), file.v);
        return DesignFileRead(Path(name).c_str());
    }
};

TEST_F(VersionsTest, Version10350TurnsDeckStepFlagsIntoSteps) {
    ASSERT_TRUE(Open(Version10350File()));
    EXPECT_EQ(doc->workingLayer, Floor(1));
    ObjectRecord* deck = Floor(1)->firstObject;
    ASSERT_NE(deck, nullptr);
    ASSERT_EQ(CountChildren(deck), 2u);
    // Step values in feet become plan points: 5 ft = 60 in = 120 points at
    // the plan scale 36.
    struct Want {
        uint32_t a, b;
        float width, height;
        uint16_t left, right;
    } want[] = {{0, 1, 120.0f, 48.0f, 1, 0}, {3, 0, 96.0f, 36.0f, 0, 1}};
    ObjectRecord* steps = deck->firstChild;
    for (const Want& w : want) {
        ASSERT_NE(steps, nullptr);
        EXPECT_EQ(steps->kind, OBJ_DECK_STEPS);
        EXPECT_EQ(steps->parent, deck);
        OpeningInfo* info = GetOpeningInfo(steps);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->hostA, GetVertexAt(deck, w.a));
        EXPECT_EQ(info->hostB, GetVertexAt(deck, w.b));
        EXPECT_FLOAT_EQ(info->width, w.width);
        EXPECT_FLOAT_EQ(info->height, w.height);
        EXPECT_EQ(info->count1, w.left);
        EXPECT_EQ(info->count2, w.right);
        steps = steps->next;
    }
    // Saved again as 10351, the steps are children and are not made twice.
    ASSERT_TRUE(DesignFileWrite(Path("new.VQR").c_str()));
    ASSERT_TRUE(DesignFileRead(Path("new.VQR").c_str()));
    EXPECT_EQ(CountChildren(Floor(1)->firstObject), 2u);
}

// A creation taken back by Undo is kept by the undo alone, in the pool of the
// design it was made in: a design read over that one lets it go with the
// undo, before the pool goes whole.
TEST_F(VersionsTest, AnUndoneCreationGoesWithTheDesignReadOverIt) {
    Make(OBJ_RECTANGLE, {{0, 0}, {10, 10}}, Floor(0));
    ASSERT_TRUE(DesignFileWrite(Path("other.VQR").c_str()));
    ObjectRecord* made = Make(OBJ_RECTANGLE, {{20, 20}, {40, 40}}, Floor(0));
    doc->undoCode = UNDO_RECTANGLE;
    doc->undone = 0;
    gLastCreatedObject = made;
    gUndoAvailable = 1;
    DoUndo();
    ASSERT_EQ(Floor(0)->firstObject->next, nullptr) << "the creation is taken back";
    ASSERT_TRUE(DesignFileRead(Path("other.VQR").c_str()));
    EXPECT_EQ(gLastCreatedObject, nullptr);
    EXPECT_EQ(gUndoAvailable, 0);
    ClearUndo();  // nothing left to dispose of
    ASSERT_NE(Floor(0)->firstObject, nullptr);
    EXPECT_EQ(Floor(0)->firstObject->next, nullptr);
}

}  // namespace
