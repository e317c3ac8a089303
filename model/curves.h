// Hermite curves and patches.
//
// A span from vertex A to the next vertex B is the cubic P(t), 0 <= t <= 1,
// with P(0) = A's position, P'(0) = A's out-tangent, P(1) = B's position and
// P'(1) = B's in-tangent. Curved surfaces are bicubic Hermite patches over four
// vertices, computed in one process-wide set of scratch matrices: compute a
// patch's coefficients and evaluate it before computing another.
#pragma once

#include "model/records.h"

typedef float Matrix4[4][4];  // row-major
typedef float Vector4[4];

// The cubic a t^3 + b t^2 + c t + d of one coordinate of a span, from its start
// value, start tangent, end value and end tangent. Inline, as the value below:
// the plan evaluates them for every sample of every curved span it draws.
inline void GetCurveCoefficients(float p0, float t0, float p1, float t1, float* a, float* b,
                                 float* c, float* d) {
    if (!a || !b || !c || !d) return;
    *a = 2 * p0 - 2 * p1 + t0 + t1;
    *b = -3 * p0 + 3 * p1 - 2 * t0 - t1;
    *c = t0;
    *d = p0;
}
// The same with the arguments start value, end value, start tangent, end tangent.
void GetSpanCoefficients(float p0, float p1, float t0, float t1, float* a, float* b, float* c,
                         float* d);
// a t^3 + b t^2 + c t + d, given the powers of t.
inline float GetCurveValue(float a, float b, float c, float d, float t, float t2, float t3) {
    return a * t3 + b * t2 + c * t + d;
}
// 3a t^2 + 2b t + c.
float GetCurveSlope(float a, float b, float c, float t, float t2);
// The Hermite span of the circular arc of the given sweep about the origin
// from angle -sweep/2 to +sweep/2.
void GetArcCurvePoints(float sweep, float radius, float* startX, float* startTangentX,
                       float* endTangentX, float* endX, float* startY, float* startTangentY,
                       float* endTangentY, float* endY);

// True when A's out-tangent and B's in-tangent are zero in all components.
bool IsStraightSpan(const VertexRecord* a, const VertexRecord* b);
// The curve segments per span: the settings' curve samples, or 10 without a
// current document.
int GetCurveSegmentCount();

// Plan length (x and depth) of the span A->B; curved spans are measured along
// n chords.
float GetSegmentLength(const ObjectRecord* object, const VertexRecord* a, const VertexRecord* b);
// Plan length along a one-row wall, dashed area, pathway, edging, fence, fill,
// stairs or railing; 0 for any other object.
float GetObjectLength(const ObjectRecord* object);
// 3D length of the span A->B along n chords; 0 without a current document.
float GetCurveSpanLength(const VertexRecord* a, const VertexRecord* b);

// The Hermite basis matrix and its transpose.
void SetHermiteBasis(Matrix4 m);
void SetHermiteBasisTranspose(Matrix4 m);
// Linear algebra on row-major 4x4 matrices.
void MultiplyMatrix4(const Matrix4 a, const Matrix4 b, Matrix4 out);
void MultiplyVectorMatrix4(const Vector4 v, const Matrix4 m, Vector4 out);
float DotProduct4(const Vector4 a, const Vector4 b);
void SetPowerVector(Vector4 v, float t);  // [t^3, t^2, t, 1]

// The coefficient matrices C = M G M^T of the patch over c00, c01, c10, c11.
// Plain form (twist 0): the patch bounded by the loop c00 -> c01 -> c11 ->
// c10 -> c00. Twist form: c00 and c01 are the same column of two adjacent rows,
// c10 and c11 the next column; s runs along the rows, t across them.
void ComputeHermiteCoefficients(Matrix4 gx, Matrix4 gy, Matrix4 gz, const Matrix4 m,
                                const Matrix4 mt, Matrix4 work, Matrix4 cx, Matrix4 cy, Matrix4 cz,
                                const VertexRecord* c00, const VertexRecord* c01,
                                const VertexRecord* c10, const VertexRecord* c11, int twist);
// The patch point (S C) T at (s, t), one coordinate per coefficient matrix.
void EvaluateHermitePatch(const Matrix4 cx, const Matrix4 cy, const Matrix4 cz, Vector4 s,
                          Vector4 t, float sValue, float tValue, float* x, float* y, float* z);

// The shared scratch storage of the patch operations.
extern Matrix4 gHermiteBasis;
extern Matrix4 gHermiteBasisTranspose;
extern Matrix4 gPatchGeometryX, gPatchGeometryY, gPatchGeometryZ;
extern Matrix4 gPatchWork;
extern Matrix4 gPatchCoeffX, gPatchCoeffY, gPatchCoeffZ;
extern Vector4 gPatchPowerS, gPatchPowerT;
