// Block transfers: BitBlt, StretchBlt, PatBlt, SetDIBitsToDevice and
// StretchDIBits, with ternary raster operations evaluated generically (and
// directly for the common codes).
//
// Between a monochrome and a colour surface, BitBlt maps bits 0 and 1 of
// a monochrome source to the destination's text and background colours,
// and a colour source to 1 where it equals the source DC's background
// colour and to 0 elsewhere. DIBs keep their own colour tables.
#include <algorithm>
#include <cstring>

#include "internal.h"

namespace plat::gdi {
namespace {

// Combines a source rectangle, the brush and the existing pixels of a destination under a raster
// operation. Each public call reduces its arguments to a Transfer, with signed extents and a rule
// for converting source values, and hands it to runTransfer with a Canvas that Begin has accepted.
// runTransfer clips the destination and, for each pixel left, fetches the operands the operation
// depends on, through sampleSource for the source, before combining them here. Sources are in
// surface coordinates and destinations in device coordinates until the canvas offset is added. DC
// sources may first be replaced by a copy, so that reading does not meet pixels already written.
inline uint32_t rop3(uint32_t idx, uint32_t p, uint32_t s, uint32_t d) {
    switch (idx) {
        case 0x00: return 0;
        case 0xFF: return 0xFFFFFFFF;
        case 0xCC: return s;
        case 0xF0: return p;
        case 0xAA: return d;
        case 0x55: return ~d;
        case 0x33: return ~s;
        case 0x66: return s ^ d;
        case 0x88: return s & d;
        case 0xEE: return s | d;
        case 0x5A: return p ^ d;
        case 0xC0: return p & s;
        case 0x44: return s & ~d;
        case 0x11: return ~(s | d);
        case 0xBB: return ~s | d;
        case 0xFB: return p | ~s | d;
        case 0xB8: return (s & d) | (~s & p);  // the pattern where the source is 0
        case 0xE2: return (s & p) | (~s & d);  // the pattern where the source is 1
        default: break;
    }
    // Bit k of the code is the result for pattern, source and destination bits equal to bits 2, 1
    // and 0 of k, so each set bit adds one product term. Code 0xCA has bits 1, 3, 6 and 7 set: the
    // first two give ~p & d and the last two p & s, so the pattern chooses between source and
    // destination.
    uint32_t r = 0;
    for (int k = 0; k < 8; ++k) {
        if (!((idx >> k) & 1)) continue;
        r |= ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
    }
    return r;
}

// The source matters if flipping its bit, which moves 2 places in the code, changes some result.
// 0xF0 shifted and XORed gives 0xCC, and masked with 0x33 that is 0: no source. 0xCC gives 0xFF,
// so it needs one.
bool usesSource(uint32_t idx) {
    return (((idx >> 2) ^ idx) & 0x33) != 0;
}
// The same test for the pattern, whose bit moves 4 places: the two halves of the code are
// compared. 0xCC has equal halves and needs no brush; 0xF0 does.
bool usesPattern(uint32_t idx) {
    return (((idx >> 4) ^ idx) & 0x0F) != 0;
}
// Neighbouring bits differ in the destination alone. In 0xCC each pair is equal, so the old pixel
// need not be read; in 0x55 each pair differs.
bool usesDest(uint32_t idx) {
    return (((idx >> 1) ^ idx) & 0x55) != 0;
}

// A remainder in 0..m-1 for negative v too, so a brush tile continues without a break left of or
// above its origin: -1 with m = 8 gives 7. m must be positive.
int posMod(int64_t v, int m) {
    int64_t r = v % m;
    return static_cast<int>(r < 0 ? r + m : r);
}

// How source values become destination values.
struct SrcConv {
    // kSame passes values through untouched; kColor, the fallback, goes through a COLORREF and so
    // works between any two formats.
    enum Mode { kSame, kMonoToColor, kColorToMono, kColor } mode = kColor;
    uint32_t v0 = 0, v1 = 0;  // mono -> colour: the values for bits 0 and 1
    uint32_t srcBk = 0;       // colour -> mono: the source value that becomes 1
};

// Says whether a raw value stands for the same colour on both surfaces. Above 8 bpp the depth
// alone decides; otherwise the colour tables must agree entry by entry, the reserved byte aside.
bool sameFormat(const Surface& a, const Surface& b) {
    if (a.bpp != b.bpp) return false;
    if (a.bpp > 8) return true;
    if (a.colors.size() != b.colors.size()) return false;
    for (size_t i = 0; i < a.colors.size(); ++i)
        if (a.colors[i].rgbRed != b.colors[i].rgbRed ||
            a.colors[i].rgbGreen != b.colors[i].rgbGreen ||
            a.colors[i].rgbBlue != b.colors[i].rgbBlue)
            return false;
    return true;
}

// Chooses the conversion once per transfer, so that the DC colours are resolved here and not for
// each pixel. `dib` is set for sources in caller memory, which have no DC and whose colour table
// is to be honoured.
SrcConv convFor(const Surface& src, const DC* srcDC, const Surface& dst, const DC& dstDC,
                bool dib) {
    SrcConv c;
    bool sm = IsMonochrome(src), dm = IsMonochrome(dst);
    // Tested first, so two monochrome surfaces with equal tables exchange bits directly and the
    // text and background colours play no part.
    if (sameFormat(src, dst)) {
        c.mode = SrcConv::kSame;
    } else if (!dib && sm && !dm) {
        c.mode = SrcConv::kMonoToColor;
        c.v0 = ColorToValue(dst, ResolveColor(dstDC, dstDC.s.textColor));
        c.v1 = ColorToValue(dst, ResolveColor(dstDC, dstDC.s.bkColor));
    } else if (!dib && dm && !sm && srcDC) {
        c.mode = SrcConv::kColorToMono;
        // Expressed in the source's format, so that each pixel needs one comparison of raw values.
        c.srcBk = ColorToValue(src, ResolveColor(*srcDC, srcDC->s.bkColor));
    }
    return c;
}

inline uint32_t convert(const SrcConv& c, const Surface& src, const Surface& dst, uint32_t v) {
    switch (c.mode) {
        case SrcConv::kSame: return v;
        case SrcConv::kMonoToColor: return v ? c.v1 : c.v0;
        case SrcConv::kColorToMono: return v == c.srcBk ? 1 : 0;
        default: return ColorToValue(dst, ValueToColor(src, v));
    }
}

// A transfer from a source rectangle (surface coordinates) to a destination
// rectangle (device coordinates of the destination DC). Extents are signed:
// a negative extent runs from its start edge backwards, which mirrors.
struct Transfer {
    // Stays null when the raster operation does not use a source. The surface is borrowed and must
    // outlive the transfer.
    const Surface* src = nullptr;
    int64_t sx0 = 0, sy0 = 0, sw = 0, sh = 0;
    int64_t dx0 = 0, dy0 = 0, dw = 0, dh = 0;
    // These defaults suit a plain unscaled copy; SetDIBitsToDevice leaves them as they are.
    uint32_t rop = SRCCOPY;
    int stretchMode = COLORONCOLOR;
    SrcConv conv;
};

// Source pixel index along one axis for destination pixel i.
inline int64_t srcIndex(int64_t i, int64_t dn, int64_t sn) {
    // Takes the source pixel under the centre of destination pixel i, that is (i + 1/2) * sn / dn.
    // Shrinking 5 to 2 picks pixels 1 and 3; enlarging 2 to 4 gives 0, 0, 1, 1. The product is
    // formed in 128 bits because extents can approach 2^32, and twice one times another no longer
    // fits in 64.
    if (dn == sn) return i;
    return static_cast<int64_t>((static_cast<__int128>(2 * i + 1) * sn) / (2 * dn));
}

// Turns a step u along an extent into a pixel. A negative extent covers the pixels before its
// start edge: start 10 with extent -10 gives 9 for u = 0 and 0 for u = 9.
inline int64_t srcPixel(int64_t start, int64_t ext, int64_t u) {
    return ext > 0 ? start + u : start - 1 - u;
}

// The source value for destination pixel (i, j) of the transfer; false when
// the source pixel lies outside the source surface.
bool sampleSource(const Transfer& t, const Surface& dst, int64_t i, int64_t j, uint32_t& out) {
    const Surface& s = *t.src;
    int64_t adw = std::llabs(t.dw), adh = std::llabs(t.dh);
    int64_t asw = std::llabs(t.sw), ash = std::llabs(t.sh);
    // Shrinking along either axis is enough to combine pixels, unless the mode is COLORONCOLOR,
    // which drops the extra ones.
    bool shrink = (asw > adw || ash > adh) && t.stretchMode != COLORONCOLOR;
    if (!shrink) {
        int64_t sx = srcPixel(t.sx0, t.sw, srcIndex(i, adw, asw));
        int64_t sy = srcPixel(t.sy0, t.sh, srcIndex(j, adh, ash));
        if (sx < 0 || sy < 0 || sx >= s.width || sy >= s.height) return false;
        out = convert(t.conv, s, dst, ReadValue(s, static_cast<int>(sx), static_cast<int>(sy)));
        return true;
    }
    // Several source pixels fall on one: AND them (BLACKONWHITE), OR them
    // (WHITEONBLACK) or average their colours (HALFTONE).
    int64_t u0 = i * asw / adw, u1 = std::max(u0 + 1, (i + 1) * asw / adw);
    // The block of source pixels for one destination pixel holds at least one pixel per axis,
    // which matters on an axis that is being enlarged. Shrinking 5 to 2 gives the ranges 0..1 and
    // 2..4.
    int64_t v0 = j * ash / adh, v1 = std::max(v0 + 1, (j + 1) * ash / adh);
    // Caps the block at 64 x 64, which bounds the work per pixel under extreme shrinking; source
    // pixels beyond the cap do not contribute.
    u1 = std::min(u1, u0 + 64);
    v1 = std::min(v1, v0 + 64);
    bool any = false;
    // The neutral start for each operation: all ones for AND, zero for OR.
    uint32_t acc = t.stretchMode == BLACKONWHITE ? 0xFFFFFFFF : 0;
    int64_t r = 0, g = 0, b = 0, n = 0;
    for (int64_t v = v0; v < v1; ++v)
        for (int64_t u = u0; u < u1; ++u) {
            int64_t sx = srcPixel(t.sx0, t.sw, u), sy = srcPixel(t.sy0, t.sh, v);
            // Blocks may hang over the edge of the source. Just the pixels inside count, also in
            // the divisor of the average.
            if (sx < 0 || sy < 0 || sx >= s.width || sy >= s.height) continue;
            uint32_t raw = ReadValue(s, static_cast<int>(sx), static_cast<int>(sy));
            if (t.stretchMode == HALFTONE) {
                COLORREF c = ValueToColor(s, raw);
                r += GetRValue(c), g += GetGValue(c), b += GetBValue(c), ++n;
            } else {
                // Converted before combining, so AND and OR act on destination values.
                uint32_t val = convert(t.conv, s, dst, raw);
                acc = t.stretchMode == BLACKONWHITE ? (acc & val) : (acc | val);
            }
            any = true;
        }
    if (!any) return false;
    if (t.stretchMode == HALFTONE) {
        // n is not zero here, because `any` was set together with it.
        COLORREF avg = RGB(r / n, g / n, b / n);
        // The average is a colour, not a source value. The two monochrome rules work on source
        // values, so for them it is first turned back into one.
        out = t.conv.mode == SrcConv::kColor || t.conv.mode == SrcConv::kSame
                  ? ColorToValue(dst, avg)
                  : convert(t.conv, s, dst, ColorToValue(s, avg));
    } else {
        out = acc;
    }
    return true;
}

// Runs a transfer on a canvas; the pattern is the DC's brush.
void runTransfer(Canvas& c, const Transfer& t) {
    const Surface& dst = *c.s;
    uint32_t idx = (t.rop >> 16) & 0xFF;
    bool needS = usesSource(idx), needP = usesPattern(idx), needD = usesDest(idx);
    if (needS && !t.src) return;
    Ink pat;
    if (needP) {
        pat = BrushInk(c, c.dc->s.brush);
        // With a brush that paints nothing, an operation that needs the pattern leaves the
        // destination alone.
        if (pat.kind == Ink::kNone) return;
    }
    // The operations work on 32 bits and a complement sets those above the pixel's depth; the mask
    // removes them before the value is written.
    uint32_t mask = ValueMask(dst);
    int64_t adw = std::llabs(t.dw), adh = std::llabs(t.dh);
    // Destination rows and columns covered, clipped to the canvas.
    int64_t x0 = t.dw > 0 ? t.dx0 : t.dx0 - adw, x1 = x0 + adw;
    // A negative extent covers what lies before its start edge: dy0 = 10 and dh = -4 give rows 6
    // to 9. Clipping narrows these bounds but leaves dy0 alone, so the index j below still counts
    // from the true edge.
    int64_t y0 = t.dh > 0 ? t.dy0 : t.dy0 - adh, y1 = y0 + adh;
    x0 = std::max<int64_t>(x0, c.cb.left), x1 = std::min<int64_t>(x1, c.cb.right);
    y0 = std::max<int64_t>(y0, c.cb.top), y1 = std::min<int64_t>(y1, c.cb.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    // Rows can be moved as bytes when values need no conversion, pixels fill whole bytes, and the
    // source is neither scaled nor mirrored. The stretch mode does not matter, as nothing shrinks.
    bool plainCopy = idx == 0xCC && t.conv.mode == SrcConv::kSame && t.src && dst.bpp >= 8 &&
                     t.dw == t.sw && t.dh == t.sh && t.dw > 0 && t.dh > 0;
    for (int64_t Y = y0; Y < y1; ++Y) {
        // Counts from the start edge in the direction of the extent. In the mirrored example
        // above, row 9 is j = 0 and row 6 is j = 3.
        int64_t j = t.dh > 0 ? Y - t.dy0 : t.dy0 - 1 - Y;
        int sy = static_cast<int>(Y + c.oy);
        auto spanFn = [&](int a, int b) {  // surface columns [a, b)
            if (plainCopy) {
                int64_t srow = t.sy0 + j;
                if (srow < 0 || srow >= t.src->height) return;
                // Maps the span to source columns, then cuts them to the source. If sa is -3,
                // copying starts at source column 0 and 3 pixels further right in the destination;
                // pixels without a source keep their value, as they do in the general path.
                int64_t sa = t.sx0 + (a - c.ox - t.dx0), sb = sa + (b - a);
                int64_t ca = std::max<int64_t>(sa, 0), cbx = std::min<int64_t>(sb, t.src->width);
                if (ca >= cbx) return;
                int bytes = dst.bpp / 8;
                // memmove allows the two byte ranges to overlap within a row.
                std::memmove(dst.Row(sy) + (a + (ca - sa)) * bytes,
                             t.src->Row(static_cast<int>(srow)) + ca * bytes,
                             static_cast<size_t>((cbx - ca) * bytes));
                return;
            }
            for (int X = a; X < b; ++X) {
                int64_t dx = X - c.ox;
                int64_t i = t.dw > 0 ? dx - t.dx0 : t.dx0 - 1 - dx;
                uint32_t s = 0, p = 0, d = 0;
                // No source pixel, no write: the destination pixel is left alone even if the
                // operation also uses the pattern.
                if (needS && !sampleSource(t, dst, i, j, s)) continue;
                if (needP) {
                    if (pat.kind == Ink::kSolid) {
                        p = pat.value;
                    } else {
                        // The tile is anchored at the ink's origin and not at the rectangle, so
                        // neighbouring fills with one brush join up.
                        int px = posMod(X - pat.orgX, pat.pw), py = posMod(sy - pat.orgY, pat.ph);
                        p = pat.pix[static_cast<size_t>(py) * pat.pw + px];
                    }
                }
                if (needD) d = ReadValue(dst, X, sy);
                WriteValue(dst, X, sy, rop3(idx, p, s, d) & mask);
            }
        };
        int a0 = static_cast<int>(x0 + c.ox), a1 = static_cast<int>(x1 + c.ox);
        // With a rectangular clip the bounds above already did all the clipping. Otherwise each
        // row is cut to the spans of the clip region, which are in surface columns.
        if (c.clipIsRect) {
            spanFn(a0, a1);
        } else {
            for (const Span v : c.clip->RowSpans(sy)) {
                int a = std::max(a0, v.x0), b = std::min(a1, v.x1);
                if (a < b) spanFn(a, b);
            }
        }
    }
    // Takes device coordinates, unlike the spans. The whole clipped box is reported, including
    // pixels that were skipped.
    c.Mark(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1));
}

// A private copy of part of a surface, for transfers within one surface.
struct Snapshot {
    // s.bits points into `bytes`, so a copied Snapshot would still refer to the memory of the
    // first one.
    Surface s;
    std::vector<uint8_t> bytes;
};

// Copies the part of the given rectangle that lies on the surface, and returns false when there is
// none. offX and offY tell where the copy's corner was; subtracting them from a source start moves
// it into the copy. For sx0 = 50 and sw = -20 the copy starts at 30, the start becomes 20, and the
// pixels read are 19 down to 0.
bool snapshot(const Surface& src, int64_t x0, int64_t y0, int64_t x1, int64_t y1, Snapshot& out,
              int64_t& offX, int64_t& offY) {
    x0 = std::max<int64_t>(x0, 0), y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, src.width), y1 = std::min<int64_t>(y1, src.height);
    if (x0 >= x1 || y0 >= y1) return false;
    out.s = Surface{};
    out.s.width = static_cast<int>(x1 - x0);
    out.s.height = static_cast<int>(y1 - y0);
    out.s.bpp = src.bpp;
    out.s.colors = src.colors;
    out.s.stride = static_cast<ptrdiff_t>(DIBStride(out.s.width, src.bpp));
    out.bytes.assign(static_cast<size_t>(out.s.stride) * out.s.height, 0);
    out.s.bits = out.bytes.data();
    for (int y = 0; y < out.s.height; ++y)
        for (int x = 0; x < out.s.width; ++x)
            WriteValue(out.s, x, y,
                       ReadValue(src, static_cast<int>(x0 + x), static_cast<int>(y0 + y)));
    offX = x0;
    offY = y0;
    return true;
}

// Serves BitBlt, StretchBlt and PatBlt. A DC that cannot be used gives FALSE, while a rectangle
// that is empty or a canvas with nothing to draw on counts as success.
BOOL stretch(HDC hdst, int x, int y, int w, int h, HDC hsrc, int xs, int ys, int ws, int hs,
             DWORD rop, bool isBitBlt) {
    DC* dst = GetDC(hdst);
    if (!dst) return FALSE;
    uint32_t idx = (rop >> 16) & 0xFF;
    DC* src = nullptr;
    // The source DC is looked up just for operations that read it, which lets PatBlt pass null.
    if (usesSource(idx)) {
        src = GetDC(hsrc);
        if (!src) return FALSE;
    }
    Canvas c;
    if (!c.Begin(*dst)) return TRUE;
    Transfer t;
    t.rop = rop;
    // BitBlt does not combine pixels, even if the mapping modes of the two DCs make it scale.
    t.stretchMode = isBitBlt ? COLORONCOLOR : dst->s.stretchMode;
    // Both corners are mapped and the extents taken as their difference, so a mapping that scales
    // or flips an axis shows up in the size and sign. The far corner is computed in 64 bits and
    // clamped, because x + w may not fit in an int.
    POINT d0 = ToDevice(*dst, x, y),
          d1 = ToDevice(*dst, int(std::clamp<int64_t>(int64_t(x) + w, INT32_MIN, INT32_MAX)),
                        int(std::clamp<int64_t>(int64_t(y) + h, INT32_MIN, INT32_MAX)));
    t.dx0 = d0.x, t.dy0 = d0.y, t.dw = int64_t(d1.x) - d0.x, t.dh = int64_t(d1.y) - d0.y;
    if (t.dw == 0 || t.dh == 0) return TRUE;
    Snapshot snap;
    if (src) {
        if (!Prepare(*src)) return FALSE;
        if (isBitBlt) {
            ws = w;
            hs = h;
        }
        POINT s0 = ToDevice(*src, xs, ys),
              s1 = ToDevice(*src, int(std::clamp<int64_t>(int64_t(xs) + ws, INT32_MIN, INT32_MAX)),
                            int(std::clamp<int64_t>(int64_t(ys) + hs, INT32_MIN, INT32_MAX)));
        // The source has no Canvas, so its origin is added here; the destination start stays in
        // device coordinates, and runTransfer adds the canvas offset.
        t.sx0 = int64_t(s0.x) + src->origin.x, t.sy0 = int64_t(s0.y) + src->origin.y;
        t.sw = int64_t(s1.x) - s0.x, t.sh = int64_t(s1.y) - s0.y;
        if (t.sw == 0 || t.sh == 0) return TRUE;
        t.src = src->surface;
        // Worked out before the source may be swapped for a copy. snapshot keeps the depth and
        // colour table, so the rule holds for its copy as well.
        t.conv = convFor(*src->surface, src, *c.s, *dst, false);
        // Ordered bounds for the copy, since a mirrored source has its start edge at the far end.
        int64_t ax = std::min(t.sx0, t.sx0 + t.sw), bx = std::max(t.sx0, t.sx0 + t.sw);
        int64_t ay = std::min(t.sy0, t.sy0 + t.sh), by = std::max(t.sy0, t.sy0 + t.sh);
        POINT at;
        // When this supplies the source pixels, they are already in memory of their own, so no
        // further copy is needed even if both DCs draw on one surface.
        if (PresentedSource(*src, ax, ay, bx, by, snap.s, snap.bytes, at)) {
            t.src = &snap.s;
            t.sx0 -= at.x;
            t.sy0 -= at.y;
        } else if (src->surface == c.s) {
            int64_t ox, oy;
            // Within one surface, as in scrolling, the loop could read pixels it has just written,
            // so the source is copied first. False means that the source lies wholly outside the
            // surface and there is nothing to transfer.
            if (!snapshot(*src->surface, ax, ay, bx, by, snap, ox, oy)) return TRUE;
            t.src = &snap.s;
            t.sx0 -= ox;
            t.sy0 -= oy;
        }
    }
    runTransfer(c, t);
    return TRUE;
}

}  // namespace
}  // namespace plat::gdi

using namespace plat::gdi;

BOOL WINAPI BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                   DWORD rop) {
    return stretch(dst, x, y, width, height, src, xSrc, ySrc, width, height, rop, true);
}

BOOL WINAPI StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                       int widthSrc, int heightSrc, DWORD rop) {
    return stretch(dst, x, y, width, height, src, xSrc, ySrc, widthSrc, heightSrc, rop, false);
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    // Refuses operations that need a source, for which there is no DC: SRCCOPY has the code 0xCC
    // and returns FALSE.
    if (usesSource((rop >> 16) & 0xFF)) return FALSE;
    return stretch(hdc, x, y, width, height, nullptr, 0, 0, 0, 0, rop, true);
}

// Draws a band of a DIB without scaling, so that an image can be sent in pieces. The band holds
// scan lines startScan to startScan + lines - 1, and the return value is `lines` even when none of
// them is visible.
int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc,
                             int ySrc, UINT startScan, UINT lines, const void* bits,
                             const BITMAPINFO* info, UINT usage) {
    DC* dc = GetDC(hdc);
    if (!dc || !bits || !info || lines == 0 || lines > (1u << 20)) return 0;
    plat::Surface view;
    if (!DIBView(info, usage, dc, bits, static_cast<int>(lines), view)) return 0;
    Canvas c;
    if (!c.Begin(*dc)) return static_cast<int>(lines);
    bool topDown = info->bmiHeader.biHeight < 0;
    // The extents arrive unsigned and may be huge; the cap keeps later sums small.
    int64_t L = lines, s0 = startScan, w = std::min<int64_t>(width, 1 << 20),
            h = std::min<int64_t>(height, 1 << 20);
    // The present scan lines that fall in the source rectangle, as view rows
    // kA..kB, and the destination row of view row 0.
    int64_t kA, kB, d0;
    if (topDown) {
        kA = std::max<int64_t>(0, ySrc - s0);
        kB = std::min<int64_t>(L - 1, ySrc + h - s0 - 1);
        d0 = s0 - ySrc;
    } else {
        // View row k is scan line s0 + L - 1 - k, and line ySrc belongs on the lowest destination
        // row. For ySrc = 0, h = 100, s0 = 0 and L = 20, rows 0 to 19 are used and d0 = 80, so the
        // first band fills the bottom 20 rows.
        kA = std::max<int64_t>(0, s0 + L - ySrc - h);
        kB = std::min<int64_t>(L - 1, s0 + L - 1 - ySrc);
        d0 = ySrc + h - s0 - L;
    }
    if (kA > kB || w <= 0) return static_cast<int>(lines);
    // Just the corner is mapped. Width and height stay in pixels, whatever the mapping mode.
    POINT o = ToDevice(*dc, xDest, yDest);
    Transfer t;
    t.src = &view;
    t.sx0 = xSrc, t.sw = w;
    // Rows count within the view, which starts at the band and not at the image.
    t.sy0 = kA, t.sh = kB - kA + 1;
    t.dx0 = o.x, t.dw = w;
    t.dy0 = o.y + d0 + kA, t.dh = t.sh;
    t.conv = convFor(view, nullptr, *c.s, *dc, true);
    runTransfer(c, t);
    return static_cast<int>(lines);
}

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int widthDest, int heightDest, int xSrc,
                         int ySrc, int widthSrc, int heightSrc, const void* bits,
                         const BITMAPINFO* info, UINT usage, DWORD rop) {
    DC* dc = GetDC(hdc);
    if (!dc || !info) return 0;
    int64_t H = info->bmiHeader.biHeight;
    // INT32_MIN is refused although H is 64 bits wide, in line with the creation calls.
    if (H == 0 || H == INT32_MIN) return 0;
    bool topDown = H < 0;
    if (topDown) H = -H;
    if (H > (1 << 20)) return 0;
    uint32_t idx = (rop >> 16) & 0xFF;
    plat::Surface view;
    // The bits are examined just when the operation reads a source; otherwise they may be null.
    // The view spans the full height of the image.
    if (usesSource(idx) && !DIBView(info, usage, dc, bits, static_cast<int>(H), view)) return 0;
    Canvas c;
    if (!c.Begin(*dc)) return static_cast<int>(H);
    Transfer t;
    t.rop = rop;
    t.stretchMode = dc->s.stretchMode;
    POINT d0 = ToDevice(*dc, xDest, yDest);
    POINT d1 =
        ToDevice(*dc, int(std::clamp<int64_t>(int64_t(xDest) + widthDest, INT32_MIN, INT32_MAX)),
                 int(std::clamp<int64_t>(int64_t(yDest) + heightDest, INT32_MIN, INT32_MAX)));
    t.dx0 = d0.x, t.dy0 = d0.y, t.dw = int64_t(d1.x) - d0.x, t.dh = int64_t(d1.y) - d0.y;
    // Empty extents end here, before the sampling could divide by them.
    if (t.dw == 0 || t.dh == 0 || widthSrc == 0 || heightSrc == 0) return static_cast<int>(H);
    if (usesSource(idx)) {
        t.src = &view;
        t.conv = convFor(view, nullptr, *c.s, *dc, true);
    }
    t.sx0 = xSrc, t.sw = widthSrc;
    // A bottom-up DIB counts rows from its bottom edge.
    t.sy0 = topDown ? ySrc : H - ySrc - int64_t(heightSrc);
    t.sh = heightSrc;
    runTransfer(c, t);
    return static_cast<int>(H);
}
