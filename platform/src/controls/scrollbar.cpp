// Scroll bars: the "SCROLLBAR" control (horizontal, vertical, size box with
// its grip), the scroll bars of WS_HSCROLL / WS_VSCROLL windows, the calls
// that set and read them, and the tracking loop that turns a press into
// WM_HSCROLL / WM_VSCROLL codes (arrows and page areas repeat while held:
// the loop polls the button and the tick count; the thumb sends
// SB_THUMBTRACK while dragged and SB_THUMBPOSITION where it is let go).
#include <algorithm>
#include <unordered_map>

#include "controls.h"
#include "core/clock.h"
#include "core/runtime.h"
#include "user/wm.h"

namespace plat::ctl {
namespace {

// Keeps the position data of scroll bars, lays bars out, draws them and runs the mouse loop for
// them. A control's state hangs on its window, while a window's own two bars share an entry in a
// map keyed by handle; stateFor hides that difference. The layout from geometry serves both
// drawing and hit testing, so what is drawn and what is hit agree. A press goes through runTrack,
// which blocks until the button is up and reports codes to the window concerned. Tracking does not
// change the stored position: the program must set it in answer to the codes.
constexpr int kMinThumb = 8;
// A held arrow sends its code at 0 ms, again at about 400 ms, then at about 450, 500 and so on.
constexpr DWORD kFirstRepeatMs = 400;
constexpr DWORD kRepeatMs = 50;

// ---- State -------------------------------------------------------------------------------

struct WindowBars {
    ScrollState h, v;
};

// The map is built on the first call, so it does not depend on the order in which static objects
// are initialised.
std::unordered_map<HWND, WindowBars>& windowBars() {
    static std::unordered_map<HWND, WindowBars> bars;
    return bars;
}

void clearWindowBars() {
    windowBars().clear();
}

// The state of a window's own bar, made on first use (range 0..100, as
// Win32 starts them). Entries of windows that are gone are dropped.
ScrollState* windowBar(HWND hwnd, int bar) {
    if (!IsWindow(hwnd)) return nullptr;
    auto& all = windowBars();
    if (all.find(hwnd) == all.end()) {
        runtime::AtShutdown(clearWindowBars);
        // Dead windows are swept out when a new window is added, not on each lookup. erase returns
        // the next iterator, which keeps the walk valid.
        for (auto it = all.begin(); it != all.end();)
            it = IsWindow(it->first) ? std::next(it) : all.erase(it);
    }
    // The pointer handed out stays good when other windows are added, since an unordered_map does
    // not move its elements. It dies when the entry is erased, so fetch it again after anything
    // that may run the program's code.
    WindowBars& wb = all[hwnd];
    return bar == SB_VERT ? &wb.v : &wb.h;
}

ScrollState* controlState(HWND hwnd) {
    return StateOf<ScrollState>(hwnd);
}

ScrollState* stateFor(HWND hwnd, int bar) {
    // The class is checked before the attached state is read as a ScrollState; a window of another
    // class gives null.
    if (bar == SB_CTL) return IsClass(hwnd, "ScrollBar") ? controlState(hwnd) : nullptr;
    return windowBar(hwnd, bar);
}

// The highest position that still fills the last page. With 0..100 and a page of 10 it is 100 - 10
// + 1 = 91, showing 91 to 100. A page longer than the range gives min.
int maxPos(const ScrollState& s) {
    if (s.page == 0) return s.max;
    return std::max(s.min, s.max - static_cast<int>(s.page) + 1);
}

void clampPos(ScrollState& s) {
    // std::clamp needs its low bound not above its high one. That holds while max >= min, which
    // the code that sets a range enforces.
    s.pos = std::clamp(s.pos, s.min, maxPos(s));
}

// Whether there is anything to scroll: a range longer than the page.
bool scrollable(const ScrollState& s) {
    // The range 0..100 has 101 units, so a page of 100 can still scroll by one, while a page of
    // 101 shows all of it and cannot.
    return s.max > s.min && (s.page == 0 || s.page <= static_cast<UINT>(s.max - s.min));
}

// ---- Geometry --------------------------------------------------------------------------------

enum Part { None, ArrowUp, ArrowDown, PageUp, PageDown, Thumb };

// The rectangles use the same coordinates as the bar passed in: screen for hit tests, window or
// client for drawing. The thumb rectangle is meaningful only while hasThumb is set.
struct Geometry {
    RECT bar{};
    bool vert = true;
    RECT up{}, down{}, shaft{}, thumb{};
    bool hasThumb = false;
    // Distances along the bar's long side, counted from its top or left end, not coordinates.
    int shaftStart = 0, shaftLen = 0, thumbLen = 0;
};

// Turns two distances along the bar into a rectangle over its full thickness, so the layout code
// needs no separate cases for the two directions.
RECT span(const RECT& bar, bool vert, int from, int to) {
    return vert ? RECT{bar.left, bar.top + from, bar.right, bar.top + to}
                : RECT{bar.left + from, bar.top, bar.left + to, bar.bottom};
}

// Spreads the positions min..maxPos over the free travel. With a shaft of 168 starting at 16, a
// thumb of 17 and positions 0..91, position 45 lands at 16 + 75 = 91, and position 91 at 16 + 151
// = 167, with the thumb touching the lower arrow at 184.
int thumbStartFor(const Geometry& g, const ScrollState& s, int pos) {
    int range = maxPos(s) - s.min;
    if (range <= 0) return g.shaftStart;
    return g.shaftStart + MulDiv(g.shaftLen - g.thumbLen, pos - s.min, range);
}

Geometry geometry(const RECT& bar, bool vert, const ScrollState& s, bool enabled) {
    Geometry g;
    g.bar = bar;
    g.vert = vert;
    int thick = vert ? bar.right - bar.left : bar.bottom - bar.top;
    int length = vert ? bar.bottom - bar.top : bar.right - bar.left;
    // On a bar too short for two square arrows they share the length: 20 long and 16 thick gives
    // two arrows of 10 and an empty shaft.
    int arrow = std::min(thick, length / 2);
    g.up = span(bar, vert, 0, arrow);
    g.down = span(bar, vert, length - arrow, length);
    g.shaftStart = arrow;
    g.shaftLen = length - 2 * arrow;
    g.shaft = span(bar, vert, arrow, length - arrow);
    bool arrowsOff = (s.disabledArrows & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH;
    // The arrows and shaft are already laid out, so a bar that cannot scroll still gets drawn,
    // just without a thumb. One disabled arrow alone does not take the thumb away.
    if (!enabled || !scrollable(s) || arrowsOff) return g;
    // The thumb is to the shaft as the page is to the range: a shaft of 168, page 10 and range
    // 0..100 give 168 * 10 / 101, rounded to 17. Without a page the thumb is as long as the bar is
    // thick.
    g.thumbLen = s.page ? std::max(kMinThumb,
                                   MulDiv(g.shaftLen, static_cast<int>(s.page), s.max - s.min + 1))
                        : std::min(thick, g.shaftLen);
    // The minimum length can make the thumb longer than a tiny shaft, so it is left out there.
    if (g.thumbLen > g.shaftLen || g.shaftLen < kMinThumb) return g;
    g.hasThumb = true;
    // During a drag the thumb follows the pointer even if the program has not moved the position
    // yet.
    int start = thumbStartFor(g, s, s.tracking ? s.trackPos : s.pos);
    g.thumb = span(bar, vert, start, start + g.thumbLen);
    return g;
}

// PtInRect leaves out the right and bottom edges, so a point on a border belongs to one part.
// Without a thumb the shaft counts as None, but the arrows are still reported, and the caller must
// check whether they may act.
Part partAt(const Geometry& g, POINT p) {
    if (PtInRect(&g.up, p)) return ArrowUp;
    if (PtInRect(&g.down, p)) return ArrowDown;
    if (!g.hasThumb || !PtInRect(&g.shaft, p)) return None;
    if (PtInRect(&g.thumb, p)) return Thumb;
    int at = g.vert ? p.y : p.x;
    int thumbAt = g.vert ? g.thumb.top : g.thumb.left;
    return at < thumbAt ? PageUp : PageDown;
}

// ---- Drawing -----------------------------------------------------------------------------------

// The shaft's dither of white and grey (black and grey where pressed).
HBRUSH ditherBrush(bool pressed) {
    static HBRUSH brushes[2] = {};
    HBRUSH& b = brushes[pressed ? 1 : 0];
    LOGBRUSH check;
    // A cached brush is used again only if GDI still knows the handle; otherwise a new one is
    // built below.
    if (b && GetObjectA(b, sizeof(check), &check)) return b;
    HDC screen = GetDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 8, 8);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    COLORREF a = GetSysColor(pressed ? COLOR_3DDKSHADOW : COLOR_3DHILIGHT);
    COLORREF c = GetSysColor(pressed ? COLOR_3DSHADOW : COLOR_3DFACE);
    // The two colours alternate like a chessboard. The side of 8 is even, so copies of the pattern
    // join without a seam.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) SetPixelV(mem, x, y, ((x + y) & 1) ? c : a);
    // The bitmap has to leave the memory DC before a brush is made from it and it is deleted.
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    b = CreatePatternBrush(bmp);
    DeleteObject(bmp);
    return b;
}

void drawBar(HDC hdc, const RECT& bar, bool vert, const ScrollState& s, bool enabled,
             Part pressed) {
    if (bar.right <= bar.left || bar.bottom <= bar.top) return;
    Geometry g = geometry(bar, vert, s, enabled);
    // An arrow is drawn as usable when the bar is enabled, its own disable bit is clear and there
    // is something to scroll.
    bool upOn = enabled && !(s.disabledArrows & ESB_DISABLE_LTUP) && scrollable(s);
    bool downOn = enabled && !(s.disabledArrows & ESB_DISABLE_RTDN) && scrollable(s);
    DrawPushFace(hdc, g.up, pressed == ArrowUp);
    RECT glyph = g.up;
    if (pressed == ArrowUp) OffsetRect(&glyph, 1, 1);
    DrawArrow(hdc, glyph, vert ? 0 : 2, upOn);
    DrawPushFace(hdc, g.down, pressed == ArrowDown);
    glyph = g.down;
    if (pressed == ArrowDown) OffsetRect(&glyph, 1, 1);
    DrawArrow(hdc, glyph, vert ? 1 : 3, downOn);
    if (g.shaftLen <= 0) return;
    // Ties the dither to the DC's origin, so that the pressed area and the plain shaft use the
    // same grid.
    SetBrushOrgEx(hdc, 0, 0, nullptr);
    FillRect(hdc, &g.shaft, ditherBrush(false));
    if (!g.hasThumb) return;
    if (pressed == PageUp || pressed == PageDown) {
        // Starts as the whole shaft and is cut back to the thumb's near edge, leaving just the
        // page area being held.
        RECT part = g.shaft;
        if (pressed == PageUp)
            (vert ? part.bottom : part.right) = vert ? g.thumb.top : g.thumb.left;
        else
            (vert ? part.top : part.left) = vert ? g.thumb.bottom : g.thumb.right;
        FillRect(hdc, &part, ditherBrush(true));
    }
    RECT t = g.thumb;
    DrawEdge(hdc, &t, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE);
}

void drawSizeBox(HDC hdc, const RECT& r, bool grip) {
    Fill(hdc, r, COLOR_3DFACE);
    if (!grip) return;
    // Three pairs of diagonal lines in the corner, white above grey.
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DHILIGHT));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
    HGDIOBJ old = SelectObject(hdc, light);
    int x = r.right - 1, y = r.bottom - 1;
    for (int i = 0; i < 3; ++i) {
        // The offsets from the corner are 2, 3, 4, then 6, 7, 8, then 10, 11, 12. The first of
        // each group is light, the next two are dark, and the offset skipped between groups leaves
        // a gap.
        int d = 4 * i + 2;
        int lines[3] = {d, d + 1, d + 2};
        for (int k = 0; k < 3; ++k) {
            SelectObject(hdc, k == 0 ? light : dark);
            MoveToEx(hdc, x - lines[k] - 1, y, nullptr);
            LineTo(hdc, x, y - lines[k] - 1);
        }
    }
    // The pens must be out of the DC before they are deleted.
    SelectObject(hdc, old);
    DeleteObject(light);
    DeleteObject(dark);
}

// ---- Window bars -------------------------------------------------------------------------------

// Where a window's bars lie, in window coordinates (beside the client).
bool windowBarRect(wm::Window* w, int bar, RECT& out) {
    int sb = GetSystemMetrics(SM_CXVSCROLL);
    const RECT& c = w->client;
    if (bar == SB_VERT) {
        // The style bit alone is not enough: the frame must also have room beside the client area.
        // A window too small for its bar therefore has none to draw or to hit.
        if (!(w->style & WS_VSCROLL) || c.right + sb > w->rect.right - w->rect.left) return false;
        out = RECT{c.right, c.top, c.right + sb, c.bottom};
    } else {
        if (!(w->style & WS_HSCROLL) || c.bottom + sb > w->rect.bottom - w->rect.top) return false;
        out = RECT{c.left, c.bottom, c.right, c.bottom + sb};
    }
    return true;
}

// Paints at once through the window DC, because the bar lies outside the client area and
// invalidating that would not reach it.
void redrawWindowBar(HWND hwnd, int bar, Part pressed = None) {
    wm::Window* w = wm::FromHandle(hwnd);
    ScrollState* s = windowBar(hwnd, bar);
    RECT r;
    if (!w || !s || !wm::ReallyVisible(w) || !windowBarRect(w, bar, r)) return;
    HDC hdc = GetWindowDC(hwnd);
    drawBar(hdc, r, bar == SB_VERT, *s, IsWindowEnabled(hwnd), pressed);
    ReleaseDC(hwnd, hdc);
}

void setWindowBarShown(HWND hwnd, int bar, bool show) {
    wm::Window* w = wm::FromHandle(hwnd);
    if (!w) return;
    DWORD flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    // Leaving early when nothing changes spares the window a new frame calculation on each range
    // update.
    if (((w->style & flag) != 0) == show) return;
    if (show)
        w->style |= flag;
    else
        w->style &= ~flag;
    // SWP_FRAMECHANGED makes the window work out its client area again, which gives or takes the
    // strip for the bar. This sends messages to the window, so the program's code can run here.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- Setting and reading ------------------------------------------------------------------------

void redrawBar(HWND hwnd, int bar) {
    // A control is painted later through WM_PAINT, while a window's own bar is drawn immediately.
    if (bar == SB_CTL)
        InvalidateRect(hwnd, nullptr, FALSE);
    else
        redrawWindowBar(hwnd, bar);
}

// Applies the fields in a fixed order: range, page limited to that range, position, and then the
// clamp that depends on all three. With 0..100 and a page of 10, a requested position of 95
// becomes 91, which is also the return value.
int setInfo(HWND hwnd, int bar, const SCROLLINFO& si, bool redraw) {
    ScrollState* s = stateFor(hwnd, bar);
    if (!s) return 0;
    if (si.fMask & SIF_RANGE) {
        s->min = si.nMin;
        s->max = std::max(si.nMin, si.nMax);
    }
    // At most the whole range, so 101 for 0..100. A page that long makes the bar unscrollable.
    if (si.fMask & SIF_PAGE)
        s->page = std::min<UINT>(si.nPage, static_cast<UINT>(s->max - s->min + 1));
    if (si.fMask & SIF_POS) s->pos = si.nPos;
    clampPos(*s);
    // Copied out before the bar may be shown or hidden, since the messages sent then can change or
    // drop the state. The pointer is not used after that call.
    int pos = s->pos;
    if (bar != SB_CTL && (si.fMask & (SIF_RANGE | SIF_PAGE))) {
        // A bar with nothing to scroll goes away, or shows disabled when asked.
        setWindowBarShown(hwnd, bar, scrollable(*s) || (si.fMask & SIF_DISABLENOSCROLL));
    }
    if (redraw) redrawBar(hwnd, bar);
    return pos;
}

// Slots without a bar stay null, so callers must test each one.
ScrollState* barsToChange(HWND hwnd, int bar, ScrollState* out[2]) {
    out[0] = out[1] = nullptr;
    if (bar == SB_BOTH) {
        out[0] = windowBar(hwnd, SB_HORZ);
        out[1] = windowBar(hwnd, SB_VERT);
    } else {
        out[0] = stateFor(hwnd, bar);
    }
    return out[0];
}

// ---- Tracking
// ------------------------------------------------------------------------------------

struct Track {
    HWND barWindow;  // the control, or the window that has the bars
    int bar;         // SB_CTL, SB_HORZ or SB_VERT
    HWND notify;     // gets WM_HSCROLL / WM_VSCROLL
    UINT msg;
    // The control's handle for a control, 0 for a window's own bar.
    LPARAM lParam;
    bool vert;
};

// The bar's rectangle on the screen, and whether it still exists.
bool trackRect(const Track& t, RECT& r) {
    if (!IsWindow(t.barWindow)) return false;
    if (t.bar == SB_CTL) {
        GetWindowRect(t.barWindow, &r);
        return true;
    }
    wm::Window* w = wm::FromHandle(t.barWindow);
    // Fails when the program hid the bar while it was being tracked, for example by setting a
    // range with nothing to scroll.
    if (!windowBarRect(w, t.bar, r)) return false;
    POINT o = wm::WindowOrigin(w);
    // Moves from window to screen coordinates, to match GetCursorPos.
    OffsetRect(&r, o.x, o.y);
    return true;
}

// Draws directly instead of invalidating, so the pressed look appears while the tracking loop is
// still running.
void drawTracked(const Track& t, Part pressed) {
    if (t.bar != SB_CTL) {
        redrawWindowBar(t.barWindow, t.bar, pressed);
        return;
    }
    ScrollState* s = controlState(t.barWindow);
    if (!s || !IsWindowVisible(t.barWindow)) return;
    HDC hdc = GetDC(t.barWindow);
    RECT r;
    GetClientRect(t.barWindow, &r);
    drawBar(hdc, r, t.vert, *s, IsWindowEnabled(t.barWindow), pressed);
    ReleaseDC(t.barWindow, hdc);
}

// The position travels in 16 bits: 70000 arrives as 4464. A program with larger ranges can read
// the full value as nTrackPos through GetScrollInfo. The call returns after the handler has run,
// and that handler may have destroyed either window.
void send(const Track& t, int code, int pos = 0) {
    if (IsWindow(t.notify))
        SendMessageA(t.notify, t.msg, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)),
                     t.lParam);
}

// The codes serve horizontal bars too, because SB_LINELEFT, SB_PAGELEFT and their partners have
// the same values. Thumb does not come here, as runTrack sends it to trackThumb.
int codeOf(Part p) {
    switch (p) {
        case ArrowUp: return SB_LINEUP;
        case ArrowDown: return SB_LINEDOWN;
        case PageUp: return SB_PAGEUP;
        default: return SB_PAGEDOWN;
    }
}

// Takes the waiting messages: paints go through, the release is read.
// Returns false once the button is up (or the bar lost the mouse).
bool pumpWhileHeld(HWND capture) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_LBUTTONUP) return false;
        if (m.message == WM_QUIT) {
            // Posts the quit again so that the program's main message loop still sees it after
            // tracking ends.
            PostQuitMessage(static_cast<int>(m.wParam));
            return false;
        }
        // Mouse and keyboard messages are taken off the queue and dropped, so a click or key
        // during the hold does not act elsewhere.
        bool input = (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
                     (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) ||
                     (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK);
        if (!input) DispatchMessageA(&m);
        // A dispatched handler may have taken the capture, for instance by opening a dialog, and
        // that ends the hold.
        if (GetCapture() != capture) return false;
    }
    // With the queue empty the button itself is asked, which ends the loop even if no release
    // message came here.
    return wm::IsHeld(VK_LBUTTON);
}

// An arrow or a page area: its code at once, again after a pause and then
// at a steady rate while the button stays down over it.
void trackRepeat(const Track& t, Part part) {
    drawTracked(t, part);
    send(t, codeOf(part));
    DWORD next = GetTickCount() + kFirstRepeatMs;
    while (pumpWhileHeld(t.barWindow)) {
        RECT r;
        // State and rectangle are fetched again on each pass, because the last code may have
        // moved, changed or destroyed the bar.
        ScrollState* s = stateFor(t.barWindow, t.bar);
        if (!s || !trackRect(t, r)) return;
        POINT p;
        GetCursorPos(&p);
        // Once paging has brought the thumb under the pointer, the part there is no longer the one
        // pressed, and repeating stops. It also pauses while the pointer is off the part.
        bool over = partAt(geometry(r, t.vert, *s, true), p) == part;
        drawTracked(t, over ? part : None);
        DWORD tick = GetTickCount();
        // The signed difference survives the tick count's wrap to zero: with next at 0x10 and tick
        // at 0xFFFFFFF0 it is -32, so not yet due.
        if (over && static_cast<int32_t>(tick - next) >= 0) {
            send(t, codeOf(part));
            // Counted from the present tick, not from the missed deadline, so a slow handler does
            // not build up a backlog of repeats.
            next = tick + kRepeatMs;
        } else {
            clock::Sleep(10);
        }
    }
}

// The inverse of thumbStartFor, rounded to the nearest position. With the shaft starting at 16, a
// travel of 151 and positions 0..91, a thumb at 91 is 75 along and gives (75 * 91 + 75) / 151 =
// 45. Thumb starts beyond either end are held at the ends.
int posFromThumb(const Geometry& g, const ScrollState& s, int thumbStart) {
    int travel = g.shaftLen - g.thumbLen;
    if (travel <= 0) return s.min;
    int range = maxPos(s) - s.min;
    int off = std::clamp(thumbStart - g.shaftStart, 0, travel);
    return s.min + (off * range + travel / 2) / travel;
}

void trackThumb(const Track& t, POINT start, const Geometry& g0) {
    ScrollState* s = stateFor(t.barWindow, t.bar);
    // How far into the thumb the press fell. Taking it off later keeps the thumb from jumping so
    // that its edge meets the pointer.
    int grab = (t.vert ? start.y - g0.thumb.top : start.x - g0.thumb.left);
    s->tracking = true;
    s->trackPos = s->pos;
    drawTracked(t, Thumb);
    while (true) {
        MSG m;
        bool up = false;
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            // Ends the drag if the button is already up and no release message is waiting;
            // otherwise the loop sleeps until the next message.
            if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) break;
            WaitMessage();
            continue;
        }
        if (m.message == WM_LBUTTONUP)
            up = true;
        else if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        } else if (m.message != WM_MOUSEMOVE) {
            if (m.message == WM_PAINT || m.message < WM_KEYFIRST) DispatchMessageA(&m);
            continue;
        }
        s = stateFor(t.barWindow, t.bar);
        RECT r;
        if (!s || !trackRect(t, r)) return;
        POINT p;
        GetCursorPos(&p);
        Geometry g = geometry(r, t.vert, *s, true);
        // The pointer's distance from the start of the bar, less the grab offset, is where the
        // thumb should begin. A release passes through here too, so the last position is taken
        // before the loop ends.
        int pos = posFromThumb(g, *s, (t.vert ? p.y - r.top : p.x - r.left) - grab);
        // Moves too small to reach another position send nothing.
        if (pos != s->trackPos) {
            s->trackPos = pos;
            drawTracked(t, Thumb);
            send(t, SB_THUMBTRACK, pos);
        }
        if (up) break;
    }
    s = stateFor(t.barWindow, t.bar);
    if (!s) return;
    int final = s->trackPos;
    send(t, SB_THUMBPOSITION, final);
    // Cleared after SB_THUMBPOSITION, so that a handler asking for nTrackPos still gets the
    // dropped position. From then on the thumb is drawn at the stored position, and it springs
    // back if the program did not set a new one.
    if ((s = stateFor(t.barWindow, t.bar))) s->tracking = false;
}

void runTrack(const Track& t, POINT screenPt) {
    ScrollState* s = stateFor(t.barWindow, t.bar);
    RECT r;
    if (!s || !trackRect(t, r)) return;
    Geometry g = geometry(r, t.vert, *s, IsWindowEnabled(t.barWindow));
    Part part = partAt(g, screenPt);
    if (part == None) return;
    if ((part == ArrowUp && (s->disabledArrows & ESB_DISABLE_LTUP)) ||
        (part == ArrowDown && (s->disabledArrows & ESB_DISABLE_RTDN)) || !scrollable(*s))
        return;
    // Keeps mouse messages coming to this window when the pointer leaves the bar. pumpWhileHeld
    // also takes its loss as the end of the hold.
    SetCapture(t.barWindow);
    if (part == Thumb)
        trackThumb(t, screenPt, g);
    else
        trackRepeat(t, part);
    // Released only if it is still held here, so a capture taken by someone else in the meantime
    // is left alone.
    if (GetCapture() == t.barWindow) ReleaseCapture();
    send(t, SB_ENDSCROLL);
    if (IsWindow(t.barWindow)) drawTracked(t, None);
}

// ---- The control ------------------------------------------------------------------------------

bool isSizeBox(HWND hwnd) {
    return (GetWindowLongA(hwnd, GWL_STYLE) & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0;
}
bool isVert(HWND hwnd) {
    return (GetWindowLongA(hwnd, GWL_STYLE) & SBS_VERT) != 0;
}

void paintControl(HWND hwnd, HDC hdc) {
    ScrollState* s = controlState(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    if (isSizeBox(hwnd)) {
        drawSizeBox(hdc, r, (GetWindowLongA(hwnd, GWL_STYLE) & SBS_SIZEGRIP) != 0);
        return;
    }
    ControlColor(hwnd, hdc, WM_CTLCOLORSCROLLBAR);
    const bool enabled = IsWindowEnabled(hwnd);
    drawBar(hdc, r, isVert(hwnd), *s, enabled, None);
    // A bar with the keyboard's focus shows it on its thumb.
    Geometry g = geometry(r, isVert(hwnd), *s, enabled);
    if (GetFocus() == hwnd && g.hasThumb) {
        RECT f = g.thumb;
        InflateRect(&f, -2, -2);
        // The inset of 2 on each side can use up a very thin thumb, and then no focus mark is
        // drawn.
        if (f.right > f.left && f.bottom > f.top) DrawFocusRect(hdc, &f);
    }
}

Track controlTrack(HWND hwnd) {
    bool vert = isVert(hwnd);
    return Track{hwnd,
                 SB_CTL,
                 GetParent(hwnd),
                 static_cast<UINT>(vert ? WM_VSCROLL : WM_HSCROLL),
                 reinterpret_cast<LPARAM>(hwnd),
                 vert};
}

void controlMouseDown(HWND hwnd, LPARAM lParam) {
    // The signed casts keep points left of or above the client area: 0xFFFF becomes -1, not 65535.
    POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    ClientToScreen(hwnd, &p);
    if (isSizeBox(hwnd)) {
        // The grip sizes the window it sits in from its lower right corner.
        HWND parent = GetParent(hwnd);
        if (parent) SendMessageA(parent, WM_SYSCOMMAND, SC_SIZE + 8, MAKELPARAM(p.x, p.y));
        return;
    }
    // Done before runTrack, which does not return until the button is released.
    if (GetWindowLongA(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
    runTrack(controlTrack(hwnd), p);
}

// Keys just tell the parent; the stored position stays as it is until the parent sets it. Both
// pairs of arrow keys work whichever way the bar runs, and key repeat comes from repeated
// WM_KEYDOWN messages.
void controlKey(HWND hwnd, WPARAM key) {
    Track t = controlTrack(hwnd);
    int code;
    switch (key) {
        case VK_UP:
        case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN:
        case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: return;
    }
    send(t, code);
    send(t, SB_ENDSCROLL);
}

LRESULT controlMessage(HWND hwnd, ScrollState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case SBM_SETPOS: {
            int old = s->pos;
            s->pos = static_cast<int>(wParam);
            clampPos(*s);
            if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
            return old;
        }
        case SBM_GETPOS: return s->pos;
        case SBM_SETRANGE:
        case SBM_SETRANGEREDRAW: {
            int old = s->pos;
            s->min = static_cast<int>(wParam);
            // A reversed range collapses: 50..10 becomes 50..50, which has nothing to scroll.
            s->max = std::max(s->min, static_cast<int>(lParam));
            clampPos(*s);
            if (msg == SBM_SETRANGEREDRAW) InvalidateRect(hwnd, nullptr, FALSE);
            return old;
        }
        case SBM_GETRANGE:
            if (wParam) *reinterpret_cast<LPINT>(wParam) = s->min;
            if (lParam) *reinterpret_cast<LPINT>(lParam) = s->max;
            return 0;
        case SBM_ENABLE_ARROWS:
            s->disabledArrows = static_cast<UINT>(wParam) & ESB_DISABLE_BOTH;
            InvalidateRect(hwnd, nullptr, FALSE);
            return TRUE;
        case SBM_SETSCROLLINFO:
            if (!lParam) return s->pos;
            return setInfo(hwnd, SB_CTL, *reinterpret_cast<const SCROLLINFO*>(lParam), wParam != 0);
        case SBM_GETSCROLLINFO: {
            auto* si = reinterpret_cast<SCROLLINFO*>(lParam);
            if (!si) return FALSE;
            if (si->fMask & SIF_RANGE) {
                si->nMin = s->min;
                si->nMax = s->max;
            }
            if (si->fMask & SIF_PAGE) si->nPage = s->page;
            if (si->fMask & SIF_POS) si->nPos = s->pos;
            if (si->fMask & SIF_TRACKPOS) si->nTrackPos = s->tracking ? s->trackPos : s->pos;
            return TRUE;
        }
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The state is attached at WM_NCCREATE and freed at WM_NCDESTROY. Messages outside that span
    // find no state and get the default handling.
    if (msg == WM_NCCREATE) AttachState<ScrollState>(hwnd);
    ScrollState* s = controlState(hwnd);
    if (!s) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_NCDESTROY: DetachState<ScrollState>(hwnd); return 0;
        // Reports the background as erased, so that it is not filled before the bar is painted
        // over it.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: return PaintWith(hwnd, paintControl);
        case WM_CREATE:
            // A new control starts as 0..0 and cannot scroll until the program gives it a range.
            s->min = 0;
            s->max = 0;
            return 0;
        case WM_LBUTTONDOWN:
        // The second press of a fast pair arrives as a double click and must scroll like any other
        // press.
        case WM_LBUTTONDBLCLK: controlMouseDown(hwnd, lParam); return 0;
        case WM_KEYDOWN: controlKey(hwnd, wParam); return 0;
        // Asks the dialog manager to leave the arrow keys to the control instead of moving the
        // focus with them.
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_SETCURSOR:
            if (isSizeBox(hwnd) && LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursorA(nullptr, IDC_SIZENWSE));
                return TRUE;
            }
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_ENABLE:
        case WM_SETFOCUS:
        case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, FALSE); return 0;
        default: return controlMessage(hwnd, s, msg, wParam, lParam);
    }
}

}  // namespace plat::ctl

// ---- The window manager's seams -------------------------------------------------------------

namespace plat::wm {

// The DC must have its origin at the window's corner, not the client's, as windowBarRect answers
// in window coordinates.
void DrawWindowScrollBars(Window* w, HDC hdc) {
    for (int bar : {SB_HORZ, SB_VERT}) {
        RECT r;
        if (!ctl::windowBarRect(w, bar, r)) continue;
        ctl::ScrollState* s = ctl::windowBar(w->handle, bar);
        if (s) ctl::drawBar(hdc, r, bar == SB_VERT, *s, !(w->style & WS_DISABLED), ctl::None);
    }
}

// Blocks until the button is released. The window itself gets the codes, and any hit value other
// than HTVSCROLL is taken as the horizontal bar.
void TrackWindowScrollBar(Window* w, int hit, POINT screenPt) {
    int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
    ctl::Track t{w->handle, bar,
                 w->handle, static_cast<UINT>(bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL),
                 0,         bar == SB_VERT};
    ctl::runTrack(t, screenPt);
}

}  // namespace plat::wm

// ---- Public calls
// --------------------------------------------------------------------------------

using namespace plat::ctl;

int WINAPI SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (!info || !IsWindow(hwnd)) return 0;
    if (bar == SB_CTL)
        return static_cast<int>(
            SendMessageA(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
    // SB_BOTH is refused here, since one return value cannot stand for two positions.
    if (bar != SB_HORZ && bar != SB_VERT) return 0;
    return setInfo(hwnd, bar, *info, redraw != FALSE);
}

BOOL WINAPI GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    if (!info || !IsWindow(hwnd)) return FALSE;
    if (bar == SB_CTL)
        return static_cast<BOOL>(
            SendMessageA(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    ScrollState* s = stateFor(hwnd, bar);
    if (!s) return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = s->min;
        info->nMax = s->max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = s->page;
    if (info->fMask & SIF_POS) info->nPos = s->pos;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s->tracking ? s->trackPos : s->pos;
    return TRUE;
}

int WINAPI SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    if (bar == SB_CTL) return static_cast<int>(SendMessageA(hwnd, SBM_SETPOS, pos, redraw));
    ScrollState* s = stateFor(hwnd, bar);
    if (!s) return 0;
    // Saved first because setInfo returns the new, clamped position, while this call reports the
    // previous one.
    int old = s->pos;
    SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, pos, 0};
    setInfo(hwnd, bar, si, redraw != FALSE);
    return old;
}

int WINAPI GetScrollPos(HWND hwnd, int bar) {
    if (bar == SB_CTL) return static_cast<int>(SendMessageA(hwnd, SBM_GETPOS, 0, 0));
    ScrollState* s = stateFor(hwnd, bar);
    return s ? s->pos : 0;
}

BOOL WINAPI SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    if (!IsWindow(hwnd)) return FALSE;
    if (bar == SB_CTL) {
        SendMessageA(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(minPos),
                     maxPos);
        return TRUE;
    }
    // Setting a range on a window's own bar also shows or hides it: 0..0 without a page makes it
    // disappear.
    SCROLLINFO si{sizeof(si), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    setInfo(hwnd, bar, si, redraw != FALSE);
    return TRUE;
}

BOOL WINAPI GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
    if (!IsWindow(hwnd)) return FALSE;
    if (bar == SB_CTL) {
        SendMessageA(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos),
                     reinterpret_cast<LPARAM>(maxPos));
        return TRUE;
    }
    ScrollState* s = stateFor(hwnd, bar);
    if (!s) return FALSE;
    if (minPos) *minPos = s->min;
    if (maxPos) *maxPos = s->max;
    return TRUE;
}

// Changes visibility alone; range, page and position are kept for when the bar is shown again.
BOOL WINAPI ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (!IsWindow(hwnd)) return FALSE;
    if (bar == SB_CTL) {
        ShowWindow(hwnd, show ? SW_SHOWNA : SW_HIDE);
        return TRUE;
    }
    if (bar == SB_HORZ || bar == SB_BOTH) setWindowBarShown(hwnd, SB_HORZ, show != FALSE);
    if (bar == SB_VERT || bar == SB_BOTH) setWindowBarShown(hwnd, SB_VERT, show != FALSE);
    return TRUE;
}

BOOL WINAPI EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
    if (!IsWindow(hwnd)) return FALSE;
    if (bar == SB_CTL) return static_cast<BOOL>(SendMessageA(hwnd, SBM_ENABLE_ARROWS, arrows, 0));
    ScrollState* targets[2];
    barsToChange(hwnd, static_cast<int>(bar), targets);
    // For a single bar the second slot is null. Disabling both arrows also removes the thumb,
    // which the redraw below then shows.
    for (ScrollState* s : targets)
        if (s) s->disabledArrows = arrows & ESB_DISABLE_BOTH;
    if (bar == SB_HORZ || bar == SB_BOTH) redrawWindowBar(hwnd, SB_HORZ);
    if (bar == SB_VERT || bar == SB_BOTH) redrawWindowBar(hwnd, SB_VERT);
    return TRUE;
}
