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
        SetSettingF32(s, DS_PLAN_SCALE, bad);
        SetSettingF32(s, DS_ZOOM, bad);
        SetSettingU16(s, DS_CURVE_SAMPLES, 0);
        SetSettingU16(s, DS_VIEW_ORIENTATION, 77);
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

namespace {

// Objects whose stored vertex and row counts disagree with their chains, fed
// to every geometry routine that reads them.
class HostileChainTest : public ModelTest {
protected:
    ObjectRecord* MakeHostile(int16_t kind, int points, uint32_t count, uint16_t rows,
                              uint8_t closed, float scale = 1.0f) {
        ObjectRecord* o = Make(kind, {}, first, closed);
        for (int i = 0; i < points; ++i) {
            const float x = float(i % 3) * 40.0f * scale;
            const float z = (float(i / 3) * 30.0f + float(i) * 3.0f) * scale;
            AppendVertex(NewVertex(1, 1, 0, 0, 0, 0, x, -float(i), z, 5, 0, -5, 5, 0, 5, o), o);
        }
        o->vertexCount = count;
        o->rowCount = rows;
        o->size = 6.0f;
        o->params[0] = 96.0f;
        o->params[1] = 7.0f;
        o->params[2] = 10.0f;
        o->params[3] = 36.0f;
        o->paramFlags[0] = o->paramFlags[1] = 1;
        return o;
    }

    void Exercise(ObjectRecord* o) {
        RecomputeObjectBounds(o);
        ComputeCurveHandles(o);
        ComputePlanarTextureCoords(o);
        ComputeRowTextureU(o);
        GetRowLength(o, false);
        GetRowLength(o, true);
        GetDistanceAlongRow(o, 999, false);
        GetInteriorSide(o);
        DisposeObject(BuildOffsetObject(o, OUTLINE_INTERIOR, 5.0f));
        DisposeObject(BuildOffsetCopy(o, OUTLINE_EXTERIOR, 5.0f));
        DisposeObject(BuildOffsetOutline(o, 5.0f, OUTLINE_EXTERIOR));
        const float none[2] = {0, 0};
        if (ObjectRecord* copy = CopyObject(o, nullptr, nullptr, none, false)) {
            copy->vertexCount = o->vertexCount;
            copy->rowCount = o->rowCount;
            DisposeObject(BuildAlignedOutline(copy, 6.0f));
        }
        uint32_t count = o->vertexCount;
        FreeFlatPoints(FlattenVertexChain(o->firstVertex, &count));
        HitRecord hit = {};
        hit.pressX = 40;
        hit.pressY = 30;
        HitTestObject(o, &hit, 0, nullptr, 0);
        HitTestObjectSegments(o, &hit);
        RebuildObjectByKind(o);
        ReverseVertexRows(o);
        CheckInteriorSide(o, true);
        SetSurfaceFacing(o);
        RebuildObjectByKind(o);
        ReverseObjectPoints(o);
        EXPECT_LE(CountVertexChain(o), 5u);
    }
};

TEST_F(HostileChainTest, StoredCountsThatDisagreeWithTheChainNeverCrash) {
    const int16_t kinds[] = {
        OBJ_REGION, OBJ_CURVE,  OBJ_WALL,    OBJ_ROOF, OBJ_PATHWAY,          OBJ_FENCE,
        OBJ_EDGING, OBJ_STAIRS, OBJ_RAILING, OBJ_DECK, OBJ_WALL_SOLID_CLOSED};
    for (int16_t kind : kinds) {
        for (int points : {0, 1, 2, 3, 5}) {
            for (uint32_t count : {0u, uint32_t(points), uint32_t(points) + 7u, 1000u}) {
                for (uint16_t rows : {0, 1, 2, 3, 7}) {
                    for (uint8_t closed : {0, 1}) {
                        SCOPED_TRACE(testing::Message()
                                     << "kind " << kind << " points " << points << " count "
                                     << count << " rows " << rows << " closed " << int(closed));
                        ObjectRecord* o = MakeHostile(kind, points, count, rows, closed);
                        if (kind == OBJ_STAIRS || kind == OBJ_RAILING) o->style = 800 + closed * 2;
                        Exercise(o);
                        DisposeObject(o);
                    }
                }
            }
        }
    }
}

TEST_F(HostileChainTest, CoordinatesFarOutOrNotNumbersNeverCrash) {
    const int16_t kinds[] = {OBJ_REGION, OBJ_WALL,   OBJ_ROOF,    OBJ_PATHWAY, OBJ_FENCE,
                             OBJ_EDGING, OBJ_STAIRS, OBJ_RAILING, OBJ_DECK};
    const float scales[] = {1.0e30f, -1.0e30f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (int16_t kind : kinds) {
        for (float scale : scales) {
            for (uint8_t closed : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << " scale " << scale);
                ObjectRecord* o = MakeHostile(kind, 5, 5, 1, closed, scale);
                Exercise(o);
                DisposeObject(o);
            }
        }
    }
}

}  // namespace
