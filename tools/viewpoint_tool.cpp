// The Viewpoint tool: the press places the walk-through eye, the drag
// points the view, shown in the plan as a yellow triangle of the field of
// view, and the 3D view follows while the pointer moves.
#include <cmath>

#include "frame_shared/frame_state.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "shared/gnrlmath.h"
#include "shared/rounding.h"
#include "tools/point_tools.h"
#include "tools/tools.h"
#include "view3d/view3d.h"

namespace {

inline constexpr float VIEW_HALF_WIDTH = 0.6f;  // of the triangle, times its length
inline constexpr float VIEW_CLICK_LENGTH = 5.0f;
inline constexpr float RADIANS_TO_DEGREES = 57.29578f;

void RedrawWalkView(DesignSettings* s) {
    if (gSkyFollowsView) SetSkyTexCoords(s);
    SetupSceneFrame();
    DrawSceneList(gSceneFaces);
    SwapRenderBuffers();
}

// The triangle of the view: its apex at the eye, its base through the
// target across the line of sight; drawn twice it is gone.
void DrawViewTriangle(HDC dc, const float eye[3], const float t[3]) {
    float length = 0.0f;
    const float a = GetLineLengthAndAngle(t[0], t[2], eye[0], eye[2], &length);
    POINT corners[3];
    corners[0] = {RoundToI16(ZoomFloat(eye[0])), RoundToI16(ZoomFloat(eye[2]))};
    for (int i = 0; i < 2; ++i) {
        float dx = 0.0f, dz = 0.0f;
        GetPointFromLengthAndAngle(a + (i == 0 ? GEOM_HALF_PI : -GEOM_HALF_PI),
                                   VIEW_HALF_WIDTH * length, &dx, &dz);
        corners[i + 1] = {RoundToI16(ZoomFloat(t[0] + dx)), RoundToI16(ZoomFloat(t[2] + dz))};
    }
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    HGDIOBJ oldBrush = SelectObject(dc, yellow ? yellow : GetStockObject(WHITE_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    const int oldMode = SetROP2(dc, R2_NOTXORPEN);
    Polygon(dc, corners, 3);
    SetROP2(dc, oldMode);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    if (yellow) DeleteObject(yellow);
}

// Back to the tool before the Viewpoint tool, with the arrow cursor.
void ReturnToPreviousTool() {
    gCurrentTool = gPreviousTool;
    if (gPlanWindow)
        SetClassLongPtrA(gPlanWindow, GCLP_HCURSOR,
                         reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_ARROW)));
    if (gToolbarWindow) RedrawWindow(gToolbarWindow, nullptr, nullptr, RDW_INVALIDATE);
}

}  // namespace

void GetViewpointTarget(const float eye[3], const float p[3], bool shift, float t[3]) {
    for (int i = 0; i < 3; ++i) t[i] = p[i];
    if (!shift) return;
    if (std::fabs(p[0] - eye[0]) <= std::fabs(p[2] - eye[2])) {
        t[0] = eye[0];
    } else {
        t[2] = eye[2];
    }
}

float GetViewpointHeading(const float eye[3], const float t[3]) {
    float length = 0.0f;
    const float a = GetLineLengthAndAngle(t[0], t[2], eye[0], eye[2], &length);
    return a * RADIANS_TO_DEGREES + 90.0f;
}

bool TrackViewpointTool(int32_t, int32_t, float x, float y, float z, uint16_t phase) {
    DocumentRecord* doc = gCurrentDocument;
    DesignSettings* s = doc ? doc->settings : nullptr;
    if (!s) return false;
    const float* eye = gAnchorPoint;
    const float p[3] = {x, y, z};
    ShowViewDistanceReadout(PointsToUnits(GetLineLength(eye[0], eye[2], p[0], p[2]), s, 0));
    float t[3];
    GetViewpointTarget(eye, p, (gToolModifiers & TOOLMOD_SHIFT) != 0, t);
    PlanFeedbackDC dc;
    if (phase == TOOL_PHASE_DOWN) {
        gQuietDraw = 1;
        SetupProjection();
        DrawViewpointMarker(dc.get());
        SetSettingF32(s, DS_WALK_X, eye[0]);
        SetSettingF32(s, DS_WALK_DEPTH, eye[2]);
        DrawViewpointMarker(dc.get());
        RedrawWalkView(s);
    }
    if (dc) DrawViewTriangle(dc.get(), eye, t);
    DrawViewpointMarker(dc.get());
    SetSettingF32(s, DS_WALK_HEADING, GetViewpointHeading(eye, t));
    DrawViewpointMarker(dc.get());
    RedrawWalkView(s);
    if (phase != TOOL_PHASE_UP) return false;
    const float length = GetLineLength(t[0], t[2], eye[0], eye[2]);
    const bool dragged = length >= VIEW_CLICK_LENGTH;
    if (!dragged) ReturnToPreviousTool();
    ShowViewDistanceReadout(0.0f);
    gQuietDraw = 0;
    gMouseCaptured = 0;
    ReleaseCapture();
    InvalidatePlan();
    return dragged;
}
