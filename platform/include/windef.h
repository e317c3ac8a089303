// Basic types, handles and helper macros of the Win32 API as the ANSI build
// of a 64-bit program sees them: LONG, DWORD, UINT, BOOL and COLORREF are
// 32-bit; WPARAM, LPARAM, LRESULT, the *_PTR types and every handle are
// pointer-sized.
#pragma once

#include <stddef.h>
#include <stdint.h>

#define WINAPI
#define CALLBACK
#ifndef APIENTRY  // <GL/gl.h> may have defined it (as nothing) already
#define APIENTRY
#endif
#define WINAPIV
#define PASCAL
#define FAR
#define NEAR
#define CONST const
#define VOID void

#ifndef NULL
// NULL is the plain integer 0. It converts to a pointer where one is expected, but through a
// variadic argument it travels as a 32-bit int, so cast it to a pointer type there.
#define NULL 0
#endif
#define TRUE 1
#define FALSE 0
#define MAX_PATH 260

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
// LONG is a fixed 32 bits and not the compiler's long, which is 8 bytes on many 64-bit systems.
// The structures built from it, such as RECT and BITMAPINFOHEADER, depend on this for their
// layout.
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int INT;
typedef unsigned int UINT;
typedef int BOOL;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef float FLOAT;
typedef double DOUBLE;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef BYTE BOOLEAN;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef ULONG_PTR SIZE_T;
typedef LONG_PTR SSIZE_T;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef WORD ATOM;
typedef DWORD COLORREF;
typedef COLORREF* LPCOLORREF;

typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* PSTR;
typedef const char* PCSTR;
typedef char* LPTSTR;
typedef const char* LPCTSTR;
typedef char TCHAR;
// The ANSI build: text literals are plain byte strings.
#define TEXT(quote) quote
#define __TEXT(quote) quote
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef void* PVOID;
typedef BYTE* LPBYTE;
typedef BYTE* PBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef DWORD* PDWORD;
typedef LONG* LPLONG;
typedef INT* LPINT;
typedef UINT* LPUINT;
typedef BOOL* LPBOOL;

// Typed handles convert to this void pointer by themselves, but C++ needs a cast for the way back,
// for example from SelectObject's result to an HPEN.
typedef void* HANDLE;
typedef HANDLE* LPHANDLE;
typedef void* HGDIOBJ;

// Each handle kind is a distinct pointer type, so that passing a pen where a
// window is expected is a compile error, as with STRICT Win32 headers.
#define VDECK_HANDLE_TYPE(name) \
    struct name##__ {           \
        int unused;             \
    };                          \
    typedef struct name##__* name

VDECK_HANDLE_TYPE(HWND);
VDECK_HANDLE_TYPE(HINSTANCE);
VDECK_HANDLE_TYPE(HDC);
VDECK_HANDLE_TYPE(HPEN);
VDECK_HANDLE_TYPE(HBRUSH);
VDECK_HANDLE_TYPE(HFONT);
VDECK_HANDLE_TYPE(HBITMAP);
VDECK_HANDLE_TYPE(HRGN);
VDECK_HANDLE_TYPE(HPALETTE);
VDECK_HANDLE_TYPE(HMENU);
VDECK_HANDLE_TYPE(HICON);
VDECK_HANDLE_TYPE(HACCEL);
VDECK_HANDLE_TYPE(HRSRC);
VDECK_HANDLE_TYPE(HGLRC);
VDECK_HANDLE_TYPE(HMETAFILE);
VDECK_HANDLE_TYPE(HENHMETAFILE);
VDECK_HANDLE_TYPE(HKEY);
VDECK_HANDLE_TYPE(HHOOK);
VDECK_HANDLE_TYPE(HMONITOR);
VDECK_HANDLE_TYPE(HDROP);

// These aliases are one type to the compiler, so a module and an instance, or a cursor and an
// icon, cannot be told apart by overloads.
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE GLOBALHANDLE;
typedef HANDLE LOCALHANDLE;
typedef int HFILE;
typedef INT_PTR(WINAPI* FARPROC)();
typedef INT_PTR(WINAPI* PROC)();

// Widened through INT_PTR, this -1 is sign-extended to all ones and so equals
// INVALID_HANDLE_VALUE. A failed open can thus be tested in either form.
#define HFILE_ERROR ((HFILE)-1)
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagSIZE {
    LONG cx;
    LONG cy;
} SIZE, *PSIZE, *LPSIZE;

typedef struct tagPOINTS {
    SHORT x;
    SHORT y;
} POINTS, *PPOINTS, *LPPOINTS;

#define MAKEWORD(a, b) \
    ((WORD)(((BYTE)((DWORD_PTR)(a)&0xff)) | ((WORD)((BYTE)((DWORD_PTR)(b)&0xff))) << 8))
// The high half becomes a DWORD before the shift, so its bit 15 does not land in the sign bit of
// an int. MAKELONG(0x5678, 0x1234) gives 0x12345678.
#define MAKELONG(a, b) \
    ((LONG)(((WORD)((DWORD_PTR)(a)&0xffff)) | ((DWORD)((WORD)((DWORD_PTR)(b)&0xffff))) << 16))
#define LOWORD(l) ((WORD)((DWORD_PTR)(l)&0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)((DWORD_PTR)(w)&0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))

// The step through DWORD stops sign extension to 64 bits: MAKELPARAM(0, 0xFFFF) is
// 0x00000000FFFF0000, not 0xFFFFFFFFFFFF0000.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))

// Red sits in the lowest byte: RGB(255, 128, 0) is 0x000080FF. Each argument is cut to a byte, so
// 256 becomes 0 rather than 255.
#define RGB(r, g, b) \
    ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))

// The number travels in the pointer itself and must not be dereferenced. It is cut to 16 bits, so
// 65537 becomes 1.
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
// A null pointer also passes this test, as resource number 0, so check for null first where the
// two differ.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#define MAKEINTATOM(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))

#define UNREFERENCED_PARAMETER(p) ((void)(p))
