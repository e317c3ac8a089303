// The Door, Window and Gate tools and deck steps end to end: placed on their
// hosts with the mouse in the real program, slid and resized with the
// Pointer, removed when their host no longer holds them, and the refusals.
#include <cmath>
#include <functional>

#include "builders/builders.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/settings.h"
#include "model/units.h"
#include "resources/command_ids.h"
#include "tests/tools/tool_e2e_fixture.h"
#include "tools/tools.h"

namespace {

class OpeningTools : public ToolUi {
protected:
    float Pts(float inches) const { return UnitsToPoints(inches, Settings(), 0); }
    // A wall drawn with the Wall tool from a to b.
    ObjectRecord* DrawWall(P2 a, P2 b) {
        UseTool(TOOL_WALL);
        DragModel(a, b);
        return FloorObjects(OBJ_WALL).back();
    }
    // A fence (or deck) made on the working floor, as a file would bring it.
    ObjectRecord* MakeHost(int16_t kind, std::vector<P2> points, uint8_t closed = 0) {
        ObjectRecord* o = nullptr;
        S().Call([&] {
            const float zero[4] = {};
            o = NewObject(kind, closed, 1, RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0, zero, nullptr,
                          nullptr, nullptr, nullptr, nullptr);
            for (const P2& p : points) {
                AppendVertex(NewVertex(1, 0, 0, 0, 0, 0, p[0], 0, p[1], 0, 0, 0, 0, 0, 0, o), o);
            }
            o->rowCount = 1;
            AddObjectToLayer(o, Floor());
            RecomputeObjectBounds(o);
            if (kind == OBJ_FENCE) RebuildFence(o);
            if (kind == OBJ_DECK) RebuildDeck(o);
            InvalidateRect(Plan(), nullptr, TRUE);
        });
        S().Run();
        return o;
    }
    // Forces a repaint of the whole plan from its background.
    void RepaintFromBackground() {
        S().Call([this] {
            InvalidateRect(Plan(), nullptr, TRUE);
            UpdateWindow(Plan());
        });
        S().Run();
    }
    float GetNewDoorWidth() {
        float w = 0;
        S().Call([&] { w = GetNewDoorSize().width; });
        S().Run();
        return w;
    }
    // A door placed by a click at (at, 0) on the wall along x, then the
    // pointer moved to the swing point (a near point when aimed is false),
    // and the swing ended by `end`; all scripted before the program runs,
    // since the swing waits for its press.
    void PlaceDoorThen(float at, P2 swing, const std::function<void(POINT)>& end,
                       bool aimed = true) {
        const POINT p = Aim({at, 0});
        const POINT q = aimed ? Aim(swing) : ScreenOf(swing[0], swing[1]);
        S().Pause(1000);
        S().Click(p.x, p.y);
        ASSERT_TRUE(S().RunUntilPolling());  // placed; the swing waits
        S().Move(q.x + 3, q.y + 3);
        S().Move(q.x, q.y);
        ASSERT_TRUE(S().RunUntilPolling());
        S().Pause(1000);
        end(q);
        S().Run();
    }
    static std::vector<ObjectRecord*> OpeningsOf(const ObjectRecord* wall, int16_t kind) {
        std::vector<ObjectRecord*> out;
        for (ObjectRecord* c : Children(wall)) {
            if (c->kind == kind) out.push_back(c);
        }
        return out;
    }
};

TEST_F(OpeningTools, ADoorLandsAtTheSnappedPlaceAndFollowsThePointer) {
    ObjectRecord* wall = DrawWall({0, 0}, {400, 0});
    UseTool(TOOL_DOOR);
    DragModel({100, 0}, {202, 0});
    std::vector<ObjectRecord*> doors = OpeningsOf(wall, OBJ_DOOR);
    ASSERT_EQ(doors.size(), 1u);
    ObjectRecord* door = doors[0];
    const float width = Pts(30) + 2 * Pts(3);  // the door and both trims
    const OpeningInfo* info = GetOpeningInfo(door);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kind, OBJ_DOOR);
    EXPECT_EQ(info->style, Get(Settings(), DS_DOOR_TYPE));
    EXPECT_EQ(info->hostA, wall->firstVertex);
    EXPECT_EQ(info->hostB, wall->firstVertex->next);
    EXPECT_FLOAT_EQ(info->width, width);
    EXPECT_FLOAT_EQ(info->height, Pts(80) + Pts(3));
    EXPECT_FLOAT_EQ(info->centerFromA, 202);
    EXPECT_FLOAT_EQ(info->centerToB, 198);
    EXPECT_EQ(info->count1, 1);
    EXPECT_FLOAT_EQ(info->trimWidth, 3.0f);
    EXPECT_NE(info->firstPart, nullptr);
    ExpectPlanPoints(Points(door), {{202 - width / 2, 0}, {202 + width / 2, 0}});
    EXPECT_EQ(door->parent, wall);
    EXPECT_EQ(door->color1, Get(Settings(), DS_DOOR_TRIM_COLOR));
    EXPECT_EQ(door->textureId, gDoorMaterial);
    EXPECT_EQ(door->firstVertex->selected, 1);
    EXPECT_EQ(gCurrentTool, TOOL_DOOR);  // the tool stays
    // Nothing of the drag's feedback is left: a repaint from the background
    // shows the same plan.
    const std::vector<COLORREF> placed = PlanPixels();
    RepaintFromBackground();
    EXPECT_EQ(PlanPixels(), placed);
    Shot("door_placed");
}

TEST_F(OpeningTools, AWindowNearAnEndKeepsItsEndEightFromTheVertex) {
    ObjectRecord* wall = DrawWall({0, 0}, {400, 0});
    UseTool(TOOL_WINDOW);
    DragModel({300, 0}, {396, 0});
    std::vector<ObjectRecord*> windows = OpeningsOf(wall, OBJ_WINDOW);
    ASSERT_EQ(windows.size(), 1u);
    const OpeningInfo* info = GetOpeningInfo(windows[0]);
    const float width = Pts(36) + 2 * Pts(3);
    EXPECT_FLOAT_EQ(info->width, width);
    ExpectPlanPoints(Points(windows[0]), {{392 - width, 0}, {392, 0}});
    // Height with the trim and the 2-inch sill; the bottom lowered by the sill.
    EXPECT_FLOAT_EQ(info->height, Pts(56) + Pts(3) + Pts(2));
    EXPECT_FLOAT_EQ(info->elevation, Pts(24) - Pts(2));
    EXPECT_EQ(info->count1, Get(Settings(), DS_WINDOW_GRILLE1));
    EXPECT_EQ(info->count2, Get(Settings(), DS_WINDOW_GRILLE2));
    EXPECT_EQ(windows[0]->color1, Get(Settings(), DS_WINDOW_TRIM_COLOR));
}

TEST_F(OpeningTools, AWindowThatWouldReachAboveItsFloorIsLowered) {
    // A floor 48 inches (96 points) high: openings keep below 90.
    S().Call([this] {
        Floor()->floorHeight = 48.0f;
        Set(Settings(), DS_WINDOW_HEIGHT, 40.0f);
        Set(Settings(), DS_WINDOW_ELEVATION, 30.0f);
    });
    S().Run();
    OpeningSize size{};
    S().Call([&] { size = GetNewWindowSize(); });
    S().Run();
    EXPECT_FLOAT_EQ(size.height, 90.0f);  // 80 + 6 + 4, capped
    EXPECT_FLOAT_EQ(size.elevation, 0.0f);
    S().Call([&] {
        Set(Settings(), DS_WINDOW_HEIGHT, 20.0f);
        size = GetNewWindowSize();
    });
    S().Run();
    EXPECT_FLOAT_EQ(size.height, 50.0f);
    EXPECT_FLOAT_EQ(size.elevation, 40.0f);  // 56 lowered to 90 - 50
    // A door's height keeps 6 below the top of its own floor.
    S().Call([&] { size = GetNewDoorSize(); });
    S().Run();
    EXPECT_FLOAT_EQ(size.height, 90.0f);
}

// A new window stands on a sill of 2 inches in a design of any unit.
TEST_F(OpeningTools, ANewWindowsSillIsTwoInchesInADesignInMetres) {
    OpeningSize size{};
    S().Call([&] {
        DesignSettings* s = Settings();
        Set(s, DS_UNIT_CODE, UNIT_METERS);
        Set(s, DS_WINDOW_HEIGHT, InchesToMeters(30.0f));
        Set(s, DS_WINDOW_TRIM_WIDTH, InchesToMeters(3.0f));
        Set(s, DS_WINDOW_ELEVATION, InchesToMeters(24.0f));
        size = GetNewWindowSize();
    });
    S().Run();
    EXPECT_NEAR(size.height, 70.0f, 1e-3f);  // 30, a trim and 2 inches
    EXPECT_NEAR(size.elevation, 44.0f, 1e-3f);
}

TEST_F(OpeningTools, OnAnUpperFloorADoorKeepsBelowItsOwnTopAndStandsOnItsBase) {
    // The second floor, 24 inches high, above a first floor of 96 inches, in
    // a design measured in centimetres: floor heights stay inches.
    Command(CMD_WORK_FIRST_FLOOR + 1);
    float base = 0.0f;
    S().Call([&] {
        LayerRecord* second = FindLayerByName(LAYER_SECOND_FLOOR);
        ASSERT_EQ(Doc()->workingLayer, second);
        second->floorHeight = 24.0f;
        Set(Settings(), DS_UNIT_CODE, UNIT_CENTIMETERS);
        base = InchesToPoints(GetFloorElevation(second), Settings());
    });
    S().Run();
    ASSERT_GT(base, 0.0f);
    ObjectRecord* wall = DrawWall({0, 0}, {400, 0});
    EXPECT_EQ(wall->layer, Floor());
    EXPECT_NEAR(wall->params[0], 24.0f * 2.54f, 1e-3);  // the floor's height in centimetres
    UseTool(TOOL_DOOR);
    DragModel({200, 0}, {200, 0});
    std::vector<ObjectRecord*> doors = OpeningsOf(wall, OBJ_DOOR);
    ASSERT_EQ(doors.size(), 1u);
    // 6 below the top of this floor, whatever lies beneath it.
    EXPECT_FLOAT_EQ(GetOpeningInfo(doors[0])->height, InchesToPoints(24.0f, Settings()) - 6.0f);
    for (const VertexRecord* v = doors[0]->firstVertex; v; v = v->next) {
        EXPECT_FLOAT_EQ(v->position[1], -base);
    }
}

TEST_F(OpeningTools, RefusalsShowTheirTextAndChangeNothing) {
    ObjectRecord* shortWall = DrawWall({0, 200}, {80, 200});  // span 74: too short
    ObjectRecord* fence = MakeHost(OBJ_FENCE, {{0, -200}, {200, -200}});
    UseTool(TOOL_DOOR);
    DragModel({300, 300}, {320, 300});  // on nothing
    DragModel({40, 200}, {50, 200});    // on the short wall
    UseTool(TOOL_WINDOW);
    DragModel({300, 300}, {320, 300});
    DragModel({40, 200}, {50, 200});
    UseTool(TOOL_GATE);
    DragModel({40, 200}, {50, 200});  // on a wall
    DragModel({300, 300}, {320, 300});
    const std::vector<std::string> want = {MSG_DOOR_NEEDS_WALL,   MSG_DOOR_TOO_WIDE,
                                           MSG_WINDOW_NEEDS_WALL, MSG_WINDOW_TOO_WIDE,
                                           MSG_GATE_NEEDS_FENCE,  MSG_GATE_NEEDS_FENCE};
    EXPECT_EQ(Messages(), want);
    EXPECT_TRUE(Children(shortWall).empty());
    ExpectPlanPoints(Points(shortWall), {{0, 200}, {80, 200}});
    EXPECT_EQ(CountVertexChain(fence), 2u);
    EXPECT_EQ(FloorObjects(OBJ_WALL).size(), 1u);
}

TEST_F(OpeningTools, ThePointerSlidesAndResizesADoor) {
    ObjectRecord* wall = DrawWall({0, 0}, {400, 0});
    UseTool(TOOL_DOOR);
    DragModel({200, 0}, {200, 0});
    ObjectRecord* door = OpeningsOf(wall, OBJ_DOOR).at(0);
    const float width = GetOpeningInfo(door)->width;
    UseTool(TOOL_POINTER);
    DragModel({200, 0}, {260, 0});  // on its middle: the whole door moves
    const OpeningInfo* info = GetOpeningInfo(door);
    const float c = info->centerFromA;
    EXPECT_NEAR(c, 260, 2.01f);  // to the design's inch
    EXPECT_FLOAT_EQ(info->centerToB, 400 - c);
    EXPECT_FLOAT_EQ(info->width, width);
    ExpectPlanPoints(Points(door), {{c - width / 2, 0}, {c + width / 2, 0}});
    // Its first end dragged towards the second: narrower, never below 18.
    const float second = c + width / 2;
    DragModel({260 - width / 2, 0}, {second - 4, 0});
    EXPECT_FLOAT_EQ(info->width, 18);
    ExpectPlanPoints(Points(door), {{second - 18, 0}, {second, 0}});
    EXPECT_FLOAT_EQ(info->centerFromA, second - 9);
    EXPECT_EQ(OpeningsOf(wall, OBJ_DOOR).size(), 1u);
    EXPECT_EQ(door->firstVertex->selected, 1);
}

TEST_F(OpeningTools, OpeningsAreRemovedWhenTheirWallNoLongerHoldsThem) {
    ObjectRecord* wall = DrawWall({0, 0}, {300, 0});
    UseTool(TOOL_DOOR);
    DragModel({150, 0}, {150, 0});
    UseTool(TOOL_WINDOW);
    DragModel({60, 0}, {60, 0});
    ASSERT_EQ(Children(wall).size(), 2u);
    // The Pointer drags the wall's end back: the door's far end would come
    // nearer than 8 to it, the window still fits.
    UseTool(TOOL_POINTER);
    ClickModel({300, 0});
    DragModel({300, 0}, {160, 0});
    ExpectPlanPoints(Points(wall), {{0, 0}, {160, 0}});
    ASSERT_EQ(Children(wall).size(), 1u);
    EXPECT_EQ(Children(wall)[0]->kind, OBJ_WINDOW);
    EXPECT_EQ(Messages(), std::vector<std::string>{MSG_OPENINGS_REMOVED});
}

TEST_F(OpeningTools, AHingedDoorAsksForItsSwing) {
    S().Call([this] { Set(Settings(), DS_DOOR_TYPE, 501); });
    ObjectRecord* wall = DrawWall({0, 0}, {400, 0});
    UseTool(TOOL_DOOR);
    struct Case {
        const char* name;
        float pointerDepth;  // the pointer above (-) or below (+) the first end
        uint16_t side;
    };
    float at = 60;
    for (const Case& c : {Case{"above", -72, 4}, Case{"below", 72, 0}}) {
        SCOPED_TRACE(c.name);
        at += 120;
        const float width = GetNewDoorWidth();
        const float first = at - width / 2;
        // Placed, then the swing follows the pointer until the next press.
        PlaceDoorThen(at, {first, c.pointerDepth}, [this](POINT p) { S().Click(p.x, p.y); });
        ObjectRecord* door = OpeningsOf(wall, OBJ_DOOR).back();
        EXPECT_NEAR(door->firstVertex->position[0], first, 0.01f);
        const OpeningInfo* info = GetOpeningInfo(door);
        EXPECT_EQ(info->style, 501);
        EXPECT_EQ(info->hingeAtFirst, 1);
        EXPECT_EQ(info->swingSide, c.side);
        EXPECT_NEAR(std::remainder(info->swingAngle, 2 * GEOM_PI),
                    c.pointerDepth < 0 ? GEOM_HALF_PI : -GEOM_HALF_PI, 0.05f);
        EXPECT_NE(info->firstPart, nullptr);
    }
    EXPECT_EQ(OpeningsOf(wall, OBJ_DOOR).size(), 2u);
    Shot("door_swings");
}

TEST_F(OpeningTools, ASwingClosedAlmostShutOrByAKeyLeavesTheDoorAsItWas) {
    S().Call([this] { Set(Settings(), DS_DOOR_TYPE, 501); });
    ObjectRecord* wall = DrawWall({0, 0}, {400, 0});
    UseTool(TOOL_DOOR);
    const std::vector<COLORREF> before = PlanPixels();
    const float first = 200 - GetNewDoorWidth() / 2;
    // The pointer on the closed leaf, nearer the first end: under 3 degrees.
    PlaceDoorThen(
        200, {first + 35, 0}, [this](POINT p) { S().Click(p.x, p.y); }, false);
    ObjectRecord* door = OpeningsOf(wall, OBJ_DOOR).back();
    EXPECT_EQ(GetOpeningInfo(door)->swingSide, 0);
    EXPECT_FLOAT_EQ(GetOpeningInfo(door)->swingAngle, 0.0f);
    // A right click, or a key, ends the swing without storing it.
    PlaceDoorThen(60, {60, -60}, [this](POINT p) { S().Click(p.x, p.y, 1); });
    PlaceDoorThen(320, {320, -60}, [this](POINT) { S().Key(VK_ESCAPE); });
    for (ObjectRecord* d : OpeningsOf(wall, OBJ_DOOR)) {
        EXPECT_FLOAT_EQ(GetOpeningInfo(d)->swingAngle, 0.0f);
    }
    EXPECT_EQ(OpeningsOf(wall, OBJ_DOOR).size(), 3u);
    // Nothing of the swing's arc is left on the plan.
    const std::vector<COLORREF> shown = PlanPixels();
    RepaintFromBackground();
    EXPECT_EQ(PlanPixels(), shown);
    EXPECT_NE(shown, before);
}

TEST_F(OpeningTools, AGateLandsInAFenceSection) {
    ObjectRecord* fence = MakeHost(OBJ_FENCE, {{0, 0}, {42, 0}, {542, 0}});
    S().Call([this] { Set(Settings(), DS_GATE_WIDTH, 18.0f); });  // 36 points
    UseTool(TOOL_GATE);
    // Pressed near the start of the long section: 8 from its first point.
    DragModel({54, 0}, {54, 0});
    ASSERT_EQ(CountVertexChain(fence), 5u) << Describe(Points(fence));
    ExpectPlanPoints(Points(fence), {{0, 0}, {42, 0}, {50, 0}, {86, 0}, {542, 0}});
    EXPECT_EQ(GetVertexAt(fence, 2)->kind, VERTEX_GATE);
    EXPECT_EQ(GetVertexAt(fence, 3)->kind, VERTEX_POINT);
    // The fence takes the gate's width (in the design's unit) and colour.
    EXPECT_FLOAT_EQ(fence->size, 18.0f);
    EXPECT_EQ(fence->color3, Get(Settings(), DS_GATE_COLOR));
    // On the section of 42 (span 36) a gate of 36 fits, in the middle of the span.
    DragModel({21, 0}, {21, 0});
    ExpectPlanPoints(Points(fence), {{0, 0}, {3, 0}, {39, 0}, {42, 0}, {50, 0}, {86, 0}, {542, 0}});
    EXPECT_EQ(GetVertexAt(fence, 1)->kind, VERTEX_GATE);
    // The section that starts at a gate point already holds a gate. (Drawn
    // thin again, so that the press lands on the section and not on its ends.)
    S().Call([fence] { fence->size = 1.0f; });
    DragModel({21, 0}, {21, 0});
    EXPECT_EQ(Messages(), std::vector<std::string>{MSG_GATE_EXISTS});
    EXPECT_EQ(CountVertexChain(fence), 7u);
    Shot("gates");
}

TEST_F(OpeningTools, TheGatesFeedbackFollowsThePointerWithoutTrace) {
    MakeHost(OBJ_FENCE, {{0, 0}, {500, 0}});
    UseTool(TOOL_GATE);
    const POINT p = Aim({100, 0}), q = Aim({220, 0});
    S().Pause(1000);
    S().Press(p.x, p.y);
    ASSERT_TRUE(S().RunUntilPolling());
    const std::vector<COLORREF> atPress = PlanPixels();
    S().Move(q.x, q.y);
    ASSERT_TRUE(S().RunUntilPolling());
    const std::vector<COLORREF> away = PlanPixels();
    EXPECT_NE(away, atPress);  // the gate follows the pointer
    S().Move(p.x, p.y);
    ASSERT_TRUE(S().RunUntilPolling());
    EXPECT_EQ(PlanPixels(), atPress);  // back where it was, and nothing else
    S().Release(p.x, p.y);
    S().Run();
}

TEST_F(OpeningTools, AGateWiderThanTheSectionIsRefusedAndTheFenceKeepsItsLook) {
    ObjectRecord* fence = MakeHost(OBJ_FENCE, {{0, 0}, {42, 0}});
    S().Call([this, fence] {
        Set(Settings(), DS_GATE_WIDTH, 18.5f);  // 37 points
        Set(Settings(), DS_GATE_COLOR, RGB16{1, 2, 3});
        fence->size = 5.0f;
    });
    UseTool(TOOL_GATE);
    DragModel({20, 0}, {20, 0});
    EXPECT_EQ(Messages(), std::vector<std::string>{MSG_GATE_TOO_WIDE});
    EXPECT_EQ(CountVertexChain(fence), 2u);
    EXPECT_FLOAT_EQ(fence->size, 5.0f);
    EXPECT_EQ(fence->color3, RGB16_BLACK);
}

TEST_F(OpeningTools, StepsInsertedOnADeckSideSlideWithThePointer) {
    ObjectRecord* deck = MakeHost(OBJ_DECK, {{0, 0}, {300, 0}, {300, 200}, {0, 200}}, 1);
    // The deck side's context menu inserts steps in the middle of the side.
    AnswerMenu(10005);
    const POINT side = Aim({150, 0});
    S().Click(side.x, side.y, 1);
    S().Run();
    ASSERT_EQ(Children(deck).size(), 1u);
    ObjectRecord* steps = Children(deck)[0];
    const float width = GetOpeningInfo(steps)->width;
    EXPECT_FLOAT_EQ(width, Pts(60));
    EXPECT_FLOAT_EQ(GetOpeningInfo(steps)->centerFromA, 150);
    UseTool(TOOL_POINTER);
    DragModel({150, 0}, {200, 0});
    // Moved by the drag, to the design's inch.
    const float c = GetOpeningInfo(steps)->centerFromA;
    EXPECT_NEAR(c, 200, 2.01f);
    ExpectPlanPoints(Points(steps), {{c - width / 2, 0}, {c + width / 2, 0}});
    EXPECT_EQ(Children(deck).size(), 1u);
}

}  // namespace
