// Curve handles, interior side and offset outlines.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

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

// Spans whose side point falls on, beside and between half units, along and
// near the axes and at every angle, short and long, small and large
// coordinates: the point found without the angle is the angle form's wherever
// it is given, and it is given for most spans.
TEST_F(OutlinesTest, SidePointWithoutTheAngleIsTheAngleFormsPoint) {
    std::mt19937 random(20261220);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    // A coordinate on a whole, half or quarter unit, or anywhere, small or large.
    auto coordinate = [&](double range) {
        const double v = uniform(-range, range);
        switch (random() % 4) {
            case 0: return float(std::round(v));
            case 1: return float(std::round(v * 2) / 2);
            case 2: return float(std::round(v * 4) / 4);
            default: return float(v);
        }
    };
    const double ranges[] = {4.0, 200.0, 5000.0, 40000.0};
    const double lengths[] = {0.002, 0.5, 1.0, 2.0, 3.5, 40.0, 900.0, 20000.0};
    int cases = 0, atOnce = 0;
    for (int i = 0; i < 400000; ++i) {
        const double range = ranges[random() % std::size(ranges)];
        const float x0 = coordinate(range), y0 = coordinate(range);
        const double length = lengths[random() % std::size(lengths)] * uniform(0.5, 1.5);
        double angle;
        switch (random() % 5) {
            case 0: angle = double(random() % 4) * M_PI / 2; break;  // along an axis
            case 1:  // a hair off an axis, where the arc cosine is least exact
                angle = double(random() % 4) * M_PI / 2 +
                        uniform(-1e-4, 1e-4) * std::pow(10.0, -double(random() % 4));
                break;
            case 2: angle = double(random() % 8) * M_PI / 4; break;
            default: angle = uniform(0, 2 * M_PI); break;
        }
        float x1 = float(x0 + length * std::cos(angle));
        float y1 = float(y0 + length * std::sin(angle));
        if (random() % 3 == 0) {
            // Ends on the grid of the start, so that the midpoint and the
            // side point fall on half and quarter units.
            x1 = float(std::round(double(x1) * 4) / 4);
            y1 = float(std::round(double(y1) * 4) / 4);
        }
        int16_t ax = 0, ay = 0, bx = 0, by = 0;
        GetSideTestPoint(x0, y0, x1, y1, &ax, &ay);
        ++cases;
        if (!GetSideTestPointAtOnce(x0, y0, x1, y1, &bx, &by)) continue;
        ++atOnce;
        ASSERT_TRUE(ax == bx && ay == by)
            << "span (" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << "): angle form ("
            << ax << ", " << ay << "), without the angle (" << bx << ", " << by << ")";
    }
    EXPECT_GT(atOnce, cases * 3 / 4);
    // A span of no length, or one not finite, is the angle form's to judge.
    int16_t x = 7, y = 7;
    EXPECT_FALSE(GetSideTestPointAtOnce(3, 4, 3, 4, &x, &y));
    EXPECT_FALSE(GetSideTestPointAtOnce(3, 4, NAN, 4, &x, &y));
    EXPECT_FALSE(GetSideTestPointAtOnce(3, 4, INFINITY, 4, &x, &y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 7);
}

// Boxes as the builders make them (first row of four points, either
// winding), thin enough that the side point lands on, beside or past the
// far side and the corners: the side is the angle form's.
TEST_F(OutlinesTest, InteriorSideOfThinBoxesIsTheAngleFormsSide) {
    std::mt19937 random(37);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    const double widths[] = {0.5, 1.0, 1.5, 1.75, 2.0, 2.25, 2.5, 3.0, 4.0};
    for (int i = 0; i < 50000; ++i) {
        const double x = std::round(uniform(-300, 300) * 4) / 4,
                     z = std::round(uniform(-300, 300) * 4) / 4;
        const double along = std::round(uniform(0.25, 12) * 4) / 4;
        const double across = widths[random() % std::size(widths)];
        const double angle = random() % 2 ? double(random() % 4) * M_PI / 2 : uniform(0, 2 * M_PI);
        const double c = std::cos(angle), s = std::sin(angle);
        double corner[4][2] = {{0, 0}, {along, 0}, {along, across}, {0, across}};
        if (random() % 2) std::swap(corner[1], corner[3]);
        float row[12];
        POINT polygon[4];
        for (int k = 0; k < 4; ++k) {
            row[3 * k] = float(x + corner[k][0] * c - corner[k][1] * s);
            row[3 * k + 1] = 0;
            row[3 * k + 2] = float(z + corner[k][0] * s + corner[k][1] * c);
            polygon[k] = {RoundToI16(row[3 * k]), RoundToI16(row[3 * k + 2])};
        }
        int16_t px = 0, py = 0;
        GetSideTestPoint(row[0], row[2], row[3], row[5], &px, &py);
        const int16_t expected = PointInPolygon(polygon, 4, px, py, true) ? 1 : -1;
        ASSERT_EQ(GetInteriorSideOfRow(OBJ_WALL, row, 4), expected) << "box " << i;
    }
}

// Rows of 2 to 20 points on a half-unit grid, crossing themselves at times,
// so that the side point falls on their vertices and edges and between
// them: the side is that of the polygon of the rounded points.
TEST_F(OutlinesTest, InteriorSideOfRowsOnAGridIsTheAngleFormsSide) {
    std::mt19937 random(1220);
    const uint32_t sizes[] = {2, 3, 4, 5, 6, 8, 16, 17, 20};
    for (int i = 0; i < 50000; ++i) {
        const uint32_t n = sizes[random() % std::size(sizes)];
        const int spread = 2 + int(random() % 12);
        std::vector<float> row(3 * n);
        std::vector<POINT> polygon(n);
        for (uint32_t k = 0; k < n; ++k) {
            row[3 * k] = float(int(random() % (4 * spread)) - 2 * spread) / 2;
            row[3 * k + 1] = 3;
            row[3 * k + 2] = float(int(random() % (4 * spread)) - 2 * spread) / 2;
            polygon[k] = {RoundToI16(row[3 * k]), RoundToI16(row[3 * k + 2])};
        }
        int16_t px = 0, py = 0;
        GetSideTestPoint(row[0], row[2], row[3], row[5], &px, &py);
        const int16_t expected = PointInPolygon(polygon.data(), int(n), px, py, true) ? 1 : -1;
        ASSERT_EQ(GetInteriorSideOfRow(OBJ_WALL, row.data(), n), expected) << "row " << i;
    }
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
