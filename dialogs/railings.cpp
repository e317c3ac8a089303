// "Custom Railing": the defaults of the railing tool and the properties of one
// railing.
#include "builders/builders.h"
#include "dialogs/dialog_util.h"
#include "dialogs/dialogs.h"
#include "model/settings.h"
#include "resources/template_ids.h"
#include "view3d/view3d.h"

namespace {

// Runs one dialog over the railing settings and uses it for two jobs: setting the tool's defaults
// and editing a single railing. The dialog procedure reads and writes only the current settings,
// so EditRailingProperties lends them out: it saves the defaults, loads the railing's values, runs
// the dialog, copies accepted values back and then restores the defaults.
constexpr dlg::LengthField kRailHeight = dlg::PositiveLength(3);
constexpr dlg::LengthField kRailSpacing = dlg::PositiveLength(4);
enum : int { kRailPosts = 5 };

INT_PTR CALLBACK CustomRailingDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            SetDlgItemLength(dialog, kRailHeight, Get(s, DS_RAILING_HEIGHT), s, false, 0);
            SetDlgItemLength(dialog, kRailSpacing, Get(s, DS_RAILING_BALUSTER_SPACING), s, false,
                             0);
            SetDlgItemCheck(dialog, kRailPosts, Get(s, DS_RAILING_POSTS) != 0);
            return TRUE;
        case WM_COMMAND:
            // The action runs with the dialog still open, because it reads the controls.
            return dlg::EndOnOkOrCancel(dialog, LOWORD(wParam), {kRailHeight, kRailSpacing}, [&] {
                Set(s, DS_RAILING_HEIGHT, GetDlgItemLength(dialog, kRailHeight));
                Set(s, DS_RAILING_BALUSTER_SPACING, GetDlgItemLength(dialog, kRailSpacing));
                Set(s, DS_RAILING_POSTS, dlg::Checked(dialog, kRailPosts));
            });
        default: return FALSE;
    }
}

}  // namespace

int DoCustomRailingDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_CUSTOM_RAILING, CustomRailingDialogProc) : 0;
}

// The dialog gets its values through CurrentSettings, so s has to be that same record for the
// railing's values to show.
void EditRailingProperties(ObjectRecord* railing, DesignSettings* s) {
    if (!railing || railing->kind != OBJ_RAILING || !s) return;
    const float height = Get(s, DS_RAILING_HEIGHT);
    const float spacing = Get(s, DS_RAILING_BALUSTER_SPACING);
    const uint8_t posts = Get(s, DS_RAILING_POSTS);
    const uint8_t second = Get(s, DS_RAILING_OPTION);

    Set(s, DS_RAILING_HEIGHT, RailingHeight(railing));
    Set(s, DS_RAILING_BALUSTER_SPACING, RailingBalusterSpacing(railing));
    const uint8_t first = RailingPosts(railing) ? 1 : 0;
    Set(s, DS_RAILING_POSTS, first);
    // Both flags are loaded from the railing's posts flag; its own option flag is not read.
    Set(s, DS_RAILING_OPTION, first);
    if (DoCustomRailingDialog(s) > 0) {
        RailingHeight(railing) = Get(s, DS_RAILING_HEIGHT);
        RailingBalusterSpacing(railing) = Get(s, DS_RAILING_BALUSTER_SPACING);
        const uint32_t flag = Get(s, DS_RAILING_POSTS) ? 1 : 0;
        // One checkbox drives both flags, so they are equal after every accepted edit.
        RailingPosts(railing) = RailingOption(railing) = flag;
        RebuildRailing(railing);
        UpdateObject3D(railing);
    }

    // Restored after OK and Cancel alike, so editing one railing leaves the tool's defaults as
    // they were.
    Set(s, DS_RAILING_HEIGHT, height);
    Set(s, DS_RAILING_BALUSTER_SPACING, spacing);
    Set(s, DS_RAILING_POSTS, posts);
    Set(s, DS_RAILING_OPTION, second);
}
