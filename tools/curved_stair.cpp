// The curved stair: a quarter ellipse dragged out from its start point after
// the release, followed until the next click, and made a staircase along
// the arc.
#include <windowsx.h>

#include <vector>

#include "builders/builders.h"
#include "frame_shared/drawing.h"
#include "model/constructors.h"
#include "model/objects.h"
#include "model/outlines.h"
#include "model/settings.h"
#include "model/transforms.h"
#include "planview/planview.h"
#include "shared/rounding.h"
#include "tools/arcs.h"
#include "tools/point_tools.h"
#include "tools/tools.h"
#include "tools/tools_internal.h"
#include "view3d/view3d.h"

namespace {

inline constexpr float STAIR_SWEEP = -90.0f;

uint16_t Orientation() {
    return gCurrentDocument ? GetViewOrientation(gCurrentDocument->settings) : 2;
}

bool SamePoint(const float a[3], const float b[3]) {
    for (int i = 0; i < 3; ++i) {
        if (RoundToI16(a[i]) != RoundToI16(b[i])) return false;
    }
    return true;
}

// The arc from S to P drawn in the DC's current (inverting) mode.
void DrawStairArc(HDC dc, const float s[3], const float p[3], uint32_t modifiers) {
    float box[4], start = 0.0f;
    if (!dc || !GetCurvedStairArc(s, p, modifiers, box, &start)) return;
    uint32_t count = 0;
    MakeArcObject(dc, box, start, STAIR_SWEEP, Orientation(), s[1], nullptr, nullptr, nullptr, 1,
                  &count, 0);
}

// The stair's path runs from S: the arcs that the arc maker gives from the
// far end are turned round.
bool RunsBackwards(const float s[3], const float p[3]) {
    return (s[0] < p[0] && p[2] < s[2]) || (p[0] < s[0] && s[2] < p[2]);
}

// Follows the pointer with the arc until any click; the click's point. The
// pointer is taken to be at the release (`released`, in the plan): one that has
// gone on before a busy program read the release gets its arc at the first
// look, and a click where it went is the stair's end.
void FollowArc(const float s[3], float p[3], POINT released) {
    POINT cursor = released;
    bool shown = false;
    float drawn[3] = {s[0], s[1], s[2]};
    uint32_t drawnModifiers = gToolModifiers;
    PlanFeedbackDC dc;
    for (;;) {
        MSG msg;
        if (CheckForAnyClick(&msg)) {
            if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN) {
                POINT at = {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
                if (msg.hwnd && gPlanWindow && msg.hwnd != gPlanWindow) {
                    ClientToScreen(msg.hwnd, &at);
                    ScreenToClient(gPlanWindow, &at);
                }
                if (dc) DPtoLP(dc.get(), &at, 1);
                // SHIFT as it was at the click.
                if (msg.wParam & MK_SHIFT) {
                    gToolModifiers |= TOOLMOD_SHIFT;
                } else {
                    gToolModifiers &= uint16_t(~TOOLMOD_SHIFT);
                }
                if (at.x != cursor.x || at.y != cursor.y) {
                    MouseToModelPoint(at.x, at.y, &p[0], &p[1], &p[2], 1, &gMouseDownHit, 1);
                    ClampPointToLot(gAnchorPoint, p);
                }
            }
            break;
        }
        POINT c = {};
        GetPlanCursorPos(&c);
        const bool shift = ShiftKeyChanged();
        if (shift) UpdateShiftState();
        if (!shift && c.x == cursor.x && c.y == cursor.y) continue;
        cursor = c;
        MouseToModelPoint(c.x, c.y, &p[0], &p[1], &p[2], 1, &gMouseDownHit, 1);
        ClampPointToLot(gAnchorPoint, p);
        if (shown) DrawStairArc(dc.get(), s, drawn, drawnModifiers);
        for (int i = 0; i < 3; ++i) drawn[i] = p[i];
        drawnModifiers = gToolModifiers;
        DrawStairArc(dc.get(), s, drawn, drawnModifiers);
        shown = true;
    }
    if (shown) DrawStairArc(dc.get(), s, drawn, drawnModifiers);
}

}  // namespace

bool GetCurvedStairArc(const float s[3], const float p[3], uint32_t modifiers, float box[4],
                       float* startAngle) {
    RECT unused;
    GetConstrainedDragRect(modifiers, s[0], s[2], p[0], p[2], box, &unused, 0, 0);
    const float w = box[3] - box[1], h = box[2] - box[0];
    if (w == 0.0f && h == 0.0f) return false;
    // The quadrant of the (square with SHIFT) drag box's far corner.
    const bool right = p[0] >= s[0];
    const bool below = (modifiers & TOOLMOD_SHIFT) ? p[2] > s[2] : p[2] >= s[2];
    // The box is doubled away from S, so that the ellipse is centred on
    // (P.x, S.depth) and passes through both points.
    if (right) {
        box[3] += w;
    } else {
        box[1] -= w;
    }
    if (below) {
        box[0] -= h;
    } else {
        box[2] += h;
    }
    *startAngle = right ? (below ? -90.0f : -180.0f) : (below ? 0.0f : 90.0f);
    return true;
}

ObjectRecord* MakeCurvedStair(const float s[3], const float p[3], uint32_t modifiers) {
    DocumentRecord* doc = gCurrentDocument;
    LayerRecord* floor = doc ? doc->workingLayer : nullptr;
    float box[4], start = 0.0f;
    if (!floor || !doc->settings || SamePoint(s, p) ||
        !GetCurvedStairArc(s, p, modifiers, box, &start))
        return nullptr;
    PlanFeedbackDC dc;
    uint32_t n = 0;
    MakeArcObject(dc.get(), box, start, STAIR_SWEEP, Orientation(), s[1], nullptr, nullptr, nullptr,
                  0, &n, 0);
    if (n < 2) return nullptr;
    // The arrays take the count of the arc that fills them.
    std::vector<float> positions(3 * n), in(3 * n), out(3 * n);
    uint32_t filled = 0;
    MakeArcObject(dc.get(), box, start, STAIR_SWEEP, Orientation(), s[1], positions.data(),
                  in.data(), out.data(), 0, &filled, 0);
    if (filled != n) return nullptr;
    for (int i = 0; i < 3; ++i) {
        in[i] = 0.0f;
        out[3 * (n - 1) + i] = 0.0f;
    }
    ObjectRecord* stair = CreateCurveLine(positions.data(), nullptr, in.data(), out.data(), nullptr,
                                          nullptr, n, floor, true);
    if (!stair) return nullptr;
    SetStairFields(stair, true);
    ClearCurveHandles(stair);
    if (RunsBackwards(s, p)) ReverseObjectPoints(stair);
    ComputeCurveHandles(stair);
    RebuildStair(stair);
    CompleteCreatedObject(stair);
    InvalidatePlan();
    return stair;
}

void TrackCurvedStairTool(int32_t px, int32_t py, float, float, float, uint16_t phase) {
    DocumentRecord* doc = gCurrentDocument;
    if (phase != TOOL_PHASE_UP || !doc || !doc->settings) return;
    float s[3] = {gAnchorPoint[0], gAnchorPoint[1], gAnchorPoint[2]};
    float p[3] = {gReleasePoint[0], gReleasePoint[1], gReleasePoint[2]};
    FollowArc(s, p, POINT{px, py});
    for (int i = 0; i < 3; ++i) gReleasePoint[i] = p[i];
    MakeCurvedStair(s, p, gToolModifiers);
    gMouseCaptured = 0;
    ReleaseCapture();
}
