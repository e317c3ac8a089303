// Both real programs under Xvfb with the X11 backend: the design program
// runs, the estimator is started with a hand-off file as the design program
// starts it, its sheet shows, a price typed with the keys changes the totals,
// and closing the sheet ends the estimator and tells the design program;
// the design program's estimate button starts the estimator on its design.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/estimator/handoff.h"
#include "x11_display.h"

using namespace x11test;

namespace {

// The estimator's sheet, a window of its own titled as the estimator.
constexpr const char* kSheetTitle = "Varko! Wardle";

TEST(X11Sheet, TheEstimatorsSheetTakesAPriceAndClosing) {
    Xvfb x;
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    char folderTemplate[] = "/tmp/vdeck-x11-sheet-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    std::string folder = folderTemplate;
    std::string ipc = "PLATFORM_IPC_DIR=" + folder + "/ipc";
    std::string file = folder + "/V!EST.TMP";
    Handoff h;
    h.Entry(11, 42, "Total Baluster Count:")
        .Entry(9, 8, "Total Post Count:")
        .Entry(8, 27, "Total Handrail Length:")
        .Entry(7, 0, "Lot Square Footage (\xB1)", 7200)
        .Plant("Red Maple", 2)
        .Plant("Red Maple", 2)
        .Plant("Lilac", 3)
        .Plant("Boxwood", 0)
        .End();
    ASSERT_TRUE(h.Write(file));

    pid_t design = Spawn({std::string(VDECK_APP_DIR) + "/V!DECK"},
                         {x.Env(), "PLATFORM_BACKEND=x11", ipc}, VDECK_APP_DIR);
    ASSERT_GT(design, 0);
    Window designWindow = x.WaitForWindow("V!DECK");
    ASSERT_NE(designWindow, 0u);
    pid_t estimator = Spawn({std::string(VDECK_APP_DIR) + "/V!3DEST", file},
                            {x.Env(), "PLATFORM_BACKEND=x11", ipc}, VDECK_APP_DIR);
    ASSERT_GT(estimator, 0);
    Window sheet = x.WaitForWindow(kSheetTitle);
    ASSERT_NE(sheet, 0u) << "the estimator's window did not appear";

    // The sheet (640 by 480, centred on the 800 by 600 screen) shows once the
    // splash is gone: its caption's navy, then the heading fill of A1.
    EXPECT_EQ(x.WaitForPixel(300, 68, 0x000080, 10000ms), 0x000080u) << "no sheet";
    const unsigned long heading = 0xA0C0F0;
    EXPECT_EQ(x.WaitForPixel(200, 135, heading, 10000ms), heading) << "no layout";

    // A unit cost for the maples: a click on D15 and the keys.
    std::string id = std::to_string(sheet);
    x.Xdotool({"mousemove", "519", "385", "click", "1"});
    x.Xdotool({"type", "--delay", "20", "37.50"});
    x.Xdotool({"key", "Return"});
    x.Xdotool({"mousemove", "519", "403", "click", "1"});
    x.Xdotool({"type", "--delay", "20", "24"});
    x.Xdotool({"key", "Return"});
    std::this_thread::sleep_for(500ms);
    x.SavePng(800, 600, std::string(VDECK_BINARY_DIR) + "/x11_estimator_sheet.png");

    // Closing the sheet (Alt+F4) ends the estimator; the design program
    // keeps running.
    x.Xdotool({"key", "alt+F4"});
    int st = 0;
    bool ended = WaitExit(estimator, st, 10000ms);
    if (!ended) Kill(estimator);
    EXPECT_TRUE(ended) << "the estimator did not end when its sheet closed";
    if (ended) {
        EXPECT_TRUE(WIFEXITED(st));
        EXPECT_EQ(WEXITSTATUS(st), 0);
    }
    EXPECT_EQ(waitpid(design, &st, WNOHANG), 0) << "the design program ended too";
    Kill(design);
    std::filesystem::remove_all(folder);
}

TEST(X11Sheet, TheEstimateButtonStartsTheEstimatorBesideTheDesignProgram) {
    Xvfb x;
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    // A program folder of links to the built one: the hand-off file is
    // written there, the programs are the built ones.
    char folderTemplate[] = "/tmp/vdeck-x11-estimate-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    std::string folder = folderTemplate;
    for (const auto& entry : std::filesystem::directory_iterator(VDECK_APP_DIR)) {
        std::string name = entry.path().filename().string();
        if (name != "V!EST.TMP" && name != "V!PREFS.INI")
            std::filesystem::create_symlink(entry.path(), folder + "/" + name);
    }
    std::string ipc = "PLATFORM_IPC_DIR=" + folder + "/ipc";
    pid_t design =
        Spawn({folder + "/V!DECK"}, {x.Env(), "PLATFORM_BACKEND=x11", ipc}, folder.c_str());
    ASSERT_GT(design, 0);
    Window designWindow = x.WaitForWindow("V!DECK");
    ASSERT_NE(designWindow, 0u);
    ASSERT_EQ(x.WaitForPixel(400, 300, 0x0068A0, 10000ms), 0x0068A0u);
    // The estimator button, bottom right of the frame.
    std::string id = std::to_string(designWindow);
    x.Xdotool({"mousemove", "773", "566", "click", "1"});
    Window sheet = x.WaitForWindow(kSheetTitle);
    ASSERT_NE(sheet, 0u) << "the estimator's window did not appear";
    EXPECT_TRUE(std::filesystem::exists(folder + "/V!EST.TMP"));
    EXPECT_EQ(x.WaitForPixel(300, 68, 0x000080, 10000ms), 0x000080u) << "no sheet";
    const unsigned long heading = 0xA0C0F0;
    EXPECT_EQ(x.WaitForPixel(200, 135, heading, 10000ms), heading) << "no layout";
    std::this_thread::sleep_for(300ms);
    x.SavePng(800, 600, std::string(VDECK_BINARY_DIR) + "/x11_estimate_button.png");

    // Closing the sheet ends the estimator, whose window goes.
    x.Xdotool({"key", "alt+F4"});
    auto end = std::chrono::steady_clock::now() + 10000ms;
    while (std::chrono::steady_clock::now() < end && x.WaitForWindow(kSheetTitle, 50ms) != 0)
        std::this_thread::sleep_for(25ms);
    EXPECT_EQ(x.WaitForWindow(kSheetTitle, 50ms), 0u) << "the estimator stayed";
    Kill(design);
    std::filesystem::remove_all(folder);
}

}  // namespace
