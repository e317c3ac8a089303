// The time from a mouse move to the whole drag step on the screen: the
// design program under Xvfb with the plan speed benchmark's design of 5,000
// objects and a selected wall dragged a few pixels up and down with XTest
// (tests/support/x11_drag_scene.h). Each iteration is one step, timed from
// the move until a read of the screen around the wall shows the step whole.
// The reference is one such read of the screen, the watcher's own cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "x11_drag_scene.h"

namespace {

x11test::DragScene* Scene() {
    static std::unique_ptr<x11test::DragScene> scene = [] {
        auto s = std::make_unique<x11test::DragScene>();
        std::string failed = s->Start();
        if (!failed.empty()) {
            std::fprintf(stderr, "%s\n", failed.c_str());
            s.reset();
        }
        return s;
    }();
    return scene.get();
}

void BM_MoveToWholeStepOnScreen(benchmark::State& state) {
    x11test::DragScene* scene = Scene();
    if (!scene) {
        state.SkipWithError("no drag scene");
        return;
    }
    bool lower = true;
    std::vector<double> ms;
    for (auto _ : state) {
        scene->Move(lower);
        const auto moved = std::chrono::steady_clock::now();
        while (scene->Read() != scene->At(lower) &&
               std::chrono::steady_clock::now() - moved < std::chrono::seconds(1)) {
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - moved).count();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000.0);
        lower = !lower;
        // The program rests before the next move, as between a hand's steps.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) state.counters["median_ms"] = ms[ms.size() / 2];
}

void BM_ScreenReadReference(benchmark::State& state) {
    x11test::DragScene* scene = Scene();
    if (!scene) {
        state.SkipWithError("no drag scene");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(scene->Read());
}

}  // namespace

BENCHMARK(BM_MoveToWholeStepOnScreen)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenReadReference)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
