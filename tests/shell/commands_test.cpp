// The command dispatcher in the running program: the accelerators, New, the
// guard without a design, the floor and colour commands, closing.
#include "shell_fixture.h"
#include "../files/fixtures.h"

#include <commdlg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <sys/fsuid.h>
#include <unistd.h>

#include "files/stream_write.h"
#include "plat/harness_process.h"
#include "model/constructors.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/selection.h"
#include "model/units.h"
#include "model/settings.h"
#include "shell/tool_windows.h"
#include "tools/tools.h"
#include "view3d/view3d.h"

using namespace shelltest;

namespace {

class Commands : public ProgramTest {};

// What printing says with no print manager beside the program.
const char kNoPrintManager[] =
    "An error occurred while attempting to print.  Please make sure your software was properly "
    "installed and enough memory is available.";

TEST_F(Commands, EveryAcceleratorReachesTheDispatcherWithItsCommand) {
    struct Accel {
        int vk;
        bool ctrl;
        uint16_t id;
    };
    // Close and Exit come last: they end the design and the program.
    const Accel table[] = {
        {'N', true, CMD_NEW},
        {'O', true, CMD_OPEN},
        {'S', true, CMD_SAVE},
        {'P', true, CMD_PRINT_FIT},
        {VK_F1, false, CMD_HELP_CONTENTS},
        {'M', true, CMD_UNIT_OF_MEASURE},
        {'E', true, CMD_PLAN_VIEW_100},
        {'F', true, CMD_FLOORS},
        {'T', true, CMD_ACCEL_T},
        {'Z', true, CMD_UNDO},
        {'X', true, CMD_CUT},
        {'C', true, CMD_COPY},
        {'V', true, CMD_PASTE},
        {'A', true, CMD_SELECT_ALL},
        {'G', true, CMD_GRID_PROPERTIES},
        {'R', true, CMD_SNAP_TO_GRID},
        {'L', true, CMD_LOT_SIZE},
        {'H', true, CMD_REFRESH},
        {'D', true, CMD_ACCEL_D},
        {'W', true, CMD_CLOSE},
        {'Q', true, CMD_EXIT},
    };
    std::vector<uint16_t> expected;
    for (const Accel& a : table) {
        SCOPED_TRACE(a.id);
        gCommands.clear();
        // An accelerator of a greyed menu item sends nothing: Undo needs a
        // record to undo.
        if (a.id == CMD_UNDO && gCurrentDocument) {
            gUndoAvailable = 1;
            gCurrentDocument->undoCode = 7;
        }
        if (a.ctrl)
            CtrlKey(a.vk);
        else {
            S().Key(a.vk);
            S().Run();
        }
        if (a.id == CMD_EXIT) break;  // the frame is gone
        ASSERT_FALSE(gCommands.empty());
        EXPECT_EQ(gCommands.front(), a.id);
    }
    ASSERT_TRUE(S().Exited());
    EXPECT_EQ(S().ExitCode(), 0);
    // The print found no print manager; Paste changed the design, so closing
    // it asked (and was answered No); nothing else asked anything.
    EXPECT_EQ(boxes, (std::vector<std::string>{kNoPrintManager, "Save changes before closing?"}));
}

TEST_F(Commands, AnIdWithoutAHandlerReachesTheDesignWindowAndChangesNothing) {
    HWND design = ActiveDesign();
    std::vector<uint16_t> seen;
    static std::vector<uint16_t>* sink;
    static WNDPROC original;
    sink = &seen;
    original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(design, GWLP_WNDPROC));
    SetWindowLongPtrA(design, GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) {
                          if (m == WM_COMMAND) sink->push_back(LOWORD(w));
                          return CallWindowProcA(original, h, m, w, l);
                      }));
    CtrlKey('D');
    EXPECT_EQ(seen, std::vector<uint16_t>{CMD_ACCEL_D});
    EXPECT_EQ(Get(gCurrentDocument->settings, DS_MODIFIED), 0u);
    EXPECT_EQ(DesignWindows().size(), 1u);
}

TEST_F(Commands, NewOpensAFurtherDesignWindowStaggeredAndCurrent) {
    DocumentRecord* first = gCurrentDocument;
    CtrlKey('N');
    std::vector<HWND> designs = DesignWindows();
    ASSERT_EQ(designs.size(), 2u);
    HWND second = ActiveDesign();
    EXPECT_EQ(Title(second), "Untitled2");
    EXPECT_NE(gCurrentDocument, first);
    EXPECT_EQ(gCurrentDocument, DocumentOf(second));
    EXPECT_EQ(gCascadeIndex, 2);
    EXPECT_EQ(gUntitledCounter, 3);
    S().SavePng(Shot("shell_two_designs.png"));
}

TEST_F(Commands, WithoutADesignACommandOffersANewOne) {
    CtrlKey('W');
    ASSERT_TRUE(DesignWindows().empty());
    EXPECT_EQ(gCurrentDocument, nullptr);
    boxes.clear();
    CtrlKey('A');  // answered No by the fixture
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("No design windows are open."), std::string::npos);
    EXPECT_TRUE(DesignWindows().empty());

    S().AnswerMessageBox("No design windows are open.", IDYES);
    CtrlKey('A');
    ASSERT_EQ(DesignWindows().size(), 1u);
    EXPECT_EQ(Title(ActiveDesign()), "Untitled2");
}

// With the last design window closed, the frame keeps the keyboard: a
// letter typed opens no menu (as an Alt key would), and Ctrl+O opens the
// file chooser.
TEST_F(Commands, AfterTheLastDesignClosesTheFrameHasTheKeys) {
    CtrlKey('W');
    ASSERT_TRUE(DesignWindows().empty());
    HWND focus = nullptr;
    S().Call([&] { focus = GetFocus(); });
    S().Run();
    EXPECT_TRUE(focus && (focus == gFrameWindow || IsChild(gFrameWindow, focus)))
        << "no window of the frame has the keyboard";
    const size_t seen = S().ModalLog().size();
    S().Key('O');
    S().Run();
    for (size_t i = seen; i < S().ModalLog().size(); ++i)
        EXPECT_NE(S().ModalLog()[i].kind, "menubar") << "the letter opened the menu bar";
    S().Key(VK_ESCAPE);
    S().Run();
    gCommands.clear();
    CtrlKey('O');
    EXPECT_NE(std::find(gCommands.begin(), gCommands.end(), CMD_OPEN), gCommands.end())
        << "Ctrl+O did not reach the frame";
}

TEST_F(Commands, ClosingAChangedDesignAsksAndCancelKeepsIt) {
    Set(gCurrentDocument->settings, DS_MODIFIED, 1);
    S().AnswerMessageBox("Save changes before closing?", IDCANCEL);
    CtrlKey('W');
    EXPECT_EQ(DesignWindows().size(), 1u);
    S().AnswerMessageBox("Save changes before closing?", IDNO);
    CtrlKey('W');
    EXPECT_TRUE(DesignWindows().empty());
}

TEST_F(Commands, CloseAllClosesTheOthersWhenOneRefuses) {
    CtrlKey('N');
    CtrlKey('N');
    ASSERT_EQ(DesignWindows().size(), 3u);
    // The middle design is changed and its close is cancelled.
    DocumentRecord* changed = DocumentOf(DesignWindows()[1]);
    Set(changed->settings, DS_MODIFIED, 1);
    S().AnswerMessageBox("Save changes before closing?", IDCANCEL);
    Command(CMD_CLOSE_ALL);
    std::vector<HWND> left = DesignWindows();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(DocumentOf(left[0]), changed);
}

TEST_F(Commands, FloorCommandsSetWorkingAndVisibleFloors) {
    LayerRecord* f1 = FindLayerByName(LAYER_FIRST_FLOOR);
    LayerRecord* f2 = FindLayerByName(LAYER_SECOND_FLOOR);
    LayerRecord* f3 = FindLayerByName(LAYER_THIRD_FLOOR);
    Command(CMD_WORK_SECOND_FLOOR);
    Command(CMD_VIEW_WORKING_FLOOR);
    EXPECT_EQ(gCurrentDocument->workingLayer, f2);
    EXPECT_EQ(f1->visible, 0);
    EXPECT_EQ(f2->visible, 1);
    EXPECT_EQ(f3->visible, 0);
    EXPECT_EQ(f1->working, 0);
    EXPECT_EQ(f2->working, 1);
    // Working on the third floor shows it and leaves the first hidden.
    Command(CMD_WORK_THIRD_FLOOR);
    EXPECT_EQ(f3->visible, 1);
    EXPECT_EQ(f3->working, 1);
    EXPECT_EQ(f2->working, 0);
    EXPECT_EQ(f1->visible, 0);
    EXPECT_EQ(Get(gCurrentDocument->settings, DS_MODIFIED), 1u);
}

TEST_F(Commands, ResetColorsGivesWhiteOnBlueAndStoresThem) {
    DesignSettings* s = gCurrentDocument->settings;
    Set(s, DS_BACKGROUND_COLOR, RGB16{1, 2, 3});
    Command(CMD_RESET_COLORS);
    RGB16 back = Get(s, DS_BACKGROUND_COLOR);
    EXPECT_EQ(back.red / 257, 0);
    EXPECT_EQ(back.green / 257, 104);
    EXPECT_EQ(back.blue / 257, 160);
    RGB16 inactive = Get(s, DS_INACTIVE_COLOR);
    EXPECT_EQ(inactive.blue / 257, 128);
    // A new design reads them back from the preferences file.
    CtrlKey('N');
    RGB16 again = Get(gCurrentDocument->settings, DS_BACKGROUND_COLOR);
    EXPECT_EQ(again.green / 257, 104);
}

TEST_F(Commands, TheHelpItemsAskTheHelpEngineWhichShowsNothing) {
    struct Request {
        std::string file, data;
        UINT command;
    };
    std::vector<Request> asked;
    S().OnModal([&](harness::ModalEvent& e, intptr_t&) {
        if (e.kind != "winhelp") return false;
        const char* data = static_cast<const char*>(e.data);
        asked.push_back({e.text, e.flags == HELP_FINDER && data ? data : "", e.flags});
        return false;
    });
    S().Key(VK_F1);
    S().Run();
    Command(CMD_HELP_SEARCH);
    Command(CMD_HELP_USING);
    const std::string help = gHelpFile;
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].file, help);
    EXPECT_EQ(asked[0].command, static_cast<UINT>(HELP_FINDER));
    EXPECT_EQ(asked[0].data, help.substr(0, help.size() - 3) + "CNT");
    EXPECT_EQ(asked[1].command, static_cast<UINT>(HELP_PARTIALKEY));
    EXPECT_EQ(asked[2].file, "WINHELP.HLP");
    EXPECT_EQ(asked[2].command, static_cast<UINT>(HELP_INDEX));
    // Nothing opens.
    EXPECT_EQ(OpenPopups(), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Commands, ViewZoomsAndFieldOfView) {
    DesignSettings* s = gCurrentDocument->settings;
    CtrlKey('E');
    EXPECT_FLOAT_EQ(GetStored(s, DS_ZOOM), 1.0f);
    EXPECT_FLOAT_EQ(GetStored(s, DS_PLAN_VIEW_ZOOM), 1.0f);
    Command(CMD_RESET_PLAN_VIEW);
    EXPECT_FLOAT_EQ(GetStored(s, DS_ZOOM), 0.6f);
    Command(CMD_FIELD_OF_VIEW_FIRST + 3);
    EXPECT_FLOAT_EQ(gFlyFieldOfView, 43.0f);
    EXPECT_FLOAT_EQ(gWalkFieldOfView, 50.0f);
    EXPECT_EQ(gFieldOfViewCommand, 5319u);
}

// A selected rectangle on the working floor.
ObjectRecord* SelectedRectangle() {
    ObjectRecord* o = CreateRectangleObject(10, 10, 60, 40, gCurrentDocument->workingLayer, true);
    if (o) SelectDesignObject(o, 1, false);
    return o;
}

bool OnWorkingFloor(const ObjectRecord* wanted) {
    for (ObjectRecord* o = gCurrentDocument->workingLayer->firstObject; o; o = o->next)
        if (o == wanted) return true;
    return false;
}

TEST_F(Commands, CutDeletesWhatTheCopyKept) {
    ObjectRecord* kept = nullptr;
    S().Call([&] { kept = SelectedRectangle(); });
    S().Run();
    ASSERT_NE(kept, nullptr);
    // The copy fills the clipboard with the rectangle's record, then the cut
    // deletes it and marks the design changed.
    CtrlKey('X');
    EXPECT_FALSE(OnWorkingFloor(kept));
    EXPECT_GT(gPrivateScrapSize, 2);
    EXPECT_EQ(Get(gCurrentDocument->settings, DS_MODIFIED), 1u);
    S().Call([] { FreePrivateScrap(); });
    S().Run();
}

TEST_F(Commands, ArrowKeysAndTheNudgeMenuMoveTheSelection) {
    ObjectRecord* rect = nullptr;
    float x0 = 0, z0 = 0;
    S().Call([&] {
        rect = SelectedRectangle();
        x0 = rect->firstVertex->position[0];
        z0 = rect->firstVertex->position[2];
    });
    S().Run();
    ASSERT_NE(rect, nullptr);
    S().Key(VK_RIGHT);
    S().Key(VK_DOWN);
    S().Run();
    EXPECT_GT(rect->firstVertex->position[0], x0);
    EXPECT_GT(rect->firstVertex->position[2], z0);
    EXPECT_EQ(Get(gCurrentDocument->settings, DS_MODIFIED), 1u);
    const float x1 = rect->firstVertex->position[0];
    Set(gCurrentDocument->settings, DS_MODIFIED, 0);
    Command(CMD_NUDGE_LEFT);
    EXPECT_LT(rect->firstVertex->position[0], x1);
    EXPECT_EQ(Get(gCurrentDocument->settings, DS_MODIFIED), 1u);
}

TEST_F(Commands, TheFloorsKeyWithoutItsDialogChangesNothing) {
    CtrlKey('F');
    ASSERT_FALSE(gCommands.empty());
    EXPECT_EQ(gCommands.front(), CMD_FLOORS);
    EXPECT_EQ(Get(gCurrentDocument->settings, DS_MODIFIED), 0u);
}

TEST_F(Commands, SquareFootageTakesOnlyAnObjectOfTheDesign) {
    // An object that is no longer in the design (freed) is not touched.
    ObjectRecord* gone = nullptr;
    S().Call([&] {
        gone = SelectedRectangle();
        UnlinkObject(gone);
        DisposeObject(gone);
    });
    S().Run();
    for (uint16_t id : {CMD_AREA_PATHWAY, CMD_AREA_FLOOR, CMD_AREA_FILL, CMD_AREA_DECK})
        Command(id, reinterpret_cast<LPARAM>(gone));
    Command(CMD_AREA_PATHWAY, 12345);
    // An object of the design is measured. Only a pathway's kind data is
    // walked for its surface: another object's is never read as parts.
    ObjectRecord* own = nullptr;
    void* data = calloc(1, 4);
    S().Call([&] {
        own = SelectedRectangle();
        own->kindData = data;
    });
    S().Run();
    Command(CMD_AREA_FILL, reinterpret_cast<LPARAM>(own));
    Command(CMD_AREA_PATHWAY, reinterpret_cast<LPARAM>(own));
    EXPECT_TRUE(OnWorkingFloor(own));
    S().Call([&] { own->kindData = nullptr; });
    S().Run();
    free(data);
}

TEST_F(Commands, CameraPresetsAndTheResetPlaceTheWalkThroughCamera) {
    DesignSettings* s = gCurrentDocument->settings;
    float lot[4];  // top, left, bottom, right
    GetLotRect(s, lot);
    struct Preset {
        uint16_t id;
        float heading, x, depth;
    };
    const Preset presets[] = {
        {CMD_CAMERA_LEFT, 270, lot[1] + 125, 0},
        {CMD_CAMERA_RIGHT, 90, lot[3] - 125, 0},
        {CMD_CAMERA_FRONT, 0, 0, lot[2] - 125},
        {CMD_CAMERA_BACK, 180, 0, lot[0] + 125},
    };
    for (const Preset& p : presets) {
        SCOPED_TRACE(p.id);
        Set(s, DS_VIEWING_METHOD, 2);
        Command(p.id);
        EXPECT_EQ(Get(s, DS_VIEWING_METHOD), 1);
        EXPECT_FLOAT_EQ(Get(s, DS_WALK_HEADING), p.heading);
        EXPECT_FLOAT_EQ(Get(s, DS_WALK_X), p.x);
        EXPECT_FLOAT_EQ(Get(s, DS_WALK_DEPTH), p.depth);
    }
    // The eye stands half the first floor's height above its base.
    LayerRecord* floor = gCurrentDocument->workingLayer;
    EXPECT_FLOAT_EQ(gEyeHeight, InchesToPoints(GetFloorElevation(floor), s) +
                                    InchesToPoints(floor->floorHeight, s) / 2);
    // Fly-around and back keeps the walk-through camera.
    Command(CMD_FLY_AROUND);
    EXPECT_EQ(Get(s, DS_VIEWING_METHOD), 2);
    Command(CMD_WALK_THROUGH);
    EXPECT_FLOAT_EQ(Get(s, DS_WALK_DEPTH), lot[0] + 125);
    // Reset puts the walker at the front of the lot and marks the design.
    Set(s, DS_MODIFIED, 0);
    Command(CMD_RESET_3D_VIEW);
    EXPECT_FLOAT_EQ(Get(s, DS_WALK_HEADING), 0);
    EXPECT_FLOAT_EQ(Get(s, DS_WALK_DEPTH), lot[2] - 125);
    EXPECT_TRUE(IsWindowVisible(gOrbiskWindow));
    EXPECT_EQ(Get(s, DS_MODIFIED), 1u);
}

TEST_F(Commands, ChoosingAQualityStoresItsPassesAndRendersAtOnce) {
    DesignSettings* s = gCurrentDocument->settings;
    const std::pair<uint16_t, uint32_t> qualities[] = {{CMD_QUALITY_LOW, 4},
                                                       {CMD_QUALITY_HIGH, 8},
                                                       {CMD_QUALITY_ULTRA, 15},
                                                       {CMD_QUALITY_EXCELLENT, 24}};
    Set(s, DS_FINAL_QUALITY, 7);
    for (const auto& [id, passes] : qualities) {
        SCOPED_TRACE(id);
        gCommands.clear();
        Command(id);
        EXPECT_EQ(GetStored(s, DS_FINAL_PASSES), passes);
        EXPECT_EQ(gCommands, (std::vector<uint16_t>{id, CMD_RENDER_FINAL}));
        // The render's flags and the kept setting are back as they were.
        EXPECT_EQ(gFinalQuality, 0);
        EXPECT_EQ(gRenderFromPaint, 0);
        EXPECT_EQ(Get(s, DS_FINAL_QUALITY), 7u);
        EXPECT_EQ(Get(s, DS_MODIFIED), 1u);
    }
}

// Which commands mark the design modified when the user's dialogs and
// choosers are cancelled: the unconditional marks only.
TEST_F(Commands, OnlyTheMarkedCommandsChangeTheDesignWhenTheirDialogsAreCancelled) {
    const uint16_t marked[] = {CMD_PASTE,
                               CMD_CLEAR,
                               CMD_NUDGE_UP,
                               CMD_NUDGE_DOWN,
                               CMD_NUDGE_LEFT,
                               CMD_NUDGE_RIGHT,
                               CMD_MOVE,
                               CMD_ROTATE,
                               CMD_GRID_PROPERTIES,
                               CMD_GRID_VISIBLE,
                               CMD_SNAP_TO_GRID,
                               CMD_PLAN_SCALE,
                               CMD_UNIT_OF_MEASURE,
                               CMD_WORK_FIRST_FLOOR,
                               CMD_VIEW_ALL_FLOORS,
                               CMD_CUSTOM_STAIRS,
                               CMD_CUSTOM_RAILING,
                               CMD_PLANTING_AGE,
                               CMD_PLANT_GROWTH,
                               CMD_PLAN_VIEW_ZOOM,
                               CMD_RESET_3D_VIEW,
                               CMD_QUALITY_HIGH,
                               CMD_WALK_ELEVATION,
                               CMD_FLY_ALTITUDE,
                               CMD_HIDE_DOORS,
                               CMD_SHADOWS};
    const uint16_t unmarked[] = {CMD_COPY,
                                 CMD_SELECT_ALL,
                                 CMD_NUDGE_DISTANCE,
                                 CMD_ELEVATE_OBJECT,
                                 CMD_ELEVATE_ROOF,
                                 CMD_LOT_SIZE,
                                 CMD_FLOOR_HEIGHT_FIRST,
                                 CMD_FLOORS,
                                 CMD_WORKING_FLOOR_COLOR,
                                 CMD_RESET_COLORS,
                                 CMD_CUSTOM_WALL,
                                 CMD_CUSTOM_DOOR,
                                 CMD_CUSTOM_WINDOW,
                                 CMD_CUSTOM_ROOF,
                                 CMD_CUSTOM_PATHWAY,
                                 CMD_CUSTOM_FENCE,
                                 CMD_CUSTOM_GATE,
                                 CMD_CUSTOM_DECK,
                                 CMD_VIRTUAL_RULER,
                                 CMD_DIMENSION_PROPERTIES,
                                 CMD_TEXT_FONT,
                                 CMD_LIGHTING,
                                 CMD_RESET_PLAN_VIEW,
                                 CMD_PLAN_VIEW_100,
                                 CMD_WALK_THROUGH,
                                 CMD_FLY_AROUND,
                                 CMD_REFRESH,
                                 CMD_CAMERA_FRONT,
                                 CMD_SHOW_ORBISK,
                                 CMD_PLAN_FULL_VIEW,
                                 CMD_HELP_CONTENTS,
                                 CMD_HELP_SEARCH,
                                 CMD_HELP_USING,
                                 CMD_PRINT_FIT};
    DesignSettings* s = gCurrentDocument->settings;
    for (bool mark : {true, false}) {
        for (uint16_t id : mark ? std::vector<uint16_t>(std::begin(marked), std::end(marked))
                                : std::vector<uint16_t>(std::begin(unmarked), std::end(unmarked))) {
            SCOPED_TRACE(id);
            Set(s, DS_MODIFIED, 0);
            Command(id);
            ASSERT_EQ(gCurrentDocument->settings, s);
            EXPECT_EQ(Get(s, DS_MODIFIED), mark ? 1u : 0u);
        }
    }
    // Only the print, with no print manager installed, says anything.
    EXPECT_EQ(boxes, std::vector<std::string>{kNoPrintManager});
}

TEST_F(Commands, TheTextToolReturnsToThePointerBeforeAnyCommand) {
    HWND textButton = GetWindow(GetWindow(gMainToolWindow, GW_CHILD), GW_HWNDNEXT);
    for (int i = 0; i < 2; ++i) textButton = GetWindow(textButton, GW_HWNDNEXT);
    gCurrentTool = TOOL_TEXT;
    gSelectedToolButton = textButton;
    auto toolOf = [](HWND button) {
        return reinterpret_cast<ToolPaneRecord*>(GetWindowLongPtrA(button, 0))->toolId;
    };
    ASSERT_EQ(toolOf(textButton), TOOL_TEXT);
    Command(CMD_REFRESH);
    EXPECT_EQ(gCurrentTool, TOOL_POINTER);
    ASSERT_NE(gSelectedToolButton, nullptr);
    EXPECT_EQ(toolOf(gSelectedToolButton), TOOL_POINTER);
}

}  // namespace

namespace {

class Saving : public ProgramTest {
protected:
    // Answers the next save dialog with a file of the session's folder and
    // notes the name it proposed.
    void SaveAs(const std::string& name) {
        S().OnModal([this, name](harness::ModalEvent& e, intptr_t& r) {
            if (e.kind != "savefile") return false;
            proposed.push_back(e.caption);  // the name the dialog opens with
            auto* ofn = static_cast<OPENFILENAMEA*>(e.data);
            std::string path = S().Folder() + "/" + name;
            snprintf(ofn->lpstrFile, ofn->nMaxFile, "%s", path.c_str());
            r = 1;
            return true;
        });
    }
    void OpenNext(const std::string& name) {
        S().OnModal([this, name](harness::ModalEvent& e, intptr_t& r) {
            if (e.kind != "openfile") return false;
            auto* ofn = static_cast<OPENFILENAMEA*>(e.data);
            std::string path = S().Folder() + "/" + name;
            snprintf(ofn->lpstrFile, ofn->nMaxFile, "%s", path.c_str());
            r = 1;
            return true;
        });
    }
    std::vector<std::string> proposed;
};

TEST_F(Saving, OpenReusesOnlyTheFirstUntouchedWindow) {
    SaveAs("Deck.VQR");
    CtrlKey('S');
    ASSERT_EQ(DesignWindows().size(), 1u);
    // Only the first window exists and it is empty: it takes the design.
    OpenNext("Deck.VQR");
    CtrlKey('O');
    EXPECT_EQ(DesignWindows().size(), 1u);
    EXPECT_EQ(Title(ActiveDesign()), "Deck.VQR");
    // After New, opening makes a further window.
    CtrlKey('N');
    ASSERT_EQ(DesignWindows().size(), 2u);
    CtrlKey('O');
    EXPECT_EQ(DesignWindows().size(), 3u);
    EXPECT_EQ(Title(ActiveDesign()), "Deck.VQR");
}

TEST_F(Saving, AnUntitledDesignIsSavedAsANumberedDesign) {
    SaveAs("Deck.VQR");
    CtrlKey('S');
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_EQ(proposed[0], "Design1.VQR");
    EXPECT_EQ(Title(ActiveDesign()), "Deck.VQR");
    ASSERT_NE(gCurrentDocument->filePath, nullptr);
    EXPECT_NE(std::string(gCurrentDocument->filePath).find("Deck.VQR"), std::string::npos);
    EXPECT_EQ(GetFileAttributesA(gCurrentDocument->filePath) != INVALID_FILE_ATTRIBUTES, true);
    EXPECT_EQ(gDesignNameCounter, 2);
    // Saving again writes to the same file without asking.
    CtrlKey('S');
    EXPECT_EQ(proposed.size(), 1u);
    // The next untitled design proposes the next number.
    CtrlKey('N');
    SaveAs("Garden.VQR");
    CtrlKey('S');
    ASSERT_EQ(proposed.size(), 2u);
    EXPECT_EQ(proposed[1], "Design2.VQR");
}

TEST_F(Saving, ASavedDesignComesBackWithItsTitleAndSettings) {
    Set(gCurrentDocument->settings, DS_GRID_SPACING_H, 30.0f);
    Set(gCurrentDocument->settings, DS_NUDGE_DISTANCE, 7.5f);
    SaveAs("Patio.VQR");
    CtrlKey('S');
    ASSERT_EQ(Title(ActiveDesign()), "Patio.VQR");
    Command(CMD_CLOSE);
    ASSERT_TRUE(DesignWindows().empty());
    OpenNext("Patio.VQR");
    CtrlKey('O');
    ASSERT_EQ(DesignWindows().size(), 1u);
    EXPECT_EQ(Title(ActiveDesign()), "Patio.VQR");
    ASSERT_NE(gCurrentDocument, nullptr);
    EXPECT_EQ(GetStored(gCurrentDocument->settings, DS_GRID_SPACING_H), 30.0f);
    EXPECT_EQ(Get(gCurrentDocument->settings, DS_NUDGE_DISTANCE), 7.5f);
    EXPECT_EQ(Get(gCurrentDocument->settings, DS_MODIFIED), 0u);
}

TEST_F(Saving, AFileThatCannotBeReadLeavesTheTitleAndPathSoSaveNeverOverwritesIt) {
    SaveAs("Deck.VQR");
    CtrlKey('S');
    ASSERT_EQ(Title(ActiveDesign()), "Deck.VQR");
    const std::string damaged = S().Folder() + "/Bad.VQR";
    const char bytes[] = {0, 0, 0x28, 0x6F, 0, 2, 0, 0};  // cut off inside the settings
    FILE* f = fopen(damaged.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes, 1, sizeof bytes, f);
    fclose(f);
    OpenNext("Bad.VQR");
    CtrlKey('O');
    ASSERT_EQ(DesignWindows().size(), 1u);
    EXPECT_EQ(Title(ActiveDesign()), "Deck.VQR");
    ASSERT_NE(gCurrentDocument->filePath, nullptr);
    EXPECT_NE(std::string(gCurrentDocument->filePath).find("Deck.VQR"), std::string::npos);
    // Save writes the design where it came from; the damaged file stays.
    CtrlKey('S');
    f = fopen(damaged.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char back[16] = {};
    EXPECT_EQ(fread(back, 1, sizeof back, f), sizeof bytes);
    fclose(f);
    EXPECT_EQ(std::memcmp(back, bytes, sizeof bytes), 0);
}

// A design file that lost its tail opens with what it still holds, then says
// that it is damaged, once; it is marked modified, so closing it asks.
TEST_F(Saving, ADesignCutOffAfterItsFirstLayerOpensWithWhatItHoldsAndSaysSo) {
    Bytes b = FileHeader(10351);
    b.Add(SettingsBlockBytes(1444));
    b.Add(LayerRecordBytes("First Floor", 1, 1, 96.0f));
    LineRecord(b, 10351, 0, 50);
    LineRecord(b, 10351, 0, 80);
    b.v.resize(b.size() - 30);  // the second line is cut in its record
    const std::string path = S().Folder() + "/Cut.VQR";
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(b.v.data(), 1, b.v.size(), f);
    fclose(f);
    std::vector<std::string> shownWhileOpen;
    S().OnModal([&](harness::ModalEvent& e, intptr_t& r) {
        if (e.kind != "messagebox" || e.caption != "File Error - Unrecognized Format") return false;
        // The design already shows in its window when the message comes.
        DocumentRecord* doc = DocumentOf(ActiveDesign());
        shownWhileOpen.push_back(e.text + "|" + Title(ActiveDesign()) + "|" +
                                 std::to_string(doc && doc->firstLayer->firstObject));
        r = IDOK;
        return true;
    });
    OpenNext("Cut.VQR");
    CtrlKey('O');
    ASSERT_EQ(shownWhileOpen.size(), 1u);
    EXPECT_EQ(shownWhileOpen[0],
              "This file has been damaged, or was created by a more recent version of Varko! "
              "Quillora.|Cut.VQR|1");
    DocumentRecord* doc = DocumentOf(ActiveDesign());
    ASSERT_NE(doc, nullptr);
    std::vector<std::string> names;
    for (LayerRecord* l = doc->firstLayer; l && names.size() < 3; l = l->next)
        names.push_back(l->name);
    EXPECT_EQ(names, (std::vector<std::string>{"First Floor", "Second Floor", "Third Floor"}));
    ASSERT_NE(doc->firstLayer->firstObject, nullptr);
    EXPECT_EQ(doc->firstLayer->firstObject->next, nullptr);
    EXPECT_EQ(Get(doc->settings, DS_MODIFIED), 1u);
    auto questions = [this] {
        int n = 0;
        for (const harness::ModalEvent& e : S().ModalLog())
            n += e.text == "Save changes before closing?";
        return n;
    };
    S().AnswerMessageBox("Save changes before closing?", IDCANCEL);
    Command(CMD_CLOSE);
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(DesignWindows().size(), 1u);
}

// A design that lost its end, or whose records stop at damage, opens with
// what was read, but its window holds no path: Save asks for a file, and the
// damaged file, which the user may still recover, is written over only when
// the user picks it in the chooser and confirms that it is to be replaced.
TEST_F(Saving, ADamagedDesignIsWrittenOverOnlyWhenPickedInSaveAsAndConfirmed) {
    Bytes start = FileHeader(10351);
    start.Add(SettingsBlockBytes(1444));
    start.Add(LayerRecordBytes("First Floor", 1, 1, 96.0f));
    LineRecord(start, 10351, 0, 50);
    Bytes cut = start;
    LineRecord(cut, 10351, 0, 80);
    cut.v.resize(cut.size() - 30);  // the second line is cut in its record
    Bytes damaged = start;
    damaged.S(200);
    EncodeHeader(damaged, Kind(OBJ_LINE, 2), 10351);
    damaged.L(0x7FFFFFFF);  // more vertices than the file holds: the read stops here
    LineRecord(damaged, 10351, 0, 80);
    damaged.S(400);
    int replace = IDNO;
    S().OnModal([&](harness::ModalEvent& e, intptr_t& r) {
        if (e.kind != "messagebox") return false;
        if (e.text.find("already exists") != std::string::npos) {
            r = replace;
            return true;
        }
        if (e.caption != "File Error - Unrecognized Format") return false;
        r = IDOK;
        return true;
    });
    auto fileBytes = [](const std::string& path) {
        std::vector<uint8_t> bytes(std::filesystem::file_size(path));
        FILE* f = fopen(path.c_str(), "rb");
        if (f && fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
        if (f) fclose(f);
        return bytes;
    };
    auto choosers = [this] {
        int n = 0;
        for (const harness::ModalEvent& e : S().ModalLog()) n += e.kind == "savefile";
        return n;
    };
    for (const auto& [name, bytes] :
         {std::pair{"Cut.VQR", cut}, std::pair{"Damaged.VQR", damaged}}) {
        SCOPED_TRACE(name);
        const std::string path = S().Folder() + "/" + name;
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(bytes.v.data(), 1, bytes.v.size(), f);
        fclose(f);
        OpenNext(name);
        CtrlKey('O');
        DocumentRecord* doc = DocumentOf(ActiveDesign());
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(doc->firstLayer->firstObject, nullptr);  // what was read stays
        EXPECT_EQ(doc->firstLayer->firstObject->next, nullptr);
        EXPECT_EQ(doc->filePath, nullptr);
        EXPECT_EQ(Get(doc->settings, DS_MODIFIED), 1u);

        // Save asks for a file; cancelled, nothing is written.
        const int asked = choosers();
        CtrlKey('S');
        EXPECT_EQ(choosers(), asked + 1);
        EXPECT_EQ(fileBytes(path), bytes.v);
        EXPECT_EQ(doc->filePath, nullptr);

        // The damaged file picked in the chooser: No keeps it, Yes replaces it.
        showChoosers_ = true;
        for (int answer : {IDNO, IDYES}) {
            replace = answer;
            CtrlKey('S');
            ASSERT_TRUE(FindWindowA("#32770", "Save As"));
            S().Type(path);
            S().Key(VK_RETURN);
            S().Run();
            if (answer == IDNO) {
                S().Key(VK_ESCAPE);  // the chooser stays up after No: cancel it
                S().Run();
                EXPECT_EQ(fileBytes(path), bytes.v);
                EXPECT_EQ(doc->filePath, nullptr);
            }
        }
        showChoosers_ = false;
        EXPECT_FALSE(FindWindowA("#32770", "Save As"));
        const std::vector<uint8_t> saved = fileBytes(path);
        EXPECT_NE(saved, bytes.v);
        ASSERT_GE(saved.size(), 2u);
        EXPECT_EQ(saved[saved.size() - 2] << 8 | saved.back(), 400);  // a whole design
        ASSERT_NE(doc->filePath, nullptr);
        EXPECT_EQ(std::string(doc->filePath), path);
        EXPECT_EQ(Title(ActiveDesign()), name);
        EXPECT_EQ(Get(doc->settings, DS_MODIFIED), 0u);
    }
}

TEST_F(Saving, AMessageInTheMiddleOfAReadLeavesTheFileGoingIntoItsDesign) {
    // A wall whose door is wider than the wall: the read removes the door and
    // says so, then goes on with the floors that follow.
    Bytes b = FileHeader(10351);
    b.Add(SettingsBlockBytes(1444, [](DesignSettings* s) { Set(s, DS_GRID_SPACING_H, 30.0f); }));
    b.Add(LayerRecordBytes("First Floor", 1, 1, 96.0f));
    HeaderFields h;
    h.kind = 12;
    h.count = 2;
    h.size = 4.0f;
    h.params[0] = 96.0f;
    h.params[1] = 16.0f;
    b.S(200);
    EncodeHeader(b, h, 10351);
    EncodePoints(b, {Point(0, 0), Point(90, 0)}, 10351);
    b.L(1).S(201);
    HeaderFields d;
    d.kind = 16;
    d.count = 2;
    EncodeHeader(b, d, 10351);
    EncodePoints(b, {Point(0, 0), Point(90, 0)}, 10351);
    OpeningFields o;
    o.kind = 16, o.a = 0, o.b = 1, o.fromA = 45, o.toB = 45, o.width = 400, o.height = 80;
    EncodeOpening(b, o);
    b.Add(LayerRecordBytes("Second Floor", 1, 0, 96.0f));
    LineRecord(b, 10351, 0, 50);
    b.Add(LayerRecordBytes("Third Floor", 1, 0, 96.0f));
    b.S(400);
    const std::string path = S().Folder() + "/Narrow.VQR";
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(b.v.data(), 1, b.v.size(), f);
    fclose(f);
    OpenNext("Narrow.VQR");
    CtrlKey('O');
    ASSERT_EQ(DesignWindows().size(), 1u);
    EXPECT_EQ(Title(ActiveDesign()), "Narrow.VQR");
    DocumentRecord* doc = DocumentOf(ActiveDesign());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(gCurrentDocument, doc);
    std::vector<std::string> names;
    for (LayerRecord* l = doc->firstLayer; l && names.size() < 3; l = l->next)
        names.push_back(l->name);
    EXPECT_EQ(names, (std::vector<std::string>{"First Floor", "Second Floor", "Third Floor"}));
    ASSERT_NE(doc->firstLayer, nullptr);
    ASSERT_NE(doc->firstLayer->firstObject, nullptr);
    EXPECT_EQ(doc->firstLayer->firstObject->firstChild, nullptr);  // the door went
    ASSERT_NE(doc->firstLayer->next, nullptr);
    EXPECT_NE(doc->firstLayer->next->firstObject, nullptr);
    EXPECT_EQ(GetStored(doc->settings, DS_GRID_SPACING_H), 30.0f);
    bool told = false;
    for (const std::string& text : boxes) told = told || text.find("A wall was shortened") == 0;
    EXPECT_TRUE(told);
}

TEST_F(Saving, SavingAWindowThatIsNotActiveTitlesThatWindow) {
    HWND first = ActiveDesign();
    CtrlKey('N');
    HWND second = ActiveDesign();
    ASSERT_NE(first, second);
    DocumentRecord* doc = DocumentOf(first);
    ASSERT_NE(doc, nullptr);
    Set(doc->settings, DS_MODIFIED, 1);
    S().AnswerMessageBox("Save changes before closing?", IDYES);
    SaveAs("Yard.VQR");
    LRESULT answer = 0;
    S().Call([&] { answer = SendMessageA(first, WM_QUERYENDSESSION, 0, 0); });
    S().Run();
    EXPECT_NE(answer, 0);
    EXPECT_EQ(Title(first), "Yard.VQR");
    EXPECT_EQ(Title(second), "Untitled2");
}

// The program's thread checks file access as another user (file system ids
// of its own, user and group), where the tests run as root, who may write
// anything; as the tests' own user otherwise.
class ActingAs {
public:
    ActingAs(harness::Session& session, uid_t user) : session_(session) {
        if (geteuid() != 0) return;
        session_.Call([user] { setfsgid(user), setfsuid(user); });
        session_.Run();
        acting_ = true;
    }
    ~ActingAs() {
        if (!acting_) return;
        session_.Call([] { setfsuid(0), setfsgid(0); });
        session_.Run();
    }

private:
    harness::Session& session_;
    bool acting_ = false;
};

// A save that cannot write says so with the system's reason, and the window
// keeps the name and path of the file that does hold the design, which stays
// modified until a save succeeds. A file that was there stays as it was,
// with its owner: a read-only one of the user's own, one of another user's
// that the user may not write (in a folder the user may write: user 4321,
// the file user 4322's, where the tests run as root). A folder the user may
// not write in is named.
TEST_F(Saving, ASaveAsThatCannotWriteSaysWhyAndKeepsTheTitlePathAndMark) {
    namespace fs = std::filesystem;
    SaveAs("Deck.VQR");
    CtrlKey('S');
    ASSERT_EQ(Title(ActiveDesign()), "Deck.VQR");
    std::vector<harness::ModalEvent> shown;
    S().OnModal([&](harness::ModalEvent& e, intptr_t& r) {
        if (e.kind != "messagebox") return false;
        shown.push_back(e);
        r = IDOK;
        return true;
    });
    const bool root = geteuid() == 0;
    fs::permissions(S().Folder(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    fs::create_directory(S().Folder() + "/locked");
    fs::permissions(S().Folder() + "/locked", fs::perms(0555));
    fs::create_directory(S().Folder() + "/mine");
    fs::create_directory(S().Folder() + "/theirs");
    const std::string before = "old";
    const struct {
        const char* name;
        uid_t user;   // whom the program acts as, when the tests run as root
        uid_t owner;  // of the file that is there; 0: none is
        mode_t mode;
        std::string reason;
    } cases[] = {
        {"no such folder/Other.VQR", 0, 0, 0, "The system cannot find the path specified."},
        {"locked/Other.VQR", 65534, 0, 0,
         "You do not have permission to write in the folder \"" + S().Folder() + "/locked\"."},
        {"mine/Other.VQR", 4321, 4321, 0444, "The file is read-only."},
        {"theirs/Other.VQR", 4321, 4322, 0644,
         "The file belongs to another user, and you may not change it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owner == 4322 && !root) continue;  // no file of another user can be made
        const std::string path = S().Folder() + "/" + c.name;
        struct stat made = {};
        if (c.owner) {
            std::ofstream(path, std::ios::binary) << before;
            chmod(path.c_str(), c.mode);
            if (root) {
                ASSERT_EQ(chown(fs::path(path).parent_path().c_str(), 4321, 4321), 0);
                ASSERT_EQ(chown(path.c_str(), c.owner, c.owner), 0);
            }
            ASSERT_EQ(stat(path.c_str(), &made), 0);
        }
        shown.clear();
        Set(gCurrentDocument->settings, DS_MODIFIED, 1);
        const int beeps = S().Beeps();
        SaveAs(c.name);
        if (c.user) {
            ActingAs user(S(), c.user);
            Command(CMD_SAVE_AS);
        } else {
            Command(CMD_SAVE_AS);
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, gAlertTitle);
        EXPECT_EQ(shown[0].text,
                  "The design could not be saved to \"" + path + "\".\n\n" + c.reason);
        EXPECT_GT(S().Beeps(), beeps);  // the beep stays
        EXPECT_EQ(Title(ActiveDesign()), "Deck.VQR");
        ASSERT_NE(gCurrentDocument->filePath, nullptr);
        EXPECT_EQ(std::string(gCurrentDocument->filePath), S().Folder() + "/Deck.VQR");
        EXPECT_EQ(Get(gCurrentDocument->settings, DS_MODIFIED), 1u);
        if (c.owner) {
            struct stat now = {};
            ASSERT_EQ(stat(path.c_str(), &now), 0);
            std::ifstream in(path, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
            EXPECT_EQ(now.st_uid, made.st_uid);
            EXPECT_EQ(now.st_mode, made.st_mode);
            EXPECT_EQ(now.st_ino, made.st_ino);
        } else {
            EXPECT_FALSE(fs::exists(path));
        }
    }
    // Save writes where the design came from, and the mark goes.
    CtrlKey('S');
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(Get(gCurrentDocument->settings, DS_MODIFIED), 0u);
}

// A design whose file has two names (hard links), opened by one name,
// changed and saved: the other name opens the new design too, and both
// still name one file.
TEST_F(Saving, ASaveKeepsEveryNameOfTheFile) {
    namespace fs = std::filesystem;
    S().Call([] {
        SelectedRectangle();
        SelectedRectangle();
    });
    S().Run();
    SaveAs("House.VQR");
    CtrlKey('S');
    const std::string house = S().Folder() + "/House.VQR";
    const std::string hard = S().Folder() + "/Hard.VQR";
    fs::create_hard_link(house, hard);
    OpenNext("House.VQR");
    CtrlKey('O');
    ASSERT_EQ(Title(ActiveDesign()), "House.VQR");
    S().Call([] {
        LayerRecord* floor = gCurrentDocument->workingLayer;
        SelectOnLayers(gCurrentDocument->firstLayer, SELECT_OFF, false);
        SelectDesignObject(floor->firstObject, 1, false);
    });
    S().Run();
    Key(VK_DELETE);
    CtrlKey('S');
    EXPECT_EQ(Get(gCurrentDocument->settings, DS_MODIFIED), 0u);
    EXPECT_TRUE(fs::equivalent(house, hard));
    EXPECT_EQ(fs::hard_link_count(house), 2u);
    OpenNext("Hard.VQR");
    CtrlKey('O');
    ASSERT_EQ(Title(ActiveDesign()), "Hard.VQR");
    int objects = 0;
    for (ObjectRecord* o = gCurrentDocument->workingLayer->firstObject; o; o = o->next) ++objects;
    EXPECT_EQ(objects, 1);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(S().Folder()))
        if (e.path().filename().string().find(".saving-") != std::string::npos)
            names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{});
}

// Exit asks to save a changed design; when that save fails the program stays,
// with the design, until a save succeeds.
TEST_F(Saving, AnExitWhoseSaveFailsStaysWithTheDesign) {
    Set(gCurrentDocument->settings, DS_MODIFIED, 1);
    HWND design = ActiveDesign();
    DocumentRecord* doc = gCurrentDocument;
    S().AnswerMessageBox("Save changes before closing?", IDYES);
    SaveAs("no such folder/Deck.VQR");
    CtrlKey('Q');
    ASSERT_FALSE(S().Exited());
    ASSERT_TRUE(IsWindow(gFrameWindow));
    ASSERT_TRUE(IsWindow(design));
    EXPECT_EQ(DocumentOf(design), doc);
    EXPECT_EQ(Title(design), "Untitled1");
    EXPECT_EQ(Get(doc->settings, DS_MODIFIED), 1u);
    int told = 0;
    for (const std::string& text : boxes) told += text.find("could not be saved") != text.npos;
    EXPECT_EQ(told, 1);
    SaveAs("Deck.VQR");
    CtrlKey('S');
    EXPECT_EQ(Get(doc->settings, DS_MODIFIED), 0u);
    EXPECT_EQ(Title(design), "Deck.VQR");
}

TEST_F(Saving, ACancelledSaveAsChangesNothing) {
    CtrlKey('S');  // the fixture cancels the dialog
    EXPECT_EQ(gCurrentDocument->filePath, nullptr);
    EXPECT_EQ(Title(ActiveDesign()), "Untitled1");
    EXPECT_EQ(gDesignNameCounter, 1);
    bool saved = true;
    S().Call([&] { saved = SaveCurrentDesignAs(); });
    S().Run();
    EXPECT_FALSE(saved);
}

}  // namespace

namespace {

class ScreenColors : public ProgramTest {};

TEST_F(ScreenColors, AChosenBackgroundColourIsStoredAndKeptForNewDesigns) {
    COLORREF offered = 0;
    S().OnModal([&](harness::ModalEvent& e, intptr_t& r) {
        if (e.kind != "color") return false;
        auto* cc = static_cast<CHOOSECOLORA*>(e.data);
        offered = cc->rgbResult;
        EXPECT_EQ(cc->lpCustColors, gCustomColors);
        cc->rgbResult = RGB(10, 20, 30);
        r = 1;
        return true;
    });
    RGB16 before = Get(gCurrentDocument->settings, DS_BACKGROUND_COLOR);
    Command(CMD_BACKGROUND_COLOR);
    EXPECT_EQ(offered, RGB(before.red / 257, before.green / 257, before.blue / 257));
    RGB16 now = Get(gCurrentDocument->settings, DS_BACKGROUND_COLOR);
    EXPECT_EQ(now.red, 10 * 257);
    EXPECT_EQ(now.green, 20 * 257);
    EXPECT_EQ(now.blue, 30 * 257);
    CtrlKey('N');
    RGB16 fresh = Get(gCurrentDocument->settings, DS_BACKGROUND_COLOR);
    EXPECT_EQ(fresh.blue, 30 * 257);
}

TEST_F(ScreenColors, ACancelledColourChangesNothing) {
    RGB16 before = Get(gCurrentDocument->settings, DS_INACTIVE_COLOR);
    Command(CMD_INACTIVE_FLOOR_COLOR);  // the fixture cancels the chooser
    RGB16 after = Get(gCurrentDocument->settings, DS_INACTIVE_COLOR);
    EXPECT_EQ(after.red, before.red);
    EXPECT_EQ(after.blue, before.blue);
}

}  // namespace

namespace {

class SiblingMessages : public ProgramTest {
protected:
    // The program reads the channel when it next polls its input.
    void Deliver() {
        S().Call([] {});
        S().Run();
    }
};

// A sheet's closing names its estimator; one this program did not start
// (another design program's, on the same desktop) changes nothing here.
TEST_F(SiblingMessages, AClosingOfAnEstimatorThisProgramDidNotStartChangesNothing) {
    gEstimatorOpen = 1;
    harness::Peer estimator;
    ASSERT_TRUE(estimator.Joined());
    EXPECT_EQ(estimator.Broadcast("CLOSING SPREADSHEET", 4321), 1);
    EXPECT_EQ(estimator.Broadcast("CLOSING SPREADSHEET"), 1);
    Deliver();
    EXPECT_EQ(gEstimatorOpen, 1);
    EXPECT_TRUE(IsWindow(gFrameWindow));
    gEstimatorOpen = 0;
}

TEST_F(SiblingMessages, TheFurnitureProgramsClosingLeavesTheDesignAsItIs) {
    harness::Peer workbench;
    ASSERT_TRUE(workbench.Joined());
    LayerRecord* floor = gCurrentDocument->workingLayer;
    ObjectRecord* before = floor->firstObject;
    for (const char* name : {"WORKBENCH CLOSING", "WORKBENCH CLOSING WITH NO UPDATE"}) {
        EXPECT_EQ(workbench.Broadcast(name), 1) << name;
        Deliver();
    }
    EXPECT_EQ(floor->firstObject, before);
    EXPECT_EQ(Get(gCurrentDocument->settings, DS_MODIFIED), 0u);
    // Without a design both pass by.
    CtrlKey('W');
    ASSERT_TRUE(DesignWindows().empty());
    EXPECT_EQ(workbench.Broadcast("WORKBENCH CLOSING"), 1);
    Deliver();
    EXPECT_TRUE(IsWindow(gFrameWindow));
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
