// Flattening closed outlines into point arrays.
#include <cstdlib>

#include "geometry_fixture.h"
#include "model/program.h"

namespace {

class FlattenTest : public GeometryTest {
protected:
    // A 100 x 100 square in x and depth with its planar coordinates set.
    ObjectRecord* Square() {
        ObjectRecord* o = MakeRect(OBJ_FILL, 0, 0, 100, 100);
        ComputePlanarTextureCoords(o);
        return o;
    }
    // Makes the span from the first to the second vertex bulge outward (up).
    void Bulge(ObjectRecord* o) {
        o->firstVertex->outTangent[2] = -200;
        o->firstVertex->next->inTangent[2] = 200;
    }
};

TEST_F(FlattenTest, StraightSquareGivesItsCorners) {
    ObjectRecord* o = Square();
    uint32_t n = 4;
    FlatPoint* p = FlattenVertexChain(o->firstVertex, &n);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(n, 4u);
    auto v = Vertices(o);
    for (uint32_t i = 0; i < n; ++i) {
        EXPECT_EQ(p[i].x, v[i]->position[0]);
        EXPECT_EQ(p[i].z, v[i]->position[2]);
        EXPECT_EQ(p[i].u, v[i]->planarU);
        EXPECT_EQ(p[i].v, v[i]->planarV);
        EXPECT_EQ(p[i].flag, 0);
    }
    FreeFlatPoints(p);
    Dispose(o);
}

TEST_F(FlattenTest, CurvedSideGivesTheSettingsSamples) {
    ObjectRecord* o = Square();
    Bulge(o);
    uint32_t n = 4;
    FlatPoint* p = FlattenVertexChain(o->firstVertex, &n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(n, 3u + 8u);
    // The first sample is the span's start; the bulge leaves the texture frame.
    EXPECT_EQ(p[0].x, 0);
    EXPECT_EQ(p[0].v, 0);
    EXPECT_LT(p[4].z, 0);
    EXPECT_LT(p[4].v, 0);    // not clamped
    EXPECT_EQ(p[8].x, 100);  // then the second vertex starts the next span
    FreeFlatPoints(p);

    Set(settings(), DS_CURVE_SAMPLES, 3);
    n = 4;
    p = FlattenVertexChain(o->firstVertex, &n);
    EXPECT_EQ(n, 3u + 3u);
    FreeFlatPoints(p);
    Dispose(o);
}

// Quick drawing takes only the start points of curved spans; the whole
// detail samples them as ever.
TEST_F(FlattenTest, QuietDrawTakesOnlyStartPointsUnlessTheWholeCurveIsAsked) {
    ObjectRecord* o = Square();
    Bulge(o);
    gQuietDraw = 1;
    uint32_t n = 4;
    FlatPoint* p = FlattenVertexChain(o->firstVertex, &n);
    EXPECT_EQ(n, 4u);
    FreeFlatPoints(p);
    n = 4;
    p = FlattenVertexChain(o->firstVertex, &n, CurveDetail::Whole);
    EXPECT_EQ(n, 3u + 8u);
    FreeFlatPoints(p);
    gQuietDraw = 0;
    Dispose(o);
}

TEST_F(FlattenTest, TooFewVerticesGiveNoArray) {
    ObjectRecord* o = MakeObject(OBJ_FILL, true, {{0, 0, 0}, {10, 0, 0}});
    uint32_t n = 2;
    EXPECT_EQ(FlattenVertexChain(o->firstVertex, &n), nullptr);
    n = 3;
    EXPECT_EQ(FlattenVertexChain(nullptr, &n), nullptr);
    EXPECT_EQ(FlattenVertexChain(o->firstVertex, nullptr), nullptr);
    Dispose(o);
}

TEST_F(FlattenTest, CountsBeyondTheChainStopAtItsEndAndStillClose) {
    ObjectRecord* o = Square();
    uint32_t n = 40;
    FlatPoint* p = FlattenVertexChain(o->firstVertex, &n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(n, 4u);
    FreeFlatPoints(p);
    n = 3;  // fewer than the chain: three spans, the last one back to the first
    p = FlattenVertexChain(o->firstVertex, &n);
    EXPECT_EQ(n, 3u);
    FreeFlatPoints(p);
    Dispose(o);
}

TEST_F(FlattenTest, WithoutADocumentNothingIsAppended) {
    ObjectRecord* o = Square();
    gCurrentDocument = nullptr;
    uint32_t n = 4;
    FlatPoint* p = FlattenVertexChain(o->firstVertex, &n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(n, 0u);
    FreeFlatPoints(p);
    gCurrentDocument = doc_;
    Dispose(o);
}

TEST_F(FlattenTest, CurvedSpanWithoutOwnerAppendsNothing) {
    ObjectRecord* o = Square();
    Bulge(o);
    o->firstVertex->owner = nullptr;
    FlatPoint* p = nullptr;
    size_t size = 0;
    uint32_t added = 9;
    EXPECT_TRUE(FlattenSpan(&p, o->firstVertex, o->firstVertex->next, &size, &added));
    EXPECT_EQ(added, 0u);
    EXPECT_EQ(size, 0u);
    o->firstVertex->owner = o;
    FreeFlatPoints(p);
    Dispose(o);
}

TEST_F(FlattenTest, AppendGrowsTheArray) {
    FlatPoint* p = nullptr;
    size_t size = 0;
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(AppendFlatPoint(&p, i, 1, 2, &size, 7, 0.5f, 1));
    EXPECT_EQ(size, 100 * sizeof(FlatPoint));
    EXPECT_EQ(p[99].x, 99);
    EXPECT_EQ(p[99].flag, 7);
    EXPECT_FALSE(AppendFlatPoint(nullptr, 0, 0, 0, &size, 0, 0, 0));
    FreeFlatPoints(p);
    FreeFlatPoints(nullptr);
}

}  // namespace
