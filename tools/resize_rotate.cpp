// The resize and rotate tools: one drag scales the selection about the
// corner opposite the pressed handle, or turns it about the centre of its
// box, with inverted feedback; the release applies one object operation to
// the selected objects of every floor.
#include <cmath>

#include "model/operations.h"
#include "model/program.h"
#include "model/projection.h"
#include "model/settings.h"
#include "model/transforms.h"
#include "planview/planview.h"
#include "shared/gnrlmath.h"
#include "tools/tools.h"
#include "tools/tools_internal.h"
#include "resources/command_ids.h"

namespace {

// Turns the mouse phases of a resize or rotate drag into feedback and, at the release, into one
// command on the selection. Each phase works on a fresh copy of gDragRecord and on the selection
// box, so whatever must outlive a phase sits in globals: the minimum factors, the saved
// orientation, the snapped press point and the start angle. The press phase must therefore come
// first. Points are indexed x, elevation, depth, while boxes hold elevation, x, depth with the
// maxima three places later; the two index helpers translate between them.
int BoxMin(int axis) {
    return axis == 0 ? 1 : axis == 1 ? 0 : 2;
}
int BoxMax(int axis) {
    return BoxMin(axis) + 3;
}

// Exact comparison with no tolerance, so both points must have gone through the same snapping
// before they are compared.
bool SamePoint(const float a[3], const float b[3]) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

void CopyBox(float to[6], const float from[6]) {
    for (int i = 0; i < 6; ++i) to[i] = from[i];
}

// Draws the selection itself, turned or scaled by the drag record, in XOR.
void DrawSelectionPreview(uint32_t mode, uint16_t phase, const DragTransform& drag) {
    HWND plan = gPlanWindow;
    HDC dc = plan ? GetDC(plan) : nullptr;
    // Not tested for null here: both tracking functions return early when there is no current
    // design.
    DocumentRecord* doc = gCurrentDocument;
    if (!dc) return;
    RECT client = {};
    GetClientRect(plan, &client);
    // GetClientRect answers in device units; the rectangle is converted in place as two points to
    // the DC's logical units.
    DPtoLP(dc, reinterpret_cast<POINT*>(&client), 2);
    uint32_t flags = DRAW_SELECTED | DRAW_XOR | DRAW_SELECTED_VERTICES | mode;
    if (phase == TOOL_PHASE_DOWN) flags |= DRAW_BLACK;
    if (gToolModifiers & TOOLMOD_SHIFT) flags |= DRAW_DOMINANT_AXIS;
    DrawDesign(dc, doc->firstLayer, &client, flags, &drag);
    ReleaseDC(plan, dc);
}

void DrawOutline(const float box[6]) {
    HWND plan = gPlanWindow;
    HDC dc = plan ? GetDC(plan) : nullptr;
    if (!dc) return;
    DrawDragOutline(dc, box);
    ReleaseDC(plan, dc);
}

// ---- Resize ----------------------------------------------------------------

// The gesture's state: the smallest factor of each axis (nothing gets
// smaller than 10 plan points; 0 where the selection has no extent) and the
// view orientation that CTRL replaced.
float gMinimumFactor[3] = {};
bool gResizeOrientationForced = false;
uint16_t gResizeSavedOrientation = 2;

bool HeightOnly(uint32_t view) {
    return (gToolModifiers & TOOLMOD_CTRL) && view != CMD_PLAN_OF_WORKING_FLOOR;
}

// Picks the moving and the fixed side of one view axis from the press.
void SetSides(int axis, const float box[6], DragTransform& drag) {
    // Example: a box from 100 to 300 pressed at 120 has its middle at 200, so 100 moves, 300 stays
    // fixed and the minimum factor is 10 / 200 = 0.05.
    const float lo = box[BoxMin(axis)], hi = box[BoxMax(axis)];
    const float mid = lo + (hi - lo) / 2.0f;
    const bool low = gAnchorPoint[axis] <= mid;
    const float moving = low ? lo : hi, fixed = low ? hi : lo;
    // The press point is moved onto the box edge. Later phases run this again, and the edge lies
    // on the same side of the middle, so the choice of side holds for the whole drag.
    gAnchorPoint[axis] = moving;
    drag.start[axis] = moving;
    drag.anchor[axis] = fixed;
    gMinimumFactor[axis] = fixed == moving ? 0.0f : std::fabs(10.0f / (fixed - moving));
}

// A selection narrower than 8 along an axis is held at its middle there.
bool HoldNarrowAxis(int axis, const float box[6], DragTransform& drag) {
    const float lo = box[BoxMin(axis)], hi = box[BoxMax(axis)];
    const float mid = lo + (hi - lo) / 2.0f;
    // drag.start is already the moving edge here, so this distance is half the width; SetSides
    // must run first.
    if (!(std::fabs(drag.start[axis] - mid) < 4.0f)) return false;
    drag.anchor[axis] = mid;
    drag.current[axis] = drag.start[axis];
    return true;
}

float ClampFactor(float f, int axis) {
    const float m = gMinimumFactor[axis];
    // The sign survives, so a mirrored selection stays mirrored: with a minimum of 0.05, 0.02
    // becomes 0.05 and -0.02 becomes -0.05.
    if (std::fabs(f) >= m) return f;
    return f < 0.0f ? -m : m;
}

// With SHIFT only the factor of larger magnitude survives: 1.5 and 0.8 become 1.5 and 1. On a tie
// the first axis is reset.
void ApplyShiftRule(float f[3], int first, int second) {
    if (!(gToolModifiers & TOOLMOD_SHIFT)) return;
    if (std::fabs(f[first]) <= std::fabs(f[second])) {
        f[first] = 1.0f;
    } else {
        f[second] = 1.0f;
    }
}

// The factors of the drag; the axis outside the view stays 1.
void ResizeFactors(const DragTransform& drag, int first, int second, bool clamp, uint32_t view,
                   float f[3]) {
    f[0] = f[1] = f[2] = 1.0f;
    for (int axis : {first, second}) {
        f[axis] = GetScaleFactor(drag.start[axis], drag.current[axis], drag.anchor[axis]);
        if (clamp) f[axis] = ClampFactor(f[axis], axis);
    }
    ApplyShiftRule(f, first, second);
    // Comes last so that x stays at 1 whatever the clamp and the SHIFT rule left there.
    if (HeightOnly(view)) f[0] = 1.0f;
}

void ShowResizedSize(const float f[3]) {
    // The readout takes depth before elevation, hence the order 0, 2, 1.
    ShowSizeReadout(gSelectionSize[0] * f[0], gSelectionSize[2] * f[2], gSelectionSize[1] * f[1]);
}

void StartResize(DesignSettings* s, uint32_t view) {
    for (float& f : gLastResizeFactors) f = 1.0f;
    // SetSides fills only the two axes of the view, so the third would otherwise keep the value of
    // an earlier gesture.
    for (float& m : gMinimumFactor) m = 0.0f;
    // Must run before the caller reads the view orientation, because a CTRL press outside the plan
    // view switches it to 1 for the gesture.
    gResizeOrientationForced = HeightOnly(view);
    if (gResizeOrientationForced) {
        gResizeSavedOrientation = GetStored(s, DS_VIEW_ORIENTATION);
        Set(s, DS_VIEW_ORIENTATION, 1);
    }
}

void FinishResize(DocumentRecord* doc, const DragTransform& drag, int first, int second,
                  uint32_t view) {
    float f[3];
    ResizeFactors(drag, first, second, true, view, f);
    gUndoAvailable = 1;
    TransformParams params = {};
    for (int i = 0; i < 3; ++i) {
        params.scale[i] = f[i];
        // The axis outside the view has factor 1, so its anchor does not affect the scaling; the
        // press coordinate fills the slot.
        params.anchor[i] = (i == first || i == second) ? drag.anchor[i] : gAnchorPoint[i];
    }
    {
        WaitCursor wait;
        DoObjectCommandOnLayers(doc->firstLayer, true, OP_RESIZE, ToOpParam(&params));
    }
    // Kept as the record of what was applied, after clamping and the SHIFT rule, not as the raw
    // drag.
    for (int i = 0; i < 3; ++i) {
        gLastResizeFactors[i] = params.scale[i];
        gLastResizeAnchor[i] = params.anchor[i];
    }
    InvalidateSelectionArea();
    ShowResizedSize(f);
}

// ---- Rotate ----------------------------------------------------------------

float gRotatePressPoint[3] = {};  // the press, snapped as the drag is

// Without SHIFT the pointer's direction from the centre in the plan snaps to
// one of eight.
void SnapDirection(float p[3], const float c[3]) {
    const float dx = std::fabs(p[0] - c[0]), dz = std::fabs(p[2] - c[2]);
    // True when neither distance is twice the other or more. Offsets 10 and 8 snap to the
    // diagonal, with depth moved to 10; offsets 10 and 3 fall through and snap to the x axis.
    if (dz / 2.0f < dx && dx / 2.0f < dz) {
        p[2] = p[2] - c[2] >= 0.0f ? c[2] + dx : c[2] - dx;
    } else if (dx > dz) {
        p[2] = c[2];
    } else {
        p[0] = c[0];
    }
}

}  // namespace

void TrackResizeTool(float, float, uint16_t phase) {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings) return;
    float box[6];
    CopyBox(box, gSelectionBox3D);
    DragTransform drag = gDragRecord;
    const uint32_t view = GetCurrentViewCommand();
    if (phase == TOOL_PHASE_DOWN) StartResize(doc->settings, view);
    const uint16_t orientation = GetViewOrientation(doc->settings);
    int first, second;
    GetOrientationAxes(orientation, &first, &second);
    SetSides(first, box, drag);
    SetSides(second, box, drag);
    // At most one axis is held: the second is tested only when the first is wide enough.
    if (!HoldNarrowAxis(first, box, drag)) HoldNarrowAxis(second, box, drag);
    // The preview gets the drag record rather than the factors, so x must be stopped in the record
    // as well.
    if (orientation == 1 && HeightOnly(view)) drag.current[0] = drag.start[0];
    float f[3];
    ResizeFactors(drag, first, second, orientation != 3, view, f);
    // Scales both edges about the anchor. With edges 100 and 300, anchor 300 and factor 1.5, the
    // low edge goes to 0 and the high one stays.
    for (int axis : {first, second}) {
        float* lo = &box[BoxMin(axis)];
        float* hi = &box[BoxMax(axis)];
        *lo = (*lo - drag.anchor[axis]) * f[axis] + drag.anchor[axis];
        *hi = (*hi - drag.anchor[axis]) * f[axis] + drag.anchor[axis];
    }
    ShowResizedSize(f);
    if (gMouseDownHit.object) {
        // Covers the area the selection occupies before the command; FinishResize invalidates the
        // area it occupies afterwards.
        if (phase == TOOL_PHASE_UP) InvalidateSelectionArea();
        if (IsStandardView(view)) {
            DrawOutline(box);
        } else {
            DrawSelectionPreview(DRAW_RESIZE, phase, drag);
        }
    }
    if (phase != TOOL_PHASE_UP) return;
    FinishResize(doc, drag, first, second, view);
    gMouseCaptured = 0;
    ReleaseCapture();
    // Tests the flag set at the press, not the current modifiers, so the orientation comes back
    // even if the CTRL bit changed during the drag.
    if (gResizeOrientationForced) {
        Set(doc->settings, DS_VIEW_ORIENTATION, gResizeSavedOrientation);
        gResizeOrientationForced = false;
    }
}

void TrackRotateTool(float, float, float, uint16_t phase) {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings) return;
    if (phase == TOOL_PHASE_DOWN) ShowSizeReadout(0.0f, 0.0f, 0.0f);
    DragTransform drag = gDragRecord;
    const uint16_t orientation = GetViewOrientation(doc->settings);
    int first, second;
    GetOrientationAxes(orientation, &first, &second);
    // The axis outside the view keeps the press coordinate; the loop replaces the other two with
    // the middle of the box.
    float c[3] = {gAnchorPoint[0], gAnchorPoint[1], gAnchorPoint[2]};
    for (int axis : {first, second}) {
        const float lo = gSelectionBox3D[BoxMin(axis)], hi = gSelectionBox3D[BoxMax(axis)];
        c[axis] = lo + (hi - lo) / 2.0f;
        drag.anchor[axis] = c[axis];
    }
    const bool plan = orientation == 2;
    if (plan && !(gToolModifiers & TOOLMOD_SHIFT)) SnapDirection(drag.current, c);
    // Taken after the snapping, so that the release can be compared with it exactly.
    if (phase == TOOL_PHASE_DOWN) {
        for (int i = 0; i < 3; ++i) gRotatePressPoint[i] = drag.current[i];
    }
    // The release point gets the same snapping as the press point; otherwise the exact comparison
    // below could see a turn where there was none.
    if (phase == TOOL_PHASE_UP && plan) {
        gReleasePoint[0] = drag.current[0];
        gReleasePoint[2] = drag.current[2];
    }
    float length = 0.0f;
    const float angle = GetLineLengthAndAngle(c[first], c[second], drag.current[first],
                                              drag.current[second], &length);
    drag.currentAngle = angle;
    // Written to the global record too, since the local copy ends with this call and later phases
    // measure their turn from this angle.
    if (phase == TOOL_PHASE_DOWN) gDragRecord.startAngle = drag.startAngle = angle;
    const float delta = GetAngleDelta(gDragRecord.startAngle, angle);
    if (plan) {
        const float degrees = delta / GEOM_PI * 180.0f;
        // Negative turns are shown as their positive equivalent, -90 as 270; the command itself
        // still gets the signed angle in radians.
        ShowAngleReadout(degrees < 0.0f ? degrees + 360.0f : degrees);
    }
    // A release where the press was (after the same snapping) turns nothing.
    const bool turned = phase == TOOL_PHASE_UP && !SamePoint(gReleasePoint, gRotatePressPoint) &&
                        !SamePoint(gReleasePoint, gAnchorPoint);
    if (gMouseDownHit.object) {
        if (turned) InvalidateSelectionArea();
        DrawSelectionPreview(DRAW_ROTATE, phase, drag);
    }
    if (phase != TOOL_PHASE_UP) return;
    if (turned) {
        gUndoAvailable = 1;
        gLastRotateAngle = delta;
        TransformParams params = {};
        params.angle = delta;
        // The centre goes to the command and to the last-rotation record together, so both name
        // the same fixed point.
        for (int i = 0; i < 3; ++i) params.anchor[i] = gLastRotateCenter[i] = c[i];
        {
            WaitCursor wait;
            DoObjectCommandOnLayers(doc->firstLayer, true, OP_ROTATE, ToOpParam(&params));
        }
        InvalidateSelectionArea();
    }
    // Reached at every release, turned or not, so a plain click also gives up the mouse capture.
    gMouseCaptured = 0;
    ReleaseCapture();
    InvalidatePlan();
    ShowAngleReadout(32000.0f);
}
