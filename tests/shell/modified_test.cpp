// Every change of a saved design is asked about when its window closes: a
// design written to a file and opened through File > Open is changed by one
// action of real input (keys, menus, context menus, dialogs typed into,
// drags), then Ctrl+W closes it, "Save changes before closing?" is answered
// Yes, and the file read back holds what the design held at the close. An
// action that leaves the design as it was, and is none of the menu commands
// that mark the design whatever their dialogs return, closes without the
// question.
#include <commdlg.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "builders/builders.h"
#include "dialogs/dialogs.h"
#include "files/files.h"
#include "model/model.h"
#include "palettes/palettes.h"
#include "resources/command_ids.h"
#include "shell/shell.h"
#include "tests/palettes/palettes_fixture.h"
#include "tests/view3d/test_design.h"
#include "tools/tools.h"

namespace {

class SavedDesign;

// One action on the saved design: what the file holds besides the room, the
// action, and what of the design it changes, as text.
struct Action {
    const char* name;
    void (*arrange)(SavedDesign&);       // more objects in the file; none: the room alone
    void (*act)(SavedDesign&);           // the action, with real input
    std::string (*probe)(SavedDesign&);  // what the action changes, read from the design
    bool changes = true;                 // false: the design stays as it was
    bool palettes = false;               // the catalogue and the 3D view
    bool savesMidway = false;            // its last step undoes what it saved
};

void PrintTo(const Action& a, std::ostream* os) {
    *os << a.name;
}

constexpr const char* kQuestion = "Save changes before closing?";
constexpr const char* kFile = "Saved.VQR";

class SavedDesign : public PaletteUi, public ::testing::WithParamInterface<Action> {
public:
    harness::Options ProgramOptions() const override {
        harness::Options options = PaletteUi::ProgramOptions();
        options.catalogue = GetParam().palettes;
        options.openGL = GetParam().palettes;
        return options;
    }
    void SetUp() override {
        // The tools' styles and the values the dialogs keep are the program's:
        // each action starts from those of a fresh start.
        static const std::vector<uint32_t> styles(std::begin(gToolStyle), std::end(gToolStyle));
        static const LOGFONTA font = gTextFont;
        static const uint8_t flooring = gAutoFlooring;
        static const int16_t growth = gPlantGrowthSteps;
        std::copy(styles.begin(), styles.end(), std::begin(gToolStyle));
        gTextFont = font;
        gAutoFlooring = flooring;
        gPlantGrowthSteps = growth;
        PaletteUi::SetUp();
        if (HasFatalFailure()) return;
        showDialogs_ = true;
    }

    // What the actions use of the fixtures.
    using PaletteUi::AnswerMenu;
    using PaletteUi::Centre;
    using PaletteUi::Click;
    using PaletteUi::ClickItem;
    using PaletteUi::CtrlKey;
    using PaletteUi::Dialog;
    using PaletteUi::Do;
    using PaletteUi::DoubleClick;
    using PaletteUi::Fill;
    using PaletteUi::FramePoint;
    using PaletteUi::Key;
    using PaletteUi::Make;
    using PaletteUi::OpenAs;
    using PaletteUi::PickPalette;
    using PaletteUi::PlainView;
    using PaletteUi::PressTool;
    using PaletteUi::S;
    using PaletteUi::ScreenOf;
    using PaletteUi::ScrollIntoView;
    using PaletteUi::Settings;
    using PaletteUi::Tile;
    using PaletteUi::ToView;
    using PaletteUi::ViewRect;
    using PaletteUi::ViewScreen;

    // ---- The design in the file ------------------------------------------------
    ObjectRecord* room = nullptr;

    // The objects of the working floor, first first.
    std::vector<ObjectRecord*> Objects() const {
        std::vector<ObjectRecord*> out;
        for (ObjectRecord* o = Floor() ? Floor()->firstObject : nullptr; o; o = o->next)
            out.push_back(o);
        return out;
    }
    ObjectRecord* First(int16_t kind) const {
        for (ObjectRecord* o : Objects())
            if (o->kind == kind) return o;
        return nullptr;
    }
    ObjectRecord* Child(int16_t kind) const {
        for (ObjectRecord* o : Objects())
            for (ObjectRecord* c = o->firstChild; c; c = c->next)
                if (c->kind == kind) return c;
        return nullptr;
    }

    // ---- Input -----------------------------------------------------------------
    // A right press with the context menu answered by the entry.
    void ContextMenu(POINT at, UINT entry) {
        AnswerMenu(entry);
        Click(at, 1);
    }
    // The item of the frame's menu bar chosen with the mouse, through the
    // pop-ups that lead to it.
    void MenuItem(UINT id) {
        std::vector<std::pair<HMENU, int>> path;
        ASSERT_TRUE(FindItem(gMainMenu, id, &path)) << "no menu item " << id;
        showMenus_ = true;
        for (const auto& [menu, position] : path) {
            RECT r{};
            ASSERT_TRUE(GetMenuItemRect(gFrameWindow, menu, UINT(position), &r)) << id;
            S().Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            S().Run();
        }
        showMenus_ = false;
    }

    // ---- The file ----------------------------------------------------------------
    std::string Path() const { return S().Folder() + "/" + kFile; }
    std::string FileBytes() const {
        std::ifstream in(Path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Opens the file through File > Open.
    void OpenFile() {
        OpenAs(kFile);
        Command(CMD_OPEN);
    }
    int Questions() const {
        int n = 0;
        for (const std::string& b : boxes_) n += b.find(kQuestion) != std::string::npos;
        return n;
    }

private:
    static bool FindItem(HMENU menu, UINT id, std::vector<std::pair<HMENU, int>>* path) {
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            path->push_back({menu, i});
            if (GetMenuItemID(menu, i) == id) return true;
            if (HMENU sub = GetSubMenu(menu, i); sub && FindItem(sub, id, path)) return true;
            path->pop_back();
        }
        return false;
    }
};

// ---- Probes ------------------------------------------------------------------------

std::string Text(std::initializer_list<double> values) {
    std::ostringstream out;
    for (double v : values) out << v << " ";
    return out.str();
}

// The objects of the working floor with their kinds and points.
std::string Geometry(SavedDesign& t) {
    std::ostringstream out;
    for (const ObjectRecord* o : t.Objects()) {
        out << o->kind << ":";
        for (const VertexRecord* v = o->firstVertex; v; v = v->next)
            out << " " << v->position[0] << "," << v->position[1] << "," << v->position[2];
        out << "\n";
    }
    return out.str();
}

std::string WallThickness(SavedDesign& t) {
    const ObjectRecord* wall = t.First(OBJ_WALL);
    return wall ? Text({WallThickness(wall)}) : "no wall";
}

std::string Door(SavedDesign& t) {
    const ObjectRecord* door = t.Child(OBJ_DOOR);
    if (!door) return "no door";
    const OpeningInfo* info = GetOpeningInfo(door);
    return Text({info->width, info->swingAngle, double(info->hingeAtFirst)});
}

std::string WallFlags(SavedDesign& t) {
    const ObjectRecord* wall = t.First(OBJ_WALL);
    if (!wall) return "no wall";
    std::ostringstream out;
    out << wall->wallFlags << ":";
    for (const VertexRecord* v = wall->firstVertex; v; v = v->next) out << " " << v->sideFlags;
    return out.str();
}

std::string Plants(SavedDesign& t) {
    std::ostringstream out;
    out << Get(t.Settings(), DS_PLANTING_AGE) << ":";
    for (const ObjectRecord* o : t.Objects())
        if (o->kind == OBJ_PLANT) out << " " << PlantingAge(o) << "/" << o->age;
    return out.str();
}

std::string TextFont(SavedDesign& t) {
    const ObjectRecord* text = t.First(OBJ_TEXT);
    HWND edit = text ? GetTextEditWindow(text) : nullptr;
    if (!edit) return "no text";
    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)), sizeof font, &font);
    return Text({double(font.lfHeight)});
}

std::string Backdrop(SavedDesign& t) {
    const DesignSettings* s = t.Settings();
    const RGB16 sky = Get(s, DS_SKY_COLOR);
    return Text(
        {double(Get(s, DS_SKY_TEXTURE)), double(sky.red), double(sky.green), double(sky.blue)});
}

std::string Grid(SavedDesign& t) {
    return Text({GetStored(t.Settings(), DS_GRID_SPACING_H)});
}

std::string TopographyHeight(SavedDesign& t) {
    const ObjectRecord* hill = t.First(OBJ_TOPOGRAPHY);
    return hill ? Text({TopographyHeight(hill)}) : "no topography";
}

std::string DeckSides(SavedDesign& t) {
    const ObjectRecord* deck = t.First(OBJ_DECK);
    if (!deck) return "no deck";
    std::ostringstream out;
    for (const VertexRecord* v = deck->firstVertex; v; v = v->next) out << v->sideFlags << " ";
    int steps = 0;
    for (const ObjectRecord* c = deck->firstChild; c; c = c->next)
        steps += c->kind == OBJ_DECK_STEPS;
    out << "steps " << steps;
    return out.str();
}

std::string Kinds(SavedDesign& t) {
    std::ostringstream out;
    for (const ObjectRecord* o : t.Objects()) out << o->kind << " ";
    return out.str();
}

// The tools' defaults and the lot, as the settings hold them.
std::string Defaults(SavedDesign& t) {
    const DesignSettings* s = t.Settings();
    return Text({Get(s, DS_WALL_THICKNESS), double(Get(s, DS_WALL_THICKNESS_BUTTON)),
                 Get(s, DS_LOT_WIDTH), Get(s, DS_NUDGE_DISTANCE)});
}

// The front wall's colours and textures, face by face.
std::string FrontWallLook(SavedDesign& t) {
    const ObjectRecord* wall = t.First(OBJ_WALL);
    if (!wall) return "no wall";
    std::ostringstream out;
    for (const VertexRecord* v = wall->firstVertex; v; v = v->next)
        out << v->frontColor.red << "/" << v->frontColor.green << "/" << v->frontColor.blue << " "
            << v->backColor.red << "/" << v->backColor.green << "/" << v->backColor.blue << " "
            << v->frontTextureId << " " << v->backTextureId << "; ";
    return out.str();
}

// ---- What the file holds besides the room -----------------------------------------

// A hinged door, its leaf ajar, in the middle of the front wall.
void WithDoor(SavedDesign& t) {
    t.Do([&t] {
        OpeningInfo* info = GetOpeningInfo(MakeTestOpening(OBJ_DOOR, t.room, 2));
        info->style = 501;
        info->swingAngle = 0.6f;
        info->swingSide = 4;  // the side of that angle
        CheckWallOpenings(t.room);
    });
}

void WithHill(SavedDesign& t) {
    ObjectRecord* hill =
        t.Make(OBJ_TOPOGRAPHY, {{-420, -200}, {-260, -200}, {-260, -60}, {-420, -60}}, 1);
    hill->size = 40.0f;
    t.Do([hill] { RecomputeObjectBounds(hill); });
}

void WithDeck(SavedDesign& t) {
    ObjectRecord* deck = t.Make(OBJ_DECK, {{200, -200}, {360, -200}, {360, -60}, {200, -60}}, 1);
    deck->params[0] = 24.0f;
    deck->params[1] = 6.0f;
    for (VertexRecord* v = deck->firstVertex; v; v = v->next) {
        v->position[1] = -UnitsToPoints(24.0f, t.Settings(), 0);
        v->railHeight = 36.0f;
    }
    t.Do([deck] {
        RebuildDeck(deck);
        RecomputeObjectBounds(deck);
    });
}

// A deck whose first side has a handrail and the others none.
void WithRailedSide(SavedDesign& t) {
    WithDeck(t);
    t.First(OBJ_DECK)->firstVertex->sideFlags = SIDE_HANDRAIL;
}

void WithPlant(SavedDesign& t) {
    t.Do([] {
        ObjectRecord* plant = CreatePlantObject(gCurrentDocument->workingLayer, true, 500);
        const TransformParams move{{300, 0, 100}, {1, 1, 1}, 0, {0, 0, 0}};
        MoveObject(plant, &move);
        RecomputeObjectBounds(plant);
    });
}

void WithText(SavedDesign& t) {
    t.Do([] {
        HWND edit = CreateTextEdit(TEXT_EDIT_STYLE, -400, 60, 160, 40, gPlanWindow);
        SetWindowTextA(edit, "Herbs");
        SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(CreateFontIndirectA(&gTextFont)),
                     FALSE);
        RECT r{-400, 60, -240, 100};
        ObjectRecord* text = CreateTextObject(&r, edit, gCurrentDocument->workingLayer);
        SwapPointsYZ(text);
        RecomputeObjectBounds(text);
    });
}

void WithFlooring(SavedDesign& t) {
    t.Make(OBJ_FLOORING, {{-420, 40}, {-260, 40}, {-260, 160}, {-420, 160}}, 1);
}

// ---- The actions ---------------------------------------------------------------------

void SelectAllThen(SavedDesign& t, int vk) {
    t.CtrlKey('A');
    t.Key(vk);
}

// The dialog the action opened, a field typed over first (none when 0),
// closed with Enter.
void Ok(SavedDesign& t, int field = 0, const char* text = "") {
    ASSERT_NE(t.Dialog(), nullptr) << "no dialog";
    if (field) t.Fill(field, text);
    t.Key(VK_RETURN);
}

// The dialog the action opened, a button clicked first, closed with Enter.
void ClickThenOk(SavedDesign& t, int button) {
    t.ClickItem(button);
    t.Key(VK_RETURN);
}

// A dialog of the menu bar, a field typed over and Enter.
void MenuDialog(SavedDesign& t, UINT command, int field = 0, const char* text = "") {
    t.MenuItem(command);
    Ok(t, field, text);
}

// The dialog of the object at a model point opened by a double click, a
// field typed over and Enter.
void ObjectDialog(SavedDesign& t, float x, float depth, int field = 0, const char* text = "") {
    t.DoubleClick(t.ScreenOf(x, depth));
    Ok(t, field, text);
}

// The dialog of a context menu's entry, a field typed over and Enter.
void ContextDialog(SavedDesign& t, POINT at, UINT entry, int field = 0, const char* text = "") {
    t.ContextMenu(at, entry);
    Ok(t, field, text);
}

// The front wall of the room, on the screen.
POINT FrontWall(SavedDesign& t) {
    return t.ScreenOf(-60, 0);
}

// Edits saved midway: the action's own change is saved, then undone.
void MoveThenSaveThenUndo(SavedDesign& t) {
    t.CtrlKey('A');
    const POINT from = t.ScreenOf(-120, -120), to = t.ScreenOf(-60, -120);
    t.S().Pause(1000);
    const std::string before = Geometry(t);
    t.S().Drag(from.x, from.y, to.x, to.y);
    t.S().Run();
    ASSERT_NE(Geometry(t), before) << "nothing moved";
    t.CtrlKey('S');
    ASSERT_EQ(Get(t.Settings(), DS_MODIFIED), 0u);
    t.CtrlKey('Z');
    ASSERT_EQ(Geometry(t), before) << "the move was not undone";
}

void DrawThenSaveThenUndo(SavedDesign& t) {
    t.PressTool(TOOL_WALL);
    const POINT from = t.ScreenOf(-400, 120), to = t.ScreenOf(-240, 120);
    t.S().Pause(1000);
    t.S().Drag(from.x, from.y, to.x, to.y);
    t.S().Run();
    ASSERT_EQ(t.Objects().size(), 2u) << "no wall drawn";
    t.CtrlKey('S');
    ASSERT_EQ(Get(t.Settings(), DS_MODIFIED), 0u);
    t.PressTool(TOOL_POINTER);
    t.CtrlKey('Z');
    ASSERT_EQ(t.Objects().size(), 1u) << "the wall was not undone";
}

// A tile of the symbol bar dragged to a screen point.
void DragTile(SavedDesign& t, uint32_t entry, POINT to, int button = 0) {
    HWND tile = SavedDesign::Tile(gSymbarWindow, entry);
    ASSERT_NE(tile, nullptr);
    t.ScrollIntoView(tile);
    t.S().Pause(1000);
    const POINT from = SavedDesign::Centre(tile);
    t.S().Drag(from.x, from.y, to.x, to.y, 8, button);
    t.S().Run();
}

// The 3D view looking at the room's front wall, and where its middle shows.
POINT WallInView(SavedDesign& t) {
    t.PlainView();
    const POINT v = t.ToView(0, 48, 0);
    return t.ViewScreen(v.x, v.y);
}

constexpr UINT kCustomWallGroup = 10000, kCustomWallSegment = 10001, kFloorCutOut = 10002,
               kIncludeHandrail = 10003, kInsertSteps = 10005, kCustomDeckSide = 10006,
               kTextEntry = 10000;
constexpr int kEightInchWall = 11, kRoomFlooring = 15, kSegmentHeight = 3, kDoorWidthField = 23,
              kDoorAngle = 85, kValueField = 5, kMoveX = 5, kRotateAngle = 3, kLotWidthField = 8,
              kNudgeField = 6, kGridH = 7, kYears = 6, kEntireDeck = 11;

// The next font chooser answered with a font 12 units larger than it shows.
void AnswerLargerFont(SavedDesign& t) {
    auto answered = std::make_shared<bool>(false);
    t.S().OnModal([answered](harness::ModalEvent& e, intptr_t& r) {
        if (*answered || e.kind != "font") return false;
        *answered = true;
        auto* cf = static_cast<CHOOSEFONTA*>(e.data);
        cf->lpLogFont->lfHeight -= 12;
        r = 1;
        return true;
    });
}

const Action kActions[] = {
    // The keys.
    {"DeleteKey", nullptr, [](SavedDesign& t) { SelectAllThen(t, VK_DELETE); }, Geometry},
    {"BackspaceKey", nullptr, [](SavedDesign& t) { SelectAllThen(t, VK_BACK); }, Geometry},
    {"RightArrow", nullptr, [](SavedDesign& t) { SelectAllThen(t, VK_RIGHT); }, Geometry},
    {"UpArrow", nullptr, [](SavedDesign& t) { SelectAllThen(t, VK_UP); }, Geometry},
    {"ArrowWithNothingSelected", nullptr, [](SavedDesign& t) { t.Key(VK_LEFT); }, Geometry, false},
    // Context menus and property dialogs.
    {"WallGroupFromTheContextMenu", nullptr,
     [](SavedDesign& t) {
         t.ContextMenu(FrontWall(t), kCustomWallGroup);
         ClickThenOk(t, kEightInchWall);
     },
     WallThickness},
    {"WallGroupUntouched", nullptr,
     [](SavedDesign& t) { ContextDialog(t, FrontWall(t), kCustomWallGroup); }, WallThickness,
     false},
    {"WallFlooringSwitch", nullptr,
     [](SavedDesign& t) {
         t.ContextMenu(FrontWall(t), kCustomWallGroup);
         ClickThenOk(t, kRoomFlooring);
     },
     WallFlags},
    {"WallSegmentHeight", nullptr,
     [](SavedDesign& t) {
         ContextDialog(t, FrontWall(t), kCustomWallSegment, kSegmentHeight, "100");
     },
     Geometry},
    {"DoorByDoubleClick", WithDoor,
     [](SavedDesign& t) { ObjectDialog(t, 0, 0, kDoorWidthField, "40"); }, Door},
    {"DoorSwing", WithDoor, [](SavedDesign& t) { ObjectDialog(t, 0, 0, kDoorAngle, "60"); }, Door},
    {"DoorUntouched", WithDoor, [](SavedDesign& t) { ObjectDialog(t, 0, 0); }, Door, false},
    {"TopographyByDoubleClick", WithHill,
     [](SavedDesign& t) { ObjectDialog(t, -340, -200, kValueField, "30"); }, TopographyHeight},
    {"DeckHandrailFromTheContextMenu", WithDeck,
     [](SavedDesign& t) { t.ContextMenu(t.ScreenOf(280, -200), kIncludeHandrail); }, DeckSides},
    {"DeckStepsFromTheContextMenu", WithDeck,
     [](SavedDesign& t) { t.ContextMenu(t.ScreenOf(280, -60), kInsertSteps); }, DeckSides},
    {"DeckSideForTheWholeDeck", WithRailedSide,
     [](SavedDesign& t) {
         t.ContextMenu(t.ScreenOf(280, -200), kCustomDeckSide);
         ClickThenOk(t, kEntireDeck);
     },
     DeckSides},
    {"PlantingAgeFromTheContextMenu", WithPlant,
     [](SavedDesign& t) { ContextDialog(t, t.ScreenOf(300, 100), CMD_PLANTING_AGE, kYears, "5"); },
     Plants, true, true},
    {"TextFontFromTheContextMenu", WithText,
     [](SavedDesign& t) {
         AnswerLargerFont(t);
         t.ContextMenu(t.ScreenOf(-320, 80), kTextEntry);
     },
     TextFont},
    {"TextFontCommand", WithText,
     [](SavedDesign& t) {
         t.CtrlKey('A');
         AnswerLargerFont(t);
         t.MenuItem(CMD_TEXT_FONT);
     },
     TextFont},
    {"FloorCutOutFromTheContextMenu", WithFlooring,
     [](SavedDesign& t) { t.ContextMenu(t.ScreenOf(-340, 40), kFloorCutOut); }, Kinds},
    // Typed moves and rotations.
    {"TypedMove", nullptr,
     [](SavedDesign& t) {
         t.CtrlKey('A');
         MenuDialog(t, CMD_MOVE, kMoveX, "12");
     },
     Geometry},
    {"TypedRotation", nullptr,
     [](SavedDesign& t) {
         t.CtrlKey('A');
         MenuDialog(t, CMD_ROTATE, kRotateAngle, "90");
     },
     Geometry},
    // Settings dialogs of the Design, Options and Edit menus.
    {"CustomWallOptions", nullptr,
     [](SavedDesign& t) {
         t.MenuItem(CMD_CUSTOM_WALL);
         ClickThenOk(t, kEightInchWall);
     },
     Defaults},
    {"CustomWallOptionsUntouched", nullptr, [](SavedDesign& t) { MenuDialog(t, CMD_CUSTOM_WALL); },
     Defaults, false},
    {"CustomWallOptionsCancelled", nullptr,
     [](SavedDesign& t) {
         t.MenuItem(CMD_CUSTOM_WALL);
         t.ClickItem(kEightInchWall);
         t.Key(VK_ESCAPE);
     },
     Defaults, false},
    {"LotSize", nullptr, [](SavedDesign& t) { MenuDialog(t, CMD_LOT_SIZE, kLotWidthField, "120"); },
     Defaults},
    {"NudgeDistance", nullptr,
     [](SavedDesign& t) { MenuDialog(t, CMD_NUDGE_DISTANCE, kNudgeField, "30"); }, Defaults},
    {"GridSpacing", nullptr,
     [](SavedDesign& t) { MenuDialog(t, CMD_GRID_PROPERTIES, kGridH, "24"); }, Grid},
    // Undo and paste.
    {"UndoOfAMove", nullptr, MoveThenSaveThenUndo, Geometry, true, false, true},
    {"UndoOfADrawnWall", nullptr, DrawThenSaveThenUndo, Geometry, true, false, true},
    {"Paste", nullptr,
     [](SavedDesign& t) {
         t.CtrlKey('A');
         t.CtrlKey('C');
         t.CtrlKey('V');
     },
     Geometry},
    // The palettes: presets, plants, colours and textures.
    {"PresetDropped", nullptr,
     [](SavedDesign& t) {
         t.PressTool(TOOL_WALL);
         HWND tile = SavedDesign::Tile(gPopListWindow, 1);
         ASSERT_NE(tile, nullptr);
         t.ScrollIntoView(tile);
         const POINT from = SavedDesign::Centre(tile), to = t.ScreenOf(-340, 100);
         t.S().Pause(1000);
         t.S().Drag(from.x, from.y, to.x, to.y);
         t.S().Run();
     },
     Kinds, true, true},
    {"PlantDropped", nullptr,
     [](SavedDesign& t) {
         t.PickPalette(5251);
         DragTile(t, 1, t.ScreenOf(300, 100));
     },
     Kinds, true, true},
    {"ColourDroppedOnTheWall", nullptr,
     [](SavedDesign& t) {
         t.PickPalette(5246);
         DragTile(t, 3, WallInView(t));
     },
     FrontWallLook, true, true},
    {"TexturePaintedWithTheRightButton", nullptr,
     [](SavedDesign& t) {
         t.PickPalette(5247);
         const POINT wall = WallInView(t);
         const POINT tile = SavedDesign::Centre(SavedDesign::Tile(gSymbarWindow, 2));
         t.S().Pause(1000);
         t.S().Click(tile.x, tile.y, 1);
         t.S().Click(wall.x, wall.y, 1);
         t.S().Click(wall.x, wall.y + 30);
         t.S().Run();
     },
     FrontWallLook, true, true},
    {"ColourDroppedOnTheSky", nullptr,
     [](SavedDesign& t) {
         t.PickPalette(5246);
         WallInView(t);
         DragTile(t, 3, t.ViewScreen(t.ViewRect().right / 2, 4));
     },
     Backdrop, true, true},
    {"ObjectImported", nullptr,
     [](SavedDesign& t) {
         t.OpenAs("Objects/Exterior/BENCH.VOB");
         t.MenuItem(CMD_IMPORT_OBJECT);
     },
     Kinds, true, true},
    {"GrowthSliderStep", WithPlant,
     [](SavedDesign& t) {
         RECT frame{};
         GetClientRect(gFrameWindow, &frame);
         POINT down{11, frame.bottom - 28};
         ClientToScreen(gFrameWindow, &down);
         t.Click(down);
     },
     Plants, true, true},
    {"WallStyleChosen", nullptr,
     [](SavedDesign& t) {
         t.PressTool(TOOL_WALL);
         t.AnswerMenu(4);  // 8" walls
         RECT c{};
         GetClientRect(gFrameWindow, &c);
         t.Click(SavedDesign::FramePoint(c.right - 27, c.top + 35));
     },
     Defaults, true, true},
};

TEST_P(SavedDesign, IsAskedAboutOnCloseAndTheFileHoldsTheChange) {
    const Action& a = GetParam();
    // The design written to its file and opened from there, unchanged.
    Do([this] { room = MakeTestRoom(Floor(), -120, -240, 240); });
    if (a.arrange) a.arrange(*this);
    bool written = false;
    Do([this, &written] { written = DesignFileWrite(Path().c_str()); });
    ASSERT_TRUE(written);
    MarkModified(false);
    OpenFile();
    ASSERT_NE(Doc(), nullptr);
    ASSERT_NE(Doc()->filePath, nullptr);
    ASSERT_EQ(Get(Settings(), DS_MODIFIED), 0u);
    const std::string opened = a.probe(*this), file = FileBytes();

    a.act(*this);
    const std::string acted = a.probe(*this);
    if (a.changes && !a.savesMidway) {
        EXPECT_NE(acted, opened) << "the action changed nothing";
    }

    Answer(kQuestion, IDYES);
    HWND design = DesignWindow();
    CtrlKey('W');
    EXPECT_FALSE(IsWindow(design));
    EXPECT_EQ(Questions(), a.changes ? 1 : 0);
    if (a.changes && Questions() == 1) {  // asked for this design, by its file's name
        EXPECT_EQ(boxes_.back(), std::string(kFile) + "|" + kQuestion);
    }
    if (!a.changes) {
        EXPECT_EQ(acted, opened);
        EXPECT_TRUE(FileBytes() == file) << "the file was written";
        return;
    }
    OpenFile();
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(a.probe(*this), acted) << "the file does not hold the change";
}

INSTANTIATE_TEST_SUITE_P(Actions, SavedDesign, ::testing::ValuesIn(kActions),
                         [](const ::testing::TestParamInfo<Action>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
