// "Custom Roof" as the Options menu, the style menu and the plan's double
// clicks open it.
#include "model/program.h"
#include "model/settings.h"
#include "palettes/palettes.h"
#include "planview/tool_state.h"
#include "resources/command_ids.h"
#include "shell/style_menus.h"
#include "tests/dialogs/dialog_ui.h"

namespace {

class CustomRoof : public DialogUi {};

TEST_F(CustomRoof, ARoofOfACustomPitchOpensWithIt) {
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
    EXPECT_EQ(roof->variant, 1);
    EXPECT_EQ(gToolStyle[4], 3u);
    EXPECT_FLOAT_EQ(Get(Settings(), DS_ROOF_PITCH), 12.0f);
}

TEST_F(CustomRoof, CancelLeavesTheRoofButSetsTheToolsSlot) {
    ObjectRecord* roof = Make(OBJ_ROOF, {{0, 0}, {200, 0}, {200, 200}, {0, 200}}, 1);
    roof->size = 7.0f;
    gToolStyle[4] = 2;
    Repaint();
    DoubleClick(ScreenOf(100, 0));
    ClickItem(9);
    Escape();
    EXPECT_FLOAT_EQ(roof->size, 7.0f);
    EXPECT_EQ(gToolStyle[4], 1000u);  // from the pitch the roof lent
}

// A pitch that is no number leaves the roof's dialog open and the roof as it
// was; a zero pitch (a flat roof) is taken.
TEST_F(CustomRoof, ARoofsPitchMustBeANumber) {
    ObjectRecord* roof = Make(OBJ_ROOF, {{0, 0}, {200, 0}, {200, 200}, {0, 200}}, 1);
    roof->size = 7.0f;
    Repaint();
    DoubleClick(ScreenOf(100, 0));
    ASSERT_NE(Dialog(), nullptr);
    Fill(5, "abc");
    Enter();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(GetFocus(), Item(5));
    Escape();
    EXPECT_FLOAT_EQ(roof->size, 7.0f);
    DoubleClick(ScreenOf(100, 0));
    Fill(5, "0");
    Enter();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FLOAT_EQ(roof->size, 0.0f);
}

TEST_F(CustomRoof, TheRoofStyleMenusCustomEntryOpensTheDialog) {
    Do([] { gPaletteTool = TOOL_ROOF; });
    AnswerMenu(1000);
    Do([] {
        RECT r;
        GetClientRect(gFrameWindow, &r);
        RECT label{r.right - 54, r.top + 29, r.right, r.top + 43};
        DoToolStyleMenu(&label);
    });
    ASSERT_NE(Dialog(), nullptr);
    Fill(5, "9.5");
    ClickItem(14);
    Enter();
    EXPECT_FLOAT_EQ(Get(Settings(), DS_ROOF_PITCH), 9.5f);
    EXPECT_FLOAT_EQ(Get(Settings(), DS_ROOF_CUSTOM_PITCH), 9.5f);
}

}  // namespace
