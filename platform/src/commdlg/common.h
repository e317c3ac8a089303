// What the common dialogs and property sheets share: the extended error, the
// modal loop and the harness's answer.
#pragma once

#include <functional>
#include <string>

#include "harness.h"
#include "windows.h"

namespace plat::commdlg {

void SetExtendedError(DWORD code);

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

// Runs the messages of the program until done() or until the dialog is gone;
// keyboard messages for the dialog go through IsDialogMessage. False when
// WM_QUIT arrived (it is posted again for the program's own loop).
bool RunModalLoop(HWND dialog, const std::function<bool()>& done);

// Announces a modal loop to the harness; true when a handler answered.
bool AskHarness(const char* kind, const std::string& text, const std::string& caption,
                HWND owner, UINT flags, void* data, intptr_t& result);

}  // namespace plat::commdlg
