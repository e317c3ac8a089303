// The colour and font choosers until the platform's common dialogs offer
// them: each is announced to a test, which may answer it, and otherwise
// ends as cancelled. This file goes once the platform defines them.
#include <windows.h>

#include <commdlg.h>

#include "harness.h"

namespace {

BOOL AnnounceChooser(const char* kind, HWND owner, void* data) {
    harness::ModalEvent e;
    e.kind = kind;
    e.hwnd = owner;
    e.data = data;
    intptr_t result = 0;
    if (plat::hooks::AnnounceModal(e, result)) return result != 0;
    return FALSE;
}

}  // namespace

BOOL WINAPI ChooseColorA(LPCHOOSECOLORA cc) {
    return cc ? AnnounceChooser("color", cc->hwndOwner, cc) : FALSE;
}

BOOL WINAPI ChooseFontA(LPCHOOSEFONTA cf) {
    return cf ? AnnounceChooser("font", cf->hwndOwner, cf) : FALSE;
}
