// The keyboard between the layer and another client of a display that no
// window manager runs, in this process on an Xvfb of its own with the X11
// backend. The layer reads its display only when the test pumps it, so a
// test plays a busy program that reads its input late by not pumping: the
// other client's requests then reach the server before the layer's.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "plat/harness.h"
#include "plat/harness_process.h"
#include "windows.h"
#include "x11_display.h"

using namespace x11test;

namespace {

// Lets the layer read its display and dispatch what it made of it.
void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

// Another client: one window on a connection of its own, which takes the
// keyboard when it is clicked, with the time of the click, as clients do.
class ClickToFocus {
public:
    ClickToFocus(const Xvfb& x, RECT r) : dpy_(XOpenDisplay(x.Name().c_str())) {
        if (!dpy_) return;
        XSetWindowAttributes a{};
        a.background_pixel = 0x40A040;
        a.event_mask = ButtonPressMask;
        window_ = XCreateWindow(dpy_, DefaultRootWindow(dpy_), r.left, r.top,
                                static_cast<unsigned>(r.right - r.left),
                                static_cast<unsigned>(r.bottom - r.top), 0, CopyFromParent,
                                InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &a);
        XMapRaised(dpy_, window_);
        XSync(dpy_, False);
    }
    ~ClickToFocus() {
        if (dpy_) XCloseDisplay(dpy_);
    }
    ClickToFocus(const ClickToFocus&) = delete;
    ClickToFocus& operator=(const ClickToFocus&) = delete;

    Window Id() const { return window_; }
    // Waits for a click on the window and takes the keyboard for it; false
    // when none came.
    bool AnswerClick() {
        XEvent e{};
        const bool clicked = Eventually(
            [&] { return XCheckTypedWindowEvent(dpy_, window_, ButtonPress, &e) == True; }, 2000ms);
        if (!clicked) return false;
        XSetInputFocus(dpy_, window_, RevertToPointerRoot, e.xbutton.time);
        XSync(dpy_, False);
        return true;
    }

private:
    Display* dpy_ = nullptr;
    Window window_ = 0;
};

std::vector<std::string> gHeard;
UINT gBring = 0;

// A window of the layer: it notes its clicks, and comes to the front when
// another program asks it to.
LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_LBUTTONUP) gHeard.push_back("click");
    if (gBring && msg == gBring) {
        gHeard.push_back("bring");
        SetForegroundWindow(hwnd);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class FocusOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x_.Up()) << "Xvfb did not come up";
        setenv("DISPLAY", x_.Name().c_str(), 1);
        plat::SetBackend(plat::MakeX11Backend());
        ASSERT_TRUE(plat::EnsureBackend()) << "the X11 backend did not open";
        gHeard.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = WindowProc;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = "FocusTest";
        RegisterClassA(&wc);
        window_ = CreateWindowExA(0, "FocusTest", "focus test", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                  nullptr, nullptr, nullptr, nullptr);
        ShowWindow(window_, SW_SHOW);
        xid_ = x_.WaitForWindow("focus test");
        ASSERT_NE(xid_, 0u) << "the window did not show";
        ASSERT_TRUE(Eventually([&] {
            Pump();
            return x_.Focus() == xid_;
        })) << "the shown window did not take the keyboard";
    }
    void TearDown() override {
        gBring = 0;
        harness::ShutdownLayer();
    }

    // A click on the layer's window, read at once: the program's own last
    // input, which gives it the keyboard.
    void ClickWindow() {
        const size_t heard = gHeard.size();
        x_.ClickAt(200, 150);
        ASSERT_TRUE(Eventually([&] {
            Pump();
            return gHeard.size() > heard && x_.Focus() == xid_;
        })) << "the click did not reach the window";
    }
    // The client clicked, read at once: it has the keyboard, the program is
    // inactive.
    void ClickClient(ClickToFocus& other) {
        x_.ClickAt(600, 150);
        ASSERT_TRUE(other.AnswerClick()) << "the click did not reach the client";
        ASSERT_TRUE(Eventually([&] {
            Pump();
            return x_.Focus() == other.Id() && GetActiveWindow() == nullptr;
        })) << "the program stayed active";
    }

    Xvfb x_{"800x600x24"};
    HWND window_ = nullptr;
    Window xid_ = 0;
};

}  // namespace

// While the program is busy (it reads nothing), the pointer moves from its
// window onto another client's and that client takes the keyboard for a
// click there: what the program asks for the keyboard late, for input of its
// own from before that click, leaves it with the client. Whether the
// program reads a click on its window only then, or activates a window of
// its own (for a click it read before) ahead of the client's request and
// reads the pointer leaving only then: the client keeps the keyboard, never
// left on PointerRoot, and the program knows it is inactive.
TEST_F(FocusOnX11, WhatTheProgramAsksLateLeavesTheKeyboardWithAClientClickedSince) {
    HWND second = CreateWindowExA(0, "FocusTest", "second", WS_OVERLAPPEDWINDOW, 0, 320, 300, 200,
                                  nullptr, nullptr, nullptr, nullptr);
    ShowWindow(second, SW_SHOWNOACTIVATE);
    ClickToFocus other(x_, RECT{500, 100, 700, 200});
    for (const bool clickReadLate : {true, false}) {
        SCOPED_TRACE(clickReadLate ? "a click read late" : "a window activated late");
        ASSERT_NO_FATAL_FAILURE(ClickWindow());
        const size_t heard = gHeard.size();
        if (clickReadLate) {
            ASSERT_NO_FATAL_FAILURE(ClickClient(other));
            x_.ClickAt(200, 150);
        }
        x_.ClickAt(600, 150);
        if (!clickReadLate) SetForegroundWindow(second);  // its request goes out first
        ASSERT_TRUE(other.AnswerClick()) << "the click did not reach the client";
        // The program reads it all now: its click, the pointer leaving.
        EXPECT_TRUE(Eventually([&] {
            Pump();
            return gHeard.size() == heard + (clickReadLate ? 1 : 0) && !GetActiveWindow();
        })) << "the program stayed active";
        EXPECT_EQ(x_.Focus(), other.Id())
            << std::hex << "the keyboard went to " << x_.Focus() << " (PointerRoot " << PointerRoot
            << ", the window " << xid_ << ")";
        EXPECT_EQ(GetActiveWindow(), nullptr) << "the program takes itself for active";
    }
}

// Another program's message that brings the window to the front carries
// that program's user's last input: later than the click that gave another
// client the keyboard, the window takes it; without one (only this
// program's own input, older than that click), the client keeps it.
TEST_F(FocusOnX11, AnActivationForAnotherProgramsMessageCountsForThatProgramsInput) {
    gBring = RegisterWindowMessageA("VDECK TEST BRING");
    harness::Peer sender;
    ASSERT_TRUE(sender.Joined());
    ASSERT_NO_FATAL_FAILURE(ClickWindow());
    ClickToFocus other(x_, RECT{500, 100, 700, 200});
    ASSERT_NO_FATAL_FAILURE(ClickClient(other));
    auto bring = [&](uint32_t inputTime) {
        gHeard.clear();
        EXPECT_EQ(sender.Broadcast("VDECK TEST BRING", 0, 0, inputTime), 1);
        return Eventually([&] {
            Pump();
            return !gHeard.empty();
        });
    };
    ASSERT_TRUE(bring(0)) << "the message did not arrive";
    // Refused, the activation leaves the program inactive.
    EXPECT_TRUE(Eventually([&] {
        Pump();
        return !GetActiveWindow();
    })) << "the program stayed active";
    EXPECT_EQ(x_.Focus(), other.Id()) << "the window took the keyboard for an older input";
    const Time now = ServerNow(x_);
    ASSERT_TRUE(bring(static_cast<uint32_t>(now))) << "the message did not arrive";
    EXPECT_TRUE(Eventually([&] {
        Pump();
        return x_.Focus() == xid_;
    })) << "the window did not take the keyboard for the other program's input";
    EXPECT_EQ(GetActiveWindow(), window_);
}
