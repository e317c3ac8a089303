// What the dialogs and controls look like: screenshots of a dialog with
// every kind of control and of message boxes, and the pixels that make the
// Windows 95 look.
#include "ui_dialogs_fixture.h"

using namespace uitest;

TEST(DialogLook, ShowcaseDialog) {
    harness::Session s;
    plat::res::AddDialog(kShowcase, ShowcaseSpec());
    HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCE(kShowcase), nullptr, ShowcaseProc, 0);
    ASSERT_TRUE(dlg);
    ShowWindow(dlg, SW_SHOW);
    s.Run();
    s.SavePng(ShotPath("dialog_showcase.png"));
}
