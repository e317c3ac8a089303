// The seeds of the texture readers' fuzzing corpus: BMP textures of every
// depth and header and billboard images with and without a comment. Every
// seed reads; with VDECK_FUZZ_CORPUS set they are also written into that
// folder.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/view3d/texture_files.h"
#include "view3d/view3d_internal.h"

namespace {

using texfiles::Rgb;

TEST(FuzzCorpus, EverySeedReads) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> bmps;
    // Each depth is made twice, once with the core header and once without, giving eight seeds.
    // The width of 7 leaves BMP rows that need padding to four bytes: at 24 bits a row is 21
    // bytes, stored as 24.
    for (uint16_t bits : {1, 4, 8, 24})
        for (bool core : {false, true}) {
            texfiles::BmpPicture pic;
            pic.width = 7;
            pic.height = 3;
            pic.bits = bits;
            pic.core = core;
            pic.palette = {{0, 0, 0}, {255, 255, 255}};
            pic.color = [](int x, int y) { return Rgb{uint8_t(x * 30), uint8_t(y * 60), 9}; };
            // Gives only 0 or 1, so the index stays within the two palette entries and fits even
            // one bit per pixel.
            pic.index = [](int x, int) { return uint32_t(x % 2); };
            // The depth and header go into the name, as in b8core.VTX, so no seed overwrites
            // another in the folder.
            bmps.push_back({'b' + std::to_string(bits) + (core ? "core" : "") + ".VTX",
                            texfiles::MakeBmp(pic)});
        }
    const auto pixel = [](int x, int y) { return Rgb{uint8_t(x), uint8_t(y), uint8_t(x ^ y)}; };
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> billboards = {
        {"tree.VTX", texfiles::MakeBillboard(pixel)},
        {"comment.VTX", texfiles::MakeBillboard(pixel, "P6\n# a comment\n256 256\n255\n")},
    };
    // Null when the variable is unset; the test then only reads the seeds and writes nothing.
    const char* corpus = std::getenv("VDECK_FUZZ_CORPUS");
    if (corpus) std::filesystem::create_directories(corpus);
    for (const auto& [name, bytes] : bmps) {
        TextureImage* image = ReadBmpTextureData(bytes.data(), bytes.size());
        // An expectation rather than an assertion, so one unreadable seed doesn't stop the rest
        // from being checked and written.
        EXPECT_NE(image, nullptr) << name;
        FreeTextureImage(image);
        if (corpus) texfiles::Write(std::string(corpus) + "/" + name, bytes);
    }
    for (const auto& [name, bytes] : billboards) {
        TextureImage* image = ReadPpmTextureData(bytes.data(), bytes.size());
        EXPECT_NE(image, nullptr) << name;
        FreeTextureImage(image);
        if (corpus) texfiles::Write(std::string(corpus) + "/" + name, bytes);
    }
}

}  // namespace
