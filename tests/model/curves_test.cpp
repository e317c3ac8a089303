// Hermite spans, arcs, lengths and patches.
#include <cmath>

#include "geometry_fixture.h"

namespace {

// Checks the cubic span mathematics from single coefficients up to whole objects and surface
// patches. Spans take their shape from two end points, the out-tangent of the first and the
// in-tangent of the second. Lengths are sums of chords, so the expected values come from
// ChordLength, which repeats the sum in double precision with a known number of chords. That
// number is normally read from the current document's settings, which is why some tests change the
// setting or take the document away and then put it back.
class CurvesTest : public GeometryTest {};

// The plan length of the cubic span A->B along `n` chords, in double precision.
double ChordLength(const VertexRecord* a, const VertexRecord* b, int n, bool plan) {
    // One coordinate at t, by Horner's scheme on the Hermite coefficients: t = 0 gives p0, and t =
    // 1 gives p1.
    auto at = [&](double t, int i) {
        double p0 = a->position[i], p1 = b->position[i];
        double t0 = a->outTangent[i], t1 = b->inTangent[i];
        double ca = 2 * p0 - 2 * p1 + t0 + t1, cb = -3 * p0 + 3 * p1 - 2 * t0 - t1;
        return ((ca * t + cb) * t + t0) * t + p0;
    };
    double sum = 0;
    for (int k = 1; k <= n; ++k) {
        double t0 = double(k - 1) / n, t1 = double(k) / n;
        // A plan length drops the elevation difference, so a climb adds nothing to it.
        double dx = at(t1, 0) - at(t0, 0), dy = plan ? 0 : at(t1, 1) - at(t0, 1);
        double dz = at(t1, 2) - at(t0, 2);
        sum += std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return sum;
}

void SetTangents(VertexRecord* v, Point3 in, Point3 out) {
    for (int i = 0; i < 3; ++i) {
        v->inTangent[i] = in[i];
        v->outTangent[i] = out[i];
    }
}

TEST_F(CurvesTest, CoefficientsValueAndSlope) {
    float a, b, c, d;
    // The order is start, start tangent, end, end tangent. Here a = 2, b = -2, c = 2 and d = 1, so
    // at t = 1 the value is 2 - 2 + 2 + 1 = 3 and the slope is 6 - 4 + 2 = 4.
    GetCurveCoefficients(1, 2, 3, 4, &a, &b, &c, &d);
    EXPECT_EQ(a, 2 - 6 + 2 + 4);
    EXPECT_EQ(b, -3 + 9 - 4 - 4);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(d, 1);
    float a2, b2, c2, d2;
    // The same numbers in another order: both end points come before both tangents. Swapping the
    // two functions without reordering the arguments would give a different curve.
    GetSpanCoefficients(1, 3, 2, 4, &a2, &b2, &c2, &d2);  // start, end, tangents
    EXPECT_EQ(a2, a);
    EXPECT_EQ(b2, b);
    EXPECT_FLOAT_EQ(GetCurveValue(a, b, c, d, 0, 0, 0), 1);
    EXPECT_FLOAT_EQ(GetCurveValue(a, b, c, d, 1, 1, 1), 3);
    EXPECT_FLOAT_EQ(GetCurveSlope(a, b, c, 0, 0), 2);
    EXPECT_FLOAT_EQ(GetCurveSlope(a, b, c, 1, 1), 4);
    GetCurveCoefficients(1, 2, 3, 4, nullptr, &b, &c, &d);  // a missing output: no crash
}

TEST_F(CurvesTest, ArcSpanOfAQuarterCircle) {
    float sx, stx, etx, ex, sy, sty, ety, ey;
    // The arc is centred on the x axis, so a quarter turn runs from -45 to +45 degrees. Outputs
    // come as start, start tangent, end tangent, end, first for x and then for y.
    GetArcCurvePoints(GEOM_HALF_PI, 1.0f, &sx, &stx, &etx, &ex, &sy, &sty, &ety, &ey);
    EXPECT_NEAR(sx, 0.7071f, 1e-4);
    EXPECT_NEAR(sy, -0.7071f, 1e-4);
    EXPECT_NEAR(ex, 0.7071f, 1e-4);
    EXPECT_NEAR(ey, 0.7071f, 1e-4);
    EXPECT_NEAR(stx, 1.1716f, 1e-4);
    EXPECT_NEAR(sty, 1.1716f, 1e-4);
    EXPECT_NEAR(etx, -1.1716f, 1e-4);
    EXPECT_NEAR(ety, 1.1716f, 1e-4);
    // The tangent length is 4 r tan(sweep / 4).
    EXPECT_NEAR(std::hypot(stx, sty), 4 * std::tan(GEOM_HALF_PI / 4), 1e-5);
}

TEST_F(CurvesTest, ArcSpanOfZeroSweepIsAPointWithoutNaN) {
    float v[8];
    GetArcCurvePoints(0.0f, 5.0f, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
    for (float x : v) EXPECT_TRUE(std::isfinite(x));
    // With no sweep the point lies on the x axis at the radius, and the tangent shrinks to 0.
    EXPECT_FLOAT_EQ(v[0], 5.0f);
    EXPECT_FLOAT_EQ(v[5], 0.0f);
}

TEST_F(CurvesTest, StraightTestLooksOnlyAtOutOfAAndInOfB) {
    ObjectRecord* o = MakeObject(OBJ_FENCE, false, {{0, 0, 0}, {3, 0, 4}});
    auto v = Vertices(o);
    SetTangents(v[0], {9, 9, 9}, {0, 0, 0});  // A's in-tangent does not count
    SetTangents(v[1], {0, 0, 0}, {9, 9, 9});  // nor B's out-tangent
    EXPECT_TRUE(IsStraightSpan(v[0], v[1]));
    // Straight spans are measured directly: offsets of 3 and 4 give 5.
    EXPECT_FLOAT_EQ(GetSegmentLength(o, v[0], v[1]), 5.0f);
    Dispose(o);
}

TEST_F(CurvesTest, CurvedPlanLengthUsesTheSettingsSegments) {
    // The elevation of 50 is there to be ignored; counting it would make the length more than 50.
    ObjectRecord* o = MakeObject(OBJ_FENCE, false, {{0, 0, 0}, {10, 50, 0}});
    auto v = Vertices(o);
    SetTangents(v[0], {0, 0, 0}, {0, 0, 20});
    SetTangents(v[1], {0, 0, -20}, {0, 0, 0});
    // Default 8 segments: 9 samples, 8 chords, elevation ignored.
    EXPECT_NEAR(GetSegmentLength(o, v[0], v[1]), ChordLength(v[0], v[1], 8, true), 1e-4);
    Set(settings(), DS_CURVE_SAMPLES, 3);
    EXPECT_NEAR(GetSegmentLength(o, v[0], v[1]), ChordLength(v[0], v[1], 3, true), 1e-4);
    // Without a document: 10 segments, 11 samples.
    gCurrentDocument = nullptr;
    EXPECT_NEAR(GetSegmentLength(o, v[0], v[1]), ChordLength(v[0], v[1], 10, true), 1e-4);
    // Put back before the object is disposed of and the fixture tears down.
    gCurrentDocument = doc_;
    Dispose(o);
}

TEST_F(CurvesTest, UnusableCurveSampleCountsFallBackToEight) {
    ObjectRecord* o = MakeObject(OBJ_FENCE, false, {{0, 0, 0}, {10, 0, 0}});
    auto v = Vertices(o);
    SetTangents(v[0], {0, 0, 0}, {0, 0, 20});
    SetTangents(v[1], {0, 0, -20}, {0, 0, 0});
    // Values just outside the usable range at either end: 0 would give no chords at all, and 65 is
    // refused as too many.
    for (uint16_t n : {0, 65}) {
        Set(settings(), DS_CURVE_SAMPLES, n);
        EXPECT_NEAR(GetSegmentLength(o, v[0], v[1]), ChordLength(v[0], v[1], 8, true), 1e-4) << n;
        EXPECT_NEAR(GetCurveSpanLength(v[0], v[1]), ChordLength(v[0], v[1], 8, false), 1e-3) << n;
    }
    Dispose(o);
}

TEST_F(CurvesTest, ObjectLengthOfPathKinds) {
    // Each side is 10, so a closed path measures 40 and an open one 30. Two full rows make a
    // surface and a rectangle is no path kind, so both measure 0.
    std::vector<Point3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    struct Case {
        int16_t kind;
        bool closed;
        uint16_t rows;
        float length;
    } cases[] = {
        {OBJ_FENCE, true, 1, 40},    {OBJ_FENCE, false, 1, 30}, {OBJ_WALL, true, 1, 40},
        {OBJ_RAILING, false, 1, 30}, {OBJ_FENCE, true, 2, 0},   {OBJ_RECTANGLE, true, 1, 0},
        {OBJ_FENCE, true, 0, 40},  // a row count of 0 counts as one row
        {OBJ_FENCE, true, 3, 40},  // 3 does not divide 4: one row
    };
    for (const Case& c : cases) {
        ObjectRecord* o = MakeObject(c.kind, c.closed, square, c.rows);
        EXPECT_FLOAT_EQ(GetObjectLength(o), c.length) << c.kind << " rows " << c.rows;
        Dispose(o);
    }
    EXPECT_EQ(GetObjectLength(nullptr), 0.0f);
}

TEST_F(CurvesTest, ObjectLengthWithACountThatDisagreesWithTheChain) {
    ObjectRecord* o = MakeObject(OBJ_FENCE, true, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    // The count overstates the three vertices, so the walk has to stop at the end of the chain and
    // still add the closing span of about 14.14.
    o->vertexCount = 50;
    EXPECT_NEAR(GetObjectLength(o), 10 + 10 + std::sqrt(200.0), 1e-4);
    o->vertexCount = 2;  // fewer than the chain: only the counted vertices
    // Two vertices of a closed path: 10 out and 10 back.
    EXPECT_FLOAT_EQ(GetObjectLength(o), 20.0f);
    Dispose(o);
}

TEST_F(CurvesTest, SpanLengthIn3D) {
    ObjectRecord* o = MakeObject(OBJ_CURVE, false, {{0, 0, 0}, {10, 20, 0}});
    auto v = Vertices(o);
    SetTangents(v[0], {0, 0, 0}, {5, 0, 20});
    SetTangents(v[1], {0, 0, -20}, {0, 0, 0});
    EXPECT_NEAR(GetCurveSpanLength(v[0], v[1]), ChordLength(v[0], v[1], 8, false), 1e-3);
    ClearCurveHandles(o);
    EXPECT_NEAR(GetCurveSpanLength(v[0], v[1]), std::sqrt(500.0), 1e-4);
    gCurrentDocument = nullptr;
    // Unlike GetSegmentLength, which falls back to 10 segments without a document, this returns 0
    // even for a straight span.
    EXPECT_EQ(GetCurveSpanLength(v[0], v[1]), 0.0f);
    gCurrentDocument = doc_;
    Dispose(o);
}

TEST_F(CurvesTest, BasisAndTranspose) {
    Matrix4 m, mt;
    SetHermiteBasis(m);
    SetHermiteBasisTranspose(mt);
    // The rows yield a, b, c and d; the columns weight start, end, start tangent and end tangent,
    // the order GetSpanCoefficients takes.
    const float expected[4][4] = {{2, -2, 1, 1}, {-3, 3, -2, -1}, {0, 0, 1, 0}, {1, 0, 0, 0}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(m[r][c], expected[r][c]);
            EXPECT_EQ(mt[r][c], expected[c][r]);
        }
}

class PatchTest : public CurvesTest {
protected:
    void SetUp() override {
        CurvesTest::SetUp();
        o_ = MakeObject(OBJ_REGION, true, {{0, 1, 0}, {10, 2, 0}, {0, 3, 10}, {10, 4, 10}});
        v_ = Vertices(o_);
        // The running counter gives each tangent component its own value, so a mixed-up tangent or
        // axis changes the result. The first vertex starts with in 1, out -2 and cross 1.5.
        float k = 1;
        for (VertexRecord* v : v_) {
            for (int i = 0; i < 3; ++i) {
                v->inTangent[i] = k++;
                v->outTangent[i] = -k++;
                v->crossTangent[i] = 0.5f * k++;
            }
        }
        SetHermiteBasis(m_);
        SetHermiteBasisTranspose(mt_);
    }
    void TearDown() override {
        Dispose(o_);
        CurvesTest::TearDown();
    }
    // Must run before At, which reads the three coefficient matrices filled here.
    void Compute(int twist) {
        ComputeHermiteCoefficients(gx_, gy_, gz_, m_, mt_, work_, cx_, cy_, cz_, v_[0], v_[1],
                                   v_[2], v_[3], twist);
    }
    Point3 At(float s, float t) {
        Point3 p;
        EvaluateHermitePatch(cx_, cy_, cz_, sv_, tv_, s, t, &p[0], &p[1], &p[2]);
        return p;
    }

    ObjectRecord* o_;
    std::vector<VertexRecord*> v_;
    Matrix4 m_, mt_, gx_, gy_, gz_, work_, cx_, cy_, cz_;
    Vector4 sv_, tv_;
};

TEST_F(PatchTest, PlainFormPassesThroughItsFourCornersExactly) {
    Compute(0);
    // s leads from the first vertex to the third, and t from the first to the second.
    const float st[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        Point3 p = At(st[i][0], st[i][1]);
        // Exact equality is fair: at 0 and 1 the powers are 0 or 1, and the fixture's small whole
        // and half numbers add up without rounding.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(p[k], v_[i]->position[k]) << i << " " << k;
    }
}

TEST_F(PatchTest, TwistFormEdgeIsTheSpanBetweenColumns) {
    Compute(1);
    for (float s : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        Point3 p = At(s, 0.0f);
        for (int k = 0; k < 3; ++k) {
            float a, b, c, d;
            // The edge at t = 0 must match an ordinary span, built from the first vertex's
            // out-tangent and the third's in-tangent.
            GetCurveCoefficients(v_[0]->position[k], v_[0]->outTangent[k], v_[2]->position[k],
                                 v_[2]->inTangent[k], &a, &b, &c, &d);
            EXPECT_NEAR(p[k], GetCurveValue(a, b, c, d, s, s * s, s * s * s), 1e-4);
        }
    }
    // Across the rows at s = 0 the cross tangents shape the edge from c00 to c01.
    Point3 end = At(0.0f, 1.0f);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(end[k], v_[1]->position[k], 1e-5);
}

TEST_F(PatchTest, MissingMatricesDoNothing) {
    float x = 7, y = 7, z = 7;
    EvaluateHermitePatch(nullptr, cy_, cz_, sv_, tv_, 0, 0, &x, &y, &z);
    // The output keeps the 7 it held before, so callers must not expect a zero.
    EXPECT_EQ(x, 7);
    // One missing corner is enough to stop the computation; the check is that the call returns.
    ComputeHermiteCoefficients(gx_, gy_, gz_, m_, mt_, work_, cx_, cy_, cz_, v_[0], nullptr, v_[2],
                               v_[3], 0);
    EXPECT_EQ(DotProduct4(nullptr, sv_), 0.0f);
}

}  // namespace
