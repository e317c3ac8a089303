// The geometry of the point-by-point tools, without windows: the point
// constraint, the roof's outline and ridge, the viewpoint's target and
// heading.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/point_tools.h"

namespace {

struct ConstrainCase {
    uint16_t orientation;
    float p[3];
    float expected[3];
};

void PrintTo(const ConstrainCase& c, std::ostream* os) {
    *os << "view " << c.orientation << " (" << c.p[0] << ", " << c.p[1] << ", " << c.p[2] << ")";
}

class Constrain : public ::testing::TestWithParam<ConstrainCase> {};

TEST_P(Constrain, KeepsThePointOnTheAllowedDirection) {
    const ConstrainCase& c = GetParam();
    const float last[3] = {0.0f, 0.0f, 0.0f};
    float p[3] = {c.p[0], c.p[1], c.p[2]};
    ConstrainPolylinePoint(c.orientation, last, p);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(p[i], c.expected[i]) << "axis " << i;
}

// Plan: diagonal when each difference exceeds half the other, else the
// smaller difference is zeroed. Elevations: the axis of the smaller
// difference keeps the last point's value, ties the first axis.
INSTANTIATE_TEST_SUITE_P(Cases, Constrain,
                         ::testing::Values(ConstrainCase{2, {100, 0, 60}, {100, 0, 100}},
                                           ConstrainCase{2, {100, 0, -60}, {100, 0, -100}},
                                           ConstrainCase{2, {-50, 0, 50}, {-50, 0, 50}},
                                           ConstrainCase{2, {100, 0, 40}, {100, 0, 0}},
                                           ConstrainCase{2, {30, 0, 100}, {0, 0, 100}},
                                           ConstrainCase{2, {0, 0, 0}, {0, 0, 0}},
                                           ConstrainCase{1, {100, 30, 7}, {100, 0, 7}},
                                           ConstrainCase{1, {30, -100, 7}, {0, -100, 7}},
                                           ConstrainCase{1, {50, 50, 7}, {0, 50, 7}},
                                           ConstrainCase{3, {7, 30, 100}, {7, 0, 100}},
                                           ConstrainCase{3, {7, -100, 30}, {7, -100, 0}}));

void ExpectPoint(const float* p, float x, float y, float z) {
    EXPECT_FLOAT_EQ(p[0], x);
    EXPECT_FLOAT_EQ(p[1], y);
    EXPECT_FLOAT_EQ(p[2], z);
}

TEST(RoofSketch, HipRoofPullsTheRidgeInByHalfTheWidth) {
    // 100 wide in x, 60 in depth: the ridge runs along x between the
    // midpoints of the 60-long sides, pulled in by 30 at each end.
    const float a[3] = {0, -5, 0}, c[3] = {100, -5, 60};
    RoofSketch k = GetRoofSketch(a, c, 1);
    EXPECT_EQ(k.alongDepth, 0);
    ExpectPoint(k.corners[0], 0, -5, 0);
    ExpectPoint(k.corners[1], 100, -5, 0);
    ExpectPoint(k.corners[2], 100, -5, 60);
    ExpectPoint(k.corners[3], 0, -5, 60);
    ExpectPoint(k.ridge[0], 30, -5, 30);
    ExpectPoint(k.ridge[1], 70, -5, 30);
    EXPECT_EQ(k.shortSides[0], 1);
    EXPECT_EQ(k.shortSides[1], 1);
}

TEST(RoofSketch, LongSidesAlongDepthStartTheOutlineWithALongSide) {
    // Dragged up and to the left; equal extents count as along depth.
    const float a[3] = {100, 0, 100}, c[3] = {40, 0, 0};
    RoofSketch k = GetRoofSketch(a, c, 2);
    EXPECT_EQ(k.alongDepth, 1);
    ExpectPoint(k.corners[0], 100, 0, 0);
    ExpectPoint(k.corners[1], 100, 0, 100);
    ExpectPoint(k.corners[2], 40, 0, 100);
    ExpectPoint(k.corners[3], 40, 0, 0);
    // Style 2: a gable, the ridge from side to side, no short sides drawn.
    ExpectPoint(k.ridge[0], 70, 0, 0);
    ExpectPoint(k.ridge[1], 70, 0, 100);
    EXPECT_EQ(k.shortSides[0] + k.shortSides[1], 0);
}

struct StyleCase {
    uint32_t style;
    float r1x;
    float r2x;
    uint8_t side1;
    uint8_t side2;
};

void PrintTo(const StyleCase& c, std::ostream* os) {
    *os << "style " << c.style;
}

class RoofStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(RoofStyles, MoveTheRidgeEnds) {
    const StyleCase& c = GetParam();
    const float a[3] = {0, 0, 0}, c2[3] = {200, 0, 60};  // h = 30
    RoofSketch k = GetRoofSketch(a, c2, c.style);
    EXPECT_FLOAT_EQ(k.ridge[0][0], c.r1x);
    EXPECT_FLOAT_EQ(k.ridge[1][0], c.r2x);
    EXPECT_FLOAT_EQ(k.ridge[0][2], 30.0f);
    EXPECT_EQ(k.shortSides[0], c.side1);
    EXPECT_EQ(k.shortSides[1], c.side2);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoofStyles,
                         ::testing::Values(StyleCase{1, 30, 170, 1, 1}, StyleCase{2, 0, 200, 0, 0},
                                           StyleCase{3, 30, 200, 1, 0},
                                           StyleCase{4, -30, 200, 0, 0},
                                           StyleCase{5, -30, 170, 0, 1},
                                           StyleCase{6, -30, 230, 0, 0},
                                           StyleCase{99, 0, 200, 0, 0}));

TEST(ViewpointGeometry, ShiftKeepsTheTargetOnTheAxisOfTheLargerOffset) {
    const float eye[3] = {10, 0, 20};
    float t[3];
    const float p[3] = {110, 0, 60};
    GetViewpointTarget(eye, p, true, t);
    ExpectPoint(t, 110, 0, 20);
    EXPECT_NEAR(GetViewpointHeading(eye, t), 270.0f, 1e-3f);
    const float q[3] = {-90, 0, 60};
    GetViewpointTarget(eye, q, true, t);
    ExpectPoint(t, -90, 0, 20);
    EXPECT_NEAR(GetViewpointHeading(eye, t), 90.0f, 1e-3f);
    GetViewpointTarget(eye, p, false, t);
    ExpectPoint(t, 110, 0, 60);
}

}  // namespace

namespace {

struct ArcCase {
    float p[3];
    float box[4];  // top, left, bottom, right
    float start;
};

void PrintTo(const ArcCase& c, std::ostream* os) {
    *os << "to (" << c.p[0] << ", " << c.p[2] << ")";
}

class CurvedStairArc : public ::testing::TestWithParam<ArcCase> {};

// The drag box from S to P, doubled away from S so that the quarter ellipse
// about (P.x, S.depth) joins the two points; the start angle by P's quadrant.
TEST_P(CurvedStairArc, CentresTheQuarterEllipseOnPxAndSDepth) {
    const ArcCase& c = GetParam();
    const float s[3] = {100, -4, 100};
    float box[4], start = 0.0f;
    ASSERT_TRUE(GetCurvedStairArc(s, c.p, 0, box, &start));
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(box[i], c.box[i]) << i;
    EXPECT_FLOAT_EQ(start, c.start);
    EXPECT_FLOAT_EQ((box[1] + box[3]) / 2.0f, c.p[0]);
    EXPECT_FLOAT_EQ((box[0] + box[2]) / 2.0f, s[2]);
}

INSTANTIATE_TEST_SUITE_P(Quadrants, CurvedStairArc,
                         ::testing::Values(ArcCase{{160, -4, 140}, {60, 100, 140, 220}, -90},
                                           ArcCase{{160, -4, 60}, {60, 100, 140, 220}, -180},
                                           ArcCase{{40, -4, 140}, {60, -20, 140, 100}, 0},
                                           ArcCase{{40, -4, 60}, {60, -20, 140, 100}, 90}));

TEST(CurvedStairArc, ShiftMakesTheDragBoxSquareAndAPointOnTheStartGivesNone) {
    const float s[3] = {0, 0, 0}, p[3] = {80, 0, 20};
    float box[4], start = 0.0f;
    ASSERT_TRUE(GetCurvedStairArc(s, p, 4, box, &start));  // TOOLMOD_SHIFT
    EXPECT_FLOAT_EQ(box[2] - box[0], 160.0f);
    EXPECT_FLOAT_EQ(box[3] - box[1], 160.0f);
    EXPECT_FALSE(GetCurvedStairArc(s, s, 0, box, &start));
}

}  // namespace
