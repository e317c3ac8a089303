/*
 * Draws and runs a row of page tabs as a window class that leaves the choice of tab to its parent.
 * A click or an arrow key records the wanted index and sends the parent WM_COMMAND with kAsk; the
 * parent reads it with TabsAsked and, if it agrees, calls TabsSelect, which moves the selection
 * and repaints. Each window's state is a heap object in GWLP_USERDATA that lives from WM_NCCREATE
 * to WM_NCDESTROY. Painting and hit testing share one calculation of the tab rectangles, so a
 * click meets the tab that was drawn.
 */
#include "tabs.h"

#include <algorithm>

#include "user/wm.h"

namespace plat::commctrl {
namespace {

struct Tabs {
    std::vector<std::string> titles;
    int sel = 0;
    // The index last asked for, -1 before the first request. It is not cleared afterwards, so it
    // means something only while kAsk is being handled.
    int asked = -1;
    bool focus = false;
    // Borrowed from whoever sent WM_SETFONT and not deleted here; null stands for
    // DEFAULT_GUI_FONT.
    HFONT font = nullptr;
};

// Null before WM_NCCREATE and after WM_NCDESTROY. The cast is unchecked, so the handle must be of
// this window class.
Tabs* stateOf(HWND hwnd) {
    return reinterpret_cast<Tabs*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

constexpr int kRaise = 2;  // the chosen tab stands this much higher and wider

int textHeight(HWND hwnd, Tabs& t) {
    HDC hdc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(hdc, t.font ? t.font : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
    return tm.tmHeight;
}

// The tabs' rectangles, unraised, left to right.
std::vector<RECT> tabRects(HWND hwnd, HDC hdc, Tabs& t) {
    // The widths are measured with the font selected in hdc, so callers must select the tabs' font
    // first.
    RECT c;
    GetClientRect(hwnd, &c);
    std::vector<RECT> out;
    // Leaves room for the first tab to grow to the left when it is chosen.
    int x = kRaise;
    int bottom = c.bottom - 2;  // the frame's top edge lies below the tabs
    for (const std::string& title : t.titles) {
        SIZE sz{};
        GetTextExtentPoint32A(hdc, title.c_str(), static_cast<int>(title.size()), &sz);
        // 6 pixels on each side of the text and at least 40 in all: a text of 60 gives 72, one of
        // 20 gives 40.
        int w = std::max<int>(sz.cx + 12, 40);
        out.push_back(RECT{x, kRaise, x + w, bottom});
        x += w;
    }
    return out;
}

void drawTab(HDC hdc, RECT r, const std::string& title, bool chosen, bool focus) {
    if (chosen) {
        // The chosen tab overlaps its neighbours and the frame's edge: {2, 2, 74, 20} becomes {0,
        // 0, 76, 21}.
        InflateRect(&r, kRaise, 0);
        r.top -= kRaise;
        r.bottom += 1;
    }
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DHILIGHT));
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
    HGDIOBJ old = SelectObject(hdc, light);
    // Left side and top, with a cut corner; the right side in two shades.
    MoveToEx(hdc, r.left, r.bottom - 1, nullptr);
    LineTo(hdc, r.left, r.top + 2);
    LineTo(hdc, r.left + 2, r.top);
    LineTo(hdc, r.right - 2, r.top);
    SelectObject(hdc, dark);
    LineTo(hdc, r.right - 1, r.top + 1);
    LineTo(hdc, r.right - 1, r.bottom);
    SelectObject(hdc, shadow);
    MoveToEx(hdc, r.right - 2, r.top + 1, nullptr);
    LineTo(hdc, r.right - 2, r.bottom);
    // The old pen goes back first, since a pen must not be deleted while it is selected.
    SelectObject(hdc, old);
    DeleteObject(light);
    DeleteObject(shadow);
    DeleteObject(dark);
    RECT text = r;
    text.top += chosen ? 1 : 2;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    DrawTextA(hdc, title.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (chosen && focus) {
        RECT f = text;
        InflateRect(&f, -3, -3);
        f.top += 1;
        DrawFocusRect(hdc, &f);
    }
}

void paint(HWND hwnd, Tabs& t) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    // The whole area is filled here because WM_ERASEBKGND is answered without erasing, which
    // avoids flicker.
    FillRect(hdc, &c, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldFont = SelectObject(hdc, t.font ? t.font : GetStockObject(DEFAULT_GUI_FONT));
    std::vector<RECT> rects = tabRects(hwnd, hdc, t);
    // The top of the frame: its edge runs on below, out of this window.
    RECT frame{0, c.bottom - 2, c.right, c.bottom + 8};
    DrawEdge(hdc, &frame, EDGE_RAISED, BF_RECT);
    // The chosen tab is left for last, so that its raised sides cover the neighbours.
    for (size_t i = 0; i < rects.size(); ++i)
        if (static_cast<int>(i) != t.sel) drawTab(hdc, rects[i], t.titles[i], false, false);
    if (t.sel >= 0 && t.sel < static_cast<int>(rects.size())) {
        RECT r = rects[static_cast<size_t>(t.sel)];
        // Opens the frame's edge between the sides of the chosen tab, so that tab and page look
        // like one surface. For a tab from 74 to 134, raised to 72 to 136, the gap runs from 73 to
        // 134.
        RECT gap{r.left - kRaise + 1, c.bottom - 2, r.right + kRaise - 2, c.bottom};
        FillRect(hdc, &gap, GetSysColorBrush(COLOR_BTNFACE));
        drawTab(hdc, r, t.titles[static_cast<size_t>(t.sel)], true, t.focus);
    }
    SelectObject(hdc, oldFont);
    EndPaint(hwnd, &ps);
}

void ask(HWND hwnd, Tabs& t, int index) {
    // The range test also stops the arrow keys at the first and last tab, without wrapping round.
    if (index < 0 || index >= static_cast<int>(t.titles.size()) || index == t.sel) return;
    // Set before the message is sent, because the parent calls TabsAsked while handling it.
    t.asked = index;
    SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), kAsk),
                 reinterpret_cast<LPARAM>(hwnd));
}

int tabAt(HWND hwnd, Tabs& t, POINT p) {
    HDC hdc = GetDC(hwnd);
    // The same font as in paint, or the rectangles would not match the tabs on the screen.
    HGDIOBJ old = SelectObject(hdc, t.font ? t.font : GetStockObject(DEFAULT_GUI_FONT));
    std::vector<RECT> rects = tabRects(hwnd, hdc, t);
    SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
    for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], p)) return static_cast<int>(i);
    return -1;
}

LRESULT CALLBACK TabsProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Tabs* t = stateOf(hwnd);
    switch (msg) {
        case WM_NCCREATE:
            // Goes on to DefWindowProcA, whose nonzero answer lets the creation continue.
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new Tabs));
            break;
        case WM_NCDESTROY:
            delete t;
            // Cleared so that a message arriving later finds no state and gets the default
            // handling.
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            break;
        default:
            if (!t) break;
            switch (msg) {
                case WM_SETFONT:
                    t->font = reinterpret_cast<HFONT>(wParam);
                    if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
                    return 0;
                case WM_GETFONT: return reinterpret_cast<LRESULT>(t->font);
                case WM_ERASEBKGND: return 1;
                case WM_PAINT: paint(hwnd, *t); return 0;
                // Without this the dialog's keyboard handling would use the arrow keys to move
                // between controls.
                case WM_GETDLGCODE: return 0x0001;  // DLGC_WANTARROWS
                case WM_SETFOCUS:
                case WM_KILLFOCUS:
                    t->focus = msg == WM_SETFOCUS;
                    InvalidateRect(hwnd, nullptr, FALSE);
                    return 0;
                case WM_LBUTTONDOWN: {
                    // The casts to short keep the sign of coordinates left of or above the window.
                    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                    int i = tabAt(hwnd, *t, p);
                    if (i < 0) return 0;
                    // A click on the tab already chosen also takes the focus, though ask then does
                    // nothing.
                    SetFocus(hwnd);
                    ask(hwnd, *t, i);
                    return 0;
                }
                case WM_KEYDOWN:
                    if (wParam == VK_LEFT) ask(hwnd, *t, t->sel - 1);
                    if (wParam == VK_RIGHT) ask(hwnd, *t, t->sel + 1);
                    return 0;
                default: break;
            }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void registerTabs() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = TabsProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kTabsClass;
    wm::RegisterBuiltinClass(wc);
}

// Its initialisation at program start hands over registerTabs; no other call is needed to register
// the class.
const bool gRegistered = wm::AddClassRegistrar(&registerTabs);

}  // namespace

void TabsSet(HWND tabs, const std::vector<std::string>& titles) {
    if (Tabs* t = stateOf(tabs)) {
        // The selection is kept. If it lies past the end of a shorter list, paint draws no tab as
        // chosen.
        t->titles = titles;
        InvalidateRect(tabs, nullptr, FALSE);
    }
}

void TabsSelect(HWND tabs, int index) {
    if (Tabs* t = stateOf(tabs)) {
        // Sends no kAsk, so the parent can call this while handling one without starting another
        // change.
        t->sel = index;
        InvalidateRect(tabs, nullptr, FALSE);
    }
}

int TabsSelection(HWND tabs) {
    Tabs* t = stateOf(tabs);
    return t ? t->sel : -1;
}

int TabsAsked(HWND tabs) {
    Tabs* t = stateOf(tabs);
    return t ? t->asked : -1;
}

int TabsHeight(HWND tabs) {
    Tabs* t = stateOf(tabs);
    // Depends on the font, so set that first. A text height of 13 gives 13 + 8 + 2 = 23; the
    // frame's edge is not included, and the caller adds its 2 pixels.
    return t ? textHeight(tabs, *t) + 8 + kRaise : 0;
}

}  // namespace plat::commctrl
