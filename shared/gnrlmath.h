// Line geometry: lengths, direction angles, slopes, intercepts and line
// intersections on single-precision plan coordinates. Compiled into both
// programs; it holds no state.
#pragma once

// A slope of this value means the line is vertical.
inline constexpr float VERTICAL_SLOPE = 1234567.0f;
// The coordinate that means "no value": parallel lines intersect here.
inline constexpr float NO_VALUE = 32000.0f;

inline constexpr float GEOM_PI = 3.14159265f;
inline constexpr float GEOM_TWO_PI = 6.28318531f;
inline constexpr float GEOM_HALF_PI = 1.57079633f;

// Distance between two points of a plane.
float GetLineLength(float x0, float y0, float x1, float y1);
// Distance between two points in space.
float Get3DLineLength(float x0, float y0, float z0, float x1, float y1, float z1);
// Direction from point 0 to point 1 in [0, 2 pi), measured from +x toward -y
// (the second axis grows downward); writes the length. 0 for a zero length or
// without the length pointer.
float GetLineLengthAndAngle(float x0, float y0, float x1, float y1, float* length);
// The offset of the given length in the direction of the angle:
// x = cos(angle) * length, y = -sin(angle) * length.
void GetPointFromLengthAndAngle(float angle, float length, float* x, float* y);
// The cosine and sine (in double) that GetPointFromLengthAndAngle turns by:
// its point is {float(c * length), float(-s * length)}.
void GetCosineAndSine(float angle, double* c, double* s);
// (y1 - y0) / (x1 - x0), or VERTICAL_SLOPE when dx rounds to 0 as a plan
// coordinate (-1.5 < dx < 0.5).
float GetSlope(float x0, float y0, float x1, float y1);
// The same with VERTICAL_SLOPE only when dx is exactly 0.
float GetExactSlope(float x0, float y0, float x1, float y1);
// y - slope * x.
float GetYIntercept(float x, float y, float slope);
// Intersection of the infinite line through points 0 and 1 with the line
// through points 2 and 3; (NO_VALUE, NO_VALUE) when they are parallel.
void GetIntersection(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                     float* x, float* y);
// The same with exact tests: parallel only when the slopes are equal.
void GetExactIntersection(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                          float y3, float* x, float* y);
// Foot of the perpendicular from (px, py) onto the infinite line through
// points 0 and 1.
void GetPerpIntersection(float x0, float y0, float x1, float y1, float px, float py, float* x,
                         float* y);

// Single-precision forms of the C library's functions: the arguments are
// widened to double, the C function is called and its result returned.
float FloatAbs(float v);
float FloatModf(float v, float* integral);
float FloatSqrt(float v);
float FloatPow(float base, float exponent);
float FloatAcos(float v);
float FloatSin(float v);
float FloatCos(float v);
float FloatAtan2(float y, float x);
float FloatFloor(float v);
