// The program's resources: the resources/ folder describes menus,
// accelerators, dialog templates, string tables, texts, bitmaps, cursors and
// icons as C++ tables and XPM pictures and registers them here at start-up;
// LoadMenu, LoadAccelerators, LoadString, LoadBitmap, LoadImage, LoadCursor,
// LoadIcon, FindResource, DialogBoxParam and CreateDialogParam look them up
// by id or by name.
#pragma once

#include <string>
#include <vector>

#include "windows.h"

namespace plat::res {

// A resource name: a number (MAKEINTRESOURCE) or a string, compared without
// regard to case; "#123" names the number 123, as in Win32. A text pointer
// made by MAKEINTRESOURCE (RT_RCDATA, ...) is taken as its number.
struct Name {
    Name() = default;
    Name(int number) : id(number) {}                       // NOLINT: names convert freely
    Name(const char* text);                                // NOLINT
    Name(const std::string& text) : Name(text.c_str()) {}  // NOLINT
    int id = -1;                                           // >= 0 for numbered resources
    std::string text;                                      // upper-cased, for named resources
    bool operator==(const Name& o) const { return id == o.id && text == o.text; }
};

// One entry of a menu: a command, a separator, or a pop-up whose items
// follow until the matching MF_END entry. Flags are the MF_ values
// (MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_MENUBARBREAK,
// MF_HELP) plus MF_END, which closes the current pop-up. Text keeps its '&'
// mnemonics and "\t" before the shortcut text.
// MF_END works both ways: an entry {nullptr, 0, MF_END} of its own closes the
// pop-up, and MF_END on an item makes it the pop-up's last (on a pop-up
// entry: that pop-up is its parent's last, and closing it closes both).
struct MenuItemDesc {
    const char* text;
    UINT id;
    UINT flags;
};

struct AccelDesc {
    BYTE virt;  // FVIRTKEY, FSHIFT, FCONTROL, FALT, FNOINVERT
    WORD key;
    WORD cmd;
};

// A control of a dialog template, position and size in dialog units.
struct DialogItemDesc {
    std::string className;  // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR", or a
                            // registered class
    std::string text;       // the caption, or "#n" for a resource id (icons, bitmaps)
    int id = 0;
    DWORD style = 0;  // WS_CHILD | WS_VISIBLE are added
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogDesc {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::string caption;
    std::string fontFace = "MS Sans Serif";  // used when style has DS_SETFONT
    WORD fontSize = 8;
    std::string className;  // empty: the standard dialog class
    std::vector<DialogItemDesc> items;
};

// A picture from an XPM file (the C array that the file holds).
struct ImageDesc {
    const char* const* xpm = nullptr;
    int hotX = 0, hotY = 0;  // cursors
};

void AddMenu(const Name& name, std::vector<MenuItemDesc> items);
void AddAccelerators(const Name& name, std::vector<AccelDesc> table);
void AddDialog(const Name& name, DialogDesc dialog);
void AddString(UINT id, std::string text);
void AddBitmap(const Name& name, ImageDesc image);
void AddCursor(const Name& name, ImageDesc image);
void AddIcon(const Name& name, ImageDesc image);
// A block of bytes of a named type (FindResource / LoadResource).
void AddData(const Name& name, const Name& type, std::string bytes);

const std::vector<MenuItemDesc>* FindMenu(const Name& name);
const std::vector<AccelDesc>* FindAccelerators(const Name& name);
const DialogDesc* FindDialog(const Name& name);
const std::string* FindString(UINT id);
const ImageDesc* FindBitmap(const Name& name);
const ImageDesc* FindCursor(const Name& name);
const ImageDesc* FindIcon(const Name& name);
const std::string* FindData(const Name& name, const Name& type);

// Converts an LPCSTR resource argument (MAKEINTRESOURCE or text) to a Name.
Name FromArg(LPCSTR arg);

}  // namespace plat::res

#ifndef MF_END
#define MF_END 0x00000080L
#endif
