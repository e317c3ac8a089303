// Owned top-level windows through the calls that restack their owner: a
// chain of three (a frame, a dialog it owns, a box over the dialog) under
// another program window comes up whole, the box over the dialog over the
// frame, in the window list and on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "plat/harness.h"
#include "windows.h"

namespace {

LRESULT CALLBACK FillingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)));
    FillRect(hdc, &ps.rcPaint, b);
    DeleteObject(b);
    EndPaint(hwnd, &ps);
    return 0;
}

constexpr COLORREF kFrame = RGB(0, 0, 255), kDialog = RGB(0, 255, 0), kBox = RGB(255, 0, 0),
                   kOther = RGB(255, 255, 0);

struct Chain {
    HWND frame, dialog, box, other;
};

class OwnedWindows : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = FillingProc;
        wc.lpszClassName = "Filled";
        ASSERT_NE(RegisterClassA(&wc), 0);
    }

    HWND make(const char* cls, DWORD style, const RECT& r, HWND owner, COLORREF color) {
        HWND w = CreateWindowExA(0, cls, "", style | WS_VISIBLE, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, owner, nullptr, nullptr, nullptr);
        SetWindowLongPtrA(w, GWLP_USERDATA, static_cast<LONG_PTR>(color));
        return w;
    }

    // The frame at the bottom of the chain, the dialog over its middle, the
    // box over the dialog's middle; all under a window of no owner over the
    // three of them. The box is owned by the dialog, or (`unownedBox`) a
    // dialog-class window of no owner made while the dialog was active,
    // which the layer keeps above the dialog as a message box of no owner.
    Chain build(bool unownedBox) {
        Chain c{};
        c.frame = make("Filled", WS_OVERLAPPEDWINDOW, RECT{0, 0, 600, 400}, nullptr, kFrame);
        c.dialog =
            make("Filled", WS_POPUP | WS_CAPTION, RECT{100, 100, 500, 300}, c.frame, kDialog);
        SetActiveWindow(c.dialog);
        const RECT boxAt{200, 150, 400, 250};
        if (unownedBox) {
            c.box = make("#32770", WS_POPUP | WS_CAPTION, boxAt, nullptr, kBox);
            SetWindowLongPtrA(c.box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FillingProc));
        } else {
            c.box = make("Filled", WS_POPUP | WS_CAPTION, boxAt, c.dialog, kBox);
        }
        c.other = make("Filled", WS_POPUP, RECT{0, 0, 640, 480}, nullptr, kOther);
        session.Run();
        return c;
    }

    // The program's top-level windows from the top down, as named in the chain.
    static std::vector<std::string> order(const Chain& c) {
        std::vector<std::string> out;
        for (HWND w = GetWindow(c.frame, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT)) {
            if (w == c.frame) out.push_back("frame");
            if (w == c.dialog) out.push_back("dialog");
            if (w == c.box) out.push_back("box");
            if (w == c.other) out.push_back("other");
        }
        return out;
    }

    harness::Session session;
};

struct Restack {
    const char* how;
    std::function<void(HWND frame)> raise;
};

}  // namespace

// Whatever brings the frame up (a raise, an activation, a maximise or
// restore, a restore from minimised) brings the whole chain up with it in
// its order, and the screen shows each window where it lies uncovered.
TEST_F(OwnedWindows, TheWholeChainComesUpWithItsOwnerInOrder) {
    const std::vector<Restack> cases = {
        {"SetWindowPos to the top",
         [](HWND f) { SetWindowPos(f, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }},
        {"BringWindowToTop", [](HWND f) { BringWindowToTop(f); }},
        {"SetActiveWindow", [](HWND f) { SetActiveWindow(f); }},
        {"SetForegroundWindow", [](HWND f) { SetForegroundWindow(f); }},
        {"maximised", [](HWND f) { ShowWindow(f, SW_SHOWMAXIMIZED); }},
        {"maximised and restored",
         [](HWND f) {
             ShowWindow(f, SW_SHOWMAXIMIZED);
             ShowWindow(f, SW_RESTORE);
         }},
        {"restored from minimised",
         [](HWND f) {
             ShowWindow(f, SW_MINIMIZE);
             ShowWindow(f, SW_RESTORE);
         }},
    };
    const std::vector<std::string> chainOnTop{"box", "dialog", "frame", "other"};
    for (bool unownedBox : {false, true}) {
        for (const Restack& r : cases) {
            SCOPED_TRACE(std::string(r.how) +
                         (unownedBox ? ", a box of no owner" : ", an owned box"));
            Chain c = build(unownedBox);
            ASSERT_EQ(order(c), (std::vector<std::string>{"other", "box", "dialog", "frame"}));
            r.raise(c.frame);
            session.Run();
            EXPECT_EQ(order(c), chainOnTop);
            EXPECT_EQ(session.Pixel(300, 200), kBox);
            EXPECT_EQ(session.Pixel(150, 200), kDialog);
            EXPECT_EQ(session.Pixel(450, 250), kDialog);
            EXPECT_EQ(session.Pixel(50, 350), kFrame);
            for (HWND w : {c.other, c.box, c.dialog, c.frame}) DestroyWindow(w);
            session.Run();
        }
    }
}

// Each window's own come up just above it in the order they had: a second
// dialog of the frame that stood over the first stays over it, and the box
// over the first dialog still stands above that one.
TEST_F(OwnedWindows, WindowsOwnedAlikeKeepTheirOrderAmongThemselves) {
    Chain c = build(false);
    HWND second =
        make("Filled", WS_POPUP | WS_CAPTION, RECT{300, 50, 580, 130}, c.frame, RGB(0, 255, 255));
    SetWindowPos(c.other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    session.Run();
    BringWindowToTop(c.frame);
    session.Run();
    std::vector<HWND> tops;
    for (HWND w = GetWindow(c.frame, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == second || w == c.box || w == c.dialog || w == c.frame || w == c.other)
            tops.push_back(w);
    EXPECT_EQ(tops, (std::vector<HWND>{second, c.box, c.dialog, c.frame, c.other}));
    EXPECT_EQ(session.Pixel(450, 120), RGB(0, 255, 255));
    EXPECT_EQ(session.Pixel(300, 200), kBox);
}
