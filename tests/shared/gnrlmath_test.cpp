// Line geometry and the rounding helper.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "shared/gnrlmath.h"
#include "shared/rounding.h"

namespace {

TEST(RoundToI16, AddsHalfTruncatesTowardZeroAndSaturates) {
    struct Case {
        double in;
        int out;
    } cases[] = {
        {0.0, 0},
        {0.49, 0},
        {0.5, 1},
        {1.5, 2},
        {-0.5, 0},
        {-2.5, -2},
        {-5.5, -5},
        {-2.6, -2},
        {32766.6, 32767},
        {32767.0, 32767},
        {40000.0, 32767},
        {1e30, 32767},
        {-32768.0, -32767},
        {-32768.6, -32768},
        {-1e30, -32768},
        {std::numeric_limits<double>::infinity(), 32767},
        {-std::numeric_limits<double>::infinity(), -32768},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundToI16(c.in), c.out) << c.in;
}

// Truncation adds no half, so -32768.0 stays -32768 here while rounding gives -32767. At the
// 32-bit edge 2147483646.5 just reaches the maximum, and anything beyond either range stops at its
// limit.
TEST(RoundToI16, TruncationAndTheWideRoundingSaturateTheSameWay) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double in;
        int trunc16;
        int64_t round32;
    } cases[] = {
        {0.7, 0, 1},
        {-0.7, 0, 0},
        {-1.5, -1, -1},
        {32766.99, 32766, 32767},
        {32767.0, 32767, 32767},
        {-32767.99, -32767, -32767},
        {-32768.0, -32768, -32767},
        {2147483646.4, 32767, 2147483646},
        {2147483646.5, 32767, 2147483647},
        {-2147483647.9, -32768, -2147483647},
        {-2147483648.5, -32768, INT32_MIN},
        {inf, 32767, INT32_MAX},
        {-inf, -32768, INT32_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TruncToI16(c.in), c.trunc16) << c.in;
        EXPECT_EQ(RoundToI32(c.in), c.round32) << c.in;
    }
}

// Unlike the rounding helpers this one wraps instead of saturating: 40000 becomes -25536 and
// -40000 becomes 25536.
TEST(WrapToI16, NarrowsModulo65536) {
    EXPECT_EQ(WrapToI16(40000), 40000 - 65536);
    EXPECT_EQ(WrapToI16(-40000), -40000 + 65536);
    EXPECT_EQ(WrapToI16(123), 123);
}

TEST(LineLength, PlaneAndSpace) {
    EXPECT_FLOAT_EQ(GetLineLength(0, 0, 3, 4), 5.0f);
    EXPECT_FLOAT_EQ(GetLineLength(1, 1, 1, 1), 0.0f);
    // 4 + 9 + 36 = 49, whose root is 7.
    EXPECT_FLOAT_EQ(Get3DLineLength(0, 0, 0, 2, 3, 6), 7.0f);
}

// Since y grows downwards, a line to (0, -10) points up and has a quarter turn. Angles run from 0
// up to a full turn, so straight down is three quarters, not minus one quarter. A line without
// length has angle 0.
TEST(LineLengthAndAngle, DirectionsMeasuredWithSecondAxisDown) {
    struct Case {
        float x1, y1, length, angle;
    } cases[] = {
        {10, 0, 10, 0},
        {0, -10, 10, GEOM_PI / 2},
        {0, 10, 10, 3 * GEOM_PI / 2},
        {-10, 0, 10, GEOM_PI},
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows whether the length is written even for the line of length 0.
        float len = -1;
        float a = GetLineLengthAndAngle(0, 0, c.x1, c.y1, &len);
        EXPECT_NEAR(len, c.length, 1e-5) << c.x1 << "," << c.y1;
        EXPECT_NEAR(a, c.angle, 1e-5) << c.x1 << "," << c.y1;
    }
    // Without a place for the length the answer is 0, although this line does not have that angle.
    EXPECT_EQ(GetLineLengthAndAngle(0, 0, 5, 5, nullptr), 0.0f);
}

TEST(PointFromLengthAndAngle, OffsetPointsUpForQuarterTurn) {
    float x = 1, y = 1;
    // The result is an offset and replaces what x and y held: added to the starting 1 and 1 it
    // would give (1, -9), not (0, -10).
    GetPointFromLengthAndAngle(GEOM_PI / 2, 10, &x, &y);
    EXPECT_NEAR(x, 0, 1e-5);
    EXPECT_NEAR(y, -10, 1e-5);
    GetPointFromLengthAndAngle(GEOM_PI / 2, 10, nullptr, &y);  // no crash, nothing written
    EXPECT_NEAR(y, -10, 1e-5);
}

// The cosines and sines of recent angles are kept: whatever the order in
// which angles come back, each point is the one its own cosine and sine give.
TEST(PointFromLengthAndAngle, RecentAnglesGiveTheirOwnPoints) {
    std::vector<float> angles;
    for (int i = 0; i < 12; ++i) angles.push_back(0.3f * float(i) - 1.0f);
    angles.push_back(0.0f);
    // 0.0 and -0.0 compare equal but their sines differ in sign, so a lookup by plain comparison
    // could hand one the values of the other.
    angles.push_back(-0.0f);
    std::vector<int> order;
    // Each round visits all 14 angles forwards, then every second one backwards, then the first
    // three in turn three times. This mixes angles last seen long ago with ones seen a moment
    // before.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < int(angles.size()); ++i) order.push_back(i);
        for (int i = int(angles.size()) - 1; i >= 0; i -= 2) order.push_back(i);
        for (int i = 0; i < 9; ++i) order.push_back(i % 3);
    }
    for (int i : order) {
        const float a = angles[size_t(i)];
        float x = 0, y = 0;
        GetPointFromLengthAndAngle(a, 7.5f, &x, &y);
        EXPECT_EQ(x, float(std::cos(double(a)) * 7.5f)) << a;
        EXPECT_EQ(y, float(-std::sin(double(a)) * 7.5f)) << a;
        // EXPECT_EQ takes 0 and -0 as the same, so the sign of y needs a check of its own.
        EXPECT_EQ(std::signbit(y), std::signbit(float(-std::sin(double(a)) * 7.5f))) << a;
    }
}

// The limit is lopsided because a half is added before truncating: -1.4 + 0.5 = -0.9 gives 0 and
// counts as vertical, while 0.5 + 0.5 = 1 does not.
TEST(Slope, VerticalWhenDxRoundsToZero) {
    struct Case {
        float dx;
        bool vertical;
    } cases[] = {{0.4f, true}, {-1.4f, true}, {0.0f, true}, {0.5f, false}, {-1.5f, false}};
    for (const Case& c : cases) {
        float m = GetSlope(0, 0, c.dx, 3);
        if (c.vertical) {
            EXPECT_EQ(m, VERTICAL_SLOPE) << c.dx;
        } else {
            EXPECT_FLOAT_EQ(m, 3 / c.dx) << c.dx;
        }
    }
    EXPECT_EQ(GetExactSlope(0, 0, 0, 3), VERTICAL_SLOPE);
    // The exact form keeps dx as it is: 2 / 0.4 = 5, where GetSlope would call the line vertical.
    EXPECT_FLOAT_EQ(GetExactSlope(0, 0, 0.4f, 2), 5.0f);
    // 7 - 2 * 3 = 1.
    EXPECT_FLOAT_EQ(GetYIntercept(2, 7, 3), 1.0f);
}

TEST(Intersection, SentinelsAndCases) {
    float x = 0, y = 0;
    // Slopes 1.0 and 1.0005 count as parallel.
    GetIntersection(0, 0, 10, 10, 0, 5, 10, 15.005f, &x, &y);
    // Parallel lines are reported through the outputs: both are set to NO_VALUE, so a caller has
    // to test for it before using the point.
    EXPECT_EQ(x, NO_VALUE);
    EXPECT_EQ(y, NO_VALUE);
    // A vertical line through x = 5 and y = x.
    GetIntersection(5, 0, 5, 10, 0, 0, 10, 10, &x, &y);
    // A vertical line has no usable slope, so x comes from that line and y from the other one at
    // that x.
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(y, 5);
    // The same with the vertical line second.
    GetIntersection(0, 0, 10, 10, 5, 0, 5, 10, &x, &y);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(y, 5);
    // Two vertical lines are parallel.
    GetIntersection(0, 0, 0, 10, 5, 0, 5, 10, &x, &y);
    EXPECT_EQ(x, NO_VALUE);
    // y = x and y = -x + 10 meet at (5, 5).
    GetIntersection(0, 0, 10, 10, 0, 10, 10, 0, &x, &y);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(y, 5);
    GetIntersection(0, 0, 10, 10, 0, 10, 10, 0, nullptr, &y);  // no output: no crash
}

TEST(ExactIntersection, ParallelOnlyForEqualSlopes) {
    float x = 0, y = 0;
    GetExactIntersection(0, 0, 10, 10, 0, 5, 10, 15.005f, &x, &y);
    // Slopes 1 and 1.0005 do meet, though far away near x = -10000; GetIntersection gives NO_VALUE
    // for the same lines.
    EXPECT_NE(x, NO_VALUE);
    GetExactIntersection(0, 0, 10, 10, 0, 5, 10, 15, &x, &y);
    EXPECT_EQ(x, NO_VALUE);
    // A nearly vertical line (dx 0.4) is not vertical for the exact form.
    GetExactIntersection(5, 0, 5.4f, 10, 0, 0, 10, 0, &x, &y);
    EXPECT_NEAR(x, 5, 1e-4);
    EXPECT_NEAR(y, 0, 1e-4);
}

// The line comes first, then the point. A horizontal line keeps the point's x and a vertical one
// its y; on the slanted line y = x the point (10, 0) drops to (5, 5).
TEST(PerpIntersection, FootOnHorizontalVerticalAndSlantedLines) {
    float x = 0, y = 0;
    GetPerpIntersection(0, 2, 10, 2, 3, 7, &x, &y);
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_FLOAT_EQ(y, 2);
    GetPerpIntersection(4, 0, 4, 10, 3, 7, &x, &y);
    EXPECT_FLOAT_EQ(x, 4);
    EXPECT_FLOAT_EQ(y, 7);
    GetPerpIntersection(0, 0, 10, 10, 10, 0, &x, &y);
    EXPECT_NEAR(x, 5, 1e-5);
    EXPECT_NEAR(y, 5, 1e-5);
}

TEST(FloatForms, CallTheLibraryFunctions) {
    float whole = 0;
    // Both parts keep the sign and the whole part goes towards zero, unlike FloatFloor below,
    // which takes -7.6 down to -8.
    EXPECT_FLOAT_EQ(FloatModf(-2.25f, &whole), -0.25f);
    EXPECT_FLOAT_EQ(whole, -2.0f);
    EXPECT_FLOAT_EQ(FloatAbs(-3), 3);
    EXPECT_FLOAT_EQ(FloatSqrt(16), 4);
    EXPECT_FLOAT_EQ(FloatPow(2, 10), 1024);
    EXPECT_FLOAT_EQ(FloatFloor(-7.6f), -8);
    // The arguments come in the library's order, y before x, so (1, 0) is a quarter turn and not
    // 0.
    EXPECT_NEAR(FloatAtan2(1, 0), GEOM_PI / 2, 1e-6);
    EXPECT_NEAR(FloatAcos(0), GEOM_PI / 2, 1e-6);
    EXPECT_NEAR(FloatSin(GEOM_PI / 2), 1, 1e-6);
    EXPECT_NEAR(FloatCos(0), 1, 1e-6);
}

}  // namespace
