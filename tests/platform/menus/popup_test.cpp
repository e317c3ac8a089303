// TrackPopupMenu: choosing, cancelling, alignment, posting and the harness
// answer, called directly by the test with its input scripted beforehand.
#include "menus_fixture.h"

using namespace menutest;

namespace {

// No program is started here: the test owns the frame itself. TrackPopupMenu does not return until
// the menu closes, so its input has to be scripted before the call, and whatever needs the open
// menu goes into session.Call.
class PopupMenu : public ::testing::Test {
protected:
    void SetUp() override {
        gLog.clear();
        RegisterFrame();
        gFrame = CreateWindowExA(0, "MenuFrame", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 640, 480, nullptr, nullptr, nullptr, nullptr);
        menu = CreatePopupMenu();
        // Positions used by GetMenuItemRect below: Cut 0, Copy 1, Paste 2 (greyed), the separator
        // 3 and Move 4.
        AppendMenuA(menu, MF_STRING, 18, "Cu&t");
        AppendMenuA(menu, MF_STRING, 19, "&Copy");
        AppendMenuA(menu, MF_STRING | MF_GRAYED, 20, "&Paste");
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING | MF_CHECKED, 5215, "&Move...");
        session.Run();
        gLog.clear();
    }
    void TearDown() override {
        // The menu is not attached to any window, so nothing else destroys it.
        DestroyMenu(menu);
        session.Run();  // the windows under the last pop-up repaint
    }

    // The screen rectangle of the pop-up window on the screen now.
    static RECT popupRect() {
        // Stays empty when no pop-up is found, which callers can test with IsRectEmpty. The walk
        // does not stop at a match, so with several pop-ups the lowest in the z-order would win.
        RECT r{};
        for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
            char cls[32] = {};
            GetClassNameA(w, cls, sizeof(cls));
            if (std::string(cls) == "#32768") GetWindowRect(w, &r);
        }
        return r;
    }

    harness::Session session;
    HMENU menu = nullptr;
};

}  // namespace

TEST_F(PopupMenu, ReturnsTheChosenIdAndZeroOnEscape) {
    // No item is selected when the menu opens, so the first Down selects Cut and the second Copy,
    // whose id is 19.
    session.Key(VK_DOWN);
    session.Key(VK_DOWN);
    session.Key(VK_RETURN);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, gFrame, nullptr), 19);
    session.Key(VK_ESCAPE);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, gFrame, nullptr), 0);
    session.Run();
    EXPECT_TRUE(only("command").empty());  // nothing posted with TPM_RETURNCMD
    // One for each call: the closing message comes after a choice and after a cancel alike.
    EXPECT_EQ(only("menuselect close").size(), 2u);
}

TEST_F(PopupMenu, WithoutReturnCmdTheChoiceIsPostedToTheOwner) {
    session.Key('T');  // the mnemonic of "Cu&t"
    // Without TPM_RETURNCMD the result only says whether the call succeeded; the id arrives in
    // WM_COMMAND.
    EXPECT_TRUE(TrackPopupMenu(menu, 0, 100, 100, 0, gFrame, nullptr));
    EXPECT_TRUE(only("command").empty());  // posted, not sent
    session.Run();
    EXPECT_EQ(only("command"), std::vector<std::string>{"command 18 0"});
}

TEST_F(PopupMenu, AClickOnAnItemChoosesItAndAClickOutsideCancels) {
    // Runs while the menu is open, because the item's rectangle on the screen is not known before
    // that.
    session.Call([&] {
        RECT r;
        ASSERT_TRUE(GetMenuItemRect(gFrame, menu, 4, &r));
        session.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 60, 0, gFrame, nullptr), 5215);
    // This point lies outside the menu and needs no item rectangle, so the click can be scripted
    // ahead.
    session.Click(600, 400);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 60, 0, gFrame, nullptr), 0);
    // A greyed item cannot be chosen: the click is ignored and Escape ends it.
    session.Call([&] {
        RECT r;
        ASSERT_TRUE(GetMenuItemRect(gFrame, menu, 2, &r));
        session.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        session.Key(VK_ESCAPE);
    });
    // A result of 0 comes from the Escape; had the click counted, it would be Paste's id, 20.
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 60, 0, gFrame, nullptr), 0);
}

TEST_F(PopupMenu, TheRightButtonChoosesOnlyWithRightButtonTracking) {
    bool stillOpen = false;
    // Moves to Copy and releases the right button there, button 1 in the harness. With thenLook it
    // also schedules a second step, which runs after the release, notes whether the menu is still
    // open and closes it with Escape.
    auto releaseOnCopy = [&](bool thenLook) {
        RECT r;
        ASSERT_TRUE(GetMenuItemRect(gFrame, menu, 1, &r));
        int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        session.Move(x, y);
        session.Release(x, y, 1);
        if (!thenLook) return;
        session.Call([this, &stillOpen] {
            RECT now;
            // The lookup succeeds only while the pop-up is on the screen, so its result shows
            // whether the menu is open.
            stillOpen = GetMenuItemRect(gFrame, menu, 1, &now);
            session.Key(VK_ESCAPE);
        });
    };
    session.Press(200, 200, 1);
    session.Call([&] { releaseOnCopy(false); });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, 200, 200, 0, gFrame, nullptr),
              19);
    session.Press(200, 200, 1);
    // Without TPM_RIGHTBUTTON the release chooses nothing, so the menu would stay open for good
    // without the Escape that thenLook adds.
    session.Call([&] { releaseOnCopy(true); });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 200, 200, 0, gFrame, nullptr), 0);
    EXPECT_TRUE(stillOpen);  // the right button's release left it open
}

TEST_F(PopupMenu, AlignmentFlagsPlaceThePopUpAroundThePoint) {
    // Says which part of the pop-up must lie on the point given to TrackPopupMenu: the right or
    // bottom edge, or the centre. With all four false it is the left and top edges.
    struct Case {
        UINT flags;
        bool right, bottom, hcentre, vcentre;
    };
    const Case cases[] = {
        {TPM_LEFTALIGN | TPM_TOPALIGN, false, false, false, false},
        {TPM_RIGHTALIGN | TPM_TOPALIGN, true, false, false, false},
        {TPM_CENTERALIGN | TPM_VCENTERALIGN, false, false, true, true},
        {TPM_RIGHTALIGN | TPM_BOTTOMALIGN, true, true, false, false},
    };
    for (const Case& c : cases) {
        RECT seen{};
        session.Call([&] {
            seen = popupRect();
            session.Key(VK_ESCAPE);
        });
        TrackPopupMenu(menu, c.flags | TPM_RETURNCMD, 300, 250, 0, gFrame, nullptr);
        SCOPED_TRACE(c.flags);
        // Catches the case where the step found no pop-up, in which the comparisons below would be
        // made on zeros.
        ASSERT_FALSE(IsRectEmpty(&seen));
        EXPECT_EQ(c.right ? seen.right : c.hcentre ? (seen.left + seen.right) / 2 : seen.left, 300);
        EXPECT_EQ(c.bottom    ? seen.bottom
                  : c.vcentre ? (seen.top + seen.bottom) / 2
                              : seen.top,
                  250);
    }
    // Near the screen's edge the pop-up stays on the screen.
    RECT seen{};
    session.Call([&] {
        seen = popupRect();
        session.Key(VK_ESCAPE);
    });
    // The point is 4 pixels from the right and 8 from the bottom of a 1024 by 768 screen, so a
    // pop-up opening right and down from it would not fit.
    TrackPopupMenu(menu, TPM_RETURNCMD, 1020, 760, 0, gFrame, nullptr);
    EXPECT_LE(seen.right, 1024);
    EXPECT_LE(seen.bottom, 768);
}

TEST_F(PopupMenu, TheHarnessAnswersWithACommandAndRecordsTheItems) {
    // Returning true answers the menu without input, and result becomes what TrackPopupMenu
    // returns. Other kinds of modal event are declined with false.
    session.OnModal([](harness::ModalEvent& e, intptr_t& result) {
        if (e.kind != "menu") return false;
        result = 5215;
        return true;
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTALIGN, 10, 10, 0, gFrame, nullptr),
              5215);
    ASSERT_EQ(session.ModalLog().size(), 1u);
    const harness::ModalEvent& e = session.ModalLog()[0];
    // The record has one line for each item, with "-" for the separator; the greyed and checked
    // states do not show in it.
    EXPECT_EQ(e.text, "Cu&t\n&Copy\n&Paste\n-\n&Move...");
    EXPECT_EQ(e.flags, static_cast<UINT>(TPM_RETURNCMD | TPM_RIGHTALIGN));
    EXPECT_EQ(e.hwnd, gFrame);
    // The owner still gets the messages for opening and closing, but no item is logged as
    // selected, since the answer bypasses the selection.
    std::vector<std::string> want{"entermenuloop", "initmenu", "initmenupopup 0",
                                  "menuselect close", "exitmenuloop"};
    EXPECT_EQ(gLog, want);
}

TEST_F(PopupMenu, NoNotifySendsNothingToTheOwner) {
    session.Key(VK_ESCAPE);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, 100, 100, 0, gFrame, nullptr), 0);
    // The whole log is checked, not just the commands: the flag holds back the opening and closing
    // messages too.
    EXPECT_TRUE(gLog.empty());
}

TEST_F(PopupMenu, APopUpIsDrawnAboveOtherWindowsAndTheyRepaintWhenItCloses) {
    // This point is inside the area the pop-up will cover from (140, 140), so it can show at the
    // end whether the frame was repainted.
    COLORREF before = session.Pixel(150, 150);
    RECT seen{};
    COLORREF during = 0, highlight = 0;
    // Selects Cut, so that its row has the highlight colour when the step below samples it.
    session.Key(VK_DOWN);
    session.Call([&] {
        seen = popupRect();
        // The colours must be read inside this step, while the menu is open; one pixel in from the
        // corner is its raised edge, ten pixels in is the first row.
        during = session.Pixel(seen.left + 1, seen.top + 1);
        highlight = session.Pixel(seen.left + 10, seen.top + 10);
        session.SavePng(ScreenshotPath("popup_menu.png"));
        session.Key(VK_ESCAPE);
    });
    TrackPopupMenu(menu, TPM_RETURNCMD, 140, 140, 0, gFrame, nullptr);
    EXPECT_EQ(during, GetSysColor(COLOR_3DHILIGHT));     // the raised edge
    EXPECT_EQ(highlight, GetSysColor(COLOR_HIGHLIGHT));  // "Cut" selected
    // The uncovered windows repaint only when their messages are handled, so the pixel is compared
    // after this.
    session.Run();
    EXPECT_EQ(session.Pixel(150, 150), before);
}
