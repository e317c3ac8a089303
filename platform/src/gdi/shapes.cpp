// Filled shapes and curves: rectangles, ellipses, rounded rectangles, arcs,
// chords, pies, polygons and Bezier curves, plus FloodFill.
//
// Each shape is built as two pixel sets, the pen outline and the brush
// interior, which never overlap, so every pixel is touched once per call
// whatever the raster operation. The pen outline of a rectangle or an
// ellipse lies inside the bounding box, whose right and bottom edges are
// left out; with the null pen the interior is one pixel smaller in width
// and height.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory_resource>

#include "internal.h"

namespace plat::gdi {
namespace {

// Each entry point maps its logical coordinates to the device and then takes one of two routes.
// While a path is open the shape is appended to it as a polyline of doubles; otherwise a Canvas is
// begun and pixels are painted. Simple cases stream spans straight to a sink, while dashed or cut
// shapes are first built as Regions for the dash-on pixels, the dash-off pixels and the interior,
// then handed to PaintShape. Invalid arguments fail, but an empty box or a canvas that cannot
// begin counts as success, except in FloodFill. The To variants read the current position before
// moving it.
constexpr double kTwoPi = 6.283185307179586;

// Edges are 64-bit so that growing or shrinking a box by a pen width cannot overflow near the ends
// of the int range. The centre is in pixel indices: a box from 0 to 10 covers pixels 0 to 9, so
// cx() is 4.5, while a() is the full half-width, 5.
struct Box {
    int64_t l, t, r, b;  // half-open, device coordinates
    bool Empty() const { return r <= l || b <= t; }
    double cx() const { return (l + r - 1) / 2.0; }
    double cy() const { return (t + b - 1) / 2.0; }
    double a() const { return (r - l) / 2.0; }
    double bb() const { return (b - t) / 2.0; }
};

Box deviceBox(const DC& dc, int l, int t, int r, int b) {
    RECT d = ToDeviceRect(dc, l, t, r, b);
    return Box{d.left, d.top, d.right, d.bottom};
}

// The extent of a wide pen about a centre pixel: c + lo .. c + hi.
int bandLo(int w) {
    // Together with bandHi this covers exactly w pixels. An odd pen is centred, so w = 3 gives -1
    // to 1; an even pen has its extra pixel on the low side, so w = 4 gives -2 to 1.
    return -(w / 2);
}
int bandHi(int w) {
    return (w + 1) / 2 - 1;
}

// Outline growth outward (g) and inward (k) of a pen about a shape's edge.
void penExtent(const PenInfo& pen, int& g, int& k) {
    // In both cases g + k equals the pen width. A pen of width 5 on the edge gives g = 2 and k =
    // 3; the same pen inside the frame gives g = 0 and k = 5, so nothing is drawn beyond the box.
    if (pen.insideFrame || pen.width <= 1) {
        g = 0;
        k = pen.width;
        return;
    }
    g = -bandLo(pen.width);
    k = bandHi(pen.width) + 1;
}

Ink penInkOf(const PenInfo& pen) {
    Ink ink;
    ink.kind = Ink::kSolid;
    ink.value = pen.on;
    return ink;
}

// A rectangle with a solid pen (or none) as spans: the frame between the
// outer and the inner box in the pen, the inner box in the brush, each pixel
// once.
void paintFrame(Canvas& c, const PenInfo& pen, const Box& box) {
    // The starting inner box is the null pen case, already one pixel short on the right and
    // bottom. The branches below replace it when there is a pen. For a box from 0 to 10 and a
    // centred pen of width 4, inner becomes 2 to 8 and outer -2 to 12.
    Box outer = box, inner{box.l, box.t, box.r - 1, box.b - 1};
    if (!pen.null && pen.width <= 1) {
        inner = Box{box.l + 1, box.t + 1, box.r - 1, box.b - 1};
    } else if (!pen.null) {
        int g, k;
        penExtent(pen, g, k);
        inner = Box{box.l + k, box.t + k, box.r - k, box.b - k};
        outer = Box{box.l - g, box.t - g, box.r + g, box.b + g};
    }
    const int rop = c.dc->s.rop2;
    const Ink ink = pen.null ? Ink{} : penInkOf(pen);
    const Ink brush = inner.Empty() ? Ink{} : BrushInk(c, c.dc->s.brush);
    // Without a pen there is no frame, so outer collapses onto inner and the left and right pen
    // spans in each row have zero width.
    if (pen.null) outer = inner;
    // Rows are cut to the canvas bounds below, but columns are not, so the 64-bit edges are
    // clamped to the int range before they are narrowed; a plain cast could wrap a far edge round
    // to the other side.
    auto x = [](int64_t v) {
        return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    const int64_t y0 = std::max<int64_t>(outer.t, c.cb.top);
    const int64_t y1 = std::min<int64_t>(outer.b, c.cb.bottom);
    for (int64_t y = y0; y < y1; ++y) {
        const int row = static_cast<int>(y);
        // Rows above or below the inner box belong wholly to the pen. An empty inner box takes
        // this branch for every row, because its left edge may lie to the right of its right edge
        // and three spans would then overlap.
        if (inner.Empty() || y < inner.t || y >= inner.b) {
            PaintSpan(c, row, x(outer.l), x(outer.r), ink, rop);
            continue;
        }
        PaintSpan(c, row, x(outer.l), x(inner.l), ink, rop);
        PaintSpan(c, row, x(inner.l), x(inner.r), brush, rop);
        PaintSpan(c, row, x(inner.r), x(outer.r), ink, rop);
    }
}

// Hands spans(sink) a sink that paints with the ink: one that writes them
// inline where it can, else a PaintSink.
template <class F>
void paintSpans(Canvas& c, const Ink& ink, int rop, F&& spans) {
    if (DirectSpans::Usable(c, ink, rop)) {
        DirectSpans sink(c, ink, rop);
        spans(sink);
    } else {
        PaintSink sink(c, ink, rop);
        spans(static_cast<SpanSink&>(sink));
    }
}

// Device y grows downward, so it is negated to make angles run counterclockwise as seen on the
// screen. A point straight above the centre gives a quarter turn, and negative results of atan2
// are moved up by a full turn.
double angleOf(double x, double y, double cx, double cy) {
    double a = std::atan2(-(y - cy), x - cx);
    return a < 0 ? a + kTwoPi : a;
}

double wrap(double a) {
    // fmod keeps the sign of its argument, so a negative difference needs one more turn added:
    // minus a quarter turn becomes three quarters.
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

// An arc's sweep from a start angle, counterclockwise on the screen unless
// `clockwise`; a sweep of 0 is the whole ellipse.
struct Sweep {
    double start = 0, extent = kTwoPi;
    bool clockwise = false;
    // Position of an angle along the sweep, or a negative value outside it.
    double Along(double a) const {
        // The distance is measured in the direction of travel, so a sweep may cross angle 0
        // without special handling. With a start of three quarters of a turn and an extent of half
        // a turn, angle 0 lies a quarter turn along and is inside, while half a turn lies three
        // quarters along and gives -1. The small tolerance keeps points exactly at the end from
        // being lost to rounding.
        double d = clockwise ? wrap(start - a) : wrap(a - start);
        return d <= extent + 1e-9 ? d : -1;
    }
    double End() const { return clockwise ? start - extent : start + extent; }
};

// Only the directions of s and e from the centre matter, so neither point has to lie on the
// ellipse.
Sweep sweepOf(const Box& box, DPoint s, DPoint e, bool clockwise) {
    Sweep sw;
    sw.clockwise = clockwise;
    double cx = box.cx(), cy = box.cy();
    sw.start = angleOf(s.x, s.y, cx, cy);
    double end = angleOf(e.x, e.y, cx, cy);
    sw.extent = clockwise ? wrap(sw.start - end) : wrap(end - sw.start);
    // Equal directions wrap to an extent of about 0, which is turned into a full turn here; left
    // as it was, only pixels in the start direction would pass Along.
    if (sw.extent < 1e-12) sw.extent = kTwoPi;
    return sw;
}

// The point of the ellipse in the direction of angle a (screen angles).
DPoint ellipsePoint(const Box& box, double a) {
    double dx = std::cos(a), dy = -std::sin(a);
    // Half a pixel comes off each semi-axis so that the result falls on the centre of an edge
    // pixel. For a box from 0 to 10 the centre is 4.5 and ea is 4.5, so angle 0 gives x = 9, the
    // last column inside the box.
    double ea = std::max(box.a() - 0.5, 0.0), eb = std::max(box.bb() - 0.5, 0.0);
    // The ray from the centre is scaled until it meets the ellipse, so a is the true direction of
    // the point and agrees with angleOf even when the axes differ. An axis of length 0 is left out
    // to avoid dividing by it, and if nothing remains the centre is returned.
    double k = std::sqrt((ea > 0 ? dx * dx / (ea * ea) : 0) + (eb > 0 ? dy * dy / (eb * eb) : 0));
    double t = k > 0 ? 1 / k : 0;
    return DPoint{box.cx() + t * dx, box.cy() + t * dy};
}

POINT roundPt(DPoint p) {
    // Adding a half and taking the floor sends halves the same way on both sides of zero: 0.5 goes
    // to 1 and -0.5 to 0. Rounding away from zero would shift shapes that straddle the origin.
    return POINT{static_cast<LONG>(std::floor(p.x + 0.5)),
                 static_cast<LONG>(std::floor(p.y + 0.5))};
}

// The pixels of a region within bounds that pass a test, as a region.
template <class Pred>
Region filterRegion(const Region& r, const Bounds& b, Pred pred) {
    std::vector<std::vector<Span>> rows;
    int first = 0;
    bool started = false;
    for (const Band band : r.Bands()) {
        int y0 = std::max(band.top, b.top), y1 = std::min(band.bottom, b.bottom);
        for (int y = y0; y < y1; ++y) {
            if (!started) {
                first = y;
                started = true;
            }
            // Row i stands for y = first + i, so this growth also inserts empty rows for gaps
            // between bands. It relies on the bands coming in ascending y.
            rows.resize(static_cast<size_t>(y - first + 1));
            auto& row = rows.back();
            for (const Span s : band.spans) {
                int x0 = std::max(s.x0, b.left), x1 = std::min(s.x1, b.right);
                for (int x = x0; x < x1; ++x) {
                    if (!pred(x, y)) continue;
                    // Accepted pixels that touch extend the last span, so each row ends up with
                    // sorted, separate spans. The test runs once per pixel, which makes the cost
                    // proportional to the area inside the bounds.
                    if (!row.empty() && row.back().x1 == x)
                        row.back().x1 = x + 1;
                    else
                        row.push_back(Span{x, x + 1});
                }
            }
        }
    }
    return started ? Region::FromRows(first, rows) : Region();
}

// Splits outline pixels into dash-on and dash-off sets by their order
// along a curve: by angle about the centre, from the sweep's start.
void styleCurve(const Region& outline, double cx, double cy, const Sweep& sw, const PenInfo& pen,
                Region& on, Region& off) {
    std::vector<std::pair<double, POINT>> px;
    for (const RECT& r : outline.Rects())
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x) {
                double d = sw.Along(angleOf(x, y, cx, cy));
                // Pixels outside the sweep get two full turns, more than Along can return, so they
                // sort behind those on the curve and do not disturb the dash count there.
                px.push_back({d < 0 ? kTwoPi * 2 : d, POINT{x, y}});
            }
    std::stable_sort(px.begin(), px.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<POINT> a, b;
    // The index in sorted order serves as the dash position, so each outline pixel advances the
    // pattern by one step. This is why the outline must be complete: a pixel missing through
    // clipping would shift the dashes after it.
    for (size_t i = 0; i < px.size(); ++i)
        (DashOn(pen, static_cast<int64_t>(i)) ? a : b).push_back(px[i].second);
    on = PixelsRegion(a);
    off = PixelsRegion(b);
}

// Bounds for building a curve's outline: the whole curve when it is small
// enough (so that its dash pattern does not depend on the clip), else the
// canvas bounds.
Bounds curveBounds(const Canvas& c, const Box& box, const PenInfo& pen) {
    // The margin of two pixels keeps the edge of the curve clear of the bounds. The size limit
    // caps the work, as a dashed outline is collected and sorted pixel by pixel.
    if (!pen.dashes.empty() && box.r - box.l <= 16384 && box.b - box.t <= 16384)
        return Bounds{static_cast<int>(box.l - 2), static_cast<int>(box.t - 2),
                      static_cast<int>(box.r + 2), static_cast<int>(box.b + 2)};
    return CanvasBounds(c);
}

// The outline and interior of a rounded rectangle (an ellipse when ew, eh
// fill the box) for a pen.
void roundShape(const Canvas& c, const PenInfo& pen, const Box& box, int64_t ew, int64_t eh,
                Region& outline, Region& interior) {
    Bounds cbnd = CanvasBounds(c);
    // Decided from the original box, before any growth. In the ellipse case the corner sizes are
    // then taken afresh from each derived box, so that the outer and inner shapes remain ellipses
    // too.
    bool ellipse = ew >= box.r - box.l && eh >= box.b - box.t;
    if (pen.null) {
        Box s{box.l, box.t, box.r - 1, box.b - 1};
        // The null pen leaves outline untouched, so callers must pass it in empty.
        interior = RowsRegion(RoundRectRows(s.l, s.t, s.r, s.b, ellipse ? s.r - s.l : ew,
                                            ellipse ? s.b - s.t : eh, cbnd));
        return;
    }
    if (pen.width <= 1) {
        RowShape rows = RoundRectRows(box.l, box.t, box.r, box.b, ew, eh, curveBounds(c, box, pen));
        outline = RowsBoundary(rows);
        interior = RowsInterior(rows);
        return;
    }
    int g, k;
    penExtent(pen, g, k);
    Box o{box.l - g, box.t - g, box.r + g, box.b + g};
    Box in{box.l + k, box.t + k, box.r - k, box.b - k};
    // Corner ellipses grow and shrink with the box so that the band follows the curve. With ew =
    // 10 and a pen of width 4, the outer corners are 14 wide and the inner ones 6; the inner size
    // stops at 0, which gives square corners.
    int64_t oew = ellipse ? o.r - o.l : ew + 2 * g, oeh = ellipse ? o.b - o.t : eh + 2 * g;
    int64_t iew = ellipse ? in.r - in.l : std::max<int64_t>(ew - 2 * k, 0);
    int64_t ieh = ellipse ? in.b - in.t : std::max<int64_t>(eh - 2 * k, 0);
    Region outer = RowsRegion(RoundRectRows(o.l, o.t, o.r, o.b, oew, oeh, cbnd));
    interior = RowsRegion(RoundRectRows(in.l, in.t, in.r, in.b, iew, ieh, cbnd));
    // Subtracting the interior that was actually rasterised, not a computed ring, means the two
    // sets share no pixel and leave no gap between them.
    outline = outer.Subtract(interior);
}

bool drawRoundShape(HDC hdc, int l, int t, int r, int b, int64_t ew, int64_t eh, bool ellipse) {
    DC* dc = GetDC(hdc);
    if (!dc) return false;
    Box box = deviceBox(*dc, l, t, r, b);
    if (ellipse) {
        ew = box.r - box.l;
        eh = box.b - box.t;
    }
    if (PathOpen(*dc)) {
        // The outline as a closed polygon of points on the curve.
        std::vector<DPoint> pts;
        // About one point for every two pixels of width plus height: a box of 100 by 60 gives 80
        // points. The limits keep tiny shapes round and huge ones bounded.
        int n = std::clamp(static_cast<int>((box.r - box.l + box.b - box.t) / 2), 16, 720);
        for (int i = 0; i < n; ++i) {
            double a = kTwoPi * i / n;
            DPoint p = ellipsePoint(box, a);
            if (!ellipse) {
                // Rounded rectangle: corner ellipses, straight between them.
                Box cb{0, 0, ew, eh};
                DPoint q = ellipsePoint(cb, a);
                // Each quarter of the corner ellipse is moved outward by half of the space left
                // over. In a box 100 wide with ew = 20, hx is 40, so the right half moves 40 right
                // and the left half 40 left, and the jump between them forms the straight side.
                double hx = (box.r - box.l - ew) / 2.0, hy = (box.b - box.t - eh) / 2.0;
                p = DPoint{box.cx() + (q.x - cb.cx()) + (q.x >= cb.cx() ? hx : -hx),
                           box.cy() + (q.y - cb.cy()) + (q.y >= cb.cy() ? hy : -hy)};
            }
            pts.push_back(p);
        }
        PathPolyline(*dc, pts, true, true);
        return true;
    }
    if (box.Empty()) return true;
    Canvas c;
    if (!c.Begin(*dc)) return true;
    PenInfo pen = GetPenInfo(c);
    if (pen.null || (pen.width <= 1 && pen.dashes.empty())) {
        // A one-pixel outline and the interior are rows of spans apart from
        // one another: painted as they come, each pixel once. The rows of a
        // small shape are kept on the stack.
        const int rop = dc->s.rop2;
        alignas(std::max_align_t) std::byte scratch[2048];
        // The arena falls back to the heap once the scratch bytes run out, so large shapes still
        // work. It is declared before the rows that use it, because they must be destroyed first.
        std::pmr::monotonic_buffer_resource arena(scratch, sizeof scratch);
        const Ink brush = BrushInk(c, dc->s.brush);
        if (pen.null) {
            if (brush.kind == Ink::kNone) return true;
            Box s{box.l, box.t, box.r - 1, box.b - 1};
            paintSpans(c, brush, rop, [&](auto& sink) {
                // The box is one pixel smaller here, so an ellipse must take its corner sizes from
                // s and not from ew and eh, which still describe the full box.
                RowsSpans(RoundRectRows(s.l, s.t, s.r, s.b, ellipse ? s.r - s.l : ew,
                                        ellipse ? s.b - s.t : eh, CanvasBounds(c), &arena),
                          sink);
            });
            return true;
        }
        RowShape rows =
            RoundRectRows(box.l, box.t, box.r, box.b, ew, eh, curveBounds(c, box, pen), &arena);
        // No brush paints nothing and marks nothing.
        if (brush.kind != Ink::kNone)
            paintSpans(c, brush, rop, [&](auto& sink) { RowsInteriorSpans(rows, sink); });
        paintSpans(c, penInkOf(pen), rop, [&](auto& sink) { RowsBoundarySpans(rows, sink); });
        return true;
    }
    Region outline, interior;
    roundShape(c, pen, box, ew, eh, outline, interior);
    // The whole outline counts as on unless a dashed pen that is not wide splits it below. The
    // default Sweep starts the dashes at the rightmost point and runs them counterclockwise.
    Region on = outline, off;
    if (!pen.null && !pen.wide && !pen.dashes.empty())
        styleCurve(outline, box.cx(), box.cy(), Sweep{}, pen, on, off);
    PaintShape(c, pen, on, off, interior, true);
    return true;
}

// The path of a rectangle's one-pixel outline, clockwise from the top-left
// pixel, in dash order.
void rectOutline(const Canvas& c, const PenInfo& pen, const Box& box, Region& on, Region& off) {
    if (pen.dashes.empty()) {
        on = Region(box.l, box.t, box.r, box.b)
                 .Subtract(Region(box.l + 1, box.t + 1, box.r - 1, box.b - 1));
        return;
    }
    Bounds bb{c.cb.left, c.cb.top, c.cb.right, c.cb.bottom};
    // These are steps, not pixels: each side stops short of its last corner, which begins the next
    // side. A box of 5 by 4 has w = 4 and h = 3, so the sides start at positions 0, 4, 7 and 11
    // and the pattern covers 14 pixels, the whole perimeter.
    int64_t w = box.r - box.l - 1, h = box.b - box.t - 1;
    std::vector<POINT> a, b;
    int64_t pos = 0;
    auto side = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t len) {
        int64_t start = pos;
        // A side with no length still has to yield its single pixel, hence the flag for len == 0.
        // The position carries on from side to side, so dashes run round the corners unbroken.
        Bresenham(x0, y0, x1, y1, len == 0, bb, [&](int x, int y, int64_t i) {
            (DashOn(pen, start + i) ? a : b).push_back(POINT{x, y});
        });
        pos += len;
    };
    side(box.l, box.t, box.r - 1, box.t, w);
    side(box.r - 1, box.t, box.r - 1, box.b - 1, h);
    side(box.r - 1, box.b - 1, box.l, box.b - 1, w);
    side(box.l, box.b - 1, box.l, box.t, h);
    on = PixelsRegion(a);
    // In a box one pixel wide or high, opposite sides run over the same pixels at different dash
    // positions. A pixel that is on in either pass stays on.
    off = PixelsRegion(b).Subtract(on);
}

enum class ArcKind { Arc, Chord, Pie };

bool drawArc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye, ArcKind kind,
             bool arcTo) {
    DC* dc = GetDC(hdc);
    if (!dc) return false;
    Box box = deviceBox(*dc, l, t, r, b);
    bool clockwise = dc->s.arcDirection == AD_CLOCKWISE;
    // Mirrored mappings turn the direction around on the device.
    if ((ScaleX(*dc) < 0) != (ScaleY(*dc) < 0)) clockwise = !clockwise;
    Sweep sw = sweepOf(box, ToDeviceD(*dc, xs, ys), ToDeviceD(*dc, xe, ye), clockwise);
    // Worked out before the test for an empty box, since both the open path and the current
    // position need these points.
    DPoint ps = ellipsePoint(box, sw.start), pe = ellipsePoint(box, sw.End());
    if (arcTo) {
        // A line from the current position to the start of the arc; the
        // current position moves to the end of the arc.
        DPoint from = ToDeviceD(*dc, dc->s.curPos.x, dc->s.curPos.y);
        double ex = pe.x, ey = pe.y;
        DeviceToLogical(*dc, ex, ey);
        // The new position is stored in logical units, after the old one has been read into from.
        // It moves whether or not the line or the arc can be painted.
        dc->s.curPos = roundPt(DPoint{ex, ey});
        if (PathOpen(*dc)) {
            PathLineTo(*dc, from, ps);
        } else {
            Canvas c;
            const POINT line[2] = {roundPt(from), roundPt(ps)};
            if (c.Begin(*dc)) StrokePolyline(c, GetPenInfo(c), line, false);
        }
    }
    if (PathOpen(*dc)) {
        std::vector<DPoint> pts;
        // The number of steps is scaled by the share of the full turn: half an ellipse in a box of
        // 100 by 60 gets 40. The loop runs to n inclusive so that both end points are present.
        int n = std::clamp(
            static_cast<int>(sw.extent / kTwoPi * (box.r - box.l + box.b - box.t) / 2), 4, 720);
        for (int i = 0; i <= n; ++i) {
            double a = sw.clockwise ? sw.start - sw.extent * i / n : sw.start + sw.extent * i / n;
            pts.push_back(ellipsePoint(box, a));
        }
        // A pie needs its centre as a corner; a chord does not, as closing the figure already
        // joins the end to the start.
        if (kind == ArcKind::Pie) pts.push_back(DPoint{box.cx(), box.cy()});
        PathPolyline(*dc, pts, kind != ArcKind::Arc, !arcTo);
        return true;
    }
    if (box.Empty()) return true;
    Canvas c;
    if (!c.Begin(*dc)) return true;
    PenInfo pen = GetPenInfo(c);
    double cx = box.cx(), cy = box.cy();
    Bounds cbnd = CanvasBounds(c);
    Region outline, interior;
    if (kind == ArcKind::Arc && pen.null) return true;
    // The full ellipse is built first and then cut by angle, so an arc covers the same pixels as
    // the matching part of Ellipse.
    roundShape(c, pen, box, box.r - box.l, box.b - box.t, outline, interior);
    if (kind == ArcKind::Arc) interior.Clear();
    // These must be the bounds roundShape used for a thin dashed pen; narrower ones would drop
    // pixels before styleCurve counts them.
    Bounds ob = curveBounds(c, box, pen);
    outline = filterRegion(outline, ob,
                           [&](int x, int y) { return sw.Along(angleOf(x, y, cx, cy)) >= 0; });
    Region on = outline, off;
    if (!pen.null && !pen.wide && !pen.dashes.empty())
        styleCurve(outline, cx, cy, sw, pen, on, off);
    POINT a = roundPt(ps), e = roundPt(pe), m = roundPt(DPoint{cx, cy});
    if (kind == ArcKind::Chord) {
        DPoint mid =
            ellipsePoint(box, sw.clockwise ? sw.start - sw.extent / 2 : sw.start + sw.extent / 2);
        // The sign of this cross product tells on which side of the chord a point lies, and the
        // middle of the arc shows which sign to keep. For a box from 0 to 10 and the upper half,
        // ps is (9, 4.5), pe is (0, 4.5) and mid is (4.5, 0), so want is 40.5. Pixel (4, 2) gives
        // 22.5 and stays; (4, 7) gives -22.5 and goes.
        auto side = [&](double x, double y) {
            return (pe.x - ps.x) * (y - ps.y) - (pe.y - ps.y) * (x - ps.x);
        };
        double want = side(mid.x, mid.y);
        // A full sweep is left uncut because its ends coincide and define no line.
        if (sw.extent < kTwoPi - 1e-9)
            interior =
                filterRegion(interior, cbnd, [&](int x, int y) { return side(x, y) * want >= 0; });
    } else if (kind == ArcKind::Pie) {
        if (sw.extent < kTwoPi - 1e-9)
            interior = filterRegion(interior, cbnd, [&](int x, int y) {
                // The direction of the centre pixel says nothing about the sector: at the exact
                // centre it is 0, which may lie outside the sweep. It is therefore kept
                // explicitly.
                return (x == m.x && y == m.y) || sw.Along(angleOf(x, y, cx, cy)) >= 0;
            });
    }
    if (kind != ArcKind::Arc && !pen.null) {
        // The pie sides continue from the end of the arc through the centre and back to the start.
        std::vector<POINT> pts =
            kind == ArcKind::Chord ? std::vector<POINT>{a, e} : std::vector<POINT>{e, m, a};
        // The straight sides, both ends included.
        Region lon, loff;
        OutlinePixels(c, pen, pts, false, lon, loff);
        if (!pen.wide) {
            // For a pen that is not wide, the final point of the open line is added here so that
            // the side meets the arc; it is on whatever the dash pattern gives.
            std::vector<POINT> last{pts.back()};
            lon = lon.Union(PixelsRegion(last));
        }
        on = on.Union(lon);
        // Where a gap meets a dash, on the sides or on the arc, the dash wins, which keeps on and
        // off disjoint for PaintShape.
        off = off.Union(loff).Subtract(on);
    }
    PaintShape(c, pen, on, off, interior, kind != ArcKind::Arc);
    return true;
}

using PointLists = ScratchPointLists;

template <class Out>
void fixPolys(const PointLists& polys, Out& out) {
    for (const auto& p : polys) {
        out.emplace_back();
        auto& f = out.back();
        f.reserve(p.size());
        // Widened to 64 bits before the multiplication, so that large coordinates do not overflow
        // when scaled.
        for (const POINT& q : p) f.push_back(FixPoint{int64_t(q.x) * kFix, int64_t(q.y) * kFix});
    }
}

bool drawPolygons(HDC hdc, const POINT* points, const INT* counts, int polygons) {
    DC* dc = GetDC(hdc);
    if (!dc || !points || !counts || polygons <= 0) return false;
    // Small polygons are kept on the stack.
    alignas(std::max_align_t) std::byte scratch[4096];
    std::pmr::monotonic_buffer_resource arena(scratch, sizeof scratch);
    PointLists polys(&arena);
    size_t k = 0;
    for (int i = 0; i < polygons; ++i) {
        // Checked before anything is painted or added to a path, so one bad count rejects the
        // whole call without drawing the polygons ahead of it.
        if (counts[i] < 2 || counts[i] > (1 << 26)) return false;
        polys.emplace_back();
        auto& p = polys.back();
        p.reserve(size_t(counts[i]));
        // The index k runs on across polygons, as their points lie one after another in a single
        // array.
        for (int j = 0; j < counts[i]; ++j, ++k)
            p.push_back(ToDevice(*dc, points[k].x, points[k].y));
    }
    if (PathOpen(*dc)) {
        k = 0;
        for (int i = 0; i < polygons; ++i) {
            std::vector<DPoint> p;
            // Mapped again from the caller's points because the path takes unrounded doubles,
            // while polys holds whole pixels.
            for (int j = 0; j < counts[i]; ++j, ++k)
                p.push_back(ToDeviceD(*dc, points[k].x, points[k].y));
            PathPolyline(*dc, p, true, true);
        }
        return true;
    }
    Canvas c;
    if (!c.Begin(*dc)) return true;
    PenInfo pen = GetPenInfo(c);
    Brush* brush = GetBrush(dc->s.brush);
    const bool filled = brush && brush->style != BS_NULL;
    const int rop = dc->s.rop2;
    const bool gaps = !pen.null && !pen.dashes.empty();
    // The short route needs an operation whose result does not depend on the old pixel, so that
    // painting twice equals painting last. Dashes restrict it further: painted gaps of a later
    // polygon could cover the dashes of an earlier one, and unpainted gaps over a fill need the
    // off set that PaintShape receives.
    if (RopIgnoresDest(rop) &&
        (!gaps || (pen.paintGaps && polys.size() == 1) || (!pen.paintGaps && !filled))) {
        // A pixel painted twice is painted once here: the fill goes as it is
        // scanned and the outline over it, as the pen's pixels would win.
        if (filled) {
            paintSpans(c, BrushInk(c, dc->s.brush), rop, [&](auto& sink) {
                ScanPolygons(polys, dc->s.polyFillMode, CanvasBounds(c), sink);
            });
        }
        // The outlines must follow the fill; in the other order the brush would cover the pen's
        // inner pixels.
        for (const auto& p : polys) StrokePolyline(c, pen, p, true);
        return true;
    }
    Region fill;
    if (filled) {
        PolygonList fixed;
        fixPolys(polys, fixed);
        fill = PolygonRegion(fixed, dc->s.polyFillMode, CanvasBounds(c));
    }
    Region on, off;
    for (const auto& p : polys) {
        Region a, b;
        OutlinePixels(c, pen, p, true, a, b);
        on = on.Union(a);
        off = off.Union(b);
    }
    // Done after all polygons are merged, so a dash of one polygon wins over the gap of another at
    // a shared pixel.
    off = off.Subtract(on);
    PaintShape(c, pen, on, off, fill, true);
    return true;
}

// Flattens cubic Bezier pieces (device coordinates), first point included.
std::vector<DPoint> flattenBeziers(const std::vector<DPoint>& p) {
    // The list must not be empty. Consecutive pieces share an end point, so each takes three new
    // points, and seven points make two curves.
    std::vector<DPoint> out{p[0]};
    for (size_t i = 0; i + 3 < p.size(); i += 3) {
        const DPoint &a = p[i], &b = p[i + 1], &c = p[i + 2], &d = p[i + 3];
        double len = std::hypot(b.x - a.x, b.y - a.y) + std::hypot(c.x - b.x, c.y - b.y) +
                     std::hypot(d.x - c.x, d.y - c.y);
        // The control polygon is at least as long as the curve, so its length divided by three
        // keeps steps to roughly three pixels: 90 pixels gives 32 steps. The cap of 512 makes
        // steps longer on very large curves.
        int n = std::clamp(static_cast<int>(len / 3) + 2, 2, 512);
        for (int k = 1; k <= n; ++k) {
            double t = static_cast<double>(k) / n, u = 1 - t;
            double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
            out.push_back(DPoint{w0 * a.x + w1 * b.x + w2 * c.x + w3 * d.x,
                                 w0 * a.y + w1 * b.y + w2 * c.y + w3 * d.y});
        }
        // The exact control point replaces the computed one, so that rounding does not open a gap
        // between this piece and the next.
        out.back() = d;
    }
    return out;
}

bool drawBeziers(HDC hdc, const POINT* points, DWORD count, bool fromCurrent) {
    DC* dc = GetDC(hdc);
    if (!dc || !points || count == 0 || count > (1u << 24)) return false;
    // From the current position the count must be a multiple of 3; otherwise it is one more, as in
    // 4 or 7. A count of 1 would pass the remainder test, hence the separate minimum.
    if ((count - (fromCurrent ? 0 : 1)) % 3 != 0 || (!fromCurrent && count < 4)) return false;
    std::vector<DPoint> ctl;
    DPoint from = ToDeviceD(*dc, dc->s.curPos.x, dc->s.curPos.y);
    if (fromCurrent) ctl.push_back(from);
    for (DWORD i = 0; i < count; ++i) ctl.push_back(ToDeviceD(*dc, points[i].x, points[i].y));
    // Stored directly from the caller's last point, which is already in logical units. The
    // starting point was mapped to the device above, before this overwrites it.
    if (fromCurrent) dc->s.curPos = points[count - 1];
    std::vector<DPoint> flat = flattenBeziers(ctl);
    if (PathOpen(*dc)) {
        // The first flattened point is the current position, which is passed separately as from,
        // so it is removed to avoid adding it twice.
        if (fromCurrent) flat.erase(flat.begin());
        PathPolyline(*dc, flat, false, !fromCurrent, from);
        return true;
    }
    std::vector<POINT> pts;
    for (const DPoint& p : flat) {
        POINT q = roundPt(p);
        // Short steps often round to the same pixel; repeats are dropped so that the stroke has no
        // segments of zero length.
        if (pts.empty() || pts.back().x != q.x || pts.back().y != q.y) pts.push_back(q);
    }
    // A curve that collapses to one pixel is given a second, equal point so that it still forms a
    // line of two points.
    if (pts.size() == 1) pts.push_back(pts[0]);
    Canvas c;
    if (!c.Begin(*dc)) return true;
    PenInfo pen = GetPenInfo(c);
    StrokePolyline(c, pen, pts, false);
    return true;
}

}  // namespace
}  // namespace plat::gdi

using namespace plat::gdi;
using plat::Region;

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    Box box = deviceBox(*dc, left, top, right, bottom);
    if (PathOpen(*dc)) {
        // The right and bottom edges are excluded from the box, so the path corners are one less
        // and match the outer pixels of the painted outline.
        double l = box.l, t = box.t, r = box.r - 1.0, b = box.b - 1.0;
        PathPolyline(*dc, {{l, t}, {r, t}, {r, b}, {l, b}}, true, true);
        return TRUE;
    }
    if (box.Empty()) return TRUE;
    Canvas c;
    if (!c.Begin(*dc)) return TRUE;
    PenInfo pen = GetPenInfo(c);
    // Solid, wide and null pens need no dash order and are painted directly as spans. A dashed pen
    // that is not wide goes on to the regions below.
    if (pen.null || pen.wide || pen.dashes.empty()) {
        paintFrame(c, pen, box);
        return TRUE;
    }
    Region on, off, fill;
    if (pen.null) {
        fill = Region(box.l, box.t, box.r - 1, box.b - 1);
    } else if (pen.width <= 1) {
        rectOutline(c, pen, box, on, off);
        fill = Region(box.l + 1, box.t + 1, box.r - 1, box.b - 1);
    } else {
        int g, k;
        penExtent(pen, g, k);
        fill = Region(box.l + k, box.t + k, box.r - k, box.b - k);
        on = Region(box.l - g, box.t - g, box.r + g, box.b + g).Subtract(fill);
    }
    PaintShape(c, pen, on, off, fill, true);
    return TRUE;
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    // The zero corner sizes are placeholders; drawRoundShape replaces them with the size of the
    // device box.
    return drawRoundShape(hdc, left, top, right, bottom, 0, 0, true) ? TRUE : FALSE;
}

BOOL WINAPI RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    // Corner sizes are lengths, so the sign of a mirrored axis is dropped: a width of 20 at a
    // scale of -1.5 gives 30.
    int64_t ew = std::llabs(static_cast<int64_t>(std::llround(width * ScaleX(*dc))));
    int64_t eh = std::llabs(static_cast<int64_t>(std::llround(height * ScaleY(*dc))));
    return drawRoundShape(hdc, left, top, right, bottom, ew, eh, false) ? TRUE : FALSE;
}

BOOL WINAPI Arc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return drawArc(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Arc, false) ? TRUE : FALSE;
}

BOOL WINAPI ArcTo(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return drawArc(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Arc, true) ? TRUE : FALSE;
}

BOOL WINAPI Chord(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return drawArc(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Chord, false) ? TRUE : FALSE;
}

BOOL WINAPI Pie(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return drawArc(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Pie, false) ? TRUE : FALSE;
}

BOOL WINAPI Polygon(HDC hdc, const POINT* points, int count) {
    // The single count is passed by address as an array of one, so Polygon shares the checks and
    // drawing of PolyPolygon.
    INT n = count;
    return drawPolygons(hdc, points, &n, 1) ? TRUE : FALSE;
}

BOOL WINAPI PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons) {
    return drawPolygons(hdc, points, counts, polygons) ? TRUE : FALSE;
}

BOOL WINAPI PolyBezier(HDC hdc, const POINT* points, DWORD count) {
    return drawBeziers(hdc, points, count, false) ? TRUE : FALSE;
}

BOOL WINAPI PolyBezierTo(HDC hdc, const POINT* points, DWORD count) {
    return drawBeziers(hdc, points, count, true) ? TRUE : FALSE;
}

// Spreads from the start point in four directions until it meets the border colour or the edge of
// the visible area. It returns FALSE, painting nothing, when the start is not visible or already
// has the border colour.
BOOL WINAPI FloodFill(HDC hdc, int x, int y, COLORREF color) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    Canvas c;
    if (!c.Begin(*dc)) return FALSE;
    POINT p = ToDevice(*dc, x, y);
    if (!c.Visible(p.x, p.y)) return FALSE;
    const plat::Surface& s = *c.s;
    // The border is converted to a raw surface value once, so the search compares stored pixels
    // directly without converting each one back to a colour.
    uint32_t border = ColorToValue(s, ResolveColor(*dc, color));
    // Device coordinates are shifted by the canvas origin to reach the surface; seen is indexed
    // from the corner of the clip bounds instead.
    auto at = [&](int px, int py) { return ReadValue(s, px + c.ox, py + c.oy); };
    if (at(p.x, p.y) == border) return FALSE;
    int w = c.cb.right - c.cb.left, h = c.cb.bottom - c.cb.top;
    std::vector<uint8_t> seen(static_cast<size_t>(w) * h, 0);
    // An explicit stack replaces recursion, whose depth could reach the number of pixels in a
    // large area.
    std::vector<POINT> stack{p}, filled;
    auto idx = [&](int px, int py) {
        return static_cast<size_t>(py - c.cb.top) * w + (px - c.cb.left);
    };
    while (!stack.empty()) {
        POINT q = stack.back();
        stack.pop_back();
        // Visibility is tested first, because the neighbours pushed below may lie outside the
        // bounds, where idx would give a wrong slot. A pixel can be stacked by several neighbours,
        // so seen is checked on removal.
        if (!c.Visible(q.x, q.y) || seen[idx(q.x, q.y)] || at(q.x, q.y) == border) continue;
        seen[idx(q.x, q.y)] = 1;
        filled.push_back(q);
        stack.push_back(POINT{q.x + 1, q.y});
        stack.push_back(POINT{q.x - 1, q.y});
        stack.push_back(POINT{q.x, q.y + 1});
        stack.push_back(POINT{q.x, q.y - 1});
    }
    // Painting waits until the search is over. Done during it, new pixel values could equal the
    // border colour and stop the spread early.
    PaintRegion(c, PixelsRegion(filled), BrushInk(c, dc->s.brush), dc->s.rop2);
    return TRUE;
}
