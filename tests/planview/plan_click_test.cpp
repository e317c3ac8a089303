// Clicks on the plan: selection (SHIFT toggles), the properties of the
// object under a double click, the context menu of its kind under a right
// press, and the return to the Pointer.
#include <cstdlib>

#include "model/objects.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/units.h"
#include "palettes/palettes.h"
#include "planview/planview.h"
#include "resources/template_ids.h"
#include "resources/command_ids.h"
#include "shell/shell.h"
#include "shell/tool_windows.h"
#include "plan_fixture.h"
#include "tools/tools.h"

namespace {

const char* const kCommon = "Cut\nCopy\nPaste\nClear\n-\nMove...\nRotate...";
const char* const kCommonNoRotate = "Cut\nCopy\nPaste\nClear\n-\nMove...";

// A context menu's text: the items every object offers, then its own. Built
// in place: GCC 12 misreads the bounds of the string operator+ returns.
std::string MenuText(const char* common, const char* own) {
    std::string text(common);
    text += own;
    return text;
}

uint16_t ButtonTool(HWND button) {
    auto* record = reinterpret_cast<ToolPaneRecord*>(GetWindowLongPtrA(button, 0));
    if (!record) return TOOL_NONE;
    return record->toolId;
}

}  // namespace

class Clicks : public PlanUi {
protected:
    void SetUp() override {
        PlanUi::SetUp();
        square = Make(OBJ_POLYGON, {{0, 0}, {200, 0}, {200, 200}, {0, 200}}, 1);
        line = Make(OBJ_LINE, {{-300, 0}, {-300, 200}});
        Repaint();
    }
    ObjectRecord* square = nullptr;
    ObjectRecord* line = nullptr;
};

TEST_F(Clicks, AClickSelectsShiftAddsAndEmptyGroundDeselects) {
    Click(ScreenOf(100, 0));  // the square's top edge
    EXPECT_TRUE(IsObjectSelected(square));
    EXPECT_FALSE(IsObjectSelected(line));
    ShiftClick(ScreenOf(-300, 100));
    EXPECT_TRUE(IsObjectSelected(square));
    EXPECT_TRUE(IsObjectSelected(line));
    Click(ScreenOf(-300, 100));  // a selected object: the selection stays
    EXPECT_TRUE(IsObjectSelected(square));
    EXPECT_TRUE(IsObjectSelected(line));
    ShiftClick(ScreenOf(500, 400));  // empty ground with SHIFT keeps it too
    EXPECT_TRUE(IsObjectSelected(square));
    Click(ScreenOf(500, 400));
    EXPECT_FALSE(IsObjectSelected(square));
    EXPECT_FALSE(IsObjectSelected(line));
}

TEST_F(Clicks, AShiftClickOnASelectedObjectDeselectsItAlone) {
    Click(ScreenOf(100, 0));
    ShiftClick(ScreenOf(-300, 100));
    ShiftClick(ScreenOf(100, 0));
    EXPECT_FALSE(IsObjectSelected(square));
    EXPECT_TRUE(IsObjectSelected(line));
}

TEST_F(Clicks, AClickThatChangesNoSelectionStartsAToolActionAndLeavesNoUndo) {
    Click(ScreenOf(100, 0));
    Doc()->undoCode = 3;
    Click(ScreenOf(100, 0));  // a Pointer action that records nothing
    EXPECT_EQ(Doc()->undoCode, UNDO_NONE);
    EXPECT_EQ(gMouseDownHit.object, square);
    EXPECT_EQ(gMouseCaptured, 0u);
}

TEST_F(Clicks, TheSelectionSizeIsKeptInTheDesignUnit) {
    Click(ScreenOf(100, 0));
    // The square spans 200 plan points in x and depth: 100 inches at the
    // default plan scale, shown at the plan zoom.
    EXPECT_FLOAT_EQ(gSelectionSize[0], PointsToUnits(200, Settings(), 1));
    EXPECT_FLOAT_EQ(gSelectionSize[2], PointsToUnits(200, Settings(), 1));
    EXPECT_FLOAT_EQ(gSelectionSize[1], 0.0f);
}

TEST_F(Clicks, ARightPressOrADoubleClickFirstReturnsToThePointer) {
    Do([] { gCurrentTool = TOOL_ROOF; });
    Click(ScreenOf(100, 0), 1);
    EXPECT_EQ(gCurrentTool, TOOL_POINTER);
    ASSERT_EQ(Menus().size(), 1u);
    EXPECT_EQ(Menus()[0], kCommon);
}

TEST_F(Clicks, AOneShotToolReturnsToThePointerAndAKeptToolStays) {
    Do([] { gCurrentTool = TOOL_ROOF; });
    Click(ScreenOf(500, 400));
    EXPECT_EQ(gCurrentTool, TOOL_POINTER);
    EXPECT_EQ(ButtonTool(gSelectedToolButton), TOOL_POINTER);
    Do([] { gCurrentTool = TOOL_WALL; });
    Click(ScreenOf(500, 400));
    EXPECT_EQ(gCurrentTool, TOOL_WALL);
}

TEST_F(Clicks, ARightPressOnEmptyGroundShowsNoMenuAndADoubleClickNoDialog) {
    Click(ScreenOf(500, 400), 1);
    DoubleClick(ScreenOf(500, 400));
    EXPECT_TRUE(Menus().empty());
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(Clicks, TheDefaultMenuSendsItsChoiceToTheFrame) {
    AnswerMenu(5199);  // Clear
    Click(ScreenOf(100, 0), 1);
    ASSERT_EQ(Menus().size(), 1u);
    EXPECT_EQ(Menus()[0], kCommon);
    EXPECT_EQ(CountObjects(Floor()), 1);  // the right press selected the square; Clear took it
    EXPECT_EQ(Floor()->firstObject, line);
}

TEST_F(Clicks, ThePaletteMenuPressIsSwallowed) {
    Do([] { gPaletteMenuBusy = 1; });
    Click(ScreenOf(100, 0));
    EXPECT_FALSE(IsObjectSelected(square));
    EXPECT_EQ(gPaletteMenuBusy, 0);
}

// ---- Kinds: double click and context menu ----------------------------------

struct KindCase {
    int16_t kind;
    int dialog;        // the dialog of a double click and of item 10000; 0 none
    const char* menu;  // what the context menu adds to (or shows instead of) the common block
};

void PrintTo(const KindCase& k, std::ostream* os) {
    *os << "kind " << k.kind;
}

class Kinds : public PlanUi, public ::testing::WithParamInterface<KindCase> {};

TEST_P(Kinds, ADoubleClickOpensTheKindsPropertiesAndARightPressItsMenu) {
    const KindCase& k = GetParam();
    ObjectRecord* o = Make(k.kind, {{0, 0}, {200, 0}, {200, 200}, {0, 200}}, 1);
    // A plant shows its description, which a plant object holds.
    if (k.kind == OBJ_PLANT)
        Do([o] { o->plantInfo = static_cast<PlantInfo*>(std::calloc(1, sizeof(PlantInfo))); });
    Repaint();
    DoubleClick(ScreenOf(100, 0));
    if (k.dialog) {
        EXPECT_EQ(Dialogs(), std::vector<int>{k.dialog});
    } else {
        EXPECT_TRUE(Dialogs().empty());
    }
    AnswerMenu(10000);
    Click(ScreenOf(100, 0), 1);
    ASSERT_EQ(Menus().size(), 1u);
    EXPECT_EQ(Menus()[0], k.menu);
    if (k.dialog) {
        EXPECT_EQ(Dialogs(), (std::vector<int>{k.dialog, k.dialog}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    PlanUi, Kinds,
    ::testing::Values(
        KindCase{OBJ_ROOF, DIALOG_CUSTOM_ROOF,
                 "Cut\nCopy\nPaste\nClear\n-\nMove...\nRotate...\n-\nElevate "
                 "Roof...\n-\nCustom Roof..."},
        KindCase{OBJ_PATHWAY, DIALOG_CUSTOM_PATHWAY,
                 "Cut\nCopy\nPaste\nClear\n-\nMove...\nRotate...\n-\nPathway Square "
                 "Footage...\n-\nCustom Pathway..."},
        KindCase{OBJ_STAIRS, DIALOG_CUSTOM_STAIRCASE,
                 "Cut\nCopy\nPaste\nClear\n-\nMove...\nRotate...\n-\nCustom Staircase..."},
        KindCase{OBJ_RAILING, DIALOG_CUSTOM_RAILING,
                 "Cut\nCopy\nPaste\nClear\n-\nMove...\nRotate...\n-\nCustom Railing..."},
        KindCase{OBJ_TOPOGRAPHY, DIALOG_CUSTOM_TOPOGRAPHY,
                 "Cut\nCopy\nPaste\nClear\n-\nMove...\nRotate...\n-\nCustom Topography..."},
        KindCase{OBJ_PLANT, DIALOG_PLANT_DETAILS,
                 "Cut\nCopy\nPaste\nClear\n-\nMove...\nRotate...\n-\nPlanting Age...\n-\nPlant "
                 "Details..."},
        KindCase{OBJ_FENCE, 0,
                 "Cut\nCopy\nPaste\nClear\n-\nMove...\nRotate...\n-\nCustom Fence..."},
        KindCase{OBJ_FILL, 0,
                 "Cut\nCopy\nPaste\nClear\n-\nMove...\nRotate...\n-\nFill Region Square "
                 "Footage..."},
        KindCase{OBJ_MODEL, 0,
                 "Cut\nCopy\nPaste\nClear\n-\nMove...\nRotate...\n-\nElevate Object..."},
        KindCase{OBJ_FLOORING, 0,
                 "Cut\nCopy\nPaste\nClear\n-\nMove...\nRotate...\n-\nFloor/Ground Square "
                 "Footage...\n-\nFloor Cut-Out"},
        KindCase{OBJ_FLOOR_CUTOUT, 0,
                 "Cut\nCopy\nPaste\nClear\n-\nMove...\nRotate...\n-\nFloor/Ground Square "
                 "Footage...\n-\n[x] Floor Cut-Out"},
        KindCase{OBJ_GROUND_COVER, 0,
                 "Cut\nCopy\nPaste\nClear\n-\nMove...\nRotate...\n-\nFloor/Ground Square "
                 "Footage..."},
        KindCase{OBJ_POLYGON, 0, "Cut\nCopy\nPaste\nClear\n-\nMove...\nRotate..."}));

TEST_F(PlanUi, AWallOffersItsGroupAndSegmentEntries) {
    MakeWall({{0, 0}, {300, 0}, {300, 200}});
    Repaint();
    DoubleClick(ScreenOf(150, 0));
    EXPECT_EQ(Dialogs(), std::vector<int>{DIALOG_CUSTOM_WALL});
    AnswerMenu(10001);
    Click(ScreenOf(150, 0), 1);
    ASSERT_EQ(Menus().size(), 1u);
    EXPECT_EQ(Menus()[0], MenuText(kCommon, "\n-\nCustom Wall Group...\nCustom Wall Segment..."));
    EXPECT_EQ(Dialogs(), (std::vector<int>{1018, 1064}));
}

TEST_F(PlanUi, ADoorOffersOnlyClearAndItsProperties) {
    ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}});
    ObjectRecord* door = MakeOpening(OBJ_DOOR, wall, 0);
    Repaint();
    AnswerMenu(10000);
    Click(ScreenOf(150, 0), 1);
    ASSERT_EQ(Menus().size(), 1u);
    EXPECT_EQ(Menus()[0], "Clear\n-\nCustom Door...");
    EXPECT_EQ(Dialogs(), std::vector<int>{DIALOG_CUSTOM_DOOR});
    EXPECT_TRUE(IsObjectSelected(door));
}

TEST_F(PlanUi, WithTheDoorToolAPressOnADoorSelectsItAndReturnsToThePointer) {
    ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}});
    ObjectRecord* door = MakeOpening(OBJ_DOOR, wall, 0);
    Repaint();
    Do([] { gCurrentTool = TOOL_DOOR; });
    Click(ScreenOf(150, 0));
    EXPECT_EQ(gCurrentTool, TOOL_POINTER);
    EXPECT_TRUE(IsObjectSelected(door));
    EXPECT_EQ(gMouseDownHit.object, door);
}

TEST_F(PlanUi, ADeckShowsItsMenuOnlyOnASideWithTheSidesChecks) {
    ObjectRecord* deck = Make(OBJ_DECK, {{0, 0}, {200, 0}, {200, 200}, {0, 200}}, 1);
    deck->firstVertex->sideFlags = SIDE_SKIRT_TRIM;
    Repaint();
    Click(ScreenOf(0, 0), 1);  // a corner: no side
    EXPECT_TRUE(Menus().empty());
    AnswerMenu(10003);  // Include Handrail
    Click(ScreenOf(100, 0), 1);
    ASSERT_EQ(Menus().size(), 1u);
    EXPECT_EQ(Menus()[0], MenuText(kCommon,
                                   "\n-\nDeck Square Footage...\n-\nDeck Elevation...\n-\nInclude "
                                   "Handrail\n[x] Include Skirt Trim\n-\nInsert Steps\n-\nCustom "
                                   "Deck Side..."));
    EXPECT_EQ(deck->firstVertex->sideFlags, SIDE_SKIRT_TRIM | SIDE_HANDRAIL);
}

TEST_F(PlanUi, SquareFootageEntriesSendTheObjectToTheFrame) {
    ObjectRecord* path = Make(OBJ_PATHWAY, {{0, 0}, {200, 0}, {200, 200}, {0, 200}}, 1);
    Repaint();
    AnswerMenu(10001);
    commands_.clear();
    Click(ScreenOf(100, 0), 1);
    ASSERT_FALSE(commands_.empty());
    EXPECT_EQ(commands_[0].first, CMD_AREA_PATHWAY);
    EXPECT_EQ(commands_[0].second, reinterpret_cast<LPARAM>(path));
}

TEST_F(PlanUi, TheGroundCoversOwnIdTwoIsItsSquareFootageAndNeverNew) {
    ObjectRecord* cover = Make(OBJ_GROUND_COVER, {{0, 0}, {200, 0}, {200, 200}, {0, 200}}, 1);
    Repaint();
    AnswerMenu(2);
    commands_.clear();
    Click(ScreenOf(100, 0), 1);
    ASSERT_FALSE(commands_.empty());
    EXPECT_EQ(commands_[0].first, CMD_AREA_FLOOR);
    EXPECT_EQ(commands_[0].second, reinterpret_cast<LPARAM>(cover));
    EXPECT_EQ(DesignWindows().size(), 1u);
}

TEST_F(PlanUi, FloorCutOutSwitchesTheFlooringsKind) {
    ObjectRecord* floor = Make(OBJ_FLOORING, {{0, 0}, {200, 0}, {200, 200}, {0, 200}}, 1);
    Repaint();
    AnswerMenu(10002);
    Click(ScreenOf(100, 0), 1);
    EXPECT_EQ(floor->kind, OBJ_FLOOR_CUTOUT);
    AnswerMenu(10002);
    Click(ScreenOf(100, 0), 1);
    EXPECT_EQ(floor->kind, OBJ_FLOORING);
}

TEST_F(PlanUi, TextAndDimensionMenusHaveNoRotate) {
    Make(OBJ_DIMENSION, {{0, 0}, {200, 0}});
    Repaint();
    DoubleClick(ScreenOf(100, 0));
    EXPECT_EQ(Dialogs(), std::vector<int>{DIALOG_DIMENSIONS});
    Click(ScreenOf(100, 0), 1);
    ASSERT_EQ(Menus().size(), 1u);
    EXPECT_EQ(Menus()[0], MenuText(kCommonNoRotate, "\n-\nDimensions..."));
}

namespace {

// ---- Selection feedback of a closed object selected by its edge ------------

class EdgeSelection : public PlanUi {
protected:
    // The screen pixels of the handle square at a model point.
    std::vector<COLORREF> Around(float x, float depth, int reach = 3) const {
        const POINT c = ScreenOf(x, depth);
        std::vector<COLORREF> out;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) out.push_back(S().Pixel(c.x + dx, c.y + dy));
        return out;
    }
    // True when the handle square shows at a model point: every pixel of the
    // square is the inverse of what the plan showed there before.
    bool ShowsSquare(float x, float depth, const std::vector<COLORREF>& before) const {
        const std::vector<COLORREF> now = Around(x, depth, 3);
        for (size_t i = 0; i < now.size(); ++i) {
            if (now[i] != (before[i] ^ 0xFFFFFF)) return false;
        }
        return true;
    }
};

// A deck is selected vertex by vertex: a click on one of its sides selects
// the two ends of that side, and the plan shows a square on each of them and
// on no other corner; Select All shows all four.
TEST_F(EdgeSelection, ADeckClickedOnASideShowsSquaresOnThatSidesEnds) {
    const std::pair<float, float> corners[] = {{0, 0}, {200, 0}, {200, 200}, {0, 200}};
    ObjectRecord* deck = Make(OBJ_DECK, {{0, 0}, {200, 0}, {200, 200}, {0, 200}}, 1);
    Do([] { SelectOnLayers(gCurrentDocument->firstLayer, SELECT_OFF, false); });
    Repaint();
    std::vector<std::vector<COLORREF>> before;
    for (auto [x, z] : corners) before.push_back(Around(x, z, 3));
    Click(ScreenOf(100, 200));  // the side from the third corner to the fourth
    std::vector<bool> selected, shown;
    for (VertexRecord* v = deck->firstVertex; v; v = v->next) selected.push_back(v->selected);
    for (size_t i = 0; i < 4; ++i)
        shown.push_back(ShowsSquare(corners[i].first, corners[i].second, before[i]));
    EXPECT_EQ(selected, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(shown, selected);
    Command(CMD_SELECT_ALL);
    Repaint();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(ShowsSquare(corners[i].first, corners[i].second, before[i])) << "corner " << i;
}

}  // namespace
