// Lines: the current position, LineTo and the polylines, with cosmetic
// (solid and styled) and wide pens.
//
// Cosmetic pens draw Bresenham lines that leave out their last pixel; a
// styled pen's dash pattern advances one step per pixel, starts afresh at
// MoveToEx and at each Polyline, and continues from one LineTo to the next.
// Wide pens draw all pixels within half the width of the centre line, with
// caps and joins, as one pixel set per call.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory_resource>

#include "internal.h"

namespace plat::gdi {
namespace {

Bounds clipBounds(const Canvas& c) {
    return Bounds{c.cb.left, c.cb.top, c.cb.right, c.cb.bottom};
}

int64_t majorLength(POINT a, POINT b) {
    int64_t dx = std::llabs(int64_t(b.x) - a.x), dy = std::llabs(int64_t(b.y) - a.y);
    return std::max(dx, dy);
}

// Calls fn(x, y, on) for the pixels of one cosmetic segment inside the
// bounds, `on` telling the pen's pixels from the gaps of its dash pattern,
// which is at `start` on the segment's first pixel.
template <class F>
void segmentPixels(const Bounds& bb, const PenInfo& pen, POINT a, POINT b, int64_t start, F&& fn) {
    if (pen.dashes.empty()) {
        Bresenham(a.x, a.y, b.x, b.y, false, bb, [&](int x, int y, int64_t) { fn(x, y, true); });
        return;
    }
    // The pattern is looked up once, at the first pixel inside the bounds,
    // and stepped from there.
    const DashPattern& d = pen.dashes;
    int64_t next = INT64_MIN;  // the position the cursor stands at
    int dash = 0;
    int64_t left = 0;  // pixels left in dash `dash`
    Bresenham(
        a.x, a.y, b.x, b.y, false, bb, [&](int x, int y, int64_t i) __attribute__((always_inline)) {
            const int64_t pos = start + i;
            if (pos != next) {
                int64_t r = pos % d.total;
                if (r < 0) r += d.total;
                dash = 0;
                while (r >= d.lengths[dash]) r -= d.lengths[dash++];
                left = d.lengths[dash] - r;
            }
            fn(x, y, dash % 2 == 0);
            next = pos + 1;
            if (--left == 0) {
                dash = dash + 1 == d.count ? 0 : dash + 1;
                left = d.lengths[dash];
                // A zero length is skipped as DashOn skips it.
                while (left == 0) {
                    dash = dash + 1 == d.count ? 0 : dash + 1;
                    left = d.lengths[dash];
                }
            }
        });
}

// Writes pixels straight into a 32-bit surface clipped to a rectangle, the
// plan's case. Each write is one write; the caller marks what it painted.
class DirectPixels {
public:
    explicit DirectPixels(Canvas& c)
        : bits_(c.s->bits), stride_(c.s->stride), ox_(c.ox), oy_(c.oy) {}
    static bool Usable(const Canvas& c) { return c.clipIsRect && c.s->bpp == 32; }
    // (x, y) lies inside the clip bounds; `value` is what the raster
    // operation leaves whatever the pixel held.
    [[gnu::always_inline]] void Store(int x, int y, uint32_t value) { At(x, y) = value; }
    // The pen's value combined with the pixel.
    [[gnu::always_inline]] void Combine(int rop, int x, int y, uint32_t value) {
        uint32_t& p = At(x, y);
        p = Rop2(rop, value, p & 0xFFFFFF) & 0xFFFFFF;
    }

private:
    [[gnu::always_inline]] uint32_t& At(int x, int y) {
        return reinterpret_cast<uint32_t*>(bits_ + stride_ * (y + oy_))[x + ox_];
    }

    uint8_t* bits_;
    ptrdiff_t stride_;
    int ox_, oy_;
};

// Whether surface pixels lie in a clip of many rectangles, for pixels that
// come row after row: the band of the last row is kept.
class ClipCursor {
public:
    explicit ClipCursor(const Region& clip) : clip_(clip) {}
    [[gnu::always_inline]] bool Holds(int x, int y) {
        if (y < band_.top || y >= band_.bottom) band_ = clip_.BandAt(y);
        for (const Span v : band_.spans) {
            if (x < v.x0) return false;
            if (x < v.x1) return true;
        }
        return false;
    }

private:
    const Region& clip_;
    Band band_{0, 0, SpanList()};
};

// The bounds of the pixels painted, marked on the canvas once.
struct PaintedBox {
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    [[gnu::always_inline]] void Add(int x, int y) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    void MarkOn(Canvas& c) const {
        if (x0 <= x1) c.Mark(x0, y0, x1 + 1, y1 + 1);
    }
};

// Calls fn(put) with put(x, y, value) writing a pen value under the raster
// operation: a plain store where the operation ignores the pixel, the
// inverting operations of drag feedback spelt out, so that the loop that
// calls put needs no choice per pixel.
template <class F>
void withWriter(DirectPixels& px, int rop, F&& fn) {
    switch (rop) {
        case R2_COPYPEN:
            fn([&](int x, int y, uint32_t v) { px.Store(x, y, v & 0xFFFFFF); });
            return;
        case R2_NOTXORPEN:
            fn([&](int x, int y, uint32_t v) { px.Combine(R2_NOTXORPEN, x, y, v); });
            return;
        case R2_XORPEN:
            fn([&](int x, int y, uint32_t v) { px.Combine(R2_XORPEN, x, y, v); });
            return;
        case R2_NOT: fn([&](int x, int y, uint32_t v) { px.Combine(R2_NOT, x, y, v); }); return;
        default:
            if (RopIgnoresDest(rop)) {
                fn([&](int x, int y, uint32_t v) { px.Store(x, y, Rop2(rop, v, 0) & 0xFFFFFF); });
            } else {
                fn([&](int x, int y, uint32_t v) { px.Combine(rop, x, y, v); });
            }
            return;
    }
}

// A Bresenham walk with a pixel pointer: `majStep` and `minStep` are the
// byte steps along the major and the minor axis. The remainder starts at
// `major`, grows by 2 * minor a pixel and takes the minor step each time it
// reaches 2 * major, so that pixel i lies floor((2 i minor + major) /
// (2 major)) pixels along the minor axis, where Bresenham puts it.
struct LineWalk {
    uint8_t* p;
    ptrdiff_t majStep, minStep;
    int rem, step, twoMajor;

    uint32_t* Pixel() const { return reinterpret_cast<uint32_t*>(p); }
    [[gnu::always_inline]] void Next() {
        p += majStep;
        rem += step;
        if (rem >= twoMajor) {
            rem -= twoMajor;
            p += minStep;
        }
    }
    // Moves on by n pixels at once.
    void Skip(int64_t n) {
        const int64_t r = rem + n * step, k = r / twoMajor;
        rem = static_cast<int>(r - k * twoMajor);
        p += n * majStep + k * minStep;
    }
};

// The minor offset of pixel i of a line, as LineWalk steps it.
inline int minorOffset(int64_t i, int major, int minor) {
    return static_cast<int>((2 * i * minor + major) / (2 * int64_t(major)));
}

// Writes n pixels of the walk with one value and moves past them.
template <class Write>
[[gnu::always_inline]] inline void paintRun(LineWalk& w, int n, uint32_t v, Write& write) {
    for (int k = 0; k < n; ++k) {
        write(w.Pixel(), v);
        w.Next();
    }
}

// Paints the pixels of a solid segment a -> b with one value from the walk
// w set at a, leaving w on b; returns its last pixel, which is one step back
// from b along the major axis, and along the minor one too when the walk's
// last step took it: pixel major - 1 lies minor - 1 along when
// 2 minor > major, else minor.
template <class Write>
[[gnu::always_inline]] inline POINT paintSolid(LineWalk& w, POINT b, int dx, int dy, bool xMajor,
                                               int major, int minor, uint32_t v, Write& write) {
    if (minor == 0) {
        for (int k = 0; k < major; ++k, w.p += w.majStep) write(w.Pixel(), v);
    } else {
        paintRun(w, major, v, write);
    }
    const bool back = 2 * minor > major;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    return POINT{b.x - (xMajor || back ? sx : 0), b.y - (!xMajor || back ? sy : 0)};
}

// Calls fn(write) with write(pixel, value) storing a pen value under the
// raster operation, spelt out for the operations the plan draws with; false
// for the others.
template <class F>
bool withPointerWriter(int rop, F&& fn) {
    switch (rop) {
        case R2_COPYPEN: fn([](uint32_t* q, uint32_t v) { *q = v & 0xFFFFFF; }); return true;
        case R2_XORPEN: fn([](uint32_t* q, uint32_t v) { *q = (*q ^ v) & 0xFFFFFF; }); return true;
        case R2_NOTXORPEN:
            fn([](uint32_t* q, uint32_t v) { *q = ~(*q ^ v) & 0xFFFFFF; });
            return true;
        case R2_NOT: fn([](uint32_t* q, uint32_t) { *q = ~*q & 0xFFFFFF; }); return true;
        default:
            if (!RopIgnoresDest(rop)) return false;
            fn([rop](uint32_t* q, uint32_t v) { *q = Rop2(rop, v, 0) & 0xFFFFFF; });
            return true;
    }
}

// How the pixels of a box (device coordinates, both ends included) stand to
// the canvas's clip: all inside it, none, or some.
enum class Fit { kInside, kOutside, kPartly };

Fit fitOf(const Canvas& c, int x0, int y0, int x1, int y1) {
    const RECT& cb = c.cb;
    if (x1 < cb.left || x0 >= cb.right || y1 < cb.top || y0 >= cb.bottom) return Fit::kOutside;
    const bool inBounds = x0 >= cb.left && x1 < cb.right && y0 >= cb.top && y1 < cb.bottom;
    if (c.clipIsRect) return inBounds ? Fit::kInside : Fit::kPartly;
    // A clip of many rectangles (a window under others): the box, kept to
    // the clip's bounds, looked up in it once instead of pixel by pixel.
    const RECT box{std::max<int>(x0, cb.left) + c.ox, std::max<int>(y0, cb.top) + c.oy,
                   std::min<int>(x1, cb.right - 1) + 1 + c.ox,
                   std::min<int>(y1, cb.bottom - 1) + 1 + c.oy};
    if (!c.clip->Intersects(box)) return Fit::kOutside;
    return inBounds && c.clip->ContainsRect(box) ? Fit::kInside : Fit::kPartly;
}

// The same for the box of a segment's two ends (the far end, which a line
// leaves out, counts: a walk steps onto it).
Fit segmentFit(const Canvas& c, POINT a, POINT b) {
    return fitOf(c, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// A cosmetic pen's segment whose pixels all lie inside the clip of a 32-bit
// surface, the plan's common case: the same pixels as Bresenham
// paints, each written once through a pointer with no test per pixel, the
// dash pattern stepped as segmentPixels steps it but a dash at a time, the
// painted box taken from the first and the last pixel painted (both
// coordinates move one way along a line) and added to `box`. Every step the
// walk takes stays on the surface: the step after the last pixel lands on
// `b`, which the line leaves out but which lies inside.
template <class Write>
void insidePixels(const Canvas& c, const PenInfo& pen, POINT a, POINT b, int64_t start,
                  Write& write, PaintedBox& box) {
    const int dx = b.x - a.x, dy = b.y - a.y;
    const int adx = std::abs(dx), ady = std::abs(dy);
    const bool xMajor = adx >= ady;
    const int major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    if (major == 0) return;  // no pixel: the last one is left out
    const Surface& s = *c.s;
    const ptrdiff_t xStep = dx < 0 ? -4 : 4, yStep = dy < 0 ? -s.stride : s.stride;
    LineWalk w{s.Row(a.y + c.oy) + ptrdiff_t(a.x + c.ox) * 4,
               xMajor ? xStep : yStep,
               xMajor ? yStep : xStep,
               major,
               2 * minor,
               2 * major};
    if (pen.dashes.empty()) {
        const POINT last = paintSolid(w, b, dx, dy, xMajor, major, minor, pen.on, write);
        box.Add(a.x, a.y);
        box.Add(last.x, last.y);
        return;
    }
    // A styled pen: the pattern is looked up once and stepped a dash at a time.
    const DashPattern& d = pen.dashes;
    int64_t r = start % d.total;
    if (r < 0) r += d.total;
    int dash = 0;
    while (r >= d.lengths[dash]) r -= d.lengths[dash++];
    int64_t left = d.lengths[dash] - r;  // pixels left in dash `dash`
    // The first and the last pixel painted.
    int i0 = -1, i1 = 0;
    for (int i = 0; i < major;) {
        const int n = static_cast<int>(std::min<int64_t>(left, major - i));
        const bool on = dash % 2 == 0;
        if (on || pen.paintGaps) {
            paintRun(w, n, on ? pen.on : pen.off, write);
            if (i0 < 0) i0 = i;
            i1 = i + n - 1;
        } else {
            w.Skip(n);
        }
        i += n;
        left -= n;
        if (left == 0) {
            // A zero length is skipped as DashOn skips it.
            do {
                dash = dash + 1 == d.count ? 0 : dash + 1;
                left = d.lengths[dash];
            } while (left == 0);
        }
    }
    if (i0 < 0) return;
    const int m0 = minorOffset(i0, major, minor), m1 = minorOffset(i1, major, minor);
    const int sMaj = (xMajor ? dx : dy) < 0 ? -1 : 1, sMin = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int maj = xMajor ? a.x : a.y, mnr = xMajor ? a.y : a.x;
    const int maj0 = maj + sMaj * i0, min0 = mnr + sMin * m0;
    const int maj1 = maj + sMaj * i1, min1 = mnr + sMin * m1;
    box.Add(xMajor ? maj0 : min0, xMajor ? min0 : maj0);
    box.Add(xMajor ? maj1 : min1, xMajor ? min1 : maj1);
}

// A solid pen's polyline whose points all lie inside a rectangular clip of
// a 32-bit surface: the pixels insidePixels paints for each segment, each
// segment walked on from where the one before ended (a walk ends on its
// segment's far end) and the painted box kept as it goes.
template <class Write>
void solidPolylineInside(const Canvas& c, uint32_t v, std::span<const POINT> pts, size_t segs,
                         Write& write, PaintedBox& box) {
    const Surface& s = *c.s;
    const size_t n = pts.size();
    uint8_t* p = s.Row(pts[0].y + c.oy) + ptrdiff_t(pts[0].x + c.ox) * 4;
    int x0 = box.x0, y0 = box.y0, x1 = box.x1, y1 = box.y1;
    for (size_t k = 0; k < segs; ++k) {
        const POINT a = pts[k], b = pts[k + 1 == n ? 0 : k + 1];
        const int dx = b.x - a.x, dy = b.y - a.y;
        const int adx = std::abs(dx), ady = std::abs(dy);
        const bool xMajor = adx >= ady;
        const int major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
        if (major == 0) continue;
        const ptrdiff_t xStep = dx < 0 ? -4 : 4, yStep = dy < 0 ? -s.stride : s.stride;
        LineWalk w{p, xMajor ? xStep : yStep, xMajor ? yStep : xStep, major, 2 * minor, 2 * major};
        const POINT last = paintSolid(w, b, dx, dy, xMajor, major, minor, v, write);
        p = w.p;
        x0 = std::min({x0, a.x, last.x}), x1 = std::max({x1, a.x, last.x});
        y0 = std::min({y0, a.y, last.y}), y1 = std::max({y1, a.y, last.y});
    }
    box = PaintedBox{x0, y0, x1, y1};
}

// The same for the DC's raster operation; false (nothing painted) when the
// case does not apply.
bool segmentInside(Canvas& c, const PenInfo& pen, POINT a, POINT b, int64_t start, int rop, Fit fit,
                   PaintedBox& box) {
    if (c.s->bpp != 32 || fit != Fit::kInside) return false;
    return withPointerWriter(rop,
                             [&](auto&& write) { insidePixels(c, pen, a, b, start, write, box); });
}

// One cosmetic segment; `pos` is the dash position of its first pixel and
// moves on by the pixels the segment covers.
void cosmeticSegment(Canvas& c, const PenInfo& pen, POINT a, POINT b, int64_t& pos, int rop) {
    Bounds bb = clipBounds(c);
    int64_t start = pos;
    const Fit fit = segmentFit(c, a, b);
    if (fit == Fit::kOutside) {
        // No pixel of it shows (a line under another window): only the dash
        // position moves on.
        pos += majorLength(a, b);
        return;
    }
    if (PaintedBox box; segmentInside(c, pen, a, b, start, rop, fit, box)) {
        box.MarkOn(c);
        pos += majorLength(a, b);
        return;
    }
    if (DirectPixels::Usable(c) || (c.s->bpp == 32 && fit == Fit::kInside)) {
        DirectPixels px(c);
        PaintedBox box;
        withWriter(px, rop, [&](auto&& put) {
            int x0 = box.x0, y0 = box.y0, x1 = box.x1, y1 = box.y1;
            segmentPixels(bb, pen, a, b, start, [&](int x, int y, bool on) {
                if (on) {
                    put(x, y, pen.on);
                } else if (pen.paintGaps) {
                    put(x, y, pen.off);
                } else {
                    return;
                }
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            });
            box = PaintedBox{x0, y0, x1, y1};
        });
        box.MarkOn(c);
    } else if (c.s->bpp == 32) {
        // A clip of many rectangles (a window under others): each pixel is
        // looked up in the band of its row, kept from pixel to pixel.
        DirectPixels px(c);
        ClipCursor clip(*c.clip);
        PaintedBox box;
        withWriter(px, rop, [&](auto&& put) {
            segmentPixels(bb, pen, a, b, start, [&](int x, int y, bool on) {
                if (!on && !pen.paintGaps) return;
                if (!clip.Holds(x + c.ox, y + c.oy)) return;
                put(x, y, on ? pen.on : pen.off);
                box.Add(x, y);
            });
        });
        box.MarkOn(c);
    } else {
        segmentPixels(bb, pen, a, b, start, [&](int x, int y, bool on) {
            if (on)
                PaintPixel(c, x, y, pen.on, rop);
            else if (pen.paintGaps)
                PaintPixel(c, x, y, pen.off, rop);
        });
    }
    pos += majorLength(a, b);
}

std::vector<DPoint> toD(std::span<const POINT> pts) {
    std::vector<DPoint> out;
    out.reserve(pts.size());
    for (const POINT& p : pts) out.push_back(DPoint{double(p.x), double(p.y)});
    return out;
}

Ink penInk(const PenInfo& pen) {
    Ink ink;
    ink.kind = Ink::kSolid;
    ink.value = pen.on;
    return ink;
}

Ink gapInk(const PenInfo& pen) {
    Ink ink;
    ink.kind = Ink::kSolid;
    ink.value = pen.off;
    return ink;
}

// Room on the stack for the points and pixels of small figures, so that they
// cost no heap allocation; larger ones spill over to the heap.
template <size_t Bytes>
struct Scratch {
    alignas(std::max_align_t) std::byte bytes[Bytes];
    std::pmr::monotonic_buffer_resource arena{bytes, Bytes};
};

void devicePoints(const DC& dc, const POINT* pts, size_t n, std::pmr::vector<POINT>& out) {
    const size_t at = out.size();
    out.resize(at + n);
    POINT* o = out.data() + at;
    Translation t;
    if (!TranslationOf(dc, &t)) {
        for (size_t i = 0; i < n; ++i) o[i] = ToDeviceScaled(dc, pts[i].x, pts[i].y);
        return;
    }
    for (size_t i = 0; i < n; ++i) o[i] = t(pts[i].x, pts[i].y);
}

// Device coordinates of a segment's two logical ends, the mapping looked
// at once: what ToDevice makes of each.
void deviceEnds(const DC& dc, POINT& a, POINT& b) {
    Translation t;
    if (!TranslationOf(dc, &t)) {
        a = ToDeviceScaled(dc, a.x, a.y);
        b = ToDeviceScaled(dc, b.x, b.y);
        return;
    }
    a = t(a.x, a.y);
    b = t(b.x, b.y);
}

std::vector<DPoint> devicePointsD(const DC& dc, const POINT* pts, size_t n) {
    std::vector<DPoint> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.push_back(ToDeviceD(dc, pts[i].x, pts[i].y));
    return out;
}

// Paints sorted pixels as runs along their rows.
void paintRuns(Canvas& c, const std::pmr::vector<POINT>& px, const Ink& ink, int rop) {
    for (size_t i = 0; i < px.size();) {
        size_t j = i + 1;
        while (j < px.size() && px[j].y == px[i].y && px[j].x == px[j - 1].x + 1) ++j;
        PaintSpan(c, px[i].y, px[i].x, px[j - 1].x + 1, ink, rop);
        i = j;
    }
}

void sortPixels(std::pmr::vector<POINT>& px) {
    std::sort(px.begin(), px.end(),
              [](const POINT& a, const POINT& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    px.erase(std::unique(px.begin(), px.end(),
                         [](const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }),
             px.end());
}

// Draws a single segment with the DC's pen; `pos` carries the dash position.
void drawSegment(DC& dc, POINT a, POINT b, int64_t& pos) {
    Canvas c;
    if (!c.Begin(dc)) return;
    const PenInfo& pen = GetPenInfo(c);
    if (pen.null) return;
    if (!pen.wide) {
        cosmeticSegment(c, pen, a, b, pos, dc.s.rop2);
        return;
    }
    const POINT ends[2] = {a, b};
    StrokePolyline(c, pen, ends, false);
}

// Draws a polyline as one pixel set, each pixel once, the dash pattern
// starting at `start`.
void drawPolyline(DC& dc, std::span<const POINT> pts, int64_t start) {
    Canvas c;
    if (!c.Begin(dc)) return;
    StrokePolyline(c, GetPenInfo(c), pts, false, start);
}

}  // namespace

void StrokePolyline(Canvas& c, const PenInfo& pen, std::span<const POINT> pts, bool closed,
                    int64_t startPos) {
    if (pen.null || pts.empty()) return;
    const int rop = c.dc->s.rop2;
    if (pen.wide) {
        std::vector<DPoint> d = toD(pts);
        if (RopIgnoresDest(rop)) {
            PaintSink sink(c, penInk(pen), rop);
            StrokeSpans(d, closed, pen.width, pen.cap, pen.join, CanvasBounds(c), sink);
        } else {
            PaintRegion(c, StrokeRegion(d, closed, pen.width, pen.cap, pen.join, CanvasBounds(c)),
                        penInk(pen), rop);
        }
        return;
    }
    const Bounds bb = clipBounds(c);
    const size_t n = pts.size();
    const size_t segs = n == 1 ? 0 : closed ? n : n - 1;
    // Calls fn(x, y, on) for every pixel of every segment, in order.
    auto eachPixel = [&](auto&& fn) {
        int64_t pos = startPos;
        for (size_t s = 0; s < segs; ++s) {
            POINT a = pts[s], b = pts[(s + 1) % n];
            segmentPixels(bb, pen, a, b, pos, fn);
            pos += majorLength(a, b);
        }
    };
    const bool gaps = pen.paintGaps && !pen.dashes.empty();
    RECT span{pts[0].x, pts[0].y, pts[0].x, pts[0].y};  // the points' box, ends included
    for (const POINT& p : pts) {
        span.left = std::min(span.left, p.x), span.right = std::max(span.right, p.x);
        span.top = std::min(span.top, p.y), span.bottom = std::max(span.bottom, p.y);
    }
    const Fit fit = fitOf(c, span.left, span.top, span.right, span.bottom);
    // No pixel of it shows (a polyline under another window).
    if (fit == Fit::kOutside) return;
    if (!gaps && RopIgnoresDest(rop) && c.s->bpp == 32 && fit == Fit::kInside) {
        // Every pixel takes the pen's value, in whatever order: the segments
        // are walked one by one.
        PaintedBox box;
        withPointerWriter(rop, [&](auto&& write) {
            if (pen.dashes.empty()) {
                solidPolylineInside(c, pen.on, pts, segs, write, box);
                return;
            }
            int64_t pos = startPos;
            for (size_t s = 0; s < segs; ++s) {
                POINT a = pts[s], b = pts[s + 1 == n ? 0 : s + 1];
                insidePixels(c, pen, a, b, pos, write, box);
                pos += majorLength(a, b);
            }
        });
        box.MarkOn(c);
        return;
    }
    if (RopIgnoresDest(rop) && c.s->bpp == 32) {
        // A pixel painted twice is painted once here: the segments go
        // straight to the surface, the gaps first so that the pen wins where
        // a gap meets a dash. Under a clip of many rectangles (a window
        // under others) each pixel is looked up in the band of its row, kept
        // from pixel to pixel.
        DirectPixels px(c);
        PaintedBox box;
        auto walk = [&](auto&& holds) {
            withWriter(px, rop, [&](auto&& put) {
                int x0 = box.x0, y0 = box.y0, x1 = box.x1, y1 = box.y1;
                auto paint = [&](int x, int y, uint32_t v) {
                    if (!holds(x, y)) return;
                    put(x, y, v);
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                };
                if (gaps)
                    eachPixel([&](int x, int y, bool on) {
                        if (!on) paint(x, y, pen.off);
                    });
                eachPixel([&](int x, int y, bool on) {
                    if (on) paint(x, y, pen.on);
                });
                box = PaintedBox{x0, y0, x1, y1};
            });
        };
        if (c.clipIsRect || fit == Fit::kInside) {
            walk([](int, int) { return true; });
        } else {
            ClipCursor clip(*c.clip);
            walk([&](int x, int y) { return clip.Holds(x + c.ox, y + c.oy); });
        }
        box.MarkOn(c);
        return;
    }
    // Every pixel once: the pixels are gathered, sorted and painted as runs.
    Scratch<8192> scratch;
    std::pmr::vector<POINT> on(&scratch.arena), off(&scratch.arena);
    eachPixel([&](int x, int y, bool isOn) { (isOn ? on : off).push_back(POINT{x, y}); });
    sortPixels(on);
    paintRuns(c, on, penInk(pen), rop);
    if (!gaps) return;
    sortPixels(off);
    std::pmr::vector<POINT> gapOnly(&scratch.arena);
    std::set_difference(
        off.begin(), off.end(), on.begin(), on.end(), std::back_inserter(gapOnly),
        [](const POINT& a, const POINT& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    paintRuns(c, gapOnly, gapInk(pen), rop);
}

void OutlinePixels(const Canvas& c, const PenInfo& pen, std::span<const POINT> pts, bool closed,
                   Region& on, Region& off, int64_t startPos) {
    on.Clear();
    off.Clear();
    if (pen.null || pts.empty()) return;
    if (pen.wide) {
        on = StrokeRegion(toD(pts), closed, pen.width, pen.cap, pen.join, CanvasBounds(c));
        return;
    }
    Bounds bb = clipBounds(c);
    std::vector<POINT> onPx, offPx;
    int64_t pos = startPos;
    size_t n = pts.size();
    size_t segs = closed ? n : n - 1;
    if (n == 1) segs = 0;
    for (size_t s = 0; s < segs; ++s) {
        POINT a = pts[s], b = pts[(s + 1) % n];
        segmentPixels(bb, pen, a, b, pos, [&](int x, int y, bool isOn) {
            (isOn ? onPx : offPx).push_back(POINT{x, y});
        });
        pos += majorLength(a, b);
    }
    on = PixelsRegion(onPx);
    off = PixelsRegion(offPx).Subtract(on);
}

void PaintShape(Canvas& c, const PenInfo& pen, const Region& on, const Region& off,
                const Region& fill, bool withBrush) {
    int rop = c.dc->s.rop2;
    if (withBrush && !fill.Empty()) {
        Ink brush = BrushInk(c, c.dc->s.brush);
        Region f = fill;
        if (!on.Empty()) f = f.Subtract(on);
        if (!off.Empty()) f = f.Subtract(off);
        PaintRegion(c, f, brush, rop);
    }
    if (pen.null) return;
    PaintRegion(c, on, penInk(pen), rop);
    if (pen.paintGaps && !off.Empty()) PaintRegion(c, off, gapInk(pen), rop);
}

}  // namespace plat::gdi

using namespace plat::gdi;

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->s.curPos;
    dc->s.curPos = POINT{x, y};
    dc->stylePos = 0;
    if (PathOpen(*dc)) PathMoveTo(*dc, ToDeviceD(*dc, x, y));
    return TRUE;
}

BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT point) {
    DC* dc = GetDC(hdc);
    if (!dc || !point) return FALSE;
    *point = dc->s.curPos;
    return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    POINT from = dc->s.curPos;
    dc->s.curPos = POINT{x, y};
    if (PathOpen(*dc)) {
        PathLineTo(*dc, ToDeviceD(*dc, from.x, from.y), ToDeviceD(*dc, x, y));
        return TRUE;
    }
    int64_t pos = dc->stylePos;
    POINT to{x, y};
    deviceEnds(*dc, from, to);
    drawSegment(*dc, from, to, pos);
    dc->stylePos = static_cast<int>(pos % (1 << 30));
    return TRUE;
}

BOOL WINAPI Polyline(HDC hdc, const POINT* points, int count) {
    DC* dc = GetDC(hdc);
    if (!dc || !points || count < 2) return FALSE;
    if (PathOpen(*dc)) {
        PathPolyline(*dc, devicePointsD(*dc, points, count), false, true);
        return TRUE;
    }
    Scratch<1024> scratch;
    std::pmr::vector<POINT> pts(&scratch.arena);
    devicePoints(*dc, points, size_t(count), pts);
    drawPolyline(*dc, pts, 0);
    return TRUE;
}

BOOL WINAPI PolylineTo(HDC hdc, const POINT* points, DWORD count) {
    DC* dc = GetDC(hdc);
    if (!dc || !points || count == 0 || count > (1u << 28)) return FALSE;
    POINT from = dc->s.curPos;
    dc->s.curPos = points[count - 1];
    if (PathOpen(*dc)) {
        PathPolyline(*dc, devicePointsD(*dc, points, count), false, false,
                     ToDeviceD(*dc, from.x, from.y));
        return TRUE;
    }
    Scratch<1024> scratch;
    std::pmr::vector<POINT> pts(&scratch.arena);
    pts.push_back(ToDevice(*dc, from.x, from.y));
    devicePoints(*dc, points, count, pts);
    int64_t pos = dc->stylePos;
    drawPolyline(*dc, pts, pos);
    for (size_t i = 0; i + 1 < pts.size(); ++i) pos += majorLength(pts[i], pts[i + 1]);
    dc->stylePos = static_cast<int>(pos % (1 << 30));
    return TRUE;
}

BOOL WINAPI PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD polylines) {
    if (!GetDC(hdc) || !points || !counts || polylines == 0) return FALSE;
    for (DWORD i = 0; i < polylines; ++i)
        if (counts[i] < 2 || counts[i] > (1u << 28)) return FALSE;
    size_t k = 0;
    for (DWORD i = 0; i < polylines; ++i) {
        Polyline(hdc, points + k, static_cast<int>(counts[i]));
        k += counts[i];
    }
    return TRUE;
}
