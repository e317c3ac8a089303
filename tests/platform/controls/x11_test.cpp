// The dialogs on a real display: the demo program under Xvfb with the X11
// backend. The screen is saved as a picture to look at; Enter reaches the
// message box through X and answers it.
#include <gtest/gtest.h>

#include "x11_display.h"

using namespace x11test;

TEST(DialogsOnX11, DialogAndMessageBoxShowAndAnswerKeys) {
    Xvfb x;
    ASSERT_TRUE(x.Up()) << "no Xvfb display";
    pid_t demo = Spawn({CONTROLS_DEMO}, {x.Env(), "PLATFORM_BACKEND=x11"});
    ASSERT_GT(demo, 0);
    Window win = x.WaitForWindow("Dialogs");
    ASSERT_NE(win, 0u) << "the demo's X window did not appear";
    // The message box's question mark is blue in the middle of the screen.
    bool blue = false;
    for (int i = 0; i < 200 && !blue; ++i) {
        std::this_thread::sleep_for(25ms);
        blue = x.Count(RECT{200, 200, 600, 400}, 0x0000FF) > 0;
    }
    EXPECT_TRUE(blue) << "no message box picture on the display";
    x.SavePng(800, 600, VDECK_BINARY_DIR "/dialogs_x11.png");
    EXPECT_EQ(x.Pixel(400, 8), 0x808080u) << "the frame's caption is inactive behind the box";

    // Enter presses Yes; the demo then ends when its display is closed.
    x.Xdotool({"key", "Return"});
    std::this_thread::sleep_for(200ms);
    x.RequestClose(win);
    int st = 0;
    bool ended = WaitExit(demo, st, 10000ms);
    if (!ended) Kill(demo);
    EXPECT_TRUE(ended) << "the demo did not end";
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "Enter should have answered Yes";
}
