// "Custom Wall", "Custom Door", "Custom Window" and "Custom Roof" as the
// Options menu, the style menus and the plan's double clicks open them.
#include <cmath>

#include "dialogs/dialogs.h"
#include "model/objects.h"
#include "model/program.h"
#include "model/settings.h"
#include "model/units.h"
#include "palettes/palettes.h"
#include "resources/template_ids.h"
#include "planview/tool_state.h"
#include "resources/command_ids.h"
#include "shell/style_menus.h"
#include "tests/dialogs/dialog_ui.h"

namespace {

// Opens the dialogs for real and drives them with clicks, keys and scroll messages, then reads
// back what was stored. A test that starts with Command edits the tool's defaults in Settings().
// One that starts with a double click edits the object hit, whose values are lent to the dialog
// while the tool's defaults survive; such an object is set up before Repaint, and the click comes
// after it. Enter stores the fields and Escape drops them, yet both write the tool's slot in
// gToolStyle: 0 for walls, 2 for doors, 4 for roofs, with 1000 standing for a custom size.
class WallsDoors : public DialogUi {};

TEST_F(WallsDoors, AWallOfAnOddThicknessOpensAsCustomAndKeepsIt) {
    ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}});
    wall->size = 5.0f;
    Repaint();
    DoubleClick(ScreenOf(150, 0));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Checked(14));
    EXPECT_EQ(Text(5), "5.00\"");
    Enter();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FLOAT_EQ(wall->size, 5.0f);
    // The slot follows the 5 inches lent by the wall, which match no button, although the default
    // thickness checked next is 4 again.
    EXPECT_EQ(gToolStyle[0], 1000u);
    // The wall tool's defaults are back as they were.
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_WALL_THICKNESS), 4.0f);
    EXPECT_EQ(GetSettingU16(Settings(), DS_WALL_THICKNESS_BUTTON), 9);
}

TEST_F(WallsDoors, AThicknessButtonSetsTheWallAndAStudSpacingBelowSixBecomesSixteen) {
    ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}});
    wall->params[1] = 4.0f;
    Repaint();
    DoubleClick(ScreenOf(150, 0));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Checked(9));  // 4 inches
    // The field shows the stored 4 inches as they are; the change to 16 is seen on the wall after
    // Enter.
    EXPECT_EQ(Text(43), "4.00\"");
    ClickItem(12);  // 10 inches
    Enter();
    EXPECT_FLOAT_EQ(wall->size, 10.0f);
    EXPECT_FLOAT_EQ(wall->params[1], 16.0f);
    // The slot is not the button's id: 4 inches give slot 2, 6 inches slot 3 and 10 inches slot 5.
    EXPECT_EQ(gToolStyle[0], 5u);
}

// The keyboard starts on the checked thickness; tabbing passes over the
// texture buttons beyond the dialog's edge, which no one could see focused.
TEST_F(WallsDoors, TheKeysStartOnTheCheckedThicknessAndTabOnlyToWhatIsSeen) {
    Command(CMD_CUSTOM_WALL);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(GetFocus(), Item(9));  // 4 inches
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), Item(5));
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), Item(15));
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), Item(IDOK));
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), Item(IDCANCEL));
    // Tab wraps from Cancel to the checked button of the thickness group, where an arrow key moves
    // the check along with the focus.
    Key(VK_TAB);
    Key(VK_RIGHT);  // back on 4 inches: 6 inches
    Enter();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_WALL_THICKNESS), 6.0f);
    EXPECT_EQ(gToolStyle[0], 3u);
}

TEST_F(WallsDoors, AutomaticFlooringChangesAtOnceAndCancelStillSetsTheSlot) {
    // A slot other than the expected 2, so that the check after Escape proves that cancelling
    // wrote it.
    gToolStyle[0] = 3;
    Command(CMD_CUSTOM_WALL);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Checked(15));
    ClickItem(15);
    Fill(5, "9");
    ClickItem(14);
    Escape();
    EXPECT_EQ(Dialog(), nullptr);
    // The click on the checkbox wrote this global directly, so Escape does not bring it back,
    // unlike the typed 9 inches.
    EXPECT_EQ(gAutoFlooring, 0);
    EXPECT_EQ(gToolStyle[0], 2u);  // from the unchanged 4 inches
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_WALL_CUSTOM_THICKNESS), 5.0f);
    // Puts back the value the checkbox showed at the start, since the global outlives the dialog.
    gAutoFlooring = 1;
}

TEST_F(WallsDoors, CustomThicknessTypedInFeetAndInches) {
    Command(CMD_CUSTOM_WALL);
    ClickItem(14);
    Fill(5, "1'-2\"");
    Enter();
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_WALL_THICKNESS), 14.0f);
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_WALL_CUSTOM_THICKNESS), 14.0f);
    // This is the id of the custom button, which only happens to equal the 14 inches typed.
    EXPECT_EQ(GetSettingU16(Settings(), DS_WALL_THICKNESS_BUTTON), 14);
    EXPECT_EQ(gToolStyle[0], 1000u);
}

TEST_F(WallsDoors, GarageDoorLoadsItsSizes) {
    Command(CMD_CUSTOM_DOOR);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Checked(500));
    EXPECT_FALSE(Shown(85));
    // Choosing the type fills the three size fields by itself; Enter then stores them without any
    // typing.
    ClickItem(503);
    EXPECT_EQ(Text(23), "72.00\"");
    EXPECT_EQ(Text(24), "80.00\"");
    EXPECT_EQ(Text(25), "4.00\"");
    // The swing controls belong to one door being edited.
    EXPECT_FALSE(Shown(85));
    Enter();
    EXPECT_EQ(GetSettingU16(Settings(), DS_DOOR_TYPE), 503);
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_DOOR_WIDTH), 72.0f);
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_DOOR_TRIM_WIDTH), 4.0f);
    EXPECT_EQ(gToolStyle[2], 9u);
}

TEST_F(WallsDoors, ANegativeWidthIsTakenAsItsSize) {
    Command(CMD_CUSTOM_DOOR);
    // Read as 3 feet 0 inches with the sign dropped: 3 * 12 + 0 = 36.
    Fill(23, "-3-0");
    Enter();
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_DOOR_WIDTH), 36.0f);
}

TEST_F(WallsDoors, AHingedDoorShowsItsSwingAndTakesANewOne) {
    ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}});
    ObjectRecord* door = MakeOpening(OBJ_DOOR, wall, 0);
    OpeningInfo* info = GetOpeningInfo(door);
    info->style = 501;
    info->trimWidth = 3.0f;
    // Three degrees, kept in radians. The angle field opens at 45 all the same, so a swing this
    // small is not shown as stored.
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
    Fill(85, "120");
    ClickItem(3000);
    Enter();
    EXPECT_NEAR(info->swingAngle, 120.0 * 0.017453292519943295, 1e-6);
    EXPECT_EQ(info->swingSide, 4);
    EXPECT_EQ(info->hingeAtFirst, 0);
    // The global keeps degrees, while the door's own angle is in radians.
    EXPECT_FLOAT_EQ(gDoorSwingAngle, 120.0f);
    // The tool's door stays the cased opening.
    EXPECT_EQ(GetSettingU16(Settings(), DS_DOOR_TYPE), 500);
}

TEST_F(WallsDoors, ADoorTallerThanItsWallStopsBelowItsTop) {
    ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}});
    ObjectRecord* door = MakeOpening(OBJ_DOOR, wall, 0);
    OpeningInfo* info = GetOpeningInfo(door);
    info->style = 500;
    Repaint();
    DoubleClick(ScreenOf(150, 0));
    Fill(24, "200");
    Enter();
    // At two points to the inch the wall is 192 points high, so the door ends at 186 points, or 93
    // inches, instead of the 200 typed.
    EXPECT_FLOAT_EQ(info->height, UnitsToPoints(96.0f, Settings(), 0) - 6.0f);
    ASSERT_EQ(wall->firstChild, door);  // it still fits the wall
}

TEST_F(WallsDoors, GrilleCountsStayWithinTheirBarsWhateverTheScroll) {
    Command(CMD_CUSTOM_WINDOW);
    HWND columns = Item(26), rows = Item(17);
    ASSERT_NE(columns, nullptr);
    RECT r;
    GetClientRect(columns, &r);
    // Six presses on the right arrow, then a thumb far beyond the end.
    POINT right = ScreenOfClient(columns, r.right - 3, r.bottom / 2);
    // The pauses keep the clicks apart as single presses. Six of them would pass the end, so the
    // position must stop at 4.
    for (int i = 0; i < 6; ++i) {
        S().Pause(1000);
        S().Click(right.x, right.y);
    }
    S().Run();
    EXPECT_EQ(GetScrollPos(columns, SB_CTL), 4);
    // A scroll bar control reports to its parent, so the message goes there with the bar's handle
    // in lParam. The dialog itself has to cut the 9 down to 4.
    Do([rows] {
        SendMessageA(GetParent(rows), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 9),
                     reinterpret_cast<LPARAM>(rows));
    });
    EXPECT_EQ(GetScrollPos(rows, SB_CTL), 4);
    // A page up moves by one, from 4 to 3, which is the row count stored below.
    Do([rows] {
        SendMessageA(GetParent(rows), WM_VSCROLL, MAKEWPARAM(SB_PAGEUP, 0),
                     reinterpret_cast<LPARAM>(rows));
    });
    ShotOf("window_grille");
    Enter();
    EXPECT_EQ(GetSettingU16(Settings(), DS_WINDOW_GRILLE1), 4);
    EXPECT_EQ(GetSettingU16(Settings(), DS_WINDOW_GRILLE2), 3);
}

TEST_F(WallsDoors, AWindowIsLentItsSizesWithoutTrimAndSill) {
    ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}});
    ObjectRecord* window = MakeOpening(OBJ_WINDOW, wall, 0);
    OpeningInfo* info = GetOpeningInfo(window);
    // Trim is in inches, but the next three are points, two to the inch. The width shown is
    // therefore 84 / 2 - 2 * 3 = 36.
    info->trimWidth = 3.0f;
    info->width = 84.0f;      // 42 inches: 36 and two trims
    info->height = 122.0f;    // 61 inches: 56, a trim and 2
    info->elevation = 44.0f;  // 22 inches: 24 less 2
    Repaint();
    DoubleClick(ScreenOf(150, 0));
    EXPECT_EQ(Text(23), "36.00\"");
    EXPECT_EQ(Text(24), "56.00\"");
    EXPECT_EQ(Text(25), "24.00\"");
    // A sill at 90 inches would put the window's bottom at (90 - 2) * 2 = 176 points, and 176 +
    // 122 is far above the 186 allowed.
    Fill(25, "90");
    Enter();
    // Lowered to fit under the wall: (96 * 2 - 6) - 122.
    EXPECT_FLOAT_EQ(info->elevation, 64.0f);
    // The untouched width survives the way back: (36 + 2 * 3) * 2 = 84.
    EXPECT_FLOAT_EQ(info->width, 84.0f);
}

TEST_F(WallsDoors, ARoofOfACustomPitchOpensWithIt) {
    ObjectRecord* roof = Make(OBJ_ROOF, {{0, 0}, {200, 0}, {200, 200}, {0, 200}}, 1);
    roof->size = 7.0f;
    Repaint();
    DoubleClick(ScreenOf(100, 0));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Checked(14));
    EXPECT_EQ(Text(5), "7.0");
    EXPECT_FALSE(Checked(25));
    ClickItem(25);
    ClickItem(11);  // 8:12
    Enter();
    EXPECT_FLOAT_EQ(roof->size, 8.0f);
    // Checkbox 25 is stored in the roof's variant, apart from its pitch.
    EXPECT_EQ(roof->variant, 1);
    EXPECT_EQ(gToolStyle[4], 3u);
    // The 8 went to the roof alone; the tool's default pitch is still 12.
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_ROOF_PITCH), 12.0f);
}

TEST_F(WallsDoors, CancelLeavesTheObjectButSetsTheToolsSlot) {
    ObjectRecord* roof = Make(OBJ_ROOF, {{0, 0}, {200, 0}, {200, 200}, {0, 200}}, 1);
    roof->size = 7.0f;
    gToolStyle[4] = 2;
    Repaint();
    DoubleClick(ScreenOf(100, 0));
    ClickItem(9);
    Escape();
    EXPECT_FLOAT_EQ(roof->size, 7.0f);
    EXPECT_EQ(gToolStyle[4], 1000u);  // from the pitch the roof lent
    // The same holds without an object: the slot is worked out from the unchanged door defaults,
    // so 4 becomes 1.
    gToolStyle[2] = 4;
    Command(CMD_CUSTOM_DOOR);
    Escape();
    EXPECT_EQ(gToolStyle[2], 1u);
}

TEST_F(WallsDoors, TheRoofStyleMenusCustomEntryOpensTheDialog) {
    Do([] { gPaletteTool = TOOL_ROOF; });
    // The answer is arranged before the menu opens, because a popup menu holds its caller until
    // something is chosen.
    AnswerMenu(1000);
    Do([] {
        RECT r;
        GetClientRect(gFrameWindow, &r);
        RECT label{r.right - 54, r.top + 29, r.right, r.top + 43};
        DoToolStyleMenu(&label);
    });
    ASSERT_NE(Dialog(), nullptr);
    Fill(5, "9.5");
    // Checking the custom button after typing keeps the typed 9.5, so the field and the button can
    // be set in either order.
    ClickItem(14);
    Enter();
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_ROOF_PITCH), 9.5f);
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_ROOF_CUSTOM_PITCH), 9.5f);
}

}  // namespace
