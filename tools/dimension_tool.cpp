// The Dimension tool: a drag measures two points; after the release the
// dimension line follows the mouse parallel to the measured segment until a
// left click places the dimension on the current view layer.
#include "frame_shared/drawing.h"
#include "model/constructors.h"
#include "model/objects.h"
#include "model/settings.h"
#include "model/transforms.h"
#include "model/units.h"
#include "planview/planview.h"
#include "tools/cad_common.h"
#include "tools/tools.h"
#include "shared/rounding.h"

namespace {

// The measured segment from the drag must be longer than this (plan points).
constexpr float kShortestDimension = 6.0f;

void DrawFeedback(POINT p0, POINT p1, POINT o) {
    DrawDimensionFeedback(p0.x, p0.y, p1.x, p1.y, o.x, o.y, o.x, o.y);
}

// Follows the cursor with the dimension line until a left press; the offset
// model point where it was placed comes back (the release point when the
// mouse did not move).
void TrackDimensionOffset(POINT p0, POINT p1, float offset[3]) {
    POINT o = p1, cursor = p1;
    DrawFeedback(p0, p1, o);
    cad::PlanDC dc;
    for (;;) {
        MSG msg{};
        if (CheckForClick(&msg)) {
            if (msg.message != WM_LBUTTONDOWN) continue;
            DrawFeedback(p0, p1, o);
            return;
        }
        POINT now{};
        GetPlanCursorPos(&now);
        if (now.x == cursor.x && now.y == cursor.y && !ShiftKeyChanged()) continue;
        MouseToModelPoint(now.x, now.y, &offset[0], &offset[1], &offset[2], 0, nullptr, 1);
        const POINT next = cad::ToWindow(offset[0], offset[1], offset[2]);
        DrawFeedback(p0, p1, o);
        NotifyDragPoints(gReleasePoint[0], offset[0], gReleasePoint[1], offset[1], 128);
        cad::AutoScrollStep(dc.get());
        UpdateShiftState();
        DrawFeedback(p0, p1, next);
        cursor = now;
        o = next;
    }
}

// The dimension of the press and release points with the line through the
// offset point, on the current view layer, drawn at once with its label.
void PlaceDimension(const DesignSettings* s) {
    const POINT p0 = cad::ToWindow(gAnchorPoint[0], gAnchorPoint[1], gAnchorPoint[2]);
    const POINT p1 = cad::ToWindow(gReleasePoint[0], gReleasePoint[1], gReleasePoint[2]);
    float offset[3] = {gReleasePoint[0], gReleasePoint[1], gReleasePoint[2]};
    TrackDimensionOffset(p0, p1, offset);
    LayerRecord* layer = gCurrentDocument->currentViewLayer;
    if (!layer) return;
    const cad::Axes axes = cad::AxesOf(GetViewOrientation(s));
    const cad::PlanePoint a = cad::OnPlane(axes, gAnchorPoint);
    const cad::PlanePoint b = cad::OnPlane(axes, gReleasePoint);
    const cad::PlanePoint o = cad::OnPlane(axes, offset);
    ObjectRecord* dimension = CreateDimensionObject(a.u, a.v, b.u, b.v, o.u, o.v, layer);
    if (!dimension || !dimension->parent) return;
    // The group of the dimension and its label is made with empty bounds;
    // its handles are drawn around what it holds.
    ObjectRecord* group = dimension->parent;
    RecomputeObjectBounds(group);
    cad::PlanDC dc;
    if (!dc) return;
    RECT client;
    GetClientRect(gPlanWindow, &client);
    DPtoLP(dc.get(), reinterpret_cast<POINT*>(&client), 2);
    DrawObject(dc.get(), group, &client, DRAW_ALL, nullptr);
    DrawObjectHandles(group, &client);
}

}  // namespace

void TrackDimensionTool(float x, float y, float z, uint16_t phase) {
    DesignSettings* s = CurrentSettings();
    if (!s) return;
    const float planLength = GetLineLength(x, z, gAnchorPoint[0], gAnchorPoint[2]);
    ShowLengthReadout(PointsToUnits(planLength, s, 0));
    const POINT p0 = cad::ToWindow(gAnchorPoint[0], gAnchorPoint[1], gAnchorPoint[2]);
    const POINT p1 = cad::ToWindow(x, y, z);
    PlanDrawLine(int16_t(p0.x), int16_t(p0.y), int16_t(p1.x), int16_t(p1.y), 0);
    if (phase != TOOL_PHASE_UP) return;
    const float length = Get3DLineLength(gAnchorPoint[0], gAnchorPoint[1], gAnchorPoint[2],
                                         gReleasePoint[0], gReleasePoint[1], gReleasePoint[2]);
    if (length > kShortestDimension) PlaceDimension(s);
    if (gMouseCaptured) {
        cad::EndCapture();
        ShowLengthReadout(0.0f);
    }
}

void DrawDimensionFeedback(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t ox, int32_t oy,
                           int32_t cx, int32_t cy) {
    float length = 0.0f;
    const float a = GetLineLengthAndAngle(float(x0), float(y0), float(x1), float(y1), &length);
    float qx = 0.0f, qy = 0.0f, rx = 0.0f, ry = 0.0f;
    GetPointFromLengthAndAngle(a + GEOM_HALF_PI, 100.0f, &qx, &qy);
    GetPointFromLengthAndAngle(a - GEOM_HALF_PI, 100.0f, &rx, &ry);
    const float toPlus = GetLineLength(float(x0) + qx, float(y0) + qy, float(ox), float(oy));
    const float toMinus = GetLineLength(float(x0) + rx, float(y0) + ry, float(ox), float(oy));
    const float side = toPlus < toMinus ? a + GEOM_HALF_PI : a - GEOM_HALF_PI;
    float fx = 0.0f, fy = 0.0f;
    GetPerpIntersection(float(x0), float(y0), float(x1), float(y1), float(ox), float(oy), &fx, &fy);
    const float d = GetLineLength(float(ox), float(oy), fx, fy);
    float dx = 0.0f, dy = 0.0f, ex = 0.0f, ey = 0.0f, gx = 0.0f, gy = 0.0f;
    GetPointFromLengthAndAngle(side, d, &dx, &dy);
    GetPointFromLengthAndAngle(side, 5.0f, &ex, &ey);
    GetPointFromLengthAndAngle(side, d + 7.0f, &gx, &gy);
    // The dimension line's ends are rounded as points; the extension lines'
    // offsets are rounded before they are added to the measured points.
    auto at = [](int32_t base, float delta) { return RoundToI16(float(base) + delta); };
    auto by = [](int32_t base, float delta) { return int16_t(base + RoundToI16(delta)); };
    PlanDrawLine(at(x0, dx), at(y0, dy), at(x1, dx), at(y1, dy), 0);
    PlanDrawLine(by(x0, ex), by(y0, ey), by(x0, gx), by(y0, gy), 0);
    PlanDrawLine(by(x1, ex), by(y1, ey), by(x1, gx), by(y1, gy), 0);
}
