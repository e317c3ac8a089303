// Tool windows and tool buttons: the current tool's sunken look and picture,
// the hover highlight and its help text, the question without a design, the
// instant buttons and the floor pop-up.
#include <windows.h>

#include "model/document.h"
#include "model/projection.h"
#include "model/records.h"
#include "model/settings.h"
#include "model/units.h"
#include "palettes/palettes.h"
#include "plat/resource_registry.h"
#include "resources/template_ids.h"
#include "planview/planview.h"
#include "shell/shell.h"
#include "shell/tool_windows.h"
#include "resources/command_ids.h"
#include "tests/shell/shell_program.h"
#include "tools/tools.h"
#include "view3d/view3d.h"

namespace {

using ToolWindows = ShellProgram;

// Clicks, double-clicks and hovers over tool buttons, then compares the program's globals, the
// buttons' edges and pictures, the status bar's pixels and the recorded commands with what should
// follow. Much of the state is global: a click shows up in gCurrentTool, gSelectedToolButton and
// gPaletteTool, and in the class cursor of the plan window, which PlanCursor reads back. Message
// boxes, dialogs and menus are answered by an OnModal handler, which has to be in place before the
// click that raises them. InstantButtons adds a pane of its own to the frame, while FloorMenu
// records the pop-up's check marks and picks the reply.
HCURSOR PlanCursor() {
    return reinterpret_cast<HCURSOR>(GetClassLongPtrA(gPlanWindow, GCLP_HCURSOR));
}

// EdgeOf gives -1 for a sunken button, 0 for a flat one and 1 for a raised one. A current tool's
// picture has the tool's id plus 900, so the Pointer, 200, shows 1100 here while Rotate and Wall
// show the pictures under their plain ids.
TEST_F(ToolWindows, PointerIsCurrentAtStartWithItsCurrentLook) {
    HWND pointer = Button(gMainToolWindow, TOOL_POINTER);
    EXPECT_EQ(gCurrentTool, TOOL_POINTER);
    EXPECT_EQ(gSelectedToolButton, pointer);
    EXPECT_EQ(EdgeOf(pointer), -1);
    EXPECT_TRUE(ShowsBitmap(pointer, 1100));
    EXPECT_TRUE(ShowsBitmap(Button(gMainToolWindow, TOOL_ROTATE), TOOL_ROTATE));
    EXPECT_TRUE(ShowsBitmap(Button(gDrawToolWindow, TOOL_WALL), TOOL_WALL));
    Shot("tool_windows_start");
}

// One press has to move several things together: the current tool, the remembered button, the
// palette's tool, both buttons' looks and the plan's cursor. The Pointer's button is checked too,
// because two sunken buttons would otherwise go unnoticed.
TEST_F(ToolWindows, PressMakesTheToolCurrentAndShowsItSunken) {
    ClickButton(gDrawToolWindow, TOOL_WALL);
    HWND wall = Button(gDrawToolWindow, TOOL_WALL), pointer = Button(gMainToolWindow, TOOL_POINTER);
    EXPECT_EQ(gCurrentTool, TOOL_WALL);
    EXPECT_EQ(gSelectedToolButton, wall);
    EXPECT_EQ(gPaletteTool, TOOL_WALL);
    EXPECT_EQ(EdgeOf(wall), -1);
    EXPECT_TRUE(ShowsBitmap(wall, TOOL_WALL + 900));
    // The Pointer lost its current look.
    EXPECT_EQ(EdgeOf(pointer), 0);
    EXPECT_TRUE(ShowsBitmap(pointer, TOOL_POINTER));
    EXPECT_EQ(PlanCursor(), gToolCursors[0]);
    Shot("tool_windows_wall_current");
}

TEST_F(ToolWindows, EachToolSetsItsPlanCursor) {
    // The Pointer stands last on purpose of the check: it is current at the start, so its arrow
    // proves something once other tools have replaced the cursor. The window is held by address
    // and read at the click.
    struct Case {
        HWND* window;
        uint16_t tool;
        HCURSOR cursor;
    } cases[] = {
        {&gMainToolWindow, TOOL_ROTATE, gRotateCursor},
        {&gMainToolWindow, TOOL_PAN, gHandCursor},
        {&gMainToolWindow, TOOL_ZOOM, gZoomCursor},
        {&gMainToolWindow, TOOL_TEXT, Do([] { return LoadCursorA(nullptr, IDC_IBEAM); })},
        {&gMainToolWindow, TOOL_DIMENSION, Do([] { return LoadCursorA(nullptr, IDC_CROSS); })},
        {&gDrawToolWindow, TOOL_FENCE, gToolCursors[8]},
        {&gDrawToolWindow, TOOL_CAD, gToolCursors[11]},
        {&gDrawToolWindow, TOOL_STAIR, Do([] { return LoadCursorA(nullptr, IDC_CROSS); })},
        {&gMainToolWindow, TOOL_POINTER, Do([] { return LoadCursorA(nullptr, IDC_ARROW); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        // Without this, a cursor that failed to load would be null and could match a plan window
        // that has no class cursor.
        ASSERT_NE(c.cursor, nullptr);
        ClickButton(*c.window, c.tool);
        EXPECT_EQ(gCurrentTool, c.tool);
        EXPECT_EQ(PlanCursor(), c.cursor);
    }
}

// Hovering is checked by its three effects: the hot button, the raised edge and the help line.
// Moving from Door to Window must also flatten Door again, so the test goes over two neighbours
// before it turns to the current tool.
TEST_F(ToolWindows, HoverRaisesTheButtonAndShowsItsHelp) {
    HWND door = Button(gDrawToolWindow, TOOL_DOOR), window = Button(gDrawToolWindow, TOOL_WINDOW);
    RECT bar = Do([] {
        RECT r;
        GetClientRect(gStatusBarWindow, &r);
        return r;
    });
    // The status bar as it looks before any hover is the baseline; the help text is checked by a
    // change of pixels, not by its wording.
    std::vector<COLORREF> idle = Capture(gStatusBarWindow, bar);
    HoverButton(gDrawToolWindow, TOOL_DOOR);
    EXPECT_EQ(gHotToolButton, door);
    EXPECT_EQ(EdgeOf(door), 1);
    EXPECT_EQ(gLastStatusId, TOOL_DOOR);
    std::vector<COLORREF> doorHelp = Capture(gStatusBarWindow, bar);
    EXPECT_NE(doorHelp, idle);
    Shot("tool_windows_hover_door");

    HoverButton(gDrawToolWindow, TOOL_WINDOW);
    EXPECT_EQ(gHotToolButton, window);
    EXPECT_EQ(EdgeOf(door), 0);
    EXPECT_EQ(EdgeOf(window), 1);
    EXPECT_EQ(gLastStatusId, TOOL_WINDOW);
    // Compared with Door's help and not with the idle bar, so that a text left standing from the
    // first button fails.
    EXPECT_NE(Capture(gStatusBarWindow, bar), doorHelp);

    // The current tool keeps its sunken look under the pointer.
    HoverButton(gMainToolWindow, TOOL_POINTER);
    EXPECT_EQ(EdgeOf(Button(gMainToolWindow, TOOL_POINTER)), -1);
    EXPECT_EQ(EdgeOf(window), 0);
}

TEST_F(ToolWindows, WithoutADesignAPressOffersANewOne) {
    // The handler holds this by reference, so the loop below changes the reply without registering
    // a second handler.
    int answer = IDNO;
    std::string asked;
    S().OnModal([&](harness::ModalEvent& e, intptr_t& result) {
        if (e.kind != "messagebox") return false;
        asked = e.text + "|" + e.caption;
        result = answer;
        return true;
    });
    CloseDesign();
    // IDNO has to come first: it leaves no design open, so the next round still meets the
    // question. After IDYES a design exists and the null check at the top of a further round would
    // fail.
    for (int a : {IDNO, IDYES}) {
        SCOPED_TRACE(a);
        answer = a;
        asked.clear();
        ASSERT_EQ(gCurrentDocument, nullptr);
        ClickButton(gDrawToolWindow, TOOL_ROOF);
        EXPECT_EQ(asked,
                  "No design windows are open.  To use these tools, you must either open an "
                  "existing design, or create a new design.  Would you like to create a new "
                  "design?|Varko! Terralune");
        EXPECT_EQ(gCurrentDocument != nullptr, a == IDYES);
        // Neither reply makes Roof the current tool, not even the one that creates a design.
        EXPECT_EQ(gCurrentTool, TOOL_POINTER);
        // The strip still follows the drawing tool.
        EXPECT_EQ(gPaletteTool, TOOL_ROOF);
    }
}

// From a zoom of 2.0, choosing Text must bring the stored zoom, the plan view's zoom and the live
// gViewScale to 1.0 together; if one stayed behind, the settings and the drawn plan would
// disagree.
TEST_F(ToolWindows, TextToolResetsTheZoomToOne) {
    Do([] { Set(gCurrentDocument->settings, DS_ZOOM, 2.0f); });
    ClickButton(gMainToolWindow, TOOL_TEXT);
    EXPECT_EQ(gCurrentTool, TOOL_TEXT);
    EXPECT_FLOAT_EQ(GetStored(gCurrentDocument->settings, DS_ZOOM), 1.0f);
    EXPECT_FLOAT_EQ(GetStored(gCurrentDocument->settings, DS_PLAN_VIEW_ZOOM), 1.0f);
    EXPECT_FLOAT_EQ(gViewScale, 1.0f);
    ASSERT_NE(gCurrentDocument->currentViewLayer, nullptr);
    EXPECT_TRUE(LayerNameIs(gCurrentDocument->currentViewLayer, LAYER_TOP_FIRST_FLOOR));
}

// A zoom of 1.04 counts as near enough to 1 and must not be rewritten. The difference of 0.04 is
// far more than EXPECT_FLOAT_EQ tolerates, so a reset to 1.0 would fail here.
TEST_F(ToolWindows, ZoomNearOneIsLeftAlone) {
    Do([] { Set(gCurrentDocument->settings, DS_ZOOM, 1.04f); });
    ClickButton(gMainToolWindow, TOOL_TEXT);
    EXPECT_FLOAT_EQ(GetStored(gCurrentDocument->settings, DS_ZOOM), 1.04f);
}

TEST_F(ToolWindows, DoubleClickOpensTheSettingsOfGeneralToolsOnly) {
    std::vector<int> dialogs;
    // Records the id of each dialog and answers it with 0 at once, so the double click can finish
    // without input. Other kinds of modal event are declined.
    S().OnModal([&](harness::ModalEvent& e, intptr_t& result) {
        if (e.kind != "dialog") return false;
        dialogs.push_back(e.id);
        result = 0;
        return true;
    });
    struct Case {
        HWND* window;
        uint16_t tool;
        int dialog;  // 0: none
    } cases[] = {
        {&gMainToolWindow, TOOL_POINTER, DIALOG_MOVE},
        {&gMainToolWindow, TOOL_ROTATE, DIALOG_ROTATE},
        {&gMainToolWindow, TOOL_DIMENSION, DIALOG_DIMENSIONS},
        {&gMainToolWindow, TOOL_ZOOM, DIALOG_PLAN_VIEW_ZOOM},
        {&gMainToolWindow, TOOL_PAN, 0},
        {&gDrawToolWindow, TOOL_WALL, 0},
        {&gDrawToolWindow, TOOL_ROOF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        dialogs.clear();
        POINT p = Centre(Button(*c.window, c.tool));
        S().DoubleClick(p.x, p.y);
        S().Run();
        EXPECT_EQ(gCurrentTool, c.tool);
        // The whole list is compared: a dialog opened twice fails as well as a wrong one, and a
        // table entry of 0 demands an empty list.
        EXPECT_EQ(dialogs, c.dialog ? std::vector<int>{c.dialog} : std::vector<int>{});
    }
}

// Text is left out of the table above because its double click is seen as a command, so the
// command spy checks it in place of the dialog handler.
TEST_F(ToolWindows, TextSettingsAreTheTextCommand) {
    SpyOnCommands();
    POINT p = Centre(Button(gMainToolWindow, TOOL_TEXT));
    S().DoubleClick(p.x, p.y);
    S().Run();
    EXPECT_EQ(Commands(), std::vector<int>{CMD_TEXT_FONT});
}

// ---- Instant buttons --------------------------------------------------------------

// A plain picture for the 3D window's buttons, whose own pictures come
// with the 3D view.
const char* const kPlainButton[] = {
    "33 26 2 1", "  c #C0C0C0", "# c #000000",
#define ROW "                                 "
    ROW,         ROW,           ROW,           ROW, ROW, ROW, ROW, ROW, ROW, ROW, ROW, ROW, ROW,
    ROW,         ROW,           ROW,           ROW, ROW, ROW, ROW, ROW, ROW, ROW, ROW, ROW, ROW,
#undef ROW
};

// Gives the tests a pane whose buttons run a command on release and do not stay current. The
// commands are recorded by the spy, so the tests compare lists of ids.
class InstantButtons : public ShellProgram {
protected:
    // A 3D tool window of the walk-through and fly-around buttons in the frame.
    void SetUp() override {
        // The pictures are registered before the pane that shows them is created. The text is an
        // XPM: its header announces 33 columns, 26 rows, 2 colours and 1 character per pixel, and
        // the two lines of 13 ROWs supply the 26 rows. A changed header needs matching rows.
        for (int id : {400, 401}) plat::res::AddBitmap(id, {kPlainButton});
        ShellProgram::SetUp();
        walkPane_ = Do([] {
            // The pane holds the buttons 400 and 401, the same ids that were given pictures above.
            ToolPaneDesc desc{3, 400, 2};
            HWND w = CreateToolWindow(&desc, 600, 300, 70, 28, 77, gFrameWindow);
            ShowWindow(w, SW_SHOWNOACTIVATE);
            return w;
        });
        // Started last, so that commands sent while the program and the pane come up are not in
        // the list.
        SpyOnCommands();
    }
    HWND walkPane_ = nullptr;
};

TEST_F(InstantButtons, ReleaseInsideRunsTheActionAndReturnsToThePointer) {
    ClickButton(walkPane_, 400);
    EXPECT_EQ(Commands(), std::vector<int>{CMD_WALK_THROUGH});
    EXPECT_EQ(gCurrentTool, TOOL_POINTER);
    EXPECT_EQ(gSelectedToolButton, Button(gMainToolWindow, TOOL_POINTER));
}

TEST_F(InstantButtons, ReleaseOutsideRunsNothing) {
    POINT p = Centre(Button(walkPane_, 401));
    S().Press(p.x, p.y);
    // The press must have reached the button's tracking before the pointer moves; otherwise the
    // move and the release could not be told from a click elsewhere.
    ASSERT_TRUE(S().RunUntilPolling());
    // The button's picture is 33 by 26, so 40 pixels from the centre in both directions lies well
    // outside it.
    S().Move(p.x + 40, p.y + 40);
    S().Release(p.x + 40, p.y + 40);
    S().Run();
    EXPECT_EQ(Commands(), std::vector<int>{});
    EXPECT_EQ(gCurrentTool, TOOL_POINTER);
}

// Leaving the button does not cancel the press for good: what counts is where the pointer is at
// the release.
TEST_F(InstantButtons, MovingOffAndBackBeforeTheReleaseRuns) {
    POINT p = Centre(Button(walkPane_, 401));
    S().Press(p.x, p.y);
    ASSERT_TRUE(S().RunUntilPolling());
    S().Move(p.x + 40, p.y);
    S().Move(p.x, p.y);
    S().Release(p.x, p.y);
    S().Run();
    EXPECT_EQ(Commands(), std::vector<int>{CMD_FLY_AROUND});
}

// ---- The floor pop-up --------------------------------------------------------------

struct FloorMenuSeen {
    // Tells a menu that never came up from one without check marks.
    bool opened = false;
    std::vector<bool> checked;  // items 1 to 5
};

// Stands in for the user at the floor pop-up. With show_ false the handler notes the check marks
// and returns choice_; with show_ true it steps aside and the real menu runs. Items 1 to 3 pick
// the working floor, 4 shows all floors and 5 the working floor alone; 0 cancels.
class FloorMenu : public ShellProgram {
protected:
    void SetUp() override {
        ShellProgram::SetUp();
        S().OnModal([this](harness::ModalEvent& e, intptr_t& result) {
            if (e.kind != "menu") return false;
            // Counted before show_ is looked at, so both ways of running the menu are included.
            ++opened_;
            if (show_) return false;  // it shows and follows the input
            seen_.opened = true;
            auto menu = static_cast<HMENU>(e.data);
            for (UINT id = 1; id <= 5; ++id)
                seen_.checked.push_back(GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED);
            result = choice_;
            return true;
        });
    }
    // Answers the next pop-up menu with choice, recording its check marks.
    void Answer(int choice) {
        // Clears the earlier marks; without this the next menu would append five more to them and
        // the comparisons would fail. The count in opened_ is kept.
        seen_ = {};
        choice_ = choice;
    }
    // A press well apart from the last one, so that it is no double click.
    void PressFloorButton() {
        S().Pause(1000);
        ClickButton(gFloorToolWindow, 3300);
    }
    LayerRecord* Floor(const char* name) {
        return Do([=] { return FindLayerByName(name); });
    }
    FloorMenuSeen seen_;
    int choice_ = 0;
    int opened_ = 0;
    bool show_ = false;
};

TEST_F(FloorMenu, ChecksTheWorkingFloorAndAllFloorsAtStart) {
    Answer(0);
    PressFloorButton();
    ASSERT_TRUE(seen_.opened);
    EXPECT_EQ(seen_.checked, (std::vector<bool>{true, false, false, true, false}));
    EXPECT_EQ(gCurrentTool, TOOL_POINTER);
}

TEST_F(FloorMenu, WorkOnSecondFloorMakesItWorkingAndVisible) {
    Answer(2);
    PressFloorButton();
    LayerRecord *first = Floor(LAYER_FIRST_FLOOR), *second = Floor(LAYER_SECOND_FLOOR);
    EXPECT_EQ(gCurrentDocument->workingLayer, second);
    EXPECT_EQ(second->working, 1);
    EXPECT_EQ(first->working, 0);
    EXPECT_EQ(first->visible, 1);
    EXPECT_EQ(second->visible, 1);
    EXPECT_TRUE(ShowsBitmap(Button(gFloorToolWindow, 3300), 11003));
    EXPECT_EQ(gCurrentTool, TOOL_POINTER);
    // A cancelled menu changes nothing, so it serves to read the check marks after the choice.
    Answer(0);
    PressFloorButton();
    EXPECT_EQ(seen_.checked, (std::vector<bool>{false, true, false, true, false}));
}

TEST_F(FloorMenu, ViewWorkingFloorOnlyHidesTheOthersAndSetsTheEye) {
    Answer(2);
    PressFloorButton();
    Answer(5);
    PressFloorButton();
    EXPECT_EQ(Floor(LAYER_FIRST_FLOOR)->visible, 0);
    EXPECT_EQ(Floor(LAYER_SECOND_FLOOR)->visible, 1);
    EXPECT_EQ(Floor(LAYER_THIRD_FLOOR)->visible, 0);
    // Half the second floor's height above its base (the first floor's height).
    const DesignSettings* s = gCurrentDocument->settings;
    // Floor heights are stored in inches and converted with the design's settings before the
    // comparison. If both floors were 96 inches high, the eye would be at 96 + 48 = 144 inches,
    // expressed in points.
    float base = InchesToPoints(Floor(LAYER_FIRST_FLOOR)->floorHeight, s);
    float half = InchesToPoints(Floor(LAYER_SECOND_FLOOR)->floorHeight, s) / 2;
    EXPECT_FLOAT_EQ(gEyeHeight, base + half);
    Answer(0);
    PressFloorButton();
    EXPECT_EQ(seen_.checked, (std::vector<bool>{false, true, false, false, true}));
    Answer(4);
    PressFloorButton();
    for (const char* name : {LAYER_FIRST_FLOOR, LAYER_SECOND_FLOOR, LAYER_THIRD_FLOOR})
        EXPECT_EQ(Floor(name)->visible, 1) << name;
}

// The menu on the screen: a press on its button closes it and no more; a
// press on another tool's button closes it and picks that tool.
TEST_F(FloorMenu, APressThatClosesTheMenuOpensItNotAgainButPicksAnotherTool) {
    // From here the real menu opens and the later presses reach it.
    show_ = true;
    PressFloorButton();
    ASSERT_EQ(opened_, 1);
    // #32768 is the system's window class for menus, so finding one means a pop-up is on the
    // screen.
    ASSERT_NE(FindWindowA("#32768", nullptr), nullptr);
    PressFloorButton();
    EXPECT_EQ(opened_, 1) << "the press that closed the menu opened it again";
    EXPECT_EQ(FindWindowA("#32768", nullptr), nullptr);
    EXPECT_EQ(gPaletteMenuBusy, 0);
    // The press after the closing one opens the menu again, which shows that a single press is
    // swallowed and the button is not left dead.
    PressFloorButton();
    ASSERT_EQ(opened_, 2);
    S().Pause(1000);
    ClickButton(gDrawToolWindow, TOOL_DECK);
    EXPECT_EQ(FindWindowA("#32768", nullptr), nullptr);
    EXPECT_EQ(gCurrentTool, TOOL_DECK);
    EXPECT_EQ(gPaletteMenuBusy, 0);
}

// A menu that ends without a press on the screen must leave no press to be swallowed, or this
// click on Deck would be lost.
TEST_F(FloorMenu, CancellingLeavesTheNextPressToItsButton) {
    Answer(0);
    PressFloorButton();
    EXPECT_EQ(gPaletteMenuBusy, 0);
    ClickButton(gDrawToolWindow, TOOL_DECK);
    EXPECT_EQ(gCurrentTool, TOOL_DECK);
}

}  // namespace
