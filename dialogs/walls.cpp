// "Custom Wall": the defaults of the wall tool and the properties of one
// wall group.
#include "builders/builders.h"
#include "dialogs/dialog_util.h"
#include "dialogs/dialogs.h"
#include "dialogs/upcalls.h"
#include "model/document.h"
#include "model/settings.h"
#include "model/units.h"
#include "model/upcalls.h"
#include "palettes/palettes.h"
#include "resources/template_ids.h"
#include "view3d/view3d.h"

// Runs the dialog for a wall's thickness and flooring, both for the tool's defaults and for one
// existing wall. The dialog works on CurrentSettings() and keeps the chosen button and thickness
// in gWall until WallOk stores them. EditWallGroupProperties lends a wall's values to the
// settings, runs the same dialog, copies an accepted result back, rebuilds the wall and restores
// the settings. The record passed to it therefore has to be the current one.
uint8_t gAutoFlooring = 1;

namespace {

enum : int {
    kWallThickness2 = 8,  // radios 8 to 13: 2, 4, 6, 8, 10 and 12
    kWallThickness12 = 13,
    kWallCustom = 14,
    kWallFlooring = 15,
    kWallSwatch = 3,
};
constexpr dlg::LengthField kWallCustomEdit = dlg::PositiveLength(5);
// Hidden, so never refused: a spacing below 6 becomes 16 (FixedStudSpacing).
constexpr dlg::LengthField kWallStudEdit = dlg::PositiveLength(43);
constexpr int kWallSlot = 0;

// The state of the open dialog. There is a single instance, refilled by WallInit each time, so
// Cancel can drop it without touching the settings.
struct WallPending {
    RGB16 color;
    int choice;
    float custom;
    float thickness;
} gWall;

// The thickness of a button 8 to 13: 2, 4, ... 12 inches, in the design's
// unit.
float ButtonThickness(int button, const DesignSettings* s) {
    // Button 8 gives 2 * (8 - 8 + 1) = 2 inches and button 13 gives 2 * 6 = 12, before the
    // conversion.
    return InchesToUnits(float(2 * (button - kWallThickness2 + 1)), s);
}

// 2, 4, ... 12 inches are the slots 1 to 6 of the wall tool; any other is
// custom.
uint32_t WallStyleOf(float thickness, const DesignSettings* s) {
    // The comparison is exact: a thickness matches only if it is the very float that
    // ButtonThickness gives in this design's unit.
    for (int k = 1; k <= 6; ++k)
        if (thickness == ButtonThickness(kWallThickness2 + k - 1, s)) return uint32_t(k);
    // Lies beyond the six slots, so EditWallGroupProperties can tell a custom thickness by style
    // <= 6.
    return 1000;
}

void WallInit(HWND dialog, DesignSettings* s) {
    gWall.color = Get(s, DS_WALL_COLOR);
    gWall.choice = Get(s, DS_WALL_THICKNESS_BUTTON);
    gWall.custom = Get(s, DS_WALL_CUSTOM_THICKNESS);
    gWall.thickness = Get(s, DS_WALL_THICKNESS);
    SetDlgItemLength(dialog, kWallCustomEdit, gWall.custom, s, false, 0);
    SetDlgItemLength(dialog, kWallStudEdit, GetStored(s, DS_STUD_SPACING), s, false, 0);
    SetRadioButton(dialog, gWall.choice, kWallThickness2, kWallCustom);
    CheckDlgButton(dialog, kWallFlooring, gAutoFlooring ? BST_CHECKED : BST_UNCHECKED);
}

bool WallOk(HWND dialog, DesignSettings* s) {
    // The custom thickness is read only when "Custom:" is chosen.
    if (gWall.choice == kWallCustom && !dlg::LengthsReadable(dialog, {kWallCustomEdit}))
        return false;
    // The last check comes before the first Set, so a refused field leaves the dialog open and the
    // settings as they were.
    if (!dlg::LengthsReadable(dialog, {kWallStudEdit})) return false;
    Set(s, DS_WALL_COLOR, gWall.color);
    Set(s, DS_WALL_THICKNESS_BUTTON, uint16_t(gWall.choice));
    // Starts as the stored thickness, so OK without a click on a button keeps it; the custom field
    // overrides it below.
    float thickness = gWall.thickness;
    if (gWall.choice == kWallCustom) {
        thickness = GetDlgItemLength(dialog, kWallCustomEdit);
        Set(s, DS_WALL_CUSTOM_THICKNESS, thickness);
    }
    Set(s, DS_WALL_THICKNESS, thickness);
    Set(s, DS_STUD_SPACING, FixedStudSpacing(GetDlgItemLength(dialog, kWallStudEdit), s));
    EndDialog(dialog, 1);
    return true;
}

INT_PTR CALLBACK CustomWallDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            WallInit(dialog, s);
            return TRUE;
        case WM_PAINT: PaintColorSwatch(dialog, kWallSwatch, ToColorRef(gWall.color)); return FALSE;
        case WM_COMMAND: {
            int id = LOWORD(wParam);
            // "Custom:" is left out here because its thickness is read from the edit field, and
            // not until OK.
            if (id >= kWallThickness2 && id <= kWallThickness12) {
                gWall.thickness = ButtonThickness(id, s);
            }
            if (id >= kWallThickness2 && id <= kWallCustom) {
                if (id != gWall.choice) {
                    SetRadioButton(dialog, id, kWallThickness2, kWallCustom);
                    gWall.choice = id;
                }
                return TRUE;
            }
            switch (id) {
                case kWallFlooring:
                    // Takes effect at once: Cancel keeps it.
                    gAutoFlooring = dlg::Checked(dialog, kWallFlooring);
                    return TRUE;
                case IDOK:
                    if (WallOk(dialog, s))
                        gToolStyle[kWallSlot] = WallStyleOf(Get(s, DS_WALL_THICKNESS), s);
                    return TRUE;
                case IDCANCEL:
                    EndDialog(dialog, 0);
                    // EndDialog only marks the dialog for closing, so this line still runs. The
                    // slot is worked out from the settings, which Cancel has not changed.
                    gToolStyle[kWallSlot] = WallStyleOf(Get(s, DS_WALL_THICKNESS), s);
                    return TRUE;
                default: return FALSE;
            }
        }
        default: return FALSE;
    }
}

}  // namespace

int DoCustomWallDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_CUSTOM_WALL, CustomWallDialogProc) : 0;
}

void EditWallGroupProperties(ObjectRecord* wall, DesignSettings* s) {
    if (!wall || wall->kind != OBJ_WALL || !s) return;
    const RGB16 color = Get(s, DS_WALL_COLOR);
    const uint16_t choice = Get(s, DS_WALL_THICKNESS_BUTTON);
    const float custom = Get(s, DS_WALL_CUSTOM_THICKNESS);
    const float thickness = Get(s, DS_WALL_THICKNESS);
    const float stud = GetStored(s, DS_STUD_SPACING);

    // Flooring counts as on only when the wall's whole flag word is zero.
    gAutoFlooring = wall->wallFlags == 0 ? 1 : 0;
    Set(s, DS_STUD_SPACING, WallStudSpacing(wall));
    Set(s, DS_WALL_COLOR, wall->color1);
    uint32_t style = WallStyleOf(WallThickness(wall), s);
    if (style <= 6) {
        // A 6 inch wall has style 3 and so selects button 8 + 3 - 1 = 10.
        Set(s, DS_WALL_THICKNESS_BUTTON, uint16_t(kWallThickness2 + style - 1));
    } else {
        Set(s, DS_WALL_THICKNESS_BUTTON, kWallCustom);
        Set(s, DS_WALL_CUSTOM_THICKNESS, WallThickness(wall));
    }
    Set(s, DS_WALL_THICKNESS, WallThickness(wall));

    if (DoCustomWallDialog(s) > 0) {
        WallStudSpacing(wall) = GetStored(s, DS_STUD_SPACING);
        wall->color1 = Get(s, DS_WALL_COLOR);
        WallThickness(wall) = Get(s, DS_WALL_THICKNESS);
        // The room's flooring is the dialog's own switch, not a setting.
        const uint16_t flags = gAutoFlooring ? 0 : WALL_NO_ROOM_FLOOR;
        // Compared before the store, as the old word is lost there. The word is replaced whole, so
        // afterwards it is either zero or WALL_NO_ROOM_FLOOR.
        if (wall->wallFlags != flags) MarkDesignModified();
        wall->wallFlags = flags;
        // The wall's new values are in place before the rebuild. The 3D update comes last, after
        // the openings' check and the re-joining of corners have had their turn.
        RebuildWall(wall);
        gModelUpcalls.CheckWallOpenings(wall);
        // Null without a document, and RejoinFloorWalls is called even so: whatever fills that
        // entry has to accept null for both arguments.
        LayerRecord* working = gCurrentDocument ? gCurrentDocument->workingLayer : nullptr;
        gDialogUpcalls.RejoinFloorWalls(working, working);
        UpdateObject3D(wall);
    }

    // Reached after OK and Cancel alike, so the lent values do not become the defaults for the
    // next wall.
    Set(s, DS_WALL_COLOR, color);
    Set(s, DS_WALL_THICKNESS_BUTTON, choice);
    Set(s, DS_WALL_CUSTOM_THICKNESS, custom);
    Set(s, DS_WALL_THICKNESS, thickness);
    Set(s, DS_STUD_SPACING, stud);
}
