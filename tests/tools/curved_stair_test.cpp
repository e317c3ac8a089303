// The curved stair end to end: the quarter ellipse follows the pointer after
// the release and the next click makes the staircase along it.
#include <cmath>

#include "model/objects.h"
#include "tests/tools/point_tools_fixture.h"
#include "tools/tools.h"

namespace {

class CurvedStair : public PointTools {
protected:
    void SetUp() override {
        PointTools::SetUp();
        gStairMode = 2;
    }
    void TearDown() override {
        gStairMode = 1;
        PointTools::TearDown();
    }
};

TEST_F(CurvedStair, RunsFromItsStartToTheClickInEveryQuadrant) {
    const float quadrants[4][2] = {{160, 160}, {160, -160}, {-160, 160}, {-160, -160}};
    float sx = -400;
    for (const auto& q : quadrants) {
        SCOPED_TRACE(testing::Message() << q[0] << ", " << q[1]);
        SelectTool(TOOL_STAIR);
        StartAt(sx, 0);
        POINT p = At(sx + q[0], q[1]);
        S().Move(p.x, p.y);
        S().Click(p.x, p.y);
        S().Run();
        ObjectRecord* o = LastObject();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->kind, OBJ_STAIRS);
        EXPECT_EQ(o->style, 801u);
        EXPECT_FLOAT_EQ(o->params[0], 48.0f);
        auto v = Vertices(o);
        ASSERT_EQ(v.size(), 3u);
        EXPECT_NEAR(v.front()[0], sx, 1e-3f);
        EXPECT_NEAR(v.front()[2], 0.0f, 1e-3f);
        EXPECT_NEAR(v.back()[0], sx + q[0], 1e-3f);
        EXPECT_NEAR(v.back()[2], q[1], 1e-3f);
        // The middle point lies on the ellipse about (P.x, S.depth).
        const float u = (v[1][0] - (sx + q[0])) / q[0], w = v[1][2] / q[1];
        EXPECT_NEAR(u * u + w * w, 1.0f, 1e-3f);
        EXPECT_NE(GetFirstPart(o), nullptr);
        EXPECT_EQ(gCurrentTool, TOOL_POINTER);
        sx += 220;
    }
    EXPECT_EQ(Objects().size(), 4u);
}

TEST_F(CurvedStair, AClickOnTheStartMakesNothing) {
    SelectTool(TOOL_STAIR);
    StartAt(0, 0);
    ClickAt(0, 0);
    S().Run();
    EXPECT_TRUE(Objects().empty());
}

// A busy program reads the release late, the pointer already gone on: the
// arc follows it at once, and a click where it went, with no further move,
// ends the stair there.
TEST_F(CurvedStair, EndsAtAClickWhereThePointerWentBeforeTheArcFollowedIt) {
    SelectTool(TOOL_STAIR);
    const std::vector<COLORREF> still = PlanPixels();
    ClickAt(0, 0);
    const POINT q = At(160, 160);
    S().Move(q.x, q.y);  // taken with the release, before the arc follows
    ASSERT_TRUE(S().RunUntilPolling());
    EXPECT_NE(PlanPixels(), still) << "no arc to the pointer";
    S().Click(q.x, q.y);
    S().Run();
    ObjectRecord* o = LastObject();
    ASSERT_NE(o, nullptr) << "no stair";
    auto v = Vertices(o);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_NEAR(v.back()[0], 160.0f, 1e-3f);
    EXPECT_NEAR(v.back()[2], 160.0f, 1e-3f);
}

TEST_F(CurvedStair, TheArcLeavesNoTrace) {
    SelectTool(TOOL_STAIR);
    StartAt(0, 0);
    const std::vector<COLORREF> still = PlanPixels();
    POINT a = At(200, 160), b = At(-120, -200);
    S().Move(a.x, a.y);
    ASSERT_TRUE(S().RunUntilPolling());
    const std::vector<COLORREF> atA = PlanPixels();
    EXPECT_NE(atA, still);
    S().Move(b.x, b.y);
    S().Move(a.x, a.y);
    ASSERT_TRUE(S().RunUntilPolling());
    EXPECT_EQ(PlanPixels(), atA);
    S().Click(a.x, a.y);
    S().Run();
    EXPECT_EQ(Objects().size(), 1u);
}

}  // namespace
