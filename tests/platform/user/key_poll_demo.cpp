// A program that polls the mouse buttons on a real display as the design
// program's loops do. "burst": the buttons asked for 100,000 times in a row,
// as a render asks before each face; it exits 0 when none of those polls
// waited for input. "hold": waits for the left button, then polls until it
// is released, as a wait for a release does; it exits 0 when the polls of the
// hold waited for input rather than spinning (the caption says when the
// press was seen, for the test to hold the button from then). Either prints
// what it counted.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "backend/backend.h"

namespace {

LRESULT CALLBACK DemoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

bool ButtonDown() {
    return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) || (GetAsyncKeyState(VK_RBUTTON) & 0x8000);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmd, int) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DemoProc;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = "KeyPollDemo";
    if (!RegisterClassA(&wc)) return 2;
    HWND frame = CreateWindowExA(0, "KeyPollDemo", "Key polls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                 nullptr, nullptr, instance, nullptr);
    if (!frame) return 3;
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    UpdateWindow(frame);
    if (cmd && std::strcmp(cmd, "burst") == 0) {
        const uint64_t before = plat::InputWaits();
        int down = 0;
        for (int i = 0; i < 100000; ++i) down += ButtonDown() ? 1 : 0;
        const uint64_t waits = plat::InputWaits() - before;
        std::fprintf(stderr, "burst: %llu waits (%d down)\n",
                     static_cast<unsigned long long>(waits), down);
        return waits == 0 ? 0 : 1;
    }
    if (cmd && std::strcmp(cmd, "hold") == 0) {
        while (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) {
        }
        SetWindowTextA(frame, "Key polls: pressed");
        const uint64_t before = plat::InputWaits();
        while (GetAsyncKeyState(VK_LBUTTON) & 0x8000) {
        }
        const uint64_t waits = plat::InputWaits() - before;
        std::fprintf(stderr, "hold: %llu waits\n", static_cast<unsigned long long>(waits));
        return waits > 0 ? 0 : 1;
    }
    return 4;
}
