// "Custom Wall Segment" from the plan's context menu.
#include <string>

#include "model/objects.h"
#include "model/settings.h"
#include "tests/dialogs/dialog_ui.h"

namespace {

class CustomWallSegment : public DialogUi {
protected:
    int Walls() const {
        int n = 0;
        for (ObjectRecord* o = Floor()->firstObject; o; o = o->next) n += o->kind == OBJ_WALL;
        return n;
    }
};

TEST_F(CustomWallSegment, ASegmentHoldingADoorRefusesItsNewHeight) {
    ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}});
    MakeOpening(OBJ_DOOR, wall, 0);
    Repaint();
    Menu(40, 0, 10001);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(3), "96.00\"");
    EXPECT_FALSE(Shown(4));
    EXPECT_FALSE(Shown(5));
    Type("120");
    Enter();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("This wall segment contains windows or doors.  All windows and doors "
                              "must be removed from the wall segment before its wall height can "
                              "be adjusted."),
              std::string::npos);
    EXPECT_FLOAT_EQ(wall->params[0], 96.0f);
    // The tool's wall height is as it was.
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_WALL_HEIGHT), 96.0f);
}

TEST_F(CustomWallSegment, ASegmentOfALongerWallBecomesAWallOfItsOwn) {
    ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}, {300, 200}, {0, 200}});
    const uint32_t flags = GetSettingU32(Settings(), DS_DIM_ATTRIBUTES);
    Repaint();
    Menu(300, 100, 10001);
    ASSERT_NE(Dialog(), nullptr);
    Type("120");
    Enter();
    // The edited segment is a wall of its own; the rest keep the old height.
    ObjectRecord* split = nullptr;
    for (ObjectRecord* o = Floor()->firstObject; o; o = o->next) {
        if (o->kind != OBJ_WALL) continue;
        const bool segment = CountVertexChain(o) == 2 && o->firstVertex->position[0] == 300.0f &&
                             o->firstVertex->next->position[0] == 300.0f;
        if (segment) {
            split = o;
        } else {
            EXPECT_FLOAT_EQ(o->params[0], 96.0f);
        }
    }
    ASSERT_NE(split, nullptr);
    EXPECT_NE(split, wall);
    EXPECT_FLOAT_EQ(split->params[0], 120.0f);
    EXPECT_GE(Walls(), 2);
    // The settings' flag word, which mirrors the dimension style, is untouched.
    EXPECT_EQ(GetSettingU32(Settings(), DS_DIM_ATTRIBUTES), flags);
}

TEST_F(CustomWallSegment, OnlyTheSegmentHoldingTheWindowOfARoomKeepsItsHeight) {
    // A closed room whose window sits on its first (top) wall: the closing
    // (left) wall runs from the last vertex back to the first and holds none.
    ObjectRecord* room = MakeWall({{0, 0}, {300, 0}, {300, 200}, {0, 200}}, 1);
    MakeOpening(OBJ_WINDOW, room, 0);
    Repaint();
    Menu(0, 100, 10001);
    ASSERT_NE(Dialog(), nullptr);
    Type("102");
    Enter();
    EXPECT_TRUE(Boxes().empty());
    bool found = false;
    for (ObjectRecord* o = Floor()->firstObject; o; o = o->next) {
        if (o->kind != OBJ_WALL || o->params[0] != 102.0f) continue;
        found = true;
        ASSERT_EQ(CountVertexChain(o), 2u);
        EXPECT_EQ(o->firstVertex->position[0], 0.0f);
        EXPECT_EQ(o->firstVertex->next->position[0], 0.0f);
    }
    EXPECT_TRUE(found) << "the closing wall kept its height";
    // The top wall, which holds the window, still refuses.
    Menu(40, 0, 10001);
    ASSERT_NE(Dialog(), nullptr);
    Type("110");
    Enter();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("This wall segment contains windows or doors."), std::string::npos);
}

TEST_F(CustomWallSegment, TheOnlySegmentOfAWallChangesTheWallsHeight) {
    ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}});
    wall->firstVertex->sideFlags = SIDE_NO_CALLOUTS;
    Repaint();
    Menu(150, 0, 10001);
    EXPECT_TRUE(Checked(4));
    EXPECT_FALSE(Checked(5));
    Type("8'-0\"");
    Enter();
    EXPECT_EQ(Walls(), 1);
    EXPECT_FLOAT_EQ(wall->params[0], 96.0f);
    Menu(150, 0, 10001);
    Type("100");
    Enter();
    EXPECT_FLOAT_EQ(wall->params[0], 100.0f);
    EXPECT_EQ(wall->firstVertex->sideFlags, SIDE_NO_CALLOUTS);
}

}  // namespace
