/*
 * Drives the real program through scripted mouse input and reads the resulting objects and pixels
 * back. The setup fixes a 4-point snap grid and a zoom of 0.5, on which the conversion from model
 * points to screen points rests. Input is mostly queued first and takes effect when the script
 * runs. A gesture whose handler polls the mouse has to be waited for after its press, before the
 * next input is scripted.
 */
#include "tests/tools/point_tools_fixture.h"

#include "model/settings.h"
#include "planview/planview.h"
#include "shell/shell.h"
#include "tools/tools.h"

void PointTools::SetUp() {
    PlanUi::SetUp();
    // A fatal failure in the base setup returns from that function alone, so it is checked here
    // before the settings are touched.
    if (HasFatalFailure()) return;
    Set(Settings(), DS_SNAP_TO_GRID, 1);
    Set(Settings(), DS_SNAP_SPACING_H, 2.0f);
    Set(Settings(), DS_SNAP_SPACING_V, 2.0f);
    UseTestZoom();
}

void PointTools::UseTestZoom() {
    // Two plan points a pixel: the middle of every 4-point snap cell is a
    // pixel of its own.
    S().Call([this] {
        Set(Settings(), DS_ZOOM, 0.5f);
        Set(Settings(), DS_PLAN_VIEW_ZOOM, 0.5f);
        ResetPlanView();
        InvalidatePlan();
    });
    S().Run();
}

void PointTools::SelectTool(uint16_t tool) {
    // Tools numbered from TOOL_WALL upwards have their buttons in the drawing tools' window, the
    // lower ones in the main window. The button's control id is the tool number itself.
    HWND pane = tool >= TOOL_WALL ? gDrawToolWindow : gMainToolWindow;
    HWND button = pane ? GetDlgItem(pane, tool) : nullptr;
    ASSERT_NE(button, nullptr) << "no button for tool " << tool;
    RECT r;
    GetWindowRect(button, &r);
    S().Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    S().Run();
    ASSERT_EQ(gCurrentTool, tool);
}

POINT PointTools::At(float x, float depth) const {
    // A quarter into the snap cell: half a pixel at the test zoom, which the
    // plan's rounding (add 0.5, truncate toward zero) turns into the pixel
    // of the cell's middle, on either side of 0.
    return ScreenOf(x + 1.0f, depth + 1.0f);
}

void PointTools::ClickAt(float x, float depth, int button) {
    POINT p = At(x, depth);
    S().Click(p.x, p.y, button);
}

void PointTools::ClickAndRun(float x, float depth, int button) {
    ClickAt(x, depth, button);
    S().Run();
}

void PointTools::StartAt(float x, float depth) {
    ClickAt(x, depth);
    ASSERT_TRUE(S().RunUntilPolling()) << "the point input is not waiting";
}

void PointTools::DrawPoints(const std::vector<std::array<float, 2>>& points) {
    if (points.empty()) return;
    StartAt(points[0][0], points[0][1]);
    for (size_t i = 1; i < points.size(); ++i) ClickAt(points[i][0], points[i][1]);
    // The last point is clicked twice, first with the left button and then with the right one,
    // which ends the input.
    ClickAt(points.back()[0], points.back()[1], 1);
    S().Run();
}

void PointTools::DragSteps(POINT from, POINT to, int steps) {
    S().Move(from.x, from.y);
    S().Press(from.x, from.y);
    S().RunUntilPolling();
    for (int i = 1; i <= steps; ++i) {
        // The integer division rounds the steps between, but the last one lands exactly on the
        // target: 0 to 10 in four steps gives 2, 5, 7 and 10.
        S().Move(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        S().RunUntilPolling();
    }
    S().Release(to.x, to.y);
    S().Run();
}

std::vector<ObjectRecord*> PointTools::Objects() const {
    std::vector<ObjectRecord*> out;
    // Without a working floor the list is empty.
    for (ObjectRecord* o = Floor() ? Floor()->firstObject : nullptr; o; o = o->next)
        out.push_back(o);
    return out;
}

ObjectRecord* PointTools::LastObject() const {
    auto all = Objects();
    return all.empty() ? nullptr : all.back();
}

std::vector<Point3> Vertices(const ObjectRecord* object) {
    std::vector<Point3> out;
    for (const VertexRecord* v = object ? object->firstVertex : nullptr; v; v = v->next)
        out.push_back({v->position[0], v->position[1], v->position[2]});
    return out;
}

std::vector<COLORREF> PointTools::PlanPixels() const {
    RECT r;
    GetClientRect(Plan(), &r);
    const POINT origin = ScreenOfClient(Plan(), 0, 0);
    std::vector<COLORREF> out;
    // Pixels are stored row by row from the top left, so two captures can be compared by index
    // while the window keeps its size.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) out.push_back(S().Pixel(origin.x + x, origin.y + y));
    return out;
}
