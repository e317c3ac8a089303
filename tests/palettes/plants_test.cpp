// The plant library behind plant objects: the description a new plant card
// takes and the growth rule that sizes it.
#include "model_fixture.h"
#include "palettes/palettes.h"

namespace {

using PlantsTest = ModelTest;

TEST_F(PlantsTest, PlantCardStandsOnItsFloor) {
    ObjectRecord* card = CreatePlantObject(second, true, 12);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->kind, OBJ_PLANT);
    EXPECT_EQ(card->age, 18.0f);
    EXPECT_EQ(card->variant, 0);
    ASSERT_NE(card->plantInfo, nullptr);
    // Without a description file the cap is 0, and so is the card's width.
    EXPECT_EQ(card->firstVertex->next->position[0], 0.0f);
    EXPECT_EQ(card->firstVertex->position[1], -192.0f);
    EXPECT_EQ(card->firstVertex->frontTextureId, 12u);
    EXPECT_EQ(card->vertexCount, 4u);
}

TEST_F(PlantsTest, PlantAgeResizesByTheGrowthRule) {
    ObjectRecord* plant = Make(OBJ_PLANT, {{0, 0}, {200, 0}, {200, 200}, {0, 200}}, first, 1);
    plant->plantInfo = NewPlantRecord();
    plant->plantInfo->AnnualGrowthRate = 10.0f;
    plant->plantInfo->MaximumGrowthHeight = 100;
    plant->age = 4.0f;
    DoObjectCommandOnLayers(first, false, OP_PLANT_SIZE, 0);
    EXPECT_NEAR(plant->box3D[4] - plant->box3D[1], 0.85f * 17.5692f, 1e-3);
    EXPECT_FALSE(IsObjectSelected(plant));  // deselected after the rescale
    DoObjectCommandOnLayers(first, false, OP_PLANT_AGE, 2);
    EXPECT_EQ(plant->variant, 2);
    EXPECT_NEAR(plant->box3D[4] - plant->box3D[1], 0.85f * 28.2954f, 1e-3);
    plant->age = -10.0f;
    DoObjectCommandOnLayers(first, false, OP_PLANT_GROWTH, 0);
    EXPECT_EQ(plant->age, 1.0f);
}

}  // namespace
