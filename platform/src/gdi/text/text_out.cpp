// TextOut and ExtTextOut: glyph masks blended onto the DC (ignoring the
// ROP2 mode, as GDI's text output does), or glyph outlines recorded into
// the DC's open path.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory_resource>
#include <vector>

#include "gdi/raster.h"
#include "text_dc.h"

namespace plat::text {
namespace {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Baseline, Bottom };

// TA_CENTER (6) contains the bit of TA_RIGHT (2), so the full mask is compared first; testing
// TA_RIGHT first would take centred text for right-aligned.
HAlign HorizontalAlign(UINT align) {
    if ((align & TA_CENTER) == TA_CENTER) return HAlign::Center;
    if (align & TA_RIGHT) return HAlign::Right;
    return HAlign::Left;
}

// The same overlap as above: TA_BASELINE (24) includes the bit of TA_BOTTOM (8).
VAlign VerticalAlign(UINT align) {
    if ((align & TA_BASELINE) == TA_BASELINE) return VAlign::Baseline;
    if (align & TA_BOTTOM) return VAlign::Bottom;
    return VAlign::Top;
}

// Rectangles that do not meet give one of zero width or height, never an inverted one.
RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

bool EmptyRect(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// NaN, the one value unequal to itself, becomes 0. The limit of 0x3FFFFFFF leaves room to add or
// subtract two results within 32 bits.
LONG ClampCoord(double v) {
    if (!(v == v)) return 0;
    return static_cast<LONG>(std::clamp(std::lround(v), -0x3FFFFFFFL, 0x3FFFFFFFL));
}

// One run laid out in the text's own frame: u along the baseline from the
// reference point, v up; the frame is turned by the escapement.
struct Layout {
    double rx = 0, ry = 0;  // reference point, device
    double c = 1, s = 0;    // cosine and sine of the escapement
    int u0 = 0;             // start of the run relative to the reference point
    int vb = 0;             // baseline relative to the reference point
    int width = 0;
    // Origin of each character relative to the run start; a run of up to
    // some hundred characters keeps them on the stack (see OutputText).
    std::pmr::vector<int> pos;

    // The arena has to outlive the layout, as pos takes its memory from it.
    explicit Layout(std::pmr::memory_resource* arena) : pos(arena) {}

    // Device y grows downwards while v grows upwards, hence the subtraction. With an escapement of
    // 90 degrees (c = 0, s = 1), u = 10 lands 10 pixels above the reference point.
    DevPoint Dev(double u, double v) const { return {rx + u * c - v * s, ry - (u * s + v * c)}; }
    // The exact comparison works because MakeLayout leaves c and s at 1 and 0 when the angle is
    // zero.
    bool Upright() const { return s == 0 && c == 1; }
    // The corners of a box of the frame, u in [u1, u2], v in [v1, v2].
    std::vector<DevPoint> Box(double u1, double u2, double v1, double v2) const {
        return {Dev(u1, v1), Dev(u2, v1), Dev(u2, v2), Dev(u1, v2)};
    }
};

// Turns the reference point, alignment and distances into the frame that drawing, path recording
// and the move of the current position share. Everything in it is in device pixels; only x, y and
// dx come in logical units.
Layout MakeLayout(gdi::DC& dc, Realized& r, int x, int y, UINT align, const uint8_t* s, int n,
                  const INT* dx, std::pmr::memory_resource* arena) {
    Layout L(arena);
    bool cp = align & TA_UPDATECP;
    double rx = cp ? dc.s.curPos.x : x, ry = cp ? dc.s.curPos.y : y;
    gdi::LogicalToDevice(dc, rx, ry);
    // A whole reference point keeps the glyphs of upright text on pixel boundaries, which
    // DrawGlyphs relies on.
    L.rx = std::round(std::clamp(rx, -1e9, 1e9));
    L.ry = std::round(std::clamp(ry, -1e9, 1e9));
    if (r.angle) {
        // The angle is in tenths of a degree: 900 * pi / 1800 is pi / 2.
        double a = r.angle * M_PI / 1800.0;
        L.c = std::cos(a);
        L.s = std::sin(a);
    }
    // The extra entry holds the end of the run, from which the width is taken.
    L.pos.resize(static_cast<size_t>(n) + 1);
    double acc = 0;
    long adv = 0;
    for (int i = 0; i < n; ++i) {
        if (dx) {
            // The logical sum is rounded, not each distance, so errors do not pile up. Distances
            // 3, 3, 3 at a scale of 1.5 end at 14 (13.5 rounded); rounding each one would end at
            // 15.
            L.pos[i] = static_cast<int>(std::lround(acc * r.sx));
            acc += std::clamp(dx[i], -0x7FFF, 0x7FFF);
        } else {
            L.pos[i] = static_cast<int>(std::min(adv, 0x3FFFFFFFL));
            adv += r.strike->Advance(s[i]) + r.extraDev;
        }
    }
    L.pos[n] = dx ? static_cast<int>(std::lround(acc * r.sx))
                  : static_cast<int>(std::min(adv, 0x3FFFFFFFL));
    // Negative distances can end the run left of its start; the width then counts as 0.
    L.width = std::max(0, L.pos[n]);
    switch (HorizontalAlign(align)) {
        case HAlign::Left: L.u0 = 0; break;
        case HAlign::Center: L.u0 = -(L.width / 2); break;
        case HAlign::Right: L.u0 = -L.width; break;
    }
    // v points up, so a reference point at the top of the cell puts the baseline at -ascent, and
    // one at the bottom puts it at +descent.
    const StrikeMetrics& m = r.strike->Metrics();
    switch (VerticalAlign(align)) {
        case VAlign::Top: L.vb = -m.ascent; break;
        case VAlign::Baseline: L.vb = 0; break;
        case VAlign::Bottom: L.vb = m.descent; break;
    }
    return L;
}

// Blends a mask at device (x, y), limited to a clip rectangle.
void Blend(gdi::MaskRun& run, int x, int y, const GlyphImage& img, const RECT* clip, bool aliased) {
    RECT box{x, y, x + img.width, y + img.height};
    if (clip) box = Intersect(box, *clip);
    if (EmptyRect(box)) return;
    // Skips the rows and columns cut away by the clip. A mask 10 wide placed at (5, 5) and clipped
    // from (7, 6) starts at 1 * 10 + 2 = 12; the row stride stays the full mask width.
    const uint8_t* p = img.pixels.data() + (box.top - y) * img.width + (box.left - x);
    int w = box.right - box.left, h = box.bottom - box.top;
    if (!aliased) {
        run.Blend(box.left, box.top, w, h, p, img.width);
        return;
    }
    // For aliased text, coverage of 128 and up becomes solid and the rest vanishes. The copy holds
    // only the clipped box, so its stride is w.
    std::vector<uint8_t> mono(static_cast<size_t>(w) * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) mono[j * w + i] = p[j * img.width + i] >= 128 ? 255 : 0;
    run.Blend(box.left, box.top, w, h, mono.data(), w);
}

// Fills a box of the text frame: a plain rectangle when upright, else a
// polygon mask.
void FillBox(gdi::DC& dc, const Layout& L, double u1, double u2, double v1, double v2,
             COLORREF color, const RECT* clip, const RECT& visible) {
    if (L.Upright()) {
        // The upper edge of the box is v2, which is the smaller device y.
        RECT r{ClampCoord(L.rx + u1), ClampCoord(L.ry - v2), ClampCoord(L.rx + u2),
               ClampCoord(L.ry - v1)};
        if (clip) r = Intersect(r, *clip);
        if (!EmptyRect(r)) gdi::FillDeviceRect(dc, r, color);
        return;
    }
    // The clip reaches a turned box through visible, which OutputText has already cut to it, so
    // Blend gets none.
    PixelBox box{visible.left, visible.top, visible.right, visible.bottom};
    GlyphImage img = RasterizePolygon(L.Box(u1, u2, v1, v2), &box);
    if (img.width) {
        gdi::MaskRun run(dc, color);
        Blend(run, img.left, img.top, img, nullptr, false);
    }
}

// Boxes of the underline and strikeout, in the text frame (v1, v2).
void DecorationRows(const Realized& r, const Layout& L, std::vector<std::pair<int, int>>& rows) {
    // Each row is a (lower, upper) pair measured from the baseline. With vb 0, underlineTop 1 and
    // thickness 1, the underline is (-2, -1).
    const StrikeMetrics& m = r.strike->Metrics();
    if (r.font->lf.lfUnderline)
        rows.push_back({L.vb - m.underlineTop - m.underlineThickness, L.vb - m.underlineTop});
    if (r.font->lf.lfStrikeOut)
        rows.push_back({L.vb + m.strikeTop - m.strikeThickness, L.vb + m.strikeTop});
}

void AddFigure(gdi::DC& dc, const Figure& f) {
    std::vector<gdi::PathPoint> pts;
    pts.reserve(f.size());
    for (const DevPoint& p : f) pts.push_back({p.x, p.y});
    gdi::PathAddFigure(dc, pts, true);
}

// Paints nothing: outlines are placed at their exact device origins, without the quarter-pixel
// steps of DrawGlyphs, and the background is left out.
void RecordPath(gdi::DC& dc, Realized& r, const Layout& L, const uint8_t* s, int n) {
    std::vector<Figure> figures;
    for (int i = 0; i < n; ++i) {
        figures.clear();
        DevPoint o = L.Dev(L.u0 + L.pos[i], L.vb);
        r.strike->Outline(s[i], r.angle, o.x, o.y, figures);
        for (const Figure& f : figures) AddFigure(dc, f);
    }
    std::vector<std::pair<int, int>> rows;
    DecorationRows(r, L, rows);
    for (auto [v1, v2] : rows) AddFigure(dc, L.Box(L.u0, L.u0 + L.width, v1, v2));
}

// The DC's drawable area in device coordinates.
RECT VisibleBox(gdi::DC& dc) {
    // Subtracting the DC origin brings the clip bounds into the coordinates of the layout: a left
    // edge of 120 with an origin of 100 becomes 20.
    RECT b = gdi::EffectiveClip(dc).Bounds();
    return {b.left - dc.origin.x, b.top - dc.origin.y, b.right - dc.origin.x,
            b.bottom - dc.origin.y};
}

void DrawGlyphs(gdi::DC& dc, Realized& r, const Layout& L, const uint8_t* s, int n,
                const RECT* clip, const RECT& visible) {
    const StrikeMetrics& m = r.strike->Metrics();
    // A generous bound on how far a glyph extends from its origin, applied alike in all four
    // directions so that it also serves turned text.
    int reach = 2 * (m.ascent + m.descent) + m.maxCharWidth + 4;
    bool aliased = r.font->lf.lfQuality == NONANTIALIASED_QUALITY;
    gdi::MaskRun run(dc, dc.s.textColor);
    const bool upright = L.Upright();
    for (int i = 0; i < n; ++i) {
        DevPoint o = L.Dev(L.u0 + L.pos[i], L.vb);
        double fx, fy;
        int qx = 0, qy = 0;
        if (upright) {
            // The reference point is whole and so are the offsets: the
            // origin is on a pixel.
            fx = o.x;
            fy = o.y;
        } else {
            // Turned glyphs are placed in quarter pixels. 10.6 becomes pixel 10 and step 2; 10.9
            // rounds to step 4, which carries over to pixel 11 and step 0.
            fx = std::floor(o.x);
            fy = std::floor(o.y);
            qx = static_cast<int>(std::lround((o.x - fx) * 4));
            qy = static_cast<int>(std::lround((o.y - fy) * 4));
            if (qx == 4) fx += 1, qx = 0;
            if (qy == 4) fy += 1, qy = 0;
        }
        // Glyphs out of reach are skipped before any mask is fetched, and before their origins are
        // cast to int.
        if (fx + reach < visible.left || fx - reach > visible.right || fy + reach < visible.top ||
            fy - reach > visible.bottom)
            continue;
        int ox = static_cast<int>(fx), oy = static_cast<int>(fy);
        const GlyphImage* img = r.strike->Glyph(s[i], r.angle, qx, qy);
        GlyphImage big;
        // Without a mask from Glyph, only the visible part is rendered. The box is relative to the
        // glyph origin, and big lives until the blend at the end of this pass.
        if (!img) {
            PixelBox box{visible.left - ox, visible.top - oy, visible.right - ox,
                         visible.bottom - oy};
            big = r.strike->RenderClipped(s[i], r.angle, qx, qy, box);
            img = &big;
        }
        if (img->width) Blend(run, ox + img->left, oy + img->top, *img, clip, aliased);
    }
}

void MoveCurrentPosition(gdi::DC& dc, const Layout& L, UINT align) {
    double du = 0;
    switch (HorizontalAlign(align)) {
        // Left-aligned text moves the position to its end, right-aligned text back to its start,
        // and centred text leaves it alone.
        case HAlign::Left: du = L.width; break;
        case HAlign::Center: return;
        case HAlign::Right: du = -L.width; break;
    }
    double x = L.rx + du * L.c, y = L.ry - du * L.s;
    gdi::DeviceToLogical(dc, x, y);
    dc.s.curPos = {ClampCoord(x), ClampCoord(y)};
}

}  // namespace

RECT DeviceRect(const gdi::DC& dc, const RECT& lr) {
    // A mapping with a negative scale swaps the corners, so they are sorted after conversion.
    double x1 = lr.left, y1 = lr.top, x2 = lr.right, y2 = lr.bottom;
    gdi::LogicalToDevice(dc, x1, y1);
    gdi::LogicalToDevice(dc, x2, y2);
    RECT r{ClampCoord(std::min(x1, x2)), ClampCoord(std::min(y1, y2)), ClampCoord(std::max(x1, x2)),
           ClampCoord(std::max(y1, y2))};
    return r;
}

void FillTextRect(gdi::DC& dc, RECT r, const RECT* logicalClip) {
    // While a path is open nothing may reach the pixels.
    if (dc.s.pathOpen) return;
    if (logicalClip) r = Intersect(r, DeviceRect(dc, *logicalClip));
    if (!EmptyRect(r)) gdi::FillDeviceRect(dc, r, dc.s.textColor);
}

bool OutputText(gdi::DC& dc, Realized& r, int x, int y, UINT align, UINT options, const RECT* rect,
                const uint8_t* s, int n, const INT* dx) {
    // Without a rectangle both flags are dropped, so *rect is not read below.
    if (!rect) options &= ~static_cast<UINT>(ETO_OPAQUE | ETO_CLIPPED);
    // 1024 bytes hold the positions of about 255 characters; longer runs take heap memory. The
    // arena is declared before L and therefore destroyed after it.
    alignas(std::max_align_t) std::byte scratch[1024];
    std::pmr::monotonic_buffer_resource arena(scratch, sizeof scratch);
    Layout L = MakeLayout(dc, r, x, y, align, s, n, dx, &arena);
    if (dc.s.pathOpen) {
        RecordPath(dc, r, L, s, n);
    } else {
        if (!gdi::Prepare(dc)) return false;
        RECT clipRect{};
        const RECT* clip = nullptr;
        RECT visible = VisibleBox(dc);
        if (options & (ETO_OPAQUE | ETO_CLIPPED)) clipRect = DeviceRect(dc, *rect);
        // The painting order matters: the opaque rectangle first, then the cell background, the
        // glyphs, and the underline and strikeout last.
        if (options & ETO_OPAQUE) gdi::FillDeviceRect(dc, clipRect, dc.s.bkColor);
        if (options & ETO_CLIPPED) {
            clip = &clipRect;
            visible = Intersect(visible, clipRect);
        }
        const StrikeMetrics& m = r.strike->Metrics();
        if (dc.s.bkMode == OPAQUE && n > 0)
            FillBox(dc, L, L.u0, L.u0 + L.width, L.vb - m.descent, L.vb + m.ascent, dc.s.bkColor,
                    clip, visible);
        DrawGlyphs(dc, r, L, s, n, clip, visible);
        std::vector<std::pair<int, int>> rows;
        if (n > 0) DecorationRows(r, L, rows);
        for (auto [v1, v2] : rows)
            FillBox(dc, L, L.u0, L.u0 + L.width, v1, v2, dc.s.textColor, clip, visible);
    }
    // Also done after recording into a path, but not when Prepare has failed.
    if (align & TA_UPDATECP) MoveCurrentPosition(dc, L, align);
    return true;
}

}  // namespace plat::text
