// A drag step of the design program under Xvfb, watched on the screen: the
// plan speed benchmark's design of 5,000 objects with one long wall across
// the middle of the lot, written as a design file in a program folder of its
// own; the program started there on a display of its own with that design
// open and the wall selected; the pointer pressed on the wall and moved a
// few pixels up and down with XTest, each step's screen read around the wall.
// Shared by the test that no step shows half drawn and the benchmark of the
// time from the event to the whole step on the screen.
//
// Include GoogleTest (or nothing of it) before this header, as for
// x11_display.h. The including target links plan_scene, files and Xtst.
#pragma once

#include <X11/extensions/XTest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "files/files.h"
#include "model/model.h"
#include "plan_scene.h"
#include "plat/harness.h"
#include "x11_display.h"

namespace x11test {

// The plan's colour and the wall's, as the screen shows them.
inline constexpr unsigned long kDragPlanColor = 0x0068A0;
inline constexpr unsigned long kDragWallColor = 0xFFFFFF;

// The plan speed benchmark's design with one long wall across the lot,
// written by the file layer in a headless session of its own.
inline bool WriteDragDesign(const std::string& path) {
    harness::Options options;
    options.stallMs = UINT32_MAX;
    harness::Session session(options);
    // The hidden plan window the tools sample curves on, as the benchmark
    // has it.
    WNDCLASSA wc{};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "DragScenePlan";
    RegisterClassA(&wc);
    HWND plan = CreateWindowExA(0, "DragScenePlan", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 1024,
                                nullptr, nullptr, nullptr, nullptr);
    session.Run();
    DocumentRecord* doc = NewDocumentRecord();
    scene::SetUpTopView(doc, plan);
    scene::BuildMixedPlan(doc, 5000);
    // Between two rows of the design's objects, across the whole lot.
    scene::MakeWall({{-1700.0f, 60.0f}, {1700.0f, 60.0f}}, doc->firstLayer);
    Set(doc->settings, DS_ZOOM, 0.27f);
    bool ok = DesignFileWrite(path.c_str());
    FreeDocumentRecord(doc);
    gCurrentDocument = nullptr;
    gPlanWindow = nullptr;
    DestroyWindow(plan);
    return ok;
}

// The row of the screen rectangle plan that the long wall shows on: white
// across most of it. -1 while there is none.
inline int FindWallRow(const Xvfb& x, RECT plan) {
    auto px = x.Pixels(plan);
    const int w = plan.right - plan.left;
    for (int y = 0; y < plan.bottom - plan.top; ++y) {
        int white = 0;
        for (int i = 0; i < w; ++i) white += px[static_cast<size_t>(y) * w + i] == kDragWallColor;
        if (white > w * 3 / 4) return plan.top + y + 1;
    }
    return -1;
}

// A program folder of its own (a scratch folder of the harness) with the
// program's files and the design as BENCH.VQR; the program started there on
// x and the design opened through File > Open, until the long wall shows
// within plan at row. An empty text, or what failed.
inline std::string OpenDragDesign(const Xvfb& x, RECT plan, std::string& folder, pid_t& program,
                                  int& row) {
    using namespace std::chrono_literals;
    folder = harness::MakeScratchFolder();
    if (folder.empty() || !program_folder::LayOut(folder)) return "no folder";
    if (!WriteDragDesign(folder + "/BENCH.VQR")) return "the design was not written";
    program = Spawn({folder + "/V!DECK"},
                    {x.Env(), "PLATFORM_BACKEND=x11", "PLATFORM_IPC_DIR=" + folder + "/ipc"},
                    folder.c_str());
    if (program <= 0) return "the program did not start";
    const Window frame = x.WaitForWindow("V!DECK");
    if (!frame) return "no frame";
    if (x.WaitForPixel(500, 400, kDragPlanColor) != kDragPlanColor) return "no design window";
    if (!x.WaitForFrameTakingInput(frame))
        return "the frame does not take the keys (" + x.Property(frame, "WM_NAME") + ")";
    // File > Open, the design's name typed into the chooser once it has the
    // keys.
    x.Xdotool({"key", "ctrl+o"});
    const Window chooser = x.WaitForWindow("Open");
    if (!chooser || !x.WaitForFocus(chooser)) return "no Open dialog with the keys";
    x.Xdotool({"type", "BENCH.VQR"});
    x.Xdotool({"key", "Return"});
    if (!Eventually([&] { return (row = FindWallRow(x, plan)) >= 0; }, 30000ms))
        return "the design did not open";
    return "";
}

class DragScene {
public:
    static constexpr int kStep = 5;  // pixels between the two places of the drag

    DragScene() = default;
    ~DragScene() {
        Kill(program_);
        harness::RemoveScratchFolder(folder_);
    }
    DragScene(const DragScene&) = delete;
    DragScene& operator=(const DragScene&) = delete;

    // Everything up to the selected wall; an empty text, or what failed.
    std::string Start() {
        if (!x_.Up()) return "Xvfb did not come up";
        const RECT plan{30, 75, 940, 720};
        const std::string failed = OpenDragDesign(x_, plan, folder_, program_, row_);
        if (!failed.empty()) return failed;
        // The whole design drawn: the plan stands still.
        if (!x_.WaitForStill(plan, nullptr, 300ms, 30000ms)) return "the plan is still drawn";
        // The Pointer (the tool the program starts with, which the opened
        // design keeps): a click on the wall selects it.
        region_ = RECT{kPressX - 300, row_ - 12, kPressX + 300, row_ + kStep + 13};
        // Selected, the wall's length shows in the status bar.
        if (!x_.Changes(RECT{0, 730, 600, 768}, [&] { x_.ClickAt(kPressX, row_); }))
            return "the click did not select the wall";
        const auto clicked = std::chrono::steady_clock::now();
        if (!x_.WaitForStill(region_, &base_)) return "the selected wall is still drawn";
        // Pressed on the wall (not so soon after the click that the press
        // makes a double-click of it); the first steps show where each
        // place's outline is.
        std::this_thread::sleep_until(clicked + kDoubleClickTime + 50ms);
        XTestFakeMotionEvent(x_.Dpy(), -1, kPressX, row_, 0);
        XTestFakeButtonEvent(x_.Dpy(), 1, True, 0);
        XFlush(x_.Dpy());
        std::vector<unsigned long> last = base_;
        for (int i = 0; i < 4; ++i) {
            Move(i % 2 == 0);
            if (!x_.WaitForChange(region_, last) || !x_.WaitForStill(region_, &last))
                return "no drag outline";
            at_[i % 2 == 0] = last;
        }
        if (at_[0] == base_ || at_[1] == base_ || at_[0] == at_[1]) return "no drag outline";
        down_ = true;
        return "";
    }

    // Moves the pointer to the lower place (or back up): one drag step.
    void Move(bool lower) {
        XTestFakeMotionEvent(x_.Dpy(), -1, kPressX, row_ + (lower ? kStep : 0), 0);
        XFlush(x_.Dpy());
    }

    // The screen around the wall now.
    std::vector<unsigned long> Read() const { return x_.Pixels(region_); }
    // The screen before the press: the wall without any outline, as a step
    // shows it half done (its old outline erased, the new one not drawn).
    const std::vector<unsigned long>& Base() const { return base_; }
    // The whole step at either place.
    const std::vector<unsigned long>& At(bool lower) const { return at_[lower]; }

    void Release() {
        if (!down_) return;
        XTestFakeButtonEvent(x_.Dpy(), 1, False, 0);
        XFlush(x_.Dpy());
        down_ = false;
    }

    const Xvfb& X() const { return x_; }

private:
    static constexpr int kPressX = 480;

    // The plan's row that the long wall shows on. -1 while there is none.
    int WallRow() const { return FindWallRow(x_, RECT{30, 75, 940, 720}); }

    Xvfb x_{"1024x768x24"};
    std::string folder_;
    pid_t program_ = -1;
    int row_ = -1;
    RECT region_{};
    std::vector<unsigned long> base_, at_[2];
    bool down_ = false;
};

}  // namespace x11test
