// The frame's menu bar, driven by mouse and keyboard in a program run by
// the harness.
#include "menus_fixture.h"

using namespace menutest;

namespace {

// FrameProgram sets gFrame and gMenu, so tests may use them only after session.Start. With gAccel
// null the loop translates no accelerators, and a command in the log can then only have come from
// the menu.
class MenuBar : public ::testing::Test {
protected:
    void SetUp() override {
        gLog.clear();
        gAccel = nullptr;
        session.Start(FrameProgram);
        ASSERT_TRUE(IsWindow(gFrame));
        // Drops the messages of the frame's creation, so that tests can compare the log from its
        // first entry.
        gLog.clear();
    }

    void Click(POINT p) { session.Click(p.x, p.y); }

    harness::Session session;
};

}  // namespace

TEST_F(MenuBar, AClickOnATitleOpensItsPopUpAndAClickOnAnItemSendsItsCommand) {
    HMENU file = GetSubMenu(gMenu, 0);
    Click(ItemCentre(gMenu, 0));
    session.Run();
    EXPECT_EQ(OpenPopups(), 1);
    // A pop-up title is logged by its position in the bar, here 0 for File, while a plain item is
    // logged by its command id.
    std::vector<std::string> opening{"entermenuloop", "initmenu", "menuselect 0 popup",
                                     "initmenupopup 0"};
    EXPECT_EQ(gLog, opening);
    session.SavePng(ScreenshotPath("menubar_file_open.png"));

    // The item's rectangle is read only now, after Run has put the pop-up on the screen.
    Click(ItemCentre(file, 0));
    session.Run();
    EXPECT_EQ(OpenPopups(), 0);
    EXPECT_EQ(only("command"), std::vector<std::string>{"command 101 0"});
    std::vector<std::string> closing{"menuselect close", "exitmenuloop", "command 101 0"};
    // The last three entries fix the order: the menu loop has ended before the command reaches the
    // frame.
    EXPECT_EQ(std::vector<std::string>(gLog.end() - 3, gLog.end()), closing);
}

TEST_F(MenuBar, AltAndAMnemonicOpenAPopUpAndALetterChoosesItsItem) {
    session.KeyDown(VK_MENU);
    session.Key('E');
    session.KeyUp(VK_MENU);
    session.Run();
    EXPECT_EQ(OpenPopups(), 1);
    EXPECT_EQ(only("initmenupopup"), std::vector<std::string>{"initmenupopup 1"});
    // Once the pop-up is open a plain letter is enough; P is the mnemonic of "&Paste", id 203.
    session.Key('P');
    session.Run();
    EXPECT_EQ(OpenPopups(), 0);
    EXPECT_EQ(only("command"), std::vector<std::string>{"command 203 0"});
    // Releasing Alt after Alt+E does not select the bar again.
    EXPECT_EQ(only("entermenuloop").size(), 1u);
}

TEST_F(MenuBar, ALoneAltSelectsTheBarAndArrowsAndEnterChoose) {
    session.Key(VK_MENU);
    session.Run();
    EXPECT_EQ(OpenPopups(), 0);
    // The File title is selected, but no pop-up opens until an arrow key asks for it.
    EXPECT_EQ(only("menuselect"), std::vector<std::string>{"menuselect 0 popup"});
    session.Key(VK_RIGHT);  // Edit
    session.Key(VK_DOWN);   // opens it on Undo, greyed but selectable
    session.Key(VK_DOWN);   // Copy
    session.Key(VK_RETURN);
    session.Run();
    EXPECT_EQ(only("command"), std::vector<std::string>{"command 202 0"});
    // Bar titles appear by position (0, 1) and items by id (201, 202). Undo is in the list because
    // a greyed item can still be selected; only choosing it has no effect.
    std::vector<std::string> selects{"menuselect 0 popup", "menuselect 1 popup", "menuselect 201",
                                     "menuselect 202", "menuselect close"};
    EXPECT_EQ(only("menuselect"), selects);
}

TEST_F(MenuBar, EscapeClosesOneLevelAtATime) {
    session.KeyDown(VK_MENU);
    // Opening by mnemonic already selects the first item, New, so the first Down lands on Open...
    // and the second on Recent.
    session.Key('F');
    session.KeyUp(VK_MENU);
    session.Key(VK_DOWN);   // Open...
    session.Key(VK_DOWN);   // Recent
    session.Key(VK_RIGHT);  // its sub-menu
    session.Run();
    // File and Recent are separate windows, so both are counted.
    EXPECT_EQ(OpenPopups(), 2);
    session.Key(VK_ESCAPE);
    session.Run();
    EXPECT_EQ(OpenPopups(), 1);
    session.Key(VK_ESCAPE);
    session.Run();
    EXPECT_EQ(OpenPopups(), 0);
    EXPECT_TRUE(only("exitmenuloop").empty());  // the bar is still selected
    // The third Escape leaves the bar itself, and only then does the menu loop end.
    session.Key(VK_ESCAPE);
    session.Run();
    EXPECT_EQ(only("exitmenuloop").size(), 1u);
    EXPECT_TRUE(only("command").empty());
}

TEST_F(MenuBar, GreyedItemsDoNothingAndAClickOutsideCloses) {
    HMENU edit = GetSubMenu(gMenu, 1);
    Click(ItemCentre(gMenu, 1));
    session.Run();
    Click(ItemCentre(edit, 0));  // Undo is greyed
    session.Run();
    // The click on the greyed item neither sends a command nor closes the pop-up.
    EXPECT_EQ(OpenPopups(), 1);
    session.Click(400, 300);  // in the client area
    session.Run();
    EXPECT_EQ(OpenPopups(), 0);
    EXPECT_TRUE(only("command").empty());
    EXPECT_EQ(only("exitmenuloop").size(), 1u);
}

TEST_F(MenuBar, MovingAlongTheBarSwitchesPopUpsAndDraggingOntoAnItemChoosesIt) {
    HMENU help = GetSubMenu(gMenu, 2);
    POINT file = ItemCentre(gMenu, 0);
    // The button stays down from here to the Release below, so the whole test is one drag from
    // File over Help to About.
    session.Press(file.x, file.y);
    POINT h = ItemCentre(gMenu, 2);
    session.Move(h.x, h.y);
    session.Run();
    EXPECT_EQ(only("initmenupopup"),
              (std::vector<std::string>{"initmenupopup 0", "initmenupopup 2"}));
    // Help's pop-up has to be open before its item can be located, hence the Run after the move
    // along the bar.
    POINT about = ItemCentre(help, 0);
    session.Move(about.x, about.y);
    session.Release(about.x, about.y);
    session.Run();
    EXPECT_EQ(only("command"), std::vector<std::string>{"command 301 0"});
}

TEST_F(MenuBar, F10SelectsTheBarAsALoneAltDoes) {
    session.Key(VK_F10);
    session.Run();
    EXPECT_EQ(only("menuselect"), std::vector<std::string>{"menuselect 0 popup"});
    // One Escape is enough, because no pop-up is open and the bar is the only level to leave.
    session.Key(VK_ESCAPE);
    session.Run();
    EXPECT_EQ(only("exitmenuloop").size(), 1u);
}

TEST_F(MenuBar, ANarrowWindowWrapsItsBarIntoMoreRows) {
    // Gives the screen y of the client area's top edge. The bar lies above the client area, so
    // each further row of the bar pushes this value down by SM_CYMENU.
    auto clientTop = [] {
        POINT o{0, 0};
        ClientToScreen(gFrame, &o);
        return o.y;
    };
    int oneRow = clientTop();
    // SWP_NOMOVE keeps the frame's top where it was, so a change in clientTop comes from the bar
    // alone.
    SetWindowPos(gFrame, nullptr, 0, 0, 90, 300, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_EQ(clientTop(), oneRow + GetSystemMetrics(SM_CYMENU));  // "&Help" moved down
    SetWindowPos(gFrame, nullptr, 0, 0, 640, 480, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_EQ(clientTop(), oneRow);
    // Items added later show once DrawMenuBar lays the bar out again.
    for (int i = 0; i < 12; ++i) AppendMenuA(gMenu, MF_STRING, 900 + i, "&Longer item");
    DrawMenuBar(gFrame);
    EXPECT_EQ(clientTop(), oneRow + GetSystemMetrics(SM_CYMENU));
    RECT last;
    // Item 14 is the last one: three titles at 0 to 2, then the twelve added items at 3 to 14.
    ASSERT_TRUE(GetMenuItemRect(gFrame, gMenu, 14, &last));
    RECT frame;
    GetWindowRect(gFrame, &frame);
    EXPECT_LE(last.right, frame.right);
    session.Run();
    session.SavePng(ScreenshotPath("menubar_wrapped.png"));
}

TEST_F(MenuBar, TheCaptionIconOpensTheSystemMenu) {
    session.Click(10, 12);  // the icon at the caption's left
    session.Run();
    EXPECT_EQ(OpenPopups(), 1);
    // The " sys" suffix comes from a non-zero high word of lParam, which tells the system menu
    // from File, also at index 0.
    EXPECT_EQ(only("initmenupopup"), std::vector<std::string>{"initmenupopup 0 sys"});
    session.Key('N');  // Mi&nimize
    session.Run();
    // The click that opens the menu does not show up here, since FrameProc leaves SC_MOUSEMENU and
    // SC_KEYMENU out of the log. It passes SC_MINIMIZE on to DefWindowProcA, which is why the
    // frame ends up iconic.
    EXPECT_EQ(only("syscommand"),
              std::vector<std::string>{"syscommand " + std::to_string(SC_MINIMIZE)});
    EXPECT_TRUE(IsIconic(gFrame));
}
