// "Custom Wall" as the Options menu and the plan's double clicks open it.
#include "dialogs/dialogs.h"
#include "model/settings.h"
#include "model/units.h"
#include "palettes/palettes.h"
#include "resources/command_ids.h"
#include "tests/dialogs/dialog_ui.h"

namespace {

class CustomWall : public DialogUi {};

TEST_F(CustomWall, AWallOfAnOddThicknessOpensAsCustomAndKeepsIt) {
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
    EXPECT_EQ(gToolStyle[0], 1000u);
    // The wall tool's defaults are back as they were.
    EXPECT_FLOAT_EQ(Get(Settings(), DS_WALL_THICKNESS), 4.0f);
    EXPECT_EQ(Get(Settings(), DS_WALL_THICKNESS_BUTTON), 9);
}

TEST_F(CustomWall, AThicknessButtonSetsTheWallAndAStudSpacingBelowSixBecomesSixteen) {
    ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}});
    wall->params[1] = 4.0f;
    Repaint();
    DoubleClick(ScreenOf(150, 0));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Checked(9));  // 4 inches
    EXPECT_EQ(Text(43), "4.00\"");
    ClickItem(12);  // 10 inches
    Enter();
    EXPECT_FLOAT_EQ(wall->size, 10.0f);
    EXPECT_FLOAT_EQ(wall->params[1], 16.0f);
    EXPECT_EQ(gToolStyle[0], 5u);
}

// The buttons' thicknesses and the stud spacing's limit are inches, in a
// design of any unit: in metres a wall 4 inches thick checks the 4" button,
// the 10" button makes it 0.254 m, and a spacing of 16 inches (0.4064 m)
// stays while one of 0.1 m (below 6 inches) becomes 16 inches.
TEST_F(CustomWall, TheButtonsAndTheStudSpacingAreInchesInADesignOfAnyUnit) {
    Set(Settings(), DS_UNIT_CODE, UNIT_METERS);
    ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}});
    wall->size = InchesToMeters(4.0f);
    wall->params[1] = 0.4064f;
    Repaint();
    DoubleClick(ScreenOf(150, 0));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Checked(9));
    ClickItem(12);  // 10 inches
    Enter();
    EXPECT_EQ(wall->size, InchesToMeters(10.0f));
    EXPECT_EQ(wall->params[1], 0.4064f);
    EXPECT_EQ(gToolStyle[0], 5u);
    wall->params[1] = 0.1f;
    DoubleClick(ScreenOf(150, 0));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Checked(12));
    Enter();
    EXPECT_EQ(wall->params[1], InchesToMeters(16.0f));
}

// The keyboard starts on the checked thickness; tabbing passes over the
// texture buttons beyond the dialog's edge, which no one could see focused.
TEST_F(CustomWall, TheKeysStartOnTheCheckedThicknessAndTabOnlyToWhatIsSeen) {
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
    Key(VK_TAB);
    Key(VK_RIGHT);  // back on 4 inches: 6 inches
    Enter();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FLOAT_EQ(Get(Settings(), DS_WALL_THICKNESS), 6.0f);
    EXPECT_EQ(gToolStyle[0], 3u);
}

TEST_F(CustomWall, AutomaticFlooringChangesAtOnceAndCancelStillSetsTheSlot) {
    gToolStyle[0] = 3;
    Command(CMD_CUSTOM_WALL);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Checked(15));
    ClickItem(15);
    Fill(5, "9");
    ClickItem(14);
    Escape();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(gAutoFlooring, 0);
    EXPECT_EQ(gToolStyle[0], 2u);  // from the unchanged 4 inches
    EXPECT_FLOAT_EQ(Get(Settings(), DS_WALL_CUSTOM_THICKNESS), 5.0f);
    gAutoFlooring = 1;
}

TEST_F(CustomWall, CustomThicknessTypedInFeetAndInches) {
    Command(CMD_CUSTOM_WALL);
    ClickItem(14);
    Fill(5, "1'-2\"");
    Enter();
    EXPECT_FLOAT_EQ(Get(Settings(), DS_WALL_THICKNESS), 14.0f);
    EXPECT_FLOAT_EQ(Get(Settings(), DS_WALL_CUSTOM_THICKNESS), 14.0f);
    EXPECT_EQ(Get(Settings(), DS_WALL_THICKNESS_BUTTON), 14);
    EXPECT_EQ(gToolStyle[0], 1000u);
}

}  // namespace
