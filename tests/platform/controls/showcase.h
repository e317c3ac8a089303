// The template of a dialog with every kind of control and a dialog
// procedure for it that records the WM_COMMAND notifications it receives.
#pragma once

#include <string>
#include <vector>

#include "plat/resource_registry.h"
#include "windows.h"

namespace uitest {

// Ids of the showcase dialog.
enum {
    // The resource id of the template; the others are control ids. The three radio ids must stay
    // consecutive, because CheckRadioButton takes them as a range from kRadioA to kRadioC.
    kShowcase = 700,
    kName = 101,
    kNotes = 102,
    kCheck = 103,
    kRadioA = 104,
    kRadioB = 105,
    kRadioC = 106,
    kList = 107,
    kCombo = 108,
    kDropDown = 109,
    kScroll = 110,
    kGroup = 111,
    kLabel = 112,
    kFrame = 113,
    kIcon = 114,
    kApply = 115,
    kOwner = 116,
};

// A dialog with every kind of control (positions in dialog units).
inline plat::res::DialogDesc ShowcaseDesc() {
    plat::res::DialogDesc d;
    // WS_VISIBLE is not among the styles, so a caller that uses CreateDialogParamA has to show the
    // dialog itself.
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
    d.x = 20;
    d.y = 20;
    d.cx = 250;
    d.cy = 170;
    d.caption = "Every Control";
    // Appends one control. The order of the calls matters: it is the tab order, it decides which
    // control follows a label, and it sets where a WS_GROUP group begins and ends.
    auto add = [&](const char* cls, const char* text, int id, DWORD style, short x, short y,
                   short cx, short cy) {
        plat::res::DialogItemDesc it;
        it.className = cls;
        it.text = text;
        it.id = id;
        it.style = style;
        it.x = x;
        it.y = y;
        it.cx = cx;
        it.cy = cy;
        d.items.push_back(it);
    };
    // A label cannot take the focus, so its mnemonic goes to the next control; the name field must
    // therefore come right after it.
    add("STATIC", "&Name:", kLabel, SS_LEFT, 7, 9, 30, 8);
    add("EDIT", "", kName, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 40, 7, 90, 12);
    add("EDIT", "", kNotes, WS_BORDER | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 7,
        24, 123, 34);
    add("BUTTON", "&Check me", kCheck, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 62, 60, 10);
    add("BUTTON", "Size", kGroup, BS_GROUPBOX, 7, 76, 123, 44);
    // WS_GROUP starts the radio group here, and the one on the list box ends it. Checking one of
    // the three buttons clears only the others in between.
    add("BUTTON", "&Small", kRadioA, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 14, 87, 50, 10);
    add("BUTTON", "&Medium", kRadioB, BS_AUTORADIOBUTTON, 14, 97, 50, 10);
    add("BUTTON", "&Large", kRadioC, BS_AUTORADIOBUTTON, 14, 107, 50, 10);
    add("LISTBOX", "", kList, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | WS_GROUP, 137, 7,
        106, 52);
    // The height of 60 includes the dropped list; closed, the box is only as tall as its field, so
    // the next combo box can start 18 units lower.
    add("COMBOBOX", "", kCombo, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 137, 62, 106, 60);
    add("COMBOBOX", "", kDropDown, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 137,
        80, 106, 60);
    add("SCROLLBAR", "", kScroll, SBS_HORZ | WS_TABSTOP, 137, 99, 106, 10);
    add("STATIC", "", kFrame, SS_ETCHEDFRAME, 137, 112, 40, 26);
    // The leading # marks the text as a resource number instead of a name.
    add("STATIC", "#32516", kIcon, SS_ICON, 180, 112, 20, 20);
    // An owner-drawn button paints nothing itself; its face comes from WM_DRAWITEM in
    // ShowcaseProc.
    add("BUTTON", "", kOwner, BS_OWNERDRAW, 210, 114, 33, 22);
    add("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 30, 148, 50, 14);
    add("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 100, 148, 50, 14);
    add("BUTTON", "&Apply", kApply, BS_PUSHBUTTON | WS_TABSTOP, 170, 148, 50, 14);
    return d;
}

// WM_COMMAND notifications and the text of the name field when OK came.
struct Record {
    // OK pressed with the mouse gives "1:0", which is IDOK with BN_CLICKED.
    std::vector<std::string> commands;  // "id:code"
    std::string nameAtOk;
    int inits = 0;
};

// The one pointer shared by every source file that includes this header. A test points it at its
// own Record, which must live as long as the dialog does; while it is null the dialog works but
// nothing is recorded.
inline Record*& CurrentRecord() {
    static Record* r = nullptr;
    return r;
}

// A dialog procedure that fills the showcase's lists, records what it
// hears and ends on OK and Cancel.
inline INT_PTR CALLBACK ShowcaseProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    Record* rec = CurrentRecord();
    switch (msg) {
        case WM_INITDIALOG: {
            if (rec) ++rec->inits;
            for (const char* s : {"Cedar", "Oak", "Pine", "Redwood", "Spruce", "Teak", "Walnut"})
                SendDlgItemMessageA(dlg, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
            for (const char* s : {"Feet", "Meters", "Yards"})
                SendDlgItemMessageA(dlg, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
            for (const char* s : {"Brick", "Gravel", "Stone"})
                SendDlgItemMessageA(dlg, kDropDown, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
            // The strings must be in before a selection can be made. Neither list sorts, so index
            // 0 is "Feet" here and index 1 below is "Oak".
            SendDlgItemMessageA(dlg, kCombo, CB_SETCURSEL, 0, 0);
            SendDlgItemMessageA(dlg, kList, LB_SETCURSEL, 1, 0);
            SetScrollRange(GetDlgItem(dlg, kScroll), SB_CTL, 0, 20, FALSE);
            SetScrollPos(GetDlgItem(dlg, kScroll), SB_CTL, 5, FALSE);
            CheckRadioButton(dlg, kRadioA, kRadioC, kRadioB);
            SetDlgItemTextA(dlg, kNotes, "Two lines\r\nof notes");
            // TRUE leaves it to the dialog manager to give the focus to the first control that can
            // take it.
            return TRUE;
        }
        case WM_DRAWITEM: {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            if (dis->CtlID != kOwner) return FALSE;
            HBRUSH b = CreateSolidBrush(RGB(0, 128, 0));
            HGDIOBJ old = SelectObject(dis->hDC, b);
            Rectangle(dis->hDC, dis->rcItem.left, dis->rcItem.top, dis->rcItem.right,
                      dis->rcItem.bottom);
            // The old brush goes back first, because a brush must not be deleted while it is
            // selected into a device context.
            SelectObject(dis->hDC, old);
            DeleteObject(b);
            return TRUE;
        }
        case WM_COMMAND: {
            int id = LOWORD(wParam), code = HIWORD(wParam);
            // Recorded before the dialog is ended, so the command that closes it is in the list
            // too.
            if (rec) rec->commands.push_back(std::to_string(id) + ":" + std::to_string(code));
            if (id == IDOK || id == IDCANCEL) {
                if (rec && id == IDOK) {
                    // Holds 63 characters and the terminator; a longer name is cut off.
                    char buf[64];
                    // Read before EndDialog, while the field still exists.
                    GetDlgItemTextA(dlg, kName, buf, sizeof(buf));
                    rec->nameAtOk = buf;
                }
                // The id becomes the result of a modal call, so the caller can tell OK from
                // Cancel.
                EndDialog(dlg, id);
            }
            return TRUE;
        }
        default: return FALSE;
    }
}

}  // namespace uitest
