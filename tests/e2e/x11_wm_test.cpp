// The design program under real window managers (openbox, icewm, fluxbox),
// each with an Xvfb of its own as large as the screen of a user: the frame
// maximised in the window manager's work area, its state and caption buttons
// following the window manager's maximise and restore and its own, the
// screen changing size under it, and a dialog that keeps its size, leaves
// the screen as it found it and has no task bar entry.
#include <gtest/gtest.h>

#include <functional>

#include "x11_window_manager.h"

using namespace x11test;

namespace {

constexpr unsigned long kPlan = 0x0068A0;
constexpr unsigned long kActiveCaption = 0x000080;
constexpr unsigned long kBlack = 0x000000;

// Pixels dark enough for text.
int DarkPixels(const std::vector<unsigned long>& pixels) {
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](unsigned long p) {
        return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
    }));
}

// The most lines one after the other, along a strip of the screen, in which
// every pixel is black: the part of a window that nothing painted shows as a
// block of them, the picture's own black lines come one at a time.
int BlackBlock(const Xvfb& x, RECT strip, bool vertical) {
    auto pixels = x.Pixels(strip);
    int w = strip.right - strip.left, h = strip.bottom - strip.top, run = 0, longest = 0;
    int count = vertical ? h : w, across = vertical ? w : h;
    for (int i = 0; i < count; ++i) {
        bool black = true;
        for (int j = 0; j < across && black; ++j)
            black = pixels[static_cast<size_t>(vertical ? i * w + j : j * w + i)] == kBlack;
        run = black ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

bool operator==(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b);
}

// Waits for a part of the screen to settle (the same for a moment) as
// `done` wants it; `read` keeps what it read last.
template <class Read, class Done>
bool Settles(Read read, Done done, std::chrono::milliseconds limit = kPatience) {
    return WaitForSteady(read, done, 200ms, limit);
}

constexpr int kScreenWidth = 1400, kScreenHeight = 1000;

std::string Show(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// The frame's part inside its borders: a maximised frame's borders lie
// beyond the window the display shows.
RECT Inner(const RECT& shown, bool maximized) {
    RECT r = shown;
    if (!maximized) InflateRect(&r, -4, -4);
    return r;
}

// The caption buttons of a frame whose inner part is `in`.
RECT MaximizeButton(const RECT& in) {
    return RECT{in.right - 36, in.top + 2, in.right - 20, in.top + 16};
}
RECT CloseButton(const RECT& in) {
    return RECT{in.right - 18, in.top + 2, in.right - 2, in.top + 16};
}

class UnderAWindowManager : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(x_.Up()) << "Xvfb did not come up";
        ASSERT_TRUE(wm_.Up()) << GetParam() << " did not start";
        program_ = x_.StartDesignProgram();
        ASSERT_GT(program_, 0);
        frame_ = x_.WaitForWindow("V!DECK");
        ASSERT_NE(frame_, 0u) << "no frame";
        ASSERT_EQ(x_.WaitForPixel(700, 500, kPlan), kPlan) << "no design window";
        ASSERT_TRUE(x_.WaitForFrameTakingInput(frame_)) << "the frame does not take the keys";
        id_ = std::to_string(frame_);
    }
    void TearDown() override { Kill(program_); }

    // The frame fills the work area, maximised, or stands at `normal`.
    bool MaximizedInWorkArea() const {
        return wm_.Maximized(frame_) && x_.Placement(frame_) == wm_.WorkArea();
    }
    bool RestoredAt(const RECT& normal) const {
        return !wm_.Maximized(frame_) && x_.Placement(frame_) == normal;
    }
    std::vector<unsigned long> Glyph(const RECT& button) const { return x_.Pixels(button); }
    // The picture of the maximise or restore button, as it shows now.
    std::vector<unsigned long> MaximizeGlyph() const {
        bool maximized = wm_.Maximized(frame_);
        return Glyph(MaximizeButton(Inner(x_.Placement(frame_), maximized)));
    }
    void StartsMaximised();
    void ADialogKeepsItsSizeAndLeavesTheScreenAsItWas();
    void FollowsMaximiseAndRestore();
    void StaysMaximisedAsTheScreenChanges();

    // The pointer leaves the button once the frame has taken the click
    // (the button looks where the pointer is when it goes up).
    void ClickMaximizeButton() const {
        const bool maximized = wm_.Maximized(frame_);
        RECT b = MaximizeButton(Inner(x_.Placement(frame_), maximized));
        x_.ClickAt((b.left + b.right) / 2, (b.top + b.bottom) / 2);
        Eventually([&] { return wm_.Maximized(frame_) != maximized; });
        x_.PointerTo(700, 500);
    }
    // Closes the dialog with Escape and reads `area` once the frame is
    // active again (its caption drawn so) and the screen still.
    bool CloseAndReadTheFrame(Window dialog, const RECT& area,
                              std::vector<unsigned long>& pixels) const {
        x_.Xdotool({"key", "Escape"});
        if (!Eventually([&] { return !x_.Viewable(dialog); })) return false;
        if (!Eventually([&] { return wm_.Active() == frame_ && x_.Focus() == frame_; }))
            return false;
        return Settles([&] { return pixels = x_.Pixels(area); }, [](const auto&) { return true; });
    }
    // Opens Custom Pathway and has it refuse a width (abc): the dialog and
    // the message box it raises.
    void OpenARefusal(Window& dialog, Window& box) const {
        x_.Key({"alt+o", "c", "p"});
        dialog = x_.WaitForWindow("Custom Pathway");
        ASSERT_NE(dialog, 0u) << "no dialog";
        ASSERT_TRUE(Eventually([&] { return wm_.Active() == dialog; }))
            << "the dialog is not active";
        x_.Xdotool({"type", "abc"});
        x_.Xdotool({"key", "Return"});
        box = x_.WaitForWindow("Varko! Terralune");
        ASSERT_NE(box, 0u) << "no message box";
    }
    // Where a window stands once the window manager is done placing it.
    RECT SettledPlacement(Window w) const {
        RECT at{};
        Settles([&] { return at = x_.Placement(w); }, [](const RECT&) { return true; });
        return at;
    }

    Xvfb x_{std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24"};
    WindowManager wm_{x_, GetParam()};
    pid_t program_ = -1;
    Window frame_ = 0;
    std::string id_;
    std::vector<unsigned long> restoreGlyph_, closeGlyph_;  // as the maximised frame shows them
};

}  // namespace

// Started maximised: the window manager's state, its work area, the caption
// with its buttons and the menu bar on the screen, no strip of the window
// left unpainted.
void UnderAWindowManager::StartsMaximised() {
    ASSERT_TRUE(Eventually([&] { return MaximizedInWorkArea(); }))
        << "the frame is at " << Show(x_.Placement(frame_)) << ", the work area "
        << Show(wm_.WorkArea());
    // Painted there once the program has taken the window manager's place.
    const RECT work = wm_.WorkArea();
    EXPECT_EQ(x_.WaitForPixel(work.left + 500, work.top + 8, kActiveCaption), kActiveCaption)
        << "no caption";
    EXPECT_TRUE(Eventually([&] {
        return DarkPixels(x_.Pixels(
                   RECT{work.left + 18, work.top + 21, work.left + 40, work.top + 34})) > 10;
    })) << "no menu bar";
    EXPECT_TRUE(Eventually([&] {
        return BlackBlock(x_, RECT{work.right - 4, work.top, work.right, work.bottom}, true) < 3;
    })) << "a black strip at the right";
    EXPECT_TRUE(Eventually([&] {
        return BlackBlock(x_, RECT{work.left, work.bottom - 4, work.right, work.bottom}, false) < 3;
    })) << "a black strip at the bottom";
    ASSERT_TRUE(Settles([&] { return restoreGlyph_ = MaximizeGlyph(); },
                        [&](const auto&) { return MaximizedInWorkArea(); }));
    closeGlyph_ = Glyph(CloseButton(work));
    x_.SavePng(kScreenWidth, kScreenHeight,
               std::string(VDECK_BINARY_DIR) + "/x11_wm_" + GetParam() + ".png");
}

// Restored by the window manager: back where the program first put it,
// with the maximise button; maximised there again, the restore button. The
// program's own buttons: restored to its place, maximised to the work area
// again, the window manager told each time.
void UnderAWindowManager::FollowsMaximiseAndRestore() {
    const auto& restoreGlyph = restoreGlyph_;
    const RECT normal{1, 1, kScreenWidth - 1, kScreenHeight - 71};
    wm_.Wmctrl({"-i", "-r", id_, "-b", "remove,maximized_vert,maximized_horz"});
    ASSERT_TRUE(Eventually([&] { return RestoredAt(normal); }))
        << "the window manager's restore left the frame at " << Show(x_.Placement(frame_));
    std::vector<unsigned long> maximizeGlyph;
    EXPECT_TRUE(Settles([&] { return maximizeGlyph = MaximizeGlyph(); },
                        [&](const auto& g) { return RestoredAt(normal) && g != restoreGlyph; }))
        << "the restore button stayed";
    wm_.Wmctrl({"-i", "-r", id_, "-b", "add,maximized_vert,maximized_horz"});
    ASSERT_TRUE(Eventually([&] { return MaximizedInWorkArea(); }))
        << "the window manager's maximise left the frame at " << Show(x_.Placement(frame_));
    EXPECT_TRUE(Eventually([&] { return MaximizeGlyph() == restoreGlyph; })) << "no restore button";
    ClickMaximizeButton();
    ASSERT_TRUE(Eventually([&] { return RestoredAt(normal); }))
        << "the restore button left the frame at " << Show(x_.Placement(frame_));
    EXPECT_TRUE(Eventually([&] { return MaximizeGlyph() == maximizeGlyph; }))
        << "no maximise button after the restore button";
    ClickMaximizeButton();
    ASSERT_TRUE(Eventually([&] { return MaximizedInWorkArea(); }))
        << "the maximise button left the frame at " << Show(x_.Placement(frame_));
    EXPECT_TRUE(Eventually([&] { return MaximizeGlyph() == restoreGlyph; }));
}

// The screen gets smaller and larger again: the frame stays maximised,
// whole on the screen, its close button there.
void UnderAWindowManager::StaysMaximisedAsTheScreenChanges() {
    const auto& closeGlyph = closeGlyph_;
    for (auto size : {std::pair{1100, 800}, std::pair{kScreenWidth, kScreenHeight}}) {
        const int w = size.first, h = size.second;
        ASSERT_TRUE(SetScreenSize(x_, w, h)) << "the screen did not change to " << w << "x" << h;
        EXPECT_TRUE(Eventually([&] {
            RECT at = x_.Placement(frame_), area = wm_.WorkArea();
            return MaximizedInWorkArea() && area.right <= w && area.bottom <= h &&
                   at.right - at.left > w - 100;
        })) << "at "
            << w << "x" << h << " the frame is at " << Show(x_.Placement(frame_))
            << ", the work area " << Show(wm_.WorkArea());
        const RECT now = wm_.WorkArea();
        EXPECT_TRUE(Eventually([&] { return Glyph(CloseButton(now)) == closeGlyph; }))
            << "no close button at " << w << "x" << h;
        EXPECT_EQ(x_.WaitForPixel(now.left + 500, now.top + 8, kActiveCaption), kActiveCaption)
            << "no caption at " << w << "x" << h;
    }
}

// A dialog has fixed size hints and no task bar entry; moved and sized by
// force over where it was, it takes the move and keeps its size; closed, it
// leaves the screen where it was, and where it was asked to be, as the
// windows under it paint it: as it was before it opened.
void UnderAWindowManager::ADialogKeepsItsSizeAndLeavesTheScreenAsItWas() {
    const RECT work = wm_.WorkArea();
    x_.Xdotool({"key", "ctrl+l"});
    Window dialog = x_.WaitForWindow("Lot Size");
    ASSERT_NE(dialog, 0u) << "no dialog";
    const RECT placed = SettledPlacement(dialog);
    const int w = placed.right - placed.left, h = placed.bottom - placed.top;
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(x_.Dpy(), dialog, &hints, &supplied));
    EXPECT_TRUE((hints.flags & PMinSize) && (hints.flags & PMaxSize)) << "the size is not fixed";
    EXPECT_EQ(hints.min_width, w);
    EXPECT_EQ(hints.max_width, w);
    EXPECT_EQ(hints.min_height, h);
    EXPECT_EQ(hints.max_height, h);
    EXPECT_TRUE(Eventually([&] { return wm_.HasState(dialog, "_NET_WM_STATE_SKIP_TASKBAR"); }));
    EXPECT_TRUE(wm_.HasState(dialog, "_NET_WM_STATE_SKIP_PAGER"));
    EXPECT_EQ(wm_.TaskBarEntries(), std::vector<Window>{frame_});

    // What the frame shows there without the dialog: the same dialog
    // opened and closed once already, so that the first one's own changes
    // to the frame (its activation) are behind it.
    const int toX = placed.left + 40, toY = placed.top + 30;
    RECT area, asked{toX, toY, toX + 500, toY + 300};
    UnionRect(&area, &placed, &asked);
    InflateRect(&area, 8, 8);
    IntersectRect(&area, &area, &work);
    std::vector<unsigned long> before;
    ASSERT_TRUE(CloseAndReadTheFrame(dialog, area, before)) << "the frame did not come back";
    x_.Xdotool({"key", "ctrl+l"});
    dialog = x_.WaitForWindow("Lot Size");
    ASSERT_NE(dialog, 0u) << "no dialog the second time";
    ASSERT_TRUE(SettledPlacement(dialog) == placed) << "the dialog opens elsewhere";

    wm_.Wmctrl({"-r", "Lot Size", "-e",
                "0," + std::to_string(toX) + "," + std::to_string(toY) + ",500,300"});
    EXPECT_TRUE(Eventually([&] {
        RECT at = x_.Placement(dialog);
        return at.left == toX && at.top == toY;
    })) << "the dialog is at "
        << Show(x_.Placement(dialog));
    // The window manager's size shows until the program has put its own back.
    RECT moved{};
    Settles([&] { return moved = x_.Placement(dialog); },
            [&](const RECT& r) { return r.right - r.left == w && r.bottom - r.top == h; });
    EXPECT_EQ(moved.right - moved.left, w) << "the dialog took the window manager's size";
    EXPECT_EQ(moved.bottom - moved.top, h);
    x_.Xdotool({"key", "Escape"});
    ASSERT_TRUE(Eventually([&] { return !x_.Viewable(dialog); })) << "the dialog stayed";
    if (!Eventually([&] { return x_.Pixels(area) == before; })) {
        auto after = x_.Pixels(area);
        size_t differ = 0;
        for (size_t i = 0; i < after.size() && i < before.size(); ++i)
            differ += after[i] != before[i];
        ADD_FAILURE() << differ << " pixels of " << Show(area)
                      << " differ from the screen before the dialog";
        x_.SavePng(kScreenWidth, kScreenHeight,
                   std::string(VDECK_BINARY_DIR) + "/x11_wm_dialog_" + GetParam() + ".png");
    }
}

TEST_P(UnderAWindowManager, TheFrameIsMaximisedThereAndADialogStaysADialog) {
    StartsMaximised();
    if (HasFatalFailure()) return;
    ADialogKeepsItsSizeAndLeavesTheScreenAsItWas();
    if (HasFatalFailure()) return;
    FollowsMaximiseAndRestore();
    if (HasFatalFailure()) return;
    StaysMaximisedAsTheScreenChanges();
}

// Ctrl+W closes the only design window: the frame keeps the keys, a letter
// typed opens no menu, and Ctrl+O opens the Open dialog.
TEST_P(UnderAWindowManager, AfterTheLastDesignWindowClosesTheFrameHasTheKeys) {
    ASSERT_TRUE(Eventually([&] { return MaximizedInWorkArea(); })) << "not maximised";
    x_.Xdotool({"key", "ctrl+w"});
    ASSERT_TRUE(Eventually([&] { return x_.Property(frame_, "WM_NAME") == "Varko! Terralune"; }))
        << "the design window stayed: " << x_.Property(frame_, "WM_NAME");
    x_.Key({"o", "ctrl+o"});
    const Window open = x_.WaitForWindow("Open");
    EXPECT_NE(open, 0u) << "Ctrl+O did not open the Open dialog";
    if (!open) return;
    x_.Xdotool({"key", "Escape"});
    EXPECT_TRUE(Eventually([&] { return !x_.Viewable(open); })) << "Escape did not close it";
}

// The screen gets smaller than the frame's place from before it was
// maximised, then as large as before: restored by the window manager, the
// frame goes back to that place, not one moved onto the smaller screen.
TEST_P(UnderAWindowManager, TheRestorePlaceOutlivesTheScreenShrinkingAndGrowing) {
    ASSERT_TRUE(Eventually([&] { return MaximizedInWorkArea(); })) << "not maximised";
    std::vector<unsigned long> closeGlyph;
    ASSERT_TRUE(Settles([&] { return closeGlyph = Glyph(CloseButton(wm_.WorkArea())); },
                        [&](const auto&) { return MaximizedInWorkArea(); }));
    for (auto size : {std::pair{1100, 800}, std::pair{kScreenWidth, kScreenHeight}}) {
        ASSERT_TRUE(SetScreenSize(x_, size.first, size.second));
        // Maximised in the new work area, and painted there by the program,
        // which took the screen's new size before.
        ASSERT_TRUE(Eventually([&] {
            RECT area = wm_.WorkArea();
            return MaximizedInWorkArea() && area.right <= size.first &&
                   area.bottom <= size.second && area.right > size.first - 100 &&
                   Glyph(CloseButton(area)) == closeGlyph;
        })) << "at "
            << size.first << "x" << size.second << " the frame is at "
            << Show(x_.Placement(frame_));
    }
    const RECT normal{1, 1, kScreenWidth - 1, kScreenHeight - 71};
    wm_.Wmctrl({"-i", "-r", id_, "-b", "remove,maximized_vert,maximized_horz"});
    EXPECT_TRUE(Eventually([&] { return RestoredAt(normal); }))
        << "the restored frame is at " << Show(x_.Placement(frame_)) << ", not at " << Show(normal);
}

// A dialog the window manager maximises (it keeps its size; a window
// manager may move it, over the frame's caption and menu bar) leaves, once
// closed, the whole frame as it was before it opened, the plan's edges too.
TEST_P(UnderAWindowManager, ADialogMaximisedByTheWindowManagerLeavesTheFrameAsItWas) {
    ASSERT_TRUE(Eventually([&] { return MaximizedInWorkArea(); })) << "not maximised";
    const RECT work = wm_.WorkArea();
    // The dialog opened and closed once already, so that its first
    // activation's changes to the frame are behind.
    x_.Xdotool({"key", "ctrl+l"});
    Window dialog = x_.WaitForWindow("Lot Size");
    ASSERT_NE(dialog, 0u) << "no dialog";
    std::vector<unsigned long> before;
    ASSERT_TRUE(CloseAndReadTheFrame(dialog, work, before)) << "the frame did not come back";
    x_.Xdotool({"key", "ctrl+l"});
    dialog = x_.WaitForWindow("Lot Size");
    ASSERT_NE(dialog, 0u) << "no dialog the second time";
    ASSERT_TRUE(Eventually([&] { return wm_.Active() == dialog; })) << "the dialog is not active";
    const RECT placed = x_.Placement(dialog);
    wm_.Wmctrl({"-r", "Lot Size", "-b", "add,maximized_vert,maximized_horz"});
    // Whatever the window manager made of it, the dialog keeps its size: the
    // window manager's shows until the program has put its own back.
    RECT now{};
    Settles([&] { return now = x_.Placement(dialog); },
            [&](const RECT& r) {
                return r.right - r.left == placed.right - placed.left &&
                       r.bottom - r.top == placed.bottom - placed.top;
            });
    ASSERT_TRUE(Settles([&] { return x_.Pixels(work); }, [](const auto&) { return true; }));
    EXPECT_EQ(now.right - now.left, placed.right - placed.left) << "the dialog took another size";
    EXPECT_EQ(now.bottom - now.top, placed.bottom - placed.top);
    x_.Xdotool({"key", "Escape"});
    ASSERT_TRUE(Eventually([&] { return !x_.Viewable(dialog); })) << "the dialog stayed";
    if (!Eventually([&] { return x_.Pixels(work) == before; })) {
        auto after = x_.Pixels(work);
        size_t differ = 0;
        const size_t width = static_cast<size_t>(work.right - work.left);
        size_t first = after.size(), last = 0;
        for (size_t i = 0; i < after.size() && i < before.size(); ++i)
            if (after[i] != before[i]) {
                ++differ;
                first = std::min(first, i / width);
                last = i / width;
            }
        ADD_FAILURE() << differ << " pixels of the work area differ from the frame before, in rows "
                      << work.top + first << " to " << work.top + last;
        x_.SavePng(
            kScreenWidth, kScreenHeight,
            std::string(VDECK_BINARY_DIR) + "/x11_wm_maximised_dialog_" + GetParam() + ".png");
    }
}

// The window manager restores and maximises the frame while a dialog of
// its holds the input: the dialog keeps the keys (the window manager's
// active window, the display's focus, its caption), a digit typed reaches
// its field and Escape closes it.
TEST_P(UnderAWindowManager, ADialogKeepsTheKeysWhileTheWindowManagerRestoresAndMaximisesTheFrame) {
    ASSERT_TRUE(Eventually([&] { return MaximizedInWorkArea(); })) << "not maximised";
    x_.Xdotool({"key", "ctrl+l"});
    const Window dialog = x_.WaitForWindow("Lot Size");
    ASSERT_NE(dialog, 0u) << "no dialog";
    const RECT placed = x_.Placement(dialog);
    // The dialog below its caption, which shows whether it is active.
    const RECT body{placed.left + 4, placed.top + 24, placed.right - 4, placed.bottom - 4};
    auto withTheKeys = [&] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(x_.Dpy(), &focus, &revert);
        return wm_.Active() == dialog && focus == dialog &&
               x_.Pixel(placed.left + 20, placed.top + 8) == kActiveCaption;
    };
    ASSERT_TRUE(Eventually(withTheKeys)) << "the dialog did not take the keys";
    const RECT normal{1, 1, kScreenWidth - 1, kScreenHeight - 71};
    struct Step {
        const char* state;
        const char* digit;
    };
    for (Step step : {Step{"remove", "7"}, Step{"add", "8"}}) {
        wm_.Wmctrl(
            {"-i", "-r", id_, "-b", std::string(step.state) + ",maximized_vert,maximized_horz"});
        const bool maximize = step.state == std::string("add");
        ASSERT_TRUE(Eventually([&] {
            return maximize ? MaximizedInWorkArea() : RestoredAt(normal);
        })) << step.state
            << ": the frame is at " << Show(x_.Placement(frame_));
        // Whatever the window manager and the program did about the keys
        // is done once the screen is still.
        std::vector<unsigned long> before;
        ASSERT_TRUE(
            Settles([&] { return before = x_.Pixels(body); }, [](const auto&) { return true; }));
        EXPECT_TRUE(Eventually(withTheKeys))
            << step.state << ": the active window is " << wm_.Active() << ", the dialog " << dialog;
        x_.Xdotool({"key", step.digit});
        EXPECT_TRUE(Eventually([&] { return x_.Pixels(body) != before; }))
            << step.state << ": the digit did not reach the dialog";
    }
    x_.Xdotool({"key", "Escape"});
    EXPECT_TRUE(Eventually([&] { return !x_.Viewable(dialog); })) << "Escape did not close it";
    EXPECT_EQ(x_.WaitForPixel(wm_.WorkArea().left + 500, wm_.WorkArea().top + 8, kActiveCaption),
              kActiveCaption)
        << "the frame is not active after the dialog";
}

// A message box a dialog raises (a field's text refused) stands above that
// dialog, not the frame, with no task bar entry of its own, and holds the
// keys, also when the window manager restores the frame meanwhile; closed,
// it gives them back to the dialog.
TEST_P(UnderAWindowManager, AMessageBoxFromADialogStandsAboveItOffTheTaskBarWithTheKeys) {
    ASSERT_TRUE(Eventually([&] { return MaximizedInWorkArea(); })) << "not maximised";
    Window dialog = 0, box = 0;
    ASSERT_NO_FATAL_FAILURE(OpenARefusal(dialog, box));
    Window over = 0;
    EXPECT_TRUE(XGetTransientForHint(x_.Dpy(), box, &over));
    EXPECT_EQ(over, dialog) << "the box stands above " << over << ", the frame is " << frame_;
    EXPECT_TRUE(Eventually([&] { return wm_.HasState(box, "_NET_WM_STATE_SKIP_TASKBAR"); }))
        << "the box has a task bar entry";
    EXPECT_EQ(wm_.TaskBarEntries(), std::vector<Window>{frame_});
    auto hasTheKeys = [&](Window w) {
        return Eventually([&] {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(x_.Dpy(), &focus, &revert);
            return wm_.Active() == w && focus == w;
        });
    };
    EXPECT_TRUE(hasTheKeys(box)) << "the box does not have the keys";
    wm_.Wmctrl({"-i", "-r", id_, "-b", "remove,maximized_vert,maximized_horz"});
    ASSERT_TRUE(Eventually([&] { return !wm_.Maximized(frame_); })) << "not restored";
    ASSERT_TRUE(
        Settles([&] { return x_.Pixels(x_.Placement(box)); }, [](const auto&) { return true; }));
    EXPECT_TRUE(hasTheKeys(box)) << "the restored frame took the keys from the box";
    x_.Xdotool({"key", "Return"});
    EXPECT_TRUE(Eventually([&] { return !x_.Viewable(box); })) << "Return did not close the box";
    EXPECT_TRUE(hasTheKeys(dialog)) << "the dialog did not get the keys back";
    x_.Xdotool({"key", "Escape"});
    EXPECT_TRUE(Eventually([&] { return !x_.Viewable(dialog); })) << "Escape did not close it";
}

// A message box a dialog raised stays whole over that dialog, pixel for
// pixel as it first showed, whatever the window manager does to the frame
// under the two: restores and maximises it twice, minimises it and brings it
// back, raises it, activates it, passes it a click. On the display the box
// stands above the dialog and the dialog above the frame, and the box keeps
// the keys: Return closes it at the end.
TEST_P(UnderAWindowManager, AMessageBoxFromADialogShowsWholeThroughEveryRestackOfTheFrame) {
    ASSERT_TRUE(Eventually([&] { return MaximizedInWorkArea(); })) << "not maximised";
    std::vector<unsigned long> restoreGlyph;
    ASSERT_TRUE(Settles([&] { return restoreGlyph = MaximizeGlyph(); },
                        [&](const auto&) { return MaximizedInWorkArea(); }));
    Window dialog = 0, box = 0;
    ASSERT_NO_FATAL_FAILURE(OpenARefusal(dialog, box));
    auto hasTheKeys = [&] { return wm_.Active() == box && x_.Focus() == box; };
    const RECT at = SettledPlacement(box);
    std::vector<unsigned long> picture;
    ASSERT_TRUE(Settles([&] { return picture = x_.Pixels(at); },
                        [&](const auto&) {
                            return hasTheKeys() &&
                                   x_.Pixel(at.right - 60, at.top + 8) == kActiveCaption;
                        }))
        << "the box did not come up active";

    const RECT normal{1, 1, kScreenWidth - 1, kScreenHeight - 71};
    auto restored = [&] { return RestoredAt(normal) && MaximizeGlyph() != restoreGlyph; };
    auto maximized = [&] { return MaximizedInWorkArea() && MaximizeGlyph() == restoreGlyph; };
    // The window manager's answer to an activation or a click: the active
    // window it names, the frame's and then the box's again.
    auto answered = [&](auto act) {
        return [&, act] {
            PropertyWatch active(x_, x_.Root(), "_NET_ACTIVE_WINDOW");
            act();
            EXPECT_TRUE(active.WaitForSet()) << "the window manager did not answer";
        };
    };
    auto wmctrl = [&](std::vector<std::string> args) { return [&, args] { wm_.Wmctrl(args); }; };
    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<bool()> done;  // the window manager and the program took it
    };
    const std::vector<Step> steps = {
        {"restored", wmctrl({"-i", "-r", id_, "-b", "remove,maximized_vert,maximized_horz"}),
         restored},
        {"maximised", wmctrl({"-i", "-r", id_, "-b", "add,maximized_vert,maximized_horz"}),
         maximized},
        {"restored again", wmctrl({"-i", "-r", id_, "-b", "remove,maximized_vert,maximized_horz"}),
         restored},
        {"maximised again", wmctrl({"-i", "-r", id_, "-b", "add,maximized_vert,maximized_horz"}),
         maximized},
        {"brought back from minimised",
         [&] {
             x_.Xdotool({"windowminimize", id_});
             EXPECT_TRUE(Eventually([&] { return !x_.Viewable(frame_) && !x_.Viewable(box); }))
                 << "not minimised";
             wm_.Wmctrl({"-i", "-a", id_});
         },
         [&] { return x_.Viewable(box) && maximized(); }},
        // The raise is the window manager's alone; the activation after it
        // is answered only once the raise was done.
        {"raised",
         [&] {
             x_.Xdotool({"windowraise", id_});
         },
         [] { return true; }},
        {"activated", answered([&] {
             wm_.Wmctrl({"-i", "-a", id_});
         }),
         hasTheKeys},
        {"clicked", answered([&] { x_.ClickAt(300, 700); }), hasTheKeys},
    };
    for (const Step& step : steps) {
        step.act();
        ASSERT_TRUE(Eventually(step.done))
            << step.what << ": the frame is at " << Show(x_.Placement(frame_));
        std::vector<unsigned long> now;
        if (!Settles([&] { return now = x_.Pixels(at); },
                     [&](const auto& p) { return p == picture; })) {
            size_t differ = 0;
            for (size_t i = 0; i < now.size() && i < picture.size(); ++i)
                differ += now[i] != picture[i];
            ADD_FAILURE() << step.what << ": " << differ << " pixels of the box at " << Show(at)
                          << " differ from the box as it first showed";
            x_.SavePng(kScreenWidth, kScreenHeight,
                       std::string(VDECK_BINARY_DIR) + "/x11_wm_box_" + GetParam() + ".png");
        }
        EXPECT_TRUE(Eventually([&] {
            return wm_.IsAbove(box, dialog) && wm_.IsAbove(dialog, frame_);
        })) << step.what
            << ": on the display the box or the dialog went under";
        EXPECT_TRUE(Eventually(hasTheKeys)) << step.what << ": the box lost the keys";
    }
    x_.Xdotool({"key", "Return"});
    EXPECT_TRUE(Eventually([&] { return !x_.Viewable(box); })) << "Return did not close the box";
    x_.Xdotool({"key", "Escape"});
    EXPECT_TRUE(Eventually([&] { return !x_.Viewable(dialog); })) << "Escape did not close it";
}

// The window manager's panel at the top of the screen: the work area starts
// below it, and the maximised frame fills that area, its caption and menu
// bar at the area's top, not cut off above the display's window.
TEST(UnderAWindowManagerWithAPanelAtTheTop, TheMaximisedFrameShowsItsCaptionBelowThePanel) {
    Xvfb x{std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24"};
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    WindowManager wm{x, "fluxbox", "session.screen0.toolbar.placement: TopCenter\n"};
    ASSERT_TRUE(wm.Up()) << "fluxbox did not start";
    const RECT work = wm.WorkArea();
    ASSERT_GT(work.top, 0) << "no panel at the top: the work area is " << Show(work);
    pid_t program = x.StartDesignProgram();
    ASSERT_GT(program, 0);
    struct Ends {
        pid_t& pid;
        ~Ends() { Kill(pid); }
    } ends{program};
    const Window frame = x.WaitForWindow("V!DECK");
    ASSERT_NE(frame, 0u) << "no frame";
    EXPECT_TRUE(Eventually([&] { return wm.Maximized(frame) && x.Placement(frame) == work; }))
        << "the frame is at " << Show(x.Placement(frame)) << ", the work area " << Show(work);
    EXPECT_EQ(x.WaitForPixel(work.left + 500, work.top + 8, kActiveCaption), kActiveCaption)
        << "no caption at the work area's top";
    EXPECT_TRUE(Eventually([&] {
        return DarkPixels(x.Pixels(
                   RECT{work.left + 18, work.top + 21, work.left + 40, work.top + 34})) > 10;
    })) << "no menu bar below the caption";
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, UnderAWindowManager,
                         ::testing::Values("openbox", "icewm", "fluxbox"),
                         [](const auto& info) { return std::string(info.param); });
