#include "common.h"

#include "commdlg.h"
#include "core/hooks.h"

namespace plat::commdlg {
namespace {
DWORD gExtendedError = 0;
}  // namespace

void SetExtendedError(DWORD code) { gExtendedError = code; }

HWND OwnerWindow(HWND owner) {
    if (!owner || !IsWindow(owner)) return nullptr;
    HWND top = GetAncestor(owner, GA_ROOT);
    return top ? top : owner;
}

OwnerDisabled::OwnerDisabled(HWND owner) : owner_(owner), wasEnabled_(false) {
    if (owner_ && IsWindowEnabled(owner_)) {
        wasEnabled_ = true;
        EnableWindow(owner_, FALSE);
    }
}

OwnerDisabled::~OwnerDisabled() {
    if (!owner_ || !IsWindow(owner_)) return;
    if (wasEnabled_) EnableWindow(owner_, TRUE);
    SetActiveWindow(owner_);
}

bool RunModalLoop(HWND dialog, const std::function<bool()>& done) {
    MSG m;
    while (!done() && IsWindow(dialog)) {
        if (!GetMessageA(&m, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(m.wParam));
            return false;
        }
        if (IsDialogMessageA(dialog, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return true;
}

bool AskHarness(const char* kind, const std::string& text, const std::string& caption,
                HWND owner, UINT flags, void* data, intptr_t& result) {
    harness::ModalEvent e;
    e.kind = kind;
    e.text = text;
    e.caption = caption;
    e.hwnd = owner;
    e.flags = flags;
    e.data = data;
    return hooks::AnnounceModal(e, result);
}

}  // namespace plat::commdlg

DWORD WINAPI CommDlgExtendedError(void) { return plat::commdlg::gExtendedError; }
