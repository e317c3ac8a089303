// The design program's entry. For now it opens the frame window, shows the
// input it receives, and quits when the frame is closed.
#include <windows.h>

namespace {

const char kAlertTitle[] = "Varko! Terralune";

// The squares are drawn straight to the window and not remembered, so they vanish when their area
// is next repainted.
LRESULT CALLBACK FrameDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_LBUTTONDOWN: {
        // Mark the press with a small red square.
        HDC hdc = GetDC(hwnd);
        // The casts to short keep the sign: a coordinate of -5 would otherwise be read as 65531.
        int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
        RECT r{x - 5, y - 5, x + 5, y + 5};
        HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(hdc, &r, b);
        DeleteObject(b);
        ReleaseDC(hwnd, hdc);
        return 0;
    }
    case WM_KEYDOWN: {
        // Mark a key with a blue square in the corner.
        HDC hdc = GetDC(hwnd);
        RECT r{10, 10, 30, 30};
        HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(hdc, &r, b);
        DeleteObject(b);
        ReleaseDC(hwnd, hdc);
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint also marks the area as painted; without it Windows would go on sending
        // WM_PAINT.
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        SetBkMode(hdc, TRANSPARENT);
        // DT_VCENTER takes effect only together with DT_SINGLELINE.
        DrawTextA(hdc, "The design program opens here.", -1, &r,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSA wc{};
    // Any change of size repaints the whole window, which keeps the text centred.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = FrameDispatch;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour passed as a class brush must have 1 added to its index.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "FrameClass";
    if (!RegisterClassA(&wc)) return 0;
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    // This is the size used when the window is restored, since it is first shown maximised: a 1920
    // by 1080 screen gives 1918 by 1008.
    HWND frame = CreateWindowExA(0, "FrameClass", kAlertTitle,
                                 WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 1, 1,
                                 w - 2, h - 72, nullptr, nullptr, instance, nullptr);
    if (!frame) return 0;
    ShowWindow(frame, SW_SHOWMAXIMIZED);
    UpdateWindow(frame);
    MSG msg;
    // GetMessageA returns 0 for WM_QUIT, which WM_DESTROY posts through PostQuitMessage; its
    // argument, 0, becomes the exit code.
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
