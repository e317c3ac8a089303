// Opening a design and releasing a wall drag in the design program with its
// 3D window shown and hidden. The program runs through its own WinMain in the
// headless harness, with OpenGL; the designs are the mixed designs of the
// redraw benchmark (scene::BuildMixedPlan) at 1,250, 5,000 and 50,000
// top-level objects, each written once to a file in the session's folder.
//
// - BM_OpenDesign/objects/shown: DesignFileRead of the file into the
//   program's design window (the read of the Open command: the design that
//   was open goes, every object read is finished and, with the window shown,
//   gets its faces), until the program is idle again.
// - BM_BuildScene/objects: one whole scene build (RebuildOrbisk) of the same
//   design with the window shown.
// - BM_ShowScene/objects: the quarter-view button pressed after an open with
//   the window hidden: the whole scene built and painted once. The open with
//   the window shown, which paints the view too, is read against the open
//   with it hidden plus this.
// - BM_Paint3D/objects/whole: one paint of the 3D view, which every paint of
//   the plan asks for while the window is shown: with nothing changed since
//   the last one (what the view keeps of its picture is drawn again only
//   where something changed), and whole, as after any change of the camera.
// - BM_WallDragRelease/objects/shown: the release of a Pointer drag of a
//   selected wall of the design, pressed and moved by real mouse input, until
//   the program is idle again; the drags go right and left in turn.
// - BM_WallDragReleasePairs/objects: the same with the window hidden and
//   shown in turn, for a ratio of the two that the machine's changes of
//   speed from one minute to the next leave alone.
//
// The times are real times: the program runs on a thread of its own, taking
// turns with the benchmark's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/files.h"
#include "model/model.h"
#include "model/projection.h"
#include "plan_scene.h"
#include "plat/harness.h"
#include "resources/command_ids.h"
#include "resources/template_ids.h"
#include "tests/support/program_folder.h"
#include "view3d/face_batches.h"
#include "shared/rounding.h"
#include "view3d/view3d.h"
#include "view3d/view3d_internal.h"

namespace {

class Program {
public:
    Program() {
        harness::Options options;
        options.appDir = VDECK_APP_DIR;
        options.appEntries = program_folder::Entries();
        options.width = kWidth;
        options.height = kHeight;
        // A busy loop waits for input once this much virtual time has gone
        // without any: more than the longest open and paint take (each
        // call first moves the mouse), and little enough for a drag's loop
        // to be found waiting within a few seconds.
        options.stallMs = kStallMs;
        session_ = std::make_unique<harness::Session>(options);
        session_->OnModal([](harness::ModalEvent& e, intptr_t& r) {
            if (e.kind == "messagebox") {
                r = IDNO;
                return true;
            }
            const bool chooser = e.kind == "openfile" || e.kind == "savefile" ||
                                 e.kind == "color" || e.kind == "font";
            const bool dialog =
                (e.kind == "dialog" && e.id != DIALOG_SPLASH && e.id != DIALOG_ABOUT) ||
                e.kind == "propertysheet";
            if (!chooser && !dialog) return false;
            r = 0;
            return true;
        });
        session_->Start([] {
            char none[] = "";
            return WinMain(GetModuleHandleA(nullptr), nullptr, none, SW_SHOWDEFAULT);
        });
        session_->Run();
    }

    // Leaves without questions.
    ~Program() {
        if (session_->Exited() || !IsWindow(gFrameWindow)) return;
        Do([] {
            if (gCurrentDocument && gCurrentDocument->settings)
                Set(gCurrentDocument->settings, DS_MODIFIED, 0);
            PostMessageA(gFrameWindow, WM_CLOSE, 0, 0);
        });
    }

    harness::Session& S() { return *session_; }

    void Do(const std::function<void()>& fn) {
        Park();
        session_->Call(fn);
        session_->Run();
    }

    // The mouse over the status bar, a pixel further each time: input, so
    // that no wait counts from an earlier one.
    void Park() {
        park_ = 1 - park_;
        session_->Move(8 + park_, kHeight - 4);
    }

    void NoteShown(bool shown) { shown3D_ = int(shown); }

    void Show3D(bool shown) {
        if (shown3D_ == int(shown)) return;
        Do([shown] { SendFrameCommand(shown ? CMD_3D_QUARTER_VIEW : CMD_PLAN_FULL_VIEW); });
        shown3D_ = int(shown);
    }

    // The file of the mixed design of `design` objects (of -design objects
    // and one long wall across the lot, seen whole in the plan, when it is
    // negative), written once.
    const std::string& DesignFile(int design) {
        for (const auto& [n, path] : files_)
            if (n == design) return path;
        Show3D(false);
        const int objects = std::abs(design);
        std::string path =
            S().Folder() + "/mixed" + std::to_string(objects) + (design < 0 ? "long" : "") + ".VQR";
        Do([&] {
            DocumentRecord* doc = gCurrentDocument;
            FreeSceneFaces();
            Empty(doc);
            HWND plan = gPlanWindow;
            scene::SetUpTopView(doc, plan);
            scene::BuildMixedPlan(doc, objects);
            if (design < 0) {
                // Between two rows of the design's objects, across the whole lot.
                scene::MakeWall({{-1700.0f, 60.0f}, {1700.0f, 60.0f}}, doc->firstLayer);
                Set(doc->settings, DS_ZOOM, 0.27f);
            }
            if (!DesignFileWrite(path.c_str()))
                std::fprintf(stderr, "writing %s failed\n", path.c_str());
            Empty(doc);
        });
        opened_ = 0;
        files_.emplace_back(design, path);
        return files_.back().second;
    }

    // The design read into the program's window; false when it failed.
    bool Open(int objects) {
        const std::string& path = DesignFile(objects);
        bool ok = false;
        Do([&] { ok = DesignFileRead(path.c_str()); });
        opened_ = ok ? objects : 0;
        return ok;
    }

    // The design open (opened with the window hidden unless it is open
    // already), then the window shown or hidden: showing it builds the
    // whole scene once.
    bool HaveShown(int objects, bool shown) {
        if (opened_ != objects) {
            // The faces of the design that goes, which hiding the window
            // keeps, go first and at once.
            Do([] { FreeSceneFaces(); });
            Show3D(false);
            if (!Open(objects)) return false;
        }
        Show3D(shown);
        // A hidden window's scene is gone, as after an open with the window
        // hidden: it is built whole when the window is next shown.
        if (!shown)
            Do([] {
                FreeSceneFaces();
                gOrbiskDirty = 1;
            });
        return true;
    }

private:
    static void Empty(DocumentRecord* doc) {
        for (LayerRecord* l = doc->firstLayer; l; l = l->next)
            while (l->firstObject) DisposeObject(l->firstObject);
    }

    std::unique_ptr<harness::Session> session_;
    static constexpr int kWidth = 1024, kHeight = 768;
    // A paint of the 3D view polls the mouse buttons once a face, each poll
    // a virtual millisecond: the 50,000 object design paints some 900,000
    // faces.
    static constexpr uint32_t kStallMs = 1500000;

    std::vector<std::pair<int, std::string>> files_;
    int park_ = 0;
    int shown3D_ = -1;
    int opened_ = 0;
};

Program* gProgram = nullptr;  // started on first use, ended by main

Program& P() {
    if (!gProgram) gProgram = new Program;
    return *gProgram;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_OpenDesign(benchmark::State& state) {
    const int objects = int(state.range(0));
    const bool shown = state.range(1) != 0;
    Program& p = P();
    // The design is open already when the window's state is set, so that
    // no other design's scene is built or freed.
    if (!p.HaveShown(objects, shown)) {
        state.SkipWithError("DesignFileRead failed");
        return;
    }
    uint32_t faces = 0, ticks = 0;
    for (auto _ : state) {
        uint32_t before = 0;
        p.Do([&] { before = GetTickCount(); });
        const auto start = std::chrono::steady_clock::now();
        const bool ok = p.Open(objects);
        state.SetIterationTime(Seconds(start));
        if (!ok) {
            state.SkipWithError("DesignFileRead failed");
            break;
        }
        p.Do([&] { ticks = std::max(ticks, GetTickCount() - before); });
    }
    p.Do([&] { faces = CountSceneFaces(); });
    state.counters["objects"] = double(objects);
    state.counters["faces"] = double(faces);
    // The virtual time an open took, which must stay below the stall time.
    state.counters["virtual_ms"] = double(ticks);
}

void BM_BuildScene(benchmark::State& state) {
    const int objects = int(state.range(0));
    Program& p = P();
    if (!p.HaveShown(objects, true)) {
        state.SkipWithError("DesignFileRead failed");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        p.Do([] { RebuildOrbisk(); });
        state.SetIterationTime(Seconds(start));
    }
    uint32_t faces = 0;
    p.Do([&] { faces = CountSceneFaces(); });
    state.counters["objects"] = double(objects);
    state.counters["faces"] = double(faces);
}

// The quarter-view button pressed after an open with the window hidden: the
// whole scene built once and painted.
void BM_ShowScene(benchmark::State& state) {
    const int objects = int(state.range(0));
    Program& p = P();
    if (!p.HaveShown(objects, false)) {
        state.SkipWithError("DesignFileRead failed");
        return;
    }
    for (auto _ : state) {
        // Hidden again, with the scene stale as an open leaves it.
        p.Do([] {
            SendFrameCommand(CMD_PLAN_FULL_VIEW);
            gOrbiskDirty = 1;
        });
        const auto start = std::chrono::steady_clock::now();
        p.Do([] { SendFrameCommand(CMD_3D_QUARTER_VIEW); });
        state.SetIterationTime(Seconds(start));
    }
    p.NoteShown(true);
    uint32_t faces = 0;
    p.Do([&] { faces = CountSceneFaces(); });
    state.counters["objects"] = double(objects);
    state.counters["faces"] = double(faces);
}

// One paint of the 3D view (the render the plan's paint asks for), drawn
// only where something changed or whole.
void BM_Paint3D(benchmark::State& state) {
    const int objects = int(state.range(0));
    const bool whole = state.range(1) != 0;
    Program& p = P();
    if (!p.HaveShown(objects, true)) {
        state.SkipWithError("DesignFileRead failed");
        return;
    }
    p.Do([whole] {
        gKeepPicture = whole ? 0 : 1;
        Redraw3DView();
    });
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        p.Do([] { Redraw3DView(); });
        state.SetIterationTime(Seconds(start));
    }
    p.Do([] { gKeepPicture = 1; });
    state.counters["objects"] = double(objects);
}

// Where a model point of the plan shows on the screen.
POINT ScreenOf(float x, float depth) {
    float vx = x, vy = 0.0f, vz = depth;
    TransformToView(&vx, &vy, &vz, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                    gViewOriginX, gViewOriginY, gViewOriginZ, 1);
    POINT origin{};
    HDC dc = GetDC(gPlanWindow);
    GetWindowOrgEx(dc, &origin);
    ReleaseDC(gPlanWindow, dc);
    POINT p{RoundToI16(vx) - origin.x, RoundToI16(vy) - origin.y};
    ClientToScreen(gPlanWindow, &p);
    return p;
}

// Where a drag of the wall is pressed: on its second segment, two fifths of
// the way along (the mixed design's fences run over the walls' first
// segments); a wall of one segment (the long wall across the lot) where it
// shows a quarter of the plan's width from its left; none for a wall of one
// vertex.
bool PressPoint(const ObjectRecord* wall, POINT* out) {
    const VertexRecord* a = wall->firstVertex;
    const VertexRecord* b = a ? a->next : nullptr;
    const VertexRecord* c = b ? b->next : nullptr;
    if (b && !c) {
        RECT r{};
        GetClientRect(gPlanWindow, &r);
        POINT left{r.right / 4, 0};
        ClientToScreen(gPlanWindow, &left);
        for (int i = 0; i <= 1000; ++i) {
            const float t = float(i) / 1000.0f;
            *out = ScreenOf(a->position[0] + t * (b->position[0] - a->position[0]),
                            a->position[2] + t * (b->position[2] - a->position[2]));
            if (out->x >= left.x) return true;
        }
        return false;
    }
    if (!c) return false;
    *out = ScreenOf(b->position[0] + 0.4f * (c->position[0] - b->position[0]),
                    b->position[2] + 0.4f * (c->position[2] - b->position[2]));
    return true;
}

// The wall of the working floor whose press point shows in the plan window
// nearest the middle of its upper left quarter, which the 3D window in its
// quarter never covers (or, `longest`, the wall of one segment across the
// lot), selected whole and alone.
ObjectRecord* PickWall(bool longest) {
    DocumentRecord* doc = gCurrentDocument;
    RECT r{};
    GetClientRect(gPlanWindow, &r);
    POINT middle{r.right / 4, r.bottom / 4};
    ClientToScreen(gPlanWindow, &middle);
    ObjectRecord* best = nullptr;
    double bestDistance = 1e30;
    for (ObjectRecord* o = doc->workingLayer->firstObject; o; o = o->next) {
        POINT s{};
        if (o->kind != OBJ_WALL || (o->vertexCount == 2) != longest || !PressPoint(o, &s) ||
            WindowFromPoint(s) != gPlanWindow)
            continue;
        const double d = std::hypot(double(s.x - middle.x), double(s.y - middle.y));
        if (d < bestDistance) bestDistance = d, best = o;
    }
    SelectOnLayers(doc->firstLayer, SELECT_OFF, false);
    if (best) scene::SelectWhole(best);
    return best;
}

// One drag of the wall, pressed and moved by real mouse input, and its
// release: the seconds from the release until the program is idle again,
// or a negative number when the press began no drag. The drags go right and
// left in turn (a wall of one segment, down and up); `moved` adds up how far
// the wall went.
double TimedRelease(Program& p, ObjectRecord* wall, int& direction, float& moved) {
    POINT from{}, to{};
    float before = 0.0f;
    const bool across = wall->vertexCount == 2;
    const int axis = across ? 2 : 0;
    p.Do([&] {
        before = wall->firstVertex->position[axis];
        PressPoint(wall, &from);
    });
    auto step = [&](int d) {
        return across ? POINT{from.x, from.y + d * direction}
                      : POINT{from.x + d * direction, from.y};
    };
    to = step(12);
    p.Park();
    p.S().Press(from.x, from.y);
    for (int i = 1; i <= 4; ++i) p.S().Move(step(3 * i).x, step(3 * i).y);
    if (!p.S().RunUntilPolling()) return -1.0;
    const auto start = std::chrono::steady_clock::now();
    p.S().Release(to.x, to.y);
    p.S().Run();
    const double seconds = Seconds(start);
    p.Do([&] { moved += std::fabs(wall->firstVertex->position[axis] - before); });
    direction = -direction;
    return seconds;
}

// The design `design` (DesignFile) open with the window shown or hidden, and
// the wall the drags move, picked and shown selected; none (the benchmark
// skipped with the reason) when either cannot be had.
ObjectRecord* DraggedWall(benchmark::State& state, Program& p, int design, bool shown) {
    if (!p.HaveShown(design, shown)) {
        state.SkipWithError("DesignFileRead failed");
        return nullptr;
    }
    ObjectRecord* wall = nullptr;
    p.Do([&] {
        wall = PickWall(design < 0);
        InvalidateRect(gPlanWindow, nullptr, FALSE);
    });
    if (!wall) state.SkipWithError("no wall in the design");
    return wall;
}

void BM_WallDragRelease(benchmark::State& state) {
    const int objects = int(state.range(0));
    const bool shown = state.range(1) != 0;
    Program& p = P();
    ObjectRecord* wall = DraggedWall(state, p, objects, shown);
    if (!wall) return;
    int direction = 1;
    float moved = 0.0f;
    for (auto _ : state) {
        const double seconds = TimedRelease(p, wall, direction, moved);
        if (seconds < 0) {
            state.SkipWithError("the press began no drag");
            break;
        }
        state.SetIterationTime(seconds);
    }
    if (moved == 0.0f) state.SkipWithError("the wall did not move");
    state.counters["objects"] = double(objects);
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The same releases with the window hidden and shown in turn, three of each
// at a time, so that both are timed on the machine as it runs at that
// moment: the counters give the median of each (ms) and their ratio. Each
// iteration's time is its shown releases'. The window is shown again with a
// whole scene build and paint, as the quarter-view button does, which the
// times leave out.
void BM_WallDragReleasePairs(benchmark::State& state) {
    const int objects = int(state.range(0));
    const int design = state.range(1) ? -objects : objects;
    Program& p = P();
    ObjectRecord* wall = DraggedWall(state, p, design, false);
    if (!wall) return;
    int direction = 1;
    float moved = 0.0f;
    std::vector<double> times[2];
    for (auto _ : state) {
        double shownSeconds = 0.0;
        for (int shown = 0; shown < 2; ++shown) {
            p.HaveShown(design, shown != 0);
            p.Do([] { InvalidateRect(gPlanWindow, nullptr, FALSE); });
            p.S().Run();
            for (int i = 0; i < 3; ++i) {
                const double seconds = TimedRelease(p, wall, direction, moved);
                if (seconds < 0) {
                    state.SkipWithError("the press began no drag");
                    return;
                }
                times[shown].push_back(seconds * 1000.0);
                if (shown) shownSeconds += seconds;
            }
        }
        state.SetIterationTime(shownSeconds / 3);
    }
    if (moved == 0.0f) state.SkipWithError("the wall did not move");
    const double hidden = Median(times[0]), shown = Median(times[1]);
    state.counters["objects"] = double(objects);
    state.counters["hidden_ms"] = hidden;
    state.counters["shown_ms"] = shown;
    state.counters["ratio"] = hidden > 0 ? shown / hidden : 0.0;
}

// The start of a walk through the 3D view against one of its frames: each
// iteration is one walk as the view's navigation loop makes it (the lists
// of the cheap frame set up, the eye turned a little and a frame drawn,
// then more frames), ended by the whole paint the loop ends with. The
// first walk goes before the timed ones, so that each timed one is a later
// walk of the session. The counters give the median of the walks' first
// moved frames (ms), of the frames after them, and their ratio.
void BM_WalkStart(benchmark::State& state) {
    const int objects = int(state.range(0));
    Program& p = P();
    if (!p.HaveShown(objects, true)) {
        state.SkipWithError("DesignFileRead failed");
        return;
    }
    float turn = 1.0f;
    auto step = [&turn] {
        DesignSettings* s = gCurrentDocument->settings;
        Set(s, DS_WALK_HEADING, Get(s, DS_WALK_HEADING) + turn);
        DrawLiveFrame();
    };
    std::vector<double> starts, frames;
    auto walk = [&](bool timed) {
        p.Park();
        double start = 0.0;
        std::vector<double> times;
        p.S().Call([&] {
            gQuietDraw = 1;
            auto at = std::chrono::steady_clock::now();
            SetupProjection();
            step();
            start = Seconds(at) * 1000.0;
            for (int i = 0; i < 5; ++i) {
                at = std::chrono::steady_clock::now();
                step();
                times.push_back(Seconds(at) * 1000.0);
            }
            gQuietDraw = 0;
            RedrawWindow(gRenderWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        });
        p.S().Run();
        turn = -turn;
        if (!timed) return 0.0;
        starts.push_back(start);
        frames.push_back(Median(times));
        return start;
    };
    p.Do([] { Set(gCurrentDocument->settings, DS_VIEWING_METHOD, 1); });
    walk(false);
    for (auto _ : state) state.SetIterationTime(walk(true) / 1000.0);
    const double start = Median(starts), frame = Median(frames);
    state.counters["objects"] = double(objects);
    state.counters["start_ms"] = start;
    state.counters["frame_ms"] = frame;
    state.counters["ratio"] = frame > 0 ? start / frame : 0.0;
}

BENCHMARK(BM_OpenDesign)
    ->ArgsProduct({{1250, 5000, 50000}, {0, 1}})
    ->ArgNames({"objects", "shown"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildScene)
    ->Arg(1250)
    ->Arg(5000)
    ->Arg(50000)
    ->ArgName("objects")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowScene)
    ->Arg(1250)
    ->Arg(5000)
    ->Arg(50000)
    ->ArgName("objects")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint3D)
    ->ArgsProduct({{5000}, {0, 1}})
    ->ArgNames({"objects", "whole"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Each drag's press waits out the stall time before its release.
BENCHMARK(BM_WallDragRelease)
    ->ArgsProduct({{5000}, {0, 1}})
    ->ArgNames({"objects", "shown"})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkStart)
    ->Arg(5000)
    ->ArgName("objects")
    ->Iterations(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallDragReleasePairs)
    ->ArgsProduct({{5000}, {0, 1}})
    ->ArgNames({"objects", "long"})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete gProgram;
    return 0;
}
