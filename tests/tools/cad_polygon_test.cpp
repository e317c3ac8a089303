// The CAD polygon and spline tools: a first press and release, then a point
// per left click until a double click, a right click or a key finishes the
// figure, closed when the finishing click is back near the first point.
#include <cmath>

#include "model/settings.h"
#include "tests/tools/cad_tools_fixture.h"
#include "tools/tools.h"

namespace {

using XZ = std::vector<std::pair<float, float>>;

class CadPolygon : public CadTools {
protected:
    // The first point by a press and release, then a left click at each
    // further point.
    void Begin(const XZ& points) {
        DragAt(points[0].first, points[0].second, points[0].first, points[0].second, 1);
        Step();
        for (size_t i = 1; i < points.size(); ++i) Add(points[i].first, points[i].second);
    }
    void Add(float x, float z, int button = 0) {
        S().Pause(1000);  // never the second click of a double click
        ClickAt(x, z, button);
        Step();
    }
    void FinishWith(int button, float x, float z) {
        S().Pause(1000);
        ClickAt(x, z, button);
        Run();
    }
    // The single figure left on the floor.
    ObjectRecord* Figure() {
        EXPECT_EQ(FloorObjects().size(), 1u);
        return LastObject();
    }
    void ExpectPoints(const ObjectRecord* o, const XZ& xz) {
        ASSERT_NE(o, nullptr);
        auto points = Points(o);
        ASSERT_EQ(points.size(), xz.size());
        for (size_t i = 0; i < xz.size(); ++i) {
            EXPECT_NEAR(points[i][0], xz[i].first, 0.01f) << "point " << i;
            EXPECT_NEAR(points[i][2], xz[i].second, 0.01f) << "point " << i;
        }
    }
};

const XZ kSquare = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};

TEST_F(CadPolygon, ADoubleClickNearTheStartClosesWithTheEarlierPoints) {
    UseCad(TOOL_CAD_POLYGON);
    Begin(kSquare);
    S().Pause(1000);
    MoveAt(103, 102);
    Step();
    const POINT p = ScreenOf(103, 102);
    S().DoubleClick(p.x, p.y);  // the first click adds a point, the double click takes it back
    Run();
    ObjectRecord* o = Figure();
    ExpectPoints(o, kSquare);
    EXPECT_EQ(o->kind, OBJ_CAD_SHAPE);
    EXPECT_EQ(o->closed, 1);
    EXPECT_EQ(gLastCreatedObject, o);
    EXPECT_EQ(UndoLabel(), "Undo Polygon");
    EXPECT_EQ(gMouseCaptured, 0u);
}

TEST_F(CadPolygon, ARightClickFarFromTheStartLeavesAnOpenFigureOfTheClickedPoints) {
    UseCad(TOOL_CAD_POLYGON);
    Begin(kSquare);
    FinishWith(1, 300, 300);
    ObjectRecord* o = Figure();
    ExpectPoints(o, kSquare);
    EXPECT_EQ(o->kind, OBJ_CAD_SHAPE);
    EXPECT_EQ(o->closed, 0);
}

TEST_F(CadPolygon, ARightClickNearTheStartDropsTheLastPointAndCloses) {
    UseCad(TOOL_CAD_POLYGON);
    Begin(kSquare);
    FinishWith(1, 104, 100);
    ObjectRecord* o = Figure();
    ExpectPoints(o, {{100, 100}, {200, 100}, {200, 200}});
    EXPECT_EQ(o->closed, 1);
}

TEST_F(CadPolygon, ClosingTwoPointsWouldLeaveOneSoTheyFinishOpen) {
    UseCad(TOOL_CAD_POLYGON);
    Begin({{100, 100}, {200, 100}});
    FinishWith(1, 104, 100);
    ObjectRecord* o = Figure();
    ExpectPoints(o, {{100, 100}, {200, 100}});
    EXPECT_EQ(o->closed, 0);
}

TEST_F(CadPolygon, WithOnlyTheFirstPointAFinishingClickAddsAPoint) {
    struct Case {
        const char* name;
        int button;  // -1: a key
    } cases[] = {{"right click", 1}, {"key", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseCad(TOOL_CAD_POLYGON);
        Begin({{100, 100}});
        S().Pause(1000);
        MoveAt(200, 150);
        Step();
        if (c.button < 0) {
            S().Key('Q', 'q');
            Step();
        } else {
            Add(200, 150, c.button);
        }
        FinishWith(1, 300, 300);
        ExpectPoints(LastObject(), {{100, 100}, {200, 150}});
        Do([] { DoUndo(); });  // leave the floor empty for the next case
        Do([] { ClearUndo(); });
    }
}

TEST_F(CadPolygon, TwoClicksAtTheSamePointAddOneVertex) {
    UseCad(TOOL_CAD_POLYGON);
    Begin({{100, 100}, {200, 100}, {200, 100}});
    FinishWith(1, 300, 300);
    ExpectPoints(Figure(), {{100, 100}, {200, 100}});
}

TEST_F(CadPolygon, ShiftAloneNeitherAddsNorFinishes) {
    UseCad(TOOL_CAD_POLYGON);
    Begin({{100, 100}, {200, 100}});
    S().KeyDown(VK_SHIFT);
    Step();
    S().KeyUp(VK_SHIFT);
    Step();
    Add(200, 200);
    FinishWith(1, 300, 300);
    ExpectPoints(Figure(), {{100, 100}, {200, 100}, {200, 200}});
}

TEST_F(CadPolygon, WithShiftThePointFollowsTheNearerAxis) {
    UseCad(TOOL_CAD_POLYGON);
    Begin({{100, 100}});
    S().KeyDown(VK_SHIFT);
    Step();
    Add(200, 130);  // mostly along x: the depth stays
    Add(230, 250);  // mostly along depth: x stays
    S().KeyUp(VK_SHIFT);
    Step();
    FinishWith(1, 300, 300);
    ExpectPoints(Figure(), {{100, 100}, {200, 100}, {200, 250}});
}

TEST_F(CadPolygon, GridSnapWidensTheClosingDistance) {
    // A right click 11.4 units from the first point: beyond the plain
    // closing distance of 10, within the snap spacing's 6 inches (12 plan
    // points) plus 1.
    struct Case {
        uint8_t snap;
        uint8_t closed;
        size_t points;
    } cases[] = {{0, 0, 4}, {1, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.snap));
        Do([&c] {
            DesignSettings* s = gCurrentDocument->settings;
            Set(s, DS_SNAP_TO_GRID, c.snap);
            Set(s, DS_SNAP_SPACING_H, 12.0f);
            Set(s, DS_SNAP_SPACING_V, 6.0f);
        });
        UseCad(TOOL_CAD_POLYGON);
        Begin({{96, 96}, {192, 96}, {192, 192}, {96, 192}});
        FinishWith(1, 107, 99);
        ObjectRecord* o = LastObject();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->closed, c.closed);
        EXPECT_EQ(Points(o).size(), c.points);
        Do([] { DoUndo(); });
        Do([] { ClearUndo(); });
    }
}

TEST_F(CadPolygon, TheSplineGetsSmoothTangents) {
    UseCad(TOOL_CAD_SPLINE);
    Begin({{100, 100}, {200, 100}, {200, 200}});
    FinishWith(1, 300, 300);
    ObjectRecord* o = Figure();
    ExpectPoints(o, {{100, 100}, {200, 100}, {200, 200}});
    EXPECT_EQ(o->kind, OBJ_CAD_SHAPE);
    EXPECT_EQ(o->closed, 0);
    VertexRecord* middle = o->firstVertex->next;
    EXPECT_GT(std::fabs(middle->outTangent[0]) + std::fabs(middle->outTangent[2]), 1.0f);
    EXPECT_EQ(UndoLabel(), "Undo Spline");
}

TEST_F(CadPolygon, NoFeedbackIsLeftOnThePlan) {
    UseCad(TOOL_CAD_POLYGON);
    Begin(kSquare);
    MoveAt(300, 260);
    Step();
    MoveAt(240, 280);
    Step();
    FinishWith(1, 250, 300);
    const std::vector<COLORREF> after = PlanPixels();
    Repaint();
    EXPECT_EQ(Differences(after, PlanPixels()), 0);
}

TEST_F(CadPolygon, TheClickAfterTheDoubleClickTimeStartsAFreshGesture) {
    UseCad(TOOL_CAD_POLYGON);
    Begin({{100, 100}, {200, 100}});
    FinishWith(1, 300, 300);
    ASSERT_EQ(FloorObjects().size(), 1u);
    // The CAD tool hands back to the Pointer: a click on empty ground selects nothing.
    EXPECT_EQ(gCurrentTool, TOOL_POINTER);
    Click(ScreenOf(-200, -200));
    EXPECT_EQ(FloorObjects().size(), 1u);
}

}  // namespace
