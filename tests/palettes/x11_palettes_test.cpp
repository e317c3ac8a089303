// The strips of the real program under Xvfb with the X11 backend and real
// input (xdotool), with the generated catalogue: a room preset dropped from
// the wall strip, a brick texture dragged onto its wall in the 3D view, a
// curved railing and a spline chosen from their strips and drawn, and a tree
// dragged onto the lot. The screens are kept as pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "x11_display.h"

using namespace x11test;
namespace fs = std::filesystem;

namespace {

constexpr RECT kView{512, 452, 940, 700};   // the 3D view in the quarter layout
constexpr RECT kPlan{40, 80, 490, 440};     // the plan above and left of the 3D window
constexpr RECT kStrip{972, 66, 1024, 720};  // the strip and its label
constexpr POINT kQuarterView{668, 53};
constexpr POINT kWallTool{39, 52};
constexpr POINT kRailingTool{203, 52};
constexpr POINT kCadTool{468, 52};
constexpr POINT kPlantButton{551, 52};
constexpr POINT kTextureButton{603, 432};  // in the 3D window's tool pane
constexpr POINT kLabel{997, 72};           // above the strips
constexpr int kTileX = 997;                // tile n's middle: y = 120 + 52 (n - 1)
// The tools' outlines and rubber bands: the plan's colour inverted.
constexpr unsigned long kInk = 0xFFFFFF ^ 0x0068A0;

std::string Shots() {
    return std::string(VDECK_BINARY_DIR) + "/tests/palettes/shots";
}

int Changed(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
}

RECT Around(POINT p, int r = 12) {
    return RECT{p.x - r, p.y - r, p.x + r + 1, p.y + r + 1};
}

std::vector<std::string> MoveTo(POINT p) {
    return {"mousemove", std::to_string(p.x), std::to_string(p.y)};
}

// The user's input, each step sent once the program has shown that it took
// the one before: a press is safe only once the release before it has been
// read, or a tool that polls the button would take both for one drag.
class UserScreen {
public:
    explicit UserScreen(const Xvfb& x) : x_(x) {}
    // Every second pixel of every second row, read at once.
    std::vector<unsigned long> Grab(RECT r) const { return x_.Pixels(r, 2); }
    // Sends input and waits until a rectangle of the screen shows it taken.
    bool Shows(RECT watch, const std::vector<std::string>& input) const {
        return x_.Changes(watch, [&] { x_.Xdotool(input); });
    }
    // A click the program shows it took in `watch` (a button pressed, a
    // strip turned, a menu gone).
    void Click(POINT p, RECT watch, int button = 1) const {
        auto args = MoveTo(p);
        args.insert(args.end(), {"click", std::to_string(button)});
        EXPECT_TRUE(Shows(watch, args)) << "no sign of the click at " << p.x << ", " << p.y;
    }
    // A tile dragged from the strip: the press shows the tile's outline, the
    // moves (a little apart in time, as a hand makes them) bring the outline
    // to `to`, where the release drops the tile.
    void Drag(POINT from, POINT to) const {
        auto press = MoveTo(from);
        press.insert(press.end(), {"mousedown", "1"});
        EXPECT_TRUE(Shows(Around(from), press)) << "the press did not take the tile";
        std::vector<std::string> moves;
        for (int i = 1; i <= 8; ++i) {
            moves.insert(moves.end(), {"sleep", "0.03"});
            const auto step =
                MoveTo({from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
            moves.insert(moves.end(), step.begin(), step.end());
        }
        EXPECT_TRUE(Shows(Around(to), moves)) << "the tile's outline did not follow the pointer";
        x_.Xdotool({"mouseup", "1"});
    }
    // A line of points: a click at each, each once the rubber band from the
    // point before has reached it, and a right click at `end` that finishes
    // the line. The program takes no click for the double-click time after
    // that, then draws the line selected: a handle on its first point.
    void Points(std::initializer_list<POINT> points, POINT end) const {
        const POINT first = *points.begin();
        for (POINT p : points) {
            if (p.x != first.x || p.y != first.y) {
                EXPECT_TRUE(Shows(Around(p), MoveTo(p))) << "no rubber band to " << p.x;
            }
            auto click = MoveTo(p);
            click.insert(click.end(), {"click", "1"});
            x_.Xdotool(click);
        }
        EXPECT_TRUE(Shows(Around(end), MoveTo(end))) << "no rubber band to the end";
        x_.Xdotool({"click", "3"});
        EXPECT_TRUE(Eventually([&] { return x_.Count(Around(first, 4), kInk) > 20; }))
            << "the line did not finish";
    }
    // A tile's drop done: its outline gone from where it was dropped.
    bool Dropped(POINT at) const {
        return Eventually([&] { return x_.Count(Around(at, 30), kInk) == 0; });
    }
    // The screen kept as a picture to look at.
    void Shot(const std::string& name) const {
        fs::create_directories(Shots());
        x_.SavePng(1024, 768, Shots() + "/" + name + ".png");
    }

private:
    const Xvfb& x_;
};

POINT TileAt(int n) {
    return POINT{kTileX, 120 + 52 * (n - 1)};
}

// How many shown windows the program has: its frame, and a menu when one
// is open.
size_t ShownWindows(const Xvfb& x) {
    return x.ProgramWindows("V!DECK").size();
}

// How many pixels of a picture are brick red.
int Red(const std::vector<unsigned long>& px) {
    int n = 0;
    for (unsigned long p : px) {
        const int r = int(p >> 16) & 0xFF, g = int(p >> 8) & 0xFF, b = int(p) & 0xFF;
        n += r > g + 40 && r > b + 40;
    }
    return n;
}

}  // namespace

TEST(X11Palettes, AUsersPathThroughTheStrips) {
    const std::string folder = harness::MakeScratchFolder();
    ASSERT_TRUE(!folder.empty() && program_folder::LayOut(folder, true));
    Xvfb x("1024x768x24");
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    pid_t program = Spawn({folder + "/V!DECK"}, {x.Env(), "PLATFORM_BACKEND=x11"}, folder.c_str());
    ASSERT_GT(program, 0);
    Window win = x.WaitForWindow("V!DECK");
    ASSERT_NE(win, 0u) << "the program's X window did not appear";
    ASSERT_EQ(x.WaitForPixel(300, 300, 0x0068A0), 0x0068A0u) << "no design window";
    ASSERT_TRUE(x.WaitForFrameTakingInput(win)) << "the frame does not take the input";
    ASSERT_TRUE(x.WaitForStill(kPlan)) << "the plan keeps changing";
    UserScreen screen(x);

    // The wall strip: a room dropped on the plan.
    const auto empty = screen.Grab(kPlan);
    screen.Click(kWallTool, Around(kWallTool));
    screen.Drag(TileAt(1), {300, 300});
    EXPECT_TRUE(screen.Dropped({300, 300})) << "the room's outline stayed";
    Eventually([&] { return Changed(empty, screen.Grab(kPlan)) > 100; });
    const auto withRoom = screen.Grab(kPlan);
    EXPECT_GT(Changed(empty, withRoom), 100) << "no room arrived";
    screen.Shot("x11_room_preset");

    // The 3D window and its texture palette: brick onto the room's wall.
    const RECT kSkyTop{kView.left, kView.top, kView.right, kView.top + 20};
    auto sky = [&] {
        int blue = 0;
        for (unsigned long p : screen.Grab(kSkyTop)) blue += (p & 0xFF) > ((p >> 16) & 0xFF);
        return blue > 300;
    };
    screen.Click(kQuarterView, kView);
    EXPECT_TRUE(Eventually(sky)) << "no 3D view";
    EXPECT_TRUE(x.WaitForStill(kView)) << "the 3D view keeps changing";
    screen.Click(kTextureButton, kStrip);
    EXPECT_TRUE(x.WaitForStill(kStrip)) << "the texture strip keeps changing";
    // The room stands on the horizon, just left of the view's middle.
    constexpr RECT kWall{660, 560, 686, 592}, kSky{kView.left, kView.top, kView.right, 500};
    const auto plainWall = screen.Grab(kWall), plainSky = screen.Grab(kSky);
    screen.Drag(TileAt(1), {673, 578});
    EXPECT_TRUE(Eventually([&] { return Red(screen.Grab(kWall)) > 10; })) << "no brick on the wall";
    EXPECT_TRUE(x.WaitForStill(kView)) << "the 3D view keeps changing";
    screen.Shot("x11_brick_on_wall");
    EXPECT_GT(Changed(plainWall, screen.Grab(kWall)), 10) << "the wall did not take the texture";
    EXPECT_EQ(Changed(plainSky, screen.Grab(kSky)), 0) << "the sky took it";

    // A curved railing: its family from the label's menu, drawn point by point.
    screen.Click(kRailingTool, kStrip);
    x.Xdotool({"mousemove", std::to_string(kLabel.x), std::to_string(kLabel.y), "click", "1"});
    EXPECT_TRUE(Eventually([&] { return ShownWindows(x) == 2; })) << "no menu of families";
    screen.Click({958, 108}, kStrip);  // "Curved Railing"
    EXPECT_TRUE(Eventually([&] { return ShownWindows(x) == 1; })) << "the menu stayed";
    const auto beforeRailing = screen.Grab(kPlan);
    screen.Points({{100, 400}, {200, 340}, {300, 400}}, {320, 420});
    EXPECT_GT(Changed(beforeRailing, screen.Grab(kPlan)), 20) << "no railing";

    // A spline chosen from the CAD strip (its 22nd tile), drawn likewise.
    screen.Click(kCadTool, kStrip);
    for (int i = 0; i < 12; ++i) {
        // One press at a time, each on another spot of the arrow: never a
        // double click, however late the program reads them.
        screen.Click({i % 2 ? 990 : 1004, 710}, RECT{972, 90, 1024, 700});
    }
    screen.Shot("x11_cad_strip");
    const auto beforeSpline = screen.Grab(kPlan);
    screen.Click({kTileX, 690}, Around({kTileX, 690}, 26));
    screen.Points({{100, 150}, {180, 220}, {260, 150}, {340, 220}}, {350, 240});
    EXPECT_GT(Changed(beforeSpline, screen.Grab(kPlan)), 20) << "no spline";

    // A tree dragged onto the lot.
    screen.Click(kPlantButton, kStrip);
    EXPECT_TRUE(x.WaitForStill(kStrip)) << "the plant strip keeps changing";
    const auto beforeTree = screen.Grab(kPlan);
    screen.Drag(TileAt(1), {400, 200});
    EXPECT_TRUE(screen.Dropped({400, 200})) << "the tree's outline stayed";
    Eventually([&] { return Changed(beforeTree, screen.Grab(kPlan)) > 20; });
    EXPECT_GT(Changed(beforeTree, screen.Grab(kPlan)), 20) << "no tree";
    screen.Shot("x11_garden");

    // No to saving the changed design, once the question holds the keys.
    x.RequestClose(win);
    EXPECT_TRUE(Eventually([&] { return x.Focus() != win && ShownWindows(x) == 2; }))
        << "no question about the changed design";
    x.Xdotool({"key", "n"});
    int st = 0;
    if (!WaitExit(program, st, kPatience)) Kill(program);
    fs::remove_all(folder);
}
