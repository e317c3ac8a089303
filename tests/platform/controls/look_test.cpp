// What the dialogs and controls look like: screenshots of a dialog with
// every kind of control and of message boxes (saved beside the test binary
// for a person to look at), and the pixels that make the Windows 95 look.
#include "controls_fixture.h"

using namespace uitest;

namespace {

// Screen rectangle of a dialog item.
RECT itemRect(HWND dlg, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(dlg, id), &r);
    return r;
}

}  // namespace

TEST(DialogLook, EveryControlInTheWindows95Look) {
    harness::Session s;
    plat::res::AddDialog(kShowcase, ShowcaseDesc());
    HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCE(kShowcase), nullptr, ShowcaseProc, 0);
    ASSERT_TRUE(dlg);
    ShowWindow(dlg, SW_SHOW);
    SetDlgItemTextA(dlg, kName, "Cedar deck");
    s.Run();
    s.SavePng(ShotPath("dialog_showcase.png"));

    RECT d;
    GetWindowRect(dlg, &d);
    EXPECT_EQ(s.Pixel(d.right - 60, d.top + 10), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(s.Pixel(d.left + 8, d.bottom - 8), GetSysColor(COLOR_3DFACE)) << "a grey face";
    // The edit field: sunken edge (grey, then black) around white.
    RECT e = itemRect(dlg, kName);
    EXPECT_EQ(s.Pixel(e.left, e.top + 5), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(s.Pixel(e.left + 1, e.top + 5), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(s.Pixel(e.right - 4, e.top + 5), RGB(255, 255, 255));
    // OK is the default button: a black frame outside its raised edge.
    RECT ok = itemRect(dlg, IDOK);
    EXPECT_EQ(s.Pixel(ok.left, ok.top + 10), RGB(0, 0, 0));
    EXPECT_EQ(s.Pixel(ok.left + 1, ok.top + 10), GetSysColor(COLOR_3DHILIGHT));
    RECT cancel = itemRect(dlg, IDCANCEL);
    EXPECT_EQ(s.Pixel(cancel.left, cancel.top + 10), GetSysColor(COLOR_3DHILIGHT)) << "no frame";
    // The selected list item is highlighted; the owner-drawn button is green.
    RECT lb = itemRect(dlg, kList);
    int item1 = lb.top + 2 + 13 + 6;
    EXPECT_EQ(s.Pixel(lb.left + 40, item1 + 2), GetSysColor(COLOR_HIGHLIGHT));
    RECT owner = itemRect(dlg, kOwner);
    EXPECT_EQ(s.Pixel((owner.left + owner.right) / 2, (owner.top + owner.bottom) / 2),
              RGB(0, 128, 0));

    // Focus on Apply: it takes the black frame, OK gives it up.
    SetFocus(GetDlgItem(dlg, kApply));
    SendDlgItemMessageA(dlg, kCombo, CB_SHOWDROPDOWN, TRUE, 0);
    CheckDlgButton(dlg, kCheck, BST_CHECKED);
    EnableWindow(GetDlgItem(dlg, kRadioC), FALSE);
    s.Run();
    s.SavePng(ShotPath("dialog_showcase_dropped.png"));
    RECT apply = itemRect(dlg, kApply);
    EXPECT_EQ(s.Pixel(apply.left, apply.top + 10), RGB(0, 0, 0));
    EXPECT_EQ(s.Pixel(ok.left, ok.top + 10), GetSysColor(COLOR_3DHILIGHT));
    // The dropped list covers what lies below the combo box, a white list
    // with the selected item highlighted.
    RECT combo = itemRect(dlg, kCombo);
    EXPECT_EQ(s.Pixel(combo.left + 30, combo.bottom + 6), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(s.Pixel(combo.right - 20, combo.bottom + 13 + 6), RGB(255, 255, 255));
    DestroyWindow(dlg);
    s.Run();
}

TEST(DialogLook, MessageBoxesWithTheirPictures) {
    struct {
        UINT type;
        const char* file;
        COLORREF mark;  // a colour of the picture
    } cases[] = {
        {MB_OK | MB_ICONHAND, "messagebox_stop.png", RGB(255, 0, 0)},
        {MB_YESNOCANCEL | MB_ICONQUESTION, "messagebox_question.png", RGB(0, 0, 255)},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, "messagebox_exclamation.png", RGB(255, 255, 0)},
        {MB_ABORTRETRYIGNORE | MB_ICONINFORMATION, "messagebox_information.png", RGB(0, 0, 255)},
    };
    for (auto& c : cases) {
        harness::Session s;
        s.Start([&] {
            MessageBoxA(nullptr,
                        "The lot size is too large.\nThe maximum lot size of 500 will be used.",
                        "Varko! Terralune", c.type);
            return 0;
        });
        HWND box = s.ModalLog().back().hwnd;
        ASSERT_TRUE(IsWindowVisible(box));
        s.SavePng(ShotPath(c.file));
        RECT icon;
        GetWindowRect(GetDlgItem(box, 20), &icon);
        int found = 0;
        for (int y = icon.top; y < icon.bottom; ++y)
            for (int x = icon.left; x < icon.right; ++x) found += s.Pixel(x, y) == c.mark ? 1 : 0;
        EXPECT_GT(found, 20) << c.file;
        s.Key(VK_ESCAPE);
        s.Key(VK_RETURN);
        s.Run();
        EXPECT_TRUE(s.Exited());
    }
}
