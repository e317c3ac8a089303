// The current tool and the state of one mouse gesture on the plan: the
// plan's press handler fills the hit record and holds the capture, the tool
// framework keeps the gesture's points, the tool that acts reports what it
// did for undo, and the tools read and set the current tool. Defined here,
// below the tools, so that the plan's mouse loop and the tools share them.
#pragma once

#include <cstdint>

#include "frame_shared/frame_state.h"  // gMouseCaptured
#include "model/records.h"

enum : uint16_t {
    TOOL_POINTER = 200,
    TOOL_ROTATE = 201,
    TOOL_DIMENSION = 202,
    TOOL_TEXT = 203,
    TOOL_PAN = 204,
    TOOL_ZOOM = 205,
    TOOL_VIEWPOINT = 206,
    TOOL_RESIZE = 215,
    TOOL_WALL = 3000,
    TOOL_DOOR = 3001,
    TOOL_WINDOW = 3002,
    TOOL_ROOF = 3003,
    TOOL_STAIR = 3004,
    TOOL_RAILING = 3005,
    TOOL_FLOORING = 3006,
    TOOL_PATHWAY = 3007,
    TOOL_FILL_REGION = 3008,
    TOOL_EDGING = 3009,
    TOOL_FENCE = 3010,
    TOOL_GATE = 3011,
    TOOL_TOPOGRAPHY = 3012,
    TOOL_CAD = 3013,
    TOOL_DECK = 3014,
    TOOL_CAD_RECTANGLE = 3200,
    TOOL_CAD_OVAL = 3201,
    TOOL_CAD_LINE = 3202,
    TOOL_CAD_POLYGON = 3203,
    TOOL_CAD_ARC = 3204,
    TOOL_CAD_CENTER_ARC = 3205,
    TOOL_CAD_MULTIGON = 3206,
    TOOL_CAD_SPLINE = 3207,
    TOOL_NONE = 0xFFFF,
};

extern uint16_t gCurrentTool;  // TOOL_NONE until the first tool window is built

// The gesture: the press and release points in plan logical units, their
// model points, and the drag record whose start is the press's model point
// and whose current point is that of the latest phase.
extern POINT gPressPoint;
extern float gAnchorPoint[3];
extern float gReleasePoint[3];
extern POINT gReleaseDevicePoint;
extern DragTransform gDragRecord;
extern uint16_t gToolModifiers;  // TOOLMOD_ bits of the gesture
extern uint16_t gSavedDrawMode;  // the plan DC's raster operation kept by ToolMouseUp

// The press's hit record (filled by the plan's press handler, refreshed by
// the Wall tool's point input).
extern HitRecord gMouseDownHit;
extern uint8_t gDraggingObjects;  // the Pointer is inside a gesture: the plan skips extras

// Set by the tool that acted; a creating tool also sets gLastCreatedObject.
extern uint32_t gUndoAvailable;
extern ObjectRecord* gLastCreatedObject;
