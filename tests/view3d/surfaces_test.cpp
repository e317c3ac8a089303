// The surface generators: the corners of side quads, curved sides in three
// pieces, and wall faces cut around doors and windows.
#include <algorithm>
#include <cmath>

#include <gmock/gmock.h>

#include "builders/builders.h"
#include "scene_fixture.h"

namespace {

class SurfacesTest : public SceneTest {
protected:
    // A straight open wall along x from 0 to 120, 96 points high (48 inches
    // at the plan scale of 36), and its solid.
    ObjectRecord* StraightWall() {
        ObjectRecord* w = Make(OBJ_WALL, {{0, 0}, {120, 0}}, first, 0);
        w->size = 4.0f;
        w->params[0] = 48.0f;
        w->wallFlags = WALL_NO_ROOM_FLOOR;
        RebuildWall(w);
        return w;
    }
    ObjectRecord* Opening(ObjectRecord* wall, int16_t kind, float at, float width, float height,
                          float elevation = 0.0f) {
        ObjectRecord* o = MakeOpening(kind, wall, 0);
        OpeningInfo* info = GetOpeningInfo(o);
        info->centerFromA = at;
        info->centerToB = 120.0f - at;
        info->width = width;
        info->height = height;
        info->elevation = elevation;
        return o;
    }
    // The wall faces of the scene (their pieces), in list order.
    static std::vector<FaceRecord*> WallFaces() {
        std::vector<FaceRecord*> out;
        for (FaceRecord* f : Faces())
            if (f->faceKind == FACE_WALL && f->builtPart == f->builtObject) out.push_back(f);
        return out;
    }
    static std::vector<float> Us(const FacePolygon* p) {
        std::vector<float> u;
        for (int i = 0; i < p->pointCount; ++i) u.push_back(p->points[i].u);
        return u;
    }
    static std::vector<float> Vs(const FacePolygon* p) {
        std::vector<float> v;
        for (int i = 0; i < p->pointCount; ++i) v.push_back(p->points[i].v);
        return v;
    }
};

// The faces of the wall that are cut: they have more than one piece.
std::vector<FaceRecord*> CutFaces(const std::vector<FaceRecord*>& faces) {
    std::vector<FaceRecord*> out;
    for (FaceRecord* f : faces)
        if (f->polygons && f->polygons->next) out.push_back(f);
    return out;
}

MATCHER_P(NearAll, values, "") {
    if (arg.size() != values.size()) return false;
    for (size_t i = 0; i < arg.size(); ++i)
        if (std::fabs(arg[i] - values[i]) > 1e-4f) return false;
    return true;
}

TEST_F(SurfacesTest, ADoorCutsItsFaceIntoThreePiecesFrontAndBack) {
    ObjectRecord* w = StraightWall();
    Opening(w, OBJ_DOOR, 50, 36, 80);
    BuildObject3D(w);
    auto cut = CutFaces(WallFaces());
    ASSERT_EQ(cut.size(), 2u);  // the wall's two long faces
    std::vector<float> holeLeft;
    for (FaceRecord* f : cut) {
        auto pieces = Polygons(f);
        ASSERT_EQ(pieces.size(), 3u);
        const float left = pieces[0]->points[1].u;
        holeLeft.push_back(left);
        const float right = left - 36.0f / 120.0f;
        // Before the door, full height; above it from rise 80; after it to the end.
        EXPECT_THAT(Us(pieces[0]), NearAll(std::vector<float>{1, left, left, 1}));
        EXPECT_THAT(Vs(pieces[0]), NearAll(std::vector<float>{1, 1, 0, 0}));
        EXPECT_THAT(Us(pieces[1]), NearAll(std::vector<float>{left, right, right, left}));
        const float lintel = 1.0f - 80.0f / 96.0f;
        EXPECT_THAT(Vs(pieces[1]), NearAll(std::vector<float>{lintel, lintel, 0, 0}));
        EXPECT_THAT(Us(pieces[2]), NearAll(std::vector<float>{right, 0, 0, right}));
        EXPECT_EQ(f->faceKind, FACE_WALL);
    }
    // Centred 50 from the segment's start on the front face, 70 on the back.
    std::sort(holeLeft.begin(), holeLeft.end());
    EXPECT_NEAR(holeLeft[0], 1.0f - 52.0f / 120.0f, 1e-4);
    EXPECT_NEAR(holeLeft[1], 1.0f - 32.0f / 120.0f, 1e-4);
}

TEST_F(SurfacesTest, TwoWindowsAtOneDistanceAreCutInChildOrderOnEitherFace) {
    ObjectRecord* w = StraightWall();
    Opening(w, OBJ_WINDOW, 60, 20, 30, 40);
    Opening(w, OBJ_WINDOW, 60, 10, 30, 40);
    BuildObject3D(w);
    auto cut = CutFaces(WallFaces());
    ASSERT_EQ(cut.size(), 2u);
    for (FaceRecord* f : cut) {
        auto pieces = Polygons(f);
        ASSERT_EQ(pieces.size(), 7u);  // 3 per window and the final piece
        auto width = [](const FacePolygon* p) { return (p->points[0].u - p->points[1].u) * 120; };
        EXPECT_NEAR(width(pieces[1]), 20.0f, 1e-3);  // the first child's sill piece
        EXPECT_NEAR(width(pieces[4]), 10.0f, 1e-3);
    }
}

TEST_F(SurfacesTest, AWindowOnTheFloorLeavesASillPieceOfNoHeight) {
    ObjectRecord* w = StraightWall();
    Opening(w, OBJ_WINDOW, 60, 20, 30, 0);
    BuildObject3D(w);
    auto cut = CutFaces(WallFaces());
    ASSERT_FALSE(cut.empty());
    auto pieces = Polygons(cut[0]);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_THAT(Vs(pieces[1]), NearAll(std::vector<float>{1, 1, 1, 1}));
}

TEST_F(SurfacesTest, AStraightQuadRunsFromTheSegmentsEndOnRowKAndTagsItsCorners) {
    ObjectRecord* o = Make(OBJ_REGION, {{0, 0}, {100, 0}}, first, 0);
    for (float x : {0.0f, 100.0f})
        AppendVertex(NewVertex(1, 1, 0, 0, 0, 0, x, -50, 0, 0, 0, 0, 0, 0, 0, o), o);
    o->rowCount = 2;
    ComputeRowTextureU(o);
    BuildObject3D(o);
    auto faces = Faces();
    ASSERT_EQ(faces.size(), 1u);
    const FlatPoint* p = faces[0]->polygons->points;
    // c, d, b, a: row 0's vertex 1, row 1's vertex 1, row 1's vertex 0, row 0's vertex 0.
    const float expect[4][3] = {{100, 0, 0}, {100, -50, 0}, {0, -50, 0}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p[i].x, expect[i][0]);
        EXPECT_EQ(p[i].y, expect[i][1]);
        EXPECT_EQ(p[i].flag, i + 1);
    }
    EXPECT_THAT((std::vector<float>{p[0].v, p[1].v, p[2].v, p[3].v}),
                NearAll(std::vector<float>{1, 0, 0, 1}));
    // The end corners take the start's distance along the row, the start
    // corners the end's.
    EXPECT_THAT((std::vector<float>{p[0].u, p[3].u}), NearAll(std::vector<float>{0, 1}));
    EXPECT_EQ(faces[0]->sideTextureSource, &o->firstVertex->backTextureId);
    EXPECT_EQ(faces[0]->capTextureSource, &o->firstVertex->frontTextureId);
}

TEST_F(SurfacesTest, ACurvedSegmentGivesThreeCurvedPiecesSharingTheirEdges) {
    ObjectRecord* o = Make(OBJ_REGION, {{0, 0}, {100, 0}}, first, 0);
    for (float x : {0.0f, 100.0f})
        AppendVertex(NewVertex(1, 1, 0, 0, 0, 0, x, -50, 0, 0, 0, 0, 0, 0, 0, o), o);
    o->rowCount = 2;
    for (VertexRecord* v = o->firstVertex; v; v = v->next) {
        v->outTangent[2] = 80.0f;  // bowing out in depth
        v->inTangent[2] = -80.0f;
        v->crossTangent[1] = -50.0f;
    }
    ComputeRowTextureU(o);
    BuildObject3D(o);
    auto faces = Faces();
    ASSERT_EQ(faces.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(faces[i]->faceKind, FACE_CURVED_SIDE);
        EXPECT_EQ(faces[i]->objectKind, OBJ_REGION);
    }
    // From a to c: each piece starts where the one before it ended.
    EXPECT_NEAR(faces[0]->polygons->points[0].x, 0.0f, 1e-3);
    for (size_t i = 1; i < 3; ++i) {
        const FlatPoint* prev = faces[i - 1]->polygons->points;
        const FlatPoint* next = faces[i]->polygons->points;
        EXPECT_NEAR(next[0].x, prev[3].x, 1e-3);
        EXPECT_NEAR(next[0].z, prev[3].z, 1e-3);
        EXPECT_NEAR(next[1].x, prev[2].x, 1e-3);
    }
    EXPECT_NEAR(faces[2]->polygons->points[3].x, 100.0f, 1e-3);
}

}  // namespace
