// Menu 128 in the running program: every menu opens, its items reach the
// dispatcher, the check marks follow the design, the Window menu lists and
// arranges the design windows.
#include "shell_fixture.h"

#include "model/document.h"
#include "view3d/view3d.h"

using namespace shelltest;

namespace {

// Drives the program's menu bar with simulated keys and pointer moves, then compares menu states,
// sent commands, design settings and window rectangles with what is expected. Menus are numbered 0
// to 6 from File to Help, and BarPosition turns that number into a place on the bar, which holds
// one more item while a design is maximised. A test opens a popup with OpenMenu, reads it, and
// leaves it through ChooseItem or Escape before opening the next.
class Menus : public ProgramTest {
protected:
    // The state word carries other flags too, such as MF_GRAYED, so only the one bit is tested.
    bool Checked(HMENU menu, UINT id) {
        return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
    // Each key closes at most one level, so the popups are counted again after every pass. The
    // last key, sent with no popup left, takes the menu bar itself out of menu mode.
    void Escape() {
        while (OpenPopups() > 0) {
            S().Key(VK_ESCAPE);
            S().Run();
        }
        S().Key(VK_ESCAPE);
        S().Run();
    }
    // Expects exactly one design to be open beforehand. Any count other than two afterwards gives
    // null, which callers must check before going on.
    HWND MakeSecondDesign() {
        CtrlKey('N');
        std::vector<HWND> d = DesignWindows();
        return d.size() == 2 ? ActiveDesign() : nullptr;
    }
};

TEST_F(Menus, EveryTopLevelMenuOpensWithItsItems) {
    const char* titles[] = {"&File", "&Edit", "&Design", "&Options", "&View", "&Window", "&Help"};
    // The 0 for Options means that its first item isn't checked.
    const UINT firstIds[] = {
        CMD_NEW,         CMD_UNDO,         CMD_GRID_PROPERTIES, 0, CMD_RESET_PLAN_VIEW,
        CMD_SHOW_ORBISK, CMD_HELP_CONTENTS};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(titles[i]);
        char text[64] = {};
        GetMenuStringA(gMainMenu, BarPosition(i), text, sizeof(text), MF_BYPOSITION);
        EXPECT_STREQ(text, titles[i]);
        HMENU popup = OpenMenu(i);
        EXPECT_EQ(OpenPopups(), 1);
        if (firstIds[i]) {
            EXPECT_EQ(GetMenuItemID(popup, 0), firstIds[i]);
        }
        if (i == 2) S().SavePng(Shot("shell_design_menu.png"));
        // The next pass expects exactly one open popup, so this one has to be gone first.
        Escape();
        EXPECT_EQ(OpenPopups(), 0);
    }
}

TEST_F(Menus, AnItemUnderThePointerShowsItsHelpInTheStatusBar) {
    RECT bar;
    GetWindowRect(gStatusBarWindow, &bar);
    // Copies the leftmost 300 pixels of the bar over its full height, row by row, so two copies
    // compare equal only if nothing drawn there changed.
    auto barPixels = [&] {
        std::vector<COLORREF> px;
        for (int y = bar.top; y < bar.bottom; ++y)
            for (int x = bar.left; x < bar.left + 300; ++x) px.push_back(S().Pixel(x, y));
        return px;
    };
    // Taken before the menu opens, while the general help still shows.
    std::vector<COLORREF> before = barPixels();
    HMENU file = OpenMenu(0);
    POINT p = ItemCentre(file, PositionOf(file, CMD_SAVE));
    S().Move(p.x, p.y);
    S().Run();
    EXPECT_EQ(gLastStatusId, CMD_SAVE);
    char expected[256] = {};
    // Shows that a help string exists under the command's own id. Its wording isn't compared with
    // the bar; only the change of pixels is.
    ASSERT_GT(LoadStringA(gAppInstance, CMD_SAVE, expected, sizeof(expected)), 0);
    // The help text replaced "Press F1 for Help" in the status bar.
    EXPECT_NE(barPixels(), before);
    S().SavePng(Shot("shell_menu_help.png"));
    Escape();
}

TEST_F(Menus, ClosingTheMenuPutsBackTheGeneralHelp) {
    HMENU file = OpenMenu(0);
    POINT p = ItemCentre(file, PositionOf(file, CMD_SAVE));
    S().Move(p.x, p.y);
    S().Run();
    // Without this, the -1 below could be a value that never changed.
    ASSERT_EQ(gLastStatusId, CMD_SAVE);
    Escape();
    // No item is under the pointer any more: the bar reads "Press F1 for Help".
    EXPECT_EQ(gLastStatusId, -1);
}

TEST_F(Menus, ChoosingAnItemSendsItsCommand) {
    HMENU design = OpenMenu(2);
    ChooseItem(design, CMD_GRID_VISIBLE);
    // Calling back() on an empty list is undefined, so the test must stop here if nothing was
    // sent.
    ASSERT_FALSE(gCommands.empty());
    EXPECT_EQ(gCommands.back(), CMD_GRID_VISIBLE);
    EXPECT_EQ(OpenPopups(), 0);
}

TEST_F(Menus, CheckMarksFollowTheDesignWithTheWindowMaximisedAndRestored) {
    // The maximised pass comes first because the design is expected to start that way; the second
    // pass restores it.
    for (bool maximised : {true, false}) {
        SCOPED_TRACE(maximised ? "maximised" : "restored");
        if (!maximised) {
            SendMessageA(gClientWindow, WM_MDIRESTORE, reinterpret_cast<WPARAM>(ActiveDesign()), 0);
            S().Run();
            ASSERT_EQ(GetMenuItemCount(gMainMenu), 7);
        } else {
            ASSERT_EQ(GetMenuItemCount(gMainMenu), 8);
        }
        DesignSettings* s = gCurrentDocument->settings;
        // The popups are looked up anew in each pass, since their places on the bar shift when the
        // design is restored.
        HMENU design = GetSubMenu(gMainMenu, BarPosition(2));
        HMENU view = GetSubMenu(gMainMenu, BarPosition(4));
        HMENU window = GetSubMenu(gMainMenu, BarPosition(5));
        HMENU edit = GetSubMenu(gMainMenu, BarPosition(1));

        // Kept from before the toggle: if it is 1, the mark must be on now and off after the
        // command. Each pass toggles once, so the second starts from the opposite value.
        uint8_t grid = Get(s, DS_GRID_VISIBLE);
        OpenMenu(2);
        EXPECT_EQ(Checked(design, CMD_GRID_VISIBLE), grid != 0);
        EXPECT_EQ(Checked(design, CMD_SNAP_TO_GRID), Get(s, DS_SNAP_TO_GRID) != 0);
        EXPECT_TRUE(Checked(design, CMD_WORK_FIRST_FLOOR));
        EXPECT_TRUE(Checked(design, CMD_VIEW_ALL_FLOORS));
        ChooseItem(design, CMD_GRID_VISIBLE);
        EXPECT_NE(Get(s, DS_GRID_VISIBLE), grid);
        OpenMenu(2);
        EXPECT_EQ(Checked(design, CMD_GRID_VISIBLE), grid == 0);
        Escape();

        // Another floor worked on alone moves both floor marks.
        Command(CMD_WORK_SECOND_FLOOR);
        Command(CMD_VIEW_WORKING_FLOOR);
        OpenMenu(2);
        EXPECT_FALSE(Checked(design, CMD_WORK_FIRST_FLOOR));
        EXPECT_TRUE(Checked(design, CMD_WORK_SECOND_FLOOR));
        EXPECT_FALSE(Checked(design, CMD_VIEW_ALL_FLOORS));
        EXPECT_TRUE(Checked(design, CMD_VIEW_WORKING_FLOOR));
        Escape();
        // Puts the floor choices back, as the next pass again expects the first floor and all
        // floors to be marked.
        Command(CMD_WORK_FIRST_FLOOR);
        Command(CMD_VIEW_ALL_FLOORS);

        // One mark in each group: the quality passes and the viewing method.
        Set(s, DS_FINAL_PASSES, 15);
        // The settings are written directly, with no command sent, so the marks must come from the
        // stored values. Here 15 passes mark Ultra and method 2 marks Fly Around.
        Set(s, DS_VIEWING_METHOD, 2);
        OpenMenu(4);
        EXPECT_TRUE(Checked(view, CMD_QUALITY_ULTRA));
        EXPECT_FALSE(Checked(view, CMD_QUALITY_HIGH));
        EXPECT_TRUE(Checked(view, CMD_FLY_AROUND));
        EXPECT_FALSE(Checked(view, CMD_WALK_THROUGH));
        Escape();
        // The second pair of values, 9 and 1, must move both marks, so a mark that stays put fails
        // one of the two rounds.
        Set(s, DS_FINAL_PASSES, 9);
        Set(s, DS_VIEWING_METHOD, 1);
        OpenMenu(4);
        EXPECT_TRUE(Checked(view, CMD_QUALITY_HIGH));
        EXPECT_FALSE(Checked(view, CMD_QUALITY_ULTRA));
        EXPECT_TRUE(Checked(view, CMD_WALK_THROUGH));
        EXPECT_FALSE(Checked(view, CMD_FLY_AROUND));
        Escape();

        OpenMenu(5);
        EXPECT_FALSE(Checked(window, CMD_SHOW_ORBISK));
        Escape();

        // A fresh design's Undo item reads "Undo" and is greyed.
        OpenMenu(1);
        char text[64] = {};
        GetMenuStringA(edit, CMD_UNDO, text, sizeof(text), MF_BYCOMMAND);
        // A match at position 0 tests only the start of the text, so a shortcut after the word is
        // allowed.
        EXPECT_EQ(std::string(text).rfind("Undo", 0), 0u);
        EXPECT_TRUE(GetMenuState(edit, CMD_UNDO, MF_BYCOMMAND) & MF_GRAYED);
        Escape();
    }
}

TEST_F(Menus, TheWindowMenuListsBothDesignsAndActivatesTheChosenOne) {
    // Fetched before the second design is made, because that one becomes the active window.
    HWND first = ActiveDesign();
    HWND second = MakeSecondDesign();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Title(second), "Untitled2");
    HMENU window = OpenMenu(5);
    char one[64] = {}, two[64] = {};
    GetMenuStringA(window, FIRST_DESIGN_WINDOW_ID, one, sizeof(one), MF_BYCOMMAND);
    GetMenuStringA(window, FIRST_DESIGN_WINDOW_ID + 1, two, sizeof(two), MF_BYCOMMAND);
    // Searches within the item's text, which may hold more than the title, such as a number in
    // front.
    EXPECT_NE(std::string(one).find("Untitled1"), std::string::npos);
    EXPECT_NE(std::string(two).find("Untitled2"), std::string::npos);
    S().SavePng(Shot("shell_window_menu.png"));
    // The second design is active at this point, so choosing the first proves a real switch of
    // both window and document.
    ChooseItem(window, FIRST_DESIGN_WINDOW_ID);
    EXPECT_EQ(ActiveDesign(), first);
    EXPECT_EQ(gCurrentDocument, DocumentOf(first));
}

TEST_F(Menus, TheWindowMenuArrangesThePlanAndThe3DWindow) {
    ASSERT_NE(MakeSecondDesign(), nullptr);
    HWND design = ActiveDesign();
    RECT mc;
    GetClientRect(gClientWindow, &mc);

    ChooseItem(OpenMenu(5), CMD_SPLIT_VIEW);
    EXPECT_FALSE(IsZoomed(design));
    EXPECT_TRUE(IsWindowVisible(gOrbiskWindow));
    RECT d;
    GetWindowRect(design, &d);
    // A client rectangle starts at 0, so both windows are expected to be half its width, rounded
    // down: 500 each for a width of 1001.
    EXPECT_EQ(d.right - d.left, (mc.left + mc.right) / 2);
    RECT o;
    GetWindowRect(gOrbiskWindow, &o);
    EXPECT_EQ(o.right - o.left, mc.right / 2);
    S().SavePng(Shot("shell_split_view.png"));

    ChooseItem(OpenMenu(5), CMD_3D_QUARTER_VIEW);
    EXPECT_TRUE(IsZoomed(design));
    EXPECT_TRUE(IsWindowVisible(gOrbiskWindow));
    GetWindowRect(gOrbiskWindow, &o);
    // Whole-number division would lose the fraction: 540 by 400 must give 1.35, not 1. Anything
    // from about 1.30 to 1.40 passes.
    double ratio = double(o.right - o.left) / double(o.bottom - o.top);
    EXPECT_NEAR(ratio, 1.35, 0.05);
    OpenMenu(5);
    EXPECT_TRUE(GetMenuState(GetSubMenu(gMainMenu, BarPosition(5)), CMD_SHOW_ORBISK, MF_BYCOMMAND) &
                MF_CHECKED);
    Escape();

    // Starts from the quarter view, where the 3D window is showing, so its hiding is a real
    // change.
    ChooseItem(OpenMenu(5), CMD_PLAN_FULL_VIEW);
    EXPECT_FALSE(IsWindowVisible(gOrbiskWindow));
    EXPECT_TRUE(IsZoomed(design));
}

}  // namespace
