// The dialogs of one or two values: the nudge distance, a topography
// elevation, the walk-through and fly-around camera, raising the selection
// and the scale of the trace image.
#include <cmath>

#include "dialogs/dialog_util.h"
#include "dialogs/dialogs.h"
#include "model/operations.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/units.h"
#include "model/upcalls.h"
#include "resources/template_ids.h"
#include "shared/gnrlmath.h"
#include "view3d/view3d.h"

namespace {

// ---- Nudge Distance -------------------------------------------------------------------

// A nudge may go either way.
constexpr dlg::LengthField kNudgeField = dlg::AnyLength(6);

INT_PTR CALLBACK NudgeDistanceDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            // The raw form, as the plan's readouts show lengths.
            SetDlgItemLength(dialog, kNudgeField, Get(s, DS_NUDGE_DISTANCE), s, true, 1);
            return FALSE;  // the field has the focus
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                    if (!dlg::LengthsReadable(dialog, {kNudgeField})) return TRUE;
                    Set(s, DS_NUDGE_DISTANCE, GetDlgItemLength(dialog, kNudgeField));
                    EndDialog(dialog, 1);
                    return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

// ---- One length: topography, camera height and distance ---------------------------------

// The one field of each: the topography's "+ Raise" or "- Lower", the eye's
// elevation (below the ground too) and the elevation of a selection either
// way may be negative; the fly-around camera's distance from the design's
// middle may not (it would look away from the design).
constexpr dlg::LengthField kValueField = dlg::AnyLength(5);
constexpr dlg::LengthField kFlyField = dlg::PositiveLength(5);

// A topography's elevation counts two to the inch: the field shows half of
// it as inches, in the design's unit.
float gTopography = 0.0f;

INT_PTR CALLBACK CustomTopographyDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            SetDlgItemLength(dialog, kValueField, InchesToUnits(gTopography / 2.0f, s), s, true, 0);
            return FALSE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                    if (!dlg::LengthsReadable(dialog, {kValueField})) return TRUE;
                    // A field left as shown keeps the elevation as it was.
                    if (!dlg::LengthUntouched(dialog, kValueField))
                        gTopography =
                            2.0f * UnitsToInches(GetDlgItemLength(dialog, kValueField), s);
                    EndDialog(dialog, 1);
                    return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

constexpr int16_t kWalkThrough = 1, kFlyAround = 2;
constexpr double kDegrees = 0.017453292;

// A camera length in plan points from the field; one left as shown keeps its
// value, which the design unit and back need not give exactly.
float CameraLength(HWND dialog, const DesignSettings* s, float before) {
    if (dlg::LengthUntouched(dialog, kValueField)) return before;
    return UnitsToPoints(GetDlgItemLength(dialog, kValueField), s, 0);
}

void WalkOk(HWND dialog, DesignSettings* s) {
    gEyeHeight = CameraLength(dialog, s, gEyeHeight);
    if (Get(s, DS_VIEWING_METHOD) == kWalkThrough)
        NotifyCameraMoved(Get(s, DS_WALK_X), gEyeHeight, -Get(s, DS_WALK_DEPTH));
    EndDialog(dialog, 1);
}

void FlyOk(HWND dialog, DesignSettings* s) {
    gFlyDistance = CameraLength(dialog, s, gFlyDistance);
    if (Get(s, DS_VIEWING_METHOD) == kFlyAround) {
        float h = 0.0f, height = 0.0f, x = 0.0f, depth = 0.0f;
        GetPointFromLengthAndAngle(float(Get(s, DS_FLY_ELEVATION) * kDegrees), gFlyDistance, &h,
                                   &height);
        GetPointFromLengthAndAngle(float(Get(s, DS_FLY_AZIMUTH) * kDegrees), h, &x, &depth);
        NotifyCameraMoved(-x, -height, -depth);
        UpdateSkyTexCoords(x, height, depth);
    }
    EndDialog(dialog, 1);
}

// The walk-through eye height (fly false) or the fly-around distance.
INT_PTR CameraDialog(HWND dialog, UINT msg, WPARAM wParam, bool fly) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            SetDlgItemLength(dialog, kValueField,
                             PointsToUnits(fly ? gFlyDistance : gEyeHeight, s, 0), s, true, 0);
            return FALSE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                    if (!dlg::LengthsReadable(dialog, {fly ? kFlyField : kValueField})) return TRUE;
                    fly ? FlyOk(dialog, s) : WalkOk(dialog, s);
                    return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

INT_PTR CALLBACK WalkThroughElevationDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    return CameraDialog(dialog, msg, wParam, false);
}

INT_PTR CALLBACK FlyAroundAltitudeDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    return CameraDialog(dialog, msg, wParam, true);
}

// ---- Elevate Object and Elevate Roof -----------------------------------------------------

constexpr float kMaxElevation = 5000.0f;  // plan points either way

// "Elevate Object" moves what is not a wall, roof or plant; "Elevate Roof"
// only roofs. The others are deselected first.
bool KeepsSelected(const ObjectRecord* o, bool roofs) {
    if (roofs) return o->kind == OBJ_ROOF;
    return o->kind != OBJ_WALL && o->kind != OBJ_ROOF && o->kind != OBJ_PLANT;
}

// Raises the selected objects of the working floor by e (plan points; the
// vertical coordinate grows downward) in the view's vertical direction.
void Elevate(DesignSettings* s, float e, bool roofs) {
    LayerRecord* floor = gCurrentDocument ? gCurrentDocument->workingLayer : nullptr;
    if (!floor) return;
    for (ObjectRecord* o = floor->firstObject; o; o = o->next)
        if (!KeepsSelected(o, roofs)) SelectDesignObject(o, SELECT_OFF, true);
    const uint16_t orientation = GetStored(s, DS_VIEW_ORIENTATION);
    TransformParams move{};
    uint16_t during = 2;
    switch (orientation) {
        case 2:
            move.offset[1] = e;
            during = 1;
            break;
        case 1: move.offset[2] = e; break;
        case 3: move.offset[0] = e; break;
        default: return;
    }
    Set(s, DS_VIEW_ORIENTATION, during);
    DoObjectCommandOnLayer(floor, true, OP_MOVE, ToOpParam(&move));
    Set(s, DS_VIEW_ORIENTATION, orientation);
}

INT_PTR ElevateDialog(HWND dialog, UINT msg, WPARAM wParam, bool roofs) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            SetDlgItemLength(dialog, kValueField, 0.0f, s, true, 0);
            return FALSE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK: {
                    if (!dlg::LengthsReadable(dialog, {kValueField})) return TRUE;
                    float e = -UnitsToPoints(GetDlgItemLength(dialog, kValueField), s, 0);
                    EndDialog(dialog, 1);
                    if (e > -kMaxElevation && e < kMaxElevation) Elevate(s, e, roofs);
                    gModelUpcalls.InvalidatePlan();
                    return TRUE;
                }
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

INT_PTR CALLBACK ElevateObjectDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    return ElevateDialog(dialog, msg, wParam, false);
}

INT_PTR CALLBACK ElevateRoofDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    return ElevateDialog(dialog, msg, wParam, true);
}

// ---- Resize Floorplan Trace Image -------------------------------------------------------

enum : int { kHorizontal = 5, kVertical = 6, kOriginalSize = 3 };

// A percentage typed as a plain number.
float ReadPercent(HWND dialog, int item) {
    char text[255] = {};
    GetDlgItemTextA(dialog, item, text, sizeof text);
    return dlg::LeadingNumber(text);
}

INT_PTR CALLBACK ResizeTraceImageDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            SetDlgItemInteger(dialog, kHorizontal, dlg::Trunc32(Get(s, DS_TRACE_SCALE_H) * 100.0),
                              true);
            SetDlgItemInteger(dialog, kVertical, dlg::Trunc32(Get(s, DS_TRACE_SCALE_V) * 100.0),
                              false);
            return FALSE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                    Set(s, DS_TRACE_SCALE_H, ReadPercent(dialog, kHorizontal) / 100.0f);
                    Set(s, DS_TRACE_SCALE_V, ReadPercent(dialog, kVertical) / 100.0f);
                    EndDialog(dialog, 1);
                    return TRUE;
                case kOriginalSize:
                    Set(s, DS_TRACE_SCALE_H, 1.0f);
                    Set(s, DS_TRACE_SCALE_V, 1.0f);
                    EndDialog(dialog, 2);
                    return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

}  // namespace

bool DoNudgeDistanceDialog(DesignSettings* s) {
    return s && dlg::Run(DIALOG_NUDGE_DISTANCE, NudgeDistanceDialogProc) > 0;
}

bool DoCustomTopographyDialog(DesignSettings* s, float* elevation) {
    if (!s || !elevation) return false;
    gTopography = *elevation;
    if (dlg::Run(DIALOG_CUSTOM_TOPOGRAPHY, CustomTopographyDialogProc) <= 0) return false;
    *elevation = gTopography;
    return true;
}

int DoWalkThroughElevationDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_WALK_THROUGH_ELEVATION, WalkThroughElevationDialogProc) : 0;
}

int DoFlyAroundAltitudeDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_FLY_AROUND_ALTITUDE, FlyAroundAltitudeDialogProc) : 0;
}

int DoElevateObjectDialog() {
    return CurrentSettings() ? dlg::Run(DIALOG_ELEVATE_OBJECT, ElevateObjectDialogProc) : 0;
}

int DoElevateRoofDialog() {
    return CurrentSettings() ? dlg::Run(DIALOG_ELEVATE_ROOF, ElevateRoofDialogProc) : 0;
}

int DoResizeTraceImageDialog() {
    return CurrentSettings() ? dlg::Run(DIALOG_RESIZE_TRACE_IMAGE, ResizeTraceImageDialogProc) : 0;
}
