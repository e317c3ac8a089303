// Region objects, painting with regions, and the clip region of a DC
// (device units, relative to the DC origin).
#include <algorithm>
#include <cstring>

#include "internal.h"

namespace plat::gdi {
namespace {

RECT normalized(int l, int t, int r, int b) {
    return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

HRGN newRegion(Region r) {
    auto* o = new RegionObject();
    o->rgn = std::move(r);
    return Register<HRGN>(o);
}

bool polysFrom(const POINT* pts, const INT* counts, int polys,
               std::vector<std::vector<FixPoint>>& out) {
    if (!pts || !counts || polys <= 0) return false;
    // k runs on across the polygons, since their points lie end to end in one array: counts of 3
    // and 4 take points 0 to 2, then 3 to 6.
    size_t k = 0;
    for (int i = 0; i < polys; ++i) {
        // One short polygon fails the whole call; `out` may then hold the earlier ones, so callers
        // must not use it after false.
        if (counts[i] < 2) return false;
        std::vector<FixPoint> poly;
        for (int j = 0; j < counts[i]; ++j, ++k)
            poly.push_back(FixPoint{int64_t(pts[k].x) * kFix, int64_t(pts[k].y) * kFix});
        out.push_back(std::move(poly));
    }
    return true;
}

// Everything a DC could show, relative to its origin: the base of clip
// operations when no clip region is set.
Region deviceArea(DC& dc) {
    if (Prepare(dc)) {
        // vis is in surface coordinates, hence the origin is subtracted. Only its bounding box is
        // used, so hidden parts inside the box still belong to the base.
        RECT b = dc.vis.Bounds();
        return Region(b.left - dc.origin.x, b.top - dc.origin.y, b.right - dc.origin.x,
                      b.bottom - dc.origin.y);
    }
    // When the DC cannot be prepared, a square reaching 2^30 each way stands for everything and
    // leaves room for adding an origin.
    return Region(-(1 << 30), -(1 << 30), 1 << 30, 1 << 30);
}

int clipComplexity(DC& dc) {
    if (Prepare(dc)) return ClipRef(dc).Complexity();
    return dc.s.hasClip ? dc.s.clip.Complexity() : SIMPLEREGION;
}

void setClip(DC& dc, Region r) {
    // The flag has to be set along with the region, and ClipChanged is called last, once both hold
    // their new values. OffsetClipRgn, which moves the clip in place, makes the same call.
    dc.s.clip = std::move(r);
    dc.s.hasClip = true;
    ClipChanged(dc);
}

}  // namespace

// Combines a region with the clip of a DC (device units); shared with
// SelectClipPath.
int CombineClip(DC& dc, const Region* rgn, int mode) {
    if (mode == RGN_COPY) {
        // Null removes the clip, which is not the same as an empty region: that one sets a clip
        // that lets nothing through.
        if (!rgn) {
            dc.s.hasClip = false;
            dc.s.clip.Clear();
            ClipChanged(dc);
        } else {
            setClip(dc, *rgn);
        }
        return clipComplexity(dc);
    }
    if (!rgn) return ERROR;
    // Without a clip the operation starts from the whole device area, so RGN_DIFF cuts a hole in
    // it. The result is then stored as a real clip and does not follow later changes of that area.
    Region base = dc.s.hasClip ? dc.s.clip : deviceArea(dc);
    switch (mode) {
        case RGN_AND: setClip(dc, base.Intersect(*rgn)); break;
        case RGN_OR: setClip(dc, base.Union(*rgn)); break;
        case RGN_XOR: setClip(dc, base.Xor(*rgn)); break;
        case RGN_DIFF: setClip(dc, base.Subtract(*rgn)); break;
        default: return ERROR;
    }
    return clipComplexity(dc);
}

}  // namespace plat::gdi

using namespace plat::gdi;
using plat::Region;

// ---- Region objects --------------------------------------------------------

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom) {
    return newRegion(Region(normalized(left, top, right, bottom)));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* r) {
    if (!r) return nullptr;
    return CreateRectRgn(r->left, r->top, r->right, r->bottom);
}

HRGN WINAPI CreateEllipticRgn(int left, int top, int right, int bottom) {
    RECT r = normalized(left, top, right, bottom);
    // Corner ellipses as wide and high as the box leave no straight sides, so the rounded
    // rectangle is an ellipse. The sizes are taken in 64 bits because right - left can exceed int.
    RowShape s = RoundRectRows(r.left, r.top, r.right, r.bottom, int64_t(r.right) - r.left,
                               int64_t(r.bottom) - r.top, RegionBounds());
    return newRegion(RowsRegion(s));
}

HRGN WINAPI CreateEllipticRgnIndirect(const RECT* r) {
    if (!r) return nullptr;
    return CreateEllipticRgn(r->left, r->top, r->right, r->bottom);
}

HRGN WINAPI CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons,
                                 int fillMode) {
    if (fillMode != ALTERNATE && fillMode != WINDING) return nullptr;
    std::vector<std::vector<FixPoint>> polys;
    if (!polysFrom(points, counts, polygons, polys)) return nullptr;
    return newRegion(PolygonRegion(polys, fillMode, RegionBounds()));
}

HRGN WINAPI CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    INT n = count;
    return CreatePolyPolygonRgn(points, &n, 1, fillMode);
}

int WINAPI CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
    RegionObject* d = GetRegion(dst);
    RegionObject* ra = GetRegion(a);
    if (!d || !ra) return ERROR;
    if (mode == RGN_COPY) {
        d->rgn = ra->rgn;
        return d->rgn.Complexity();
    }
    // b is looked up only now, so RGN_COPY works with a null second source.
    RegionObject* rb = GetRegion(b);
    if (!rb) return ERROR;
    // Each result is complete before it is assigned, so dst may be the same region as a or b.
    switch (mode) {
        case RGN_AND: d->rgn = ra->rgn.Intersect(rb->rgn); break;
        case RGN_OR: d->rgn = ra->rgn.Union(rb->rgn); break;
        case RGN_XOR: d->rgn = ra->rgn.Xor(rb->rgn); break;
        case RGN_DIFF: d->rgn = ra->rgn.Subtract(rb->rgn); break;
        default: return ERROR;
    }
    return d->rgn.Complexity();
}

BOOL WINAPI SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
    RegionObject* r = GetRegion(rgn);
    if (!r) return FALSE;
    r->rgn = Region(normalized(left, top, right, bottom));
    return TRUE;
}

int WINAPI OffsetRgn(HRGN rgn, int dx, int dy) {
    RegionObject* r = GetRegion(rgn);
    if (!r) return ERROR;
    r->rgn.Offset(dx, dy);
    return r->rgn.Complexity();
}

int WINAPI GetRgnBox(HRGN rgn, LPRECT rect) {
    RegionObject* r = GetRegion(rgn);
    if (!r || !rect) return ERROR;
    *rect = r->rgn.Bounds();
    return r->rgn.Complexity();
}

BOOL WINAPI PtInRegion(HRGN rgn, int x, int y) {
    RegionObject* r = GetRegion(rgn);
    return r && r->rgn.Contains(x, y) ? TRUE : FALSE;
}

BOOL WINAPI RectInRegion(HRGN rgn, const RECT* rect) {
    RegionObject* r = GetRegion(rgn);
    if (!r || !rect) return FALSE;
    return r->rgn.Intersects(normalized(rect->left, rect->top, rect->right, rect->bottom));
}

BOOL WINAPI EqualRgn(HRGN a, HRGN b) {
    RegionObject* ra = GetRegion(a);
    RegionObject* rb = GetRegion(b);
    // ERROR is 0, the same as FALSE, so a bad handle reads as unequal.
    if (!ra || !rb) return ERROR;
    return ra->rgn == rb->rgn ? TRUE : FALSE;
}

DWORD WINAPI GetRegionData(HRGN rgn, DWORD size, LPRGNDATA data) {
    RegionObject* r = GetRegion(rgn);
    if (!r) return 0;
    std::vector<RECT> rects = r->rgn.Rects();
    DWORD need = static_cast<DWORD>(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    // Null data asks for the size: three rectangles need 32 + 3 * 16 = 80 bytes. A buffer that is
    // too small is left untouched and gives 0.
    if (!data) return need;
    if (size < need) return 0;
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = static_cast<DWORD>(rects.size());
    data->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    data->rdh.rcBound = r->rgn.Bounds();
    if (!rects.empty()) std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
    return size;
}

// ---- Painting with regions -------------------------------------------------

static BOOL paintRegion(HDC hdc, HRGN rgn, HBRUSH brush, bool invert, int fw = 0, int fh = 0) {
    DC* dc = GetDC(hdc);
    RegionObject* r = GetRegion(rgn);
    if (!dc || !r) return FALSE;
    Canvas c;
    if (!c.Begin(*dc)) return TRUE;
    Region dev = LogicalRegionToDevice(*dc, r->rgn);
    if (fw > 0 || fh > 0) {
        // The frame: the pixels of the region within fw x fh of its outside.
        Region inner = dev;
        // Shifting by every distance up to the width, not just the full one, catches gaps narrower
        // than the frame, which one long shift would jump over. A 10 x 10 square with fw = 2 and
        // fh = 1 keeps an inner 6 x 8, so 52 pixels are painted.
        for (int k = 1; k <= std::max(fw, fh); ++k) {
            int dx = std::min(k, fw), dy = std::min(k, fh);
            for (auto [ox, oy] : {std::pair{dx, 0}, {-dx, 0}, {0, dy}, {0, -dy}}) {
                Region moved = dev;
                moved.Offset(ox, oy);
                inner = inner.Intersect(moved);
            }
        }
        dev = dev.Subtract(inner);
    }
    if (invert) {
        // R2_NOT does not use the ink colour, so a plain solid ink will do, and the brush, null
        // from InvertRgn, is not looked at.
        Ink ink;
        ink.kind = Ink::kSolid;
        PaintRegion(c, dev, ink, R2_NOT);
        return TRUE;
    }
    Ink ink = BrushInk(c, brush);
    // A valid brush that gives no ink is no error; only a handle with no brush behind it fails.
    if (ink.kind == Ink::kNone && !GetBrush(brush)) return FALSE;
    PaintRegion(c, dev, ink, dc->s.rop2);
    return TRUE;
}

BOOL WINAPI FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
    return paintRegion(hdc, rgn, brush, false);
}

BOOL WINAPI PaintRgn(HDC hdc, HRGN rgn) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    return paintRegion(hdc, rgn, dc->s.brush, false);
}

BOOL WINAPI InvertRgn(HDC hdc, HRGN rgn) {
    return paintRegion(hdc, rgn, nullptr, true);
}

BOOL WINAPI FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height) {
    if (width <= 0 || height <= 0) return FALSE;
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    // The cap limits the loop in paintRegion, which does four intersections per step. A height of
    // 1 at scale 0.25 would round to 0 and is raised to 1, so the frame does not vanish.
    int w = std::min(DeviceWidth(*dc, width), 4096),
        h = std::min(std::max(1, static_cast<int>(height * std::abs(ScaleY(*dc)) + 0.5)), 4096);
    return paintRegion(hdc, rgn, brush, false, w, h);
}

// ---- Clipping --------------------------------------------------------------

int WINAPI SelectClipRgn(HDC hdc, HRGN rgn) {
    return ExtSelectClipRgn(hdc, rgn, RGN_COPY);
}

int WINAPI ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode) {
    DC* dc = GetDC(hdc);
    if (!dc) return ERROR;
    // A null handle means "no clip" only for RGN_COPY. A handle that names no region is an error
    // for every mode and leaves the clip as it was.
    if (!rgn) return mode == RGN_COPY ? CombineClip(*dc, nullptr, RGN_COPY) : ERROR;
    RegionObject* r = GetRegion(rgn);
    if (!r) return ERROR;
    return CombineClip(*dc, &r->rgn, mode);
}

int WINAPI GetClipRgn(HDC hdc, HRGN rgn) {
    DC* dc = GetDC(hdc);
    RegionObject* r = GetRegion(rgn);
    // -1 is failure, 0 means no clip is set and rgn is untouched, and 1 means rgn received the
    // clip in device units.
    if (!dc || !r) return -1;
    if (!dc->s.hasClip) return 0;
    r->rgn = dc->s.clip;
    return 1;
}

int WINAPI GetClipBox(HDC hdc, LPRECT rect) {
    DC* dc = GetDC(hdc);
    if (!dc || !rect) return ERROR;
    *rect = RECT{0, 0, 0, 0};
    if (!Prepare(*dc)) return NULLREGION;
    const Region& clip = ClipRef(*dc);
    if (clip.Empty()) return NULLREGION;
    RECT b = clip.Bounds();
    double x0 = b.left - dc->origin.x, y0 = b.top - dc->origin.y;
    double x1 = b.right - dc->origin.x, y1 = b.bottom - dc->origin.y;
    // A flipped axis can put the converted x1 left of x0, so both corners are converted first and
    // then ordered with min and max below.
    DeviceToLogical(*dc, x0, y0);
    DeviceToLogical(*dc, x1, y1);
    auto rnd = [](double v) { return static_cast<LONG>(v < 0 ? v - 0.5 : v + 0.5); };
    *rect = RECT{rnd(std::min(x0, x1)), rnd(std::min(y0, y1)), rnd(std::max(x0, x1)),
                 rnd(std::max(y0, y1))};
    return clip.Complexity();
}

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DC* dc = GetDC(hdc);
    if (!dc) return ERROR;
    Region r(ToDeviceRect(*dc, left, top, right, bottom));
    return CombineClip(*dc, &r, RGN_AND);
}

int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DC* dc = GetDC(hdc);
    if (!dc) return ERROR;
    Region r(ToDeviceRect(*dc, left, top, right, bottom));
    return CombineClip(*dc, &r, RGN_DIFF);
}

int WINAPI OffsetClipRgn(HDC hdc, int dx, int dy) {
    DC* dc = GetDC(hdc);
    if (!dc) return ERROR;
    if (dc->s.hasClip) {
        // Only the distance matters, so two points are converted and subtracted, which cancels the
        // origins: at scale 2 with a viewport origin of 10, dx = 3 gives 16 - 10 = 6.
        POINT o = ToDevice(*dc, 0, 0), p = ToDevice(*dc, dx, dy);
        dc->s.clip.Offset(p.x - o.x, p.y - o.y);
        ClipChanged(*dc);
    }
    return clipComplexity(*dc);
}

BOOL WINAPI PtVisible(HDC hdc, int x, int y) {
    DC* dc = GetDC(hdc);
    if (!dc) return -1;
    Canvas c;
    if (!c.Begin(*dc)) return FALSE;
    POINT p = ToDevice(*dc, x, y);
    return c.Visible(p.x, p.y) ? TRUE : FALSE;
}

BOOL WINAPI RectVisible(HDC hdc, const RECT* rect) {
    DC* dc = GetDC(hdc);
    if (!dc || !rect || !Prepare(*dc)) return FALSE;
    RECT d = ToDeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    // The origin is added in 64 bits and the sums are clamped to 2^30 each way, so a rectangle
    // near the int limits cannot wrap to the other side.
    int64_t l = int64_t(d.left) + dc->origin.x, t = int64_t(d.top) + dc->origin.y;
    int64_t r = int64_t(d.right) + dc->origin.x, b = int64_t(d.bottom) + dc->origin.y;
    auto cl = [](int64_t v) {
        return static_cast<LONG>(std::clamp<int64_t>(v, -(1 << 30), 1 << 30));
    };
    return ClipRef(*dc).Intersects(RECT{cl(l), cl(t), cl(r), cl(b)}) ? TRUE : FALSE;
}
