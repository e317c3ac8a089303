// "3D Lighting" from the Options menu.
#include <set>
#include <vector>

#include "model/settings.h"
#include "resources/command_ids.h"
#include "tests/dialogs/dialog_ui.h"
#include "view3d/view3d.h"

namespace {

class Lighting : public DialogUi {};

TEST_F(Lighting, LightingOpensWithTheDefaultsOfANewDesign) {
    Command(CMD_LIGHTING);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Checked(55));
    EXPECT_EQ(GetScrollPos(Item(15), SB_CTL), 35);
    EXPECT_EQ(GetScrollPos(Item(31), SB_CTL), 62);
    ShotOf("lighting");
    ClickItem(52);
    Do([this] {
        SendMessageA(Dialog(), WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 100),
                     reinterpret_cast<LPARAM>(Item(15)));
        SendMessageA(Dialog(), WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0),
                     reinterpret_cast<LPARAM>(Item(31)));
    });
    Enter();
    DesignSettings* s = Settings();
    EXPECT_EQ(GetSettingU32(s, DS_LIGHT_DIRECTION), 2u);
    EXPECT_FLOAT_EQ(GetSettingF32(s, DS_LIGHT_X), -200.0f);
    EXPECT_FLOAT_EQ(GetSettingF32(s, DS_LIGHT_DEPTH), 0.0f);
    EXPECT_FLOAT_EQ(gLightBrightness, 2.5f);
    EXPECT_NEAR(GetSettingF32(s, DS_LIGHT_INTENSITY), 65535.0f * 0.39f, 0.5f);
}

// Each bar is long enough that its thumb shows where it is: over the range
// of 1 to 100 the bar takes many different looks, not one thumb filling
// the whole track.
TEST_F(Lighting, TheLightingBarsShowTheirPositionOverTheWholeRange) {
    Command(CMD_LIGHTING);
    ASSERT_NE(Dialog(), nullptr);
    for (int id : {15, 31}) {
        HWND bar = Item(id);
        ASSERT_NE(bar, nullptr);
        RECT r;
        GetClientRect(bar, &r);
        std::set<std::vector<COLORREF>> looks;
        for (int pos = 1; pos <= 100; ++pos) {
            Do([bar, pos] {
                SetScrollPos(bar, SB_CTL, pos, TRUE);
                UpdateWindow(bar);
            });
            std::vector<COLORREF> row;
            for (int x = 0; x < r.right; ++x) row.push_back(ClientPixel(bar, x, r.bottom / 2));
            looks.insert(row);
        }
        EXPECT_GE(looks.size(), 60u) << "bar " << id;
    }
    ShotOf("lighting_bars");
    Escape();
}

}  // namespace
