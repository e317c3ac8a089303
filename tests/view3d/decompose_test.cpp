// Polygon decomposition: outlines of five or more points become triangles by
// ear clipping; triangles, quads and outlines with no ear stay whole.
#include <cstdlib>
#include <vector>

#include "scene_fixture.h"

namespace {

using Pts = std::vector<std::array<float, 3>>;

FacePolygon* Polygon(const Pts& pts, float nx, float ny, float nz) {
    auto* p = static_cast<FlatPoint*>(std::calloc(pts.size(), sizeof(FlatPoint)));
    for (size_t i = 0; i < pts.size(); ++i)
        p[i] = {pts[i][0], pts[i][1], pts[i][2], 7, float(i), float(i) * 2};
    return NewFacePolygon(p, int32_t(pts.size()), nx, ny, nz);
}

std::vector<FacePolygon*> Pieces(FacePolygon* list) {
    std::vector<FacePolygon*> out;
    for (; list; list = list->next) out.push_back(list);
    return out;
}

// The centroid of a triangle in (x, z).
std::pair<float, float> Centroid(const FacePolygon* t) {
    float x = 0, z = 0;
    for (int i = 0; i < 3; ++i) {
        x += t->points[i].x / 3;
        z += t->points[i].z / 3;
    }
    return {x, z};
}

TEST(Decompose, AConvexPentagonGivesThreeTrianglesFanningFromItsFirstPoint) {
    FacePolygon* p = Polygon({{0, 0, 0}, {10, 0, 0}, {12, 8, 0}, {5, 12, 0}, {-2, 8, 0}}, 0, 0, 1);
    auto pieces = Pieces(DecomposePolygon(p, nullptr));
    ASSERT_EQ(pieces.size(), 3u);
    const int first[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(pieces[size_t(t)]->points[k].x, p->points[first[t][k]].x);
            EXPECT_EQ(pieces[size_t(t)]->points[k].u, float(first[t][k]));  // with its texture
            EXPECT_EQ(pieces[size_t(t)]->normalZ, p->normalZ);
        }
    // Every point of the split polygon carries its index, or -1 once cut off.
    for (int i = 0; i < 5; ++i) {
        const uint16_t tag = p->points[i].flag;
        EXPECT_TRUE(tag == i || tag == 0xFFFF) << i;
    }
    EXPECT_EQ(p->points[1].flag, 0xFFFF);
    DisposeFacePolygons(pieces[0]);
    DisposeFacePolygon(p);
}

TEST(Decompose, AnLShapedFloorGivesFourTrianglesOutsideItsNotch) {
    // In the horizontal plane (normal along the vertical): split in (x, z).
    FacePolygon* p = Polygon(
        {{0, 0, 0}, {20, 0, 0}, {20, 0, 10}, {10, 0, 10}, {10, 0, 20}, {0, 0, 20}}, 0, 1, 0);
    auto pieces = Pieces(DecomposePolygon(p, nullptr));
    ASSERT_EQ(pieces.size(), 4u);
    for (FacePolygon* t : pieces) {
        auto [x, z] = Centroid(t);
        EXPECT_FALSE(x > 10 && z > 10) << x << ", " << z;
    }
    DisposeFacePolygons(pieces[0]);
    DisposeFacePolygon(p);
}

TEST(Decompose, TrianglesAndQuadsPassThroughEvenWhenConcave) {
    FacePolygon* quad = Polygon({{0, 0, 0}, {10, 0, 0}, {2, 2, 0}, {0, 10, 0}}, 0, 0, 1);
    auto pieces = Pieces(DecomposePolygon(quad, nullptr));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->pointCount, 4);
    EXPECT_EQ(pieces[0]->points[2].x, 2.0f);
    DisposeFacePolygons(pieces[0]);
    DisposeFacePolygon(quad);
}

TEST(Decompose, AProjectionWithNoAreaFindsNoEarAndTheFaceKeepsItsPolygon) {
    // |nx| = |ny| picks the (x, y) plane, where this vertical pentagon is a line.
    FaceRecord* f = NewFace();
    const Pts pts = {{0, 0, 0}, {0, 0, 10}, {0, 5, 15}, {0, 10, 10}, {0, 10, 0}};
    auto* raw = static_cast<FlatPoint*>(std::calloc(5, sizeof(FlatPoint)));
    for (int i = 0; i < 5; ++i) raw[i] = {pts[size_t(i)][0], pts[size_t(i)][1], pts[size_t(i)][2]};
    AddFacePolygon(raw, 5, 0.5f, 0.5f, 0, f);
    DecomposeFace(f);
    ASSERT_NE(f->polygons, nullptr);
    EXPECT_EQ(f->polygons->next, nullptr);
    EXPECT_EQ(f->polygons->pointCount, 5);
    for (int i = 0; i < 5; ++i) {
        const uint16_t tag = f->polygons->points[i].flag;
        EXPECT_TRUE(tag == i || tag == 0xFFFF) << i;
    }
    DisposeFace(f);
}

TEST(Decompose, APolygonWithoutPiecesStaysBesideThePiecesOfAnother) {
    FaceRecord* f = NewFace();
    const Pts flat = {{0, 0, 0}, {10, 0, 0}, {12, 8, 0}, {5, 12, 0}, {-2, 8, 0}};
    const Pts line = {{0, 0, 0}, {0, 0, 10}, {0, 5, 15}, {0, 10, 10}, {0, 10, 0}};
    for (const Pts* pts : {&flat, &line}) {
        auto* raw = static_cast<FlatPoint*>(std::calloc(5, sizeof(FlatPoint)));
        for (int i = 0; i < 5; ++i)
            raw[i] = {(*pts)[size_t(i)][0], (*pts)[size_t(i)][1], (*pts)[size_t(i)][2]};
        AddFacePolygon(raw, 5, pts == &flat ? 0 : 0.5f, pts == &flat ? 0 : 0.5f,
                       pts == &flat ? 1 : 0, f);
    }
    DecomposeFace(f);
    auto pieces = Pieces(f->polygons);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[3]->pointCount, 5);
    DisposeFace(f);
}

TEST(Decompose, PaddedBoundsWidenAnAxisWhereTheEndsAgree) {
    float box[4];
    GetPaddedBounds({3, 1, 0}, {3, 9, 0}, box);
    EXPECT_EQ(box[0], 1.0f);
    EXPECT_EQ(box[1], 2.5f);
    EXPECT_EQ(box[2], 9.0f);
    EXPECT_EQ(box[3], 3.5f);
    // So a vertical edge is still found crossing a diagonal.
    const ProjectedPoint triangle[3] = {{0, 5, 0}, {9, 9, 0}, {6, 5, 0}};
    EXPECT_TRUE(DoesEdgeCrossDiagonal({3, 1, 0}, {3, 9, 0}, triangle));
    EXPECT_FALSE(DoesEdgeCrossDiagonal({0, 5, 0}, {3, 9, 0}, triangle));  // shares a corner
}

TEST(Decompose, PointInPolygonByTheEvenOddRule) {
    const ProjectedPoint square[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    EXPECT_EQ(IsPointInPolygon({5, 5, 0}, square, 4), 1);
    EXPECT_EQ(IsPointInPolygon({15, 5, 0}, square, 4), 0);
    EXPECT_EQ(IsPointInPolygon({5, 10, 0}, square, 4),
              1);  // on the top edge: q.y up to the higher end
    EXPECT_EQ(IsPointInPolygon({5, 0, 0}, square, 4), 0);  // the lower end must lie below q.y
}

}  // namespace
