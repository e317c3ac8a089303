// GDI objects: pens, brushes, stock objects, palettes, GetObject,
// DeleteObject and the selection references that defer deletion of an
// object that a DC still holds.
#include <algorithm>
#include <climits>
#include <cstring>

#include "core/runtime.h"
#include "internal.h"
#include "text_seam.h"

namespace plat::gdi {

// The font owns its text implementation, so impl is handed back to the text module when the font
// is deleted.
Font::~Font() {
    plat::text::DestroyFontImpl(impl);
}

namespace {

// DC_PEN is the highest stock index served here, so an index can address the table directly.
constexpr int kStockCount = DC_PEN + 1;

// Cache of stock objects built on first request; a null entry means not built yet. Font slots stay
// null because StockObject gets fonts from the text module.
struct StockTable {
    HGDIOBJ objects[kStockCount] = {};
    Bitmap* defaultBitmap = nullptr;
};

// A function-local static is constructed on first use, so callers do not depend on the
// initialisation order of other globals.
StockTable& stock() {
    static StockTable t;
    return t;
}

template <class T>
HGDIOBJ makeStock(T* object) {
    // Set before registration, so the handle is marked as stock from the start. DeleteObject and
    // SetPaletteEntries rely on this flag to leave shared objects alone.
    object->stock = true;
    return Register<HGDIOBJ>(object);
}

HGDIOBJ stockBrush(COLORREF c, UINT style = BS_SOLID) {
    auto* b = new Brush();
    b->style = style;
    b->color = c;
    return makeStock(b);
}

HGDIOBJ stockPen(COLORREF c, UINT style = PS_SOLID) {
    auto* p = new Pen();
    p->style = style;
    p->color = c;
    return makeStock(p);
}

const PALETTEENTRY kDefaultPalette[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

// Builds a new object on each call; caching is left to StockObject, which also handles the font
// indices before they could get here. An index with no object yields null.
HGDIOBJ makeStockObject(int index) {
    switch (index) {
        case WHITE_BRUSH: return stockBrush(RGB(255, 255, 255));
        case LTGRAY_BRUSH: return stockBrush(RGB(192, 192, 192));
        case GRAY_BRUSH: return stockBrush(RGB(128, 128, 128));
        case DKGRAY_BRUSH: return stockBrush(RGB(64, 64, 64));
        case BLACK_BRUSH: return stockBrush(RGB(0, 0, 0));
        case NULL_BRUSH: return stockBrush(0, BS_NULL);
        case WHITE_PEN: return stockPen(RGB(255, 255, 255));
        case BLACK_PEN: return stockPen(RGB(0, 0, 0));
        case NULL_PEN: return stockPen(0, PS_NULL);
        case DC_BRUSH: return stockBrush(RGB(255, 255, 255));
        case DC_PEN: return stockPen(RGB(0, 0, 0));
        case DEFAULT_PALETTE: {
            auto* p = new Palette();
            p->entries.assign(kDefaultPalette, kDefaultPalette + 20);
            return makeStock(p);
        }
        default: return nullptr;
    }
}

// Used at shutdown, so it goes straight to DestroyObject and ignores the stock flag and selection
// count that DeleteObject honours.
void destroyKind(uintptr_t, void* object, void*) {
    DestroyObject(static_cast<GdiObject*>(object));
}

void destroyDC(uintptr_t handle, void*, void*) {
    FreeDC(reinterpret_cast<HDC>(handle));
}

// Implements the GetObject buffer convention: a null buffer asks for the full size, and a short
// buffer receives a truncated prefix. For a two-byte WORD, size 8 copies and returns 2, size 1
// copies and returns 1. T must be plain data, since it is copied bytewise.
template <class T>
int copyOut(const T& value, int size, void* buffer) {
    if (!buffer) return static_cast<int>(sizeof(T));
    if (size <= 0) return 0;
    int n = std::min<int>(size, sizeof(T));
    std::memcpy(buffer, &value, n);
    return n;
}

}  // namespace

HGDIOBJ StockObject(int index) {
    if (index < 0 || index >= kStockCount) return nullptr;
    switch (index) {
        case OEM_FIXED_FONT:
        case ANSI_FIXED_FONT:
        case ANSI_VAR_FONT:
        case SYSTEM_FONT:
        case DEVICE_DEFAULT_FONT:
        case SYSTEM_FIXED_FONT:
        case DEFAULT_GUI_FONT: return plat::text::StockFont(index);
        default: break;
    }
    HGDIOBJ& slot = stock().objects[index];
    // A cached handle that no longer resolves is replaced by a fresh object. When makeStockObject
    // returns null the slot stays empty, so the next call tries again.
    if (!slot || !GetObjectAny(slot)) slot = makeStockObject(index);
    return slot;
}

Bitmap* DefaultBitmap() {
    Bitmap*& b = stock().defaultBitmap;
    // Reading b->handle relies on DestroyObject clearing the cached pointer when it deletes this
    // bitmap; otherwise b could point at freed memory.
    if (!b || !GetBitmap(reinterpret_cast<HGDIOBJ>(b->handle))) {
        b = NewBitmap(1, 1, 1, false, true);
        b->stock = true;
        Register<HBITMAP>(b);
    }
    return b;
}

// Counts one selection of the object and must be balanced by ReleaseObject. While the count is
// above zero, DeleteObject marks the object instead of freeing it.
void RetainObject(HGDIOBJ h) {
    if (GdiObject* o = GetObjectAny(h)) ++o->selectCount;
}

void ReleaseObject(HGDIOBJ h) {
    ReleaseObject(GetObjectAny(h));
}

// Destroys unconditionally, without looking at the stock flag or selection count; callers decide
// whether that is allowed. The handle is retired before the memory goes, so a lookup cannot return
// a deleted object.
void DestroyObject(GdiObject* o) {
    if (!o) return;
    FreeHandle(o->handle);
    if (o == stock().defaultBitmap) stock().defaultBitmap = nullptr;
    delete o;
}

// Registers ShutdownObjects once, however often it is called.
void EnsureShutdownHook() {
    static bool done = false;
    if (done) return;
    done = true;
    plat::runtime::AtShutdown(&ShutdownObjects);
}

void ShutdownObjects() {
    // DCs go first because they hold references to selected objects, which must still exist while
    // a DC is being freed.
    ForEachHandle(HandleKind::DC, &destroyDC, nullptr);
    for (HandleKind k : {HandleKind::Pen, HandleKind::Brush, HandleKind::Bitmap, HandleKind::Region,
                         HandleKind::Palette, HandleKind::Font})
        ForEachHandle(k, &destroyKind, nullptr);
    // The cached stock handles and the default bitmap are gone by now, so the table is emptied and
    // later requests build new ones.
    stock() = StockTable{};
    // Must follow the font loop above, since the Font destructor still calls into the text module.
    plat::text::Shutdown();
}

COLORREF ResolveColor(const DC& dc, COLORREF c) {
    // A high byte of 1 marks a palette index held in the low 16 bits. With the default palette
    // selected, 0x01000003 picks entry 3 and gives RGB(128, 128, 0).
    if ((c >> 24) == 0x01) {
        Palette* p = GetPalette(dc.s.palette);
        size_t i = c & 0xFFFF;
        if (!p || p->entries.empty()) return 0;
        // An index past the end falls back to entry 0, while a missing or empty palette gives
        // black.
        if (i >= p->entries.size()) i = 0;
        const PALETTEENTRY& e = p->entries[i];
        return RGB(e.peRed, e.peGreen, e.peBlue);
    }
    // Drops the high byte, so a PALETTERGB value such as 0x020000FF becomes plain red, 0x0000FF,
    // with no palette match.
    return c & 0xFFFFFF;
}

}  // namespace plat::gdi

using namespace plat::gdi;

// ---- Stock objects and deletion --------------------------------------------

HGDIOBJ WINAPI GetStockObject(int index) {
    return StockObject(index);
}

BOOL WINAPI DeleteObject(HGDIOBJ object) {
    GdiObject* o = GetObjectAny(object);
    if (!o) return FALSE;
    // Deleting a stock object reports success but leaves it in place, because its handle is
    // shared.
    if (o->stock) return TRUE;
    if (o->selectCount > 0) {
        // The object is still selected, so its handle and contents stay usable and deletion is
        // left for the release of the last selection.
        o->deletePending = true;
        return TRUE;
    }
    DestroyObject(o);
    return TRUE;
}

BOOL WINAPI GdiFlush(void) {
    return TRUE;
}

// Checks the handle and changes nothing; the result just tells whether the object exists.
BOOL WINAPI UnrealizeObject(HGDIOBJ object) {
    return GetObjectAny(object) ? TRUE : FALSE;
}

// ---- Pens ------------------------------------------------------------------

static HPEN newPen(UINT style, int width, COLORREF color, std::vector<DWORD> user = {}) {
    auto* p = new Pen();
    p->style = style;
    // Stores the magnitude, so -3 becomes 3. INT_MIN has no positive counterpart and negating it
    // would overflow, so it becomes INT_MAX.
    p->width = width == INT_MIN ? INT_MAX : width < 0 ? -width : width;
    p->color = color;
    p->userStyle = std::move(user);
    return Register<HPEN>(p);
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
    // The accepted range stops before PS_USERSTYLE and PS_ALTERNATE, which have to come through
    // ExtCreatePen.
    if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
    return newPen(static_cast<UINT>(style), width, color);
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* pen) {
    if (!pen) return nullptr;
    // The pen width is the x member of lopnWidth; y is ignored, and GetObjectA reports it as 0.
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HPEN WINAPI ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD count,
                         const DWORD* styles) {
    if (!brush) return nullptr;
    UINT type = style & PS_TYPE_MASK, kind = style & PS_STYLE_MASK;
    if (type != PS_COSMETIC && type != PS_GEOMETRIC) return nullptr;
    if (kind > PS_ALTERNATE) return nullptr;
    // Cosmetic pens must be exactly one unit wide, and the next check limits PS_ALTERNATE to them.
    if (type == PS_COSMETIC && width != 1) return nullptr;
    if (kind == PS_ALTERNATE && type != PS_COSMETIC) return nullptr;
    std::vector<DWORD> user;
    if (kind == PS_USERSTYLE) {
        // A user style needs between 1 and 16 dash lengths. They are copied, so the caller's array
        // need not outlive the call.
        if (!styles || count == 0 || count > 16) return nullptr;
        user.assign(styles, styles + count);
    } else if (count != 0 || styles) {
        // For other line styles, a dash count or array is treated as an error rather than ignored.
        return nullptr;
    }
    // A larger width would turn negative in the cast to int below.
    if (width > 0x7FFFFFFF) return nullptr;
    COLORREF color =
        brush->lbStyle == BS_SOLID || brush->lbStyle == BS_HATCHED ? brush->lbColor : 0;
    // A null brush makes the pen invisible by replacing the line style bits, while the type, cap
    // and join bits are kept.
    if (brush->lbStyle == BS_NULL) style = (style & ~PS_STYLE_MASK) | PS_NULL;
    HPEN h = newPen(style, static_cast<int>(width), color, std::move(user));
    // newPen has no parameter for this, so it is set through the new handle. It uses the type
    // checked above, which the null brush case does not alter.
    GetPen(h)->cosmetic = type == PS_COSMETIC;
    return h;
}

// ---- Brushes ---------------------------------------------------------------

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    auto* b = new Brush();
    b->color = color;
    return Register<HBRUSH>(b);
}

HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF color) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    auto* b = new Brush();
    b->style = BS_HATCHED;
    b->hatch = hatch;
    b->color = color;
    return Register<HBRUSH>(b);
}

// Takes a deep copy of the pixels, so the brush does not depend on the bitmap after this call and
// later drawing into the bitmap does not change the pattern.
HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap) {
    Bitmap* src = GetBitmap(bitmap);
    if (!src || !src->surface.Valid()) return nullptr;
    const plat::Surface& s = src->surface;
    auto* b = new Brush();
    b->style = BS_PATTERN;
    b->patternMono = IsMonochrome(s);
    auto copy = std::make_shared<plat::Surface>();
    copy->width = s.width;
    copy->height = s.height;
    copy->bpp = s.bpp;
    copy->colors = s.colors;
    // The copy gets its own stride, which may differ from the source's. That is why rows are
    // copied one at a time through Row() instead of as one block.
    copy->stride = static_cast<ptrdiff_t>(DIBStride(s.width, s.bpp));
    b->patternBits.resize(static_cast<size_t>(copy->stride) * s.height);
    // The surface points into patternBits without owning it. The vector must not be resized while
    // the pattern is in use, and a holder of the shared surface does not keep the pixels alive by
    // itself.
    copy->bits = b->patternBits.data();
    // Counts the pixel bytes without row padding, rounded up to whole bytes: 10 pixels at 1 bpp
    // take (10 + 7) / 8 = 2 bytes. Padding in the copy stays zero from the resize.
    size_t rowBytes = (static_cast<size_t>(s.width) * s.bpp + 7) / 8;
    for (int y = 0; y < s.height; ++y) std::memcpy(copy->Row(y), s.Row(y), rowBytes);
    b->pattern = std::move(copy);
    return Register<HBRUSH>(b);
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) return nullptr;
    switch (brush->lbStyle) {
        case BS_SOLID: return CreateSolidBrush(brush->lbColor);
        case BS_NULL: {
            auto* b = new Brush();
            b->style = BS_NULL;
            return Register<HBRUSH>(b);
        }
        case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
        // lbHatch has two meanings: a hatch index for BS_HATCHED and a bitmap handle for
        // BS_PATTERN, whose pixels are then copied.
        case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
        default: return nullptr;
    }
}

// ---- GetObject -------------------------------------------------------------

int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
    GdiObject* o = GetObjectAny(object);
    // A negative size fails even for a null buffer, which would otherwise be a size query.
    if (!o || size < 0) return 0;
    switch (o->kind) {
        case plat::HandleKind::Pen: {
            auto* p = static_cast<Pen*>(o);
            LOGPEN lp{p->style, {p->width, 0}, p->color};
            return copyOut(lp, size, buffer);
        }
        case plat::HandleKind::Brush: {
            auto* b = static_cast<Brush*>(o);
            LOGBRUSH lb{b->style, b->color, static_cast<ULONG_PTR>(b->hatch)};
            return copyOut(lb, size, buffer);
        }
        case plat::HandleKind::Font: return copyOut(static_cast<Font*>(o)->lf, size, buffer);
        case plat::HandleKind::Palette: {
            // For a palette, the data returned is its entry count as a WORD, not the entries;
            // GetPaletteEntries supplies those.
            WORD n = static_cast<WORD>(static_cast<Palette*>(o)->entries.size());
            return copyOut(n, size, buffer);
        }
        case plat::HandleKind::Bitmap: {
            auto* b = static_cast<Bitmap*>(o);
            const plat::Surface& s = b->surface;
            BITMAP bm{};
            bm.bmType = 0;
            bm.bmWidth = s.width;
            bm.bmHeight = s.height;
            bm.bmWidthBytes = static_cast<LONG>(b->dibSection ? DIBStride(s.width, s.bpp)
                                                              : DDBStride(s.width, s.bpp));
            bm.bmPlanes = 1;
            bm.bmBitsPixel = static_cast<WORD>(s.bpp);
            // Direct access to pixels is given out for DIB sections alone; other bitmaps report
            // null.
            bm.bmBits = b->dibSection ? b->storage.data() : nullptr;
            // A DIB section returns the larger DIBSECTION when the buffer can hold it or when the
            // size is being queried. A caller that passes sizeof(BITMAP) falls through and gets
            // the plain BITMAP.
            if (b->dibSection && (!buffer || size >= static_cast<int>(sizeof(DIBSECTION)))) {
                DIBSECTION ds{};
                ds.dsBm = bm;
                ds.dsBmih = b->dibHeader;
                if (s.bpp == 16) {
                    // Channel masks for 5-5-5 pixels, red in the high bits. Depths other than 16
                    // and 32 leave the masks zero.
                    ds.dsBitfields[0] = 0x7C00;
                    ds.dsBitfields[1] = 0x03E0;
                    ds.dsBitfields[2] = 0x001F;
                } else if (s.bpp == 32) {
                    ds.dsBitfields[0] = 0xFF0000;
                    ds.dsBitfields[1] = 0x00FF00;
                    ds.dsBitfields[2] = 0x0000FF;
                }
                return copyOut(ds, size, buffer);
            }
            return copyOut(bm, size, buffer);
        }
        default: return 0;
    }
}

// ---- Palettes --------------------------------------------------------------

HPALETTE WINAPI CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palNumEntries == 0) return nullptr;
    auto* p = new Palette();
    // palPalEntry is a variable-length tail, so the caller must supply palNumEntries entries
    // behind the header. They are copied into the palette.
    p->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return Register<HPALETTE>(p);
}

UINT WINAPI GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries) {
    Palette* p = GetPalette(palette);
    if (!p) return 0;
    UINT n = static_cast<UINT>(p->entries.size());
    // With no output array the call returns the total entry count, whatever start and count are.
    if (!entries) return n;
    // Must come before the subtraction below, which is unsigned and would wrap. With 20 entries,
    // start 18 and count 5, the count is cut to 2.
    if (start >= n) return 0;
    count = std::min(count, n - start);
    std::copy_n(p->entries.begin() + start, count, entries);
    return count;
}

UINT WINAPI SetPaletteEntries(HPALETTE palette, UINT start, UINT count,
                              const PALETTEENTRY* entries) {
    Palette* p = GetPalette(palette);
    // Stock palettes are shared, so writing to them is refused.
    if (!p || !entries || p->stock) return 0;
    UINT n = static_cast<UINT>(p->entries.size());
    if (start >= n) return 0;
    count = std::min(count, n - start);
    std::copy_n(entries, count, p->entries.begin() + start);
    return count;
}

// Finds the entry with the smallest squared RGB distance. With the default palette, RGB(130, 0, 0)
// is 4 away from entry 1, (128, 0, 0), so the result is 1.
UINT WINAPI GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
    Palette* p = GetPalette(palette);
    if (!p || p->entries.empty()) return CLR_INVALID;
    UINT best = 0;
    // Larger than the greatest possible distance, 3 * 255 * 255 = 195075, so the first entry is
    // accepted as a candidate.
    int bestD = 1 << 30;
    for (size_t i = 0; i < p->entries.size(); ++i) {
        const PALETTEENTRY& e = p->entries[i];
        int dr = e.peRed - GetRValue(color), dg = e.peGreen - GetGValue(color),
            db = e.peBlue - GetBValue(color);
        int d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index when several entries are equally close.
        if (d < bestD) bestD = d, best = static_cast<UINT>(i);
    }
    return best;
}

UINT WINAPI GetSystemPaletteEntries(HDC, UINT, UINT, LPPALETTEENTRY) {
    return 0;  // a true-colour device has no system palette
}

// The requested use is ignored; a valid DC reports SYSPAL_STATIC as the previous setting, matching
// what GetSystemPaletteUse returns.
UINT WINAPI SetSystemPaletteUse(HDC hdc, UINT) {
    return GetDC(hdc) ? SYSPAL_STATIC : SYSPAL_ERROR;
}
UINT WINAPI GetSystemPaletteUse(HDC hdc) {
    return GetDC(hdc) ? SYSPAL_STATIC : SYSPAL_ERROR;
}
