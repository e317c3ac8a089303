// Reading and writing design files: DesignFileWrite of the mixed design of
// the redraw benchmark at 500, 5,000 and 50,000 top-level objects, and
// DesignFileRead of the files it wrote (every object read is finished by
// kind: its parts rebuilt, its faces built), each into a window that holds
// the design already. Beside each, a reference run:
// the same bytes written with one fwrite, and read with one fread and
// summed as big-endian words, so that the figures can be read as ratios to
// plain file traffic on the same machine in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_world.h"
#include "files/files.h"
#include "model/model.h"
#include "shell/shell.h"

namespace {

std::string DesignPath(int objects) {
    return std::string(gAppDirectory) + "/mixed" + std::to_string(objects) + ".VQR";
}

// The design of `objects` written to its file, once.
const std::string& DesignFile(int objects) {
    static std::vector<std::pair<int, std::string>> written;
    for (const auto& [n, path] : written)
        if (n == objects) return path;
    bench::MixedDesign(objects);
    std::string path = DesignPath(objects);
    if (!DesignFileWrite(path.c_str())) std::fprintf(stderr, "writing %s failed\n", path.c_str());
    written.emplace_back(objects, path);
    return written.back().second;
}

std::vector<uint8_t> Bytes(const std::string& path) {
    std::vector<uint8_t> out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        out.resize(size_t(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        if (std::fread(out.data(), 1, out.size(), f) != out.size()) out.clear();
        std::fclose(f);
    }
    return out;
}

void SetUpFolder() {
    if (!gAppDirectory[0]) {
        bench::PlanWindow();  // the session and its program folder
        char here[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, here);
        std::snprintf(gAppDirectory, sizeof gAppDirectory, "%s", here);
    }
}

void Counters(benchmark::State& state, int objects, size_t bytes) {
    state.counters["objects"] = double(objects);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void BM_DesignFileWrite(benchmark::State& state) {
    SetUpFolder();
    const int objects = int(state.range(0));
    bench::MixedDesign(objects);
    const std::string path = std::string(gAppDirectory) + "/write.VQR";
    bool ok = true;
    for (auto _ : state) ok = DesignFileWrite(path.c_str()) && ok;
    if (!ok) state.SkipWithError("DesignFileWrite failed");
    Counters(state, objects, Bytes(path).size());
}

void BM_DesignFileWriteReference(benchmark::State& state) {
    SetUpFolder();
    const int objects = int(state.range(0));
    const std::vector<uint8_t> bytes = Bytes(DesignFile(objects));
    const std::string path = std::string(gAppDirectory) + "/plain.VQR";
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) break;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    Counters(state, objects, bytes.size());
}

void BM_DesignFileRead(benchmark::State& state) {
    SetUpFolder();
    const int objects = int(state.range(0));
    const std::string& path = DesignFile(objects);
    DocumentRecord* doc = NewDocumentRecord();
    gCurrentDocument = doc;
    // Every timed read replaces the design read before it in the same
    // window, as opening a design in a window that holds one does: two reads
    // first, so that the window has read a design over another before (its
    // memory then is the old design's), and a single read at 50,000 objects
    // is timed as the many at 500 and 5,000 are.
    bool ok = DesignFileRead(path.c_str());
    ok = DesignFileRead(path.c_str()) && ok;
    for (auto _ : state) ok = DesignFileRead(path.c_str()) && ok;
    if (!ok) state.SkipWithError("DesignFileRead failed");
    Counters(state, objects, Bytes(path).size());
    FreeDocumentRecord(doc);
    gCurrentDocument = nullptr;
}

void BM_DesignFileReadReference(benchmark::State& state) {
    SetUpFolder();
    const int objects = int(state.range(0));
    const std::string& path = DesignFile(objects);
    size_t size = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> bytes = Bytes(path);
        uint32_t sum = 0;
        for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
            sum += uint32_t(bytes[i]) << 24 | uint32_t(bytes[i + 1]) << 16 |
                   uint32_t(bytes[i + 2]) << 8 | bytes[i + 3];
        benchmark::DoNotOptimize(sum);
        size = bytes.size();
    }
    Counters(state, objects, size);
}

BENCHMARK(BM_DesignFileWrite)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignFileWriteReference)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignFileRead)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignFileReadReference)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
