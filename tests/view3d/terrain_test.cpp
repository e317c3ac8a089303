// The terrain height grid: its size from the lot, the topography raising it,
// and the crossing rule that decides which grid points lie inside.
#include <cmath>
#include <cstdlib>
#include <limits>

#include "model_fixture.h"
#include "view3d/view3d.h"
#include "view3d/view3d_internal.h"

namespace {

using TerrainTest = ModelTest;

TransformParams Move(float dx, float dy, float dz) {
    TransformParams t = {};
    t.offset[0] = dx;
    t.offset[1] = dy;
    t.offset[2] = dz;
    return t;
}

void SetLot(DesignSettings* s, float top, float left, float bottom, float right) {
    Set(s, DS_LOT_TOP, top);
    Set(s, DS_LOT_LEFT, left);
    Set(s, DS_LOT_BOTTOM, bottom);
    Set(s, DS_LOT_RIGHT, right);
}

TEST_F(TerrainTest, MovingTopographyRemakesTheTerrainGrid) {
    std::free(gTerrainGrid);
    gTerrainGrid = nullptr;
    ObjectRecord* hill = Make(OBJ_TOPOGRAPHY, {{0, 0}, {50, 0}, {50, 50}}, first, 1);
    TransformParams t = Move(1, 0, 1);
    DoObjectCommand(hill, false, OP_MOVE, ToOpParam(&t));
    ASSERT_NE(gTerrainGrid, nullptr);
    EXPECT_EQ(gTerrainRows, 50);  // 3600 points of lot depth, one row per 72
    EXPECT_EQ(gTerrainColumns, 50);
    EXPECT_EQ(gTerrainGrid[51 * 51 - 1], -10.0f);
}

TEST_F(TerrainTest, TheGridFollowsTheLotAndIsCappedOrDefaultedForBadLots) {
    struct Case {
        float lot[4];
        int32_t rows, columns;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {{-1800, -1800, 1800, 1800}, 50, 50},
        {{-50, -50, 50, 50}, 1, 1},          // a lot 100 wide gives one column
        {{-10, -10, 10, 10}, 0, 0},          // smaller than a cell
        {{nan, -1800, 1800, 1800}, 50, 50},  // not finite: the default lot's grid
        {{-1e30f, -1800, 1800, inf}, 50, 50},
        {{-29000, -29000, 29000, 29000}, 805, 805},
    };
    for (const Case& c : cases) {
        SetLot(s, c.lot[0], c.lot[1], c.lot[2], c.lot[3]);
        ResetTerrainGrid();
        ASSERT_NE(gTerrainGrid, nullptr);
        EXPECT_EQ(gTerrainRows, c.rows) << c.lot[0] << " " << c.lot[3];
        EXPECT_EQ(gTerrainColumns, c.columns);
        EXPECT_EQ(gTerrainGrid[(c.rows + 1) * (c.columns + 1) - 1], -10.0f);
    }
    gCurrentDocument = nullptr;
    ResetTerrainGrid();
    EXPECT_EQ(gTerrainGrid, nullptr);
    gCurrentDocument = doc;
}

TEST_F(TerrainTest, OverlappingTopographyAddsUp) {
    ObjectRecord* a =
        Make(OBJ_TOPOGRAPHY, {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}}, first, 1);
    a->size = 24.0f;
    ObjectRecord* b =
        Make(OBJ_TOPOGRAPHY, {{-10, -10}, {300, -10}, {300, 300}, {-10, 300}}, second, 1);
    b->size = 12.0f;
    ResetTerrainGrid();
    ApplyTopographyToGrid();
    EXPECT_TRUE(HasTopography());
    // The grid point (r, c) lies at (left + 72c, top + 72r) = (-1800 + 72c, -1800 + 72r).
    auto height = [](int r, int c) { return gTerrainGrid[r * (gTerrainColumns + 1) + c]; };
    EXPECT_EQ(height(25, 25), -10.0f + 36.0f);  // (0, 0): inside both
    EXPECT_EQ(height(24, 24), -10.0f + 24.0f);  // (-72, -72): inside the first only
    EXPECT_EQ(height(27, 27), -10.0f + 12.0f);  // (144, 144)
    EXPECT_EQ(height(0, 0), -10.0f);
}

TEST_F(TerrainTest, PointsOnHorizontalEdgesCountByTheCrossingRule) {
    const FlatPoint square[4] = {
        {0, 0, 0, 0, 0, 0}, {10, 0, 0, 0, 0, 0}, {10, 0, 10, 0, 0, 0}, {0, 0, 10, 0, 0, 0}};
    EXPECT_EQ(PointInPolygon(5, 5, square, 4), 1);
    EXPECT_EQ(PointInPolygon(5, 10, square, 4), 1);  // pz up to the larger end
    EXPECT_EQ(PointInPolygon(5, 0, square, 4), 0);   // pz must be beyond the smaller
    EXPECT_EQ(PointInPolygon(11, 5, square, 4), 0);
    EXPECT_EQ(PointInPolygon(5, 5, nullptr, 0), 0);
}

// The topography is looked for again when the model says an object of it
// came or went: added, taken out and put back, disposed of, or made one in
// place (the tools reset the grid then).
TEST_F(TerrainTest, TheTerrainKnowsOfTopographyComingAndGoing) {
    ResetTerrainGrid();
    EXPECT_FALSE(HasTopography());
    ObjectRecord* hill = Make(OBJ_TOPOGRAPHY, {{0, 0}, {50, 0}, {50, 50}}, first, 1);
    EXPECT_TRUE(HasTopography());
    UnlinkObject(hill);
    EXPECT_FALSE(HasTopography());
    AddObjectToLayer(hill, second);
    EXPECT_TRUE(HasTopography());
    DisposeObject(hill);
    EXPECT_FALSE(HasTopography());
    ObjectRecord* area = Make(OBJ_FILL, {{0, 0}, {50, 0}, {50, 50}}, first, 1);
    EXPECT_FALSE(HasTopography());
    area->kind = OBJ_TOPOGRAPHY;
    ResetTerrainGrid();
    EXPECT_TRUE(HasTopography());
}

TEST_F(TerrainTest, WithoutTopographyThereIsNoTerrain) {
    ResetTerrainGrid();
    EXPECT_FALSE(HasTopography());
    EXPECT_EQ(gHasTopography, 0);
}

}  // namespace
