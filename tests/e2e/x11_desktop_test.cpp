// The design program's windows on an X desktop: without a window manager
// the frame is one X window of its own at its place, described as window
// managers expect it; under a real window manager (openbox) the frame
// follows the manager's move, iconify and restore keep the design, and
// closing it from the manager asks to save as File > Exit does, in a box
// that stays above the frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "x11_window_manager.h"

using namespace x11test;

namespace {

constexpr unsigned long kPlan = 0x0068A0;
constexpr unsigned long kDesktop = 0x008080;  // the platform's own desktop colour

// Something other than the plan's colour around p (the grid's dots aside).
bool DrawnAt(const Xvfb& x, int px, int py) {
    return 49 - x.Count(RECT{px - 3, py - 3, px + 4, py + 4}, kPlan) > 10;
}

// The outline of a dragged wall, a line one pixel wide, across p.
bool OutlineAt(const Xvfb& x, int px, int py) {
    return 200 - x.Count(RECT{px - 20, py - 2, px + 20, py + 3}, kPlan) > 30;
}

constexpr unsigned long kActiveCaption = 0x000080;
constexpr unsigned long kInactiveCaption = 0x808080;
constexpr unsigned long kWallOutline = 0xFF975F;  // a wall as the Wall tool drags it out
constexpr unsigned long kWall = 0xFFFFFF;         // a wall drawn on the plan
// A point of the maximised frame's caption, right of its title.
constexpr int kCaptionX = 500, kCaptionY = 8;

// Another program on the display: one window of its own on a connection of
// its own, which takes the keyboard when asked.
class OtherProgram {
public:
    OtherProgram(const Xvfb& x, RECT r) : dpy_(XOpenDisplay(x.Name().c_str())) {
        if (!dpy_) return;
        XSetWindowAttributes a{};
        a.background_pixel = 0xC04000;
        window_ = XCreateWindow(dpy_, DefaultRootWindow(dpy_), r.left, r.top,
                                static_cast<unsigned>(r.right - r.left),
                                static_cast<unsigned>(r.bottom - r.top), 0, CopyFromParent,
                                InputOutput, CopyFromParent, CWBackPixel, &a);
        XStoreName(dpy_, window_, "other");
        XClassHint cls{const_cast<char*>("other"), const_cast<char*>("other")};
        XSetClassHint(dpy_, window_, &cls);
        XSizeHints h{};
        h.flags = USPosition | USSize;
        h.x = r.left;
        h.y = r.top;
        h.width = r.right - r.left;
        h.height = r.bottom - r.top;
        XSetWMNormalHints(dpy_, window_, &h);
        XSelectInput(dpy_, window_, StructureNotifyMask);
        XMapRaised(dpy_, window_);
        XSync(dpy_, False);
    }
    ~OtherProgram() {
        if (dpy_) XCloseDisplay(dpy_);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    Window Id() const { return window_; }
    // The keyboard to this program's window, or to nobody.
    void TakeKeyboard() const { focus(window_); }
    void GiveKeyboardToNobody() const { focus(None); }
    // A keyboard grab, as a window manager's window switching keys take it.
    void GrabKeyboard() const {
        XGrabKeyboard(dpy_, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        XSync(dpy_, False);
    }
    void UngrabKeyboard() const {
        XUngrabKeyboard(dpy_, CurrentTime);
        XSync(dpy_, False);
    }

private:
    void focus(Window w) const {
        XSetInputFocus(dpy_, w, RevertToNone, CurrentTime);
        XSync(dpy_, False);
    }

    Display* dpy_ = nullptr;
    Window window_ = 0;
};

}  // namespace

TEST(X11Desktop, TheFrameIsAnXWindowOfItsOwnDescribedForWindowManagers) {
    Xvfb x("1024x768x24");
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    pid_t program = x.StartDesignProgram();
    ASSERT_GT(program, 0);
    // While the splash shows, nothing else of the program is on the display
    // and nothing shows the platform's desktop.
    ASSERT_TRUE(Eventually([&] { return !x.ProgramWindows("V!DECK").empty(); }));
    auto early = x.ProgramWindows("V!DECK");
    EXPECT_EQ(early.size(), 1u);
    EXPECT_EQ(x.Property(early[0], "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE_SPLASH");
    EXPECT_EQ(x.Property(early[0], "WM_NAME"), "Varko! Terralune") << "the splash has no name";
    EXPECT_EQ(x.Count(RECT{0, 0, 1024, 768}, kDesktop), 0) << "the platform's desktop shows";

    Window frame = x.WaitForWindow("V!DECK");
    ASSERT_NE(frame, 0u);
    ASSERT_EQ(x.WaitForPixel(500, 400, kPlan), kPlan) << "no design window";
    ASSERT_TRUE(Eventually([&] { return x.ProgramWindows("V!DECK").size() == 1; }))
        << "the splash stayed";
    EXPECT_EQ(x.ProgramWindows("V!DECK")[0], frame);
    // The maximised frame, its borders just off the screen.
    RECT framed = x.Placement(frame);
    EXPECT_EQ(framed.left, -4);
    EXPECT_EQ(framed.top, -4);
    EXPECT_EQ(framed.right, 1028);
    EXPECT_EQ(framed.bottom, 772);
    EXPECT_EQ(x.Property(frame, "WM_NAME"), "Varko! Terralune - [Untitled1]");
    EXPECT_EQ(x.Property(frame, "_NET_WM_NAME"), "Varko! Terralune - [Untitled1]");
    EXPECT_EQ(x.Property(frame, "WM_CLASS"), "V!DECK/V!DECK");
    EXPECT_EQ(x.Property(frame, "_NET_WM_PID"), std::to_string(program));
    EXPECT_EQ(x.Property(frame, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE_NORMAL");
    EXPECT_EQ(x.Property(frame, "WM_PROTOCOLS"), "WM_DELETE_WINDOW");
    EXPECT_EQ(x.Property(frame, "_MOTIF_WM_HINTS"), "2,0,0,0,0") << "decorations asked for";
    EXPECT_EQ(x.Property(frame, "WM_TRANSIENT_FOR"), "");
    // The icon: its width and height, then a pixel each.
    std::string icon = x.Property(frame, "_NET_WM_ICON");
    ASSERT_FALSE(icon.empty()) << "no icon";
    int iw = std::stoi(icon), ih = std::stoi(icon.substr(icon.find(',') + 1));
    EXPECT_GT(iw, 0);
    EXPECT_EQ(std::count(icon.begin(), icon.end(), ','), 1 + iw * ih);

    // A dialog follows its caption's drag itself: no outline is drawn on a
    // desktop that nobody sees.
    ASSERT_TRUE(x.WaitForFocus(frame)) << "the frame does not have the keys";
    x.Xdotool({"key", "ctrl+l"});
    Window dialog = x.WaitForWindow("Lot Size");
    ASSERT_NE(dialog, 0u) << "no dialog";
    EXPECT_EQ(x.Property(dialog, "WM_TRANSIENT_FOR"), std::to_string(frame));
    // Its caption painted (active, with the keys) before the press on it.
    ASSERT_TRUE(x.WaitForFocus(dialog)) << "the dialog does not have the keys";
    const RECT before = x.Placement(dialog);
    ASSERT_EQ(x.WaitForPixel((before.left + before.right) / 2, before.top + 8, kActiveCaption),
              kActiveCaption)
        << "the dialog's caption is not drawn";
    auto to = [&](int px, int py) {
        x.Xdotool({"mousemove", std::to_string(px), std::to_string(py)});
    };
    auto movedBy = [&](int dx, int dy) {
        return x.WaitForPlacement(
            dialog, RECT{before.left + dx, before.top + dy, before.right + dx, before.bottom + dy});
    };
    to(before.left + 40, before.top + 10);
    x.Xdotool({"mousedown", "1"});
    to(before.left + 90, before.top + 35);
    EXPECT_TRUE(movedBy(50, 25)) << "the dialog did not follow its caption";
    to(before.left + 140, before.top + 60);
    EXPECT_TRUE(movedBy(100, 50)) << "the dialog did not follow its caption";
    x.Xdotool({"mouseup", "1"});
    const RECT after = x.Placement(dialog);
    EXPECT_EQ(after.left, before.left + 100);
    EXPECT_EQ(after.top, before.top + 50);
    x.Xdotool({"key", "Escape"});
    EXPECT_TRUE(Eventually([&] { return !x.Viewable(dialog); })) << "the dialog stayed";
    Kill(program);
}

TEST(X11Desktop, UnderAWindowManagerTheFrameMovesIconifiesAndClosesAsAskedThere) {
    Xvfb x("1024x768x24");
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    WindowManager manager(x, "openbox");
    ASSERT_TRUE(manager.Up()) << "the window manager did not start";
    const std::string folder = harness::MakeScratchFolder();
    ASSERT_TRUE(!folder.empty() && program_folder::LayOut(folder));
    pid_t program = Spawn({folder + "/V!DECK"},
                          {x.Env(), "PLATFORM_BACKEND=x11", "PLATFORM_IPC_DIR=" + folder + "/ipc"},
                          folder.c_str());
    ASSERT_GT(program, 0);
    Window frame = x.WaitForWindow("V!DECK");
    ASSERT_NE(frame, 0u);
    ASSERT_EQ(x.WaitForPixel(500, 400, kPlan), kPlan) << "no design window";
    ASSERT_TRUE(x.WaitForFrameTakingInput(frame)) << "the frame does not take the keys";
    // Maximised by the window manager, in its work area: the whole screen.
    const RECT placed = x.Placement(frame);
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.top, 0);
    EXPECT_EQ(placed.right, 1024);
    EXPECT_EQ(placed.bottom, 768);

    // A wall across the plan with the Wall tool: its button shows it taken;
    // the press held until the wall's outline follows the pointer to the
    // middle, the wall drawn once the button is up.
    auto drawWall = [&] {
        x.PointerTo(300, 300);
        x.Press();
        x.PointerTo(400, 300);
        x.PointerTo(500, 300);
        const bool followed = x.WaitForPixel(400, 300, kWallOutline) == kWallOutline;
        x.Release();
        return followed && x.WaitForPixel(400, 300, kWall) == kWall;
    };
    // Taken, the Wall tool lets the Pointer's button up.
    ASSERT_TRUE(x.Changes(RECT{0, 66, 22, 88}, [&] { x.ClickAt(38, 51); }))
        << "the Wall tool's button did not take the click";
    ASSERT_TRUE(drawWall()) << "no wall";
    ASSERT_TRUE(Eventually([&] { return DrawnAt(x, 400, 300); })) << "no wall";

    // The frame's own Minimize button iconifies its X window; restored by
    // the window manager, it is maximised again.
    x.ClickAt(981, 8);
    ASSERT_TRUE(Eventually([&] { return !x.Viewable(frame); })) << "Minimize did not iconify";
    x.Xdotool({"windowactivate", std::to_string(frame)});
    ASSERT_TRUE(Eventually([&] { return x.Viewable(frame); })) << "not restored";
    EXPECT_TRUE(Eventually([&] { return x.Placement(frame).left == placed.left; }));
    EXPECT_EQ(x.Placement(frame).right, placed.right) << "not maximised again";
    EXPECT_TRUE(Eventually([&] { return DrawnAt(x, 400, 300); })) << "the wall is gone";

    // Restored with its own button (the plan, smaller, shows the lot
    // elsewhere: the wall is taken back and drawn again where the maximised
    // frame showed it), then moved by the window manager: the platform's
    // frame follows, so the wall shows moved with it, by dx and dy from
    // where the maximised frame showed it.
    x.ClickAt(996, 8);
    ASSERT_TRUE(Eventually([&] { return x.Placement(frame).left == 1; })) << "not restored";
    const RECT restored = x.Placement(frame);
    ASSERT_TRUE(x.WaitForFocus(frame)) << "the restored frame does not have the keys";
    x.Key({"ctrl+z"});
    ASSERT_TRUE(Eventually([&] { return !DrawnAt(x, 400, 300); })) << "the wall stayed";
    // The Wall tool, still the tool, in the restored frame: its button shows
    // the click no change; the Pointer's button lit under the pointer after
    // it shows the click taken before the next press.
    x.ClickAt(43, 56);
    ASSERT_TRUE(x.PointerOntoLitButton(15, 81)) << "the click on the Wall tool was not taken";
    ASSERT_TRUE(drawWall()) << "no wall in the restored frame";
    ASSERT_TRUE(Eventually([&] { return DrawnAt(x, 400, 300); }))
        << "no wall in the restored frame";
    const int dx = 64, dy = 44;
    x.Xdotool({"windowmove", std::to_string(frame), std::to_string(restored.left + dx),
               std::to_string(restored.top + dy)});
    ASSERT_TRUE(Eventually([&] { return x.Placement(frame).left == restored.left + dx; }));
    EXPECT_TRUE(Eventually([&] { return DrawnAt(x, 400 + dx, 300 + dy); }))
        << "the wall did not move with the frame";

    // Iconified and restored by the window manager, the design stays and
    // is painted again.
    x.Xdotool({"windowminimize", std::to_string(frame)});
    ASSERT_TRUE(Eventually([&] { return !x.Viewable(frame); })) << "not iconified";
    x.Xdotool({"windowactivate", std::to_string(frame)});
    ASSERT_TRUE(Eventually([&] { return x.Viewable(frame); })) << "not restored";
    EXPECT_TRUE(Eventually([&] { return DrawnAt(x, 400 + dx, 300 + dy); }))
        << "the wall is gone after the restore";
    // The design window inside stays maximised: the plan, not its caption.
    EXPECT_EQ(x.WaitForPixel(restored.left + dx + 200, restored.top + dy + 88, kPlan), kPlan)
        << "the design window is no longer maximised";
    EXPECT_EQ(x.Placement(frame).left, restored.left + dx);

    // With the Pointer, a drag of the wall where the moved frame shows it,
    // out of the frame over the bare desktop and back: the wall follows the
    // pointer all the way and lands 50 pixels lower.
    // Taken, the Pointer lets the Wall tool's button up.
    const RECT wallButton{29 + dx, 45 + dy, 59 + dx, 70 + dy};
    ASSERT_TRUE(x.Changes(wallButton, [&] { x.ClickAt(15 + dx, 81 + dy); }))
        << "the Pointer's button did not take the click";
    const RECT wall{288 + dx, 288 + dy, 512 + dx, 312 + dy};
    ASSERT_TRUE(x.Changes(wall, [&] { x.ClickAt(450 + dx, 300 + dy); }))
        << "the click did not select the wall";
    // The press that starts the drag comes apart from the click that
    // selected, not as its double-click: the double-click time after the
    // click, which was made before the program showed it.
    const auto selected = std::chrono::steady_clock::now();
    std::this_thread::sleep_until(selected + kDoubleClickTime + 50ms);
    x.Press();
    x.PointerTo(450 + dx, 320 + dy);
    EXPECT_TRUE(Eventually([&] { return OutlineAt(x, 400 + dx, 320 + dy); }))
        << "the wall's outline did not follow the pointer";
    x.PointerTo(30, 20);
    EXPECT_TRUE(Eventually([&] { return !OutlineAt(x, 400 + dx, 320 + dy); }))
        << "the wall's outline did not follow the pointer out of the frame";
    x.PointerTo(450 + dx, 350 + dy);
    EXPECT_TRUE(Eventually([&] { return OutlineAt(x, 400 + dx, 350 + dy); }))
        << "the wall's outline did not follow the pointer back";
    x.Release();
    EXPECT_TRUE(Eventually([&] { return !DrawnAt(x, 400 + dx, 300 + dy); })) << "the wall stayed";
    EXPECT_TRUE(Eventually([&] { return DrawnAt(x, 400 + dx, 350 + dy); }))
        << "the wall did not come with the drag";

    // A click lands on the wall where it now shows: selected, it goes with
    // the Delete key.
    x.ClickAt(450 + dx, 350 + dy);
    x.Key({"Delete"});
    EXPECT_TRUE(Eventually([&] { return !DrawnAt(x, 400 + dx, 350 + dy); }))
        << "the click did not select the wall";

    // Closed from the window manager, the changed design asks to be saved,
    // in a box kept above the frame.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = frame;
    e.xclient.message_type = XInternAtom(x.Dpy(), "_NET_CLOSE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[1] = 2;  // from a pager or task bar
    XSendEvent(x.Dpy(), x.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(x.Dpy());
    Window box = 0;
    ASSERT_TRUE(Eventually([&] {
        for (Window w : x.ProgramWindows("V!DECK"))
            if (w != frame) box = w;
        return box != 0;
    })) << "no question on closing";
    EXPECT_EQ(x.Property(box, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE_DIALOG");
    EXPECT_EQ(x.Property(box, "WM_TRANSIENT_FOR"), std::to_string(frame));
    // The box drawn and with the keys before the picture and the key.
    EXPECT_TRUE(x.WaitForFocus(box)) << "the question does not have the keys";
    EXPECT_TRUE(x.WaitForStill(x.Placement(box))) << "the question is not drawn";
    x.SavePng(1024, 768, std::string(VDECK_BINARY_DIR) + "/x11_desktop_close.png");
    // No: the program ends without saving.
    x.Xdotool({"key", "n"});
    int st = 0;
    bool ended = WaitExit(program, st, kPatience);
    if (!ended) Kill(program);
    EXPECT_TRUE(ended) << "the program did not end";
    std::filesystem::remove_all(folder);
}

// Without a window manager: when another program takes the keyboard, or
// nobody has it, the frame's caption shows inactive; a click on the frame or
// the focus given back to it (as a task bar does) shows it active again, the
// keys reaching the program. A menu of its own, a keyboard grab and a dialog
// of its own are no other program: the dialog takes the active caption from
// the frame and gives it back as it closes. A menu open as the program loses
// the keyboard closes.
TEST(X11Desktop, TheFrameShowsInactiveWhileAnotherProgramHasTheKeyboard) {
    Xvfb x("1024x768x24");
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    pid_t program = 0;
    Window frame = x.StartDesignProgramShowingPlan(program, 500, 400, kPlan);
    ASSERT_NE(frame, 0u) << "no design window";
    auto caption = [&](unsigned long color) {
        return x.WaitForPixel(kCaptionX, kCaptionY, color) == color;
    };
    ASSERT_TRUE(caption(kActiveCaption)) << "the frame is not active at the start";

    // The File menu opens over the frame, which stays active.
    x.ClickAt(33, 28);
    EXPECT_TRUE(Eventually([&] { return x.ProgramWindows("V!DECK").size() == 2; })) << "no menu";
    // Whether the open menu leaves the frame active: a moment's look.
    EXPECT_TRUE(Holds([&] { return x.Pixel(kCaptionX, kCaptionY) == kActiveCaption; }, 300ms))
        << "the menu deactivated the frame";
    x.Key({"Escape", "Escape"});
    EXPECT_TRUE(Eventually([&] { return x.ProgramWindows("V!DECK").size() == 1; }))
        << "the menu stayed";

    // A dialog of its own: active, the frame not; closed, the frame is.
    x.Xdotool({"key", "ctrl+l"});
    Window dialog = x.WaitForWindow("Lot Size");
    ASSERT_NE(dialog, 0u) << "no dialog";
    const RECT d = x.Placement(dialog);
    const int dx = (d.left + d.right) / 2, dy = d.top + 8;
    EXPECT_EQ(x.WaitForPixel(dx, dy, kActiveCaption), kActiveCaption)
        << "the program's own dialog is not active";
    EXPECT_TRUE(caption(kInactiveCaption)) << "the frame stayed active under its dialog";
    x.Xdotool({"key", "Escape"});
    ASSERT_TRUE(Eventually([&] { return !x.Viewable(dialog); })) << "the dialog stayed";
    EXPECT_TRUE(caption(kActiveCaption)) << "the frame is not active after its dialog";

    // A keyboard grab of another program's moves no focus for good.
    OtherProgram other(x, RECT{700, 500, 900, 600});
    other.GrabKeyboard();
    // Whether the grab leaves the frame active: a moment's look.
    EXPECT_TRUE(Holds([&] { return x.Pixel(kCaptionX, kCaptionY) == kActiveCaption; }, 400ms))
        << "a keyboard grab deactivated";
    other.UngrabKeyboard();

    // Another program takes the keyboard: inactive; a click on the plan
    // brings the frame back, active and above the other program.
    ASSERT_TRUE(Eventually([&] { return x.StackingIndex(other.Id()) > x.StackingIndex(frame); }));
    other.TakeKeyboard();
    EXPECT_TRUE(caption(kInactiveCaption)) << "the frame stayed active";
    x.SavePng(1024, 768, std::string(VDECK_BINARY_DIR) + "/x11_desktop_away.png");
    x.Xdotool({"mousemove", "400", "400", "click", "1"});
    EXPECT_TRUE(caption(kActiveCaption)) << "the click did not activate the frame";
    EXPECT_TRUE(Eventually([&] { return x.StackingIndex(frame) > x.StackingIndex(other.Id()); }))
        << "the click did not raise the frame";

    // Nobody has the keyboard: inactive; given back to the frame, it is
    // active and its keys reach the program.
    other.GiveKeyboardToNobody();
    EXPECT_TRUE(caption(kInactiveCaption)) << "the frame stayed active with no keyboard";
    x.Xdotool({"windowfocus", std::to_string(frame)});
    EXPECT_TRUE(caption(kActiveCaption)) << "the focus did not activate the frame";
    x.Xdotool({"key", "ctrl+l"});
    dialog = x.WaitForWindow("Lot Size");
    EXPECT_NE(dialog, 0u) << "the keys did not reach the program";
    x.Xdotool({"key", "Escape"});
    EXPECT_TRUE(Eventually([&] { return !dialog || !x.Viewable(dialog); }));

    // A menu open as another program takes the keyboard closes with the
    // program's activation; a click brings the frame back.
    x.ClickAt(33, 28);
    ASSERT_TRUE(Eventually([&] { return x.ProgramWindows("V!DECK").size() == 2; })) << "no menu";
    other.TakeKeyboard();
    EXPECT_TRUE(caption(kInactiveCaption)) << "the frame stayed active with its menu open";
    EXPECT_TRUE(Eventually([&] { return x.ProgramWindows("V!DECK").size() == 1; }))
        << "the menu stayed open over the other program";
    x.Xdotool({"mousemove", "400", "400", "click", "1"});
    EXPECT_TRUE(caption(kActiveCaption)) << "the click did not activate the frame";
    Kill(program);
}

// Under a window manager (openbox), which moves the focus itself: another
// program activated there leaves the frame inactive; the frame activated
// there, or clicked, is active again with its keys; its own dialog takes the
// active caption and gives it back as it closes.
TEST(X11Desktop, UnderAWindowManagerTheFrameShowsInactiveWhileAnotherProgramIsActive) {
    Xvfb x("1024x768x24");
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    WindowManager manager(x, "openbox");
    ASSERT_TRUE(manager.Up()) << "the window manager did not start";
    pid_t program = 0;
    Window frame = x.StartDesignProgramShowingPlan(program, 500, 400, kPlan);
    ASSERT_NE(frame, 0u) << "no design window";
    auto caption = [&](unsigned long color) {
        return x.WaitForPixel(kCaptionX, kCaptionY, color) == color;
    };
    ASSERT_TRUE(caption(kActiveCaption)) << "the frame is not active at the start";

    OtherProgram other(x, RECT{700, 500, 900, 600});
    x.Xdotool({"windowactivate", std::to_string(other.Id())});
    EXPECT_TRUE(caption(kInactiveCaption)) << "the frame stayed active";
    x.Xdotool({"windowactivate", std::to_string(frame)});
    EXPECT_TRUE(caption(kActiveCaption)) << "activated by the window manager, still inactive";

    // The program's own dialog, closed again, leaves the frame active.
    x.Xdotool({"key", "ctrl+l"});
    Window dialog = x.WaitForWindow("Lot Size");
    ASSERT_NE(dialog, 0u) << "the keys did not reach the program";
    const RECT d = x.Placement(dialog);
    EXPECT_EQ(x.WaitForPixel((d.left + d.right) / 2, d.top + 8, kActiveCaption), kActiveCaption)
        << "the program's own dialog is not active";
    EXPECT_TRUE(caption(kInactiveCaption)) << "the frame stayed active under its dialog";
    x.Xdotool({"key", "Escape"});
    ASSERT_TRUE(Eventually([&] { return !x.Viewable(dialog); })) << "the dialog stayed";
    EXPECT_TRUE(caption(kActiveCaption)) << "the frame is not active after its dialog";
    // Whether it stays so: a moment's look.
    EXPECT_TRUE(Holds([&] { return x.Pixel(kCaptionX, kCaptionY) == kActiveCaption; }, 300ms))
        << "the frame did not stay active";

    // Away again, and back by a click on the plan.
    x.Xdotool({"windowactivate", std::to_string(other.Id())});
    EXPECT_TRUE(caption(kInactiveCaption)) << "the frame stayed active";
    x.Xdotool({"mousemove", "400", "400", "click", "1"});
    EXPECT_TRUE(caption(kActiveCaption)) << "the click did not activate the frame";
    Kill(program);
}

// Without OpenGL the 3D view's first show gives two "OpenGL Error" boxes,
// one after the other, of no owner: the display keeps them above the frame.
// Under a window manager each box, once mapped, is painted and has the
// keyboard, whenever the manager's answers come: the manager handing the
// keyboard to the frame while the second box is up (as a late answer to the
// frame's activation when the first box closed) leaves the box painted and
// with the keys, and Return closes it.
TEST(X11Desktop, UnderAWindowManagerTheOpenGLErrorBoxesArePaintedAndTakeTheKeys) {
    Xvfb x("1024x768x24");
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    WindowManager manager(x, "openbox");
    ASSERT_TRUE(manager.Up()) << "the window manager did not start";
    const std::string folder = harness::MakeScratchFolder();
    ASSERT_TRUE(!folder.empty() && program_folder::LayOut(folder));
    pid_t program = Spawn({folder + "/V!DECK"},
                          {x.Env(), "PLATFORM_BACKEND=x11", "PLATFORM_IPC_DIR=" + folder + "/ipc",
                           "__EGL_VENDOR_LIBRARY_FILENAMES=" + folder + "/none.json"},
                          folder.c_str());
    ASSERT_GT(program, 0);
    Window frame = x.WaitForWindow("V!DECK");
    ASSERT_NE(frame, 0u);
    ASSERT_EQ(x.WaitForPixel(500, 400, kPlan), kPlan) << "no design window";
    ASSERT_TRUE(x.WaitForFrameTakingInput(frame)) << "the frame does not take the keys";

    auto box = [&](Window before) {
        Window found = 0;
        Eventually([&] {
            for (Window w : x.ProgramWindows("V!DECK"))
                if (w != before && x.Property(w, "WM_NAME") == "OpenGL Error") found = w;
            return found != 0;
        });
        return found;
    };
    // Painted: its caption active, its face over most of it; with the keys.
    auto paintedWithTheKeys = [&](Window w) {
        return Eventually([&] {
            const RECT r = x.Placement(w);
            const int area = (r.right - r.left) * (r.bottom - r.top);
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(x.Dpy(), &focus, &revert);
            return x.Pixel(r.left + 20, r.top + 8) == kActiveCaption &&
                   x.Count(r, 0xC0C0C0) > area / 2 && focus == w;
        });
    };
    // The 3D view's split button.
    x.Xdotool({"mousemove", "700", "52", "click", "1"});
    const Window first = box(0);
    ASSERT_NE(first, 0u) << "no first box";
    EXPECT_TRUE(paintedWithTheKeys(first)) << "the first box is not painted with the keys";
    x.Xdotool({"key", "Return"});
    const Window second = box(first);
    ASSERT_NE(second, 0u) << "no second box";
    EXPECT_TRUE(paintedWithTheKeys(second)) << "the second box is not painted with the keys";
    // The window manager's answer to the activation is its active window
    // set; what the program makes of it follows.
    PropertyWatch active(x, x.Root(), "_NET_ACTIVE_WINDOW");
    x.Xdotool({"windowactivate", std::to_string(frame)});
    EXPECT_TRUE(active.WaitForSet()) << "the window manager did not take the activation";
    EXPECT_TRUE(paintedWithTheKeys(second))
        << "the frame given the keyboard covered the second box";
    x.SavePng(1024, 768, std::string(VDECK_BINARY_DIR) + "/x11_gl_error_box.png");
    x.Xdotool({"key", "Return"});
    EXPECT_TRUE(Eventually([&] { return !x.Viewable(second); })) << "Return did not close the box";
    EXPECT_EQ(x.WaitForPixel(kCaptionX, kCaptionY, kActiveCaption), kActiveCaption)
        << "the frame is not active after the boxes";
    Kill(program);
    std::filesystem::remove_all(folder);
}
