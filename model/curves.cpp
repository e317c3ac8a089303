/*
 * Evaluates Hermite spans and bicubic patches and measures lengths along them. Plan lengths take
 * the direct route: three coordinate cubics sampled into chords, with a shortcut for straight
 * spans. The 3D span length takes the matrix route instead: set both basis matrices, compute the
 * coefficients, then evaluate point by point. That route works in the global matrices below, so
 * measuring a 3D span overwrites the coefficients of whatever patch was computed before it.
 */
#include "model/curves.h"

#include <cmath>
#include <cstring>

#include "model/objects.h"
#include "model/settings.h"
#include "shared/gnrlmath.h"

Matrix4 gHermiteBasis;
Matrix4 gHermiteBasisTranspose;
Matrix4 gPatchGeometryX, gPatchGeometryY, gPatchGeometryZ;
Matrix4 gPatchWork;
Matrix4 gPatchCoeffX, gPatchCoeffY, gPatchCoeffZ;
Vector4 gPatchPowerS, gPatchPowerT;

namespace {

// Rows belong to the powers t^3, t^2, t and 1; columns weigh start value, end value, start tangent
// and end tangent. The first row is therefore a = 2 p0 - 2 p1 + t0 + t1, as in
// GetCurveCoefficients, whose arguments come in another order.
constexpr float kBasis[4][4] = {{2, -2, 1, 1}, {-3, 3, -2, -1}, {0, 0, 1, 0}, {1, 0, 0, 0}};

// The comparison is exact, so a tangent of any other size, however small, makes its span count as
// curved.
bool IsZero3(const float v[3]) {
    return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f;
}

// The three coordinate cubics of the span A->B.
struct SpanCubic {
    float a[3], b[3], c[3], d[3];

    SpanCubic(const VertexRecord* from, const VertexRecord* to) {
        for (int i = 0; i < 3; ++i) {
            GetCurveCoefficients(from->position[i], from->outTangent[i], to->position[i],
                                 to->inTangent[i], &a[i], &b[i], &c[i], &d[i]);
        }
    }
    void At(float t, float out[3]) const {
        float t2 = t * t;
        float t3 = t2 * t;
        for (int i = 0; i < 3; ++i) out[i] = GetCurveValue(a[i], b[i], c[i], d[i], t, t2, t3);
    }
};

// Kinds that have a length along their path.
bool HasPathLength(int kind) {
    switch (kind) {
        case OBJ_WALL:
        case OBJ_DASHED_AREA:
        case OBJ_PATHWAY:
        case OBJ_EDGING:
        case OBJ_FENCE:
        case OBJ_FILL:
        case 27:
        case OBJ_STAIRS:
        case OBJ_RAILING: return true;
        default: return false;
    }
}

// One coordinate of the geometry matrix of a patch.
void FillGeometry(Matrix4 g, int axis, const VertexRecord* c00, const VertexRecord* c01,
                  const VertexRecord* c10, const VertexRecord* c11, int twist) {
    // Neither branch below writes the lower right 2x2 block, the mixed derivatives at the corners;
    // clearing it makes them zero.
    std::memset(g, 0, sizeof(Matrix4));
    g[0][0] = c00->position[axis];
    g[0][1] = c01->position[axis];
    g[1][0] = c10->position[axis];
    g[1][1] = c11->position[axis];
    if (twist) {
        // Columns 2 and 3 hold the derivatives along t, here the cross tangents; rows 2 and 3 hold
        // those along s, the ordinary tangents of the two rows.
        g[0][2] = c00->crossTangent[axis];
        g[0][3] = c01->crossTangent[axis];
        g[1][2] = c10->crossTangent[axis];
        g[1][3] = c11->crossTangent[axis];
        g[2][0] = c00->outTangent[axis];
        g[2][1] = c01->outTangent[axis];
        g[3][0] = c10->inTangent[axis];
        g[3][1] = c11->inTangent[axis];
    } else {
        // The vertices' tangents follow the loop, while the matrix wants them along rising s and
        // t. The sides c00 to c01 and c01 to c11 agree with that and keep their signs; c11 to c10
        // and c10 to c00 run backwards, so their tangents are negated.
        g[0][2] = c00->outTangent[axis];
        g[0][3] = c01->inTangent[axis];
        g[1][2] = -c10->inTangent[axis];
        g[1][3] = -c11->outTangent[axis];
        g[2][0] = -c00->inTangent[axis];
        g[2][1] = c01->outTangent[axis];
        g[3][0] = -c10->outTangent[axis];
        g[3][1] = c11->inTangent[axis];
    }
}

}  // namespace

void GetSpanCoefficients(float p0, float p1, float t0, float t1, float* a, float* b, float* c,
                         float* d) {
    GetCurveCoefficients(p0, t0, p1, t1, a, b, c, d);
}

float GetCurveSlope(float a, float b, float c, float t, float t2) {
    return 3 * a * t2 + 2 * b * t + c;
}

void GetArcCurvePoints(float sweep, float radius, float* startX, float* startTangentX,
                       float* endTangentX, float* endX, float* startY, float* startTangentY,
                       float* endTangentY, float* endY) {
    if (!startX || !startTangentX || !endTangentX || !endX || !startY || !startTangentY ||
        !endTangentY || !endY)
        return;
    // Radians. The tangents are chosen so that the span's middle lies on the arc: there x is r cos
    // h + k / 4, which is r when k = 4r(1 - cos h). Dividing k by tan h makes the end tangents
    // perpendicular to the radius. For r = 1 and a quarter circle, k is about 1.172 and the middle
    // is 0.707 + 0.293 = 1.
    double h = sweep / 2.0;
    double r = radius;
    double k = 4.0 * r * (1.0 - std::cos(h));
    double tanH = std::tan(h);
    // k / tan h tends to 0 with the sweep; a zero sweep is a point with no tangent.
    double ky = tanH != 0.0 ? k / tanH : 0.0;
    *startX = float(r * std::cos(h));
    *startTangentX = float(k);
    *endTangentX = float(-k);
    *endX = float(r * std::cos(h));
    *startY = float(-r * std::sin(h));
    *startTangentY = float(ky);
    *endTangentY = float(ky);
    *endY = float(r * std::sin(h));
}

bool IsStraightSpan(const VertexRecord* a, const VertexRecord* b) {
    // The other tangent of each vertex shapes the neighbouring span and has no say here.
    return IsZero3(a->outTangent) && IsZero3(b->inTangent);
}

int GetCurveSegmentCount() {
    if (!gCurrentDocument || !gCurrentDocument->settings) return 10;
    return GetCurveSamples(gCurrentDocument->settings);
}

float GetSegmentLength(const ObjectRecord* object, const VertexRecord* a, const VertexRecord* b) {
    if (!a || !b) return 0.0f;
    // With both tangents zero the cubic stays on the line between its ends, so one chord gives the
    // whole length.
    if (IsStraightSpan(a, b)) {
        return GetLineLength(a->position[0], a->position[2], b->position[0], b->position[2]);
    }
    SpanCubic cubic(a, b);
    float step = 1.0f / float(GetCurveSegmentCount());
    float prev[3], cur[3];
    cubic.At(0.0f, prev);
    float length = 0.0f;
    // The bound lies a little above 1 because the steps accumulate rounding: ten additions of 0.1f
    // come to slightly more than 1, and a bound of exactly 1 would drop the last chord.
    for (float t = step; t <= 1.01f; t += step) {
        cubic.At(t, cur);
        length += GetLineLength(prev[0], prev[2], cur[0], cur[2]);
        std::memcpy(prev, cur, sizeof prev);
    }
    return length;
}

float GetObjectLength(const ObjectRecord* object) {
    if (!object || !HasPathLength(object->kind)) return 0.0f;
    uint32_t rows = 0;
    uint32_t n = GetRowVertexCount(object, &rows);
    if (rows != 1 || n == 0) return 0.0f;
    float length = 0.0f;
    const VertexRecord* first = object->firstVertex;
    const VertexRecord* v = first;
    for (uint32_t i = 1; i < n && v->next; ++i, v = v->next) {
        length += GetSegmentLength(object, v, v->next);
    }
    // The loop leaves v on the last vertex it reached. Four closed corners give three spans there
    // and the fourth here; a single vertex has no closing span.
    if (object->closed && v != first) length += GetSegmentLength(object, v, first);
    return length;
}

float GetCurveSpanLength(const VertexRecord* a, const VertexRecord* b) {
    if (!a || !b || !gCurrentDocument || !gCurrentDocument->settings) return 0.0f;
    int n = GetCurveSamples(gCurrentDocument->settings);
    SetHermiteBasis(gHermiteBasis);
    SetHermiteBasisTranspose(gHermiteBasisTranspose);
    // Passing each end twice makes a patch whose s direction is the span from a to b. At t = 0 the
    // cross tangents drop out, leaving the cubic of a's out-tangent and b's in-tangent.
    ComputeHermiteCoefficients(gPatchGeometryX, gPatchGeometryY, gPatchGeometryZ, gHermiteBasis,
                               gHermiteBasisTranspose, gPatchWork, gPatchCoeffX, gPatchCoeffY,
                               gPatchCoeffZ, a, a, b, b, 1);
    float step = 1.0f / float(n);
    float s = 0.0f;
    float prev[3], cur[3];
    float length = 0.0f;
    // Counting in integers gives exactly n chords; the pass for i = 0 just stores the starting
    // point.
    for (int i = 0; i <= n; ++i, s += step) {
        EvaluateHermitePatch(gPatchCoeffX, gPatchCoeffY, gPatchCoeffZ, gPatchPowerS, gPatchPowerT,
                             s, 0.0f, &cur[0], &cur[1], &cur[2]);
        if (i > 0) length += Get3DLineLength(prev[0], prev[1], prev[2], cur[0], cur[1], cur[2]);
        std::memcpy(prev, cur, sizeof prev);
    }
    return length;
}

void SetHermiteBasis(Matrix4 m) {
    if (!m) return;
    std::memcpy(m, kBasis, sizeof(Matrix4));
}

void SetHermiteBasisTranspose(Matrix4 m) {
    if (!m) return;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = kBasis[c][r];
}

void MultiplyMatrix4(const Matrix4 a, const Matrix4 b, Matrix4 out) {
    if (!a || !b || !out) return;
    // The product is built apart from the arguments, so out may be the same storage as a or b.
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a[i][k] * b[k][j];
            r[i][j] = sum;
        }
    std::memcpy(out, r, sizeof r);
}

void MultiplyVectorMatrix4(const Vector4 v, const Matrix4 m, Vector4 out) {
    if (!v || !m || !out) return;
    Vector4 r;
    for (int j = 0; j < 4; ++j) {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) sum += v[k] * m[k][j];
        r[j] = sum;
    }
    std::memcpy(out, r, sizeof r);
}

float DotProduct4(const Vector4 a, const Vector4 b) {
    if (!a || !b) return 0.0f;
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

void SetPowerVector(Vector4 v, float t) {
    if (!v) return;
    v[0] = t * t * t;
    v[1] = t * t;
    v[2] = t;
    v[3] = 1.0f;
}

void ComputeHermiteCoefficients(Matrix4 gx, Matrix4 gy, Matrix4 gz, const Matrix4 m,
                                const Matrix4 mt, Matrix4 work, Matrix4 cx, Matrix4 cy, Matrix4 cz,
                                const VertexRecord* c00, const VertexRecord* c01,
                                const VertexRecord* c10, const VertexRecord* c11, int twist) {
    if (!gx || !gy || !gz || !m || !mt || !work || !cx || !cy || !cz) return;
    if (!c00 || !c01 || !c10 || !c11) return;
    float(*g[3])[4] = {gx, gy, gz};
    float(*c[3])[4] = {cx, cy, cz};
    for (int axis = 0; axis < 3; ++axis) {
        FillGeometry(g[axis], axis, c00, c01, c10, c11, twist);
        // Each axis overwrites work, which ends up holding the half product for z.
        MultiplyMatrix4(m, g[axis], work);
        MultiplyMatrix4(work, mt, c[axis]);
    }
}

void EvaluateHermitePatch(const Matrix4 cx, const Matrix4 cy, const Matrix4 cz, Vector4 s,
                          Vector4 t, float sValue, float tValue, float* x, float* y, float* z) {
    if (!cx || !cy || !cz || !s || !t || !x || !y || !z) return;
    // The vectors s and t are scratch that this call fills; the caller supplies storage, not
    // values.
    SetPowerVector(s, sValue);
    SetPowerVector(t, tValue);
    Vector4 row;
    MultiplyVectorMatrix4(s, cx, row);
    *x = DotProduct4(row, t);
    MultiplyVectorMatrix4(s, cy, row);
    *y = DotProduct4(row, t);
    MultiplyVectorMatrix4(s, cz, row);
    *z = DotProduct4(row, t);
}
