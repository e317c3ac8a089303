// Dialog boxes and the common dialogs while the platform does not offer them
// yet: a dialog box is announced to a test and otherwise answers -1, as a
// template that cannot be found does. Each part goes away by itself once the
// platform declares it.
#pragma once

#include <windows.h>

#if __has_include(<commdlg.h>)
#include <commdlg.h>
#define VDECK_HAVE_COMMDLG 1
// Declared before the platform defines it: a weak reference, null until then.
BOOL WINAPI ChooseColorA(LPCHOOSECOLORA cc) __attribute__((weak));
#endif

#ifndef DS_MODALFRAME
#define VDECK_PENDING_DIALOGS 1
INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                               LPARAM param);
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result);
#endif
