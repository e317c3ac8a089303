// The CAD tool's rectangle, a dimension and a text drawn with real X mouse
// and key events in the program under Xvfb: each shows on the plan, and the
// screen is kept as a picture to look at.
#include <gtest/gtest.h>

#include "tests/support/x11_display.h"

using namespace x11test;

namespace {

// The places of the buttons and the plan on a 1024 by 768 display.
constexpr int kCadButton[2] = {468, 51};
constexpr int kDimensionButton[2] = {10, 120};
constexpr int kTextButton[2] = {10, 142};
constexpr unsigned long kPlan = 0x0068A0;

class CadToolsOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x_.Up()) << "Xvfb did not come up";
        program_ = x_.StartDesignProgram();
        ASSERT_GT(program_, 0);
        win_ = x_.WaitForWindow("V!DECK");
        ASSERT_NE(win_, 0u) << "the program's X window did not appear";
        // The splash over the middle of the plan closes by itself.
        ASSERT_EQ(x_.WaitForPixel(win_, 500, 400, kPlan, 10000ms), kPlan) << "no design window";
        std::this_thread::sleep_for(500ms);
        id_ = std::to_string(win_);
    }
    void TearDown() override { Kill(program_); }

    void Click(const int at[2]) {
        x_.Xdotool({"mousemove", "--window", id_, std::to_string(at[0]), std::to_string(at[1]),
                    "sleep", "0.2", "click", "1", "sleep", "0.3"});
    }
    // A press, moves in steps with the program given time to follow, and a
    // release.
    void Drag(int x0, int y0, int x1, int y1) {
        std::vector<std::string> args{
            "mousemove", "--window",  id_, std::to_string(x0), std::to_string(y0), "sleep",
            "0.2",       "mousedown", "1"};
        for (int i = 1; i <= 4; ++i) {
            args.insert(args.end(), {"sleep", "0.1", "mousemove", "--window", id_,
                                     std::to_string(x0 + (x1 - x0) * i / 4),
                                     std::to_string(y0 + (y1 - y0) * i / 4)});
        }
        args.insert(args.end(), {"sleep", "0.2", "mouseup", "1", "sleep", "0.3"});
        x_.Xdotool(args);
    }
    // Something other than the plan's colour within 3 pixels of (x, y) (the
    // grid snap moves points by up to a snap step); the grid's dots do not
    // count.
    bool Drawn(int x, int y) {
        for (int i = 0; i < 100; ++i) {
            const RECT r{x - 3, y - 3, x + 4, y + 4};
            if (49 - x_.Count(win_, r, kPlan) > 2) return true;
            std::this_thread::sleep_for(25ms);
        }
        return false;
    }

    Xvfb x_{"1024x768x24"};
    pid_t program_ = -1;
    Window win_ = 0;
    std::string id_;
};

TEST_F(CadToolsOnX11, ARectangleADimensionAndATextShowOnThePlan) {
    Click(kCadButton);
    Drag(200, 150, 400, 250);
    EXPECT_TRUE(Drawn(300, 150)) << "the rectangle's top side";
    EXPECT_TRUE(Drawn(200, 200)) << "its left side";

    Click(kDimensionButton);
    Drag(200, 320, 400, 320);
    x_.Xdotool({"mousemove", "--window", id_, "300", "300", "sleep", "0.2", "mousemove", "--window",
                id_, "300", "360", "sleep", "0.3", "click", "1", "sleep", "0.3"});
    EXPECT_TRUE(Drawn(220, 360)) << "the dimension line where the click placed it";
    EXPECT_TRUE(Drawn(200, 340)) << "its extension line";

    std::filesystem::create_directories(CAD_TOOLS_SHOT_DIR);
    x_.SavePng(win_, 1024, 768, std::string(CAD_TOOLS_SHOT_DIR) + "/cad_tools_x11_shapes.png");

    // The Text tool shows the plan at zoom 1, where text is edited.
    Click(kTextButton);
    const int at[2] = {600, 200};
    Click(at);
    x_.Xdotool({"type", "--window", id_, "Pond"});
    EXPECT_TRUE(Drawn(700, 215)) << "the text's edit window";

    x_.SavePng(win_, 1024, 768, std::string(CAD_TOOLS_SHOT_DIR) + "/cad_tools_x11.png");
}

}  // namespace
