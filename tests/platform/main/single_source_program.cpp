// A classic one-file Win32 program: a class, a captioned window that paints
// a line of text, and a message loop. With "quit" on its command line it
// closes itself once its window has painted; the exit code says how it went.
#include <windows.h>
#include <string.h>

static TCHAR szAppName[] = TEXT("Single");
static BOOL gQuit = FALSE;
// Set at the end of the first paint. It keeps a later paint from posting a second close, and
// WM_DESTROY reads it to choose the exit code.
static BOOL gPainted = FALSE;

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            CREATESTRUCT* cs = (CREATESTRUCT*)lParam;
            // Offset 0 is valid only because the class reserves sizeof(LONG_PTR) extra bytes per
            // window in cbWndExtra.
            SetWindowLongPtr(hwnd, 0, (LONG_PTR)cs->lpCreateParams);
            return 0;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            RECT rect;
            GetClientRect(hwnd, &rect);
            SetTextColor(hdc, RGB(0, 0, 128));
            DrawText(hdc, TEXT("Hello"), -1, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
            HPEN pen = CreatePen(PS_DOT, 0, RGB(255, 0, 0));
            HGDIOBJ old = SelectObject(hdc, pen);
            SetROP2(hdc, R2_NOTXORPEN);
            MoveToEx(hdc, 0, 0, NULL);
            LineTo(hdc, LOWORD(MAKELPARAM(40, 30)), HIWORD(MAKELPARAM(40, 30)));
            // The old pen goes back first, because a pen must not be deleted while it is selected
            // into a device context.
            SelectObject(hdc, old);
            DeleteObject(pen);
            EndPaint(hwnd, &ps);
            // Posted and not sent, so the window is destroyed from the message loop and not in the
            // middle of its own painting.
            if (gQuit && !gPainted) PostMessage(hwnd, WM_CLOSE, 0, 0);
            gPainted = TRUE;
            return 0;
        }
        case WM_DESTROY: PostQuitMessage(gPainted ? 0 : 3); return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, PSTR szCmdLine, int iCmdShow) {
    WNDCLASS wndclass;
    wndclass.style = CS_HREDRAW | CS_VREDRAW;
    wndclass.lpfnWndProc = WndProc;
    wndclass.cbClsExtra = 0;
    wndclass.cbWndExtra = sizeof(LONG_PTR);
    wndclass.hInstance = hInstance;
    wndclass.hIcon = LoadIcon(NULL, IDI_APPLICATION);
    wndclass.hCursor = LoadCursor(NULL, IDC_ARROW);
    wndclass.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wndclass.lpszMenuName = NULL;
    wndclass.lpszClassName = szAppName;
    if (!RegisterClass(&wndclass)) return 1;
    // Any line that begins with "quit" makes the window close itself; the full text is compared
    // only after the loop, where a mismatch returns 4.
    gQuit = strncmp(szCmdLine, "quit", 4) == 0;
    HWND hwnd = CreateWindow(szAppName, TEXT("The Single Program"), WS_OVERLAPPEDWINDOW,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL,
                             hInstance, MAKEINTRESOURCE(1));
    if (!hwnd) return 2;
    ShowWindow(hwnd, iCmdShow);
    // Sends WM_PAINT at once if anything needs painting, so the close may already be queued when
    // the loop starts.
    UpdateWindow(hwnd);
    MSG msg;
    while (GetMessage(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The command line is what followed the program's name.
    if (gQuit && strcmp(szCmdLine, "quit now") != 0) return 4;
    // The value given to PostQuitMessage: 0 after a paint, 3 without one.
    return (int)msg.wParam;
}
