// What the GDI files share among themselves: pixel formats, the canvas that
// clips and combines pixels with a raster operation, inks for pens and
// brushes, and the shape builders that turn geometry into pixel sets.
//
// Coordinates: device coordinates are relative to the DC origin; a canvas
// adds the origin when it writes to the surface. A pixel (x, y) stands for
// the point (x, y) of device space; filled shapes take the pixels whose
// sample point (x + 1/64, y + 1/64) lies inside, so that a polygon with
// integer vertices leaves out its right and bottom edges.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory_resource>
#include <span>
#include <utility>
#include <vector>

#include "dc.h"
#include "raster.h"

namespace plat::gdi {

// ---- Pixel formats ---------------------------------------------------------
// A pixel value is a colour-table index for surfaces of up to 8 bpp,
// 0RRRRRGGGGGBBBBB for 16 bpp and 0x00RRGGBB for 24 and 32 bpp. Raster
// operations combine values bit by bit, as GDI does on each device.
uint32_t ValueMask(const Surface& s);
uint32_t ColorToValue(const Surface& s, COLORREF color);  // nearest colour
COLORREF ValueToColor(const Surface& s, uint32_t value);
uint32_t ReadValue(const Surface& s, int x, int y);
void WriteValue(const Surface& s, int x, int y, uint32_t value);
// The colour table a new bitmap of bpp <= 8 gets: black and white, the 16
// VGA colours, or a 256-colour ramp.
std::vector<RGBQUAD> DefaultColorTable(int bpp);
// Bytes per row: DDBs pad rows to 16 bits, DIBs to 32 bits.
int64_t DDBStride(int64_t width, int bpp);
int64_t DIBStride(int64_t width, int bpp);

inline uint32_t Rop2(int rop, uint32_t p, uint32_t d) {
    switch (rop) {
        case R2_BLACK: return 0;
        case R2_NOTMERGEPEN: return ~(p | d);
        case R2_MASKNOTPEN: return ~p & d;
        case R2_NOTCOPYPEN: return ~p;
        case R2_MASKPENNOT: return p & ~d;
        case R2_NOT: return ~d;
        case R2_XORPEN: return p ^ d;
        case R2_NOTMASKPEN: return ~(p & d);
        case R2_MASKPEN: return p & d;
        case R2_NOTXORPEN: return ~(p ^ d);
        case R2_NOP: return d;
        case R2_MERGENOTPEN: return ~p | d;
        case R2_MERGEPEN: return p | d;
        case R2_MERGEPENNOT: return p | ~d;
        case R2_WHITE: return 0xFFFFFFFFu;
        default: return p;  // R2_COPYPEN
    }
}

// Whether a raster operation writes the same value whatever the pixel held:
// then a pixel painted twice is a pixel painted once.
inline bool RopIgnoresDest(int rop) {
    return rop == R2_BLACK || rop == R2_WHITE || rop == R2_COPYPEN || rop == R2_NOTCOPYPEN;
}

// ---- Reads of OpenGL windows -----------------------------------------------
// A window DC whose window presented an OpenGL picture reads that picture
// where its client area is covered. PresentedSource copies the part of the
// surface rectangle [x0, x1) x [y0, y1) that lies in the picture into `out`
// (backed by `bytes`, its top-left at `offset` on the surface); false when
// the window has no picture there. PresentedPixel answers one pixel of the
// surface the same way.
bool PresentedSource(DC& src, int64_t x0, int64_t y0, int64_t x1, int64_t y1, Surface& out,
                     std::vector<uint8_t>& bytes, POINT& offset);
bool PresentedPixel(DC& dc, int x, int y, COLORREF& out);

// ---- Colours of a DC -------------------------------------------------------
// Plain RGB for PALETTERGB and for PALETTEINDEX (through the DC's palette).
COLORREF ResolveColor(const DC& dc, COLORREF color);

// ---- Canvas ----------------------------------------------------------------
// The effective clip of a prepared DC, cached until the clip or device changes.
const Region& RebuildClip(DC& dc);
inline const Region& ClipRef(DC& dc) {
    return dc.clipCacheValid ? dc.clipCache : RebuildClip(dc);
}

struct Canvas {
    DC* dc = nullptr;
    Surface* s = nullptr;
    int ox = 0, oy = 0;            // DC origin on the surface
    const Region* clip = nullptr;  // surface coordinates
    bool clipIsRect = false;
    RECT cb{0, 0, 0, 0};       // clip bounds, device coordinates
    RECT touched{0, 0, 0, 0};  // painted area, device coordinates

    // Prepares the DC; false when it has no surface to draw on.
    bool Begin(DC& d) {
        dc = &d;
        if (!PrepareQuick(d)) return false;
        s = d.surface;
        ox = d.origin.x;
        oy = d.origin.y;
        clip = &ClipRef(d);
        clipIsRect = d.clipCacheIsRect;
        const RECT& b = d.clipCacheBounds;
        cb = RECT{b.left - ox, b.top - oy, b.right - ox, b.bottom - oy};
        return true;
    }
    // Hands the painted area to Touch.
    ~Canvas() {
        if (dc && s && s->isScreen && touched.right > touched.left && touched.bottom > touched.top)
            Touch(*dc, RECT{touched.left + ox, touched.top + oy, touched.right + ox,
                            touched.bottom + oy});
    }
    bool Visible(int x, int y) const;
    // Half-open, device coordinates.
    void Mark(int x0, int y0, int x1, int y1) {
        if (!s || !s->isScreen) return;
        if (touched.right <= touched.left) {
            touched = RECT{x0, y0, x1, y1};
            return;
        }
        touched.left = std::min<LONG>(touched.left, x0);
        touched.top = std::min<LONG>(touched.top, y0);
        touched.right = std::max<LONG>(touched.right, x1);
        touched.bottom = std::max<LONG>(touched.bottom, y1);
    }
};

// What a fill writes: nothing, one value, or a pattern aligned to the brush
// origin, whose cells may be transparent (hatch gaps in TRANSPARENT mode).
struct Ink {
    enum Kind : uint8_t { kNone, kSolid, kPattern };
    Kind kind = kNone;
    uint32_t value = 0;
    int pw = 0, ph = 0;
    int orgX = 0, orgY = 0;  // surface position of pattern cell (0, 0)
    std::vector<uint32_t> pix;
    std::vector<uint8_t> opaque;
};

Ink SolidInk(const Canvas& c, COLORREF color);
// The ink of a brush handle on this canvas; (HBRUSH)(COLOR_x + 1) is that
// system colour. An invalid handle gives no ink.
Ink BrushInk(const Canvas& c, HBRUSH brush);

// Paints [x0, x1) of row y (device coordinates), clipped, with a ROP2 mode.
void PaintSpan(Canvas& c, int y, int x0, int x1, const Ink& ink, int rop);
void PaintRegion(Canvas& c, const Region& rgn, const Ink& ink, int rop);
void PaintPixel(Canvas& c, int x, int y, uint32_t value, int rop);

// Where shape builders hand their pixels, row by row: [x0, x1) of row y,
// device coordinates, rows and spans in any order.
class SpanSink {
public:
    virtual void Add(int64_t y, int64_t x0, int64_t x1) = 0;

protected:
    ~SpanSink() = default;
};

// Paints the spans handed to it with one ink, clipped; for shapes whose
// spans do not overlap, or for raster operations that ignore the
// destination, where an overlap paints nothing twice over.
class PaintSink final : public SpanSink {
public:
    PaintSink(Canvas& c, Ink ink, int rop)
        : c_(c),
          ink_(std::move(ink)),
          rop_(rop),
          direct_(c.clipIsRect && c.s->bpp == 32 && ink_.kind == Ink::kSolid &&
                  RopIgnoresDest(rop)),
          value_(Rop2(rop, ink_.value, 0) & 0xFFFFFF) {}
    void Add(int64_t y, int64_t x0, int64_t x1) override;

private:
    Canvas& c_;
    Ink ink_;
    int rop_;
    // One value written straight into a 32-bit surface under a rectangular
    // clip: what PaintSpan writes there, without its choices per span.
    bool direct_;
    uint32_t value_;
};

// Writes the spans handed to it with one value straight into a 32-bit
// surface, for a solid ink whose raster operation ignores the destination:
// the pixels PaintSink writes there, with the spans taken inline and the
// painted area handed to the canvas once. Under a clip of many rectangles
// (a window under others) each span is cut to the band of its row, the band
// kept from one row to the next (a shape's spans come row after row).
class DirectSpans final : public SpanSink {
public:
    static bool Usable(const Canvas& c, const Ink& ink, int rop) {
        return c.s->bpp == 32 && ink.kind == Ink::kSolid && RopIgnoresDest(rop);
    }
    DirectSpans(Canvas& c, const Ink& ink, int rop)
        : c_(c), value_(Rop2(rop, ink.value, 0) & 0xFFFFFF) {}
    ~DirectSpans() {
        if (right_ > left_) c_.Mark(left_, top_, right_, bottom_);
    }
    DirectSpans(const DirectSpans&) = delete;
    DirectSpans& operator=(const DirectSpans&) = delete;
    void Add(int64_t y, int64_t x0, int64_t x1) override {
        if (y < c_.cb.top || y >= c_.cb.bottom) return;
        const int a = static_cast<int>(std::max<int64_t>(x0, c_.cb.left));
        const int b = static_cast<int>(std::min<int64_t>(x1, c_.cb.right));
        if (a >= b) return;
        const int row = static_cast<int>(y);
        uint32_t* p = c_.s->Row32(row + c_.oy) + c_.ox;
        if (c_.clipIsRect) {
            std::fill(p + a, p + b, value_);
        } else {
            const int sy = row + c_.oy;
            if (sy < band_.top || sy >= band_.bottom) band_ = c_.clip->BandAt(sy);
            for (const Span v : band_.spans) {
                const int l = v.x0 - c_.ox, r = v.x1 - c_.ox;
                if (l >= b) break;
                if (std::max(a, l) < std::min(b, r))
                    std::fill(p + std::max(a, l), p + std::min(b, r), value_);
            }
        }
        if (right_ <= left_) {
            left_ = a, right_ = b, top_ = row, bottom_ = row + 1;
            return;
        }
        left_ = std::min(left_, a), right_ = std::max(right_, b);
        top_ = std::min(top_, row), bottom_ = std::max(bottom_, row + 1);
    }

private:
    Canvas& c_;
    uint32_t value_;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;  // the painted area so far
    Band band_{0, 0, SpanList()};                      // surface rows; none looked up yet
};

// ---- Pens ------------------------------------------------------------------
// The on, off, on, off ... lengths of a styled pen: at most 16 of a user
// style, twice over when their count is odd.
struct DashPattern {
    int lengths[32] = {};
    int count = 0;
    int64_t total = 0;
    bool empty() const { return count == 0; }
    void Set(std::initializer_list<int> values) {
        count = 0;
        total = 0;
        for (int v : values) Add(v);
    }
    void Add(int v) {
        if (count == 32) return;
        lengths[count++] = v;
        total += v;
    }
};

struct PenInfo {
    bool null = true;
    bool wide = false;  // width of two device pixels or more
    int width = 1;      // device pixels
    bool insideFrame = false;
    UINT cap = PS_ENDCAP_ROUND;
    UINT join = PS_JOIN_ROUND;
    uint32_t on = 0;         // pen colour value
    uint32_t off = 0;        // gap colour value (bk colour)
    bool paintGaps = false;  // OPAQUE background mode
    DashPattern dashes;      // empty: solid
};
// The pens canvases used last, by what the answer depends on: the pen's
// style, width and colour (pens never change), the background and the
// mapping's extents, on a 32-bit surface (a palette index or a user style
// is not remembered). Drawing calls with pens alike to one of the last few
// get the answer without working it out again, whatever pen objects came
// and went in between.
struct PenMemo {
    bool valid = false;
    UINT style = 0;
    int width = 0;
    bool cosmetic = false;
    COLORREF color = 0;
    COLORREF bkColor = 0;
    int bkMode = 0;
    SIZE windowExt{}, viewportExt{};
    PenInfo info;

    bool Matches(const Pen& p, const DC& dc) const {
        return valid && p.style == style && p.width == width && p.color == color &&
               p.cosmetic == cosmetic && p.userStyle.empty() && bkColor == dc.s.bkColor &&
               bkMode == dc.s.bkMode && windowExt.cx == dc.s.windowExt.cx &&
               windowExt.cy == dc.s.windowExt.cy && viewportExt.cx == dc.s.viewportExt.cx &&
               viewportExt.cy == dc.s.viewportExt.cy;
    }
};
constexpr int kPenMemos = 8;
inline PenMemo gPenMemos[kPenMemos];
inline int gPenMemoLast = 0;  // the one that answered last
const PenInfo& GetPenInfoSlow(const Canvas& c);
// The pen of the canvas's DC as drawing uses it; the answer holds until the
// next call.
inline const PenInfo& GetPenInfo(const Canvas& c) {
    if (c.s->bpp == 32) {
        const PenMemo& m = gPenMemos[gPenMemoLast];
        const Pen* p = GetPen(c.dc->s.pen);
        if (p && m.Matches(*p, *c.dc)) return m.info;
    }
    return GetPenInfoSlow(c);
}
// Whether dash position `pos` is on.
bool DashOn(const PenInfo& pen, int64_t pos);

// ---- Geometry --------------------------------------------------------------
// The part of device space a shape needs to be built in.
struct Bounds {
    int left, top, right, bottom;
};
Bounds CanvasBounds(const Canvas& c);  // clip bounds grown by a margin
// Where regions built without a DC may lie: 65536 rows either side of 0,
// which holds every 16-bit coordinate.
Bounds RegionBounds();

// Device points in 1/256 pixel.
constexpr int kFix = 256;
struct FixPoint {
    int64_t x, y;
};
inline FixPoint ToFix(double x, double y);
struct DPoint {
    double x, y;
};

// Polygon scan conversion with ALTERNATE or WINDING (figures are closed).
// The spans come row by row, each row's spans apart from one another.
// Polygons are vectors of fixed points (std:: or std::pmr:: ones) or of
// device pixels; the sink is a SpanSink, or DirectSpans to have its spans
// written inline.
using PolygonList = std::vector<std::vector<FixPoint>>;
using ScratchPolygonList = std::pmr::vector<std::pmr::vector<FixPoint>>;
using ScratchPointLists = std::pmr::vector<std::pmr::vector<POINT>>;
template <class Polygons, class Sink>
void ScanPolygons(const Polygons& polygons, int fillMode, const Bounds& b, Sink& out);
extern template void ScanPolygons(const PolygonList&, int, const Bounds&, SpanSink&);
extern template void ScanPolygons(const ScratchPolygonList&, int, const Bounds&, SpanSink&);
extern template void ScanPolygons(const ScratchPolygonList&, int, const Bounds&, DirectSpans&);
extern template void ScanPolygons(const ScratchPointLists&, int, const Bounds&, SpanSink&);
extern template void ScanPolygons(const ScratchPointLists&, int, const Bounds&, DirectSpans&);
Region PolygonRegion(const std::vector<std::vector<FixPoint>>& polygons, int fillMode,
                     const Bounds& b);

// Convex shapes given as one pixel interval [l, r] per row.
struct RowShape {
    int top = 0;
    std::pmr::vector<std::pair<int, int>> rows;  // empty row: first > second
    RowShape() = default;
    explicit RowShape(std::pmr::memory_resource* mem) : rows(mem) {}
    bool Has(int y) const { return y >= top && y < top + static_cast<int>(rows.size()); }
};
// The pixels of a rounded rectangle in the box [l, r) x [t, b) whose corners
// are quarter ellipses of size ew x eh (an ellipse when they fill the box).
// The rows are kept in `mem`.
RowShape RoundRectRows(int64_t l, int64_t t, int64_t r, int64_t b, int64_t ew, int64_t eh,
                       const Bounds& bounds,
                       std::pmr::memory_resource* mem = std::pmr::get_default_resource());
Region RowsRegion(const RowShape& s);
// The pixels of a shape that have a 4-neighbour outside it (a one-pixel
// outline), and the rest.
Region RowsBoundary(const RowShape& s);
Region RowsInterior(const RowShape& s);
// The same as spans, which do not overlap one another, to a SpanSink or a
// sink of its own type (whose Add is then called directly).
template <class Sink>
void RowsSpans(const RowShape& s, Sink& out) {
    for (size_t i = 0; i < s.rows.size(); ++i)
        if (s.rows[i].first <= s.rows[i].second)
            out.Add(s.top + int64_t(i), s.rows[i].first, int64_t(s.rows[i].second) + 1);
}
// The interior interval of row i: pixels whose four neighbours are in the shape.
inline std::pair<int, int> RowsInteriorOf(const RowShape& s, size_t i) {
    if (i == 0 || i + 1 >= s.rows.size()) return {1, 0};
    auto [a, b] = s.rows[i];
    auto [au, bu] = s.rows[i - 1];
    auto [ad, bd] = s.rows[i + 1];
    if (a > b || au > bu || ad > bd) return {1, 0};
    int lo = std::max({a + 1, au, ad}), hi = std::min({b - 1, bu, bd});
    return {lo, hi};
}
template <class Sink>
void RowsBoundarySpans(const RowShape& s, Sink& out) {
    for (size_t i = 0; i < s.rows.size(); ++i) {
        auto [a, b] = s.rows[i];
        if (a > b) continue;
        const int64_t y = s.top + int64_t(i);
        auto [lo, hi] = RowsInteriorOf(s, i);
        if (lo > hi) {
            out.Add(y, a, int64_t(b) + 1);
            continue;
        }
        if (lo > a) out.Add(y, a, lo);
        if (hi < b) out.Add(y, int64_t(hi) + 1, int64_t(b) + 1);
    }
}
template <class Sink>
void RowsInteriorSpans(const RowShape& s, Sink& out) {
    for (size_t i = 0; i < s.rows.size(); ++i) {
        auto [lo, hi] = RowsInteriorOf(s, i);
        if (lo <= hi) out.Add(s.top + int64_t(i), lo, int64_t(hi) + 1);
    }
}

// The pixels within width/2 of a polyline (device coordinates), with caps
// at open ends and joins at vertices, as one set.
Region StrokeRegion(const std::vector<DPoint>& pts, bool closed, double width, UINT cap, UINT join,
                    const Bounds& b);
// The same pixels as overlapping convex pieces, for raster operations that
// ignore the destination.
void StrokeSpans(const std::vector<DPoint>& pts, bool closed, double width, UINT cap, UINT join,
                 const Bounds& b, SpanSink& out);

// Pixels to a region.
Region PixelsRegion(std::vector<POINT>& pixels);

// Calls fn(x, y, i) for the pixels of a Bresenham line from (x0, y0) to
// (x1, y1), the last one left out unless includeLast; i counts pixels from
// the start. Only pixels inside the bounds are visited, so a huge line costs
// no more than its visible part.
template <class F>
void Bresenham(int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool includeLast, const Bounds& b,
               F&& fn);

// ---- Transform helpers -----------------------------------------------------
// Device coordinates of a logical point, clamped to a safe range.
POINT ToDeviceScaled(const DC& dc, int x, int y);
// A mapping of equal (non-zero) extents is a plain translation: its device
// offset, taken once for as many points as need it.
struct Translation {
    int64_t dx, dy;
    // A logical point moved by the offset, clamped as ToDeviceScaled clamps.
    POINT operator()(int x, int y) const {
        constexpr int64_t lim = int64_t(1) << 30;
        return POINT{static_cast<LONG>(std::clamp<int64_t>(x + dx, -lim, lim)),
                     static_cast<LONG>(std::clamp<int64_t>(y + dy, -lim, lim))};
    }
};
// The DC's translation; false when its mapping scales.
inline bool TranslationOf(const DC& dc, Translation* t) {
    const DCState& s = dc.s;
    if (s.windowExt.cx != s.viewportExt.cx || s.windowExt.cy != s.viewportExt.cy ||
        s.windowExt.cx == 0 || s.windowExt.cy == 0)
        return false;
    *t = Translation{int64_t(s.viewportOrg.x) - s.windowOrg.x,
                     int64_t(s.viewportOrg.y) - s.windowOrg.y};
    return true;
}
inline POINT ToDevice(const DC& dc, int x, int y) {
    Translation t;
    return TranslationOf(dc, &t) ? t(x, y) : ToDeviceScaled(dc, x, y);
}
DPoint ToDeviceD(const DC& dc, double x, double y);
// A logical rectangle in device coordinates, normalised.
RECT ToDeviceRect(const DC& dc, int l, int t, int r, int b);
// A device length of a logical pen width.
int DeviceWidth(const DC& dc, int logical);
// Whether the mapping is a plain translation.
bool IsTranslation(const DC& dc);
// A region given in logical units, in device units of the DC.
Region LogicalRegionToDevice(const DC& dc, const Region& r);

// ---- Objects and state -----------------------------------------------------
HGDIOBJ StockObject(int index);
Bitmap* DefaultBitmap();  // the 1x1 monochrome bitmap of a fresh memory DC
// Selects an object into the current state (references handled); returns
// the previous one, or null when the object cannot be selected.
HGDIOBJ SelectInto(DC& dc, HGDIOBJ object);
HGDIOBJ SelectInto(DC& dc, HGDIOBJ object, GdiObject& o);  // o: the object of the handle
void ReleaseState(DCState& s);
void RetainState(const DCState& s);
// The surface a bitmap draws on (memory DCs), or null.
Bitmap* SelectedBitmap(const DC& dc);
// A packed DIB (header, colour table, `rows` scan lines of bits) seen as a
// surface, top row first; false for formats that are not read.
bool DIBView(const BITMAPINFO* info, UINT usage, const DC* dc, const void* bits, int rows,
             Surface& out);
// Makes a bitmap object with a surface of the given format; null when the
// size is empty, negative or too large.
Bitmap* NewBitmap(int width, int height, int bpp, bool dib, bool topDown);

// Combines a region (device units) with the clip of a DC in an RGN_ mode;
// RGN_COPY with null removes the clip. Returns the new clip's complexity.
int CombineClip(DC& dc, const Region* rgn, int mode);

// Paths: while a path is open, drawing calls record into it (paths.cpp).
inline bool PathOpen(const DC& dc) {
    return dc.s.pathOpen;
}
void PathMoveTo(DC& dc, DPoint p);
void PathLineTo(DC& dc, DPoint from, DPoint p);  // from: the position before
// Without newFigure the points continue the current figure, or one that
// starts at `from` (the position before the call).
void PathPolyline(DC& dc, const std::vector<DPoint>& pts, bool closed, bool newFigure,
                  DPoint from = DPoint{0, 0});
void PathClose(DC& dc);

// Draws a cosmetic or wide polyline with the DC's pen (lines.cpp). Points in
// device coordinates; with `closed` the last point joins the first; the dash
// pattern starts at `startPos`. Each pixel is painted once.
void StrokePolyline(Canvas& c, const PenInfo& pen, std::span<const POINT> pts, bool closed,
                    int64_t startPos = 0);
// The pixels a pen would draw for a polyline, as on and off (gap) sets.
void OutlinePixels(const Canvas& c, const PenInfo& pen, std::span<const POINT> pts, bool closed,
                   Region& on, Region& off, int64_t startPos = 0);
// Paints the outline sets of a shape with the pen, and the fill (minus the
// outline) with the brush, each pixel once.
void PaintShape(Canvas& c, const PenInfo& pen, const Region& on, const Region& off,
                const Region& fill, bool withBrush);

// ---- Inline implementations ------------------------------------------------
inline FixPoint ToFix(double x, double y) {
    auto fix = [](double v) {
        double f = v * kFix;
        const double lim = 4.0e11;
        if (!(f > -lim)) f = -lim;  // also NaN
        if (f > lim) f = lim;
        return static_cast<int64_t>(f < 0 ? f - 0.5 : f + 0.5);
    };
    return FixPoint{fix(x), fix(y)};
}

// The pixels of a Bresenham line that lie inside bounds: i runs from `first`
// to `last`, the minor offset of pixel `first` is `minorAt` with the
// remainder `rem` (of 2 * major); empty when first > last.
struct BresenhamRange {
    int64_t first = 1, last = 0, minorAt = 0, rem = 0;
};

// W is wide enough for the products of the line's lengths and the bounds.
template <class W>
BresenhamRange BresenhamClip(int64_t n, int64_t major, int64_t minor, int64_t smaj, int64_t smin,
                             int64_t maj0, int64_t min0, int64_t majLo, int64_t majHi,
                             int64_t minLo, int64_t minHi) {
    BresenhamRange out;
    // Range of i whose major coordinate lies in the bounds.
    int64_t ia, ib;
    if (smaj > 0) {
        ia = majLo - maj0;
        ib = majHi - maj0;
    } else {
        ia = maj0 - majHi;
        ib = maj0 - majLo;
    }
    if (ia < 0) ia = 0;
    if (ib > n - 1) ib = n - 1;
    if (ia > ib) return out;
    // The minor offset of pixel i is floor((2 i minor + major) / (2 major)).
    W twoMaj = 2 * static_cast<W>(major == 0 ? 1 : major);
    if (minor > 0) {
        // Offsets that keep the minor coordinate inside the bounds.
        int64_t mLo = smin > 0 ? minLo - min0 : min0 - minHi;
        int64_t mHi = smin > 0 ? minHi - min0 : min0 - minLo;
        if (mHi < 0) return out;
        W twoMin = 2 * static_cast<W>(minor);
        if (mLo > 0) {
            W need = twoMaj * mLo - major;  // 2 i minor >= need
            W i = (need + twoMin - 1) / twoMin;
            if (i > ia) ia = static_cast<int64_t>(i > ib + 1 ? ib + 1 : i);
        }
        W lim = twoMaj * (static_cast<W>(mHi) + 1) - major;  // 2 i minor < lim
        W i = (lim + twoMin - 1) / twoMin - 1;
        if (i < ib) ib = static_cast<int64_t>(i < ia - 1 ? ia - 1 : i);
        if (ia > ib) return out;
    } else if (min0 < minLo || min0 > minHi) {
        return out;  // a horizontal or vertical line that runs outside the bounds
    }
    W num = static_cast<W>(2) * ia * minor + major;
    out.first = ia;
    out.last = ib;
    out.minorAt = static_cast<int64_t>(num / twoMaj);
    out.rem = static_cast<int64_t>(num % twoMaj);
    return out;
}

template <class F>
void Bresenham(int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool includeLast, const Bounds& b,
               F&& fn) {
    int64_t dx = x1 - x0, dy = y1 - y0;
    int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    bool xMajor = adx >= ady;
    int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    int64_t n = major + (includeLast ? 1 : 0);
    if (n <= 0) return;
    int64_t smaj = (xMajor ? dx : dy) < 0 ? -1 : 1;
    int64_t smin = (xMajor ? dy : dx) < 0 ? -1 : 1;
    int64_t maj0 = xMajor ? x0 : y0, min0 = xMajor ? y0 : x0;
    int64_t majLo = xMajor ? b.left : b.top, majHi = xMajor ? b.right - 1 : b.bottom - 1;
    int64_t minLo = xMajor ? b.top : b.left, minHi = xMajor ? b.bottom - 1 : b.right - 1;
    // Lines and bounds within 2^30 keep every product below 2^63.
    constexpr int64_t kSmall = int64_t(1) << 30;
    auto small = [&](int64_t v) { return v > -kSmall && v < kSmall; };
    const bool narrow = small(major) && small(min0) && small(minLo) && small(minHi);
    const BresenhamRange r = narrow ? BresenhamClip<int64_t>(n, major, minor, smaj, smin, maj0,
                                                             min0, majLo, majHi, minLo, minHi)
                                    : BresenhamClip<__int128>(n, major, minor, smaj, smin, maj0,
                                                              min0, majLo, majHi, minLo, minHi);
    int64_t m = r.minorAt, rem = r.rem;
    int64_t tm = 2 * (major == 0 ? 1 : major), step = 2 * minor;
    for (int64_t i = r.first; i <= r.last; ++i) {
        int64_t a = maj0 + smaj * i, c = min0 + smin * m;
        if (xMajor)
            fn(static_cast<int>(a), static_cast<int>(c), i);
        else
            fn(static_cast<int>(c), static_cast<int>(a), i);
        rem += step;
        if (rem >= tm) {
            rem -= tm;
            ++m;
        }
    }
}

}  // namespace plat::gdi
