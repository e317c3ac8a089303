// Every dialog with a length field, opened in every design unit, unit system
// and number format and closed with OK untouched, leaves every value as it
// was: the settings, the floors and the objects it edits, the lot shown in
// the other unit system too. A length typed into such a dialog is taken in
// the unit its field shows, and refused below the least its field takes.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "builders/builders.h"
#include "dialogs/dialogs.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/units.h"
#include "resources/command_ids.h"
#include "tests/dialogs/dialog_ui.h"
#include "tools/openings.h"
#include "view3d/view3d.h"

namespace {

// How a dialog is opened: a frame command, a double click on the plan point
// (x, depth), or the entry of the context menu there.
enum class Opened { Command, DoubleClick, Menu };

// What the design holds before the dialog opens.
enum class Holds {
    Nothing,
    Selection,
    UpperFloor,
    Wall,
    Door,
    Window,
    Stairs,
    Railing,
    Pathway,
    Deck,
    DeckSteps,
    Topography
};

struct LengthDialog {
    const char* name;
    Holds holds;
    Opened opened;
    uint16_t command = 0;  // the command, or the menu entry
    float x = 0, depth = 0;
};

void PrintTo(const LengthDialog& d, std::ostream* os) {
    *os << d.name;
}

// The context menus' entries.
constexpr uint16_t kWallSegmentEntry = 10001, kDeckElevationEntry = 10002, kDeckSideEntry = 10006;

const LengthDialog kDialogs[] = {
    {"CustomWall", Holds::Nothing, Opened::Command, CMD_CUSTOM_WALL},
    {"CustomDoor", Holds::Nothing, Opened::Command, CMD_CUSTOM_DOOR},
    {"CustomWindow", Holds::Nothing, Opened::Command, CMD_CUSTOM_WINDOW},
    {"CustomRoof", Holds::Nothing, Opened::Command, CMD_CUSTOM_ROOF},
    {"CustomStairs", Holds::Nothing, Opened::Command, CMD_CUSTOM_STAIRS},
    {"CustomRailing", Holds::Nothing, Opened::Command, CMD_CUSTOM_RAILING},
    {"CustomPathway", Holds::Nothing, Opened::Command, CMD_CUSTOM_PATHWAY},
    {"CustomGate", Holds::Nothing, Opened::Command, CMD_CUSTOM_GATE},
    {"DeckElevation", Holds::Nothing, Opened::Command, CMD_CUSTOM_DECK},
    {"GridSpacing", Holds::Nothing, Opened::Command, CMD_GRID_PROPERTIES},
    {"NudgeDistance", Holds::Nothing, Opened::Command, CMD_NUDGE_DISTANCE},
    {"WalkElevation", Holds::Nothing, Opened::Command, CMD_WALK_ELEVATION},
    {"FlyAltitude", Holds::Nothing, Opened::Command, CMD_FLY_ALTITUDE},
    {"LotSize", Holds::Nothing, Opened::Command, CMD_LOT_SIZE},
    {"FirstFloor", Holds::UpperFloor, Opened::Command, CMD_FLOOR_HEIGHT_FIRST},
    {"SecondFloor", Holds::UpperFloor, Opened::Command, CMD_FLOOR_HEIGHT_SECOND},
    {"Move", Holds::Selection, Opened::Command, CMD_MOVE},
    {"ElevateObject", Holds::Selection, Opened::Command, CMD_ELEVATE_OBJECT},
    {"WallProperties", Holds::Wall, Opened::DoubleClick, 0, 40, 0},
    {"WallSegment", Holds::Wall, Opened::Menu, kWallSegmentEntry, 40, 0},
    {"DoorProperties", Holds::Door, Opened::DoubleClick, 0, 150, 0},
    {"WindowProperties", Holds::Window, Opened::DoubleClick, 0, 150, 0},
    {"StaircaseProperties", Holds::Stairs, Opened::DoubleClick, 0, 100, 0},
    {"RailingProperties", Holds::Railing, Opened::DoubleClick, 0, 100, 0},
    {"PathwayProperties", Holds::Pathway, Opened::DoubleClick, 0, 150, 0},
    {"DeckProperties", Holds::Deck, Opened::Menu, kDeckElevationEntry, 150, 0},
    {"DeckSide", Holds::Deck, Opened::Menu, kDeckSideEntry, 150, 200},
    {"DeckSteps", Holds::DeckSteps, Opened::DoubleClick, 0, 150, 0},
    {"Topography", Holds::Topography, Opened::DoubleClick, 0, 100, 0},
};

struct Units {
    uint16_t code, system, format;
};

std::vector<Units> EveryUnit() {
    std::vector<Units> all;
    for (uint16_t code = 1; code <= 8; ++code)
        for (uint16_t system : {3, 4})
            for (uint16_t format = 5058; format <= 5064; ++format)
                all.push_back({code, system, format});
    return all;
}

constexpr size_t kTextPropertiesSize = 48;

// Lengths that no format shows exactly.
constexpr float kOdd = 1.0371f;

class LengthDialogs : public DialogUi {
protected:
    void Arrange(Holds holds) {
        switch (holds) {
            case Holds::Nothing: break;
            case Holds::Selection:
                Make(OBJ_FILL, {{0, 0}, {100, 0}, {100, 100}}, 1);
                Command(CMD_SELECT_ALL);
                break;
            case Holds::UpperFloor:
                for (const char* name : {"Second Floor", "Third Floor"}) {
                    LayerRecord* floor = FindLayerByName(name);
                    ASSERT_NE(floor, nullptr);
                    ObjectRecord* fill = MakeOn(floor);
                    (void)fill;
                }
                break;
            case Holds::Wall: {
                ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}});
                wall->size = 0.5f;  // no thickness button: "Custom:"
                wall->params[1] = 16.0f * kOdd;
                wall_ = wall;
                break;
            }
            case Holds::Door:
            case Holds::Window: {
                ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}});
                OpeningInfo* info = GetOpeningInfo(
                    MakeOpening(holds == Holds::Door ? OBJ_DOOR : OBJ_WINDOW, wall, 0));
                info->trimWidth = 3.0f * kOdd;
                info->width = 70.0f * kOdd;
                info->height = 100.0f * kOdd;
                if (holds == Holds::Window) info->elevation = 40.0f * kOdd;
                // The opening's points as its wall places them.
                Do([wall] { CheckWallOpenings(wall); });
                opening_ = info;
                wall_ = wall;
                break;
            }
            case Holds::Stairs: {
                ObjectRecord* stair = Make(OBJ_STAIRS, {{0, 0}, {200, 0}});
                const float sizes[] = {48, 7, 10, 36};
                for (int i = 0; i < 4; ++i) stair->params[i] = sizes[i] * kOdd;
                break;
            }
            case Holds::Railing: {
                ObjectRecord* railing = Make(OBJ_RAILING, {{0, 0}, {200, 0}});
                railing->params[0] = 36.0f * kOdd;
                railing->params[1] = 6.0f * kOdd;
                break;
            }
            case Holds::Pathway: Make(OBJ_PATHWAY, {{0, 0}, {300, 0}})->size = 36.0f * kOdd; break;
            case Holds::Deck:
            case Holds::DeckSteps: {
                ObjectRecord* deck = Make(OBJ_DECK, {{0, 0}, {300, 0}, {300, 200}, {0, 200}}, 1);
                deck->params[0] = 24.0f * kOdd;
                deck->params[1] = 6.0f * kOdd;
                for (VertexRecord* v = deck->firstVertex; v; v = v->next) {
                    v->sideFlags = SIDE_HANDRAIL | SIDE_SKIRT_TRIM;
                    v->railHeight = 36.0f * kOdd;
                }
                if (holds == Holds::DeckSteps) {
                    OpeningInfo* info = GetOpeningInfo(MakeOpening(OBJ_DECK_STEPS, deck, 0));
                    info->width = 120.0f * kOdd;
                    info->height = 48.0f * kOdd;
                    // The steps laid out as their sizes say, as the deck
                    // rebuilds them after any edit.
                    Do([deck] { RebuildDeck(deck); });
                }
                deck_ = deck;
                break;
            }
            case Holds::Topography:
                Make(OBJ_TOPOGRAPHY, {{0, 0}, {200, 0}, {200, 200}, {0, 200}}, 1)->size =
                    48.0f * kOdd;
                break;
        }
        Repaint();
    }

    ObjectRecord* MakeOn(LayerRecord* floor) {
        const float zero[4] = {};
        ObjectRecord* fill = NewObject(OBJ_FILL, 1, 1, RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0, zero,
                                       nullptr, nullptr, nullptr, floor, nullptr);
        AppendVertex(NewVertex(1, 0, 0, 0, 0, 0, 10, -192, 10, 0, 0, 0, 0, 0, 0, fill), fill);
        AddObjectToLayer(fill, floor);
        return fill;
    }

    // The design's unit, system and format, and every length a dialog shows
    // at an odd value (inches, in the design's unit, so that every limit of
    // the dialogs holds); the lot in the system's own unit, with its
    // rectangle as the lot dialog makes it.
    void Use(const Units& u) {
        DesignSettings* s = Settings();
        Set(s, DS_UNIT_CODE, u.code);
        Set(s, DS_UNIT_SYSTEM, u.system);
        Set(s, DS_NUMBER_FORMAT, u.format);
        struct Odd {
            Field<float> field;
            float value;
        } odd[] = {
            {DS_WALL_CUSTOM_THICKNESS, 0.5f},
            {Field<float>(DS_STUD_SPACING), 16.0f},
            {DS_DOOR_WIDTH, 30.0f},
            {DS_DOOR_HEIGHT, 80.0f},
            {DS_DOOR_TRIM_WIDTH, 3.0f},
            {DS_WINDOW_WIDTH, 36.0f},
            {DS_WINDOW_HEIGHT, 56.0f},
            {DS_WINDOW_ELEVATION, 24.0f},
            {DS_WINDOW_TRIM_WIDTH, 3.0f},
            {DS_STAIR_WIDTH, 48.0f},
            {DS_STAIR_RISER, 7.0f},
            {DS_STAIR_TREAD, 10.0f},
            {DS_STAIR_HANDRAIL_HEIGHT, 36.0f},
            {DS_RAILING_HEIGHT, 36.0f},
            {DS_RAILING_BALUSTER_SPACING, 6.0f},
            {DS_PATHWAY_WIDTH, 36.0f},
            {DS_GATE_WIDTH, 36.0f},
            {DS_DECK_ELEVATION, 24.0f},
            {Field<float>(DS_GRID_SPACING_H), 12.0f},
            {Field<float>(DS_GRID_SPACING_V), 12.0f},
            {Field<float>(DS_SNAP_SPACING_H), 2.0f},
            {Field<float>(DS_SNAP_SPACING_V), 2.0f},
            {DS_NUDGE_DISTANCE, 12.0f},
            {DS_DECK_HANDRAIL_HEIGHT, 36.0f},
            {DS_DECK_BALUSTER_SPACING, 6.0f},
            {DS_DECK_STEPS_WIDTH, 60.0f},
            {DS_DECK_STEPS_HEIGHT, 24.0f},
            {DS_WALL_HEIGHT, 96.0f},
        };
        for (const Odd& o : odd) Set(s, o.field, InchesToUnits(o.value * kOdd, s));
        Set(s, DS_ROOF_CUSTOM_PITCH, 7.25f * kOdd);  // a rise per 12, not a length
        // "Custom:" thickness and pitch, in force.
        Set(s, DS_WALL_THICKNESS_BUTTON, 14);
        Set(s, DS_WALL_THICKNESS, Get(s, DS_WALL_CUSTOM_THICKNESS));
        Set(s, DS_ROOF_PITCH_BUTTON, 14);
        Set(s, DS_ROOF_PITCH, Get(s, DS_ROOF_CUSTOM_PITCH));
        const bool metric = u.system == 4;
        Set(s, DS_LOT_UNIT, metric ? 2 : 1);
        Set(s, DS_LOT_WIDTH, (metric ? 45.0f : 150.0f) * kOdd);
        Set(s, DS_LOT_DEPTH, (metric ? 40.0f : 120.0f) * kOdd);
        ClampLotSize(s);
        FindLayerByName("First Floor")->floorHeight = 80.0f * kOdd;
        FindLayerByName("Second Floor")->floorHeight = 96.0f * kOdd;
        gEyeHeight = 130.0f * kOdd;
        gFlyDistance = 1200.0f * kOdd;
        // A wall of about 8 feet and a trim of about 3 inches, in the design
        // unit; a deck stands at its elevation.
        if (wall_) {
            wall_->params[0] = InchesToUnits(96.0f * kOdd, s);
            wall_->params[1] = InchesToUnits(16.0f * kOdd, s);
        }
        if (opening_) opening_->trimWidth = InchesToUnits(3.0f * kOdd, s);
        if (deck_) {
            for (VertexRecord* v = deck_->firstVertex; v; v = v->next)
                v->position[1] = -UnitsToPoints(deck_->params[0], s, 0);
            Do([this] { RebuildDeck(deck_); });
        }
    }

    ObjectRecord* deck_ = nullptr;
    ObjectRecord* wall_ = nullptr;
    OpeningInfo* opening_ = nullptr;

    void Open(const LengthDialog& d) {
        switch (d.opened) {
            case Opened::Command: Command(d.command); break;
            case Opened::DoubleClick: DoubleClick(ScreenOf(d.x, d.depth)); break;
            case Opened::Menu: Menu(d.x, d.depth, d.command); break;
        }
    }

    // Every value a dialog may write: the settings but their modified flag
    // and the text properties (a click on the plan takes those of the
    // selection), the floors' heights, the camera, and the objects' lengths
    // and points.
    std::vector<uint8_t> State() const {
        std::vector<uint8_t> bytes(Settings()->bytes, Settings()->bytes + DESIGN_SETTINGS_SIZE);
        std::memset(bytes.data() + DS_MODIFIED.offset, 0, 4);
        std::memset(bytes.data() + DS_TEXT_PROPERTIES.offset, 0, kTextPropertiesSize);
        auto add = [&bytes](const void* p, size_t n) {
            const auto* b = static_cast<const uint8_t*>(p);
            bytes.insert(bytes.end(), b, b + n);
        };
        add(&gEyeHeight, sizeof gEyeHeight);
        add(&gFlyDistance, sizeof gFlyDistance);
        for (LayerRecord* l = Doc()->firstLayer; l; l = l->next) {
            add(&l->floorHeight, sizeof l->floorHeight);
            for (ObjectRecord* o = l->firstObject; o; o = o->next) AddObject(o, add);
        }
        return bytes;
    }

    template <typename Add>
    static void AddObject(const ObjectRecord* o, Add& add) {
        add(&o->size, sizeof o->size);
        add(o->params, sizeof o->params);
        add(o->paramFlags, sizeof o->paramFlags);
        for (const VertexRecord* v = o->firstVertex; v; v = v->next) {
            add(v->position, sizeof v->position);
            add(&v->sideFlags, sizeof v->sideFlags);
            add(&v->railHeight, sizeof v->railHeight);
            add(v->stepValues, sizeof v->stepValues);
        }
        if (IsOpeningKind(o->kind)) {
            const OpeningInfo* info = GetOpeningInfo(const_cast<ObjectRecord*>(o));
            for (float f : {info->centerFromA, info->centerToB, info->width, info->height,
                            info->elevation, info->trimWidth})
                add(&f, sizeof f);
        }
        for (const ObjectRecord* c = o->firstChild; c; c = c->next)
            if (IsOpeningKind(c->kind)) AddObject(c, add);
    }

    // The first byte that differs, as an offset into State().
    static std::string FirstDifference(const std::vector<uint8_t>& a,
                                       const std::vector<uint8_t>& b) {
        if (a.size() != b.size()) return "the state's size";
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                return i < DESIGN_SETTINGS_SIZE ? "settings offset " + std::to_string(i)
                                                : "state byte " + std::to_string(i);
        return "";
    }
};

class UntouchedLengths : public LengthDialogs,
                         public ::testing::WithParamInterface<LengthDialog> {};

TEST_P(UntouchedLengths, OkChangesNothingInAnyUnitSystemOrFormat) {
    const LengthDialog& d = GetParam();
    Arrange(d.holds);
    for (const Units& u : EveryUnit()) {
        SCOPED_TRACE(testing::Message()
                     << "unit " << u.code << " system " << u.system << " format " << u.format);
        Use(u);
        const std::vector<uint8_t> before = State();
        Open(d);
        ASSERT_NE(Dialog(), nullptr);
        Enter();
        ASSERT_EQ(Dialog(), nullptr);
        EXPECT_EQ(FirstDifference(before, State()), "");
        if (HasFailure()) return;
    }
}

// A length typed into the nudge distance, the Move dialog's x, a floor's
// height and the gate's width, in every design unit, system and format: the
// formats with a unit mark take it in that unit (91.44 centimetres in a
// metric design, 36 inches in an English one, both 36 inches whatever the
// design unit), the plain ones in the design unit.
class TypedLengths : public LengthDialogs {};

TEST_F(TypedLengths, AreTakenInTheUnitTheFieldShows) {
    ObjectRecord* fill = Make(OBJ_FILL, {{0, 0}, {100, 0}, {100, 100}}, 1);
    Command(CMD_SELECT_ALL);
    const float xs[] = {0, 100, 100};
    for (const Units& u : EveryUnit()) {
        SCOPED_TRACE(testing::Message()
                     << "unit " << u.code << " system " << u.system << " format " << u.format);
        Use(u);
        const DesignSettings* s = Settings();
        const bool metric = u.system == 4;
        const bool marked = u.format == 5060 || u.format == 5063 || u.format == 5064;
        const char* typed = metric ? "91.44" : "36";
        // What the typed text is, in inches.
        const double inches = marked ? 36.0 : UnitsToInches(metric ? 91.44f : 36.0f, s);
        const double tolerance = inches * 1e-5;

        Command(CMD_NUDGE_DISTANCE);
        ASSERT_NE(Dialog(), nullptr);
        Type(typed);
        Enter();
        EXPECT_NEAR(UnitsToInches(Get(s, DS_NUDGE_DISTANCE), s), inches, tolerance);

        Command(CMD_CUSTOM_GATE);
        ASSERT_NE(Dialog(), nullptr);
        Type(typed);
        Enter();
        EXPECT_NEAR(UnitsToInches(Get(s, DS_GATE_WIDTH), s), inches, tolerance);

        Command(CMD_MOVE);
        ASSERT_NE(Dialog(), nullptr);
        Type(typed);
        Enter();
        // Two plan points an inch; then back where it was.
        EXPECT_NEAR(fill->firstVertex->position[0], 2.0 * inches, 2.0 * tolerance + 1e-3);
        int i = 0;
        for (VertexRecord* v = fill->firstVertex; v; v = v->next) v->position[0] = xs[i++];

        if (marked) {
            Command(CMD_FLOOR_HEIGHT_THIRD);
            ASSERT_NE(Dialog(), nullptr);
            Type(typed);
            Enter();
            EXPECT_NEAR(FindLayerByName("Third Floor")->floorHeight, 36.0, 36e-5);
        }
        if (HasFailure()) return;
    }
}

// A length typed with its unit is taken in that unit whatever the design's
// unit and format: 0.8 m as a deck's elevation is 0.8 metres (31.5 inches),
// never 0.8 centimetres; 3'-6" as a gate's width is 42 inches (but for whole
// miles, which would show that gate as 0).
TEST_F(TypedLengths, AUnitTypedAfterTheNumberIsTheLengthsUnit) {
    DesignSettings* s = Settings();
    for (uint16_t code = 1; code <= 8; ++code) {
        for (uint16_t format : {5058, 5060, 5064}) {
            SCOPED_TRACE(testing::Message() << "unit " << code << " format " << format);
            Set(s, DS_UNIT_CODE, code);
            Set(s, DS_NUMBER_FORMAT, format);
            Set(s, DS_UNIT_SYSTEM, 4);
            Command(CMD_CUSTOM_DECK);
            ASSERT_NE(Dialog(), nullptr);
            Fill(5, "0.8 m");
            Enter();
            ASSERT_EQ(Dialog(), nullptr);
            EXPECT_NEAR(UnitsToInches(Get(s, DS_DECK_ELEVATION), s), 31.496, 1e-3);
            if (code == UNIT_MILES && format == 5058) continue;
            Set(s, DS_UNIT_SYSTEM, 3);
            Command(CMD_CUSTOM_GATE);
            ASSERT_NE(Dialog(), nullptr);
            Fill(11, "3'-6\"");
            Enter();
            ASSERT_EQ(Dialog(), nullptr);
            EXPECT_NEAR(UnitsToInches(Get(s, DS_GATE_WIDTH), s), 42.0, 1e-3);
        }
    }
}

// "-0" typed as a length that may be negative is zero, shown again as the
// format shows zero, never with a sign.
TEST_F(TypedLengths, MinusZeroIsZeroWithoutASign) {
    const struct {
        uint16_t system, format;
        const char* zero;
    } cases[] = {{3, 5064, "0.00\""}, {4, 5064, "0.00 cm"}, {3, 5058, "0"}, {3, 5062, "0.0000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zero);
        Set(Settings(), DS_UNIT_SYSTEM, c.system);
        Set(Settings(), DS_NUMBER_FORMAT, c.format);
        Command(CMD_CUSTOM_DECK);
        Fill(5, "-0");
        Enter();
        ASSERT_EQ(Dialog(), nullptr);
        EXPECT_FALSE(std::signbit(Get(Settings(), DS_DECK_ELEVATION)));
        Command(CMD_CUSTOM_DECK);
        EXPECT_EQ(Text(5), c.zero);
        Escape();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLengthDialog, UntouchedLengths, ::testing::ValuesIn(kDialogs),
                         [](const auto& info) { return std::string(info.param.name); });

const LengthDialog& DialogNamed(const std::string& name) {
    for (const LengthDialog& d : kDialogs)
        if (name == d.name) return d;
    ADD_FAILURE() << "no dialog " << name;
    return kDialogs[0];
}

// The fields of one dialog whose length must lie above a least: each is named
// in its message, which ends as `ending` (English) or `metricEnding` where the
// least is a length shown in the design's unit system. A trim may be zero.
struct LeastField {
    int id;
    const char* name;
    const char* ending = "must be greater than zero.";
    const char* metricEnding = nullptr;
};
const char* const kNotNegative = "cannot be less than zero.";

struct LeastDialog {
    const char* dialog;
    int choice;  // a control clicked first, 0 for none
    std::vector<LeastField> fields;
};

void PrintTo(const LeastDialog& d, std::ostream* os) {
    *os << d.dialog;
}

const char* const kFloorLeast = "must be at least 12.00\".";
const char* const kFloorLeastMetric = "must be at least 30.48 cm.";

const LeastDialog kLeastDialogs[] = {
    {"CustomWall", 14, {{5, "Custom Thickness"}}},
    {"WallProperties", 14, {{5, "Custom Thickness"}}},
    {"WallSegment", 0, {{3, "Wall Segment Height"}}},
    {"CustomDoor", 0, {{23, "Width"}, {24, "Height"}, {25, "Trim Width", kNotNegative}}},
    {"DoorProperties", 0, {{23, "Width"}, {24, "Height"}, {25, "Trim Width", kNotNegative}}},
    {"CustomWindow", 0, {{23, "Width"}, {24, "Height"}, {28, "Trim Width", kNotNegative}}},
    {"WindowProperties", 0, {{23, "Width"}, {24, "Height"}, {28, "Trim Width", kNotNegative}}},
    {"CustomStairs",
     0,
     {{3, "Staircase Width"}, {4, "Riser Height"}, {5, "Tread Width"}, {6, "Handrail Height"}}},
    {"StaircaseProperties",
     0,
     {{3, "Staircase Width"}, {4, "Riser Height"}, {5, "Tread Width"}, {6, "Handrail Height"}}},
    {"CustomRailing", 0, {{3, "Handrail Height"}, {4, "Baluster Spacing"}}},
    {"RailingProperties", 0, {{3, "Handrail Height"}, {4, "Baluster Spacing"}}},
    {"CustomPathway", 0, {{11, "Path Width"}}},
    {"PathwayProperties", 0, {{11, "Path Width"}}},
    {"CustomGate", 0, {{11, "Gate Width"}}},
    {"DeckSide", 0, {{20, "Handrail Height"}, {21, "Baluster Spacing"}}},
    {"DeckSteps", 0, {{22, "Width"}, {23, "Total Height"}}},
    {"GridSpacing",
     0,
     {{7, "Grid Dots/Lines Horizontal"},
      {8, "Grid Dots/Lines Vertical"},
      {9, "Snap Grid Horizontal"},
      {10, "Snap Grid Vertical"}}},
    {"FlyAltitude", 0, {{5, "Altitude"}}},
    {"LotSize", 0, {{8, "Width"}, {9, "Depth"}}},
    {"FirstFloor", 0, {{7, "Floor Height", kFloorLeast, kFloorLeastMetric}}},
    {"SecondFloor", 0, {{7, "Floor Height", kFloorLeast, kFloorLeastMetric}}},
};

class LeastLengths : public LengthDialogs, public ::testing::WithParamInterface<LeastDialog> {};

// A zero or a negative length typed into a field whose length must be
// positive (or below its least) is refused in either unit system: one message
// names the field and its least, the dialog stays open with the field focused
// and its text selected, and after Cancel every value is what it was.
TEST_P(LeastLengths, ZeroAndNegativeLengthsAreRefusedNamingTheFieldAndItsLeast) {
    const LeastDialog& c = GetParam();
    const LengthDialog& d = DialogNamed(c.dialog);
    Arrange(d.holds);
    for (uint16_t system : {3, 4}) {
        Set(Settings(), DS_UNIT_SYSTEM, system);
        const bool metric = system == 4;
        for (const LeastField& f : c.fields) {
            for (const char* text : metric ? std::vector<const char*>{"0 m", "-5 m", "-0.05"}
                                           : std::vector<const char*>{"0", "-5", "-1-6"}) {
                if (f.ending == kNotNegative && std::atof(text) == 0.0) continue;
                SCOPED_TRACE(testing::Message()
                             << "system " << system << " field " << f.id << " text " << text);
                const std::vector<uint8_t> before = State();
                Open(d);
                ASSERT_NE(Dialog(), nullptr);
                if (c.choice) ClickItem(c.choice);
                Fill(f.id, text);
                boxes_.clear();
                Enter();
                const std::string ending = metric && f.metricEnding ? f.metricEnding : f.ending;
                ASSERT_EQ(Boxes().size(), 1u);
                EXPECT_NE(Boxes()[0].find(std::string("|The ") + f.name + " " + ending),
                          std::string::npos)
                    << Boxes()[0];
                ASSERT_NE(Dialog(), nullptr);
                HWND field = Item(f.id);
                EXPECT_EQ(GetFocus(), field);
                EXPECT_EQ(Text(f.id), text);
                DWORD start = 1, end = 0;
                SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                             reinterpret_cast<LPARAM>(&end));
                EXPECT_EQ(start, 0u);
                EXPECT_EQ(end, std::string(text).size());
                Escape();
                ASSERT_EQ(Dialog(), nullptr);
                EXPECT_EQ(FirstDifference(before, State()), "");
                if (HasFailure()) return;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPositiveLength, LeastLengths, ::testing::ValuesIn(kLeastDialogs),
                         [](const auto& info) { return std::string(info.param.dialog); });

// A floor's least height is taken as typed in either system, and so is a door
// or window without trim.
TEST_F(LengthDialogs, TheLeastLengthItselfIsTaken) {
    DesignSettings* s = Settings();
    Command(CMD_FLOOR_HEIGHT_FIRST);
    Fill(7, "1'-0\"");
    Enter();
    ASSERT_EQ(Dialog(), nullptr);
    EXPECT_FLOAT_EQ(Floor()->floorHeight, 12.0f);
    Set(s, DS_UNIT_SYSTEM, 4);
    Command(CMD_FLOOR_HEIGHT_FIRST);
    Fill(7, "30.48 cm");
    Enter();
    ASSERT_EQ(Dialog(), nullptr);
    EXPECT_NEAR(Floor()->floorHeight, 12.0f, 1e-3f);
    Command(CMD_CUSTOM_DOOR);
    Fill(25, "0");
    Enter();
    ASSERT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Get(s, DS_DOOR_TRIM_WIDTH), 0.0f);
    Command(CMD_CUSTOM_WINDOW);
    Fill(28, "0 m");
    Enter();
    ASSERT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Get(s, DS_WINDOW_TRIM_WIDTH), 0.0f);
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
}

// The least a message names is one the user can type and meet, whatever the
// format rounds: a floor of at least 12 inches in a design in metres names
// 0.3048, not the 0 of whole metres or the 0.3 of tenths, which the floor
// does not reach; typed as named, the least is taken.
TEST_F(LengthDialogs, TheLeastNamedCanBeTypedAndIsTaken) {
    DesignSettings* s = Settings();
    const struct {
        uint16_t system, code, format;
        const char* typed;
        const char* least;
    } cases[] = {
        {4, UNIT_METERS, 5058, "0", "0.3048"},       {4, UNIT_METERS, 5058, "0.3", "0.3048"},
        {4, UNIT_METERS, 5059, "0.3", "0.3048"},     {4, UNIT_DECIMETERS, 5058, "3", "3.048"},
        {3, UNIT_YARDS, 5059, "0.3", "0.333333"},    {3, UNIT_FEET, 5061, "0.5", "1.000"},
        {4, UNIT_INCHES, 5064, "30 cm", "30.48 cm"}, {3, UNIT_INCHES, 5064, "11", "12.00\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "unit " << c.code << " format " << c.format << " \"" << c.typed << '"');
        Set(s, DS_UNIT_SYSTEM, c.system);
        Set(s, DS_UNIT_CODE, c.code);
        Set(s, DS_NUMBER_FORMAT, c.format);
        Command(CMD_FLOOR_HEIGHT_FIRST);
        ASSERT_NE(Dialog(), nullptr);
        Fill(7, c.typed);
        boxes_.clear();
        Enter();
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_NE(
            Boxes()[0].find(std::string("|The Floor Height must be at least ") + c.least + "."),
            std::string::npos)
            << Boxes()[0];
        ASSERT_NE(Dialog(), nullptr);
        Fill(7, c.least);
        boxes_.clear();
        Enter();
        EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
        ASSERT_EQ(Dialog(), nullptr);
        EXPECT_NEAR(FindLayerByName("First Floor")->floorHeight, 12.0f, 12e-5f);
    }
}

// The sizes that must be above zero, each in its dialog: a wall's custom
// thickness, a staircase's width, riser and tread, a railing's baluster
// spacing and a pathway's width.
struct SizeField {
    uint16_t command;
    int choice;  // a control clicked first, 0 for none
    int id;
    Field<float> setting;
};
constexpr int kWallCustom = 14;
const SizeField kSizeFields[] = {
    {CMD_CUSTOM_WALL, kWallCustom, 5, DS_WALL_CUSTOM_THICKNESS},
    {CMD_CUSTOM_STAIRS, 0, 3, DS_STAIR_WIDTH},
    {CMD_CUSTOM_STAIRS, 0, 4, DS_STAIR_RISER},
    {CMD_CUSTOM_STAIRS, 0, 5, DS_STAIR_TREAD},
    {CMD_CUSTOM_RAILING, 0, 4, DS_RAILING_BALUSTER_SPACING},
    {CMD_CUSTOM_PATHWAY, 0, 11, DS_PATHWAY_WIDTH},
};

// The least size of every design, in inches: a 64th of an inch.
constexpr double kLeastSize = 1.0 / 64.0;

class Sizes : public LengthDialogs {
protected:
    // The text typed into the field, then OK: the message shown ("" when the
    // dialog took it and ended; the dialog is left open after a message).
    std::string Typed(const SizeField& f, const std::string& text) {
        Command(f.command);
        if (!Dialog()) return "no dialog";
        if (f.choice) ClickItem(f.choice);
        Fill(f.id, text);
        boxes_.clear();
        Enter();
        if (!Dialog()) return boxes_.empty() ? "" : "ended with " + boxes_[0];
        return boxes_.empty() ? "no message" : boxes_[0].substr(boxes_[0].find('|') + 1);
    }
    // The least a refusal of the field names: the text between "must be at
    // least " and the final point.
    static std::string NamedLeast(const std::string& message) {
        const std::string lead = " must be at least ";
        const size_t at = message.find(lead);
        if (at == std::string::npos || message.back() != '.') return "";
        return message.substr(at + lead.size(), message.size() - at - lead.size() - 1);
    }
};

// A size that must be above zero takes any real size in every design unit,
// unit system and number format, whatever the format shows of it: 0.5 and
// 1/2 of the unit the field shows, 6" or 15 cm typed with their unit, even
// where the field shows whole feet or metres and so shows the size as 0.
// Its least is one length in every design, a 64th of an inch: a size below
// it (1/128", 0.0001 mm) is refused, naming the least in the unit the
// field's numbers count in, rounded up to two digits; typed as named it is
// taken.
TEST_F(Sizes, AreTakenAboveOneLeastInEveryUnitAndFormat) {
    for (const Units& u : EveryUnit()) {
        SCOPED_TRACE(testing::Message()
                     << "unit " << u.code << " system " << u.system << " format " << u.format);
        Use(u);
        const DesignSettings* s = Settings();
        const bool metric = u.system == 4;
        const bool marked = u.format == 5060 || u.format == 5063 || u.format == 5064;
        // Half the unit the field shows, in inches.
        const double half = !marked ? UnitsToInches(0.5f, s) : metric ? 0.5 * 0.3937 : 0.5;
        struct Text {
            const char* text;
            double inches;
        };
        const std::vector<Text> taken = metric ? std::vector<Text>{{"0.5", half},
                                                                   {"1/2", half},
                                                                   {"15 cm", 5.9055},
                                                                   {"150 mm", 5.9055},
                                                                   {"0.15 m", 5.9055}}
                                               : std::vector<Text>{{"0.5", half},
                                                                   {"1/2", half},
                                                                   {"6\"", 6.0},
                                                                   {"1/2 ft", 6.0},
                                                                   {"1/64 in", kLeastSize}};
        for (const SizeField& f : kSizeFields) {
            SCOPED_TRACE(testing::Message() << "command " << f.command << " field " << f.id);
            for (const Text& t : taken) {
                EXPECT_EQ(Typed(f, t.text), "") << t.text;
                if (Dialog()) Escape();
                EXPECT_NEAR(UnitsToInches(Get(s, f.setting), s), t.inches, t.inches * 1e-5)
                    << t.text;
            }
            const float before = Get(s, f.setting);
            const std::string message = Typed(f, metric ? "0.0001 mm" : "1/128\"");
            const std::string least = NamedLeast(message);
            EXPECT_NE(least, "") << message;
            ASSERT_NE(Dialog(), nullptr);
            Fill(f.id, least);
            boxes_.clear();
            Enter();
            EXPECT_EQ(Dialog(), nullptr) << '"' << least << '"';
            if (Dialog()) Escape();
            EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
            // The least named lies a little above the least itself.
            const double named = UnitsToInches(Get(s, f.setting), s);
            EXPECT_GE(named, kLeastSize * (1 - 1e-5)) << '"' << least << '"';
            EXPECT_LE(named, kLeastSize * 1.1) << '"' << least << '"';
            EXPECT_NE(Get(s, f.setting), before);
        }
        if (HasFailure()) return;
    }
}

// The least as a message names it: in the unit the field shows, with the
// field's decimals and as many more as two digits of it take, rounded up.
TEST_F(Sizes, TheLeastIsNamedInTheUnitTheFieldShows) {
    DesignSettings* s = Settings();
    const struct {
        uint16_t system, code, format;
        const char* typed;
        const char* least;
    } cases[] = {
        {3, UNIT_FEET, 5058, "1/128 in", "0.0014"},
        {4, UNIT_METERS, 5058, "0.0001 mm", "0.0004"},
        {4, UNIT_MILLIMETERS, 5062, "0.0001", "0.4000"},
        {3, UNIT_INCHES, 5064, "1/128", "0.016\""},
        {4, UNIT_INCHES, 5064, "0.0001 mm", "0.04 cm"},
        {3, UNIT_MILES, 5059, "1/1000 in", "0.00000025"},
        {3, UNIT_YARDS, 5061, "0.00001", "0.00044"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "unit " << c.code << " format " << c.format << " \"" << c.typed << '"');
        Set(s, DS_UNIT_SYSTEM, c.system);
        Set(s, DS_UNIT_CODE, c.code);
        Set(s, DS_NUMBER_FORMAT, c.format);
        EXPECT_EQ(Typed(kSizeFields[1], c.typed),
                  std::string("The Staircase Width must be at least ") + c.least + ".");
        if (Dialog()) Escape();
    }
}

// The lengths that may be negative (elevations, offsets, moves, nudges) take
// a negative length without a message.
TEST_F(LengthDialogs, ElevationsOffsetsMovesAndNudgesTakeANegativeLength) {
    DesignSettings* s = Settings();
    ObjectRecord* fill = Make(OBJ_FILL, {{0, 0}, {100, 0}, {100, 100}}, 1);
    Command(CMD_SELECT_ALL);
    const struct {
        uint16_t command;
        int field;
        const char* text;
    } cases[] = {
        {CMD_NUDGE_DISTANCE, 6, "-6"},  {CMD_CUSTOM_DECK, 5, "-1-0"},
        {CMD_WALK_ELEVATION, 5, "-10"}, {CMD_MOVE, 5, "-10"},
        {CMD_ELEVATE_OBJECT, 5, "-4"},  {CMD_CUSTOM_WINDOW, 25, "-20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Command(c.command);
        ASSERT_NE(Dialog(), nullptr);
        Fill(c.field, c.text);
        Enter();
        EXPECT_EQ(Dialog(), nullptr);
    }
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
    EXPECT_FLOAT_EQ(Get(s, DS_NUDGE_DISTANCE), -6.0f);
    EXPECT_FLOAT_EQ(Get(s, DS_DECK_ELEVATION), -12.0f);
    EXPECT_FLOAT_EQ(gEyeHeight, -20.0f);  // two plan points an inch
    EXPECT_FLOAT_EQ(fill->firstVertex->position[0], -20.0f);
    // Lowered by 4 inches: 8 plan points down, where the vertical grows down.
    EXPECT_FLOAT_EQ(fill->firstVertex->position[1], 8.0f);
    // A window's elevation is taken by its size.
    EXPECT_FLOAT_EQ(Get(s, DS_WINDOW_ELEVATION), 20.0f);
}

// In an English design whose lot was typed in metres (and a metric one whose
// lot was typed in feet), the fields show it in the system's unit; an OK
// that touches neither field nor the unit keeps the lot's sizes, unit and
// rectangle exactly.
TEST_F(LengthDialogs, AnUntouchedLotKeepsItsSizesAndUnitInTheOtherSystem) {
    DesignSettings* s = Settings();
    const struct {
        uint16_t system, lotUnit;
        float width, depth;
    } cases[] = {{3, 2, 30.0f, 45.7f}, {4, 1, 98.4f, 150.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        Set(s, DS_UNIT_SYSTEM, c.system);
        Set(s, DS_LOT_UNIT, c.lotUnit);
        Set(s, DS_LOT_WIDTH, c.width);
        Set(s, DS_LOT_DEPTH, c.depth);
        ClampLotSize(s);
        const std::vector<uint8_t> before = State();
        Command(CMD_LOT_SIZE);
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_EQ(SendMessageA(Item(20), CB_GETCURSEL, 0, 0), c.lotUnit == 2 ? 0 : 1);
        Enter();
        ASSERT_EQ(Dialog(), nullptr);
        EXPECT_EQ(FirstDifference(before, State()), "");
        EXPECT_EQ(Get(s, DS_LOT_UNIT), c.lotUnit);
        EXPECT_EQ(Get(s, DS_LOT_WIDTH), c.width);
    }
}

}  // namespace
