// "Custom Pathway" from the Options menu and the plan's double clicks.
#include <string>

#include "model/settings.h"
#include "model/tool_defaults.h"
#include "resources/command_ids.h"
#include "tests/dialogs/dialog_ui.h"

namespace {

// Checks that a pathway width typed in the dialog becomes the tool's default when the menu opened
// it, but changes only the clicked pathway when a double click opened it.
class CustomPathway : public DialogUi {};

TEST_F(CustomPathway, APathWidthOfZeroIsRefusedAndTheDialogStaysOpen) {
    Command(CMD_CUSTOM_PATHWAY);
    HWND dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Text(11), "36.00\"");
    Type("0");
    Enter();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("The Path Width must be greater than zero."), std::string::npos);
    // An equal window handle proves that the refusal kept this dialog open instead of starting a
    // new one.
    EXPECT_EQ(Dialog(), dialog);
    Fill(11, "4-0");
    Enter();
    EXPECT_EQ(Dialog(), nullptr);
    // "4-0" is read as feet and inches, 4 x 12 + 0 = 48, and has to reach both the stored setting
    // and the global.
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_PATHWAY_WIDTH), 48.0f);
    EXPECT_FLOAT_EQ(gPathwayWidth, 48.0f);
}

TEST_F(CustomPathway, APathwayTakesItsWidthAndKeepsItsEdging) {
    ObjectRecord* path = Make(OBJ_PATHWAY, {{0, 0}, {300, 0}});
    path->size = 36.0f;
    path->variant = 2;
    Repaint();
    DoubleClick(ScreenOf(150, 0));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Checked(8));
    Type("60");
    Enter();
    EXPECT_FLOAT_EQ(path->size, 60.0f);
    EXPECT_EQ(path->variant, 2);
    EXPECT_EQ(path->color3, GetSettingRGB(Settings(), DS_FILL_COLOR));
    // The edit of one pathway leaves the tool's default alone.
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_PATHWAY_WIDTH), 36.0f);
}

}  // namespace
