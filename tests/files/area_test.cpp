// Area measurement on the scratch surface: rooms of walls in every unit,
// overlaps counted once, curves followed or not, a lot without width, and a
// mouse button that cancels.
#include <cmath>

#include "files_fixture.h"

namespace {

class Area : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        CreateScratchDC();
        ASSERT_NE(gScratchDC, nullptr);
    }
    void TearDown() override {
        FreeScratchDC();
        FilesTest::TearDown();
    }
    // A closed square of the side (plan points) with its corner at (x, z).
    ObjectRecord* Square(int16_t kind, float x, float z, float side) {
        return Make(kind, {{x, z}, {x + side, z}, {x + side, z + side}, {x, z + side}}, Floor(0),
                    1);
    }
    // One scratch pixel along each side of a square room of the side in
    // inches, in square feet: the accuracy of a count on the default lot.
    static float PixelRing(float sideInches) {
        const float pixelInches = 3600.0f / 1000.0f * 36.0f / 72.0f;
        return 4.0f * sideInches * pixelInches / 144.0f;
    }
};

TEST_F(Area, ASquareRoomOfWallsIsFourHundredSquareFeetInEveryUnit) {
    // 240 inches are 480 plan points at the default plan scale of 36.
    Square(OBJ_WALL, -200, -100, 480);
    Make(OBJ_LINE, {{-200, -100}, {280, 380}}, Floor(0));  // another kind: not measured
    for (int16_t unit : {1, 2, 8}) {
        SCOPED_TRACE(unit);
        SetSettingU16(doc->settings, DS_UNIT_CODE, uint16_t(unit));
        EXPECT_NEAR(MeasureTypeArea(Floor(0), OBJ_WALL, true), 400.0f, PixelRing(240));
    }
    EXPECT_EQ(MeasureTypeArea(Floor(1), OBJ_WALL, true), 0.0f);  // nothing of the kind
}

TEST_F(Area, OverlappingObjectsCountTheirOverlapOnce) {
    Square(OBJ_FILL, 0, 0, 480);
    Square(OBJ_FILL, 240, 0, 480);
    EXPECT_NEAR(MeasureTypeArea(Floor(0), OBJ_FILL, true), 600.0f, PixelRing(360));
    // Without clearing, what was filled before counts too.
    Square(OBJ_WALL, -1000, -1000, 480);
    EXPECT_NEAR(MeasureTypeArea(Floor(0), OBJ_WALL, false), 1000.0f,
                PixelRing(360) + PixelRing(240));
}

TEST_F(Area, ACurvedRegionFollowsItsCurveWhileAWallKeepsToItsSides) {
    ObjectRecord* region = Square(OBJ_FILL, 0, 0, 480);
    ObjectRecord* wall = Square(OBJ_WALL, 0, 0, 480);
    for (ObjectRecord* o : {region, wall}) ComputeCurveHandles(o);
    ASSERT_NE(region->firstVertex->outTangent[0], 0.0f);
    const float curved = MeasureObjectArea(region);
    EXPECT_GT(curved, 400.0f + 4 * PixelRing(240));  // the curve bulges past the corners' square
    EXPECT_LT(curved, 400.0f * 3.14159f / 2.0f);     // and stays inside their circle
    EXPECT_NEAR(MeasureTypeArea(Floor(0), OBJ_WALL, true), 400.0f, PixelRing(240));
    // An outline of two points fills nothing.
    ObjectRecord* line = Make(OBJ_LINE, {{0, 0}, {300, 0}}, Floor(1));
    EXPECT_EQ(MeasureObjectArea(line), 0.0f);
}

TEST_F(Area, ALotWithoutWidthMeasuresNothing) {
    ObjectRecord* room = Square(OBJ_WALL, 0, 0, 480);
    SetSettingF32(doc->settings, DS_LOT_RIGHT, GetSettingF32(doc->settings, DS_LOT_LEFT));
    EXPECT_EQ(MeasureTypeArea(Floor(0), OBJ_WALL, true), 0.0f);
    EXPECT_EQ(MeasureObjectArea(room), 0.0f);
}

TEST_F(Area, AMouseButtonDownCancelsUnlessTheHandOffTurnedThatOff) {
    ObjectRecord* room = Square(OBJ_FILL, 0, 0, 480);
    session.Press(10, 10);
    EXPECT_EQ(MeasureObjectArea(room), -1.0f);
    EXPECT_EQ(MeasureTypeArea(Floor(0), OBJ_FILL, true), -1.0f);
    // Held while only the count polls (the object was drawn before).
    ClearScratchDC();
    DrawObjectPolygon(room, 1000.0f / 3600.0f);
    EXPECT_EQ(CountAreaPixels(1000.0f / 3600.0f), -1.0f);
    gAreaCancelEnabled = 0;
    EXPECT_NEAR(MeasureObjectArea(room), 400.0f, PixelRing(240));
    gAreaCancelEnabled = 1;
    session.Release(10, 10);
    EXPECT_NEAR(MeasureObjectArea(room), 400.0f, PixelRing(240));
}

}  // namespace
