// Plan painting: the background, the lot with its grid (lines or dots) or,
// with the grid off, the lot boundary with its surroundings shaded, the
// design, the walk-through viewpoint marker and the selection handles.
#include <algorithm>
#include <cmath>

#include "frame_shared/drawing.h"
#include "frame_shared/frame_state.h"
#include "frame_shared/status_bar.h"
#include "model/document.h"
#include "model/projection.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "planview/planview_internal.h"
#include "view3d/view3d.h"
#include "shared/rounding.h"

namespace {

constexpr COLORREF kGridGrey = RGB(0xC0, 0xC0, 0xC0);
// More grid lines or dots along one axis than 16-bit logical coordinates
// can tell apart are never drawn.
constexpr long kMaxSteps = 65536;

// How many of from, from + step, ... lie below to (or at it when inclusive).
long StepCount(float from, float to, float step, bool inclusive) {
    if (!(step > 0.0f) || !std::isfinite(from) || !std::isfinite(to)) return 0;
    double n = std::floor((double(to) - from) / step);
    if (n < 0) return 0;
    long count = static_cast<long>(std::min(n, double(kMaxSteps))) + 1;
    // The last value at exactly `to` counts only when inclusive.
    if (!inclusive && from + (count - 1) * double(step) >= to) --count;
    return std::min(count, kMaxSteps);
}

// A grid step of fewer than one device unit, or not a number, draws no grid.
bool DrawableStep(float step) {
    float zoomed = ZoomFloat(step);
    return std::isfinite(zoomed) && zoomed >= 1.0f;
}

RECT ClipRect(HDC dc) {
    RECT r{};
    if (gMetafileMode || !gPlanWindow) return r;
    return PlanClientLogical(gPlanWindow, dc);
}

// One model segment projected and drawn; its ends in logical units out.
// False when the whole segment lies beyond the near plane (nothing drawn).
bool Segment(HDC dc, float x0, float y0, float z0, float x1, float y1, float z1, POINT* a, POINT* b,
             int dx = 0, int dy = 0) {
    gSegmentClipped = gSegmentCulled = 0;
    ProjectSegment(&x0, &y0, &z0, &x1, &y1, &z1, gScaledView);
    const bool beyond = gSegmentClipped && gSegmentCulled;
    gSegmentClipped = gSegmentCulled = 0;
    if (beyond) return false;
    POINT p{RoundToI16(x0) + dx, RoundToI16(y0) + dy};
    POINT q{RoundToI16(x1) + dx, RoundToI16(y1) + dy};
    MoveToEx(dc, p.x, p.y, nullptr);
    LineTo(dc, q.x, q.y);
    if (a) *a = p;
    if (b) *b = q;
    return true;
}

void FillIfAny(HDC dc, RECT r, HBRUSH brush) {
    if (gMetafileMode || IsRectEmpty(&r)) return;
    FillRect(dc, &r, brush);
}

// The four lot edges with the pen selected, each followed by a fill of the
// clip rectangle beyond it, margin m away from the lot. An edge behind the
// viewer of an elevation view has nothing beyond it to fill.
void LotEdges(HDC dc, const float lot[4], const RECT& clip, HBRUSH brush, int m) {
    const float top = lot[0], left = lot[1], bottom = lot[2], right = lot[3];
    POINT a, b;
    if (Segment(dc, left, 0, top, right, 0, top, &a, &b))
        FillIfAny(dc, {a.x - m, clip.top, b.x + m + 1, a.y - m}, brush);
    if (Segment(dc, left, 0, bottom, right, 0, bottom, &a, &b))
        FillIfAny(dc, {a.x - m, a.y + m + 1, b.x + m + 1, clip.bottom}, brush);
    if (Segment(dc, left, 0, top, left, 0, bottom, &a, &b))
        FillIfAny(dc, {clip.left, clip.top, a.x - m, clip.bottom}, brush);
    if (Segment(dc, right, 0, top, right, 0, bottom, &a, &b))
        FillIfAny(dc, {a.x + m + 1, clip.top, clip.right, clip.bottom}, brush);
}

// The grid lines at elevation e, shifted by (dx, dy) pixels.
void GridLines(HDC dc, float gx, float gy, float ox, float oy, const float lot[4], float e, int dx,
               int dy) {
    const float top = lot[0], left = lot[1], bottom = lot[2], right = lot[3];
    for (long k = 0, n = StepCount(top + oy, bottom, gy, false); k < n; ++k) {
        float d = float(top + oy + k * double(gy));
        Segment(dc, left, e, d, right, e, d, nullptr, nullptr, 0, dy);
    }
    if (std::fabs(oy) > 0.5f) {
        Segment(dc, left, e, top, right, e, top, nullptr, nullptr, 0, dy);
        Segment(dc, left, e, bottom, right, e, bottom, nullptr, nullptr, 0, dy);
    }
    for (long k = 0, n = StepCount(left + ox, right, gx, false); k < n; ++k) {
        float x = float(left + ox + k * double(gx));
        Segment(dc, x, e, top, x, e, bottom, nullptr, nullptr, dx, 0);
    }
    if (std::fabs(ox) > 0.5f) {
        Segment(dc, left, e, top, left, e, bottom, nullptr, nullptr, dx, 0);
        Segment(dc, right, e, top, right, e, bottom, nullptr, nullptr, dx, 0);
    }
}

// The index range [first, last] of the points p0 + k * step whose rounded
// position may lie in [low, high) on one axis; false when none can.
bool AxisRange(float p0, float step, float low, float high, long count, long* first, long* last) {
    if (std::fabs(step) < 1e-6f) {
        if (p0 < low - 1 || p0 > high + 1) return false;
        return true;
    }
    double a = (low - 1 - p0) / step, b = (high + 1 - p0) / step;
    if (a > b) std::swap(a, b);
    long f = static_cast<long>(std::max(0.0, std::floor(a)));
    long l = static_cast<long>(std::min(double(count - 1), std::ceil(b)));
    *first = std::max(*first, f);
    *last = std::min(*last, l);
    return *first <= *last;
}

// One row of dots at depth d: every dot of the row whose rounded view point
// lies in the clip rectangle. Only the dots that may be visible are
// transformed (the projection is affine along a row unless the view is
// scaled).
void DotRow(HDC dc, float left, float ox, float gx, float right, float d, const RECT& clip) {
    long count = StepCount(left + ox, right, gx, true);
    if (count <= 0) return;
    long first = 0, last = count - 1;
    if (!gScaledView) {
        float x0, y0, x1, y1;
        ProjectPoint(left + ox, 0, d, &x0, &y0);
        ProjectPoint(left + ox + gx, 0, d, &x1, &y1);
        if (!AxisRange(x0, x1 - x0, float(clip.left), float(clip.right), count, &first, &last) ||
            !AxisRange(y0, y1 - y0, float(clip.top), float(clip.bottom), count, &first, &last))
            return;
    }
    for (long k = first; k <= last; ++k) {
        float x = float(left + ox + k * double(gx)), vx, vy;
        ProjectPoint(x, 0, d, &vx, &vy);
        POINT p{RoundToI16(vx), RoundToI16(vy)};
        if (!PtInRect(&clip, p)) continue;
        MoveToEx(dc, p.x, p.y, nullptr);
        LineTo(dc, p.x + 1, p.y);
    }
}

}  // namespace

void GetGridPlacement(const DesignSettings* s, float gx, float gy, float lot[4], float guide[3],
                      float* ox, float* oy) {
    GetLotRect(s, lot);
    guide[0] = GetSettingF32(s, DS_X_GUIDE);
    guide[1] = GetSettingF32(s, DS_ELEVATION_GUIDE);
    guide[2] = GetSettingF32(s, DS_DEPTH_GUIDE);
    float whole = 0.0f;
    *ox = std::modf((lot[3] - lot[1]) / gx / 2.0f, &whole) * gx;
    *oy = std::modf((lot[2] - lot[0]) / gy / 2.0f, &whole) * gy;
}

void DrawPlanView(const RECT* rect, uint32_t flags) {
    DocumentRecord* doc = gCurrentDocument;
    if (!gPlanWindow || !doc || !doc->settings) return;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    RECT r = rect ? *rect : PlanClientLogical(gPlanWindow, dc);
    DrawPlanContents(dc, &r, flags);
    gPlanMemoryDC = nullptr;
    DrawAllSelections(doc->firstLayer, &r);
    ReleaseDC(gPlanWindow, dc);
}

void DrawPlanContents(HDC dc, const RECT* rect, uint32_t flags) {
    DocumentRecord* doc = gCurrentDocument;
    DesignSettings* s = doc ? doc->settings : nullptr;
    if (!dc || !s) return;
    SetupViewTransform(gViewTiltAngle, gViewTurnAngle, &gCosViewTilt, &gSinViewTilt, &gCosViewTurn,
                       &gSinViewTurn, gScaledView);
    if (flags != DRAW_NO_BACKGROUND) FillPlanBackground(gPlanWindow, dc, rect, 0);
    float gx = UnitsToPoints(GetGridSpacingH(s), s, 0);
    float gy = UnitsToPoints(GetGridSpacingV(s), s, 0);
    float lot[4], guide[3], ox, oy;
    GetGridPlacement(s, gx, gy, lot, guide, &ox, &oy);
    if (!GetSettingU8(s, DS_GRID_VISIBLE)) {
        DrawLotBoundary(dc, gx, gy, ox, oy, lot, 1, guide);
    } else if (GetSettingU8(s, DS_ELEVATION_GUIDE_ON)) {
        if (GetSettingU16(s, DS_GRID_STYLE) == 1)
            DrawGridLines(dc, gx, gy, ox, oy, lot, 1, guide);
        else
            DrawGridDots(dc, gx, gy, ox, oy, lot, 1, guide);
    }
    if (doc->firstLayer) DrawDesign(dc, doc->firstLayer, rect, flags, nullptr);
    DrawViewpointMarker(dc);
    if (gRenderWindow) RedrawWindow(gRenderWindow, nullptr, nullptr, RDW_INVALIDATE);
}

void DrawGridLines(HDC dc, float gx, float gy, float ox, float oy, const float lot[4],
                   uint8_t colour, const float guide[3]) {
    if (!dc || !lot || !guide) return;
    DesignSettings* s = CurrentSettings();
    RECT clip = ClipRect(dc);
    COLORREF companionColour =
        colour ? ColorRefOf(GetSettingRGB(s, DS_BACKGROUND_COLOR)) : RGB(255, 255, 255);
    HPEN grid = CreatePen(PS_SOLID, 1, colour ? kGridGrey : RGB(0, 0, 0));
    HPEN companion = CreatePen(PS_SOLID, 1, companionColour);
    if (!grid || !companion) {
        if (grid) DeleteObject(grid);
        if (companion) DeleteObject(companion);
        return;
    }
    HGDIOBJ previous = SelectObject(dc, GetStockObject(BLACK_PEN));
    LotEdges(dc, lot, clip, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)), 0);
    if (DrawableStep(gx) && DrawableStep(gy)) {
        SelectObject(dc, grid);
        GridLines(dc, gx, gy, ox, oy, lot, guide[1], 0, 0);
        SelectObject(dc, companion);
        GridLines(dc, gx, gy, ox, oy, lot, guide[1], 1, 1);
    }
    SelectObject(dc, previous);
    DeleteObject(grid);
    DeleteObject(companion);
}

void DrawGridDots(HDC dc, float gx, float gy, float ox, float oy, const float lot[4],
                  uint8_t colour, const float guide[3]) {
    if (!dc || !lot || !guide) return;
    RECT clip = ClipRect(dc);
    HPEN pen = CreatePen(PS_SOLID, 1, colour ? kGridGrey : RGB(0, 0, 0));
    if (!pen) return;
    HGDIOBJ previous = SelectObject(dc, pen);
    LotEdges(dc, lot, clip, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)), 0);
    if (DrawableStep(gx) && DrawableStep(gy)) {
        for (long k = 0, n = StepCount(lot[0] + oy, lot[2], gy, true); k < n; ++k)
            DotRow(dc, lot[1], ox, gx, lot[3], float(lot[0] + oy + k * double(gy)), clip);
    }
    SelectObject(dc, previous);
    DeleteObject(pen);
}

void DrawLotBoundary(HDC dc, float, float, float, float, const float lot[4], uint8_t,
                     const float*) {
    DesignSettings* s = CurrentSettings();
    if (!dc || !lot) return;
    RECT clip = ClipRect(dc);
    int m = ZoomInt(150);
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    HPEN pen = CreatePen(PS_SOLID, 1, ColorRefOf(GetSettingRGB(s, DS_FOREGROUND_COLOR)));
    if (brush && pen) {
        HGDIOBJ previous = SelectObject(dc, pen);
        LotEdges(dc, lot, clip, brush, m);
        SelectObject(dc, previous);
    }
    if (pen) DeleteObject(pen);
    if (brush) DeleteObject(brush);
}

void DrawViewpointMarker(HDC dc) {
    DesignSettings* s = CurrentSettings();
    if (!dc || !s) return;
    int rop = SetROP2(dc, R2_NOT);
    HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    const ViewpointMarker marker = GetViewpointMarker(s);
    Polygon(dc, marker.tip, 3);
    const int cx = marker.centre.x, cy = marker.centre.y;
    Ellipse(dc, cx - 5, cy - 5, cx + 5, cy + 5);
    SelectObject(dc, brush);
    SelectObject(dc, pen);
    SetROP2(dc, rop);
}
