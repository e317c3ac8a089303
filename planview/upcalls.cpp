// The plan view's calls upward as a program starts: each does nothing.
#include "planview/upcalls.h"

// Gives each entry a callable default, so plan code can call through the table without first
// testing for null. The defaults leave their output arguments unwritten, so a caller has to set
// those beforehand: AutoSizeTextObject zeroes both of its points before it asks for them.
PlanUpcalls gPlanUpcalls = {
    .ToolMouseDown = [](int32_t, int32_t) {},
    .ToolMouseDrag = [](int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {},
    .ToolMouseUp = [](int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {},
    .ClearUndo = [] {},
    .GetToolUndoCode = [](int16_t) -> int16_t { return -1; },
    .MouseToModelPoint = [](int32_t, int32_t, float*, float*, float*, uint8_t, HitRecord*,
                            uint8_t) {},
    .MouseToModelPointPlain = [](float, float, float*, float*, float*, uint8_t, HitRecord*,
                                 uint8_t) {},
    .MakeArcObject = [](HDC, const float*, float, float, uint16_t, float, float*, float*, float*,
                        uint8_t, uint32_t*, uint8_t) {},
    .SplitWallSegment = [](ObjectRecord*, VertexRecord*, VertexRecord*) -> ObjectRecord* {
        // Null means that no second wall came back, so the result needs a test before use.
        return nullptr;
    },
    .CheckWallOpenings = [](ObjectRecord*) { return 0; },
    .AddDeckSideSteps = [](ObjectRecord*, VertexRecord*, VertexRecord*) {},
    .DoKeyDown = [](WPARAM, LPARAM) {},
};
