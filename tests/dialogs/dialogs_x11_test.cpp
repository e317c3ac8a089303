// The dialogs as a user meets them in the program under Xvfb, with real X
// keys and mouse from xdotool: the lot typed in feet and inches, a wall's
// thickness from a double click, a wider door for the door tool, a typed
// move of the selection; then every dialog the menus and the plan open, each
// kept as a picture to look at.
#include <gtest/gtest.h>

#include <algorithm>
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

constexpr unsigned long kInk = 0xFFFFFF ^ kPlan;  // the tools' rubber bands and handles
constexpr RECT kPlanArea{30, 75, 945, 725};

// The square around a point, within the screen.
RECT Around(Pt p, int r) {
    return RECT{std::max(0, p.first - r), std::max(0, p.second - r), p.first + r + 1,
                p.second + r + 1};
}

// The user's input, each step sent once the program has shown that it took
// the one before: a press is safe only once the release before it has been
// read, or a tool that polls the button would take both for one drag.
class DialogsOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x_.Up()) << "Xvfb did not come up";
        win_ = x_.StartDesignProgramShowingPlan(program_, 500, 400, kPlan);
        ASSERT_NE(win_, 0u) << "the program or its design window did not appear";
        id_ = std::to_string(win_);
        // The plan at zoom 1: a pixel is a plan point, half an inch.
        ASSERT_TRUE(x_.Changes(kPlanArea, [&] { Keys({"ctrl+e"}); })) << "no zoom";
        ASSERT_TRUE(x_.WaitForStill(kPlanArea)) << "the plan keeps changing";
    }
    void TearDown() override { Kill(program_); }

    void Run(std::vector<std::string> args) { x_.Xdotool(args); }
    std::vector<std::string> MoveTo(Pt p) {
        return {"mousemove", std::to_string(p.first), std::to_string(p.second)};
    }
    // A click, or a double click (two clicks 80 ms apart, within the
    // double-click time).
    void Click(Pt p, const char* button = "1", int times = 1) {
        auto args = MoveTo(p);
        std::vector<std::string> more{"click",   "--repeat", std::to_string(times),
                                      "--delay", "80",       button};
        args.insert(args.end(), more.begin(), more.end());
        Run(args);
    }
    // A press, moves in steps a little apart in time, as a hand makes them,
    // and the release once the program shows it has followed the pointer to
    // b (its outline changed within `near` of b): a tool takes the last
    // place it saw the pointer at while the button was down for the
    // release's.
    void Drag(Pt a, Pt b, int near = 6) {
        auto press = MoveTo(a);
        press.push_back("mousedown");
        press.push_back("1");
        Run(press);
        std::vector<std::string> moves;
        for (int i = 1; i <= 4; ++i) {
            moves.push_back("sleep");
            moves.push_back("0.05");
            auto step = MoveTo(
                {a.first + (b.first - a.first) * i / 4, a.second + (b.second - a.second) * i / 4});
            moves.insert(moves.end(), step.begin(), step.end());
        }
        EXPECT_TRUE(x_.Changes(Around(b, near), [&] { Run(moves); }))
            << "the drag did not follow the pointer to " << b.first << ", " << b.second;
        Run({"mouseup", "1"});
    }
    // A wall dragged from a to b: it shows white between them once the
    // release has been taken.
    void Wall(Pt a, Pt b) {
        Drag(a, b);
        const Pt middle{(a.first + b.first) / 2, (a.second + b.second) / 2};
        EXPECT_TRUE(Eventually([&] { return x_.Count(Around(middle, 2), 0xFFFFFF) > 0; }))
            << "no wall at " << middle.first << ", " << middle.second;
    }
    // A line of points: each click once the rubber band from the point
    // before has reached it, and a right click at the last one, sent once
    // the band has come back from a step aside. The program takes no click
    // for the double-click time after that, then draws the line selected: a
    // handle on its first point.
    void Points(const std::vector<Pt>& points) {
        for (size_t i = 0; i < points.size(); ++i) {
            if (i > 0) {
                EXPECT_TRUE(x_.Changes(Around(points[i], 12), [&] { Run(MoveTo(points[i])); }))
                    << "no rubber band to " << points[i].first << ", " << points[i].second;
            }
            Click(points[i]);
        }
        const Pt last = points.back(), aside{last.first - 20, last.second - 20};
        EXPECT_TRUE(x_.Changes(Around(aside, 6), [&] { Run(MoveTo(aside)); }));
        EXPECT_TRUE(x_.Changes(Around(aside, 6), [&] { Run(MoveTo(last)); }));
        Click(last, "3");
        EXPECT_TRUE(Eventually([&] { return x_.Count(Around(points[0], 4), kInk) > 20; }))
            << "the line did not finish";
    }
    // Keys, each pressed and let go, at a typist's pace.
    void Keys(std::vector<std::string> keys) {
        std::vector<std::string> args{"key", "--delay", "120"};
        args.insert(args.end(), keys.begin(), keys.end());
        Run(args);
    }
    // The text typed (xdotool takes every word after it as text).
    void Type(const std::string& text) { Run({"type", "--delay", "60", text}); }
    // A tool button clicked: it shows pressed.
    void Tool(int index) { ToolAt({38 + 33 * index, 51}); }
    void Pointer() { ToolAt({10, 76}); }
    void ToolAt(Pt p) {
        EXPECT_TRUE(x_.Changes(Around(p, 12), [&] { Click(p); }))
            << "the tool at " << p.first << ", " << p.second << " did not change";
    }
    // A context menu opened with the right button: its window shows.
    void Menu(Pt p) {
        Click(p, "3");
        EXPECT_TRUE(Eventually([&] { return x_.ProgramWindows("V!DECK").size() == 2; }))
            << "no menu at " << p.first << ", " << p.second;
    }

    // How much of the middle of the screen shows the plan (the grid's dots
    // aside): a dialog, centred, covers it.
    bool PlanInTheMiddle() {
        const RECT r{kCentreX - 20, kCentreY - 10, kCentreX + 20, kCentreY + 10};
        return x_.Count(r, kPlan) > 700;
    }
    bool Waited(bool plan) {
        return Eventually([&] { return PlanInTheMiddle() == plan; });
    }
    // A dialog over the plan's middle with the keys; gone, the keys back on
    // the frame.
    bool DialogShown() {
        return Waited(false) && Eventually([&] {
                   const Window f = x_.Focus();
                   return f != win_ && x_.Viewable(f) &&
                          x_.Property(f, "WM_CLASS") == "V!DECK/V!DECK";
               });
    }
    bool DialogGone() { return Waited(true) && x_.WaitForFocus(win_); }

    // The screen, once it is done painting, kept as a picture to look at.
    void Save(const std::string& name) {
        x_.WaitForStill(RECT{0, 0, kWidth, kHeight});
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
    Wall({300, 200}, {700, 200});
    Pointer();
    x_.WaitForStill(Around({500, 200}, 20));
    const int before = Marked(500, 185, 215);
    Click({500, 200}, "1", 2);
    ASSERT_TRUE(DialogShown());
    Save("x11_custom_wall");
    Keys({"Right", "Right", "Right", "Return"});  // from 4 to 10 inches
    ASSERT_TRUE(DialogGone());
    Eventually([&] { return Marked(500, 185, 215) > before + 8; });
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
    // The door placed, its swing follows the pointer until a click.
    const auto door = [&] { Drag({450, 200}, {470, 200}, 40); };
    EXPECT_TRUE(x_.Changes(Around({460, 200}, 60), door)) << "no door";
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
    Eventually([&] { return Marked(740, 185, 215) > 4; });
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
    Wall({200, 150}, {400, 150});
    Wall({400, 150}, {400, 300});
    Tool(12);
    Points({{600, 120}, {800, 120}, {800, 250}});
    Tool(14);
    Points({{600, 500}, {850, 500}, {850, 650}, {600, 650}});
    // The right click that ended the deck went back to the Pointer.
    // The wall segment's entry is the last of the wall's menu.
    Menu({400, 220});
    Look("x11_custom_wall_segment", {"Up", "Return"});
    Click({800, 120}, "1", 2);  // on a corner: the outline is a curve through them
    EXPECT_TRUE(DialogShown());
    Save("x11_custom_topography");
    Keys({"Escape"});
    EXPECT_TRUE(DialogGone());
    // The deck side's entry is the last of the deck's menu; the steps go in
    // from the same menu.
    Menu({725, 650});
    Look("x11_custom_deck_side", {"Up", "Return"});
    Menu({725, 650});
    // "Insert Steps": the menu gone from under the pointer, the steps on the side.
    EXPECT_TRUE(x_.Changes(Around({725, 650}, 30), [&] { Keys({"Up", "Up", "Return"}); }));
    EXPECT_TRUE(Eventually([&] { return x_.ProgramWindows("V!DECK").size() == 1; }));
    Click({725, 650}, "1", 2);
    EXPECT_TRUE(DialogShown());
    Save("x11_custom_deck_steps");
    Keys({"Escape"});
    EXPECT_TRUE(DialogGone());
}

}  // namespace
