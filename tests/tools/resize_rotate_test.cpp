// Resize by a handle of the selection box and Rotate about its centre: the
// factors with their minimum, narrow and flat selections, SHIFT, the
// snapped directions, and Undo and Redo of both.
#include <cmath>

#include "tests/tools/tools_fixture.h"
#include "tools/tools.h"

namespace toolstest {
namespace {

// Except for narrow and flat selections, dragging the bottom right handle leaves the opposite
// corner in place, so with the square's side of 100 a release at x gives the factor (x - 100) /
// 100. Depth works the same way.
class ResizeRotate : public ToolsTest {
protected:
    // The region 100 to 200 in x and depth, selected; its bottom right corner
    // (200, 200) is the handle of the tests.
    ObjectRecord* Square(float left = 100, float right = 200) {
        return Make(OBJ_REGION, {{left, 100}, {right, 100}, {right, 200}, {left, 200}}, true, true);
    }
};

constexpr float kDegrees = 180.0f / 3.14159265f;

// Plan angle of a point about a centre, degrees counter-clockwise on screen.
float AngleAbout(const VertexRecord* v, float cx, float cz) {
    // Depth grows down the screen, so it is negated to make the angle counter-clockwise: (350,
    // 291) about (300, 300) gives atan2(9, 50), about 10.2 degrees.
    return std::atan2(-(v->position[2] - cz), v->position[0] - cx) * kDegrees;
}

// A factor nearer to zero than 0.1 is pushed out to 0.1 with its sign kept. A release at 105 gives
// 0.05, which becomes 0.1 and puts the right side at 110; one at 95 gives -0.05, which becomes
// -0.1 and puts it at 90, mirrored.
TEST_F(ResizeRotate, TheFactorFollowsTheHandleDownToItsMinimumAndMirrors) {
    struct Case {
        const char* what;
        float releaseX;
        float rightX;  // where the right side ends
    } cases[] = {
        {"twice as wide", 300, 300},
        {"50 left of the left side: -0.5", 50, 50},
        {"close to the fixed side: 0.1", 105, 110},
        {"just beyond it: -0.1", 95, 90},
    };
    for (const Case& c : cases) {
        ObjectRecord* o = Square();
        Gesture(TOOL_POINTER, {{200, 200}, {(200 + c.releaseX) / 2, 200}, {c.releaseX, 200}});
        const VertexRecord* v = o->firstVertex;
        EXPECT_NEAR(v->position[0], 100.0f, 1e-3) << c.what;
        EXPECT_NEAR(v->next->position[0], c.rightX, 1e-3) << c.what;
        EXPECT_NEAR(v->next->next->position[2], 200.0f, 1e-3) << c.what;
        Do([&] { DisposeObject(o); });
    }
}

TEST_F(ResizeRotate, ANarrowSelectionBecomesTenWideAboutItsMiddle) {
    ObjectRecord* o = Square(100, 106);
    // The middle of the width is 103, so the sides end at 98 and 108 although the pointer goes on
    // to 300. Depth still follows the handle: (250 - 100) / 100 = 1.5.
    Gesture(TOOL_POINTER, {{106, 200}, {200, 220}, {300, 250}});
    const VertexRecord* v = o->firstVertex;
    EXPECT_NEAR(v->position[0], 98.0f, 1e-3);
    EXPECT_NEAR(v->next->position[0], 108.0f, 1e-3);
    EXPECT_NEAR(v->next->next->position[2], 250.0f, 1e-3);
}

// With no extent in depth there is nothing to divide by for a factor, so the release at 150 must
// leave the depth at 100 while x doubles to 300.
TEST_F(ResizeRotate, AFlatSelectionKeepsItsFlatAxisAndUndoesExactly) {
    ObjectRecord* o = Make(OBJ_REGION, {{100, 100}, {200, 100}}, false, true);
    const ModelImage before = Snapshot();
    Gesture(TOOL_POINTER, {{200, 100}, {250, 130}, {300, 150}});
    EXPECT_NEAR(o->firstVertex->next->position[0], 300.0f, 1e-3);
    EXPECT_NEAR(o->firstVertex->next->position[2], 100.0f, 1e-3);
    PressUndo();
    EXPECT_TRUE(SameModel(Snapshot(), before));
}

TEST_F(ResizeRotate, TheGridSnapsTheDraggedPointsOfAMoveAndAResize) {
    // Snap spacing 2 inches: a grid of 4 plan points, points rounded down.
    Do([&] {
        Set(Settings(), DS_SNAP_TO_GRID, 1);
        Set(Settings(), DS_SNAP_SPACING_H, 2.0f);
        Set(Settings(), DS_SNAP_SPACING_V, 2.0f);
    });
    ObjectRecord* o = Square();
    Gesture(TOOL_POINTER, {{200, 200}, {250, 201}, {303, 202}});  // the handle: to (300, 200)
    EXPECT_NEAR(o->firstVertex->next->position[0], 300.0f, 1e-3);
    EXPECT_NEAR(o->firstVertex->next->next->position[2], 200.0f, 1e-3);
    ObjectRecord* p = Make(OBJ_POLYGON, {{100, 300}, {200, 300}, {200, 400}}, true, true);
    // With the square deselected, the next drag moves the polygon alone.
    Do([&] { SelectDesignObject(o, SELECT_OFF, false); });
    // The move is the difference of the two snapped points, 56 and 32, not the raw 57 and 33, so
    // (100, 300) lands on (156, 332).
    Gesture(TOOL_POINTER, {{150, 300}, {180, 320}, {207, 333}});  // from (148, 300) to (204, 332)
    EXPECT_NEAR(p->firstVertex->position[0], 156.0f, 1e-3);
    EXPECT_NEAR(p->firstVertex->position[2], 332.0f, 1e-3);
}

// The larger factor wins, not the larger change: in the second case x shrinks by half and depth by
// a tenth, yet 0.9 is above 0.5, so depth is scaled and the right side stays at 200.
TEST_F(ResizeRotate, WithShiftOnlyTheAxisOfTheLargerFactorIsScaled) {
    struct Case {
        const char* what;
        ModelPoint release;
        float rightX, bottomZ;
    } cases[] = {
        {"1.5 and 0.8: x only", {250, 180}, 250, 200},
        {"0.5 and 0.9: depth only", {150, 190}, 200, 190},
    };
    for (const Case& c : cases) {
        ObjectRecord* o = Square();
        Gesture(TOOL_POINTER, {{200, 200}, c.release}, {VK_SHIFT});
        EXPECT_NEAR(o->firstVertex->next->position[0], c.rightX, 1e-3) << c.what;
        EXPECT_NEAR(o->firstVertex->next->next->position[2], c.bottomZ, 1e-3) << c.what;
        Do([&] { DisposeObject(o); });
    }
}

TEST_F(ResizeRotate, WithCtrlOutsideTheTopViewOnlyTheHeightChanges) {
    // An upright rectangle across x, 100 high, seen from the side.
    ObjectRecord* o =
        Make(OBJ_REGION, {{100, -300}, {200, -300}, {200, -300}, {100, -300}}, true, true);
    // Elevation is negative upwards, so -100 makes these two vertices the top edge. They are
    // written directly, so the bounds have to be computed again.
    Do([&] {
        o->firstVertex->next->next->position[1] = -100.0f;
        GetLastVertex(o)->position[1] = -100.0f;
        RecomputeObjectBounds(o);
    });
    ShowSideView();
    // The press is on the middle of the top edge. A release at -80 scales the height by 0.8 about
    // the bottom at 0, and the 40 moved in depth must change nothing.
    GestureScreen(TOOL_POINTER,
                  {ScreenAt(150, -100, -300), ScreenAt(150, -90, -280), ScreenAt(150, -80, -260)},
                  {VK_CONTROL});
    const VertexRecord* v = o->firstVertex;
    EXPECT_NEAR(v->position[0], 100.0f, 1e-3);
    EXPECT_NEAR(v->next->position[0], 200.0f, 1e-3);
    EXPECT_NEAR(v->next->next->position[1], -80.0f, 1e-3);
    EXPECT_NEAR(v->next->next->position[2], -300.0f, 1e-3);
    EXPECT_NEAR(v->position[1], 0.0f, 1e-3);
    EXPECT_EQ(GetStored(Settings(), DS_VIEW_ORIENTATION), 3);
}

TEST_F(ResizeRotate, UndoAndRedoOfAResizeUseTheSameFixedPoint) {
    Square();
    const ModelImage before = Snapshot();
    Gesture(TOOL_POINTER, {{200, 200}, {250, 180}, {300, 150}});  // factors 2 and 0.5
    const ModelImage resized = Snapshot();
    EXPECT_EQ(UndoItem(), std::make_pair(std::string("Undo Resize"), true));
    PressUndo();
    EXPECT_TRUE(SameModel(Snapshot(), before));
    EXPECT_EQ(UndoItem(), std::make_pair(std::string("Redo Resize"), true));
    PressUndo();
    EXPECT_TRUE(SameModel(Snapshot(), resized));
}

TEST_F(ResizeRotate, RotationInThePlanSnapsToEightDirectionsUnlessShiftIsHeld) {
    // A flat region about (300, 300), pressed on its corner handle 10 degrees
    // from the centre (a handle keeps the selection when SHIFT is held), and
    // released 30 degrees from it.
    const ModelPoint press = {350, 291}, release = {369, 260};
    const float pressAngle = std::atan2(9.0f, 50.0f) * kDegrees;
    const float releaseAngle = std::atan2(40.0f, 69.0f) * kDegrees;
    struct Case {
        const char* what;
        bool shift;
        float turn;
    } cases[] = {{"snapped", false, 45.0f}, {"with SHIFT", true, releaseAngle - pressAngle}};
    // Both directions are snapped before the turn is taken: 10.2 goes to 0 and 30.1 to 45, a turn
    // of 45. Snapping only their difference of 19.9 would give no turn. With SHIFT the 19.9 is
    // used as it is.
    for (const Case& c : cases) {
        ObjectRecord* o =
            Make(OBJ_REGION, {{250, 291}, {350, 291}, {350, 309}, {250, 309}}, true, true);
        Gesture(TOOL_ROTATE, {press, {360, 280}, release},
                c.shift ? std::initializer_list<int>{VK_SHIFT} : std::initializer_list<int>{});
        // This corner starts 10.2 degrees below the level of the centre, hence the negative start
        // angle. It ends at 34.8 when snapped and at 9.7 with SHIFT.
        const VertexRecord* corner = o->firstVertex->next->next;  // at (350, 309)
        EXPECT_NEAR(AngleAbout(corner, 300, 300), -pressAngle + c.turn, 0.01) << c.what;
        EXPECT_EQ(UndoItem(), std::make_pair(std::string("Undo Rotate"), true)) << c.what;
        Do([&] { DisposeObject(o); });
    }
}

TEST_F(ResizeRotate, AReleaseWhereThePressWasTurnsNothing) {
    Make(OBJ_POLYGON, {{250, 250}, {350, 250}, {350, 350}, {250, 350}}, true, true);
    const ModelImage before = Snapshot();
    Gesture(TOOL_ROTATE, {{349, 291}, {369, 260}, {349, 291}});
    EXPECT_TRUE(SameModel(Snapshot(), before));
    EXPECT_EQ(UndoItem().second, false);
}

TEST_F(ResizeRotate, UndoOfARotationOfSeveralObjectsTurnsBackAboutTheSameCentre) {
    Make(OBJ_POLYGON, {{250, 250}, {350, 250}, {350, 350}, {250, 350}}, true, true);
    Make(OBJ_LINE, {{400, 300}, {500, 420}}, false, true);
    const ModelImage before = Snapshot();
    // Turning can move the centre of the selection's bounding box, so an undo that took a fresh
    // centre could shift both objects.
    Gesture(TOOL_ROTATE, {{350, 300}, {360, 250}, {380, 200}});
    const ModelImage turned = Snapshot();
    // Without this check, a gesture that turned nothing would pass the comparisons below.
    EXPECT_FALSE(SameModel(turned, before));
    PressUndo();
    EXPECT_TRUE(SameModel(Snapshot(), before));
    PressUndo();
    EXPECT_TRUE(SameModel(Snapshot(), turned));
}

}  // namespace
}  // namespace toolstest
