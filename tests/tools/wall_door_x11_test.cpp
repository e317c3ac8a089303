// The program under Xvfb with the X11 backend: a wall drawn and a door put
// on it with real X mouse events, and the picture saved for looking at.
#include <gtest/gtest.h>

#include "x11_display.h"

using namespace x11test;

namespace {

// Screen points of the 1024 by 768 display: the Wall and Door buttons of the
// drawing tools row, and a stretch of the plan.
constexpr int kWallButtonX = 38, kDoorButtonX = 71, kButtonY = 52;
constexpr int kRowY = 400;

void Pause() {
    std::this_thread::sleep_for(150ms);
}

// A press at (x0, y), a drag through steps to (x1, y) and the release.
void Drag(const Xvfb& x, const std::string& id, int x0, int x1, int y) {
    x.Xdotool({"mousemove", std::to_string(x0), std::to_string(y)});
    Pause();
    x.Xdotool({"mousedown", "1"});
    Pause();
    for (int i = 1; i <= 6; ++i) {
        const int at = x0 + (x1 - x0) * i / 6;
        x.Xdotool({"mousemove", std::to_string(at), std::to_string(y)});
        std::this_thread::sleep_for(60ms);
    }
    Pause();
    x.Xdotool({"mouseup", "1"});
    Pause();
}

void Click(const Xvfb& x, const std::string& id, int px, int py) {
    x.Xdotool({"mousemove", std::to_string(px), std::to_string(py), "click", "1"});
    Pause();
}

// The pixel a moment after the last input, once the program has painted.
unsigned long Settled(const Xvfb& x, Window w, int px, int py, unsigned long from) {
    unsigned long p = from;
    for (int i = 0; i < 200 && p == from; ++i) {
        std::this_thread::sleep_for(25ms);
        p = x.Pixel(px, py);
    }
    return p;
}

}  // namespace

TEST(WallAndDoorUnderX11, AWallAndADoorDrawnWithTheMouse) {
    Xvfb x("1024x768x24");
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    pid_t program = x.StartDesignProgram();
    ASSERT_GT(program, 0);
    Window win = x.WaitForWindow("V!DECK");
    ASSERT_NE(win, 0u) << "the program's X window did not appear";
    const unsigned long plan = 0x0068A0;
    ASSERT_EQ(x.WaitForPixel(600, 300, plan, 10000ms), plan) << "no design window";
    const std::string id = std::to_string(win);

    // The Wall tool, and a wall from left to right across the plan.
    Click(x, id, kWallButtonX, kButtonY);
    Drag(x, id, 300, 700, kRowY);
    const unsigned long wall = Settled(x, win, 400, kRowY, plan);
    EXPECT_NE(wall, plan) << "no wall was drawn";
    EXPECT_EQ(x.Pixel(400, kRowY + 30), plan);

    // The Door tool, pressed on the wall and dragged along it.
    Click(x, id, kDoorButtonX, kButtonY);
    Drag(x, id, 450, 560, kRowY);
    // The door's gap interrupts the wall where it was released.
    const unsigned long door = Settled(x, win, 560, kRowY, wall);
    EXPECT_NE(door, wall) << "no door on the wall";
    EXPECT_EQ(x.Pixel(400, kRowY), wall);

    std::filesystem::create_directories(TOOLS_SHOT_DIR);
    EXPECT_TRUE(x.SavePng(1024, 768, TOOLS_SHOT_DIR "/x11_wall_door.png"));

    kill(program, SIGKILL);
    int st = 0;
    WaitExit(program, st, 5000ms);
}
