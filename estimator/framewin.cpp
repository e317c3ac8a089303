// The frame's window procedure. The frame is never shown; it holds the MDI
// client and hears the registered messages of the design program and of the
// spreadsheet library.
#include "estimator/estimator.h"
#include "shared/close_enum.h"
#include "shared/message_sender.h"

namespace {

void CreateClient(HWND frame) {
    CLIENTCREATESTRUCT ccs = {};
    ccs.hWindowMenu = gMainMenu ? GetSubMenu(gMainMenu, 2) : nullptr;
    ccs.idFirstChild = 25000;
    gClientWindow = CreateWindowExA(
        0, "MDICLIENT", nullptr,
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL, 0, 0,
        0, 0, frame, reinterpret_cast<HMENU>(1), gAppInstance, &ccs);
    if (gClientWindow)
        SetClassLongPtrA(
            gClientWindow, GCLP_HBRBACKGROUND,
            reinterpret_cast<LONG_PTR>(CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW))));
}

// Whether a message for this estimator (named by its process id) came from
// the design program that started it; a closing may also be this program's
// own, its sheet's (no sender). The channel tells which program sent a
// message: any other program of the desktop, one that took the design
// program's id after it ended among them, cannot reload or end it.
bool FromDesignProgram(WPARAM named, bool ownToo) {
    if (named != GetCurrentProcessId()) return false;
    if (ownToo && GetMessageExtraInfo() == 0) return true;
    return MessageFromProcess(gDesignProgram);
}

}  // namespace

LRESULT CALLBACK FrameDispatch(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Both messages name the estimator they are for by its process id: the
    // sheet that closed is this program's own, the update comes from the
    // design program that started it. Other estimators of the desktop hear
    // them too and keep going, and so does this one when another program
    // sends them.
    if (gSSClosingMsg && msg == gSSClosingMsg && gFrameWindow) {
        if (FromDesignProgram(wParam, true)) SendMessageA(window, WM_COMMAND, EST_CMD_EXIT, 0);
        return 0;
    }
    if (gSSUpdateMsg && msg == gSSUpdateMsg) {
        if (FromDesignProgram(wParam, false)) SendMessageA(window, WM_COMMAND, EST_CMD_RELOAD, 0);
        return 0;
    }
    switch (msg) {
        case WM_CREATE: CreateClient(window); return 0;
        case WM_SIZE: {
            RECT r;
            GetClientRect(window, &r);
            if (gClientWindow)
                MoveWindow(gClientWindow, 0, 1, r.right, r.bottom > 1 ? r.bottom - 1 : 0, TRUE);
            return 0;
        }
        case WM_COMMAND:
            if (DoCommand(window, wParam, lParam)) return 0;
            break;
        case WM_CLOSE:
        case WM_QUERYENDSESSION:
            SendMessageA(window, WM_COMMAND, EST_CMD_CLOSE_CHILDREN, 0);
            if (gClientWindow && GetWindow(gClientWindow, GW_CHILD)) return 0;
            break;
        case WM_DESTROY:
            PostQuitMessage(0);
            if (gMainMenu) DestroyMenu(gMainMenu);
            gMainMenu = nullptr;
            gFrameWindow = nullptr;
            return 0;
        default: break;
    }
    return DefFrameProcA(window, gClientWindow, msg, wParam, lParam);
}
