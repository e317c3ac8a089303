// Moving, sizing, showing and restacking windows, and the coordinate queries.
// After every change the windows whose visible parts changed are invalidated:
// there is no backing store, so a pixel that becomes visible is repainted.
#include <algorithm>
#include <map>

#include "backend/backend.h"
#include "core/screen.h"
#include "wm.h"

namespace plat::wm {
namespace {

struct Snapshot {
    Region vis;
    POINT origin;
    SIZE size;
};

// The visible regions of every window that could be affected by a change of
// `w` covering the screen area `area`.
std::map<HWND, Snapshot> snapshot(const RECT& area) {
    std::map<HWND, Snapshot> out;
    auto take = [&](Window* x) {
        RECT r = ScreenWindowRect(x);
        RECT i;
        if (!IntersectRect(&i, &r, &area)) return;
        out[x->handle] = Snapshot{VisibleRegion(x, false, false), WindowOrigin(x),
                                  SIZE{x->rect.right - x->rect.left, x->rect.bottom - x->rect.top}};
    };
    take(Desktop());
    for (Window* x : AllWindows())
        if (ReallyVisible(x)) take(x);
    return out;
}

void invalidateChanges(const std::map<HWND, Snapshot>& before, const RECT& area, Window* changed,
                       bool redrawClient, const RECT& oldClientScreen, const Region& restored) {
    auto after = snapshot(area);
    for (auto& [h, now] : after) {
        Window* x = FromHandle(h);
        if (!x) x = (h == Desktop()->handle) ? Desktop() : nullptr;
        if (!x) continue;
        auto it = before.find(h);
        Region fresh;
        bool moved = it == before.end() || it->second.origin.x != now.origin.x ||
                     it->second.origin.y != now.origin.y;
        bool isChanged = x == changed;
        if (moved || (isChanged && redrawClient)) {
            fresh = now.vis;
        } else {
            fresh = now.vis.Subtract(it->second.vis);
            // A client area that grew (or moved within the window) shows
            // pixels that were frame before.
            if (isChanged)
                fresh = fresh.Union(now.vis.Intersect(
                    Region(ScreenClientRect(x)).Subtract(Region(oldClientScreen))));
        }
        if (isChanged && it != before.end() &&
            (it->second.size.cx != now.size.cx || it->second.size.cy != now.size.cy))
            InvalidateNonClient(x);
        // Pixels that save bits put back need no repainting.
        if (!isChanged) fresh = fresh.Subtract(restored);
        if (fresh.Empty()) continue;
        // Client part into the update region, frame part into the frame flag.
        RECT cr = ScreenClientRect(x);
        Region clientPart = fresh.Intersect(Region(cr));
        if (!clientPart.Empty()) {
            POINT o = ClientOrigin(x);
            clientPart.Offset(-o.x, -o.y);
            x->update = x->update.Union(clientPart);
            x->erase = true;
            PictureLost(x, clientPart);
        }
        Region framePart = fresh.Subtract(Region(cr));
        if (!framePart.Empty()) FramePartDirty(x, framePart);
    }
    // What showed the changed window before and no longer does repaints
    // from whatever lies there now: its parent, the siblings below it, the
    // desktop.
    auto was = before.find(changed->handle);
    if (was != before.end()) {
        Region gone = was->second.vis;
        auto is = after.find(changed->handle);
        if (is != after.end()) gone = gone.Subtract(is->second.vis);
        ExposeScreen(gone.Subtract(restored));
    }
}

// Owned top-level windows stay above their owner, and dialogs of no owner
// above the window the display keeps them over; so do the windows held
// above those in turn (a message box owned by a dialog owned by the frame).
// Each window's own go just above it in the order they had among
// themselves, then theirs above each of them.
void liftHeldAbove(std::vector<Window*>& sibs, Window* w, int depth) {
    std::vector<Window*> held;
    for (Window* s : sibs)
        if (s != w && (s->owner == w || (s->Visible() && KeptAboveUnowned(s, w))))
            held.push_back(s);
    for (Window* o : held) {
        sibs.erase(std::remove(sibs.begin(), sibs.end(), o), sibs.end());
        sibs.insert(std::find(sibs.begin(), sibs.end(), w), o);
    }
    // Owners never form a ring; the bound keeps a broken chain from looping.
    if (depth < 64)
        for (Window* o : held) liftHeldAbove(sibs, o, depth + 1);
}

void restack(Window* w, HWND after) {
    auto& sibs = w->parent->children;
    sibs.erase(std::remove(sibs.begin(), sibs.end(), w), sibs.end());
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
        if (after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
        // Topmost windows stay above the others.
        auto pos = sibs.begin();
        if (!(w->exStyle & WS_EX_TOPMOST))
            while (pos != sibs.end() && ((*pos)->exStyle & WS_EX_TOPMOST)) ++pos;
        sibs.insert(pos, w);
    } else if (after == HWND_BOTTOM) {
        sibs.push_back(w);
    } else {
        Window* a = FromHandle(after);
        auto it = std::find(sibs.begin(), sibs.end(), a);
        if (it == sibs.end())
            sibs.insert(sibs.begin(), w);
        else
            sibs.insert(it + 1, w);
    }
    if (w->parent == Desktop()) liftHeldAbove(sibs, w, 0);
}

// A change the program repaints after itself (SWP_NOREDRAW) still leaves
// other pixels in the area: the windows there that keep their own picture
// put it on the screen again at their next present.
void pictureLostUnder(const RECT& area) {
    for (Window* x : AllWindows()) {
        if (!x->keepsPicture || !ReallyVisible(x)) continue;
        RECT part;
        const RECT client = ScreenClientRect(x);
        if (!IntersectRect(&part, &client, &area)) continue;
        const POINT o = ClientOrigin(x);
        OffsetRect(&part, -o.x, -o.y);
        PictureLost(x, Region(part));
    }
}

RECT unionRect(const RECT& a, const RECT& b) {
    RECT r;
    UnionRect(&r, &a, &b);
    return r;
}

}  // namespace

bool SetPos(Window* w, HWND after, int x, int y, int cx, int cy, UINT flags) {
    if (!w || w == Desktop()) return false;
    HWND hwnd = w->handle;
    WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
    if (flags & SWP_NOMOVE) {
        wp.x = w->rect.left;
        wp.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        wp.cx = w->rect.right - w->rect.left;
        wp.cy = w->rect.bottom - w->rect.top;
    }
    if (!(flags & SWP_NOSENDCHANGING)) {
        Send(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!FromHandle(hwnd)) return false;
    }
    flags = wp.flags;
    wp.x = ClampWindowCoord(wp.x);
    wp.y = ClampWindowCoord(wp.y);
    wp.cx = ClampWindowSize(wp.cx);
    wp.cy = ClampWindowSize(wp.cy);
    RECT oldRect = w->rect;
    RECT oldScreen = ScreenWindowRect(w);
    RECT oldClientScreen = ScreenClientRect(w);
    bool wasVisible = ReallyVisible(w);

    RECT newRect{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
    bool sizeChanged = (newRect.right - newRect.left) != (oldRect.right - oldRect.left) ||
                       (newRect.bottom - newRect.top) != (oldRect.bottom - oldRect.top);
    bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    bool zorder = !(flags & SWP_NOZORDER);
    bool show = (flags & SWP_SHOWWINDOW) && !w->Visible();
    bool hide = (flags & SWP_HIDEWINDOW) && w->Visible();

    // Snapshot the affected area before the change.
    RECT newScreen = oldScreen;
    OffsetRect(&newScreen, newRect.left - oldRect.left, newRect.top - oldRect.top);
    newScreen.right = newScreen.left + (newRect.right - newRect.left);
    newScreen.bottom = newScreen.top + (newRect.bottom - newRect.top);
    RECT area = unionRect(oldScreen, newScreen);
    // A window shown inside a hidden one (a control of a dialog being built)
    // changes no pixel: nothing to compare before and after.
    bool affectsScreen = wasVisible || ((show || w->Visible()) && ReallyVisible(w->parent));
    std::map<HWND, Snapshot> before;
    if (affectsScreen && !(flags & SWP_NOREDRAW)) before = snapshot(area);

    w->rect = newRect;
    if (zorder) restack(w, wp.hwndInsertAfter);
    if (show) w->style |= WS_VISIBLE;
    if (hide) w->style &= ~WS_VISIBLE;
    if (sizeChanged || (flags & SWP_FRAMECHANGED)) {
        CalcClient(w);
        if (!FromHandle(hwnd)) return false;
    }
    BumpGeometry();

    // A menu or list that keeps the pixels under it puts them back when it
    // hides; any other change spoils the saved pixels it touches.
    bool saveBits = IsTopLevel(w) && (w->cls->style & CS_SAVEBITS);
    Region restored;
    if (hide && saveBits && RestoreBitsUnder(w, oldScreen)) {
        restored = Region(oldScreen);
    } else if (wasVisible || show || hide) {
        SaveBitsTouched(area, w);
    }
    // Pixels are saved as a window shows, before it paints. Once it moved
    // or changed size, what it covers now has been painted over by itself:
    // the windows under it repaint when it hides.
    if (saveBits && w->Visible() && show)
        SaveBitsUnder(w, ScreenWindowRect(w));
    else if (saveBits && (moved || sizeChanged))
        ForgetBitsUnder(w);

    if (affectsScreen && !(flags & SWP_NOREDRAW)) {
        bool redrawAll = false;
        if (sizeChanged) {
            UINT cs = w->cls->style;
            int dw = (newRect.right - newRect.left) - (oldRect.right - oldRect.left);
            int dh = (newRect.bottom - newRect.top) - (oldRect.bottom - oldRect.top);
            redrawAll = ((cs & CS_HREDRAW) && dw) || ((cs & CS_VREDRAW) && dh);
        }
        if (flags & SWP_FRAMECHANGED) InvalidateNonClient(w);
        invalidateChanges(before, area, w, redrawAll || show, oldClientScreen, restored);
    } else if (affectsScreen) {
        pictureLostUnder(area);
    }
    if (IsTopLevel(w)) {
        TopLevelChanged(w, zorder && wp.hwndInsertAfter != HWND_BOTTOM);
        if (!FromHandle(hwnd)) return false;
    }

    if (!(flags & SWP_NOACTIVATE) && IsTopLevel(w) && w->Visible() && (show || zorder))
        Activate(w, WA_ACTIVE);
    if (!FromHandle(hwnd)) return false;
    if (hide && ActiveWindow() == w) Activate(nullptr, WA_ACTIVE);
    if (!FromHandle(hwnd)) return false;

    if (moved || sizeChanged || show || hide || zorder) {
        WINDOWPOS done{hwnd,        wp.hwndInsertAfter,           newRect.left,
                       newRect.top, newRect.right - newRect.left, newRect.bottom - newRect.top,
                       flags};
        if (!moved) done.flags |= SWP_NOMOVE;
        if (!sizeChanged) done.flags |= SWP_NOSIZE;
        Send(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    }
    return FromHandle(hwnd) != nullptr;
}

namespace {

RECT maximizedRect(Window* w) {
    RECT in = FrameInsets(w->style, w->exStyle);
    RECT area;
    if (IsTopLevel(w)) {
        area = TopLevelMaximizeArea(w);
    } else {
        area = RECT{0, 0, w->parent->client.right - w->parent->client.left,
                    w->parent->client.bottom - w->parent->client.top};
    }
    // The window procedure sees the maximised place as if the area began at
    // the screen's corner; the place then moves to the area's own corner,
    // which need not be the screen's (a window manager's panel at the top
    // or left of the screen).
    MINMAXINFO mmi{};
    mmi.ptMaxSize = POINT{area.right - area.left + in.left + in.right,
                          area.bottom - area.top + in.top + in.bottom};
    mmi.ptMaxPosition = POINT{-in.left, -in.top};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = mmi.ptMaxSize;
    Send(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    const LONG x = area.left + mmi.ptMaxPosition.x, y = area.top + mmi.ptMaxPosition.y;
    return RECT{x, y, x + mmi.ptMaxSize.x, y + mmi.ptMaxSize.y};
}

RECT minimizedRect(Window* w) {
    int cw = GetSystemMetrics(SM_CXMINIMIZED), ch = GetSystemMetrics(SM_CYMINIMIZED);
    int ph = IsTopLevel(w) ? screen::Height() : (w->parent->client.bottom - w->parent->client.top);
    auto spot = [&](int slot) { return RECT{slot * cw, ph - ch, slot * cw + cw, ph}; };
    // Minimised windows line up along the bottom of their parent.
    if (!IsTopLevel(w)) {
        int slot = 0;
        for (Window* s : w->parent->children)
            if (s != w && (s->style & WS_MINIMIZE) && s->Visible()) ++slot;
        return spot(slot);
    }
    // Top-level ones take the first spot free of the program's own and, on
    // the display, of other programs' minimised windows.
    Backend* b = CurrentBackend();
    int most = std::max(1, screen::Width() / std::max(1, cw));
    for (int slot = 0; slot < most; ++slot) {
        RECT r = spot(slot);
        bool taken = false;
        for (Window* s : w->parent->children) {
            RECT at = ScreenWindowRect(s);
            if (s != w && (s->style & WS_MINIMIZE) && s->Visible() && EqualRect(&at, &r))
                taken = true;
        }
        if (!taken && !(b && b->MinimizedSpotTaken(r))) return r;
    }
    return spot(0);
}

}  // namespace

void Remaximize(Window* w) {
    if (!(w->style & WS_MAXIMIZE) || (w->style & WS_MINIMIZE)) return;
    HWND hwnd = w->handle;
    RECT r = maximizedRect(w);
    if (!(w = FromHandle(hwnd)) || !(w->style & WS_MAXIMIZE)) return;
    SetPos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
           SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

void applyShow(Window* w, int cmd);

}  // namespace

void ApplyShowWindow(Window* w, int cmd) {
    HWND hwnd = w->handle;
    const bool wasMinimized = IsTopLevel(w) && w->Visible() && (w->style & WS_MINIMIZE);
    applyShow(w, cmd);
    // A window active while minimised (a click on its minimised caption
    // activated it) had no keyboard focus of its own; restored, it takes the
    // keyboard as a window activated restored does.
    if (!wasMinimized || !(w = FromHandle(hwnd)) || (w->style & WS_MINIMIZE) || !w->Visible() ||
        ActiveWindow() != w)
        return;
    Window* focus = FromHandle(GetFocus());
    if (!focus || TopLevelOf(focus) != w) SetFocus(hwnd);
}

namespace {

void applyShow(Window* w, int cmd) {
    HWND hwnd = w->handle;
    bool child = w->IsChild();
    UINT noAct = child ? SWP_NOACTIVATE : 0;
    switch (cmd) {
        case SW_HIDE:
            if (!w->Visible()) return;
            Send(w, WM_SHOWWINDOW, FALSE, 0);
            if (!FromHandle(hwnd)) return;
            SetPos(w, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        case SW_SHOWMAXIMIZED: {
            if (!(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) w->normal = w->rect;
            RECT r = maximizedRect(w);
            if (!FromHandle(hwnd)) return;
            w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
            if (!w->Visible()) Send(w, WM_SHOWWINDOW, TRUE, 0);
            if (!FromHandle(hwnd)) return;
            SetPos(w, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_SHOWWINDOW | SWP_FRAMECHANGED | noAct);
            return;
        }
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE: {
            if (!(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) w->normal = w->rect;
            if (!(w->style & WS_MINIMIZE)) w->restoreMaximized = (w->style & WS_MAXIMIZE) != 0;
            RECT r = minimizedRect(w);
            w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
            if (!w->Visible()) Send(w, WM_SHOWWINDOW, TRUE, 0);
            if (!FromHandle(hwnd)) return;
            SetPos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOACTIVATE);
            if (cmd == SW_MINIMIZE && FromHandle(hwnd) && ActiveWindow() == w)
                Activate(nullptr, WA_ACTIVE);
            return;
        }
        case SW_RESTORE:
        case SW_SHOWNORMAL:
        case SW_SHOWDEFAULT:
            // A window minimised from maximised comes back maximised.
            if (cmd == SW_RESTORE && (w->style & WS_MINIMIZE) && w->restoreMaximized) {
                w->restoreMaximized = false;
                applyShow(w, SW_SHOWMAXIMIZED);
                return;
            }
            if (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) {
                RECT r = w->normal;
                w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
                if (!w->Visible()) Send(w, WM_SHOWWINDOW, TRUE, 0);
                if (!FromHandle(hwnd)) return;
                SetPos(w, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_SHOWWINDOW | SWP_FRAMECHANGED | noAct);
                return;
            }
            [[fallthrough]];
        default: {  // SW_SHOW, SW_SHOWNA, SW_SHOWNOACTIVATE
            bool activate = cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && !child;
            if (!w->Visible()) {
                Send(w, WM_SHOWWINDOW, TRUE, 0);
                if (!FromHandle(hwnd)) return;
            }
            SetPos(w, HWND_TOP, 0, 0, 0, 0,
                   SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | (activate ? 0 : SWP_NOACTIVATE) |
                       (activate ? 0 : SWP_NOZORDER));
            return;
        }
    }
}

}  // namespace

}  // namespace plat::wm

using namespace plat;
using namespace plat::wm;

BOOL WINAPI ShowWindow(HWND hwnd, int cmd) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    BOOL was = w->Visible();
    ApplyShowWindow(w, cmd);
    return was;
}

BOOL WINAPI SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    return SetPos(w, after, x, y, cx, cy, flags) ? TRUE : FALSE;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL WINAPI BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = FromHandle(hwnd);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = FromHandle(hwnd);
    if (!w || !rect) return FALSE;
    *rect = ScreenWindowRect(w);
    return TRUE;
}

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) return FALSE;
    RECT in = FrameInsets(style, exStyle);
    rect->left -= in.left;
    rect->right += in.right;
    rect->top -= in.top + CaptionHeight(style, exStyle);
    rect->bottom += in.bottom;
    if (menu) rect->top -= GetSystemMetrics(SM_CYMENU);
    return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(rect, style, menu, 0);
}

BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point) {
    Window* w = FromHandleOrDesktop(hwnd);
    if (!w || !point) return FALSE;
    // Coordinates wrap as 32-bit values do instead of overflowing.
    POINT o = ClientOrigin(w);
    point->x = static_cast<LONG>(static_cast<uint32_t>(point->x) + static_cast<uint32_t>(o.x));
    point->y = static_cast<LONG>(static_cast<uint32_t>(point->y) + static_cast<uint32_t>(o.y));
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT point) {
    Window* w = FromHandleOrDesktop(hwnd);
    if (!w || !point) return FALSE;
    POINT o = ClientOrigin(w);
    point->x = static_cast<LONG>(static_cast<uint32_t>(point->x) - static_cast<uint32_t>(o.x));
    point->y = static_cast<LONG>(static_cast<uint32_t>(point->y) - static_cast<uint32_t>(o.y));
    return TRUE;
}

int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    Window* a = FromHandleOrDesktop(from);
    Window* b = FromHandleOrDesktop(to);
    if (!a || !b) return 0;
    POINT oa = ClientOrigin(a), ob = ClientOrigin(b);
    int dx = oa.x - ob.x, dy = oa.y - ob.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

namespace plat::wm {

// The deepest visible, enabled window under a screen point, as mouse input
// would find it (without asking WM_NCHITTEST).
Window* WindowAt(POINT pt, bool skipDisabled, Window* within) {
    Window* found = nullptr;
    for (Window* t : Desktop()->children) {
        if (!t->Visible() || (within && t != within)) continue;
        RECT r = ScreenWindowRect(t);
        if (PtInRect(&r, pt)) {
            found = t;
            break;
        }
    }
    if (!found) return nullptr;
    while (true) {
        RECT cr = ScreenClientRect(found);
        if (!PtInRect(&cr, pt) || (found->style & WS_MINIMIZE)) return found;
        Window* next = nullptr;
        for (Window* c : found->children) {
            if (!c->Visible()) continue;
            if (skipDisabled && (c->style & WS_DISABLED)) continue;
            RECT r = ScreenWindowRect(c);
            if (PtInRect(&r, pt)) {
                next = c;
                break;
            }
        }
        if (!next) return found;
        found = next;
    }
}

}  // namespace plat::wm

HWND WINAPI WindowFromPoint(POINT pt) {
    // Where another program's window covers the program's, the point is
    // over none of the program's windows.
    if (Backend* b = CurrentBackend(); b && b->OtherProgramAt(pt.x, pt.y)) return nullptr;
    Window* w = WindowAt(pt, true);
    return w ? w->handle : nullptr;
}

HWND WINAPI ChildWindowFromPoint(HWND parentHandle, POINT pt) {
    Window* p = FromHandleOrDesktop(parentHandle);
    if (!p) return nullptr;
    RECT box{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
    if (p != Desktop() && !PtInRect(&box, pt)) return nullptr;
    POINT o = ClientOrigin(p);
    POINT s{pt.x + o.x, pt.y + o.y};
    for (Window* c : p->children) {
        RECT r = ScreenWindowRect(c);
        if (PtInRect(&r, s)) return c->handle;
    }
    return p->handle;
}
