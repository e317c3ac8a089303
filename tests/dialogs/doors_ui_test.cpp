// "Custom Door" as the Options menu and the plan's double clicks open it.
#include "dialogs/dialogs.h"
#include "model/objects.h"
#include "model/settings.h"
#include "model/units.h"
#include "palettes/palettes.h"
#include "resources/command_ids.h"
#include "tests/dialogs/dialog_ui.h"

namespace {

class CustomDoor : public DialogUi {};

// Type 500 is checked at the start; picking 503 fills the three size fields, and Enter carries
// them to the settings and the tool's slot.
TEST_F(CustomDoor, GarageDoorLoadsItsSizes) {
    Command(CMD_CUSTOM_DOOR);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Checked(500));
    EXPECT_FALSE(Shown(85));
    ClickItem(503);
    EXPECT_EQ(Text(23), "72.00\"");
    EXPECT_EQ(Text(24), "80.00\"");
    EXPECT_EQ(Text(25), "4.00\"");
    // The swing controls belong to one door being edited.
    EXPECT_FALSE(Shown(85));
    Enter();
    EXPECT_EQ(Get(Settings(), DS_DOOR_TYPE), 503);
    EXPECT_FLOAT_EQ(Get(Settings(), DS_DOOR_WIDTH), 72.0f);
    EXPECT_FLOAT_EQ(Get(Settings(), DS_DOOR_TRIM_WIDTH), 4.0f);
    EXPECT_EQ(gToolStyle[2], 9u);
}

// The sizes of each type are inches, in a design of any unit.
TEST_F(CustomDoor, TheTypesSizesAreInchesInADesignInMetres) {
    // The unit is set before the dialog opens. The fields still read in inches, while Enter stores
    // metres: 72 inches become about 1.83.
    Set(Settings(), DS_UNIT_CODE, UNIT_METERS);
    Command(CMD_CUSTOM_DOOR);
    ASSERT_NE(Dialog(), nullptr);
    ClickItem(502);
    EXPECT_EQ(Text(23), "72.00\"");
    EXPECT_EQ(Text(25), "2.00\"");
    Enter();
    EXPECT_EQ(Get(Settings(), DS_DOOR_WIDTH), InchesToMeters(72.0f));
    EXPECT_EQ(Get(Settings(), DS_DOOR_HEIGHT), InchesToMeters(80.0f));
    EXPECT_EQ(Get(Settings(), DS_DOOR_TRIM_WIDTH), InchesToMeters(2.0f));
}

TEST_F(CustomDoor, AWidthInFeetAndInchesIsTakenInInches) {
    Command(CMD_CUSTOM_DOOR);
    // Three feet and no inches: 3 * 12 + 0 = 36.
    Fill(23, "3-0");
    Enter();
    EXPECT_FLOAT_EQ(Get(Settings(), DS_DOOR_WIDTH), 36.0f);
}

TEST_F(CustomDoor, AHingedDoorShowsItsSwingAndTakesANewOne) {
    ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}});
    ObjectRecord* door = MakeOpening(OBJ_DOOR, wall, 0);
    OpeningInfo* info = GetOpeningInfo(door);
    info->style = 501;
    info->trimWidth = 3.0f;
    // The record keeps radians, here 3 degrees, yet the field is expected to read 45, the value
    // SetUp gives gDoorSwingAngle.
    info->swingAngle = float(3.0 * 0.017453292519943295);
    info->hingeAtFirst = 1;
    Repaint();
    DoubleClick(ScreenOf(150, 0));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Checked(501));
    for (int id : {101, 84, 85, 3000}) EXPECT_TRUE(Shown(id)) << id;
    EXPECT_EQ(Text(85), "45");
    // The opening is 40 points wide: 20 inches, less the two trims.
    EXPECT_EQ(Text(23), "14.00\"");
    // Typed in degrees: the door's record gets about 2.094 radians, while gDoorSwingAngle keeps
    // the plain 120.
    Fill(85, "120");
    ClickItem(3000);
    Enter();
    EXPECT_NEAR(info->swingAngle, 120.0 * 0.017453292519943295, 1e-6);
    EXPECT_EQ(info->swingSide, 4);
    EXPECT_EQ(info->hingeAtFirst, 0);
    EXPECT_FLOAT_EQ(gDoorSwingAngle, 120.0f);
    // The tool's door stays the cased opening.
    EXPECT_EQ(Get(Settings(), DS_DOOR_TYPE), 500);
}

TEST_F(CustomDoor, ADoorTallerThanItsWallStopsBelowItsTop) {
    ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}});
    ObjectRecord* door = MakeOpening(OBJ_DOOR, wall, 0);
    OpeningInfo* info = GetOpeningInfo(door);
    info->style = 500;
    Repaint();
    DoubleClick(ScreenOf(150, 0));
    Fill(24, "200");
    Enter();
    // At two points to the inch the wall's 96 inches are 192 points, so the typed 200 inches (400
    // points) end at 186, 6 points below the top.
    EXPECT_FLOAT_EQ(info->height, UnitsToPoints(96.0f, Settings(), 0) - 6.0f);
    ASSERT_EQ(wall->firstChild, door);  // it still fits the wall
}

TEST_F(CustomDoor, CancelStillSetsTheToolsSlot) {
    // Starts from a value other than the expected 1, so that the check proves the slot was written
    // even though Escape ended the dialog.
    gToolStyle[2] = 4;
    Command(CMD_CUSTOM_DOOR);
    Escape();
    EXPECT_EQ(gToolStyle[2], 1u);
}

}  // namespace
