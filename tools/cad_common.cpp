// The view-plane helpers, feedback segment, recording and capture end of the
// dimension, text and CAD tools.
#include "tools/cad_common.h"

#include <cstdlib>

#include "model/bounds.h"
#include "model/projection.h"
#include "model/settings.h"
#include "planview/planview.h"
#include "tools/tools.h"
#include "shared/rounding.h"

namespace cad {

// Each result uses 0, 1 and 2 once, which lets ToModel fill a whole point. Orientation 2 and any
// unlisted value take the default.
Axes AxesOf(uint16_t orientation) {
    switch (orientation) {
        case 1: return Axes{0, 1, 2};
        case 3: return Axes{2, 1, 0};
        default: return Axes{0, 2, 1};
    }
}

// Drops the kept coordinate, so a caller that wants to return to model space must hold on to it.
PlanePoint OnPlane(const Axes& axes, const float point[3]) {
    return PlanePoint{point[axes.u], point[axes.v]};
}

PlanePoint OnPlane(const Axes& axes, float x, float y, float z) {
    const float p[3] = {x, y, z};
    return OnPlane(axes, p);
}

// With the default axes {0, 2, 1}, u 5, v 7 and w -3 give the point (5, -3, 7).
void ToModel(const Axes& axes, float u, float v, float w, float out[3]) {
    out[axes.u] = u;
    out[axes.v] = v;
    out[axes.w] = w;
}

PlanDC::PlanDC() : dc_(gPlanWindow ? GetDC(gPlanWindow) : nullptr) {}

// Releases against the global window handle read again here, so gPlanWindow must stay the same
// while a PlanDC lives.
PlanDC::~PlanDC() {
    if (dc_) ReleaseDC(gPlanWindow, dc_);
}

void DrawPlaneSegment(HDC dc, const Axes& axes, PlanePoint a, PlanePoint b, float w) {
    if (!dc) return;
    float p[3], q[3];
    ToModel(axes, a.u, a.v, w, p);
    ToModel(axes, b.u, b.v, w, q);
    ProjectSegment(&p[0], &p[1], &p[2], &q[0], &q[1], &q[2], gScaledView);
    MoveToEx(dc, RoundToI16(p[0]), RoundToI16(p[1]), nullptr);
    LineTo(dc, RoundToI16(q[0]), RoundToI16(q[1]));
}

// Rounding makes a tiny drag count as no drag: 10.1 and 10.2 both become 10. One differing axis is
// enough to return false.
bool SameAsPress(const float release[3]) {
    for (int i = 0; i < 3; ++i) {
        if (RoundToI16(gAnchorPoint[i]) != RoundToI16(release[i])) return false;
    }
    return true;
}

POINT ToWindow(float x, float y, float z) {
    TransformToView(&x, &y, &z, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                    gViewOriginX, gViewOriginY, gViewOriginZ, 1);
    if (gScaledView) ApplyPerspective(&x, &y, &z, gEyeDistance, 0.0f, 0.0f, 0.0f);
    return POINT{RoundToI16(x), RoundToI16(y)};
}

void InvalidateObjectArea(ObjectRecord* object) {
    if (!object || !gPlanWindow) return;
    float box[4];
    SeedPlanBounds(box);
    GetObjectBoxPlanBounds(object, false, box, false);
    // The box is stored top, left, bottom, right, hence the swapped indices. LPtoDP then reads the
    // RECT as two points, and growing it after the conversion keeps the margin in device pixels.
    RECT r{RoundToI16(box[1]), RoundToI16(box[0]), RoundToI16(box[3]), RoundToI16(box[2])};
    if (PlanDC dc; dc) LPtoDP(dc.get(), reinterpret_cast<POINT*>(&r), 2);
    InflateRect(&r, 5, 5);
    InvalidateRect(gPlanWindow, &r, TRUE);
}

// Null is accepted, so tools can pass a failed construction straight in and leave the undo state
// untouched.
void RecordCadShape(ObjectRecord* object) {
    if (!object) return;
    object->kind = OBJ_CAD_SHAPE;
    gLastCreatedObject = object;
    gUndoAvailable = 1;
    InvalidateObjectArea(object);
}

// The flag is cleared first because ReleaseCapture sends WM_CAPTURECHANGED before it returns.
void EndCapture() {
    gMouseCaptured = 0;
    ReleaseCapture();
}

void AutoScrollStep(HDC dc) {
    if (!gPlanWindow) return;
    const int previous = dc ? SetROP2(dc, R2_COPYPEN) : 0;
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(gPlanWindow, &p);
    if (AutoScrollPlan(gPlanWindow, p.x, p.y)) {
        // The WORD casts keep the low 16 bits, so a cursor left of the window at -3 travels as
        // 0xFFFD and reads back as -3 when taken as signed.
        PostMessageA(gPlanWindow, WM_MOUSEMOVE, 0,
                     MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    }
    if (dc) SetROP2(dc, previous);
}

// Zero points still allocate one float, so ok() reports only failed allocations. Straight shapes
// rely on the zeroed tangents.
PointRows::PointRows(uint32_t n)
    : count(n),
      positions(static_cast<float*>(std::calloc(n ? n * 3 : 1, sizeof(float)))),
      inTangents(static_cast<float*>(std::calloc(n ? n * 3 : 1, sizeof(float)))),
      outTangents(static_cast<float*>(std::calloc(n ? n * 3 : 1, sizeof(float)))) {}

PointRows::~PointRows() {
    std::free(positions);
    std::free(inTangents);
    std::free(outTangents);
}

}  // namespace cad
