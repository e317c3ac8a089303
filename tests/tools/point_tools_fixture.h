// The real design program in the headless harness, with the helpers the
// point-by-point tool tests share: choosing a tool by its button, the
// screen point of a snapped model point, and the objects of the working floor.
#pragma once

#include <array>
#include <vector>

#include "plan_fixture.h"

using Point3 = std::array<float, 3>;

// The positions of an object's vertices in chain order.
std::vector<Point3> Vertices(const ObjectRecord* object);

class PointTools : public PlanUi {
protected:
    void SetUp() override;
    // The plan zoom of the tests (0.5), set again after a command that
    // changes the zoom.
    void UseTestZoom();

    // Presses the tool's button in its tool window (the Pointer's window or
    // the drawing tools').
    void SelectTool(uint16_t tool);
    // The screen point that the plan turns into the model point (x, depth)
    // after snapping; x and depth are multiples of the snap spacing (4 plan
    // points: 2 inches at the plan scale 36). The tests work at the plan
    // zoom 0.5.
    POINT At(float x, float depth) const;
    // Scripts a click at the snapped model point (nothing runs yet).
    void ClickAt(float x, float depth, int button = 0);
    // Scripts a click at the point, then lets the program run.
    void ClickAndRun(float x, float depth, int button = 0);
    // The first click of the point input: the program runs until the input
    // waits for the next click. (The press handler and the drag loop poll the
    // mouse state, so later clicks are scripted only once it waits.)
    void StartAt(float x, float depth);
    // A polyline: the first click, a click at each further point, then a
    // right click at the last one; runs the program.
    void DrawPoints(const std::vector<std::array<float, 2>>& points);

    // A drag from one screen point to another that the program follows
    // step by step (it runs until it polls again after every move); runs
    // the program after the release.
    void DragSteps(POINT from, POINT to, int steps = 4);

    std::vector<ObjectRecord*> Objects() const;  // of the working floor, in order
    ObjectRecord* LastObject() const;
    // The plan's client area as pixels.
    std::vector<COLORREF> PlanPixels() const;
};
