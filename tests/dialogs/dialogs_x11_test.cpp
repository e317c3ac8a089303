// The dialogs as a user meets them in the program under Xvfb, with real X
// keys and mouse from xdotool: the lot typed in feet and inches, a wall's
// thickness from a double click, a wider door for the door tool, a typed
// move of the selection; then every dialog the menus and the plan open, each
// kept as a picture to look at.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/x11_display.h"

using namespace x11test;

namespace {

constexpr unsigned long kPlan = 0x0068A0;
constexpr int kWidth = 1024, kHeight = 768;
constexpr int kCentreX = kWidth / 2, kCentreY = kHeight / 2;

using Pt = std::pair<int, int>;

class DialogsOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x_.Up()) << "Xvfb did not come up";
        win_ = x_.StartDesignProgramShowingPlan(program_, 500, 400, kPlan);
        ASSERT_NE(win_, 0u) << "the program or its design window did not appear";
        id_ = std::to_string(win_);
        // The plan at zoom 1: a pixel is a plan point, half an inch.
        Keys({"ctrl+e"});
    }
    void TearDown() override { Kill(program_); }

    void Run(std::vector<std::string> args) { x_.Xdotool(args); }
    std::vector<std::string> MoveTo(Pt p) {
        return {"mousemove", std::to_string(p.first), std::to_string(p.second)};
    }
    void Click(Pt p, const char* button = "1", int times = 1) {
        auto args = MoveTo(p);
        std::vector<std::string> more{"sleep",   "0.2", "click", "--repeat", std::to_string(times),
                                      "--delay", "80",  button,  "sleep",    "0.4"};
        args.insert(args.end(), more.begin(), more.end());
        Run(args);
    }
    void Drag(Pt a, Pt b) {
        auto args = MoveTo(a);
        for (const char* s : {"sleep", "0.2", "mousedown", "1"}) args.push_back(s);
        for (int i = 1; i <= 4; ++i) {
            args.push_back("sleep");
            args.push_back("0.1");
            auto step = MoveTo(
                {a.first + (b.first - a.first) * i / 4, a.second + (b.second - a.second) * i / 4});
            args.insert(args.end(), step.begin(), step.end());
        }
        for (const char* s : {"sleep", "0.2", "mouseup", "1", "sleep", "0.4"}) args.push_back(s);
        Run(args);
    }
    // Keys, each pressed and let go, with time for the program to follow.
    void Keys(std::vector<std::string> keys) {
        std::vector<std::string> args{"key", "--delay", "120"};
        args.insert(args.end(), keys.begin(), keys.end());
        args.push_back("sleep");
        args.push_back("0.5");
        Run(args);
    }
    // The text typed (xdotool takes every word after it as text).
    void Type(const std::string& text) {
        Run({"type", "--delay", "60", text});
        std::this_thread::sleep_for(300ms);
    }
    void Tool(int index) { Click({38 + 33 * index, 51}); }
    void Pointer() { Click({10, 76}); }

    // How much of the middle of the screen shows the plan (the grid's dots
    // aside): a dialog, centred, covers it.
    bool PlanInTheMiddle() {
        const RECT r{kCentreX - 20, kCentreY - 10, kCentreX + 20, kCentreY + 10};
        return x_.Count(r, kPlan) > 700;
    }
    bool Waited(bool plan) {
        for (int i = 0; i < 120; ++i) {
            if (PlanInTheMiddle() == plan) return true;
            std::this_thread::sleep_for(25ms);
        }
        return false;
    }
    bool DialogShown() { return Waited(false); }
    bool DialogGone() { return Waited(true); }

    void Save(const std::string& name) {
        std::this_thread::sleep_for(300ms);
        std::filesystem::create_directories(DIALOGS_X11_SHOT_DIR);
        x_.SavePng(kWidth, kHeight, std::string(DIALOGS_X11_SHOT_DIR) + "/" + name + ".png");
    }
    // Opens a dialog with its keys, keeps its picture and closes it.
    void Look(const std::string& name, std::vector<std::string> keys) {
        Keys(std::move(keys));
        EXPECT_TRUE(DialogShown()) << name;
        Save(name);
        Keys({"Escape"});
        EXPECT_TRUE(DialogGone()) << name;
    }
    // How many pixels of a column of the plan are not the plan's colour.
    int Marked(int x, int top, int bottom) {
        return (bottom - top) - x_.Count({x, top, x + 1, bottom}, kPlan);
    }

    Xvfb x_{"1024x768x24"};
    pid_t program_ = -1;
    Window win_ = 0;
    std::string id_;
};

TEST_F(DialogsOnX11, AUserTypesTheLotAWallsThicknessADoorAndAMove) {
    // Design > Lot Size: 30 by 20 feet, typed in feet and inches.
    Keys({"ctrl+l"});
    ASSERT_TRUE(DialogShown());
    Save("x11_lot_size");
    Type("30'-0\"");
    Keys({"Tab"});
    Type("20'-0\"");
    Keys({"Return"});
    ASSERT_TRUE(DialogGone());
    Save("x11_lot_changed");

    // A wall along the top of the lot, thickened from its double click.
    Tool(0);
    Drag({300, 200}, {700, 200});
    Pointer();
    const int before = Marked(500, 185, 215);
    Click({500, 200}, "1", 2);
    ASSERT_TRUE(DialogShown());
    Save("x11_custom_wall");
    Keys({"Right", "Right", "Right", "Return"});  // from 4 to 10 inches
    ASSERT_TRUE(DialogGone());
    EXPECT_GT(Marked(500, 185, 215), before + 8) << "the wall is no thicker";

    // Options > Custom Properties > Door: a hinged door 48 inches wide, then
    // one placed with the door tool.
    Keys({"alt+o", "c", "d"});
    ASSERT_TRUE(DialogShown());
    Keys({"Down", "Tab"});
    Type("48");
    Save("x11_custom_door");
    Keys({"Return"});
    ASSERT_TRUE(DialogGone());
    Tool(1);
    Drag({450, 200}, {470, 200});
    Pointer();
    Save("x11_door_placed");
    Click({460, 200}, "1", 2);
    ASSERT_TRUE(DialogShown());
    Save("x11_custom_door_swing");
    Keys({"Escape"});
    ASSERT_TRUE(DialogGone());

    // Edit > Move: the selected wall 24 inches to the right.
    Click({650, 200});
    Keys({"alt+e", "v"});
    ASSERT_TRUE(DialogShown());
    Type("24");
    Keys({"Tab"});
    Type("0");
    Save("x11_move");
    Keys({"Return"});
    ASSERT_TRUE(DialogGone());
    Save("x11_moved");
    EXPECT_GT(Marked(740, 185, 215), 4) << "the wall did not reach its new place";
}

TEST_F(DialogsOnX11, EveryDialogOfTheMenusOpensAndCloses) {
    Look("x11_grid_properties", {"ctrl+g"});
    Look("x11_unit_of_measure", {"ctrl+m"});
    Look("x11_plan_scale", {"alt+d", "c"});
    Look("x11_floor_height", {"alt+d", "h", "s"});
    Look("x11_nudge_distance", {"alt+e", "n", "i"});
    Look("x11_rotate", {"alt+e", "r"});
    Look("x11_elevate_object", {"alt+e", "e"});
    Look("x11_elevate_roof", {"alt+e", "l"});
    Look("x11_custom_window", {"alt+o", "c", "i"});
    Look("x11_custom_roof", {"alt+o", "c", "r"});
    Look("x11_custom_staircase", {"alt+o", "c", "s"});
    Look("x11_custom_railing", {"alt+o", "c", "a"});
    Look("x11_custom_pathway", {"alt+o", "c", "p"});
    Look("x11_custom_fence", {"alt+o", "c", "f"});
    Look("x11_custom_gate", {"alt+o", "c", "g"});
    Look("x11_deck_elevation", {"alt+o", "c", "Up", "Return"});
    Look("x11_dimensions", {"alt+o", "d"});
    Look("x11_planting_age", {"alt+o", "p"});
    Look("x11_plant_growth", {"alt+o", "g"});
    Look("x11_plan_view_zoom", {"alt+v", "z"});
    Look("x11_walk_through_elevation", {"alt+v", "m", "e"});
    Look("x11_fly_around_altitude", {"alt+v", "m", "a"});
    Look("x11_lighting", {"alt+v", "l"});
}

TEST_F(DialogsOnX11, EveryDialogOfThePlansObjectsOpensAndCloses) {
    // A wall for its segment, a topography area and a deck with steps.
    Tool(0);
    Drag({200, 150}, {400, 150});
    Drag({400, 150}, {400, 300});
    Tool(12);
    for (Pt p : {Pt{600, 120}, Pt{800, 120}, Pt{800, 250}}) Click(p);
    Click({800, 250}, "3");
    std::this_thread::sleep_for(900ms);
    Tool(14);
    for (Pt p : {Pt{600, 500}, Pt{850, 500}, Pt{850, 650}, Pt{600, 650}}) Click(p);
    Click({600, 650}, "3");
    std::this_thread::sleep_for(900ms);
    Pointer();
    // The wall segment's entry is the last of the wall's menu.
    Click({400, 220}, "3");
    Look("x11_custom_wall_segment", {"Up", "Return"});
    Click({800, 120}, "1", 2);  // on a corner: the outline is a curve through them
    EXPECT_TRUE(DialogShown());
    Save("x11_custom_topography");
    Keys({"Escape"});
    EXPECT_TRUE(DialogGone());
    // The deck side's entry is the last of the deck's menu; the steps go in
    // from the same menu.
    Click({725, 650}, "3");
    Look("x11_custom_deck_side", {"Up", "Return"});
    Click({725, 650}, "3");
    Keys({"Up", "Up", "Return"});  // "Insert Steps"
    Click({725, 650}, "1", 2);
    EXPECT_TRUE(DialogShown());
    Save("x11_custom_deck_steps");
    Keys({"Escape"});
    EXPECT_TRUE(DialogGone());
}

}  // namespace
