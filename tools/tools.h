// The drawing tools: the tool framework (the three mouse phases of a
// gesture, whose state is in planview/tool_state.h, and the dispatcher),
// model point input with lot clamping, one-level undo of tool
// actions, the tracking functions of every tool, and the wall, opening and
// deck-step services others rely on.
#pragma once

#include <windows.h>

#include "model/records.h"
#include "model/tool_defaults.h"
#include "planview/tool_state.h"

struct DesignSettings;

inline constexpr int TOOL_PHASE_DOWN = 1;
inline constexpr int TOOL_PHASE_DRAG = 2;
inline constexpr int TOOL_PHASE_UP = 3;

// ---- Tool state -------------------------------------------------------------
// (The gesture's state is in planview/tool_state.h.)
extern uint16_t gPreviousTool;  // made current when the Viewpoint tool finishes; 0 at start
extern uint16_t gStairMode;     // 1 straight, 2 curved
extern uint16_t gRailingMode;   // 1 straight, 2 curved

// The three mouse phases of one gesture, called by the plan's mouse loop
// with plan logical points. Each sets R2_NOT on the plan's own DC around the
// dispatch, so the tools draw their feedback by inversion.
void ToolMouseDown(int32_t x, int32_t y);
void ToolMouseDrag(int32_t newX, int32_t newY, int32_t oldX, int32_t oldY, int32_t pressX,
                   int32_t pressY);
void ToolMouseUp(int32_t x, int32_t y, int32_t lastX, int32_t lastY, int32_t pressX,
                 int32_t pressY);
// Marks the design modified and calls the current tool's tracking function.
void DispatchToolAction(int32_t x, int32_t y, float modelX, float modelY, float modelZ,
                        uint16_t phase);

// ---- Model point input ------------------------------------------------------
// The Wall tool handed the gesture to the Pointer, which gives it back at its
// release.
extern uint8_t gWallToolSuspended;

// A plan logical point to a model point on the working plane (or, with a hit
// record naming an object, on the plane through its hit point), unzoomed on
// request and snapped on request. While the Wall tool is current it also
// refreshes gMouseDownHit with the wall under the point and, outside a drag,
// hands a press on a selected segment to the Pointer. Nothing is written
// without a current design.
void MouseToModelPoint(int32_t x, int32_t y, float* outX, float* outY, float* outZ, uint8_t snap,
                       HitRecord* hit, uint8_t unzoom);
// The same for a plan point given as floats, without the wall search; only
// the Text tool suppresses a requested snap.
void MouseToModelPointPlain(float x, float y, float* outX, float* outY, float* outZ, uint8_t snap,
                            HitRecord* hit, uint8_t unzoom);
// Keeps the point inside the lot in the two axes of the view orientation and
// on the reference's side of each guide in force.
void ClampPointToLot(const float reference[3], float point[3]);
// Samples SHIFT into TOOLMOD_SHIFT; true when SHIFT differs from that bit.
void UpdateShiftState();
bool ShiftKeyChanged();
// The rectangle of two corners, each coordinate ordered.
void NormalizeRect(RECT* rect, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// ---- Tracking functions -------------------------------------------------------
// Each is called once per mouse phase by DispatchToolAction.
void TrackPointerTool(float x, float y, float z, uint16_t phase);
void TrackMarqueeSelect(int32_t px, int32_t py, float x, float y, float z, uint16_t phase);
void TrackResizeTool(float x, float y, uint16_t phase);
void TrackRotateTool(float x, float y, float z, uint16_t phase);
void TrackDimensionTool(float x, float y, float z, uint16_t phase);
void TrackTextTool(float x, float y, float z, uint16_t phase);
// True when the viewpoint was set and the previous tool comes back.
bool TrackViewpointTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase);
void TrackWallTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase);
void TrackDoorTool(float x, float y, float z, uint16_t phase);
void TrackWindowTool(float x, float y, float z, uint16_t phase);
void TrackGateTool(float x, float y, float z, uint16_t phase);
void TrackRoofTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase);
void TrackStraightStairTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase);
void TrackCurvedStairTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase);
void TrackStraightRailingTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase);
void TrackCurvedRailingTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase);
void TrackFlooringTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase);
void TrackPathwayTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase);
void TrackFillRegionTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase);
void TrackEdgingTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase);
void TrackFenceTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase);
void TrackTopographyTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase);
void TrackDeckTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase);
void TrackCadRectangleTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase);
// The oval made at the release, or none (the Fill Region tool takes it over).
ObjectRecord* TrackCadOvalTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase);
void TrackCadLineTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase);
void TrackCadPolygonTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase);
void TrackCadArcTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase,
                     uint16_t subTool);
void TrackCadMultigonTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase);
// The polygon or, with gCadSubTool TOOL_CAD_SPLINE, the spline that the CAD
// tool makes through the points (three floats each) clicked one by one,
// finished closed or open; none without a design, a floor or two points.
ObjectRecord* MakeCadFigure(const float* points, uint32_t count, bool closed);
// The arc of the CAD arc tool about the press point (gAnchorPoint) of the
// radius, from the start angle through the sweep (degrees), as its end-angle
// loop leaves it; the release point (gReleasePoint) must differ from the
// press. None without a design or a floor.
ObjectRecord* MakeCadCenterArc(float radius, float startDegrees, float sweepDegrees);

// ---- Dimension, text and CAD tools ------------------------------------------------
// The alignment of new text objects' edit windows: TEXT_ALIGN_RIGHT,
// TEXT_ALIGN_LEFT (at start) or TEXT_ALIGN_CENTER.
extern uint16_t gDefaultTextAlign;
// The Dimension tool's live dimension line and its two extension lines, in
// the plan's current mode, for the measured points (x0, y0) and (x1, y1) and
// the offset point (ox, oy), all in plan logical units; the cursor (cx, cy)
// is not used. Drawn twice with the same points in R2_NOT it is gone.
void DrawDimensionFeedback(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t ox, int32_t oy,
                           int32_t cx, int32_t cy);

// ---- Pointer tool ---------------------------------------------------------------

// Merges wall B into wall A (or A into B) where their ends a and b meet; the
// wall that remains is rebuilt and the other one freed. True when they were
// merged; nothing for walls of different heights, for a wall with itself and
// for vertices that are not ends of their walls.
bool JoinWalls(ObjectRecord* a, VertexRecord* endA, ObjectRecord* b, VertexRecord* endB);
// Re-parents every opening of the source wall to the target and re-points
// its host vertices from the old vertex to the new one.
void RehomeWallOpenings(ObjectRecord* source, VertexRecord* oldVertex, VertexRecord* newVertex,
                        ObjectRecord* target);
// Exchanges the host vertices and the two distances of every opening of a
// wall whose direction was reversed.
void SwapOpeningVertices(ObjectRecord* wall);

// ---- Walls, doors, windows, gates and deck steps --------------------------------
// Appends the source wall's doors and windows to the target's children.
void MoveWallOpenings(ObjectRecord* source, ObjectRecord* target);
// Adds the distance to the centre distance of every opening whose vertex A
// is the given vertex.
void ShiftSegmentOpenings(ObjectRecord* wall, VertexRecord* vertex, float distance);
// The Pointer's slide of the selected door or window (gMouseDownHit) along
// its wall, and of the selected deck steps along their side.
void DragSelectedOpening();
void DragSelectedSteps();

// Walls, doors and windows, gates and deck steps, and the arc routines.
#include "tools/arcs.h"
#include "tools/openings.h"
#include "tools/walls.h"

// ---- One-level undo ---------------------------------------------------------------
// Undo codes (the document's undo code); UNDO_NONE is in model/records.h.
enum : uint16_t {
    UNDO_MOVE = 7,
    UNDO_RESIZE = 9,
    UNDO_ROTATE = 11,
    UNDO_RECTANGLE = 13,  // 13 to 21: the creation codes
    UNDO_OVAL = 14,
    UNDO_POLYGON = 15,
    UNDO_MULTIGON = 16,
    UNDO_ARC = 17,
    UNDO_LINE = 18,
    UNDO_SPLINE = 19,
    UNDO_WALL = 20,
    UNDO_ROOF = 21,
};

// Written by the resize and rotate tools at their release: the factors along
// x, elevation and depth and the fixed point; the angle and its centre.
extern float gLastResizeFactors[3];
extern float gLastResizeAnchor[3];
extern float gLastRotateAngle;
extern float gLastRotateCenter[3];

// The undo code a gesture of the tool records (TOOL_CAD: its sub-tool's);
// UNDO_NONE (as -1) for the tools without one.
int16_t GetToolUndoCode(int16_t tool);
// Applies the current design's undo record and toggles its redo flag.
void DoUndo();
// Discards the record; an undone creation's object is freed with it.
void ClearUndo();
// Discards the record before a command that changes the selection, moves the
// selection or replaces objects outside a plan gesture (Undo would act on
// what that command left): opening and importing, Paste, Select All, the
// nudges, the Move, Rotate and Elevate dialogs, grouping. The key handler's
// arrow keys, template and palette drops call ClearUndo themselves.
void ClearUndoForCommand(uint32_t command);
// The record of an undone creation goes when its pool goes whole (a design
// read over the one it was made in), and the undo with it.
void ReleaseUndoRecordsOfPool(const RecordPool* pool);
// The Edit menu's Undo item for a design: "Undo Move" while in force, "Redo
// Move" after Undo, "Undo" (disabled) when there is nothing to undo.
const char* GetUndoMenuText(const DocumentRecord* doc, bool* enabled);

// The press of the gesture as the undo record keeps it: the framework takes
// it at every press (RecordUndoPress), so that later changes of
// gMouseDownHit do not change what Undo acts on.
void RecordUndoPress();

// ---- Start-up ------------------------------------------------------------------
// Fills the calls that the model, the builders, the design files, the plan
// view and the dialogs make to the tools (their upcalls.h), after
// ConnectPlanView.
void ConnectTools();
