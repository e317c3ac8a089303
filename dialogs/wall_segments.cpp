// "Custom Wall Segment": the height of one wall segment and its flags.
#include "dialogs/dialog_util.h"
#include "dialogs/dialogs.h"
#include "model/settings.h"
#include "resources/template_ids.h"

// Lets the user edit one wall segment's height and two switches through a dialog that works on the
// design settings and these two globals. EditWallSegmentProperties lends them the segment's
// values, runs the dialog, copies an accepted result to the wall and its start vertex, and
// restores the height setting. The dialog procedure takes its settings from CurrentSettings(), so
// the record passed in has to be that same one.
uint8_t gAutoDimensioning = 1;
uint8_t gWindowDoorCallouts = 1;

namespace {

constexpr dlg::LengthField kSegmentHeight = dlg::PositiveLength(3);
enum : int { kAutoDimensioning = 4, kCallouts = 5 };

INT_PTR CALLBACK CustomWallSegmentDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            SetDlgItemLength(dialog, kSegmentHeight, Get(s, DS_WALL_HEIGHT), s, false, 0);
            SetDlgItemCheck(dialog, kAutoDimensioning, gAutoDimensioning != 0);
            SetDlgItemCheck(dialog, kCallouts, gWindowDoorCallouts != 0);
            return TRUE;
        case WM_COMMAND:
            return dlg::EndOnOkOrCancel(dialog, LOWORD(wParam), {kSegmentHeight}, [&] {
                Set(s, DS_WALL_HEIGHT, GetDlgItemLength(dialog, kSegmentHeight));
                gAutoDimensioning = dlg::Checked(dialog, kAutoDimensioning);
                gWindowDoorCallouts = dlg::Checked(dialog, kCallouts);
            });
        default: return FALSE;
    }
}

}  // namespace

int DoCustomWallSegmentDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_CUSTOM_WALL_SEGMENT, CustomWallSegmentDialogProc) : 0;
}

bool EditWallSegmentProperties(ObjectRecord* wall, VertexRecord* start, DesignSettings* s) {
    if (!wall || wall->kind != OBJ_WALL || !start || !s) return false;
    // The settings' flag word mirrors the dimension style: it is left alone.
    const float height = Get(s, DS_WALL_HEIGHT);
    Set(s, DS_WALL_HEIGHT, WallHeight(wall));
    // The vertex stores these switches negated: a set bit means off, so a vertex with neither bit
    // shows both boxes ticked.
    gAutoDimensioning = (start->sideFlags & SIDE_NO_AUTO_DIMENSION) ? 0 : 1;
    gWindowDoorCallouts = (start->sideFlags & SIDE_NO_CALLOUTS) ? 0 : 1;
    bool accepted = DoCustomWallSegmentDialog(s) > 0;
    if (accepted) {
        // Both bits are cleared first and set again only for an unticked box, so the vertex's
        // other side flags survive.
        uint32_t flags = start->sideFlags & ~(SIDE_NO_AUTO_DIMENSION | SIDE_NO_CALLOUTS);
        if (!gAutoDimensioning) flags |= SIDE_NO_AUTO_DIMENSION;
        if (!gWindowDoorCallouts) flags |= SIDE_NO_CALLOUTS;
        start->sideFlags = flags;
        WallHeight(wall) = Get(s, DS_WALL_HEIGHT);
    }
    // Done after OK and Cancel alike; otherwise this segment's height would stay behind as the
    // design's setting.
    Set(s, DS_WALL_HEIGHT, height);
    return accepted;
}
