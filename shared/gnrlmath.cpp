/*
 * Works in single precision at its edges, while most sums, products and library calls run in
 * double and are rounded once on return. Intersections are built from slopes and intercepts, with
 * VERTICAL_SLOPE standing in for a line that has no finite slope, so each solver must test for it
 * before doing arithmetic. Angles grow from +x toward -y, which is why sines are negated when
 * turning back into offsets. A small table of recent cosines and sines is the only state kept
 * between calls.
 */
#include "shared/gnrlmath.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "shared/rounding.h"

float GetLineLength(float x0, float y0, float x1, float y1) {
    double dx = double(x1) - x0;
    double dy = double(y1) - y0;
    return float(std::sqrt(dx * dx + dy * dy));
}

float Get3DLineLength(float x0, float y0, float z0, float x1, float y1, float z1) {
    double dx = double(x1) - x0;
    double dy = double(y1) - y0;
    double dz = double(z1) - z0;
    return float(std::sqrt(dx * dx + dy * dy + dz * dz));
}

float GetLineLengthAndAngle(float x0, float y0, float x1, float y1, float* length) {
    if (!length) return 0.0f;
    float len = GetLineLength(x0, y0, x1, y1);
    *length = len;
    // The zero length is already stored for the caller; leaving here avoids dividing by it.
    if (len == 0.0f) return 0.0f;
    double ratio = (double(x1) - x0) / len;
    // The rounded length never falls below |dx|, but keep acos in its domain.
    if (ratio > 1.0) ratio = 1.0;
    if (ratio < -1.0) ratio = -1.0;
    float a = float(std::acos(ratio));
    // acos covers only 0 to pi, so a line going down the plan takes the mirrored angle: (0,0) to
    // (0,5) gives pi/2, returned as 3 pi/2.
    if (y1 > y0) return GEOM_TWO_PI - a;
    return a;
}

namespace {

// The cosine and sine of the last few angles asked for, by their bits: the
// builders place row after row of pieces along one direction, turn each
// piece of a fence by the fence's angle, and between them judge the sides of
// each piece along its own edges. The values are those of the calls they
// stand for.
constexpr int kTrigKept = 8;
// Zero bits are the float 0.0, so the starting cosines of 1 and sines of 0 make every unused slot
// a correct answer for angle 0.
struct TrigMemo {
    uint32_t bits[kTrigKept] = {};
    double cosine[kTrigKept] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    double sine[kTrigKept] = {};
    int next = 0;
};
TrigMemo sTrig;

}  // namespace

void GetCosineAndSine(float angle, double* c, double* s) {
    uint32_t bits;
    std::memcpy(&bits, &angle, sizeof bits);
    // Comparing bits instead of values keeps 0.0 and -0.0 apart and lets even a NaN match itself.
    for (int i = 0; i < kTrigKept; ++i) {
        if (sTrig.bits[i] == bits) {
            *c = sTrig.cosine[i];
            *s = sTrig.sine[i];
            return;
        }
    }
    *c = std::cos(double(angle));
    *s = std::sin(double(angle));
    // Slots are refilled in turn, wrapping from 7 to 0, so a miss replaces the oldest stored
    // angle.
    const int i = sTrig.next;
    sTrig.next = (i + 1) % kTrigKept;
    sTrig.bits[i] = bits;
    sTrig.cosine[i] = *c;
    sTrig.sine[i] = *s;
}

void GetPointFromLengthAndAngle(float angle, float length, float* x, float* y) {
    if (!x || !y) return;
    double c, s;
    GetCosineAndSine(angle, &c, &s);
    *x = float(c * length);
    *y = float(-s * length);
}

float GetSlope(float x0, float y0, float x1, float y1) {
    float dx = x1 - x0;
    if (RoundToI16(dx) == 0) return VERTICAL_SLOPE;
    return float((double(y1) - y0) / dx);
}

float GetExactSlope(float x0, float y0, float x1, float y1) {
    float dx = x1 - x0;
    if (dx == 0.0f) return VERTICAL_SLOPE;
    return float((double(y1) - y0) / dx);
}

float GetYIntercept(float x, float y, float slope) {
    return float(y - double(slope) * x);
}

namespace {

// The common steps of both intersections once the two slopes are known.
void IntersectWithSlopes(float mA, float mB, bool parallel, float x0, float y0, float x2, float y2,
                         float* x, float* y) {
    // This test must come first: two vertical lines have equal slopes, and the next branch would
    // use the marker mB as a real slope.
    if (parallel) {
        *x = NO_VALUE;
        *y = NO_VALUE;
    } else if (mA == VERTICAL_SLOPE) {
        *x = x0;
        *y = float(double(mB) * x0 + GetYIntercept(x2, y2, mB));
    } else if (mB == VERTICAL_SLOPE) {
        *x = x2;
        *y = float(double(mA) * x2 + GetYIntercept(x0, y0, mA));
    } else {
        float bA = GetYIntercept(x0, y0, mA);
        float bB = GetYIntercept(x2, y2, mB);
        float d = mA - mB;
        float ix = float((double(bB) - bA) / d);
        *x = ix;
        *y = float(double(mA) * ix + bA);
    }
}

}  // namespace

void GetIntersection(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                     float* x, float* y) {
    if (!x || !y) return;
    float mA = GetSlope(x0, y0, x1, y1);
    float mB = GetSlope(x2, y2, x3, y3);
    float d = mA - mB;
    // Slopes closer than 0.001 count as parallel, so 0.5 and 0.5005 give NO_VALUE.
    IntersectWithSlopes(mA, mB, d > -0.001f && d < 0.001f, x0, y0, x2, y2, x, y);
}

void GetExactIntersection(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                          float y3, float* x, float* y) {
    if (!x || !y) return;
    float mA = GetExactSlope(x0, y0, x1, y1);
    float mB = GetExactSlope(x2, y2, x3, y3);
    IntersectWithSlopes(mA, mB, mA == mB, x0, y0, x2, y2, x, y);
}

void GetPerpIntersection(float x0, float y0, float x1, float y1, float px, float py, float* x,
                         float* y) {
    if (!x || !y) return;
    float m = GetSlope(x0, y0, x1, y1);
    if (m == VERTICAL_SLOPE) {
        *x = x0;
        *y = py;
        return;
    }
    // A level line would make the perpendicular's slope a division by zero.
    if (m == 0.0f) {
        *x = px;
        *y = y0;
        return;
    }
    // With slope 2 through (0,0) and the point (5,0), mp is -0.5 and bp 2.5, so ix is 2.5 / 2.5 =
    // 1 and the foot is (1,2).
    float mp = float(-1.0 / m);
    float b = GetYIntercept(x0, y0, m);
    float bp = GetYIntercept(px, py, mp);
    float ix = float((double(bp) - b) / (double(m) - mp));
    *x = ix;
    *y = float(double(m) * ix + b);
}

float FloatAbs(float v) {
    return float(std::fabs(double(v)));
}

float FloatModf(float v, float* integral) {
    // modf cuts toward zero and both parts keep the sign: -2.5 gives -2 and -0.5.
    double whole = 0.0;
    double frac = std::modf(double(v), &whole);
    if (integral) *integral = float(whole);
    return float(frac);
}

float FloatSqrt(float v) {
    return float(std::sqrt(double(v)));
}
float FloatPow(float base, float exponent) {
    return float(std::pow(double(base), double(exponent)));
}
float FloatAcos(float v) {
    return float(std::acos(double(v)));
}
float FloatSin(float v) {
    return float(std::sin(double(v)));
}
float FloatCos(float v) {
    return float(std::cos(double(v)));
}
float FloatAtan2(float y, float x) {
    return float(std::atan2(double(y), double(x)));
}
// Rounds downward, so -1.2 gives -2 where FloatModf's whole part is -1.
float FloatFloor(float v) {
    return float(std::floor(double(v)));
}
