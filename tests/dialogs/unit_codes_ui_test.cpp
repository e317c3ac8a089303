// A design in each of the eight units, saved, opened again, every dialog with
// a limit, a default or a fix-up in inches closed with OK untouched, and
// saved again: the file comes back byte for byte. Its lengths stand just past
// each such limit where the unit allows it: a grid of more than 500 units
// that is under 500 inches, a stud spacing under 6 units that is over 6
// inches, a wall lower than one unit that is higher than an inch.
#include <cstring>
#include <string>
#include <vector>

#include "builders/builders.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/settings.h"
#include "model/units.h"
#include "resources/command_ids.h"
#include "tests/dialogs/dialog_ui.h"
#include "tools/openings.h"

namespace {

class UnitCodes : public DialogUi, public ::testing::WithParamInterface<uint16_t> {
protected:
    // A length of the given inches in the design's unit.
    float Units(float inches) const { return InchesToUnits(inches, Settings()); }

    // The design: its unit, its settings past the limits, a low wall, a
    // full wall with a door and a window, and a topography.
    void Build(uint16_t code) {
        DesignSettings* s = Settings();
        Set(s, DS_UNIT_CODE, code);
        Set(s, DS_UNIT_SYSTEM, code >= UNIT_MILLIMETERS ? 4 : 3);
        // Over 500 units where that is under 500 inches.
        const bool small = UnitsToInches(600.0f, s) <= 500.0f;
        Set(s, DS_GRID_SPACING_H, small ? 600.0f : Units(400.0f));
        Set(s, DS_GRID_SPACING_V, Units(13.0f));
        Set(s, DS_SNAP_SPACING_H, Units(0.5f));
        Set(s, DS_SNAP_SPACING_V, Units(3.0f));
        Set(s, DS_STUD_SPACING, Units(7.0f));  // under 6 units where they are large
        Set(s, DS_WALL_THICKNESS, Units(5.0f));
        Set(s, DS_WALL_CUSTOM_THICKNESS, Units(5.0f));
        Set(s, DS_WALL_THICKNESS_BUTTON, 14);
        Set(s, DS_WALL_HEIGHT, Units(90.0f));
        const struct {
            Field<float> field;
            float inches;
        } lengths[] = {{DS_DOOR_WIDTH, 31.0f},          {DS_DOOR_HEIGHT, 79.0f},
                       {DS_DOOR_TRIM_WIDTH, 3.5f},      {DS_WINDOW_WIDTH, 35.0f},
                       {DS_WINDOW_HEIGHT, 50.0f},       {DS_WINDOW_ELEVATION, 25.0f},
                       {DS_WINDOW_TRIM_WIDTH, 2.5f},    {DS_NUDGE_DISTANCE, 11.0f},
                       {DS_DECK_ELEVATION, 23.0f},      {DS_PATHWAY_WIDTH, 35.0f},
                       {DS_GATE_WIDTH, 37.0f},          {DS_STAIR_WIDTH, 47.0f},
                       {DS_RAILING_HEIGHT, 35.0f},      {DS_DECK_HANDRAIL_HEIGHT, 37.0f},
                       {DS_DECK_BALUSTER_SPACING, 5.0f}};
        for (const auto& l : lengths) Set(s, l.field, Units(l.inches));
        FindLayerByName("First Floor")->floorHeight = 100.0f;

        ObjectRecord* curb = MakeWall({{0, 200}, {300, 200}});
        WallHeight(curb) = Units(3.0f);  // under one unit where they are large
        WallStudSpacing(curb) = Units(7.0f);
        WallThickness(curb) = Units(4.0f);
        for (int i = 0; i < 2; ++i) {
            ObjectRecord* wall = MakeWall({{0, 400.0f * i}, {300, 400.0f * i}});
            WallHeight(wall) = Units(96.0f);
            WallStudSpacing(wall) = Units(7.0f);
            WallThickness(wall) = Units(5.0f);
            OpeningInfo* info = GetOpeningInfo(MakeOpening(i ? OBJ_WINDOW : OBJ_DOOR, wall, 0));
            info->trimWidth = Units(3.0f);
            info->width = 70.0f;
            info->height = 130.0f;
            if (i) info->elevation = 40.0f;
            Do([wall] {
                RebuildWall(wall);
                CheckWallOpenings(wall);
            });
        }
        Make(OBJ_TOPOGRAPHY, {{-250, 0}, {-50, 0}, {-50, 200}, {-250, 200}}, 1)->size = 30.0f;
        Repaint();
    }

    // Each dialog opened as a user opens it and closed with OK untouched.
    void OkEveryDialog() {
        for (uint16_t command : {CMD_GRID_PROPERTIES, CMD_CUSTOM_WALL, CMD_CUSTOM_DOOR,
                                 CMD_CUSTOM_WINDOW, CMD_NUDGE_DISTANCE, CMD_CUSTOM_DECK,
                                 CMD_CUSTOM_PATHWAY, CMD_CUSTOM_GATE, CMD_FLOOR_HEIGHT_FIRST}) {
            SCOPED_TRACE(command);
            Command(command);
            ASSERT_NE(Dialog(), nullptr);
            Enter();
            ASSERT_EQ(Dialog(), nullptr);
        }
        // The curb, the door, the window and the topography.
        for (POINT p :
             {ScreenOf(40, 200), ScreenOf(150, 0), ScreenOf(150, 400), ScreenOf(-150, 0)}) {
            SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
            DoubleClick(p);
            ASSERT_NE(Dialog(), nullptr);
            Enter();
            ASSERT_EQ(Dialog(), nullptr);
        }
    }

    // Every value of the current design: its settings but the modified flag
    // and the text properties (a click on the plan takes those of the
    // selection), its floors' heights, and its objects' lengths, points and
    // openings.
    std::vector<uint8_t> Values() const {
        std::vector<uint8_t> bytes(Settings()->bytes, Settings()->bytes + DESIGN_SETTINGS_SIZE);
        std::memset(bytes.data() + DS_MODIFIED.offset, 0, 4);
        std::memset(bytes.data() + DS_TEXT_PROPERTIES.offset, 0, DS_TEXT_PROPERTIES.size);
        auto add = [&bytes](const void* p, size_t n) {
            const auto* b = static_cast<const uint8_t*>(p);
            bytes.insert(bytes.end(), b, b + n);
        };
        for (LayerRecord* l = Doc()->firstLayer; l; l = l->next) {
            add(&l->floorHeight, sizeof l->floorHeight);
            for (ObjectRecord* o = l->firstObject; o; o = o->next) AddObject(o, add);
        }
        return bytes;
    }

    template <typename Add>
    static void AddObject(const ObjectRecord* o, Add& add) {
        add(&o->kind, sizeof o->kind);
        add(&o->size, sizeof o->size);
        add(o->params, sizeof o->params);
        add(o->paramFlags, sizeof o->paramFlags);
        for (const VertexRecord* v = o->firstVertex; v; v = v->next) {
            add(v->position, sizeof v->position);
            add(&v->sideFlags, sizeof v->sideFlags);
            add(&v->railHeight, sizeof v->railHeight);
        }
        if (IsOpeningKind(o->kind)) {
            const OpeningInfo* info = GetOpeningInfo(o);
            for (float f : {info->centerFromA, info->centerToB, info->width, info->height,
                            info->elevation, info->trimWidth})
                add(&f, sizeof f);
        }
        for (const ObjectRecord* c = o->firstChild; c; c = c->next)
            if (IsOpeningKind(c->kind)) AddObject(c, add);
    }

    // The first byte that differs, named by its settings offset where it
    // lies in the settings.
    static std::string FirstDifference(const std::vector<uint8_t>& a,
                                       const std::vector<uint8_t>& b) {
        if (a.size() != b.size()) return "the number of values";
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                return i < DESIGN_SETTINGS_SIZE ? "settings offset " + std::to_string(i)
                                                : "object byte " + std::to_string(i);
        return "";
    }

    void Open(const std::string& name) {
        OpenAs(name);
        CtrlKey('O');
    }
};

TEST_P(UnitCodes, OpenOkUntouchedAndSaveKeepEveryValue) {
    const uint16_t code = GetParam();
    Build(code);
    const std::vector<uint8_t> built = Values();
    const std::string name = "Unit" + std::to_string(code) + ".VQR";
    SaveAs(name);
    CtrlKey('S');
    Open(name);
    ASSERT_EQ(GetStored(Settings(), DS_UNIT_CODE), code);
    EXPECT_EQ(FirstDifference(built, Values()), "") << "opened";
    OkEveryDialog();
    EXPECT_EQ(FirstDifference(built, Values()), "") << "after the dialogs";
    CtrlKey('S');
    Open(name);
    EXPECT_EQ(FirstDifference(built, Values()), "") << "saved and opened again";
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryUnit, UnitCodes, ::testing::Range<uint16_t>(1, 9),
                         [](const auto& info) { return "Unit" + std::to_string(info.param); });

}  // namespace
