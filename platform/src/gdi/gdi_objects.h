// GDI objects behind the HPEN, HBRUSH, HFONT, HBITMAP, HRGN and HPALETTE
// handles. Every object lives in the handle table; stock objects are never
// deleted; an object still selected into a DC is deleted when it is
// deselected.
#pragma once

#include <memory>
#include <vector>

#include "core/handles.h"
#include "core/region.h"
#include "core/surface.h"
#include "windows.h"

namespace plat::gdi {

struct GdiObject {
    explicit GdiObject(HandleKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    HandleKind kind;
    uintptr_t handle = 0;
    bool stock = false;
    int selectCount = 0;         // DCs that have it selected
    bool deletePending = false;  // DeleteObject while selected
};

struct Pen : GdiObject {
    Pen() : GdiObject(HandleKind::Pen) {}
    UINT style = PS_SOLID;  // full style word (type, cap, join, style)
    int width = 0;          // logical width; 0 is one pixel
    bool cosmetic = false;  // ExtCreatePen's PS_COSMETIC: one pixel at any mapping
    COLORREF color = 0;
    std::vector<DWORD> userStyle;
    int memoHint = 0;  // the pen memo (canvas.cpp) that answered for it last
};

struct Bitmap;

struct Brush : GdiObject {
    Brush() : GdiObject(HandleKind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    std::shared_ptr<Surface> pattern;  // BS_PATTERN: a copy of the bitmap
    std::vector<uint8_t> patternBits;  // the pixels `pattern` points into
    bool patternMono = false;          // 1-bpp black/white: drawn in text and bk colours
    int sysColorIndex = -1;            // brushes of GetSysColorBrush
};

// The text module keeps its face and size data behind `impl`.
struct FontImpl;
struct Font : GdiObject {
    Font() : GdiObject(HandleKind::Font) {}
    ~Font() override;
    LOGFONTA lf{};
    FontImpl* impl = nullptr;
};

struct Bitmap : GdiObject {
    Bitmap() : GdiObject(HandleKind::Bitmap) {}
    Surface surface;
    std::vector<uint8_t> storage;  // owned pixels (unless dibBits points elsewhere)
    bool dibSection = false;
    BITMAPINFOHEADER dibHeader{};  // for DIB sections
    int selectedDCs = 0;           // a bitmap is selected into at most one DC
    uintptr_t ownerDC = 0;         // the DC it is selected into (0: none)
};

// A 1-bpp surface whose colour table is black and white: blits map it
// through the text and background colours.
bool IsMonochrome(const Surface& s);

struct RegionObject : GdiObject {
    RegionObject() : GdiObject(HandleKind::Region) {}
    Region rgn;
};

struct Palette : GdiObject {
    Palette() : GdiObject(HandleKind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

// Registers ShutdownObjects with the runtime (once).
void EnsureShutdownHook();

// Registers a new object in the handle table and returns its handle.
template <class H, class T>
H Register(T* object) {
    EnsureShutdownHook();
    object->handle = AllocHandle(object->kind, object);
    return reinterpret_cast<H>(object->handle);
}

template <class T>
T* Get(HGDIOBJ h, HandleKind kind) {
    return Lookup<T>(h, kind);
}

inline Pen* GetPen(HGDIOBJ h) {
    return Get<Pen>(h, HandleKind::Pen);
}
inline Brush* GetBrush(HGDIOBJ h) {
    return Get<Brush>(h, HandleKind::Brush);
}
inline Font* GetFont(HGDIOBJ h) {
    return Get<Font>(h, HandleKind::Font);
}
inline Bitmap* GetBitmap(HGDIOBJ h) {
    return Get<Bitmap>(h, HandleKind::Bitmap);
}
inline RegionObject* GetRegion(HGDIOBJ h) {
    return Get<RegionObject>(h, HandleKind::Region);
}
inline Palette* GetPalette(HGDIOBJ h) {
    return Get<Palette>(h, HandleKind::Palette);
}

// Any GDI object (pen, brush, font, bitmap, region, palette) behind a handle;
// inline, as SelectObject asks it of every selection.
inline GdiObject* GetObjectAny(HGDIOBJ h) {
    const handles::Slot* s = handles::SlotOf(reinterpret_cast<uintptr_t>(h));
    if (!s) return nullptr;
    switch (s->kind) {
        case HandleKind::Pen:
        case HandleKind::Brush:
        case HandleKind::Font:
        case HandleKind::Bitmap:
        case HandleKind::Region:
        case HandleKind::Palette: return static_cast<GdiObject*>(s->object);
        default: return nullptr;
    }
}
// Selection references: a DC (or a state saved by SaveDC) holding an object.
// Releasing the last reference of an object whose DeleteObject came meanwhile
// deletes it.
void RetainObject(HGDIOBJ h);
void ReleaseObject(HGDIOBJ h);
// Deletes an object now: frees its handle and its memory (stock ones too).
void DestroyObject(GdiObject* object);
inline void ReleaseObject(GdiObject* o) {  // null: nothing
    if (!o) return;
    if (o->selectCount > 0) --o->selectCount;
    if (o->selectCount == 0 && o->deletePending && !o->stock) DestroyObject(o);
}
// EnsureShutdownHook (above) registers ShutdownObjects with the runtime once.

// Frees every object at exit (leak checks see a clean heap), then the text
// module's faces and caches (plat::text::Shutdown).
void ShutdownObjects();

}  // namespace plat::gdi
