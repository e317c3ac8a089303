// The seeds of the design reader's fuzzing corpus: a file of every version
// and a design written by the writer. Every seed reads; with
// VDECK_FUZZ_CORPUS set they are also written into that folder.
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "files_fixture.h"
#include "fixtures.h"

namespace {

class FuzzCorpus : public FilesTest {};

TEST_F(FuzzCorpus, EverySeedReads) {
    ObjectRecord* wall = Make(OBJ_WALL, {{0, 0}, {300, 0}, {300, 200}}, Floor(0));
    wall->params[0] = 96.0f;
    Host(wall, OBJ_DOOR, 0, 1);
    Host(wall, OBJ_WINDOW, 1, 2);
    ObjectRecord* deck = Make(OBJ_DECK, {{0, 300}, {200, 300}, {200, 400}}, Floor(1), 1);
    Host(deck, OBJ_DECK_STEPS, 0, 1);
    ASSERT_NE(CreateDimensionObject(0, 0, 300, 0, 150, 40, Floor(0)), nullptr);
    gCurrentGroup = nullptr;
    HWND edit = CreateTextEdit(WS_CHILD | ES_MULTILINE, 0, 0, 80, 20, gPlanWindow);
    SetWindowTextA(edit, "North");
    RECT r = {0, 0, 80, 20};
    CreateTextObject(&r, edit, Floor(0));
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds = {
        {"written.VQR", Saved()},
        {"v10000.VQR", Version10000File().v},
        {"v10300.VQR", Version10300File().v},
        {"v10350.VQR", Version10350File().v},
        {"v10351deck.VQR", Version10351DeckFile().v},
        {"mixed.VQR", MixedFile().v},
    };
    const char* corpus = std::getenv("VDECK_FUZZ_CORPUS");
    if (corpus) std::filesystem::create_directories(corpus);
    for (const auto& [name, bytes] : seeds) {
        WriteBytes(Path("seed.VQR"), bytes);
        EXPECT_TRUE(DesignFileRead(Path("seed.VQR").c_str())) << name;
        if (corpus) WriteBytes(std::string(corpus) + "/" + name, bytes);
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    // Numbers no design holds, in an object and in the settings, and numbers
    // far beyond any lot: they open damaged or open whole (a setting takes
    // its default).
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct NumberSeed {
        const char* name;
        Bytes bytes;
        bool reads, cut;
    };
    const NumberSeed numberSeeds[] = {
        {"inf.VQR", FarCornerFile(inf), true, true},
        {"nan.VQR", FarCornerFile(nan), true, true},
        {"huge.VQR", FarCornerFile(1e30f), true, false},
        {"gradient.VQR",
         FarCornerFile(300.0f, [&](DesignSettings* s) { Set(s, DS_LIGHT_INTENSITY, nan); }), true,
         false},
        {"camera.VQR", FarCornerFile(300.0f, [&](DesignSettings* s) { Set(s, DS_WALK_X, inf); }),
         true, false},
    };
    for (const NumberSeed& seed : numberSeeds) {
        WriteBytes(Path("seed.VQR"), seed.bytes.v);
        EXPECT_EQ(DesignFileRead(Path("seed.VQR").c_str()), seed.reads) << seed.name;
        EXPECT_EQ(DesignReadWasCut(), seed.cut) << seed.name;
        if (corpus) WriteBytes(std::string(corpus) + "/" + seed.name, seed.bytes.v);
    }
}

}  // namespace
