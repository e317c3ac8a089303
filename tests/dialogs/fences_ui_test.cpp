// "Custom Fence" and "Custom Gate" from the Options menu and the plan's
// double clicks.
#include "model/settings.h"
#include "model/tool_defaults.h"
#include "palettes/palettes.h"
#include "resources/command_ids.h"
#include "tests/dialogs/dialog_ui.h"

namespace {

class FencesGates : public DialogUi {};

TEST_F(FencesGates, CustomFenceOnARanchFenceOpensWithRanch) {
    ObjectRecord* fence = Make(OBJ_FENCE, {{0, 0}, {300, 0}});
    fence->textureId = 701;
    Repaint();
    Menu(150, 0, 10000);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Checked(3002));
    ShotOf("custom_fence");
    Enter();
    EXPECT_EQ(fence->textureId, 701u);
    EXPECT_EQ(gFenceTexture, 1502u);
    EXPECT_EQ(gToolStyle[7], 4u);
    EXPECT_EQ(GetSettingU16(Settings(), DS_FENCE_STYLE), 701);
    // From the menu: another style for the tool, or nothing on Cancel.
    Command(CMD_CUSTOM_FENCE);
    ClickItem(3001);
    Escape();
    EXPECT_EQ(GetSettingU16(Settings(), DS_FENCE_STYLE), 701);
    Command(CMD_CUSTOM_FENCE);
    ClickItem(3000);
    Enter();
    EXPECT_EQ(GetSettingU16(Settings(), DS_FENCE_STYLE), 703);
    EXPECT_EQ(gFenceTexture, 1512u);
    EXPECT_EQ(gToolStyle[7], 1u);
}

TEST_F(FencesGates, AGateTakesItsWidthAndLeavesItsHeight) {
    Command(CMD_CUSTOM_GATE);
    EXPECT_EQ(Text(11), "36.00\"");
    Type("42");
    Enter();
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_GATE_WIDTH), 42.0f);
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_GATE_HEIGHT), 36.0f);
}

}  // namespace
