// "Custom Staircase": the defaults of the stairs tool and the properties of one
// staircase.
#include "builders/builders.h"
#include "dialogs/dialog_util.h"
#include "dialogs/dialogs.h"
#include "model/settings.h"
#include "resources/template_ids.h"
#include "view3d/view3d.h"

namespace {

// Edits four stair lengths and two handrail flags, either as the tool's defaults or for one
// staircase. The dialog procedure works on the current settings alone. EditStaircaseProperties
// therefore saves the defaults, loads the staircase into the settings, runs the dialog, copies the
// result back if accepted and restores the defaults last.
constexpr dlg::LengthField kStairWidth = dlg::PositiveLength(3);
constexpr dlg::LengthField kStairRiser = dlg::PositiveLength(4);
constexpr dlg::LengthField kStairTread = dlg::PositiveLength(5);
constexpr dlg::LengthField kStairRailHeight = dlg::PositiveLength(6);
enum : int { kStairLeft = 7, kStairRight = 8 };

// The order is shared with kStairFields and with the lengths array in EditStaircaseProperties.
// Index 1 is the riser in all three, so a change to one needs the same change in the others.
constexpr Field<float> kStairLengths[] = {DS_STAIR_WIDTH, DS_STAIR_RISER, DS_STAIR_TREAD,
                                          DS_STAIR_HANDRAIL_HEIGHT};
constexpr int kStairFields[] = {kStairWidth, kStairRiser, kStairTread, kStairRailHeight};

INT_PTR CALLBACK CustomStaircaseDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            for (int i = 0; i < 4; ++i)
                SetDlgItemLength(dialog, kStairFields[i], Get(s, kStairLengths[i]), s, false, 0);
            SetDlgItemCheck(dialog, kStairLeft, Get(s, DS_STAIR_HANDRAIL_LEFT) != 0);
            SetDlgItemCheck(dialog, kStairRight, Get(s, DS_STAIR_HANDRAIL_RIGHT) != 0);
            return TRUE;
        case WM_COMMAND:
            // The field list names the same four fields that the action stores.
            return dlg::EndOnOkOrCancel(
                dialog, LOWORD(wParam), {kStairWidth, kStairRiser, kStairTread, kStairRailHeight},
                [&] {
                    // Stored as typed, each above zero: the builder keeps its
                    // pieces bounded.
                    for (int i = 0; i < 4; ++i)
                        Set(s, kStairLengths[i], GetDlgItemLength(dialog, kStairFields[i]));
                    Set(s, DS_STAIR_HANDRAIL_LEFT, dlg::Checked(dialog, kStairLeft));
                    Set(s, DS_STAIR_HANDRAIL_RIGHT, dlg::Checked(dialog, kStairRight));
                });
        default: return FALSE;
    }
}

}  // namespace

int DoCustomStaircaseDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_CUSTOM_STAIRCASE, CustomStaircaseDialogProc) : 0;
}

// Does nothing for a null argument or an object that is not a staircase. The dialog looks up
// CurrentSettings itself, so s must be that record.
void EditStaircaseProperties(ObjectRecord* stair, DesignSettings* s) {
    if (!stair || stair->kind != OBJ_STAIRS || !s) return;
    float saved[4];
    for (int i = 0; i < 4; ++i) saved[i] = Get(s, kStairLengths[i]);
    const uint8_t left = Get(s, DS_STAIR_HANDRAIL_LEFT);
    const uint8_t right = Get(s, DS_STAIR_HANDRAIL_RIGHT);

    // Pointers into the staircase itself, so one loop can load the four lengths and another can
    // write them back.
    float* const lengths[4] = {&StairWidth(stair), &StairRiserHeight(stair),
                               &StairTreadWidth(stair), &StairHandrailHeight(stair)};
    for (int i = 0; i < 4; ++i) Set(s, kStairLengths[i], *lengths[i]);
    // Any nonzero flag becomes 1.
    Set(s, DS_STAIR_HANDRAIL_LEFT, StairHandrailLeft(stair) ? 1 : 0);
    Set(s, DS_STAIR_HANDRAIL_RIGHT, StairHandrailRight(stair) ? 1 : 0);
    // Cancel gives 0, which leaves the staircase untouched and not rebuilt.
    if (DoCustomStaircaseDialog(s) > 0) {
        for (int i = 0; i < 4; ++i) *lengths[i] = Get(s, kStairLengths[i]);
        StairHandrailLeft(stair) = Get(s, DS_STAIR_HANDRAIL_LEFT) ? 1 : 0;
        StairHandrailRight(stair) = Get(s, DS_STAIR_HANDRAIL_RIGHT) ? 1 : 0;
        // The rebuild comes after all six values are written, and the 3D update after the rebuild,
        // so each works from the finished edit.
        RebuildStair(stair);
        UpdateObject3D(stair);
    }

    // Runs on both outcomes, so the next staircase drawn still uses the tool's own defaults.
    for (int i = 0; i < 4; ++i) Set(s, kStairLengths[i], saved[i]);
    Set(s, DS_STAIR_HANDRAIL_LEFT, left);
    Set(s, DS_STAIR_HANDRAIL_RIGHT, right);
}
