// The 3D view of the real program under Xvfb with the X11 backend and real
// input (xdotool): the test design opened from a file, the plan beside the
// Orbisk window before and after a final-quality render; then a user's path:
// a room with a door drawn on the plan, the toolbar's 3D button, a walk
// forward with the mouse in the 3D view, back to the plan and a zoom with the
// Zoom tool, the 3D picture following each edit. OpenGL is loaded only when
// the 3D window is first shown. The viewpoint marker's centre dragged at two
// plan zooms. The screens are kept as pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <thread>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "files/files.h"
#include "model/model.h"
#include "tests/view3d/test_design.h"
#include "x11_display.h"

using namespace x11test;
namespace fs = std::filesystem;

namespace {

// The screen of 1024 x 768: the frame fills it; the 3D window's quarter
// layout puts its view here.
constexpr RECT kView{512, 452, 940, 700};
constexpr RECT kPlanLeft{40, 80, 490, 720};  // the plan left of the 3D window

// The toolbar's buttons and the general tools, in screen pixels.
constexpr POINT kPlanFullView{635, 53};
constexpr POINT kQuarterView{668, 53};
constexpr POINT kWallTool{39, 52};
constexpr POINT kDoorTool{72, 52};
constexpr POINT kWindowTool{105, 52};
constexpr POINT kZoomTool{10, 186};
// The final render button of the 3D window's third pane.
constexpr POINT kFinalRender{750, 432};

std::string Shots() {
    return std::string(VDECK_BINARY_DIR) + "/tests/view3d/shots";
}

// A program folder of its own: the build's, with the test design's textures
// and the design file.
std::string MakeProgramFolder() {
    const fs::path folder = harness::MakeScratchFolder();
    EXPECT_TRUE(program_folder::LayOut(folder.string(), true));
    WriteTestTextures(folder.string());
    std::snprintf(gAppDirectory, sizeof gAppDirectory, "%s", folder.c_str());
    DocumentRecord* doc = NewDocumentRecord();
    gCurrentDocument = doc;
    BuildTestDesign();
    DesignSettings* s = doc->settings;
    Set(s, DS_SHADOWS, 1);
    Set(s, DS_WALK_X, -60.0f);
    Set(s, DS_WALK_DEPTH, 700.0f);
    Set(s, DS_WALK_HEADING, 0.0f);
    EXPECT_TRUE(DesignFileWrite((folder / "GARDEN.VQR").c_str()));
    FreeDocumentRecord(doc);
    gCurrentDocument = nullptr;
    gAppDirectory[0] = 0;
    return folder.string();
}

// A program folder of its own holding an empty design "EYE.VQR" whose eye
// stands at the lot's middle looking up the plan, shown at 60 % without
// snapping, so that a point of the plan is a model point as it is.
std::string MakeEyeFolder() {
    const fs::path folder = harness::MakeScratchFolder();
    EXPECT_TRUE(program_folder::LayOut(folder.string(), true));
    std::snprintf(gAppDirectory, sizeof gAppDirectory, "%s", folder.c_str());
    DocumentRecord* doc = NewDocumentRecord();
    gCurrentDocument = doc;
    DesignSettings* s = doc->settings;
    Set(s, DS_SNAP_TO_GRID, 0);
    Set(s, DS_ZOOM, 0.6f);
    Set(s, DS_PLAN_VIEW_ZOOM, 0.6f);
    Set(s, DS_WALK_X, 0.0f);
    Set(s, DS_WALK_DEPTH, 0.0f);
    Set(s, DS_WALK_HEADING, 0.0f);
    EXPECT_TRUE(DesignFileWrite((folder / "EYE.VQR").c_str()));
    FreeDocumentRecord(doc);
    gCurrentDocument = nullptr;
    gAppDirectory[0] = 0;
    return folder.string();
}

// Whether the process has Mesa's EGL or a GL driver mapped.
bool GLDriverLoaded(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libEGL_mesa") != std::string::npos ||
            line.find("_dri.so") != std::string::npos ||
            line.find("libgallium") != std::string::npos)
            return true;
    return false;
}

// How many pixels of a rectangle differ between two pictures of it.
int Changed(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
}

// Watches a rectangle of the screen on a connection of its own while the
// test drives the program, noting when its picture changes and which rows
// each change touched.
class ChangeWatcher {
public:
    ChangeWatcher(const std::string& display, RECT r)
        : thread_([this, display, r] { Watch(display, r); }) {}
    ~ChangeWatcher() { Stop(); }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // How many changes it has seen so far (also while it watches).
    int Changes() const { return count_; }
    // How many changes look like the second piece of a frame: they came
    // within 2 ms of the change before and touched none of its rows, as the
    // lower part of a picture put after its upper part does. Two whole frames
    // of a walk redraw rows in common, however soon one follows the other.
    int Pieces() const {
        int pieces = 0;
        for (size_t i = 1; i < changes_.size(); ++i) {
            const Change& a = changes_[i - 1];
            const Change& b = changes_[i];
            const double gap = std::chrono::duration<double, std::milli>(b.at - a.at).count();
            const bool apart = b.firstRow > a.lastRow || b.lastRow < a.firstRow;
            pieces += gap < 2.0 && apart;
        }
        return pieces;
    }

private:
    struct Change {
        std::chrono::steady_clock::time_point at;
        int firstRow, lastRow;
    };

    void Watch(const std::string& display, RECT r) {
        Display* dpy = XOpenDisplay(display.c_str());
        if (!dpy) return;
        std::vector<char> last;
        while (!stop_) {
            XImage* img = XGetImage(dpy, DefaultRootWindow(dpy), r.left, r.top, r.right - r.left,
                                    r.bottom - r.top, AllPlanes, ZPixmap);
            if (!img) break;
            const size_t row = static_cast<size_t>(img->bytes_per_line);
            std::vector<char> now(img->data, img->data + row * img->height);
            XDestroyImage(img);
            if (!last.empty() && now != last) {
                Change c{std::chrono::steady_clock::now(), -1, -1};
                for (size_t y = 0; y * row < now.size(); ++y)
                    if (std::memcmp(&now[y * row], &last[y * row], row) != 0) {
                        if (c.firstRow < 0) c.firstRow = static_cast<int>(y);
                        c.lastRow = static_cast<int>(y);
                    }
                changes_.push_back(c);
                ++count_;
            }
            last.swap(now);
        }
        XCloseDisplay(dpy);
    }

    std::atomic<bool> stop_{false};
    std::atomic<int> count_{0};
    std::vector<Change> changes_;  // read once the watcher has stopped
    std::thread thread_;
};

constexpr unsigned long kPlanColour = 0x0068A0;

// The square around a point, within the screen.
RECT Around(POINT p, int r = 12) {
    return RECT{std::max(0, p.x - r), std::max(0, p.y - r), p.x + r + 1, p.y + r + 1};
}

// The user's input, each step sent once the program has shown that it took
// the one before: a press is safe only once the release before it has been
// read, or a tool that polls the button would take both for one drag.
class Display3D {
public:
    explicit Display3D(const Xvfb& x) : x_(x) {}
    // Every second pixel of every second row, read at once.
    std::vector<unsigned long> Grab(RECT r) const { return x_.Pixels(r, 2); }
    // A click the program shows it took in `watch` (a button pressed, a
    // window shown).
    void Click(POINT p, RECT watch) const {
        EXPECT_TRUE(x_.Changes(
            watch,
            [&] {
                x_.Xdotool({"mousemove", std::to_string(p.x), std::to_string(p.y), "click", "1"});
            }))
            << "no sign of the click at " << p.x << ", " << p.y;
    }
    // A press at `from`, the mouse moved to `to` in steps a little apart in
    // time, as a hand makes them, and the release once `followed` holds (the
    // program shows it saw the pointer at `to`: a drag takes the last place
    // it saw while the button was down for the release's).
    void Drag(POINT from, POINT to, const std::function<bool()>& followed) const {
        std::vector<std::string> args{"mousemove", std::to_string(from.x), std::to_string(from.y),
                                      "mousedown", "1"};
        for (int i = 1; i <= 8; ++i) {
            args.insert(args.end(), {"sleep", "0.03", "mousemove",
                                     std::to_string(from.x + (to.x - from.x) * i / 8),
                                     std::to_string(from.y + (to.y - from.y) * i / 8)});
        }
        x_.Xdotool(args);
        EXPECT_TRUE(Eventually(followed)) << "the drag did not follow the pointer";
        x_.Xdotool({"sleep", "0.05", "mouseup", "1"});
    }
    // The pointer moved to and fro between two tools' buttons, neither the
    // current tool's, until one lights up: the program took a move, and
    // every input sent before it, since it reads its input in order. The
    // toolbar lights no button at the first move it reads after a command,
    // and moves read together count as one, so one move would not do.
    // Whether one lit up.
    bool HoverLights(POINT a, POINT b) const {
        // A button with the edges it shows lit.
        auto button = [&](POINT p) { return x_.Pixels(Around(p, 18)); };
        const auto unlitA = button(a), unlitB = button(b);
        auto lit = [&] { return button(a) != unlitA || button(b) != unlitB; };
        const auto end = std::chrono::steady_clock::now() + 60s;
        for (int i = 0; std::chrono::steady_clock::now() < end; ++i) {
            const POINT p = i % 2 ? b : a;
            x_.PointerTo(p.x, p.y);
            if (Eventually(lit, 2s)) return true;
        }
        return false;
    }
    // A drag whose outline reaches `to` (the square around it changes).
    void DragShowing(POINT from, POINT to, int near = 6) const {
        const auto end = x_.Pixels(Around(to, near));
        Drag(from, to, [&] { return x_.Pixels(Around(to, near)) != end; });
    }
    // A file opened through File > Open, its name typed into the chooser
    // once the chooser has the keys: the frame's caption names it.
    void Open(Window frame, const std::string& name) const {
        x_.Xdotool({"key", "ctrl+o"});
        const Window chooser = x_.WaitForWindow("Open");
        ASSERT_NE(chooser, 0u) << "no file chooser";
        ASSERT_TRUE(x_.WaitForFocus(chooser)) << "the chooser has no keys";
        x_.Xdotool({"type", name});
        x_.Xdotool({"key", "Return"});
        EXPECT_TRUE(Eventually([&] {
            return x_.Property(frame, "WM_NAME").find("[" + name + "]") != std::string::npos;
        })) << "the frame does not name "
            << name;
    }
    // The 3D view shown with its sky, and done painting.
    bool ViewShown() const {
        auto sky = [&] {
            int blue = 0;
            for (unsigned long p : Grab({kView.left, kView.top, kView.right, kView.top + 20}))
                blue += (p & 0xFF) > ((p >> 16) & 0xFF);  // bluer than red
            return blue > 300;
        };
        return Eventually(sky) && x_.WaitForStill(kView, nullptr, 300ms);
    }
    // No to saving the changed design, once the question holds the keys.
    void CloseWithoutSaving(Window frame) const {
        x_.RequestClose(frame);
        EXPECT_TRUE(Eventually([&] {
            return x_.Focus() != frame && x_.ProgramWindows("V!DECK").size() == 2;
        })) << "no question about the changed design";
        x_.Xdotool({"key", "n"});
    }
    void Shot(const std::string& name) const {
        fs::create_directories(Shots());
        x_.SavePng(1024, 768, Shots() + "/" + name + ".png");
    }

private:
    const Xvfb& x_;
};

}  // namespace

TEST(X11View3D, TheDesignIn3DAndAUsersWalkAndZoom) {
    const std::string folder = MakeProgramFolder();
    Xvfb x("1024x768x24");
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    pid_t program = Spawn({folder + "/V!DECK"}, {x.Env(), "PLATFORM_BACKEND=x11"}, folder.c_str());
    ASSERT_GT(program, 0);
    Window win = x.WaitForWindow("V!DECK");
    ASSERT_NE(win, 0u) << "the program's X window did not appear";
    ASSERT_EQ(x.WaitForPixel(300, 300, kPlanColour), kPlanColour) << "no design window";
    ASSERT_TRUE(x.WaitForFrameTakingInput(win)) << "the frame does not take the input";
    ASSERT_TRUE(x.WaitForStill(kPlanLeft)) << "the plan keeps changing";
    Display3D screen(x);
    const auto emptyPlan = screen.Grab(kPlanLeft);
    // OpenGL waits for the 3D window.
    EXPECT_FALSE(GLDriverLoaded(program));

    // File > Open, the design's name typed into the chooser.
    screen.Open(win, "GARDEN.VQR");
    Eventually([&] { return Changed(emptyPlan, screen.Grab(kPlanLeft)) > 200; });
    EXPECT_GT(Changed(emptyPlan, screen.Grab(kPlanLeft)), 200) << "the design did not open";

    EXPECT_FALSE(GLDriverLoaded(program));
    screen.Click(kQuarterView, kView);
    EXPECT_TRUE(screen.ViewShown()) << "no 3D view";
    EXPECT_TRUE(GLDriverLoaded(program));
    const auto painted = screen.Grab(kView);
    screen.Shot("x11_design_3d");
    int sky = 0;
    for (unsigned long p : screen.Grab({kView.left, kView.top, kView.right, kView.top + 20}))
        sky += (p & 0xFF) > ((p >> 16) & 0xFF);  // bluer than red
    EXPECT_GT(sky, 300) << "no sky in the 3D view";

    // The final render: its picture once it has come and stays.
    x.Xdotool({"mousemove", std::to_string(kFinalRender.x), std::to_string(kFinalRender.y), "click",
               "1"});
    EXPECT_TRUE(Eventually([&] { return Changed(painted, screen.Grab(kView)) > 50; }, 60s));
    EXPECT_TRUE(x.WaitForStill(kView, nullptr, 500ms, 60s)) << "the final render goes on";
    const auto final = screen.Grab(kView);
    screen.Shot("x11_design_final");
    EXPECT_GT(Changed(painted, final), 50) << "the final render changed nothing";

    // A room on the plan in front of the eye, wall by wall, and a door in it.
    // Each wall shows on the plan, white, once its release has been taken.
    const POINT a{170, 500}, b{330, 500}, c{330, 620}, d{170, 620};
    screen.Click(kWallTool, Around(kWallTool));
    for (auto [from, to] : {std::pair{a, b}, {b, c}, {c, d}, {d, a}}) {
        const POINT middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
        screen.DragShowing(from, to);
        EXPECT_TRUE(Eventually([&] { return x.Count(Around(middle, 2), 0xFFFFFF) > 0; }))
            << "no wall at " << middle.x << ", " << middle.y;
    }
    Eventually([&] { return Changed(final, screen.Grab(kView)) > 200; });
    EXPECT_TRUE(x.WaitForStill(kView, nullptr, 300ms)) << "the 3D view keeps changing";
    const auto withRoom = screen.Grab(kView);
    EXPECT_GT(Changed(final, withRoom), 200) << "the 3D view did not follow the walls";
    // The door on the room's right wall, which faces the eye.
    screen.Click(kDoorTool, Around(kDoorTool));
    screen.DragShowing({330, 545}, {330, 575}, 40);
    Eventually([&] { return Changed(withRoom, screen.Grab(kView)) > 5; });
    EXPECT_TRUE(x.WaitForStill(kView, nullptr, 300ms)) << "the 3D view keeps changing";
    const auto withDoor = screen.Grab(kView);
    screen.Shot("x11_room_and_door");
    EXPECT_GT(Changed(withRoom, withDoor), 5) << "the 3D view did not follow the door";

    // The toolbar's 3D button, then a walk forward: the cursor held above the
    // press. The button, already down, shows nothing of the click: another
    // tool's button lit under the pointer after it shows that its release
    // was read, so that the walk's press is a press of its own.
    x.Xdotool({"mousemove", std::to_string(kQuarterView.x), std::to_string(kQuarterView.y), "click",
               "1"});
    EXPECT_TRUE(screen.HoverLights(kWallTool, kWindowTool))
        << "the click on the 3D button was not taken";
    EXPECT_TRUE(x.WaitForStill(kView, nullptr, 300ms)) << "the 3D view keeps changing";
    const POINT middle{(kView.left + kView.right) / 2, (kView.top + kView.bottom) / 2};
    // A watcher of the view sees each frame arrive whole: no change is the
    // rest of the picture the change before it began. The eye steps forward
    // a frame at a time for as long as the button is held, however slowly
    // the frames come: the release once the watcher has seen frames and the
    // eye has gone well forward. The walk's frames stop once its release has
    // been taken.
    ChangeWatcher watcher(x.Name(), kView);
    std::vector<std::string> walk{"mousemove", std::to_string(middle.x), std::to_string(middle.y),
                                  "mousedown", "1"};
    for (int i = 1; i <= 8; ++i)
        walk.insert(walk.end(), {"sleep", "0.03", "mousemove", std::to_string(middle.x),
                                 std::to_string(middle.y - 20 * i / 8)});
    x.Xdotool(walk);
    const bool walking = Eventually(
        [&] { return watcher.Changes() > 3 && Changed(withDoor, screen.Grab(kView)) > 500; }, 60s);
    x.Xdotool({"mouseup", "1"});
    EXPECT_TRUE(x.WaitForStill(kView, nullptr, 300ms)) << "the walk goes on";
    watcher.Stop();
    EXPECT_TRUE(walking) << "the walk showed " << watcher.Changes() << " frames";
    EXPECT_EQ(watcher.Pieces(), 0) << "a frame reached the screen in pieces";
    const auto walked = screen.Grab(kView);
    screen.Shot("x11_walked");
    EXPECT_GT(Changed(withDoor, walked), 500) << "the walk did not move the eye";

    // Back to the plan, and the Zoom tool's drag upward zooms it in, the plan
    // drawn at each step of the drag: the release once it has zoomed.
    screen.Click(kPlanFullView, kView);
    EXPECT_TRUE(x.WaitForStill(kPlanLeft)) << "the plan keeps changing";
    const auto planBefore = screen.Grab(kPlanLeft);
    screen.Click(kZoomTool, Around(kZoomTool));
    auto zoomed = [&] { return Changed(planBefore, screen.Grab(kPlanLeft)) > 500; };
    screen.Drag({480, 400}, {480, 300}, zoomed);
    EXPECT_TRUE(zoomed()) << "the plan did not zoom";
    screen.Shot("x11_plan_zoomed");

    screen.CloseWithoutSaving(win);
    int st = 0;
    if (!WaitExit(program, st, kPatience)) Kill(program);
    fs::remove_all(folder);
}

namespace {

// The viewpoint marker of the plan: the plan's colour inverted, a disc of 10
// pixels with the triangle of the heading above it (heading 0). The disc's
// centre, or (-1, -1) when no marker shows in the rectangle.
POINT FindMarker(const Xvfb& x, RECT r) {
    constexpr unsigned long kMarker = 0xFFFFFF ^ 0x0068A0;
    XImage* img = XGetImage(x.Dpy(), x.Root(), r.left, r.top, r.right - r.left, r.bottom - r.top,
                            AllPlanes, ZPixmap);
    if (!img) return {-1, -1};
    int left = INT_MAX, right = -1, bottom = -1;
    for (int yy = 0; yy < r.bottom - r.top; ++yy)
        for (int xx = 0; xx < r.right - r.left; ++xx) {
            if ((XGetPixel(img, xx, yy) & 0xFFFFFF) != kMarker) continue;
            left = std::min(left, xx);
            right = std::max(right, xx);
            bottom = std::max(bottom, yy);
        }
    XDestroyImage(img);
    if (right < 0) return {-1, -1};
    return {r.left + (left + right) / 2, r.top + bottom - 4};
}

}  // namespace

TEST(X11View3D, TheMarkersCentreMovesTheEyeUnderThePointerAtEveryZoom) {
    const std::string folder = MakeEyeFolder();
    Xvfb x("1024x768x24");
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    pid_t program = Spawn({folder + "/V!DECK"}, {x.Env(), "PLATFORM_BACKEND=x11"}, folder.c_str());
    ASSERT_GT(program, 0);
    Window win = x.WaitForWindow("V!DECK");
    ASSERT_NE(win, 0u) << "the program's X window did not appear";
    ASSERT_EQ(x.WaitForPixel(300, 300, kPlanColour), kPlanColour) << "no design window";
    ASSERT_TRUE(x.WaitForFrameTakingInput(win)) << "the frame does not take the input";
    Display3D screen(x);
    screen.Open(win, "EYE.VQR");
    screen.Click(kQuarterView, kView);
    EXPECT_TRUE(screen.ViewShown()) << "no 3D view";

    // At 100 % (Ctrl+E), then at 60 % (View > Reset Plan View): the centre
    // dragged to a spot of the plan left of the 3D window puts the eye under
    // the pointer there.
    const RECT plan{30, 70, 500, 720};
    const POINT targets[2] = {{380, 560}, {180, 200}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "100 %" : "60 %");
        if (i == 0) {
            EXPECT_TRUE(x.Changes(plan, [&] { x.Xdotool({"key", "ctrl+e"}); })) << "no zoom";
        } else {
            x.Xdotool({"mousemove", "189", "27", "click", "1"});
            EXPECT_TRUE(Eventually([&] { return x.ProgramWindows("V!DECK").size() == 2; }))
                << "no View menu";
            screen.Click({230, 50}, plan);
        }
        EXPECT_TRUE(x.WaitForStill(plan)) << "the plan keeps changing";
        POINT marker{-1, -1};
        Eventually([&] { return (marker = FindMarker(x, {30, 70, 940, 720})).x >= 0; });
        ASSERT_GE(marker.x, 0) << "no viewpoint marker on the plan";
        // The marker follows the pointer; the release once it stands at the
        // target, and the 3D view follows the eye once the release is taken.
        POINT moved{-1, -1};
        auto atTarget = [&] {
            moved = FindMarker(x, plan);
            return std::abs(moved.x - targets[i].x) <= 3 && std::abs(moved.y - targets[i].y) <= 3;
        };
        std::vector<unsigned long> view = screen.Grab(kView);
        screen.Drag(marker, targets[i], atTarget);
        EXPECT_TRUE(Eventually([&] { return screen.Grab(kView) != view; })) << "the eye stayed";
        EXPECT_TRUE(x.WaitForStill(kView, nullptr, 300ms)) << "the 3D view keeps changing";
        Eventually(atTarget);
        EXPECT_NEAR(moved.x, targets[i].x, 3) << "the marker is at " << moved.x << ", " << moved.y;
        EXPECT_NEAR(moved.y, targets[i].y, 3) << "the marker is at " << moved.x << ", " << moved.y;
        screen.Shot(i == 0 ? "x11_marker_moved_100" : "x11_marker_moved_60");
    }

    screen.CloseWithoutSaving(win);
    int st = 0;
    if (!WaitExit(program, st, kPatience)) Kill(program);
    fs::remove_all(folder);
}
