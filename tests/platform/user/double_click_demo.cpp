// A program with one window of a class that takes double clicks, for a test
// on a real display to click on. Its caption tells what it was given: after
// "Clicks: " a letter for each press of the left button, S for a single
// press (WM_LBUTTONDOWN) and D for a double click (WM_LBUTTONDBLCLK), and
// from the second press on the milliseconds between the first two presses by
// their message times (GetMessageTime), as in "Clicks: SD 100". "busy": the
// window procedure takes 800 ms over the first press, as a program busy with
// a click does, so that what follows it is read late.
#include <windows.h>

#include <cstring>
#include <string>

namespace {

bool busy = false;
std::string presses;
LONG firstAt = 0;

void Pressed(HWND hwnd, char kind) {
    const LONG at = GetMessageTime();
    presses += kind;
    std::string caption = "Clicks: " + presses;
    if (presses.size() == 1) {
        firstAt = at;
    } else {
        caption += ' ';
        caption += std::to_string(at - firstAt);
    }
    SetWindowTextA(hwnd, caption.c_str());
    if (busy && presses.size() == 1) Sleep(800);
}

LRESULT CALLBACK DemoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_LBUTTONDOWN: Pressed(hwnd, 'S'); return 0;
        case WM_LBUTTONDBLCLK: Pressed(hwnd, 'D'); return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmd, int) {
    busy = cmd && std::strcmp(cmd, "busy") == 0;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DemoProc;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = "DoubleClickDemo";
    if (!RegisterClassA(&wc)) return 2;
    HWND frame = CreateWindowExA(0, "DoubleClickDemo", "Clicks", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                 nullptr, nullptr, instance, nullptr);
    if (!frame) return 3;
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return 0;
}
