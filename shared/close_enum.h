// The close callback of MDI children, shared by both programs.
#pragma once

#include <windows.h>

// The EnumChildWindows callback that closes one MDI child: owned windows are
// skipped; otherwise the child is restored, asked with WM_QUERYENDSESSION and,
// when it agrees, destroyed through its MDI client. It always goes on.
BOOL CALLBACK CloseEnumProc(HWND window, LPARAM unused);
