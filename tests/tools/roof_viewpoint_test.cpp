// The Roof tool and the Viewpoint tool end to end: drags in the plan of the
// real program, their inverted feedback, the roof they make and undo, and
// the walk-through camera they set.
#include <cmath>

#include "model/objects.h"
#include "model/settings.h"
#include "model/units.h"
#include "resources/command_ids.h"
#include "shell/shell.h"
#include "tests/tools/point_tools_fixture.h"
#include "tools/tools.h"

namespace {

TEST_F(PointTools, ARoofDragMakesARoofOnTopOfTheWorkingFloor) {
    SelectTool(TOOL_ROOF);
    POINT a = At(0, 0), c = At(200, 120);
    DragSteps(a, c);
    ASSERT_EQ(Objects().size(), 1u);
    ObjectRecord* roof = LastObject();
    EXPECT_EQ(roof->kind, OBJ_ROOF);
    EXPECT_EQ(roof->closed, 1);
    EXPECT_FLOAT_EQ(roof->size, 12.0f);
    EXPECT_EQ(roof->variant, 0);
    EXPECT_EQ(roof->textureId, 1u);
    // Wider than deep: the first edge runs along x; the corners lie the
    // floor's height (96 inches) above the press.
    const float top = -InchesToPoints(96.0f, Settings());
    auto v = Vertices(roof);
    ASSERT_EQ(v.size(), 4u);
    const float corners[4][2] = {{0, 0}, {200, 0}, {200, 120}, {0, 120}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i][0], corners[i][0]) << i;
        EXPECT_NEAR(v[i][1], top, 1e-3f) << i;
        EXPECT_FLOAT_EQ(v[i][2], corners[i][1]) << i;
    }
    const VertexRecord* first = roof->firstVertex;
    EXPECT_EQ(first->frontTextureId, 1250u);
    EXPECT_EQ(first->backTextureId, 850u);
    EXPECT_EQ(first->frontColor, (RGB16{0xDFDF, 0xCDCD, 0xB5B5}));
    EXPECT_EQ(first->backColor, (RGB16{58000, 58000, 58000}));
    EXPECT_NE(GetFirstPart(roof), nullptr);  // its planes
    EXPECT_EQ(gCurrentTool, TOOL_POINTER);

    // The roof is the one tool of these with an undo record.
    EXPECT_EQ(Doc()->undoCode, UNDO_ROOF);
    S().Call([] { SendFrameCommand(CMD_UNDO); });
    S().Run();
    EXPECT_TRUE(Objects().empty());
    S().Call([] { SendFrameCommand(CMD_UNDO); });
    S().Run();
    EXPECT_EQ(LastObject(), roof);
}

// Floor heights are inches whatever unit the design shows its lengths in.
TEST_F(PointTools, TheRoofSitsOnTheFloorHeightInAnyDesignUnit) {
    Do([this] { SetSettingU16(Settings(), DS_UNIT_CODE, UNIT_FEET); });
    SelectTool(TOOL_ROOF);
    DragSteps(At(0, 0), At(200, 120));
    ASSERT_EQ(Objects().size(), 1u);
    const float top = -InchesToPoints(Floor()->floorHeight, Settings());
    EXPECT_NEAR(top, -192.0f, 1e-3f);  // 96 inches at 2 points an inch
    for (const auto& v : Vertices(LastObject())) EXPECT_NEAR(v[1], top, 1e-3f);
}

TEST_F(PointTools, ARoofReleasedOnItsPressMakesNothing) {
    SelectTool(TOOL_ROOF);
    ClickAt(40, 40);
    S().Run();
    EXPECT_TRUE(Objects().empty());
    EXPECT_EQ(Doc()->undoCode, UNDO_NONE);
}

TEST_F(PointTools, TheRoofPreviewLeavesNoTrace) {
    SelectTool(TOOL_ROOF);
    POINT p = At(0, 0), a = At(240, 160), b = At(-120, 80);
    S().Move(p.x, p.y);
    S().Press(p.x, p.y);
    ASSERT_TRUE(S().RunUntilPolling());
    const std::vector<COLORREF> pressed = PlanPixels();
    S().Move(a.x, a.y);
    ASSERT_TRUE(S().RunUntilPolling());
    const std::vector<COLORREF> atA = PlanPixels();
    EXPECT_NE(atA, pressed);
    S().Move(b.x, b.y);
    S().Move(a.x, a.y);
    ASSERT_TRUE(S().RunUntilPolling());
    EXPECT_EQ(PlanPixels(), atA);
    S().Move(p.x, p.y);
    ASSERT_TRUE(S().RunUntilPolling());
    EXPECT_EQ(PlanPixels(), pressed);  // back on the press: an empty roof
    S().Release(p.x, p.y);
    S().Run();
    EXPECT_TRUE(Objects().empty());
}

// ---- Viewpoint ------------------------------------------------------------------

// The Viewpoint tool's button also splits the frame between the plan and
// the 3D window, which fits the lot into the plan.
class Viewpoint : public PointTools {
protected:
    void Choose() {
        SelectTool(TOOL_VIEWPOINT);
        UseTestZoom();
    }
    float Get(size_t offset) const { return GetSettingF32(Settings(), offset); }
};

TEST_F(Viewpoint, AClickSetsTheEyeAndReturnsToThePointer) {
    Choose();
    ClickAt(300, -200);
    S().Run();
    EXPECT_FLOAT_EQ(Get(DS_WALK_X), gAnchorPoint[0]);
    EXPECT_FLOAT_EQ(Get(DS_WALK_DEPTH), gAnchorPoint[2]);
    // The viewpoint is not snapped: the eye is where the pixel is.
    EXPECT_FLOAT_EQ(gAnchorPoint[0], 302.0f);
    EXPECT_FLOAT_EQ(gAnchorPoint[2], -198.0f);
    EXPECT_FLOAT_EQ(Get(DS_WALK_HEADING), 90.0f);
    EXPECT_EQ(gCurrentTool, TOOL_POINTER);
    EXPECT_TRUE(Objects().empty());
}

TEST_F(Viewpoint, AShiftDragLooksAlongTheAxisOfTheLargerOffset) {
    struct Case {
        float dx, dz, heading;
    };
    float ex = 300;  // each eye apart from the marker the last one left
    for (Case c : {Case{100, 40, 270}, Case{-100, 40, 90}, Case{30, -100, 360}}) {
        SCOPED_TRACE(c.heading);
        Choose();
        POINT e = ScreenOf(ex, -200), p = ScreenOf(ex + c.dx, -200 + c.dz);
        ex -= 300;
        S().KeyDown(VK_SHIFT);
        DragSteps(e, p);
        S().KeyUp(VK_SHIFT);
        S().Run();
        EXPECT_NEAR(Get(DS_WALK_HEADING), c.heading, 1e-3f);
        EXPECT_EQ(gCurrentTool, TOOL_POINTER);
    }
}

TEST_F(Viewpoint, TheViewTriangleLeavesNoTrace) {
    Choose();
    POINT e = ScreenOf(300, -200), a = ScreenOf(420, -100), b = ScreenOf(200, -300);
    S().Move(e.x, e.y);
    S().Press(e.x, e.y);
    S().Move(a.x, a.y);
    ASSERT_TRUE(S().RunUntilPolling());
    const std::vector<COLORREF> atA = PlanPixels();
    S().Move(b.x, b.y);
    ASSERT_TRUE(S().RunUntilPolling());
    EXPECT_NE(PlanPixels(), atA);
    S().Move(a.x, a.y);
    ASSERT_TRUE(S().RunUntilPolling());
    EXPECT_EQ(PlanPixels(), atA);
    S().Release(a.x, a.y);
    S().Run();
    // A drag: the view looks from the eye towards the release point.
    EXPECT_NEAR(Get(DS_WALK_HEADING), std::atan2(100.0f, -120.0f) * 57.29578f + 90.0f, 1.0f);
    EXPECT_EQ(gCurrentTool, TOOL_POINTER);
}

}  // namespace
