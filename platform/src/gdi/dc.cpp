// Device contexts: creation, the device they draw on, their state,
// SaveDC/RestoreDC, SelectObject and the device capabilities.
#include "dc.h"

#include <cctype>
#include <cstring>

#include "core/screen.h"
#include "internal.h"

namespace plat::gdi {
namespace {

// The type is set before ResetDCState because the default objects depend on it.
HDC newDC(DCType type) {
    EnsureShutdownHook();
    auto* dc = new DC();
    dc->type = type;
    dc->handle = AllocHandle(HandleKind::DC, dc);
    ResetDCState(*dc);
    return reinterpret_cast<HDC>(dc->handle);
}

// Only stores the handles and takes no references; the caller must follow with RetainState. Only
// memory DCs get a bitmap.
void defaultObjects(DCState& s, DCType type) {
    s.pen = static_cast<HPEN>(StockObject(BLACK_PEN));
    s.brush = static_cast<HBRUSH>(StockObject(WHITE_BRUSH));
    s.font = static_cast<HFONT>(StockObject(SYSTEM_FONT));
    s.palette = static_cast<HPALETTE>(StockObject(DEFAULT_PALETTE));
    s.bitmap =
        type == DCType::Memory ? reinterpret_cast<HBITMAP>(DefaultBitmap()->handle) : nullptr;
}

// Notes which DC holds the bitmap, 0 for none. Stock bitmaps are left out because several DCs may
// have the same one selected. It acts on the bitmap s names now, so it must run before that handle
// is replaced or cleared.
void setOwner(const DCState& s, uintptr_t owner) {
    if (Bitmap* b = GetBitmap(s.bitmap)) {
        if (!b->stock) b->ownerDC = owner;
    }
}

}  // namespace

// A successful lookup is remembered as the last handle and DC; a failed one leaves the earlier
// pair in place.
DC* FindDC(HDC hdc) {
    DC* dc = Lookup<DC>(hdc, HandleKind::DC);
    if (dc) {
        gLastHDC = hdc;
        gLastDC = dc;
    }
    return dc;
}

// Each DCState, current or saved, holds its own reference to its five objects, paired with one
// ReleaseState.
void RetainState(const DCState& s) {
    RetainObject(s.pen);
    RetainObject(s.brush);
    RetainObject(s.font);
    RetainObject(s.bitmap);
    RetainObject(s.palette);
}

void ReleaseState(DCState& s) {
    ReleaseObject(s.pen);
    ReleaseObject(s.brush);
    ReleaseObject(s.font);
    ReleaseObject(s.bitmap);
    ReleaseObject(s.palette);
    // Cleared so that releasing the same state again does not drop references twice.
    s.pen = nullptr;
    s.brush = nullptr;
    s.font = nullptr;
    s.bitmap = nullptr;
    s.palette = nullptr;
}

// The new DC has no valid visible region yet, so its first Prepare asks the window manager for
// one.
HDC CreateWindowDC(HWND hwnd, bool windowArea, bool ownDC) {
    HDC h = newDC(DCType::Window);
    DC* dc = GetDC(h);
    dc->hwnd = hwnd;
    dc->windowArea = windowArea;
    dc->ownDC = ownDC;
    return h;
}

HDC CreateScreenDC() {
    return newDC(DCType::Screen);
}

// Returns the DC to its defaults and drops every saved level. The bitmap's owner is cleared first,
// as ReleaseState wipes the handle that setOwner needs.
void ResetDCState(DC& dc) {
    setOwner(dc.s, 0);
    ReleaseState(dc.s);
    for (DCState& st : dc.saved) ReleaseState(st);
    dc.saved.clear();
    dc.s = DCState{};
    defaultObjects(dc.s, dc.type);
    // Balances the handles just stored, which defaultObjects did not count.
    RetainState(dc.s);
    dc.stylePos = 0;
    // Forces the next Prepare to find the surface and visible region again.
    dc.visValid = false;
    ClipChanged(dc);
}

void FreeDC(HDC hdc) {
    DC* dc = GetDC(hdc);
    if (!dc) return;
    setOwner(dc->s, 0);
    ReleaseState(dc->s);
    for (DCState& st : dc->saved) ReleaseState(st);
    // The remembered pair must not outlive the DC, or a later use of it would reach deleted
    // memory.
    if (gLastDC == dc) {
        gLastHDC = nullptr;
        gLastDC = nullptr;
    }
    // The handle is given up before the object is deleted, so it never refers to freed memory.
    FreeHandle(dc->handle);
    delete dc;
}

Bitmap* SelectedBitmap(const DC& dc) {
    if (dc.type != DCType::Memory) return nullptr;
    return GetBitmap(dc.s.bitmap);
}

// Must be called whenever the DC's clip, origin or visible region changes; RebuildClip then makes
// the cached clip anew.
void ClipChanged(DC& dc) {
    dc.clipCacheValid = false;
    dc.clipCache.Clear();
}

// Sets up a DC that covers a whole surface from its top left corner. Without a valid surface it
// marks the DC unusable and returns false.
static bool setVis(DC& dc, Surface* surface, int w, int h) {
    if (!surface || !surface->Valid()) {
        dc.surface = nullptr;
        dc.visValid = false;
        return false;
    }
    // The region is rebuilt only if something differs, which keeps the cached clip between calls.
    // If a screen grows from 800 to 1024 wide, the stored right edge 800 no longer matches and the
    // region is replaced.
    if (!dc.visValid || dc.surface != surface || dc.vis.Bounds().right != w ||
        dc.vis.Bounds().bottom != h || dc.origin.x != 0 || dc.origin.y != 0) {
        dc.surface = surface;
        dc.origin = POINT{0, 0};
        dc.vis = Region(0, 0, w, h);
        dc.visValid = true;
        ClipChanged(dc);
    }
    return true;
}

// Finds the surface, origin and visible region for the DC's type. It must succeed before these or
// the clip are used; false means there is nothing to draw on.
bool Prepare(DC& dc) {
    switch (dc.type) {
        case DCType::Memory: {
            Bitmap* b = SelectedBitmap(dc);
            if (!b) return setVis(dc, nullptr, 0, 0);
            return setVis(dc, &b->surface, b->surface.width, b->surface.height);
        }
        case DCType::Screen: {
            Surface& s = plat::screen::Get();
            return setVis(dc, &s, s.width, s.height);
        }
        case DCType::Window: {
            // Read before the query and stored with its result. Should the geometry change in
            // between, the older serial makes the next call ask again.
            uint64_t serial = plat::wm::GeometrySerial();
            // With unchanged window geometry the last answer still holds, so the window manager is
            // not asked.
            if (dc.visValid && serial == dc.visSerial && dc.surface) return true;
            Surface* surface = nullptr;
            POINT origin{0, 0};
            Region vis;
            if (!plat::wm::GetDCVisibility(dc.hwnd, dc.windowArea, dc.paint, surface, origin,
                                           vis) ||
                !surface || !surface->Valid()) {
                // Leaving visValid false makes the next call try again.
                dc.surface = nullptr;
                dc.visValid = false;
                return false;
            }
            dc.surface = surface;
            dc.origin = origin;
            dc.vis = std::move(vis);
            dc.visSerial = serial;
            dc.visValid = true;
            ClipChanged(dc);
            return true;
        }
        default: dc.surface = nullptr; return false;
    }
}

// Caches the clip in surface coordinates. The caller must have run Prepare, since the origin and
// visible region are read from the DC.
const Region& RebuildClip(DC& dc) {
    if (dc.s.hasClip) {
        // The application's clip is relative to the DC, so a copy is moved: an edge at x = 10 with
        // origin 100 lands at 110. The stored clip keeps its own coordinates and follows the
        // window when it moves.
        Region c = dc.s.clip;
        c.Offset(dc.origin.x, dc.origin.y);
        dc.clipCache = c.Intersect(dc.vis);
    } else {
        dc.clipCache = dc.vis;
    }
    dc.clipCacheValid = true;
    // Only a single rectangle counts. An empty region is not SIMPLEREGION, so it takes the general
    // path, where nothing is visible.
    dc.clipCacheIsRect = dc.clipCache.Complexity() == SIMPLEREGION;
    dc.clipCacheBounds = dc.clipCache.Bounds();
    return dc.clipCache;
}

// Returns a copy, which stays valid when the DC's cache is rebuilt; it is empty if the DC has no
// surface.
Region EffectiveClip(DC& dc) {
    if (!Prepare(dc)) return Region();
    return ClipRef(dc);
}

HGDIOBJ SelectInto(DC& dc, HGDIOBJ object) {
    GdiObject* o = GetObjectAny(object);
    if (!o) return nullptr;
    return SelectInto(dc, object, *o);
}

// Puts the object in the slot for its kind and returns the handle it replaces, or null if the kind
// or the DC does not allow it. Palettes and regions have no slot here; SelectPalette and
// SelectObject handle them.
HGDIOBJ SelectInto(DC& dc, HGDIOBJ object, GdiObject& obj) {
    GdiObject* o = &obj;
    HGDIOBJ* slot = nullptr;
    switch (o->kind) {
        case HandleKind::Pen: slot = reinterpret_cast<HGDIOBJ*>(&dc.s.pen); break;
        case HandleKind::Brush: slot = reinterpret_cast<HGDIOBJ*>(&dc.s.brush); break;
        case HandleKind::Font: slot = reinterpret_cast<HGDIOBJ*>(&dc.s.font); break;
        case HandleKind::Bitmap: {
            if (dc.type != DCType::Memory) return nullptr;
            auto* b = static_cast<Bitmap*>(o);
            // A bitmap may be selected into one DC at a time. The recorded owner is checked
            // against that DC's current bitmap, so a record left by a deleted DC, or one that has
            // moved on, does not block the selection.
            if (!b->stock && b->ownerDC && b->ownerDC != dc.handle) {
                DC* other = Lookup<DC>(b->ownerDC, HandleKind::DC);
                if (other && other->s.bitmap == object) return nullptr;
            }
            slot = reinterpret_cast<HGDIOBJ*>(&dc.s.bitmap);
            break;
        }
        default: return nullptr;
    }
    HGDIOBJ old = *slot;
    // Selecting the same object again changes no counts and keeps the cached clip.
    if (old == object) return old;
    // Looked up while the old handle is still in the slot, for the release at the end.
    GdiObject* previous = GetObjectAny(old);
    ++o->selectCount;
    if (o->kind == HandleKind::Bitmap) {
        // The order matters, as setOwner acts on whatever bitmap the state names: the old one is
        // freed, the slot changes, then the new one is claimed.
        setOwner(dc.s, 0);
        *slot = object;
        setOwner(dc.s, dc.handle);
        // Another bitmap means another surface and perhaps another size, so Prepare has to run in
        // full.
        dc.visValid = false;
        ClipChanged(dc);
    } else {
        *slot = object;
    }
    // The previous object may be deleted now; its handle is still what we return.
    ReleaseObject(previous);
    return old;
}

}  // namespace plat::gdi

using namespace plat::gdi;
using plat::HandleKind;

// ---- Creation --------------------------------------------------------------

HDC WINAPI CreateCompatibleDC(HDC hdc) {
    // The given DC is only checked, not copied; null is accepted. The new DC starts with the
    // default bitmap.
    if (hdc && !GetDC(hdc)) return nullptr;
    return newDC(DCType::Memory);
}

HDC WINAPI CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR, const void*) {
    auto isDisplay = [](LPCSTR s) {
        if (!s) return false;
        const char* d = "DISPLAY";
        for (; *s && *d; ++s, ++d)
            if (std::toupper(static_cast<unsigned char>(*s)) != *d) return false;
        // Both strings must end together: "display" matches, while "DISP" and "DISPLAY1" do not.
        return *s == 0 && *d == 0;
    };
    // The device name counts only when no driver is given.
    if (isDisplay(driver) || (!driver && isDisplay(device))) return CreateScreenDC();
    return nullptr;
}

BOOL WINAPI DeleteDC(HDC hdc) {
    DC* dc = GetDC(hdc);
    // Window DCs are refused here.
    if (!dc || dc->type == DCType::Window) return FALSE;
    FreeDC(hdc);
    return TRUE;
}

// ---- SaveDC / RestoreDC ----------------------------------------------------

int WINAPI SaveDC(HDC hdc) {
    DC* dc = GetDC(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->s);
    // The saved copy shares the handles of the current state, so it takes references of its own.
    // Without them, selecting other objects could let the saved ones go.
    RetainState(dc->s);
    // The returned depth is the level RestoreDC accepts: the first save gives 1.
    return static_cast<int>(dc->saved.size());
}

BOOL WINAPI RestoreDC(HDC hdc, int saved) {
    DC* dc = GetDC(hdc);
    if (!dc) return FALSE;
    int n = static_cast<int>(dc->saved.size());
    // Negative values count back from the latest save. With three levels, -1 gives 3 and -3 gives
    // 1; -4 gives 0 and is refused below.
    int index = saved < 0 ? n + saved + 1 : saved;  // 1-based
    if (saved == 0 || index < 1 || index > n) return FALSE;
    // Drop the states above the one restored.
    while (static_cast<int>(dc->saved.size()) > index) {
        ReleaseState(dc->saved.back());
        dc->saved.pop_back();
    }
    DCState restored = std::move(dc->saved.back());
    dc->saved.pop_back();
    // Kept apart because ReleaseState clears the handle, while the comparison below still needs
    // it.
    HGDIOBJ oldBitmap = dc->s.bitmap;
    // Must come before ReleaseState, for setOwner finds the bitmap through the state.
    if (oldBitmap != restored.bitmap) setOwner(dc->s, 0);
    ReleaseState(dc->s);
    // The references SaveDC took move over with the state, so no RetainState follows.
    dc->s = std::move(restored);
    if (oldBitmap != dc->s.bitmap) {
        setOwner(dc->s, dc->handle);
        dc->visValid = false;
    }
    // The clip is part of the saved state, so the cache is dropped even if the bitmap stayed the
    // same.
    ClipChanged(*dc);
    return TRUE;
}

// ---- Objects ---------------------------------------------------------------

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ object) {
    DC* dc = GetDC(hdc);
    if (!dc) return nullptr;
    GdiObject* o = GetObjectAny(object);
    if (!o) return nullptr;
    // Selecting a region sets the clip and returns SelectClipRgn's result code in place of a
    // handle.
    if (o->kind == HandleKind::Region) {
        int r = SelectClipRgn(hdc, static_cast<HRGN>(object));
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(r));
    }
    return SelectInto(*dc, object, *o);
}

// The third argument is ignored. The new palette gains its reference before the old one loses its
// own.
HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE palette, BOOL) {
    DC* dc = GetDC(hdc);
    if (!dc || !GetPalette(palette)) return nullptr;
    HPALETTE old = dc->s.palette;
    if (old == palette) return old;
    RetainObject(palette);
    dc->s.palette = palette;
    ReleaseObject(old);
    return old;
}

UINT WINAPI RealizePalette(HDC hdc) {
    // A valid DC reports 0 changed entries, as no palette work is done here.
    return GetDC(hdc) ? 0 : GDI_ERROR;
}

// ---- Simple state ----------------------------------------------------------

#define DC_OR(fail)      \
    DC* dc = GetDC(hdc); \
    if (!dc) return fail;

int WINAPI SetROP2(HDC hdc, int mode) {
    DC_OR(0);
    // The modes run from 1 to 16, so 0 is free to signal failure.
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    int old = dc->s.rop2;
    dc->s.rop2 = mode;
    return old;
}
int WINAPI GetROP2(HDC hdc) {
    DC_OR(0);
    return dc->s.rop2;
}
int WINAPI SetBkMode(HDC hdc, int mode) {
    DC_OR(0);
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    int old = dc->s.bkMode;
    dc->s.bkMode = mode;
    return old;
}
int WINAPI GetBkMode(HDC hdc) {
    DC_OR(0);
    return dc->s.bkMode;
}
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    // Failure needs CLR_INVALID because 0 is a real colour, black.
    DC_OR(CLR_INVALID);
    COLORREF old = dc->s.bkColor;
    // Stored as given; palette indexes are resolved when an ink or pen is made.
    dc->s.bkColor = color;
    return old;
}
COLORREF WINAPI GetBkColor(HDC hdc) {
    DC_OR(CLR_INVALID);
    return dc->s.bkColor;
}
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    DC_OR(CLR_INVALID);
    COLORREF old = dc->s.textColor;
    dc->s.textColor = color;
    return old;
}
COLORREF WINAPI GetTextColor(HDC hdc) {
    DC_OR(CLR_INVALID);
    return dc->s.textColor;
}
int WINAPI SetPolyFillMode(HDC hdc, int mode) {
    DC_OR(0);
    if (mode != ALTERNATE && mode != WINDING) return 0;
    int old = dc->s.polyFillMode;
    dc->s.polyFillMode = mode;
    return old;
}
int WINAPI GetPolyFillMode(HDC hdc) {
    DC_OR(0);
    return dc->s.polyFillMode;
}
int WINAPI SetStretchBltMode(HDC hdc, int mode) {
    DC_OR(0);
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    int old = dc->s.stretchMode;
    dc->s.stretchMode = mode;
    return old;
}
int WINAPI GetStretchBltMode(HDC hdc) {
    DC_OR(0);
    return dc->s.stretchMode;
}
UINT WINAPI SetTextAlign(HDC hdc, UINT align) {
    // 0 is a valid alignment, so failure is told apart by GDI_ERROR.
    DC_OR(GDI_ERROR);
    UINT old = dc->s.textAlign;
    dc->s.textAlign = align;
    return old;
}
UINT WINAPI GetTextAlign(HDC hdc) {
    DC_OR(GDI_ERROR);
    return dc->s.textAlign;
}
int WINAPI SetArcDirection(HDC hdc, int direction) {
    DC_OR(0);
    if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE) return 0;
    int old = dc->s.arcDirection;
    dc->s.arcDirection = direction;
    return old;
}
int WINAPI GetArcDirection(HDC hdc) {
    DC_OR(0);
    return dc->s.arcDirection;
}
BOOL WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    DC_OR(FALSE);
    // The previous origin is written only if the caller asks for it.
    if (old) *old = dc->s.brushOrg;
    dc->s.brushOrg = POINT{x, y};
    return TRUE;
}
COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF color) {
    DC_OR(CLR_INVALID);
    return ResolveColor(*dc, color);
}

// ---- Device capabilities ---------------------------------------------------

int WINAPI GetDeviceCaps(HDC hdc, int index) {
    // The DC only has to be valid. The answers describe the screen, so a memory DC holding a
    // one-bit bitmap also reports 32 bits per pixel.
    DC_OR(0);
    int w = plat::screen::Width(), h = plat::screen::Height();
    switch (index) {
        case DRIVERVERSION: return 0x400;
        case TECHNOLOGY: return DT_RASDISPLAY;
        // Millimetres at 96 dots per inch: w * 25.4 / 96 in whole numbers, with 480 added to
        // round. 1920 pixels give 488160 / 960 = 508.
        case HORZSIZE: return (w * 254 + 480) / 960;
        case VERTSIZE: return (h * 254 + 480) / 960;
        case HORZRES: return w;
        case VERTRES: return h;
        case BITSPIXEL: return 32;
        case PLANES: return 1;
        case NUMBRUSHES:
        case NUMPENS:
        case NUMCOLORS: return -1;
        case NUMFONTS: return 0;
        case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP | RC_DIBTODEV;
        case LOGPIXELSX:
        case LOGPIXELSY: return 96;
        case SIZEPALETTE:
        case NUMRESERVED: return 0;
        case COLORRES: return 24;
        default: return 0;
    }
}
