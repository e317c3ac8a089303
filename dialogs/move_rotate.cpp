// "Move" and "Rotate": the selection moved by a typed offset (x and y, or an
// angle and a distance) or turned by a typed angle about its middle.
#include "dialogs/dialog_util.h"
#include "dialogs/dialogs.h"
#include "model/bounds.h"
#include "model/operations.h"
#include "model/settings.h"
#include "model/units.h"
#include "model/upcalls.h"
#include "resources/template_ids.h"
#include "shared/gnrlmath.h"

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;

// ---- Move ---------------------------------------------------------------------------

enum : int {
    kCartesian = 9,
    kPolar = 10,
    kFirstLabel = 7,
    kSecondLabel = 8,
};
// Offsets either way; the Polar mode's distance too (a negative one moves the
// other way).
constexpr dlg::LengthField kFirstValue = dlg::AnyLength(5);
constexpr dlg::LengthField kSecondValue = dlg::AnyLength(6);

struct MovePending {
    int mode;
    float first, second;
    float offset[3];
} gMove;

constexpr const char* kZeroDegrees = "0";

// Whether the first field still shows the angle the Polar mode gave it.
bool ShowsGivenAngle(HWND dialog) {
    char text[16] = {};
    GetDlgItemTextA(dialog, kFirstValue, text, sizeof text);
    return lstrcmpA(text, kZeroDegrees) == 0 &&
           !SendDlgItemMessageA(dialog, kFirstValue, EM_GETMODIFY, 0, 0);
}

// The first field shows an x length in the Cartesian mode and an angle in
// degrees in the Polar one: a field not typed into is shown anew in the
// mode's own form; a typed text stays as it is.
void MoveMode(HWND dialog, int mode, const DesignSettings* s) {
    if (mode == gMove.mode) return;
    SetDlgItemCheck(dialog, gMove.mode, false);
    SetDlgItemCheck(dialog, mode, true);
    gMove.mode = mode;
    const bool polar = mode == kPolar;
    SetDlgItemTextA(dialog, kFirstLabel, polar ? "Angle" : "X Axis");
    SetDlgItemTextA(dialog, kSecondLabel, polar ? "Distance" : "Y Axis");
    if (polar && dlg::LengthUntouched(dialog, kFirstValue))
        SetDlgItemTextA(dialog, kFirstValue, kZeroDegrees);
    else if (!polar && ShowsGivenAngle(dialog))
        SetDlgItemLength(dialog, kFirstValue, 0.0f, s, false, 1);
}

// The typed values can be read: an angle of degrees and a length in the
// Polar mode, two lengths in the Cartesian one.
bool MoveReadable(HWND dialog) {
    if (gMove.mode != kPolar) return dlg::LengthsReadable(dialog, {kFirstValue, kSecondValue});
    return dlg::AnglesReadable(dialog, {kFirstValue}) &&
           dlg::LengthsReadable(dialog, {kSecondValue});
}

void MoveOk(HWND dialog, DesignSettings* s) {
    if (!MoveReadable(dialog)) return;
    const bool polar = gMove.mode == kPolar;
    // In the polar mode the first value is an angle, never converted.
    gMove.first =
        polar ? GetDlgItemAngle(dialog, kFirstValue) : GetDlgItemLength(dialog, kFirstValue);
    gMove.second = GetDlgItemLength(dialog, kSecondValue);
    gMove.offset[0] = gMove.offset[1] = gMove.offset[2] = 0.0f;
    LayerRecord* first = gCurrentDocument ? gCurrentDocument->firstLayer : nullptr;
    if (first) {
        if (polar) {
            const float distance = UnitsToPoints(gMove.second, s, 0);
            const float angle = float(gMove.first * kDegreesToRadians);
            GetPointFromLengthAndAngle(angle, distance, &gMove.offset[0], &gMove.offset[2]);
        } else {
            // A positive y moves toward smaller depth, up on the plan.
            gMove.offset[0] = UnitsToPoints(gMove.first, s, 0);
            gMove.offset[2] = -UnitsToPoints(gMove.second, s, 0);
        }
        TransformParams move{};
        for (int i = 0; i < 3; ++i) move.offset[i] = gMove.offset[i];
        DoObjectCommandOnLayers(first, true, OP_MOVE, ToOpParam(&move));
        gModelUpcalls.InvalidatePlan();
    }
    EndDialog(dialog, 1);
}

INT_PTR CALLBACK MoveDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    const int control = LOWORD(wParam);
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            gMove = MovePending{kCartesian, 0.0f, 0.0f, {0.0f, 0.0f, 0.0f}};
            SetDlgItemCheck(dialog, kCartesian, true);
            SetDlgItemLength(dialog, kSecondValue, 0.0f, s, false, 1);
            SetDlgItemLength(dialog, kFirstValue, 0.0f, s, true, 1);
            return FALSE;  // the first field has the focus
        case WM_COMMAND:
            switch (control) {
                case kCartesian:
                case kPolar: MoveMode(dialog, control, s); return TRUE;
                case IDOK: MoveOk(dialog, s); return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

// ---- Rotate --------------------------------------------------------------------------

enum : int { kDegrees = 6, kRadians = 7, kAngle = 3 };

struct RotatePending {
    int unit;
    TransformParams turn;
    float box[6];
} gRotate;

void RotateOk(HWND dialog) {
    // A turn cannot be undone: an angle that is no number is refused, never
    // read as the digits it holds.
    if (!dlg::AnglesReadable(dialog, {kAngle})) return;
    LayerRecord* first = gCurrentDocument ? gCurrentDocument->firstLayer : nullptr;
    if (first) {
        float* box = gRotate.box;
        Seed3DBounds(box);
        GetLayers3DBounds(first, true, box, false);
        // The middle of the selection on the ground: elevation 0.
        gRotate.turn.anchor[0] = (box[4] - box[1]) / 2.0f + box[1];
        gRotate.turn.anchor[1] = 0.0f;
        gRotate.turn.anchor[2] = (box[5] - box[2]) / 2.0f + box[2];
        float angle = GetDlgItemAngle(dialog, kAngle);
        if (gRotate.unit == kDegrees) angle = float(angle * kDegreesToRadians);
        gRotate.turn.angle = angle;
        DoObjectCommandOnLayers(first, true, OP_ROTATE, ToOpParam(&gRotate.turn));
        gModelUpcalls.InvalidatePlan();
    }
    EndDialog(dialog, 1);
}

INT_PTR CALLBACK RotateDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (!CurrentSettings()) return FALSE;
    const int control = LOWORD(wParam);
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            gRotate = RotatePending{};
            gRotate.unit = kDegrees;
            SetDlgItemCheck(dialog, kDegrees, true);
            SetDlgItemInteger(dialog, kAngle, 0, true);
            return FALSE;  // the field has the focus
        case WM_COMMAND:
            switch (control) {
                case kDegrees:
                case kRadians:
                    if (control != gRotate.unit) {
                        SetDlgItemCheck(dialog, gRotate.unit, false);
                        SetDlgItemCheck(dialog, control, true);
                        gRotate.unit = control;
                    }
                    return TRUE;
                case IDOK: RotateOk(dialog); return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

}  // namespace

int DoMoveDialog() {
    return dlg::Run(DIALOG_MOVE, MoveDialogProc);
}

int DoRotateDialog() {
    return dlg::Run(DIALOG_ROTATE, RotateDialogProc);
}
