// Top-level windows as the user handles them without a window manager's
// help: moved and sized from the keyboard through the system menu,
// minimised into a row along the bottom of the screen, child captions that
// follow their window's activation, and paints that come at once when the
// display moves a window while a loop polls input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/harness.h"
#include "user/input.h"
#include "windows.h"

namespace {

int gPaints = 0;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) ++gPaints;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class DesktopWindows : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = CountingProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "DesktopTest";
        ASSERT_NE(RegisterClassA(&wc), 0);
        gPaints = 0;
    }

    HWND topLevel(int x, int y, int w, int h, DWORD style = WS_OVERLAPPEDWINDOW) {
        HWND hwnd = CreateWindowExA(0, "DesktopTest", "top", style | WS_VISIBLE, x, y, w, h,
                                    nullptr, nullptr, nullptr, nullptr);
        session.Run();
        return hwnd;
    }

    static RECT rectOf(HWND w) {
        RECT r{};
        GetWindowRect(w, &r);
        return r;
    }

    // The system menu's Move (or Size) chosen, then the keys pressed.
    void keyboardMoveSize(HWND w, UINT command, std::initializer_list<int> keys) {
        PostMessageA(w, WM_SYSCOMMAND, command, 0);
        for (int vk : keys) session.Key(vk);
        session.Run();
    }

    harness::Session session;
};

struct KeyboardCase {
    const char* what;
    UINT command;
    std::vector<int> keys;
    RECT expected;  // from the window at (100, 100)-(400, 300)
};

}  // namespace

// Each arrow moves the window, or the edge the first arrow picked, by 8
// pixels; a second arrow across the first picks the corner; Enter keeps the
// place, Escape puts the window back where it was.
TEST_F(DesktopWindows, TheSystemMenusMoveAndSizeFollowTheArrowKeys) {
    const std::vector<KeyboardCase> cases = {
        {"move right and down",
         SC_MOVE,
         {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN},
         {124, 116, 424, 316}},
        {"move, then escape", SC_MOVE, {VK_LEFT, VK_UP, VK_ESCAPE}, {100, 100, 400, 300}},
        {"size the left edge",
         SC_SIZE,
         {VK_LEFT, VK_LEFT, VK_LEFT, VK_RETURN},
         {84, 100, 400, 300}},
        {"size the bottom edge up",
         SC_SIZE,
         {VK_DOWN, VK_UP, VK_UP, VK_RETURN},
         {100, 100, 400, 284}},
        {"size the top right corner",
         SC_SIZE,
         {VK_RIGHT, VK_UP, VK_RIGHT, VK_UP, VK_RETURN},
         {100, 92, 408, 300}},
        {"size, then escape",
         SC_SIZE,
         {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_ESCAPE},
         {100, 100, 400, 300}},
    };
    for (const KeyboardCase& c : cases) {
        SCOPED_TRACE(c.what);
        HWND w = topLevel(100, 100, 300, 200);
        PostMessageA(w, WM_SYSCOMMAND, c.command, 0);
        for (int vk : c.keys) session.Key(vk);
        session.Run();
        RECT r = rectOf(w);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
        DestroyWindow(w);
    }
}

// The arrow keys of a keyboard move go to the move, not to the window.
TEST_F(DesktopWindows, AKeyboardMoveTakesTheArrowKeysFromTheWindow) {
    HWND w = topLevel(100, 100, 300, 200);
    SetFocus(w);
    static int arrows = 0;
    arrows = 0;
    SetWindowLongPtrA(w, GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM wp, LPARAM lp) {
                          if (m == WM_KEYDOWN && wp == VK_RIGHT) ++arrows;
                          return CountingProc(h, m, wp, lp);
                      }));
    keyboardMoveSize(w, SC_MOVE, {VK_RIGHT, VK_RETURN});
    EXPECT_EQ(arrows, 0);
    EXPECT_EQ(rectOf(w).left, 108);
    session.Key(VK_RIGHT);
    session.Run();
    EXPECT_EQ(arrows, 1) << "the keys did not come back to the window";
}

// Minimised top-level windows line up along the bottom of the screen, each
// in the first free spot; a double-click on one's caption, or Restore on
// its system menu (opened above it, where there is room), brings it back.
TEST_F(DesktopWindows, MinimisedWindowsLineUpAtTheBottomAndComeBack) {
    const int cw = GetSystemMetrics(SM_CXMINIMIZED), ch = GetSystemMetrics(SM_CYMINIMIZED);
    const int bottom = GetSystemMetrics(SM_CYSCREEN);
    // No maximise box: the double-click restores all the same.
    HWND a = topLevel(50, 50, 300, 200, WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX);
    HWND b = topLevel(80, 80, 300, 200);
    HWND c = topLevel(110, 110, 300, 200);
    ShowWindow(a, SW_MINIMIZE);
    ShowWindow(b, SW_MINIMIZE);
    EXPECT_EQ(rectOf(a).left, 0);
    EXPECT_EQ(rectOf(a).bottom, bottom);
    EXPECT_EQ(rectOf(b).left, cw);
    EXPECT_EQ(rectOf(b).top, bottom - ch);

    session.DoubleClick(cw / 2, bottom - ch / 2);
    session.Run();
    EXPECT_FALSE(IsIconic(a)) << "the double-click did not restore the window";
    EXPECT_EQ(rectOf(a).left, 50);
    // The press activated it minimised, with no focus: restored, it has it.
    EXPECT_EQ(GetFocus(), a) << "the restored window has no keyboard focus";
    ShowWindow(c, SW_MINIMIZE);
    EXPECT_EQ(rectOf(c).left, 0) << "the free spot was not taken";

    // The system menu of the window in the second spot, from its icon.
    RECT menu{};
    session.Click(cw + 8, bottom - ch / 2);
    session.Call([&] {
        if (HWND popup = FindWindowA("#32768", nullptr)) menu = rectOf(popup);
    });
    session.Key('R');
    session.Run();
    EXPECT_GT(menu.bottom, 0) << "no system menu";
    EXPECT_LE(menu.bottom, bottom - ch) << "the menu covers the minimised caption";
    EXPECT_FALSE(IsIconic(b)) << "Restore did not restore the window";
    EXPECT_TRUE(IsIconic(c));
}

// A child window's caption shows active only while its top-level window's
// does: inactive while another program has the keyboard.
TEST_F(DesktopWindows, AChildsCaptionFollowsItsTopLevelWindow) {
    HWND frame = topLevel(0, 0, 600, 400);
    HWND tool = CreateWindowExA(WS_EX_TOOLWINDOW, "DesktopTest", "Tool",
                                WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 50,
                                50, 200, 150, frame, nullptr, nullptr, nullptr);
    SendMessageA(tool, WM_NCACTIVATE, TRUE, 0);
    session.Run();
    RECT wr = rectOf(tool);
    const int x = wr.left + 100, y = wr.top + GetSystemMetrics(SM_CXFRAME) + 3;
    ASSERT_EQ(session.Pixel(x, y), GetSysColor(COLOR_ACTIVECAPTION));
    plat::input::ProgramDeactivated();
    session.Run();
    EXPECT_EQ(session.Pixel(x, y), GetSysColor(COLOR_INACTIVECAPTION));
    plat::input::WindowFocused(reinterpret_cast<uintptr_t>(frame));
    session.Run();
    EXPECT_EQ(session.Pixel(x, y), GetSysColor(COLOR_ACTIVECAPTION));
}

// What the display did to a window (moved it, sized it) while a loop
// follows the mouse is painted at once, without the message loop, which the
// loop does not run. The window that holds the mouse, whose loop draws it,
// is left to that loop; the message loop paints again what was painted so.
// Outside such a loop the message loop paints it.
TEST_F(DesktopWindows, AWindowTheDisplayMovesDuringADragPaintsAtOnce) {
    HWND w = topLevel(100, 100, 300, 200);
    HWND other = topLevel(500, 100, 200, 200);
    SetCapture(other);
    const int before = gPaints;
    plat::input::WindowPlaced(reinterpret_cast<uintptr_t>(w), RECT{150, 120, 500, 320});
    plat::input::WindowsChanged();
    EXPECT_GT(gPaints, before) << "not painted";
    EXPECT_EQ(rectOf(w).right, 500);
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));

    const int held = gPaints;
    plat::input::WindowPlaced(reinterpret_cast<uintptr_t>(other), RECT{520, 100, 720, 300});
    plat::input::WindowsChanged();
    EXPECT_EQ(gPaints, held) << "the window holding the mouse was painted";
    EXPECT_TRUE(GetUpdateRect(other, nullptr, FALSE));
    ReleaseCapture();

    // The message loop paints it again, as the program paints outside its
    // loops.
    const int polled = gPaints;
    PostMessageA(w, WM_NULL, 0, 0);
    MSG m;
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    DispatchMessageA(&m);
    session.Run();
    EXPECT_GE(gPaints, polled + 2) << "the message loop did not paint the windows";
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
    EXPECT_FALSE(GetUpdateRect(other, nullptr, FALSE));

    const int idle = gPaints;
    plat::input::WindowPlaced(reinterpret_cast<uintptr_t>(w), RECT{100, 100, 400, 300});
    plat::input::WindowsChanged();
    EXPECT_EQ(gPaints, idle) << "painted in the middle of other work";
    session.Run();
    EXPECT_GT(gPaints, idle);
}
