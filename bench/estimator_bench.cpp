// The estimator's reading of its hand-off file: DoReadObjects of a file of
// 1,000, 10,000 and 100,000 plants of distinct names (each one a new entry,
// looked for among those before it), and of 100,000 plants of 1,000 names
// (each merged into an entry before it). Beside it, a linear reference: the
// same bytes read with one fread and each record decoded into a new entry
// appended through a tail pointer, with no merging, so that the figures can
// be read as ratios to it and their growth with the count compared.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "estimator/estimator.h"
#include "plat/harness.h"
#include "shared/estimator_entry.h"
#include "shared/stream.h"
#include "tests/estimator/handoff.h"

namespace {

std::unique_ptr<harness::Session> gSession;

harness::Session& Session() {
    if (!gSession) gSession = std::make_unique<harness::Session>();
    return *gSession;
}

// The hand-off file of `plants` plants named after i % names, written once.
const std::string& HandoffFile(int plants, int names) {
    static std::vector<std::pair<std::pair<int, int>, std::string>> written;
    for (const auto& [key, path] : written)
        if (key == std::pair{plants, names}) return path;
    Handoff h;
    char label[64];
    for (int i = 0; i < plants; ++i) {
        std::snprintf(label, sizeof label, "Plant %d", i % names);
        h.Plant(label, 2);
    }
    h.End();
    std::string path =
        Session().Folder() + "/P" + std::to_string(plants) + "_" + std::to_string(names) + ".TMP";
    if (!h.Write(path)) std::fprintf(stderr, "writing %s failed\n", path.c_str());
    written.emplace_back(std::pair{plants, names}, path);
    return written.back().second;
}

void Read(benchmark::State& state, int plants, int names) {
    const std::string& path = HandoffFile(plants, names);
    gFrameWindow = reinterpret_cast<HWND>(1);  // only asked whether there is one
    size_t listed = 0;
    for (auto _ : state) {
        if (!OpenStreamFileForRead(path.c_str()) || !DoReadHeader()) {
            state.SkipWithError("the file cannot be read");
            break;
        }
        DeleteEstimatorList();
        DoReadObjects();
        CloseStreamFile();
        listed = 0;
        for (const EstimatorEntry* e = gEstimatorList; e; e = e->next) ++listed;
        DeleteEstimatorList();
    }
    gFrameWindow = nullptr;
    state.counters["plants"] = double(plants);
    state.counters["entries"] = double(listed);
}

void BM_ReadDistinctPlants(benchmark::State& state) {
    Read(state, int(state.range(0)), int(state.range(0)));
}
void BM_ReadRepeatedPlants(benchmark::State& state) {
    Read(state, int(state.range(0)), 1000);
}

uint32_t BigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// One fread, and each record's fields decoded into a new entry appended at
// the tail: the work of the read without the lookups.
void BM_ReadReference(benchmark::State& state) {
    const int plants = int(state.range(0));
    const std::string& path = HandoffFile(plants, plants);
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) {
            state.SkipWithError("the file cannot be read");
            break;
        }
        std::fseek(f, 0, SEEK_END);
        bytes.resize(size_t(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        EstimatorEntry *head = nullptr, *tail = nullptr;
        for (size_t at = 6; at + 2 + ESTIMATOR_ENTRY_BYTES <= got;
             at += 2 + ESTIMATOR_ENTRY_BYTES) {
            auto* e = static_cast<EstimatorEntry*>(calloc(1, sizeof(EstimatorEntry)));
            const uint8_t* body = bytes.data() + at + 2;
            e->kind = int32_t(BigEndian(body));
            e->value = int32_t(BigEndian(body + 4));
            e->l2 = int32_t(BigEndian(body + 40));
            std::memcpy(e->label, body + 44, sizeof e->label);
            e->label[sizeof e->label - 1] = 0;
            e->quantity = 1;
            e->previous = tail;
            (tail ? tail->next : head) = e;
            tail = e;
        }
        for (EstimatorEntry* e = head; e;) {
            EstimatorEntry* next = e->next;
            free(e);
            e = next;
        }
        benchmark::DoNotOptimize(head);
    }
    state.counters["plants"] = double(plants);
}

BENCHMARK(BM_ReadDistinctPlants)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRepeatedPlants)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadReference)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gSession.reset();  // the session's folder goes with it
    return 0;
}
