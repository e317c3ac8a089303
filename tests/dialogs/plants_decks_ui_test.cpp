// The plant, lighting and deck dialogs, and "Move" and "Rotate".
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "model/objects.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/units.h"
#include "resources/command_ids.h"
#include "tests/dialogs/dialog_ui.h"
#include "view3d/view3d.h"

namespace {

// Drives the plant, lighting, deck, move and rotate dialogs as a user would and then reads the
// result from the object records, the design settings and the globals. A test first builds its
// object with a fixture helper or Make, opens a dialog by command, context menu or double click,
// fills it and confirms with Enter. The helpers repaint after setting up a record, so that the
// later clicks on the plan meet the object as it now is. Object dialogs are also checked for
// leaving the tool's defaults alone. Lengths typed in inches come back doubled in vertex positions
// and step widths.
class PlantsDecks : public DialogUi {
protected:
    ObjectRecord* Plant(int age, int16_t mature) {
        ObjectRecord* plant = Make(OBJ_PLANT, {{100, 100}, {140, 100}, {140, 140}, {100, 140}}, 1);
        // The zeroed allocation leaves the fields that are not set below at 0 and the strings
        // terminated.
        auto* info = static_cast<PlantInfo*>(std::calloc(1, sizeof(PlantInfo)));
        std::strcpy(info->CommonName, "Red Maple");
        std::strcpy(info->BotanicalName, "Acer rubrum");
        info->Type = 3;
        info->Propagation = 2;
        info->SunLight = 4;
        info->Water = 1;
        info->SoilType = 8;
        info->MaximumGrowthHeight = mature;
        info->AnnualGrowthRate = 10.0f;
        plant->plantInfo = info;
        // The variant of a plant holds its age in years; the details dialog reads 0 as "Seedling"
        // and 1 as "1 Year Old".
        plant->variant = int16_t(age);
        Repaint();
        return plant;
    }
    // The dark pixels along a clear row of a height bar.
    int Inverted(int bar) const {
        HWND item = Item(bar);
        int n = 0;
        // Counts x from 2 to 240, so a completely dark bar gives 239 and a half dark one about
        // 120.
        for (int x = 2; x < 241; ++x) n += ClientPixel(item, x, 11) == RGB(0, 0, 0);
        return n;
    }
    // A closed deck 24 inches high whose four sides all start with a handrail and skirt trim. The
    // flags and rail height sit on the vertex that begins each side, so the first vertex stands
    // for the side from (0, 0) to (300, 0).
    ObjectRecord* Deck() {
        ObjectRecord* deck = Make(OBJ_DECK, {{0, 0}, {300, 0}, {300, 200}, {0, 200}}, 1);
        deck->params[0] = 24.0f;
        deck->params[1] = 6.0f;
        for (VertexRecord* v = deck->firstVertex; v; v = v->next) {
            v->sideFlags = SIDE_HANDRAIL | SIDE_SKIRT_TRIM;
            v->railHeight = 36.0f;
        }
        Repaint();
        return deck;
    }
};

TEST_F(PlantsDecks, TheGrowthProjectionOpensAtTwentyAndTenGivesThirteen) {
    Command(CMD_PLANT_GROWTH);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(6), "20");
    Type("60");
    Enter();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("The maximum age cannot exceed 50 years."), std::string::npos);
    // The refused 60 leaves the dialog open, so the next value goes into the same field.
    ASSERT_NE(Dialog(), nullptr);
    Fill(6, "10");
    Enter();
    EXPECT_EQ(Dialog(), nullptr);
    // The typed number of years is not stored as it is: 10 comes out as 13, in the global and in
    // the setting alike.
    EXPECT_EQ(gPlantGrowthSteps, 13);
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_PLANTING_AGE), 13.0f);
}

TEST_F(PlantsDecks, ThePlantingAgeOpensAtZeroAndAgesTheSelectedPlants) {
    ObjectRecord* plant = Plant(5, 240);
    Command(CMD_SELECT_ALL);
    Command(CMD_PLANTING_AGE);
    // The field starts at 0 and does not take up the selected plant's age of 5.
    EXPECT_EQ(Text(6), "0");
    // The spin bar beyond the visible area still counts.
    Do([this] {
        // Each line-up message adds one year, so two of them take the field from 0 to 2.
        SendMessageA(Dialog(), WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(Item(7)));
        SendMessageA(Dialog(), WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(Item(7)));
    });
    EXPECT_EQ(Text(6), "2");
    Fill(6, "-1");
    Enter();
    EXPECT_NE(Boxes().back().find("The initial plant age cannot be less than 0."),
              std::string::npos);
    Fill(6, "3");
    Enter();
    // The typed age replaces the old one: 3, not 5 + 3.
    EXPECT_EQ(plant->variant, 3);
}

TEST_F(PlantsDecks, PlantDetailsShowTheDescriptionAndTheHeights) {
    ObjectRecord* plant = Plant(0, 600);
    DoubleClick(ScreenOf(120, 100));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(9), "Red Maple");
    EXPECT_EQ(Text(10), "Acer rubrum");
    // These texts are looked up from the numbers Plant stored: type 3, propagation 2, sunlight 4,
    // water 1 and soil 8, in the order of the controls 100 to 104.
    EXPECT_EQ(Text(100), "Tree");
    EXPECT_EQ(Text(101), "Spring");
    EXPECT_EQ(Text(102), "Excessive");
    EXPECT_EQ(Text(103), "Minimal");
    EXPECT_EQ(Text(104), "Acidic");
    EXPECT_EQ(Text(41), "Seedling");
    EXPECT_EQ(Inverted(36), 239);  // 600 inches: the whole 50 feet
    ShotOf("plant_details");
    Enter();
    EXPECT_EQ(Dialog(), nullptr);
    plant->variant = 1;
    plant->plantInfo->MaximumGrowthHeight = 300;
    // The context menu opens the same dialog, which has to read the record afresh: 300 of 600
    // inches darkens half of the 239 pixels.
    Menu(120, 100, 10000);
    EXPECT_EQ(Text(41), "1 Year Old");
    EXPECT_NEAR(Inverted(36), 120, 2);
    Escape();
}

TEST_F(PlantsDecks, LightingOpensWithTheDefaultsOfANewDesign) {
    Command(CMD_LIGHTING);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Checked(55));
    EXPECT_EQ(GetScrollPos(Item(15), SB_CTL), 35);
    EXPECT_EQ(GetScrollPos(Item(31), SB_CTL), 62);
    ShotOf("lighting");
    ClickItem(52);
    Do([this] {
        // A thumb message carries the new position in the high word of wParam. Position 100 of
        // this bar becomes a brightness of 2.5.
        SendMessageA(Dialog(), WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 100),
                     reinterpret_cast<LPARAM>(Item(15)));
        // One step left moves this bar from 62 to 61.
        SendMessageA(Dialog(), WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0),
                     reinterpret_cast<LPARAM>(Item(31)));
    });
    Enter();
    DesignSettings* s = Settings();
    EXPECT_EQ(GetSettingU32(s, DS_LIGHT_DIRECTION), 2u);
    // Radio 52 is stored as direction 2 and puts the light at -200 across with no depth.
    EXPECT_FLOAT_EQ(GetSettingF32(s, DS_LIGHT_X), -200.0f);
    EXPECT_FLOAT_EQ(GetSettingF32(s, DS_LIGHT_DEPTH), 0.0f);
    EXPECT_FLOAT_EQ(gLightBrightness, 2.5f);
    // The intensity runs against the bar: position 61 gives (100 - 61) / 100 = 0.39 of 65535.
    EXPECT_NEAR(GetSettingF32(s, DS_LIGHT_INTENSITY), 65535.0f * 0.39f, 0.5f);
}

// Each bar is long enough that its thumb shows where it is: over the range
// of 1 to 100 the bar takes many different looks, not one thumb filling
// the whole track.
TEST_F(PlantsDecks, TheLightingBarsShowTheirPositionOverTheWholeRange) {
    Command(CMD_LIGHTING);
    ASSERT_NE(Dialog(), nullptr);
    for (int id : {15, 31}) {
        HWND bar = Item(id);
        ASSERT_NE(bar, nullptr);
        RECT r;
        GetClientRect(bar, &r);
        // A set keeps equal pixel rows once, so its size is the number of different looks.
        std::set<std::vector<COLORREF>> looks;
        for (int pos = 1; pos <= 100; ++pos) {
            Do([bar, pos] {
                SetScrollPos(bar, SB_CTL, pos, TRUE);
                // Forces the pending paint now; otherwise the pixels read next could still show
                // the previous position.
                UpdateWindow(bar);
            });
            std::vector<COLORREF> row;
            for (int x = 0; x < r.right; ++x) row.push_back(ClientPixel(bar, x, r.bottom / 2));
            looks.insert(row);
        }
        EXPECT_GE(looks.size(), 60u) << "bar " << id;
    }
    ShotOf("lighting_bars");
    Escape();
}

TEST_F(PlantsDecks, ApplyToEntireDeckChangesEverySide) {
    ObjectRecord* deck = Deck();
    Menu(150, 0, 10006);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Checked(50));
    EXPECT_TRUE(Checked(10));
    EXPECT_EQ(Text(20), "36.00\"");
    // The box was checked, so this click takes the handrail off.
    ClickItem(50);
    Fill(20, "42");
    ClickItem(11);
    Enter();
    for (VertexRecord* v = deck->firstVertex; v; v = v->next) {
        EXPECT_EQ(v->sideFlags, SIDE_SKIRT_TRIM);
        // The new height is stored although the handrail itself was just removed.
        EXPECT_FLOAT_EQ(v->railHeight, 42.0f);
    }
    // The selected side alone.
    Menu(150, 0, 10006);
    // No scope radio is clicked this time. The test relies on the dialog opening with "selected
    // side" again, although "entire deck" was used last; otherwise the second side would lose its
    // trim too.
    ClickItem(51);
    Enter();
    EXPECT_EQ(deck->firstVertex->sideFlags, 0u);
    EXPECT_EQ(deck->firstVertex->next->sideFlags, SIDE_SKIRT_TRIM);
}

TEST_F(PlantsDecks, TheDeckElevationMovesEveryVertex) {
    ObjectRecord* deck = Deck();
    Menu(150, 0, 10002);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(5), "24.00\"");
    Type("30");
    Enter();
    EXPECT_FLOAT_EQ(deck->params[0], 30.0f);
    // Vertex heights are in half inches and negative upwards: 30 inches x 2 gives -60.
    for (VertexRecord* v = deck->firstVertex; v; v = v->next)
        EXPECT_FLOAT_EQ(v->position[1], -60.0f);
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_DECK_ELEVATION), 24.0f);
}

TEST_F(PlantsDecks, DeckStepsTakeTheirSizeAndHandrails) {
    ObjectRecord* deck = Deck();
    Menu(150, 0, 10005);  // "Insert Steps"
    // The menu entry adds the steps as a child of the deck, not as an object beside it.
    ObjectRecord* steps = deck->firstChild;
    ASSERT_NE(steps, nullptr);
    // The steps must be on the plan before the double click, which then has to find them and not
    // the deck's side.
    Repaint();
    DoubleClick(ScreenOf(150, 0));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(22), "60.00\"");
    EXPECT_EQ(Text(23), "24.00\"");
    EXPECT_TRUE(Checked(53));
    Fill(22, "4-0");
    ClickItem(54);
    Enter();
    OpeningInfo* info = GetOpeningInfo(steps);
    // 4 feet are 48 inches, stored as 96 half inches.
    EXPECT_FLOAT_EQ(info->width, 96.0f);
    EXPECT_EQ(info->count1, 1);
    // The click on 54 cleared the right handrail, which is held in count2; the left one stays in
    // count1.
    EXPECT_EQ(info->count2, 0);
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_DECK_STEPS_WIDTH), 60.0f);
}

TEST_F(PlantsDecks, MoveByCartesianAndPolarOffsets) {
    ObjectRecord* box = Make(OBJ_FILL, {{0, 0}, {100, 0}, {100, 100}}, 1);
    Command(CMD_SELECT_ALL);
    Command(CMD_MOVE);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(5), "0\"");
    EXPECT_EQ(Text(6), "0\"");
    Type("12");
    Key(VK_TAB);
    Type("6");
    Enter();
    EXPECT_FLOAT_EQ(box->firstVertex->position[0], 24.0f);
    // Offsets are doubled like other positions, and a positive Y offset goes up the plan, towards
    // negative z: 6 becomes -12.
    EXPECT_FLOAT_EQ(box->firstVertex->position[2], -12.0f);
    Command(CMD_MOVE);
    ClickItem(10);
    EXPECT_EQ(Text(7), "Angle");
    EXPECT_EQ(Text(8), "Distance");
    EXPECT_FALSE(Checked(9));
    EXPECT_EQ(Text(5), "0\"");  // the typed texts stay
    Fill(5, "90");
    Fill(6, "10");
    Enter();
    EXPECT_NEAR(box->firstVertex->position[0], 24.0f, 0.001f);
    // An angle of 90 degrees points up the plan: z goes from -12 by 10 x 2 to -32, and x stays
    // within rounding of 24.
    EXPECT_NEAR(box->firstVertex->position[2], -32.0f, 0.001f);
}

TEST_F(PlantsDecks, RotateTurnsByDegreesEvenInAMetricDesign) {
    ObjectRecord* line = Make(OBJ_FILL, {{0, 0}, {100, 0}, {100, 20}}, 1);
    SetSettingU16(Settings(), DS_UNIT_SYSTEM, 4);
    Command(CMD_SELECT_ALL);
    Command(CMD_ROTATE);
    ASSERT_NE(Dialog(), nullptr);
    // The angle shows as a bare number, without the unit that a length would carry in a metric
    // design.
    EXPECT_EQ(Text(3), "0");
    EXPECT_TRUE(Checked(6));
    Type("90");
    Enter();
    // A quarter turn about the middle (50, 10): (0, 0) goes to (40, 60).
    EXPECT_NEAR(line->firstVertex->position[0], 40.0f, 0.01f);
    EXPECT_NEAR(line->firstVertex->position[2], 60.0f, 0.01f);
    Command(CMD_ROTATE);
    ClickItem(7);
    // Minus pi / 2 in radians undoes the first turn. The turned shape spans 40 to 60 across and
    // -40 to 60 down, so its middle is still (50, 10) and the corner returns to (0, 0).
    Fill(3, "-1.5707963");
    Enter();
    EXPECT_NEAR(line->firstVertex->position[0], 0.0f, 0.01f);
    EXPECT_NEAR(line->firstVertex->position[2], 0.0f, 0.01f);
}

}  // namespace
