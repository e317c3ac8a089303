/*
 * Holds the current modal listener and announces modal windows through AskModalListener, passing a
 * callback that fills in the event.
 */
#include "plat/modal.h"

namespace plat {
namespace {
ModalListener* gListener = nullptr;
}  // namespace

// Returns the previous listener so that a caller can put it back afterwards.
ModalListener* SetModalListener(ModalListener* listener) {
    ModalListener* old = gListener;
    gListener = listener;
    return old;
}

ModalListener* CurrentModalListener() {
    return gListener;
}

bool AnnounceModalWindow(HWND window, intptr_t& result) {
    return AskModalListener(
        [window](ModalEvent& event) {
            event.kind = "window";
            event.hwnd = window;
            char name[256] = "";
            if (window) GetClassNameA(window, name, sizeof name);
            event.text = name;
        },
        result);
}

}  // namespace plat
