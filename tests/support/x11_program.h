// The design program under Xvfb with the X11 backend, for tests that drive
// it with real X mouse and key events (xdotool): the program started on a
// 1024 by 768 display of its own, and the input and pixel checks those tests
// share. Include GoogleTest before this header (see x11_display.h).
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "x11_display.h"

namespace x11test {

using Pt = std::pair<int, int>;  // a point of the display

class DesignProgramOnX11 : public ::testing::Test {
protected:
    static constexpr unsigned long kPlan = 0x0068A0;  // the plan's background

    void SetUp() override {
        ASSERT_TRUE(x_.Up()) << "Xvfb did not come up";
        program_ = x_.StartDesignProgram();
        ASSERT_GT(program_, 0);
        win_ = x_.WaitForWindow("V!DECK");
        ASSERT_NE(win_, 0u) << "the program's X window did not appear";
        // The splash over the middle of the plan closes by itself.
        ASSERT_EQ(x_.WaitForPixel(500, 400, kPlan, 10000ms), kPlan) << "no design window";
        ASSERT_TRUE(x_.WaitForFrameTakingInput(win_)) << "the frame does not take the keys";
        id_ = std::to_string(win_);
    }
    void TearDown() override { Kill(program_); }

    std::vector<std::string> MoveTo(Pt p) const {
        return {"mousemove", std::to_string(p.first), std::to_string(p.second)};
    }
    void Run(const std::vector<std::string>& args) const { x_.Xdotool(args); }
    static void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
        to.insert(to.end(), more.begin(), more.end());
    }
    void Click(Pt p, const char* button = "1") const {
        auto args = MoveTo(p);
        Append(args, {"sleep", "0.2", "click", button, "sleep", "0.3"});
        Run(args);
    }
    // Keys one after the other ("ctrl+c", "Return", ...), each given time.
    void Keys(std::initializer_list<const char*> keys) const {
        std::vector<std::string> args;
        for (const char* k : keys) Append(args, {"key", k, "sleep", "0.3"});
        Run(args);
    }
    // A press, moves in steps with the program given time to follow, and a
    // release.
    void Drag(Pt a, Pt b) const {
        auto args = MoveTo(a);
        Append(args, {"sleep", "0.2", "mousedown", "1"});
        for (int i = 1; i <= 4; ++i) {
            Append(args, {"sleep", "0.1"});
            Append(args, MoveTo({a.first + (b.first - a.first) * i / 4,
                                 a.second + (b.second - a.second) * i / 4}));
        }
        Append(args, {"sleep", "0.2", "mouseup", "1", "sleep", "0.4"});
        Run(args);
    }
    // The point input: a click at every point, a right click at the last
    // one, and time for the ending's double-click wait.
    void Points(std::initializer_list<Pt> points) const {
        std::vector<std::string> args;
        for (Pt p : points) {
            Append(args, MoveTo(p));
            Append(args, {"sleep", "0.15", "click", "1", "sleep", "0.35"});
        }
        Append(args, {"click", "3", "sleep", "0.9"});
        Run(args);
    }
    // Something other than the plan's colour within 3 pixels of p (the grid
    // snap moves points by up to a snap step); the grid's dots do not count.
    bool Drawn(Pt p) const {
        for (int i = 0; i < 100; ++i) {
            const RECT r{p.first - 3, p.second - 3, p.first + 4, p.second + 4};
            if (49 - x_.Count(r, kPlan) > 2) return true;
            std::this_thread::sleep_for(25ms);
        }
        return false;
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
