// The texture readers: BMP files of every depth and header the catalogue's
// surfaces use, billboard images with their text header, the billboard and
// shadow pixel passes, and the files that must load no texture.
#include <cstring>
#include <vector>

#include "scene_fixture.h"
#include "tests/view3d/texture_files.h"
#include "view3d/view3d_internal.h"

namespace {

using texfiles::BmpPicture;
using texfiles::Rgb;

TextureImage* Read(const std::vector<uint8_t>& bytes) {
    return ReadBmpTextureData(bytes.data(), bytes.size());
}

// The pixel at (x, row) of an image whose rows run from the bottom up.
Rgb At(const TextureImage* image, int x, int row) {
    const uint8_t* p = image->pixels + (size_t(row) * size_t(image->width) + size_t(x)) * 3;
    return {p[0], p[1], p[2]};
}

bool Same(Rgb a, Rgb b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// A picture whose top row is red and whose other rows are a blue gradient.
Rgb Picture(int x, int y) {
    return y == 0 ? Rgb{255, 0, 0} : Rgb{0, uint8_t(x * 10), uint8_t(200 + y)};
}

TEST(BmpTexture, EveryDepthAndHeaderComesOutRedFirstFromTheBottomRow) {
    const std::vector<Rgb> palette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (uint16_t bits : {1, 4, 8, 24}) {
        for (bool core : {false, true}) {
            for (bool topDown : {false, true}) {
                if (core && topDown) continue;  // core headers have no sign
                BmpPicture pic;
                pic.width = 5;  // rows padded to four bytes
                pic.height = 3;
                pic.bits = bits;
                pic.core = core;
                pic.topDown = topDown;
                pic.color = Picture;
                pic.palette.assign(palette.begin(), palette.begin() + (bits == 1 ? 2 : 4));
                pic.index = [bits](int x, int y) {
                    return uint32_t(y == 0 ? 1 : bits == 1 ? x % 2 : 2 + x % 2);
                };
                TextureImage* image = Read(texfiles::MakeBmp(pic));
                ASSERT_NE(image, nullptr) << bits << " core " << core << " top-down " << topDown;
                EXPECT_EQ(image->width, 5);
                EXPECT_EQ(image->height, 3);
                // The picture's top row is the last row out.
                for (int x = 0; x < 5; ++x) {
                    const Rgb top = At(image, x, 2);
                    const Rgb bottom = At(image, x, 0);
                    if (bits == 24) {
                        EXPECT_TRUE(Same(top, Picture(x, 0)));
                        EXPECT_TRUE(Same(bottom, Picture(x, 2)));
                    } else {
                        EXPECT_TRUE(Same(top, palette[1]));
                        EXPECT_TRUE(Same(bottom, palette[pic.index(x, 2)])) << bits << " " << x;
                    }
                }
                FreeTextureImage(image);
            }
        }
    }
}

TEST(BmpTexture, FilesThatAreNotWholeReadablePicturesLoadNothing) {
    BmpPicture pic;
    pic.width = 8;
    pic.height = 8;
    const std::vector<uint8_t> good = texfiles::MakeBmp(pic);
    TextureImage* whole = Read(good);
    ASSERT_NE(whole, nullptr);
    FreeTextureImage(whole);
    auto patched = [&](size_t at, uint32_t value, int bytes = 4) {
        std::vector<uint8_t> b = good;
        for (int i = 0; i < bytes; ++i) b[at + size_t(i)] = uint8_t(value >> (8 * i));
        return b;
    };
    std::vector<std::vector<uint8_t>> bad = {
        std::vector<uint8_t>(good.begin(), good.end() - 1),  // truncated bits
        std::vector<uint8_t>(good.begin(), good.begin() + 30),
        {},
        patched(0, 'X', 1),  // not "BM"
        patched(14, 64000),  // a header size no reader knows
        patched(14, 20),
        patched(18, 100000),        // huge width
        patched(18, uint32_t(-8)),  // negative width
        patched(22, 0),             // no rows
        patched(22, 0x7FFFFFFF),    // huge height
        patched(22, 0x80000000),
        patched(28, 32, 2),       // 32 bits a pixel
        patched(30, 1),           // compressed
        patched(46, 300),         // a palette count past 256
        patched(10, 0xFFFFFF00),  // bits far past the end
    };
    for (size_t i = 0; i < bad.size(); ++i) EXPECT_EQ(Read(bad[i]), nullptr) << i;
    // An 8-bit picture naming more colours than its bits can index.
    BmpPicture eight = pic;
    eight.bits = 4;
    eight.palette.assign(16, Rgb{1, 2, 3});
    std::vector<uint8_t> b = texfiles::MakeBmp(eight);
    b[46] = 17;
    EXPECT_EQ(Read(b), nullptr);
    EXPECT_EQ(ReadBmpTextureData(nullptr, 100), nullptr);
}

TEST(BmpTexture, IndicesPastTheColourTableAreBlack) {
    BmpPicture pic;
    pic.width = 2;
    pic.height = 1;
    pic.bits = 8;
    pic.palette = {{9, 9, 9}};
    pic.index = [](int x, int) { return uint32_t(x == 0 ? 0 : 200); };
    TextureImage* image = Read(texfiles::MakeBmp(pic));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(Same(At(image, 0, 0), Rgb{9, 9, 9}));
    EXPECT_TRUE(Same(At(image, 1, 0), Rgb{0, 0, 0}));
    FreeTextureImage(image);
}

std::vector<uint8_t> Billboard(const std::string& header) {
    return texfiles::MakeBillboard(
        [](int x, int y) {
            if (x == 0 && y == 0) return Rgb{13, 10, 26};  // bytes that text reading would alter
            if (x == 1 && y == 0) return Rgb{0, 0, 1};
            if (x == 2 && y == 0) return Rgb{0, 0, 0};
            return Rgb{uint8_t(x), uint8_t(y), 77};
        },
        header);
}

TEST(BillboardImage, TheHeaderIsReadWithOrWithoutACommentLine) {
    for (const std::string header :
         {"P6\n256 256\n255\n", "P6\n# made by hand\n256 256\n255\n", "P6 256\n256 255\n"}) {
        const auto bytes = Billboard(header);
        TextureImage* image = ReadPpmTextureData(bytes.data(), bytes.size());
        ASSERT_NE(image, nullptr) << header;
        const uint8_t* p = image->pixels;
        EXPECT_EQ(p[0], 13);
        EXPECT_EQ(p[1], 10);
        EXPECT_EQ(p[2], 26);
        EXPECT_EQ(p[(255 * 256 + 255) * 3], 255);  // the last pixel, the bottom right
        FreeTextureImage(image);
    }
}

TEST(BillboardImage, OnlyA256By256ImageIsRead) {
    for (const std::string header : {"P6\n128 128\n255\n", "P6\n256 255\n255\n", "P6\n",
                                     "P6\n# one\n# two\n256 256\n255\n", ""}) {
        const auto bytes = Billboard(header);
        EXPECT_EQ(ReadPpmTextureData(bytes.data(), bytes.size()), nullptr) << header;
    }
}

TEST(BillboardImage, AShortFileLeavesTheRestZero) {
    auto bytes = Billboard("P6\n256 256\n255\n");
    bytes.resize(bytes.size() / 2);
    TextureImage* image = ReadPpmTextureData(bytes.data(), bytes.size());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels[BILLBOARD_RGB_BYTES - 1], 0);
    EXPECT_EQ(image->pixels[2], 26);
    FreeTextureImage(image);
}

TEST(BillboardImage, BlackIsTransparentAndTheShadowIsBlackWhereThePictureIs) {
    const auto bytes = Billboard("P6\n256 256\n255\n");
    TextureImage* image = ReadPpmTextureData(bytes.data(), bytes.size());
    ASSERT_NE(image, nullptr);
    uint8_t* rgba = MakeAlphaImage(image->pixels, 1.0f);
    ASSERT_NE(rgba, nullptr);
    SetBlackAlpha(rgba, 0.0f);
    EXPECT_EQ(rgba[1 * 4 + 3], 255);  // (0, 0, 1): opaque
    EXPECT_EQ(rgba[2 * 4 + 3], 0);    // (0, 0, 0): transparent
    EXPECT_EQ(rgba[0], 13);
    std::free(rgba);
    // The shadow: the design's alpha (0.25 gives 63), black where not transparent.
    uint8_t* shadow = MakeAlphaImage(image->pixels, 0.25f);
    SetBlackAlpha(shadow, 0.0f);
    PaintShadowImage(shadow, RGB16_BLACK);
    EXPECT_EQ(shadow[1 * 4 + 3], 63);
    EXPECT_EQ(shadow[2 * 4 + 3], 0);
    EXPECT_EQ(shadow[4 * 4 + 0], 0);
    EXPECT_EQ(shadow[4 * 4 + 2], 0);
    std::free(shadow);
    // An alpha beyond 0 to 1 (or none) stays within a byte.
    for (float alpha : {7.0f, -1.0f, std::nanf("")}) {
        uint8_t* out = MakeAlphaImage(image->pixels, alpha);
        EXPECT_EQ(out[3], alpha > 1 ? 255 : 0);
        std::free(out);
    }
    FreeTextureImage(image);
}

using TextureFiles = SceneTest;

TEST_F(TextureFiles, ReadersOpenThePathsTheCatalogueNames) {
    texfiles::Write(std::string(session->Folder()) + "/TEXTURES/BRICK/BRICK1.VTX",
                    texfiles::MakeBmp(BmpPicture{}));
    texfiles::Write(std::string(session->Folder()) + "/TEXTURES/TREES/TREE1.VTX",
                    Billboard("P6\n256 256\n255\n"));
    char path[MAX_PATH];
    ASSERT_TRUE(GetTextureImagePath(850, path, sizeof(path)));
    TextureImage* brick = ReadBmpTexture(path);
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brick->width, 4);
    FreeTextureImage(brick);
    ASSERT_TRUE(GetTextureImagePath(500, path, sizeof(path)));
    TextureImage* tree = ReadPpmTexture(path);
    ASSERT_NE(tree, nullptr);
    FreeTextureImage(tree);
    EXPECT_FALSE(GetTextureImagePath(3, path, sizeof(path)));
    EXPECT_FALSE(GetTextureImagePath(0, path, sizeof(path)));
    EXPECT_FALSE(GetTextureImagePath(2000, path, sizeof(path)));
    EXPECT_EQ(ReadBmpTexture("/nowhere/none.vtx"), nullptr);
    EXPECT_EQ(ReadPpmTexture("/nowhere/none.vtx"), nullptr);
}

}  // namespace
