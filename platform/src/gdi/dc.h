// Device contexts. A DC draws on a surface: the screen (window DCs and the
// screen DC) or the bitmap selected into a memory DC. Window DCs take their
// origin and visible region from the window manager, refreshed whenever the
// window geometry changed since they last looked.
#pragma once

#include <vector>

#include "core/region.h"
#include "core/screen.h"
#include "core/surface.h"
#include "gdi_objects.h"
#include "windows.h"

namespace plat::gdi {

struct PathPoint {
    double x, y;  // device coordinates (relative to the DC origin)
};
struct PathFigure {
    std::vector<PathPoint> points;
    bool closed = false;
};
struct Path {
    std::vector<PathFigure> figures;
};

// What SaveDC saves and RestoreDC restores.
struct DCState {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;
    HPALETTE palette = nullptr;
    int rop2 = R2_COPYPEN;
    int bkMode = OPAQUE;
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 0);
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    int arcDirection = AD_COUNTERCLOCKWISE;
    int charExtra = 0;
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    SIZE windowExt{1, 1};
    POINT viewportOrg{0, 0};
    SIZE viewportExt{1, 1};
    POINT curPos{0, 0};  // logical
    POINT brushOrg{0, 0};
    bool hasClip = false;
    Region clip;              // device coordinates relative to the DC origin
    bool pathOpen = false;    // between BeginPath and EndPath
    bool pathClosed = false;  // EndPath done, path ready
    Path path;
};

enum class DCType { Window, Screen, Memory, Info };

struct DC {
    uintptr_t handle = 0;
    DCType type = DCType::Memory;
    HWND hwnd = nullptr;      // window DCs
    bool windowArea = false;  // GetWindowDC: whole window, not the client
    bool ownDC = false;       // CS_OWNDC: one persistent DC per window
    bool inUse = false;       // handed out by GetDC/BeginPaint, not released yet
    bool paint = false;       // obtained by BeginPaint: clipped to the update region
    DCState s;
    std::vector<DCState> saved;

    // Resolved device: refreshed by Prepare().
    Surface* surface = nullptr;
    POINT origin{0, 0};  // the DC's device (0,0) on the surface
    Region vis;          // visible pixels, surface coordinates
    uint64_t visSerial = 0;

    // Caches of the layer, not Win32 state.
    bool visValid = false;  // vis, origin and surface are current
    Region clipCache;       // EffectiveClip, surface coordinates
    bool clipCacheValid = false;
    bool clipCacheIsRect = false;  // clipCache is one rectangle (or empty)
    RECT clipCacheBounds{0, 0, 0, 0};
    int stylePos = 0;  // dash position of a styled pen, carried by LineTo
};

// The DC of a handle, nullptr for invalid handles. The last one found is
// kept, as drawing calls come one after another on one DC; FreeDC forgets it.
DC* FindDC(HDC hdc);
inline constinit HDC gLastHDC = nullptr;
inline constinit DC* gLastDC = nullptr;
inline DC* GetDC(HDC hdc) {
    if (hdc == gLastHDC && hdc) return gLastDC;
    return FindDC(hdc);
}

// Window manager side: make, reset and free DCs for windows.
HDC CreateWindowDC(HWND hwnd, bool windowArea, bool ownDC);
HDC CreateScreenDC();
void ResetDCState(DC& dc);  // back to defaults, as a fresh GetDC gives
void FreeDC(HDC hdc);

// Brings the device of a DC up to date: for window DCs asks the window
// manager for the origin and visible region when the window geometry
// changed. Returns false when the DC cannot draw (no surface).
bool Prepare(DC& dc);
// The same, answered without a call for a window DC whose window geometry
// is as it was when it last looked (every drawing call asks).
inline bool PrepareQuick(DC& dc);
// The clip of a DC in surface coordinates: visible region ∩ clip region.
Region EffectiveClip(DC& dc);

// Forgets the cached effective clip (after a change of clip or device).
void ClipChanged(DC& dc);

// Marks a rectangle of the DC's surface as changed (surface coordinates);
// forwards to the screen when the DC draws on it.
inline void Touch(DC& dc, const RECT& surfaceRect) {
    if (dc.surface && dc.surface->isScreen) plat::screen::MarkDirtyQuick(surfaceRect);
}

}  // namespace plat::gdi

namespace plat::wm {

// Implemented by the window manager.
// For a window DC: the surface, the DC origin and the visible region (in
// surface coordinates) of a window's client area (or whole window), with
// WS_CLIPCHILDREN / WS_CLIPSIBLINGS and overlapping top-level windows
// applied, intersected with the window's paint region when `paint`.
bool GetDCVisibility(HWND hwnd, bool windowArea, bool paint, Surface*& surface, POINT& origin,
                     Region& vis);
// Changes whenever any window moves, resizes, shows, hides, is restacked,
// destroyed, or its paint region is set or cleared (the window manager
// counts it up).
inline constinit uint64_t gGeometrySerial = 1;
inline uint64_t GeometrySerial() {
    return gGeometrySerial;
}

}  // namespace plat::wm

namespace plat::gdi {

inline bool PrepareQuick(DC& dc) {
    if (dc.type == DCType::Window && dc.visValid && dc.surface &&
        dc.visSerial == plat::wm::GeometrySerial())
        return true;
    return Prepare(dc);
}

}  // namespace plat::gdi
