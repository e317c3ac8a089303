/*
 * Pumps the calling thread's messages, offering each to two keyboard translators; one that
 * consumes a message keeps it from being dispatched.
 */
#include "shared/message_loop.h"

void RunMessageLoop(MSG* msg, HWND const* client, HWND const* frame, HACCEL const* accelerators) {
    while (GetMessageA(msg, nullptr, 0, 0)) {
        if (*client && TranslateMDISysAccel(*client, msg)) continue;
        if (*accelerators && *frame && TranslateAcceleratorA(*frame, *accelerators, msg)) continue;
        TranslateMessage(msg);
        DispatchMessageA(msg);
    }
}
