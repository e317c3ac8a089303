// The seeds of the hand-off reader's fuzz target: files the design program
// writes, and the edge cases of the reader. Each reads; with
// VDECK_FUZZ_CORPUS set they are also written into that folder.
#include <gtest/gtest.h>
#include "plat/harness.h"

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "estimator/estimator.h"
#include "shared/estimator_entry.h"
#include "tests/estimator/handoff.h"

namespace {

TEST(FuzzCorpus, EverySeedReads) {
    harness::Session s;
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "SeedFrame";
    RegisterClassA(&wc);
    gFrameWindow = CreateWindowExA(0, "SeedFrame", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                   nullptr, nullptr, nullptr);
    // No library: the entry points of one an earlier test loaded are gone
    // with its session.
    gAppDirectory[0] = 0;
    LoadEstimatorDLL();
    Handoff plants(10300);
    plants.Plant("Oak", 1).Plant("Oak", 1).Plant("oak", 1).Plant("Oak", 0).Short(77).End();
    Handoff cut = Handoff::Example();
    cut.bytes.resize(cut.bytes.size() - 40);
    const std::vector<std::pair<std::string, Handoff>> seeds = {
        {"example", Handoff::Example()},
        {"empty", Handoff().End()},
        {"plants", plants},
        {"cut", cut},
        {"label64", Handoff(10350).Plant(std::string(64, 'L'), 2).End()},
    };
    const char* corpus = std::getenv("VDECK_FUZZ_CORPUS");
    if (corpus) std::filesystem::create_directories(corpus);
    for (const auto& [name, h] : seeds) {
        std::string path = s.Folder() + "/seed.TMP";
        ASSERT_TRUE(h.Write(path));
        EXPECT_TRUE(KeyFileRead(path.c_str())) << name;
        if (corpus) h.Write(std::string(corpus) + "/" + name);
    }
    DeleteEstimatorList();
    gFrameWindow = nullptr;
}

}  // namespace
