// The Wall tool end to end: walls drawn with the mouse in the real program,
// continued, closed, T-joined, corner-joined and joined end to end.
#include "tests/tools/tool_e2e_fixture.h"

#include "model/objects.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/units.h"
#include "tools/tools.h"

namespace {

class WallTool : public ToolUi {
protected:
    void SetUp() override {
        ToolUi::SetUp();
        UseTool(TOOL_WALL);
    }
    // The one wall of the floor.
    ObjectRecord* OnlyWall() {
        std::vector<ObjectRecord*> walls = FloorObjects(OBJ_WALL);
        EXPECT_EQ(walls.size(), 1u);
        return walls.empty() ? nullptr : walls[0];
    }
    const char* UndoLabel() const {
        bool enabled = false;
        return GetUndoMenuText(Doc(), &enabled);
    }
};

TEST_F(WallTool, AWallIsDrawnContinuedAndClosedIntoARoom) {
    const std::vector<P2> middles = {{100, 0}, {200, 60}, {100, 120}, {0, 60}, {100, 60}};
    std::vector<std::vector<COLORREF>> before;
    for (P2 m : middles) before.push_back(Patch(m));
    DragModel({0, 0}, {200, 0});
    ObjectRecord* wall = OnlyWall();
    ASSERT_NE(wall, nullptr);
    ExpectPlanPoints(Points(wall), {{0, 0}, {200, 0}});
    EXPECT_EQ(wall->closed, 0);
    EXPECT_FLOAT_EQ(wall->size, Get(Settings(), DS_WALL_THICKNESS));
    EXPECT_FLOAT_EQ(wall->params[0], 96.0f);  // the floor's height, in the design's inches
    EXPECT_EQ(wall->color1, Get(Settings(), DS_WALL_COLOR));
    EXPECT_EQ(wall->color3, Get(Settings(), DS_DOOR_TRIM_COLOR));
    EXPECT_NE(GetFirstPart(wall), nullptr);  // its solid
    EXPECT_STREQ(UndoLabel(), "Undo Wall");

    DragModel({200, 0}, {200, 120});  // continued from its last point
    DragModel({200, 120}, {0, 120});
    EXPECT_EQ(OnlyWall(), wall);
    ExpectPlanPoints(Points(wall), {{0, 0}, {200, 0}, {200, 120}, {0, 120}});
    EXPECT_STREQ(UndoLabel(), "Undo");  // continuing leaves no record

    DragModel({0, 120}, {0, 0});  // from its last point to its first: closed
    EXPECT_EQ(OnlyWall(), wall);
    EXPECT_EQ(wall->closed, 1);
    ExpectPlanPoints(Points(wall), {{0, 0}, {200, 0}, {200, 120}, {0, 120}});
    for (const VertexRecord* v = wall->firstVertex; v; v = v->next) {
        EXPECT_EQ(v->selected, 0);
        EXPECT_EQ(v->frontColor, Get(Settings(), DS_WALL_COLOR));
    }
    S().Run();
    for (size_t i = 0; i + 1 < middles.size(); ++i) {
        EXPECT_NE(Patch(middles[i]), before[i]) << "side " << i;  // the wall is drawn
    }
    EXPECT_EQ(Patch(middles.back()), before.back());  // inside the room: nothing
    Shot("wall_room");
}

TEST_F(WallTool, ATwoPointWallDoesNotCloseOnItself) {
    DragModel({0, 0}, {200, 0});
    DragModel({200, 0}, {0, 0});
    ObjectRecord* wall = OnlyWall();
    EXPECT_EQ(wall->closed, 0);
    ExpectPlanPoints(Points(wall), {{0, 0}, {200, 0}});
}

TEST_F(WallTool, WithoutShiftASegmentKeepsToAnAxisOrTheDiagonal) {
    struct Case {
        P2 to, end;
        bool shift;
    };
    const std::vector<Case> cases = {
        {{100, 60}, {100, 100}, false},  // 30 < 100 and 50 < 60: diagonal
        {{100, -60}, {100, -100}, false}, {{100, 40}, {100, 0}, false},  // along x
        {{40, 100}, {0, 100}, false},                                    // along depth
        {{100, 60}, {100, 60}, true},                                    // free
    };
    float x = -1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to[0] << ", " << c.to[1] << " shift " << c.shift);
        x += 300;  // each wall clear of the last
        if (c.shift) S().KeyDown(VK_SHIFT);
        DragModel({x, 0}, {x + c.to[0], c.to[1]});
        if (c.shift) S().KeyUp(VK_SHIFT);
        ObjectRecord* wall = FloorObjects(OBJ_WALL).back();
        ExpectPlanPoints(Points(wall), {{x, 0}, {x + c.end[0], c.end[1]}});
    }
}

TEST_F(WallTool, WithSymmetricLinesThePressIsTheMiddle) {
    S().Call([this] { Set(Settings(), DS_SYMMETRIC_LINES, 1); });
    DragModel({0, 0}, {100, 0});
    ExpectPlanPoints(Points(OnlyWall()), {{-100, 0}, {100, 0}});
}

TEST_F(WallTool, AClickSelectsTheSegmentOrTheEndUnderIt) {
    DragModel({0, 0}, {200, 0});
    ObjectRecord* wall = OnlyWall();
    ClickModel({100, 0});
    EXPECT_EQ(wall->firstVertex->selected, 1);
    EXPECT_EQ(wall->firstVertex->next->selected, 1);
    ClickModel({200, 0});
    EXPECT_EQ(wall->firstVertex->selected, 0);
    EXPECT_EQ(wall->firstVertex->next->selected, 1);
    ClickModel({100, 300});
    EXPECT_EQ(wall->firstVertex->next->selected, 0);
    ExpectPlanPoints(Points(wall), {{0, 0}, {200, 0}});
    EXPECT_EQ(FloorObjects(OBJ_WALL).size(), 1u);
    EXPECT_EQ(gCurrentTool, TOOL_WALL);
}

TEST_F(WallTool, AWallStartedOnAnotherWallsSideStartsAtItsFace) {
    DragModel({0, 0}, {0, 200});
    DragModel({300, 0}, {300, 200});
    // Pressed on the first wall's side, released in the open: a T-junction.
    DragModel({0, 100}, {152, 100});
    // Pressed on the first wall's side, released on the second's: T at both ends.
    DragModel({0, 40}, {300, 40});
    std::vector<ObjectRecord*> walls = FloorObjects(OBJ_WALL);
    ASSERT_EQ(walls.size(), 4u);
    const float face = UnitsToPoints(4.0f, Settings(), 0) / 2;  // half the 4-inch thickness
    ExpectPlanPoints(Points(walls[2]), {{face, 100}, {152, 100}});
    ExpectPlanPoints(Points(walls[3]), {{face, 40}, {300 - face, 40}});
    ExpectPlanPoints(Points(walls[0]), {{0, 0}, {0, 200}});  // the joined walls stay as they were
}

TEST_F(WallTool, AFreeEndMeetsTheNearFaceOfTheNearestWall) {
    DragModel({0, 0}, {0, 400});
    const float face = UnitsToPoints(4.0f, Settings(), 0) / 2;
    DragModel({200, 100}, {16, 100});   // short of the wall
    DragModel({200, 200}, {-40, 200});  // across it
    std::vector<ObjectRecord*> walls = FloorObjects(OBJ_WALL);
    ASSERT_EQ(walls.size(), 3u);
    ExpectPlanPoints(Points(walls[1]), {{200, 100}, {face, 100}});
    ExpectPlanPoints(Points(walls[2]), {{200, 200}, {face, 200}});
}

TEST_F(WallTool, AnEndDrawnToAnotherWallsEndJoinsTheTwo) {
    DragModel({0, 0}, {100, 0});
    DragModel({200, 0}, {300, 0});
    std::vector<ObjectRecord*> walls = FloorObjects(OBJ_WALL);
    DragModel({100, 0}, {200, 0});
    ObjectRecord* wall = OnlyWall();
    EXPECT_EQ(wall, walls[0]);
    // The points in line are merged.
    ExpectPlanPoints(Points(wall), {{0, 0}, {300, 0}});
    EXPECT_STREQ(UndoLabel(), "Undo");
}

TEST_F(WallTool, JoiningTheFirstPointsOfTwoWallsTurnsTheSecondAndKeepsItsDoors) {
    DragModel({0, 0}, {0, -100});
    DragModel({100, 0}, {300, 0});
    std::vector<ObjectRecord*> walls = FloorObjects(OBJ_WALL);
    ObjectRecord* door = nullptr;
    S().Call([&] { door = AttachOpening(walls[1], 0, 50, 30); });
    DragModel({0, 0}, {100, 0});  // first point to first point
    ObjectRecord* wall = OnlyWall();
    EXPECT_EQ(wall, walls[0]);
    // The second wall's points come first, turned; (100, 0) lies in line and goes.
    ExpectPlanPoints(Points(wall), {{300, 0}, {0, 0}, {0, -100}});
    ASSERT_EQ(Children(wall), std::vector<ObjectRecord*>{door});
    const OpeningInfo* info = GetOpeningInfo(door);
    EXPECT_EQ(info->hostA, wall->firstVertex);
    EXPECT_EQ(info->hostB, wall->firstVertex->next);
    EXPECT_FLOAT_EQ(info->centerFromA, 150);
    EXPECT_FLOAT_EQ(info->centerToB, 150);
    ExpectPlanPoints(Points(door), {{165, 0}, {135, 0}});
}

TEST_F(WallTool, WallsOfOtherHeightsAreNotJoined) {
    DragModel({0, 0}, {100, 0});
    DragModel({200, 0}, {300, 0});
    std::vector<ObjectRecord*> walls = FloorObjects(OBJ_WALL);
    S().Call([&] { walls[1]->params[0] = 120.0f; });
    DragModel({100, 0}, {200, 0});
    ASSERT_EQ(FloorObjects(OBJ_WALL).size(), 2u);
    // The first wall is extended to the other's end point.
    ExpectPlanPoints(Points(walls[0]), {{0, 0}, {200, 0}});
    ExpectPlanPoints(Points(walls[1]), {{200, 0}, {300, 0}});
}

TEST_F(WallTool, UndoAndRedoOfANewWall) {
    const std::vector<COLORREF> before = Patch({100, 0});
    DragModel({0, 0}, {200, 0});
    ObjectRecord* wall = OnlyWall();
    CtrlKey('Z');
    EXPECT_TRUE(FloorObjects(OBJ_WALL).empty());
    EXPECT_STREQ(UndoLabel(), "Redo Wall");
    S().Run();
    EXPECT_EQ(Patch({100, 0}), before);
    CtrlKey('Z');
    EXPECT_EQ(OnlyWall(), wall);
    ExpectPlanPoints(Points(wall), {{0, 0}, {200, 0}});
    EXPECT_STREQ(UndoLabel(), "Undo Wall");
    S().Run();
    EXPECT_NE(Patch({100, 0}), before);
}

TEST_F(WallTool, AWallStartedBesideAnotherWallsEndMergesIntoItAndLeavesNoUndo) {
    // An open end at (4, 100) on the face of the wall along depth at x = 0.
    DragModel({100, 100}, {4, 100});
    DragModel({0, 0}, {0, 200});
    ASSERT_EQ(FloorObjects(OBJ_WALL).size(), 2u);
    // From that wall's side to the other side: the new wall starts where the
    // first wall ends and is merged into it.
    DragModel({0, 100}, {-100, 100});
    std::vector<ObjectRecord*> walls = FloorObjects(OBJ_WALL);
    ASSERT_EQ(walls.size(), 2u);
    const float face = UnitsToPoints(4.0f, Settings(), 0) / 2;
    ExpectPlanPoints(Points(walls[0]), {{100, 100}, {4, 100}, {-100, 100}});
    EXPECT_EQ(face, 4.0f);
    EXPECT_EQ(gLastCreatedObject, nullptr);
    EXPECT_EQ(gUndoAvailable, 0u);
    EXPECT_STREQ(UndoLabel(), "Undo");
    CtrlKey('Z');  // nothing to undo
    EXPECT_EQ(FloorObjects(OBJ_WALL).size(), 2u);
}

TEST_F(WallTool, TheFeedbackOfACancelledGestureLeavesThePlanAsItWas) {
    DragModel({0, 0}, {200, 0});
    S().Run();
    const std::vector<COLORREF> before = PlanPixels();
    const POINT p = Aim({-200, 100}), q = Aim({100, 300});
    S().Press(p.x, p.y);
    S().Move(q.x, q.y);
    S().Move(q.x + 40, q.y + 7);
    ASSERT_TRUE(S().RunUntilPolling());
    EXPECT_NE(PlanPixels(), before);  // the band is shown
    S().Move(p.x, p.y);
    S().Release(p.x, p.y);  // back at the press: a click on nothing
    S().Run();
    EXPECT_EQ(PlanPixels(), before);
    EXPECT_EQ(FloorObjects(OBJ_WALL).size(), 1u);
}

}  // namespace
