// See pending_platform.h.
#include "shell/src/pending_platform.h"

#ifdef VDECK_PENDING_DIALOGS
#include "harness.h"

INT_PTR WINAPI DialogBoxParamA(HINSTANCE, LPCSTR templateName, HWND owner, DLGPROC, LPARAM) {
    harness::ModalEvent e;
    e.kind = "dialog";
    // A template given by number is announced with that number as its id. One given by name has a
    // real pointer here, so its id is 0.
    e.id = IS_INTRESOURCE(templateName)
               ? static_cast<int>(reinterpret_cast<uintptr_t>(templateName))
               : 0;
    e.hwnd = owner;
    intptr_t result = -1;
    if (plat::hooks::AnnounceModal(e, result)) return result;
    return -1;
}

BOOL WINAPI EndDialog(HWND, INT_PTR) {
    return FALSE;
}
#endif
