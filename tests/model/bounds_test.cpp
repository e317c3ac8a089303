// Plan bounds and 3D boxes.
#include <cstring>

#include "model_fixture.h"

namespace {

using BoundsTest = ModelTest;

// Checks how objects and layers are measured into a four-entry plan rectangle and a six-entry 3D
// box. The usual pattern is to seed the array, let a measuring call grow it, then compare entries,
// or ask whether the seed is still there because nothing counted. An array is seeded again before
// a fresh measurement, since points widen what it already holds. The last test sets the bounds
// that RecomputeObjectBounds stores on an object against those the measuring calls return.
TEST_F(BoundsTest, OneVertexGivesADegenerateRectangle) {
    gViewOriginX = 0.0f;
    gViewOriginZ = 0.0f;
    ObjectRecord* o = Make(OBJ_LINE, {{10, 20}}, first);
    float r[4];
    SeedPlanBounds(r);
    GetObjectPlanBounds(o, false, r, false, false);
    // Depth comes before x: entries 0 and 2 are the least and greatest depth, 1 and 3 the least
    // and greatest x, so the point {10, 20} reads back as 20, 10, 20, 10.
    EXPECT_NEAR(r[0], 20.0f, 1e-4);
    EXPECT_NEAR(r[1], 10.0f, 1e-4);
    EXPECT_NEAR(r[2], 20.0f, 1e-4);
    EXPECT_NEAR(r[3], 10.0f, 1e-4);
}

TEST_F(BoundsTest, CurvedSpansAreSampledAndGrowTheRectangle) {
    ObjectRecord* o = Make(OBJ_CURVE, {{0, 0}, {100, 0}}, first);
    float straight[4], curved[4];
    SeedPlanBounds(straight);
    GetObjectPlanBounds(o, false, straight, true, false);
    EXPECT_NEAR(straight[1], 0.0f, 1e-4);
    EXPECT_NEAR(straight[3], 100.0f, 1e-4);
    EXPECT_NEAR(straight[2] - straight[0], 0.0f, 1e-4);
    // With these tangents the depth along the span is 100t(1 - t), which peaks at 25 halfway, well
    // past the margin of 10 asked for below.
    o->firstVertex->outTangent[2] = 100.0f;
    o->firstVertex->next->inTangent[2] = -100.0f;
    SeedPlanBounds(curved);
    GetObjectPlanBounds(o, false, curved, false, false);
    EXPECT_LE(curved[0], straight[0]);
    EXPECT_GT(curved[2], straight[2] + 10.0f);  // the bulge reaches down in depth
    // Vertex kinds 2 and 4 keep the plan family from sampling the span.
    o->firstVertex->kind = 2;
    SeedPlanBounds(curved);
    GetObjectPlanBounds(o, false, curved, false, false);
    EXPECT_NEAR(curved[2] - curved[0], 0.0f, 1e-4);
    float box[6];
    Seed3DBounds(box);
    GetObject3DBounds(o, false, box, false);
    EXPECT_GT(box[5], 10.0f);  // the 3D family samples it anyway
}

TEST_F(BoundsTest, PenWidensThePlanRectangle) {
    ObjectRecord* o = Make(OBJ_LINE, {{0, 0}, {100, 0}}, first);
    o->size = 4.0f;
    float r[4];
    SeedPlanBounds(r);
    GetObjectPlanBounds(o, false, r, true, true);
    // Half the pen size of 4 is added on each side: 0 - 2 and 100 + 2.
    EXPECT_NEAR(r[1], -2.0f, 1e-4);
    EXPECT_NEAR(r[3], 102.0f, 1e-4);
}

TEST_F(BoundsTest, WallsCountThroughTheirSolidAndTheirOwnSelection) {
    ObjectRecord* wall = MakeWall({{0, 0}, {100, 0}}, first, 0);
    float r[4];
    SeedPlanBounds(r);
    GetObjectPlanBounds(wall, false, r, true, false);
    EXPECT_NEAR(r[3], 100.0f, 1e-4);
    // The second argument of the measuring call asks for selected parts only, so with no vertex
    // selected the seed must survive.
    SetVerticesSelected(wall, 0);
    SeedPlanBounds(r);
    GetObjectPlanBounds(wall, true, r, true, false);
    EXPECT_TRUE(IsSeedPlanBounds(r));
    ObjectRecord* bare = Make(OBJ_WALL, {{500, 500}, {600, 500}}, first);
    SeedPlanBounds(r);
    GetObjectPlanBounds(bare, false, r, true, false);
    EXPECT_TRUE(IsSeedPlanBounds(r));  // a wall without a solid adds nothing
}

TEST_F(BoundsTest, BoxFamiliesSkipEmptyGroupsAndHiddenLayers) {
    Make(OBJ_GROUP, {}, first);
    float r[4], box[6];
    SeedPlanBounds(r);
    GetLayersBoxPlanBounds(first, false, r, false);
    EXPECT_TRUE(IsSeedPlanBounds(r));
    Make(OBJ_LINE, {{0, 0}, {10, 10}}, second);
    // The line sits on the second layer while the calls start at the first: the walk runs on along
    // the chain and passes over a layer whose visible flag is 0.
    second->visible = 0;
    Seed3DBounds(box);
    GetLayersBox3DBounds(first, false, box);
    EXPECT_TRUE(IsSeed3DBounds(box));
    SeedPlanBounds(r);
    GetLayersPlanBounds(first, false, r, false, false);
    EXPECT_TRUE(IsSeedPlanBounds(r));
    second->visible = 1;
    Seed3DBounds(box);
    GetLayersBox3DBounds(first, false, box);
    EXPECT_EQ(box[1], 0.0f);
    EXPECT_EQ(box[5], 10.0f);
}

TEST_F(BoundsTest, DimensionsMarkTheirExtents) {
    for (int16_t kind : {100, 107, 108}) {
        // Kinds 100 and 107 raise this global and 108 leaves it alone, so without the reset the 1
        // left by 107 would fail the 108 case.
        gDimensionExtents = 0;
        ObjectRecord* d = Make(kind, {{0, 0}, {10, 0}}, first);
        float r[4];
        SeedPlanBounds(r);
        GetObjectBoxPlanBounds(d, false, r, false);
        EXPECT_EQ(gDimensionExtents, kind == 108 ? 0 : 1) << kind;
        DisposeObject(d);
    }
}

TEST(BoundsPoints, SeedsAreReplacedWholeByTheFirstPoint) {
    float box[6];
    Seed3DBounds(box);
    AddPointTo3DBounds(1, 2, 3, box);
    EXPECT_EQ(box[0], 2.0f);
    EXPECT_EQ(box[1], 1.0f);
    EXPECT_EQ(box[5], 3.0f);
    // Lower x moves entry 1 from 1 to -1, and higher elevation moves entry 3 from 2 to 5.
    AddPointTo3DBounds(-1, 5, 3, box);
    EXPECT_EQ(box[1], -1.0f);
    EXPECT_EQ(box[3], 5.0f);
}

// An object of straight spans is measured from its points at once: its
// bounds are what the walks of its vertices give, to the bit, in every view,
// open or closed, of one point to many, with signed zeros and repeats, and an
// object with a curved span, a child, or too many points keeps the walks.
TEST_F(BoundsTest, AStraightObjectsBoundsAreTheWalksOfItsVerticesToTheBit) {
    struct View {
        float tilt, turn, zoom;
        int16_t scaled;
    };
    const View views[] = {
        {90.0f, 0.0f, 1.0f, 0}, {33.0f, 71.5f, 0.27f, 0}, {60.0f, 200.0f, 1.5f, 1}};
    uint32_t state = 20261220u;
    auto next = [&state] {
        // The unsigned product wraps at 32 bits. The top 24 bits fit a float exactly, which gives
        // values from 0 up to but not including 1.
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    for (const View& view : views) {
        gViewTiltAngle = view.tilt;
        gViewTurnAngle = view.turn;
        gScaledView = view.scaled;
        Set(s, DS_ZOOM, view.zoom);
        SetupViewTransform(gViewTiltAngle, gViewTurnAngle, &gCosViewTilt, &gSinViewTilt,
                           &gCosViewTurn, &gSinViewTurn, gScaledView);
        for (int c = 0; c < 200; ++c) {
            // Passes 7, 57, 107 and 157 get 70 points, the too-many case; the others get 1 to 9.
            const int n = c % 50 == 7 ? 70 : 1 + int(next() * 9.0f);
            ObjectRecord* o = Make(OBJ_POLYGON, {}, first);
            o->closed = uint8_t(c % 3 == 0);
            for (int i = 0; i < n; ++i) {
                float p[3] = {(next() - 0.5f) * 900.0f, (next() - 0.5f) * 90.0f,
                              (next() - 0.5f) * 900.0f};
                if (c % 4 == 1) p[0] = i % 2 ? 0.0f : -0.0f;  // ties of signed zeros
                if (c % 5 == 2 && i > 0) p[2] = o->lastVertex->position[2];
                AppendVertex(NewVertex(1, 1, 0, nullptr, p, nullptr, nullptr, o), o);
            }
            if (c % 6 == 5) o->lastVertex->inTangent[1] = -0.0f;  // still straight
            if (c % 11 == 4) o->firstVertex->outTangent[0] = 30.0f;
            // On pass 6 the object is closed, so this bends the span from last vertex to first; on
            // pass 19 it is open and the tangent belongs to no span.
            if (c % 13 == 6) o->lastVertex->outTangent[2] = 30.0f;  // the closing span
            float plan[4], box[6];
            SeedPlanBounds(plan);
            GetObjectPlanBounds(o, false, plan, false, false);
            Seed3DBounds(box);
            GetObject3DBounds(o, false, box, false);
            RecomputeObjectBounds(o);
            // Bytes are compared because == would take -0.0 and 0.0 as equal.
            EXPECT_EQ(std::memcmp(plan, o->planBounds, sizeof plan), 0) << c;
            EXPECT_EQ(std::memcmp(box, o->box3D, sizeof box), 0) << c;
            DisposeObject(o);
        }
    }
}

}  // namespace
