// Both real programs under Xvfb with the X11 backend: the design program
// runs, the estimator is started with a hand-off file as the design program
// starts it, its sheet shows, a price typed with the keys changes the totals,
// and closing the sheet ends the estimator and tells the design program;
// the design program's estimate button starts the estimator on its design.
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#include "pid_taker.h"
#include "tests/estimator/handoff.h"
#include "x11_program.h"
#include "x11_window_manager.h"

using namespace x11test;

namespace {

// The estimator's sheet, a window of its own titled as the estimator.
constexpr const char* kSheetTitle = "Varko! Wardle";
constexpr unsigned long kActiveCaption = 0x000080;
constexpr unsigned long kInactiveCaption = 0x808080;
int st_ = 0;

// A program folder of the test's own (a scratch folder of the harness, which
// goes when the test's process ends at the latest): the hand-off file is
// written there, and the programs, started from there, take it for their
// folder. "" when it could not be laid out.
std::string CopyProgramFolder() {
    const std::string folder = harness::MakeScratchFolder();
    return !folder.empty() && program_folder::LayOut(folder) ? folder : "";
}

// The process a window of a program belongs to.
pid_t PidOf(const Xvfb& x, Window w) {
    std::string pid = x.Property(w, "_NET_WM_PID");
    return pid.empty() ? -1 : static_cast<pid_t>(std::stol(pid));
}

// The estimators' sheets shown on a display (the splash, named as the
// program too, is none).
std::vector<Window> Sheets(const Xvfb& x) {
    std::vector<Window> out;
    for (Window w : x.ProgramWindows("V!3DEST"))
        if (x.Property(w, "WM_NAME") == kSheetTitle &&
            x.Property(w, "_NET_WM_WINDOW_TYPE") == "_NET_WM_WINDOW_TYPE_NORMAL")
            out.push_back(w);
    return out;
}

// A sheet that comes up on the display other than those given.
Window NewSheet(const Xvfb& x, const std::vector<Window>& known = {}) {
    Window found = 0;
    Eventually(
        [&] {
            for (Window w : Sheets(x))
                if (std::find(known.begin(), known.end(), w) == known.end()) found = w;
            return found != 0;
        },
        15000ms);
    return found;
}

// The frame of the design program with that process.
Window FrameOf(const Xvfb& x, pid_t program) {
    Window found = 0;
    Eventually(
        [&] {
            for (Window w : x.ProgramWindows("V!DECK"))
                if (PidOf(x, w) == program &&
                    x.Property(w, "_NET_WM_WINDOW_TYPE") == "_NET_WM_WINDOW_TYPE_NORMAL")
                    found = w;
            return found != 0;
        },
        10000ms);
    return found;
}

// Whether a process runs: one that has ended but was not collected yet (a
// zombie) does not.
bool Running(pid_t pid) {
    if (pid <= 0 || kill(pid, 0) != 0) return false;
    const std::string stat = FileText("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

// The estimate button, bottom right of the frame on an 800 by 600 display.
// Two presses on it within the double-click time are a double-click, which
// the button does not take: a press comes that long after the last.
void PressEstimate(const Xvfb& x) {
    static std::chrono::steady_clock::time_point last{};
    std::this_thread::sleep_until(last + kDoubleClickTime + 50ms);
    x.ClickAt(773, 566);
    last = std::chrono::steady_clock::now();
}

// A click on the current tool's button (the Pointer's), which raises the
// design program: it shows the click no change, so the Rotate tool's button
// lit under the pointer after it shows the click taken before the next press.
void ClickPointerButton(const Xvfb& x) {
    x.ClickAt(10, 76);
    EXPECT_TRUE(x.PointerOntoLitButton(10, 98)) << "the click on the Pointer was not taken";
}

// The keys typed into the sheet (a price, then Return): taken once the
// Return has entered them, which moves the selection on to the next row: the
// name of the cell chosen, left of the edit line, changes then and only then
// (the typed text shows in the cell and the edit line long before, and a
// busy estimator may take the Return a while after).
bool TypedIntoSheet(const Xvfb& x, RECT body, const std::string& text) {
    const RECT cellName{body.left + 8, body.top - 4, body.left + 58, body.top + 10};
    return x.Changes(cellName, [&] {
        x.Xdotool({"type", "--delay", "20", text});
        x.Key({"Return"});
    });
}

// A sheet's rows and columns, below its caption (which shows active or not).
RECT SheetBody(const Xvfb& x, Window sheet) {
    RECT r = x.Placement(sheet);
    r.top += 30;
    return r;
}

// A further estimate with the question before the update answered Yes: the
// question goes and the updated sheet has the keys.
void UpdateWithYes(const Xvfb& x, Window sheet) {
    PressEstimate(x);
    const Window ask = x.WaitForWindow("Update Wardle?");
    ASSERT_NE(ask, 0u) << "no question before the update";
    ASSERT_TRUE(x.WaitForFocus(ask)) << "the question does not have the keys";
    x.Key({"Return"});
    ASSERT_TRUE(x.WaitForNoWindow("Update Wardle?")) << "the question stayed";
    ASSERT_TRUE(x.WaitForFocus(sheet)) << "the updated sheet does not have the keys";
}

// A deck drawn point by point with the Deck tool, then the Pointer again
// (current again already once the deck is done).
void DrawDeck(const Xvfb& x, std::initializer_list<Pt> corners) {
    ClickOnFrame(x, {500, 51});
    PointsOnPlan(x, corners);
    ClickPointerButton(x);
}

// The activations programs ask of the window manager for a window
// (_NET_ACTIVE_WINDOW sent to the root), seen on a connection of its own:
// the times they carry.
class ActivationWatch {
public:
    ActivationWatch(const Xvfb& x, Window w) : dpy_(XOpenDisplay(x.Name().c_str())), window_(w) {
        if (!dpy_) return;
        active_ = XInternAtom(dpy_, "_NET_ACTIVE_WINDOW", False);
        XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureNotifyMask);
        XSync(dpy_, False);
    }
    ~ActivationWatch() {
        if (dpy_) XCloseDisplay(dpy_);
    }
    ActivationWatch(const ActivationWatch&) = delete;
    ActivationWatch& operator=(const ActivationWatch&) = delete;

    // The times of the activations asked since the last call.
    std::vector<Time> Asked() {
        std::vector<Time> times;
        while (dpy_ && XPending(dpy_)) {
            XEvent e;
            XNextEvent(dpy_, &e);
            if (e.type == ClientMessage && e.xclient.message_type == active_ &&
                e.xclient.window == window_)
                times.push_back(static_cast<Time>(e.xclient.data.l[1]));
        }
        return times;
    }

private:
    Display* dpy_ = nullptr;
    Window window_ = 0;
    Atom active_ = 0;
};

// Another program of the user on the display (the talking stand-in, copied
// into `folder`), started with the channel folder of the programs: it
// broadcasts each line ("NAME\twParam") and ends. With `as`, it is a process
// that takes that id (of a program that has ended, which started at
// `asStart`: StartTicksOf) before it says anything, and `took` says whether
// one could have it (a process of the machine may hold it for longer than
// the wait). True when each line reached a program.
bool AnotherProgramSays(const Xvfb& x, const std::string& folder, const std::string& ipc,
                        const std::vector<std::string>& lines, pid_t as = 0, uint64_t asStart = 0,
                        bool* took = nullptr) {
    const std::string program = folder + "/talker";
    std::filesystem::copy_file(VDECK_TALKER, program,
                               std::filesystem::copy_options::overwrite_existing);
    {
        std::ofstream say(program + ".SAY");
        for (const std::string& line : lines) say << line << '\n';
    }
    auto start = [&] { return Spawn({program}, {x.Env(), "PLATFORM_BACKEND=x11", ipc}); };
    pid_t pid = -1;
    if (as) {
        // Held until it has the id: the others started meanwhile say nothing.
        pid = testsupport::StartWithId(
            as, asStart,
            [&] {
                std::ofstream(program + ".HOLD") << "";
                return start();
            },
            std::chrono::seconds(10));
        if (took) *took = pid == as;
        std::filesystem::remove(program + ".HOLD");
        if (pid != as) {
            Kill(pid);
            return false;
        }
    } else {
        pid = start();
    }
    int st = 0;
    if (pid <= 0 || !WaitExit(pid, st, 10000ms)) {
        Kill(pid);
        return false;
    }
    return FileText(program + ".DONE") == std::to_string(lines.size()) + "\n";
}

// The design program on the display, its estimate's sheet shown with 7
// typed into B10 (the lot's price per square foot: $157,500) as the user
// types it.
struct PricedSheet {
    pid_t design = -1;
    Window frame = 0;
    Window sheet = 0;
    pid_t estimator = -1;
    RECT body{};
    std::vector<unsigned long> priced;  // the sheet's pixels with the price
};

void ShowPricedSheet(const Xvfb& x, const std::string& folder, const std::string& ipc,
                     PricedSheet& p) {
    p.design = Spawn({folder + "/V!DECK"}, {x.Env(), "PLATFORM_BACKEND=x11", ipc}, folder.c_str());
    ASSERT_GT(p.design, 0);
    p.frame = x.WaitForWindow("V!DECK");
    ASSERT_NE(p.frame, 0u);
    ASSERT_EQ(x.WaitForPixel(400, 300, 0x0068A0, 10000ms), 0x0068A0u);
    ASSERT_TRUE(x.WaitForFrameTakingInput(p.frame)) << "the frame does not take the keys";
    PressEstimate(x);
    p.sheet = NewSheet(x);
    ASSERT_NE(p.sheet, 0u) << "the estimator's window did not appear";
    ASSERT_EQ(x.WaitForPixel(200, 135, 0xA0C0F0, 10000ms), 0xA0C0F0u) << "no layout";
    p.estimator = PidOf(x, p.sheet);
    ASSERT_GT(p.estimator, 0);
    ASSERT_TRUE(x.WaitForFocus(p.sheet)) << "the sheet does not have the keys";
    const RECT placed = x.Placement(p.sheet);
    p.body = SheetBody(x, p.sheet);
    EXPECT_TRUE(x.Changes(p.body, [&] { x.ClickAt(placed.left + 295, placed.top + 237); }))
        << "the click did not choose the cell";
    EXPECT_TRUE(TypedIntoSheet(x, p.body, "7")) << "the price did not reach the sheet";
    ASSERT_TRUE(x.WaitForStill(p.body, &p.priced)) << "the sheet is still being drawn";
}

TEST(X11Sheet, TheEstimatorsSheetTakesAPriceAndClosing) {
    Xvfb x;
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    const std::string folder = CopyProgramFolder();
    ASSERT_FALSE(folder.empty());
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

    pid_t design =
        Spawn({folder + "/V!DECK"}, {x.Env(), "PLATFORM_BACKEND=x11", ipc}, folder.c_str());
    ASSERT_GT(design, 0);
    Window designWindow = x.WaitForWindow("V!DECK");
    ASSERT_NE(designWindow, 0u);
    pid_t estimator =
        Spawn({folder + "/V!3DEST", file}, {x.Env(), "PLATFORM_BACKEND=x11", ipc}, folder.c_str());
    ASSERT_GT(estimator, 0);
    Window sheet = x.WaitForWindow(kSheetTitle);
    ASSERT_NE(sheet, 0u) << "the estimator's window did not appear";
    // It has the estimator's icon, for the task bar: width, height, pixels.
    std::string icon = x.Property(sheet, "_NET_WM_ICON");
    ASSERT_FALSE(icon.empty()) << "the sheet has no icon";
    EXPECT_EQ(icon.substr(0, icon.find(',', icon.find(',') + 1)), "32,32");

    // The sheet (640 by 480, centred on the 800 by 600 screen) shows once the
    // splash is gone: its caption's navy, then the heading fill of A1.
    EXPECT_EQ(x.WaitForPixel(300, 68, 0x000080, 10000ms), 0x000080u) << "no sheet";
    const unsigned long heading = 0xA0C0F0;
    EXPECT_EQ(x.WaitForPixel(200, 135, heading, 10000ms), heading) << "no layout";

    // A unit cost for the maples: a click on D15 and the keys; each price
    // shows before the next click.
    ASSERT_TRUE(x.WaitForFocus(sheet)) << "the sheet does not have the keys";
    const RECT body = SheetBody(x, sheet);
    x.ClickAt(519, 385);
    EXPECT_TRUE(TypedIntoSheet(x, body, "37.50")) << "the price did not reach the sheet";
    x.ClickAt(519, 403);
    EXPECT_TRUE(TypedIntoSheet(x, body, "24")) << "the price did not reach the sheet";
    EXPECT_TRUE(x.WaitForStill(body)) << "the sheet is still being drawn";
    x.SavePng(800, 600, VDECK_BINARY_DIR "/x11_estimator_sheet.png");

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

// The estimate path with real X input: a deck, the estimate button, the
// sheet beside and above the design program, a second estimate after an
// edit asking over the design program and updating the sheet, and the sheet
// closed.
TEST(X11Sheet, TheEstimateButtonStartsTheEstimatorBesideTheDesignProgram) {
    Xvfb x;
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    const std::string folder = CopyProgramFolder();
    ASSERT_FALSE(folder.empty());
    std::string ipc = "PLATFORM_IPC_DIR=" + folder + "/ipc";
    pid_t design =
        Spawn({folder + "/V!DECK"}, {x.Env(), "PLATFORM_BACKEND=x11", ipc}, folder.c_str());
    ASSERT_GT(design, 0);
    Window designWindow = x.WaitForWindow("V!DECK");
    ASSERT_NE(designWindow, 0u);
    ASSERT_EQ(x.WaitForPixel(400, 300, 0x0068A0, 10000ms), 0x0068A0u);
    ASSERT_TRUE(x.WaitForFrameTakingInput(designWindow)) << "the frame does not take the keys";
    DrawDeck(x, {{150, 150}, {350, 150}, {350, 300}, {150, 300}});
    // The estimator button, bottom right of the frame.
    PressEstimate(x);
    Window sheet = x.WaitForWindow(kSheetTitle);
    ASSERT_NE(sheet, 0u) << "the estimator's window did not appear";
    EXPECT_TRUE(std::filesystem::exists(folder + "/V!EST.TMP"));
    EXPECT_EQ(x.WaitForPixel(300, 68, 0x000080, 10000ms), 0x000080u) << "no sheet";
    const unsigned long heading = 0xA0C0F0;
    EXPECT_EQ(x.WaitForPixel(200, 135, heading, 10000ms), heading) << "no layout";
    EXPECT_TRUE(x.WaitForStill(SheetBody(x, sheet))) << "the sheet is still being drawn";
    x.SavePng(800, 600, VDECK_BINARY_DIR "/x11_estimate_button.png");
    // Two X windows, both shown, the sheet above the design program's frame.
    EXPECT_TRUE(x.Viewable(designWindow));
    EXPECT_TRUE(x.Viewable(sheet));
    EXPECT_GT(x.StackingIndex(sheet), x.StackingIndex(designWindow));
    // With the estimator's icon (no window manager here puts one of its own).
    EXPECT_FALSE(x.Property(sheet, "_NET_WM_ICON").empty()) << "the sheet has no icon";
    // The sheet has the keyboard: its caption shows active, the design
    // program's frame caption (above the sheet) inactive.
    EXPECT_EQ(x.Pixel(300, 68), kActiveCaption) << "the sheet is not active";
    EXPECT_EQ(x.WaitForPixel(400, 8, kInactiveCaption), kInactiveCaption)
        << "the design program stayed active under the sheet";
    const RECT sheetRect = x.Placement(sheet);
    const auto firstLayout = x.Pixels(sheetRect);

    // Back in the design program (a click on its Pointer button raises it,
    // active again), a second deck; a second estimate asks first, over the
    // design program.
    ClickPointerButton(x);
    EXPECT_TRUE(Eventually([&] { return x.StackingIndex(designWindow) > x.StackingIndex(sheet); }))
        << "the click did not raise the design program";
    EXPECT_EQ(x.WaitForPixel(400, 8, kActiveCaption), kActiveCaption)
        << "the click did not activate the design program";
    // The File menu opens over everything, the other program's sheet too,
    // and closes again.
    x.ClickAt(33, 28);
    Window menu = 0;
    EXPECT_TRUE(Eventually([&] {
        for (Window w : x.ProgramWindows("V!DECK"))
            if (x.Property(w, "_NET_WM_WINDOW_TYPE") == "_NET_WM_WINDOW_TYPE_POPUP_MENU") menu = w;
        return menu != 0;
    })) << "no menu";
    if (menu) {
        XWindowAttributes a{};
        XGetWindowAttributes(x.Dpy(), menu, &a);
        EXPECT_TRUE(a.override_redirect) << "the menu is left to the window manager";
        EXPECT_GT(x.StackingIndex(menu), x.StackingIndex(sheet));
        EXPECT_GT(x.StackingIndex(menu), x.StackingIndex(designWindow));
    }
    x.Key({"Escape", "Escape"});
    EXPECT_TRUE(Eventually([&] { return !menu || !x.Viewable(menu); })) << "the menu stayed";
    DrawDeck(x, {{420, 350}, {650, 350}, {650, 500}, {420, 500}});
    PressEstimate(x);
    Window ask = x.WaitForWindow("Update Wardle?");
    ASSERT_NE(ask, 0u) << "no question before the update";
    EXPECT_EQ(x.Property(ask, "WM_TRANSIENT_FOR"), std::to_string(designWindow));
    EXPECT_GT(x.StackingIndex(ask), x.StackingIndex(designWindow));
    const RECT askRect = x.Placement(ask);
    EXPECT_EQ(x.WaitForPixel(askRect.right - 20, askRect.top + 8, 0x000080), 0x000080u)
        << "the question is not on the screen";
    x.SavePng(800, 600, VDECK_BINARY_DIR "/x11_estimate_update.png");
    // Yes: the sheet is laid out again with the design as it is now, and
    // comes up above the design program with the keys.
    ASSERT_TRUE(x.WaitForFocus(ask)) << "the question does not have the keys";
    x.Key({"Return"});
    EXPECT_TRUE(x.WaitForNoWindow("Update Wardle?"));
    EXPECT_TRUE(Eventually([&] { return x.StackingIndex(sheet) > x.StackingIndex(designWindow); }))
        << "the sheet did not come up";
    EXPECT_EQ(x.WaitForPixel(300, 68, kActiveCaption), kActiveCaption) << "the sheet is not active";
    EXPECT_EQ(x.WaitForPixel(400, 8, kInactiveCaption), kInactiveCaption)
        << "the design program stayed active under the sheet";
    EXPECT_TRUE(Eventually([&] { return x.Pixels(sheetRect) != firstLayout; }, 5000ms))
        << "the sheet was not updated";
    EXPECT_TRUE(x.WaitForStill(sheetRect)) << "the sheet is still being drawn";
    x.SavePng(800, 600, VDECK_BINARY_DIR "/x11_estimate_updated.png");

    // Closing the sheet ends the estimator, whose window goes; the design
    // program stays as it was.
    ASSERT_TRUE(x.WaitForFocus(sheet)) << "the sheet does not have the keys";
    x.Key({"alt+F4"});
    EXPECT_TRUE(x.WaitForNoWindow(kSheetTitle, 10000ms)) << "the estimator stayed";
    EXPECT_EQ(waitpid(design, &st_, WNOHANG), 0) << "the design program ended too";
    EXPECT_TRUE(x.Viewable(designWindow));
    EXPECT_EQ(x.WaitForPixel(400, 300, 0x0068A0), 0x0068A0u);
    Kill(design);
    std::filesystem::remove_all(folder);
}

// Without a window manager: the sheet minimised with its own button stands
// at the bottom of the screen over the frame; restored by a double-click on
// that caption it keeps the keys, though the frame now lies under the still
// pointer, and a price typed reaches the cell; only when the pointer moves
// over the frame does the keyboard follow it.
TEST(X11Sheet, WithoutAWindowManagerASheetRestoredFromItsCaptionKeepsTheKeys) {
    Xvfb x;
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    const std::string folder = CopyProgramFolder();
    ASSERT_FALSE(folder.empty());
    pid_t design = Spawn({folder + "/V!DECK"},
                         {x.Env(), "PLATFORM_BACKEND=x11", "PLATFORM_IPC_DIR=" + folder + "/ipc"},
                         folder.c_str());
    ASSERT_GT(design, 0);
    const Window frame = x.WaitForWindow("V!DECK");
    ASSERT_NE(frame, 0u);
    ASSERT_EQ(x.WaitForPixel(400, 300, 0x0068A0, 10000ms), 0x0068A0u);
    ASSERT_TRUE(x.WaitForFrameTakingInput(frame)) << "the frame does not take the keys";
    PressEstimate(x);
    const Window sheet = x.WaitForWindow(kSheetTitle);
    ASSERT_NE(sheet, 0u) << "the estimator's window did not appear";
    ASSERT_EQ(x.WaitForPixel(200, 135, 0xA0C0F0, 10000ms), 0xA0C0F0u) << "no layout";
    const RECT placed = x.Placement(sheet);
    auto focus = [&] { return x.Focus(); };
    // The lot's price per square foot (B10) chosen (the sheet shows it),
    // then the sheet minimised.
    ASSERT_TRUE(x.WaitForFocus(sheet)) << "the sheet does not have the keys";
    EXPECT_TRUE(x.Changes(SheetBody(x, sheet), [&] {
        x.ClickAt(placed.left + 295, placed.top + 237);
    })) << "the click did not choose the cell";
    x.ClickAt(placed.right - 49, placed.top + 13);
    ASSERT_TRUE(Eventually([&] {
        RECT at = x.Placement(sheet);
        return at.bottom == 600 && at.bottom - at.top < 40;
    })) << "the sheet did not stand minimised";
    const RECT minimized = x.Placement(sheet);
    // A double-click whose second press is held until the sheet is
    // restored: it comes back before the button goes up. (The gap between
    // the two clicks is the double-click's own.)
    x.Xdotool({"mousemove", std::to_string(minimized.left + 60),
               std::to_string((minimized.top + minimized.bottom) / 2), "click", "1", "sleep", "0.1",
               "mousedown", "1"});
    const bool restored = x.WaitForPlacement(sheet, placed);
    x.Release();
    ASSERT_TRUE(restored) << "the double-click did not restore the sheet";
    const RECT body = SheetBody(x, sheet);
    std::vector<unsigned long> before;
    ASSERT_TRUE(x.WaitForStill(body, &before, 300ms));
    EXPECT_EQ(focus(), sheet) << "the restored sheet lost the keyboard";
    EXPECT_EQ(x.WaitForPixel(placed.left + 100, placed.top + 8, kActiveCaption), kActiveCaption)
        << "the restored sheet shows inactive";
    x.Xdotool({"type", "--delay", "50", "77"});
    EXPECT_TRUE(Eventually([&] { return x.Pixels(body) != before; }))
        << "the price typed did not reach the sheet";
    // The pointer moved over the frame: the keyboard follows it.
    x.Xdotool({"mousemove", "300", "570"});
    EXPECT_TRUE(Eventually([&] { return focus() == PointerRoot; }))
        << "the sheet kept the keyboard after the pointer moved over the frame";
    EXPECT_EQ(x.WaitForPixel(placed.left + 100, placed.top + 8, kInactiveCaption),
              kInactiveCaption);
    Kill(design);
    std::filesystem::remove_all(folder);
}

// Two design programs on one display, each with its own sheet: a price
// typed into the first sheet stays while the second design program updates
// its sheet and while that sheet closes; only its own estimator ends.
TEST(X11Sheet, TwoDesignProgramsOnOneDisplayKeepTheirOwnSheets) {
    Xvfb x;
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    const std::string folder = CopyProgramFolder();
    ASSERT_FALSE(folder.empty());
    const std::vector<std::string> env{x.Env(), "PLATFORM_BACKEND=x11",
                                       "PLATFORM_IPC_DIR=" + folder + "/ipc"};
    pid_t first = Spawn({folder + "/V!DECK"}, env, folder.c_str());
    ASSERT_GT(first, 0);
    const Window firstFrame = FrameOf(x, first);
    ASSERT_NE(firstFrame, 0u);
    ASSERT_EQ(x.WaitForPixel(400, 300, 0x0068A0, 10000ms), 0x0068A0u);
    ASSERT_TRUE(x.WaitForFrameTakingInput(firstFrame)) << "the frame does not take the keys";
    PressEstimate(x);
    const Window sheet = NewSheet(x);
    ASSERT_NE(sheet, 0u) << "no first sheet";
    const unsigned long heading = 0xA0C0F0;
    ASSERT_EQ(x.WaitForPixel(200, 135, heading, 10000ms), heading) << "no layout";
    const pid_t estimator = PidOf(x, sheet);
    // $5.00 into B10 of the first sheet.
    ASSERT_TRUE(x.WaitForFocus(sheet)) << "the sheet does not have the keys";
    x.ClickAt(375, 295);
    EXPECT_TRUE(TypedIntoSheet(x, SheetBody(x, sheet), "$5.00"))
        << "the price did not reach the sheet";
    std::vector<unsigned long> priced;
    ASSERT_TRUE(x.WaitForStill(SheetBody(x, sheet), &priced)) << "the sheet is still being drawn";

    // The second design program, over the first, with a sheet of its own.
    pid_t second = Spawn({folder + "/V!DECK"}, env, folder.c_str());
    ASSERT_GT(second, 0);
    const Window secondFrame = FrameOf(x, second);
    ASSERT_NE(secondFrame, 0u);
    EXPECT_TRUE(Eventually([&] { return x.Pixels(SheetBody(x, sheet)) != priced; }, 10000ms))
        << "the second frame did not come over the first sheet";
    ASSERT_TRUE(x.WaitForFrameTakingInput(secondFrame)) << "the second frame does not take keys";
    PressEstimate(x);
    const Window other = NewSheet(x, {sheet});
    ASSERT_NE(other, 0u) << "no second sheet";
    const pid_t otherEstimator = PidOf(x, other);
    EXPECT_NE(otherEstimator, estimator);
    ASSERT_TRUE(x.WaitForFocus(other)) << "the second sheet does not have the keys";
    ASSERT_TRUE(x.WaitForStill(SheetBody(x, other))) << "the second sheet is still being drawn";
    // It updates its own sheet: asked, Yes.
    ASSERT_NO_FATAL_FAILURE(UpdateWithYes(x, other));
    // Its sheet closes: its estimator ends, the first stays with its price
    // (a moment's look at it after).
    x.RequestClose(other);
    EXPECT_TRUE(Eventually([&] { return !Running(otherEstimator); }, 10000ms))
        << "the second estimator did not end with its sheet";
    EXPECT_TRUE(Holds([&] { return Running(estimator); }, 500ms))
        << "the first estimator ended with the second sheet";
    EXPECT_TRUE(x.Viewable(sheet));
    x.Xdotool({"windowraise", std::to_string(sheet)});
    EXPECT_TRUE(Eventually([&] { return x.Pixels(SheetBody(x, sheet)) == priced; }, 5000ms))
        << "the first sheet lost its price";
    x.SavePng(800, 600, VDECK_BINARY_DIR "/x11_two_programs_sheet.png");
    for (pid_t p : {estimator, otherEstimator})
        if (Running(p)) kill(p, SIGKILL);
    Kill(first);
    Kill(second);
    std::filesystem::remove_all(folder);
}

// One user on two displays, the programs started from one program folder:
// each display's programs talk among themselves. An update on one display
// leaves the other's sheet as it is, closing one's sheet leaves the other's
// estimator running.
TEST(X11Sheet, TheEstimatorsOfTwoDisplaysOfOneUserKeepApart) {
    Xvfb a, b;
    ASSERT_TRUE(a.Up() && b.Up()) << "Xvfb did not come up";
    const std::string folder = CopyProgramFolder();
    ASSERT_FALSE(folder.empty());
    // The user's own channel folders: kept per display in the runtime folder.
    const std::string runtime = folder + "/run";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    auto start = [&](const Xvfb& x) {
        return Spawn(
            {folder + "/V!DECK"},
            {x.Env(), "PLATFORM_BACKEND=x11", "PLATFORM_IPC_DIR=", "XDG_RUNTIME_DIR=" + runtime},
            folder.c_str());
    };
    pid_t onA = start(a);
    ASSERT_GT(onA, 0);
    const Window frameA = FrameOf(a, onA);
    ASSERT_NE(frameA, 0u);
    ASSERT_EQ(a.WaitForPixel(400, 300, 0x0068A0, 10000ms), 0x0068A0u);
    ASSERT_TRUE(a.WaitForFrameTakingInput(frameA)) << "the frame does not take the keys";
    DrawDeck(a, {{150, 150}, {350, 150}, {350, 300}, {150, 300}});
    PressEstimate(a);
    const Window sheetA = NewSheet(a);
    ASSERT_NE(sheetA, 0u) << "no sheet on the first display";
    const unsigned long heading = 0xA0C0F0;
    ASSERT_EQ(a.WaitForPixel(200, 135, heading, 10000ms), heading) << "no layout";

    pid_t onB = start(b);
    ASSERT_GT(onB, 0);
    const Window frameB = FrameOf(b, onB);
    ASSERT_NE(frameB, 0u);
    ASSERT_EQ(b.WaitForPixel(400, 300, 0x0068A0, 10000ms), 0x0068A0u);
    ASSERT_TRUE(b.WaitForFrameTakingInput(frameB)) << "the frame does not take the keys";
    PressEstimate(b);
    const Window sheetB = NewSheet(b);
    ASSERT_NE(sheetB, 0u) << "no sheet on the second display";
    ASSERT_EQ(b.WaitForPixel(200, 135, heading, 10000ms), heading) << "no layout";
    std::vector<unsigned long> shownB;
    ASSERT_TRUE(b.WaitForStill(SheetBody(b, sheetB), &shownB)) << "the sheet is still being drawn";
    const pid_t estimatorA = PidOf(a, sheetA), estimatorB = PidOf(b, sheetB);
    std::set<std::string> folders;
    for (const auto& e : std::filesystem::directory_iterator(runtime))
        folders.insert(e.path().filename().string());
    EXPECT_EQ(folders, (std::set<std::string>{"vdeck-display-" + a.Name().substr(1),
                                              "vdeck-display-" + b.Name().substr(1)}));

    // An update on the first display (its design has a deck, the second's
    // none): the second display's sheet stays as it was.
    ClickPointerButton(a);
    ASSERT_TRUE(a.WaitForFocus(frameA)) << "the click did not give the design program the keys";
    ASSERT_NO_FATAL_FAILURE(UpdateWithYes(a, sheetA));
    // The update done on the first display (its sheet up with the keys), a
    // moment's look at the second's.
    EXPECT_TRUE(Holds([&] { return b.Pixels(SheetBody(b, sheetB)) == shownB; }, 1000ms))
        << "the other display's sheet was laid out again";

    // The first display's sheet closes: its estimator ends, the other's not
    // (a moment's look at it after).
    a.RequestClose(sheetA);
    EXPECT_TRUE(Eventually([&] { return !Running(estimatorA); }, 10000ms))
        << "the estimator did not end with its sheet";
    EXPECT_TRUE(Holds([&] { return Running(estimatorB); }, 500ms))
        << "the other display's estimator ended too";
    EXPECT_TRUE(b.Viewable(sheetB));
    for (pid_t p : {estimatorA, estimatorB})
        if (Running(p)) kill(p, SIGKILL);
    Kill(onA);
    Kill(onB);
    std::filesystem::remove_all(folder);
}

// Any other program of the user on the display may send the two programs'
// messages, naming the estimator: the estimator heeds them only from the
// design program that started it, the design program the closing only from
// that estimator. A price typed stays, the estimator runs on and the design
// program keeps it: a further estimate asks and updates it, and closing the
// sheet ends it, after which an estimate starts a new one.
TEST(X11Sheet, AnotherProgramNeitherUpdatesNorClosesTheEstimator) {
    Xvfb x;
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    const std::string folder = CopyProgramFolder();
    ASSERT_FALSE(folder.empty());
    const std::string ipc = "PLATFORM_IPC_DIR=" + folder + "/ipc";
    PricedSheet p;
    ASSERT_NO_FATAL_FAILURE(ShowPricedSheet(x, folder, ipc, p));
    const Window frame = p.frame, sheet = p.sheet;
    const pid_t estimator = p.estimator;
    const RECT body = p.body;
    const std::vector<unsigned long>& priced = p.priced;

    const std::string named = std::to_string(estimator);
    ASSERT_TRUE(AnotherProgramSays(
        x, folder, ipc, {"UPDATE SPREADSHEET\t" + named, "CLOSING SPREADSHEET\t" + named}))
        << "the other program did not reach the programs";
    // Whether the sheet is laid out again or closes: a moment's look.
    EXPECT_TRUE(Holds([&] { return x.Pixels(body) == priced; }, 1000ms))
        << "another program's update erased the price";
    EXPECT_TRUE(Running(estimator)) << "another program's closing ended the estimator";

    // The design program still knows its estimator open: asked, Yes, the
    // sheet is laid out again (the price gone).
    ClickPointerButton(x);
    ASSERT_TRUE(x.WaitForFocus(frame)) << "the click did not give the design program the keys";
    ASSERT_NO_FATAL_FAILURE(UpdateWithYes(x, sheet));
    EXPECT_TRUE(Eventually([&] { return x.Pixels(body) != priced; }))
        << "the design program's update did not lay the sheet out again";
    // Closed, the sheet ends the estimator, and the design program knows:
    // the next estimate starts a new one without asking.
    x.RequestClose(sheet);
    EXPECT_TRUE(Eventually([&] { return !Running(estimator); }, 10000ms))
        << "the estimator did not end with its sheet";
    ClickPointerButton(x);
    PressEstimate(x);
    // (The display may give the new sheet the closed one's window id.)
    pid_t next = -1;
    EXPECT_TRUE(Eventually(
        [&] {
            for (Window w : Sheets(x))
                if (PidOf(x, w) != estimator) next = PidOf(x, w);
            return next > 0;
        },
        15000ms))
        << "no new sheet after the estimator closed";
    EXPECT_EQ(x.WaitForWindow("Update Wardle?", 0ms), 0u) << "asked to update a closed estimator";
    if (Running(next)) kill(next, SIGKILL);
    Kill(p.design);
    std::filesystem::remove_all(folder);
}

// The design program is killed, and its sheet stays. A process started
// since takes the design program's id and sends the two messages naming the
// estimator: the estimator heeds only the process that started it, which
// has ended, so the price typed stays and the estimator runs on.
TEST(X11Sheet, AProcessThatTookTheEndedDesignProgramsIdNeitherUpdatesNorClosesTheEstimator) {
    if (!testsupport::CanChooseProcessIds())
        GTEST_SKIP() << "only root may choose the id of the next process";
    Xvfb x;
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    const std::string folder = CopyProgramFolder();
    ASSERT_FALSE(folder.empty());
    const std::string ipc = "PLATFORM_IPC_DIR=" + folder + "/ipc";
    // The estimator, left without its parent, comes to this process, which
    // collects it at the end.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    // Another process of a busy machine may take the ended program's id
    // first and keep it: the steps are made again with a new pair then.
    PricedSheet p;
    bool took = false, said = false;
    for (int attempt = 0; attempt < 3 && !took; ++attempt) {
        if (attempt > 0) Kill(p.estimator);
        ASSERT_NO_FATAL_FAILURE(ShowPricedSheet(x, folder, ipc, p));
        const pid_t ended = p.design;
        const uint64_t endedStart = testsupport::StartTicksOf(ended);
        Kill(p.design);  // and collected: its id is free
        const std::vector<Window> shown = Sheets(x);
        EXPECT_NE(std::find(shown.begin(), shown.end(), p.sheet), shown.end())
            << "the sheet went with the design program";

        const std::string named = std::to_string(p.estimator);
        said = AnotherProgramSays(x, folder, ipc,
                                  {"UPDATE SPREADSHEET\t" + named, "CLOSING SPREADSHEET\t" + named},
                                  ended, endedStart, &took);
    }
    ASSERT_TRUE(took) << "no process could take the design program's id";
    ASSERT_TRUE(said) << "the process with the design program's id did not reach the estimator";
    // Whether the sheet is laid out again or closes: a moment's look.
    EXPECT_TRUE(Holds([&] { return x.Pixels(p.body) == p.priced; }, 1000ms))
        << "the update of a process that took the design program's id erased the price";
    EXPECT_TRUE(Running(p.estimator))
        << "the closing of a process that took the design program's id ended the estimator";
    Kill(p.estimator);
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    std::filesystem::remove_all(folder);
}

// Started with a hand-off file that is not there, the estimator shows its
// splash, which closes by itself, and nothing else.
TEST(X11Sheet, WithoutItsHandOffFileTheEstimatorShowsOnlyItsSplash) {
    Xvfb x;
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    const std::string folder = CopyProgramFolder();
    ASSERT_FALSE(folder.empty());
    pid_t estimator =
        Spawn({folder + "/V!3DEST", folder + "/V!EST.TMP"},
              {x.Env(), "PLATFORM_BACKEND=x11", "PLATFORM_IPC_DIR=" + folder}, folder.c_str());
    ASSERT_GT(estimator, 0);
    std::set<std::string> kinds;
    bool splashSeen = false;
    auto end = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < end) {
        for (Window w : x.ProgramWindows("V!3DEST")) {
            std::string kind = x.Property(w, "_NET_WM_WINDOW_TYPE");
            kinds.insert(kind);
            if (kind != "_NET_WM_WINDOW_TYPE_SPLASH" || splashSeen) continue;
            splashSeen = true;
            EXPECT_EQ(x.Property(w, "WM_NAME"), "Varko! Wardle") << "the splash has no name";
        }
        if (splashSeen && x.ProgramWindows("V!3DEST").empty()) break;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(splashSeen) << "no splash";
    EXPECT_EQ(kinds, std::set<std::string>{"_NET_WM_WINDOW_TYPE_SPLASH"});
    EXPECT_TRUE(x.ProgramWindows("V!3DEST").empty()) << "the splash stayed";
    EXPECT_EQ(x.Count(RECT{0, 0, 800, 600}, 0x008080), 0) << "the platform's desktop shows";
    Kill(estimator);
    std::filesystem::remove_all(folder);
}

// Under a window manager (each of the three), the design program started
// from a program folder of its own, its frame maximised in the work area.
class X11SheetUnderAWindowManager : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(x_.Up()) << "Xvfb did not come up";
        ASSERT_TRUE(wm_.Up()) << GetParam() << " did not start";
        folder_ = CopyProgramFolder();
        ASSERT_FALSE(folder_.empty());
        design_ = Spawn({folder_ + "/V!DECK"},
                        {x_.Env(), "PLATFORM_BACKEND=x11", "PLATFORM_IPC_DIR=" + folder_ + "/ipc"},
                        folder_.c_str());
        ASSERT_GT(design_, 0);
        frame_ = x_.WaitForWindow("V!DECK");
        ASSERT_NE(frame_, 0u);
        ASSERT_EQ(x_.WaitForPixel(400, 300, 0x0068A0, 10000ms), 0x0068A0u);
        ASSERT_TRUE(Eventually([&] {
            RECT at = x_.Placement(frame_), area = wm_.WorkArea();
            return wm_.Maximized(frame_) && EqualRect(&at, &area);
        })) << "the frame is not maximised in the work area";
        work_ = wm_.WorkArea();
        ASSERT_TRUE(x_.WaitForFrameTakingInput(frame_)) << "the frame does not take the keys";
    }
    void TearDown() override {
        Kill(design_);
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    // The estimate button, bottom right of the frame's client area (two
    // presses within the double-click time are a double-click).
    void PressEstimate() {
        std::this_thread::sleep_until(pressed_ + kDoubleClickTime + 50ms);
        x_.ClickAt(work_.right - 27, work_.bottom - 35);
        pressed_ = std::chrono::steady_clock::now();
    }
    // A further estimate, the question before the update answered Yes (the
    // server's time just before the answer to `answered`).
    void EstimateAgain(Time* answered = nullptr) {
        PressEstimate();
        Window ask = x_.WaitForWindow("Update Wardle?");
        ASSERT_NE(ask, 0u) << "no question before the update";
        EXPECT_TRUE(Eventually([&] { return wm_.HasState(ask, "_NET_WM_STATE_SKIP_TASKBAR"); }))
            << "the question has a task bar entry";
        ASSERT_TRUE(x_.WaitForFocus(ask)) << "the question does not have the keys";
        if (answered) *answered = ServerNow(x_);
        x_.Key({"Return"});
    }
    // The desktop a window is on (-1 for none), and the one shown.
    long DesktopOf(Window w) const {
        auto d = wm_.Longs(w, "_NET_WM_DESKTOP");
        return d.empty() ? -1 : d[0];
    }
    long ShownDesktop() const {
        auto d = wm_.Longs(x_.Root(), "_NET_CURRENT_DESKTOP");
        return d.empty() ? -1 : d[0];
    }
    // Closed, the sheet ends the estimator the design program started.
    void CloseSheet(Window sheet) const {
        x_.RequestClose(sheet);
        EXPECT_TRUE(Eventually([&] { return x_.WaitForWindow(kSheetTitle, 50ms) == 0; }, 10000ms))
            << "the estimator stayed";
    }

    Xvfb x_{"1024x768x24"};
    WindowManager wm_{x_, GetParam()};
    std::string folder_;
    pid_t design_ = -1;
    Window frame_ = 0;
    RECT work_{};
    std::chrono::steady_clock::time_point pressed_{};  // the last press on the estimate button
};

// The sheet has a task bar entry of its own beside the frame's, with the
// estimator's icon, and no other window of the programs has one. Moved
// aside and covered by the frame, an updated sheet comes up above the frame
// with the keys.
TEST_P(X11SheetUnderAWindowManager, AnUpdatedSheetComesUpAboveTheMaximisedFrameWithTheKeys) {
    const Window frame = frame_;
    const RECT work = work_;
    PressEstimate();
    Window sheet = x_.WaitForWindow(kSheetTitle);
    ASSERT_NE(sheet, 0u) << "the estimator's window did not appear";
    // (openbox gives a window without an icon one of its own.)
    EXPECT_FALSE(x_.Property(sheet, "_NET_WM_ICON").empty()) << "the sheet has no icon";
    EXPECT_TRUE(Eventually([&] {
        auto entries = wm_.TaskBarEntries();
        return std::set<Window>(entries.begin(), entries.end()) == std::set<Window>{frame, sheet};
    })) << "the task bar lists "
        << wm_.TaskBarEntries().size() << " windows";

    // Moved aside by the window manager, then covered by the frame at a
    // click on its plan.
    wm_.Wmctrl({"-r", kSheetTitle, "-e", "0,300,60,-1,-1"});
    ASSERT_TRUE(Eventually([&] { return x_.Placement(sheet).left == 300; })) << "not moved";
    const RECT sheetRect = x_.Placement(sheet);
    EXPECT_EQ(x_.WaitForPixel(sheetRect.left + 120, sheetRect.top + 75, 0xA0C0F0, 10000ms),
              0xA0C0F0u)
        << "no layout";
    x_.ClickAt(100, 400);
    ASSERT_TRUE(Eventually([&] { return wm_.IsAbove(frame, sheet); })) << "the frame stayed below";

    // A second estimate, answered Yes: the sheet is above the frame, active,
    // and takes the keys.
    EstimateAgain();
    EXPECT_TRUE(Eventually([&] { return wm_.IsAbove(sheet, frame) && wm_.Active() == sheet; }))
        << "the updated sheet stayed behind the frame";
    EXPECT_EQ(x_.WaitForPixel(sheetRect.left + 100, sheetRect.top + 8, kActiveCaption),
              kActiveCaption)
        << "the sheet's caption is not active";
    std::vector<unsigned long> laidOut;
    EXPECT_TRUE(x_.WaitForStill(sheetRect, &laidOut)) << "the sheet is still being drawn";
    x_.SavePng(1024, 768, std::string(VDECK_BINARY_DIR) + "/x11_sheet_" + GetParam() + ".png");
    ASSERT_TRUE(x_.WaitForFocus(sheet)) << "the sheet does not have the keys";
    x_.Key({"Down"});
    EXPECT_TRUE(Eventually([&] { return x_.Pixels(sheetRect) != laidOut; }))
        << "the key did not reach the sheet";
    // The sheet's own maximise button: the window manager holds it
    // maximised in the work area; restored there, it is back at its place.
    const RECT inner{sheetRect.left + 4, sheetRect.top + 4, sheetRect.right - 4,
                     sheetRect.bottom - 4};
    x_.ClickAt(inner.right - 28, inner.top + 9);
    EXPECT_TRUE(Eventually([&] {
        RECT at = x_.Placement(sheet);
        return wm_.Maximized(sheet) && EqualRect(&at, &work);
    })) << "the sheet is not maximised in the work area";
    wm_.Wmctrl({"-r", kSheetTitle, "-b", "remove,maximized_vert,maximized_horz"});
    EXPECT_TRUE(Eventually([&] {
        RECT at = x_.Placement(sheet);
        return !wm_.Maximized(sheet) && EqualRect(&at, &sheetRect);
    })) << "the restored sheet is not back at its place: "
        << x_.Placement(sheet).left << "," << x_.Placement(sheet).top << " "
        << x_.Placement(sheet).right << "," << x_.Placement(sheet).bottom
        << (wm_.Maximized(sheet) ? " maximised" : "");
    CloseSheet(sheet);
}

// Minimised through the window manager, the sheet comes back at a further
// estimate: shown again above the frame, active, with the keys.
TEST_P(X11SheetUnderAWindowManager, AFurtherEstimateRestoresAMinimisedSheetWithTheKeys) {
    PressEstimate();
    const Window sheet = x_.WaitForWindow(kSheetTitle);
    ASSERT_NE(sheet, 0u) << "the estimator's window did not appear";
    const RECT shown = x_.Placement(sheet);
    ASSERT_EQ(x_.WaitForPixel(shown.left + 120, shown.top + 75, 0xA0C0F0, 10000ms), 0xA0C0F0u)
        << "no layout";
    x_.Xdotool({"windowminimize", std::to_string(sheet)});
    ASSERT_TRUE(Eventually([&] { return !x_.Viewable(sheet); })) << "not minimised";
    EstimateAgain();
    EXPECT_TRUE(Eventually(
        [&] { return x_.Viewable(sheet) && wm_.IsAbove(sheet, frame_) && wm_.Active() == sheet; },
        10000ms))
        << "the updated sheet stayed minimised";
    const RECT at = x_.Placement(sheet);
    EXPECT_EQ(x_.WaitForPixel(at.left + 100, at.top + 8, kActiveCaption), kActiveCaption)
        << "the sheet's caption is not active";
    std::vector<unsigned long> laidOut;
    ASSERT_TRUE(x_.WaitForStill(at, &laidOut));
    ASSERT_TRUE(x_.WaitForFocus(sheet)) << "the sheet does not have the keys";
    x_.Key({"Down"});
    EXPECT_TRUE(Eventually([&] { return x_.Pixels(at) != laidOut; }))
        << "the key did not reach the sheet";
    CloseSheet(sheet);
}

// Moved to another desktop, the sheet comes to the user at a further
// estimate: on the desktop shown (the user's stays shown), above the frame,
// active, with the keys. The activation asked for it carries the time of
// the user's answer in the design program.
TEST_P(X11SheetUnderAWindowManager, AFurtherEstimateBringsTheSheetFromAnotherDesktopWithTheKeys) {
    PressEstimate();
    const Window sheet = x_.WaitForWindow(kSheetTitle);
    ASSERT_NE(sheet, 0u) << "the estimator's window did not appear";
    const RECT shown = x_.Placement(sheet);
    ASSERT_EQ(x_.WaitForPixel(shown.left + 120, shown.top + 75, 0xA0C0F0, 10000ms), 0xA0C0F0u)
        << "no layout";
    const long desktop = ShownDesktop();
    ASSERT_GE(desktop, 0) << "the window manager shows no desktop";
    const long away = desktop + 1;
    wm_.Wmctrl({"-i", "-r", std::to_string(sheet), "-t", std::to_string(away)});
    ASSERT_TRUE(Eventually([&] { return DesktopOf(sheet) == away && !x_.Viewable(sheet); }))
        << "the sheet did not go to another desktop";
    x_.ClickAt(100, 400);  // the plan: the frame has the keys
    ASSERT_TRUE(x_.WaitForFocus(frame_)) << "the click did not give the frame the keys";
    ActivationWatch asked(x_, sheet);
    Time answered = CurrentTime;
    ASSERT_NO_FATAL_FAILURE(EstimateAgain(&answered));
    EXPECT_TRUE(Eventually(
        [&] {
            return x_.Viewable(sheet) && DesktopOf(sheet) == ShownDesktop() &&
                   wm_.IsAbove(sheet, frame_) && wm_.Active() == sheet;
        },
        10000ms))
        << "the sheet stayed on desktop " << DesktopOf(sheet) << ", desktop " << ShownDesktop()
        << " shown";
    EXPECT_EQ(ShownDesktop(), desktop) << "the user's desktop was left";
    const RECT at = x_.Placement(sheet);
    EXPECT_EQ(x_.WaitForPixel(at.left + 100, at.top + 8, kActiveCaption), kActiveCaption)
        << "the sheet's caption is not active";
    std::vector<unsigned long> laidOut;
    ASSERT_TRUE(x_.WaitForStill(at, &laidOut));
    x_.SavePng(1024, 768,
               std::string(VDECK_BINARY_DIR) + "/x11_sheet_other_desktop_" + GetParam() + ".png");
    ASSERT_TRUE(x_.WaitForFocus(sheet)) << "the sheet does not have the keys";
    x_.Key({"Down"});
    EXPECT_TRUE(Eventually([&] { return x_.Pixels(at) != laidOut; }))
        << "the key did not reach the sheet";
    const std::vector<Time> times = asked.Asked();
    ASSERT_FALSE(times.empty()) << "the sheet was not activated through the window manager";
    for (Time t : times)
        EXPECT_GE(static_cast<int32_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(answered)),
                  0)
            << "the activation at " << t << " is older than the user's answer at " << answered;
    CloseSheet(sheet);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, X11SheetUnderAWindowManager,
                         ::testing::Values("openbox", "icewm", "fluxbox"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
