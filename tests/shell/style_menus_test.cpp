// The tool style pop-ups opened from the palette label: their items and
// check marks, and what each choice sets.
#include <windows.h>

#include <string>
#include <vector>

#include "model/records.h"
#include "model/settings.h"
#include "model/units.h"
#include "palettes/palettes.h"
#include "resources/template_ids.h"
#include "shell/shell.h"
#include "tests/shell/shell_program.h"
#include "tools/tools.h"

namespace {

// Opens the style menus by real clicks on the palette label and checks their items and what a
// choice sets. The fixture's modal handler stands in for the user: it records an open menu or
// dialog and answers it from the fields choice_ and dialogAnswer_. Choose sets the answer, clears
// the old records and clicks, after which a test reads the records, the design's settings and the
// tool globals. The styles outlast a single menu, so a second Choose with 0 shows where the check
// marks went.
struct SeenItem {
    UINT id;  // 0: a separator
    std::string text;
    bool checked;
};

class StyleMenus : public ShellProgram {
protected:
    void SetUp() override {
        // The styles are program-wide: each test starts from those of a fresh
        // start, whichever tests ran before it in this process.
        static const std::vector<uint32_t> atStart(std::begin(gToolStyle), std::end(gToolStyle));
        // The saved copy is made once, at the first SetUp in the process, so later tests get those
        // same values back. This comes before the base SetUp so that the program starts with them
        // in place.
        std::copy(atStart.begin(), atStart.end(), std::begin(gToolStyle));
        ShellProgram::SetUp();
        // Returning true means the event is answered with result; returning false leaves the menu
        // to show on the screen.
        S().OnModal([this](harness::ModalEvent& e, intptr_t& result) {
            if (e.kind == "dialog") {
                dialogs_.push_back(e.id);
                // An accepted topography dialog: 24 typed (half the height) and OK.
                if (e.id == DIALOG_CUSTOM_TOPOGRAPHY && dialogAnswer_ > 0) {
                    SetDlgItemTextA(e.hwnd, 5, "24");
                    // OK is sent while the dialog is still open, so its own handling reads the
                    // typed text before the answer below is given.
                    SendMessageA(e.hwnd, WM_COMMAND, IDOK, 0);
                }
                result = dialogAnswer_;
                return true;
            }
            // With showMenus_ set, a menu is neither recorded nor answered, so items_ stays empty.
            if (e.kind != "menu" || showMenus_) return false;
            auto menu = static_cast<HMENU>(e.data);
            items_.clear();
            for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                char text[64] = {};
                GetMenuStringA(menu, i, text, sizeof(text), MF_BYPOSITION);
                UINT state = GetMenuState(menu, i, MF_BYPOSITION);
                // Separators are stored as 0, so a list of ids also shows where the groups divide.
                items_.push_back({state & MF_SEPARATOR ? 0 : GetMenuItemID(menu, i), text,
                                  (state & MF_CHECKED) != 0});
            }
            // The flag has to be read while the menu is open; by the time Choose returns it should
            // be 0 again.
            busyWhileOpen_ = gPaletteMenuBusy;
            flags_ = e.flags;
            result = choice_;
            return true;
        });
    }
    // Makes the tool's presets the strip's, then opens its style menu from the
    // palette label and answers it with choice (0: none).
    void Choose(uint16_t tool, int choice) {
        // The tool's button is clicked only if the palette shows another tool. The pause keeps
        // this click apart from the one before, so that the two don't count as a double click.
        if (gPaletteTool != tool) {
            S().Pause(1000);
            ClickButton(gDrawToolWindow, tool);
        }
        choice_ = choice;
        // Both records are emptied first, so what a test reads afterwards comes from this click,
        // and an unopened menu shows as an empty list.
        items_.clear();
        dialogs_.clear();
        RECT c = Do([] {
            RECT r;
            GetClientRect(gFrameWindow, &r);
            return r;
        });
        S().Pause(1000);
        // The label is found from the right edge, as the palette follows the frame's width: in a
        // client area 1024 wide the click lands at x = 997.
        POINT p = ScreenPoint(gFrameWindow, c.right - 27, c.top + 36);
        S().Click(p.x, p.y);
        S().Run();
    }
    std::vector<UINT> Ids() const {
        std::vector<UINT> ids;
        for (const SeenItem& i : items_) ids.push_back(i.id);
        return ids;
    }
    // Gives the ids in menu order. There may be more than one, since a menu can hold independent
    // groups or a switch.
    std::vector<UINT> Checked() const {
        std::vector<UINT> ids;
        for (const SeenItem& i : items_)
            if (i.checked) ids.push_back(i.id);
        return ids;
    }
    DesignSettings* Settings() { return gCurrentDocument->settings; }

    std::vector<SeenItem> items_;
    std::vector<int> dialogs_;
    int choice_ = 0;
    // Zero declines a dialog. A positive value accepts it and, for topography, also has the height
    // typed.
    intptr_t dialogAnswer_ = 0;
    uint8_t busyWhileOpen_ = 0;
    UINT flags_ = 0;
    bool showMenus_ = false;  // the menus show and follow the input
};

TEST_F(StyleMenus, WallMenuItemsAndChecksAtStart) {
    Choose(TOOL_WALL, 0);
    std::vector<std::string> texts;
    for (const SeenItem& i : items_) texts.push_back(i.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"2\" Walls", "4\" Walls", "6\" Walls", "8\" Walls",
                                               "10\" Walls", "12\" Walls", "", "Custom Wall...", "",
                                               "Rooms"}));
    EXPECT_EQ(Ids(), (std::vector<UINT>{1, 2, 3, 4, 5, 6, 0, 1000, 0, 102}));
    // Item 2 is the 4" wall; 102 is Rooms, a switch with a check of its own beside that of the
    // thickness.
    EXPECT_EQ(Checked(), (std::vector<UINT>{2, 102}));
    EXPECT_EQ(busyWhileOpen_, 1);
    // TPM_RETURNCMD hands the chosen id back to the caller instead of sending a command, and
    // TPM_RIGHTALIGN opens the menu leftwards from a label close to the frame's right edge.
    EXPECT_EQ(flags_ & (TPM_RETURNCMD | TPM_RIGHTALIGN), UINT(TPM_RETURNCMD | TPM_RIGHTALIGN));
    EXPECT_EQ(gPaletteMenuBusy, 0);
}

TEST_F(StyleMenus, EveryToolsItemsAndChecksAtStart) {
    // A 0 in ids is a separator. Roof has two checks because its pitches (1 to 5) and its ceilings
    // (6 and 7) are separate groups, while Gate and Topography offer only the custom entry and
    // check nothing.
    struct Case {
        uint16_t tool;
        std::vector<UINT> ids, checked;
    } cases[] = {
        {TOOL_DOOR, {1, 2, 0, 3, 4, 0, 5, 6, 0, 7, 8, 0, 9, 0, 1000}, {1}},
        {TOOL_WINDOW, {1, 2, 0, 3, 4, 0, 1000}, {3}},
        {TOOL_ROOF, {1, 2, 3, 4, 5, 0, 6, 7, 0, 1000}, {5, 6}},
        {TOOL_STAIR, {1, 2, 0, 1000}, {1}},
        {TOOL_RAILING, {1, 2, 0, 1000}, {1}},
        {TOOL_FLOORING, {2}, {2}},
        {TOOL_PATHWAY, {1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 0, 1000}, {3}},
        {TOOL_FILL_REGION, {1, 2, 3, 4, 5}, {1}},
        {TOOL_EDGING, {1, 2, 3}, {1}},
        {TOOL_FENCE, {1, 3, 4, 5}, {1}},
        {TOOL_GATE, {1000}, {}},
        {TOOL_TOPOGRAPHY, {1000}, {}},
        {TOOL_CAD, {1}, {1}},
        {TOOL_DECK, {1, 0, 1000}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        // Answering 0 leaves the styles alone, so the rows do not affect one another.
        Choose(c.tool, 0);
        EXPECT_EQ(Ids(), c.ids);
        EXPECT_EQ(Checked(), c.checked);
    }
}

TEST_F(StyleMenus, TenInchWallsSetTheThicknessAndTheCustomThickness) {
    Choose(TOOL_WALL, 5);
    EXPECT_FLOAT_EQ(Get(Settings(), DS_WALL_THICKNESS), 10.0f);
    // This choice overwrites the custom thickness too, which the 6" wall in the next test leaves
    // as it was.
    EXPECT_FLOAT_EQ(Get(Settings(), DS_WALL_CUSTOM_THICKNESS), 10.0f);
    // The button number is seven above the item here and in the next test: item 5 gives 12 and
    // item 3 gives 10.
    EXPECT_EQ(Get(Settings(), DS_WALL_THICKNESS_BUTTON), 12);
    EXPECT_EQ(gToolStyle[0], 5u);
    // Opened again, the menu shows that the check moved from 2 to 5 while Rooms kept its own.
    Choose(TOOL_WALL, 0);
    EXPECT_EQ(Checked(), (std::vector<UINT>{5, 102}));
}

TEST_F(StyleMenus, FourInchWallsKeepTheCustomThickness) {
    // No menu item offers 7", so finding 7 afterwards proves that item 3, the 6" wall, did not
    // write the custom thickness.
    Do([this] { Set(Settings(), DS_WALL_CUSTOM_THICKNESS, 7.0f); });
    Choose(TOOL_WALL, 3);
    EXPECT_FLOAT_EQ(Get(Settings(), DS_WALL_THICKNESS), 6.0f);
    EXPECT_FLOAT_EQ(Get(Settings(), DS_WALL_CUSTOM_THICKNESS), 7.0f);
    EXPECT_EQ(Get(Settings(), DS_WALL_THICKNESS_BUTTON), 10);
}

TEST_F(StyleMenus, SlidingGlassDoorsPaintSetTypeSizeTrimAndNoMaterial) {
    // Gives the door presets a selection and a scroll, so that the reset made by the choice can be
    // seen.
    Do([] {
        gPresetSelection[1] = 3;
        gPresetScroll[1] = 104;
    });
    Choose(TOOL_DOOR, 8);
    EXPECT_EQ(Get(Settings(), DS_DOOR_TYPE), 502);
    EXPECT_FLOAT_EQ(Get(Settings(), DS_DOOR_WIDTH), 72.0f);
    EXPECT_FLOAT_EQ(Get(Settings(), DS_DOOR_HEIGHT), 80.0f);
    EXPECT_FLOAT_EQ(Get(Settings(), DS_DOOR_TRIM_WIDTH), 2.0f);
    EXPECT_EQ(gDoorMaterial, 0u);
    EXPECT_EQ(gToolStyle[2], 8u);
    // A new style drops the selected preset: the slot goes to all ones, which is no index, and the
    // scroll returns to the top.
    EXPECT_EQ(gPresetSelection[1], 0xFFFFFFFFu);
    EXPECT_EQ(gPresetScroll[1], 0u);
    // Going on to another door shows that the material is set again after being 0, along with the
    // type and trim.
    Choose(TOOL_DOOR, 3);
    EXPECT_EQ(Get(Settings(), DS_DOOR_TYPE), 501);
    EXPECT_FLOAT_EQ(Get(Settings(), DS_DOOR_TRIM_WIDTH), 3.0f);
    EXPECT_EQ(gDoorMaterial, 1502u);
}

// The walls' and doors' sizes are inches, set in the design's unit.
TEST_F(StyleMenus, WallAndDoorSizesAreInchesInADesignInMetres) {
    // The unit must be set before the choice, because the sizes are converted as they are stored.
    Do([this] { Set(Settings(), DS_UNIT_CODE, UNIT_METERS); });
    Choose(TOOL_WALL, 5);
    // Exact equality holds because the test converts with the function itself: 10" gives about
    // 0.254 m, and the door's 72" by 80" about 1.829 m by 2.032 m.
    EXPECT_EQ(Get(Settings(), DS_WALL_THICKNESS), InchesToMeters(10.0f));
    Choose(TOOL_DOOR, 9);
    EXPECT_EQ(Get(Settings(), DS_DOOR_WIDTH), InchesToMeters(72.0f));
    EXPECT_EQ(Get(Settings(), DS_DOOR_HEIGHT), InchesToMeters(80.0f));
    EXPECT_EQ(Get(Settings(), DS_DOOR_TRIM_WIDTH), InchesToMeters(4.0f));
}

TEST_F(StyleMenus, CathedralCeilingKeepsThePitchAndBothBearChecks) {
    Choose(TOOL_ROOF, 5);  // already the style: nothing changes
    // The pitch is read just before the ceiling is chosen, so the comparison does not depend on a
    // fixed default.
    float pitch = Get(Settings(), DS_ROOF_PITCH);
    Choose(TOOL_ROOF, 7);
    EXPECT_EQ(Get(Settings(), DS_CATHEDRAL_CEILING), 1);
    EXPECT_FLOAT_EQ(Get(Settings(), DS_ROOF_PITCH), pitch);
    Choose(TOOL_ROOF, 0);
    // One check from each group: 5 for the pitch kept and 7 for the new ceiling.
    EXPECT_EQ(Checked(), (std::vector<UINT>{5, 7}));
    Choose(TOOL_ROOF, 2);
    EXPECT_FLOAT_EQ(Get(Settings(), DS_ROOF_PITCH), 6.0f);
    EXPECT_EQ(Get(Settings(), DS_ROOF_PITCH_BUTTON), 10);
    // This slot follows the pitch item; item 2 sets pitch 6 and button 10.
    EXPECT_EQ(gToolStyle[4], 2u);
}

TEST_F(StyleMenus, CustomEntriesOpenTheirDialogEveryTime) {
    Choose(TOOL_WALL, 1000);
    EXPECT_EQ(dialogs_, std::vector<int>{DIALOG_CUSTOM_WALL});
    Choose(TOOL_WALL, 0);
    // The custom entry takes the check although the dialog was answered with 0.
    EXPECT_EQ(Checked(), (std::vector<UINT>{1000, 102}));
    // An ordinary item that is already checked does nothing, but the custom entry must open its
    // dialog again, or its values could not be edited twice.
    Choose(TOOL_WALL, 1000);
    EXPECT_EQ(dialogs_, std::vector<int>{DIALOG_CUSTOM_WALL});
    struct Case {
        uint16_t tool;
        int dialog;
    } cases[] = {{TOOL_DOOR, DIALOG_CUSTOM_DOOR},
                 {TOOL_WINDOW, DIALOG_CUSTOM_WINDOW},
                 {TOOL_ROOF, DIALOG_CUSTOM_ROOF},
                 {TOOL_STAIR, DIALOG_CUSTOM_STAIRCASE},
                 {TOOL_RAILING, DIALOG_CUSTOM_RAILING},
                 {TOOL_PATHWAY, DIALOG_CUSTOM_PATHWAY},
                 {TOOL_GATE, DIALOG_CUSTOM_GATE},
                 {TOOL_DECK, DIALOG_DECK_ELEVATION},
                 {TOOL_TOPOGRAPHY, DIALOG_CUSTOM_TOPOGRAPHY}};
    for (const Case& c : cases) {
        Choose(c.tool, 1000);
        // Choose clears dialogs_ each time, so exactly one dialog per tool is expected.
        EXPECT_EQ(dialogs_, std::vector<int>{c.dialog}) << c.tool;
    }
    EXPECT_EQ(gToolStyle[2], 1u);  // a custom door keeps the door style
}

TEST_F(StyleMenus, TopographyHeightFollowsAnAcceptedDialogOnly) {
    Choose(TOOL_TOPOGRAPHY, 1000);
    // The dialog was declined, so the height remains 24.
    EXPECT_FLOAT_EQ(gTopographyHeight, 24.0f);
    dialogAnswer_ = 1;
    Choose(TOOL_TOPOGRAPHY, 1000);
    // The handler types 24 as half the height, so accepting gives 2 x 24 = 48, distinct from the
    // 24 held before.
    EXPECT_FLOAT_EQ(gTopographyHeight, 48.0f);
}

TEST_F(StyleMenus, TheCheckedStyleChangesNothing) {
    Do([] {
        // Item 3 is the pathway's checked style at the start. A width of 50 and a selected preset
        // would both be lost if choosing it were treated as a change.
        gPathwayWidth = 50.0f;
        gPresetSelection[7] = 4;
    });
    Choose(TOOL_PATHWAY, 3);
    EXPECT_FLOAT_EQ(gPathwayWidth, 50.0f);
    EXPECT_EQ(gPresetSelection[7], 4u);
}

TEST_F(StyleMenus, NoChoiceChangesNothing) {
    Choose(TOOL_FENCE, 0);
    // Style 1 and fence 703 are the starting values, so a dismissed menu has written nothing.
    EXPECT_EQ(gToolStyle[7], 1u);
    EXPECT_EQ(Get(Settings(), DS_FENCE_STYLE), 703);
    EXPECT_EQ(gPaletteMenuBusy, 0);
}

TEST_F(StyleMenus, MaterialsAndShapesOfEachChoice) {
    Choose(TOOL_PATHWAY, 7);
    EXPECT_FLOAT_EQ(gPathwayWidth, 120.0f);
    EXPECT_EQ(gPathwayTexture, 955u);
    // Items 7 and 4 lie in different groups of the menu but set the same width and texture, so the
    // later choice replaces both.
    Choose(TOOL_PATHWAY, 4);
    EXPECT_FLOAT_EQ(gPathwayWidth, 36.0f);
    EXPECT_EQ(gPathwayTexture, 1106u);
    Choose(TOOL_FILL_REGION, 5);
    EXPECT_EQ(gFillTexture, 1113u);
    Choose(TOOL_EDGING, 3);
    EXPECT_EQ(gEdgingTexture, 0u);
    Choose(TOOL_FENCE, 4);
    EXPECT_EQ(Get(Settings(), DS_FENCE_STYLE), 701);
    EXPECT_EQ(gFenceTexture, 1502u);
    // Chosen after item 4 on purpose: the texture is 1502 by now, so the 0 must come from this
    // choice.
    Choose(TOOL_FENCE, 3);
    EXPECT_EQ(Get(Settings(), DS_FENCE_STYLE), 700);
    EXPECT_EQ(gFenceTexture, 0u);
    Choose(TOOL_STAIR, 2);
    EXPECT_EQ(gStairMode, 2);
    Choose(TOOL_RAILING, 2);
    EXPECT_EQ(gRailingMode, 2);
    Choose(TOOL_WINDOW, 2);
    EXPECT_EQ(gWindowMaterial, 0u);
    EXPECT_EQ(gToolStyle[3], 2u);
    Choose(TOOL_DECK, 0);
    EXPECT_EQ(Checked(), std::vector<UINT>{1});
}

}  // namespace

namespace {

// Counts the pop-up menus on the screen; #32768 is the window class Windows gives to menus.
// GetWindow steps through windows of any class, so the class is compared again at each step, and
// hidden menus are left out.
int OpenMenus() {
    int n = 0;
    for (HWND w = FindWindowA("#32768", nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        char cls[32] = {};
        GetClassNameA(w, cls, sizeof(cls));
        if (std::string(cls) == "#32768" && IsWindowVisible(w)) ++n;
    }
    return n;
}

// Walks the working layer's linked list to its null end; an empty layer gives 0.
int WorkingObjects() {
    int n = 0;
    for (const ObjectRecord* o = gCurrentDocument->workingLayer->firstObject; o; o = o->next) ++n;
    return n;
}

// The press that closes a style menu shown on the screen acts nowhere: a
// drag begun there on the plan draws nothing, a press on a tool's button
// picks no tool; the presses after it do their work.
TEST_F(StyleMenus, ThePressThatClosesTheMenuIsTheMenusAlone) {
    showMenus_ = true;
    ClickButton(gDrawToolWindow, TOOL_WALL);
    ASSERT_EQ(gCurrentTool, TOOL_WALL);
    Choose(TOOL_WALL, 0);
    // Without an open menu the drag below would be an ordinary one and draw a wall, so the test
    // cannot go on.
    ASSERT_EQ(OpenMenus(), 1);
    const POINT a = ScreenPoint(gPlanWindow, 100, 100), b = ScreenPoint(gPlanWindow, 300, 100);
    S().Pause(1000);
    // The press at a closes the menu, and the move and release that follow must not be taken as a
    // wall from a to b.
    S().Drag(a.x, a.y, b.x, b.y);
    S().Run();
    EXPECT_EQ(OpenMenus(), 0);
    EXPECT_EQ(WorkingObjects(), 0) << "the press that closed the menu drew a wall";
    EXPECT_EQ(gPaletteMenuBusy, 0);
    Choose(TOOL_WALL, 0);
    ASSERT_EQ(OpenMenus(), 1);
    // The second press lands on a button: it closes the menu, and the current tool must still be
    // the wall.
    ClickButton(gDrawToolWindow, TOOL_DOOR);
    EXPECT_EQ(OpenMenus(), 0);
    EXPECT_EQ(gCurrentTool, TOOL_WALL);
    S().Pause(1000);
    // The same drag with no menu open now draws. A count of 1 also confirms that the first drag
    // left nothing behind.
    S().Drag(a.x, a.y, b.x, b.y);
    S().Run();
    EXPECT_EQ(WorkingObjects(), 1) << "the next drag drew no wall";
}

}  // namespace
