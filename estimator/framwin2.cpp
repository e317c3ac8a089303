// The frame's commands.
#include <string>

#include "estimator/estimator.h"
#include "shared/close_enum.h"

namespace {

// The sheet's title, then an empty sheet, before a layout or an empty show.
void PrepareSheet(HWND frame) {
    if (SSSetTitle) SSSetTitle(gAlertTitle);
    if (SSClearAll) SSClearAll();
    SetWindowTextA(frame, gAlertTitle);
}

void ShowSheet() {
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    if (SSShowModal) SSShowModal();
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

void ReadCommandLine(HWND frame) {
    if (gAppCmdLine.empty()) return;
    PrepareSheet(frame);
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    if (KeyFileRead(gAppCmdLine.c_str())) {
        if (SSShowModal) SSShowModal();
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    } else {
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        MessageBeep(0);
        // Without a sheet nothing could ever end the hidden program: it
        // ends as one started without a command line does.
        SendMessageA(frame, WM_COMMAND, EST_CMD_EXIT, 0);
    }
}

void Reload() {
    if (!gAppDirectory[0]) return;
    std::string path = std::string(gAppDirectory) + "\\V!EST.TMP";
    if (!KeyFileRead(path.c_str())) {
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        MessageBeep(0);
        return;
    }
    // The user asked for the estimate: the sheet, laid out again, comes to
    // the front (the library's sheet, shown already, is brought up).
    if (SSShowModal) SSShowModal();
}

}  // namespace

bool DoCommand(HWND window, WPARAM id, LPARAM lParam) {
    switch (LOWORD(id)) {
        case EST_CMD_EXIT: SendMessageA(window, WM_CLOSE, 0, 0); return true;
        case EST_CMD_EMPTY_SHEET:
            PrepareSheet(window);
            ShowSheet();
            return true;
        case EST_CMD_READ_COMMAND_LINE: ReadCommandLine(window); return true;
        case EST_CMD_RELOAD: Reload(); return true;
        case EST_CMD_CLOSE_CHILDREN:
            if (gClientWindow) EnumChildWindows(gClientWindow, CloseEnumProc, 0);
            return true;
        default: {
            HWND child =
                gClientWindow
                    ? reinterpret_cast<HWND>(SendMessageA(gClientWindow, WM_MDIGETACTIVE, 0, 0))
                    : nullptr;
            if (child) SendMessageA(child, WM_COMMAND, id, lParam);
            return false;
        }
    }
}
