// The point input end to end: clicks, double clicks, right clicks, keys and
// SHIFT in the plan of the real program, seen through the polylines the
// area tools make of them.
#include <windowsx.h>

#include "model/settings.h"
#include "tests/tools/point_tools_fixture.h"
#include "tools/point_tools.h"
#include "tools/tools.h"

namespace {

void ExpectVertices(const ObjectRecord* o, const std::vector<std::array<float, 2>>& xz) {
    auto v = Vertices(o);
    ASSERT_EQ(v.size(), xz.size());
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_FLOAT_EQ(v[i][0], xz[i][0]) << "vertex " << i;
        EXPECT_FLOAT_EQ(v[i][2], xz[i][1]) << "vertex " << i;
    }
}

TEST_F(PointTools, ClicksNearThePreviousPointAreIgnored) {
    SelectTool(TOOL_EDGING);
    // 16 apart in x and nothing in depth: the second click makes no point.
    DrawPoints({{0, 0}, {16, 0}, {100, 0}, {100, 100}});
    ASSERT_EQ(Objects().size(), 1u);
    ExpectVertices(LastObject(), {{0, 0}, {100, 0}, {100, 100}});
}

TEST_F(PointTools, ARightClickOnTheFirstPointAddsItsPointAndGoesOn) {
    SelectTool(TOOL_FENCE);
    StartAt(0, 0);
    ClickAt(200, 0, 1);  // one vertex: the right click adds a point
    ClickAt(200, 200);
    ClickAt(200, 200, 1);  // now it ends
    S().Run();
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_EQ(LastObject()->kind, OBJ_FENCE);
    ExpectVertices(LastObject(), {{0, 0}, {200, 0}, {200, 200}});
}

TEST_F(PointTools, AClickBackOnTheFirstPointClosesAClosableShape) {
    SelectTool(TOOL_FLOORING);
    // 4 points from the first at the zoom 0.6: less than 10 after zooming.
    DrawPoints({{0, 0}, {200, 0}, {200, 200}, {4, 0}});
    ASSERT_EQ(Objects().size(), 1u);
    ObjectRecord* o = LastObject();
    EXPECT_EQ(o->closed, 1);
    EXPECT_EQ(o->vertexCount, 3u);
    ExpectVertices(o, {{0, 0}, {200, 0}, {200, 200}});
}

TEST_F(PointTools, AClickBackOnTheFirstPointEndsAnOpenShapeWithThatPoint) {
    SelectTool(TOOL_EDGING);
    StartAt(0, 0);
    ClickAt(200, 0);
    ClickAt(200, 200);
    ClickAt(4, 8);  // under 10 from the first point after zooming
    S().Run();
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_EQ(LastObject()->closed, 0);
    ExpectVertices(LastObject(), {{0, 0}, {200, 0}, {200, 200}, {4, 8}});
}

TEST_F(PointTools, ADoubleClickEndsWithoutStartingAnotherShape) {
    SelectTool(TOOL_FENCE);  // the Fence tool stays current afterwards
    StartAt(0, 0);
    ClickAt(200, 0);
    POINT p = At(200, 200);
    S().DoubleClick(p.x, p.y);
    S().Run();
    ASSERT_EQ(Objects().size(), 1u);
    ExpectVertices(LastObject(), {{0, 0}, {200, 0}, {200, 200}});
    EXPECT_EQ(gCurrentTool, TOOL_FENCE);
}

TEST_F(PointTools, AKeyEndsTheInputWithoutAPoint) {
    SelectTool(TOOL_PATHWAY);
    StartAt(0, 0);
    ClickAt(200, 0);
    S().Move(At(200, 200).x, At(200, 200).y);
    S().Key(VK_RETURN);
    S().Run();
    ASSERT_EQ(Objects().size(), 1u);
    ExpectVertices(LastObject(), {{0, 0}, {200, 0}});
}

// A closable shape needs three points; an ending with fewer makes nothing
// and leaves nothing to undo.
TEST_F(PointTools, AClosableShapeOfTwoPointsMakesNothing) {
    for (uint16_t tool : {TOOL_FLOORING, TOOL_TOPOGRAPHY, TOOL_DECK}) {
        SCOPED_TRACE(tool);
        SelectTool(tool);
        DrawPoints({{0, 0}, {200, 0}});
        EXPECT_TRUE(Objects().empty());
        EXPECT_EQ(gLastCreatedObject, nullptr);
        EXPECT_EQ(Doc()->undoCode, UNDO_NONE);
    }
    // Closed on the first point with two vertices: nothing either.
    SelectTool(TOOL_FLOORING);
    DrawPoints({{0, 0}, {200, 0}, {4, 0}});
    EXPECT_TRUE(Objects().empty());
}

TEST_F(PointTools, ShiftConstrainsTopographyAndFreesTheFence) {
    struct Case {
        uint16_t tool;
        bool shift;
        float depth;  // of the second point, clicked at (200, 52)
    };
    for (Case c : {Case{TOOL_TOPOGRAPHY, false, 52}, Case{TOOL_TOPOGRAPHY, true, 0},
                   Case{TOOL_FENCE, false, 0}, Case{TOOL_FENCE, true, 52}}) {
        SCOPED_TRACE(testing::Message() << c.tool << (c.shift ? " with SHIFT" : ""));
        SelectTool(c.tool);
        ObjectRecord* before = LastObject();
        StartAt(0, 0);
        if (c.shift) S().KeyDown(VK_SHIFT);
        POINT p = At(200, 52);
        S().Move(p.x - 3, p.y);  // the pointer moves while SHIFT is held
        ClickAt(200, 52);
        if (c.shift) S().KeyUp(VK_SHIFT);
        ClickAt(0, 200);
        ClickAt(0, 200, 1);
        S().Run();
        ObjectRecord* o = LastObject();
        ASSERT_NE(o, before);
        auto v = Vertices(o);
        ASSERT_GE(v.size(), 2u);
        EXPECT_FLOAT_EQ(v[1][0], 200.0f);
        EXPECT_FLOAT_EQ(v[1][2], c.depth);
    }
}

TEST_F(PointTools, TheRubberBandAndItsDimensionLeaveNoTrace) {
    SelectTool(TOOL_FENCE);
    StartAt(0, 0);
    const std::vector<COLORREF> still = PlanPixels();
    POINT a = At(200, 100), b = At(120, 240);
    S().Move(a.x, a.y);
    ASSERT_TRUE(S().RunUntilPolling());
    const std::vector<COLORREF> atA = PlanPixels();
    EXPECT_NE(atA, still);
    S().Move(b.x, b.y);
    S().Move(a.x, a.y);
    ASSERT_TRUE(S().RunUntilPolling());
    EXPECT_EQ(PlanPixels(), atA);
    ClickAt(200, 100);
    ClickAt(200, 100, 1);
    S().Run();
    EXPECT_EQ(Objects().size(), 1u);
}

// The pixels of a 5 by 5 square of the plan about a model point.
std::vector<COLORREF> Around(const harness::Session& s, POINT p) {
    std::vector<COLORREF> out;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) out.push_back(s.Pixel(p.x + dx, p.y + dy));
    return out;
}

// The outline grows on the plan as its points are clicked, drawn as the kind
// it becomes, and each redraw after a new point leaves the earlier spans
// shown once (a curved outline's first span bends when the next point comes).
TEST_F(PointTools, TheOutlineShowsWhileItsPointsAreClicked) {
    float z = -400;  // each outline apart from the ones before
    for (uint16_t tool : {TOOL_FENCE, TOOL_FLOORING, TOOL_DECK, TOOL_TOPOGRAPHY}) {
        SCOPED_TRACE(tool);
        SelectTool(tool);
        const POINT mid = At(100, z);
        const std::vector<COLORREF> blank = Around(S(), mid);
        StartAt(0, z);
        EXPECT_EQ(Around(S(), mid), blank) << "one point: no span yet";
        ClickAt(200, z);
        ASSERT_TRUE(S().RunUntilPolling());
        const std::vector<COLORREF> shown = Around(S(), mid);
        EXPECT_NE(shown, blank) << "the first span shows";
        ClickAt(200, z + 100);
        ASSERT_TRUE(S().RunUntilPolling());
        if (!GetPolylineOptions(tool).curved) {
            EXPECT_EQ(Around(S(), mid), shown) << "still shown after the next point";
        }
        ClickAt(200, z + 100, 1);
        S().Run();
        EXPECT_NE(LastObject(), nullptr);
        z += 200;
    }
}

// A busy program reads the first click late, the pointer already gone on:
// the band reaches the pointer at once, as if it had moved after the click,
// and a click there without a further move makes the second point.
TEST_F(PointTools, TheBandReachesAPointerThatWentOnBeforeTheFirstClickWasRead) {
    SelectTool(TOOL_EDGING);
    const POINT mid = At(100, 0), end = At(200, 0);
    const std::vector<COLORREF> blank = Around(S(), mid);
    ClickAt(0, 0);
    S().Move(end.x, end.y);  // taken with the release, before the input starts
    ASSERT_TRUE(S().RunUntilPolling());
    EXPECT_NE(Around(S(), mid), blank) << "no band to the pointer";
    ClickAt(200, 0);
    ClickAt(200, 0, 1);
    S().Run();
    ASSERT_EQ(Objects().size(), 1u);
    ExpectVertices(LastObject(), {{0, 0}, {200, 0}});
}

}  // namespace
