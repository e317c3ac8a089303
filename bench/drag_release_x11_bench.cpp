// The release of a wall drag as the screen shows it: the design program
// under Xvfb with the plan speed benchmark's design of 5,000 objects and one
// long wall across the lot, the 3D window hidden or shown in the lower right
// quarter. A selected wall is pressed, moved a few pixels down (or back up)
// with XTest and released; each iteration is timed from the release until
// the screen shows the whole result (the wall in its new place in the plan
// and, with the 3D window shown, the 3D view painted again), that is until
// the screen around the wall and the lower right quarter read what they
// showed when that place was reached once before. The reference is one such
// read of the screen, the watcher's own cost.
//
// Unlike the headless scene benchmark, the program runs on the real clock:
// the 3D view's "Rendering" wave text steps once a tenth of a second, not
// once every few faces, and its polls of the mouse read the display.
#include <X11/extensions/XTest.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "x11_drag_scene.h"

namespace {

using namespace std::chrono_literals;
using x11test::Xvfb;

class ReleaseScene {
public:
    static constexpr int kStep = 5;      // pixels between the wall's two places
    static constexpr int kPressX = 200;  // left of the 3D window's quarter
    static constexpr RECT kPlanLeft{30, 75, 480, 720};

    explicit ReleaseScene(bool shown) : shown_(shown) {}
    ~ReleaseScene() {
        x11test::Kill(program_);
        harness::RemoveScratchFolder(folder_);
    }

    // Everything up to the selected wall, with a picture of both its
    // places; an empty text, or what failed.
    std::string Start() {
        if (!x_.Up()) return "Xvfb did not come up";
        const std::string failed = x11test::OpenDragDesign(x_, kPlanLeft, folder_, program_, row_);
        if (!failed.empty()) return failed;
        std::this_thread::sleep_for(1000ms);
        // The Pointer; the 3D window shown by its toolbar button.
        x_.Xdotool({"mousemove", "10", "76", "click", "1", "sleep", "0.3"});
        if (shown_) {
            x_.Xdotool({"mousemove", "668", "40", "click", "1", "sleep", "3"});
            row_ = WallRow();
            if (row_ < 0) return "no wall beside the 3D window";
        }
        // A click on the wall selects it.
        x_.Xdotool({"mousemove", std::to_string(kPressX), std::to_string(row_), "click", "1",
                    "sleep", "1"});
        plan_ = RECT{kPressX - 150, row_ - 12, kPressX + 150, row_ + kStep + 13};
        quarter_ = RECT{512, 384, 1024, 768};
        // Both places reached once, and what the screen then shows.
        for (int place : {1, 0}) {
            Drag(place);
            std::this_thread::sleep_for(3000ms);
            at_[place] = Read();
        }
        if (at_[0] == at_[1]) return "the wall did not move";
        return "";
    }

    // The wall pressed at its place, moved to the other one and released.
    void Drag(int to) {
        const int from = 1 - to;
        Move(from);
        XTestFakeButtonEvent(x_.Dpy(), 1, True, 0);
        XFlush(x_.Dpy());
        std::this_thread::sleep_for(150ms);
        for (int i = 1; i <= 3; ++i) {
            XTestFakeMotionEvent(x_.Dpy(), -1, kPressX,
                                 row_ + from * kStep + (to - from) * kStep * i / 3, 0);
            XFlush(x_.Dpy());
            std::this_thread::sleep_for(60ms);
        }
        XTestFakeButtonEvent(x_.Dpy(), 1, False, 0);
        XFlush(x_.Dpy());
    }
    void Press(int from) {
        Move(from);
        XTestFakeButtonEvent(x_.Dpy(), 1, True, 0);
        XFlush(x_.Dpy());
    }
    void MoveTo(int to, int from, int i) {
        XTestFakeMotionEvent(x_.Dpy(), -1, kPressX,
                             row_ + from * kStep + (to - from) * kStep * i / 3, 0);
        XFlush(x_.Dpy());
    }
    void Release() {
        XTestFakeButtonEvent(x_.Dpy(), 1, False, 0);
        XFlush(x_.Dpy());
    }

    // The screen around the wall and, with the 3D window shown, its quarter.
    std::vector<uint32_t> Read() const {
        std::vector<uint32_t> out;
        ReadInto(plan_, out);
        if (shown_) ReadInto(quarter_, out);
        return out;
    }
    const std::vector<uint32_t>& At(int place) const { return at_[place]; }

    const Xvfb& X() const { return x_; }

private:
    void Move(int place) {
        XTestFakeMotionEvent(x_.Dpy(), -1, kPressX, row_ + place * kStep, 0);
        XFlush(x_.Dpy());
    }

    void ReadInto(RECT r, std::vector<uint32_t>& out) const {
        const int w = r.right - r.left, h = r.bottom - r.top;
        if (w <= 0 || h <= 0) return;
        XImage* img = XGetImage(x_.Dpy(), x_.Root(), r.left, r.top, unsigned(w), unsigned(h),
                                AllPlanes, ZPixmap);
        if (!img) return;
        const size_t at = out.size();
        out.resize(at + size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            std::memcpy(&out[at + size_t(y) * size_t(w)],
                        img->data + size_t(y) * img->bytes_per_line, size_t(w) * 4);
        for (size_t i = at; i < out.size(); ++i) out[i] &= 0xFFFFFF;
        XDestroyImage(img);
    }

    // The row of the plan's left part, beside the 3D window, that the long
    // wall shows on. -1 while there is none.
    int WallRow() const { return x11test::FindWallRow(x_, kPlanLeft); }

    Xvfb x_{"1024x768x24"};
    bool shown_;
    std::string folder_;
    pid_t program_ = -1;
    int row_ = -1;
    RECT plan_{}, quarter_{};
    std::vector<uint32_t> at_[2];
};

ReleaseScene* Scene(bool shown) {
    static std::unique_ptr<ReleaseScene> scenes[2];
    static bool tried[2] = {};
    if (!tried[shown]) {
        tried[shown] = true;
        scenes[1 - shown].reset();  // one program at a time
        auto s = std::make_unique<ReleaseScene>(shown);
        std::string failed = s->Start();
        if (!failed.empty()) {
            std::fprintf(stderr, "%s\n", failed.c_str());
        } else {
            scenes[shown] = std::move(s);
        }
    }
    return scenes[shown].get();
}

void BM_WallDragReleaseOnScreen(benchmark::State& state) {
    const bool shown = state.range(0) != 0;
    ReleaseScene* scene = Scene(shown);
    if (!scene) {
        state.SkipWithError("no release scene");
        return;
    }
    int place = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        const int to = 1 - place;
        scene->Press(place);
        std::this_thread::sleep_for(150ms);
        for (int i = 1; i <= 3; ++i) {
            scene->MoveTo(to, place, i);
            std::this_thread::sleep_for(60ms);
        }
        scene->Release();
        const auto released = std::chrono::steady_clock::now();
        while (scene->Read() != scene->At(to) &&
               std::chrono::steady_clock::now() - released < std::chrono::seconds(3)) {
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - released).count();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000.0);
        place = to;
        // The program rests before the next press.
        std::this_thread::sleep_for(300ms);
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) state.counters["median_ms"] = ms[ms.size() / 2];
}

void BM_ScreenReadReference(benchmark::State& state) {
    ReleaseScene* scene = Scene(state.range(0) != 0);
    if (!scene) {
        state.SkipWithError("no release scene");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(scene->Read());
}

}  // namespace

BENCHMARK(BM_WallDragReleaseOnScreen)
    ->Arg(0)
    ->ArgName("shown")
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenReadReference)->Arg(0)->ArgName("shown")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallDragReleaseOnScreen)
    ->Arg(1)
    ->ArgName("shown")
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenReadReference)->Arg(1)->ArgName("shown")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
