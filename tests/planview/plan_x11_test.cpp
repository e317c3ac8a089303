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

class PlanOnX11 : public DesignProgramOnX11 {
protected:
    // A pixel of the colour within 2 pixels of p, waiting a moment for it.
    bool Shows(Pt p, unsigned long colour) const {
        for (int i = 0; i < 40; ++i) {
            if (x_.Count({p.first - 2, p.second - 2, p.first + 3, p.second + 3}, colour) > 0)
                return true;
            std::this_thread::sleep_for(25ms);
        }
        return false;
    }
    // ESCAPE pressed and held a while, as a hand does, then let go.
    void HoldEscape() const {
        Run({"keydown", "Escape", "sleep", "0.5", "keyup", "Escape", "sleep", "0.4"});
    }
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
    Run({"mousemove", "250", "380", "sleep", "0.2", "click", "--repeat", "2", "--delay", "80", "1",
         "sleep", "0.8"});
    ASSERT_TRUE(Shows({512, 380}, kFace)) << "no Custom Wall dialog over the wall";
    HoldEscape();
    EXPECT_FALSE(Shows({512, 380}, kFace)) << "the dialog stayed";
    EXPECT_TRUE(Shows({250, 380}, kWall)) << "the wall left of the dialog";
    EXPECT_TRUE(Shows({512, 380}, kWall)) << "the wall the dialog covered";
    EXPECT_TRUE(Shows({790, 380}, kWall)) << "the wall right of the dialog";
    Save(PLAN_X11_SHOT_DIR, "plan_x11_dialog_escape");
}

TEST_F(PlanOnX11, MenusClosedWithAHeldEscapeLeaveThePlanDrawn) {
    // A wall under the View menu and its "3D Final Quality" pop-up.
    DrawWall({120, 150}, {700, 150});
    ASSERT_TRUE(Shows({450, 150}, kWall));
    Click(kViewMenu);
    Run({"mousemove", std::to_string(kFinalQualityItem.first),
         std::to_string(kFinalQualityItem.second), "sleep", "0.6"});
    ASSERT_TRUE(Shows({250, 150}, kFace)) << "no View menu over the wall";
    ASSERT_TRUE(Shows({450, 150}, kFace)) << "no pop-up over the wall";
    HoldEscape();  // the pop-up
    HoldEscape();  // the View menu
    EXPECT_FALSE(Shows({250, 150}, kFace)) << "the View menu stayed";
    EXPECT_TRUE(Shows({250, 150}, kWall)) << "the wall under the View menu";
    EXPECT_TRUE(Shows({450, 150}, kWall)) << "the wall under the pop-up";
    Save(PLAN_X11_SHOT_DIR, "plan_x11_menu_escape");
}

TEST_F(PlanOnX11, CtrlZRightAfterAPointerMoveTakesItBackEveryTime) {
    DrawWall({300, 300}, {700, 300});
    Click({500, 300});  // the Pointer selects the wall
    ASSERT_TRUE(Shows({500, 300}, kWall));
    // A drag of the wall down by 60, and what follows as soon as the button
    // is up.
    auto moveDown = [this](std::vector<std::string> then) {
        auto args = MoveTo({500, 300});
        Append(args, {"sleep", "0.3", "mousedown", "1", "sleep", "0.3"});
        for (int y : {305, 330, 360}) {
            Append(args, MoveTo({500, y}));
            Append(args, {"sleep", "0.05"});
        }
        Append(args, {"mouseup", "1"});
        Append(args, then);
        Run(args);
    };
    moveDown({"sleep", "0.8"});
    ASSERT_TRUE(Shows({500, 360}, kWall)) << "the drag did not move the wall";
    Run({"key", "ctrl+z", "sleep", "0.8"});
    ASSERT_TRUE(Shows({500, 300}, kWall));
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE("try " + std::to_string(i + 1));
        moveDown({"key", "ctrl+z", "sleep", "0.8"});
        EXPECT_TRUE(Shows({500, 300}, kWall)) << "the wall is not back on the plan";
        EXPECT_FALSE(Shows({500, 360}, kWall)) << "the plan still shows the wall moved";
    }
    Save(PLAN_X11_SHOT_DIR, "plan_x11_move_undone");
}

}  // namespace
