// The arc maker and the XOR feedback of a circular arc about a centre.
#include "tools/arcs.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "frame_shared/drawing.h"
#include "model/constructors.h"
#include "model/objects.h"
#include "model/projection.h"
#include "model/settings.h"
#include "planview/planview.h"
#include "shared/gnrlmath.h"
#include "shared/rounding.h"
#include "tools/tools.h"

namespace {

inline constexpr double RADIANS_TO_DEGREES = 57.29577951308232;

// A null array is skipped, which lets callers of MakeArcObject leave out any of its three outputs.
// The index counts points, not floats: index 2 fills elements 6 to 8.
void CopyPoint(float* array, uint32_t index, const float v[3]) {
    if (!array) return;
    array[3 * index] = v[0];
    array[3 * index + 1] = v[1];
    array[3 * index + 2] = v[2];
}

void CopyVertex(const ArcVertex& v, uint32_t index, float* positions, float* inTangents,
                float* outTangents) {
    // The one tangent serves both directions, so the curve runs smoothly through each point.
    CopyPoint(positions, index, v.position);
    CopyPoint(inTangents, index, v.tangent);
    CopyPoint(outTangents, index, v.tangent);
}

void SetVertex(const ArcVertex& from, VertexRecord* v) {
    std::memcpy(v->position, from.position, sizeof v->position);
    std::memcpy(v->inTangent, from.tangent, sizeof v->inTangent);
    std::memcpy(v->outTangent, from.tangent, sizeof v->outTangent);
}

// An angle brought into (-pi, pi].
float Principal(float a) {
    // At most one turn is taken off and none is added, so the input must lie above -pi and no
    // higher than 3 pi; 3 pi / 2 becomes -pi / 2.
    return a > GEOM_PI ? a - GEOM_TWO_PI : a;
}

// The model point of a view-plane point (u, v) with the kept coordinate w.
void ViewPlaneToModel(uint16_t orientation, float u, float v, float w, float out[3]) {
    int first = 0, second = 2;
    GetOrientationAxes(orientation, &first, &second);
    // Filling all three with w first leaves it in the third axis once the two view axes are
    // overwritten.
    out[0] = out[1] = out[2] = w;
    out[first] = u;
    out[second] = v;
}

// The kept (third) coordinate of a model point in the view orientation.
float KeptCoordinate(uint16_t orientation, const float p[3]) {
    int first = 0, second = 2;
    GetOrientationAxes(orientation, &first, &second);
    // The axis indexes 0, 1 and 2 add up to 3, so axes 0 and 2 leave 1. The two axes must differ.
    return p[3 - first - second];
}

// A view-plane segment with the kept coordinate, projected and drawn.
void DrawViewPlaneLine(HDC dc, uint16_t orientation, float kept, float u0, float v0, float u1,
                       float v1) {
    float a[3], b[3];
    ViewPlaneToModel(orientation, u0, v0, kept, a);
    ViewPlaneToModel(orientation, u1, v1, kept, b);
    // The projection overwrites both points in place; their first two elements are then window x
    // and y.
    ProjectSegment(&a[0], &a[1], &a[2], &b[0], &b[1], &b[2], gScaledView);
    MoveToXY(dc, RoundToI16(a[0]), RoundToI16(a[1]));
    LineTo(dc, RoundToI16(b[0]), RoundToI16(b[1]));
}

}  // namespace

void MakeArcObject(HDC dc, const float box[4], float startAngle, float sweepAngle,
                   uint16_t orientation, float kept, float* positions, float* inTangents,
                   float* outTangents, uint8_t draw, uint32_t* count, uint8_t closed) {
    if (!dc || !box || !count) return;
    *count = 0;
    std::vector<ArcVertex> arc;
    // The box holds the vertical coordinate first, while the call takes the horizontal one first,
    // hence the swapped indexes.
    if (!MakeViewArc(box[1], box[0], box[3], box[2], startAngle, sweepAngle, kept, orientation,
                     45.0f, &arc)) {
        return;
    }
    // With 9 points a closed arc reports 8; the test for n > 0 keeps the unsigned subtraction from
    // wrapping. The arrays need room for this many points, which a call with null arrays and no
    // drawing can find out.
    const uint32_t n = uint32_t(arc.size());
    *count = closed && n > 0 ? n - 1 : n;
    for (uint32_t i = 0; i < *count; ++i) CopyVertex(arc[i], i, positions, inTangents, outTangents);
    if (!draw) return;
    // Each span as the arc's own vertices would be drawn.
    VertexRecord a{}, b{};
    // The loop runs to n, not to the reported count, so a closed arc still gets its last span.
    for (uint32_t i = 0; i + 1 < n; ++i) {
        SetVertex(arc[i], &a);
        SetVertex(arc[i + 1], &b);
        DrawSegmentEdge(dc, nullptr, &a, &b, DRAW_ALL, nullptr);
    }
}

// Under an XOR mode a second call erases the first only if the arguments, SHIFT state, view and
// anchor are unchanged.
float DrawArcFeedback(int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t qx, int32_t qy,
                      float startAngle, float radius, uint16_t subTool) {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings) return 0.0f;
    const uint16_t orientation = GetSettingU16(doc->settings, DS_VIEW_ORIENTATION);
    const float ucx = float(cx), vcy = float(cy);
    const float box[4] = {vcy - radius, ucx - radius, vcy + radius, ucx + radius};
    float unused = 0.0f;
    float aq = GetLineLengthAndAngle(ucx, vcy, float(qx), float(qy), &unused);
    float start = float(double(startAngle) * RADIANS_TO_DEGREES);
    if (start < 0.0f) start += 360.0f;
    float dx = 0.0f, dz = 0.0f;
    // The end point is put on the circle in q's direction, however far away q lies.
    GetPointFromLengthAndAngle(aq, radius, &dx, &dz);
    const int32_t ex = RoundToI32(ucx + dx), ey = RoundToI32(vcy + dz);
    aq = Principal(aq);
    const float a0 = Principal(startAngle);
    float sweep = float(double(aq - a0) * RADIANS_TO_DEGREES);
    // Both angles are principal, so their difference is under one turn and a single correction is
    // enough. A start of 270 degrees becomes -90; with q at 45 the sweep is 135, or -225 without
    // SHIFT. Equal directions give 0, or a full -360.
    if (sweep < 0.0f) sweep += 360.0f;
    // Without SHIFT the arc turns the other way round, towards the cursor.
    if (!(gToolModifiers & TOOLMOD_SHIFT)) sweep -= 360.0f;
    HWND plan = gPlanWindow;
    HDC dc = plan ? GetDC(plan) : nullptr;
    // The sweep is already known here, so the caller gets it even when nothing can be drawn.
    if (!dc) return sweep;
    const float kept = KeptCoordinate(orientation, gAnchorPoint);
    uint32_t count = 0;
    // The count is not used afterwards, but MakeArcObject does nothing without one.
    MakeArcObject(dc, box, start, sweep, orientation, kept, nullptr, nullptr, nullptr, 1, &count,
                  0);
    DrawViewPlaneLine(dc, orientation, kept, ucx, vcy, float(ex), float(ey));
    DrawViewPlaneLine(dc, orientation, kept, ucx, vcy, float(px), float(py));
    ReleaseDC(plan, dc);
    return sweep;
}
