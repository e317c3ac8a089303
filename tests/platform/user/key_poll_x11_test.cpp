// Polls of the mouse buttons under a real display (Xvfb, the X11 backend):
// a render's run of polls never waits for input, a loop that only waits for
// a button's release does, and the polls see the button go down and up.
#include <gtest/gtest.h>

#include <functional>

#include "x11_display.h"

using namespace x11test;

namespace {

// The demo's exit status, or -1 when it did not end in time. Input is given
// once its window shows (a demo without input may be gone by then).
int RunDemo(const Xvfb& x, const char* mode, const std::function<void()>& input = {}) {
    pid_t demo = Spawn({KEY_POLL_DEMO, mode}, {x.Env(), "PLATFORM_BACKEND=x11"});
    if (demo <= 0) return -1;
    if (input) {
        if (x.WaitForWindow("Key polls") == 0) {
            Kill(demo);
            return -1;
        }
        input();
    }
    int st = 0;
    if (!WaitExit(demo, st, 20000ms)) {
        Kill(demo);
        return -1;
    }
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

}  // namespace

TEST(KeyPollsOnX11, ARunOfPollsLikeARendersNeverWaitsForInput) {
    Xvfb x;
    ASSERT_TRUE(x.Up()) << "no Xvfb display";
    EXPECT_EQ(RunDemo(x, "burst"), 0);
}

TEST(KeyPollsOnX11, AWaitForAButtonsReleaseSeesPressAndReleaseAndWaitsMeanwhile) {
    Xvfb x;
    ASSERT_TRUE(x.Up()) << "no Xvfb display";
    EXPECT_EQ(RunDemo(x, "hold",
                      [&] {
                          x.Xdotool({"mousemove", "300", "300", "mousedown", "1"});
                          // The demo names its caption once it has seen the
                          // press; the button is held from then for a while,
                          // the time its polls are to wait through.
                          EXPECT_NE(x.WaitForWindow("Key polls: pressed"), 0u)
                              << "the demo did not see the press";
                          std::this_thread::sleep_for(300ms);
                          x.Xdotool({"mouseup", "1"});
                      }),
              0);
}
