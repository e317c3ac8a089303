// The plan view: the design window's plan, its drawing pipeline, selection
// feedback and the text objects edited in place.
#pragma once

#include <windows.h>

#include <vector>

#include "model/objects.h"
#include "model/program.h"
#include "model/records.h"
#include "model/text_windows.h"
#include "planview/tool_state.h"
#include "shared/dib.h"

extern uint8_t gPlanRedrawPending;

// ---- Drawing pipeline ------------------------------------------------------
// The drag record (DragTransform) marks a tool preview: the vertex copies go
// through the transform of the first of DRAW_MOVE, DRAW_RESIZE, DRAW_ROTATE
// set, and the walk shows no status, no wait cursor and does not poll
// ESCAPE. Without one the model is drawn as it is.

// Every layer of the chain from firstLayer: the other layers in the
// inactive-floor colour, then the working layer and the current view layer,
// then the virtual ruler. ESCAPE stops the walk between two objects.
void DrawDesign(HDC dc, LayerRecord* firstLayer, const RECT* update, uint32_t flags,
                const DragTransform* drag);
// One visible layer; 1 when ESCAPE stopped it.
uint8_t DrawLayer(HDC dc, LayerRecord* layer, const RECT* update, uint32_t flags,
                  const DragTransform* drag);

// The top-level objects of which a walk with these flags draws anything (the
// object or one of its children passes ShouldDrawObject), in the order of
// their layers, and where the walk passes objects it draws nothing of.
struct DrawList {
    struct Entry {
        ObjectRecord* object;  // none: the end of the layer's objects
        LayerRecord* layer;
        bool passesOthers;  // objects drawn nothing of come before it
    };
    std::vector<Entry> entries;
    uint64_t chainSerial = 0;
    bool valid = false;
};
DrawList CollectDrawList(LayerRecord* firstLayer, uint32_t flags);
// DrawDesign for a drag preview walking only the listed objects: the same
// pixels, as long as the selection is as it was when the list was made.
// A list made before an object joined or left a chain is not used: the walk
// is DrawDesign's.
void DrawDesignList(HDC dc, LayerRecord* firstLayer, const DrawList& list, const RECT* update,
                    uint32_t flags, const DragTransform* drag);
// One object (its symbol or vertex chain in its kind's pen) and its children.
void DrawObject(HDC dc, ObjectRecord* object, const RECT* update, uint32_t flags,
                const DragTransform* drag);
bool ShouldDrawObject(const ObjectRecord* object, uint32_t flags);
// One span of a vertex chain, straight or a Hermite curve of the design's
// curve samples (halved in quiet mode).
void DrawSegmentEdge(HDC dc, ObjectRecord* object, VertexRecord* a, VertexRecord* b, uint32_t flags,
                     const DragTransform* drag);
// The span between two rows of a surface, along the cross tangents.
void DrawCrossSegment(HDC dc, ObjectRecord* object, VertexRecord* a, VertexRecord* b,
                      uint32_t flags, const DragTransform* drag);
// The drag preview on one vertex copy; nothing without a drag record.
void ApplyDragPreview(VertexRecord* copy, uint32_t flags, const DragTransform* drag);
// Invalidates the plan window's client area without erasing and marks a
// redraw pending.
void InvalidatePlan();

// ---- Line sink ---------------------------------------------------------------
// A model segment (x, elevation, depth) projected into the current view
// (zoom flag: once more multiplied by the plan zoom) and drawn, or written as
// a DXF LINE while an export runs, or drawn on the metafile DC in metafile
// mode. Segments reaching +-30000 are dropped.
void DrawModelLine(HDC dc, float x0, float y0, float z0, float x1, float y1, float z1,
                   uint8_t zoom);
void MetafileDrawModelLine(float x0, float y0, float z0, float x1, float y1, float z1);
// Projected 2D coordinates on the metafile DC, with its scales; only in
// metafile mode.
void MetafileMoveTo(float x, float y);
void MetafileLineTo(float x, float y);
void MetafileDrawLine(float x0, float y0, float x1, float y1);
// A line on the plan window's own DC, the coordinates zoomed when asked.
void PlanDrawLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t zoom);

// ---- Dimension lines and automatic dimensions -------------------------------
// Exact half inches of a chain of feet-and-inch labels round up and down in
// turn; every chain sets this to 1 before and after itself.
extern uint8_t gDimRoundToggle;
// Points are plan (x, depth) pairs. The dimension of P0..P1 along the
// reference line A->B, to its left (side 1) or right (side 0), offset from
// the measured points. tracking: the live style of the tools (no end marks,
// the label inverted), drawn whatever the dimension-lines setting. feet and
// inches receive the label's value, or give it with useGiven. single: only
// the extension line and mark at P0.
void DrawDimensionLine(HDC dc, const float a[2], const float b[2], const float p0[2],
                       const float p1[2], uint8_t side, float offset, uint8_t tracking,
                       int32_t* feet, int32_t* inches, uint8_t useGiven, uint8_t single, float gap);
// The end mark of style bit value `style` at p for a line towards q (device
// coordinates); its lengths zoomed unless unzoomed is set.
void DrawEndMark(HDC dc, float px, float py, float qx, float qy, uint32_t style, uint8_t unzoomed);
// The length label of P0..P1 between the dimension line's ends D0 and D1
// (device coordinates).
void DrawDimensionLabel(HDC dc, const float d0[2], const float d1[2], const float p0[2],
                        const float p1[2], int32_t* feet, int32_t* inches, uint8_t useGiven);
// The live label between D0 and D1, with the line in two pieces around it.
// Leaves the raster operation R2_NOT.
void DrawTrackingLabel(HDC dc, const float d0[2], const float d1[2]);
// The width by height of an opening at P on the span A->B.
void DrawOpeningCallout(HDC dc, const OpeningInfo* info, const float a[2], const float b[2],
                        const float p[2], uint8_t side, float offset);
void DrawWallSegmentDimensions(HDC dc, ObjectRecord* wall, VertexRecord* a, VertexRecord* b,
                               uint8_t side);
void DrawDeckDimensions(HDC dc, ObjectRecord* deck);
void DrawDeckSideDimensions(HDC dc, ObjectRecord* deck, VertexRecord* a, VertexRecord* b,
                            uint8_t side);
// The wall tool's live band of the given thickness from (x0, z0) to
// (x1, z1) with its length; the elevations are not read.
void DrawRubberBandDimension(HDC dc, float x0, float y0, float z0, float x1, float y1, float z1,
                             float thickness);
// The live dimensions of an opening dragged to T along the span A->B of its
// host, to the neighbouring openings or the span's ends.
void DrawTrackingDimension(HDC dc, ObjectRecord* host, VertexRecord* a, VertexRecord* b,
                           uint8_t side, const float t[2], ObjectRecord* dragged);

// ---- Plan symbols (top view) ---------------------------------------------------
void DrawWallSolid(HDC dc, ObjectRecord* solid, ObjectRecord* wall);
void DrawDoorSymbol(HDC dc, ObjectRecord* door, const RECT* update, uint32_t flags,
                    const DragTransform* drag);
// The swing of a hinged door: A the hinge, B the far end, the leaf end, all
// rounded plan (x, depth) points.
void DrawDoorSwing(HDC dc, POINT a, POINT b, POINT leafEnd, float wallAngle, float width,
                   uint16_t swingFlags, COLORREF color);
void DrawWindowSymbol(HDC dc, ObjectRecord* window);
void DrawPlantSymbol(HDC dc, ObjectRecord* plant);
void DrawRoofLines(HDC dc, ObjectRecord* roof);

// ---- Selection feedback ----------------------------------------------------
// Drawn by inversion on the plan window's DC: drawing it twice removes it.
void DrawAllSelections(LayerRecord* firstLayer, const RECT* rect);
void DrawLayerHandles(LayerRecord* layer, const RECT* rect);
void DrawObjectHandles(ObjectRecord* object, const RECT* rect);
void DrawSelectionBox(ObjectRecord* object);
void DrawPointHandle(VertexRecord* vertex, bool flag);
// The 7 by 7 square inverted around a model point.
void InvertHandleSquare(HDC dc, float x, float y, float z);
void DrawOutlineXor(ObjectRecord* object);
// The dotted box of a 3D box {elevation, x, depth minima; maxima} in XOR.
void DrawDragOutline(HDC dc, const float box[6]);

// ---- Dimension objects -------------------------------------------------------
void DrawDimension(HDC dc, ObjectRecord* dimension, uint32_t flags, const DragTransform* drag);
void DrawDimensionEndMark(HDC dc, ObjectRecord* object, float px, float py, float qx, float qy,
                          uint32_t attributes);
void DrawDimensionText(HDC dc, DimensionLink* link, float p1x, float p1y, float p2x, float p2y);
// Metafile mode only: a white rectangle, or its outline.
void MetafileFillRect(float left, float top, float right, float bottom);
void MetafileFrameRect(float left, float top, float right, float bottom);

// ---- Design window and plan view ------------------------------------------
struct DesignSettings;

extern POINT gPressDevicePoint;   // device point of the last press on the plan
extern HDC gPlanMemoryDC;         // the off-screen DC of a quick redraw, or none
extern float gSelectionBox[4];    // plan box of the selection, {top, left, bottom, right}
extern float gSelectionBox3D[6];  // 3D box of the selection
extern float gSelectionSize[3];   // x, elevation and depth extents of the selection, design unit

LRESULT CALLBACK DocumentDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PlanViewDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// One press on the plan; point is the message's packed client point.
void PlanMouseDown(HDC dc, HWND window, UINT msg, LPARAM point);
// One tool action through its three mouse phases, from the logical point (x, y).
void TrackPlanMouse(HDC dc, HWND window, int32_t x, int32_t y);
void TrackPanTool(HWND window);
// The quick redraw of a Pan or zoom step: the grid and the design drawn off
// screen in quiet mode and copied to the window.
void QuickRedrawPlan(HWND window);
// One scroll step of the Pan tool (axis 0 horizontal, 1 vertical), with a
// quick off-screen redraw when redraw is set.
void TrackPlanScrollBar(HWND bar, HWND window, int axis, int16_t offset, uint8_t redraw);
// The tools' auto-scroll hook: does nothing and answers 1.
int AutoScrollPlan(HWND window, int32_t x, int32_t y);
// Returns to the Pointer tool after one-shot tools (every tool with force).
void ResetToPointerTool(uint8_t force);
// The press handler: ruler, selection, double-click properties, context
// menus and the tool action; (x, y) in logical plan units.
void DoPlanClick(HDC dc, HWND window, int32_t x, int32_t y, UINT msg);

// ---- Plan painting and grid ----------------------------------------------------
// Paints the current design on its plan DC; rect in logical units, none for
// the whole client area.
void DrawPlanView(const RECT* rect, uint32_t flags);
void DrawPlanContents(HDC dc, const RECT* rect, uint32_t flags);
// lot: {top, left, bottom, right}; guide: {x, elevation, depth}.
void DrawGridLines(HDC dc, float gx, float gy, float ox, float oy, const float lot[4],
                   uint8_t colour, const float guide[3]);
void DrawGridDots(HDC dc, float gx, float gy, float ox, float oy, const float lot[4],
                  uint8_t colour, const float guide[3]);
void DrawLotBoundary(HDC dc, float gx, float gy, float ox, float oy, const float lot[4],
                     uint8_t colour, const float guide[3]);
// The walk-through camera, inverted: drawn twice it is gone.
void DrawViewpointMarker(HDC dc);

// ---- Readout pane and status help ---------------------------------------------
extern int32_t gCaptionStatusId;

LRESULT CALLBACK ReadoutPaneDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void ToggleRulerButton(HWND pane, int x, int y);
void PaintReadoutPane(HWND pane);
// The pane's client rectangle right of its two buttons.
void GetReadoutRect(HWND pane, RECT* rect);
// Puts the help text of a command, tool or control (its string resource; -1
// "Press F1 for Help", -3 the message text, -4 the hint) into the status bar.
void SetStatusHelp(int32_t id);
// The readouts of the current design's pane; each value that means "none"
// (0, or 32000 for the angle) clears it.
void ShowLengthReadout(float value);
void ShowDiameterReadout(float value);
void ShowAngleReadout(float degrees);
void ShowSizeReadout(float width, float depth, float height);
void ShowViewDistanceReadout(float value);
// width and depth in plan points.
void ShowAreaReadout(float width, float depth);
void ShowWallLengthReadout(ObjectRecord* object);
void ShowReadoutText(const char* text);
void ShowReadoutMessage(const char* text);

// ---- Text objects edited in place ------------------------------------------
// Places the edit window over its text object and paints the text on the DC.
void LayoutTextObject(HDC dc, HWND edit, ObjectRecord* text);
ObjectRecord* FindTextObjectByEdit(HWND edit, uint8_t selectedOnly);
void AutoSizeTextEdit(ObjectRecord* text);
void AutoSizeTextObject(ObjectRecord* text, const RECT* formatting);

// ---- Scrolling, zoom and views ----------------------------------------------
void UpdateScrollBars(HWND horizontal, HWND vertical);
// axis 0 horizontal, 1 vertical; page is not read.
void ScrollPlan(HWND bar, HWND window, int axis, int16_t offset, int32_t page, uint8_t update);
// After a zoom change brings (x, y) (unzoomed plan points) into view.
void ZoomAtPoint(DesignSettings* settings, int32_t x, int32_t y, uint8_t centre);
void ScrollToPoint(HWND plan, DesignSettings* settings, int32_t x, int32_t y, uint8_t centre);
// Switches to the top view; changed tells whether the view changed. Returns
// CMD_PLAN_OF_WORKING_FLOOR.
uint32_t SetTopView(uint8_t* changed);
// The view command of the current view, or 0.
uint32_t GetCurrentViewCommand();
void ResetPlanView();
void ResetViewHeight();

// ---- Virtual ruler --------------------------------------------------------------
extern float gRulerWidth;       // plan points, zoomed where used
extern float gRulerHandleSize;  // plan points, zoomed where used

// True when the logical point lies on the shown ruler; part 1 body, 2 start
// grip, 3 end grip.
bool HitTestRuler(const POINT* point, int* part);
void DragRuler(HDC dc, HWND window, const POINT* point, int part);
void DrawRuler(HDC dc);
bool GetRulerPolygon(POINT polygon[4]);
bool GetRulerStartHandle(RECT* rect);
bool GetRulerEndHandle(RECT* rect);
void DrawRulerLength(HDC dc);
void DrawRulerTicks(HDC dc);
void DrawRulerCenterLine(HDC dc);

// ---- Start-up ------------------------------------------------------------------
// Fills the calls that the model, the design files, the 3D view and the
// palettes make to the plan view (their upcalls.h), and those of the layers
// the plan view stands on: the builders, the 3D view, the plant library and
// the status bar.
void ConnectPlanView();
