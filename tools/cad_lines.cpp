// The CAD line tool (one drag) and the CAD polygon and spline tools (a first
// drag, then a point per click until a double click, a right click or a key
// finishes the figure, open or closed).
#include <cmath>
#include <cstdlib>

#include "frame_shared/drawing.h"
#include "model/constructors.h"
#include "model/objects.h"
#include "model/settings.h"
#include "model/transforms.h"
#include "model/units.h"
#include "palettes/palettes.h"
#include "planview/planview.h"
#include "tools/cad_common.h"
#include "tools/tools.h"

using cad::Axes;
using cad::PlanePoint;

// ---- Line ----------------------------------------------------------------------

namespace {

// The line from the press to this phase's point: horizontal or vertical with
// SHIFT, symmetric about the press with the design's symmetric-lines flag.
void GetCadLine(const DesignSettings* s, const Axes& axes, float x, float y, float z, PlanePoint* a,
                PlanePoint* b) {
    *a = cad::OnPlane(axes, gAnchorPoint);
    *b = cad::OnPlane(axes, x, y, z);
    if (gToolModifiers & TOOLMOD_SHIFT) {
        if (std::fabs(b->u - a->u) > std::fabs(b->v - a->v))
            b->v = a->v;
        else
            b->u = a->u;
    }
    if (GetSettingU8(s, DS_SYMMETRIC_LINES)) {
        a->u = 2.0f * a->u - b->u;
        a->v = 2.0f * a->v - b->v;
    }
}

void MakeCadLine(const Axes& axes, PlanePoint a, PlanePoint b) {
    LayerRecord* floor = gCurrentDocument->workingLayer;
    if (!floor || cad::SameAsPress(gReleasePoint)) return;
    cad::PointRows rows(2);
    if (!rows.ok()) return;
    const float w = gAnchorPoint[axes.w];
    cad::ToModel(axes, a.u, a.v, w, rows.positions);
    cad::ToModel(axes, b.u, b.v, w, rows.positions + 3);
    ObjectRecord* line = CreateCurveLine(rows.positions, nullptr, rows.inTangents, rows.outTangents,
                                         nullptr, nullptr, 2, floor, true);
    cad::RecordCadShape(line);
}

}  // namespace

void TrackCadLineTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase) {
    DesignSettings* s = CurrentSettings();
    if (!s) return;
    const Axes axes = cad::AxesOf(GetViewOrientation(s));
    PlanePoint a, b;
    GetCadLine(s, axes, x, y, z, &a, &b);
    if (cad::PlanDC dc; dc) cad::DrawPlaneSegment(dc.get(), axes, a, b, gAnchorPoint[axes.w]);
    if (phase != TOOL_PHASE_UP) return;
    MakeCadLine(axes, a, b);
    cad::EndCapture();
}

// ---- Polygon and spline --------------------------------------------------------

namespace {

// The state of the point-by-point loop.
struct PolygonLoop {
    DesignSettings* settings;
    Axes axes;
    bool spline;
    LayerRecord* floor;
    ObjectRecord* figure;  // the temporary figure on the floor
    POINT start;           // the first point in plan logical units
    POINT cursor;          // the cursor's last position
    float last[3];         // the last placed point
    float band[3];         // the end of the rubber band
    float model[3];        // the cursor's model point
};

bool Equal3(const float a[3], const float b[3]) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

void Copy3(float to[3], const float from[3]) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

ObjectRecord* AddFigurePoint(PolygonLoop& loop, const float p[3], int step) {
    if (loop.spline)
        return AddCurvePoint(loop.figure, p[0], p[1], p[2], loop.floor, step, true,
                             GetViewOrientation(loop.settings));
    return AddPolylinePoint(loop.figure, p[0], p[1], p[2], loop.floor, step, true);
}

void DrawBand(HDC dc, const float from[3], const float to[3]) {
    DrawModelLine(dc, from[0], from[1], from[2], to[0], to[1], to[2], 0);
}

// A cursor move: the rubber band follows the cursor's snapped, lot-clamped
// model point, with SHIFT along the nearer view axis from the last point.
void FollowCursor(PolygonLoop& loop, HDC dc, POINT cursor) {
    UpdateShiftState();
    float c[3] = {0.0f, 0.0f, 0.0f};
    MouseToModelPoint(cursor.x, cursor.y, &c[0], &c[1], &c[2], 1, nullptr, 1);
    ClampPointToLot(gAnchorPoint, c);
    if (gToolModifiers & TOOLMOD_SHIFT) {
        const int u = loop.axes.u, v = loop.axes.v;
        if (std::fabs(c[u] - loop.last[u]) <= std::fabs(c[v] - loop.last[v]))
            c[u] = loop.last[u];
        else
            c[v] = loop.last[v];
    }
    Copy3(loop.model, c);
    DrawBand(dc, loop.last, loop.band);
    NotifyDragPoints(loop.last[0], loop.band[0], loop.last[2], loop.band[2], 128);
    cad::AutoScrollStep(dc);
    DrawBand(dc, loop.last, c);
    Copy3(loop.band, c);
}

bool IsCountedMessage(const MSG& msg) {
    switch (msg.message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN: return true;
        case WM_KEYDOWN: return msg.wParam != VK_SHIFT;
        default: return false;
    }
}

float ClosingDistance(const DesignSettings* s) {
    if (!GetSettingU8(s, DS_SNAP_TO_GRID)) return 10.0f;
    const float spacing = std::fmin(GetSnapSpacingH(s), GetSnapSpacingV(s));
    return UnitsToPoints(spacing, s, 0) + 1.0f;
}

// Removes the figure's last vertex.
void DropLastVertex(ObjectRecord* figure) {
    VertexRecord* v = GetLastVertex(figure);
    if (!v) return;
    UnlinkVertex(v, figure);
    FreeVertex(v);
    RecountVertices(figure);
}

// Finishes the figure: closed, without the point the finishing click added,
// when the cursor is back near the first point and three points remain;
// open otherwise.
void FinishFigure(PolygonLoop& loop, HDC dc, const float placed[3]) {
    DrawBand(dc, placed, loop.band);  // the rubber band goes before the figure is redrawn
    ObjectRecord* f = loop.figure;
    f->kind = OBJ_CURVE;
    f->closed = 0;
    POINT now{};
    GetPlanCursorPos(&now);
    const float d =
        GetLineLength(float(loop.start.x), float(loop.start.y), float(now.x), float(now.y));
    if (d < ClosingDistance(loop.settings) && f->vertexCount >= 4) {
        DropLastVertex(f);
        f->kind = OBJ_REGION;
        f->closed = 1;
    }
    AddFigurePoint(loop, loop.last, 3);
}

// One counted click or key; true when it finished the figure.
bool TakeClick(PolygonLoop& loop, HDC dc, const MSG& msg) {
    float placed[3];
    Copy3(placed, loop.last);
    Copy3(loop.last, loop.model);
    if (msg.message != WM_LBUTTONDOWN && loop.figure->vertexCount > 1) {
        FinishFigure(loop, dc, placed);
        return true;
    }
    if (Equal3(loop.last, placed)) return false;
    AddFigurePoint(loop, loop.last, 2);
    RECT client;
    GetClientRect(gPlanWindow, &client);
    DPtoLP(dc, reinterpret_cast<POINT*>(&client), 2);
    DrawObject(dc, loop.figure, &client, DRAW_ALL, nullptr);
    return false;
}

void RunPolygonLoop(PolygonLoop& loop) {
    cad::PlanDC dc;
    for (;;) {
        MSG msg{};
        if (CheckForClick(&msg)) {
            if (IsCountedMessage(msg) && TakeClick(loop, dc.get(), msg)) return;
            continue;
        }
        POINT now{};
        GetPlanCursorPos(&now);
        if ((now.x == loop.cursor.x && now.y == loop.cursor.y) && !ShiftKeyChanged()) continue;
        loop.cursor = now;
        FollowCursor(loop, dc.get(), now);
    }
}

// The figure copied into a new curve, open or closed as it finished; the
// temporary figure goes when the copy was made.
ObjectRecord* ReplaceFigure(PolygonLoop& loop) {
    ObjectRecord* f = loop.figure;
    cad::PointRows rows(f->vertexCount);
    if (!rows.ok()) return nullptr;
    uint32_t n = 0;
    for (VertexRecord* v = f->firstVertex; v && n < rows.count; v = v->next, ++n) {
        Copy3(rows.positions + 3 * n, v->position);
        Copy3(rows.inTangents + 3 * n, v->inTangent);
        Copy3(rows.outTangents + 3 * n, v->outTangent);
    }
    ObjectRecord* shape =
        f->closed ? CreateCurveRegion(rows.positions, nullptr, rows.inTangents, rows.outTangents,
                                      nullptr, nullptr, n, loop.floor, true)
                  : CreateCurveLine(rows.positions, nullptr, rows.inTangents, rows.outTangents,
                                    nullptr, nullptr, n, loop.floor, true);
    if (!shape) return nullptr;
    DisposeObject(f);
    cad::RecordCadShape(shape);
    return shape;
}

// The second click of a double click and the release start nothing: every
// input is dropped for the double-click time.
void DropInputFor(int32_t ms) {
    const DWORD start = GetTickCount();
    MSG msg;
    while (static_cast<int32_t>(GetTickCount() - start) < ms) CheckForClick(&msg);
}

}  // namespace

void TrackCadPolygonTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase) {
    DesignSettings* s = CurrentSettings();
    if (phase != TOOL_PHASE_UP || !s) return;
    PolygonLoop loop{s, cad::AxesOf(GetViewOrientation(s)), gCadSubTool == TOOL_CAD_SPLINE};
    loop.floor = gCurrentDocument->workingLayer;
    loop.start = loop.cursor = POINT{px, py};
    Copy3(loop.last, gReleasePoint);
    Copy3(loop.model, gReleasePoint);
    loop.band[0] = x, loop.band[1] = y, loop.band[2] = z;
    const int32_t wait = GetDoubleClickSpeed();
    if (loop.floor) {
        loop.figure = AddFigurePoint(loop, loop.last, 1);
        if (loop.figure) {
            RunPolygonLoop(loop);
            ReplaceFigure(loop);
        }
    }
    DropInputFor(wait);
    cad::EndCapture();
}

ObjectRecord* MakeCadFigure(const float* points, uint32_t count, bool closed) {
    DesignSettings* s = CurrentSettings();
    if (!s || !gCurrentDocument->workingLayer || !points || count < 2) return nullptr;
    PolygonLoop loop{s, cad::AxesOf(GetViewOrientation(s)), gCadSubTool == TOOL_CAD_SPLINE};
    loop.floor = gCurrentDocument->workingLayer;
    loop.figure = AddFigurePoint(loop, points, 1);
    if (!loop.figure) return nullptr;
    for (uint32_t i = 1; i < count; ++i) AddFigurePoint(loop, points + 3 * i, 2);
    // Finished as a click back on the first point or a double click leaves it.
    const bool shut = closed && count >= 3;
    loop.figure->kind = shut ? OBJ_REGION : OBJ_CURVE;
    loop.figure->closed = shut ? 1 : 0;
    AddFigurePoint(loop, points + 3 * (count - 1), 3);
    ObjectRecord* shape = ReplaceFigure(loop);
    if (!shape) DisposeObject(loop.figure);
    return shape;
}
