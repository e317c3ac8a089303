// Stand-ins for the Win32 calls the model reaches that the platform layer
// does not define yet. They are weak: as soon as the platform defines a call,
// its definition is the one linked wherever its file is pulled in. They act
// as a machine without a window system: no window is made, no message has an
// effect, no file is read.
#include <windows.h>

#define FALLBACK __attribute__((weak))

FALLBACK int WINAPI MessageBoxA(HWND, LPCSTR, LPCSTR, UINT) {
    return IDOK;
}
FALLBACK BOOL WINAPI MessageBeep(UINT) {
    return TRUE;
}
FALLBACK LRESULT WINAPI SendMessageA(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}
FALLBACK LRESULT WINAPI DefWindowProcA(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}
FALLBACK BOOL WINAPI DestroyWindow(HWND) {
    return FALSE;
}
FALLBACK BOOL WINAPI EnableWindow(HWND, BOOL) {
    return FALSE;
}
FALLBACK BOOL WINAPI BringWindowToTop(HWND) {
    return FALSE;
}
FALLBACK BOOL WINAPI InvalidateRect(HWND, const RECT*, BOOL) {
    return FALSE;
}
FALLBACK HWND WINAPI CreateWindowExA(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU,
                                     HINSTANCE, LPVOID) {
    return nullptr;
}
FALLBACK BOOL WINAPI GetClassInfoA(HINSTANCE, LPCSTR, LPWNDCLASSA) {
    return FALSE;
}
FALLBACK ATOM WINAPI RegisterClassA(const WNDCLASSA*) {
    return 0;
}
FALLBACK LONG WINAPI GetWindowLongA(HWND, int) {
    return 0;
}
FALLBACK int WINAPI GetWindowTextA(HWND, LPSTR buffer, int size) {
    if (buffer && size > 0) buffer[0] = '\0';
    return 0;
}
FALLBACK int WINAPI GetWindowTextLengthA(HWND) {
    return 0;
}
FALLBACK BOOL WINAPI SetWindowTextA(HWND, LPCSTR) {
    return FALSE;
}
FALLBACK HDC WINAPI GetDC(HWND) {
    return nullptr;
}
FALLBACK int WINAPI ReleaseDC(HWND, HDC) {
    return 0;
}
FALLBACK BOOL WINAPI LPtoDP(HDC, LPPOINT, int) {
    return FALSE;
}
FALLBACK HFONT WINAPI CreateFontIndirectA(const LOGFONTA*) {
    return nullptr;
}
FALLBACK BOOL WINAPI DeleteObject(HGDIOBJ) {
    return FALSE;
}
FALLBACK int WINAPI GetObjectA(HGDIOBJ, int, LPVOID) {
    return 0;
}
FALLBACK UINT WINAPI GetPrivateProfileIntA(LPCSTR, LPCSTR, INT fallback, LPCSTR) {
    return UINT(fallback);
}
FALLBACK BOOL WINAPI WritePrivateProfileStringA(LPCSTR, LPCSTR, LPCSTR, LPCSTR) {
    return FALSE;
}
