// Square footage from the plan's commands in the real program: the readout
// pane shows the measured area, and a button held down cancels it.
#include "shell/command_ids.h"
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

}  // namespace
