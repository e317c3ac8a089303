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
    Window box = x.WaitForWindow("Plan 1");
    ASSERT_NE(box, 0u) << "the message box's X window did not appear";
    // The message box's question mark is blue in the middle of the screen.
    const auto questionMark = [&] { return x.Count(RECT{200, 200, 600, 400}, 0x0000FF) > 0; };
    EXPECT_TRUE(Eventually(questionMark)) << "no message box picture on the display";
    EXPECT_EQ(x.WaitForPixel(400, 8, 0x808080), 0x808080u)
        << "the frame's caption is inactive behind the box";
    x.SavePng(800, 600, VDECK_BINARY_DIR "/dialogs_x11.png");

    // Enter, once the box holds the keyboard, presses Yes; the demo then ends
    // when its display is closed.
    EXPECT_TRUE(x.WaitForFocus(box)) << "the box did not get the keys";
    x.Xdotool({"key", "Return"});
    EXPECT_TRUE(x.WaitForViewable(box, false)) << "Enter left the box up";
    x.RequestClose(win);
    int st = 0;
    bool ended = WaitExit(demo, st, kPatience);
    if (!ended) Kill(demo);
    EXPECT_TRUE(ended) << "the demo did not end";
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "Enter should have answered Yes";
}
