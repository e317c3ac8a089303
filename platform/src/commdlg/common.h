// What the common dialogs and property sheets share: the extended error, the
// modal loop and the modal listener's answer.
#pragma once

#include <functional>
#include <string>

#include "plat/modal.h"
#include "plat/resource_registry.h"
#include "windows.h"

namespace plat::commdlg {

void SetExtendedError(DWORD code);

// A dialog template built in code (dialog units, MS Sans Serif 8).
struct Layout {
    res::DialogDesc desc;
    Layout(const char* caption, short cx, short cy, DWORD extraStyle = 0);
    void Add(const char* cls, const char* text, int id, DWORD style, short x, short y, short cx,
             short cy, bool hidden = false);
};

// Creates a dialog from a layout; WM_INITDIALOG has been sent with param.
HWND CreateLayoutDialog(const Layout& layout, HWND owner, DLGPROC proc, LPARAM param);

// Item text of a dialog control as a string.
std::string ItemText(HWND dialog, int id);

// The top-level window a dialog owned by `owner` belongs to (owners are
// always top-level windows), or null.
HWND OwnerWindow(HWND owner);

// Disables the owner for the life of a modal dialog and enables and
// activates it again afterwards, however the loop ends (the harness ends a
// session by unwinding it).
class OwnerDisabled {
public:
    explicit OwnerDisabled(HWND owner);
    ~OwnerDisabled();
    OwnerDisabled(const OwnerDisabled&) = delete;
    OwnerDisabled& operator=(const OwnerDisabled&) = delete;

private:
    HWND owner_;
    bool wasEnabled_;
};

// Shows the dialog and runs the program's messages until EndDialog ended it
// or it is gone; keyboard messages for the dialog go through
// IsDialogMessage. Returns EndDialog's result (IDCANCEL when WM_QUIT came:
// it is posted again for the program's own loop). The dialog is destroyed.
// before, when given, sees each message first and may take it (true).
INT_PTR RunModalLoop(HWND dialog, const std::function<bool(MSG&)>& before = {});

// Tells the modal listener, if one is installed, of a common dialog or
// sheet starting for owner; describe(event) fills in its text and caption.
// True when the listener answered.
template <class Describe>
bool AskListener(const char* kind, HWND owner, UINT flags, void* data, intptr_t& result,
                 Describe&& describe) {
    auto tell = [&](ModalEvent& event) {
        event.kind = kind;
        event.hwnd = owner;
        event.flags = flags;
        event.data = data;
        describe(event);
    };
    return AskModalListener(tell, result);
}

}  // namespace plat::commdlg
