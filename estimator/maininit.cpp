// The frame's window class and the splash.
#include <cstdio>

#include "estimator/estimator.h"
#include "shared/dib.h"

namespace {

constexpr int kSplashWidth = 506;
constexpr int kSplashHeight = 356;
constexpr DWORD kSplashMs = 1000;

}  // namespace

bool MainInit(HINSTANCE instance) {
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = FrameDispatch;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    wc.lpszClassName = "FrameClass";
    return RegisterClassA(&wc) != 0;
}

INT_PTR CALLBACK SplashDialogProc(HWND dialog, UINT msg, WPARAM, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            SetWindowPos(dialog, nullptr, (gScreenWidth - kSplashWidth) / 2,
                         (gScreenHeight - kSplashHeight) / 2, kSplashWidth, kSplashHeight,
                         SWP_NOACTIVATE | SWP_NOZORDER);
            // A picture without a caption, named as the program for the
            // desktop's lists of windows.
            SetWindowTextA(dialog, gAlertTitle);
            InitDIB();
            return 1;
        case WM_PAINT: {
            // Validated first, so that the wait is not followed by a repaint.
            ValidateRect(dialog, nullptr);
            HDC dc = GetDC(dialog);
            if (dc) {
                char path[MAX_PATH + 16];
                snprintf(path, sizeof path, "%s\\V!EST.VSI", gAppDirectory);
                DrawDIB(dialog, dc, path);
                ReleaseDC(dialog, dc);
            }
            // The picture stays up for a second; short sleeps let the screen
            // show it at once.
            DWORD start = GetTickCount();
            while (GetTickCount() - start < kSplashMs) Sleep(10);
            InitDIB();
            EndDialog(dialog, 0);
            return 1;
        }
        default: return 0;
    }
}
