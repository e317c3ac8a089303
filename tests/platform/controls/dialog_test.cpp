// Dialogs from templates: the modal loop, the focus rule, keyboard
// navigation, the default button, the harness's answers and the dialog
// item calls, driven through the public calls.
#include <gtest/gtest-spi.h>

#include "controls_fixture.h"

using namespace uitest;

namespace {

// Counts this window's WM_PAINT messages in its user data, which starts at zero. DefWindowProcA
// must still get the message: it validates the update region, and without that WM_PAINT would keep
// coming back.
LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT)
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, GetWindowLongPtrA(hwnd, GWLP_USERDATA) + 1);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A program with a frame window that runs the showcase dialog modally on the
// harness's program thread; the test looks at it while it waits for input.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The record is hooked up before any dialog can start, so what the dialog procedure notes
        // lands in this test's rec.
        CurrentRecord() = &rec;
        plat::res::AddDialog(kShowcase, ShowcaseDesc());
        WNDCLASSA wc{};
        wc.lpfnWndProc = FrameProc;
        // A class brush may be given as a system colour index plus one; the offset keeps index 0
        // from looking like a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
        wc.lpszClassName = "Frame";
        ASSERT_TRUE(RegisterClassA(&wc));
        frame = CreateWindowExA(0, "Frame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                                600, nullptr, nullptr, nullptr, nullptr);
        session.Run();
    }
    // rec dies with the fixture, so the shared pointer to it is cleared first.
    void TearDown() override { CurrentRecord() = nullptr; }

    // Starts the dialog; returns it (null when it did not stay up).
    HWND start(int id = kShowcase) {
        // The lambda runs as the program and blocks in DialogBoxParamA until the dialog ends, so
        // result is only meaningful once session.Exited() is true. It copies id because start()
        // may return while the dialog is still up.
        session.Start([this, id] {
            result = DialogBoxParamA(nullptr, MAKEINTRESOURCE(id), frame, ShowcaseProc, 0);
            return 0;
        });
        // Null covers both a program that has already finished, such as after a harness answer,
        // and one that logged no dialog. Otherwise the newest log entry is the dialog now waiting
        // for input.
        if (session.Exited() || session.ModalLog().empty()) return nullptr;
        return session.ModalLog().back().hwnd;
    }
    // Clicks the middle of the item through ordinary mouse input. Callers follow it with
    // session.Run() before they check the outcome.
    void click(HWND dlg, int id) {
        POINT p = ItemCentre(dlg, id);
        session.Click(p.x, p.y);
    }
    HWND item(HWND dlg, int id) { return GetDlgItem(dlg, id); }

    harness::Session session;
    Record rec;
    HWND frame = nullptr;
    // A value no test expects, so a dialog call that never returned cannot pass for IDOK, IDCANCEL
    // or the -1 of a failed creation.
    INT_PTR result = -100;
};

}  // namespace

TEST_F(DialogTest, TabMovesTheFocusTypingFillsAnEditAndEnterEndsWithOk) {
    HWND dlg = start();
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(IsWindowVisible(dlg));
    EXPECT_FALSE(IsWindowEnabled(frame)) << "the owner is disabled while the dialog runs";
    EXPECT_EQ(GetFocus(), item(dlg, kName)) << "WM_INITDIALOG returned TRUE: the first tab stop";
    session.Type("Deck");
    session.Key(VK_TAB);
    // Lets the program work through the queued typing and Tab; the focus check below depends on
    // that having happened.
    session.Run();
    EXPECT_EQ(GetFocus(), item(dlg, kNotes));
    // Enter in a multi-line field without ES_WANTRETURN presses the default button.
    session.Key(VK_RETURN);
    session.Run();
    ASSERT_TRUE(session.Exited());
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(rec.nameAtOk, "Deck") << "the text is readable when WM_COMMAND IDOK arrives";
    EXPECT_FALSE(IsWindow(dlg));
    // The owner has to be enabled again before the dialog window goes, because a disabled window
    // cannot take the activation back.
    EXPECT_TRUE(IsWindowEnabled(frame));
    EXPECT_EQ(GetActiveWindow(), frame) << "the owner is active again";
}

TEST_F(DialogTest, AnsweredByTheHarnessAfterInitialisation) {
    std::string seen;
    // The answer is registered before start(), since the dialog opens and closes inside that call.
    // The handler copies the text out while the window still exists, and seen outlives the call
    // that fills it.
    session.AnswerDialog(kShowcase, 42, [&](HWND dlg) {
        char buf[64];
        GetDlgItemTextA(dlg, kNotes, buf, sizeof(buf));
        seen = buf;
    });
    EXPECT_EQ(start(), nullptr) << "the dialog is gone at once";
    ASSERT_TRUE(session.Exited());
    EXPECT_EQ(result, 42);
    EXPECT_EQ(rec.inits, 1);
    EXPECT_EQ(seen, "Two lines\r\nof notes") << "the handler sees the initialised dialog";
    // The log keeps the handle's value after the window is destroyed, which is what lets this
    // check look at it.
    EXPECT_FALSE(IsWindow(session.ModalLog().back().hwnd));
    EXPECT_TRUE(IsWindowEnabled(frame));
    const harness::ModalEvent& e = session.ModalLog().back();
    EXPECT_EQ(e.kind, "dialog");
    EXPECT_EQ(e.id, kShowcase);
    EXPECT_EQ(e.caption, "Every Control");
}

TEST_F(DialogTest, AMissingTemplateReturnsMinusOneAndShowsNothing) {
    // No template is registered under 4242, so DialogBoxParamA fails before there is a window, and
    // the owner must not be left disabled.
    EXPECT_EQ(start(4242), nullptr);
    EXPECT_TRUE(session.Exited());
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(session.ModalLog().empty());
    EXPECT_TRUE(IsWindowEnabled(frame));
}

TEST_F(DialogTest, CheckBoxAndRadioGroupToggle) {
    HWND dlg = start();
    ASSERT_TRUE(dlg);
    click(dlg, kCheck);
    session.Run();
    EXPECT_EQ(IsDlgButtonChecked(dlg, kCheck), BST_CHECKED);
    EXPECT_TRUE(HasCommand(rec, kCheck, BN_CLICKED));
    session.Key(VK_SPACE);  // the focus went to the box with the click
    session.Run();
    EXPECT_EQ(IsDlgButtonChecked(dlg, kCheck), BST_UNCHECKED);

    click(dlg, kRadioC);
    session.Run();
    EXPECT_EQ(IsDlgButtonChecked(dlg, kRadioC), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kRadioB), BST_UNCHECKED) << "the others of the group clear";
    // Arrow keys walk the group and check the button they reach.
    session.Key(VK_UP);
    session.Run();
    EXPECT_EQ(GetFocus(), item(dlg, kRadioB));
    EXPECT_EQ(IsDlgButtonChecked(dlg, kRadioB), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kRadioC), BST_UNCHECKED);
    session.Key(VK_DOWN);
    // From B the first Down reaches C and the second wraps to A, with the check mark following the
    // focus each time.
    session.Key(VK_DOWN);  // wraps round within the group
    session.Run();
    EXPECT_EQ(IsDlgButtonChecked(dlg, kRadioA), BST_CHECKED);
    // A mnemonic with Alt clicks the button it names.
    session.KeyDown(VK_MENU);
    // Alt is held around this key, so it arrives as a mnemonic rather than as plain text; the
    // checks below show that L belongs to kRadioC.
    session.Key('L', 'l');
    session.KeyUp(VK_MENU);
    session.Run();
    EXPECT_EQ(IsDlgButtonChecked(dlg, kRadioC), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kRadioA), BST_UNCHECKED);
    // Escape is turned into the IDCANCEL command, which also ends the program's modal loop.
    session.Key(VK_ESCAPE);
    session.Run();
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DialogTest, TabOrderWrapsSkipsDisabledControlsAndEntersARadioGroupAtItsCheckedButton) {
    HWND dlg = start();
    ASSERT_TRUE(dlg);
    EnableWindow(item(dlg, kCheck), FALSE);
    session.Key(VK_TAB);  // name -> notes
    session.Key(VK_TAB);  // the check box is disabled: the radio group, at Medium
    session.Run();
    EXPECT_EQ(GetFocus(), item(dlg, kRadioB));
    EXPECT_EQ(IsDlgButtonChecked(dlg, kRadioB), BST_CHECKED)
        << "tabbing in does not change the choice";
    session.KeyDown(VK_SHIFT);
    // Going back from B, the three Tabs reach the notes (the disabled check box is skipped), then
    // the name, then wrap to kApply.
    session.Key(VK_TAB);
    session.Key(VK_TAB);
    session.Key(VK_TAB);  // back past the first control to the last one
    session.KeyUp(VK_SHIFT);
    session.Run();
    EXPECT_EQ(GetFocus(), item(dlg, kApply)) << GetDlgCtrlID(GetFocus());
    EXPECT_EQ(GetNextDlgTabItem(dlg, item(dlg, kApply), FALSE), item(dlg, kName));
    // The last argument means "previous": forwards from C wraps to A, and backwards from A wraps
    // to C.
    EXPECT_EQ(GetNextDlgGroupItem(dlg, item(dlg, kRadioC), FALSE), item(dlg, kRadioA));
    EXPECT_EQ(GetNextDlgGroupItem(dlg, item(dlg, kRadioA), TRUE), item(dlg, kRadioC));
    // EndDialog is called on the program's side through session.Call. It only marks the dialog as
    // finished; the modal loop then leaves and hands 5 back as the result.
    session.Call([dlg] { EndDialog(dlg, 5); });
    session.Run();
    EXPECT_EQ(result, 5);
}

TEST_F(DialogTest, EnterPressesTheFocusedPushButtonOrTheDefaultOne) {
    HWND dlg = start();
    ASSERT_TRUE(dlg);
    // DM_GETDEFID packs two answers: DC_HASDEFID in the high word and the button's ID in the low
    // word.
    EXPECT_EQ(HIWORD(SendMessageA(dlg, DM_GETDEFID, 0, 0)), DC_HASDEFID);
    EXPECT_EQ(LOWORD(SendMessageA(dlg, DM_GETDEFID, 0, 0)), IDOK);
    SendMessageA(dlg, DM_SETDEFID, kApply, 0);
    // Changing the default must move the button style as well, so exactly one of the two looks
    // like the default. BS_TYPEMASK strips the unrelated style bits before comparing.
    EXPECT_EQ(GetWindowLongA(item(dlg, kApply), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLongA(item(dlg, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    // The focus is still on the name field, which is no push button, so Enter goes to the new
    // default, kApply, and that leaves the dialog open.
    session.Key(VK_RETURN);
    session.Run();
    EXPECT_TRUE(HasCommand(rec, kApply, BN_CLICKED));
    EXPECT_FALSE(session.Exited());
    // A push button with the focus is the one Enter presses.
    SetFocus(item(dlg, IDCANCEL));
    session.Key(VK_RETURN);
    session.Run();
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DialogTest, TheCloseBoxMeansCancel) {
    HWND dlg = start();
    ASSERT_TRUE(dlg);
    RECT r;
    GetWindowRect(dlg, &r);
    // The point lies 12 pixels in from the top right corner of the window rectangle, so the click
    // goes through the non-client area, not through a dialog item.
    session.Click(r.right - 12, r.top + 12);  // the caption's close button
    session.Run();
    ASSERT_TRUE(session.Exited());
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DialogTest, OtherWindowsRepaintWhileTheDialogRuns) {
    HWND dlg = start();
    ASSERT_TRUE(dlg);
    LONG_PTR before = GetWindowLongPtrA(frame, GWLP_USERDATA);
    // Invalidating only marks the area. WM_PAINT is produced when the thread next looks at an
    // otherwise empty queue, and here it is the dialog's own loop that must fetch it and dispatch
    // it to the frame.
    InvalidateRect(frame, nullptr, TRUE);
    session.Pause(1);  // the program looks at its queue again
    session.Run();
    EXPECT_GT(GetWindowLongPtrA(frame, GWLP_USERDATA), before);
    // A click on the disabled owner beeps and leaves the dialog in front.
    int beeps = session.Beeps();
    // This point is inside the frame, which covers 0,0 to 800,600, and has to stay clear of the
    // dialog for the click to reach the disabled owner.
    session.Click(700, 500);
    session.Run();
    EXPECT_GT(session.Beeps(), beeps);
    EXPECT_EQ(GetActiveWindow(), dlg);
    session.Call([dlg] { EndDialog(dlg, 0); });
    session.Run();
    EXPECT_TRUE(session.Exited());
}

TEST(DialogItems, IntegersTextsAndUnits) {
    harness::Session s;
    plat::res::AddDialog(kShowcase, ShowcaseDesc());
    HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCE(kShowcase), nullptr, ShowcaseProc, 0);
    ASSERT_TRUE(dlg);
    // Each row gives the text, the signed flag, the expected number and the expected success flag;
    // a failed conversion yields 0 and FALSE. 4294967295 is the largest UINT, so one more fails,
    // and 2147483648 is one past the largest signed int, so it fails when signed.
    struct Case {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL ok;
    } cases[] = {
        {"42", FALSE, 42, TRUE},
        {"  17 ", FALSE, 17, TRUE},
        {"-5", TRUE, static_cast<UINT>(-5), TRUE},
        {"-5", FALSE, 0, FALSE},
        {"12abc", FALSE, 0, FALSE},
        {"", FALSE, 0, FALSE},
        {"4294967295", FALSE, 4294967295u, TRUE},
        {"4294967296", FALSE, 0, FALSE},
        {"2147483648", TRUE, 0, FALSE},
    };
    for (const Case& c : cases) {
        SetDlgItemTextA(dlg, kName, c.text);
        // Starts as neither TRUE nor FALSE, so a call that leaves the flag unwritten fails the
        // check.
        BOOL ok = -1;
        EXPECT_EQ(GetDlgItemInt(dlg, kName, &ok, c.isSigned), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    // The signed flag makes the value come out as "-12"; read as unsigned, the same bits would be
    // 4294967284. The length of 3 below leaves out the terminator.
    SetDlgItemInt(dlg, kName, static_cast<UINT>(-12), TRUE);
    char buf[16];
    EXPECT_EQ(GetDlgItemTextA(dlg, kName, buf, sizeof(buf)), 3u);
    EXPECT_STREQ(buf, "-12");
    EXPECT_EQ(GetDlgItemTextA(dlg, 9999, buf, sizeof(buf)), 0u) << "no such item";
    // buf held "-12" before the call, so this shows that a missing item empties the buffer.
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(SendDlgItemMessageA(dlg, kList, LB_GETCOUNT, 0, 0), 7);

    RECT r{4, 8, 8, 16};
    // Dialog units scale by a quarter of the base width and an eighth of the base height: 4 * 6 /
    // 4 = 6, 8 * 13 / 8 = 13, 8 * 6 / 4 = 12 and 16 * 13 / 8 = 26.
    MapDialogRect(dlg, &r);
    EXPECT_EQ(r.left, 6);
    EXPECT_EQ(r.top, 13);
    EXPECT_EQ(r.right, 12);
    EXPECT_EQ(r.bottom, 26);
    EXPECT_EQ(LOWORD(GetDialogBaseUnits()), 6);
    EXPECT_EQ(HIWORD(GetDialogBaseUnits()), 13);
    // The template's 12-unit-high field is 20 pixels high with a sunken edge.
    RECT er;
    GetWindowRect(GetDlgItem(dlg, kName), &er);
    // 12 * 13 / 8 is 19.5, which rounds up to 20.
    EXPECT_EQ(er.bottom - er.top, 20);
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(dlg, kName), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(GetWindowLongA(GetDlgItem(dlg, kName), GWL_STYLE) & WS_BORDER);
    DestroyWindow(dlg);
}

TEST(DialogItems, HiddenItemsCentringAndModelessNavigation) {
    harness::Session s;
    plat::res::DialogDesc desc = ShowcaseDesc();
    desc.style |= DS_CENTER | WS_VISIBLE;
    // The index relies on the item order in ShowcaseDesc(); if that order changes, this hides
    // another control.
    desc.items[1].exStyle |= DLGITEM_HIDDEN;  // the name field
    plat::res::AddDialog("CENTRED", desc);
    // The template was added as "CENTRED", so this also checks that names match regardless of
    // case.
    HWND dlg = CreateDialogParamA(nullptr, "Centred", nullptr, ShowcaseProc, 0);
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(IsWindowVisible(dlg)) << "WS_VISIBLE in the template shows a modeless dialog";
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, kName)));
    RECT r;
    GetWindowRect(dlg, &r);
    // 512 and 384 are the middle of a 1024 by 768 screen; the tolerance of 1 absorbs the halving
    // of odd sizes.
    EXPECT_NEAR((r.left + r.right) / 2, 512, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, 384, 1);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kNotes)) << "the hidden field is no tab stop";
    // A modeless dialog navigates through IsDialogMessage in the program's loop.
    s.Key(VK_TAB);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessageA(dlg, &m)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kCheck));
    DestroyWindow(dlg);
}

namespace {

// Global because the dialog procedure has no other route to the test's brush. It must exist before
// the dialog paints and outlive the window.
HBRUSH gPink = nullptr;

// The showcase procedure, with the statics coloured by WM_CTLCOLORSTATIC.
INT_PTR CALLBACK ColouredProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // For this message wParam carries the control's device context and lParam the control's
    // window, so one label can be singled out.
    if (msg == WM_CTLCOLORSTATIC && GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kLabel) {
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        // For the colour messages a dialog procedure returns the brush itself, not TRUE with a
        // separate message result.
        return reinterpret_cast<INT_PTR>(gPink);
    }
    return ShowcaseProc(dlg, msg, wParam, lParam);
}

}  // namespace

TEST(DialogItems, TheDialogProcedureColoursItsControls) {
    harness::Session s;
    gPink = CreateSolidBrush(RGB(255, 192, 203));
    plat::res::AddDialog(kShowcase, ShowcaseDesc());
    HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCE(kShowcase), nullptr, ColouredProc, 0);
    ASSERT_TRUE(dlg);
    ShowWindow(dlg, SW_SHOW);
    s.Run();
    RECT r;
    GetWindowRect(GetDlgItem(dlg, kLabel), &r);
    // Samples two pixels in from the bottom right corner, where the background brush should show
    // rather than the text.
    EXPECT_EQ(s.Pixel(r.right - 2, r.bottom - 2), RGB(255, 192, 203));
    GetWindowRect(GetDlgItem(dlg, kCheck), &r);
    EXPECT_EQ(s.Pixel(r.right - 2, r.bottom - 2), GetSysColor(COLOR_3DFACE))
        << "the others keep the face";
    DestroyWindow(dlg);
    DeleteObject(gPink);
}

TEST(DialogItems, NextDialogControlMovesTheFocusAndSelectsEditText) {
    harness::Session s;
    plat::res::AddDialog(kShowcase, ShowcaseDesc());
    HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCE(kShowcase), nullptr, ShowcaseProc, 0);
    ASSERT_TRUE(dlg);
    ShowWindow(dlg, SW_SHOW);
    // With lParam FALSE, wParam is a direction: 0 for next, nonzero for previous. With lParam
    // TRUE, as further down, wParam is the handle of the control to focus.
    SendMessageA(dlg, WM_NEXTDLGCTL, 0, FALSE);  // the next control
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kNotes));
    // The starting values differ from the expected 0 and 19, so an unanswered EM_GETSEL cannot
    // pass.
    DWORD a = 1, b = 0;
    SendDlgItemMessageA(dlg, kNotes, EM_GETSEL, reinterpret_cast<WPARAM>(&a),
                        reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(a, 0u);
    // "Two lines" is 9 characters, the CR LF pair 2 and "of notes" 8, which makes 19.
    EXPECT_EQ(b, 19u) << "its text is selected";
    SendMessageA(dlg, WM_NEXTDLGCTL, 1, FALSE);  // the previous one
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kName));
    SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, kList)), TRUE);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kList));
    DestroyWindow(dlg);
}

TEST(DialogItems, AModalDialogNobodyAnswersFailsInsteadOfHanging) {
    harness::Session s;
    plat::res::AddDialog(kShowcase, ShowcaseDesc());
    // Passes only if the block records exactly one non-fatal failure containing this text. The
    // macro sees failures from the current thread only, so the dialog runs directly here instead
    // of through s.Start.
    EXPECT_NONFATAL_FAILURE(
        {
            try {
                // Nothing is queued and no answer is registered, so the wait for input has to be
                // broken off by the harness. The catch keeps an exception used for that from
                // escaping the macro.
                DialogBoxParamA(nullptr, MAKEINTRESOURCE(kShowcase), nullptr, ShowcaseProc, 0);
            } catch (...) {
            }
        },
        "can never come");
}
