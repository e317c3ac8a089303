// For tests that run no program session: every message box answers at once
// with its first button, since nothing could press one.
#pragma once

#include "plat/harness.h"

inline void AnswerMessageBoxesAtOnce() {
    harness::ListenToModalLoops();
    harness::AddModalHandler([](harness::ModalEvent& e, intptr_t& result) {
        if (e.kind != "messagebox") return false;
        switch (e.flags & MB_TYPEMASK) {
            case MB_YESNO:
            case MB_YESNOCANCEL: result = IDYES; break;
            case MB_RETRYCANCEL: result = IDRETRY; break;
            case MB_ABORTRETRYIGNORE: result = IDABORT; break;
            default: result = IDOK; break;
        }
        return true;
    });
}
