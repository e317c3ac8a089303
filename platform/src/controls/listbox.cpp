// The "LISTBOX" class: a list of strings (or owner-drawn items with data),
// sorted or in order, with single, multiple or extended selection, its own
// vertical scroll bar, keyboard and mouse selection and the LB_ messages.
// The list a combo box drops down ("ComboLBox") is the same control in a
// pop-up window that never takes the focus and reports to its combo box.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "controls.h"

namespace plat::ctl {
namespace {

// Where hasStrings is false, data is the item itself; otherwise it is a free value set through
// LB_SETITEMDATA. In single selection the selected flag does not count: ListState::cur decides
// there.
struct Item {
    std::string text;
    ULONG_PTR data = 0;
    bool selected = false;
};

// State shared by the handlers of one window. The indices cur, anchor and top refer to positions
// in items, so code that inserts or erases has to move them too, and code that alters what is
// shown finishes with changed(). itemHeight must stay above zero, since visibleCount and itemAt
// divide by it.
struct ListState {
    HFONT font = nullptr;
    std::vector<Item> items;
    int cur = -1;     // the selection (single) or the caret item (multiple)
    int anchor = -1;  // start of a Shift range
    int top = 0;
    int itemHeight = 13;
    bool tracking = false;
    bool redraw = true;
    // Recorded at creation, because SetScrollInfo can hide the bar and clear WS_VSCROLL from the
    // live style; updateScrollBar would then stop bringing it back.
    bool wantsScrollBar = false;  // created with WS_VSCROLL
};

DWORD styleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}
bool ownerDraw(HWND hwnd) {
    return (styleOf(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}
bool hasStrings(HWND hwnd) {
    return !ownerDraw(hwnd) || (styleOf(hwnd) & LBS_HASSTRINGS);
}
bool multiSel(HWND hwnd) {
    return (styleOf(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}
bool inCombo(HWND hwnd) {
    return (styleOf(hwnd) & LBS_COMBOBOX) != 0;
}
int count(const ListState* s) {
    return static_cast<int>(s->items.size());
}
bool valid(const ListState* s, int i) {
    return i >= 0 && i < count(s);
}

void notify(HWND hwnd, int code) {
    if ((styleOf(hwnd) & LBS_NOTIFY) || inCombo(hwnd)) Notify(hwnd, code);
}

// Counts whole rows: a client height of 100 with items of 13 gives 7. The lower bound of 1 keeps
// the paging arithmetic usable in a window lower than one item.
int visibleCount(HWND hwnd, const ListState* s) {
    RECT c;
    GetClientRect(hwnd, &c);
    return std::max(1, static_cast<int>(c.bottom - c.top) / s->itemHeight);
}

// The owner of the items: the parent, or for a combo box's list, the
// combo box's parent (which hears of the combo box).
HWND itemOwner(HWND hwnd) {
    HWND target = NotifyTarget(hwnd);
    return inCombo(hwnd) && target ? GetParent(target) : target;
}

// Together with itemWindow and itemCtlId this makes owner-draw messages from a drop-down list
// appear to come from the combo box: its type, its window and its control ID, not those of the
// pop-up.
UINT itemCtlType(HWND hwnd) {
    return inCombo(hwnd) ? ODT_COMBOBOX : ODT_LISTBOX;
}
HWND itemWindow(HWND hwnd) {
    return inCombo(hwnd) ? NotifyTarget(hwnd) : hwnd;
}
UINT itemCtlId(HWND hwnd) {
    return static_cast<UINT>(GetDlgCtrlID(itemWindow(hwnd)));
}

// With nMax at count - 1 and the page at the visible rows, the furthest thumb position is nMax -
// page + 1. For 30 items and 7 rows that is 29 - 7 + 1 = 23, the same limit that clampTop sets for
// top.
void updateScrollBar(HWND hwnd, ListState* s) {
    if (!s->wantsScrollBar) return;
    SCROLLINFO si{sizeof(si),
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  std::max(0, count(s) - 1),
                  static_cast<UINT>(visibleCount(hwnd, s)),
                  s->top,
                  0};
    if (styleOf(hwnd) & LBS_DISABLENOSCROLL) si.fMask |= SIF_DISABLENOSCROLL;
    SetScrollInfo(hwnd, SB_VERT, &si, s->redraw);
}

void clampTop(HWND hwnd, ListState* s) {
    s->top = std::clamp(s->top, 0, std::max(0, count(s) - visibleCount(hwnd, s)));
}

// Closing step after a change to items, top, height or size. The clamp comes first so that the
// scroll bar is given a legal position. With redraw off nothing is invalidated; WM_SETREDRAW calls
// this again when it is switched back on.
void changed(HWND hwnd, ListState* s) {
    clampTop(hwnd, s);
    updateScrollBar(hwnd, s);
    if (s->redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

// Moves top by the least amount that shows item i whole. With 7 rows and top at 0, item 10 gives
// top = 10 - 7 + 1 = 4, so rows 4 to 10 show. Nothing is repainted here; setCurrent follows it
// with changed().
void ensureVisible(HWND hwnd, ListState* s, int i) {
    if (!valid(s, i)) return;
    int n = visibleCount(hwnd, s);
    if (i < s->top) s->top = i;
    if (i >= s->top + n) s->top = i - n + 1;
}

RECT itemRect(HWND hwnd, const ListState* s, int i) {
    RECT c;
    GetClientRect(hwnd, &c);
    int y = (i - s->top) * s->itemHeight;
    return RECT{0, y, c.right, y + s->itemHeight};
}

// Negative y needs its own case since integer division rounds toward zero: -5 / 13 is 0 and would
// hit the top row instead of the one above it. The result may lie outside the list, so callers
// test it with valid() or clamp it.
int itemAt(const ListState* s, int y) {
    return s->top + (y >= 0 ? y / s->itemHeight : -1);
}

// ---- Painting ----------------------------------------------------------------------------

void drawOwnerItem(HWND hwnd, HDC hdc, ListState* s, int i, bool selected, bool focus) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = itemCtlType(hwnd);
    dis.CtlID = itemCtlId(hwnd);
    dis.itemID = static_cast<UINT>(i);
    dis.itemAction = ODA_DRAWENTIRE;
    if (selected) dis.itemState |= ODS_SELECTED;
    if (focus) dis.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(hwnd)) dis.itemState |= ODS_DISABLED;
    dis.hwndItem = itemWindow(hwnd);
    dis.hDC = hdc;
    dis.rcItem = itemRect(hwnd, s, i);
    dis.itemData = valid(s, i) ? s->items[static_cast<size_t>(i)].data : 0;
    SendMessageA(itemOwner(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

bool isSelected(HWND hwnd, const ListState* s, int i) {
    if (!valid(s, i)) return false;
    return multiSel(hwnd) ? s->items[static_cast<size_t>(i)].selected : i == s->cur;
}

// Draws the background and then the rows from top downwards. The fill covers the whole client
// area, which is why WM_ERASEBKGND can be answered without drawing.
void paint(HWND hwnd, HDC hdc) {
    ListState* s = StateOf<ListState>(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH bg = ControlColor(hwnd, hdc, WM_CTLCOLORLISTBOX);
    COLORREF text = GetTextColor(hdc);
    FillRect(hdc, &client, bg);
    HGDIOBJ oldFont = SelectObject(hdc, s->font ? s->font : DefaultFont());
    SetBkMode(hdc, TRANSPARENT);
    bool focused = GetFocus() == hwnd;
    bool enabled = IsWindowEnabled(hwnd);
    // One row more than fits whole, so that a partly visible last row is drawn too.
    int n = visibleCount(hwnd, s) + 1;
    for (int i = s->top; i < count(s) && i < s->top + n; ++i) {
        bool sel = isSelected(hwnd, s, i);
        bool focus = focused && i == s->cur;
        if (ownerDraw(hwnd)) {
            drawOwnerItem(hwnd, hdc, s, i, sel, focus);
            continue;
        }
        RECT r = itemRect(hwnd, s, i);
        if (sel) Fill(hdc, r, COLOR_HIGHLIGHT);
        SetTextColor(hdc, !enabled ? GetSysColor(COLOR_GRAYTEXT)
                          : sel    ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                   : text);
        RECT tr = r;
        tr.left += 2;
        UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        if (styleOf(hwnd) & LBS_USETABSTOPS) fmt |= DT_EXPANDTABS;
        DrawTextA(hdc, s->items[static_cast<size_t>(i)].text.c_str(), -1, &tr, fmt);
        if (focus) DrawFocusRect(hdc, &r);
    }
    if (focused && count(s) == 0 && !inCombo(hwnd)) {
        RECT r = itemRect(hwnd, s, 0);
        DrawFocusRect(hdc, &r);
    }
    SelectObject(hdc, oldFont);
}

// ---- Items -----------------------------------------------------------------------------------

int compareItems(HWND hwnd, const Item& a, const Item& b, int ia, int ib) {
    // The sign gives the order, as with strcasecmp. Without strings the owner decides through
    // WM_COMPAREITEM, which answers by the same convention; the indices go along so that it can
    // tell which items are meant.
    if (hasStrings(hwnd)) return strcasecmp(a.text.c_str(), b.text.c_str());
    COMPAREITEMSTRUCT cis{};
    cis.CtlType = itemCtlType(hwnd);
    cis.CtlID = itemCtlId(hwnd);
    cis.hwndItem = itemWindow(hwnd);
    cis.itemID1 = static_cast<UINT>(ia);
    cis.itemData1 = a.data;
    cis.itemID2 = static_cast<UINT>(ib);
    cis.itemData2 = b.data;
    return static_cast<int>(
        SendMessageA(itemOwner(hwnd), WM_COMPAREITEM, cis.CtlID, reinterpret_cast<LPARAM>(&cis)));
}

Item makeItem(HWND hwnd, LPARAM lParam) {
    Item it;
    if (hasStrings(hwnd)) {
        const char* t = reinterpret_cast<const char*>(lParam);
        it.text = t ? t : "";
    } else {
        it.data = static_cast<ULONG_PTR>(lParam);
    }
    return it;
}

// Index -1, or one beyond the end, appends, and the real position is returned. cur and anchor are
// shifted to stay with their items: with cur at 3, an insertion at 1 makes it 4. A cur of -1 is
// below the insertion point and stays -1.
int insertAt(HWND hwnd, ListState* s, int at, Item it) {
    at = (at < 0 || at > count(s)) ? count(s) : at;
    s->items.insert(s->items.begin() + at, std::move(it));
    if (s->cur >= at) ++s->cur;
    if (s->anchor >= at) ++s->anchor;
    changed(hwnd, s);
    return at;
}

int addString(HWND hwnd, ListState* s, LPARAM lParam) {
    Item it = makeItem(hwnd, lParam);
    int at = count(s);
    if (styleOf(hwnd) & LBS_SORT) {
        at = 0;
        // Linear search for the first item that sorts after the new one; the <= puts it behind its
        // equals. Adding "b" to "a", "B", "c" passes the first two and stops at index 2. The new
        // item is not in the list yet, so it has index -1 in the comparison.
        while (at < count(s) &&
               compareItems(hwnd, s->items[static_cast<size_t>(at)], it, at, -1) <= 0)
            ++at;
    }
    return insertAt(hwnd, s, at, std::move(it));
}

// Lets the owner free what data refers to. It has to run while the item is still in the list,
// because the message carries its index and data. A list that is not owner-drawn sends it just for
// items with nonzero data.
void sendDeleteItem(HWND hwnd, ListState* s, int i) {
    if (!ownerDraw(hwnd) && !s->items[static_cast<size_t>(i)].data) return;
    DELETEITEMSTRUCT dis{};
    dis.CtlType = itemCtlType(hwnd);
    dis.CtlID = itemCtlId(hwnd);
    dis.itemID = static_cast<UINT>(i);
    dis.hwndItem = itemWindow(hwnd);
    dis.itemData = s->items[static_cast<size_t>(i)].data;
    HWND owner = itemOwner(hwnd);
    if (owner) SendMessageA(owner, WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

LRESULT deleteString(HWND hwnd, ListState* s, int i) {
    if (!valid(s, i)) return LB_ERR;
    sendDeleteItem(hwnd, s, i);
    // The owner has run code in between and may have destroyed the window or removed items, so the
    // window is checked first and then the index.
    if (!IsWindow(hwnd) || !valid(s, i)) return LB_ERR;
    s->items.erase(s->items.begin() + i);
    if (s->cur == i)
        s->cur = -1;
    else if (s->cur > i)
        --s->cur;
    if (s->anchor >= i) s->anchor = std::max(-1, s->anchor - 1);
    changed(hwnd, s);
    return count(s);
}

void resetContent(HWND hwnd, ListState* s) {
    for (int i = count(s) - 1; i >= 0 && IsWindow(hwnd); --i) sendDeleteItem(hwnd, s, i);
    s->items.clear();
    s->cur = s->anchor = -1;
    s->top = 0;
    changed(hwnd, s);
}

// Searches a ring that begins after start and ends with start itself, so the same item can be
// found again when nothing else matches. With 5 items and start 3 the order is 4, 0, 1, 2, 3; a
// start of -1 or out of range begins at 0. Text is compared without regard to case.
int findString(HWND hwnd, const ListState* s, int start, const char* text, bool exact) {
    int n = count(s);
    if (n == 0 || !text) return LB_ERR;
    size_t len = std::strlen(text);
    int from = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        int i = (from + k) % n;
        const Item& it = s->items[static_cast<size_t>(i)];
        if (!hasStrings(hwnd)) {
            if (it.data == reinterpret_cast<ULONG_PTR>(text)) return i;
            continue;
        }
        bool hit = exact ? strcasecmp(it.text.c_str(), text) == 0
                         : strncasecmp(it.text.c_str(), text, len) == 0;
        if (hit) return i;
    }
    return LB_ERR;
}

LRESULT getText(HWND hwnd, const ListState* s, int i, LPARAM lParam) {
    if (!valid(s, i)) return LB_ERR;
    const Item& it = s->items[static_cast<size_t>(i)];
    if (!hasStrings(hwnd)) {
        if (lParam) std::memcpy(reinterpret_cast<void*>(lParam), &it.data, sizeof(it.data));
        return sizeof(it.data);
    }
    if (lParam) std::memcpy(reinterpret_cast<char*>(lParam), it.text.c_str(), it.text.size() + 1);
    return static_cast<LRESULT>(it.text.size());
}

// ---- Selection
// -----------------------------------------------------------------------------------

// Makes i the current item; in single selection also the selected one.
// True when the selection changed.
bool setCurrent(HWND hwnd, ListState* s, int i, bool scroll = true) {
    // An index of -1 is accepted and clears the current item. No notification is sent from here,
    // so a selection set by a program's message stays silent, while choose and mouseMove report
    // theirs.
    if (i != -1 && !valid(s, i)) return false;
    bool moved = s->cur != i;
    s->cur = i;
    if (scroll) ensureVisible(hwnd, s, i);
    changed(hwnd, s);
    return moved;
}

// Takes the ends in either order and cuts them to the list. Callers pass count - 1 as the end
// without testing for an empty list: 0 and -1 are then swapped to -1 and 0, and the test against
// count ends the loop before it starts.
void selectRange(ListState* s, int a, int b, bool on) {
    if (a > b) std::swap(a, b);
    for (int i = std::max(0, a); i <= b && i < count(s); ++i)
        s->items[static_cast<size_t>(i)].selected = on;
}

// A click or key on item i, with the selection rules of the style.
void choose(HWND hwnd, ListState* s, int i, bool shift, bool ctrl, bool toggle) {
    if (!valid(s, i)) return;
    DWORD st = styleOf(hwnd);
    if (st & LBS_NOSEL) return;
    bool before = false;
    std::vector<bool> old;
    for (auto& it : s->items) old.push_back(it.selected);
    int oldCur = s->cur;
    if (st & LBS_EXTENDEDSEL) {
        // Shift selects from the anchor to i and leaves the anchor alone, so the range can be
        // reshaped: with the anchor at 2, Shift on 5 gives 2 to 5, then Shift on 1 gives 1 to 2.
        // Ctrl held as well keeps what was selected before. Without an anchor, Shift has no
        // effect.
        if (shift && s->anchor >= 0) {
            if (!ctrl) selectRange(s, 0, count(s) - 1, false);
            selectRange(s, s->anchor, i, true);
        } else if (ctrl) {
            s->items[static_cast<size_t>(i)].selected = !s->items[static_cast<size_t>(i)].selected;
            s->anchor = i;
        } else {
            selectRange(s, 0, count(s) - 1, false);
            s->items[static_cast<size_t>(i)].selected = true;
            s->anchor = i;
        }
    } else if (st & LBS_MULTIPLESEL) {
        if (toggle)
            s->items[static_cast<size_t>(i)].selected = !s->items[static_cast<size_t>(i)].selected;
    }
    setCurrent(hwnd, s, i);
    for (size_t k = 0; k < s->items.size(); ++k) before = before || old[k] != s->items[k].selected;
    // In multiple selection a moved caret alone is not a selection change; in single selection the
    // move of cur is the change.
    if (before || (!multiSel(hwnd) && oldCur != i)) notify(hwnd, LBN_SELCHANGE);
}

LRESULT setSel(HWND hwnd, ListState* s, bool on, int i) {
    if (!multiSel(hwnd)) return LB_ERR;
    if (i == -1)
        selectRange(s, 0, count(s) - 1, on);
    else if (valid(s, i))
        s->items[static_cast<size_t>(i)].selected = on;
    else
        return LB_ERR;
    changed(hwnd, s);
    return 0;
}

LRESULT getSelItems(ListState* s, int max, int* out) {
    int n = 0;
    for (int i = 0; i < count(s) && n < max; ++i)
        if (s->items[static_cast<size_t>(i)].selected) out[n++] = i;
    return n;
}

// ---- Input
// -------------------------------------------------------------------------------------------

void mouseDown(HWND hwnd, ListState* s, LPARAM lParam, bool dbl) {
    if (!inCombo(hwnd) && GetFocus() != hwnd) SetFocus(hwnd);
    // SetFocus runs focus handlers, which may destroy this window and s with it.
    if (!IsWindow(hwnd)) return;
    int y = static_cast<SHORT>(HIWORD(lParam));
    int i = itemAt(s, y);
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0,
         ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (valid(s, i)) choose(hwnd, s, i, shift, ctrl, true);
    if (dbl) {
        notify(hwnd, LBN_DBLCLK);
        return;
    }
    // Capture keeps mouse moves coming when the pointer leaves the window, which mouseMove needs
    // to scroll. A press below the last item starts tracking as well, so the drag can go on to a
    // real one.
    s->tracking = true;
    SetCapture(hwnd);
}

void mouseMove(HWND hwnd, ListState* s, LPARAM lParam) {
    if (!s->tracking || multiSel(hwnd) || count(s) == 0) return;
    int y = static_cast<SHORT>(HIWORD(lParam));
    int n = visibleCount(hwnd, s);
    // Outside the window one mouse move scrolls one row. The clamped y then picks the first or
    // last visible row: with 7 rows of 13, y = 120 is cut to 90, and 90 / 13 gives row 6 below
    // top.
    if (y < 0 && s->top > 0) --s->top;
    if (y >= n * s->itemHeight && s->top + n < count(s)) ++s->top;
    int i = std::clamp(itemAt(s, std::clamp(y, 0, n * s->itemHeight - 1)), 0, count(s) - 1);
    if (valid(s, i) && i != s->cur) {
        setCurrent(hwnd, s, i);
        notify(hwnd, LBN_SELCHANGE);
    }
}

void mouseUp(HWND hwnd, ListState* s) {
    if (!s->tracking) return;
    s->tracking = false;
    if (GetCapture() == hwnd) ReleaseCapture();
}

void keyDown(HWND hwnd, ListState* s, WPARAM key) {
    // The parent sees the key first: -2 means it has dealt with it, 0 or more names the item to
    // choose, and -1 leaves the key to the default handling below.
    if (styleOf(hwnd) & LBS_WANTKEYBOARDINPUT) {
        LRESULT r =
            SendMessageA(GetParent(hwnd), WM_VKEYTOITEM, MAKEWPARAM(key, std::max(0, s->cur)),
                         reinterpret_cast<LPARAM>(hwnd));
        if (r == -2) return;
        if (r >= 0) {
            choose(hwnd, s, static_cast<int>(r), false, false, false);
            return;
        }
    }
    int n = count(s);
    if (n == 0) return;
    int page = visibleCount(hwnd, s);
    int cur = s->cur < 0 ? 0 : s->cur;
    int to = cur;
    switch (key) {
        case VK_UP: to = s->cur < 0 ? 0 : cur - 1; break;
        case VK_DOWN: to = s->cur < 0 ? 0 : cur + 1; break;
        // Paging keeps one row of overlap: with 10 visible rows, Page Down moves from 0 to 9 and
        // then to 18. Steps beyond either end are cut back after the switch.
        case VK_PRIOR: to = cur - page + 1; break;
        case VK_NEXT: to = cur + page - 1; break;
        case VK_HOME: to = 0; break;
        case VK_END: to = n - 1; break;
        case VK_SPACE:
            if (styleOf(hwnd) & LBS_MULTIPLESEL) choose(hwnd, s, cur, false, false, true);
            return;
        default: return;
    }
    to = std::clamp(to, 0, n - 1);
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // With LBS_MULTIPLESEL the arrows move the caret alone, and Space toggles the item under it.
    // Otherwise the item moved to is selected, with Shift extending the range in extended
    // selection.
    if (styleOf(hwnd) & LBS_MULTIPLESEL) {
        setCurrent(hwnd, s, to);
        return;
    }
    choose(hwnd, s, to, shift, false, false);
}

void character(HWND hwnd, ListState* s, WPARAM ch) {
    if (!hasStrings(hwnd) || ch < 32) return;
    char prefix[2] = {static_cast<char>(ch), 0};
    // The search starts behind the current item, so typing the same letter repeatedly steps
    // through the items that begin with it and wraps around.
    int i = findString(hwnd, s, s->cur, prefix, false);
    if (i != LB_ERR) choose(hwnd, s, i, false, false, false);
}

void vscroll(HWND hwnd, ListState* s, WPARAM wParam) {
    int page = visibleCount(hwnd, s);
    switch (LOWORD(wParam)) {
        case SB_LINEUP: --s->top; break;
        case SB_LINEDOWN: ++s->top; break;
        case SB_PAGEUP: s->top -= page; break;
        case SB_PAGEDOWN: s->top += page; break;
        case SB_TOP: s->top = 0; break;
        case SB_BOTTOM: s->top = count(s); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: s->top = static_cast<SHORT>(HIWORD(wParam)); break;
        default: return;
    }
    changed(hwnd, s);
}

LRESULT create(HWND hwnd, ListState* s) {
    s->wantsScrollBar = (styleOf(hwnd) & WS_VSCROLL) != 0;
    s->itemHeight = FontCell(s->font).cy;
    if (ownerDraw(hwnd)) {
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = itemCtlType(hwnd);
        mis.CtlID = itemCtlId(hwnd);
        RECT c;
        GetClientRect(hwnd, &c);
        mis.itemWidth = static_cast<UINT>(c.right);
        // The font's height is the starting value, so an owner that leaves the structure untouched
        // gets ordinary rows. The answer counts for the whole list, and 0 is refused because the
        // height is a divisor.
        mis.itemHeight = static_cast<UINT>(s->itemHeight);
        if (HWND owner = itemOwner(hwnd))
            SendMessageA(owner, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        if (mis.itemHeight > 0) s->itemHeight = static_cast<int>(mis.itemHeight);
    }
    // A list shows whole items only: its height is cut to a multiple of one.
    if (!(styleOf(hwnd) & LBS_NOINTEGRALHEIGHT) && !inCombo(hwnd)) {
        RECT c, w;
        GetClientRect(hwnd, &c);
        GetWindowRect(hwnd, &w);
        // A client height of 100 with items of 13 leaves 100 % 13 = 9, so the window loses 9
        // pixels and shows 7 whole rows. A window lower than one item is left alone; cutting it
        // would leave no height at all.
        int extra = c.bottom % s->itemHeight;
        if (extra && c.bottom > s->itemHeight)
            SetWindowPos(hwnd, nullptr, 0, 0, w.right - w.left, w.bottom - w.top - extra,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    updateScrollBar(hwnd, s);
    return 0;
}

LRESULT selectionMessage(HWND hwnd, ListState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    int i = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (msg) {
        case LB_SETCURSEL:
            if (multiSel(hwnd)) return LB_ERR;
            setCurrent(hwnd, s, valid(s, i) ? i : -1);
            return valid(s, i) ? i : LB_ERR;
        case LB_GETCURSEL: return multiSel(hwnd) ? s->cur : (valid(s, s->cur) ? s->cur : LB_ERR);
        case LB_GETSEL:
            return valid(s, static_cast<int>(lParam))
                       ? (isSelected(hwnd, s, static_cast<int>(lParam)) ? 1 : 0)
                       : LB_ERR;
        case LB_SETSEL: return setSel(hwnd, s, wParam != 0, static_cast<int>(lParam));
        case LB_GETSELCOUNT: {
            if (!multiSel(hwnd)) return LB_ERR;
            int n = 0;
            for (auto& it : s->items) n += it.selected ? 1 : 0;
            return n;
        }
        case LB_GETSELITEMS:
            if (!multiSel(hwnd) || !lParam) return LB_ERR;
            return getSelItems(s, i, reinterpret_cast<int*>(lParam));
        case LB_SELITEMRANGE:
        case LB_SELITEMRANGEEX:
            if (!multiSel(hwnd)) return LB_ERR;
            // The two messages pack their arguments differently. The EX form has no on/off value;
            // the order of the ends tells it: 2 and 5 select items 2 to 5, while 5 and 2 deselect
            // them.
            if (msg == LB_SELITEMRANGE)
                selectRange(s, LOWORD(lParam), HIWORD(lParam), wParam != 0);
            else
                selectRange(s, i, static_cast<int>(lParam), i <= static_cast<int>(lParam));
            changed(hwnd, s);
            return 0;
        case LB_SELECTSTRING: {
            int found = findString(hwnd, s, i, reinterpret_cast<const char*>(lParam), false);
            if (found == LB_ERR) return LB_ERR;
            if (multiSel(hwnd)) {
                s->items[static_cast<size_t>(found)].selected = true;
                setCurrent(hwnd, s, found);
            } else {
                setCurrent(hwnd, s, found);
            }
            return found;
        }
        case LB_SETCARETINDEX:
            if (!valid(s, i)) return LB_ERR;
            setCurrent(hwnd, s, i, lParam == 0);
            return 0;
        case LB_GETCARETINDEX: return s->cur;
        case LB_SETANCHORINDEX: s->anchor = valid(s, i) ? i : -1; return 0;
        case LB_GETANCHORINDEX: return s->anchor;
        // End of the chain listProc, listMessage, selectionMessage: what none of them handles,
        // WM_NCCREATE included, gets its default processing here.
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

LRESULT listMessage(HWND hwnd, ListState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    int i = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (msg) {
        case LB_ADDSTRING: return addString(hwnd, s, lParam);
        case LB_INSERTSTRING: return insertAt(hwnd, s, i, makeItem(hwnd, lParam));
        case LB_DELETESTRING: return deleteString(hwnd, s, i);
        case LB_RESETCONTENT: resetContent(hwnd, s); return 0;
        case LB_GETCOUNT: return count(s);
        case LB_GETTEXT: return getText(hwnd, s, i, lParam);
        case LB_GETTEXTLEN:
            if (!valid(s, i)) return LB_ERR;
            return hasStrings(hwnd)
                       ? static_cast<LRESULT>(s->items[static_cast<size_t>(i)].text.size())
                       : static_cast<LRESULT>(sizeof(ULONG_PTR));
        case LB_FINDSTRING:
            return findString(hwnd, s, i, reinterpret_cast<const char*>(lParam), false);
        case LB_FINDSTRINGEXACT:
            return findString(hwnd, s, i, reinterpret_cast<const char*>(lParam), true);
        case LB_GETITEMDATA:
            return valid(s, i) ? static_cast<LRESULT>(s->items[static_cast<size_t>(i)].data)
                               : LB_ERR;
        case LB_SETITEMDATA:
            if (!valid(s, i)) return LB_ERR;
            s->items[static_cast<size_t>(i)].data = static_cast<ULONG_PTR>(lParam);
            return 0;
        case LB_GETTOPINDEX: return s->top;
        case LB_SETTOPINDEX:
            if (i != 0 && !valid(s, i)) return LB_ERR;
            s->top = i;
            changed(hwnd, s);
            return 0;
        case LB_GETITEMHEIGHT: return s->itemHeight;
        case LB_SETITEMHEIGHT:
            if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return LB_ERR;
            s->itemHeight = LOWORD(lParam);
            changed(hwnd, s);
            return 0;
        case LB_GETITEMRECT:
            if (!lParam || (!valid(s, i) && !(i == 0 && count(s) == 0))) return LB_ERR;
            *reinterpret_cast<RECT*>(lParam) = itemRect(hwnd, s, i);
            return 1;
        case LB_ITEMFROMPOINT: {
            int y = static_cast<SHORT>(HIWORD(lParam)), x = static_cast<SHORT>(LOWORD(lParam));
            RECT c;
            GetClientRect(hwnd, &c);
            int at = itemAt(s, y);
            // The high word of the result tells whether the point missed, while the low word still
            // names the nearest item: below the last row of a list of 4 that is 3, with the flag
            // set. An empty list gives 0 and 1.
            bool outside = !valid(s, at) || x < 0 || x >= c.right || y < 0 || y >= c.bottom;
            at = std::clamp(at, 0, std::max(0, count(s) - 1));
            return MAKELRESULT(static_cast<WORD>(at), outside ? 1 : 0);
        }
        case LB_SETTABSTOPS:
        case LB_SETHORIZONTALEXTENT:
        case LB_SETCOLUMNWIDTH: return TRUE;
        case LB_GETHORIZONTALEXTENT: return 0;
        case LB_INITSTORAGE: return count(s) + i;
        case LB_SETCOUNT:
        case LB_DIR:
        case LB_ADDFILE: return LB_ERR;  // no file listing: the file chooser fills its lists
        default: return selectionMessage(hwnd, s, msg, wParam, lParam);
    }
}

LRESULT listProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The state has to exist before the handlers below can use it, and the combo box is stored
    // before WM_CREATE, when create() may already send WM_MEASUREITEM to the item owner.
    if (msg == WM_NCCREATE) {
        AttachState<ListState>(hwnd);
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        // The list of a combo box gets its combo box as the creation parameter.
        if (cs && (cs->style & LBS_COMBOBOX) && cs->lpCreateParams)
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    ListState* s = StateOf<ListState>(hwnd);
    if (!s) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE: return create(hwnd, s);
        // Items are released here and not in WM_NCDESTROY, as the owner's WM_DELETEITEM needs a
        // list window and state that still exist.
        case WM_DESTROY: resetContent(hwnd, s); return 0;
        case WM_NCDESTROY: DetachState<ListState>(hwnd); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: return PaintWith(hwnd, paint);
        case WM_SIZE: changed(hwnd, s); return 0;
        case WM_SETREDRAW:
            s->redraw = wParam != 0;
            if (s->redraw) changed(hwnd, s);
            return 0;
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wParam);
            if (!ownerDraw(hwnd)) s->itemHeight = FontCell(s->font).cy;
            if (lParam) changed(hwnd, s);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_MOUSEACTIVATE:
            return inCombo(hwnd) ? MA_NOACTIVATE : DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(hwnd, nullptr, TRUE);
            if (msg == WM_KILLFOCUS) mouseUp(hwnd, s);
            notify(hwnd, msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
            return 0;
        case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
        case WM_LBUTTONDOWN: mouseDown(hwnd, s, lParam, false); return 0;
        case WM_LBUTTONDBLCLK: mouseDown(hwnd, s, lParam, true); return 0;
        case WM_MOUSEMOVE: mouseMove(hwnd, s, lParam); return 0;
        case WM_LBUTTONUP: mouseUp(hwnd, s); return 0;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lParam) != hwnd) s->tracking = false;
            return 0;
        case WM_KEYDOWN: keyDown(hwnd, s, wParam); return 0;
        case WM_CHAR: character(hwnd, s, wParam); return 0;
        case WM_VSCROLL: vscroll(hwnd, s, wParam); return 0;
        case WM_MOUSEWHEEL:
            // A wheel step of 120 scrolls three rows, positive meaning up. Multiplying before
            // dividing keeps finer steps: a delta of 40 gives 3 * 40 / 120 = 1 row, where 40 / 120
            // alone would be 0.
            s->top -= 3 * static_cast<SHORT>(HIWORD(wParam)) / 120;
            changed(hwnd, s);
            return 0;
        default: return listMessage(hwnd, s, msg, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return listProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ComboListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return listProc(hwnd, msg, wParam, lParam);
}

}  // namespace plat::ctl
