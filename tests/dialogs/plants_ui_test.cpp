// The plant dialogs: growth projection, planting age and plant details.
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/settings.h"
#include "resources/command_ids.h"
#include "tests/dialogs/dialog_ui.h"
#include "view3d/view3d.h"

namespace {

// Drives the growth projection, planting age and plant details dialogs and checks what they show
// and store. Plant builds a record with a known description, age and mature height; the tests then
// open a dialog by command, double click or context menu. Refused values must bring up a message
// and leave the dialog ready for another try.
class PlantDialogs : public DialogUi {
protected:
    ObjectRecord* Plant(int age, int16_t mature) {
        ObjectRecord* plant = Make(OBJ_PLANT, {{100, 100}, {140, 100}, {140, 140}, {100, 140}}, 1);
        // Zeroed memory gives the fields not filled in here a defined value of 0.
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
        // The age lives in the object's variant, which is where the planting age dialog writes it
        // as well.
        plant->variant = int16_t(age);
        Repaint();
        return plant;
    }
    // The dark pixels along a clear row of a height bar.
    int Inverted(int bar) const {
        HWND item = Item(bar);
        int n = 0;
        // The row from x = 2 to 240 holds 239 pixels, the count a full bar must reach.
        for (int x = 2; x < 241; ++x) n += ClientPixel(item, x, 11) == RGB(0, 0, 0);
        return n;
    }
};

TEST_F(PlantDialogs, TheGrowthProjectionOpensAtTwentyAndTenGivesThirteen) {
    Command(CMD_PLANT_GROWTH);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(6), "20");
    Type("60");
    Enter();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("The maximum age cannot exceed 50 years."), std::string::npos);
    // The value above the limit of 50 must not close the dialog.
    ASSERT_NE(Dialog(), nullptr);
    Fill(6, "10");
    Enter();
    EXPECT_EQ(Dialog(), nullptr);
    // An entry of 10 is converted on the way and arrives as 13.
    EXPECT_EQ(gPlantGrowthSteps, 13);
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_GROWTH_POSITION), 13.0f);
}

TEST_F(PlantDialogs, ThePlantingAgeOpensAtZeroAndAgesTheSelectedPlants) {
    ObjectRecord* plant = Plant(5, 240);
    Command(CMD_SELECT_ALL);
    Command(CMD_PLANTING_AGE);
    EXPECT_EQ(Text(6), "0");
    // The spin bar beyond the visible area still counts.
    Do([this] {
        // The notification names the spin bar in lParam, as the real control would; each one
        // raises the field by a year.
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
    // The selected plant goes from 5 to 3, so the entry sets the age and does not add to it.
    EXPECT_EQ(plant->variant, 3);
}

TEST_F(PlantDialogs, PlantDetailsShowTheDescriptionAndTheHeights) {
    ObjectRecord* plant = Plant(0, 600);
    DoubleClick(ScreenOf(120, 100));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(9), "Red Maple");
    EXPECT_EQ(Text(10), "Acer rubrum");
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
    Menu(120, 100, 10000);
    EXPECT_EQ(Text(41), "1 Year Old");
    // Half the mature height darkens half the bar, with 2 pixels of leeway for rounding.
    EXPECT_NEAR(Inverted(36), 120, 2);
    Escape();
}

}  // namespace
