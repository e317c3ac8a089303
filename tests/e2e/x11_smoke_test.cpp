// The real program under Xvfb with the X11 backend: its captioned window
// shows, keys and clicks reach it, and closing the window ends it.
#include <gtest/gtest.h>

#include "x11_display.h"

using namespace x11test;

TEST(X11Smoke, WindowShowsTakesInputAndCloses) {
    Xvfb x;
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    pid_t program = x.StartDesignProgram();
    ASSERT_GT(program, 0);
    Window win = x.WaitForWindow("V!DECK");
    ASSERT_NE(win, 0u) << "the program's X window did not appear";
    // The maximised frame's caption (navy) runs along the top.
    EXPECT_EQ(x.WaitForPixel(400, 8, 0x000080), 0x000080u);

    // The first design window shows its plan, in the default background
    // colour, once the splash has closed by itself.
    const unsigned long plan = 0x0068A0;
    EXPECT_EQ(x.WaitForPixel(400, 300, plan), plan) << "no design window";

    // Keys reach the program: Alt+H, A opens the About box over the plan.
    ASSERT_TRUE(x.WaitForFrameTakingInput(win)) << "the frame does not take the keys";
    std::string id = std::to_string(win);
    x.Xdotool({"key", "alt+h", "a"});
    const unsigned long centre = x.WaitForPixelChange(400, 300, plan);
    x.SavePng(800, 600, VDECK_BINARY_DIR "/x11_smoke.png");
    EXPECT_NE(centre, plan) << "the keys did not open the About box";

    // A click on the About box closes it.
    x.Xdotool({"mousemove", "400", "300", "click", "1"});
    EXPECT_EQ(x.WaitForPixel(400, 300, plan), plan) << "the click did not close the About box";

    // The window manager's close request ends the program.
    x.RequestClose(win);
    int st = 0;
    ASSERT_TRUE(WaitExit(program, st, kPatience)) << "the program did not end on close";
    EXPECT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0);
}
