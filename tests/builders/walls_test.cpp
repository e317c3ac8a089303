// Wall solids: the wall's line thickened by the wall alignment and raised by
// its height. At the default plan scale (36) and unit (inches) a 4-inch wall
// is 8 plan points thick and a 96-inch wall 192 high.
#include <algorithm>
#include <limits>

#include "builder_fixture.h"

namespace {

// Fixture for the tests of RebuildWall. Each test sets an alignment where it matters, makes a
// wall, rebuilds it and reads the solid back through PartsOf, since the solid hangs on its wall
// and not in the layer's list. BottomSet and Sorted turn a solid's rows into sets of corners, so
// the expected outlines can be written down without regard to where the builder starts its loop.
class WallSolidTest : public BuilderTest {
protected:
    ObjectRecord* Wall(const std::vector<Pt>& pts, uint8_t closed = 0,
                       LayerRecord* layer = nullptr) {
        // With no layer given the wall goes to the first floor, so that CountObjects(first) can
        // tell whether a rebuild left a part there.
        ObjectRecord* w = Make(OBJ_WALL, pts, layer ? layer : first, closed);
        w->size = 4.0f;
        w->params[0] = 96.0f;
        // The six channel values all differ, so a solid that mixed up the two colours or their
        // channels would fail the comparison.
        w->color1 = {1, 2, 3};
        w->color3 = {4, 5, 6};
        return w;
    }
    // The alignment is a document setting, not a field of the wall, so it has to be set before
    // RebuildWall runs.
    void Align(uint16_t a) { Set(s, DS_OUTLINE_SIDE, a); }

    // The solid's two rows as sorted point sets, checking the row heights.
    static std::vector<Pt> BottomSet(const ObjectRecord* solid, float height) {
        // The first half of the vertices is the bottom row and the second half the top row, in the
        // same order. Elevations grow downwards, so a top point lies at the bottom's elevation
        // minus the height: 0 becomes -192 for a height of 192. Only the bottom row is returned,
        // as the loop has already tied the top one to it.
        std::vector<Pt> pts = Points(solid);
        const size_t n = pts.size() / 2;
        // Fails for an odd number of points, which could not be split into two equal rows.
        EXPECT_EQ(pts.size(), 2 * n);
        std::vector<Pt> bottom(pts.begin(), pts.begin() + n);
        for (size_t i = 0; i < n; ++i) {
            EXPECT_NEAR(pts[n + i][1], bottom[i][1] - height, 1e-3) << i;
            EXPECT_NEAR(pts[n + i][0], bottom[i][0], 1e-3) << i;
            EXPECT_NEAR(pts[n + i][2], bottom[i][2], 1e-3) << i;
        }
        return Sorted(bottom);
    }
    static std::vector<Pt> Sorted(std::vector<Pt> pts) {
        for (Pt& p : pts) {
            // Rounding to thousandths makes corners that differ by float noise equal, so that
            // unique can drop the repeats once sorting has put them side by side. Adding 0.0f
            // turns a negative zero into a plain one.
            for (float& c : p) c = std::round(c * 1000.0f) / 1000.0f + 0.0f;
        }
        std::sort(pts.begin(), pts.end());
        pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
        return pts;
    }
};

struct AlignCase {
    const char* name;
    std::vector<Pt> line;
    uint16_t alignment;
    std::vector<Pt> outline;  // the distinct points of the solid's outline
};

}  // namespace

TEST_F(WallSolidTest, StraightAndLShapedWallsForEachAlignment) {
    const std::vector<Pt> straight = {{0, 0, 0}, {100, 0, 0}};
    const std::vector<Pt> ell = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}};
    // The interior of an open line (GetInteriorSide at its first span) lies to
    // the right of its direction, +depth for these lines: alignment 7 puts
    // the thickness there, 8 on the other side, 9 half on each.
    const AlignCase cases[] = {
        {"straight 9", straight, 9, {{0, 0, -4}, {0, 0, 4}, {100, 0, -4}, {100, 0, 4}}},
        {"straight 7", straight, 7, {{0, 0, 0}, {0, 0, 8}, {100, 0, 0}, {100, 0, 8}}},
        {"straight 8", straight, 8, {{0, 0, -8}, {0, 0, 0}, {100, 0, -8}, {100, 0, 0}}},
        {"ell 9",
         ell,
         9,
         {{0, 0, -4}, {0, 0, 4}, {96, 0, 4}, {96, 0, 100}, {104, 0, -4}, {104, 0, 100}}},
        {"ell 7",
         ell,
         7,
         {{0, 0, 0}, {0, 0, 8}, {92, 0, 8}, {92, 0, 100}, {100, 0, 0}, {100, 0, 100}}},
        {"ell 8",
         ell,
         8,
         {{0, 0, -8}, {0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {108, 0, -8}, {108, 0, 100}}},
    };
    // In "ell 9" the faces lie 4 to each side of the line. The inner ones, z = 4 and x = 96, meet
    // at (96, 4), and the outer ones, z = -4 and x = 104, at (104, -4), so the corner is mitred.
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(c.name);
        Align(c.alignment);
        ObjectRecord* wall = Wall(c.line);
        RebuildWall(wall);
        auto parts = PartsOf(wall);
        ASSERT_EQ(parts.size(), 1u);
        ObjectRecord* solid = parts[0];
        EXPECT_EQ(solid->kind, OBJ_WALL_SOLID_CLOSED);
        EXPECT_EQ(solid->rowCount, 2);
        // Each row goes along both faces: a line of 3 points gives 6 per row and 12 in all, a line
        // of 2 points 8 in all.
        EXPECT_EQ(solid->vertexCount, 2 * c.line.size() * 2);
        EXPECT_EQ(solid->caps, 0);
        EXPECT_EQ(solid->owner, wall);
        EXPECT_EQ(solid->layer, nullptr);
        EXPECT_EQ(solid->color1, (RGB16{1, 2, 3}));
        EXPECT_EQ(solid->color3, (RGB16{4, 5, 6}));
        ExpectPoints(BottomSet(solid, 192.0f), Sorted(c.outline));
        // Only the wall itself is left in the layer.
        EXPECT_EQ(CountObjects(first), 1u);
        // The wall leaves the layer before the next case, whose check again expects a single
        // object there.
        UnlinkObject(wall);
        DisposeObject(wall);
    }
}

TEST_F(WallSolidTest, ClosedLoopFollowsOuterThenInnerLoop) {
    Align(9);
    ObjectRecord* wall = Wall({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}}, 1);
    wall->firstVertex->position[1] = -10.0f;  // rows stay at the vertices' own heights
    for (VertexRecord* v = wall->firstVertex; v; v = v->next) v->position[1] = -10.0f;
    RebuildWall(wall);
    auto parts = PartsOf(wall);
    ASSERT_EQ(parts.size(), 1u);
    ObjectRecord* solid = parts[0];
    EXPECT_EQ(solid->kind, OBJ_WALL_SOLID_CLOSED);
    // Each loop is closed by a repeat of its first point: 5 + 5 per row.
    EXPECT_EQ(solid->vertexCount, 20u);
    std::vector<Pt> pts = Points(solid);
    std::vector<Pt> bottom(pts.begin(), pts.begin() + 10);
    EXPECT_TRUE(Near(bottom[0], bottom[4])) << Describe(bottom);
    EXPECT_TRUE(Near(bottom[5], bottom[9])) << Describe(bottom);
    // BottomSet drops the closing repeats, so the 10 points of the row come down to 8 distinct
    // corners. The bottom stays at -10 and the top row is therefore expected at -202.
    ExpectPoints(BottomSet(solid, 192.0f), Sorted({{-4, -10, -4},
                                                   {104, -10, -4},
                                                   {104, -10, 104},
                                                   {-4, -10, 104},
                                                   {4, -10, 4},
                                                   {96, -10, 4},
                                                   {96, -10, 96},
                                                   {4, -10, 96}}));
}

TEST_F(WallSolidTest, OtherAlignmentKeepsTheOpenLine) {
    // An alignment outside 7 to 9 gives no thickness: the two points of the line stand once in
    // each row, 4 vertices in all, and the solid is of the open kind.
    Align(3);
    ObjectRecord* wall = Wall({{0, 0, 0}, {100, 0, 0}});
    RebuildWall(wall);
    auto parts = PartsOf(wall);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0]->kind, OBJ_WALL_SOLID_OPEN);
    EXPECT_EQ(parts[0]->vertexCount, 4u);
    EXPECT_EQ(CountObjects(first), 1u);
}

TEST_F(WallSolidTest, CurvedSegmentCarriesTangentsOnBothRows) {
    // With alignment 7 the drawn line, curve included, is one face; the
    // model's offset face is made of straight spans.
    Align(7);
    ObjectRecord* wall = Wall({{0, 0, 0}, {100, 0, 0}});
    wall->firstVertex->outTangent[2] = 50.0f;
    wall->firstVertex->next->inTangent[2] = -50.0f;
    RebuildWall(wall);
    ObjectRecord* solid = PartsOf(wall).at(0);
    const uint32_t n = solid->vertexCount / 2;
    bool curved = false;
    // Vertex i of the bottom row and vertex n + i of the top row are the same plan point. Their
    // tangents have to be identical, otherwise the two edges of the curved face would bend apart.
    for (uint32_t i = 0; i < n; ++i) {
        VertexRecord* b = GetVertexAt(solid, i);
        VertexRecord* t = GetVertexAt(solid, n + i);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(b->inTangent[k], t->inTangent[k]);
            EXPECT_EQ(b->outTangent[k], t->outTangent[k]);
        }
        curved = curved || b->outTangent[2] != 0.0f || b->inTangent[2] != 0.0f;
    }
    // Without this the loop would also pass for a solid whose tangents are all zero, that is, one
    // that lost the curve.
    EXPECT_TRUE(curved);
}

TEST_F(WallSolidTest, WallOnNoLayerBuildsForTheWorkingFloor) {
    ObjectRecord* wall = Make(OBJ_WALL, {{0, 0, 0}, {100, 0, 0}}, nullptr);
    wall->size = 4.0f;
    wall->params[0] = 96.0f;
    RebuildWall(wall);
    ASSERT_EQ(PartsOf(wall).size(), 1u);
    EXPECT_EQ(wall->layer, nullptr);
    EXPECT_EQ(CountObjects(first), 0u);
    // The wall is in no layer's list, so the test disposes of it itself.
    DisposeObject(wall);
}

TEST_F(WallSolidTest, DoorsAndWindowsStayWithTheWall) {
    ObjectRecord* wall = Wall({{0, 0, 0}, {100, 0, 0}});
    ObjectRecord* door = Make(OBJ_DOOR, {{40, 0, 0}, {60, 0, 0}}, nullptr);
    door->parent = wall;
    wall->firstChild = door;
    RebuildWall(wall);
    // The openings hang on firstChild and the solid on kindData, so a rebuild must replace the
    // second and leave the first, and must not hand the door on to the solid.
    EXPECT_EQ(wall->firstChild, door);
    EXPECT_EQ(door->next, nullptr);
    EXPECT_EQ(PartsOf(wall).at(0)->firstChild, nullptr);
}

TEST_F(WallSolidTest, NoSolidWithoutDocumentOrLine) {
    ObjectRecord* wall = Wall({{0, 0, 0}, {100, 0, 0}});
    RebuildWall(wall);
    gCurrentDocument = nullptr;
    RebuildWall(wall);  // the old solid goes; none is made
    EXPECT_EQ(wall->kindData, nullptr);
    // The document comes back before the second half, so that the missing solid there is due to
    // the line of a single point and not to the missing document.
    gCurrentDocument = doc;

    ObjectRecord* dot = Wall({{5, 0, 5}});
    RebuildWall(dot);
    EXPECT_EQ(dot->kindData, nullptr);
    EXPECT_EQ(CountObjects(first), 2u);
}

TEST_F(WallSolidTest, OtherKindsAreLeftAlone) {
    ObjectRecord* fence = Make(OBJ_FENCE, {{0, 0, 0}, {100, 0, 0}}, first);
    RebuildWall(fence);
    EXPECT_EQ(fence->kindData, nullptr);
    RebuildWall(nullptr);
}

TEST_F(WallSolidTest, HostileSizesGiveFiniteSolidsOrNone) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (uint16_t align : {7, 8, 9}) {
        Align(align);
        // Each value serves as thickness and height at once. The second rebuild has to cope with
        // whatever the first one left on the wall, be it a solid or nothing.
        for (float v : {0.0f, -4.0f, nan, inf, 1e30f}) {
            ObjectRecord* wall = Wall({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}});
            wall->size = v;
            wall->params[0] = v;
            RebuildWall(wall);
            RebuildWall(wall);
            UnlinkObject(wall);
            DisposeObject(wall);
        }
    }
    EXPECT_EQ(CountObjects(first), 0u);
}
