// The canvas: clipped pixel writing with raster operations, the inks of
// brushes and pens, and the pixel services the text module draws with.
#include <algorithm>

#include "internal.h"

namespace plat::gdi {
namespace {

// 8x8 hatch patterns, one byte per row, bit 7 the leftmost pixel.
constexpr uint8_t kHatches[6][8] = {
    {0xFF, 0, 0, 0, 0, 0, 0, 0},                       // HS_HORIZONTAL
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};

// The % operator keeps the sign of v, so a negative remainder is moved up by m: -3 with m = 8
// gives -3, then 5. Pattern lookups left of or above the origin thus stay within [0, m). m must be
// positive.
inline int posMod(int64_t v, int m) {
    int64_t r = v % m;
    return static_cast<int>(r < 0 ? r + m : r);
}

// Writes [x0, x1) of surface row sy; the span is already clipped.
void rawSolid(const Surface& s, int sy, int x0, int x1, uint32_t v, int rop) {
    // Inverting operations also set bits above the colour bits, so each result is cut to the mask
    // before it is stored.
    uint32_t mask = ValueMask(s);
    if (s.bpp == 32) {
        uint32_t* p = s.Row32(sy);
        // When the result does not depend on the old pixel it is the same for the whole span, so
        // it is computed once, with 0 standing in for the destination.
        if (RopIgnoresDest(rop)) {
            std::fill(p + x0, p + x1, Rop2(rop, v, 0) & mask);
        } else if (rop == R2_NOT) {
            // Flips the 24 colour bits, so 0x00FF00 becomes 0xFF00FF; the pen value plays no part.
            for (int x = x0; x < x1; ++x) p[x] = (p[x] ^ 0xFFFFFF) & mask;
        } else if (rop == R2_XORPEN) {
            for (int x = x0; x < x1; ++x) p[x] = (p[x] ^ v) & mask;
        } else if (rop == R2_NOTXORPEN) {
            for (int x = x0; x < x1; ++x) p[x] = ~(p[x] ^ v) & mask;
        } else {
            for (int x = x0; x < x1; ++x) p[x] = Rop2(rop, v, p[x] & mask) & mask;
        }
        return;
    }
    // Other depths go through ReadValue and WriteValue, but the result is still computed once if
    // the old pixels do not matter.
    if (RopIgnoresDest(rop)) {
        uint32_t w = Rop2(rop, v, 0) & mask;
        for (int x = x0; x < x1; ++x) WriteValue(s, x, sy, w);
        return;
    }
    for (int x = x0; x < x1; ++x) WriteValue(s, x, sy, Rop2(rop, v, ReadValue(s, x, sy)) & mask);
}

// Tiles the ink's pw x ph cell over [x0, x1) of surface row sy. The ink's origin is in surface
// coordinates too: with orgX = 10, pw = 8 and x0 = 5 the first column is posMod(-5, 8) = 3. The
// span must already be clipped.
void rawPattern(const Surface& s, int sy, int x0, int x1, const Ink& ink, int rop) {
    uint32_t mask = ValueMask(s);
    // Widened to 64 bits before the subtraction, so a far-off brush origin cannot overflow it.
    int py = posMod(static_cast<int64_t>(sy) - ink.orgY, ink.ph);
    const uint32_t* pix = &ink.pix[static_cast<size_t>(py) * ink.pw];
    const uint8_t* op = &ink.opaque[static_cast<size_t>(py) * ink.pw];
    int px = posMod(static_cast<int64_t>(x0) - ink.orgX, ink.pw);
    for (int x = x0; x < x1; ++x) {
        // A cell pixel that is not opaque leaves the surface alone whatever the raster operation;
        // this is how hatch gaps stay see-through.
        if (op[px]) {
            uint32_t d = RopIgnoresDest(rop) ? 0 : ReadValue(s, x, sy);
            WriteValue(s, x, sy, Rop2(rop, pix[px], d) & mask);
        }
        // Stepping and wrapping the column replaces a division for each pixel.
        if (++px == ink.pw) px = 0;
    }
}

// Works in surface coordinates and does no clipping. Inks of kind kNone must be turned away by the
// caller, since anything not solid is drawn as a pattern here.
void rawSpan(Canvas& c, int sy, int x0, int x1, const Ink& ink, int rop) {
    if (ink.kind == Ink::kSolid)
        rawSolid(*c.s, sy, x0, x1, ink.value, rop);
    else
        rawPattern(*c.s, sy, x0, x1, ink, rop);
}

}  // namespace

// Takes canvas coordinates, in which cb is kept; ox and oy shift them to the surface, where the
// clip region lies. With a rectangular clip the test against cb already decides, so the region is
// not consulted.
bool Canvas::Visible(int x, int y) const {
    if (x < cb.left || x >= cb.right || y < cb.top || y >= cb.bottom) return false;
    return clipIsRect || clip->Contains(x + ox, y + oy);
}

// Paints [x0, x1) of canvas row y. The span is cut to cb first, then written whole under a
// rectangular clip or part by part under a complex one. Empty and reversed spans end at the x0 >=
// x1 test.
void PaintSpan(Canvas& c, int y, int x0, int x1, const Ink& ink, int rop) {
    if (ink.kind == Ink::kNone || rop == R2_NOP) return;
    if (y < c.cb.top || y >= c.cb.bottom) return;
    x0 = std::max<int>(x0, c.cb.left);
    x1 = std::min<int>(x1, c.cb.right);
    if (x0 >= x1) return;
    int sy = y + c.oy;
    // The commonest case is taken first: no region walk, no pattern and no reading of old pixels.
    // The row pointer is shifted by ox so that canvas x values index it directly.
    if (c.clipIsRect && ink.kind == Ink::kSolid && c.s->bpp == 32 && RopIgnoresDest(rop)) {
        // One value straight into the row, as rawSolid writes it.
        uint32_t* p = c.s->Row32(sy) + c.ox;
        std::fill(p + x0, p + x1, Rop2(rop, ink.value, 0) & 0xFFFFFF);
    } else if (c.clipIsRect) {
        rawSpan(c, sy, x0 + c.ox, x1 + c.ox, ink, rop);
    } else {
        // RowSpans gives surface coordinates, so the span is moved there before the two are
        // intersected. A span [10, 50) over clip parts [0, 20) and [30, 60) paints [10, 20) and
        // [30, 50).
        int a0 = x0 + c.ox, a1 = x1 + c.ox;
        const bool fills = ink.kind == Ink::kSolid && c.s->bpp == 32 && RopIgnoresDest(rop);
        uint32_t* row = fills ? c.s->Row32(sy) : nullptr;
        const uint32_t value = Rop2(rop, ink.value, 0) & 0xFFFFFF;
        for (const Span v : c.clip->RowSpans(sy)) {
            // Stopping here relies on the clip parts of a row coming in order from left to right.
            if (v.x0 >= a1) break;
            int a = std::max(a0, v.x0), b = std::min(a1, v.x1);
            if (a >= b) continue;
            // Each part as the whole row above is written.
            if (fills)
                std::fill(row + a, row + b, value);
            else
                rawSpan(c, sy, a, b, ink, rop);
        }
    }
    // The whole clipped span is marked in canvas coordinates, including gaps that a complex clip
    // left unpainted.
    c.Mark(x0, y, x1, y + 1);
}

// Paints a region given in canvas coordinates. Rows are limited to cb up front, so a very tall
// region costs only its rows inside the clip box; PaintSpan does the horizontal clipping.
void PaintRegion(Canvas& c, const Region& rgn, const Ink& ink, int rop) {
    if (ink.kind == Ink::kNone || rop == R2_NOP) return;
    for (const Band b : rgn.Bands()) {
        int y0 = std::max<int>(b.top, c.cb.top), y1 = std::min<int>(b.bottom, c.cb.bottom);
        for (int y = y0; y < y1; ++y)
            for (const Span v : b.spans) PaintSpan(c, y, v.x0, v.x1, ink, rop);
    }
}

// The value must already be in the surface's format, as SolidInk produces it, not a COLORREF.
void PaintPixel(Canvas& c, int x, int y, uint32_t value, int rop) {
    if (rop == R2_NOP || !c.Visible(x, y)) return;
    const Surface& s = *c.s;
    int sx = x + c.ox, sy = y + c.oy;
    uint32_t mask = ValueMask(s);
    if (s.bpp == 32) {
        uint32_t& p = s.Row32(sy)[sx];
        p = Rop2(rop, value, p & mask) & mask;
    } else {
        // The old pixel is read only if the operation uses it.
        uint32_t d = RopIgnoresDest(rop) ? 0 : ReadValue(s, sx, sy);
        WriteValue(s, sx, sy, Rop2(rop, value, d) & mask);
    }
    c.Mark(x, y, x + 1, y + 1);
}

// The colour is resolved through the DC and converted to this surface's format, so the ink should
// not be used on a surface of another format.
Ink SolidInk(const Canvas& c, COLORREF color) {
    Ink ink;
    ink.kind = Ink::kSolid;
    ink.value = ColorToValue(*c.s, ResolveColor(*c.dc, color));
    return ink;
}

// Builds the ink from the brush and the DC state as they are now. Later changes to the text
// colour, background or brush origin do not reach an ink already made.
Ink BrushInk(const Canvas& c, HBRUSH hbrush) {
    uintptr_t v = reinterpret_cast<uintptr_t>(hbrush);
    // Small handle values are system colours plus one, the Win32 convention for class brushes: 6
    // stands for GetSysColor(5). They must be caught before the lookup, as they are no real
    // handles.
    if (v >= 1 && v <= 64) return SolidInk(c, GetSysColor(static_cast<int>(v - 1)));
    Brush* b = GetBrush(hbrush);
    Ink ink;
    if (!b || b->style == BS_NULL) return ink;
    const DC& dc = *c.dc;
    if (b->style == BS_SOLID) return SolidInk(c, b->color);
    ink.kind = Ink::kPattern;
    // The origin is stored in surface coordinates because rawPattern subtracts it from surface
    // positions.
    ink.orgX = c.ox + dc.s.brushOrg.x;
    ink.orgY = c.oy + dc.s.brushOrg.y;
    uint32_t bk = ColorToValue(*c.s, ResolveColor(dc, dc.s.bkColor));
    if (b->style == BS_HATCHED) {
        ink.pw = ink.ph = 8;
        uint32_t fg = ColorToValue(*c.s, ResolveColor(dc, b->color));
        // In OPAQUE mode the gaps between hatch lines take the background colour; otherwise they
        // are flagged 0 and rawPattern skips them.
        bool opaque = dc.s.bkMode == OPAQUE;
        // Clamping keeps an out-of-range hatch inside the table.
        const uint8_t* rows = kHatches[std::clamp(b->hatch, 0, 5)];
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Row 2 of the forward diagonal is 0x20; shifted right by 7 - 2 it leaves bit 0
                // set, so the pixel at x = 2 is on.
                bool on = (rows[y] >> (7 - x)) & 1;
                ink.pix.push_back(on ? fg : bk);
                ink.opaque.push_back(on || opaque ? 1 : 0);
            }
        return ink;
    }
    if (b->style == BS_PATTERN && b->pattern && b->pattern->Valid()) {
        const Surface& p = *b->pattern;
        ink.pw = p.width;
        ink.ph = p.height;
        uint32_t text = ColorToValue(*c.s, ResolveColor(dc, dc.s.textColor));
        ink.pix.reserve(static_cast<size_t>(p.width) * p.height);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                uint32_t pv = ReadValue(p, x, y);
                // A monochrome pattern takes its colours from the DC: nonzero pixels become the
                // background colour, zero pixels the text colour. Other patterns go through a
                // COLORREF, as their format may differ from the surface's.
                if (b->patternMono)
                    ink.pix.push_back(pv ? bk : text);
                else
                    ink.pix.push_back(ColorToValue(*c.s, ValueToColor(p, pv)));
            }
        // Bitmap patterns cover every pixel, so the background mode does not affect them.
        ink.opaque.assign(ink.pix.size(), 1);
        return ink;
    }
    // A fresh Ink is returned because the local one is already marked as a pattern but has no
    // pixels to read.
    return Ink{};
}

namespace {

// What such a colour resolves to can depend on the DC's palette, which is not part of the pen
// memo's key.
bool IsPaletteIndex(COLORREF c) {
    return (c >> 24) == 0x01;
}

PenInfo ComputePenInfo(const Canvas& c);

}  // namespace

// Finds the pen's drawing data in the memos or computes it. The reference points into shared
// static storage that later calls may overwrite, so a caller that needs it longer must copy it.
const PenInfo& GetPenInfoSlow(const Canvas& c) {
    const DC& dc = *c.dc;
    Pen* p = GetPen(dc.s.pen);
    // These cases bypass the memos because their key has no surface depth, palette or user dash
    // lengths; a stored entry could match while its colours or dashes differ.
    if (c.s->bpp != 32 || IsPaletteIndex(dc.s.bkColor) || !p || IsPaletteIndex(p->color) ||
        !p->userStyle.empty()) {
        static PenInfo once;
        once = ComputePenInfo(c);
        return once;
    }
    // Pens taken in turn find their memo through the hint before the others
    // are searched; a hint is only a guess, checked like the rest.
    Pen& pen = *p;
    if (gPenMemos[pen.memoHint].Matches(pen, dc)) {
        gPenMemoLast = pen.memoHint;
        return gPenMemos[pen.memoHint].info;
    }
    // A hit here also updates the pen's hint, so its next lookup succeeds at the first test.
    for (int i = 0; i < kPenMemos; ++i)
        if (gPenMemos[i].Matches(pen, dc)) {
            gPenMemoLast = pen.memoHint = i;
            return gPenMemos[i].info;
        }
    // The oldest makes room.
    static int next = 0;
    // Slots are filled in turn and wrap at kPenMemos, so the entry replaced is the one stored
    // longest ago, even if it was used recently.
    PenMemo& m = gPenMemos[next];
    gPenMemoLast = pen.memoHint = next;
    next = (next + 1) % kPenMemos;
    m.valid = true;
    // The key has to cover the inputs of ComputePenInfo. The extents belong to it because logical
    // widths depend on the mapping; a new input must be added to the key as well.
    m.style = p->style;
    m.width = p->width;
    m.cosmetic = p->cosmetic;
    m.color = p->color;
    m.bkColor = dc.s.bkColor;
    m.bkMode = dc.s.bkMode;
    m.windowExt = dc.s.windowExt;
    m.viewportExt = dc.s.viewportExt;
    m.info = ComputePenInfo(c);
    return m.info;
}

namespace {

PenInfo ComputePenInfo(const Canvas& c) {
    PenInfo info;
    const DC& dc = *c.dc;
    Pen* p = GetPen(dc.s.pen);
    if (!p) return info;
    UINT kind = p->style & PS_STYLE_MASK;
    if (kind == PS_NULL) return info;
    // Cleared only once there is a pen that draws; a missing pen and PS_NULL return before this.
    info.null = false;
    // Width 0 and cosmetic pens of ExtCreatePen are one pixel whatever the
    // mapping; other widths are logical units.
    info.width = p->cosmetic ? 1 : DeviceWidth(dc, p->width);
    info.wide = info.width >= 2;
    info.insideFrame = kind == PS_INSIDEFRAME;
    // Cap and join bits are taken from geometric pens only; others keep the defaults of PenInfo.
    if ((p->style & PS_TYPE_MASK) == PS_GEOMETRIC) {
        info.cap = p->style & PS_ENDCAP_MASK;
        info.join = p->style & PS_JOIN_MASK;
    }
    info.on = ColorToValue(*c.s, ResolveColor(dc, p->color));
    info.off = ColorToValue(*c.s, ResolveColor(dc, dc.s.bkColor));
    info.paintGaps = dc.s.bkMode == OPAQUE;
    // Wide pens leave without dashes, and DashOn answers true for an empty pattern. A PS_DASH pen
    // three pixels wide is therefore treated as solid.
    if (info.wide) return info;
    switch (kind) {
        // Lengths alternate on and off, starting with on: 18 pixels drawn, then 6 skipped.
        case PS_DASH: info.dashes.Set({18, 6}); break;
        case PS_DOT: info.dashes.Set({3, 3}); break;
        case PS_DASHDOT: info.dashes.Set({9, 6, 3, 6}); break;
        case PS_DASHDOTDOT: info.dashes.Set({9, 3, 3, 3, 3, 3}); break;
        case PS_ALTERNATE: info.dashes.Set({1, 1}); break;
        case PS_USERSTYLE: {
            DashPattern& d = info.dashes;
            // The limit keeps every length a non-negative int after the cast.
            for (DWORD v : p->userStyle) d.Add(static_cast<int>(std::min<DWORD>(v, 1 << 20)));
            // Lengths that are all zero would make DashOn divide by a total of zero, so the
            // pattern is reset and the pen counts as solid.
            if (d.total == 0) {
                d = DashPattern{};
            } else if (d.count % 2) {
                // An odd count repeats with on and off swapped.
                const int n = d.count;
                // Add raises count, which is why the loop runs to the saved n. {5, 2, 3} becomes
                // {5, 2, 3, 5, 2, 3}, and the second 5 sits at index 3, an off length.
                for (int i = 0; i < n; ++i) d.Add(d.lengths[i]);
            }
            break;
        }
        default: break;
    }
    return info;
}

}  // namespace

// Tells whether position pos along the line is drawn. With {18, 6} the total is 24: position 20
// passes the 18 and leaves 2 within the 6, an odd entry, so it is a gap. Position -1 wraps to 23,
// also a gap.
bool DashOn(const PenInfo& pen, int64_t pos) {
    const DashPattern& d = pen.dashes;
    if (d.empty()) return true;
    int64_t r = pos % d.total;
    if (r < 0) r += d.total;
    for (int i = 0; i < d.count; ++i) {
        if (r < d.lengths[i]) return i % 2 == 0;
        r -= d.lengths[i];
    }
    return true;
}

void PaintSink::Add(int64_t y, int64_t x0, int64_t x1) {
    if (y < c_.cb.top || y >= c_.cb.bottom) return;
    // This path writes value_ without looking at the clip region or the old pixels. It is valid
    // only for a 32-bit surface, a rectangular clip and an operation that ignores the destination.
    if (direct_) {
        const int a = static_cast<int>(std::max<int64_t>(x0, c_.cb.left));
        const int b = static_cast<int>(std::min<int64_t>(x1, c_.cb.right));
        if (a >= b) return;
        const int row = static_cast<int>(y);
        // The value is read once: the pixels written cannot be told apart
        // from the sink's own members by the compiler.
        const uint32_t v = value_;
        uint32_t* p = c_.s->Row32(row + c_.oy) + c_.ox;
        for (int x = a; x < b; ++x) p[x] = v;
        c_.Mark(a, row, b, row + 1);
        return;
    }
    // Clamped before narrowing, so x values beyond int range do not wrap into view; PaintSpan then
    // clips exactly. y needs no clamp, having passed the test against cb.
    PaintSpan(c_, static_cast<int>(y),
              static_cast<int>(std::clamp<int64_t>(x0, INT32_MIN, INT32_MAX)),
              static_cast<int>(std::clamp<int64_t>(x1, INT32_MIN, INT32_MAX)), ink_, rop_);
}

// The box is two pixels larger than the clip box on each side: 0..100 becomes -2..102. The margin
// paints nothing extra, since PaintSpan and PaintSink clip to cb again.
Bounds CanvasBounds(const Canvas& c) {
    return Bounds{c.cb.left - 2, c.cb.top - 2, c.cb.right + 2, c.cb.bottom + 2};
}

// Limits for when there is no canvas to clip to. Rows are held much tighter than columns, which
// bounds a row-by-row scan to 131072 rows.
Bounds RegionBounds() {
    return Bounds{-(1 << 30), -(1 << 16), 1 << 30, 1 << 16};
}

// ---- Services for the text module ------------------------------------------

void FillDeviceRect(DC& dc, const RECT& r, COLORREF color) {
    // Nothing is drawn if the canvas cannot begin. The colour is resolved once for all rows, and a
    // rectangle with bottom <= top runs no loop.
    Canvas c;
    if (!c.Begin(dc)) return;
    Ink ink = SolidInk(c, color);
    int y0 = std::max<int>(r.top, c.cb.top), y1 = std::min<int>(r.bottom, c.cb.bottom);
    for (int y = y0; y < y1; ++y) PaintSpan(c, y, r.left, r.right, ink, R2_COPYPEN);
}

namespace {

// The pixels of one mask in a resolved colour (`solid` its surface value).
void BlendPixels(Canvas& c, COLORREF col, uint32_t solid, int x, int y, int width, int height,
                 const uint8_t* mask, ptrdiff_t maskStride) {
    const Surface& s = *c.s;
    int cr = GetRValue(col), cg = GetGValue(col), cbl = GetBValue(col);
    // The far edges are added in 64 bits, so a position near the int limit plus the size cannot
    // wrap.
    int64_t y0 = std::max<int64_t>(y, c.cb.top),
            y1 = std::min<int64_t>(int64_t(y) + height, c.cb.bottom);
    int64_t x0 = std::max<int64_t>(x, c.cb.left),
            x1 = std::min<int64_t>(int64_t(x) + width, c.cb.right);
    if (s.bpp == 32 && c.clipIsRect) {
        // Straight into the pixels: the same values as below, the three
        // channels mixed at once in 21-bit lanes of one word (red, green,
        // blue from the top). A lane's f * a + b * (255 - a) + 127 stays
        // below 2^16, and for such v, v / 255 is (v + 1 + (v >> 8)) >> 8.
        constexpr uint64_t kLanes = (uint64_t{1} << 42) | (uint64_t{1} << 21) | 1;
        constexpr uint64_t kByteLanes = 0xFF * kLanes;
        const uint64_t fore = uint64_t(cr) << 42 | uint64_t(cg) << 21 | uint64_t(cbl);
        for (int64_t py = y0; py < y1; ++py) {
            // Clipping moves the start inside the mask, not the mask itself: with y = -3 and a
            // clip top of 0 the first row read is mask row 3. The stride is signed, so rows may
            // also run backwards in memory.
            const uint8_t* row = mask + (py - y) * maskStride;
            uint32_t* dst = s.Row32(static_cast<int>(py) + c.oy) + c.ox;
            for (int64_t px = x0; px < x1; ++px) {
                const uint32_t a = row[px - x];
                if (a == 0) continue;
                uint32_t& d = dst[px];
                // Full coverage takes the ready surface value and skips the mixing.
                if (a == 255) {
                    d = solid;
                    continue;
                }
                // Red moves from bit 16 to 42 and green from bit 8 to 21, matching the lanes of
                // fore.
                const uint64_t back =
                    uint64_t(d & 0xFF0000) << 26 | uint64_t(d & 0xFF00) << 13 | (d & 0xFF);
                // For one channel with f = 200, b = 100, a = 128: 25600 + 12700 + 127 = 38427. The
                // next step gives (38427 + 1 + 150) >> 8 = 150, the same as 38427 / 255.
                const uint64_t v = fore * a + back * (255 - a) + 127 * kLanes;
                // The inner mask removes bits of the higher lanes that the shift moved down;
                // without it they would add to the lane below.
                const uint64_t q = ((v + kLanes + ((v >> 8) & kByteLanes)) >> 8) & kByteLanes;
                d = uint32_t(q >> 26 & 0xFF0000) | uint32_t(q >> 13 & 0xFF00) | uint32_t(q & 0xFF);
            }
        }
        c.Mark(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
               static_cast<int>(y1));
        return;
    }
    for (int64_t py = y0; py < y1; ++py) {
        const uint8_t* row = mask + (py - y) * maskStride;
        for (int64_t px = x0; px < x1; ++px) {
            int a = row[px - x];
            if (a == 0) continue;
            int dx = static_cast<int>(px), dy = static_cast<int>(py);
            // The loops already stay inside cb, so only a complex clip needs the test for each
            // pixel.
            if (!c.clipIsRect && !c.Visible(dx, dy)) continue;
            int sx = dx + c.ox, sy = dy + c.oy;
            // One-bit surfaces cannot hold a mix, so coverage becomes a threshold: 128 and up sets
            // the pixel, 127 leaves it.
            if (s.bpp == 1) {
                if (a >= 128) WriteValue(s, sx, sy, solid);
                continue;
            }
            if (a == 255) {
                WriteValue(s, sx, sy, solid);
                continue;
            }
            COLORREF d = ValueToColor(s, ReadValue(s, sx, sy));
            // Adding 127 before dividing by 255 rounds to the nearest value instead of always
            // down.
            auto mix = [a](int f, int b) { return (f * a + b * (255 - a) + 127) / 255; };
            COLORREF out =
                RGB(mix(cr, GetRValue(d)), mix(cg, GetGValue(d)), mix(cbl, GetBValue(d)));
            WriteValue(s, sx, sy, ColorToValue(s, out));
        }
    }
    c.Mark(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1));
}

}  // namespace

void BlendMask(DC& dc, int x, int y, int width, int height, const uint8_t* mask,
               ptrdiff_t maskStride, COLORREF color) {
    // An absent or empty mask is turned away before a canvas is begun.
    if (!mask || width <= 0 || height <= 0) return;
    Canvas c;
    if (!c.Begin(dc)) return;
    COLORREF col = ResolveColor(dc, color);
    BlendPixels(c, col, ColorToValue(*c.s, col), x, y, width, height, mask, maskStride);
}

// Keeps a reference to the DC, which must outlive the run.
MaskRun::MaskRun(DC& dc, COLORREF color) : dc_(dc), color_(color) {}

void MaskRun::Blend(int x, int y, int width, int height, const uint8_t* mask,
                    ptrdiff_t maskStride) {
    if (!mask || width <= 0 || height <= 0) return;
    // A new canvas for each mask picks up changes of clip or target between calls; only the colour
    // is carried over.
    Canvas c;
    if (!c.Begin(dc_)) return;
    // The colour is resolved again only when the DC draws on a different surface, so the DC's
    // palette has to stay the same during a run.
    if (c.s != surface_) {
        resolved_ = ResolveColor(dc_, color_);
        solid_ = ColorToValue(*c.s, resolved_);
        surface_ = c.s;
    }
    BlendPixels(c, resolved_, solid_, x, y, width, height, mask, maskStride);
}

}  // namespace plat::gdi
