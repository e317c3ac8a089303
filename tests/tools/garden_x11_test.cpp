// A small garden made with the drawing tools through real X mouse and key
// events in the program under Xvfb: topography, a lawn of ground cover, a
// path with edging, a fence with a gate, a mulch bed, a house of walls with
// a door, a window and a roof, a deck with steps, a railing, a staircase, a
// shed, a dimension, a label, and the walk-through viewpoint. Each shows on
// the plan, and the screen is kept as a picture to look at.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/x11_program.h"

using namespace x11test;

namespace {

// The buttons on a 1024 by 768 display: the drawing tools in a row from the
// Wall tool, the general tools in a column from the Pointer.
int ToolX(int index) {
    return 38 + 33 * index;
}
constexpr int kToolRowY = 51;
constexpr int kToolColumnX = 10;
constexpr RECT kPlanArea{30, 75, 945, 725};
int ToolY(int index) {
    return 76 + 22 * index;
}

class GardenOnX11 : public DesignProgramOnX11 {
protected:
    void Tool(int index) { Click({ToolX(index), kToolRowY}); }
    void GeneralTool(int index) { Click({kToolColumnX, ToolY(index)}); }
    void Save(const std::string& name) { DesignProgramOnX11::Save(GARDEN_SHOT_DIR, name); }
    // Says which part of the garden the test is drawing: it drives the
    // program at a person's pace, about a minute in all.
    static void Step(const char* what) {
        std::fprintf(stderr, "garden: %s\n", what);
        std::fflush(stderr);
    }
};

TEST_F(GardenOnX11, EveryToolMakesItsPartOfASmallGarden) {
    // The plan at zoom 1: a pixel is a plan point (half an inch).
    Step("the ground: topography, lawn, path, edging, fence, gate, mulch bed");
    ASSERT_TRUE(x_.Changes(kPlanArea, [&] { Run({"key", "ctrl+e"}); })) << "no zoom";
    ASSERT_TRUE(x_.WaitForStill(kPlanArea)) << "the plan keeps changing";

    Tool(12);  // Topography: a hill at the back
    Points({{60, 100}, {330, 90}, {370, 190}, {200, 235}, {80, 220}});
    EXPECT_TRUE(Drawn({330, 90}));

    Tool(6);  // Flooring/Ground Covering: the lawn
    Points({{60, 270}, {400, 270}, {400, 540}, {60, 540}});
    EXPECT_TRUE(Drawn({230, 270}));

    Tool(7);  // Pathway from the gate to the deck
    Points({{470, 700}, {470, 600}, {560, 520}, {700, 480}});
    Tool(9);  // Edging along the lawn's foot
    Points({{70, 570}, {200, 600}, {400, 570}});
    EXPECT_TRUE(Drawn({200, 600}));

    Tool(10);  // Fence along the front (the Fence tool stays current)
    Points({{40, 710}, {930, 710}});
    EXPECT_TRUE(Drawn({200, 710}));
    Tool(11);  // Gate: pressed on the fence and released along it
    Drag({440, 710}, {470, 710});

    Tool(8);  // Fill Region: a mulch bed
    Drag({100, 610}, {180, 690});
    EXPECT_TRUE(Drawn({140, 610}));

    Step("the house: walls, door, window, roof");
    Tool(0);  // Wall: a house, segment by segment
    Drag({560, 110}, {860, 110});
    Drag({860, 110}, {860, 300});
    Drag({860, 300}, {560, 300});
    Drag({560, 300}, {560, 110});
    EXPECT_TRUE(Drawn({700, 110}));
    Tool(1);  // Door on the front wall
    Drag({640, 300}, {660, 300});
    Tool(2);  // Window on the side wall
    Drag({860, 180}, {860, 200});
    Tool(3);  // Roof over the house
    Drag({550, 100}, {870, 310});

    Step("the deck with steps, a railing, stairs");
    Tool(14);  // Deck in front of the house
    Points({{620, 320}, {820, 320}, {820, 420}, {620, 420}});
    EXPECT_TRUE(Drawn({720, 420}));
    // Steps on its front side, from the side's context menu, once it shows;
    // the steps drawn below the side, the menu gone.
    Click({720, 420}, "3");
    ASSERT_TRUE(Eventually([&] { return x_.ProgramWindows("V!DECK").size() == 2; })) << "no menu";
    EXPECT_TRUE(x_.Changes({690, 425, 751, 480}, [&] {
        Run({"key", "--delay", "100", "Up", "Up", "Return"});
    })) << "no steps";
    EXPECT_TRUE(Eventually([&] { return x_.ProgramWindows("V!DECK").size() == 1; }))
        << "the menu stayed";

    Tool(5);  // Railing along the house's side
    Points({{890, 130}, {890, 290}});
    Tool(4);  // Stairs down from the deck's side
    Points({{830, 370}, {920, 370}});

    Step("a shed, a dimension, a label");
    Tool(13);  // CAD rectangle: a shed
    Drag({430, 120}, {510, 200});
    GeneralTool(2);  // Dimension of the lawn's width
    Drag({60, 545}, {400, 545});
    Click({230, 560});
    GeneralTool(3);  // Text: a label on the lawn
    Click({200, 400});
    EXPECT_TRUE(x_.Changes({195, 385, 260, 420}, [&] { Run({"type", "Lawn"}); })) << "no text";
    GeneralTool(0);
    Click({480, 250});  // the Pointer on nothing ends the text
    Save("garden_x11");

    EXPECT_TRUE(Drawn({880, 370})) << "the staircase's treads";
    EXPECT_TRUE(Drawn({720, 479})) << "the deck steps' flight";
    EXPECT_TRUE(Drawn({470, 708})) << "the gate";

    // The viewpoint: its button shares the frame with the 3D window and fits
    // the lot into the plan. The eye goes to the gate, looking up the path;
    // the view's triangle follows the drag.
    Step("the viewpoint");
    EXPECT_TRUE(x_.Changes(kPlanArea, [&] { GeneralTool(6); })) << "the lot was not fitted";
    EXPECT_TRUE(x_.WaitForStill(kPlanArea)) << "the plan keeps changing";
    const Pt eye{248, 448}, target{300, 380};
    auto args = MoveTo(eye);
    Append(args, {"mousedown", "1"});
    for (int i = 1; i <= 4; ++i) {
        Append(args, {"sleep", "0.1"});
        Append(args, MoveTo({eye.first + (target.first - eye.first) * i / 4,
                             eye.second + (target.second - eye.second) * i / 4}));
    }
    // The view's triangle follows the pointer to the target.
    EXPECT_TRUE(
        x_.Changes({target.first - 20, target.second - 20, target.first + 21, target.second + 21},
                   [&] { Run(args); }))
        << "the view did not follow the drag";
    Save("garden_x11_viewpoint_drag");
    Run({"mouseup", "1"});
    EXPECT_TRUE(Drawn(eye)) << "the viewpoint marker at the eye";
    Save("garden_x11_viewpoint");
}

}  // namespace
