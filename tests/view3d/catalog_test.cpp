// The texture catalogue: the names of every id's files and the repeat factors
// of a surface from the texture's real size.
#include <string>

#include "scene_fixture.h"
#include "tests/view3d/texture_files.h"
#include "view3d/view3d_internal.h"

namespace {

std::string ImageName(uint32_t id) {
    char name[64] = "untouched";
    GetTextureFileName(id, name, sizeof(name));
    return name;
}

TEST(TextureCatalog, ImageNamesOfTheRanges) {
    const std::pair<uint32_t, const char*> cases[] = {
        {873, "BRICK\\BRICK24.VTX"},
        {1809, "FABRICS\\FABRIC110.VTX"},
        {1740, "FABRICS\\FABRIC41.VTX"},
        {1040, "FABRICS\\FABRIC41.VTX"},
        {1, "SKY\\SKY1.VTX"},
        {1550, "SKY\\SKY1.VTX"},
        {2, "GROUND\\GROUND1.VTX"},
        {1150, "GROUND\\GROUND1.VTX"},
        {4, "WOOD\\WOOD1.VTX"},
        {560, "TREES\\VARKO9.VTX"},
        {300, "SHRUBS\\SHRUB1.VTX"},
        {551, "TREES\\TREE52.VTX"},
        {950, "CONCRETE\\CONCRE1.VTX"},
        {1610, "WALLCVRS\\COVER11.VTX"},
    };
    for (auto [id, name] : cases) EXPECT_EQ(ImageName(id), name) << id;
}

TEST(TextureCatalog, IdsThatNameNoFileGiveAnEmptyName) {
    for (uint32_t id :
         {3u,    5u,    299u,  327u,  399u,  426u,  499u,  566u,  811u,  916u,  956u, 1041u,
          1117u, 1166u, 1210u, 1404u, 1482u, 1518u, 1544u, 1551u, 1611u, 1810u, 1999u})
        EXPECT_EQ(ImageName(id), "") << id;
    // Outside 1 to 1999 the buffer is not touched.
    EXPECT_EQ(ImageName(0), "untouched");
    EXPECT_EQ(ImageName(2000), "untouched");
}

using CatalogPaths = SceneTest;

TEST_F(CatalogPaths, DescriptionAndPreviewPaths) {
    const std::string folder = std::string(gAppDirectory) + "\\TEXTURES\\";
    char path[MAX_PATH];
    GetTextureInfoPath(1, path, sizeof(path));
    EXPECT_EQ(path, folder + "SKY\\SKY1.VTI");
    GetTextureInfoPath(560, path, sizeof(path));
    EXPECT_EQ(path, folder + "TREES\\VARKO9.VTI");
    GetTexturePreviewPath(560, path, sizeof(path));
    EXPECT_EQ(path, folder);  // the plants 552 to 565 have no preview
    GetTexturePreviewPath(873, path, sizeof(path));
    EXPECT_EQ(path, folder + "BRICK\\BRICK24.VPV");
    GetTextureInfoPath(3, path, sizeof(path));
    EXPECT_EQ(path, folder);
}

// A path that does not fit its buffer is none: cut short, it would name
// another file (or another folder).
TEST_F(CatalogPaths, PathsThatDoNotFitAreEmpty) {
    const std::string folder = std::string(gAppDirectory) + "\\TEXTURES\\";
    char path[MAX_PATH];
    const size_t cut = folder.size() + 5;  // "SKY\\S" of "SKY\\SKY1.VTI"
    GetTextureInfoPath(1, path, cut);
    EXPECT_STREQ(path, "");
    GetTexturePreviewPath(873, path, cut);
    EXPECT_STREQ(path, "");
    GetTexturePreviewPath(560, path, folder.size());  // the folder alone, one short
    EXPECT_STREQ(path, "");
    EXPECT_FALSE(GetTextureImagePath(1, path, cut));
    EXPECT_STREQ(path, "");
    ASSERT_TRUE(GetTextureImagePath(1, path, folder.size() + 13));  // exactly "SKY\\SKY1.VTX"
    EXPECT_EQ(path, folder + "SKY\\SKY1.VTX");
}

TEST_F(CatalogPaths, RepeatFactorsFromTheDescribedSize) {
    texfiles::WriteSize(std::string(session->Folder()) + "/TEXTURES/BRICK/BRICK24.VTI", 24, 12);
    Set(s, DS_UNIT_CODE, 1);  // inches
    Set(s, DS_PLAN_SCALE, 72.0f);
    float ru = 0, rv = 0;
    GetTextureRepeat(873, 96, 48, &ru, &rv);
    EXPECT_FLOAT_EQ(ru, 4.0f);
    EXPECT_FLOAT_EQ(rv, -4.0f);
    Set(s, DS_UNIT_CODE, 2);  // feet: the texture is twelve times larger
    GetTextureRepeat(873, 96, 48, &ru, &rv);
    EXPECT_FLOAT_EQ(ru, 4.0f / 12.0f);
    EXPECT_FLOAT_EQ(rv, -4.0f / 12.0f);
    // No description: 100 by 100; a size of 0 leaves the factor at 1.
    Set(s, DS_UNIT_CODE, 1);
    GetTextureRepeat(850, 200, 50, &ru, &rv);
    EXPECT_FLOAT_EQ(ru, 2.0f);
    EXPECT_FLOAT_EQ(rv, -0.5f);
    texfiles::WriteSize(std::string(session->Folder()) + "/TEXTURES/BRICK/BRICK1.VTI", 0, 10);
    GetTextureRepeat(850, 200, 50, &ru, &rv);
    EXPECT_FLOAT_EQ(ru, 1.0f);
    EXPECT_FLOAT_EQ(rv, -5.0f);
    GetTextureRepeat(0, 200, 50, &ru, &rv);
    EXPECT_FLOAT_EQ(ru, 1.0f);
    EXPECT_FLOAT_EQ(rv, 1.0f);
}

}  // namespace
