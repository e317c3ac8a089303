// The layer's regions (pixman's) on the work they do: the union of the
// rectangles a plan redraw of 5,000 objects changes (each line's box,
// without the background), made in one sweep as the screen makes it when it
// hands the changed parts on, and one rectangle at a time (the first 4,000)
// as every mark once made it; and a window's visible region, its rectangle
// less twenty windows over it, cut to a paint region.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench_world.h"
#include "core/region.h"
#include "model/model.h"
#include "planview/planview.h"

namespace {

// The box each recorded segment's LineTo marks.
const std::vector<RECT>& ChangedRects() {
    static const std::vector<RECT> rects = [] {
        DocumentRecord* doc = bench::MixedDesign(5000);
        RECT r = bench::PlanRect();
        const std::vector<bench::Segment> segments = bench::RecordSegments(
            [&] { DrawDesign(bench::PlanDC(), doc->firstLayer, &r, DRAW_ALL, nullptr); });
        std::vector<RECT> out;
        for (const bench::Segment& s : segments) {
            out.push_back(RECT{std::min(s.x0, s.x1), std::min(s.y0, s.y1), std::max(s.x0, s.x1) + 1,
                               std::max(s.y0, s.y1) + 1});
        }
        return out;
    }();
    return rects;
}

// Twenty windows over a 1024 by 768 one, and a paint region of two parts.
std::vector<RECT> Windows() {
    std::vector<RECT> out;
    for (int i = 0; i < 20; ++i) {
        const int x = (i * 149) % 900, y = (i * 97) % 650;
        out.push_back(RECT{x, y, x + 120 + (i * 13) % 200, y + 80 + (i * 29) % 150});
    }
    return out;
}

void BM_ChangedRectsOneSweep(benchmark::State& state) {
    const std::vector<RECT>& rects = ChangedRects();
    for (auto _ : state) {
        plat::Region r = plat::Region::FromRects(rects);
        benchmark::DoNotOptimize(r);
    }
    state.counters["rects"] = double(rects.size());
}

void BM_ChangedRectsOneByOne(benchmark::State& state) {
    const std::vector<RECT>& all = ChangedRects();
    const std::vector<RECT> rects(all.begin(), all.begin() + std::min<size_t>(all.size(), 4000));
    for (auto _ : state) {
        plat::Region r;
        for (const RECT& q : rects) r = r.Union(plat::Region(q));
        benchmark::DoNotOptimize(r);
    }
    state.counters["rects"] = double(rects.size());
}

void BM_VisibleRegion(benchmark::State& state) {
    const std::vector<RECT> windows = Windows();
    const plat::Region paint =
        plat::Region(100, 100, 700, 400).Union(plat::Region(300, 350, 1000, 700));
    for (auto _ : state) {
        plat::Region vis(0, 0, 1024, 768);
        for (const RECT& w : windows) vis = vis.Subtract(plat::Region(w));
        vis = vis.Intersect(paint);
        benchmark::DoNotOptimize(vis);
    }
}

BENCHMARK(BM_ChangedRectsOneSweep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangedRectsOneByOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisibleRegion)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
