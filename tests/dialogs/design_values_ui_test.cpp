// The dialogs of the design's values, opened from their menu commands and
// accelerators: dimensions, floor heights, units, lot, plan scale and zoom,
// the grid sheet, nudge distance, camera heights, topography, elevating the
// selection and the trace image's scale.
#include <cstdlib>
#include <cstring>

#include "dialogs/dialogs.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/units.h"
#include "resources/command_ids.h"
#include "tests/dialogs/dialog_ui.h"
#include "view3d/view3d.h"

namespace {

class DesignValues : public DialogUi {
protected:
    void Ctrl(int key) {
        S().KeyDown(VK_CONTROL);
        S().Key(key);
        S().KeyUp(VK_CONTROL);
        S().Run();
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& b : Boxes()) n += b.find(text) != std::string::npos;
        return n;
    }
    // The stored value, checked or not.
    template <typename F>
    float Lot(F field) const {
        return Get(Settings(), Field<float>(field));
    }
};

TEST_F(DesignValues, ADimensionOpensWithTheRadioOfItsLowestMarkBit) {
    ObjectRecord* dim = Make(OBJ_DIMENSION, {{0, 0}, {200, 0}});
    auto* link = static_cast<DimensionLink*>(std::calloc(1, sizeof(DimensionLink)));
    link->attributes = (1u << 2) | (1u << 4);
    dim->kindData = link;
    Repaint();
    DoubleClick(ScreenOf(100, 0));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Checked(10));
    ShotOf("dimensions");
    Enter();
    EXPECT_EQ(link->attributes & 0x7Fu, 1u << 2);
    // The settings are back as they were.
    EXPECT_EQ(Get(Settings(), DS_DIM_STYLE), 5089);
    EXPECT_EQ(Get(Settings(), DS_DIM_STYLE_BUTTON), 8);
}

TEST_F(DesignValues, AStyleChosenAndCancelledStaysInTheSettings) {
    const uint32_t flags = Get(Settings(), DS_DIM_ATTRIBUTES);
    Command(CMD_DIMENSION_PROPERTIES);
    EXPECT_TRUE(Checked(8));  // a new design: radio 8 although the style is 5089
    ClickItem(12);
    Escape();
    EXPECT_EQ(Get(Settings(), DS_DIM_STYLE), 5090);
    EXPECT_EQ(Get(Settings(), DS_DIM_STYLE_BUTTON), 8);
    EXPECT_EQ(Get(Settings(), DS_DIM_ATTRIBUTES), flags);
    // After OK the flag word follows the style.
    Command(CMD_DIMENSION_PROPERTIES);
    ClickItem(13);
    Enter();
    EXPECT_EQ(Get(Settings(), DS_DIM_STYLE_BUTTON), 13);
    EXPECT_EQ(Get(Settings(), DS_DIM_ATTRIBUTES) & 0x7Fu, 1u << 5);
}

TEST_F(DesignValues, AFloorsWallsOfItsHeightFollowIt) {
    ObjectRecord* follows = MakeWall({{0, 0}, {300, 0}});
    follows->params[0] = 95.6f;
    ObjectRecord* keeps = MakeWall({{0, 100}, {300, 100}});
    keeps->params[0] = 97.0f;
    LayerRecord* second = FindLayerByName("Second Floor");
    const float zero[4] = {};
    ObjectRecord* above = NewObject(OBJ_FILL, 1, 1, RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0, zero,
                                    nullptr, nullptr, nullptr, second, nullptr);
    AppendVertex(NewVertex(1, 0, 0, 0, 0, 0, 10, -192, 10, 0, 0, 0, 0, 0, 0, above), above);
    AddObjectToLayer(above, second);
    Command(CMD_FLOOR_HEIGHT_FIRST);
    ASSERT_NE(Dialog(), nullptr);
    char caption[64] = {};
    GetWindowTextA(Dialog(), caption, sizeof caption);
    EXPECT_STREQ(caption, "First Floor");
    EXPECT_EQ(Text(7), "96.00\"");
    Type("120");
    Enter();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FLOAT_EQ(Floor()->floorHeight, 120.0f);
    EXPECT_FLOAT_EQ(follows->params[0], 120.0f);
    EXPECT_FLOAT_EQ(keeps->params[0], 97.0f);
    // The floor above is raised by the 24 inches, 48 plan points.
    EXPECT_FLOAT_EQ(above->firstVertex->position[1], -240.0f);
}

TEST_F(DesignValues, AFloorHeightOutOfRangeBecomesNinetySix) {
    Command(CMD_FLOOR_HEIGHT_SECOND);
    char caption[64] = {};
    GetWindowTextA(Dialog(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Second Floor");
    Type("8'-4\"");  // 100 inches: kept
    Enter();
    EXPECT_FLOAT_EQ(FindLayerByName("Second Floor")->floorHeight, 100.0f);
    Command(CMD_FLOOR_HEIGHT_SECOND);
    Type("1001");
    Enter();
    EXPECT_EQ(Count("The floor height is not valid.  The floor height will be set to a "
                    "reasonable value."),
              1);
    EXPECT_FLOAT_EQ(FindLayerByName("Second Floor")->floorHeight, 96.0f);
}

TEST_F(DesignValues, ALotLargerThanFiveHundredFeetIsCut) {
    Ctrl('L');
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(8), "150");
    EXPECT_EQ(SendMessageA(Item(20), CB_GETCURSEL, 0, 0), 0);
    Type("600");
    Fill(9, "100");
    Enter();
    EXPECT_EQ(Count("The lot size is too large.  The maximum lot size of 500 will be used."), 1);
    EXPECT_FLOAT_EQ(Lot(DS_LOT_WIDTH), 500.0f);
    EXPECT_FLOAT_EQ(Lot(DS_LOT_DEPTH), 100.0f);
    EXPECT_FLOAT_EQ(Lot(DS_LOT_RIGHT), 6000.0f);
    EXPECT_FLOAT_EQ(Lot(DS_LOT_LEFT), -6000.0f);
    EXPECT_FLOAT_EQ(Lot(DS_LOT_BOTTOM), 1200.0f);
}

TEST_F(DesignValues, ALotInFeetTakesFeetAndInches) {
    Ctrl('L');
    Type("30'-6\"");
    Fill(9, "20");
    Enter();
    EXPECT_FLOAT_EQ(Lot(DS_LOT_WIDTH), 30.5f);
    EXPECT_FLOAT_EQ(Lot(DS_LOT_DEPTH), 20.0f);
    EXPECT_FLOAT_EQ(Lot(DS_LOT_RIGHT), 366.0f);
    EXPECT_FLOAT_EQ(Lot(DS_LOT_BOTTOM), 240.0f);
}

// A lot side typed with its unit is that length in the lot's unit.
TEST_F(DesignValues, ALotSideTypedWithItsUnitIsThatLength) {
    Ctrl('L');
    Type("600 in");
    Fill(9, "10 ft");
    Enter();
    EXPECT_FLOAT_EQ(Lot(DS_LOT_WIDTH), 50.0f);
    EXPECT_FLOAT_EQ(Lot(DS_LOT_DEPTH), 10.0f);
    Set(Settings(), DS_UNIT_SYSTEM, 4);
    Ctrl('L');
    Type("4500 cm");
    Enter();
    EXPECT_EQ(Get(Settings(), DS_LOT_UNIT), 2);
    EXPECT_NEAR(Lot(DS_LOT_WIDTH), 45.0f, 1e-3f);
}

// A lot side is held to the least size of every design (a 64th of an inch)
// in the lot's own unit, the feet or metres its list shows, whatever the
// design's unit: half a foot and 5 cm are taken as the small lots they are;
// a 128th of an inch is refused, naming the least in the lot's unit.
TEST_F(DesignValues, ALotSideIsHeldToItsLeastInTheLotsUnit) {
    const struct {
        uint16_t system, code;
        int listed;  // 0 feet, 1 metres
        const char* typed;
        const char* message;
        float width;  // in the lot's unit
    } cases[] = {
        {3, UNIT_INCHES, 0, "0.5", "", 0.5f},
        {3, UNIT_MILLIMETERS, 0, "0.3", "", 0.3f},
        {4, UNIT_METERS, 1, "5 cm", "", 0.05f},
        {4, UNIT_MILLIMETERS, 1, "0.1", "", 0.1f},
        {3, UNIT_METERS, 0, "1/2 in", "", 1.0f / 24.0f},
        {3, UNIT_INCHES, 0, "1/128 in", "The Width must be at least 0.0014.", 0},
        {4, UNIT_INCHES, 1, "0.1 mm", "The Width must be at least 0.0004.", 0},
        {3, UNIT_FEET, 1, "0.0001", "The Width must be at least 0.0004.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << c.code << " \"" << c.typed << '"');
        Set(Settings(), DS_UNIT_SYSTEM, c.system);
        Set(Settings(), DS_UNIT_CODE, c.code);
        Set(Settings(), DS_LOT_WIDTH, 150.0f);
        Ctrl('L');
        ASSERT_NE(Dialog(), nullptr);
        SendMessageA(Item(20), CB_SETCURSEL, c.listed, 0);
        Type(c.typed);
        boxes_.clear();
        Enter();
        if (!*c.message) {
            EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
            ASSERT_EQ(Dialog(), nullptr);
            EXPECT_EQ(Get(Settings(), DS_LOT_UNIT), c.listed + 1);
            EXPECT_NEAR(Lot(DS_LOT_WIDTH), c.width, c.width * 1e-5f);
            continue;
        }
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].substr(Boxes()[0].find('|') + 1), c.message);
        ASSERT_NE(Dialog(), nullptr);
        Escape();
        EXPECT_EQ(Lot(DS_LOT_WIDTH), 150.0f);
    }
}

TEST_F(DesignValues, ALotSmallerThanTheDesignGrowsToHoldIt) {
    MakeWall({{-1000, 0}, {1000, 0}});
    Ctrl('L');
    Type("50");
    Enter();
    EXPECT_EQ(Count("The new lot size is smaller than the boundary of the design."), 1);
    EXPECT_NEAR(Lot(DS_LOT_RIGHT), 1000.0f, 0.01f);
    EXPECT_NEAR(Lot(DS_LOT_WIDTH), 2.0f * Lot(DS_LOT_RIGHT) / 72.0f * 36.0f / 12.0f, 0.01f);
    EXPECT_FLOAT_EQ(Lot(DS_LOT_DEPTH), 150.0f);
}

TEST_F(DesignValues, AMetricDesignShowsItsLotInMetres) {
    Ctrl('M');
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Checked(3));
    ClickItem(4);
    Enter();
    EXPECT_EQ(Get(Settings(), DS_UNIT_SYSTEM), 4);
    Ctrl('L');
    EXPECT_EQ(Text(8), "46");
    EXPECT_EQ(Text(9), "46");
    EXPECT_EQ(SendMessageA(Item(20), CB_GETCURSEL, 0, 0), 1);
    ShotOf("lot_size_metric");
    Enter();
    // Left as shown, the lot keeps its size in feet exactly.
    EXPECT_EQ(Get(Settings(), DS_LOT_UNIT), 1);
    EXPECT_EQ(Lot(DS_LOT_WIDTH), 150.0f);
    EXPECT_EQ(Lot(DS_LOT_RIGHT), 1800.0f);
    // A typed size is taken as typed, in metres, and the untouched depth with
    // it: 150 feet are 45.72 metres, shown whole.
    Ctrl('L');
    Type("46");
    Enter();
    EXPECT_EQ(Get(Settings(), DS_LOT_UNIT), 2);
    EXPECT_FLOAT_EQ(Lot(DS_LOT_WIDTH), 46.0f);
    EXPECT_NEAR(Lot(DS_LOT_DEPTH), 45.72f, 0.001f);
    EXPECT_NEAR(Lot(DS_LOT_BOTTOM), 1800.0f, 0.05f);
}

TEST_F(DesignValues, ThePlanScaleRescalesEveryZoomAndTheZoomDialogFollowsIt) {
    DesignSettings* s = Settings();
    Command(CMD_PLAN_VIEW_ZOOM);
    EXPECT_EQ(Text(6), "60");
    Escape();
    Command(CMD_PLAN_SCALE);
    EXPECT_TRUE(Checked(10));
    ClickItem(8);
    Enter();
    EXPECT_FLOAT_EQ(GetStored(s, DS_PLAN_VIEW_ZOOM), 0.6f * 0.375f);
    EXPECT_FLOAT_EQ(GetStored(s, DS_ELEVATION_VIEW_ZOOM), 0.5f * 0.375f);
    EXPECT_EQ(Get(s, DS_PLAN_SCALE_BUTTON), 8);
    // The percentage is that of the chosen scale.
    Command(CMD_PLAN_VIEW_ZOOM);
    EXPECT_EQ(Text(6), "60");
    Type("200");
    Enter();
    EXPECT_FLOAT_EQ(GetStored(s, DS_PLAN_VIEW_ZOOM), 0.75f);
    EXPECT_FLOAT_EQ(GetStored(s, DS_ZOOM), 0.75f);
    Command(CMD_PLAN_SCALE);
    ClickItem(10);
    Enter();
    EXPECT_FLOAT_EQ(GetStored(s, DS_PLAN_VIEW_ZOOM), 2.0f);
}

TEST_F(DesignValues, AZoomBeyondItsLimitsIsHeldWithinThem) {
    Command(CMD_PLAN_VIEW_ZOOM);
    Type("1");
    Enter();
    EXPECT_FLOAT_EQ(GetStored(Settings(), DS_PLAN_VIEW_ZOOM), 0.05f);
    Command(CMD_PLAN_VIEW_ZOOM);
    Type("99999999999999");
    Enter();
    EXPECT_FLOAT_EQ(GetStored(Settings(), DS_PLAN_VIEW_ZOOM), 3.0f);
}

// A spacing above 500 inches takes its default; one of zero or less is
// refused (the table of every positive length).
TEST_F(DesignValues, GridSpacingsAboveTheirRangeTakeTheirDefaults) {
    Ctrl('G');
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(7), "12.00\"");
    ShotOf("grid_spacing");
    Type("500");
    Fill(8, "500.5");
    Fill(9, "501");
    Fill(10, "1");
    Enter();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FLOAT_EQ(GetStored(Settings(), DS_GRID_SPACING_H), 500.0f);
    EXPECT_FLOAT_EQ(GetStored(Settings(), DS_GRID_SPACING_V), 36.0f);
    EXPECT_FLOAT_EQ(GetStored(Settings(), DS_SNAP_SPACING_H), 2.0f);
    EXPECT_FLOAT_EQ(GetStored(Settings(), DS_SNAP_SPACING_V), 1.0f);
}

TEST_F(DesignValues, TheGridStylePageDrawsItsSampleAndKeepsTheChoice) {
    Ctrl('G');
    S().KeyDown(VK_CONTROL);
    S().Key(VK_TAB);
    S().KeyUp(VK_CONTROL);
    S().Run();
    EXPECT_TRUE(Checked(3000));
    ClickItem(3001);
    HWND sample = Item(3002);
    ASSERT_NE(sample, nullptr);
    // Lines every 10 pixels from the sample's top left corner, black on white.
    EXPECT_EQ(ClientPixel(sample, 5, 10), RGB(0, 0, 0));
    EXPECT_EQ(ClientPixel(sample, 10, 5), RGB(0, 0, 0));
    EXPECT_EQ(ClientPixel(sample, 5, 5), RGB(255, 255, 255));
    ShotOf("grid_style");
    Enter();
    EXPECT_EQ(Get(Settings(), DS_GRID_STYLE), 1);
    // Cancel keeps the settings.
    Ctrl('G');
    Fill(7, "6");
    Escape();
    EXPECT_FLOAT_EQ(GetStored(Settings(), DS_GRID_SPACING_H), 12.0f);
}

TEST_F(DesignValues, TheNudgeDistanceShowsFeetAndInches) {
    Command(CMD_NUDGE_DISTANCE);
    EXPECT_EQ(Text(6), "1'-0\"");
    Type("2-6");
    Enter();
    EXPECT_FLOAT_EQ(Get(Settings(), DS_NUDGE_DISTANCE), 30.0f);
}

TEST_F(DesignValues, TheCameraHeightsAreTypedInTheDesignUnit) {
    gEyeHeight = 96.0f;
    Command(CMD_WALK_ELEVATION);
    EXPECT_EQ(Text(5), "48.00\"");
    Type("60");
    Enter();
    EXPECT_FLOAT_EQ(gEyeHeight, 120.0f);
    Command(CMD_FLY_ALTITUDE);
    Type("5'-0\"");
    Enter();
    EXPECT_FLOAT_EQ(gFlyDistance, 120.0f);
}

TEST_F(DesignValues, TopographyShowsHalfItsHeightAndStoresTwiceTheTyped) {
    ObjectRecord* topo = Make(OBJ_TOPOGRAPHY, {{0, 0}, {200, 0}, {200, 200}, {0, 200}}, 1);
    topo->size = 48.0f;
    Repaint();
    DoubleClick(ScreenOf(100, 0));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(5), "24.00\"");
    Type("30");
    Enter();
    EXPECT_FLOAT_EQ(topo->size, 60.0f);
}

// Half a topography's height is inches, shown in a design of any unit.
TEST_F(DesignValues, TopographyShowsHalfItsHeightAsInchesInADesignInMetres) {
    Set(Settings(), DS_UNIT_CODE, UNIT_METERS);
    ObjectRecord* topo = Make(OBJ_TOPOGRAPHY, {{0, 0}, {200, 0}, {200, 200}, {0, 200}}, 1);
    topo->size = 48.0f;
    Repaint();
    DoubleClick(ScreenOf(100, 0));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(5), "24.00\"");
    Type("30");
    Enter();
    EXPECT_NEAR(topo->size, 60.0f, 1e-3f);
}

TEST_F(DesignValues, ElevateObjectLeavesWallsRoofsAndPlantsWhereTheyAre) {
    ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}});
    ObjectRecord* roof = Make(OBJ_ROOF, {{0, 50}, {200, 50}, {200, 250}, {0, 250}}, 1);
    ObjectRecord* plant = Make(OBJ_PLANT, {{400, 0}, {420, 0}});
    ObjectRecord* fill = Make(OBJ_FILL, {{500, 0}, {600, 0}, {600, 100}}, 1);
    Command(CMD_SELECT_ALL);
    Command(CMD_ELEVATE_OBJECT);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(5), "0.00\"");
    Type("10");
    Enter();
    for (ObjectRecord* kept : {wall, roof, plant}) {
        EXPECT_FALSE(IsObjectSelected(kept)) << kept->kind;
        EXPECT_FLOAT_EQ(kept->firstVertex->position[1], 0.0f) << kept->kind;
    }
    EXPECT_TRUE(IsObjectSelected(fill));
    EXPECT_FLOAT_EQ(fill->firstVertex->position[1], -20.0f);
    // Far beyond 5000 points nothing moves, but the dialog closes.
    Command(CMD_ELEVATE_OBJECT);
    Type("3000");
    Enter();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FLOAT_EQ(fill->firstVertex->position[1], -20.0f);
}

TEST_F(DesignValues, OriginalSizeResetsBothScalesAndAnswersTwo) {
    DesignSettings* s = Settings();
    std::strcpy(reinterpret_cast<char*>(s->bytes + DS_TRACE_PATH.offset), "\\PLAN.BMP");
    Set(s, DS_TRACE_SCALE_H, 0.5f);
    Set(s, DS_TRACE_SCALE_V, 0.25f);
    int result = -5;
    S().Call([&result] { result = DoResizeTraceImageDialog(); });
    S().Run();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(5), "50");
    EXPECT_EQ(Text(6), "25");
    Type("80");
    ClickItem(3);
    EXPECT_EQ(result, 2);
    EXPECT_FLOAT_EQ(Get(s, DS_TRACE_SCALE_H), 1.0f);
    EXPECT_FLOAT_EQ(Get(s, DS_TRACE_SCALE_V), 1.0f);
    // From the command, whatever the result, the image is then shown.
    Command(CMD_RESIZE_TRACE_IMAGE);
    Type("80");
    Enter();
    EXPECT_FLOAT_EQ(Get(s, DS_TRACE_SCALE_H), 0.8f);
    EXPECT_EQ(Get(s, DS_TRACE_SHOWN), 1);
}

}  // namespace
