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

// The square around a point.
RECT Around(int px, int py, int r) {
    return RECT{px - r, py - r, px + r + 1, py + r + 1};
}

// A press at (x0, y), a drag through steps to (x1, y), each a little apart
// in time as a hand makes them, and the release once the program shows it
// has followed the pointer to (x1, y) (its outline changed within `near`):
// the tool takes the last place it saw the pointer at while the button was
// down for the release's.
void Drag(const Xvfb& x, int x0, int x1, int y, int near) {
    x.Xdotool({"mousemove", std::to_string(x0), std::to_string(y), "mousedown", "1"});
    std::vector<std::string> moves;
    for (int i = 1; i <= 6; ++i) {
        const int at = x0 + (x1 - x0) * i / 6;
        moves.insert(moves.end(),
                     {"sleep", "0.06", "mousemove", std::to_string(at), std::to_string(y)});
    }
    EXPECT_TRUE(x.Changes(Around(x1, y, near), [&] { x.Xdotool(moves); }))
        << "the drag did not follow the pointer";
    x.Xdotool({"mouseup", "1"});
}

// A tool button clicked: it shows pressed.
void Click(const Xvfb& x, int px, int py) {
    EXPECT_TRUE(x.Changes(
        Around(px, py, 12),
        [&] {
            x.Xdotool({"mousemove", std::to_string(px), std::to_string(py), "click", "1"});
        }))
        << "the button at " << px << ", " << py << " shows no press";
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
    ASSERT_EQ(x.WaitForPixel(600, 300, plan), plan) << "no design window";
    ASSERT_TRUE(x.WaitForFrameTakingInput(win)) << "the frame does not take the input";

    // The Wall tool, and a wall from left to right across the plan.
    Click(x, kWallButtonX, kButtonY);
    Drag(x, 300, 700, kRowY, 6);
    // Drawn once the release is taken: white, where the drag showed an outline.
    const unsigned long wall = x.WaitForPixel(400, kRowY, 0xFFFFFF);
    EXPECT_NE(wall, plan) << "no wall was drawn";
    EXPECT_EQ(x.Pixel(400, kRowY + 30), plan);

    // The Door tool, pressed on the wall and dragged along it.
    Click(x, kDoorButtonX, kButtonY);
    Drag(x, 450, 560, kRowY, 40);
    // The door's gap interrupts the wall where it was released.
    const unsigned long door = x.WaitForPixelChange(560, kRowY, wall);
    EXPECT_NE(door, wall) << "no door on the wall";
    EXPECT_EQ(x.WaitForPixel(400, kRowY, wall), wall);

    std::filesystem::create_directories(TOOLS_SHOT_DIR);
    EXPECT_TRUE(x.SavePng(1024, 768, TOOLS_SHOT_DIR "/x11_wall_door.png"));

    Kill(program);
}
