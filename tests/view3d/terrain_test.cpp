// The terrain height grid of the 3D view, made anew when topography changes.
#include <cstdlib>

#include "model_fixture.h"
#include "view3d/view3d.h"

namespace {

using TerrainTest = ModelTest;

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

}  // namespace
