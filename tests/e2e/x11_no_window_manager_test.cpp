// The programs on an X display that no window manager runs: the keyboard
// follows the pointer there, so keys typed over another program's window
// (an xterm) reach that program and leave the design alone, while the
// captions of the frame and of the 3D window show inactive until a click
// gives the design program the keys again; minimised windows stay on the
// screen as small captions at its bottom, from which a double-click brings
// them back; the sheet moves from the keyboard through its system menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "x11_display.h"

using namespace x11test;

namespace {

constexpr unsigned long kPlan = 0x0068A0;
constexpr unsigned long kActiveCaption = 0x000080;
constexpr unsigned long kInactiveCaption = 0x808080;
constexpr const char* kSheetTitle = "Varko! Wardle";

// On a 1024 by 768 display, with the frame maximised.
constexpr int kFrameCaptionX = 500, kFrameCaptionY = 8;
constexpr int kOrbiskCaptionX = 700, kOrbiskCaptionY = 78;
constexpr int kMinimizedWidth = 160, kMinimizedHeight = 24;

// The rectangle DrawRectangle draws: its left side, white on the plan.
bool RectangleShown(const Xvfb& x) {
    return x.Count(RECT{95, 150, 108, 250}, 0xFFFFFF) >= 40;
}

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool CaptionShows(const Xvfb& x, int px, int py, unsigned long color) {
    return x.WaitForPixel(px, py, color) == color;
}

// A program folder of the test's own, so that the hand-off file the
// estimate writes stays out of the build; the programs started from it take
// it for their folder.
class ProgramFolder {
public:
    ProgramFolder() : path_(harness::MakeScratchFolder()) {
        if (!path_.empty()) program_folder::LayOut(path_);
    }
    ~ProgramFolder() { harness::RemoveScratchFolder(path_); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The CAD tool's rectangle, drawn and left selected: the tool taken (the
// Pointer's button up), the press held until the outline (the plan's colour
// inverted) follows the pointer to the far corner, and the rectangle shown
// once the button is up.
bool DrawRectangle(const Xvfb& x) {
    if (!x.Changes(RECT{0, 66, 22, 88}, [&] { x.ClickAt(468, 51); })) return false;
    x.PointerTo(100, 150);
    x.Press();
    x.PointerTo(150, 200);
    x.PointerTo(200, 250);
    const bool followed = Eventually([&] {
        return x.Count(RECT{100, 244, 200, 256}, kPlan ^ 0xFFFFFF) >= 40;
    });
    x.Release();
    return followed && Eventually([&] { return RectangleShown(x); });
}

}  // namespace

// An xterm over the plan: with the pointer over it, its keys are its own
// (Delete and a line of text), the selected rectangle stays, and the frame
// and the 3D window show inactive; a click on the plan brings the keys back.
TEST(X11NoWindowManager, KeysTypedOverAnotherProgramsWindowReachThatProgram) {
    Xvfb x("1024x768x24");
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    pid_t program = 0;
    Window frame = x.StartDesignProgramShowingPlan(program, 300, 400, kPlan);
    ASSERT_NE(frame, 0u) << "no design window";
    // The plan beside the 3D view.
    x.Xdotool({"mousemove", "700", "52", "click", "1"});
    ASSERT_TRUE(Eventually([&] { return x.Count(RECT{600, 500, 900, 600}, kPlan) == 0; }));
    ASSERT_TRUE(DrawRectangle(x)) << "no rectangle";
    ASSERT_TRUE(CaptionShows(x, kFrameCaptionX, kFrameCaptionY, kActiveCaption));
    ASSERT_TRUE(CaptionShows(x, kOrbiskCaptionX, kOrbiskCaptionY, kActiveCaption))
        << "the 3D window's caption is not active at the start";

    ProgramFolder scratch;
    const std::string typed = scratch.Path() + "/typed.txt";
    pid_t xterm =
        Spawn({"xterm", "-geometry", "40x8+60+450", "-e", "sh", "-c", "cat > " + typed}, {x.Env()});
    ASSERT_GT(xterm, 0) << "no xterm";
    Window term = x.WaitForWindow("XTerm");
    ASSERT_NE(term, 0u) << "the xterm did not appear";
    const RECT t = x.Placement(term);
    const std::string tx = std::to_string((t.left + t.right) / 2),
                      ty = std::to_string((t.top + t.bottom) / 2);
    // Over the xterm, the keyboard follows the pointer there.
    x.PointerTo(300, 350);
    x.Xdotool({"mousemove", tx, ty});
    ASSERT_TRUE(x.WaitForFocus(PointerRoot)) << "the keyboard did not follow the pointer";
    x.Xdotool({"key", "Delete", "type", "ab1"});
    x.Key({"Return"});
    // The terminal writes Delete as its escape sequence.
    EXPECT_TRUE(Eventually([&] { return FileText(typed) == "\x1b[3~ab1\n"; }))
        << "the xterm got \"" << FileText(typed) << "\"";
    EXPECT_TRUE(RectangleShown(x)) << "the keys deleted the rectangle";
    EXPECT_TRUE(CaptionShows(x, kFrameCaptionX, kFrameCaptionY, kInactiveCaption))
        << "the frame stayed active";
    EXPECT_TRUE(CaptionShows(x, kOrbiskCaptionX, kOrbiskCaptionY, kInactiveCaption))
        << "the 3D window stayed active";
    x.SavePng(1024, 768, VDECK_BINARY_DIR "/x11_no_wm_xterm.png");

    // Back over the plan, the keys are nobody's until a click.
    // Whether a dialog comes for the keys: a short look.
    x.PointerTo(300, 350);
    x.Key({"ctrl+l"});
    EXPECT_TRUE(Holds([&] { return x.WaitForWindow("Lot Size", 0ms) == 0; }, 800ms))
        << "keys reached the inactive program";
    x.Xdotool({"click", "1"});
    EXPECT_TRUE(CaptionShows(x, kFrameCaptionX, kFrameCaptionY, kActiveCaption))
        << "the click did not activate the frame";
    EXPECT_TRUE(CaptionShows(x, kOrbiskCaptionX, kOrbiskCaptionY, kActiveCaption))
        << "the 3D window's caption did not come back";
    EXPECT_TRUE(x.WaitForFocus(frame)) << "the click did not give the frame the keys";
    x.Xdotool({"key", "ctrl+l"});
    Window dialog = x.WaitForWindow("Lot Size");
    EXPECT_NE(dialog, 0u) << "the keys did not come back to the program";
    x.Xdotool({"key", "Escape"});
    EXPECT_TRUE(Eventually([&] { return !dialog || !x.Viewable(dialog); }));
    Kill(xterm);
    Kill(program);
}

// The sheet moved from the keyboard; minimised, an estimate brings it back
// updated; then the sheet and the frame minimised by their buttons stand
// side by side at the bottom of the screen, the sheet's above the maximised
// frame; a double-click on each brings it back with its design and its
// sheet.
TEST(X11NoWindowManager, MinimisedWindowsStayOnTheScreenAndComeBack) {
    Xvfb x("1024x768x24");
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    ProgramFolder folder;
    pid_t design = Spawn({folder.Path() + "/V!DECK"},
                         {x.Env(), "PLATFORM_BACKEND=x11", "PLATFORM_IPC_DIR=" + folder.Path()},
                         folder.Path().c_str());
    ASSERT_GT(design, 0);
    Window frame = x.WaitForWindow("V!DECK");
    ASSERT_NE(frame, 0u);
    ASSERT_EQ(x.WaitForPixel(300, 400, kPlan), kPlan) << "no design window";
    ASSERT_TRUE(x.WaitForFrameTakingInput(frame)) << "the frame does not take the keys";
    ASSERT_TRUE(DrawRectangle(x)) << "no rectangle";

    // The estimate button starts the estimator; its sheet comes up.
    x.Xdotool({"mousemove", "997", "734", "click", "1"});
    Window sheet = x.WaitForWindow(kSheetTitle);
    ASSERT_NE(sheet, 0u) << "no sheet";
    RECT s = x.Placement(sheet);
    ASSERT_TRUE(CaptionShows(x, s.left + 100, s.top + 10, kActiveCaption)) << "the sheet is not up";
    ASSERT_TRUE(x.WaitForFocus(sheet)) << "the sheet does not have the keys";

    // Alt+Space, Move, three steps right and one down, Enter.
    x.Key({"alt+space", "m", "Right", "Right", "Right", "Down", "Return"});
    EXPECT_TRUE(Eventually([&] {
        RECT now = x.Placement(sheet);
        return now.left == s.left + 24 && now.top == s.top + 8;
    })) << "the keyboard did not move the sheet";
    s = x.Placement(sheet);
    std::vector<unsigned long> sheetPicture;
    ASSERT_TRUE(x.WaitForStill(s, &sheetPicture)) << "the moved sheet is not drawn";

    // The sheet's minimise button: a caption at the bottom left.
    const int bottom = 768 - kMinimizedHeight;
    x.Xdotool(
        {"mousemove", std::to_string(s.right - 49), std::to_string(s.top + 12), "click", "1"});
    EXPECT_TRUE(Eventually([&] {
        return x.Viewable(sheet) && Same(x.Placement(sheet), RECT{0, bottom, kMinimizedWidth, 768});
    })) << "the minimised sheet is not at the bottom left";

    // A second estimate updates the minimised sheet and brings it back
    // above the frame, with the keys; its minimise button puts it at the
    // bottom left again.
    x.Xdotool({"mousemove", "997", "734", "click", "1"});
    Window ask = x.WaitForWindow("Update Wardle?");
    ASSERT_NE(ask, 0u) << "no question before the update";
    ASSERT_TRUE(x.WaitForFocus(ask)) << "the question does not have the keys";
    x.Key({"Return"});
    EXPECT_TRUE(Eventually([&] {
        return x.Viewable(sheet) && Same(x.Placement(sheet), s) &&
               x.StackingIndex(sheet) > x.StackingIndex(frame);
    })) << "the updated sheet did not come back above the frame";
    EXPECT_TRUE(CaptionShows(x, s.left + 100, s.top + 10, kActiveCaption))
        << "the updated sheet is not active";
    EXPECT_TRUE(Eventually([&] { return x.Pixels(s) == sheetPicture; }))
        << "the updated sheet is not the sheet as it was";
    x.Xdotool(
        {"mousemove", std::to_string(s.right - 49), std::to_string(s.top + 12), "click", "1"});
    EXPECT_TRUE(Eventually([&] {
        return x.Viewable(sheet) && Same(x.Placement(sheet), RECT{0, bottom, kMinimizedWidth, 768});
    })) << "the sheet minimised again is not at the bottom left";

    // The frame's minimise button: its caption beside the sheet's.
    x.Xdotool({"mousemove", "978", "8", "click", "1"});
    EXPECT_TRUE(Eventually([&] {
        return x.Viewable(frame) &&
               Same(x.Placement(frame), RECT{kMinimizedWidth, bottom, 2 * kMinimizedWidth, 768});
    })) << "the minimised frame is not beside the sheet";
    x.SavePng(1024, 768, VDECK_BINARY_DIR "/x11_no_wm_minimised.png");

    // Double-clicks bring both back.
    x.Xdotool({"mousemove", "60", std::to_string(bottom + 12), "click", "--repeat", "2", "--delay",
               "80", "1"});
    EXPECT_TRUE(Eventually([&] { return Same(x.Placement(sheet), s); }))
        << "the sheet did not come back";
    EXPECT_TRUE(Eventually([&] { return x.Pixels(s) == sheetPicture; }))
        << "the sheet did not come back as it was";
    x.Xdotool({"mousemove", std::to_string(kMinimizedWidth + 60), std::to_string(bottom + 12),
               "click", "--repeat", "2", "--delay", "80", "1"});
    EXPECT_TRUE(Eventually([&] {
        return x.Placement(frame).right - x.Placement(frame).left > 1000;
    })) << "the frame did not come back";
    EXPECT_TRUE(Eventually([&] { return RectangleShown(x); })) << "the design did not come back";
    x.SavePng(1024, 768, VDECK_BINARY_DIR "/x11_no_wm_restored.png");
    Kill(design);
}
