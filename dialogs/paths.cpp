// "Custom Pathway": the defaults of the pathway tool and the properties of one
// pathway.
#include "builders/builders.h"
#include "dialogs/dialog_util.h"
#include "dialogs/dialogs.h"
#include "model/settings.h"
#include "model/tool_defaults.h"
#include "model/units.h"
#include "resources/template_ids.h"
#include "view3d/view3d.h"

namespace {

// Its message names it after the path, not by its label "Width:".
constexpr dlg::LengthField kPathWidth = dlg::PositiveLength(11, "Path Width");
enum : int { kPathEdging = 8 };

void PathwayOk(HWND dialog, DesignSettings* s) {
    // The edging flag is kept even when the width is refused.
    Set(s, DS_PATHWAY_EDGING, dlg::Checked(dialog, kPathEdging));
    // A refused width returns before EndDialog, so the dialog stays open for another try.
    if (!dlg::LengthsReadable(dialog, {kPathWidth})) return;
    const float width = GetDlgItemLength(dialog, kPathWidth);
    Set(s, DS_PATHWAY_WIDTH, width);
    // The setting holds the width in design units and this global holds it in inches, so the two
    // are written together.
    gPathwayWidth = UnitsToInches(width, s);
    EndDialog(dialog, 1);
}

INT_PTR CALLBACK CustomPathwayDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            SetDlgItemCheck(dialog, kPathEdging, Get(s, DS_PATHWAY_EDGING) != 0);
            SetDlgItemLength(dialog, kPathWidth, Get(s, DS_PATHWAY_WIDTH), s, true, 0);
            // FALSE keeps Windows from moving the focus to the first control after the fields are
            // filled.
            return FALSE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK: PathwayOk(dialog, s); return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

}  // namespace

int DoCustomPathwayDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_CUSTOM_PATHWAY, CustomPathwayDialogProc) : 0;
}

// Edits one pathway by lending its values to the tool defaults: the defaults are saved,
// overwritten with the pathway's width and edging, shown in the same dialog, copied back if
// accepted, and restored. The dialog procedure works on CurrentSettings(), so s has to be those
// settings for the pathway's values to appear.
void EditPathwayProperties(ObjectRecord* pathway, DesignSettings* s) {
    if (!pathway || pathway->kind != OBJ_PATHWAY || !s) return;
    const uint8_t edging = Get(s, DS_PATHWAY_EDGING);
    const float width = Get(s, DS_PATHWAY_WIDTH);

    Set(s, DS_PATHWAY_WIDTH, PathwayWidth(pathway));
    Set(s, DS_PATHWAY_EDGING, PathwayEdging(pathway) == PATHWAY_WITH_EDGING ? 1 : 0);
    // Only a positive result counts as accepted; a cancel gives 0 and leaves the pathway as it
    // was.
    if (DoCustomPathwayDialog(s) > 0) {
        PathwayWidth(pathway) = Get(s, DS_PATHWAY_WIDTH);
        if (Get(s, DS_PATHWAY_EDGING)) {
            PathwayEdging(pathway) = PATHWAY_WITH_EDGING;
            // The fill colour is taken over only with edging; without it color3 keeps its earlier
            // value.
            pathway->color3 = Get(s, DS_FILL_COLOR);
        } else {
            PathwayEdging(pathway) = PATHWAY_WITHOUT_EDGING;
        }
        RebuildPathway(pathway);
        UpdateObject3D(pathway);
    }

    // Reached after OK and after Cancel alike, since both settings were overwritten before the
    // dialog ran.
    Set(s, DS_PATHWAY_EDGING, edging);
    Set(s, DS_PATHWAY_WIDTH, width);
}
