// What the window manager does to a window while a loop of the program
// polls input and dispatches nothing (a walk through the 3D view with the
// button held): the frame, moved and sized under openbox, shows at its new
// place and size before the walk has drawn more than a few frames (on an
// idle machine within a few milliseconds; a loaded one may leave the
// program waiting longer, and its frames with it), and the walk goes on;
// once it ends, the windows painted meanwhile are painted as usual again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "x11_window_manager.h"

using namespace x11test;

namespace {

constexpr unsigned long kPlan = 0x0068A0;
constexpr unsigned long kActiveCaption = 0x000080;
constexpr unsigned long kFace = 0xC0C0C0;

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void RunTool(const Xvfb& x, const std::vector<std::string>& argv) {
    pid_t p = Spawn(argv, {x.Env()});
    int st = 0;
    if (p > 0 && !WaitExit(p, st, kPatience)) Kill(p);
}

}  // namespace

TEST(X11ModalLoops, AWalkFollowsTheWindowManagersMoveAndSize) {
    Xvfb x("1024x768x24");
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    WindowManager manager(x, "openbox");
    ASSERT_TRUE(manager.Up()) << "the window manager did not start";
    pid_t program = 0;
    Window frame = x.StartDesignProgramShowingPlan(program, 300, 400, kPlan);
    ASSERT_NE(frame, 0u) << "no design window";
    // The plan beside the 3D view, rendered.
    x.Xdotool({"mousemove", "700", "52", "click", "1"});
    ASSERT_TRUE(Eventually([&] { return x.Count(RECT{600, 500, 900, 600}, kPlan) == 0; }));
    ASSERT_TRUE(x.WaitForStill(RECT{520, 80, 1024, 700}, nullptr, 200ms))
        << "the 3D view is still being drawn";

    // The walk: the button held in the 3D view, the pointer to the right of
    // the press, so the eye turns at every frame.
    x.PointerTo(620, 300);
    x.Press();
    x.PointerTo(660, 300);
    // The walk goes on while the sky changes, however long a loaded machine
    // takes for a frame.
    auto walking = [&](RECT sky) {
        auto before = x.Pixels(sky);
        return Eventually([&] { return x.Pixels(sky) != before; });
    };
    ASSERT_TRUE(walking(RECT{560, 150, 660, 250})) << "the walk did not start";

    // The window manager moves and sizes the frame.
    const RECT placed{60, 40, 960, 720};
    RunTool(x, {"wmctrl", "-i", "-r", std::to_string(frame), "-b",
                "remove,maximized_vert,maximized_horz"});
    // The program puts the restored frame back at its own place, which the
    // window manager's move must not overtake: the move follows once the
    // frame stands restored.
    auto restored = [&] {
        const RECT at = x.Placement(frame);
        const bool maximized =
            x.Property(frame, "_NET_WM_STATE").find("MAXIMIZED") != std::string::npos;
        return std::vector<long>{maximized, at.left, at.top, at.right, at.bottom};
    };
    ASSERT_TRUE(WaitForSteady(
        restored, [](const auto& r) { return !r[0]; }, 300ms))
        << "the frame was not restored";
    pid_t wmctrl =
        Spawn({"wmctrl", "-i", "-r", std::to_string(frame), "-e", "0,60,40,900,680"}, {x.Env()});
    ASSERT_GT(wmctrl, 0) << "no wmctrl";
    // The watcher: from the moment the frame's window stands at its new
    // place, how long until its caption, its right edge and its status bar
    // show there, and how many changes of a part of the 3D view (in it
    // before the move and after) come first: the walk's frames and the
    // window's move. The new place shows at the walk's next look at its
    // input, after the frame it draws meanwhile.
    auto shown = [&] {
        return x.Pixel(placed.left + 300, placed.top + 8) == kActiveCaption &&
               x.Pixel(placed.right - 3, placed.top + 300) == kFace &&
               x.Pixel(placed.left + 300, placed.bottom - 8) == kFace;
    };
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!Same(x.Placement(frame), placed) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(Same(x.Placement(frame), placed)) << "the window manager did not place the frame";
    const auto moved = std::chrono::steady_clock::now();
    const RECT view{620, 200, 720, 300};
    auto seen = x.Pixels(view);
    int changes = 0;
    while (!shown() && std::chrono::steady_clock::now() < moved + kPatience) {
        auto now = x.Pixels(view);
        if (now != seen) ++changes, seen = std::move(now);
        std::this_thread::sleep_for(2ms);
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - moved);
    RecordProperty("shown_ms", static_cast<int>(took.count()));
    x.SavePng(1024, 768, std::string(VDECK_BINARY_DIR) + "/x11_walk_moved.png");
    EXPECT_TRUE(shown()) << "the frame did not show at its new place during the walk";
    EXPECT_LE(changes, 5) << "the view changed " << changes << " times in the " << took.count()
                          << " ms before the frame showed at its new place";
    EXPECT_TRUE(walking(view)) << "the walk stopped";

    int st = 0;
    if (!WaitExit(wmctrl, st, kPatience)) Kill(wmctrl);
    // The walk over, the plan is painted as it is outside a walk.
    x.Xdotool({"mouseup", "1"});
    EXPECT_TRUE(Eventually([&] {
        return x.Count(RECT{240, 390, 260, 410}, kPlan) > 300;
    })) << "the plan was not painted again after the walk";
    x.SavePng(1024, 768, std::string(VDECK_BINARY_DIR) + "/x11_walk_ended.png");
    Kill(program);
}
