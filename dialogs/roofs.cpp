// "Custom Roof": the defaults of the roof tool and the properties of one roof.
#include "builders/builders.h"
#include "dialogs/dialog_util.h"
#include "dialogs/dialogs.h"
#include "model/settings.h"
#include "palettes/palettes.h"
#include "resources/template_ids.h"
#include "view3d/view3d.h"

namespace {

// Lets the user pick a roof pitch, from five presets or a typed number, and a cathedral ceiling
// flag. Choices collect in gRoof while the dialog is open and reach the settings only through
// RoofOk, so Cancel has nothing to undo there. Both ways out then derive the roof tool's style
// from the stored pitch. EditRoofProperties borrows the same settings for one roof and puts the
// defaults back afterwards.
enum : int {
    kPitch4 = 9,  // radios 9 to 13: 4, 6, 8, 10 and 12 in 12
    kPitch12 = 13,
    kPitchCustom = 14,
    kPitchEdit = 5,
    kCathedral = 25,
    kRoofSwatch = 3,
};
constexpr int kRoofSlot = 4;
constexpr uint16_t kOneDecimal = 5059;

// What the open dialog has chosen so far. RoofInit refills it at each opening, and being a single
// global it serves one dialog at a time.
struct RoofPending {
    int choice;
    uint16_t cathedral;
    float pitch;
    RGB16 color;
} gRoof;

// Turns a preset pitch into its number from 1 to 5, and anything else into 1000: 8 gives 3, while
// 7.5 gives 1000. The exact comparison works because small whole numbers are exact in a float.
uint32_t RoofStyleOf(float pitch) {
    for (int k = 1; k <= 5; ++k)
        if (pitch == float(2 + 2 * k)) return uint32_t(k);
    return 1000;
}

void RoofInit(HWND dialog, DesignSettings* s) {
    gRoof.choice = Get(s, DS_ROOF_PITCH_BUTTON);
    gRoof.cathedral = Get(s, DS_CATHEDRAL_CEILING);
    gRoof.pitch = Get(s, DS_ROOF_PITCH);
    gRoof.color = Get(s, DS_SWATCH_COLOR);
    // The custom pitch is a plain number with one decimal, whatever the format.
    const uint16_t format = GetStored(s, DS_NUMBER_FORMAT);
    // The number format is switched in the settings only around this one call, then put back, so
    // the rest of the program keeps the user's format.
    Set(s, DS_NUMBER_FORMAT, kOneDecimal);
    SetDlgItemLength(dialog, kPitchEdit, Get(s, DS_ROOF_CUSTOM_PITCH), s, false, 0);
    Set(s, DS_NUMBER_FORMAT, format);
    SetRadioButton(dialog, gRoof.choice, kPitch4, kPitchCustom);
    CheckDlgButton(dialog, kCathedral, gRoof.cathedral == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void RoofOk(HWND dialog, DesignSettings* s) {
    Set(s, DS_CATHEDRAL_CEILING, gRoof.cathedral);
    Set(s, DS_ROOF_PITCH_BUTTON, uint16_t(gRoof.choice));
    // For a preset the click has already set the pitch. With the custom radio gRoof.pitch may
    // still hold an earlier value, so the field is read instead.
    float pitch = gRoof.pitch;
    if (gRoof.choice == kPitchCustom) {
        const uint16_t format = GetStored(s, DS_NUMBER_FORMAT);
        Set(s, DS_NUMBER_FORMAT, kOneDecimal);
        pitch = dlg::AbsLength(dialog, kPitchEdit);
        Set(s, DS_NUMBER_FORMAT, format);
        Set(s, DS_ROOF_CUSTOM_PITCH, pitch);
    }
    Set(s, DS_ROOF_PITCH, pitch);
    EndDialog(dialog, 1);
}

INT_PTR CALLBACK CustomRoofDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            RoofInit(dialog, s);
            return TRUE;
        case WM_PAINT: PaintColorSwatch(dialog, kRoofSwatch, ToColorRef(gRoof.color)); return FALSE;
        case WM_COMMAND: {
            int id = LOWORD(wParam);
            // The radio ids run in pitch order: id 11 gives 2 + 2 * 3 = 8. The custom radio is
            // left out, as its pitch is read at OK.
            if (id >= kPitch4 && id <= kPitch12) gRoof.pitch = float(2 + 2 * (id - kPitch4 + 1));
            if (id >= kPitch4 && id <= kPitchCustom) {
                if (id != gRoof.choice) {
                    SetRadioButton(dialog, id, kPitch4, kPitchCustom);
                    gRoof.choice = id;
                }
                return TRUE;
            }
            switch (id) {
                case kCathedral: gRoof.cathedral = dlg::Checked(dialog, kCathedral); return TRUE;
                case IDOK:
                    // An unreadable custom pitch keeps the dialog open with nothing stored. A
                    // preset skips the test, since the field is then not used.
                    if (gRoof.choice == kPitchCustom && !dlg::NumbersReadable(dialog, {kPitchEdit}))
                        return TRUE;
                    RoofOk(dialog, s);
                    // Must follow RoofOk, which stores the pitch read here.
                    gToolStyle[kRoofSlot] = RoofStyleOf(Get(s, DS_ROOF_PITCH));
                    return TRUE;
                case IDCANCEL:
                    EndDialog(dialog, 0);
                    gToolStyle[kRoofSlot] = RoofStyleOf(Get(s, DS_ROOF_PITCH));
                    return TRUE;
                default: return FALSE;
            }
        }
        default: return FALSE;
    }
}

}  // namespace

int DoCustomRoofDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_CUSTOM_ROOF, CustomRoofDialogProc) : 0;
}

void EditRoofProperties(ObjectRecord* roof, DesignSettings* s) {
    if (!roof || roof->kind != OBJ_ROOF || !s) return;
    const uint16_t choice = Get(s, DS_ROOF_PITCH_BUTTON);
    const float custom = Get(s, DS_ROOF_CUSTOM_PITCH);
    const float pitch = Get(s, DS_ROOF_PITCH);
    const uint16_t cathedral = Get(s, DS_CATHEDRAL_CEILING);

    // A value other than 0 or 1 in the roof is loaded as 0.
    Set(s, DS_CATHEDRAL_CEILING,
        RoofCathedral(roof) == 0 || RoofCathedral(roof) == 1 ? uint16_t(RoofCathedral(roof)) : 0);
    Set(s, DS_ROOF_PITCH, RoofPitch(roof));
    uint32_t style = RoofStyleOf(RoofPitch(roof));
    // Pitch 8 is style 3 and selects radio 9 + 3 - 1 = 11. The 1000 of a pitch without a preset
    // fails this test and selects the custom radio, with the pitch in its field.
    if (style <= 5) {
        Set(s, DS_ROOF_PITCH_BUTTON, uint16_t(kPitch4 + style - 1));
    } else {
        Set(s, DS_ROOF_PITCH_BUTTON, kPitchCustom);
        Set(s, DS_ROOF_CUSTOM_PITCH, RoofPitch(roof));
    }

    if (DoCustomRoofDialog(s) > 0) {
        RoofCathedral(roof) = int16_t(Get(s, DS_CATHEDRAL_CEILING));
        RoofPitch(roof) = Get(s, DS_ROOF_PITCH);
        RebuildRoof(roof);
        UpdateObject3D(roof);
    }

    // Put back whether or not the edit was accepted; the roof already has its own copy.
    Set(s, DS_ROOF_PITCH_BUTTON, choice);
    Set(s, DS_ROOF_CUSTOM_PITCH, custom);
    Set(s, DS_ROOF_PITCH, pitch);
    Set(s, DS_CATHEDRAL_CEILING, cathedral);
}
