// Window placement: the normal (restored) position that a minimised or
// maximised window returns to, read and set together with its show state.
#include "user/wm.h"

using namespace plat;
using namespace plat::wm;

BOOL WINAPI GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
    Window* w = FromHandle(hwnd);
    if (!w || !wp) return FALSE;
    bool min = (w->style & WS_MINIMIZE) != 0, max = (w->style & WS_MAXIMIZE) != 0;
    wp->length = sizeof(WINDOWPLACEMENT);
    wp->flags = 0;
    wp->showCmd = min ? SW_SHOWMINIMIZED : max ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    wp->ptMinPosition = min ? POINT{w->rect.left, w->rect.top} : POINT{-1, -1};
    wp->ptMaxPosition = max ? POINT{w->rect.left, w->rect.top} : POINT{-1, -1};
    wp->rcNormalPosition = (min || max) ? w->normal : w->rect;
    return TRUE;
}

BOOL WINAPI SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
    Window* w = FromHandle(hwnd);
    if (!w || !wp) return FALSE;
    const RECT& r = wp->rcNormalPosition;
    if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        w->normal = r;
    } else {
        // A normal window moves there now; showing it maximised then keeps
        // this as its normal place.
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (!(w = FromHandle(hwnd))) return FALSE;
        w->normal = r;
    }
    UINT cmd = wp->showCmd;
    if (cmd == SW_SHOWNORMAL || cmd == SW_RESTORE || cmd == SW_SHOWDEFAULT) {
        if (w->style & (WS_MINIMIZE | WS_MAXIMIZE))
            ShowWindow(hwnd, SW_RESTORE);
        else
            ShowWindow(hwnd, w->IsChild() ? SW_SHOWNA : SW_SHOW);
    } else {
        ShowWindow(hwnd, static_cast<int>(cmd));
    }
    return TRUE;
}
