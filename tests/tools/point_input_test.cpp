// Model point input: the conversion of plan points, snapping to the grid,
// the lot and the guides, and the undo codes of the tools.
#include "plan_model_fixture.h"
#include "tools/tools.h"

#include "palettes/palettes.h"

namespace {

// Works straight on the model of the base fixture. The units, the plan scale and a wide lot are
// fixed here so that the expected plan points in the tables can be worked out by hand.
class PointInput : public PlanModelTest {
protected:
    void SetUp() override {
        PlanModelTest::SetUp();
        Set(s, DS_UNIT_CODE, UNIT_INCHES);
        Set(s, DS_PLAN_SCALE, 36.0f);  // 2 plan points to the inch
        // The lot runs from -1000 to 1000 on both axes. Points in the small-number tests therefore
        // never meet its edges, and the clamping tests know where a point has to stop.
        Set(s, DS_LOT_TOP, -1000.0f);
        Set(s, DS_LOT_LEFT, -1000.0f);
        Set(s, DS_LOT_BOTTOM, 1000.0f);
        Set(s, DS_LOT_RIGHT, 1000.0f);
    }

    // In the tables below 1 is the front view, 2 the view from above and 3 the side view. The
    // orientation decides which two coordinates the lot limits.
    void Orientation(uint16_t o) { Set(s, DS_VIEW_ORIENTATION, o); }
};

// The spacing is given in inches and becomes plan points through the plan scale. The value is
// first truncated toward zero and then taken down to a grid line: 7.6 becomes 7 and then 6, while
// -7.6 becomes -7 and then -8.
TEST_F(PointInput, SnapRoundsDownToTheGridAndLeavesTheElevation) {
    struct Case {
        float spacing, in, out;
    } cases[] = {
        {2.0f, 9.9f, 8.0f},    // 2 inches are 4 points
        {2.0f, -0.5f, 0.0f},   // truncated to 0 first
        {1.0f, 7.6f, 6.0f},    // 1 inch is 2 points
        {1.0f, -7.6f, -8.0f},  // downwards, not to the nearest line
        {2.0f, 12.0f, 12.0f},
    };
    for (const Case& c : cases) {
        Set(s, DS_SNAP_SPACING_H, c.spacing);
        Set(s, DS_SNAP_SPACING_V, c.spacing);
        // x and z start from the same value because both spacings are equal in a case. The
        // elevation gets a value off the grid, so that snapping it by mistake would show.
        float x = c.in, y = 33.3f, z = c.in;
        EXPECT_TRUE(SnapValuesToGrid(s, &x, &y, &z));
        EXPECT_FLOAT_EQ(x, c.out) << c.in;
        EXPECT_FLOAT_EQ(z, c.out) << c.in;
        EXPECT_FLOAT_EQ(y, 33.3f);
    }
    // A single zero spacing makes the whole call report false, and x stays at 9.9 although the
    // horizontal spacing is still valid. A null coordinate is refused in the same way.
    Set(s, DS_SNAP_SPACING_V, 0.0f);
    float x = 9.9f, y = 0.0f, z = 9.9f;
    EXPECT_FALSE(SnapValuesToGrid(s, &x, &y, &z));
    EXPECT_FLOAT_EQ(x, 9.9f);
    EXPECT_FALSE(SnapValuesToGrid(s, nullptr, &y, &z));
}

// The last argument decides whether the zoom is divided out. At zoom 2 the plan point 201 gives
// 100.5 with 1 and stays 201 with 0. The snap argument is 1 in both calls but has no effect, since
// snapping is off in the design.
TEST_F(PointInput, APlanPointBecomesAnUnzoomedModelPoint) {
    Set(s, DS_ZOOM, 2.0f);
    Set(s, DS_SNAP_TO_GRID, 0);
    float x = 0, y = 0, z = 0;
    MouseToModelPoint(201, 101, &x, &y, &z, 1, nullptr, 1);
    EXPECT_FLOAT_EQ(x, 100.5f);
    EXPECT_FLOAT_EQ(z, 50.5f);
    MouseToModelPoint(201, 101, &x, &y, &z, 1, nullptr, 0);
    EXPECT_FLOAT_EQ(x, 201.0f);
    EXPECT_FLOAT_EQ(z, 101.0f);
}

// Snapping needs the design's setting, the caller's request and a tool that allows it. Where all
// three agree, 10 falls to 8 on the 4-point grid; otherwise it stays 10. The viewpoint tool
// differs between the two functions: it snaps in the plain one alone.
TEST_F(PointInput, SnappingFollowsTheToolAndTheRequest) {
    Set(s, DS_SNAP_TO_GRID, 1);
    Set(s, DS_SNAP_SPACING_H, 2.0f);
    Set(s, DS_SNAP_SPACING_V, 2.0f);
    struct Case {
        uint16_t tool;
        uint8_t snap;
        bool plain;
        float x;
    } cases[] = {
        {TOOL_POINTER, 1, false, 8.0f}, {TOOL_POINTER, 0, false, 10.0f},
        {TOOL_TEXT, 1, false, 10.0f},   {TOOL_VIEWPOINT, 1, false, 10.0f},
        {TOOL_TEXT, 1, true, 10.0f},    {TOOL_VIEWPOINT, 1, true, 8.0f},
        {TOOL_NONE, 1, false, 10.0f},
    };
    for (const Case& c : cases) {
        gCurrentTool = c.tool;
        float x = 0, y = 0, z = 0;
        if (c.plain) {
            MouseToModelPointPlain(10.0f, 10.0f, &x, &y, &z, c.snap, nullptr, 1);
        } else {
            MouseToModelPoint(10, 10, &x, &y, &z, c.snap, nullptr, 1);
        }
        EXPECT_FLOAT_EQ(x, c.x) << "tool " << c.tool << (c.plain ? " plain" : "");
    }
}

// Without a document the outputs keep what the caller put in them, so a caller has to give them
// sensible values first. The 7 stands for such a value.
TEST_F(PointInput, NothingIsWrittenWithoutADesign) {
    gCurrentDocument = nullptr;
    float x = 7, y = 7, z = 7;
    MouseToModelPoint(100, 100, &x, &y, &z, 1, nullptr, 1);
    EXPECT_EQ(x, 7.0f);
    EXPECT_EQ(z, 7.0f);
    // The global goes back to the fixture's document, so that whatever runs after the test finds
    // it again.
    gCurrentDocument = doc;
}

// The lot limits the two coordinates that the view shows: x and depth from above, x and elevation
// in front, elevation and depth from the side. The third passes through, like the depth of 5000 in
// the front cases. A guide stops a point that would cross from the reference's side, and a
// reference lying on the guide holds the point there.
TEST_F(PointInput, TheLotAndTheGuidesKeepThePoint) {
    struct Case {
        const char* what;
        uint16_t orientation;
        bool xGuide;
        float reference[3];
        float in[3];
        float out[3];
    } cases[] = {
        {"beyond the lot's right edge", 2, false, {0, 0, 0}, {1500, 0, -1200}, {1000, 0, -1000}},
        {"pressed left of the guide", 2, true, {50, 0, 0}, {150, 0, 0}, {100, 0, 0}},
        {"pressed right of the guide", 2, true, {150, 0, 0}, {50, 0, 0}, {100, 0, 0}},
        {"pressed on the guide", 2, true, {100, 0, 0}, {150, 0, 0}, {100, 0, 0}},
        {"the same side", 2, true, {50, 0, 0}, {60, 0, 0}, {60, 0, 0}},
        {"front, below the ground", 1, false, {0, 0, 0}, {0, 200, 5000}, {0, 200, 5000}},
        {"front, high above", 1, false, {0, 0, 0}, {1200, -1500, 5000}, {1000, -1000, 5000}},
        {"side", 3, false, {0, 0, 0}, {5000, -1500, 1500}, {5000, -1000, 1000}},
    };
    Set(s, DS_X_GUIDE, 100.0f);
    // With the elevation guide off, the front case at elevation 200 may stay below the ground.
    Set(s, DS_ELEVATION_GUIDE_ON, 0);
    for (const Case& c : cases) {
        Orientation(c.orientation);
        Set(s, DS_X_GUIDE_ON, c.xGuide ? 1 : 0);
        float p[3] = {c.in[0], c.in[1], c.in[2]};
        ClampPointToLot(c.reference, p);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(p[i], c.out[i]) << c.what << " " << i;
    }
}

// Elevations grow downwards, so -50 is above the ground and 30 below it. The point crosses the
// guide at 0 and is held there.
TEST_F(PointInput, TheGroundGuideKeepsAnElevationGestureAboveTheGround) {
    Orientation(1);
    Set(s, DS_ELEVATION_GUIDE_ON, 1);
    Set(s, DS_ELEVATION_GUIDE, 0.0f);
    const float above[3] = {0, -50, 0};
    float p[3] = {0, 30, 0};
    ClampPointToLot(above, p);
    EXPECT_FLOAT_EQ(p[1], 0.0f);
}

// The same array is both reference and point, so the point can never be on the other side of the
// guide from itself. x stays at 150 beyond the guide at 100, while the lot still brings the depth
// of 2000 back to 1000.
TEST_F(PointInput, APointThatIsItsOwnReferenceOnlyMeetsTheLot) {
    Set(s, DS_X_GUIDE_ON, 1);
    Set(s, DS_X_GUIDE, 100.0f);
    float p[3] = {150, 0, 2000};
    ClampPointToLot(p, p);
    EXPECT_FLOAT_EQ(p[0], 150.0f);
    EXPECT_FLOAT_EQ(p[2], 1000.0f);
}

// A result of -1 means that the tool has no undo code. For TOOL_CAD the code comes from the
// current sub-tool, and one of those, the centre arc, has none either.
TEST_F(PointInput, EachToolHasItsUndoCode) {
    struct Case {
        uint16_t tool, cad;
        int16_t code;
    } cases[] = {
        {TOOL_POINTER, 0, UNDO_MOVE},
        {TOOL_ROTATE, 0, UNDO_ROTATE},
        {TOOL_WALL, 0, UNDO_WALL},
        {TOOL_ROOF, 0, UNDO_ROOF},
        {TOOL_RESIZE, 0, -1},
        {TOOL_DOOR, 0, -1},
        {TOOL_TEXT, 0, -1},
        {TOOL_CAD, TOOL_CAD_RECTANGLE, UNDO_RECTANGLE},
        {TOOL_CAD, TOOL_CAD_OVAL, UNDO_OVAL},
        {TOOL_CAD, TOOL_CAD_LINE, UNDO_LINE},
        {TOOL_CAD, TOOL_CAD_POLYGON, UNDO_POLYGON},
        {TOOL_CAD, TOOL_CAD_ARC, UNDO_ARC},
        {TOOL_CAD, TOOL_CAD_CENTER_ARC, -1},
        {TOOL_CAD, TOOL_CAD_MULTIGON, UNDO_MULTIGON},
        {TOOL_CAD, TOOL_CAD_SPLINE, UNDO_SPLINE},
    };
    for (const Case& c : cases) {
        // A row with cad 0 leaves the sub-tool alone, as its tool does not depend on it.
        if (c.cad) gCadSubTool = c.cad;
        EXPECT_EQ(GetToolUndoCode(int16_t(c.tool)), c.code) << c.tool << " " << c.cad;
    }
    gCadSubTool = TOOL_CAD_RECTANGLE;
}

// The walk-through viewpoint marker under a plan point, which the model finds
// through the tools' point input.
using ProjectionTest = PlanModelTest;

// The hit test returns 2 on the marker's body, 1 on its tip and 0 elsewhere. The body reaches 5
// units from the viewpoint with its right edge left out: 95 and 104 hit, 105 does not.
TEST_F(ProjectionTest, ViewpointMarker) {
    Set(s, DS_WALK_X, 100);
    Set(s, DS_WALK_DEPTH, 200);
    Set(s, DS_WALK_HEADING, 0);
    // Straight down at zoom 1: the viewpoint is at plan (100, 200).
    EXPECT_EQ(HitTestViewpointMarker(100, 200), 2);
    EXPECT_EQ(HitTestViewpointMarker(104, 200), 2);
    EXPECT_EQ(HitTestViewpointMarker(105, 200), 0);  // right edge excluded, not under the tip
    EXPECT_EQ(HitTestViewpointMarker(95, 195), 2);
    // Heading 0: the tip points up the screen, 20 units.
    EXPECT_EQ(HitTestViewpointMarker(100, 185), 1);
    // The same distance on the side away from the tip is a miss, which shows that the tip follows
    // the heading.
    EXPECT_EQ(HitTestViewpointMarker(100, 215), 0);
    // Heading 180: it points down.
    Set(s, DS_WALK_HEADING, 180);
    EXPECT_EQ(HitTestViewpointMarker(100, 214), 1);
    gCurrentDocument = nullptr;
    EXPECT_EQ(HitTestViewpointMarker(100, 200), 0);
    gCurrentDocument = doc;
}

}  // namespace
