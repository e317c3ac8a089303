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

constexpr RECT kView{512, 452, 940, 700};  // the 3D view in the quarter layout
constexpr RECT kPlan{40, 80, 490, 440};    // the plan above and left of the 3D window
constexpr POINT kQuarterView{668, 53};
constexpr POINT kWallTool{39, 52};
constexpr POINT kRailingTool{203, 52};
constexpr POINT kCadTool{468, 52};
constexpr POINT kPlantButton{551, 52};
constexpr POINT kTextureButton{603, 432};  // in the 3D window's tool pane
constexpr POINT kLabel{997, 72};           // above the strips
constexpr POINT kDownArrow{997, 710};
constexpr int kTileX = 997;  // tile n's middle: y = 120 + 52 (n - 1)

std::string Shots() {
    return std::string(VDECK_BINARY_DIR) + "/tests/palettes/shots";
}

int Changed(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
}

class UserScreen {
public:
    explicit UserScreen(const Xvfb& x) : x_(x) {}
    std::vector<unsigned long> Grab(RECT r) const {
        std::vector<unsigned long> px;
        for (int y = r.top; y < r.bottom; y += 2)
            for (int x = r.left; x < r.right; x += 2) px.push_back(x_.Pixel(x, y));
        return px;
    }
    void Click(POINT p, int button = 1) const {
        x_.Xdotool({"mousemove", std::to_string(p.x), std::to_string(p.y), "click",
                    std::to_string(button)});
        Settle();
    }
    void Drag(POINT from, POINT to) const {
        std::vector<std::string> args{"mousemove", std::to_string(from.x), std::to_string(from.y),
                                      "mousedown", "1"};
        for (int i = 1; i <= 8; ++i)
            args.insert(args.end(), {"sleep", "0.03", "mousemove",
                                     std::to_string(from.x + (to.x - from.x) * i / 8),
                                     std::to_string(from.y + (to.y - from.y) * i / 8)});
        args.insert(args.end(), {"sleep", "0.05", "mouseup", "1"});
        x_.Xdotool(args);
        Settle(1200);
    }
    void Settle(int ms = 500) const { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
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
    ASSERT_EQ(x.WaitForPixel(300, 300, 0x0068A0, 10000ms), 0x0068A0u) << "no design window";
    UserScreen screen(x);
    screen.Settle(800);

    // The wall strip: a room dropped on the plan.
    const auto empty = screen.Grab(kPlan);
    screen.Click(kWallTool);
    screen.Drag(TileAt(1), {300, 300});
    const auto withRoom = screen.Grab(kPlan);
    EXPECT_GT(Changed(empty, withRoom), 100) << "no room arrived";
    screen.Shot("x11_room_preset");

    // The 3D window and its texture palette: brick onto the room's wall.
    screen.Click(kQuarterView);
    screen.Settle(1500);
    screen.Click(kTextureButton);
    screen.Settle(800);
    // The room stands on the horizon, just left of the view's middle.
    constexpr RECT kWall{660, 560, 686, 592}, kSky{kView.left, kView.top, kView.right, 500};
    const auto plainWall = screen.Grab(kWall), plainSky = screen.Grab(kSky);
    screen.Drag(TileAt(1), {673, 578});
    screen.Settle(1000);
    screen.Shot("x11_brick_on_wall");
    EXPECT_GT(Changed(plainWall, screen.Grab(kWall)), 10) << "the wall did not take the texture";
    EXPECT_EQ(Changed(plainSky, screen.Grab(kSky)), 0) << "the sky took it";

    // A curved railing: its family from the label's menu, drawn point by point.
    screen.Click(kRailingTool);
    screen.Click(kLabel);
    screen.Click({958, 108});  // "Curved Railing"
    const auto beforeRailing = screen.Grab(kPlan);
    for (POINT p : {POINT{100, 400}, POINT{200, 340}, POINT{300, 400}}) screen.Click(p);
    screen.Click({320, 420}, 3);
    EXPECT_GT(Changed(beforeRailing, screen.Grab(kPlan)), 20) << "no railing";

    // A spline chosen from the CAD strip (its 22nd tile), drawn likewise.
    screen.Click(kCadTool);
    for (int i = 0; i < 12; ++i) {
        screen.Click(kDownArrow);
        screen.Settle(300);  // one press at a time, no double click
    }
    screen.Shot("x11_cad_strip");
    const auto beforeSpline = screen.Grab(kPlan);
    screen.Click({kTileX, 690});
    for (POINT p : {POINT{100, 150}, POINT{180, 220}, POINT{260, 150}, POINT{340, 220}})
        screen.Click(p);
    screen.Click({350, 240}, 3);
    EXPECT_GT(Changed(beforeSpline, screen.Grab(kPlan)), 20) << "no spline";

    // A tree dragged onto the lot.
    screen.Click(kPlantButton);
    screen.Settle(800);
    const auto beforeTree = screen.Grab(kPlan);
    screen.Drag(TileAt(1), {400, 200});
    EXPECT_GT(Changed(beforeTree, screen.Grab(kPlan)), 20) << "no tree";
    screen.Shot("x11_garden");

    x.RequestClose(win);
    x.Xdotool({"key", "n"});  // no to saving the changed design
    int st = 0;
    if (!WaitExit(program, st, 10000ms)) Kill(program);
    fs::remove_all(folder);
}
