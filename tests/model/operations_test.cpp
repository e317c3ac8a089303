// The object operations dispatcher and its walkers.
#include <cmath>

#include "model_fixture.h"
#include "view3d/view3d.h"

namespace {

using OperationsTest = ModelTest;

// Neither walker may enter the layer whose visible flag is 0. A move that got through would leave
// x at 5, and a delete would take the line off the layer's list.
TEST_F(OperationsTest, HiddenLayersAreUntouched) {
    ObjectRecord* line = Make(OBJ_LINE, {{0, 0}, {5, 5}}, second);
    second->visible = 0;
    TransformParams t = Move(5, 0, 5);
    DoObjectCommandOnLayers(first, false, OP_MOVE, ToOpParam(&t));
    DoSelectedObjectCommandOnLayers(first, OP_DELETE, 0);
    EXPECT_EQ(second->firstObject, line);
    EXPECT_EQ(line->firstVertex->position[0], 0.0f);
}

TEST_F(OperationsTest, UnknownCodesStillWalkChildren) {
    ObjectRecord* group = Make(OBJ_GROUP, {}, first);
    ObjectRecord* member = Make(OBJ_LINE, {{0, 0}, {1, 1}}, nullptr);
    // The member is made without a layer and linked by hand in both directions, so a layer pass
    // gets to it only through the group's firstChild.
    group->firstChild = member;
    member->parent = group;
    // A code with no operation behind it must leave the coordinates as they were. The color
    // command below then shows that the walk does descend into the group.
    DoObjectCommandOnLayers(first, false, 4242, 0);
    EXPECT_EQ(member->firstVertex->position[0], 0.0f);
    Set(s, DS_SECOND_COLOR, RGB16{1, 2, 3});
    DoObjectCommandOnLayers(first, true, OP_SECONDARY_COLOR, ToOpParam(s));
    EXPECT_EQ(member->color3, (RGB16{1, 2, 3}));
}

// One color command on the layer has to reach three linked records: the wall's first part, the
// object set as its owner, and the first part of the door in it.
TEST_F(OperationsTest, SecondaryColorReachesAWallsSolidAndOwner) {
    ObjectRecord* wall = MakeWall({{0, 0}, {100, 0}}, first, 0);
    ObjectRecord* floor = Make(OBJ_FLOORING, {{0, 0}}, first);
    wall->owner = floor;
    ObjectRecord* door = MakeOpening(OBJ_DOOR, wall, 0);
    Set(s, DS_SECOND_COLOR, RGB16{9, 9, 9});
    DoObjectCommandOnLayers(first, false, OP_SECONDARY_COLOR, ToOpParam(s));
    EXPECT_EQ(GetFirstPart(wall)->color3, (RGB16{9, 9, 9}));
    EXPECT_EQ(floor->color3, (RGB16{9, 9, 9}));
    EXPECT_EQ(GetOpeningInfo(door)->firstPart->color3, (RGB16{9, 9, 9}));
}

TEST_F(OperationsTest, GroupCheckOverflowsPastTwentyFiveGroups) {
    for (int groups : {25, 26}) {
        ObjectRecord* top = Make(OBJ_GROUP, {}, first);
        ObjectRecord* parent = top;
        // Counting starts at 1 because top is already the first group: 25 groups means 24 added
        // here, 26 means 25 added.
        for (int i = 1; i < groups; ++i) {
            ObjectRecord* g = Make(OBJ_GROUP, {}, nullptr);
            g->parent = parent;
            parent->firstChild = g;
            parent = g;
        }
        ObjectRecord* leaf = Make(OBJ_LINE, {{0, 0}, {1, 1}}, nullptr);
        leaf->parent = parent;
        parent->firstChild = leaf;
        // The flag is global, so it is cleared before each pass to keep one depth's result out of
        // the next.
        gGroupOverflow = 0;
        DoObjectCommandOnLayers(first, true, OP_GROUP_CHECK, 0);
        EXPECT_EQ(gGroupOverflow, groups > 25 ? 1 : 0) << groups;
        DisposeObject(top);
    }
}

TEST_F(OperationsTest, DeletePassLeavesLockedOpenings) {
    ObjectRecord* wall = MakeWall({{0, 0}, {100, 0}, {200, 0}}, first, 0);
    ObjectRecord* locked = MakeOpening(OBJ_DOOR, wall, 0);
    ObjectRecord* window = MakeOpening(OBJ_WINDOW, wall, 1);
    // With the wall itself unselected, only its two openings are candidates for this delete.
    SetVerticesSelected(wall, 0);
    SetVerticesSelected(locked, 1);
    SetVerticesSelected(window, 1);
    locked->firstVertex->locked = 1;
    DoObjectCommandOnLayers(first, false, OP_DELETE, ToOpParam(s));
    // Head of the child list and nothing after it: the locked door is the only child left, so the
    // window is gone.
    EXPECT_EQ(wall->firstChild, locked);
    EXPECT_EQ(locked->next, nullptr);
    // The selection pass leaves objects with a locked vertex alone, too.
    SetVerticesSelected(wall, 1);
    // The only lock set in this test is on the door, not on the wall's own vertices, yet the
    // selected wall has to stay.
    DoSelectedObjectCommandOnLayers(first, OP_DELETE, 0);
    EXPECT_EQ(first->firstObject, wall);
}

TEST_F(OperationsTest, RotateSkipsTextsDimensionsAndPlants) {
    TransformParams t = {};
    t.angle = 1.5707964f;
    // A quarter turn would bring x from 10 to about 0, so an unchanged 10 shows that the kind was
    // skipped.
    for (int16_t kind : {OBJ_TEXT, OBJ_DIMENSION, OBJ_DIMENSION_TEXT, OBJ_PLANT, OBJ_DOOR}) {
        ObjectRecord* o = Make(kind, {{10, 0}, {20, 0}}, first);
        DoObjectCommand(o, false, OP_ROTATE, ToOpParam(&t));
        EXPECT_EQ(o->firstVertex->position[0], 10.0f) << kind;
        DisposeObject(o);
    }
    ObjectRecord* line = Make(OBJ_LINE, {{10, 0}, {20, 0}}, first);
    DoObjectCommand(line, false, OP_ROTATE, ToOpParam(&t));
    // A positive quarter turn about the origin takes (10, 0) to (0, -10) in x and depth. The
    // tolerance absorbs the rounding of the float angle.
    EXPECT_NEAR(line->firstVertex->position[0], 0.0f, 1e-4);
    EXPECT_NEAR(line->firstVertex->position[2], -10.0f, 1e-4);
}

TEST_F(OperationsTest, RotateTurnsAStaircaseWhole) {
    ObjectRecord* stair = Make(OBJ_STAIRS, {{10, 0}, {20, 0}}, first);
    // The second vertex is deselected but must still turn with the rest: half a turn takes its x
    // from 20 to -20.
    stair->firstVertex->next->selected = 0;
    TransformParams t = {};
    t.angle = 3.1415927f;
    DoObjectCommand(stair, false, OP_ROTATE, ToOpParam(&t));
    EXPECT_NEAR(stair->firstVertex->next->position[0], -20.0f, 1e-3);
}

TEST_F(OperationsTest, NudgeStepBySnapOrPixel) {
    ObjectRecord* line = Make(OBJ_LINE, {{10, 10}, {20, 10}}, first);
    DoObjectCommandOnLayers(first, true, OP_NUDGE_UP, ToOpParam(s));
    EXPECT_FLOAT_EQ(line->firstVertex->position[2], 6.0f);  // 2 inches at scale 36
    DoObjectCommandOnLayers(first, true, OP_NUDGE_RIGHT, ToOpParam(s));
    EXPECT_FLOAT_EQ(line->firstVertex->position[0], 14.0f);
    Set(s, DS_SNAP_TO_GRID, 0);
    // With snapping off the step depends on the zoom: at 2 it is 1 / 2 = 0.5, so depth goes from 6
    // to 6.5.
    Set(s, DS_ZOOM, 2.0f);
    DoObjectCommandOnLayers(first, true, OP_NUDGE_DOWN, ToOpParam(s));
    EXPECT_FLOAT_EQ(line->firstVertex->position[2], 6.5f);  // one device pixel
    // Locked vertices move too.
    line->firstVertex->locked = 1;
    DoObjectCommandOnLayers(first, true, OP_NUDGE_LEFT, ToOpParam(s));
    EXPECT_FLOAT_EQ(line->firstVertex->position[0], 13.5f);
}

// Coordinates lose their fraction toward zero first, then drop to a multiple of 4: 9.9 gives 9,
// then 8, and -0.5 gives 0, where flooring directly would give -4. Elevation is not snapped.
TEST_F(OperationsTest, GridSnapSnapsXAndDepthDown) {
    ObjectRecord* line = Make(OBJ_LINE, {{9.9f, -0.5f}, {-7.6f, 7.6f}}, first, 0, -3.3f);
    DoObjectCommandOnLayers(first, false, OP_GRID_SNAP, 0);
    EXPECT_EQ(line->firstVertex->position[0], 8.0f);
    EXPECT_EQ(line->firstVertex->position[2], 0.0f);
    EXPECT_EQ(line->firstVertex->position[1], -3.3f);
    EXPECT_EQ(line->firstVertex->next->position[0], -8.0f);  // truncated to -7, floored
    EXPECT_EQ(line->firstVertex->next->position[2], 4.0f);
}

TEST_F(OperationsTest, DimensionStyleCommandsSetOneBit) {
    ObjectRecord* dim = Make(OBJ_DIMENSION, {{0, 0}, {10, 0}}, first);
    auto* link = static_cast<DimensionLink*>(std::calloc(1, sizeof(DimensionLink)));
    link->attributes = 0x000C0008;
    dim->kindData = link;
    DoObjectCommandOnLayers(first, false, 5091, 0);
    // Bit 0x08 is cleared and 0x20 set in its place, while the upper bits 0x000C0000 survive.
    EXPECT_EQ(link->attributes, 0x000C0020u);
}

TEST_F(OperationsTest, TextPropertiesMergeIntoTheSettings) {
    ObjectRecord* a = Make(OBJ_LINE, {{0, 0}, {1, 0}}, first);
    ObjectRecord* b = Make(OBJ_LINE, {{0, 0}, {1, 0}}, first);
    a->lineStyle = 2;
    b->lineStyle = 3;
    TextProperties block;
    InitTextProperties(s, &block);
    // The pass is handed the settings, not the block, so the initialized block must be stored
    // there before it and loaded back after it.
    StoreTextProperties(s, &block);
    DoObjectCommandOnLayers(first, true, OP_TEXT_PROPERTIES, ToOpParam(s));
    LoadTextProperties(s, &block);
    EXPECT_EQ(block.first, 0);
    // The first object supplies the value, 2. The second has 3, which leaves the value alone but
    // clears the common flag.
    EXPECT_EQ(block.lineStyle, 2);
    EXPECT_EQ(block.lineStyleCommon, 0);
}

}  // namespace

namespace {}  // namespace
