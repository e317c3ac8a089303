// The file chooser on a real display: the demo program under Xvfb with the
// X11 backend. The screen is saved as a picture to look at; keys typed
// through X choose a file.
#include <gtest/gtest.h>

#include "x11_display.h"

using namespace x11test;

TEST(FileChooserOnX11, ShowsAndTakesTypedKeys) {
    Xvfb x;
    ASSERT_TRUE(x.Up()) << "no Xvfb display";
    const std::string folder = harness::MakeScratchFolder();
    ASSERT_FALSE(folder.empty());
    pid_t demo = Spawn({COMMDLG_DEMO, folder}, {x.Env(), "PLATFORM_BACKEND=x11"});
    ASSERT_GT(demo, 0);
    Window chooser = x.WaitForWindow("Open");
    ASSERT_NE(chooser, 0u) << "the chooser's X window did not appear";
    // The chooser's caption is the active (navy) one in the middle of the screen.
    const RECT middle{150, 150, 650, 450};
    EXPECT_TRUE(Eventually([&] { return x.Count(middle, 0x000080) > 1000; }))
        << "no file chooser on the display";
    x.SavePng(800, 600, VDECK_BINARY_DIR "/file_chooser_x11.png");

    // The name typed once the chooser holds the keyboard.
    EXPECT_TRUE(x.WaitForFocus(chooser)) << "the chooser has no keys";
    x.Xdotool({"type", "--delay", "30", "deck"});
    x.Xdotool({"key", "Return"});
    int st = 0;
    bool done = WaitExit(demo, st, kPatience);
    if (!done) Kill(demo);
    EXPECT_TRUE(done) << "the chooser did not end";
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0)
        << "the typed name should have chosen Deck.VQR";
    std::filesystem::remove_all(folder);
}
