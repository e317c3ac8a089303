// The plan's speed: the full redraw of the mixed design (the background and
// every object, the whole lot in view) at 500, 5,000 and 50,000 top-level
// objects, and one step of a Pointer drag of a selected wall over the 5,000
// object design (the feedback erased at the old place and drawn at the new
// one). Each has a reference run beside it: the same segments, recorded
// once, written by a minimal Bresenham loop into a 32-bit buffer, so that
// every figure can be read as a ratio to what plain pixel writing costs on
// the same machine in the same run.
#include <benchmark/benchmark.h>

#include "bench_world.h"
#include "model/model.h"
#include "plan_scene.h"
#include "planview/planview.h"
#include "shared/rounding.h"
#include "tools/tools.h"

namespace {

constexpr COLORREF kBackground = RGB(0, 0x68, 0xA0);

void Redraw(DocumentRecord* doc, HBRUSH background) {
    HDC dc = bench::PlanDC();
    RECT r = bench::PlanRect();
    FillRect(dc, &r, background);
    DrawDesign(dc, doc->firstLayer, &r, DRAW_ALL, nullptr);
}

void PerObject(benchmark::State& state, int objects) {
    state.counters["objects"] = double(objects);
    state.counters["per_object"] =
        benchmark::Counter(double(objects), benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}

void BM_FullRedraw(benchmark::State& state) {
    const int objects = int(state.range(0));
    DocumentRecord* doc = bench::MixedDesign(objects);
    HBRUSH background = CreateSolidBrush(kBackground);
    for (auto _ : state) Redraw(doc, background);
    PerObject(state, objects);
    DeleteObject(background);
}

void BM_FullRedrawReference(benchmark::State& state) {
    const int objects = int(state.range(0));
    DocumentRecord* doc = bench::MixedDesign(objects);
    HBRUSH background = CreateSolidBrush(kBackground);
    const std::vector<bench::Segment> segments =
        bench::RecordSegments([&] { Redraw(doc, background); });
    DeleteObject(background);
    bench::Reference ref;
    for (auto _ : state) {
        ref.Clear(0x0068A0);
        ref.Draw(segments, 0xFFFFFF, false);
        benchmark::DoNotOptimize(ref.Pixels());
        benchmark::ClobberMemory();
    }
    state.counters["segments"] = double(segments.size());
    PerObject(state, objects);
}

// The same segments drawn through the layer one MoveToEx and LineTo each, in
// the redraw's first pen: what the layer's line drawing costs without the
// plan's own work.
void BM_FullRedrawSegments(benchmark::State& state) {
    const int objects = int(state.range(0));
    DocumentRecord* doc = bench::MixedDesign(objects);
    HBRUSH background = CreateSolidBrush(kBackground);
    const std::vector<bench::Segment> segments =
        bench::RecordSegments([&] { Redraw(doc, background); });
    HDC dc = bench::PlanDC();
    RECT r = bench::PlanRect();
    // Device and logical pixels differ by the window origin only.
    const POINT org{-bench::kWidth / 2, -bench::kHeight / 2};
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(dc, pen);
    for (auto _ : state) {
        FillRect(dc, &r, background);
        for (const bench::Segment& s : segments) {
            MoveToEx(dc, s.x0 + org.x, s.y0 + org.y, nullptr);
            LineTo(dc, s.x1 + org.x, s.y1 + org.y);
        }
    }
    SelectObject(dc, old);
    DeleteObject(pen);
    DeleteObject(background);
    state.counters["segments"] = double(segments.size());
    PerObject(state, objects);
}

// A Pointer drag of the design's first wall, pressed on its first segment
// and moved back and forth by a few pixels: each step is one mouse move.
class WallDrag {
public:
    explicit WallDrag(DocumentRecord* doc) {
        wall_ = doc->firstLayer->firstObject;
        scene::SelectWhole(wall_);
        const VertexRecord* a = wall_->firstVertex;
        from_ = Logical(a->position[0] + 30.0f, a->position[2]);
        to_ = POINT{from_.x + 7, from_.y + 5};
        HitRecord hit = {};
        hit.pressX = from_.x;
        hit.pressY = from_.y;
        hit.hit = HitTestBoxHandles(doc->firstLayer, &hit, 0, nullptr, 0);
        gMouseDownHit = hit;
        gCurrentTool = TOOL_POINTER;
        ToolMouseDown(from_.x, from_.y);
        at_ = from_;
    }
    ~WallDrag() {
        // The drag ends without a release, so the design stays as it was.
        gDraggingObjects = 0;
        gMouseDownHit = {};
        scene::Deselect(wall_);
        InvalidateRect(bench::PlanWindow(), nullptr, FALSE);
    }
    bool Hit() const { return gMouseDownHit.object != nullptr; }
    void Step() {
        const POINT next = at_.x == from_.x ? to_ : from_;
        ToolMouseDrag(next.x, next.y, at_.x, at_.y, from_.x, from_.y);
        at_ = next;
    }

private:
    static POINT Logical(float x, float z) {
        float y = 0.0f;
        TransformToView(&x, &y, &z, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                        gViewOriginX, gViewOriginY, gViewOriginZ, 1);
        return POINT{RoundToI16(x), RoundToI16(y)};
    }

    ObjectRecord* wall_ = nullptr;
    POINT from_{}, to_{}, at_{};
};

void BM_DragStep(benchmark::State& state) {
    const int objects = int(state.range(0));
    DocumentRecord* doc = bench::MixedDesign(objects);
    WallDrag drag(doc);
    if (!drag.Hit()) {
        state.SkipWithError("the press missed the wall");
        return;
    }
    for (auto _ : state) drag.Step();
    state.counters["objects"] = double(objects);
}

void BM_DragStepReference(benchmark::State& state) {
    const int objects = int(state.range(0));
    DocumentRecord* doc = bench::MixedDesign(objects);
    std::vector<bench::Segment> segments;
    {
        WallDrag drag(doc);
        if (!drag.Hit()) {
            state.SkipWithError("the press missed the wall");
            return;
        }
        segments = bench::RecordSegments([&] { drag.Step(); });
    }
    bench::Reference ref;
    ref.Clear(0x0068A0);
    for (auto _ : state) {
        ref.Draw(segments, 0, true);
        benchmark::DoNotOptimize(ref.Pixels());
        benchmark::ClobberMemory();
    }
    state.counters["segments"] = double(segments.size());
    state.counters["objects"] = double(objects);
}

BENCHMARK(BM_FullRedraw)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRedrawReference)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRedrawSegments)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStep)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStepReference)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
