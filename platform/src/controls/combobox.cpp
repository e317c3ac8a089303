// The "COMBOBOX" class: a drop-down list (CBS_DROPDOWNLIST), an edit field
// with a drop-down list (CBS_DROPDOWN) and the simple form (CBS_SIMPLE).
// The list is a list box in a pop-up window above every other window; while
// it is down the combo box holds the mouse, so a click anywhere else closes
// it.
#include <algorithm>
#include <string>

#include "controls.h"
#include "user/wm.h"

namespace plat::ctl {
namespace {

// Turns a window into a closed field whose items and selection live in a separate list box, so
// most CB_ messages are answered by sending the matching LB_ message to that list. ComboBoxProc is
// the entry point: it attaches a ComboState at WM_NCCREATE, create builds the list and edit
// windows, and mouse, keyboard and child notifications are routed to the helpers. The dropped
// state changes in just two places, showList and hideList, which also take and release the mouse
// capture. Handlers in the parent may destroy the combo box while being notified, which is why
// IsWindow is tested before work continues on several paths.
constexpr int kEditId = 1001;
constexpr int kListId = 1000;

// Per-window state, reached through StateOf. Items and the current selection are not cached here;
// curSel and itemText ask the list each time.
struct ComboState {
    HFONT font = nullptr;
    HWND edit = nullptr;
    HWND list = nullptr;
    int dropHeight = 100;  // height of the dropped list, from the template
    // Height of the field alone: font cell height plus 8, set in create and again in setFont. In
    // the simple form it is also the y position where the list begins.
    int closedHeight = 21;
    // Lower limit for the width of the dropped list; the combo box's own width is used when that
    // is larger.
    int droppedWidth = 0;
    bool dropped = false;
    bool pressing = false;  // the press that opened the list is still down
    // Set while the list handles a press on its scroll bar, so that the loss of capture this
    // causes does not close the list.
    bool scrollingList = false;
    // Selection at the moment the list opened. hideList goes back to it on cancel and compares
    // against it to decide whether CBN_SELCHANGE is due.
    int selBeforeDrop = -1;
    bool extendedUI = false;
};

DWORD styleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}
// The three forms are the values 1 to 3 of the two low style bits, not separate flags.
// CBS_DROPDOWNLIST is 3 and contains both other bits, so compare the result with == and never with
// a bit test.
UINT kind(HWND hwnd) {
    return styleOf(hwnd) & 3;
}

// Without a list the answer is CB_ERR, which is negative like LB_ERR, so callers need one test for
// both cases. This matters after WM_DESTROY, which sets the list to null.
LRESULT toList(ComboState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    return s->list ? SendMessageA(s->list, msg, wParam, lParam) : CB_ERR;
}

int curSel(ComboState* s) {
    return static_cast<int>(toList(s, LB_GETCURSEL, 0, 0));
}

std::string itemText(ComboState* s, int i) {
    LRESULT n = toList(s, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    if (n < 0) return {};
    // One extra byte leaves room for the terminator that LB_GETTEXT writes; the resize below cuts
    // it off again.
    std::string t(static_cast<size_t>(n) + 1, '\0');
    toList(s, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(t.data()));
    t.resize(static_cast<size_t>(n));
    return t;
}

// ---- Layout -------------------------------------------------------------------------------

RECT buttonRect(HWND hwnd) {
    RECT c;
    GetClientRect(hwnd, &c);
    int w = GetSystemMetrics(SM_CXVSCROLL);
    // The button sits 2 pixels inside the right edge and is at most 17 pixels high. With a client
    // area of 100 by 24 and a scroll bar width of 17, it spans 81 to 98 across and 2 to 19 down.
    return RECT{c.right - 2 - w, c.top + 2, c.right - 2,
                std::min<LONG>(c.bottom - 2, c.top + 2 + 17)};
}

// The simple form has no button and its client area also holds the list, so there the text runs to
// the right edge and its height comes from closedHeight. The other forms stop at the button's left
// edge.
RECT textRect(HWND hwnd, ComboState* s) {
    RECT c;
    GetClientRect(hwnd, &c);
    RECT b = buttonRect(hwnd);
    int h = kind(hwnd) == CBS_SIMPLE ? s->closedHeight : c.bottom;
    return RECT{c.left + 2, c.top + 2, kind(hwnd) == CBS_SIMPLE ? c.right - 2 : b.left, h - 2};
}

void placeChildren(HWND hwnd, ComboState* s) {
    RECT t = textRect(hwnd, s);
    if (s->edit)
        MoveWindow(s->edit, t.left + 1, t.top + 1, t.right - t.left - 1, t.bottom - t.top - 2,
                   TRUE);
    // Only the simple form's list is placed here, filling what is left below the field. The pop-up
    // list gets its position from showList each time it opens.
    if (kind(hwnd) == CBS_SIMPLE && s->list) {
        RECT c;
        GetClientRect(hwnd, &c);
        MoveWindow(s->list, 0, s->closedHeight, c.right,
                   std::max<LONG>(0, c.bottom - s->closedHeight), TRUE);
    }
}

// ---- Painting --------------------------------------------------------------------------------

void paint(HWND hwnd, HDC hdc) {
    ComboState* s = StateOf<ComboState>(hwnd);
    RECT c;
    GetClientRect(hwnd, &c);
    RECT frame{c.left, c.top, c.right, kind(hwnd) == CBS_SIMPLE ? s->closedHeight : c.bottom};
    Fill(hdc, c, COLOR_3DFACE);
    RECT e = frame;
    DrawEdge(hdc, &e, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    bool enabled = IsWindowEnabled(hwnd);
    HBRUSH bg = ControlColor(
        hwnd, hdc,
        (kind(hwnd) == CBS_DROPDOWNLIST || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    // Read after ControlColor has been given the device context, so that a text colour set there
    // is picked up.
    COLORREF text = GetTextColor(hdc);
    RECT t = textRect(hwnd, s);
    // An enabled drop-down list asks for the static colours above but keeps the plain window
    // background; only the text colour from that request is used.
    if (kind(hwnd) == CBS_DROPDOWNLIST && enabled) bg = GetSysColorBrush(COLOR_WINDOW);
    FillRect(hdc, &t, bg);
    if (kind(hwnd) != CBS_SIMPLE) {
        RECT b = buttonRect(hwnd);
        DrawPushFace(hdc, b, s->dropped && s->pressing);
        if (s->dropped && s->pressing) OffsetRect(&b, 1, 1);
        DrawArrow(hdc, b, 1, enabled);
    }
    // In the other forms the edit child draws the text, so the rest applies to the drop-down list
    // form alone.
    if (kind(hwnd) != CBS_DROPDOWNLIST) return;
    HGDIOBJ oldFont = SelectObject(hdc, s->font ? s->font : DefaultFont());
    SetBkMode(hdc, TRANSPARENT);
    // While the list is down, the field drops its highlight and focus rectangle.
    bool focused = GetFocus() == hwnd && !s->dropped;
    RECT sel = t;
    InflateRect(&sel, -1, -1);
    if (focused) Fill(hdc, sel, COLOR_HIGHLIGHT);
    SetTextColor(hdc, !enabled  ? GetSysColor(COLOR_GRAYTEXT)
                      : focused ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                : text);
    std::string label = curSel(s) >= 0 ? itemText(s, curSel(s)) : std::string();
    RECT tr = sel;
    tr.left += 2;
    DrawTextA(hdc, label.c_str(), -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (focused) DrawFocusRect(hdc, &sel);
    SelectObject(hdc, oldFont);
}

// Repaints at once instead of waiting for the next WM_PAINT from the message queue. No erase is
// needed, as paint fills the whole client area.
void refresh(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

// The field shows the selected item (the edit takes its text).
void showSelection(HWND hwnd, ComboState* s) {
    if (s->edit) {
        int i = curSel(s);
        SetWindowTextA(s->edit, i >= 0 ? itemText(s, i).c_str() : "");
        if (GetFocus() == s->edit) SendMessageA(s->edit, EM_SETSEL, 0, -1);
    }
    refresh(hwnd);
}

// ---- Dropping down
// ---------------------------------------------------------------------------------

void showList(HWND hwnd, ComboState* s) {
    if (s->dropped || !s->list || kind(hwnd) == CBS_SIMPLE) return;
    // Sent before anything is measured, so a parent that fills the list in its CBN_DROPDOWN
    // handler gets a window sized for the new items.
    Notify(hwnd, CBN_DROPDOWN);
    if (!IsWindow(hwnd)) return;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    int itemH = static_cast<int>(toList(s, LB_GETITEMHEIGHT, 0, 0));
    int n = std::max<int>(1, static_cast<int>(toList(s, LB_GETCOUNT, 0, 0)));
    // The list is as tall as its items need but no taller than dropHeight, and an empty list still
    // shows one row. The 2 covers the top and bottom border. With dropHeight 100 and rows of 16,
    // three items give 50 and twenty items give 100.
    int h = std::min(std::max(s->dropHeight, itemH + 2), n * itemH + 2);
    int w = std::max<int>(s->droppedWidth, wr.right - wr.left);
    int y = wr.bottom;
    // Opens upwards when the list would pass the bottom of the screen and there is room above. On
    // a 768 pixel screen, a field from 700 to 721 with a list of 100 would reach 821, so the list
    // starts at 600.
    if (y + h > GetSystemMetrics(SM_CYSCREEN) && wr.top - h >= 0) y = wr.top - h;
    // Must be saved before the edit text moves the selection below; otherwise cancelling would
    // return to the matched item instead of the real earlier selection.
    s->selBeforeDrop = curSel(s);
    // The field's text picks the item the list starts on.
    if (s->edit) {
        std::string t = WindowText(s->edit);
        int i = static_cast<int>(toList(s, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(t.c_str())));
        // When no item matches the text, i is -1, and LB_SETCURSEL with -1 clears the selection.
        toList(s, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
    // Shown without activation, so the keyboard focus stays where it is; losing it would close the
    // list through the focus handlers.
    SetWindowPos(s->list, HWND_TOPMOST, wr.left, y, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    toList(s, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, curSel(s))), 0);
    s->dropped = true;
    // From here mouse messages reach the combo box even over the list, with coordinates relative
    // to the combo box. The mouse helpers therefore convert them to screen and then to list
    // coordinates.
    SetCapture(hwnd);
    refresh(hwnd);
}

// Closes the list: taken, the highlighted item becomes the selection;
// dropped, the selection goes back to what it was.
void hideList(HWND hwnd, ComboState* s, bool take) {
    if (!s->dropped) return;
    // Cleared before ReleaseCapture, because that sends WM_CAPTURECHANGED straight back to this
    // window. Its handler would otherwise call hideList again as a cancel and undo a selection
    // being taken.
    s->dropped = false;
    s->pressing = false;
    ShowWindow(s->list, SW_HIDE);
    if (GetCapture() == hwnd) ReleaseCapture();
    // Read before any restoring, so it still holds the item highlighted when the list closed.
    int now = curSel(s);
    if (take) {
        Notify(hwnd, CBN_SELENDOK);
    } else {
        toList(s, LB_SETCURSEL, static_cast<WPARAM>(s->selBeforeDrop), 0);
        Notify(hwnd, CBN_SELENDCANCEL);
    }
    if (!IsWindow(hwnd)) return;
    Notify(hwnd, CBN_CLOSEUP);
    if (!IsWindow(hwnd)) return;
    // The parent hears of the change after CBN_CLOSEUP, and only if the item differs from the one
    // selected before opening.
    if (take && now != s->selBeforeDrop) {
        showSelection(hwnd, s);
        Notify(hwnd, CBN_SELCHANGE);
    } else {
        // Taking the same item again is no change for the parent, but the edit may hold other
        // typed text, so the item's text is written back.
        if (take && s->edit && now >= 0) showSelection(hwnd, s);
        refresh(hwnd);
    }
    if (s->edit && IsWindow(s->edit) && GetFocus() == s->edit)
        SendMessageA(s->edit, EM_SETSEL, 0, -1);
}

// Selects an item at once (arrow keys, wheel, typing while closed).
void selectNow(HWND hwnd, ComboState* s, int i) {
    int n = static_cast<int>(toList(s, LB_GETCOUNT, 0, 0));
    if (n <= 0) return;
    // Callers may pass an index out of range: with five items, -2 becomes 0 and 9 becomes 4. The
    // empty list has returned already, since clamp needs a valid range.
    i = std::clamp(i, 0, n - 1);
    // While the list is down only the highlight moves. The field and CBN_SELCHANGE wait until
    // hideList takes or drops the choice.
    if (s->dropped) {
        toList(s, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        return;
    }
    if (i == curSel(s)) return;
    toList(s, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    showSelection(hwnd, s);
    Notify(hwnd, CBN_SELCHANGE);
}

// ---- Mouse
// ----------------------------------------------------------------------------------------

POINT screenPoint(HWND hwnd, LPARAM lParam) {
    // The casts to SHORT keep the sign. With the mouse captured, a point left of or above the
    // window is negative: the word 0xFFF6 must become -10, not 65526.
    POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    ClientToScreen(hwnd, &p);
    return p;
}

// Fills listPt with the point in list coordinates whatever the result. Needs a list window.
bool inListClient(ComboState* s, POINT screen, POINT& listPt) {
    listPt = screen;
    ScreenToClient(s->list, &listPt);
    RECT c;
    GetClientRect(s->list, &c);
    return PtInRect(&c, listPt) != 0;
}

// Tests the whole list window, border and scroll bar included. mouseDown asks inListClient first,
// so what is left for this test is the non-client part.
bool onList(ComboState* s, POINT screen) {
    RECT r;
    GetWindowRect(s->list, &r);
    return PtInRect(&r, screen) != 0;
}

void highlightAt(ComboState* s, POINT screen) {
    POINT lp;
    if (!inListClient(s, screen, lp)) return;
    LRESULT r = toList(s, LB_ITEMFROMPOINT, 0, MAKELPARAM(lp.x, lp.y));
    // The high word is zero when the point lies in the list's client area, and the low word is
    // then the nearest item. Moving within the item already highlighted sends nothing.
    if (HIWORD(r) == 0 && static_cast<int>(LOWORD(r)) != curSel(s))
        toList(s, LB_SETCURSEL, LOWORD(r), 0);
}

void mouseDown(HWND hwnd, ComboState* s, LPARAM lParam) {
    POINT screen = screenPoint(hwnd, lParam);
    if (s->dropped) {
        POINT lp;
        if (inListClient(s, screen, lp)) {
            s->pressing = true;
            highlightAt(s, screen);
        } else if (onList(s, screen)) {
            // The list's own scroll bar.
            s->scrollingList = true;
            // The combo box holds the capture, so the list would not see this press by itself. It
            // is passed on by hand, with the flag set because the scroll bar may take the capture
            // while it tracks the mouse.
            SendMessageA(s->list, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(screen.x, screen.y));
            s->scrollingList = false;
            // Takes the capture back after scrolling, so that later clicks are seen here again.
            if (IsWindow(hwnd) && s->dropped) SetCapture(hwnd);
        } else {
            // A press anywhere else, the field and its button included, closes the list and is
            // used up by that; it does not open the list again.
            hideList(hwnd, s, false);
        }
        return;
    }
    HWND focusTarget = s->edit ? s->edit : hwnd;
    if (GetFocus() != focusTarget) SetFocus(focusTarget);
    if (!IsWindow(hwnd)) return;
    POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    RECT b = buttonRect(hwnd);
    // The drop-down list opens from a press anywhere on it. With an edit field only the button
    // opens it, and the simple form has nothing to open.
    if (kind(hwnd) == CBS_DROPDOWNLIST || (kind(hwnd) == CBS_DROPDOWN && PtInRect(&b, p))) {
        // Set before showList so that the repaint at its end already draws the button pushed in.
        s->pressing = true;
        showList(hwnd, s);
    }
}

void mouseMove(HWND hwnd, ComboState* s, LPARAM lParam) {
    if (s->dropped) highlightAt(s, screenPoint(hwnd, lParam));
}

void mouseUp(HWND hwnd, ComboState* s, LPARAM lParam) {
    if (!s->dropped) return;
    POINT screen = screenPoint(hwnd, lParam);
    POINT lp;
    bool overList = inListClient(s, screen, lp);
    bool wasPressing = s->pressing;
    s->pressing = false;
    // Allows both ways of choosing: press the button, drag to an item and let go, or click to open
    // and click again on an item, where the second press sets pressing anew.
    if (overList && wasPressing) {
        highlightAt(s, screen);
        hideList(hwnd, s, true);
        return;
    }
    // Let go over the field: the list stays down and waits for a click.
    refresh(hwnd);
}

// ---- Keyboard
// -------------------------------------------------------------------------------------

void keyDown(HWND hwnd, ComboState* s, WPARAM key) {
    bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    int n = static_cast<int>(toList(s, LB_GETCOUNT, 0, 0));
    int cur = curSel(s);
    switch (key) {
        case VK_F4:
            if (s->dropped)
                hideList(hwnd, s, true);
            else
                showList(hwnd, s);
            return;
        case VK_UP:
        case VK_DOWN:
            if (alt) {
                if (s->dropped)
                    hideList(hwnd, s, true);
                else
                    showList(hwnd, s);
                return;
            }
            // With the extended interface a plain Down key opens the closed list instead of
            // changing the selection.
            if (s->extendedUI && !s->dropped && key == VK_DOWN) {
                showList(hwnd, s);
                return;
            }
            // With nothing selected either arrow picks the first item. Stepping past an end is
            // clamped in selectNow and changes nothing.
            selectNow(hwnd, s, cur < 0 ? 0 : cur + (key == VK_UP ? -1 : 1));
            return;
        // The page keys move by a fixed eight items whatever the list's height; from item 3, Page
        // Up asks for -5 and lands on 0.
        case VK_PRIOR: selectNow(hwnd, s, cur - 8); return;
        case VK_NEXT: selectNow(hwnd, s, cur + 8); return;
        case VK_HOME:
            if (kind(hwnd) == CBS_DROPDOWNLIST) selectNow(hwnd, s, 0);
            return;
        case VK_END:
            if (kind(hwnd) == CBS_DROPDOWNLIST) selectNow(hwnd, s, n - 1);
            return;
        case VK_RETURN:
            if (s->dropped) hideList(hwnd, s, true);
            return;
        case VK_ESCAPE:
            if (s->dropped) hideList(hwnd, s, false);
            return;
        default: return;
    }
}

void character(HWND hwnd, ComboState* s, WPARAM ch) {
    // Codes below 32 are control characters such as Enter, Tab and Escape, which must not start a
    // search.
    if (kind(hwnd) != CBS_DROPDOWNLIST || ch < 32) return;
    char prefix[2] = {static_cast<char>(ch), 0};
    // The search starts after the current item and wraps round, so repeating a letter steps
    // through its matches. With Ant, Bee, Bat and Bee selected, b goes to Bat and another b
    // returns to Bee.
    int i = static_cast<int>(
        toList(s, LB_FINDSTRING, static_cast<WPARAM>(curSel(s)), reinterpret_cast<LPARAM>(prefix)));
    if (i >= 0) selectNow(hwnd, s, i);
}

// ---- Creation
// --------------------------------------------------------------------------------------

LRESULT create(HWND hwnd, ComboState* s, const CREATESTRUCTA* cs) {
    DWORD st = styleOf(hwnd);
    s->closedHeight = FontCell(s->font).cy + 8;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    int height = wr.bottom - wr.top, width = wr.right - wr.left;
    HINSTANCE inst = cs ? cs->hInstance : nullptr;
    DWORD listStyle = LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;
    // Tests the creation style rather than st, because WM_NCCREATE has already removed the scroll
    // bar bits from the window's own style.
    if (cs && !(cs->style & WS_VSCROLL)) listStyle &= ~WS_VSCROLL;
    if (st & CBS_SORT) listStyle |= LBS_SORT;
    if (st & CBS_OWNERDRAWFIXED) listStyle |= LBS_OWNERDRAWFIXED;
    if (st & CBS_OWNERDRAWVARIABLE) listStyle |= LBS_OWNERDRAWVARIABLE;
    if (st & CBS_HASSTRINGS) listStyle |= LBS_HASSTRINGS;
    if (st & CBS_DISABLENOSCROLL) listStyle |= LBS_DISABLENOSCROLL;
    if (kind(hwnd) == CBS_SIMPLE) {
        s->list =
            CreateWindowExA(WS_EX_CLIENTEDGE, "ListBox", "", WS_CHILD | WS_VISIBLE | listStyle, 0,
                            s->closedHeight, width, std::max(0, height - s->closedHeight), hwnd,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), inst, nullptr);
    } else {
        // The created height covers field and dropped list together. A height of 121 with a 21
        // pixel field leaves 100 for the list, and the window is then shrunk to 21.
        s->dropHeight = std::max(0, height - s->closedHeight);
        // The resize can bring a WM_SIZE before the children exist; placeChildren allows for that
        // by testing both handles.
        SetWindowPos(hwnd, nullptr, 0, 0, width, s->closedHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // A pop-up owned by the combo box rather than a child, so it is not clipped to the field.
        // The height of 10 is provisional, as showList sets the real size.
        s->list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kComboListClass, "",
                                  WS_POPUP | WS_BORDER | LBS_COMBOBOX | listStyle, 0, 0, width, 10,
                                  hwnd, nullptr, inst, hwnd);
    }
    if (kind(hwnd) != CBS_DROPDOWNLIST) {
        DWORD es = WS_CHILD | WS_VISIBLE;
        if (st & CBS_AUTOHSCROLL) es |= ES_AUTOHSCROLL;
        if (st & CBS_UPPERCASE) es |= ES_UPPERCASE;
        if (st & CBS_LOWERCASE) es |= ES_LOWERCASE;
        s->edit =
            CreateWindowExA(0, "Edit", "", es, 0, 0, 10, 10, hwnd,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), inst, nullptr);
    }
    placeChildren(hwnd, s);
    // Returning -1 from WM_CREATE makes the window creation fail, since a combo box cannot keep
    // items without its list.
    return (s->list) ? 0 : -1;
}

LRESULT setFont(HWND hwnd, ComboState* s, WPARAM wParam, LPARAM lParam) {
    s->font = reinterpret_cast<HFONT>(wParam);
    if (s->edit) SendMessageA(s->edit, WM_SETFONT, wParam, lParam);
    if (s->list) SendMessageA(s->list, WM_SETFONT, wParam, lParam);
    int h = FontCell(s->font).cy + 8;
    if (h != s->closedHeight) {
        s->closedHeight = h;
        // The simple form keeps its outer size; a new font only moves the line between field and
        // list, which placeChildren applies below.
        if (kind(hwnd) != CBS_SIMPLE) {
            RECT wr;
            GetWindowRect(hwnd, &wr);
            SetWindowPos(hwnd, nullptr, 0, 0, wr.right - wr.left, h,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    placeChildren(hwnd, s);
    if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT setText(HWND hwnd, ComboState* s, LPARAM lParam) {
    const char* t = reinterpret_cast<const char*>(lParam);
    if (s->edit) {
        SetWindowTextA(s->edit, t ? t : "");
        return TRUE;
    }
    // Without an edit field, setting the text means selecting the item with exactly that text. If
    // there is none, the selection is cleared and CB_ERR returned. No CBN_SELCHANGE is sent.
    int i = static_cast<int>(toList(s, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam));
    toList(s, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    refresh(hwnd);
    return i >= 0 ? TRUE : CB_ERR;
}

LRESULT getText(HWND hwnd, ComboState* s, WPARAM size, LPARAM lParam, bool lengthOnly) {
    std::string t =
        s->edit ? WindowText(s->edit) : (curSel(s) >= 0 ? itemText(s, curSel(s)) : std::string());
    if (lengthOnly) return static_cast<LRESULT>(t.size());
    char* buf = reinterpret_cast<char*>(lParam);
    if (!buf || size == 0) return 0;
    // The size counts the terminator: "Hello" into a buffer of 4 gives "Hel" and returns 3. The
    // test for zero above keeps the subtraction from wrapping round.
    size_t n = std::min(t.size(), static_cast<size_t>(size) - 1);
    t.copy(buf, n);
    buf[n] = 0;
    (void)hwnd;
    return static_cast<LRESULT>(n);
}

// WM_COMMAND from the field and the list.
LRESULT childCommand(HWND hwnd, ComboState* s, WPARAM wParam, LPARAM lParam) {
    HWND from = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (from == s->edit) {
        switch (code) {
            case EN_CHANGE: Notify(hwnd, CBN_EDITCHANGE); break;
            case EN_UPDATE: Notify(hwnd, CBN_EDITUPDATE); break;
            case EN_SETFOCUS: Notify(hwnd, CBN_SETFOCUS); break;
            case EN_KILLFOCUS:
                // With an edit field, the focus leaving the edit is what counts as leaving the
                // combo box, so the list is cancelled here and not in WM_KILLFOCUS.
                hideList(hwnd, s, false);
                if (IsWindow(hwnd)) Notify(hwnd, CBN_KILLFOCUS);
                break;
            default: break;
        }
    } else if (from == s->list && kind(hwnd) == CBS_SIMPLE) {
        if (code == LBN_SELCHANGE) {
            showSelection(hwnd, s);
            Notify(hwnd, CBN_SELCHANGE);
        } else if (code == LBN_DBLCLK) {
            Notify(hwnd, CBN_DBLCLK);
        }
    }
    return 0;
}

LRESULT comboMessage(HWND hwnd, ComboState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case CB_ADDSTRING: return toList(s, LB_ADDSTRING, wParam, lParam);
        case CB_INSERTSTRING: return toList(s, LB_INSERTSTRING, wParam, lParam);
        case CB_DELETESTRING: {
            LRESULT r = toList(s, LB_DELETESTRING, wParam, lParam);
            refresh(hwnd);
            return r;
        }
        case CB_RESETCONTENT:
            toList(s, LB_RESETCONTENT, 0, 0);
            if (s->edit) SetWindowTextA(s->edit, "");
            refresh(hwnd);
            return CB_OKAY;
        case CB_GETCOUNT: return toList(s, LB_GETCOUNT, 0, 0);
        case CB_GETCURSEL: return toList(s, LB_GETCURSEL, 0, 0);
        case CB_SETCURSEL: {
            LRESULT r = toList(s, LB_SETCURSEL, wParam, 0);
            // While the list is down the saved selection stays as it was, so cancelling still
            // returns to the item from before the drop.
            if (!s->dropped) s->selBeforeDrop = curSel(s);
            showSelection(hwnd, s);
            return r;
        }
        case CB_GETLBTEXT: return toList(s, LB_GETTEXT, wParam, lParam);
        case CB_GETLBTEXTLEN: return toList(s, LB_GETTEXTLEN, wParam, lParam);
        case CB_FINDSTRING: return toList(s, LB_FINDSTRING, wParam, lParam);
        case CB_FINDSTRINGEXACT: return toList(s, LB_FINDSTRINGEXACT, wParam, lParam);
        case CB_SELECTSTRING: {
            LRESULT r = toList(s, LB_SELECTSTRING, wParam, lParam);
            if (r >= 0) showSelection(hwnd, s);
            return r;
        }
        case CB_GETITEMDATA: return toList(s, LB_GETITEMDATA, wParam, lParam);
        case CB_SETITEMDATA: return toList(s, LB_SETITEMDATA, wParam, lParam);
        case CB_GETTOPINDEX: return toList(s, LB_GETTOPINDEX, 0, 0);
        case CB_SETTOPINDEX: return toList(s, LB_SETTOPINDEX, wParam, 0);
        case CB_INITSTORAGE: return toList(s, LB_INITSTORAGE, wParam, lParam);
        case CB_DIR: return CB_ERR;
        // Hiding the list this way takes the highlighted item, unlike a click outside or a lost
        // focus, which cancel.
        case CB_SHOWDROPDOWN:
            if (wParam)
                showList(hwnd, s);
            else
                hideList(hwnd, s, true);
            return TRUE;
        case CB_GETDROPPEDSTATE: return s->dropped;
        case CB_GETDROPPEDCONTROLRECT: {
            if (!lParam) return CB_ERR;
            RECT wr;
            GetWindowRect(hwnd, &wr);
            wr.bottom = wr.top + s->closedHeight + s->dropHeight;
            *reinterpret_cast<RECT*>(lParam) = wr;
            return CB_OKAY;
        }
        case CB_GETITEMHEIGHT:
            // An index of -1 asks for the field rather than a list row; a closed height of 21 is
            // reported as 15.
            return static_cast<int>(static_cast<INT_PTR>(wParam)) == -1
                       ? s->closedHeight - 6
                       : toList(s, LB_GETITEMHEIGHT, wParam, 0);
        case CB_SETITEMHEIGHT: return toList(s, LB_SETITEMHEIGHT, 0, lParam);
        case CB_SETEXTENDEDUI: s->extendedUI = wParam != 0; return CB_OKAY;
        case CB_GETEXTENDEDUI: return s->extendedUI;
        case CB_GETDROPPEDWIDTH: {
            RECT wr;
            GetWindowRect(hwnd, &wr);
            return std::max<int>(s->droppedWidth, wr.right - wr.left);
        }
        case CB_SETDROPPEDWIDTH: s->droppedWidth = static_cast<int>(wParam); return s->droppedWidth;
        case CB_LIMITTEXT: return s->edit ? SendMessageA(s->edit, EM_LIMITTEXT, wParam, 0) : CB_ERR;
        case CB_GETEDITSEL:
            return s->edit ? SendMessageA(s->edit, EM_GETSEL, wParam, lParam) : CB_ERR;
        case CB_SETEDITSEL:
            if (!s->edit) return CB_ERR;
            // The sign must survive here: 0xFFFF has to reach EM_SETSEL as -1, which as the end
            // means up to the end of the text and as the start removes the selection.
            SendMessageA(s->edit, EM_SETSEL,
                         static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                         static_cast<SHORT>(HIWORD(lParam)));
            return TRUE;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// Messages children send up that the combo box's parent answers.
LRESULT forwardUp(HWND hwnd, ComboState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND parent = GetParent(hwnd);
    if (!parent) return DefWindowProcA(hwnd, msg, wParam, lParam);
    // The WM_CTLCOLOR messages have consecutive numbers, so a range test covers them. Their wParam
    // is a device context and must pass unchanged; if the parent returns no brush, the default one
    // is used.
    if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
        LRESULT r = SendMessageA(parent, msg, wParam, lParam);
        return r ? r : DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    (void)s;
    // For the owner-draw messages wParam is a control id. It is replaced by the combo box's own,
    // since the parent does not know the inner list.
    return SendMessageA(parent, msg, static_cast<WPARAM>(GetDlgCtrlID(hwnd)), lParam);
}

}  // namespace

LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        AttachState<ComboState>(hwnd);
        // Scroll bar styles are the list's; the combo box itself has none.
        if (wm::Window* w = wm::FromHandle(hwnd)) w->style &= ~(WS_VSCROLL | WS_HSCROLL);
    }
    ComboState* s = StateOf<ComboState>(hwnd);
    // Covers messages that arrive before the state is attached or after WM_NCDESTROY has detached
    // it.
    if (!s) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE: return create(hwnd, s, reinterpret_cast<const CREATESTRUCTA*>(lParam));
        case WM_DESTROY:
            // The pop-up list is not a child, so it is destroyed here; the simple form's list goes
            // with its parent window.
            if (s->list && IsWindow(s->list) && kind(hwnd) != CBS_SIMPLE) DestroyWindow(s->list);
            s->list = nullptr;
            return 0;
        case WM_NCDESTROY: DetachState<ComboState>(hwnd); return 0;
        // Reports the background as erased, because paint covers the whole client area; erasing
        // first would only add flicker.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: return PaintWith(hwnd, paint);
        case WM_SIZE: placeChildren(hwnd, s); return 0;
        case WM_SETFONT: return setFont(hwnd, s, wParam, lParam);
        case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
        case WM_SETTEXT: return setText(hwnd, s, lParam);
        case WM_GETTEXT: return getText(hwnd, s, wParam, lParam, false);
        case WM_GETTEXTLENGTH: return getText(hwnd, s, wParam, lParam, true);
        case WM_GETDLGCODE:
            // While the list is down a dialog must leave Enter and Escape to the combo box, where
            // they take or cancel the choice instead of closing the dialog.
            return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->dropped ? DLGC_WANTALLKEYS : 0);
        case WM_SETFOCUS:
            // The edit takes over the focus, and its EN_SETFOCUS is what sends CBN_SETFOCUS to the
            // parent. Without an edit it is sent directly.
            if (s->edit) {
                SetFocus(s->edit);
                SendMessageA(s->edit, EM_SETSEL, 0, -1);
            } else {
                refresh(hwnd);
                Notify(hwnd, CBN_SETFOCUS);
            }
            return 0;
        case WM_KILLFOCUS:
            // The focus has usually just moved to the combo box's own edit, so this is not yet a
            // reason to close or notify.
            if (s->edit) return 0;
            hideList(hwnd, s, false);
            if (!IsWindow(hwnd)) return 0;
            refresh(hwnd);
            Notify(hwnd, CBN_KILLFOCUS);
            return 0;
        case WM_ENABLE:
            if (s->edit) EnableWindow(s->edit, static_cast<BOOL>(wParam));
            if (s->list && kind(hwnd) == CBS_SIMPLE)
                EnableWindow(s->list, static_cast<BOOL>(wParam));
            if (!wParam) hideList(hwnd, s, false);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: mouseDown(hwnd, s, lParam); return 0;
        case WM_MOUSEMOVE: mouseMove(hwnd, s, lParam); return 0;
        case WM_LBUTTONUP: mouseUp(hwnd, s, lParam); return 0;
        case WM_CAPTURECHANGED:
            // lParam is the window gaining the capture. Losing it to another window cancels the
            // list, except during scrolling; after hideList's own release, dropped is already
            // false.
            if (s->dropped && !s->scrollingList && reinterpret_cast<HWND>(lParam) != hwnd)
                hideList(hwnd, s, false);
            return 0;
        case WM_MOUSEWHEEL:
            // Each wheel message moves one item whatever its distance, and rolling away from the
            // user goes up the list.
            selectNow(hwnd, s, curSel(s) + (static_cast<SHORT>(HIWORD(wParam)) > 0 ? -1 : 1));
            return 0;
        case WM_KEYDOWN: keyDown(hwnd, s, wParam); return 0;
        case WM_CHAR: character(hwnd, s, wParam); return 0;
        case WM_COMMAND: return childCommand(hwnd, s, wParam, lParam);
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_COMPAREITEM:
        case WM_DELETEITEM: return forwardUp(hwnd, s, msg, wParam, lParam);
        default: return comboMessage(hwnd, s, msg, wParam, lParam);
    }
}

}  // namespace plat::ctl
