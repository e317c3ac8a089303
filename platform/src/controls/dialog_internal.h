// The dialog manager's own services, for the dialogs the layer builds in
// code (the message box) and for the other modal parts of the layer.
#pragma once

#include <string>
#include <vector>

#include "plat/modal.h"
#include "windows.h"

namespace plat::res {
struct DialogDesc;
}

namespace plat::ctl {

// Creates an empty, hidden dialog window of the "#32770" class (or of
// className) whose procedure is proc and whose controls use font (freed
// with the dialog when owned). Controls are added with AddDialogControl;
// then InitDialog sends WM_INITDIALOG.
struct DialogFrame {
    HINSTANCE instance = nullptr;
    std::string className;  // empty: the standard dialog class
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string caption;
    RECT window{};  // screen (or parent client) coordinates of the whole window
    HWND owner = nullptr;
    DLGPROC proc = nullptr;
    LPARAM param = 0;
    HFONT font = nullptr;
    bool ownsFont = false;
};
HWND BeginDialog(const DialogFrame& frame);
// A control in pixels (client coordinates of the dialog).
HWND AddDialogControl(HWND dialog, const char* className, const char* text, int id, DWORD style,
                      DWORD exStyle, RECT r);
// WM_INITDIALOG and its focus rule; false when the dialog went away.
bool InitDialog(HWND dialog, LPARAM param);

// Creates a dialog from a template the caller holds (a property sheet makes
// its pages' templates into child dialogs); WM_INITDIALOG has been sent.
HWND CreateDialogFromDesc(HINSTANCE instance, const res::DialogDesc& desc, HWND owner, DLGPROC proc,
                          LPARAM param);

// Runs a modal dialog: disables the windows named (the owner; every
// top-level window for task-modal boxes) that are enabled, shows the dialog
// and dispatches messages until EndDialog; enables them again and destroys
// the dialog. Returns the result.
INT_PTR RunModalDialog(HWND dialog, const std::vector<HWND>& disable);
// Destroys a dialog that the modal listener answered before it ran.
INT_PTR EndAnswered(HWND dialog, intptr_t answer);

// The same, told first to the modal listener, if one is installed:
// describe(event) fills in what the event says of the dialog (its hwnd is
// the dialog), and the listener's answer ends the dialog at once.
template <class Describe>
INT_PTR RunModalDialog(HWND dialog, const std::vector<HWND>& disable, Describe&& describe) {
    intptr_t answer = 0;
    auto tell = [&](ModalEvent& event) {
        describe(event);
        event.hwnd = dialog;
    };
    if (AskModalListener(tell, answer)) return EndAnswered(dialog, answer);
    return RunModalDialog(dialog, disable);
}

// Whether EndDialog ended the dialog, and the result it gave.
bool DialogEnded(HWND dialog);
INT_PTR DialogResult(HWND dialog);

}  // namespace plat::ctl
