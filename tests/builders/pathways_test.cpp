// Pathways: the surface around the centre line by the wall alignment, 2 plan
// points below it, and with edging the stones of the two borders. A path 36
// inches wide is 72 plan points wide.
#include "stairs_fixture.h"

namespace {

// Each test draws a centre line with Path, calls RebuildPathway and reads the parts hanging from
// the path. Surface relies on the surface being the last part, after any edging stones, and
// returns null if there are no parts.
class PathwayTest : public StairsTest {
protected:
    // Variant 1 is a plain path and 2 one with edging. Only the first vertex gets textures and
    // colours, because the surface takes its look from there.
    ObjectRecord* Path(const std::vector<Pt>& pts, int16_t variant, LayerRecord* layer,
                       uint8_t closed = 0) {
        ObjectRecord* p = Make(OBJ_PATHWAY, pts, layer, closed);
        p->size = 36.0f;
        p->variant = variant;
        VertexRecord* v = p->firstVertex;
        v->frontTextureId = 81;
        v->backTextureId = 82;
        v->frontColor = {8, 1, 1};
        v->backColor = {8, 2, 2};
        return p;
    }
    static ObjectRecord* Surface(const ObjectRecord* path) {
        std::vector<ObjectRecord*> parts = PartsOf(path);
        return parts.empty() ? nullptr : parts.back();
    }
};

}  // namespace

TEST_F(PathwayTest, WithoutEdgingTheSurfaceIsTheOnlyPart) {
    ObjectRecord* p = Path({{0, -10, 0}, {200, -10, 0}}, 1, first);
    RebuildPathway(p);
    ASSERT_EQ(CountParts(p), 1u);
    ObjectRecord* surface = Surface(p);
    EXPECT_EQ(surface->kind, OBJ_PATHWAY_SURFACE);
    EXPECT_EQ(surface->owner, p);
    EXPECT_EQ(surface->layer, nullptr);
    EXPECT_EQ(surface->closed, 1);
    EXPECT_EQ(surface->color1, (RGB16{8, 1, 1}));
    EXPECT_EQ(surface->color3, (RGB16{8, 1, 1}));
    // Both borders at half the width (alignment 9), 2 below the line.
    Extent e = ExtentOf(surface);
    EXPECT_NEAR(e.minZ, -36.0f, 1e-3);
    EXPECT_NEAR(e.maxZ, 36.0f, 1e-3);
    EXPECT_NEAR(e.minX, 0.0f, 1e-3);
    EXPECT_NEAR(e.maxX, 200.0f, 1e-3);
    // Up is negative y, so 2 points below a line at -10 is -8.
    EXPECT_NEAR(e.minY, -8.0f, 1e-4);
    EXPECT_NEAR(e.maxY, -8.0f, 1e-4);
    for (const VertexRecord* v = surface->firstVertex; v; v = v->next) {
        EXPECT_EQ(v->frontTextureId, 81u);
        EXPECT_EQ(v->backTextureId, 82u);
        EXPECT_EQ(v->backColor, (RGB16{8, 2, 2}));
    }
    EXPECT_NEAR(surface->box3D[1], 0.0f, 1e-3);  // bounds recomputed
    EXPECT_NEAR(surface->box3D[4], 200.0f, 1e-3);
    // Bounds still at their seed value would mean that no point had been added to them.
    EXPECT_FALSE(IsSeedPlanBounds(surface->planBounds));
    EXPECT_EQ(CountObjects(first), 1u);
}

// A width of 72 lies half to each side of the line for alignment 9, wholly on the interior side
// for 7 and wholly on the other for 8.
TEST_F(PathwayTest, WallAlignmentPlacesTheSurface) {
    // The path's interior side (judged at its first span) is toward +depth.
    struct Case {
        uint16_t alignment;
        float minZ, maxZ;
    } cases[] = {{9, -36, 36}, {7, 0, 72}, {8, -72, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        // The alignment is a design setting read during the rebuild, so it must be set before it.
        Set(s, DS_OUTLINE_SIDE, c.alignment);
        ObjectRecord* p = Path({{0, 0, 0}, {200, 0, 0}}, 1, first);
        RebuildPathway(p);
        Extent e = ExtentOf(Surface(p));
        EXPECT_NEAR(e.minZ, c.minZ, 1e-3);
        EXPECT_NEAR(e.maxZ, c.maxZ, 1e-3);
        // Unlinked before disposal, so that the layer's list keeps no pointer to the freed path
        // when the next case adds its own.
        UnlinkObject(p);
        DisposeObject(p);
    }
}

TEST_F(PathwayTest, EdgingStonesOfSideSevenThenSideEightThenTheSurface) {
    ObjectRecord* p = Path({{0, 0, 0}, {200, 0, 0}}, 2, first);
    RebuildPathway(p);
    std::vector<ObjectRecord*> parts = PartsOf(p);
    ASSERT_GE(parts.size(), 21u);
    ASSERT_EQ(parts.back()->kind, OBJ_PATHWAY_SURFACE);
    const size_t stones = parts.size() - 1;
    // The loop splits the stones into two equal halves, so an odd count would put the boundary
    // between the sides in the wrong place. With 20 stones, 0 to 9 belong to side 7 and 10 to 19
    // to side 8.
    ASSERT_EQ(stones % 2, 0u);
    // Side 7 is the interior side (+depth), side 8 the other.
    for (size_t i = 0; i < stones; ++i) {
        EXPECT_EQ(parts[i]->kind, OBJ_EDGING);
        EXPECT_NEAR(ExtentOf(parts[i]).MidZ(), i < stones / 2 ? 36.0f : -36.0f, 1e-3) << i;
    }
    ExpectWellLinked(parts[0]);
    // The temporary edgings are in no list any more.
    EXPECT_EQ(CountObjects(first), 1u);
    EXPECT_EQ(first->firstObject, p);
}

TEST_F(PathwayTest, CentreLineComesOutSmoothWithStraightSurfaceEnds) {
    ObjectRecord* p = Path({{0, 0, 0}, {100, 0, 0}, {200, 0, 100}}, 1, first);
    RebuildPathway(p);
    // The rebuild writes tangents into the path's own vertices, not just into its parts.
    const VertexRecord* middle = p->firstVertex->next;
    EXPECT_NE(middle->outTangent[0], 0.0f);
    EXPECT_EQ(middle->inTangent[0], middle->outTangent[0]);
    ObjectRecord* surface = Surface(p);
    ASSERT_NE(surface, nullptr);
    // Outline: three points along one border, three back along the other.
    ASSERT_EQ(surface->vertexCount, 6u);
    // Points 0 to 2 run along one border and 3 to 5 back along the other, so these four are the
    // border ends. They need zero handles to keep the edges across the path straight; 1 and 4 are
    // the bends.
    const uint32_t straight[] = {0, 2, 3, 5};
    for (uint32_t i : straight) {
        const VertexRecord* v = GetVertexAt(surface, i);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(v->inTangent[k], 0.0f) << i;
            EXPECT_EQ(v->outTangent[k], 0.0f) << i;
        }
    }
    EXPECT_NE(GetVertexAt(surface, 1)->outTangent[0], 0.0f);
}

TEST_F(PathwayTest, ClosedPathwayWithEdgingStillGetsItsSurface) {
    ObjectRecord* p = Path({{0, 0, 0}, {200, 0, 0}, {200, 0, 200}, {0, 0, 200}}, 2, first, 1);
    RebuildPathway(p);
    // A closed path gets no stones even with variant 2, so the surface is its only part.
    ASSERT_EQ(CountParts(p), 1u);
    EXPECT_EQ(Surface(p)->kind, OBJ_PATHWAY_SURFACE);
    EXPECT_EQ(CountObjects(first), 1u);
}

TEST_F(PathwayTest, PathwayOnNoLayerBuildsForTheWorkingFloor) {
    ObjectRecord* p = Path({{0, 0, 0}, {200, 0, 0}}, 2, nullptr);
    RebuildPathway(p);
    EXPECT_GT(CountParts(p), 1u);
    EXPECT_EQ(Surface(p)->kind, OBJ_PATHWAY_SURFACE);
    // The working layer stands in for the missing one only during the build; nothing may stay
    // behind in it.
    EXPECT_EQ(CountObjects(doc->workingLayer), 0u);
    // This path was never in a layer's list, so there is nothing to unlink first.
    DisposeObject(p);
}

TEST_F(PathwayTest, RebuildReplacesThePartsAndOnlyPathwaysAreRebuilt) {
    ObjectRecord* p = Path({{0, 0, 0}, {200, 0, 0}}, 2, first);
    RebuildPathway(p);
    const size_t n = CountParts(p);
    RebuildPathway(p);
    EXPECT_EQ(CountParts(p), n);
    ObjectRecord* e = Make(OBJ_EDGING, {{0, 0, 0}, {100, 0, 0}}, first);
    RebuildPathway(e);
    EXPECT_EQ(e->kindData, nullptr);
    // A pathway without vertices gets nothing.
    ObjectRecord* empty = Path({{0, 0, 0}}, 1, first);
    // Make needs a point to start from, so the path is created with one vertex and then emptied.
    FreeVertices(empty);
    RebuildPathway(empty);
    EXPECT_EQ(CountParts(empty), 0u);
}
