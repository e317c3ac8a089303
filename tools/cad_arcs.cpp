// The CAD arc tools: a quarter ellipse dragged from the press to the
// release, and an arc about the press whose radius is dragged and whose end
// angle follows the cursor until a left click.
#include <cmath>

#include "frame_shared/drawing.h"
#include "model/constructors.h"
#include "model/settings.h"
#include "model/transforms.h"
#include "planview/planview.h"
#include "tools/cad_common.h"
#include "tools/tools.h"
#include "shared/rounding.h"

using cad::Axes;
using cad::PlanePoint;

namespace {

constexpr float kRadiansToDegrees = 57.29577951308232f;

// The arc of one call: its box {top, left, bottom, right} on (v, u, v, u),
// start and sweep in degrees.
struct ArcFigure {
    float box[4];
    float start;
    float sweep;
};

// The quarter ellipse in the box of the drag, doubled along u beyond the
// cursor and along v beyond the press, so that it joins the press and the
// cursor and bulges towards the corner (a.u, c.v).
ArcFigure BoxArc(PlanePoint a, PlanePoint c) {
    ArcFigure arc{{0, 0, 0, 0}, 0.0f, -90.0f};
    RECT unused;
    GetConstrainedDragRect(gToolModifiers, a.u, a.v, c.u, c.v, arc.box, &unused, 0, 0);
    float& top = arc.box[0];
    float& left = arc.box[1];
    float& bottom = arc.box[2];
    float& right = arc.box[3];
    // With SHIFT a level drag makes the square rise from the press, so the
    // arc is taken as above it.
    const bool rightOf = c.u >= a.u;
    const bool below = (gToolModifiers & TOOLMOD_SHIFT) ? c.v > a.v : c.v >= a.v;
    if (rightOf)
        right = 2.0f * right - left;
    else
        left = 2.0f * left - right;
    if (below)
        top = 2.0f * top - bottom;
    else
        bottom = 2.0f * bottom - top;
    if (rightOf)
        arc.start = below ? -90.0f : -180.0f;
    else
        arc.start = below ? 0.0f : 90.0f;
    return arc;
}

// The square of half side r about the centre.
void CircleBox(PlanePoint centre, float r, float box[4]) {
    RECT unused;
    GetDragRect(centre.u, centre.v, centre.u + r, centre.v + r, box, &unused, 0, 1);
}

void DrawArc(HDC dc, const ArcFigure& arc, uint16_t orientation, float kept) {
    uint32_t n = 0;
    MakeArcObject(dc, arc.box, arc.start, arc.sweep, orientation, kept, nullptr, nullptr, nullptr,
                  1, &n, 0);
}

// The end-angle loop of the arc about a centre: the arc follows the
// direction of the cursor until a left click; the figure's start and sweep
// come back (both 0 when the cursor never moved).
void TrackEndAngle(const Axes& axes, POINT cursor, PlanePoint centre, float r, ArcFigure* arc) {
    cad::PlanDC dc;
    const PlanePoint release = cad::OnPlane(axes, gReleasePoint);
    const int32_t cx = RoundToI16(centre.u), cy = RoundToI16(centre.v);
    const int32_t ex = RoundToI16(release.u), ey = RoundToI16(release.v);
    float length = 0.0f;
    const float a0 = GetLineLengthAndAngle(float(cx), float(cy), float(ex), float(ey), &length);
    int32_t qx = ex, qy = ey;
    DrawArcFeedback(cx, cy, ex, ey, qx, qy, a0, r, TOOL_CAD_CENTER_ARC);
    for (;;) {
        MSG msg{};
        if (CheckForSingleClick(&msg)) {
            if (msg.message != WM_LBUTTONDOWN) continue;
            DrawArcFeedback(cx, cy, ex, ey, qx, qy, a0, r, TOOL_CAD_CENTER_ARC);
            return;
        }
        POINT now{};
        GetPlanCursorPos(&now);
        if (now.x == cursor.x && now.y == cursor.y && !ShiftKeyChanged()) continue;
        cursor = now;
        float m[3] = {0.0f, 0.0f, 0.0f};
        MouseToModelPoint(now.x, now.y, &m[0], &m[1], &m[2], 1, nullptr, 1);
        const PlanePoint q = cad::OnPlane(axes, m);
        DrawArcFeedback(cx, cy, ex, ey, qx, qy, a0, r, TOOL_CAD_CENTER_ARC);
        cad::AutoScrollStep(dc.get());
        UpdateShiftState();
        qx = RoundToI16(q.u), qy = RoundToI16(q.v);
        arc->start = a0 * kRadiansToDegrees;
        arc->sweep = DrawArcFeedback(cx, cy, ex, ey, qx, qy, a0, r, TOOL_CAD_CENTER_ARC);
    }
}

// The open curve through the arc's points, its two ends without their outer
// tangents; nothing for fewer than two points.
ObjectRecord* MakeArc(const ArcFigure& arc, uint16_t orientation, float kept) {
    LayerRecord* floor = gCurrentDocument->workingLayer;
    if (!floor || cad::SameAsPress(gReleasePoint)) return nullptr;
    cad::PlanDC dc;
    uint32_t n = 0;
    MakeArcObject(dc.get(), arc.box, arc.start, arc.sweep, orientation, kept, nullptr, nullptr,
                  nullptr, 0, &n, 0);
    if (n < 2) return nullptr;
    cad::PointRows rows(n);
    if (!rows.ok()) return nullptr;
    uint32_t filled = 0;
    MakeArcObject(dc.get(), arc.box, arc.start, arc.sweep, orientation, kept, rows.positions,
                  rows.inTangents, rows.outTangents, 0, &filled, 0);
    if (filled != n) return nullptr;
    for (int i = 0; i < 3; ++i) {
        rows.inTangents[i] = 0.0f;
        rows.outTangents[3 * (n - 1) + i] = 0.0f;
    }
    return CreateCurveLine(rows.positions, nullptr, rows.inTangents, rows.outTangents, nullptr,
                           nullptr, n, floor, true);
}

}  // namespace

void TrackCadArcTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase,
                     uint16_t subTool) {
    DesignSettings* s = CurrentSettings();
    if (!s) return;
    const uint16_t orientation = GetViewOrientation(s);
    const Axes axes = cad::AxesOf(orientation);
    const PlanePoint a = cad::OnPlane(axes, gAnchorPoint), c = cad::OnPlane(axes, x, y, z);
    const float kept = gAnchorPoint[axes.w];
    ArcFigure arc{};
    float r = 0.0f;
    if (subTool == TOOL_CAD_ARC) {
        arc = BoxArc(a, c);
        if (cad::PlanDC dc; dc) DrawArc(dc.get(), arc, orientation, kept);
    } else {
        r = GetLineLength(a.u, a.v, c.u, c.v);
        CircleBox(a, r, arc.box);
        ArcFigure circle = arc;
        circle.sweep = 360.0f;
        if (cad::PlanDC dc; dc) {
            DrawArc(dc.get(), circle, orientation, kept);
            cad::DrawPlaneSegment(dc.get(), axes, a, c, kept);
        }
    }
    if (phase != TOOL_PHASE_UP) return;
    if (subTool == TOOL_CAD_CENTER_ARC) TrackEndAngle(axes, POINT{px, py}, a, r, &arc);
    cad::RecordCadShape(MakeArc(arc, orientation, kept));
    cad::EndCapture();
}

ObjectRecord* MakeCadCenterArc(float radius, float startDegrees, float sweepDegrees) {
    DesignSettings* s = CurrentSettings();
    if (!s || radius <= 0.0f) return nullptr;
    const uint16_t orientation = GetViewOrientation(s);
    const Axes axes = cad::AxesOf(orientation);
    ArcFigure arc{{0, 0, 0, 0}, startDegrees, sweepDegrees};
    CircleBox(cad::OnPlane(axes, gAnchorPoint), radius, arc.box);
    ObjectRecord* made = MakeArc(arc, orientation, gAnchorPoint[axes.w]);
    cad::RecordCadShape(made);
    return made;
}
