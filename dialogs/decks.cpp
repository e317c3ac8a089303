// The deck dialogs: the elevation of new decks or of one deck, the railing
// and trim of one side or of the whole deck, and one flight of deck steps.
#include "builders/builders.h"
#include "dialogs/dialog_util.h"
#include "dialogs/dialogs.h"
#include "model/objects.h"
#include "model/settings.h"
#include "model/units.h"
#include "resources/template_ids.h"
#include "view3d/view3d.h"

namespace {

// ---- Deck Elevation -------------------------------------------------------------------

// A deck may stand below the ground.
constexpr dlg::LengthField kElevation = dlg::AnyLength(5);

// Moves one length between the field and DS_DECK_ELEVATION and touches no deck itself.
// EditDeckElevation lends a deck's own value through that setting and copies the result back. The
// dialog ends with 1 on OK and 0 on Cancel.
INT_PTR CALLBACK DeckElevationDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    // The settings are fetched anew for each message, because the procedure is handed none:
    // DoDeckElevationDialog tests its argument for null but does not pass it on. Values lent to
    // the dialog must therefore be in the current settings.
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            SetDlgItemLength(dialog, kElevation, Get(s, DS_DECK_ELEVATION), s, false, 0);
            // TRUE lets Windows give the focus to the first control.
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                    // A field that cannot be read leaves the dialog open with nothing stored yet.
                    if (!dlg::LengthsReadable(dialog, {kElevation})) return TRUE;
                    Set(s, DS_DECK_ELEVATION, GetDlgItemLength(dialog, kElevation));
                    EndDialog(dialog, 1);
                    return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        // FALSE hands the message back to Windows for its default dialog handling.
        default: return FALSE;
    }
}

// ---- Custom Deck Side -------------------------------------------------------------------

constexpr dlg::LengthField kRailHeight = dlg::PositiveLength(20);
constexpr dlg::LengthField kSpacing = dlg::PositiveLength(21);
enum : int {
    kHandrail = 50,
    kSkirtTrim = 51,
    // The two radio buttons need neighbouring ids, as SetRadioButton is given the first and last
    // of the group.
    kSelectedSide = 10,
    kEntireDeck = 11,
};

// Kept outside the procedure because it must last from the click on a radio button to the later
// OK. It is also the dialog's result, so 0 stays free for Cancel.
int gApplyTo = 1;  // 1 the clicked side, 2 the whole deck

// Edits four deck settings and reports through its result how far they reach: 1 or 2 from
// gApplyTo, 0 on Cancel. Applying them to a deck is left to EditDeckSideProperties.
INT_PTR CALLBACK CustomDeckSideDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            SetDlgItemLength(dialog, kRailHeight, Get(s, DS_DECK_HANDRAIL_HEIGHT), s, false, 0);
            SetDlgItemLength(dialog, kSpacing, Get(s, DS_DECK_BALUSTER_SPACING), s, false, 0);
            SetDlgItemCheck(dialog, kHandrail, Get(s, DS_DECK_HANDRAIL) != 0);
            SetDlgItemCheck(dialog, kSkirtTrim, Get(s, DS_DECK_SKIRT_TRIM) != 0);
            // Set back at each opening together with the button, or the whole deck chosen last
            // time would still count while the dialog shows the single side.
            gApplyTo = 1;
            SetRadioButton(dialog, kSelectedSide, kSelectedSide, kEntireDeck);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kSelectedSide: gApplyTo = 1; return TRUE;
                case kEntireDeck: gApplyTo = 2; return TRUE;
                case IDOK:
                    // Both lengths are checked before the first Set, so a bad spacing cannot leave
                    // a new rail height stored alone.
                    if (!dlg::LengthsReadable(dialog, {kRailHeight, kSpacing})) return TRUE;
                    Set(s, DS_DECK_HANDRAIL_HEIGHT, GetDlgItemLength(dialog, kRailHeight));
                    Set(s, DS_DECK_BALUSTER_SPACING, GetDlgItemLength(dialog, kSpacing));
                    Set(s, DS_DECK_HANDRAIL, dlg::Checked(dialog, kHandrail));
                    Set(s, DS_DECK_SKIRT_TRIM, dlg::Checked(dialog, kSkirtTrim));
                    EndDialog(dialog, gApplyTo);
                    return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

// ---- Custom Deck Steps -------------------------------------------------------------------

constexpr dlg::LengthField kStepsWidth = dlg::PositiveLength(22);
constexpr dlg::LengthField kStepsHeight = dlg::PositiveLength(23);
enum : int { kStepsLeft = 53, kStepsRight = 54 };

// Works like the other two procedures: it fills the controls from the settings and stores them on
// OK only, after both lengths prove readable. EditDeckStepsProperties moves the values to and from
// the steps.
INT_PTR CALLBACK CustomDeckStepsDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            SetDlgItemLength(dialog, kStepsWidth, Get(s, DS_DECK_STEPS_WIDTH), s, false, 0);
            SetDlgItemLength(dialog, kStepsHeight, Get(s, DS_DECK_STEPS_HEIGHT), s, false, 0);
            SetDlgItemCheck(dialog, kStepsLeft, Get(s, DS_DECK_STEPS_HANDRAIL_LEFT) != 0);
            SetDlgItemCheck(dialog, kStepsRight, Get(s, DS_DECK_STEPS_HANDRAIL_RIGHT) != 0);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                    if (!dlg::LengthsReadable(dialog, {kStepsWidth, kStepsHeight})) return TRUE;
                    Set(s, DS_DECK_STEPS_WIDTH, GetDlgItemLength(dialog, kStepsWidth));
                    Set(s, DS_DECK_STEPS_HEIGHT, GetDlgItemLength(dialog, kStepsHeight));
                    Set(s, DS_DECK_STEPS_HANDRAIL_LEFT, dlg::Checked(dialog, kStepsLeft));
                    Set(s, DS_DECK_STEPS_HANDRAIL_RIGHT, dlg::Checked(dialog, kStepsRight));
                    EndDialog(dialog, 1);
                    return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

// A side's railing and trim from the settings, its other flags unchanged.
// True when the side changed.
bool SetSide(VertexRecord* v, const DesignSettings* s) {
    // The old values are taken before the writes below, for the comparison at the end.
    const float height = v->railHeight;
    const uint32_t was = v->sideFlags;
    v->railHeight = Get(s, DS_DECK_HANDRAIL_HEIGHT);
    // Both bits are cleared first, so a box that was unchecked turns its bit off; the two tests
    // below only ever add bits.
    uint32_t flags = v->sideFlags & ~(SIDE_HANDRAIL | SIDE_SKIRT_TRIM);
    if (Get(s, DS_DECK_HANDRAIL)) flags |= SIDE_HANDRAIL;
    if (Get(s, DS_DECK_SKIRT_TRIM)) flags |= SIDE_SKIRT_TRIM;
    v->sideFlags = flags;
    return v->railHeight != height || flags != was;
}

}  // namespace

// Null settings give 0, the same as Cancel, so callers need only test for a result above 0.
int DoDeckElevationDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_DECK_ELEVATION, DeckElevationDialogProc) : 0;
}

int DoCustomDeckSideDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_CUSTOM_DECK_SIDE, CustomDeckSideDialogProc) : 0;
}

int DoCustomDeckStepsDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_CUSTOM_DECK_STEPS, CustomDeckStepsDialogProc) : 0;
}

// Lends the deck's elevation to the dialog through DS_DECK_ELEVATION, then puts the setting's
// former value back, so that editing one deck does not change the design's own value.
void EditDeckElevation(ObjectRecord* deck, DesignSettings* s) {
    if (!deck || deck->kind != OBJ_DECK || !s) return;
    const float saved = Get(s, DS_DECK_ELEVATION);
    Set(s, DS_DECK_ELEVATION, DeckElevation(deck));
    if (DoDeckElevationDialog(s) > 0) {
        DeckElevation(deck) = Get(s, DS_DECK_ELEVATION);
        // Height is negative y in the model: a deck raised above the ground gets a y below zero,
        // one sunk beneath it a y above zero. The elevation is in design units and the vertices
        // are in points.
        const float y = -UnitsToPoints(DeckElevation(deck), s, 0);
        // All vertices take the same y, which keeps the deck level, and they must have it before
        // RebuildDeck runs.
        for (VertexRecord* v = deck->firstVertex; v; v = v->next) v->position[1] = y;
        RebuildDeck(deck);
        UpdateObject3D(deck);
    }
    // Reached after Cancel as well as OK, since the setting was overwritten before the dialog ran.
    Set(s, DS_DECK_ELEVATION, saved);
}

void EditDeckSideProperties(ObjectRecord* deck, VertexRecord* side, DesignSettings* s) {
    // The side must belong to this deck, because the side is changed while the deck is what gets
    // rebuilt.
    if (!deck || deck->kind != OBJ_DECK || !side || side->owner != deck || !s) return;
    const float height = Get(s, DS_DECK_HANDRAIL_HEIGHT);
    const float spacing = Get(s, DS_DECK_BALUSTER_SPACING);
    const uint8_t trim = Get(s, DS_DECK_SKIRT_TRIM);
    const uint8_t handrail = Get(s, DS_DECK_HANDRAIL);

    Set(s, DS_DECK_HANDRAIL_HEIGHT, side->railHeight);
    // Baluster spacing is held once for the deck, while rail height, handrail and trim are held by
    // each side. A new spacing therefore reaches the whole deck even when only the clicked side
    // was chosen.
    Set(s, DS_DECK_BALUSTER_SPACING, DeckBalusterSpacing(deck));
    Set(s, DS_DECK_HANDRAIL, (side->sideFlags & SIDE_HANDRAIL) ? 1 : 0);
    Set(s, DS_DECK_SKIRT_TRIM, (side->sideFlags & SIDE_SKIRT_TRIM) ? 1 : 0);
    int result = DoCustomDeckSideDialog(s);
    if (result > 0) {
        DeckBalusterSpacing(deck) = Get(s, DS_DECK_BALUSTER_SPACING);
        // The whole deck may take the clicked side's values unchanged and
        // still change its other sides.
        bool changed = false;
        if (result == 1) {
            changed = SetSide(side, s);
        } else {
            // The |= calls SetSide for every vertex; a short-circuiting || would stop at the first
            // side that changed and leave the rest as they were.
            for (VertexRecord* v = deck->firstVertex; v; v = v->next) changed |= SetSide(v, s);
        }
        if (changed) MarkDesignModified();
        RebuildDeck(deck);
        UpdateObject3D(deck);
    }

    Set(s, DS_DECK_HANDRAIL_HEIGHT, height);
    Set(s, DS_DECK_BALUSTER_SPACING, spacing);
    Set(s, DS_DECK_SKIRT_TRIM, trim);
    Set(s, DS_DECK_HANDRAIL, handrail);
}

void EditDeckStepsProperties(ObjectRecord* steps, DesignSettings* s) {
    // The record is asked for only when the object is a flight of deck steps, so the single null
    // test below covers missing steps, another kind of object and a missing record.
    OpeningInfo* info = steps && steps->kind == OBJ_DECK_STEPS ? GetOpeningInfo(steps) : nullptr;
    if (!info || !s) return;
    const float width = Get(s, DS_DECK_STEPS_WIDTH);
    const float height = Get(s, DS_DECK_STEPS_HEIGHT);
    const uint8_t left = Get(s, DS_DECK_STEPS_HANDRAIL_LEFT);
    const uint8_t right = Get(s, DS_DECK_STEPS_HANDRAIL_RIGHT);

    // The record holds points and the dialog works in design units. The converted sizes are kept
    // to tell later whether the user changed them.
    const float lentWidth = PointsToUnits(info->width, s, 0);
    const float lentHeight = PointsToUnits(info->height, s, 0);
    Set(s, DS_DECK_STEPS_WIDTH, lentWidth);
    Set(s, DS_DECK_STEPS_HEIGHT, lentHeight);
    // For deck steps, count1 and count2 serve as the left and right handrail flags.
    Set(s, DS_DECK_STEPS_HANDRAIL_LEFT, info->count1 ? 1 : 0);
    Set(s, DS_DECK_STEPS_HANDRAIL_RIGHT, info->count2 ? 1 : 0);
    if (DoCustomDeckStepsDialog(s) > 0) {
        // A size that came back as it was lent keeps its plan points: the
        // design unit and back need not give the same float.
        const float w = Get(s, DS_DECK_STEPS_WIDTH);
        const float h = Get(s, DS_DECK_STEPS_HEIGHT);
        // Each size is judged alone: with 36 lent and 36 returned the width is not written, while
        // a height lent as 30 and returned as 32 is converted and stored.
        if (w != lentWidth) info->width = UnitsToPoints(w, s, 0);
        if (h != lentHeight) info->height = UnitsToPoints(h, s, 0);
        info->count1 = Get(s, DS_DECK_STEPS_HANDRAIL_LEFT) ? 1 : 0;
        info->count2 = Get(s, DS_DECK_STEPS_HANDRAIL_RIGHT) ? 1 : 0;
        // The steps are redrawn by rebuilding the deck they hang on; without a parent only their
        // record changes.
        if (ObjectRecord* deck = steps->parent) {
            RebuildDeck(deck);
            UpdateObject3D(deck);
        }
    }

    // All four settings go back on either result, so the values of this flight do not stay behind
    // in the design's settings.
    Set(s, DS_DECK_STEPS_WIDTH, width);
    Set(s, DS_DECK_STEPS_HEIGHT, height);
    Set(s, DS_DECK_STEPS_HANDRAIL_LEFT, left);
    Set(s, DS_DECK_STEPS_HANDRAIL_RIGHT, right);
}
