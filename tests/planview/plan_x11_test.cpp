// The plan of the real program under Xvfb with real X input: what a dialog
// or a menu closed with a held ESCAPE uncovers is drawn again whole; Ctrl+Z
// right after a Pointer move takes the move back, in the model and on the
// plan, every time.
#include <gtest/gtest.h>

#include "tests/support/x11_program.h"

using namespace x11test;

namespace {

// Places on the 1024 by 768 display: the Wall and Pointer tools, the View
// menu and its "3D Final Quality" item.
constexpr Pt kWallButton{38, 52};
constexpr Pt kPointerButton{10, 76};
constexpr Pt kViewMenu{189, 27};
constexpr Pt kFinalQualityItem{250, 131};

constexpr unsigned long kWall = 0xFFFFFF;  // a wall's band in the plan
constexpr unsigned long kFace = 0xC0C0C0;  // dialogs and menus

constexpr unsigned long kInk = 0xFFFFFF ^ 0x0068A0;  // an outline over the plan

class PlanOnX11 : public DesignProgramOnX11 {
protected:
    // A pixel of the colour within 2 pixels of p.
    bool Present(Pt p, unsigned long colour) const {
        return x_.Count({p.first - 2, p.second - 2, p.first + 3, p.second + 3}, colour) > 0;
    }
    // The same, waiting for it up to a deadline.
    bool Shows(Pt p, unsigned long colour) const {
        return Eventually([&] { return Present(p, colour); });
    }
    // Gone from there, waiting for it up to a deadline.
    bool Leaves(Pt p, unsigned long colour) const {
        return Eventually([&] { return !Present(p, colour); });
    }
    // How many shown windows the program has: its frame, and the menus and
    // dialogs open over it.
    size_t Shown() const { return x_.ProgramWindows("V!DECK").size(); }
    // ESCAPE pressed and held a while, as a hand does (the server repeats
    // it meanwhile), then let go.
    void HoldEscape() const { Run({"keydown", "Escape", "sleep", "0.5", "keyup", "Escape"}); }
    // A wall drawn with the Wall tool, then back to the Pointer.
    void DrawWall(Pt a, Pt b) const {
        Click(kWallButton);
        Drag(a, b);
        Click(kPointerButton);
    }
};

TEST_F(PlanOnX11, ADialogClosedWithAHeldEscapeLeavesThePlanDrawn) {
    // A wall across the middle of the plan, where the dialog comes.
    DrawWall({200, 380}, {820, 380});
    ASSERT_TRUE(Shows({250, 380}, kWall));
    // A double click on the wall: two clicks 80 ms apart.
    Run({"mousemove", "250", "380", "click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(Shows({512, 380}, kFace)) << "no Custom Wall dialog over the wall";
    ASSERT_TRUE(Eventually([&] { return x_.Focus() != win_ && Shown() == 2; }))
        << "the dialog does not hold the keys";
    HoldEscape();
    EXPECT_TRUE(Leaves({512, 380}, kFace)) << "the dialog stayed";
    EXPECT_TRUE(Shows({250, 380}, kWall)) << "the wall left of the dialog";
    EXPECT_TRUE(Shows({512, 380}, kWall)) << "the wall the dialog covered";
    EXPECT_TRUE(Shows({790, 380}, kWall)) << "the wall right of the dialog";
    Save(PLAN_X11_SHOT_DIR, "plan_x11_dialog_escape");
}

TEST_F(PlanOnX11, MenusClosedWithAHeldEscapeLeaveThePlanDrawn) {
    // A wall under the View menu and its "3D Final Quality" pop-up, which
    // opens once the pointer has rested on its item.
    DrawWall({120, 150}, {700, 150});
    ASSERT_TRUE(Shows({450, 150}, kWall));
    Click(kViewMenu);
    ASSERT_TRUE(Eventually([&] { return Shown() == 2; })) << "no View menu";
    Run(MoveTo(kFinalQualityItem));
    ASSERT_TRUE(Eventually([&] { return Shown() == 3; })) << "no pop-up";
    ASSERT_TRUE(Shows({250, 150}, kFace)) << "no View menu over the wall";
    ASSERT_TRUE(Shows({450, 150}, kFace)) << "no pop-up over the wall";
    HoldEscape();  // the pop-up
    EXPECT_TRUE(Eventually([&] { return Shown() < 3; })) << "the pop-up stayed";
    HoldEscape();  // the View menu
    EXPECT_TRUE(Leaves({250, 150}, kFace)) << "the View menu stayed";
    EXPECT_TRUE(Shows({250, 150}, kWall)) << "the wall under the View menu";
    EXPECT_TRUE(Shows({450, 150}, kWall)) << "the wall under the pop-up";
    Save(PLAN_X11_SHOT_DIR, "plan_x11_menu_escape");
}

TEST_F(PlanOnX11, CtrlZRightAfterAPointerMoveTakesItBackEveryTime) {
    DrawWall({300, 300}, {700, 300});
    Click({500, 300});  // the Pointer selects the wall
    ASSERT_TRUE(Shows({500, 300}, kWall));
    // A drag of the wall down by 60, let go once its outline shows there
    // (the release takes the last place the drag saw), and what follows as
    // soon as the button is up. Each press is 10 pixels beside the one
    // before: two presses at one place within the double-click time, which
    // the layer counts from when it reads them, would open the wall's
    // properties instead.
    auto moveDown = [this](int x, std::vector<std::string> then) {
        auto press = MoveTo({x, 300});
        Append(press, {"mousedown", "1"});
        Run(press);
        std::vector<std::string> moves;
        for (int y : {305, 330, 360}) {
            Append(moves, MoveTo({x, y}));
            Append(moves, {"sleep", "0.05"});
        }
        EXPECT_TRUE(x_.Changes({x - 6, 354, x + 7, 367}, [&] { Run(moves); }))
            << "the wall's outline did not follow the pointer";
        std::vector<std::string> release{"mouseup", "1"};
        Append(release, then);
        Run(release);
    };
    moveDown(495, {});
    ASSERT_TRUE(Shows({500, 360}, kWall)) << "the drag did not move the wall";
    Run({"key", "ctrl+z"});
    ASSERT_TRUE(Shows({500, 300}, kWall));
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE("try " + std::to_string(i + 1));
        moveDown(i % 2 ? 495 : 505, {"key", "ctrl+z"});
        // Done: the outline gone, the wall back where it was.
        Eventually([&] {
            return Present({500, 300}, kWall) && !Present({500, 360}, kWall) &&
                   !Present({500, 360}, kInk);
        });
        EXPECT_TRUE(Shows({500, 300}, kWall)) << "the wall is not back on the plan";
        EXPECT_FALSE(Present({500, 360}, kWall)) << "the plan still shows the wall moved";
    }
    Save(PLAN_X11_SHOT_DIR, "plan_x11_move_undone");
}

}  // namespace
