// The tool framework: the plan DC's raster operation, the modified mark of
// every dispatched phase, the press that becomes a resize, the Wall tool's
// hand-over to the Pointer, and feedback that leaves the plan as it was.
#include "tests/tools/tools_fixture.h"
#include "planview/planview.h"
#include "tools/tools.h"

namespace toolstest {
namespace {

using Framework = ToolsTest;

TEST_F(Framework, ThePlanKeepsItsOwnInkAfterAGesture) {
    Make(OBJ_POLYGON, {{100, 100}, {200, 100}, {200, 200}}, true, true);
    Gesture(TOOL_POINTER, {{150, 100}, {170, 120}});
    int mode = 0;
    Do([&] {
        HDC dc = GetDC(Plan());
        mode = GetROP2(dc);
        ReleaseDC(Plan(), dc);
    });
    EXPECT_EQ(mode, R2_COPYPEN);
}

TEST_F(Framework, AClickThatChangesNothingStillMarksTheDesignModified) {
    Do([&] { Set(Settings(), DS_MODIFIED, 0); });
    Gesture(TOOL_POINTER, {{600, 600}});
    EXPECT_EQ(Get(Settings(), DS_MODIFIED), 1u);
}

TEST_F(Framework, APressOnAHandleResizesWholeObjectsButMovesPlants) {
    struct Case {
        const char* what;
        int16_t kind;
        bool resized;
    } cases[] = {{"region", OBJ_REGION, true}, {"plant", OBJ_PLANT, false}};
    for (const Case& c : cases) {
        ObjectRecord* o =
            Make(c.kind, {{100, 100}, {200, 100}, {200, 200}, {100, 200}}, true, true);
        // The bottom right corner of the box is a handle; drag it 100 right.
        Gesture(TOOL_POINTER, {{200, 200}, {250, 200}, {300, 200}});
        const VertexRecord* first = o->firstVertex;
        const VertexRecord* second = first->next;
        if (c.resized) {
            EXPECT_NEAR(first->position[0], 100.0f, 1e-3) << c.what;
            EXPECT_NEAR(second->position[0], 300.0f, 1e-3) << c.what;
            EXPECT_EQ(UndoItem(), std::make_pair(std::string("Undo Resize"), true)) << c.what;
        } else {
            EXPECT_NEAR(first->position[0], 200.0f, 1e-3) << c.what;
            EXPECT_NEAR(second->position[0], 300.0f, 1e-3) << c.what;
            EXPECT_EQ(UndoItem(), std::make_pair(std::string("Undo Move"), true)) << c.what;
        }
        Do([&] { DisposeObject(o); });
    }
}

TEST_F(Framework, TheWallToolHandsAPressOnASelectedSegmentToThePointer) {
    ObjectRecord* wall = MakeWall({{100, 100}, {300, 100}, {300, 300}});
    Do([&] {
        wall->firstVertex->selected = 1;
        wall->firstVertex->next->selected = 1;
    });
    Gesture(TOOL_WALL, {{200, 100}, {200, 130}, {200, 150}});
    EXPECT_NEAR(wall->firstVertex->position[2], 150.0f, 1e-3);
    EXPECT_NEAR(wall->firstVertex->next->position[2], 150.0f, 1e-3);
    EXPECT_EQ(gCurrentTool, TOOL_WALL);
    EXPECT_EQ(gWallToolSuspended, 0);
    EXPECT_EQ(UndoItem(), std::make_pair(std::string("Undo Move"), true));
    PressUndo();
    EXPECT_NEAR(wall->firstVertex->position[2], 100.0f, 1e-3);
}

TEST_F(Framework, TheWallToolComesBackWhenThePointerFoundNothingToDrag) {
    // The wall search reaches 20 pixels, the press's own hit test 5: this
    // press hands over to the Pointer, whose press is on nothing.
    ObjectRecord* wall = MakeWall({{100, 100}, {300, 100}, {300, 300}});
    Do([&] {
        wall->firstVertex->selected = 1;
        wall->firstVertex->next->selected = 1;
    });
    Gesture(TOOL_WALL, {{200, 112}, {220, 150}, {240, 170}});
    EXPECT_EQ(gCurrentTool, TOOL_WALL);
    EXPECT_EQ(gWallToolSuspended, 0);
    EXPECT_NEAR(wall->firstVertex->position[2], 100.0f, 1e-3);
}

TEST_F(Framework, AWallGestureThatOnlyPassesOverASelectedSegmentKeepsTheWallTool) {
    ObjectRecord* wall = MakeWall({{100, 100}, {300, 100}});
    Do([&] {
        wall->firstVertex->selected = 1;
        wall->firstVertex->next->selected = 1;
    });
    uint16_t toolDuringDrag = 0;
    Hooks hooks;
    hooks.dragged = [&] { toolDuringDrag = gCurrentTool; };
    DirectGesture(TOOL_WALL, {{200, 300}, {200, 200}, {200, 100}, {200, 60}}, hooks);
    EXPECT_EQ(toolDuringDrag, TOOL_WALL);
    EXPECT_NEAR(wall->firstVertex->position[2], 100.0f, 1e-3);
}

// Each tool's feedback is drawn by inversion: it shows while the mouse is
// dragged, and right after the release, before anything is repainted, the
// plan's pixels are those of before the press.
TEST_F(Framework, FeedbackDrawnTwiceLeavesThePlanAsItWas) {
    struct Case {
        const char* what;
        uint16_t tool;
        std::vector<ModelPoint> path;
    } cases[] = {
        {"marquee", TOOL_POINTER, {{500, 400}, {600, 450}, {650, 500}}},
        {"pointer", TOOL_POINTER, {{150, 100}, {200, 160}, {260, 180}, {150, 100}}},
        {"resize", TOOL_POINTER, {{200, 200}, {260, 230}, {300, 260}, {200, 200}}},
        {"rotate", TOOL_ROTATE, {{150, 100}, {250, 200}, {150, 250}, {150, 100}}},
        {"wall end", TOOL_POINTER, {{300, 300}, {340, 360}, {420, 380}, {300, 300}}},
    };
    for (const Case& c : cases) {
        ObjectRecord* o = Make(c.what == std::string("resize") ? OBJ_REGION : OBJ_POLYGON,
                               {{100, 100}, {200, 100}, {200, 200}, {100, 200}}, true, true);
        if (c.what == std::string("wall end")) {
            // The end of a wall dragged alone, with its length dimension.
            Do([&] { DisposeObject(o); });
            o = MakeWall({{100, 100}, {300, 100}, {300, 300}});
            Do([&] { GetLastVertex(o)->selected = 1; });
        }
        std::vector<COLORREF> before, during, after;
        Hooks hooks;
        hooks.pressed = [&] { before = CapturePlan(); };
        hooks.dragged = [&] { during = CapturePlan(); };
        hooks.released = [&] { after = CapturePlan(); };
        DirectGesture(c.tool, c.path, hooks);
        ASSERT_FALSE(before.empty());
        EXPECT_FALSE(before == during) << c.what << ": the feedback shows";
        EXPECT_TRUE(before == after) << c.what;
        Do([&] { DisposeObject(o); });
    }
}

}  // namespace
}  // namespace toolstest
