// The real program in the headless harness with the plan at zoom 1 and grid
// snap off, so that a plan logical point is a model point, and helpers that
// drive the dimension, text and CAD tools with real mouse messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plan_fixture.h"

class CadTools : public PlanUi {
public:
    // Each vertex's (x, elevation, depth).
    static std::vector<std::vector<float>> Points(const ObjectRecord* object);

protected:
    void SetUp() override;

    // Makes the tool current (TOOL_CAD with the sub-tool when one is given).
    void UseTool(uint16_t tool, uint16_t subTool = 0);
    void UseCad(uint16_t subTool) { UseTool(3013, subTool); }
    // Presses the tool's button in its tool window (the main tools' window,
    // or the drawing tools' one).
    void PressToolButton(uint16_t tool);
    // Scripted input at model points (x, depth) on the ground; nothing runs
    // until Run().
    void DragAt(float x0, float z0, float x1, float z1, int steps = 6);
    void MoveAt(float x, float z);
    void ClickAt(float x, float z, int button = 0);
    void Run();
    // Lets the program take the input scripted so far and stop in the tool's
    // own loop (a drag, a dimension placement, a polygon) waiting for more:
    // input scripted at once would be taken by whichever poll comes first.
    void Step();
    // A whole drag, run to its end.
    void DragRun(float x0, float z0, float x1, float z1, int steps = 6);

    // The objects of the working floor, in chain order.
    std::vector<ObjectRecord*> FloorObjects() const;
    ObjectRecord* LastObject() const;
    // The plan's client area as it is on the screen.
    std::vector<COLORREF> PlanPixels() const;
    // The pixels of the plan that differ between two captures.
    static int Differences(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b);
    // The Edit menu's Undo label for the current design, "-" when disabled.
    std::string UndoLabel() const;
};
