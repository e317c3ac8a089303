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

TEST_F(PlantsTest, TheGrowthRuleBySteps) {
    ObjectRecord* plant = Make(OBJ_PLANT, {{0, 0}, {10, 0}}, first);
    plant->plantInfo = NewPlantRecord();
    plant->plantInfo->AnnualGrowthRate = 10.0f;
    struct Case {
        float steps;
        int16_t age;
        int16_t maximum;  // in the design's unit
        uint16_t unit;
        float height;
    };
    // At plan scale 36 a point is half an inch; a cap of 10 inches is 20 points.
    const Case cases[] = {
        {0.0f, 0, 1000, UNIT_INCHES, 12.0f},    {4.0f, 0, 1000, UNIT_INCHES, 17.5692f},
        {4.0f, 2, 1000, UNIT_INCHES, 28.2954f}, {4.0f, 2, 10, UNIT_INCHES, 20.0f},
        {2.5f, 0, 1000, UNIT_INCHES, 15.972f},  {2.4f, 0, 1000, UNIT_INCHES, 14.52f},
        {1.0f, 1, 1000, UNIT_INCHES, 19.3261f}, {200.0f, 0, 20, UNIT_INCHES, 40.0f},
        {200.0f, 0, 20, UNIT_FEET, 480.0f},     {4.0f, 0, 0, UNIT_INCHES, 0.0f},
    };
    for (const Case& c : cases) {
        plant->age = c.steps;
        plant->variant = c.age;
        plant->plantInfo->MaximumGrowthHeight = c.maximum;
        Set(s, DS_UNIT_CODE, c.unit);
        float width = -1, height = -1;
        ComputePlantSize(plant, &width, &height, false);
        EXPECT_NEAR(height, c.height, 1e-3) << c.steps << " " << c.age << " " << c.maximum;
        EXPECT_NEAR(width, c.height * 0.85f, 1e-3);
    }
    // A rate that shrinks: 5 percent a step.
    plant->plantInfo->AnnualGrowthRate = -5.0f;
    plant->plantInfo->MaximumGrowthHeight = 1000;
    Set(s, DS_UNIT_CODE, UNIT_INCHES);
    plant->age = 2.0f;
    plant->variant = 0;
    float width = 0, height = 0;
    ComputePlantSize(plant, &width, &height, false);
    EXPECT_NEAR(height, 12.0f * 0.95f * 0.95f, 1e-4);
}

TEST_F(PlantsTest, ARescaleKeepsTheElevationExtent) {
    // A card 10 wide and 60 high standing on the ground.
    ObjectRecord* plant = Make(OBJ_PLANT, {{0, 0}, {10, 0}, {10, 0}, {0, 0}}, first, 1);
    GetVertexAt(plant, 2)->position[1] = GetVertexAt(plant, 3)->position[1] = -60.0f;
    RecomputeObjectBounds(plant);
    plant->plantInfo = NewPlantRecord();
    plant->plantInfo->AnnualGrowthRate = 10.0f;
    plant->plantInfo->MaximumGrowthHeight = 1000;
    const float low = plant->box3D[0], high = plant->box3D[3];
    plant->age = 4.0f;
    float width = 0, height = 0;
    ComputePlantSize(plant, &width, &height, true);
    EXPECT_NEAR(plant->box3D[4] - plant->box3D[1], width, 1e-3);
    EXPECT_EQ(plant->box3D[0], low);
    EXPECT_EQ(plant->box3D[3], high);
    EXPECT_NE(low, high);
    // A card without width is left as it is.
    for (VertexRecord* v = plant->firstVertex; v; v = v->next) v->position[0] = 5.0f;
    RecomputeObjectBounds(plant);
    ComputePlantSize(plant, &width, &height, true);
    EXPECT_EQ(plant->box3D[4] - plant->box3D[1], 0.0f);
}

}  // namespace
