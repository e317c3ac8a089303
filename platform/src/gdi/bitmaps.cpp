// Bitmaps: device-dependent bitmaps, DIB sections, the transfer of bits
// in and out of them, and single pixels.
#include <algorithm>
#include <cstring>

#include "internal.h"

namespace plat::gdi {
namespace {

// Makes bitmaps and moves pixels between them and caller memory, treating both as Surface views.
// The creation calls check their input, let NewBitmap allocate zeroed storage with a view onto it,
// and pass the result to Register for the handle they return. SetDIBits wraps the caller's bits
// with DIBView and GetDIBits builds one-row views over its output buffer, so both can leave depth
// and colour conversion to convertRows. GetPixel and SetPixel go through a DC's Canvas instead,
// where a point is mapped to device coordinates, tested for visibility and then shifted to the
// surface.
constexpr int64_t kMaxBitmapBytes = int64_t(1) << 29;  // 512 MB
// Bounds each side before any product is formed: at 32 bpp a row is at most 2^22 bytes, so stride
// times height stays within 2^42 and the test against kMaxBitmapBytes cannot overflow int64_t.
constexpr int64_t kMaxSide = int64_t(1) << 20;

bool validBpp(int bpp) {
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

// The bpp of bitmaps compatible with a DC, and their colour table.
bool compatibleFormat(HDC hdc, int& bpp, std::vector<RGBQUAD>& colors) {
    // The answer for a null DC, a DC that is not a memory DC, and a memory DC with no bitmap
    // selected. A memory DC otherwise hands on the depth of its bitmap, so a bitmap compatible
    // with one holding a 1 bpp bitmap is itself 1 bpp.
    bpp = 32;
    colors.clear();
    if (!hdc) return true;
    DC* dc = GetDC(hdc);
    if (!dc) return false;
    if (dc->type == DCType::Memory) {
        Bitmap* b = SelectedBitmap(*dc);
        if (b) {
            bpp = b->surface.bpp;
            colors = b->surface.colors;
        }
    }
    return true;
}

// Accepts a null DC, which gives 32 bpp; CreateDIBitmap relies on that, while
// CreateCompatibleBitmap turns a null DC away before calling. Returns null for an unknown DC or a
// size NewBitmap refuses.
HBITMAP newCompatible(HDC hdc, int width, int height) {
    int bpp;
    std::vector<RGBQUAD> colors;
    if (!compatibleFormat(hdc, bpp, colors)) return nullptr;
    Bitmap* b = NewBitmap(width, height, bpp, false, true);
    if (!b) return nullptr;
    // NewBitmap has filled in the default table. Taking over the table of the selected bitmap
    // keeps the two formats equal, so pixel values can pass between them unconverted.
    if (bpp <= 8 && !colors.empty()) b->surface.colors = colors;
    return Register<HBITMAP>(b);
}

// For a DIB of 8 bpp or less, biClrUsed of 0 means a full table, and larger counts are cut to what
// the depth can index: at 4 bpp, 0 gives 16, 10 gives 10 and 20 gives 16.
int dibColorCount(const BITMAPINFOHEADER& h) {
    if (h.biBitCount > 8) return h.biCompression == BI_BITFIELDS ? 3 : 0;
    int full = 1 << h.biBitCount;
    if (h.biClrUsed == 0) return full;
    return static_cast<int>(std::min<DWORD>(h.biClrUsed, static_cast<DWORD>(full)));
}

// Standard masks only: 5-5-5 for 16 bpp and 8-8-8 for 32 bpp.
bool masksSupported(const BITMAPINFO* info) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biCompression == BI_RGB) return true;
    if (h.biCompression != BI_BITFIELDS) return false;
    // In the longer V4 and V5 headers the masks are fields at this same offset, directly after the
    // BITMAPINFOHEADER part, so bmiColors finds them whatever biSize says.
    const DWORD* m = reinterpret_cast<const DWORD*>(info->bmiColors);
    if (h.biBitCount == 16) return m[0] == 0x7C00 && m[1] == 0x03E0 && m[2] == 0x001F;
    if (h.biBitCount == 32) return m[0] == 0xFF0000 && m[1] == 0xFF00 && m[2] == 0xFF;
    return false;
}

// The colour table (or the bit-field masks) follows the header, whose size
// the header itself gives: longer headers put it further on.
const uint8_t* afterHeader(const BITMAPINFO* info) {
    DWORD size = info->bmiHeader.biSize;
    // A size below the plain header would place the table inside the header's own fields, so it is
    // raised to the minimum.
    if (size < sizeof(BITMAPINFOHEADER)) size = sizeof(BITMAPINFOHEADER);
    return reinterpret_cast<const uint8_t*>(info) + size;
}

// Builds the table for a DIB of 8 bpp or less, and returns an empty one for deeper formats. With
// DIB_PAL_COLORS the entries after the header are 16-bit indices into the palette of the DC;
// otherwise they are RGBQUADs. The DC may be null.
std::vector<RGBQUAD> readColorTable(const BITMAPINFO* info, UINT usage, const DC* dc) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    std::vector<RGBQUAD> table;
    if (h.biBitCount > 8) return table;
    int n = dibColorCount(h);
    // The table has full size even when the DIB supplies fewer entries, so that every value a
    // pixel can hold has one. With 10 colours at 4 bpp, entries 10 to 15 stay black.
    table.assign(static_cast<size_t>(1) << h.biBitCount, RGBQUAD{0, 0, 0, 0});
    if (usage == DIB_PAL_COLORS) {
        const WORD* idx = reinterpret_cast<const WORD*>(afterHeader(info));
        Palette* p = dc ? GetPalette(dc->s.palette) : nullptr;
        for (int i = 0; i < n; ++i) {
            // Without a usable palette the whole table stays black.
            if (!p || p->entries.empty()) break;
            // An index past the end of the palette takes entry 0 instead of reading beyond it.
            const PALETTEENTRY& e = p->entries[idx[i] < p->entries.size() ? idx[i] : 0];
            table[i] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
        }
    } else {
        const RGBQUAD* colors = reinterpret_cast<const RGBQUAD*>(afterHeader(info));
        for (int i = 0; i < n; ++i) table[i] = colors[i];
    }
    return table;
}

}  // namespace

// Allocates a bitmap with zeroed pixels, or returns null for a bad size, depth or total. The
// result has no handle yet: callers adjust its colours or header first and then pass it to
// Register. `dib` selects the row padding, `topDown` the order of rows in memory.
Bitmap* NewBitmap(int width, int height, int bpp, bool dib, bool topDown) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || !validBpp(bpp))
        return nullptr;
    int64_t stride = dib ? DIBStride(width, bpp) : DDBStride(width, bpp);
    if (stride * height > kMaxBitmapBytes) return nullptr;
    auto* b = new Bitmap();
    b->storage.assign(static_cast<size_t>(stride * height), 0);
    Surface& s = b->surface;
    s.width = width;
    s.height = height;
    s.bpp = bpp;
    if (topDown) {
        s.bits = b->storage.data();
        s.stride = static_cast<ptrdiff_t>(stride);
    } else {
        // Row 0 is the last row in memory and the negative stride walks back from it. With 3 rows
        // of 8 bytes, bits is storage + 16 and Row(2) is storage + 0. Storage must not be
        // reallocated afterwards, since bits points into it.
        s.bits = b->storage.data() + stride * (height - 1);
        s.stride = -static_cast<ptrdiff_t>(stride);
    }
    if (bpp <= 8) s.colors = DefaultColorTable(bpp);
    b->dibSection = dib;
    return b;
}

// Describes caller memory as a Surface without copying it, so `out` is good for as long as `bits`
// is. `rows` is the number of scan lines actually present at `bits`, which may be just a band of
// the image; biHeight contributes its sign alone. Returns false, before touching `out`, when the
// header or its masks are not supported.
bool DIBView(const BITMAPINFO* info, UINT usage, const DC* dc, const void* bits, int rows,
             Surface& out) {
    if (!info || !bits || rows <= 0) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biWidth > kMaxSide || !validBpp(h.biBitCount) || !masksSupported(info))
        return false;
    int64_t stride = DIBStride(h.biWidth, h.biBitCount);
    out = Surface{};
    out.width = h.biWidth;
    out.height = rows;
    out.bpp = h.biBitCount;
    out.colors = readColorTable(info, usage, dc);
    // The const is cast away because Surface has a single pointer for reading and writing. Callers
    // must use the view as a source.
    auto* base = static_cast<uint8_t*>(const_cast<void*>(bits));
    if (h.biHeight < 0) {
        out.bits = base;
        out.stride = static_cast<ptrdiff_t>(stride);
    } else {
        // The first scan line in memory is the lowest of those present, so the top row of the view
        // is the last one. The count is `rows` and not biHeight: a band of 20 lines from an image
        // of 100 starts at base + 19 * stride.
        out.bits = base + stride * (rows - 1);
        out.stride = -static_cast<ptrdiff_t>(stride);
    }
    return true;
}

// Copies pixels between two surfaces of the same size through colours.
static void convertRows(const Surface& src, int srcY, const Surface& dst, int dstY, int rows) {
    // The widths may differ: columns beyond the narrower surface are left as they are in the
    // destination.
    int w = std::min(src.width, dst.width);
    // True when a pixel value means the same colour on both sides. At 8 bpp or less that also
    // needs equal colour tables, compared without the reserved byte.
    bool same =
        src.bpp == dst.bpp &&
        (src.bpp > 8 || (src.colors.size() == dst.colors.size() &&
                         std::equal(src.colors.begin(), src.colors.end(), dst.colors.begin(),
                                    [](const RGBQUAD& a, const RGBQUAD& b) {
                                        return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen &&
                                               a.rgbBlue == b.rgbBlue;
                                    })));
    for (int r = 0; r < rows; ++r) {
        int sy = srcY + r, dy = dstY + r;
        // Rows outside either surface are skipped, so callers may pass a range that runs over an
        // edge.
        if (sy < 0 || sy >= src.height || dy < 0 || dy >= dst.height) continue;
        // Whole rows can be copied when a pixel fills whole bytes. At 1 and 4 bpp the last byte of
        // a row may be shared with pixels beyond w, so those depths go pixel by pixel, still
        // without a trip through colours.
        if (same && src.bpp >= 8) {
            std::memcpy(dst.Row(dy), src.Row(sy), static_cast<size_t>(w) * src.bpp / 8);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            uint32_t v = ReadValue(src, x, sy);
            WriteValue(dst, x, dy, same ? v : ColorToValue(dst, ValueToColor(src, v)));
        }
    }
}

}  // namespace plat::gdi

using namespace plat::gdi;

// ---- Creation --------------------------------------------------------------

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                            const void* bits) {
    if (width < 0 || height < 0 || planes != 1) return nullptr;
    // An empty size yields the handle of the shared default bitmap, not a new bitmap.
    if (width == 0 || height == 0) return reinterpret_cast<HBITMAP>(DefaultBitmap()->handle);
    int bpp = static_cast<int>(bitsPerPixel);
    if (bpp == 2) bpp = 4;
    Bitmap* b = NewBitmap(width, height, bpp, false, true);
    if (!b) return nullptr;
    // Storage is top-down in DDBStride rows, so one copy fills it. It reads storage.size() bytes
    // from the caller's buffer.
    if (bits) std::memcpy(b->storage.data(), bits, b->storage.size());
    return Register<HBITMAP>(b);
}

HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* bm) {
    if (!bm) return nullptr;
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height) {
    if (!GetDC(hdc) || width < 0 || height < 0) return nullptr;
    if (width == 0 || height == 0) return reinterpret_cast<HBITMAP>(DefaultBitmap()->handle);
    return newCompatible(hdc, width, height);
}

HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE,
                                DWORD) {
    // Cleared first so that every failing return below leaves the caller with a null pointer.
    if (bits) *bits = nullptr;
    if (!info) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // INT32_MIN is refused because its negation, needed for the height of a top-down section, does
    // not fit in an int.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biHeight == INT32_MIN || h.biPlanes != 1 || !validBpp(h.biBitCount) ||
        !masksSupported(info))
        return nullptr;
    if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) return nullptr;
    int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    Bitmap* b = NewBitmap(h.biWidth, height, h.biBitCount, true, h.biHeight < 0);
    if (!b) return nullptr;
    if (h.biBitCount <= 8) b->surface.colors = readColorTable(info, usage, GetDC(hdc));
    // Kept as a plain BITMAPINFOHEADER, whatever longer header the caller passed; the size, image
    // size and colour count are then set to match what was really made.
    b->dibHeader = h;
    b->dibHeader.biSize = sizeof(BITMAPINFOHEADER);
    b->dibHeader.biSizeImage = static_cast<DWORD>(b->storage.size());
    b->dibHeader.biClrUsed = h.biBitCount <= 8 ? dibColorCount(h) : 0;
    // The start of the memory, not surface.bits: for a bottom-up section this is the bottom row,
    // as callers of DIB sections expect. The pointer stays good while the storage lives.
    if (bits) *bits = b->storage.data();
    return Register<HBITMAP>(b);
}

// The header gives the size, and the DC the depth; `info` describes the initial bits and may have
// another depth. SetDIBits then converts them, and its result is not reported, so a bitmap whose
// bits were refused is returned with zeroed pixels.
HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* info, UINT usage) {
    if (!header || header->biWidth <= 0 || header->biHeight == 0 || header->biHeight == INT32_MIN)
        return nullptr;
    int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    HBITMAP hb = newCompatible(hdc, header->biWidth, height);
    if (!hb) return nullptr;
    if ((init & CBM_INIT) && bits && info) SetDIBits(hdc, hb, 0, height, bits, info, usage);
    return hb;
}

// ---- Bits in and out -------------------------------------------------------

// The bits of a bitmap in device-dependent layout: top-down rows padded to 16 bits.
LONG WINAPI GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits) {
    Bitmap* b = GetBitmap(bitmap);
    if (!b) return 0;
    const plat::Surface& s = b->surface;
    int64_t stride = DDBStride(s.width, s.bpp);
    int64_t total = stride * s.height;
    // A null buffer asks for the size needed.
    if (!bits) return static_cast<LONG>(total);
    if (size <= 0) return 0;
    int64_t n = std::min<int64_t>(size, total);
    auto* out = static_cast<uint8_t*>(bits);
    size_t rowBytes = (static_cast<size_t>(s.width) * s.bpp + 7) / 8;
    // Goes row by row because the bitmap may be a bottom-up DIB section with other padding. With 3
    // x 2 pixels at 8 bpp the stride is 4 and the total 8; a size of 6 gives 3 pixels and a zero
    // byte, then 2 pixels of the second row, and returns 6.
    for (int64_t off = 0, y = 0; off < n; off += stride, ++y) {
        size_t k = static_cast<size_t>(std::min<int64_t>(stride, n - off));
        std::memset(out + off, 0, k);
        std::memcpy(out + off, s.Row(static_cast<int>(y)), std::min(k, rowBytes));
    }
    return static_cast<LONG>(n);
}

LONG WINAPI SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits) {
    Bitmap* b = GetBitmap(bitmap);
    // Stock bitmaps are shared, so their pixels are not replaced.
    if (!b || !bits || b->stock) return 0;
    const plat::Surface& s = b->surface;
    int64_t stride = DDBStride(s.width, s.bpp);
    int64_t n = std::min<int64_t>(size, stride * s.height);
    auto* in = static_cast<const uint8_t*>(bits);
    size_t rowBytes = (static_cast<size_t>(s.width) * s.bpp + 7) / 8;
    for (int64_t off = 0, y = 0; off < n; off += stride, ++y) {
        size_t k = static_cast<size_t>(std::min<int64_t>(stride, n - off));
        // Padding in the input is passed over, never stored. A size that ends inside a row changes
        // just the leading bytes of that row.
        std::memcpy(s.Row(static_cast<int>(y)), in + off, std::min(k, rowBytes));
    }
    return static_cast<LONG>(n);
}

int WINAPI GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits,
                     LPBITMAPINFO info, UINT usage) {
    Bitmap* b = GetBitmap(bitmap);
    if (!b || !info || !GetDC(hdc)) return 0;
    const plat::Surface& s = b->surface;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    // A zero depth asks for a description. The header is cleared except for its size, then filled
    // from the bitmap. If bits were passed as well, the call goes on with this header, so they
    // come out bottom-up at the bitmap's own depth.
    if (h.biBitCount == 0) {
        // Describe the bitmap.
        DWORD size = h.biSize;
        h = BITMAPINFOHEADER{};
        h.biSize = size;
        h.biWidth = s.width;
        h.biHeight = s.height;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(s.bpp);
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(DIBStride(s.width, s.bpp) * s.height);
        if (!bits) return 1;
    }
    if (!validBpp(h.biBitCount) || !masksSupported(info) || h.biHeight == 0) return 0;
    if (h.biWidth <= 0) h.biWidth = s.width;
    // The colour table of the output.
    plat::Surface out;
    out.width = h.biWidth;
    out.bpp = h.biBitCount;
    if (out.bpp <= 8) {
        // At equal depth the bitmap's own table is handed out, which makes convertRows copy values
        // unchanged. At another depth the default table is the target of the conversion.
        if (s.bpp == out.bpp)
            out.colors = s.colors;
        else
            out.colors = DefaultColorTable(out.bpp);
        for (size_t i = 0; i < out.colors.size(); ++i) info->bmiColors[i] = out.colors[i];
        h.biClrUsed = 0;
    } else if (h.biCompression == BI_BITFIELDS) {
        DWORD* m = reinterpret_cast<DWORD*>(info->bmiColors);
        if (out.bpp == 16) m[0] = 0x7C00, m[1] = 0x03E0, m[2] = 0x001F;
        if (out.bpp == 32) m[0] = 0xFF0000, m[1] = 0xFF00, m[2] = 0xFF;
    }
    int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    int64_t stride = DIBStride(h.biWidth, h.biBitCount);
    h.biSizeImage = static_cast<DWORD>(stride * height);
    // The header, table and image size are complete by now, so a null buffer serves as a query for
    // them.
    if (!bits) return 1;
    if (start >= static_cast<UINT>(std::min(height, s.height))) return 0;
    // Lines past the end of either the described image or the bitmap are cut off: with 10 rows,
    // start 8 and 5 lines requested, 2 are written.
    UINT avail = static_cast<UINT>(std::min(height, s.height)) - start;
    lines = std::min(lines, avail);
    if (lines == 0) return 0;
    out.height = static_cast<int>(lines);
    auto* base = static_cast<uint8_t*>(bits);
    bool topDown = h.biHeight < 0;
    // Scan line k of the output buffer is bitmap row (top-down) start + k,
    // or (bottom-up) height - 1 - (start + k).
    for (UINT k = 0; k < lines; ++k) {
        int srcY =
            topDown ? static_cast<int>(start + k) : s.height - 1 - static_cast<int>(start + k);
        // `out` becomes a one-row view that moves down the buffer, so convertRows sees its row as
        // row 0. For a bitmap of 10 rows and start 2, the first line comes from row 2 top-down, or
        // row 7 bottom-up.
        out.bits = base + stride * k;
        out.stride = static_cast<ptrdiff_t>(stride);
        convertRows(s, srcY, out, 0, 1);
    }
    return static_cast<int>(lines);
}

int WINAPI SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
                     const BITMAPINFO* info, UINT usage) {
    Bitmap* b = GetBitmap(bitmap);
    if (!b || b->stock || !info || !bits || lines == 0) return 0;
    const plat::Surface& s = b->surface;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // A biHeight of 0 also ends here, since any start is then past the end.
    if (start >= static_cast<UINT>(height)) return 0;
    lines = std::min<UINT>(lines, static_cast<UINT>(height) - start);
    plat::Surface src;
    if (!DIBView(info, usage, GetDC(hdc), bits, static_cast<int>(lines), src)) return 0;
    bool topDown = h.biHeight < 0;
    int copied = 0;
    // Row r of the view (top row first) is scan line start + lines - 1 - r
    // of a bottom-up image, or start + r of a top-down one.
    for (int r = 0; r < static_cast<int>(lines); ++r) {
        int scan = topDown ? static_cast<int>(start) + r : static_cast<int>(start + lines) - 1 - r;
        int dstY = topDown ? scan : height - 1 - scan;
        if (dstY < 0 || dstY >= s.height) continue;
        convertRows(src, r, s, dstY, 1);
        ++copied;
    }
    return copied;
}

// ---- Pixels ----------------------------------------------------------------

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    DC* dc = GetDC(hdc);
    if (!dc) return CLR_INVALID;
    Canvas c;
    if (!c.Begin(*dc)) return CLR_INVALID;
    POINT p = ToDevice(*dc, x, y);
    // Visible takes device coordinates, while the surface is read with the canvas offset added.
    // For a point that is not visible, PresentedPixel may still know the colour; if not, the call
    // fails.
    if (!c.Visible(p.x, p.y)) {
        COLORREF covered;
        return PresentedPixel(*dc, p.x + c.ox, p.y + c.oy, covered) ? covered : CLR_INVALID;
    }
    return ValueToColor(*c.s, ReadValue(*c.s, p.x + c.ox, p.y + c.oy));
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DC* dc = GetDC(hdc);
    if (!dc) return CLR_INVALID;
    Canvas c;
    if (!c.Begin(*dc)) return CLR_INVALID;
    POINT p = ToDevice(*dc, x, y);
    Ink ink = SolidInk(c, color);
    if (!c.Visible(p.x, p.y)) return CLR_INVALID;
    PaintPixel(c, p.x, p.y, ink.value, R2_COPYPEN);
    // Returns the colour the surface really holds, which differs from the one asked for when its
    // format cannot express it.
    return ValueToColor(*c.s, ink.value);
}

BOOL WINAPI SetPixelV(HDC hdc, int x, int y, COLORREF color) {
    // CLR_INVALID has its top byte set, so it cannot be mistaken for a colour of the form
    // 0x00BBGGRR.
    return SetPixel(hdc, x, y, color) != CLR_INVALID ? TRUE : FALSE;
}
