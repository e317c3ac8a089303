// The design program under Xvfb with the X11 backend, for tests that drive
// it with real X mouse and key events (xdotool): the input of its plan and
// tools on a display where its frame is maximised (800 by 600 or more),
// and the program started on a 1024 by 768 display of its own with the
// input and pixel checks those tests share. Include GoogleTest before this
// header (see x11_display.h).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "x11_display.h"

namespace x11test {

using Pt = std::pair<int, int>;  // a point of the display

// The plan's background, and the colour of the tools' outlines and rubber
// bands on it: the plan's colour inverted.
inline constexpr unsigned long kPlanColour = 0x0068A0;
inline constexpr unsigned long kBandColour = kPlanColour ^ 0xFFFFFF;

// The input helpers below wait for what the screen shows of their input
// before they return, each up to a deadline past which they go on anyway
// (the test's own checks say what is missing): the next press must not come
// while a loop of the program that polls the mouse (a button's, a drag's)
// still runs, or that loop takes it for the same press.
namespace plan_input {

// The drawing tools' row along the top and the general tools' column down
// the left of the maximised frame.
inline constexpr RECT kToolRow{24, 40, 530, 63};
inline constexpr RECT kToolColumn{0, 66, 23, 250};

inline bool Inside(const RECT& r, Pt p) {
    return p.first >= r.left && p.first < r.right && p.second >= r.top && p.second < r.bottom;
}
inline RECT Around(Pt p, int d) {
    return RECT{p.first - d, p.second - d, p.first + d + 1, p.second + d + 1};
}
inline std::vector<std::string> MoveTo(Pt p) {
    return {"mousemove", std::to_string(p.first), std::to_string(p.second)};
}
inline void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The tools' buttons but the one at p.
inline std::vector<unsigned long> ToolsBut(const Xvfb& x, Pt p) {
    std::vector<unsigned long> out;
    for (const RECT& r : {kToolRow, kToolColumn}) {
        auto px = x.Pixels(r);
        const int w = r.right - r.left;
        for (size_t i = 0; i < px.size(); ++i) {
            const int at = r.left + static_cast<int>(i) % w, y = r.top + static_cast<int>(i) / w;
            if (std::abs(at - p.first) > 16 || std::abs(y - p.second) > 12) out.push_back(px[i]);
        }
    }
    return out;
}

}  // namespace plan_input

// A click. On a tool's button (the drawing tools' row, the general tools'
// column) it is taken once the tool that was current lets its button up (a
// click on the current tool's button shows nothing: it waits out the whole
// deadline, so show such a click with PointerOntoLitButton instead);
// elsewhere once the screen around the point changes and stands still again
// (or a second passed with no change there: a click that shows nothing
// near, such as a selection whose handles are far off).
inline void ClickOnFrame(const Xvfb& x, Pt p, const char* button = "1") {
    using namespace plan_input;
    x.Xdotool(MoveTo(p));
    if (std::string(button) == "1" && (Inside(kToolRow, p) || Inside(kToolColumn, p))) {
        const auto before = ToolsBut(x, p);
        x.Xdotool({"click", button});
        Eventually([&] { return ToolsBut(x, p) != before; });
        return;
    }
    const RECT near = Around(p, 40);
    const auto before = x.Pixels(near);
    x.Xdotool({"click", button});
    if (x.WaitForChange(near, before, 1000ms)) x.WaitForStill(near, nullptr, 100ms);
}

// A press on the plan, moves in steps, and the release once the program
// follows the pointer (the screen around the end changed: the tool's
// outline there); after the release, what it drew there in place of the
// outline, stood still.
inline void DragOnPlan(const Xvfb& x, Pt a, Pt b) {
    using namespace plan_input;
    const RECT end = Around(b, 20);
    const auto bare = x.Pixels(end);
    auto args = MoveTo(a);
    Append(args, {"mousedown", "1"});
    for (int i = 1; i <= 4; ++i)
        Append(args, MoveTo({a.first + (b.first - a.first) * i / 4,
                             a.second + (b.second - a.second) * i / 4}));
    x.Xdotool(args);
    x.WaitForChange(end, bare);
    const auto outline = x.Pixels(end);
    x.Xdotool({"mouseup", "1"});
    if (x.WaitForChange(end, outline)) x.WaitForStill(end, nullptr, 100ms);
}

// The point input of a tool: a click at every point and a right click at
// the last one. The first click's press is the tool's (a loop that polls the
// mouse); the points after it go to the point input once its rubber band
// follows the pointer to the second point. The tool takes no input for the
// double-click time after the ending, then draws the finished shape over
// the band: this returns once the band is gone.
inline void PointsOnPlan(const Xvfb& x, std::initializer_list<Pt> points) {
    using namespace plan_input;
    RECT box{10000, 10000, -10000, -10000};
    std::vector<std::string> args;
    int n = 0;
    for (Pt p : points) {
        Append(args, MoveTo(p));
        if (n++ == 1) {
            x.Xdotool(args);
            args.clear();
            Eventually([&] { return x.Count(Around(p, 6), kBandColour) > 0; });
        }
        Append(args, {"click", "1"});
        box =
            RECT{std::min<LONG>(box.left, p.first - 6), std::min<LONG>(box.top, p.second - 6),
                 std::max<LONG>(box.right, p.first + 7), std::max<LONG>(box.bottom, p.second + 7)};
    }
    x.Xdotool(args);
    // The band as the program drew it up to the last point.
    int band = 0;
    auto since = std::chrono::steady_clock::now();
    Eventually([&] {
        const int now = x.Count(box, kBandColour);
        if (now != band) band = now, since = std::chrono::steady_clock::now();
        return band > 0 && std::chrono::steady_clock::now() - since >= 150ms;
    });
    // Most of the band gone; or, for a shape drawn much in the band's own
    // colour (a path, a stair), the box changed and then left alone for
    // longer than the double-click time, which the tool waits out before it
    // draws the shape.
    const auto banded = x.Pixels(box);
    x.Xdotool({"click", "3"});
    auto last = banded;
    auto changed = std::chrono::steady_clock::now();
    Eventually([&] {
        const auto now = x.Pixels(box);
        if (std::count(now.begin(), now.end(), kBandColour) * 10 < band * 6) return true;
        if (now != last) {
            last = now;
            changed = std::chrono::steady_clock::now();
            return false;
        }
        return now != banded && std::chrono::steady_clock::now() - changed > 2 * kDoubleClickTime;
    });
    x.WaitForStill(box, nullptr, 100ms);
}

class DesignProgramOnX11 : public ::testing::Test {
protected:
    static constexpr unsigned long kPlan = kPlanColour;

    void SetUp() override {
        ASSERT_TRUE(x_.Up()) << "Xvfb did not come up";
        program_ = x_.StartDesignProgram();
        ASSERT_GT(program_, 0);
        win_ = x_.WaitForWindow("V!DECK");
        ASSERT_NE(win_, 0u) << "the program's X window did not appear";
        // The splash over the middle of the plan closes by itself.
        ASSERT_EQ(x_.WaitForPixel(500, 400, kPlan), kPlan) << "no design window";
        ASSERT_TRUE(x_.WaitForFrameTakingInput(win_)) << "the frame does not take the keys";
        id_ = std::to_string(win_);
    }
    void TearDown() override { Kill(program_); }

    std::vector<std::string> MoveTo(Pt p) const { return plan_input::MoveTo(p); }
    void Run(const std::vector<std::string>& args) const { x_.Xdotool(args); }
    static void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
        plan_input::Append(to, more);
    }
    static RECT Around(Pt p, int d) { return plan_input::Around(p, d); }

    // See ClickOnFrame, DragOnPlan and PointsOnPlan.
    void Click(Pt p, const char* button = "1") const { ClickOnFrame(x_, p, button); }
    void Drag(Pt a, Pt b) const { DragOnPlan(x_, a, b); }
    void Points(std::initializer_list<Pt> points) const { PointsOnPlan(x_, points); }
    // Keys one after the other ("ctrl+c", "Return", ...). The program takes
    // them in order, those for a dialog a key opens too; the caller waits
    // for what they show.
    void Keys(std::initializer_list<const char*> keys) const {
        x_.Key(std::vector<std::string>(keys.begin(), keys.end()));
    }
    // Something other than the plan's colour within 3 pixels of p (the grid
    // snap moves points by up to a snap step); the grid's dots do not count.
    // Drawn waits for it; Blank says that there is none now.
    bool Drawn(Pt p) const {
        return Eventually([&] { return Marked(p); });
    }
    bool Blank(Pt p) const { return !Marked(p); }
    bool Marked(Pt p) const {
        const RECT r{p.first - 3, p.second - 3, p.first + 4, p.second + 4};
        return 49 - x_.Count(r, kPlan) > 2;
    }
    // The screen kept as a picture to look at.
    void Save(const std::string& folder, const std::string& name) const {
        std::filesystem::create_directories(folder);
        x_.SavePng(1024, 768, folder + "/" + name + ".png");
    }

    Xvfb x_{"1024x768x24"};
    pid_t program_ = -1;
    Window win_ = 0;
    std::string id_;
};

}  // namespace x11test
