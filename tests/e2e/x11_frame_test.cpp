// The started program under Xvfb with the X11 backend: every part of the
// frame is drawn (toolbar picture, tool buttons, status text, estimator
// button, plant-growth slider), and the screen is kept as a picture.
#include <gtest/gtest.h>

#include "x11_display.h"

using namespace x11test;

namespace {

constexpr unsigned long kFace = 0xC0C0C0;
constexpr unsigned long kPlan = 0x0068A0;

// How many pixels of a rectangle are not the button face, once more than
// `least` are (or at the deadline): a part of the frame is painted a while
// after another on a loaded machine.
int Drawn(const Xvfb& x, RECT r, int least) {
    int n = 0;
    Eventually(
        [&] { return (n = (r.right - r.left) * (r.bottom - r.top) - x.Count(r, kFace)) > least; });
    return n;
}

}  // namespace

TEST(X11Frame, EveryPartOfTheStartedFrameIsDrawn) {
    Xvfb x("800x600x24");
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    pid_t program = x.StartDesignProgram();
    ASSERT_GT(program, 0);
    Window win = x.WaitForWindow("V!DECK");
    ASSERT_NE(win, 0u) << "the program's X window did not appear";
    ASSERT_EQ(x.WaitForPixel(400, 300, kPlan), kPlan) << "no design window";
    ASSERT_TRUE(x.WaitForFrameTakingInput(win)) << "the splash stayed";
    // The last paints on the screen: it stays the same a while.
    ASSERT_TRUE(x.WaitForStill(RECT{0, 0, 800, 600})) << "the frame is still being drawn";
    x.SavePng(800, 600, std::string(VDECK_BINARY_DIR) + "/x11_frame.png");

    // The drawing tools, the toolbar's six buttons and the general tools are
    // pictures on the face colour.
    EXPECT_GT(Drawn(x, {24, 40, 520, 62}, 2000), 2000) << "drawing tools";
    EXPECT_GT(Drawn(x, {537, 40, 752, 62}, 1000), 1000) << "toolbar buttons";
    EXPECT_GT(Drawn(x, {2, 68, 20, 220}, 300), 300) << "general tools";
    // The status bar's "Press F1 for Help", inside its edges.
    EXPECT_GT(Drawn(x, {6, 587, 100, 598}, 40), 40) << "status text";
    // The estimator button at the bottom right and the slider's bar.
    EXPECT_GT(Drawn(x, {748, 552, 798, 580}, 300), 300) << "estimator button";
    EXPECT_TRUE(Eventually([&] {
        return x.Count({7, 500, 16, 560}, 0x000080) > 20;
    })) << "plant-growth slider";

    x.RequestClose(win);
    int st = 0;
    ASSERT_TRUE(WaitExit(program, st, kPatience)) << "the program did not end on close";
    EXPECT_TRUE(WIFEXITED(st));
}

// The toolbar's split button: the plan on the left half, the 3D view of the
// design rendered on the right half (its ground green under the sky).
TEST(X11Frame, TheSplitButtonShowsThePlanBesideTheRendered3DView) {
    Xvfb x("800x600x24");
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    const std::string folder = harness::MakeScratchFolder();
    ASSERT_TRUE(!folder.empty() && program_folder::LayOut(folder));
    pid_t program = Spawn({folder + "/V!DECK"},
                          {x.Env(), "PLATFORM_BACKEND=x11", "PLATFORM_IPC_DIR=" + folder + "/ipc"},
                          folder.c_str());
    ASSERT_GT(program, 0);
    Window win = x.WaitForWindow("V!DECK");
    ASSERT_NE(win, 0u);
    ASSERT_EQ(x.WaitForPixel(400, 300, kPlan), kPlan) << "no design window";
    x.Xdotool({"mousemove", "700", "52", "click", "1"});
    // The ground fills the lower part of the right half once rendered.
    auto grassy = [&] {
        XImage* img = XGetImage(x.Dpy(), x.Root(), 420, 420, 300, 100, AllPlanes, ZPixmap);
        if (!img) return 0;
        int n = 0;
        for (int py = 0; py < 100; ++py)
            for (int px = 0; px < 300; ++px) {
                unsigned long p = XGetPixel(img, px, py);
                int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                n += g > r + 10 && g > b + 10;
            }
        XDestroyImage(img);
        return n;
    };
    Eventually([&] { return grassy() > 20000; });
    EXPECT_GT(grassy(), 20000) << "no rendered ground on the right half";
    // The left half is still the plan.
    EXPECT_EQ(x.WaitForPixel(200, 300, kPlan), kPlan);
    EXPECT_TRUE(x.WaitForStill(RECT{400, 0, 800, 600})) << "the 3D view is still being drawn";
    x.SavePng(800, 600, std::string(VDECK_BINARY_DIR) + "/x11_split.png");
    Kill(program);
    std::filesystem::remove_all(folder);
}

// Two designs whose names cp1252 cannot hold and which show alike in the
// Open dialog ("日本.VQR" and "中国.VQR", one mark per character): each entry
// opens the file it stands for, and the title the display shows names the
// file as the file system has it.
TEST(X11Frame, NamesOutsideTheProgramsCharactersOpenTheirFilesAndTitleAsTheyAre) {
    Xvfb x("800x600x24");
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    const std::string folder = harness::MakeScratchFolder();
    ASSERT_TRUE(!folder.empty() && program_folder::LayOut(folder));
    pid_t program = Spawn({folder + "/V!DECK"},
                          {x.Env(), "PLATFORM_BACKEND=x11", "PLATFORM_IPC_DIR=" + folder + "/ipc"},
                          folder.c_str());
    ASSERT_GT(program, 0);
    Window frame = x.WaitForWindow("V!DECK");
    ASSERT_NE(frame, 0u);
    ASSERT_EQ(x.WaitForPixel(400, 300, kPlan), kPlan) << "no design window";
    ASSERT_TRUE(x.WaitForFrameTakingInput(frame)) << "the frame does not take the keys";

    // A design saved in the folder (which becomes the current one), then
    // copied under the two names.
    x.Xdotool({"key", "ctrl+s"});
    const Window saveAs = x.WaitForWindow("Save As");
    ASSERT_NE(saveAs, 0u) << "no Save As dialog";
    ASSERT_TRUE(x.WaitForFocus(saveAs)) << "the Save As dialog does not have the keys";
    x.Xdotool({"type", "--delay", "10", folder + "/one"});
    x.Xdotool({"key", "Return"});
    const std::string one = folder + "/one.VQR";
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(one); })) << "not saved";
    ASSERT_TRUE(x.WaitForNoWindow("Save As")) << "the Save As dialog stayed";
    ASSERT_TRUE(x.WaitForFocus(frame)) << "the frame did not get the keys back";
    const std::string sun = "\xE6\x97\xA5\xE6\x9C\xAC.VQR", middle = "\xE4\xB8\xAD\xE5\x9B\xBD.VQR";
    std::filesystem::copy_file(one, folder + "/" + sun);
    std::filesystem::copy_file(one, folder + "/" + middle);
    std::filesystem::remove(one);

    // Each by the keys from the file list: the second entry, then the first.
    const std::string title = "Varko! Terralune - [";
    for (const auto& [downs, file] : {std::pair{2, sun}, std::pair{1, middle}}) {
        const std::string name = file;
        x.Xdotool({"key", "ctrl+o"});
        const Window open = x.WaitForWindow("Open");
        ASSERT_NE(open, 0u) << "no Open dialog";
        ASSERT_TRUE(x.WaitForFocus(open)) << "the Open dialog does not have the keys";
        std::vector<std::string> keys{"key", "Tab"};
        for (int i = 0; i < downs; ++i) keys.insert(keys.end(), {"key", "Down"});
        keys.insert(keys.end(), {"key", "Return"});
        x.Xdotool(keys);
        EXPECT_TRUE(Eventually([&] {
            return x.Property(frame, "_NET_WM_NAME") == title + name + "]";
        })) << name
            << ": the title reads " << x.Property(frame, "_NET_WM_NAME");
        ASSERT_TRUE(x.WaitForNoWindow("Open")) << "the Open dialog stayed";
        ASSERT_TRUE(x.WaitForFocus(frame)) << "the frame did not get the keys back";
    }
    x.SavePng(800, 600, std::string(VDECK_BINARY_DIR) + "/x11_names.png");
    Kill(program);
    std::filesystem::remove_all(folder);
}
