// The started program under Xvfb with the X11 backend: every part of the
// frame is drawn (toolbar picture, tool buttons, status text, estimator
// button, plant-growth slider), and the screen is kept as a picture.
#include <gtest/gtest.h>

#include "x11_display.h"

using namespace x11test;

namespace {

constexpr unsigned long kFace = 0xC0C0C0;
constexpr unsigned long kPlan = 0x0068A0;

// How many pixels of a rectangle are not the button face.
int Drawn(const Xvfb& x, Window w, RECT r) {
    return (r.right - r.left) * (r.bottom - r.top) - x.Count(w, r, kFace);
}

}  // namespace

TEST(X11Frame, EveryPartOfTheStartedFrameIsDrawn) {
    Xvfb x("800x600x24");
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    pid_t program = x.StartDesignProgram();
    ASSERT_GT(program, 0);
    Window win = x.WaitForWindow("V!DECK");
    ASSERT_NE(win, 0u) << "the program's X window did not appear";
    ASSERT_EQ(x.WaitForPixel(win, 400, 300, kPlan, 10000ms), kPlan) << "no design window";
    std::this_thread::sleep_for(300ms);  // the last paints reach the screen
    x.SavePng(win, 800, 600, std::string(VDECK_BINARY_DIR) + "/x11_frame.png");

    // The drawing tools, the toolbar's six buttons and the general tools are
    // pictures on the face colour.
    EXPECT_GT(Drawn(x, win, {24, 40, 520, 62}), 2000) << "drawing tools";
    EXPECT_GT(Drawn(x, win, {537, 40, 752, 62}), 1000) << "toolbar buttons";
    EXPECT_GT(Drawn(x, win, {2, 68, 20, 220}), 300) << "general tools";
    // The status bar's "Press F1 for Help", inside its edges.
    EXPECT_GT(Drawn(x, win, {6, 587, 100, 598}), 40) << "status text";
    // The estimator button at the bottom right and the slider's bar.
    EXPECT_GT(Drawn(x, win, {748, 552, 798, 580}), 300) << "estimator button";
    EXPECT_GT(x.Count(win, {7, 500, 16, 560}, 0x000080), 20) << "plant-growth slider";

    x.RequestClose(win);
    int st = 0;
    ASSERT_TRUE(WaitExit(program, st, 10000ms)) << "the program did not end on close";
    EXPECT_TRUE(WIFEXITED(st));
}
