// The menu bar looked at by keyboard, then a tool picked with the mouse,
// under Xvfb with real X input: the click that ends the menu mode still
// picks the tool, and a drag on the plan draws with it.
#include <gtest/gtest.h>

#include "x11_program.h"

using namespace x11test;

namespace {

constexpr Pt kWallButton{38, 52};
constexpr Pt kPointerButton{10, 76};
// The "File" and "Edit" titles of the bar, inside their highlight.
constexpr RECT kFileTitle{26, 22, 42, 33};
constexpr RECT kEditTitle{52, 22, 72, 33};

constexpr unsigned long kLit = 0x000080;   // a selected title
constexpr unsigned long kWall = 0xFFFFFF;  // a wall's band in the plan

class MenuModeOnX11 : public DesignProgramOnX11 {
protected:
    bool Lit(const RECT& title) const { return x_.Count(title, kLit) > 40; }
    size_t Shown() const { return x_.ProgramWindows("V!DECK").size(); }
    bool WallAt(Pt p) const {
        return x_.Count({p.first - 2, p.second - 2, p.first + 3, p.second + 3}, kWall) > 0;
    }
};

TEST_F(MenuModeOnX11, TheClickThatEndsAMenuPicksTheToolAndTheDragDrawsAWall) {
    struct Opening {
        const char* name;
        std::vector<std::string> keys;  // none: the context menu of the first wall
        const RECT* lit;                // the title selected on the bar meanwhile, if any
        size_t shown;                   // the frame and the menus open
    };
    const Opening openings[] = {
        {"Alt+E, Escape", {"alt+e", "Escape"}, &kEditTitle, 1},
        // With the design window maximised, a lone Alt and F10 select its
        // system menu's icon, first on the bar: the arrow shows the mode.
        {"a lone Alt", {"alt", "Right"}, &kFileTitle, 1},
        {"F10", {"F10", "Right", "Right"}, &kEditTitle, 1},
        {"Alt+E, the drop-down open", {"alt+e"}, &kEditTitle, 2},
        {"the context menu of a wall", {}, nullptr, 2},
    };
    int y = 130;
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.name);
        if (o.keys.empty())
            x_.Xdotool({"mousemove", "400", "130", "click", "3"});
        else
            x_.Key(o.keys);
        ASSERT_TRUE(Eventually([&] { return (!o.lit || Lit(*o.lit)) && Shown() == o.shown; }))
            << "no menu mode";
        Click(kWallButton);
        EXPECT_TRUE(Eventually([&] { return (!o.lit || !Lit(*o.lit)) && Shown() == 1; }))
            << "the menu mode stayed";
        Drag({200, y}, {600, y});
        EXPECT_TRUE(Eventually([&] {
            return WallAt({400, y});
        })) << "no wall: the click did not pick the Wall tool";
        if (HasFailure()) Save(E2E_X11_SHOT_DIR, "x11_menu_mode_failed");
        Click(kPointerButton);
        y += 80;
    }
    Save(E2E_X11_SHOT_DIR, "x11_menu_mode_walls");
}

}  // namespace
