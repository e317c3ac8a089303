// The plan's full redraw: the background and every object of a design of
// 5,000 top-level objects of mixed kinds (walls with doors, plants, roofs,
// curves, fences with gates, rectangles, dimensions, railings; a tenth of
// them on the second floor) drawn into a window DC of the headless layer,
// the whole lot in view. Reports the time of one redraw and per object.
#include <benchmark/benchmark.h>

#include "plat/harness.h"
#include "model/model.h"
#include "plan_scene.h"
#include "planview/planview.h"

namespace {

constexpr int kWidth = 1024, kHeight = 1024;

LRESULT CALLBACK BenchProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND) return 1;
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

void BM_FullRedraw(benchmark::State& state) {
    const int objects = int(state.range(0));
    harness::Options options;
    options.width = kWidth;
    options.height = kHeight;
    // Every object's ESCAPE poll is a read of the virtual clock: many
    // redraws without input are no stalled loop here.
    options.stallMs = UINT32_MAX;
    harness::Session session(options);
    WNDCLASSA wc{};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = BenchProc;
    wc.lpszClassName = "PlanRedrawBench";
    RegisterClassA(&wc);
    HWND plan = CreateWindowExA(0, "PlanRedrawBench", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                                kHeight, nullptr, nullptr, nullptr, nullptr);
    session.Run();
    DocumentRecord* doc = NewDocumentRecord();
    scene::SetUpTopView(doc, plan);
    scene::BuildMixedPlan(doc, objects);
    SetSettingF32(doc->settings, DS_ZOOM, 0.27f);  // the 3600-point lot in 972 pixels
    HDC dc = GetDC(plan);
    SetWindowOrgEx(dc, -kWidth / 2, -kHeight / 2, nullptr);
    RECT r{-kWidth / 2, -kHeight / 2, kWidth / 2, kHeight / 2};
    HBRUSH background = CreateSolidBrush(RGB(0, 0x68, 0xA0));
    for (auto _ : state) {
        FillRect(dc, &r, background);
        DrawDesign(dc, doc->firstLayer, &r, DRAW_ALL, nullptr);
    }
    state.counters["objects"] = double(objects);
    state.counters["per_object"] =
        benchmark::Counter(double(objects), benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
    DeleteObject(background);
    ReleaseDC(plan, dc);
    DestroyWindow(plan);
    FreeDocumentRecord(doc);
    gPlanWindow = nullptr;
}

BENCHMARK(BM_FullRedraw)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
