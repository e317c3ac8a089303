// The live readouts of the dimension, oval, point-by-point and viewpoint
// tools: the readout pane shows the length while the mouse moves, and the
// gesture's end clears it.
#include <string>

#include "dialogs/dialogs.h"
#include "model/units.h"
#include "tests/tools/cad_tools_fixture.h"
#include "tools/tools.h"

namespace {

// Splits a gesture into press, moves and release so that a test can read the pane while the button
// is down. Press and MoveTo step the program; Release only sends the event, and the test picks
// Step or Run after it.
class ToolReadouts : public CadTools {
protected:
    // The pane's text for a length in plan points.
    std::string Length(float points) const {
        char text[256];
        // The expected text comes from the program's own formatter and the document's settings, so
        // it follows the unit in use.
        FormatLength(PointsToUnits(points, Settings(), 0), text, sizeof(text), Settings(), 1);
        return text;
    }
    void Press(float x, float z) {
        const POINT p = ScreenOf(x, z);
        S().Pause(1000);
        S().Move(p.x, p.y);
        S().Press(p.x, p.y);
        Step();
    }
    void MoveTo(float x, float z) {
        MoveAt(x, z);
        Step();
    }
    void Release(float x, float z) {
        const POINT p = ScreenOf(x, z);
        S().Release(p.x, p.y);
    }
    bool Empty() const { return PaneShows(""); }
};

TEST_F(ToolReadouts, TheDimensionShowsTheMeasuredLengthUntilItIsPlaced) {
    UseTool(TOOL_DIMENSION);
    Press(100, 100);
    MoveTo(300, 100);
    EXPECT_TRUE(PaneShows("Length:  " + Length(200)));
    Release(300, 100);
    Step();
    EXPECT_TRUE(PaneShows("Length:  " + Length(200))) << "kept while it is placed";
    // The drag only measures; this click places the dimension and ends the gesture.
    ClickAt(300, 140);
    Run();
    EXPECT_TRUE(Empty());
}

TEST_F(ToolReadouts, TheCircleShowsItsDiameterAndTheEllipseNone) {
    UseCad(TOOL_CAD_OVAL);
    Press(100, 100);
    MoveTo(160, 110);
    // The drag spans 60 by 10, and the diameter is the longer side.
    EXPECT_TRUE(PaneShows("Diameter:  " + Length(60), 69));
    S().KeyDown(VK_SHIFT);
    MoveTo(170, 110);
    EXPECT_TRUE(Empty()) << "an ellipse has no diameter";
    S().KeyUp(VK_SHIFT);
    MoveTo(160, 110);
    Release(160, 110);
    Run();
    EXPECT_TRUE(Empty());
    EXPECT_EQ(FloorObjects().size(), 1u);
}

TEST_F(ToolReadouts, ThePointInputShowsTheLengthFromTheLastPoint) {
    UseTool(TOOL_FENCE);
    Press(100, 100);
    Release(100, 100);
    Step();
    MoveTo(100, 250);
    EXPECT_TRUE(PaneShows("Length:  " + Length(150)));
    S().Pause(1000);
    ClickAt(100, 250);
    Step();
    EXPECT_TRUE(Empty()) << "a new point starts the length afresh";
    S().Pause(1000);
    // Another click on the last point ends the input, leaving one fence object.
    ClickAt(100, 250, 1);
    Run();
    EXPECT_TRUE(Empty());
    EXPECT_EQ(FloorObjects().size(), 1u);
}

TEST_F(ToolReadouts, TheViewpointShowsTheViewDistance) {
    UseTool(TOOL_VIEWPOINT);
    Press(300, -200);
    MoveTo(300, -100);
    // Only the depth changes, from -200 to -100, hence 100.
    EXPECT_TRUE(PaneShows("View Distance:  " + Length(100)));
    Release(300, -100);
    Run();
    EXPECT_TRUE(Empty());
}

}  // namespace
