// Update regions, WM_PAINT, device contexts of windows and scrolling.
#include <algorithm>
#include <cstring>
#include <utility>

#include "core/handles.h"
#include "core/screen.h"
#include "gdi/dc.h"
#include "gdi/gdi_objects.h"
#include "wm.h"

namespace plat::wm {
namespace {

// Collects what must be redrawn in each window and turns it into WM_NCPAINT, WM_ERASEBKGND and
// WM_PAINT messages. Invalidation sends nothing; it adds to the window's update region, kept in
// client coordinates, or to its frame region, kept in screen coordinates. NextWindowToPaint,
// UpdateWindow and RedrawWindow then pick the windows to serve. BeginPaint moves the update region
// into paintRgn, to which GetDCVisibility clips the paint DC, and EndPaint ends that state. A
// message handler may destroy its window, so paintNow looks the handle up again after sending.
// ScrollWindow copies screen pixels and invalidates what the copy could not fill.
RECT clientBox(const Window* w) {
    return RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
}

// An explicit flag wins over the window style, and RDW_ALLCHILDREN wins if both flags are set.
// Without either, children follow unless the parent clips them out of its own drawing.
bool childrenFollow(const Window* w, UINT flags) {
    if (flags & RDW_ALLCHILDREN) return true;
    if (flags & RDW_NOCHILDREN) return false;
    return !(w->style & WS_CLIPCHILDREN);
}

// Adds a screen region to a window's update region and frame flag, for the
// part of it the window shows.
void invalidateScreenPart(Window* w, const Region& screenRgn, bool erase) {
    if (!ReallyVisible(w)) return;
    RECT wr = ScreenWindowRect(w);
    if (!screenRgn.Intersects(wr)) return;
    RECT cr = ScreenClientRect(w);
    // The screen region is split in two: the client part is shifted to client coordinates for the
    // update region, while the frame part below stays in screen coordinates, as ncPart expects.
    Region clientPart = screenRgn.Intersect(Region(cr));
    if (!clientPart.Empty()) {
        POINT o = ClientOrigin(w);
        clientPart.Offset(-o.x, -o.y);
        w->update = w->update.Union(clientPart);
        if (erase) w->erase = true;
        PictureLost(w, clientPart);
    }
    Region framePart = Region(wr).Subtract(Region(cr)).Intersect(screenRgn);
    if (!framePart.Empty()) FramePartDirty(w, framePart);
}

}  // namespace

namespace {

void invalidateTree(Window* w, const Region& screenRgn, bool erase) {
    // A hidden window ends the descent, since its children cannot show either.
    if (!w->Visible()) return;
    Region part = screenRgn.Intersect(Region(ScreenWindowRect(w)));
    if (part.Empty()) return;
    invalidateScreenPart(w, part, erase);
    // Children are clipped to the parent's client area, so each level passes down a region no
    // larger than the one it got.
    Region inside = part.Intersect(Region(ScreenClientRect(w)));
    for (Window* c : w->children) invalidateTree(c, inside, erase);
}

}  // namespace

// Takes a region in client coordinates and clips it to the client area. A window that is not
// really visible collects nothing. The erase flag is only ever raised here, so a later call
// without erase does not cancel an earlier request.
void InvalidateClient(Window* w, const Region& rgn, bool erase, bool children) {
    if (!w || !ReallyVisible(w)) return;
    Region r = rgn.Intersect(Region(clientBox(w)));
    if (r.Empty()) return;
    w->update = w->update.Union(r);
    if (erase) w->erase = true;
    if (!children) return;
    // The parent paints over its children, so they paint again afterwards.
    POINT o = ClientOrigin(w);
    // From here on the region is in screen coordinates, which invalidateTree needs because each
    // child has its own origin.
    r.Offset(o.x, o.y);
    for (Window* c : w->children) invalidateTree(c, r, erase);
}

void InvalidateNonClient(Window* w) {
    if (!w) return;
    w->ncDirty = true;
    // An empty ncPart together with ncDirty means the whole frame, so clearing it widens a pending
    // partial repaint to a full one.
    w->ncPart.Clear();
}

// Three cases: a clean frame starts with just this part, a partly dirty one grows by it, and one
// already dirty as a whole (empty ncPart) is left alone, since storing a part there would shrink
// the pending repaint.
void FramePartDirty(Window* w, const Region& screenRgn) {
    if (!w->ncDirty) {
        w->ncDirty = true;
        w->ncPart = screenRgn;
    } else if (!w->ncPart.Empty()) {
        w->ncPart = w->ncPart.Union(screenRgn);
    }
}

// Only windows that set keepsPicture collect lost areas; they pile up in client coordinates until
// TakeLostPicture hands them over.
void PictureLost(Window* w, const Region& clientRgn) {
    if (w && w->keepsPicture && !clientRgn.Empty())
        w->lostPicture = w->lostPicture.Union(clientRgn);
}

Region TakeLostPicture(Window* w) {
    if (!w) return Region();
    Region lost = std::move(w->lostPicture);
    // A moved-from region has no promised content, so it is cleared explicitly; otherwise the same
    // loss might be reported twice.
    w->lostPicture.Clear();
    return lost;
}

void ExposeScreen(const Region& screenRgn) {
    if (screenRgn.Empty()) return;
    Window* d = Desktop();
    // The desktop gets only what no visible top-level window covers. The other windows get the
    // exposed region cut to their own visible part, so covered areas are not repainted.
    Region desk = screenRgn;
    for (Window* t : d->children)
        if (t->Visible()) desk = desk.Subtract(Region(ScreenWindowRect(t)));
    invalidateScreenPart(d, desk, true);
    for (Window* w : AllWindows()) {
        Region part = VisibleRegion(w, false, false).Intersect(screenRgn);
        if (!part.Empty()) invalidateScreenPart(w, part, true);
    }
}

// Returns one window per call, the desktop first, or null when nothing is pending. A window stays
// eligible until its pending state is cleared, so a caller that does not get it painted is given
// the same one again.
Window* NextWindowToPaint() {
    Window* d = Desktop();
    if (!d->update.Empty() || d->ncDirty) {
        // SendNcPaint sends the desktop no frame message, so a dirty frame alone must not make the
        // desktop count as work.
        d->ncDirty = false;
        if (!d->update.Empty()) return d;
    }
    for (Window* w : AllWindows()) {
        if (!ReallyVisible(w)) continue;
        if (!w->update.Empty() || w->ncDirty || w->internalPaint) return w;
    }
    return nullptr;
}

void SendNcPaint(Window* w) {
    if (!w) return;
    // The flag is cleared before the message goes out, so a frame invalidated inside the handler
    // stays pending instead of being wiped afterwards.
    w->ncDirty = false;
    if (w == Desktop()) return;
    if (w->ncPart.Empty()) {
        // A WPARAM of 1 stands for the entire frame in WM_NCPAINT; otherwise it carries a region
        // handle in screen coordinates.
        Send(w, WM_NCPAINT, 1, 0);
        return;
    }
    // Only the part that needs it: a frame overlapping its siblings (a
    // border under a scroll bar beside it) stays under them elsewhere.
    HRGN part = CreateRectRgn(0, 0, 0, 0);
    if (gdi::RegionObject* ro = gdi::GetRegion(part)) ro->rgn = w->ncPart;
    w->ncPart.Clear();
    Send(w, WM_NCPAINT, reinterpret_cast<WPARAM>(part), 0);
    // The region belongs to this function, so the handler may use it only while the message runs.
    DeleteObject(part);
}

void ReleaseWindowDCs(Window* w) {
    if (w && w->ownDC) {
        gdi::FreeDC(w->ownDC);
        // With the handle reset, a later GetDC or BeginPaint makes a new DC instead of returning
        // the freed one.
        w->ownDC = nullptr;
    }
}

// Yields the surface, the screen position of the DC's origin and the visible region in screen
// coordinates. No window means the whole screen; a handle that no longer resolves gives an empty
// region, so drawing through a leftover DC reaches no pixels.
bool GetDCVisibility(HWND hwnd, bool windowArea, bool paint, Surface*& surface, POINT& origin,
                     Region& vis) {
    surface = &screen::Get();
    if (!hwnd) {
        origin = POINT{0, 0};
        vis = Region(0, 0, screen::Width(), screen::Height());
        return true;
    }
    Window* w = FromHandle(hwnd);
    if (!w) {
        origin = POINT{0, 0};
        vis = Region();
        return true;
    }
    origin = windowArea ? WindowOrigin(w) : ClientOrigin(w);
    vis = VisibleRegion(w, !windowArea, true);
    if (paint && w->painting) {
        Region p = w->paintRgn;
        // paintRgn is in client coordinates even for a DC that covers the whole window, so it is
        // shifted by the client origin and not by the DC's origin.
        POINT o = ClientOrigin(w);
        p.Offset(o.x, o.y);
        vis = vis.Intersect(p);
    }
    return true;
}

}  // namespace plat::wm

using namespace plat;
using namespace plat::wm;

// ---- Device contexts --------------------------------------------------------------------

HDC WINAPI GetDC(HWND hwnd) {
    if (!hwnd) return gdi::CreateScreenDC();
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    if (w == Desktop()) return gdi::CreateScreenDC();
    // Classes with CS_OWNDC or CS_CLASSDC get one DC per window, created on first use and kept
    // until ReleaseWindowDCs. Other windows get a fresh DC on every call, which ReleaseDC must
    // free.
    if (w->cls->style & (CS_OWNDC | CS_CLASSDC)) {
        if (!w->ownDC) w->ownDC = gdi::CreateWindowDC(hwnd, false, true);
        if (gdi::DC* dc = gdi::GetDC(w->ownDC)) dc->inUse = true;
        return w->ownDC;
    }
    return gdi::CreateWindowDC(hwnd, false, false);
}

HDC WINAPI GetWindowDC(HWND hwnd) {
    if (!hwnd) return gdi::CreateScreenDC();
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    return gdi::CreateWindowDC(hwnd, true, false);
}

int WINAPI ReleaseDC(HWND hwnd, HDC hdc) {
    gdi::DC* dc = gdi::GetDC(hdc);
    if (!dc) return 0;
    // A window's own DC survives its release and is only marked idle. Temporary window and screen
    // DCs are freed, and other kinds, such as memory DCs, are refused with 0.
    if (dc->ownDC) {
        dc->inUse = false;
    } else if (dc->type == gdi::DCType::Window || dc->type == gdi::DCType::Screen) {
        gdi::FreeDC(hdc);
    } else {
        return 0;
    }
    (void)hwnd;
    screen::Flush(false);
    return 1;
}

HWND WINAPI WindowFromDC(HDC hdc) {
    gdi::DC* dc = gdi::GetDC(hdc);
    return dc ? dc->hwnd : nullptr;
}

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
    Window* w = FromHandle(hwnd);
    if (!w || !ps) return nullptr;
    std::memset(ps, 0, sizeof(*ps));
    // The frame is painted before the client area. Its handler may destroy the window, hence the
    // second lookup before w is used again.
    if (w->ncDirty) {
        SendNcPaint(w);
        if (!FromHandle(hwnd)) return nullptr;
    }
    w->paintRgn = w->update;
    // Emptying the update region at the start, not in EndPaint, lets anything invalidated during
    // painting collect for the next WM_PAINT.
    w->update.Clear();
    w->internalPaint = false;
    w->painting = true;
    // GetDCVisibility reads painting and paintRgn, so the geometry counts as changed whenever they
    // do; EndPaint does the same on the way out.
    BumpGeometry();
    // A window painting under a menu or a dialog makes the pixels that one
    // keeps stale (a dialog, which keeps pixels too, paints under a message
    // box).
    if (Window* top = TopLevelOf(w); top && !w->paintRgn.Empty()) {
        RECT box = w->paintRgn.Bounds();
        POINT o = ClientOrigin(w);
        OffsetRect(&box, o.x, o.y);
        SaveBitsPainted(box, top);
    }
    HDC hdc;
    if (w->cls->style & (CS_OWNDC | CS_CLASSDC)) {
        if (!w->ownDC) w->ownDC = gdi::CreateWindowDC(hwnd, false, true);
        hdc = w->ownDC;
    } else {
        hdc = gdi::CreateWindowDC(hwnd, false, false);
    }
    if (gdi::DC* dc = gdi::GetDC(hdc)) {
        dc->paint = true;
        dc->inUse = true;
    }
    ps->hdc = hdc;
    RECT box = w->paintRgn.Bounds();
    ps->rcPaint = box;
    bool erase = w->erase;
    // The request is dropped before WM_ERASEBKGND is sent, so an erase asked for by the handler is
    // kept for the next paint.
    w->erase = false;
    ps->fErase = TRUE;
    // The background drawn over the paint region hides the window's own
    // picture there.
    if (erase) PictureLost(w, w->paintRgn);
    // A nonzero answer means that the handler drew the background, so fErase becomes FALSE; zero
    // leaves the erasing to the caller.
    if (erase) ps->fErase = Send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    return hdc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    Window* w = FromHandle(hwnd);
    if (!ps) return FALSE;
    // The DC is given back even when the window was destroyed since BeginPaint; only the window's
    // own paint state needs a live window.
    if (gdi::DC* dc = gdi::GetDC(ps->hdc)) {
        dc->paint = false;
        if (dc->ownDC)
            dc->inUse = false;
        else
            gdi::FreeDC(ps->hdc);
    }
    if (w) {
        w->painting = false;
        w->paintRgn.Clear();
        BumpGeometry();
    }
    screen::Flush(false);
    return TRUE;
}

// ---- Invalidation ---------------------------------------------------------------------------

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    // A null window exposes the whole screen. For a real window, a null rectangle means the entire
    // client area.
    if (!hwnd) {
        ExposeScreen(Region(0, 0, screen::Width(), screen::Height()));
        return TRUE;
    }
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    Region r = rect ? Region(*rect) : Region(clientBox(w));
    InvalidateClient(w, r, erase != FALSE, !(w->style & WS_CLIPCHILDREN));
    return TRUE;
}

BOOL WINAPI InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    gdi::RegionObject* ro = gdi::GetRegion(rgn);
    Region r = ro ? ro->rgn : Region(clientBox(w));
    InvalidateClient(w, r, erase != FALSE, !(w->style & WS_CLIPCHILDREN));
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    // Only full validation also drops the erase and internal paint requests. Removing a rectangle
    // leaves them set, and neither path touches a dirty frame.
    if (!rect) {
        w->update.Clear();
        w->erase = false;
        w->internalPaint = false;
    } else {
        w->update = w->update.Subtract(Region(*rect));
    }
    return TRUE;
}

BOOL WINAPI ValidateRgn(HWND hwnd, HRGN rgn) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    gdi::RegionObject* ro = gdi::GetRegion(rgn);
    if (!ro) return ValidateRect(hwnd, nullptr);
    w->update = w->update.Subtract(ro->rgn);
    return TRUE;
}

// The result tells whether anything is pending. Erasing does not validate: the update region
// stays, so WM_PAINT still follows. The bounds are taken before the erase handler can change them.
BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    RECT box = w->update.Bounds();
    if (rect) *rect = box;
    if (w->update.Empty()) return FALSE;
    if (erase && w->erase) {
        HDC hdc = GetDC(hwnd);
        if (gdi::DC* dc = gdi::GetDC(hdc)) {
            // Erase only the update region.
            w->paintRgn = w->update;
            w->painting = true;
            dc->paint = true;
            BumpGeometry();
            w->erase = false;
            PictureLost(w, w->paintRgn);
            Send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
            if (FromHandle(hwnd)) {
                w->painting = false;
                w->paintRgn.Clear();
            }
            dc->paint = false;
            BumpGeometry();
        }
        ReleaseDC(hwnd, hdc);
    }
    return TRUE;
}

int WINAPI GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    Window* w = FromHandle(hwnd);
    gdi::RegionObject* ro = gdi::GetRegion(rgn);
    if (!w || !ro) return ERROR;
    // Copied first, because the erase below sends a message whose handler may change the update
    // region.
    Region copy = w->update;
    if (erase) GetUpdateRect(hwnd, nullptr, TRUE);
    ro->rgn = copy;
    return copy.Complexity();
}

namespace {

void paintNow(Window* w, bool children) {
    HWND h = w->handle;
    // A dirty frame is sent here only when no client area is pending; otherwise BeginPaint sends
    // it ahead of the client paint.
    if (w->ncDirty && w->update.Empty()) SendNcPaint(w);
    w = FromHandle(h);
    if (!w) return;
    if (!w->update.Empty() || w->internalPaint) {
        // Cleared before sending, so a handler that never calls BeginPaint does not leave the
        // internal request pending.
        w->internalPaint = false;
        Send(w, WM_PAINT, 0, 0);
    }
    w = FromHandle(h);
    if (!w || !children) return;
    // Handles are collected rather than pointers, since painting one child may destroy another or
    // change the list during the walk.
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->handle);
    for (HWND k : kids)
        if (Window* c = FromHandle(k))
            if (ReallyVisible(c)) paintNow(c, true);
}

void eraseNow(Window* w) {
    if (!w->erase || w->update.Empty()) return;
    GetUpdateRect(w->handle, nullptr, TRUE);
}

}  // namespace

BOOL WINAPI UpdateWindow(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    if (ReallyVisible(w)) paintNow(w, false);
    return TRUE;
}

BOOL WINAPI RedrawWindow(HWND hwnd, const RECT* update, HRGN updateRgn, UINT flags) {
    Window* w = hwnd ? FromHandle(hwnd) : Desktop();
    if (!w) return FALSE;
    Region r;
    gdi::RegionObject* ro = gdi::GetRegion(updateRgn);
    // A region takes precedence over a rectangle, and with neither the whole client area is meant.
    if (ro)
        r = ro->rgn;
    else if (update)
        r = Region(*update);
    else
        r = Region(clientBox(w));
    bool kids = childrenFollow(w, flags);
    // RDW_INVALIDATE wins over RDW_VALIDATE, and RDW_FRAME and RDW_INTERNALPAINT count only along
    // with it. The immediate steps come last, so they act on the state just changed.
    if (flags & RDW_INVALIDATE) {
        InvalidateClient(w, r, (flags & RDW_ERASE) != 0, kids);
        if (flags & RDW_FRAME) InvalidateNonClient(w);
        if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
    } else if (flags & RDW_VALIDATE) {
        w->update = w->update.Subtract(r);
        if (flags & RDW_NOERASE) w->erase = false;
        if (flags & RDW_NOFRAME) w->ncDirty = false;
        if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
        if (kids)
            for (Window* c : w->children) c->update.Clear();
    }
    if (flags & RDW_UPDATENOW) {
        if (ReallyVisible(w)) paintNow(w, kids);
    } else if (flags & RDW_ERASENOW) {
        eraseNow(w);
        if (w->ncDirty) SendNcPaint(w);
    }
    return TRUE;
}

// ---- Scrolling -------------------------------------------------------------------------------

BOOL WINAPI ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    if (dx == 0 && dy == 0) return TRUE;
    RECT box = clientBox(w);
    RECT area = scrollRect ? *scrollRect : box;
    IntersectRect(&area, &area, &box);
    if (clipRect) IntersectRect(&area, &area, clipRect);
    POINT o = ClientOrigin(w);
    Region vis = VisibleRegion(w, true, true);
    vis.Offset(-o.x, -o.y);  // client coordinates
    // src holds the visible pixels that may move, dst the places they land in. With a fully
    // visible client 100 high and dy = -10, src covers rows 0 to 100 and dst, once clipped, rows 0
    // to 90.
    Region src = vis.Intersect(Region(area));
    Region dst = src;
    dst.Offset(dx, dy);
    dst = dst.Intersect(src.Union(vis).Intersect(Region(area)));
    dst = dst.Intersect(vis);
    // Copy the pixels that stay visible, in an order that never reads a row
    // that was already overwritten.
    Surface& s = screen::Get();
    std::vector<RECT> rects = dst.Rects();
    // Rectangles go in the order opposite to the movement: scrolling down starts with the lowest,
    // scrolling right with the rightmost, so each source is read before another copy lands on it.
    std::sort(rects.begin(), rects.end(), [dy, dx](const RECT& a, const RECT& b) {
        if (a.top != b.top) return dy > 0 ? a.top > b.top : a.top < b.top;
        return dx > 0 ? a.left > b.left : a.left < b.left;
    });
    for (const RECT& r : rects) {
        int w0 = r.right - r.left;
        if (dy > 0) {
            // Moving down, row y takes row y - dy above it, so rows run from the bottom up; the
            // other branch runs top down for the opposite reason. Overlap within one row, when dy
            // is 0, is left to memmove.
            for (int y = r.bottom - 1; y >= r.top; --y) {
                uint32_t* d = s.Row32(y + o.y) + r.left + o.x;
                const uint32_t* sp = s.Row32(y - dy + o.y) + r.left - dx + o.x;
                std::memmove(d, sp, w0 * 4);
            }
        } else {
            for (int y = r.top; y < r.bottom; ++y) {
                uint32_t* d = s.Row32(y + o.y) + r.left + o.x;
                const uint32_t* sp = s.Row32(y - dy + o.y) + r.left - dx + o.x;
                std::memmove(d, sp, w0 * 4);
            }
        }
        screen::MarkDirty(RECT{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y});
    }
    // The update region moves with the pixels; what was not copied is invalid.
    Region inArea = w->update.Intersect(Region(area));
    Region moved = inArea;
    moved.Offset(dx, dy);
    w->update = w->update.Subtract(inArea).Union(moved.Intersect(Region(area)));
    // In the example of 100 rows this leaves rows 90 to 100. Parts whose source was covered by
    // another window are included too, as they had no pixels to copy.
    Region invalid = Region(area).Subtract(dst);
    InvalidateClient(w, invalid, true, false);
    if (!scrollRect) {
        // Children move with the contents when the whole client scrolls.
        for (Window* c : w->children) OffsetRect(&c->rect, dx, dy);
        BumpGeometry();
        // The call only invalidates and sends no message, so the child list cannot change during
        // this loop.
        for (Window* c : w->children)
            if (c->Visible())
                RedrawWindow(c->handle, nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    return TRUE;
}
