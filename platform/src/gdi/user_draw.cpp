// The drawing calls of USER: FillRect, FrameRect, InvertRect, DrawFocusRect
// and DrawEdge (Windows 95 3D edges). They ignore the ROP2 mode, as USER's
// do; a brush given as (HBRUSH)(COLOR_x + 1) is that system colour.
#include <algorithm>

#include "internal.h"

namespace plat::gdi {
namespace {

// A logical rectangle in device coordinates; false when it is empty.
bool deviceRect(const DC& dc, const RECT* r, RECT& out) {
    // The test is repeated after conversion, since a small rectangle can shrink to no pixels at a
    // reduced scale.
    if (!r || r->right <= r->left || r->bottom <= r->top) return false;
    out = ToDeviceRect(dc, r->left, r->top, r->right, r->bottom);
    return out.right > out.left && out.bottom > out.top;
}

void fill(Canvas& c, const RECT& r, const Ink& ink, int rop = R2_COPYPEN) {
    // Rows are limited to the canvas's clip box, so a huge rectangle costs no loop over rows
    // outside it; left and right go to PaintSpan unchanged.
    int y0 = std::max<int>(r.top, c.cb.top), y1 = std::min<int>(r.bottom, c.cb.bottom);
    for (int y = y0; y < y1; ++y) PaintSpan(c, y, r.left, r.right, ink, rop);
}

bool validBrush(HBRUSH b) {
    // Values 1 to 64 are taken as system colours plus one and are not looked up; anything else
    // must be a live brush.
    uintptr_t v = reinterpret_cast<uintptr_t>(b);
    return (v >= 1 && v <= 64) || GetBrush(b);
}

// The colours of one ring of a 3D edge: top-left and bottom-right.
struct Ring {
    // tl and br are COLOR_ indices, turned into colours only by drawRing.
    bool present = false;
    int tl = 0, br = 0;
};

// If both raised and sunken bits of a ring are set, raised wins. EDGE_SUNKEN without BF_SOFT gives
// shadow over highlight outside and dark shadow over light inside.
void edgeRings(UINT edge, UINT flags, Ring& outer, Ring& inner) {
    bool soft = flags & BF_SOFT;
    if (edge & BDR_RAISEDOUTER) {
        outer = Ring{true, soft ? COLOR_3DHILIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW};
    } else if (edge & BDR_SUNKENOUTER) {
        outer = Ring{true, soft ? COLOR_3DDKSHADOW : COLOR_3DSHADOW, COLOR_3DHILIGHT};
    }
    if (edge & BDR_RAISEDINNER) {
        inner = Ring{true, soft ? COLOR_3DLIGHT : COLOR_3DHILIGHT, COLOR_3DSHADOW};
    } else if (edge & BDR_SUNKENINNER) {
        inner = Ring{true, soft ? COLOR_3DSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT};
    }
    // BF_MONO wins over BF_FLAT. Both recolour only rings that are present and add none.
    if (flags & BF_MONO) {
        if (outer.present) outer.tl = outer.br = COLOR_WINDOWFRAME;
        if (inner.present) inner.tl = inner.br = COLOR_WINDOW;
    } else if (flags & BF_FLAT) {
        if (outer.present) outer.tl = outer.br = COLOR_3DSHADOW;
        if (inner.present) inner.tl = inner.br = COLOR_3DFACE;
    }
}

// Draws one ring inside r on the sides the flags name and shrinks r past it.
void drawRing(Canvas& c, RECT& r, const Ring& ring, UINT flags) {
    if (!ring.present || r.right <= r.left || r.bottom <= r.top) return;
    Ink tl = SolidInk(c, GetSysColor(ring.tl)), br = SolidInk(c, GetSysColor(ring.br));
    if (flags & BF_LEFT) fill(c, RECT{r.left, r.top, r.left + 1, r.bottom}, tl);
    if (flags & BF_TOP) fill(c, RECT{r.left, r.top, r.right, r.top + 1}, tl);
    // Right and bottom are drawn after left and top, so the shared corners at top right and bottom
    // left take the br colour.
    if (flags & BF_RIGHT) fill(c, RECT{r.right - 1, r.top, r.right, r.bottom}, br);
    if (flags & BF_BOTTOM) fill(c, RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
    // The shrinking waits until all sides are drawn, so that each spans the full rectangle. With
    // all four flags, (0, 0, 10, 10) leaves (1, 1, 9, 9) for the next ring.
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_RIGHT) --r.right;
    if (flags & BF_BOTTOM) --r.bottom;
}

}  // namespace
}  // namespace plat::gdi

using namespace plat::gdi;

int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DC* dc = GetDC(hdc);
    if (!dc || !rect || !validBrush(brush)) return 0;
    RECT r;
    Canvas c;
    // Having nothing to paint counts as success; only a bad DC, rectangle or brush returns 0.
    if (!deviceRect(*dc, rect, r) || !c.Begin(*dc)) return 1;
    fill(c, r, BrushInk(c, brush));
    return 1;
}

int WINAPI FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DC* dc = GetDC(hdc);
    if (!dc || !rect || !validBrush(brush)) return 0;
    RECT r;
    Canvas c;
    if (!deviceRect(*dc, rect, r) || !c.Begin(*dc)) return 1;
    int wx = DeviceWidth(*dc, 1);
    // One logical unit, rounded, but at least one pixel: a scale of 2.5 gives 3, and 0.3 still
    // gives 1.
    int wy = std::max(1, static_cast<int>(std::abs(ScaleY(*dc)) + 0.5));
    // Taking the inner rectangle out of the outer one leaves the border as one region, so corners
    // are not painted twice.
    plat::Region frame = plat::Region(r).Subtract(
        plat::Region(r.left + wx, r.top + wy, r.right - wx, r.bottom - wy));
    PaintRegion(c, frame, BrushInk(c, brush), R2_COPYPEN);
    return 1;
}

BOOL WINAPI InvertRect(HDC hdc, const RECT* rect) {
    DC* dc = GetDC(hdc);
    if (!dc || !rect) return FALSE;
    RECT r;
    Canvas c;
    if (!deviceRect(*dc, rect, r) || !c.Begin(*dc)) return TRUE;
    Ink ink;
    // R2_NOT depends on the destination alone, so no colour is set; a second call restores the
    // pixels.
    ink.kind = Ink::kSolid;
    fill(c, r, ink, R2_NOT);
    return TRUE;
}

BOOL WINAPI DrawFocusRect(HDC hdc, const RECT* rect) {
    DC* dc = GetDC(hdc);
    if (!dc || !rect) return FALSE;
    RECT r;
    Canvas c;
    if (!deviceRect(*dc, rect, r) || !c.Begin(*dc)) return TRUE;
    // Every other pixel of the one-pixel border is inverted, so drawing the
    // same focus rectangle again removes it.
    plat::Region border =
        plat::Region(r).Subtract(plat::Region(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1));
    for (const RECT& q : border.Rects()) {
        int y0 = std::max<int>(q.top, c.cb.top), y1 = std::min<int>(q.bottom, c.cb.bottom);
        int xa = std::max<int>(q.left, c.cb.left), xb = std::min<int>(q.right, c.cb.right);
        // Starts at the first x where x + y is even: xa = 3 on row 4 starts at 4. Since the
        // pattern hangs on device coordinates and not on the piece, it runs on across the pieces
        // and repeats exactly under another clip.
        for (int y = y0; y < y1; ++y)
            for (int x = xa + ((xa + y) & 1); x < xb; x += 2) PaintPixel(c, x, y, 0, R2_NOT);
    }
    return TRUE;
}

BOOL WINAPI DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
    DC* dc = GetDC(hdc);
    if (!dc || !rect) return FALSE;
    Ring outer, inner;
    edgeRings(edge, flags, outer, inner);
    RECT r = *rect;
    Canvas c;
    bool draw = r.right > r.left && r.bottom > r.top && c.Begin(*dc);
    // d is what the rings eat into: the outer ring shrinks it, the inner one draws in the rest,
    // and BF_MIDDLE fills what remains.
    RECT d = draw ? ToDeviceRect(*dc, r.left, r.top, r.right, r.bottom) : RECT{};
    if (draw) {
        drawRing(c, d, outer, flags);
        drawRing(c, d, inner, flags);
        if (flags & BF_MIDDLE)
            fill(c, d, SolidInk(c, GetSysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE)));
    }
    // Done even when nothing was drawn. Two rings on all four sides turn (0, 0, 20, 20) into (2,
    // 2, 18, 18).
    if (flags & BF_ADJUST) {
        int n = (outer.present ? 1 : 0) + (inner.present ? 1 : 0);
        if (flags & BF_LEFT) rect->left += n;
        if (flags & BF_TOP) rect->top += n;
        if (flags & BF_RIGHT) rect->right -= n;
        if (flags & BF_BOTTOM) rect->bottom -= n;
    }
    return TRUE;
}
