// Selection modes, whole-object and vertex selection, and text properties.
#include "model_fixture.h"

namespace {

using SelectionTest = ModelTest;

// A roof is selected as a whole or not at all: one vertex with selectable 0 is enough to make
// SELECT_ON leave it unselected. The selection is cleared first so that the final check depends on
// this call alone.
TEST_F(SelectionTest, WholeObjectKindsRefuseUnselectableVertices) {
    ObjectRecord* roof = Make(OBJ_ROOF, {{0, 0}, {10, 0}, {10, 10}}, first, 1);
    SetVerticesSelected(roof, 0);
    roof->firstVertex->selectable = 0;
    SelectDesignObject(roof, SELECT_ON, false);
    EXPECT_FALSE(IsObjectSelected(roof));
}

TEST_F(SelectionTest, ToggleDeselectsAPartlySelectedWholeObject) {
    ObjectRecord* roof = Make(OBJ_ROOF, {{0, 0}, {10, 0}, {10, 10}}, first, 1);
    SetVerticesSelected(roof, 0);
    roof->firstVertex->selected = 1;
    // One selected vertex of three already counts as selected for a roof, so the toggle turns the
    // roof off instead of filling in the other two.
    SelectDesignObject(roof, SELECT_TOGGLE, false);
    EXPECT_FALSE(IsObjectSelected(roof));
    // A wall toggles vertex by vertex.
    ObjectRecord* wall = Make(OBJ_WALL, {{0, 0}, {10, 0}, {20, 0}}, first);
    SetVerticesSelected(wall, 0);
    wall->firstVertex->selected = 1;
    // From 1, 0, 0 the wall's first vertex goes off while the second comes on, so a partly
    // selected wall ends up inverted, not cleared.
    SelectDesignObject(wall, SELECT_TOGGLE, false);
    EXPECT_EQ(wall->firstVertex->selected, 0);
    EXPECT_EQ(wall->firstVertex->next->selected, 1);
}

TEST_F(SelectionTest, LockingNeedsASelection) {
    ObjectRecord* roof = Make(OBJ_ROOF, {{0, 0}, {10, 0}}, first, 1);
    SetVerticesSelected(roof, 0);
    SelectDesignObject(roof, SELECT_LOCK, false);
    EXPECT_FALSE(HasLockedVertex(roof));
    ObjectRecord* group = Make(OBJ_GROUP, {}, first);
    ObjectRecord* member = Make(OBJ_LINE, {{0, 0}, {1, 0}}, nullptr);
    // The member is made without a layer and linked by hand, in both directions. Its selection is
    // not cleared as the roof's was, and the lock on the group is expected to reach both its
    // vertices.
    member->parent = group;
    group->firstChild = member;
    SelectDesignObject(group, SELECT_LOCK, false);
    EXPECT_TRUE(IsObjectSelected(group));
    EXPECT_EQ(member->firstVertex->locked, 1);
    EXPECT_EQ(member->firstVertex->next->locked, 1);
    SelectDesignObject(group, SELECT_UNLOCK, false);
    EXPECT_FALSE(HasLockedVertex(group));
}

TEST_F(SelectionTest, ModeTableOnOneVertex) {
    // Each row gives a vertex's two flags before and after one call. Mode 0 acts like SELECT_ON
    // here, and SELECT_ON leaves an unselectable vertex off. SELECT_MAKE_UNSELECTABLE works on a
    // selected vertex only: 1, 1 becomes 0, 0, but 0, 1 stays. The bare modes 6 and 9 change
    // neither flag.
    struct Case {
        uint8_t mode;
        uint8_t selected, selectable;  // before
        uint8_t wantSelected, wantSelectable;
    } cases[] = {
        {SELECT_ON, 0, 1, 1, 1},
        {SELECT_ON, 0, 0, 0, 0},
        {0, 0, 1, 1, 1},
        {SELECT_OFF, 1, 1, 0, 1},
        {SELECT_TOGGLE, 1, 1, 0, 1},
        {SELECT_TOGGLE, 0, 1, 1, 1},
        {SELECT_MAKE_SELECTABLE, 0, 0, 0, 1},
        {SELECT_MAKE_UNSELECTABLE, 1, 1, 0, 0},
        {SELECT_MAKE_UNSELECTABLE, 0, 1, 0, 1},
        {6, 1, 1, 1, 1},
        {9, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        VertexRecord v = {};
        v.selected = c.selected;
        v.selectable = c.selectable;
        SelectVertex(&v, c.mode, false);
        EXPECT_EQ(v.selected, c.wantSelected) << int(c.mode);
        EXPECT_EQ(v.selectable, c.wantSelectable) << int(c.mode);
    }
}

TEST_F(SelectionTest, VertexOfAGroupedWallSelectsTheOutermostGroup) {
    ObjectRecord* outer = Make(OBJ_GROUP, {}, first);
    ObjectRecord* inner = Make(OBJ_GROUP, {}, nullptr);
    ObjectRecord* wall = Make(OBJ_WALL, {{0, 0}, {10, 0}}, nullptr);
    ObjectRecord* other = Make(OBJ_LINE, {{50, 50}, {60, 60}}, nullptr);
    // The tree is linked by hand: outer holds inner, and inner holds wall and other as siblings.
    // Picking one wall vertex has to climb two parents and select downwards from outer, which is
    // why the distant line is selected too.
    outer->firstChild = inner;
    inner->parent = outer;
    inner->firstChild = wall;
    wall->parent = inner;
    wall->next = other;
    other->previous = wall;
    other->parent = inner;
    SetVerticesSelected(outer, 0);
    SelectObjectVertex(wall->firstVertex, wall, SELECT_ON, false);
    EXPECT_TRUE(AreAllVerticesSelected(outer));
    EXPECT_EQ(other->firstVertex->selected, 1);
}

TEST_F(SelectionTest, DoorVertexIsSelectedAlone) {
    ObjectRecord* wall = Make(OBJ_WALL, {{0, 0}, {100, 0}}, first);
    ObjectRecord* door = MakeOpening(OBJ_DOOR, wall, 0);
    SetVerticesSelected(wall, 0);
    SetVerticesSelected(door, 0);
    // One of the door's two vertices is enough for IsObjectSelected to answer true for the door.
    SelectObjectVertex(door->firstVertex, door, SELECT_ON, false);
    EXPECT_EQ(door->firstVertex->selected, 1);
    EXPECT_EQ(door->firstVertex->next->selected, 0);
    EXPECT_FALSE(IsObjectSelected(wall));  // a selected door does not select its wall
    EXPECT_TRUE(IsObjectSelected(door));
}

TEST_F(SelectionTest, SelectOnLayerNeedsAVisibleWorkingLayer) {
    ObjectRecord* a = Make(OBJ_LINE, {{0, 0}, {1, 0}}, second);
    SetVerticesSelected(a, 0);
    SelectOnLayer(second, SELECT_ON, false);  // visible, not working
    EXPECT_FALSE(IsObjectSelected(a));
    second->working = 1;
    // The call is given first, yet it must reach the line on second, so it goes on along the
    // layers; working = 1 is what now lets the selection through.
    SelectOnLayers(first, SELECT_ON, false);
    EXPECT_TRUE(IsObjectSelected(a));
}

TEST_F(SelectionTest, NoToolSelectsEveryKindVertexByVertex) {
    ObjectRecord roof = {}, text = {}, wall = {};
    roof.kind = OBJ_ROOF;
    text.kind = OBJ_TEXT;
    wall.kind = OBJ_WALL;
    EXPECT_FALSE(UsesVertexSelection(kPointerTool, &roof));
    EXPECT_TRUE(UsesVertexSelection(kNoTool, &roof));
    EXPECT_TRUE(UsesVertexSelection(0, &text));
    EXPECT_TRUE(UsesVertexSelection(kPointerTool, &wall));
}

TEST_F(SelectionTest, MergingTextPropertiesClearsDifferingFlags) {
    ObjectRecord* red = Make(OBJ_LINE, {{0, 0}, {1, 0}}, first);
    ObjectRecord* blue = Make(OBJ_LINE, {{0, 0}, {1, 0}}, first);
    red->color1 = RGB16{0xFFFF, 0, 0};
    blue->color1 = RGB16{0, 0, 0xFFFF};
    red->size = 2.4f;
    blue->size = 1.6f;  // both round to 2
    TextProperties block;
    InitTextProperties(s, &block);
    MergeTextProperties(s, &block, red);
    EXPECT_EQ(block.first, 0);
    EXPECT_EQ(block.pen, 2);
    // The first merge took red's values and set first to 0, so this one compares: the colours
    // differ and color1Common drops to 0, while equal pens and line styles keep their flags at 1.
    MergeTextProperties(s, &block, blue);
    EXPECT_EQ(block.color1Common, 0);
    EXPECT_EQ(block.penCommon, 1);
    EXPECT_EQ(block.lineStyleCommon, 1);
}

TEST_F(SelectionTest, DimensionAttributesMergeAsStyles) {
    ObjectRecord* dim = Make(OBJ_DIMENSION, {{0, 0}, {1, 0}}, first);
    auto* link = static_cast<DimensionLink*>(std::calloc(1, sizeof(DimensionLink)));
    link->attributes = (1u << 6) | (1u << 8) | (1u << 10);
    dim->kindData = link;
    TextProperties block;
    InitTextProperties(s, &block);
    MergeTextProperties(s, &block, dim);
    EXPECT_EQ(block.endMark, 5092);
    EXPECT_EQ(block.option1, 0);
    EXPECT_EQ(block.option2, 1);
    EXPECT_EQ(block.toggle, 5055);
    link->attributes = 0;
    // With first back at 1 the merge takes the values afresh instead of comparing them with those
    // of the earlier call.
    block.first = 1;
    MergeTextProperties(s, &block, dim);
    EXPECT_EQ(block.endMark, 5086);
    EXPECT_EQ(block.toggle, 5053);
}

}  // namespace
