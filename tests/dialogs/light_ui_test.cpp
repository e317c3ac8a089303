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
    EXPECT_EQ(GetStored(s, DS_LIGHT_DIRECTION), 2u);
    EXPECT_FLOAT_EQ(Get(s, DS_LIGHT_X), -200.0f);
    EXPECT_FLOAT_EQ(Get(s, DS_LIGHT_DEPTH), 0.0f);
    EXPECT_FLOAT_EQ(gLightBrightness, 2.5f);
    EXPECT_NEAR(Get(s, DS_LIGHT_INTENSITY), 65535.0f * 0.39f, 0.5f);
}

// A bar left where it opened keeps the value it stands for, which its
// whole-number position only comes near: OK untouched changes nothing, and
// a bar moved and brought back keeps it too.
TEST_F(Lighting, BarsNotMovedKeepTheirValuesExactly) {
    DesignSettings* s = Settings();
    for (float gradient : {25000.0f, 12345.678f, 0.0f, 65535.0f, 60000.0f}) {
        SCOPED_TRACE(gradient);
        Set(s, DS_LIGHT_INTENSITY, gradient);
        gLightBrightness = 1.2f;
        Command(CMD_LIGHTING);
        ASSERT_NE(Dialog(), nullptr);
        Enter();
        EXPECT_EQ(Get(s, DS_LIGHT_INTENSITY), gradient);
        EXPECT_EQ(gLightBrightness, 1.2f);
    }
    Command(CMD_LIGHTING);
    ASSERT_NE(Dialog(), nullptr);
    for (int code : {SB_LINERIGHT, SB_LINELEFT})
        Do([this, code] {
            SendMessageA(Dialog(), WM_HSCROLL, MAKEWPARAM(code, 0),
                         reinterpret_cast<LPARAM>(Item(31)));
        });
    Enter();
    EXPECT_EQ(Get(s, DS_LIGHT_INTENSITY), 60000.0f);
    // A bar moved takes its position's value.
    Set(s, DS_LIGHT_INTENSITY, 25000.0f);
    Command(CMD_LIGHTING);
    Do([this] {
        SendMessageA(Dialog(), WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0),
                     reinterpret_cast<LPARAM>(Item(31)));
    });
    Enter();
    EXPECT_NEAR(Get(s, DS_LIGHT_INTENSITY), 65535.0f * 0.37f, 0.5f);
    EXPECT_EQ(gLightBrightness, 1.2f);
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
