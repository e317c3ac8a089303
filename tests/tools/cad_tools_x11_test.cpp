// The CAD tool's rectangle, a dimension and a text drawn with real X mouse
// and key events in the program under Xvfb: each shows on the plan, and the
// screen is kept as a picture to look at.
#include <gtest/gtest.h>

#include "tests/support/x11_program.h"

using namespace x11test;

namespace {

// The places of the buttons on a 1024 by 768 display.
constexpr Pt kCadButton{468, 51};
constexpr Pt kDimensionButton{10, 120};
constexpr Pt kTextButton{10, 142};

using CadToolsOnX11 = DesignProgramOnX11;

TEST_F(CadToolsOnX11, ARectangleADimensionAndATextShowOnThePlan) {
    Click(kCadButton);
    Drag({200, 150}, {400, 250});
    EXPECT_TRUE(Drawn({300, 150})) << "the rectangle's top side";
    EXPECT_TRUE(Drawn({200, 200})) << "its left side";

    Click(kDimensionButton);
    Drag({200, 320}, {400, 320});
    // The dimension line follows the pointer (moved as a hand moves it, a
    // little apart in time); the click places it where the program last saw
    // the pointer, so it comes once the line shows there.
    EXPECT_TRUE(x_.Changes({216, 356, 225, 365}, [&] {
        x_.Xdotool({"mousemove", "300", "300", "sleep", "0.05", "mousemove", "300", "360"});
    })) << "the dimension line did not follow the pointer";
    x_.Xdotool({"click", "1"});
    EXPECT_TRUE(Drawn({220, 360})) << "the dimension line where the click placed it";
    EXPECT_TRUE(Drawn({200, 340})) << "its extension line";

    Save(CAD_TOOLS_SHOT_DIR, "cad_tools_x11_shapes");

    // The Text tool shows the plan at zoom 1, where text is edited.
    Click(kTextButton);
    Click({600, 200});
    x_.Xdotool({"type", "Pond"});
    EXPECT_TRUE(Drawn({700, 215})) << "the text's edit window";

    Save(CAD_TOOLS_SHOT_DIR, "cad_tools_x11");
}

}  // namespace
