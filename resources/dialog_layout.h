// The pieces the dialog templates are laid out from, in dialog units:
// labels right-aligned before their fields, fields that scroll, group boxes,
// radio buttons and check boxes, OK and Cancel. The first control of each
// group in reading order starts it (WS_GROUP) and is a tab stop.
#pragma once

#include <string>
#include <utility>

#include "plat/resource_registry.h"

namespace layout {

using Item = plat::res::DialogItemDesc;
using Dialog = plat::res::DialogDesc;

inline constexpr DWORD kModal = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;

// A modal pop-up with caption, system menu and modal frame.
inline Dialog Modal(const char* caption, short cx, short cy, const char* face = "MS Sans Serif",
                    WORD size = 8) {
    Dialog d;
    d.style = kModal;
    d.cx = cx;
    d.cy = cy;
    d.caption = caption;
    d.fontFace = face;
    d.fontSize = size;
    return d;
}

// A page of a property sheet: a child dialog without a frame or buttons.
inline Dialog Page(const char* caption, short cx, short cy) {
    Dialog d;
    d.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
    d.cx = cx;
    d.cy = cy;
    d.caption = caption;
    return d;
}

inline Item Control(const char* cls, std::string text, int id, DWORD style, short x, short y,
                    short cx, short cy) {
    Item i;
    i.className = cls;
    i.text = std::move(text);
    i.id = id;
    i.style = style;
    i.x = x;
    i.y = y;
    i.cx = cx;
    i.cy = cy;
    return i;
}

// A label, right-aligned before its field; a plain text left-aligned.
inline Item Label(const char* text, short x, short y, short cx, int id = -1) {
    return Control("STATIC", text, id, SS_RIGHT | WS_GROUP, x, y, cx, 8);
}
inline Item Text(const char* text, short x, short y, short cx, int id = -1) {
    return Control("STATIC", text, id, SS_LEFT | WS_GROUP, x, y, cx, 8);
}
inline Item Edit(int id, short x, short y, short cx, short cy = 12) {
    return Control("EDIT", "", id, ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, x,
                   y, cx, cy);
}
inline Item Group(const char* text, int id, short x, short y, short cx, short cy) {
    return Control("BUTTON", text, id, BS_GROUPBOX, x, y, cx, cy);
}
// The first radio button of a group starts it.
inline Item Radio(int id, const char* text, short x, short y, short cx, bool first = false) {
    DWORD style = BS_AUTORADIOBUTTON | (first ? WS_GROUP | WS_TABSTOP : 0);
    return Control("BUTTON", text, id, style, x, y, cx, 10);
}
inline Item Check(int id, const char* text, short x, short y, short cx) {
    return Control("BUTTON", text, id, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, x, y, cx, 10);
}
inline Item Push(int id, const char* text, short x, short y, short cx = 46) {
    return Control("BUTTON", text, id, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, x, y, cx, 14);
}
inline Item Ok(short x, short y, bool isDefault = true) {
    return Control("BUTTON", "OK", IDOK,
                   (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_GROUP | WS_TABSTOP, x, y, 46,
                   14);
}
inline Item Cancel(short x, short y) {
    return Control("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, x, y, 46, 14);
}
// An owner-drawn button: a colour swatch, a preview, a bar.
inline Item Owner(int id, short x, short y, short cx, short cy, DWORD extra = 0) {
    return Control("BUTTON", "", id, BS_OWNERDRAW | extra, x, y, cx, cy);
}
// A scroll bar is a tab stop: the arrow keys move it.
inline Item Bar(int id, bool vertical, short x, short y, short cx, short cy) {
    return Control("SCROLLBAR", "", id, (vertical ? SBS_VERT : SBS_HORZ) | WS_GROUP | WS_TABSTOP, x,
                   y, cx, cy);
}
// An icon of the resources; the static takes the icon's size.
inline Item Icon(int id, int icon, short x, short y) {
    return Control("STATIC", '#' + std::to_string(icon), id, SS_ICON, x, y, 21, 20);
}
inline Item DropList(int id, short x, short y, short cx, short cy) {
    return Control("COMBOBOX", "", id, CBS_DROPDOWNLIST | WS_VSCROLL | WS_GROUP | WS_TABSTOP, x, y,
                   cx, cy);
}

// A control that exists from the start without being shown.
inline Item Hidden(Item i) {
    i.exStyle |= DLGITEM_HIDDEN;
    return i;
}

}  // namespace layout
