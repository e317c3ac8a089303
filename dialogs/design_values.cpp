// The design-wide values: the height of each floor, the unit system, the
// lot, the printed scale of the plan and the zoom of the plan view.
#include <cmath>

#include "builders/builders.h"
#include "dialogs/dialog_util.h"
#include "dialogs/dialogs.h"
#include "files/upcalls.h"
#include "model/bounds.h"
#include "model/document.h"
#include "model/operations.h"
#include "model/settings.h"
#include "model/units.h"
#include "resources/template_ids.h"
#include "view3d/upcalls.h"
#include "view3d/view3d.h"

namespace {

constexpr uint16_t kEnglish = 3, kMetric = 4;
constexpr uint16_t kLotFeet = 1, kLotMetres = 2;
constexpr uint16_t kWholeNumbers = 5058;
constexpr uint32_t kPlanOfWorkingFloor = 5149;

// ---- Floor heights ------------------------------------------------------------------

constexpr float kLeastFloorHeight = 12.0f, kGreatestFloorHeight = 1000.0f;  // inches
constexpr dlg::LengthField kFloorHeight = dlg::LengthAtLeast(7, kLeastFloorHeight);

const char* const kFloorNames[] = {"First Floor", "Second Floor", "Third Floor"};
int gFloorNumber = 1;

LayerRecord* DialogFloor() {
    if (gFloorNumber < 1 || gFloorNumber > 3) return nullptr;
    return FindLayerByName(kFloorNames[gFloorNumber - 1]);
}

// The height read from the field (inches), made positive and held within 12
// to 1000 inches, with a message for each correction. A typed height is at
// least 12 inches already (its field refuses less); a field left as it was
// shown keeps the floor's height exactly: the design unit and back to inches
// need not give the same float.
float ReadFloorHeight(HWND dialog, const DesignSettings* s, float before) {
    const bool untouched = dlg::LengthUntouched(dialog, kFloorHeight);
    float height = untouched ? before : UnitsToInches(GetDlgItemLength(dialog, kFloorHeight), s);
    if (height < 0.0f) {
        dlg::Inform(
            "Negative floor heights are not allowed.  The negative floor height will be converted "
            "to positive.");
        height = -height;
    }
    if ((untouched && height < kLeastFloorHeight) || height > kGreatestFloorHeight) {
        dlg::Inform(
            "The floor height is not valid.  The floor height will be set to a reasonable value.");
        height = 96.0f;
    }
    return height;
}

// A floor's new height: the walls of its old height follow, its objects stay
// under its top, and every layer after it moves by the difference.
void ApplyFloorHeight(LayerRecord* floor, float before, DesignSettings* s) {
    const float after = floor->floorHeight;
    const double old = std::trunc(double(before) + 0.5);
    for (ObjectRecord* o = floor->firstObject; o; o = o->next) {
        if (o->kind != OBJ_WALL) continue;
        if (std::trunc(double(UnitsToInches(WallHeight(o), s)) + 0.5) == old)
            WallHeight(o) = InchesToUnits(after, s);
    }
    const float delta = InchesToPoints(before - after, s);
    ClampFloorObjectsToHeight(floor);
    RebuildWallsOnFloor(floor);
    CheckFloorWallOpenings(floor);
    for (LayerRecord* l = floor->next; l; l = l->next) {
        ShiftFloorObjects(l, delta);
        RebuildWallsOnFloor(l);
        CheckFloorWallOpenings(l);
    }
}

INT_PTR CALLBACK FloorHeightDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG: {
            dlg::Center(dialog);
            LayerRecord* floor = DialogFloor();
            if (floor) SetWindowTextA(dialog, floor->name);
            // Floor heights are inches; the field shows them in the design unit.
            float inches = floor ? floor->floorHeight : DEFAULT_FLOOR_HEIGHT;
            SetDlgItemLength(dialog, kFloorHeight, InchesToUnits(inches, s), s, false, 0);
            return TRUE;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                    if (!dlg::LengthsReadable(dialog, {kFloorHeight})) return TRUE;
                    if (LayerRecord* floor = DialogFloor()) {
                        const float before = floor->floorHeight;
                        floor->floorHeight = ReadFloorHeight(dialog, s, before);
                        ApplyFloorHeight(floor, before, s);
                    }
                    gView3DUpcalls.ResetViewHeight();
                    RebuildOrbisk();
                    EndDialog(dialog, 1);
                    return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

// ---- Unit of Measure -------------------------------------------------------------------

int gUnitSystem = kEnglish;

INT_PTR CALLBACK UnitOfMeasureDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            gUnitSystem = Get(s, DS_UNIT_SYSTEM);
            SetRadioButton(dialog, gUnitSystem, kEnglish, kMetric);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kEnglish:
                case kMetric:
                    if (LOWORD(wParam) != gUnitSystem) {
                        SetRadioButton(dialog, LOWORD(wParam), kEnglish, kMetric);
                        gUnitSystem = LOWORD(wParam);
                    }
                    return TRUE;
                case IDOK:
                    Set(s, DS_UNIT_SYSTEM, uint16_t(gUnitSystem));
                    EndDialog(dialog, 1);
                    return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

// ---- Lot Size ------------------------------------------------------------------------

constexpr dlg::LengthField kLotWidth = dlg::PositiveLength(8);
constexpr dlg::LengthField kLotDepth = dlg::PositiveLength(9);
enum : int { kLotUnit = 20 };
constexpr float kMaxLot = 500.0f;          // feet
constexpr float kMaxLotMetres = 152.4f;    // 500 feet
constexpr float kMaxHalfExtent = 7200.0f;  // plan points from the centre

// The unit the lot's fields show, which may differ from the stored one.
uint16_t gLotShownUnit = kLotFeet;

// The lot's values as the fields show them: metres in a metric design,
// feet in an English one.
void LotInit(HWND dialog, DesignSettings* s) {
    HWND list = GetDlgItem(dialog, kLotUnit);
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Feet"));
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Meters"));
    float width = Get(s, DS_LOT_WIDTH), depth = Get(s, DS_LOT_DEPTH);
    uint16_t unit = Get(s, DS_LOT_UNIT);
    uint16_t system = Get(s, DS_UNIT_SYSTEM);
    if (system == kMetric && unit != kLotMetres) {
        unit = kLotMetres;
        width = InchesToMeters(FeetToInches(width));
        depth = InchesToMeters(FeetToInches(depth));
    } else if (system == kEnglish && unit != kLotFeet) {
        unit = kLotFeet;
        width = InchesToFeet(MetersToInches(width));
        depth = InchesToFeet(MetersToInches(depth));
    }
    SendMessageA(list, CB_SETCURSEL, WPARAM(unit - 1), 0);
    gLotShownUnit = unit;
    const uint16_t format = GetStored(s, DS_NUMBER_FORMAT);
    Set(s, DS_NUMBER_FORMAT, kWholeNumbers);
    SetDlgItemLength(dialog, kLotWidth, width, s, true, 0);
    SetDlgItemLength(dialog, kLotDepth, depth, s, false, 0);
    Set(s, DS_NUMBER_FORMAT, format);
}

// A lot smaller than the design grows to hold it, up to 7200 points from the
// centre; an axis that already holds the design keeps its size.
void FitLotToDesign(DesignSettings* s, const float bounds[4]) {
    dlg::Inform(
        "The new lot size is smaller than the boundary of the design.  The lot size will be "
        "adjusted to fit the boundary of the design.");
    const float scale = GetPlanScale(s);
    const bool metres = Get(s, DS_LOT_UNIT) == kLotMetres;
    struct Axis {
        CheckedField<float> low, high;
        Field<float> size;
        float reach;  // the design's half extent
    } axes[] = {
        {DS_LOT_LEFT, DS_LOT_RIGHT, DS_LOT_WIDTH,
         std::fmax(std::fabs(bounds[1]), std::fabs(bounds[3]))},
        {DS_LOT_TOP, DS_LOT_BOTTOM, DS_LOT_DEPTH,
         std::fmax(std::fabs(bounds[0]), std::fabs(bounds[2]))},
    };
    for (const Axis& a : axes) {
        const float half = GetStored(s, a.high);
        if (a.reach <= half) continue;
        const float grown = std::fmin(a.reach, kMaxHalfExtent);
        Set(s, a.low, -grown);
        Set(s, a.high, grown);
        const float inches = 2.0f * grown / 72.0f * scale;
        // A float quotient by the unit's factor, as lots have always been sized.
        Set(s, a.size, inches / float(InchesPerUnit(metres ? UNIT_METERS : UNIT_FEET)));
    }
}

// A lot side as typed: a number in the lot's unit, or a length with its
// unit, feet and inches among them (5'-6" and 5-6 are 5.5 feet).
float ReadLotSide(HWND dialog, int item, const DesignSettings* s) {
    double inches = 0.0;
    if (dlg::TypedInches(dialog, item, &inches)) {
        inches = std::fabs(inches);
        return Get(s, DS_LOT_UNIT) == kLotMetres ? InchesToMeters(float(inches))
                                                 : InchesToFeet(float(inches));
    }
    return dlg::AbsLength(dialog, item);
}

void LotOk(HWND dialog, DesignSettings* s) {
    LRESULT selected = SendDlgItemMessageA(dialog, kLotUnit, CB_GETCURSEL, 0, 0);
    // A plain number counts in the lot unit the list shows, and a side is
    // held to its least in that unit too.
    const bool listed = selected == 0 || selected == 1;
    const uint16_t lotUnit = listed ? uint16_t(selected + 1) : Get(s, DS_LOT_UNIT);
    if (!dlg::LengthsReadable(dialog, {kLotWidth, kLotDepth},
                              lotUnit == kLotMetres ? UNIT_METERS : UNIT_FEET))
        return;
    // A lot left as shown keeps its sizes and their unit exactly, also where
    // the fields show it in the other unit (a lot typed in metres in an
    // English design): converted there and back it would move by a float step.
    const bool asShown = selected + 1 == gLotShownUnit && dlg::LengthUntouched(dialog, kLotWidth) &&
                         dlg::LengthUntouched(dialog, kLotDepth);
    if (!asShown) {
        if (listed) Set(s, DS_LOT_UNIT, lotUnit);
        const uint16_t format = GetStored(s, DS_NUMBER_FORMAT);
        Set(s, DS_NUMBER_FORMAT, kWholeNumbers);
        Set(s, DS_LOT_WIDTH, ReadLotSide(dialog, kLotWidth, s));
        Set(s, DS_LOT_DEPTH, ReadLotSide(dialog, kLotDepth, s));
        Set(s, DS_NUMBER_FORMAT, format);
    }
    ClampLotSize(s);
    // The stored sizes keep within 500 feet, in the lot's unit.
    const float cap = Get(s, DS_LOT_UNIT) == kLotMetres ? kMaxLotMetres : kMaxLot;
    for (Field<float> field : {DS_LOT_WIDTH, DS_LOT_DEPTH})
        if (Get(s, field) > cap) Set(s, field, cap);
    float bounds[4] = {32000.0f, 32000.0f, -32000.0f, -32000.0f};
    GetLayersBoxPlanBounds(gCurrentDocument ? gCurrentDocument->firstLayer : nullptr, false, bounds,
                           false);
    UnzoomFloatRect(bounds);
    float lot[4] = {GetStored(s, DS_LOT_TOP), GetStored(s, DS_LOT_LEFT),
                    GetStored(s, DS_LOT_BOTTOM), GetStored(s, DS_LOT_RIGHT)};
    bool holds =
        lot[1] <= bounds[1] && lot[0] <= bounds[0] && lot[3] >= bounds[3] && lot[2] >= bounds[2];
    if (!holds) FitLotToDesign(s, bounds);
    EndDialog(dialog, 1);
    Redraw3DView();
}

INT_PTR CALLBACK LotSizeDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            LotInit(dialog, s);
            return FALSE;  // the width field has the focus
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK: LotOk(dialog, s); return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

// ---- Plan Scale and the plan view's zoom -------------------------------------------------

enum : int { kScaleEighth = 8, kScaleQuarter = 9, kScaleThird = 10, kScaleHalf = 11 };
enum : int { kZoomPercent = 6 };

// Real inches per plan inch of a scale choice; a choice the dialog does not
// offer counts as a third of an inch to the foot.
double ScaleFactor(int choice) {
    switch (choice) {
        case kScaleEighth: return 96.0;
        case kScaleQuarter: return 48.0;
        case kScaleHalf: return 24.0;
        default: return 36.0;
    }
}

int gScaleChoice = kScaleThird;

void ScaleOk(HWND dialog, DesignSettings* s) {
    const double before = ScaleFactor(Get(s, DS_PLAN_SCALE_BUTTON));
    Set(s, DS_PLAN_SCALE_BUTTON, uint16_t(gScaleChoice));
    const double ratio = before / ScaleFactor(gScaleChoice);
    for (CheckedField<float> field : {DS_PLAN_VIEW_ZOOM, DS_ELEVATION_VIEW_ZOOM, DS_ZOOM})
        Set(s, field, float(GetStored(s, field) * ratio));
    EndDialog(dialog, 1);
}

INT_PTR CALLBACK PlanScaleDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            gScaleChoice = Get(s, DS_PLAN_SCALE_BUTTON);
            SetRadioButton(dialog, gScaleChoice, kScaleEighth, kScaleHalf);
            return TRUE;
        case WM_COMMAND: {
            int id = LOWORD(wParam);
            if (id >= kScaleEighth && id <= kScaleHalf) {
                gScaleChoice = id;
                return TRUE;
            }
            switch (id) {
                case IDOK: ScaleOk(dialog, s); return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        }
        default: return FALSE;
    }
}

// The zoom as the dialog shows it, a percentage of the chosen print scale,
// and the stored zoom of a percentage.
double ShownZoomFactor(int choice) {
    switch (choice) {
        case kScaleEighth: return 2.6666666666666665;
        case kScaleQuarter: return 1.3333333333333333;
        case kScaleHalf: return 0.6666666666666666;
        default: return 1.0;
    }
}

double StoredZoomFactor(int choice) {
    switch (choice) {
        case kScaleEighth: return 0.375;
        case kScaleQuarter: return 0.75;
        case kScaleHalf: return 1.5;
        default: return 1.0;
    }
}

bool PlanTopView() {
    return gFileUpcalls.GetCurrentViewCommand() == kPlanOfWorkingFloor;
}

INT_PTR CALLBACK PlanViewZoomDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    const int choice = Get(s, DS_PLAN_SCALE_BUTTON);
    switch (msg) {
        case WM_INITDIALOG: {
            dlg::Center(dialog);
            double zoom = PlanTopView() ? GetPlanViewZoom(s) : GetElevationViewZoom(s);
            double shown = zoom * ShownZoomFactor(choice) * 100.0 + 0.5;
            SetDlgItemInteger(dialog, kZoomPercent, dlg::Trunc32(shown), true);
            return FALSE;  // the field has the focus
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK: {
                    double z = GetDlgItemInteger(dialog, kZoomPercent) / 100.0;
                    z = std::fmin(std::fmax(z, 0.05), 3.0) * StoredZoomFactor(choice);
                    Set(s, PlanTopView() ? DS_PLAN_VIEW_ZOOM : DS_ELEVATION_VIEW_ZOOM, float(z));
                    Set(s, DS_ZOOM, float(z));
                    EndDialog(dialog, 1);
                    return TRUE;
                }
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

INT_PTR CALLBACK NoDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

}  // namespace

int DoFloorHeightDialog(DesignSettings* s, int floor) {
    if (!s) return 0;
    gFloorNumber = floor;
    return dlg::Run(DIALOG_FLOOR_HEIGHT, FloorHeightDialogProc);
}

int DoFloorsDialog(DesignSettings* s) {
    // The resources hold no template of this dialog: it never appears.
    return s ? dlg::Run(1024, NoDialogProc) : 0;
}

int DoUnitOfMeasureDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_UNIT_OF_MEASURE, UnitOfMeasureDialogProc) : 0;
}

bool DoLotSizeDialog(DesignSettings* s) {
    return s && dlg::Run(DIALOG_LOT_SIZE, LotSizeDialogProc) > 0;
}

int DoPlanScaleDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_PLAN_SCALE, PlanScaleDialogProc) : 0;
}

bool DoPlanViewZoomDialog(DesignSettings* s) {
    return s && dlg::Run(DIALOG_PLAN_VIEW_ZOOM, PlanViewZoomDialogProc) > 0;
}

void ClampLotSize(DesignSettings* s) {
    if (!s) return;
    float w = Get(s, DS_LOT_WIDTH), d = Get(s, DS_LOT_DEPTH);
    if (Get(s, DS_LOT_UNIT) == kLotMetres) {
        // Metres to inches to feet in double precision, rounded once.
        w = float(w * InchesPerUnit(UNIT_METERS) / InchesPerUnit(UNIT_FEET));
        d = float(d * InchesPerUnit(UNIT_METERS) / InchesPerUnit(UNIT_FEET));
    }
    // Sizes only the file gives are negative: they count by their size.
    w = std::fabs(w);
    d = std::fabs(d);
    if (w > kMaxLot || d > kMaxLot)
        dlg::Inform("The lot size is too large.  The maximum lot size of 500 will be used.");
    // Half extents in points equal to the whole size in inches (2 points an inch).
    w = FeetToInches(std::fmin(w, kMaxLot));
    d = FeetToInches(std::fmin(d, kMaxLot));
    Set(s, DS_LOT_TOP, -d);
    Set(s, DS_LOT_LEFT, -w);
    Set(s, DS_LOT_BOTTOM, d);
    Set(s, DS_LOT_RIGHT, w);
    float x = Get(s, DS_X_GUIDE), depth = Get(s, DS_DEPTH_GUIDE);
    Set(s, DS_X_GUIDE, std::fmin(std::fmax(x, -w), w));
    Set(s, DS_DEPTH_GUIDE, std::fmin(std::fmax(depth, -d), d));
}
