// The keyboard between the design program and other clients of a display
// that no window manager runs, each in its own process: input made close
// together (in one millisecond of the server's clock, or while the program
// is busy) goes to the client the user gave it to last, whichever program
// reads it first. The input goes through XTest on the test's connection,
// so that input sent together is stamped in one millisecond or nearly so.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <string>
#include <thread>

#include "x11_display.h"

#include <X11/extensions/XTest.h>

using namespace x11test;

namespace {

constexpr unsigned long kPlan = 0x0068A0;
// The status bar of the restored frame: a click there takes nothing but
// the keyboard (a click on the plan holds the pointer a moment for the
// current tool, which would take a click on another client made then).
constexpr POINT kOnStatusBar{500, 684};
// The strip of the screen below the restored frame, where other clients'
// windows stand uncovered, and a point in it.
constexpr RECT kBelowFrame{500, 710, 700, 760};
constexpr POINT kBelow{600, 735};

// Another client that takes the keyboard for a click on its window with
// the time of the click: at once, on a thread and a connection of its own,
// so that its answer races the program's reading of the same input; or
// when the test says (a client that is busy).
class ClickToFocusClient {
public:
    ClickToFocusClient(const Xvfb& x, bool atOnce) : dpy_(XOpenDisplay(x.Name().c_str())) {
        if (!dpy_) return;
        XSetWindowAttributes a{};
        a.background_pixel = 0x40A040;
        a.event_mask = ButtonPressMask;
        const RECT r = kBelowFrame;
        window_ = XCreateWindow(dpy_, DefaultRootWindow(dpy_), r.left, r.top,
                                static_cast<unsigned>(r.right - r.left),
                                static_cast<unsigned>(r.bottom - r.top), 0, CopyFromParent,
                                InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &a);
        XMapRaised(dpy_, window_);
        XSync(dpy_, False);
        if (atOnce) thread_ = std::thread([this] { serve(); });
    }
    ~ClickToFocusClient() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (dpy_) XCloseDisplay(dpy_);
    }
    ClickToFocusClient(const ClickToFocusClient&) = delete;
    ClickToFocusClient& operator=(const ClickToFocusClient&) = delete;

    bool Up() const { return window_ != 0; }
    Window Id() const { return window_; }
    // How many clicks it answered, and the server's time of the last.
    int Answered() const { return answered_; }
    Time LastClick() const { return lastClick_; }
    // Of a client that answers when told: waits for a click and answers it.
    bool AnswerClick() {
        XEvent e{};
        if (!Eventually([&] { return XCheckTypedWindowEvent(dpy_, window_, ButtonPress, &e); }))
            return false;
        answer(e.xbutton.time);
        return true;
    }

private:
    void serve() {
        while (!stop_) {
            if (!XPending(dpy_)) {
                pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
                ::poll(&p, 1, 20);
                continue;
            }
            XEvent e;
            XNextEvent(dpy_, &e);
            if (e.type == ButtonPress) answer(e.xbutton.time);
        }
    }
    void answer(Time t) {
        XSetInputFocus(dpy_, window_, RevertToPointerRoot, t);
        XSync(dpy_, False);
        lastClick_ = t;
        ++answered_;
    }

    Display* dpy_ = nullptr;
    Window window_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> answered_{0};
    std::atomic<Time> lastClick_{0};
};

// Clicks at points, sent together; `release` false leaves the last press
// held.
void FakeClicks(const Xvfb& x, std::initializer_list<POINT> at, bool release = true) {
    for (const POINT& p : at) {
        XTestFakeMotionEvent(x.Dpy(), -1, p.x, p.y, 0);
        XTestFakeButtonEvent(x.Dpy(), 1, True, 0);
        if (release || &p != at.end() - 1) XTestFakeButtonEvent(x.Dpy(), 1, False, 0);
    }
    XSync(x.Dpy(), False);
}
void FakeRelease(const Xvfb& x) {
    XTestFakeButtonEvent(x.Dpy(), 1, False, 0);
    XSync(x.Dpy(), False);
}

// The design program, maximised and then restored by its button, so that
// other clients' windows stand below it; stopped programs go on before they
// are killed at the end.
class KeyboardRace : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x_.Up()) << "Xvfb did not come up";
        frame_ = x_.StartDesignProgramShowingPlan(program_, 300, 400, kPlan);
        ASSERT_NE(frame_, 0u) << "no design window";
        x_.ClickAt(996, 8);  // the frame's restore button
        ASSERT_TRUE(x_.WaitForPlacement(frame_, RECT{1, 1, 1023, 697}))
            << "the frame was not restored";
    }
    void TearDown() override {
        if (program_ > 0) kill(program_, SIGCONT);
        Kill(program_);
    }

    // Waits until the program has taken every event the display made before
    // now, and what they made it do: a small window of the test's, mapped
    // over the plan (above the frame, which the program may raise for a
    // click read late) and taken away, leaves its colour there (the
    // program's windows have no background of the server's) until the
    // program answers the exposure, which it does in the order of its
    // events, after whatever it asked of the display for the ones before.
    // Whatever the program paints there then counts, the picture of a
    // moment ago or a newer one.
    // The messages the events it read with it brought are dispatched before
    // it reads again: a second exposure is answered after those.
    bool ProgramCaughtUp() const {
        for (int i = 0; i < 2; ++i)
            if (!exposureAnswered()) return false;
        return true;
    }

    void StopProgram() {
        kill(program_, SIGSTOP);
        int st = 0;
        ASSERT_EQ(waitpid(program_, &st, WUNTRACED), program_);
        ASSERT_TRUE(WIFSTOPPED(st));
    }

    Xvfb x_{"1024x768x24"};
    pid_t program_ = -1;
    Window frame_ = 0;

private:
    bool exposureAnswered() const {
        constexpr unsigned long kProbe = 0xFF00FF;
        const RECT spot{800, 500, 816, 516};
        auto shown = [&](bool all) {
            const auto pixels = x_.Pixels(spot);
            const auto probe = std::count(pixels.begin(), pixels.end(), kProbe);
            if (pixels.empty()) return false;
            return all ? probe == static_cast<long>(pixels.size()) : probe == 0;
        };
        Display* d = x_.Dpy();
        XSetWindowAttributes a{};
        a.override_redirect = True;
        a.background_pixel = kProbe;
        Window w = XCreateWindow(d, x_.Root(), spot.left, spot.top, 16, 16, 0, CopyFromParent,
                                 InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
        XMapRaised(d, w);
        XSync(d, False);
        // The program may raise its frame for a click it reads only now:
        // the test's window goes on top again until it shows.
        const bool covered = Eventually([&] {
            XRaiseWindow(d, w);
            XSync(d, False);
            return shown(true);
        });
        XDestroyWindow(d, w);
        XSync(d, False);
        return covered && Eventually([&] { return shown(false); });
    }
};

}  // namespace

// The program clicked and then a client, a moment or no time later (the
// pointer leaving the program in the same millisecond as the client's
// click, or both clicks sent together): whichever of the two reads the
// input first, the client clicked last keeps the keyboard; the program
// neither takes it back nor gives it to PointerRoot from under it. Timing
// decides which way the race goes, so it runs 200 times.
TEST_F(KeyboardRace, AClientClickedAfterTheProgramKeepsTheKeyboard) {
    ClickToFocusClient client(x_, true);
    ASSERT_TRUE(client.Up());
    FakeClicks(x_, {kBelow});
    ASSERT_TRUE(x_.WaitForFocus(client.Id())) << "the client did not take the keyboard";
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE("try " + std::to_string(i));
        // A click in the millisecond of the client's last one is the
        // client's to win: the program's comes later.
        const Time last = client.LastClick();
        ASSERT_TRUE(Eventually([&] { return ServerNow(x_) != last; }));
        int answered = client.Answered();
        FakeClicks(x_, {kOnStatusBar});
        ASSERT_TRUE(x_.WaitForFocus(frame_)) << "the click did not give the program the keyboard";
        FakeClicks(x_, {kBelow});
        ASSERT_TRUE(Eventually([&] { return client.Answered() > answered; }));
        ASSERT_TRUE(ProgramCaughtUp());
        ASSERT_EQ(x_.Focus(), client.Id())
            << std::hex << "the pointer left the program: the keyboard went to " << x_.Focus();
        answered = client.Answered();
        FakeClicks(x_, {kOnStatusBar, kBelow});
        ASSERT_TRUE(Eventually([&] { return client.Answered() > answered; }));
        ASSERT_TRUE(ProgramCaughtUp());
        ASSERT_EQ(x_.Focus(), client.Id())
            << std::hex << "both clicked at once: the keyboard went to " << x_.Focus();
    }
}

// A client that takes no keyboard itself (as xterm does), clicked or
// pressed on as the pointer comes there right after a click on the program,
// before the program has read that click: the keyboard follows the pointer
// there, to PointerRoot; neither that click, which the program takes only
// after the pointer left, nor the button still down keeps it with the
// program.
TEST_F(KeyboardRace, TheKeyboardFollowsThePointerOntoAClientPressedRightAfterTheProgram) {
    Display* d = x_.Dpy();
    const RECT r = kBelowFrame;
    Window other = XCreateSimpleWindow(d, x_.Root(), r.left, r.top, 200, 50, 0, 0, 0x4040A0);
    XMapRaised(d, other);
    XSync(d, False);
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "pressed and held" : "clicked");
        FakeClicks(x_, {kOnStatusBar});
        ASSERT_TRUE(x_.WaitForFocus(frame_)) << "the click did not give the program the keyboard";
        FakeClicks(x_, {kOnStatusBar, kBelow}, !held);
        ASSERT_TRUE(ProgramCaughtUp());
        EXPECT_EQ(x_.Focus(), static_cast<Window>(PointerRoot))
            << std::hex << "the keyboard stayed with " << x_.Focus();
        if (held) FakeRelease(x_);
    }
}

// While the program is busy (stopped), the pointer leaves it for a client,
// something gives the program's window the keyboard afresh (as xdotool's
// windowfocus does, with the time of its arrival), and the client is
// clicked, answering only once the program has read all that: the client
// takes the keyboard for its click, which came after both; the program
// leaves the focus given it in place and asks for none of the server's
// present time.
TEST_F(KeyboardRace, AKeyboardGivenToTheProgramAfterThePointerLeftYieldsToALaterClick) {
    ClickToFocusClient client(x_, false);
    ASSERT_TRUE(client.Up());
    FakeClicks(x_, {kOnStatusBar});
    ASSERT_TRUE(x_.WaitForFocus(frame_)) << "the click did not give the program the keyboard";
    ASSERT_TRUE(ProgramCaughtUp());
    ASSERT_NO_FATAL_FAILURE(StopProgram());
    // Each step in a millisecond of its own.
    auto later = [&] {
        const Time now = ServerNow(x_);
        ASSERT_TRUE(Eventually([&] { return ServerNow(x_) != now; }));
    };
    XTestFakeMotionEvent(x_.Dpy(), -1, kBelow.x, kBelow.y, 0);
    ASSERT_NO_FATAL_FAILURE(later());
    XSetInputFocus(x_.Dpy(), frame_, RevertToPointerRoot, CurrentTime);
    ASSERT_NO_FATAL_FAILURE(later());
    FakeClicks(x_, {kBelow});
    ASSERT_NO_FATAL_FAILURE(later());
    kill(program_, SIGCONT);
    ASSERT_TRUE(ProgramCaughtUp());
    ASSERT_TRUE(client.AnswerClick()) << "the click did not reach the client";
    EXPECT_EQ(x_.Focus(), client.Id()) << std::hex << "the keyboard went to " << x_.Focus();
}
