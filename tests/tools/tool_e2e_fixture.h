// The real program in the headless harness for the tool tests: choosing a
// tool, pressing, dragging and clicking at model points of the plan, and
// reading the working floor and the plan's pixels back.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "plan_fixture.h"

using P2 = std::array<float, 2>;  // a model point (x, depth) on the ground

class ToolUi : public PlanUi {
protected:
    void UseTool(uint16_t tool);
    // The screen point that the plan turns into the model point once
    // snapped: a little inside the snap grid's cell at p (grid values stay
    // as they are under the default 4-point snap).
    POINT Aim(P2 p) const;
    // A drag with the left button from a to b in model points, in steps.
    void DragModel(P2 a, P2 b, int steps = 6);
    void ClickModel(P2 p);
    // The objects of the working floor of the kind.
    std::vector<ObjectRecord*> FloorObjects(int16_t kind) const;
    static std::vector<P2> Points(const ObjectRecord* o);
    static std::vector<ObjectRecord*> Children(const ObjectRecord* o);
    // A door or window of the width centred c along the wall's segment from
    // its vertex ia, as a file would bring it; called inside the program.
    static ObjectRecord* AttachOpening(ObjectRecord* wall, int ia, float c, float width,
                                       int16_t kind = OBJ_DOOR);
    // Every pixel of the plan's client area.
    std::vector<COLORREF> PlanPixels() const;
    // The 5 by 5 pixels of the plan around the model point.
    std::vector<COLORREF> Patch(P2 p) const;
    // The texts of the message boxes shown since the test began.
    std::vector<std::string> Messages() const;
};

void ExpectPlanPoints(const std::vector<P2>& got, const std::vector<P2>& want, float tol = 0.01f);
std::string Describe(const std::vector<P2>& pts);
