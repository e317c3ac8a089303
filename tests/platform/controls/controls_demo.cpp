// A small program for looking at the dialogs on a real display: a frame
// with the dialog of every control in front of it and a message box on top.
// Enter answers the box; closing the display ends the program.
#include "showcase.h"

namespace {

LRESULT CALLBACK DemoFrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    using namespace uitest;
    plat::res::AddDialog(kShowcase, ShowcaseDesc());
    WNDCLASSA wc{};
    wc.lpfnWndProc = DemoFrameProc;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = "DemoFrame";
    if (!RegisterClassA(&wc)) return 2;
    HWND frame = CreateWindowExA(0, "DemoFrame", "Dialogs", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                 nullptr, nullptr, instance, nullptr);
    HWND dlg = CreateDialogParamA(instance, MAKEINTRESOURCE(kShowcase), frame, ShowcaseProc, 0);
    if (!dlg) return 3;
    SetWindowPos(dlg, nullptr, 40, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(dlg, SW_SHOW);
    SetDlgItemTextA(dlg, kName, "Cedar deck");
    int answer = MessageBoxA(frame, "Save changes before closing?", "Plan 1",
                             MB_YESNOCANCEL | MB_ICONQUESTION);
    SetDlgItemInt(dlg, kName, static_cast<UINT>(answer), FALSE);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0)) {
        if (IsDialogMessageA(dlg, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return answer == IDYES ? 0 : 10 + answer;
}
