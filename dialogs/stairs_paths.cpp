// The defaults of the stairs, railing, pathway, fence and gate tools and the
// properties of one staircase, railing, pathway or fence; the height and
// flags of one wall segment.
#include "builders/builders.h"
#include "dialogs/dialog_util.h"
#include "dialogs/dialogs.h"
#include "model/settings.h"
#include "model/tool_defaults.h"
#include "palettes/palettes.h"
#include "resources/template_ids.h"
#include "view3d/view3d.h"

// Holds the dialogs for stairs, railings, wall segments, pathways, fences and gates, which show
// values from the design settings and store them back on OK. The Do functions run a dialog on the
// defaults. The Edit functions reuse those dialogs for one object: they save the defaults, load
// the object's values into the settings, run the dialog and copy accepted values to the object.
// The dialogs take no object, so the settings, and for wall segments two global flags, carry the
// values both ways.
uint8_t gAutoDimensioning = 1;
// Like gAutoDimensioning, this is how the wall segment dialog exchanges a checkbox with
// EditWallSegmentProperties; neither flag is stored in the settings by this code.
uint8_t gWindowDoorCallouts = 1;

namespace {

// ---- Custom Staircase -------------------------------------------------------------

enum : int {
    kStairWidth = 3,
    kStairRiser = 4,
    kStairTread = 5,
    kStairRailHeight = 6,
    kStairLeft = 7,
    kStairRight = 8,
};

// Settings keys in the order of kStairFields and of a staircase's params[0] to params[3]. The
// loops pair them by index, so the order must stay the same in all three.
constexpr size_t kStairLengths[] = {DS_STAIR_WIDTH, DS_STAIR_RISER, DS_STAIR_TREAD,
                                    DS_STAIR_HANDRAIL_HEIGHT};
constexpr int kStairFields[] = {kStairWidth, kStairRiser, kStairTread, kStairRailHeight};

// Each message fetches the settings anew, and without them every message is left to the default
// handling.
INT_PTR CALLBACK CustomStaircaseDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = dlg::Settings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            for (int i = 0; i < 4; ++i)
                SetDlgItemLength(dialog, kStairFields[i], GetSettingF32(s, kStairLengths[i]), s,
                                 false, 0);
            SetDlgItemCheck(dialog, kStairLeft, GetSettingU8(s, DS_STAIR_HANDRAIL_LEFT) != 0);
            SetDlgItemCheck(dialog, kStairRight, GetSettingU8(s, DS_STAIR_HANDRAIL_RIGHT) != 0);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                // The controls are read before EndDialog; after Cancel the settings still hold
                // what they held at opening.
                case IDOK:
                    // Stored as typed: the builder keeps its pieces bounded.
                    for (int i = 0; i < 4; ++i)
                        SetSettingF32(s, kStairLengths[i],
                                      GetDlgItemLength(dialog, kStairFields[i]));
                    SetSettingU8(s, DS_STAIR_HANDRAIL_LEFT, dlg::Checked(dialog, kStairLeft));
                    SetSettingU8(s, DS_STAIR_HANDRAIL_RIGHT, dlg::Checked(dialog, kStairRight));
                    EndDialog(dialog, 1);
                    return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

// ---- Custom Railing ------------------------------------------------------------------

enum : int { kRailHeight = 3, kRailSpacing = 4, kRailPosts = 5 };

// Only the posts checkbox is shown here; the second railing flag, DS_RAILING_OPTION, is handled by
// EditRailingProperties.
INT_PTR CALLBACK CustomRailingDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = dlg::Settings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            SetDlgItemLength(dialog, kRailHeight, GetSettingF32(s, DS_RAILING_HEIGHT), s, false, 0);
            SetDlgItemLength(dialog, kRailSpacing, GetSettingF32(s, DS_RAILING_BALUSTER_SPACING), s,
                             false, 0);
            SetDlgItemCheck(dialog, kRailPosts, GetSettingU8(s, DS_RAILING_POSTS) != 0);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                    SetSettingF32(s, DS_RAILING_HEIGHT, GetDlgItemLength(dialog, kRailHeight));
                    SetSettingF32(s, DS_RAILING_BALUSTER_SPACING,
                                  GetDlgItemLength(dialog, kRailSpacing));
                    SetSettingU8(s, DS_RAILING_POSTS, dlg::Checked(dialog, kRailPosts));
                    EndDialog(dialog, 1);
                    return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

// ---- Custom Wall Segment ----------------------------------------------------------------

enum : int { kSegmentHeight = 3, kAutoDimensioning = 4, kCallouts = 5 };

// The height travels through the settings and the two checkboxes through the globals. All three
// are written only on OK, so Cancel leaves them as they were at opening.
INT_PTR CALLBACK CustomWallSegmentDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = dlg::Settings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            SetDlgItemLength(dialog, kSegmentHeight, GetSettingF32(s, DS_WALL_HEIGHT), s, false, 0);
            SetDlgItemCheck(dialog, kAutoDimensioning, gAutoDimensioning != 0);
            SetDlgItemCheck(dialog, kCallouts, gWindowDoorCallouts != 0);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                    SetSettingF32(s, DS_WALL_HEIGHT, GetDlgItemLength(dialog, kSegmentHeight));
                    gAutoDimensioning = dlg::Checked(dialog, kAutoDimensioning);
                    gWindowDoorCallouts = dlg::Checked(dialog, kCallouts);
                    EndDialog(dialog, 1);
                    return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

// ---- Custom Pathway -----------------------------------------------------------------------

enum : int { kPathWidth = 11, kPathEdging = 8 };

// Ends the dialog only when the width is accepted. A refused width gives a message and a plain
// return, so the user can correct the field.
void PathwayOk(HWND dialog, DesignSettings* s) {
    // The edging flag is kept even when the width is refused.
    SetSettingU8(s, DS_PATHWAY_EDGING, dlg::Checked(dialog, kPathEdging));
    float width = GetDlgItemLength(dialog, kPathWidth);
    // Written as a negated test so that a NaN is refused along with zero and negative widths: 0
    // and -2 both stop here.
    if (!(width > 0.0f)) {
        dlg::Inform("The Path Width must be greater than zero.");
        return;
    }
    SetSettingF32(s, DS_PATHWAY_WIDTH, width);
    // The width is held in two places, the settings and this global, and both are set together.
    gPathwayWidth = width;
    EndDialog(dialog, 1);
}

INT_PTR CALLBACK CustomPathwayDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = dlg::Settings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            SetDlgItemCheck(dialog, kPathEdging, GetSettingU8(s, DS_PATHWAY_EDGING) != 0);
            SetDlgItemLength(dialog, kPathWidth, GetSettingF32(s, DS_PATHWAY_WIDTH), s, true, 0);
            // FALSE tells Windows not to set the default keyboard focus itself.
            return FALSE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                // Returns TRUE even when the width was refused: the click has been handled, and
                // the dialog simply stays open.
                case IDOK: PathwayOk(dialog, s); return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

// ---- Custom Fence ---------------------------------------------------------------------------

constexpr int kFenceSlot = 7;
// SetRadioButton is given this range as the group, so the ids in kFences must stay within it.
constexpr int kFirstFenceRadio = 3000, kLastFenceRadio = 3003;

// Ties together the four numbers of one fence kind: the style kept in settings and fences, its
// radio button, the fence tool's style and the fence texture.
struct FenceStyle {
    uint16_t style;
    int radio;
    uint32_t slot;
    uint32_t texture;
};
// The rows do not follow the radio order: style 703 is the last row but has the first radio, 3000.
// Look rows up by value, not by index.
constexpr FenceStyle kFences[] = {
    {700, 3001, 3, 0},     // "Picket"
    {701, 3002, 4, 1502},  // "Ranch"
    {702, 3003, 5, 1514},  // "Split-Rail"
    {703, 3000, 1, 1512},  // "Privacy"
};

// Gives null for a style not in the table, so callers must test the result or be sure of the
// style.
const FenceStyle* FenceOfStyle(uint16_t style) {
    for (const FenceStyle& f : kFences)
        if (f.style == style) return &f;
    return nullptr;
}

// The choice pending while the fence dialog is open. Each opening overwrites it from the settings,
// so the starting value lasts only until then.
uint16_t gFenceStyle = 703;

// Sets the tool's style and texture together, so that they come from the same row.
void SetFenceTool(const FenceStyle& f) {
    gToolStyle[kFenceSlot] = f.slot;
    gFenceTexture = f.texture;
}

INT_PTR CALLBACK CustomFenceDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = dlg::Settings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            gFenceStyle = GetSettingU16(s, DS_FENCE_STYLE);
            // An unknown style selects no radio here but stays in gFenceStyle. If the user then
            // presses OK without choosing, the same number is stored again and the tool is left
            // alone.
            if (const FenceStyle* f = FenceOfStyle(gFenceStyle))
                SetRadioButton(dialog, f->radio, kFirstFenceRadio, kLastFenceRadio);
            return TRUE;
        case WM_COMMAND: {
            int id = LOWORD(wParam);
            // A radio click changes only the pending style. Clicking radio 3002 makes it 701, and
            // the settings follow at OK. Ids that match no row fall through to the buttons below.
            for (const FenceStyle& f : kFences) {
                if (f.radio != id) continue;
                gFenceStyle = f.style;
                return TRUE;
            }
            switch (id) {
                case IDOK:
                    SetSettingU16(s, DS_FENCE_STYLE, gFenceStyle);
                    if (const FenceStyle* f = FenceOfStyle(gFenceStyle)) SetFenceTool(*f);
                    EndDialog(dialog, 1);
                    return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        }
        default: return FALSE;
    }
}

// ---- Custom Gate --------------------------------------------------------------------------

enum : int { kGateWidth = 11 };

// The gate has no Edit function here, so this dialog serves the tool's default width only.
INT_PTR CALLBACK CustomGateDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = dlg::Settings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            SetDlgItemLength(dialog, kGateWidth, GetSettingF32(s, DS_GATE_WIDTH), s, true, 0);
            return FALSE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                    SetSettingF32(s, DS_GATE_WIDTH, GetDlgItemLength(dialog, kGateWidth));
                    EndDialog(dialog, 1);
                    return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

}  // namespace

// Null settings give 0, the same result as Cancel, so a caller needs only the test for a value
// above zero.
int DoCustomStaircaseDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_CUSTOM_STAIRCASE, CustomStaircaseDialogProc) : 0;
}

int DoCustomRailingDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_CUSTOM_RAILING, CustomRailingDialogProc) : 0;
}

int DoCustomWallSegmentDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_CUSTOM_WALL_SEGMENT, CustomWallSegmentDialogProc) : 0;
}

int DoCustomPathwayDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_CUSTOM_PATHWAY, CustomPathwayDialogProc) : 0;
}

int DoCustomFenceDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_CUSTOM_FENCE, CustomFenceDialogProc) : 0;
}

int DoCustomGateDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_CUSTOM_GATE, CustomGateDialogProc) : 0;
}

// The dialog reads its settings from dlg::Settings, so s must be the same record; otherwise the
// values loaded here would not be the ones shown.
void EditStaircaseProperties(ObjectRecord* stair, DesignSettings* s) {
    if (!stair || stair->kind != OBJ_STAIRS || !s) return;
    float saved[4];
    for (int i = 0; i < 4; ++i) saved[i] = GetSettingF32(s, kStairLengths[i]);
    const uint8_t left = GetSettingU8(s, DS_STAIR_HANDRAIL_LEFT);
    const uint8_t right = GetSettingU8(s, DS_STAIR_HANDRAIL_RIGHT);

    // Relies on params[0] to params[3] being width, riser, tread and handrail height, in that
    // order.
    for (int i = 0; i < 4; ++i) SetSettingF32(s, kStairLengths[i], stair->params[i]);
    SetSettingU8(s, DS_STAIR_HANDRAIL_LEFT, stair->paramFlags[0] ? 1 : 0);
    SetSettingU8(s, DS_STAIR_HANDRAIL_RIGHT, stair->paramFlags[1] ? 1 : 0);
    // The staircase is written and rebuilt only after OK. Cancel goes straight on to restoring the
    // defaults.
    if (DoCustomStaircaseDialog(s) > 0) {
        for (int i = 0; i < 4; ++i) stair->params[i] = GetSettingF32(s, kStairLengths[i]);
        stair->paramFlags[0] = GetSettingU8(s, DS_STAIR_HANDRAIL_LEFT) ? 1 : 0;
        stair->paramFlags[1] = GetSettingU8(s, DS_STAIR_HANDRAIL_RIGHT) ? 1 : 0;
        RebuildStair(stair);
        UpdateObject3D(stair);
    }

    // The settings were only on loan, so this runs after either outcome.
    for (int i = 0; i < 4; ++i) SetSettingF32(s, kStairLengths[i], saved[i]);
    SetSettingU8(s, DS_STAIR_HANDRAIL_LEFT, left);
    SetSettingU8(s, DS_STAIR_HANDRAIL_RIGHT, right);
}

// Borrows the settings as the staircase edit does. Four values are saved although the dialog shows
// three, because the option flag is overwritten as well.
void EditRailingProperties(ObjectRecord* railing, DesignSettings* s) {
    if (!railing || railing->kind != OBJ_RAILING || !s) return;
    const float height = GetSettingF32(s, DS_RAILING_HEIGHT);
    const float spacing = GetSettingF32(s, DS_RAILING_BALUSTER_SPACING);
    const uint8_t posts = GetSettingU8(s, DS_RAILING_POSTS);
    const uint8_t second = GetSettingU8(s, DS_RAILING_OPTION);

    SetSettingF32(s, DS_RAILING_HEIGHT, railing->params[0]);
    SetSettingF32(s, DS_RAILING_BALUSTER_SPACING, railing->params[1]);
    const uint8_t first = railing->paramFlags[0] ? 1 : 0;
    SetSettingU8(s, DS_RAILING_POSTS, first);
    // The railing's first flag fills both settings; its second one is not read.
    SetSettingU8(s, DS_RAILING_OPTION, first);
    if (DoCustomRailingDialog(s) > 0) {
        railing->params[0] = GetSettingF32(s, DS_RAILING_HEIGHT);
        railing->params[1] = GetSettingF32(s, DS_RAILING_BALUSTER_SPACING);
        const uint32_t flag = GetSettingU8(s, DS_RAILING_POSTS) ? 1 : 0;
        // The single checkbox sets both of the railing's flags, so an accepted edit leaves them
        // equal.
        railing->paramFlags[0] = railing->paramFlags[1] = flag;
        RebuildRailing(railing);
        UpdateObject3D(railing);
    }

    SetSettingF32(s, DS_RAILING_HEIGHT, height);
    SetSettingF32(s, DS_RAILING_BALUSTER_SPACING, spacing);
    SetSettingU8(s, DS_RAILING_POSTS, posts);
    SetSettingU8(s, DS_RAILING_OPTION, second);
}

// Returns true only when the user accepted. It changes the records but rebuilds nothing itself, so
// the result tells the caller whether there is anything to refresh. The height belongs to the
// whole wall, while the two flags belong to the segment's start vertex.
bool EditWallSegmentProperties(ObjectRecord* wall, VertexRecord* start, DesignSettings* s) {
    if (!wall || wall->kind != OBJ_WALL || !start || !s) return false;
    // The settings' flag word mirrors the dimension style: it is left alone.
    const float height = GetSettingF32(s, DS_WALL_HEIGHT);
    SetSettingF32(s, DS_WALL_HEIGHT, wall->params[0]);
    // The vertex bits say what is switched off and the checkboxes what is switched on, so the
    // sense is inverted here and again on the way back.
    gAutoDimensioning = (start->sideFlags & SIDE_NO_AUTO_DIMENSION) ? 0 : 1;
    gWindowDoorCallouts = (start->sideFlags & SIDE_NO_CALLOUTS) ? 0 : 1;
    bool accepted = DoCustomWallSegmentDialog(s) > 0;
    if (accepted) {
        // Both bits are cleared first and set again only for an unchecked box, so other side flags
        // survive. With dimensioning checked and callouts unchecked, only SIDE_NO_CALLOUTS is set
        // of the two.
        uint32_t flags = start->sideFlags & ~(SIDE_NO_AUTO_DIMENSION | SIDE_NO_CALLOUTS);
        if (!gAutoDimensioning) flags |= SIDE_NO_AUTO_DIMENSION;
        if (!gWindowDoorCallouts) flags |= SIDE_NO_CALLOUTS;
        start->sideFlags = flags;
        wall->params[0] = GetSettingF32(s, DS_WALL_HEIGHT);
    }
    // The default height returns on both outcomes, after the wall has taken its copy.
    SetSettingF32(s, DS_WALL_HEIGHT, height);
    return accepted;
}

// A pathway stores its edging as a variant: 2 with edging, 1 without. The settings hold it as a
// flag of 1 or 0.
void EditPathwayProperties(ObjectRecord* pathway, DesignSettings* s) {
    if (!pathway || pathway->kind != OBJ_PATHWAY || !s) return;
    const uint8_t edging = GetSettingU8(s, DS_PATHWAY_EDGING);
    const float width = GetSettingF32(s, DS_PATHWAY_WIDTH);

    SetSettingF32(s, DS_PATHWAY_WIDTH, pathway->size);
    // Any variant other than 2 shows as unchecked, and accepting it that way writes 1.
    SetSettingU8(s, DS_PATHWAY_EDGING, pathway->variant == 2 ? 1 : 0);
    if (DoCustomPathwayDialog(s) > 0) {
        pathway->size = GetSettingF32(s, DS_PATHWAY_WIDTH);
        if (GetSettingU8(s, DS_PATHWAY_EDGING)) {
            pathway->variant = 2;
            // The edging takes the current fill color, even if the pathway already had edging.
            // Without edging color3 is left as it was.
            pathway->color3 = GetSettingRGB(s, DS_FILL_COLOR);
        } else {
            pathway->variant = 1;
        }
        // Size, variant and color must all be set before the rebuild, and the 3D update comes
        // after it.
        RebuildPathway(pathway);
        UpdateObject3D(pathway);
    }

    SetSettingU8(s, DS_PATHWAY_EDGING, edging);
    SetSettingF32(s, DS_PATHWAY_WIDTH, width);
}

// Unlike the other edits here, an accepted one leaves its style in the settings and sets the fence
// tool to match; only a cancelled one restores the saved style.
void EditFenceProperties(ObjectRecord* fence, DesignSettings* s) {
    if (!fence || fence->kind != OBJ_FENCE || !s) return;
    const uint16_t saved = GetSettingU16(s, DS_FENCE_STYLE);
    // A fence keeps its style where its texture id would be.
    SetSettingU16(s, DS_FENCE_STYLE, uint16_t(fence->textureId));
    if (DoCustomFenceDialog(s) <= 0) {
        SetSettingU16(s, DS_FENCE_STYLE, saved);
        return;
    }
    uint16_t style = GetSettingU16(s, DS_FENCE_STYLE);
    const FenceStyle* f = FenceOfStyle(style);
    // A style missing from the table takes the row of 702, which the table does contain, so the
    // dereference below has a row to use.
    if (!f || style == 702) f = FenceOfStyle(702);
    SetFenceTool(*f);
    // Stores the style itself, not the row's number or its texture, so an unknown style stays
    // unchanged in the fence even though the tool took the row of 702.
    fence->textureId = style;
    RebuildFence(fence);
    UpdateObject3D(fence);
}
