// A small garden drawn with the dimension, text and CAD tools through real
// mouse input: every figure stays on the plan as a full repaint draws it,
// and a picture of it is saved for a look.
#include "tests/tools/cad_tools_fixture.h"
#include "tools/tools.h"

namespace {

class CadGarden : public CadTools {
protected:
    void Shape(uint16_t subTool, float x0, float z0, float x1, float z1, bool shift = false) {
        UseCad(subTool);
        if (shift) {
            S().KeyDown(VK_SHIFT);
            Run();
        }
        DragRun(x0, z0, x1, z1);
        if (shift) {
            S().KeyUp(VK_SHIFT);
            Run();
        }
    }
    void Figure(uint16_t subTool, std::initializer_list<std::pair<float, float>> points,
                bool close) {
        UseCad(subTool);
        auto it = points.begin();
        DragAt(it->first, it->second, it->first, it->second, 1);
        Step();
        for (++it; it != points.end(); ++it) {
            S().Pause(1000);
            ClickAt(it->first, it->second);
            Step();
        }
        S().Pause(1000);
        const auto first = *points.begin();
        if (close) {
            // A double click back at the first point closes with every point.
            MoveAt(first.first + 2, first.second + 2);
            Step();
            const POINT p = ScreenOf(first.first + 2, first.second + 2);
            S().DoubleClick(p.x, p.y);
        } else {
            ClickAt(first.first + 200, first.second + 200, 1);
        }
        Run();
    }
};

TEST_F(CadGarden, EveryToolDrawsItsPartOfAGarden) {
    Shape(TOOL_CAD_RECTANGLE, -380, -280, -120, -160);  // a raised bed
    Shape(TOOL_CAD_OVAL, -60, -260, -20, -250);         // a tree
    Shape(TOOL_CAD_OVAL, 20, -260, 60, -250);           // another
    Shape(TOOL_CAD_OVAL, 120, -280, 300, -200, true);   // a pond
    Shape(TOOL_CAD_MULTIGON, 300, 120, 360, 120);       // a gazebo
    Shape(TOOL_CAD_LINE, -380, 40, -120, 40);           // a hedge line
    Shape(TOOL_CAD_ARC, -380, 80, -200, 200);           // a curved border
    Figure(TOOL_CAD_POLYGON, {{-100, -100}, {200, -120}, {240, 60}, {-60, 80}}, true);  // lawn
    Figure(TOOL_CAD_SPLINE, {{-100, 120}, {0, 180}, {120, 140}, {220, 230}}, false);    // path
    UseCad(TOOL_CAD_CENTER_ARC);
    DragAt(380, -100, 420, -100);
    Step();
    MoveAt(380, -40);
    Step();
    ClickAt(380, -60);
    Run();
    PressToolButton(TOOL_DIMENSION);
    DragAt(-380, -150, -120, -150);
    Step();
    MoveAt(-250, -130);
    Step();
    ClickAt(-250, -130);
    Run();
    PressToolButton(TOOL_TEXT);
    DragRun(-60, -20, -60, -20, 1);
    S().Type("Lawn");
    Run();
    EXPECT_EQ(FloorObjects().size(), 10u);
    for (ObjectRecord* o : FloorObjects()) EXPECT_EQ(o->kind, OBJ_CAD_SHAPE);
    EXPECT_EQ(Points(FloorObjects()[7]).size(), 4u) << "the lawn keeps its four corners";
    const std::vector<COLORREF> drawn = PlanPixels();
    Shot("cad_tools_garden");
    Repaint();
    EXPECT_EQ(Differences(drawn, PlanPixels()), 0) << "nothing of any feedback is left";
}

}  // namespace
