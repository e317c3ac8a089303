// The menu objects behind HMENU handles, their layout and drawing, and the
// modal loop that tracks a menu bar or a pop-up menu.
#pragma once

#include <string>
#include <vector>

#include "windows.h"

namespace plat::wm {
struct Window;
}

namespace plat::menus {

// The bits of an item's flags that describe it (the rest are how a call
// names the item: MF_BYPOSITION, MF_APPEND ...).
constexpr UINT kItemBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_BITMAP | MF_OWNERDRAW |
                           MF_POPUP | MF_MENUBARBREAK | MF_MENUBREAK | MF_SEPARATOR | MF_HILITE |
                           MF_DEFAULT | MF_HELP;

struct Item {
    UINT flags = 0;      // kItemBits
    bool radio = false;  // a checked item shows a bullet (CheckMenuRadioItem)
    UINT_PTR id = 0;     // command id; the sub-menu's handle for pop-ups
    HMENU sub = nullptr;
    std::string text;  // '&' marks the mnemonic, "\t" the shortcut text
    HBITMAP bitmap = nullptr;
    // The pop-up is the system menu of this window (a maximised MDI child's
    // menu in the frame's bar): its commands go there as WM_SYSCOMMAND, and
    // it is not destroyed with the menu that shows it.
    HWND sysOwner = nullptr;
    RECT rect{};  // layout: bar coordinates (bar menus) or pop-up client coordinates

    bool Separator() const { return (flags & MF_SEPARATOR) != 0; }
    bool Popup() const { return (flags & MF_POPUP) != 0 && sub; }
    bool Enabled() const { return !(flags & (MF_GRAYED | MF_DISABLED)); }
};

struct Menu {
    HMENU handle = nullptr;
    bool popup = false;
    std::vector<Item> items;
    HWND sysMenuOf = nullptr;  // this is that window's system menu
    // Menu bars: the layout for one width, and the maximised MDI child whose
    // minimise, restore and close buttons sit at the right of the first row.
    int layoutWidth = -1;
    int layoutHeight = 0;
    uint64_t layoutSerial = 0;
    HWND mdiChild = nullptr;
    RECT mdiButtons[3]{};    // minimise, restore, close (bar coordinates)
    int shortcutColumn = 0;  // pop-ups: where the shortcut texts start
};

Menu* Get(HMENU menu);
// Bumped by every change of any menu: cached layouts compare it.
uint64_t Serial();
void Touch();

// Finds an item by command (searching sub-menus) or by position; the menu
// holding it and its index come back too.
Item* Find(HMENU menu, UINT item, UINT flags, Menu** holder = nullptr, int* index = nullptr);

// The system menu of a window, made on first use; its items are enabled to
// match the window's state.
HMENU SystemMenuOf(HWND hwnd, bool create);
void UpdateSystemMenu(HWND hwnd, HMENU menu);

// ---- Layout and drawing (menu_draw.cpp) -------------------------------------
HFONT MenuFont();
// Lays a menu bar out for a width; returns its height.
int LayoutBar(Menu* m, int width);
// Draws a bar into `r` (window coordinates) with item `sel` selected.
void DrawBar(Menu* m, HDC hdc, const RECT& r, int sel, int pressedButton);
// Measures a pop-up menu (items get their rects); returns the window size.
SIZE MeasurePopup(Menu* m);
void DrawPopup(Menu* m, HDC hdc, const RECT& client, int sel);
// The text of an item before and after its tab.
std::string LabelOf(const std::string& text);
std::string ShortcutOf(const std::string& text);
// The mnemonic character of an item (upper case), 0 when it has none.
char MnemonicOf(const std::string& text);

// ---- Tracking (menu_loop.cpp) ------------------------------------------------
// The bar of a window: its place in window coordinates (empty without one).
RECT BarRect(wm::Window* w);
// The bar item selected while the window's bar is tracked, else -1.
int TrackedBarItem(HWND hwnd);
// The MDI button pressed at the moment (0 minimise, 1 restore, 2 close), else -1.
int PressedMdiButton(HWND hwnd);
void RepaintBar(wm::Window* w);

}  // namespace plat::menus
