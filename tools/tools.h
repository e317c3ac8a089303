// The drawing tools: the tool framework, model point input and the opening
// checks the model relies on.
#pragma once

#include "model/records.h"

struct DesignSettings;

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

inline constexpr int TOOL_PHASE_DOWN = 1;
inline constexpr int TOOL_PHASE_DRAG = 2;
inline constexpr int TOOL_PHASE_UP = 3;
inline constexpr uint16_t TOOLMOD_SHIFT = 4;
inline constexpr uint16_t TOOLMOD_CTRL = 8;

extern uint16_t gCurrentTool;    // TOOL_NONE until the first tool window is built
extern uint16_t gToolModifiers;  // TOOLMOD_ bits of the gesture
// Set by the Pointer tool while objects are dragged.
extern uint8_t gDraggingObjects;

// The points of an elliptic arc in the box {top, left, bottom, right} (two
// axes of the view orientation, the third coordinate the kept value) from
// the start angle through the sweep (degrees): copied into the arrays given
// (three f32 per point), counted, and drawn on the DC when asked. A closed
// arc leaves out its last point, which repeats the first.
void MakeArcObject(HDC dc, const float box[4], float startAngle, float sweepAngle,
                   uint16_t orientation, float kept, float* positions, float* inTangents,
                   float* outTangents, uint8_t draw, uint32_t* count, uint8_t closed);

// The defaults the drawing tools give new objects, set by the tool style
// pop-ups and the tools' settings dialogs. Texture ids name catalogue
// entries (0: none).
extern uint16_t gStairMode;    // 1 straight, 2 curved
extern uint16_t gRailingMode;  // 1 straight, 2 curved
extern uint32_t gDoorMaterial;
extern uint32_t gWindowMaterial;
extern float gPathwayWidth;  // design unit
extern uint32_t gPathwayTexture;
extern uint32_t gFillTexture;
extern uint32_t gEdgingTexture;
extern uint32_t gFenceTexture;
extern uint32_t gFlooringTexture;
extern float gTopographyHeight;  // the elevation of new topography objects

// A plan logical point to a model point.
void MouseToModelPoint(int32_t x, int32_t y, float* outX, float* outY, float* outZ, uint8_t snap,
                       HitRecord* hit, uint8_t unzoom);
// Snaps x and depth down to the snap grid; true when it snapped.
bool SnapValuesToGrid(const DesignSettings* settings, float* x, float* y, float* z);

// The current defaults of the pathway, edging, fence and fill tools.
extern float gPathwayWidth;
extern uint32_t gPathwayTexture;
extern uint32_t gEdgingTexture;
extern uint32_t gFenceTexture;
extern uint32_t gFillTexture;

// Removes the openings of a wall that no longer fit it; the number removed.
int CheckWallOpenings(ObjectRecord* wall);
void CheckFloorWallOpenings(LayerRecord* floor);
void CheckAllWallOpenings(LayerRecord* firstLayer);

inline constexpr const char* MSG_DECK_STEPS_REMOVED =
    "A deck side was shortened, or a step was sized larger than the deck side, requiring one or "
    "more steps to be removed.";
// Makes a steps object in the middle of the deck side from A to B, as a child
// of the deck; the caller rebuilds the deck.
void AddDeckSideSteps(ObjectRecord* deck, VertexRecord* a, VertexRecord* b);
// Removes the steps of a deck that no longer fit their side; the number removed.
int16_t CheckDeckSteps(ObjectRecord* deck);

// ---- One-level undo ------------------------------------------------------------
extern uint8_t gUndoAvailable;  // the last tool action left an undo record
// Applies the current design's undo record and toggles its redo flag.
void DoUndo();
// Discards the current design's undo record.
void ClearUndo();

// ---- Tool framework: the three mouse phases of one gesture --------------------
extern HitRecord gMouseDownHit;           // the press of the gesture
extern ObjectRecord* gLastCreatedObject;  // the object the gesture created, or none

// The points are plan logical units: the press, then for each poll the
// current and the previous point (and the press, not used).
void ToolMouseDown(int32_t x, int32_t y);
void ToolMouseDrag(int32_t x, int32_t y, int32_t previousX, int32_t previousY, int32_t pressX,
                   int32_t pressY);
void ToolMouseUp(int32_t x, int32_t y, int32_t previousX, int32_t previousY, int32_t pressX,
                 int32_t pressY);
// The undo code of a tool's gesture, negative (UNDO_NONE) for none.
int16_t GetToolUndoCode(int16_t tool);
// MouseToModelPoint for a plan point given as two floats, without the Wall
// tool's wall search.
void MouseToModelPointPlain(float x, float y, float* outX, float* outY, float* outZ,
                            uint8_t snap, HitRecord* hit, uint8_t unzoom);
// A new wall on the working floor holding copies of the segment's two
// vertices; none without a document or when it cannot be made.
ObjectRecord* SplitWallSegment(ObjectRecord* wall, VertexRecord* a, VertexRecord* b);
