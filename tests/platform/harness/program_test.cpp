// A whole Win32 program run by the harness on its own thread, taking turns
// with the test.
#include <gtest/gtest.h>

#include "plat/harness.h"
#include "windows.h"

namespace {

// The count outlives a session because it belongs to the process, so a test that reads it sets it
// to 0 before starting the program.
int gClicks = 0;

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_LBUTTONDOWN: ++gClicks; return 0;
        case WM_RBUTTONDOWN:
            // A drag loop that polls the mouse without pumping messages.
            while (GetAsyncKeyState(VK_RBUTTON) & 0x8000) {
                POINT p;
                GetCursorPos(&p);
                // The window's user data is how the test sees into the loop: x goes in the low
                // word and y in the high word, the same packing the test compares with.
                SetWindowLongPtrA(hwnd, GWLP_USERDATA, MAKELONG(p.x, p.y));
            }
            return 0;
        // The 3 travels as the wParam of WM_QUIT, becomes ProgramMain's return value and reaches
        // the test as the exit code.
        case WM_DESTROY: PostQuitMessage(3); return 0;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

HWND gMain = nullptr;

int ProgramMain() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = MainProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "Main";
    // 99 differs from the 3 of a normal end, so a failed registration cannot pass for one.
    if (!RegisterClassA(&wc)) return 99;
    gMain = CreateWindowExA(0, "Main", "Program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                            nullptr, nullptr, nullptr, nullptr);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return static_cast<int>(m.wParam);
}

}  // namespace

TEST(Program, RunsTakesInputAndEndsWhenTheDisplayCloses) {
    harness::Session s;
    gClicks = 0;
    s.Start(ProgramMain);
    ASSERT_FALSE(s.Exited());
    ASSERT_TRUE(IsWindow(gMain));
    s.Click(200, 150);
    s.Click(210, 150);
    s.Run();
    EXPECT_EQ(gClicks, 2);
    s.CloseDisplay();
    // The program needs another turn to handle the close and leave its message loop before Exited
    // can be true.
    s.Run();
    EXPECT_TRUE(s.Exited());
    EXPECT_EQ(s.ExitCode(), 3);
}

TEST(Program, TheTestCanLookInsideABusyDragLoop) {
    harness::Session s;
    s.Start(ProgramMain);
    s.Press(100, 100, 1);
    s.Move(120, 130);
    EXPECT_TRUE(s.RunUntilPolling());  // the loop waits for more input
    EXPECT_EQ(GetWindowLongPtrA(gMain, GWLP_USERDATA), MAKELONG(120, 130));
    s.Move(140, 150);
    s.Release(140, 150, 1);
    // With the button up the loop ends, so the program no longer stops at a poll. The last
    // position stored is that of the move before the release.
    EXPECT_FALSE(s.RunUntilPolling());
    EXPECT_EQ(GetWindowLongPtrA(gMain, GWLP_USERDATA), MAKELONG(140, 150));
}

TEST(Program, ALoopThatWaitsForeverFailsTheTestInsteadOfHanging) {
    std::vector<std::string> reported;
    // The failure is expected here, so the reporter collects it where it would otherwise fail the
    // test.
    harness::SetFailureReporter([&](const std::string& what) { reported.push_back(what); });
    {
        harness::Session s;
        s.Start(ProgramMain);
        s.Press(100, 100, 1);  // never released
        s.Run();
        EXPECT_FALSE(s.Exited());
    }
    // This comes after the session's scope, so a failure reported while the session ends is
    // counted too, and the lambda that refers to the local vector is replaced before the vector
    // goes.
    harness::SetFailureReporter([](const std::string& what) { ADD_FAILURE() << what; });
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("busy loop"), std::string::npos);
}
