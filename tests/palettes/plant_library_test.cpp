// The plant library's reading of a plant's description file: names, codes,
// the low bits the file's numbers keep, and the defaults of a missing file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "model_fixture.h"
#include "palettes/palettes.h"
#include "plat/harness.h"

namespace {

// Points gAppDirectory at the test session's own folder, so that a description written there by
// Describe is the one NewPlantInfo reads.
class PlantLibrary : public ModelTest {
protected:
    void SetUp() override {
        session = std::make_unique<harness::Session>();
        // The session has to exist first, because its folder supplies the path.
        std::snprintf(gAppDirectory, sizeof gAppDirectory, "%s", session->Folder().c_str());
        ModelTest::SetUp();
    }
    // Runs in the reverse order of SetUp: the model goes while the folder still stands, and the
    // path is emptied before the session it came from ends.
    void TearDown() override {
        ModelTest::TearDown();
        gAppDirectory[0] = '\0';
        session.reset();
    }
    // The description of plant 500 ("TREES\TREE1").
    void Describe(const std::string& lines) {
        const auto path = std::filesystem::path(session->Folder()) / "TEXTURES/TREES/TREE1.VTI";
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so the file is closed at the end of this statement and
        // complete before NewPlantInfo reads it. A second call in the same test replaces the first
        // description.
        std::ofstream(path) << "[Description]\n" << lines;
    }
    std::unique_ptr<harness::Session> session;
};

TEST_F(PlantLibrary, TheDescriptionFillsTheRecord) {
    Describe("CommonName=Sugar Maple\nBotanicalName=" + std::string(70, 'a') +
             "\nType=3\nWater=2\nMaximumGrowthHeight=240\nZone1=1\nZone10=7\n"
             "AnnualGrowthRate=12\n");
    PlantInfo* info = NewPlantInfo(500);
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->CommonName, "Sugar Maple");
    // The 70 letters written are cut to the first 59.
    EXPECT_EQ(std::string(info->BotanicalName), std::string(59, 'a'));
    EXPECT_EQ(info->Type, 3);
    EXPECT_EQ(info->Water, 2);
    // Propagation is not among the lines written, so it reads 0.
    EXPECT_EQ(info->Propagation, 0);
    EXPECT_EQ(info->MaximumGrowthHeight, 240);
    // The file's keys count zones from 1 and the array from 0: Zone1 lands in Zone[0], Zone10 in
    // Zone[9].
    EXPECT_EQ(info->Zone[0], 1);
    EXPECT_EQ(info->Zone[9], 7);
    EXPECT_EQ(info->AnnualGrowthRate, 12.0f);
    FreePlantInfo(info);
}

TEST_F(PlantLibrary, DoneIsNoNameAndRatesKeepTheirLowSixteenBits) {
    Describe("CommonName=Done\nAnnualGrowthRate=65537\n");
    PlantInfo* info = NewPlantInfo(500);
    EXPECT_STREQ(info->CommonName, "");
    // 65537 is 65536 + 1, and its low sixteen bits are 1.
    EXPECT_EQ(info->AnnualGrowthRate, 1.0f);
    FreePlantInfo(info);
    Describe("AnnualGrowthRate=65531\n");
    info = NewPlantInfo(500);
    // The sixteen bits are read as signed: 65531 - 65536 = -5, a rate that shrinks the plant.
    EXPECT_EQ(info->AnnualGrowthRate, -5.0f);
    FreePlantInfo(info);
}

TEST_F(PlantLibrary, AMissingFileOrABadIdGivesAZeroRecord) {
    // No description is written in this test. Each id still yields a record of its own, which has
    // to be freed like a filled one.
    for (int32_t id : {501, 0, 2000}) {
        PlantInfo* info = NewPlantInfo(id);
        ASSERT_NE(info, nullptr);
        EXPECT_STREQ(info->CommonName, "");
        EXPECT_EQ(info->MaximumGrowthHeight, 0);
        EXPECT_EQ(info->AnnualGrowthRate, 0.0f);
        FreePlantInfo(info);
    }
}

TEST_F(PlantLibrary, ANewPlantTakesItsSizeFromItsDescription) {
    Describe("MaximumGrowthHeight=1000\nAnnualGrowthRate=10\n");
    // The planting age becomes the number of growth steps, here four. The cap of 1000 is far above
    // the result and does not cut it.
    Set(s, DS_PLANTING_AGE, 4.0f);
    ObjectRecord* card = CreatePlantObject(first, true, 500);
    ASSERT_NE(card, nullptr);
    // 12 x 1.1^4 = 17.5692 high, 0.85 of that wide.
    EXPECT_NEAR(card->firstVertex->next->position[0], 17.5692f * 0.85f, 1e-3);
}

}  // namespace
