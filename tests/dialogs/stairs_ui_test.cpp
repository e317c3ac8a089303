// "Custom Staircase" from the Options menu and the plan's double clicks.
#include "model/settings.h"
#include "tests/dialogs/dialog_ui.h"

namespace {

// Checks that a double-clicked staircase shows its own lengths and handrails, takes the edited
// ones, and leaves the tool's settings alone.
class CustomStaircase : public DialogUi {};

TEST_F(CustomStaircase, AStaircaseTakesItsFourLengthsAndHandrails) {
    ObjectRecord* stair = Make(OBJ_STAIRS, {{0, 0}, {200, 0}});
    stair->params[0] = 48.0f;
    stair->params[1] = 7.0f;
    stair->params[2] = 10.0f;
    stair->params[3] = 36.0f;
    stair->paramFlags[0] = 1;
    stair->paramFlags[1] = 0;
    Repaint();
    DoubleClick(ScreenOf(100, 0));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(4), "7.00\"");
    EXPECT_TRUE(Checked(7));
    EXPECT_FALSE(Checked(8));
    // "3-6" means 3 feet 6 inches, 42 in params[0]; field 4 goes to params[1].
    Fill(3, "3-6");
    Fill(4, "6.5");
    ClickItem(7);
    // Each click toggles its box, so the two handrail flags trade values.
    ClickItem(8);
    Enter();
    EXPECT_FLOAT_EQ(stair->params[0], 42.0f);
    EXPECT_FLOAT_EQ(stair->params[1], 6.5f);
    EXPECT_EQ(stair->paramFlags[0], 0u);
    EXPECT_EQ(stair->paramFlags[1], 1u);
    // The stairs tool keeps its defaults.
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_STAIR_WIDTH), 48.0f);
    EXPECT_EQ(GetSettingU8(Settings(), DS_STAIR_HANDRAIL_RIGHT), 1);
}

}  // namespace
