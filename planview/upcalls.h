// What the plan view asks of the layers above it: the tool framework runs a
// gesture's three mouse phases and keeps its undo record, the tools turn plan
// points into model points, make arcs and split or mend walls and decks, and
// the shell's key handler takes the keys of the plan's windows. Each entry
// has the name its callers know and does nothing (answering 0 or none) until
// a layer above fills it.
#pragma once

#include <windows.h>

#include "model/records.h"

struct PlanUpcalls {
    // tools/
    void (*ToolMouseDown)(int32_t x, int32_t y);
    void (*ToolMouseDrag)(int32_t newX, int32_t newY, int32_t oldX, int32_t oldY, int32_t pressX,
                          int32_t pressY);
    void (*ToolMouseUp)(int32_t x, int32_t y, int32_t lastX, int32_t lastY, int32_t pressX,
                        int32_t pressY);
    void (*ClearUndo)();
    int16_t (*GetToolUndoCode)(int16_t tool);  // UNDO_NONE (-1): the tool keeps no record
    void (*MouseToModelPoint)(int32_t x, int32_t y, float* outX, float* outY, float* outZ,
                              uint8_t snap, HitRecord* hit, uint8_t unzoom);
    void (*MouseToModelPointPlain)(float x, float y, float* outX, float* outY, float* outZ,
                                   uint8_t snap, HitRecord* hit, uint8_t unzoom);
    void (*MakeArcObject)(HDC dc, const float box[4], float startAngle, float sweepAngle,
                          uint16_t orientation, float kept, float* positions, float* inTangents,
                          float* outTangents, uint8_t draw, uint32_t* count, uint8_t closed);
    ObjectRecord* (*SplitWallSegment)(ObjectRecord* wall, VertexRecord* a, VertexRecord* b);
    int (*CheckWallOpenings)(ObjectRecord* wall);
    void (*AddDeckSideSteps)(ObjectRecord* deck, VertexRecord* a, VertexRecord* b);
    // shell/
    void (*DoKeyDown)(WPARAM key, LPARAM keyData);
};

extern PlanUpcalls gPlanUpcalls;
