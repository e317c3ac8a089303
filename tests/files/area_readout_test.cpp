// Square footage from the plan's commands in the real program: the readout
// pane shows the measured area, and a button held down cancels it.
#include "model/settings.h"
#include "resources/command_ids.h"
#include "tests/files/exchange_fixture.h"

namespace {

class AreaReadout : public ExchangeUi {};

TEST_F(AreaReadout, AFillRegionShowsItsSquareFeetAndAHeldButtonCancels) {
    // 480 plan points are 240 inches at the plan scale of 36: 400 square
    // feet, of which the scratch surface's 133 by 133 pixels count 398.
    ObjectRecord* fill = Make(OBJ_FILL, {{0, 0}, {480, 0}, {480, 480}, {0, 480}}, 1);
    Command(CMD_AREA_FILL, reinterpret_cast<LPARAM>(fill));
    EXPECT_TRUE(PaneShows("Fill Region: 398 sq.ft. (\xB1)"));
    // With the left button held the count stops: no area is shown.
    S().Press(5, 5);
    Command(CMD_AREA_FILL, reinterpret_cast<LPARAM>(fill));
    S().Release(5, 5);
    S().Run();
    EXPECT_TRUE(PaneShows("")) << "the length readout of 0, which shows nothing";
}

TEST_F(AreaReadout, AFloorCoveringOnASmallLotShowsItsSquareFeetToTheFoot) {
    // On a 40-foot lot the scratch surface's 1000 pixels are 25 to the foot:
    // 240 by 240 inches are 500 by 500 pixels, 400 square feet.
    Do([] {
        DesignSettings* s = gCurrentDocument->settings;
        SetSettingF32(s, DS_LOT_TOP, 0);
        SetSettingF32(s, DS_LOT_LEFT, 0);
        SetSettingF32(s, DS_LOT_BOTTOM, 960);
        SetSettingF32(s, DS_LOT_RIGHT, 960);
    });
    ObjectRecord* floor = Make(OBJ_FLOORING, {{0, 0}, {480, 0}, {480, 480}, {0, 480}}, 1);
    Command(CMD_AREA_FLOOR, reinterpret_cast<LPARAM>(floor));
    EXPECT_TRUE(PaneShows("Floor/Ground: 400 sq.ft. (\xB1)"));
    // An outline that encloses nothing measures 0, and says so.
    ObjectRecord* flat = Make(OBJ_FLOORING, {{0, 600}, {480, 600}, {0, 600}}, 1);
    Command(CMD_AREA_FLOOR, reinterpret_cast<LPARAM>(flat));
    EXPECT_TRUE(PaneShows("Floor/Ground: 0 sq.ft. (\xB1)"));
}

}  // namespace
