// One editing session over the model, run under the sanitizers: a closed
// wall with a window, moved over the layers; a segment of another wall
// cleared into two walls; two objects grouped and ungrouped; everything
// disposed with the design.
#include <cmath>
#include <limits>

#include "model_fixture.h"

namespace {

using ScenarioTest = ModelTest;

// Takes the members out of a group and puts them back on the group's layer,
// then disposes of the empty group.
void Ungroup(ObjectRecord* group) {
    LayerRecord* layer = group->layer;
    while (ObjectRecord* member = group->firstChild) {
        UnlinkObject(member);
        member->parent = nullptr;
        AddObjectToLayer(member, layer);
    }
    DisposeObject(group);
}

TEST_F(ScenarioTest, WallWindowMoveClearGroupUngroupDispose) {
    // A closed wall with a window on the first floor, selected.
    ObjectRecord* room = MakeWall({{0, 0}, {200, 0}, {200, 150}, {0, 150}}, first, 1);
    ObjectRecord* window = MakeOpening(OBJ_WINDOW, room, 1);
    SelectOnLayers(first, SELECT_OFF, false);
    SelectDesignObject(room, SELECT_ON, false);
    ASSERT_TRUE(IsObjectSelected(room));

    // Moved with OP_MOVE over the layers.
    TransformParams move = {};
    move.offset[0] = 30.0f;
    move.offset[2] = -20.0f;
    DoObjectCommandOnLayers(doc->firstLayer, true, OP_MOVE, ToOpParam(&move));
    EXPECT_EQ(room->firstVertex->position[0], 30.0f);
    EXPECT_EQ(GetLastVertex(room)->position[2], 130.0f);
    EXPECT_EQ(room->firstChild, window);
    EXPECT_EQ(GetOpeningInfo(window)->hostA, room->firstVertex->next);

    // A wall segment cleared into two walls.
    ObjectRecord* run = MakeWall({{0, 400}, {100, 400}, {200, 400}, {300, 400}}, first, 0);
    SelectOnLayers(first, SELECT_OFF, false);
    GetVertexAt(run, 1)->selected = 1;
    GetVertexAt(run, 2)->selected = 1;
    DoSelectedObjectCommandOnLayers(doc->firstLayer, OP_CLEAR, ToOpParam(s));
    DoObjectCommandOnLayers(doc->firstLayer, false, OP_CLEAR, ToOpParam(s));
    ASSERT_EQ(CountObjects(first), 3u);
    ObjectRecord* left = room->next;
    ObjectRecord* right = left->next;
    EXPECT_EQ(left, run);
    EXPECT_EQ(left->vertexCount, 2u);
    EXPECT_EQ(right->kind, OBJ_WALL);
    EXPECT_EQ(right->vertexCount, 2u);
    EXPECT_EQ(right->firstVertex->position[0], 200.0f);

    // Two objects grouped and ungrouped.
    SelectOnLayers(first, SELECT_OFF, false);
    SelectDesignObject(left, SELECT_ON, false);
    SelectDesignObject(right, SELECT_ON, false);
    ASSERT_TRUE(GroupSelectedObjects(doc->firstLayer));
    ObjectRecord* group = gCurrentGroup;
    EXPECT_EQ(CountObjects(first), 2u);
    EXPECT_EQ(CountChildren(group), 2u);
    RecomputeObjectBoundsEx(group, false, false);
    Ungroup(group);
    gCurrentGroup = nullptr;
    EXPECT_EQ(CountObjects(first), 3u);
    EXPECT_EQ(left->parent, nullptr);
    EXPECT_EQ(left->layer, first);

    // Everything is disposed with the design (TearDown); LeakSanitizer checks.
}

// Stored counts and rows that disagree with the chains, and unusable scale and
// zoom values, reach every walker without harm.
TEST_F(ScenarioTest, BadInputNeverCrashes) {
    ObjectRecord* wall = MakeWall({{0, 0}, {100, 0}, {100, 100}}, first, 1);
    wall->vertexCount = 1000;
    wall->rowCount = 0;
    ObjectRecord* surface = Make(OBJ_REGION, {{0, 0}, {10, 0}, {10, 10}}, first, 1);
    surface->rowCount = 7;
    surface->vertexCount = 2;
    ObjectRecord* hollow = Make(OBJ_CURVE, {}, first);
    hollow->vertexCount = 5;
    hollow->rowCount = 3;
    for (float bad : {0.0f, -1.0f, std::nanf(""), 1.0e-30f, 1.0e30f}) {
        Set(s, DS_PLAN_SCALE, bad);
        Set(s, DS_ZOOM, bad);
        Set(s, DS_CURVE_SAMPLES, 0);
        Set(s, DS_VIEW_ORIENTATION, 77);
        TransformParams t = {};
        t.offset[0] = 1.0f;
        t.scale[0] = t.scale[1] = t.scale[2] = 2.0f;
        t.angle = 0.5f;
        for (uint32_t code : {uint32_t(OP_MOVE), uint32_t(OP_RESIZE), uint32_t(OP_ROTATE)}) {
            DoObjectCommandOnLayers(first, false, code, ToOpParam(&t));
        }
        DoObjectCommandOnLayers(first, false, OP_GRID_SNAP, 0);
        DoObjectCommandOnLayers(first, false, OP_NUDGE_UP, ToOpParam(s));
        float r[4], box[6];
        SeedPlanBounds(r);
        GetLayersPlanBounds(first, false, r, false, true);
        Seed3DBounds(box);
        GetLayers3DBounds(first, false, box, false);
        const float none[2] = {0, 0};
        DisposeObject(CopyObject(wall, nullptr, nullptr, none, false));
        DisposeObject(CopyObject(surface, nullptr, nullptr, none, false));
        ClampFloorObjectsToHeight(first);
        CenterOnLot(false, r);
        uint32_t rows = 0;
        EXPECT_LE(GetRowVertexCount(hollow, &rows), 0u);
    }
    SelectOnLayers(first, SELECT_ON, false);
    DoSelectedObjectCommandOnLayers(first, OP_CLEAR, ToOpParam(s));
    EXPECT_EQ(first->firstObject, hollow);  // without vertices it is never selected
    EXPECT_EQ(hollow->next, nullptr);
}

}  // namespace
