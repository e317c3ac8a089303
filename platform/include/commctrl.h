// The common controls the system uses: property sheets.
#pragma once

#include "windows.h"

// ---- Initialisation ---------------------------------------------------------------
typedef struct tagINITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;

#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_HOTKEY_CLASS 0x00000040
#define ICC_ANIMATE_CLASS 0x00000080
// The eight class bits above combined: 0x01 through 0x80 add up to 0xFF.
#define ICC_WIN95_CLASSES 0x000000FF

void WINAPI InitCommonControls(void);
BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* icc);

// ---- Notifications ------------------------------------------------------------------
#ifndef VDECK_NMHDR_DEFINED
#define VDECK_NMHDR_DEFINED
// The guard lets another header declare this record first, so both declarations must keep the same
// layout.
typedef struct tagNMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
} NMHDR, *LPNMHDR;
#endif

// ---- Property sheets ----------------------------------------------------------------
struct _PSP;
// An opaque handle: struct _PSP is only declared here, so callers can pass the pointer on but not
// look inside.
typedef struct _PSP* HPROPSHEETPAGE;
struct _PROPSHEETPAGEA;
// The struct tag is declared above because this callback type and the record it receives refer to
// each other.
typedef UINT(CALLBACK* LPFNPSPCALLBACKA)(HWND, UINT, struct _PROPSHEETPAGEA*);
typedef int(CALLBACK* PFNPROPSHEETCALLBACK)(HWND, UINT, LPARAM);

typedef struct _PROPSHEETPAGEA {
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    // PSP_DLGINDIRECT selects pResource, a template already in memory; without it pszTemplate is
    // read.
    union {
        LPCSTR pszTemplate;  // a dialog template by id or name
        const void* pResource;
    };
    union {
        // The icon flags choose the member: PSP_USEHICON for a loaded icon, PSP_USEICONID for a
        // resource name or id.
        HICON hIcon;
        LPCSTR pszIcon;
    };
    LPCSTR pszTitle;  // PSP_USETITLE: the tab's text in place of the template's caption
    DLGPROC pfnDlgProc;
    LPARAM lParam;  // the page's WM_INITDIALOG receives the address of this record
    // Win32 uses this only with PSP_USECALLBACK set in dwFlags, passing PSPCB_CREATE or
    // PSPCB_RELEASE as the message.
    LPFNPSPCALLBACKA pfnCallback;
    UINT* pcRefParent;
} PROPSHEETPAGEA, *LPPROPSHEETPAGEA;
typedef const PROPSHEETPAGEA* LPCPROPSHEETPAGEA;
typedef PROPSHEETPAGEA PROPSHEETPAGE;
typedef LPPROPSHEETPAGEA LPPROPSHEETPAGE;
typedef LPCPROPSHEETPAGEA LPCPROPSHEETPAGE;

typedef struct _PROPSHEETHEADERA {
    DWORD dwSize;
    DWORD dwFlags;
    HWND hwndParent;
    HINSTANCE hInstance;
    union {
        HICON hIcon;
        LPCSTR pszIcon;
    };
    LPCSTR pszCaption;
    UINT nPages;
    // The start page is a zero-based index unless PSH_USEPSTARTPAGE says it is given by name.
    union {
        UINT nStartPage;
        LPCSTR pStartPage;
    };
    union {
        LPCPROPSHEETPAGEA ppsp;  // PSH_PROPSHEETPAGE: an array of nPages records
        // Read when PSH_PROPSHEETPAGE is clear: an array of nPages page handles instead of
        // records.
        HPROPSHEETPAGE* phpage;
    };
    PFNPROPSHEETCALLBACK pfnCallback;
} PROPSHEETHEADERA, *LPPROPSHEETHEADERA;
typedef const PROPSHEETHEADERA* LPCPROPSHEETHEADERA;
typedef PROPSHEETHEADERA PROPSHEETHEADER;
typedef LPPROPSHEETHEADERA LPPROPSHEETHEADER;
typedef LPCPROPSHEETHEADERA LPCPROPSHEETHEADER;

// Equal to the full record size, since the record declared here has no fields beyond those this
// size covers.
#define PROPSHEETPAGEA_V1_SIZE sizeof(PROPSHEETPAGEA)
#define PROPSHEETHEADERA_V1_SIZE sizeof(PROPSHEETHEADERA)

#define PSP_DEFAULT 0x00000000
#define PSP_DLGINDIRECT 0x00000001
#define PSP_USEHICON 0x00000002
#define PSP_USEICONID 0x00000004
#define PSP_USETITLE 0x00000008
#define PSP_RTLREADING 0x00000010
#define PSP_HASHELP 0x00000020
#define PSP_USEREFPARENT 0x00000040
#define PSP_USECALLBACK 0x00000080
#define PSP_PREMATURE 0x00000400

#define PSPCB_RELEASE 1
#define PSPCB_CREATE 2

#define PSH_DEFAULT 0x00000000
#define PSH_PROPTITLE 0x00000001
#define PSH_USEHICON 0x00000002
#define PSH_USEICONID 0x00000004
#define PSH_PROPSHEETPAGE 0x00000008
#define PSH_WIZARDHASFINISH 0x00000010
#define PSH_WIZARD 0x00000020
#define PSH_USEPSTARTPAGE 0x00000040
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_USECALLBACK 0x00000100
#define PSH_HASHELP 0x00000200
#define PSH_MODELESS 0x00000400
#define PSH_RTLREADING 0x00000800

#define PSCB_INITIALIZED 1
#define PSCB_PRECREATE 2

// Notification codes count down from here and wrap as unsigned: PSN_FIRST is 4294967096 and
// PSN_LAST is 4294966997. A range test therefore needs code <= PSN_FIRST && code >= PSN_LAST. The
// U suffixes keep the values the same type as NMHDR's code.
#define PSN_FIRST (0U - 200U)
#define PSN_LAST (0U - 299U)
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
#define PSN_APPLY (PSN_FIRST - 2)
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_HELP (PSN_FIRST - 5)
#define PSN_WIZBACK (PSN_FIRST - 6)
#define PSN_WIZNEXT (PSN_FIRST - 7)
#define PSN_WIZFINISH (PSN_FIRST - 8)
#define PSN_QUERYCANCEL (PSN_FIRST - 9)

// A page's dialog procedure hands these back through DWLP_MSGRESULT and returns TRUE; its plain
// return value doesn't carry them.
#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2

// The header must stay first: WM_NOTIFY passes an NMHDR pointer, which the page casts to this
// record once the code shows it is a sheet's notification.
typedef struct _PSHNOTIFY {
    NMHDR hdr;
    LPARAM lParam;  // PSN_APPLY: TRUE when OK ended the sheet; PSN_RESET: TRUE for the close box
} PSHNOTIFY, *LPPSHNOTIFY;

// Sheet messages lie in the window class's private range: with WM_USER at 1024 this one is 1125.
// The numbers mean this only when sent to a property sheet window.
#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_REMOVEPAGE (WM_USER + 102)
#define PSM_ADDPAGE (WM_USER + 103)
#define PSM_CHANGED (WM_USER + 104)
#define PSM_RESTARTWINDOWS (WM_USER + 105)
#define PSM_REBOOTSYSTEM (WM_USER + 106)
#define PSM_CANCELTOCLOSE (WM_USER + 107)
#define PSM_QUERYSIBLINGS (WM_USER + 108)
#define PSM_UNCHANGED (WM_USER + 109)
#define PSM_APPLY (WM_USER + 110)
#define PSM_SETTITLEA (WM_USER + 111)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_SETCURSELID (WM_USER + 114)
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_ISDIALOGMESSAGE (WM_USER + 117)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)

#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6

#define ID_PSRESTARTWINDOWS 0x2
// Includes the restart bit (0x2 | 0x1 is 3), so testing for ID_PSRESTARTWINDOWS with & also
// matches a reboot; compare for equality to tell them apart.
#define ID_PSREBOOTSYSTEM (ID_PSRESTARTWINDOWS | 0x1)

// The macro takes the page handle before the index, but the message carries the index in wParam
// and the handle in lParam.
#define PropSheet_SetCurSel(hDlg, hpage, index) \
    SendMessage((hDlg), PSM_SETCURSEL, (WPARAM)(index), (LPARAM)(hpage))
#define PropSheet_Changed(hDlg, hwnd) SendMessage((hDlg), PSM_CHANGED, (WPARAM)(hwnd), 0L)
#define PropSheet_UnChanged(hDlg, hwnd) SendMessage((hDlg), PSM_UNCHANGED, (WPARAM)(hwnd), 0L)
// Posted, not sent: the call returns before the sheet has acted, so the buttons are unchanged on
// the next line.
#define PropSheet_CancelToClose(hDlg) PostMessage((hDlg), PSM_CANCELTOCLOSE, 0, 0L)
#define PropSheet_QuerySiblings(hDlg, wParam, lParam) \
    SendMessage((hDlg), PSM_QUERYSIBLINGS, (WPARAM)(wParam), (LPARAM)(lParam))
#define PropSheet_Apply(hDlg) SendMessage((hDlg), PSM_APPLY, 0, 0L)
// Posted as well, so a page can press a button from inside a notification and the sheet acts on it
// only after that handler has returned.
#define PropSheet_PressButton(hDlg, button) \
    PostMessage((hDlg), PSM_PRESSBUTTON, (WPARAM)(button), 0)
#define PropSheet_GetCurrentPageHwnd(hDlg) (HWND) SendMessage((hDlg), PSM_GETCURRENTPAGEHWND, 0, 0L)
#define PropSheet_RestartWindows(hDlg) SendMessage((hDlg), PSM_RESTARTWINDOWS, 0, 0L)
#define PropSheet_RebootSystem(hDlg) SendMessage((hDlg), PSM_REBOOTSYSTEM, 0, 0L)
// For a modeless sheet's message loop: a TRUE result means the message was handled and must not be
// translated or dispatched again.
#define PropSheet_IsDialogMessage(hDlg, pMsg) \
    (BOOL) SendMessage((hDlg), PSM_ISDIALOGMESSAGE, 0, (LPARAM)(pMsg))

// INT_PTR leaves room for a window handle, which Win32 returns for a PSH_MODELESS sheet; a modal
// one gives a plain number, with -1 for failure.
INT_PTR WINAPI PropertySheetA(LPCPROPSHEETHEADERA header);

#define PropertySheet PropertySheetA
