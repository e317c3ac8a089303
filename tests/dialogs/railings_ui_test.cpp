// "Custom Railing" from the Options menu and the plan's double clicks.
#include "model/settings.h"
#include "tests/dialogs/dialog_ui.h"

namespace {

// Checks that one check box drives both post flags of a double-clicked railing, and that the edit
// leaves the tool's defaults alone.
class CustomRailing : public DialogUi {};

TEST_F(CustomRailing, ARailingsPostFlagsFollowTheCheckBox) {
    ObjectRecord* railing = Make(OBJ_RAILING, {{0, 0}, {200, 0}});
    railing->params[0] = 36.0f;
    railing->params[1] = 6.0f;
    railing->paramFlags[0] = 0;
    // The two flags start out different. The box shows the first one, and confirming without a
    // change brings the second into line with it.
    railing->paramFlags[1] = 1;
    Repaint();
    DoubleClick(ScreenOf(100, 0));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_FALSE(Checked(5));
    Enter();
    EXPECT_EQ(railing->paramFlags[0], 0u);
    EXPECT_EQ(railing->paramFlags[1], 0u);
    DoubleClick(ScreenOf(100, 0));
    ClickItem(5);
    Fill(4, "4");
    Enter();
    EXPECT_EQ(railing->paramFlags[0], 1u);
    EXPECT_EQ(railing->paramFlags[1], 1u);
    EXPECT_FLOAT_EQ(railing->params[1], 4.0f);
    EXPECT_EQ(GetSettingU8(Settings(), DS_RAILING_POSTS), 1);
    EXPECT_EQ(GetSettingU8(Settings(), DS_RAILING_OPTION), 1);
    // The railing now has a spacing of 4, the tool still 6.
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_RAILING_BALUSTER_SPACING), 6.0f);
}

}  // namespace
