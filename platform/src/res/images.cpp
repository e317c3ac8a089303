// Bitmaps, cursors and icons of the resources, and BMP files: LoadBitmap,
// LoadImage and the resource cursors and icons behind LoadCursor/LoadIcon.
//
// Transparent pixels of a bitmap take the colour of 3D faces (the window
// colour with LR_LOADTRANSPARENT); with LR_LOADMAP3DCOLORS the three greys of
// 3D parts (128, 192 and 223) take the current system colours of shadows,
// faces and lights.
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "core/handles.h"
#include "core/runtime.h"
#include "kernel/paths.h"
#include "picture.h"
#include "plat/resource_registry.h"
#include "user/cursor.h"
#include "user/wm.h"

namespace plat::res {
namespace {

// Takes 0xAARRGGBB to a COLORREF, which keeps red in the low byte, and drops the alpha: 0xFF102030
// becomes 0x00302010. Callers must test the alpha first.
COLORREF swapRB(uint32_t argb) {
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// The way back from swapRB, always with full alpha; opaquePixels masks that alpha off again.
uint32_t fromColor(COLORREF c) {
    return 0xFF000000u | (static_cast<uint32_t>(GetRValue(c)) << 16) |
           (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

// The system colour an opaque pixel takes under LR_LOADMAP3DCOLORS.
COLORREF map3D(COLORREF c) {
    // Only exact matches are mapped, so a grey of 191 or 193 keeps its colour.
    if (c == RGB(128, 128, 128)) return GetSysColor(COLOR_3DSHADOW);
    if (c == RGB(192, 192, 192)) return GetSysColor(COLOR_3DFACE);
    if (c == RGB(223, 223, 223)) return GetSysColor(COLOR_3DLIGHT);
    return c;
}

// The 32-bit pixels (0x00RRGGBB) of a picture as a bitmap shows it.
std::vector<uint32_t> opaquePixels(const Picture& p, UINT flags) {
    COLORREF clear = GetSysColor((flags & LR_LOADTRANSPARENT) ? COLOR_WINDOW : COLOR_3DFACE);
    std::vector<uint32_t> out(p.argb.size());
    for (size_t i = 0; i < p.argb.size(); ++i) {
        uint32_t a = p.argb[i];
        // The alpha is a threshold, not a blend: 127 gives the clear colour, 128 keeps the pixel's
        // own colour at full strength.
        COLORREF c = (a >> 24) < 128 ? clear : swapRB(a);
        // This runs after the clear colour is filled in, so a clear colour equal to one of the
        // three greys is mapped as well.
        if (flags & LR_LOADMAP3DCOLORS) c = map3D(c);
        out[i] = fromColor(c) & 0x00FFFFFFu;
    }
    return out;
}

BITMAPINFO topDown32(int w, int h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // A negative height means rows run from the top down, the order of the picture's pixels; a
    // positive one would turn the image upside down.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

HBITMAP bitmapFrom(const Picture& p, UINT flags) {
    if (p.Empty()) return nullptr;
    std::vector<uint32_t> px = opaquePixels(p, flags);
    BITMAPINFO bi = topDown32(p.width, p.height);
    if (flags & LR_CREATEDIBSECTION) {
        void* bits = nullptr;
        HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        // One block copy is enough: 32-bit rows need no padding, and the section has the same
        // top-down layout as px.
        if (b && bits) std::memcpy(bits, px.data(), px.size() * sizeof(uint32_t));
        return b;
    }
    HDC screen = GetDC(nullptr);
    HBITMAP b = CreateCompatibleBitmap(screen, p.width, p.height);
    if (b) SetDIBits(screen, b, 0, static_cast<UINT>(p.height), px.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return b;
}

// ---- BMP files ----------------------------------------------------------------------

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
    // An empty file still counts as read; the header checks in bitmapFromFile then turn it down.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Copies a structure out of the bytes, as the offset need not be aligned for T. When too few bytes
// are left, out stays as it was.
template <class T>
bool readAt(const std::vector<uint8_t>& b, size_t at, T& out) {
    if (at + sizeof(T) > b.size()) return false;
    std::memcpy(&out, b.data() + at, sizeof(T));
    return true;
}

HBITMAP bitmapFromFile(const char* winPath, UINT flags) {
    std::vector<uint8_t> file;
    if (!readFile(path::Resolve(winPath), file)) return nullptr;
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    if (!readAt(file, 0, fh) || fh.bfType != 0x4D42 || !readAt(file, sizeof(fh), ih))
        return nullptr;
    int bpp = ih.biBitCount;
    // Larger headers pass, shorter ones do not. A negative height (rows from the top down) is
    // allowed; the limits on both sides keep its negation and the size sums below from
    // overflowing.
    if (ih.biSize < sizeof(BITMAPINFOHEADER) || ih.biWidth <= 0 || ih.biHeight == 0 ||
        ih.biWidth > 16384 || ih.biHeight > 16384 || ih.biHeight < -16384 ||
        ih.biCompression != BI_RGB || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32))
        return nullptr;
    // A count of 0 means a full table, and a larger count is cut to what the depth can index: at 8
    // bits, 0 and 300 both give 256, while 10 stays 10. Above 8 bits no table is used.
    size_t colors =
        bpp <= 8 ? (ih.biClrUsed ? std::min<size_t>(ih.biClrUsed, 1u << bpp) : 1u << bpp) : 0;
    // The table starts after the header's stated size, so the extra fields of a longer header are
    // skipped.
    size_t tableAt = sizeof(fh) + ih.biSize;
    if (tableAt + colors * sizeof(RGBQUAD) > file.size()) return nullptr;
    size_t rows = static_cast<size_t>(ih.biHeight < 0 ? -ih.biHeight : ih.biHeight);
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, so 16 bytes with one of padding.
    size_t stride = ((static_cast<size_t>(ih.biWidth) * bpp + 31) / 32) * 4;
    // The offset is tested first, so that the unsigned subtraction cannot wrap.
    if (fh.bfOffBits > file.size() || file.size() - fh.bfOffBits < stride * rows) return nullptr;
    // The header and colour table as one BITMAPINFO, the bits as a copy.
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + colors * sizeof(RGBQUAD));
    // The header is cut to the basic size and given the real colour count, because the table is
    // placed directly behind it in info. The sign of the height is kept, and with it the row order
    // of the bits.
    BITMAPINFOHEADER h = ih;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biClrUsed = static_cast<DWORD>(colors);
    std::memcpy(info.data(), &h, sizeof(h));
    std::memcpy(info.data() + sizeof(h), file.data() + tableAt, colors * sizeof(RGBQUAD));
    std::vector<uint8_t> bits(file.begin() + fh.bfOffBits,
                              file.begin() + fh.bfOffBits + stride * rows);
    if (flags & LR_LOADMAP3DCOLORS) {
        auto mapQuad = [](uint8_t* bgr) {
            COLORREF c = map3D(RGB(bgr[2], bgr[1], bgr[0]));
            bgr[0] = GetBValue(c);
            bgr[1] = GetGValue(c);
            bgr[2] = GetRValue(c);
        };
        // Indexed pixels change colour through their table alone; deeper ones hold their colours
        // and are mapped one by one, stepping by stride to pass over the row padding.
        if (bpp <= 8) {
            for (size_t i = 0; i < colors; ++i)
                mapQuad(info.data() + sizeof(h) + i * sizeof(RGBQUAD));
        } else {
            for (size_t y = 0; y < rows; ++y)
                for (int x = 0; x < ih.biWidth; ++x)
                    mapQuad(bits.data() + y * stride + x * (bpp / 8));
        }
    }
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    if (flags & LR_CREATEDIBSECTION) {
        void* dst = nullptr;
        HBITMAP b = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &dst, nullptr, 0);
        if (b && dst) std::memcpy(dst, bits.data(), bits.size());
        return b;
    }
    HDC screen = GetDC(nullptr);
    HBITMAP b = CreateDIBitmap(screen, &bi->bmiHeader, CBM_INIT, bits.data(), bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return b;
}

// ---- Cursors and icons ------------------------------------------------------------------

struct Shared {
    std::map<std::pair<std::pair<int, std::string>, bool>, HCURSOR> byName;
};

Shared& shared() {
    static Shared s;
    return s;
}

void freeShared() {
    for (auto& [key, h] : shared().byName) {
        // The image is reached through the handle, so it must be deleted before the handle is
        // freed.
        delete GetCursorImage(h);
        FreeHandle(reinterpret_cast<uintptr_t>(h));
    }
    shared().byName.clear();
}

CursorImage* imageFrom(const ImageDesc& desc, bool icon, int cx, int cy) {
    Picture p = ParseXpm(desc.xpm);
    if (p.Empty()) return nullptr;
    // A side that is not given keeps its natural length: 16 by 0 on a 32 by 32 picture gives 16 by
    // 32.
    if (cx > 0 || cy > 0) p = Scale(p, cx > 0 ? cx : p.width, cy > 0 ? cy : p.height);
    auto* img = new CursorImage();
    img->width = p.width;
    img->height = p.height;
    img->argb = p.argb;
    img->icon = icon;
    img->shared = true;
    // The registration's hot spot, or the one the XPM header gives.
    img->hotX = desc.hotX;
    img->hotY = desc.hotY;
    // A registered hot spot of (0, 0) counts as not given; a negative p.hotX leaves it at (0, 0).
    if (desc.hotX == 0 && desc.hotY == 0 && p.hotX >= 0) {
        img->hotX = p.hotX;
        img->hotY = p.hotY;
    }
    return img;
}

// A resource cursor or icon; the same handle for every load of a name.
HCURSOR sharedCursor(LPCSTR name, bool icon) {
    Name n = FromArg(name);
    auto key = std::make_pair(std::make_pair(n.id, n.text), icon);
    auto& map = shared().byName;
    // A remembered handle counts only while it still has an image; otherwise the picture is built
    // anew and replaces the entry.
    if (auto it = map.find(key); it != map.end() && GetCursorImage(it->second)) return it->second;
    const ImageDesc* desc = icon ? FindIcon(n) : FindCursor(n);
    if (!desc) return nullptr;
    CursorImage* img = imageFrom(*desc, icon, 0, 0);
    if (!img) return nullptr;
    // Registered for each new picture; freeShared empties the map, so a further run finds nothing
    // to free.
    runtime::AtShutdown(freeShared);
    HCURSOR h = MakeCursor(img);
    map[key] = h;
    return h;
}

HANDLE loadCursorImage(LPCSTR name, bool icon, int cx, int cy, UINT flags) {
    if (flags & LR_LOADFROMFILE) return nullptr;  // no .CUR or .ICO files here
    bool natural = (cx == 0 && cy == 0) || (flags & LR_DEFAULTSIZE);
    // LR_SHARED ignores the requested size, since the shared map has no size in its key.
    if (natural || (flags & LR_SHARED)) {
        if (IS_INTRESOURCE(name)) {
            int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
            // Ids from 32512 up go to the loaders without an instance and are not looked up among
            // the registered resources here.
            if (id >= 32512) return icon ? LoadIconA(nullptr, name) : LoadCursorA(nullptr, name);
        }
        return sharedCursor(name, icon);
    }
    // A size of its own: a picture the caller destroys.
    Name n = FromArg(name);
    const ImageDesc* desc = icon ? FindIcon(n) : FindCursor(n);
    if (!desc) return nullptr;
    CursorImage* img = imageFrom(*desc, icon, cx, cy);
    if (!img) return nullptr;
    // imageFrom marks its images as shared; this one is not in the map, so freeShared will not
    // release it.
    img->shared = false;
    return MakeCursor(img);
}

}  // namespace
}  // namespace plat::res

namespace plat::wm {

HCURSOR LoadResourceCursor(HINSTANCE, LPCSTR name, bool icon) {
    return res::sharedCursor(name, icon);
}

}  // namespace plat::wm

using namespace plat;
using namespace plat::res;

HBITMAP WINAPI LoadBitmapA(HINSTANCE, LPCSTR name) {
    const ImageDesc* desc = FindBitmap(FromArg(name));
    if (!desc) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // Without flags, transparent pixels take the face colour, no greys are mapped and the bitmap
    // is a screen-compatible one.
    return bitmapFrom(ParseXpm(desc->xpm), 0);
}

HANDLE WINAPI LoadImageA(HINSTANCE, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
    switch (type) {
        case IMAGE_BITMAP: {
            if (flags & LR_LOADFROMFILE) {
                // A file needs a real string; an integer id in the pointer could not be read as a
                // path.
                if (!name || IS_INTRESOURCE(name)) return nullptr;
                return bitmapFromFile(name, flags);
            }
            const ImageDesc* desc = FindBitmap(FromArg(name));
            if (!desc) {
                SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
                return nullptr;
            }
            Picture p = ParseXpm(desc->xpm);
            // Scaling comes before bitmapFrom, while the picture still has its alpha; the
            // transparency threshold is applied to the scaled pixels.
            if (cx > 0 || cy > 0) p = Scale(p, cx > 0 ? cx : p.width, cy > 0 ? cy : p.height);
            return bitmapFrom(p, flags);
        }
        case IMAGE_CURSOR: return loadCursorImage(name, false, cx, cy, flags);
        case IMAGE_ICON: return loadCursorImage(name, true, cx, cy, flags);
        default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}
