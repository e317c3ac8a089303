// The plant dialogs: growth projection, planting age and the description of
// one plant.
#include <cstdio>

#include "dialogs/dialog_util.h"
#include "dialogs/dialogs.h"
#include "model/document.h"
#include "model/operations.h"
#include "model/program.h"
#include "model/settings.h"
#include "model/upcalls.h"
#include "palettes/palettes.h"
#include "resources/template_ids.h"
#include "view3d/view3d.h"

namespace {

// ---- Plant Growth Projection and Planting Age -------------------------------

enum : int { kYears = 6 };

// The spin bar: up adds a year, down takes one, within the limits.
void Spin(HWND dialog, WPARAM wParam, int low, int high) {
    int years = GetDlgItemInteger(dialog, kYears);
    // Each direction also checks the far limit, so a typed number outside the range is not stepped
    // at all: with 2 to 50, a typed 60 stays 60 until it is edited, while 50 can still go down to
    // 49.
    if (LOWORD(wParam) == SB_LINEUP && years >= low && years < high) {
        ++years;
    } else if (LOWORD(wParam) == SB_LINEDOWN && years > low && years <= high) {
        --years;
    } else {
        return;
    }
    SetDlgItemInteger(dialog, kYears, years, true);
}

// Checks the typed years, then stores them. A refused number shows its message and returns before
// EndDialog, so the dialog stays open and nothing has been written.
void GrowthOk(HWND dialog, DesignSettings* s) {
    int years = GetDlgItemInteger(dialog, kYears);
    if (years > 50) return dlg::Inform("The maximum age cannot exceed 50 years.");
    if (years < 2) return dlg::Inform("The maximum age cannot be less than 2 years.");
    // The stored count is three more than the years shown: 20 is kept as 23. The dialog's opening
    // subtracts the same 3, so both places must change together. At most 53 results, well within
    // int16_t.
    gPlantGrowthSteps = int16_t(years + 3);
    // Keeps the planting age within the new count: an age of 30 drops to 23 when 20 years are
    // entered, and a lower age stays.
    if (Get(s, DS_PLANTING_AGE) > float(gPlantGrowthSteps))
        Set(s, DS_PLANTING_AGE, float(gPlantGrowthSteps));
    // The check matters because InvalidateRect with a null window repaints every window on the
    // screen.
    if (gFrameWindow) InvalidateRect(gFrameWindow, nullptr, TRUE);
    EndDialog(dialog, 1);
}

INT_PTR CALLBACK PlantGrowthDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            SetDlgItemInteger(dialog, kYears, gPlantGrowthSteps - 3, true);
            return FALSE;
        // The same limits as the tests in GrowthOk, which still have to catch typed numbers.
        case WM_VSCROLL: Spin(dialog, wParam, 2, 50); return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK: GrowthOk(dialog, s); return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

void AgeOk(HWND dialog) {
    int age = GetDlgItemInteger(dialog, kYears);
    // The range 0 to 20 matches the spin limits in PlantingAgeDialogProc; change them together.
    if (age > 20) return dlg::Inform("The initial plant age cannot exceed 20 years.");
    if (age < 0) return dlg::Inform("The initial plant age cannot be less than 0.");
    LayerRecord* first = gCurrentDocument ? gCurrentDocument->firstLayer : nullptr;
    DoObjectCommandOnLayers(first, true, OP_PLANT_AGE, age);
    gModelUpcalls.InvalidatePlan();
    EndDialog(dialog, 1);
}

INT_PTR CALLBACK PlantingAgeDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (!CurrentSettings()) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            // Opens at 0 each time; it does not show an age that plants already have.
            SetDlgItemInteger(dialog, kYears, 0, true);
            return FALSE;
        case WM_VSCROLL: Spin(dialog, wParam, 0, 20); return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK: AgeOk(dialog); return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

// ---- Plant Details ----------------------------------------------------------

enum : int {
    kCommonName = 9,
    kBotanicalName = 10,
    kType = 100,
    kPropagation = 101,
    kSunLight = 102,
    kWater = 103,
    kSoil = 104,
    kAge = 41,
    kMatureBar = 36,
    kCurrentBar = 38,
};
constexpr int kScaleBitmap = 30036;  // a scale of 50 feet

// The plant being described, borrowed from the caller and set only while DoPlantDetailsDialog
// runs. The drawing and text functions do nothing while it is null.
ObjectRecord* gPlant = nullptr;

// The order of these four lists is the meaning of the stored codes, which count from 1, so entries
// must not be reordered.
const char* const kTypes[] = {"Flower", "Shrub", "Tree"};
const char* const kSeasons[] = {"Winter", "Spring", "Summer", "Autumn"};
const char* const kAmounts[] = {"Minimal", "Average", "Moderate", "Excessive"};
const char* const kSoils[] = {"Sandy",     "Sandy Loam", "Loam",     "Silty Loam",
                              "Clay Loam", "Clay",       "Alkaline", "Acidic"};

// A code's text; a code outside the list leaves the template's text.
template <size_t N>
void SetCodeText(HWND dialog, int item, uint16_t code, const char* const (&texts)[N]) {
    // Code 1 takes the first text, and 3 in kTypes gives "Tree". N comes from the array itself, so
    // a longer list widens the check with it.
    if (code >= 1 && code <= N) SetDlgItemTextA(dialog, item, texts[code - 1]);
}

void ShowDescription(HWND dialog) {
    const PlantInfo* info = gPlant ? gPlant->plantInfo : nullptr;
    if (!info) return;
    char name[sizeof info->CommonName + 1] = {};
    // The precision stops the read at the end of the field, so a name that fills it without a
    // terminating zero is still handled; the extra byte of the buffer holds the terminator.
    snprintf(name, sizeof name, "%.*s", int(sizeof info->CommonName), info->CommonName);
    SetDlgItemTextA(dialog, kCommonName, name);
    // Reuses the buffer, which is sized for the common name; snprintf would cut a longer botanical
    // name to fit.
    snprintf(name, sizeof name, "%.*s", int(sizeof info->BotanicalName), info->BotanicalName);
    SetDlgItemTextA(dialog, kBotanicalName, name);
    SetCodeText(dialog, kType, info->Type, kTypes);
    SetCodeText(dialog, kPropagation, info->Propagation, kSeasons);
    SetCodeText(dialog, kSunLight, info->SunLight, kAmounts);
    SetCodeText(dialog, kWater, info->Water, kAmounts);
    SetCodeText(dialog, kSoil, info->SoilType, kSoils);
    char age[32] = "";
    // A negative age matches none of the cases and leaves the text empty, which clears the field.
    const int a = PlantingAge(gPlant);
    if (a >= 2)
        snprintf(age, sizeof age, "%d Years Old", a);
    else if (a == 1)
        snprintf(age, sizeof age, "%d Year Old", a);
    else if (a == 0)
        snprintf(age, sizeof age, "Seedling");
    SetDlgItemTextA(dialog, kAge, age);
}

// A bar: the scale at (1, 1), then its part for the height inverted from
// the left (the whole bar stands for 50 feet).
void DrawHeightBar(const DRAWITEMSTRUCT* item) {
    const PlantInfo* info = gPlant ? gPlant->plantInfo : nullptr;
    if (!info) return;
    // If the bitmap cannot be loaded, the control's whole rectangle serves as the bar.
    RECT bar = item->rcItem;
    if (HBITMAP scale = LoadBitmapA(gAppInstance, MAKEINTRESOURCEA(kScaleBitmap))) {
        BITMAP bm{};
        GetObjectA(scale, sizeof bm, &bm);
        HDC mem = CreateCompatibleDC(item->hDC);
        HGDIOBJ old = SelectObject(mem, scale);
        // Copying the scale first also wipes the part inverted by an earlier draw; inverting over
        // that would turn it back.
        BitBlt(item->hDC, 1, 1, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
        // The bitmap has to be out of the device context before it can be deleted.
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(scale);
        // The copy starts at 1, so this leaves one pixel of the bitmap free on each side: a width
        // of 102 gives a span of 100.
        bar = RECT{2, 2, bm.bmWidth, bm.bmHeight};
    }
    const double span = bar.right - bar.left;
    double width = 0.0;
    if (item->CtlID == kMatureBar) {
        if (info->MaximumGrowthHeight == 0) return;
        // Twelve to the foot, as a share of 50 feet: a height of 300 is 25 feet and fills half the
        // span. Taller plants are held to the full bar.
        width = span * (info->MaximumGrowthHeight / 12.0 / 50.0);
        if (width > span) width = span;
    } else {
        float w = 0.0f, h = 0.0f;
        ComputePlantSize(gPlant, &w, &h, false);
        // The computed height is halved before the same conversion, so 24 of it make a foot: 600
        // is 25 feet, again half the span.
        width = span * (h / 2.0 / 12.0 / 50.0);
    }
    const int32_t right = dlg::Trunc32(double(bar.left) + dlg::Trunc32(width + 0.5));
    // A plant too small to fill half a pixel rounds to no width, and nothing is inverted.
    if (right <= bar.left) return;
    RECT part{bar.left, bar.top, right, bar.bottom};
    InvertRect(item->hDC, &part);
}

INT_PTR CALLBACK PlantDetailsDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!CurrentSettings()) return FALSE;
    switch (msg) {
        case WM_INITDIALOG: dlg::Center(dialog); return TRUE;
        case WM_PAINT:
            // Setting a text repaints only its control, so this never loops.
            ShowDescription(dialog);
            // FALSE leaves the painting to the default dialog handling, which also validates the
            // window; claiming the message without doing so would bring WM_PAINT back again and
            // again.
            return FALSE;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // A change of focus alters nothing in the bars, so it needs no redraw.
            if (!item || item->itemAction == ODA_FOCUS) return FALSE;
            if (item->CtlID != kMatureBar && item->CtlID != kCurrentBar) return FALSE;
            DrawHeightBar(item);
            return TRUE;
        }
        case WM_COMMAND:
            // Cancel is the only command that closes this dialog, and the result is 0, as there is
            // nothing to accept.
            if (LOWORD(wParam) != IDCANCEL) return FALSE;
            EndDialog(dialog, 0);
            return TRUE;
        default: return FALSE;
    }
}

}  // namespace

int DoPlantGrowthDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_PLANT_GROWTH, PlantGrowthDialogProc) : 0;
}

int DoPlantingAgeDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_PLANTING_AGE, PlantingAgeDialogProc) : 0;
}

int DoPlantDetailsDialog(DesignSettings* s, ObjectRecord* plant) {
    if (!s || !plant || plant->kind != OBJ_PLANT || !plant->plantInfo) return 0;
    // Set before the dialog runs, because its messages read the plant from here, and cleared
    // afterwards so that no pointer to a plant deleted later is kept.
    gPlant = plant;
    int result = dlg::Run(DIALOG_PLANT_DETAILS, PlantDetailsDialogProc);
    gPlant = nullptr;
    return result;
}
