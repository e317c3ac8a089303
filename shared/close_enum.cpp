/*
 * Closes one MDI child per call, sending the restore and destroy messages to its parent, the MDI
 * client window.
 */
#include "shared/close_enum.h"

BOOL CALLBACK CloseEnumProc(HWND window, LPARAM) {
    if (GetWindow(window, GW_OWNER)) return TRUE;
    HWND client = GetParent(window);
    SendMessageA(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(window), 0);
    if (SendMessageA(window, WM_QUERYENDSESSION, 0, 0))
        SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
    return TRUE;
}
