// The CAD rectangle, oval and multigon tools: one drag from a corner or the
// centre leaves a closed CAD shape on the working floor.
#include "model/constructors.h"
#include "model/objects.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "tools/cad_common.h"
#include "tools/tools.h"

using cad::Axes;
using cad::PlanePoint;

namespace {

// The design's current state for one call: none without a design.
struct ShapeCall {
    DesignSettings* settings;
    Axes axes;
    PlanePoint press;
    float kept;  // the press point's third coordinate
};

bool BeginShapeCall(ShapeCall* call) {
    call->settings = CurrentSettings();
    if (!call->settings) return false;
    call->axes = cad::AxesOf(GetViewOrientation(call->settings));
    call->press = cad::OnPlane(call->axes, gAnchorPoint);
    call->kept = gAnchorPoint[call->axes.w];
    return true;
}

// Draws the closed outline through the points.
void DrawOutline(const ShapeCall& call, const PlanePoint* points, int n) {
    cad::PlanDC dc;
    if (!dc) return;
    for (int i = 0; i < n; ++i)
        cad::DrawPlaneSegment(dc.get(), call.axes, points[i], points[(i + 1) % n], call.kept);
}

// A closed curve through the points with zero tangents on the working floor.
ObjectRecord* MakeClosedShape(const ShapeCall& call, const PlanePoint* points, uint32_t n) {
    LayerRecord* floor = gCurrentDocument->workingLayer;
    if (!floor) return nullptr;
    cad::PointRows rows(n);
    if (!rows.ok()) return nullptr;
    for (uint32_t i = 0; i < n; ++i)
        cad::ToModel(call.axes, points[i].u, points[i].v, call.kept, rows.positions + 3 * i);
    return CreateCurveRegion(rows.positions, nullptr, rows.inTangents, rows.outTangents, nullptr,
                             nullptr, n, floor, true);
}

}  // namespace

// ---- Rectangle -------------------------------------------------------------------

void TrackCadRectangleTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase) {
    ShapeCall call;
    if (!BeginShapeCall(&call)) return;
    const PlanePoint a = call.press, c = cad::OnPlane(call.axes, x, y, z);
    const PlanePoint outline[4] = {a, {a.u, c.v}, c, {c.u, a.v}};
    DrawOutline(call, outline, 4);
    if (phase != TOOL_PHASE_UP) return;
    if (!cad::SameAsPress(gReleasePoint)) {
        const PlanePoint q = cad::OnPlane(call.axes, gReleasePoint);
        const PlanePoint corners[4] = {q, {q.u, a.v}, a, {a.u, q.v}};
        cad::RecordCadShape(MakeClosedShape(call, corners, 4));
    }
    cad::EndCapture();
}

// ---- Oval ------------------------------------------------------------------------

namespace {

// The box {top, left, bottom, right} from the press to c: the ellipse of the
// dragged box with SHIFT, else a circle as high as it is wide, on the side of
// the press towards which the mouse moved in depth.
void GetOvalBox(const ShapeCall& call, PlanePoint c, float box[4]) {
    const PlanePoint a = call.press;
    const float width = c.u - a.u;
    box[0] = a.v;
    box[1] = a.u;
    box[3] = c.u;
    if (gToolModifiers & TOOLMOD_SHIFT) {
        box[2] = c.v;
    } else if (call.axes.v != 2) {
        box[2] = a.v + width;
    } else {
        const float height = c.v - a.v;
        const bool opposite = (width > 0.0f && height < 0.0f) || (width < 0.0f && height > 0.0f);
        box[2] = opposite ? a.v - width : a.v + width;
    }
}

ObjectRecord* MakeOval(const ShapeCall& call, const float box[4]) {
    LayerRecord* floor = gCurrentDocument->workingLayer;
    if (!floor) return nullptr;
    const uint16_t orientation = GetViewOrientation(call.settings);
    uint32_t n = 0;
    cad::PlanDC dc;
    MakeArcObject(dc.get(), box, 0.0f, 360.0f, orientation, call.kept, nullptr, nullptr, nullptr, 0,
                  &n, 1);
    if (n < 2) return nullptr;
    cad::PointRows rows(n);
    if (!rows.ok()) return nullptr;
    uint32_t filled = 0;
    MakeArcObject(dc.get(), box, 0.0f, 360.0f, orientation, call.kept, rows.positions,
                  rows.inTangents, rows.outTangents, 0, &filled, 1);
    if (filled != n) return nullptr;
    return CreateCurveRegion(rows.positions, nullptr, rows.inTangents, rows.outTangents, nullptr,
                             nullptr, n, floor, true);
}

}  // namespace

ObjectRecord* TrackCadOvalTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase) {
    ShapeCall call;
    if (!BeginShapeCall(&call)) return nullptr;
    float box[4];
    GetOvalBox(call, cad::OnPlane(call.axes, x, y, z), box);
    uint32_t n = 0;
    if (cad::PlanDC dc; dc)
        MakeArcObject(dc.get(), box, 0.0f, 360.0f, GetViewOrientation(call.settings), call.kept,
                      nullptr, nullptr, nullptr, 1, &n, 1);
    if (GetViewOrientation(call.settings) == 2) {
        const bool shift = gToolModifiers & TOOLMOD_SHIFT;
        ShowDiameterReadout(shift ? 0.0f : PointsToUnits(x - gAnchorPoint[0], call.settings, 0));
    }
    if (phase != TOOL_PHASE_UP) return nullptr;
    ObjectRecord* oval = nullptr;
    if (!cad::SameAsPress(gReleasePoint)) {
        GetOvalBox(call, cad::OnPlane(call.axes, gReleasePoint), box);
        oval = MakeOval(call, box);
        cad::RecordCadShape(oval);
    }
    ShowDiameterReadout(0.0f);
    cad::EndCapture();
    return oval;
}

// ---- Multigon --------------------------------------------------------------------

namespace {

// A regular polygon of the design's number of sides centred on the press,
// its last vertex towards the cursor and at the cursor's distance.
void DrawMultigon(const ShapeCall& call, PlanePoint c) {
    const uint16_t n = GetPolygonSides(call.settings);
    const float step = GEOM_TWO_PI / float(n);
    float r = 0.0f;
    const float a0 = GetLineLengthAndAngle(call.press.u, call.press.v, c.u, c.v, &r);
    PlanePoint points[64];
    for (uint16_t k = 1; k <= n; ++k) {
        float du = 0.0f, dv = 0.0f;
        GetPointFromLengthAndAngle(a0 + float(k) * step, r, &du, &dv);
        points[k - 1] = PlanePoint{call.press.u + du, call.press.v + dv};
    }
    DrawOutline(call, points, n);
}

// The polygon is built by the model's polygon maker on the view plane, then
// copied into a closed curve of model points. The maker's polygon is only a
// step of the construction and always goes.
ObjectRecord* MakeMultigon(const ShapeCall& call, PlanePoint q) {
    LayerRecord* floor = gCurrentDocument->workingLayer;
    if (!floor) return nullptr;
    const uint16_t n = GetPolygonSides(call.settings);
    ObjectRecord* polygon =
        CreatePolygonObject(call.press.u, call.press.v, q.u, q.v, floor, n, true, call.kept);
    if (!polygon) return nullptr;
    PlanePoint points[64];
    uint32_t count = 0;
    for (VertexRecord* v = polygon->firstVertex; v && count < n; v = v->next)
        points[count++] = PlanePoint{v->position[0], v->position[1]};
    DisposeObject(polygon);
    return count == n ? MakeClosedShape(call, points, count) : nullptr;
}

}  // namespace

void TrackCadMultigonTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase) {
    ShapeCall call;
    if (!BeginShapeCall(&call)) return;
    DrawMultigon(call, cad::OnPlane(call.axes, x, y, z));
    if (phase != TOOL_PHASE_UP) return;
    if (!cad::SameAsPress(gReleasePoint))
        cad::RecordCadShape(MakeMultigon(call, cad::OnPlane(call.axes, gReleasePoint)));
    cad::EndCapture();
}
