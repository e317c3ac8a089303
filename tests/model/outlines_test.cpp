// Curve handles, interior side and offset outlines.
#include <algorithm>
#include <cmath>

#include "geometry_fixture.h"

namespace {

class OutlinesTest : public GeometryTest {
protected:
    // The x/depth positions of the object's vertices in chain order.
    std::vector<std::array<float, 2>> Plan(const ObjectRecord* o) {
        std::vector<std::array<float, 2>> out;
        for (VertexRecord* v : Vertices(o)) out.push_back({v->position[0], v->position[2]});
        return out;
    }
    // The offset outline's extent {minX, minZ, maxX, maxZ}.
    std::array<float, 4> Extent(const ObjectRecord* o) {
        std::array<float, 4> e = {1e9f, 1e9f, -1e9f, -1e9f};
        for (auto p : Plan(o)) {
            e[0] = std::min(e[0], p[0]);
            e[1] = std::min(e[1], p[1]);
            e[2] = std::max(e[2], p[0]);
            e[3] = std::max(e[3], p[1]);
        }
        return e;
    }
};

TEST_F(OutlinesTest, SmoothHandlesOfAClosedSquare) {
    ObjectRecord* o = MakeRect(OBJ_FILL, 0, 0, 100, 100);
    VertexRecord* first = o->firstVertex;
    first->inTangent[1] = first->outTangent[1] = 3;  // the elevation tangent stays
    ComputeCurveHandles(o);
    // The first vertex's neighbours are the last (0, 100) and the second (100, 0).
    EXPECT_FLOAT_EQ(first->outTangent[0], 80);
    EXPECT_FLOAT_EQ(first->outTangent[2], -80);
    EXPECT_FLOAT_EQ(first->inTangent[0], 80);
    EXPECT_FLOAT_EQ(first->inTangent[2], -80);
    EXPECT_EQ(first->outTangent[1], 3);
    Dispose(o);
}

TEST_F(OutlinesTest, OpenEndsKeepTheirTangents) {
    ObjectRecord* two = MakeObject(OBJ_EDGING, false, {{0, 0, 0}, {50, 0, 0}});
    two->firstVertex->outTangent[0] = 7;
    ComputeCurveHandles(two);
    EXPECT_EQ(two->firstVertex->outTangent[0], 7);
    EXPECT_EQ(two->firstVertex->next->inTangent[0], 0);

    ObjectRecord* three = MakeObject(OBJ_EDGING, false, {{0, 0, 0}, {50, 0, 0}, {50, 0, 50}});
    Set(settings(), DS_CURVE_TENSION, 5);
    ComputeCurveHandles(three);
    auto v = Vertices(three);
    EXPECT_FLOAT_EQ(v[1]->outTangent[0], 25);
    EXPECT_FLOAT_EQ(v[1]->outTangent[2], 25);
    EXPECT_EQ(v[0]->outTangent[0], 0);
    EXPECT_EQ(v[2]->inTangent[2], 0);
    Dispose(two);
    Dispose(three);
}

TEST_F(OutlinesTest, HandlesFollowTheViewOrientation) {
    SetOrientation(1);  // x and elevation
    ObjectRecord* o = MakeObject(OBJ_EDGING, false, {{0, 0, 0}, {10, 10, 10}, {20, 40, 0}});
    ComputeCurveHandles(o);
    auto v = Vertices(o);
    EXPECT_FLOAT_EQ(v[1]->outTangent[0], 16);
    EXPECT_FLOAT_EQ(v[1]->outTangent[1], 32);
    EXPECT_EQ(v[1]->outTangent[2], 0);
    ClearCurveHandles(o);
    for (VertexRecord* x : Vertices(o))
        for (int i = 0; i < 3; ++i) EXPECT_EQ(x->inTangent[i] + x->outTangent[i], 0);
    Dispose(o);
}

TEST_F(OutlinesTest, SmoothAndStraightenOnlyTheirKinds) {
    ObjectRecord* fill = MakeRect(OBJ_FILL, 0, 0, 10, 10);
    SmoothObjectCurves(fill);
    EXPECT_NE(fill->firstVertex->outTangent[0], 0);
    StraightenObjectCurves(fill);
    EXPECT_EQ(fill->firstVertex->outTangent[0], 0);
    Dispose(fill);
}

TEST_F(OutlinesTest, InteriorSideOfOppositeWindings) {
    ObjectRecord* a = MakeRect(OBJ_WALL, 0, 0, 100, 60);
    ObjectRecord* b =
        MakeObject(OBJ_WALL, true, {{0, 0, 0}, {0, 0, 60}, {100, 0, 60}, {100, 0, 0}});
    int16_t sa = GetInteriorSide(a), sb = GetInteriorSide(b);
    EXPECT_EQ(sa, -sb);
    EXPECT_NE(sa, 0);
    ObjectRecord* rect = MakeRect(OBJ_RECTANGLE, 0, 0, 100, 60);
    EXPECT_EQ(GetInteriorSide(rect), 0);
    EXPECT_EQ(GetInteriorSide(nullptr), 1);
    Dispose(a);
    Dispose(b);
    Dispose(rect);
}

TEST_F(OutlinesTest, InteriorSideEdgeInputs) {
    ObjectRecord* one = MakeObject(OBJ_WALL, true, {{0, 0, 0}});
    EXPECT_EQ(GetInteriorSide(one), 1);
    ObjectRecord* w = MakeRect(OBJ_WALL, 0, 0, 100, 60);
    int16_t side = GetInteriorSide(w);
    w->rowCount = 0;  // taken as one row
    EXPECT_EQ(GetInteriorSide(w), side);
    w->vertexCount = 1000;  // longer than the chain
    EXPECT_EQ(GetInteriorSide(w), side);
    DesignSettings* s = doc_->settings;
    doc_->settings = nullptr;
    EXPECT_EQ(GetInteriorSide(w), 0);
    doc_->settings = s;
    gCurrentDocument = nullptr;
    EXPECT_EQ(GetInteriorSide(w), 1);
    gCurrentDocument = doc_;
    Dispose(one);
    Dispose(w);
}

TEST_F(OutlinesTest, OffsetSegmentMovesLeftOrRightKeepingAsElevation) {
    ObjectRecord* o = MakeObject(OBJ_CURVE, false, {{0, 5, 0}, {10, 7, 0}});
    auto v = Vertices(o);
    float s[3], e[3];
    GetOffsetSegment(v[0], v[1], &s[0], &s[1], &s[2], &e[0], &e[1], &e[2], 1, 2);
    EXPECT_NEAR(s[0], 0, 1e-5);
    EXPECT_FLOAT_EQ(s[1], 5);
    EXPECT_NEAR(s[2], -2, 1e-5);  // left of travel is up the screen
    EXPECT_NEAR(e[0], 10, 1e-5);
    EXPECT_FLOAT_EQ(e[1], 5);
    EXPECT_NEAR(e[2], -2, 1e-5);
    GetOffsetSegment(v[0], v[1], &s[0], &s[1], &s[2], &e[0], &e[1], &e[2], -1, 2);
    EXPECT_NEAR(s[2], 2, 1e-5);
    Dispose(o);
}

TEST_F(OutlinesTest, InteriorOffsetOfAClosedWallShrinksIt) {
    ObjectRecord* wall = MakeRect(OBJ_WALL, 0, 0, 100, 60, floor(0));
    ObjectRecord* in = BuildOffsetObject(wall, OUTLINE_INTERIOR, 10);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->vertexCount, 4u);
    EXPECT_EQ(in->kind, OBJ_WALL);
    EXPECT_EQ(in->layer, floor(0));
    EXPECT_EQ(wall->next, in);  // appended to the source's layer
    auto e = Extent(in);
    EXPECT_NEAR(e[0], 10, 1e-3);
    EXPECT_NEAR(e[1], 10, 1e-3);
    EXPECT_NEAR(e[2], 90, 1e-3);
    EXPECT_NEAR(e[3], 50, 1e-3);
    ObjectRecord* out = BuildOffsetObject(wall, OUTLINE_EXTERIOR, 10);
    ASSERT_NE(out, nullptr);
    auto e2 = Extent(out);
    EXPECT_NEAR(e2[0], -10, 1e-3);
    EXPECT_NEAR(e2[3], 70, 1e-3);
}

TEST_F(OutlinesTest, ParallelOrFarCornersTakeTheNextSpansStart) {
    // A straight run with a collinear middle vertex.
    ObjectRecord* run = MakeObject(OBJ_PATHWAY, false, {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}});
    ObjectRecord* copy = BuildOffsetCopy(run, OUTLINE_INTERIOR, 4);  // 7: left
    ASSERT_NE(copy, nullptr);
    auto p = Plan(copy);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[1][0], 50, 1e-3);
    EXPECT_NEAR(p[1][1], -4, 1e-3);
    EXPECT_NEAR(copy->box3D[2], -4, 1e-3);  // bounds computed: the depth minimum
    EXPECT_NEAR(copy->box3D[4], 100, 1e-3);
    // A spike so sharp that the corner lies far outside the lot.
    ObjectRecord* spike = MakeObject(OBJ_PATHWAY, false, {{0, 0, 0}, {1000, 0, 0}, {0, 0, 0.5f}});
    ObjectRecord* s = BuildOffsetCopy(spike, OUTLINE_EXTERIOR, 10);  // 8: right
    ASSERT_NE(s, nullptr);
    auto q = Plan(s);
    ASSERT_EQ(q.size(), 3u);
    // The corner is the start of the offset span 1000 -> 0.
    float ox = 0, oz = 0, len = 0;
    float a = GetLineLengthAndAngle(1000, 0, 0, 0.5f, &len);
    GetPointFromLengthAndAngle(a - GEOM_HALF_PI, 10, &ox, &oz);
    EXPECT_NEAR(q[1][0], 1000 + ox, 1e-2);
    EXPECT_NEAR(q[1][1], oz, 1e-2);
    Dispose(run);
    Dispose(copy);
    Dispose(spike);
    Dispose(s);
}

TEST_F(OutlinesTest, OffsetOutlineRefusesClosedAndConvertsUnits) {
    ObjectRecord* closed = MakeRect(OBJ_PATHWAY, 0, 0, 10, 10);
    EXPECT_EQ(BuildOffsetOutline(closed, 5, OUTLINE_INTERIOR), nullptr);
    ObjectRecord* open = MakeObject(OBJ_PATHWAY, false, {{0, 0, 0}, {100, 0, 0}});
    ObjectRecord* o = BuildOffsetOutline(open, 5, OUTLINE_INTERIOR);  // 5 inches = 10 points
    ASSERT_NE(o, nullptr);
    EXPECT_NEAR(std::fabs(o->firstVertex->position[2]), 10, 1e-4);
    EXPECT_EQ(BuildOffsetOutline(nullptr, 5, OUTLINE_INTERIOR), nullptr);
    ObjectRecord* lonely = MakeObject(OBJ_PATHWAY, false, {{0, 0, 0}});
    EXPECT_EQ(BuildOffsetOutline(lonely, 5, OUTLINE_INTERIOR), nullptr);
    for (ObjectRecord* x : {closed, open, o, lonely}) Dispose(x);
}

TEST_F(OutlinesTest, CenteredOutlineOfAnOpenPath) {
    Set(settings(), DS_PLAN_SCALE, 72);  // one inch is one point
    Set(settings(), DS_OUTLINE_SIDE, OUTLINE_CENTERED);
    ObjectRecord* path = MakeObject(OBJ_WALL, false, {{0, 0, 0}, {100, 0, 0}}, 1, floor(0));
    ObjectRecord* outline = BuildAlignedOutline(path, 20);  // path is disposed
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->closed, 1);
    EXPECT_EQ(outline->rowCount, 1);
    EXPECT_EQ(outline->vertexCount, 4u);
    EXPECT_EQ(CountVertexChain(outline), 4u);
    auto p = Plan(outline);
    // One side forward, the other back: 10 on each side of the path.
    EXPECT_NEAR(p[0][0], 0, 1e-4);
    EXPECT_NEAR(p[1][0], 100, 1e-4);
    EXPECT_NEAR(p[2][0], 100, 1e-4);
    EXPECT_NEAR(p[3][0], 0, 1e-4);
    EXPECT_NEAR(std::fabs(p[0][1]), 10, 1e-4);
    EXPECT_NEAR(p[0][1], p[1][1], 1e-4);
    EXPECT_NEAR(p[2][1], -p[1][1], 1e-4);
    EXPECT_EQ(floor(0)->firstObject, outline);
    EXPECT_EQ(outline->next, nullptr);
    for (VertexRecord* v : Vertices(outline)) EXPECT_EQ(v->owner, outline);
}

TEST_F(OutlinesTest, OneSidedOutlinesKeepThePathAsBase) {
    Set(settings(), DS_PLAN_SCALE, 72);
    for (uint16_t side : {OUTLINE_INTERIOR, OUTLINE_EXTERIOR}) {
        Set(settings(), DS_OUTLINE_SIDE, side);
        ObjectRecord* path = MakeObject(OBJ_WALL, false, {{0, 0, 0}, {100, 0, 0}});
        ObjectRecord* outline = BuildAlignedOutline(path, 8);
        EXPECT_EQ(outline, path);
        EXPECT_EQ(outline->vertexCount, 4u);
        auto p = Plan(outline);
        EXPECT_EQ(p[0][1], 0);
        EXPECT_NEAR(std::fabs(p[2][1]), 8, 1e-4);
        EXPECT_NEAR(p[2][0], 100, 1e-4);
        Dispose(outline);
    }
}

TEST_F(OutlinesTest, ClosedPathsCloseBothLoops) {
    Set(settings(), DS_PLAN_SCALE, 72);
    Set(settings(), DS_OUTLINE_SIDE, OUTLINE_CENTERED);
    ObjectRecord* wall = MakeRect(OBJ_WALL, 0, 0, 100, 60);
    ObjectRecord* outline = BuildAlignedOutline(wall, 10);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->vertexCount, 10u);
    auto p = Plan(outline);
    EXPECT_EQ(p[0], p[4]);  // the first ring ends where it starts
    EXPECT_EQ(p[5], p[9]);
    Dispose(outline);
}

TEST_F(OutlinesTest, AlignedOutlineWithOtherSidesOrNoSettings) {
    Set(settings(), DS_OUTLINE_SIDE, 3);
    ObjectRecord* path = MakeObject(OBJ_WALL, false, {{0, 0, 0}, {100, 0, 0}});
    EXPECT_EQ(BuildAlignedOutline(path, 8), path);
    EXPECT_EQ(path->vertexCount, 2u);
    DesignSettings* s = doc_->settings;
    doc_->settings = nullptr;
    EXPECT_EQ(BuildAlignedOutline(path, 8), path);
    doc_->settings = s;
    gCurrentDocument = nullptr;
    EXPECT_EQ(BuildAlignedOutline(path, 8), nullptr);
    gCurrentDocument = doc_;
    EXPECT_EQ(BuildAlignedOutline(nullptr, 8), nullptr);
    Dispose(path);
}

}  // namespace
