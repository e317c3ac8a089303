// What the plan view asks of the layers above it: the tool framework runs a
// gesture's three mouse phases and keeps its undo record, the tools turn
// plan points into model points, make arcs and split walls. Each entry has
// the name its callers know and does nothing (answering 0 or none) until a
// layer above fills it. The rest comes through the tables of the layers
// below: the openings' check and the model point under the mouse through
// the model's (model/upcalls.h), the side steps of decks through the files'
// (files/upcalls.h), the shell's keys through the 3D view's
// (view3d/upcalls.h).
#pragma once

#include <windows.h>

#include "model/records.h"
#include "model/upcall_table.h"

// clang-format off
#define PLAN_UPCALLS(X)                                                                            \
    /* tools/ */                                                                                   \
    X(ToolMouseDown, void(int32_t x, int32_t y))                                                   \
    X(ToolMouseDrag, void(int32_t newX, int32_t newY, int32_t oldX, int32_t oldY, int32_t pressX,  \
                          int32_t pressY))                                                         \
    X(ToolMouseUp, void(int32_t x, int32_t y, int32_t lastX, int32_t lastY, int32_t pressX,        \
                        int32_t pressY))                                                           \
    X(ClearUndo, void())                                                                           \
    /* UNDO_NONE (-1): the tool keeps no record */                                                 \
    X(GetToolUndoCode, int16_t(int16_t tool), -1)                                                  \
    X(MouseToModelPointPlain, void(float x, float y, float* outX, float* outY, float* outZ,        \
                                   uint8_t snap, HitRecord* hit, uint8_t unzoom))                  \
    X(MakeArcObject, void(HDC dc, const float box[4], float startAngle, float sweepAngle,          \
                          uint16_t orientation, float kept, float* positions, float* inTangents,   \
                          float* outTangents, uint8_t draw, uint32_t* count, uint8_t closed))      \
    X(SplitWallSegment, ObjectRecord*(ObjectRecord* wall, VertexRecord* a, VertexRecord* b))
// clang-format on

struct PlanUpcalls {
    PLAN_UPCALLS(UPCALL_ENTRY)
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        PLAN_UPCALLS(UPCALL_VISIT)
    }
};

extern PlanUpcalls gPlanUpcalls;
