// The plan view: the design window's plan, its drawing pipeline, selection
// feedback and the text objects edited in place.
#pragma once

#include <windows.h>

#include "model/records.h"

// Drawing flags of DrawDesign and DrawObject.
inline constexpr uint32_t DRAW_ALL = 0x1;
inline constexpr uint32_t DRAW_SELECTED = 0x2;
inline constexpr uint32_t DRAW_XOR = 0x4;
inline constexpr uint32_t DRAW_BLACK = 0x8;
inline constexpr uint32_t DRAW_MOVE = 0x10;
inline constexpr uint32_t DRAW_RESIZE = 0x20;
inline constexpr uint32_t DRAW_ROTATE = 0x80;
inline constexpr uint32_t DRAW_SELECTED_VERTICES = 0x100;
inline constexpr uint32_t DRAW_DOMINANT_AXIS = 0x200;
inline constexpr uint32_t DRAW_NO_BACKGROUND = 0x400;  // the plan is painted over what it shows

extern HWND gPlanWindow;  // the plan view of the active design
extern uint8_t gPlanRedrawPending;
extern uint8_t gMetafileMode;
extern uint8_t gMetafileExtentsPass;
extern HDC gMetafileDC;
extern float gMetafileScaleX;
extern float gMetafileScaleY;

// ---- Drawing pipeline ------------------------------------------------------
void InvalidatePlan();
// Draws the layer chain from the given layer; the tools' previews pass
// DRAW_XOR with a drag record that moves, resizes or turns the selection.
void DrawDesign(HDC dc, LayerRecord* firstLayer, const RECT* update, uint32_t flags,
                const DragTransform* drag);
// One object (its symbol or vertex chain in its kind's pen) and its children.
void DrawObject(HDC dc, ObjectRecord* object, const RECT* update, uint32_t flags,
                const DragTransform* drag);
// A model segment (x, elevation, depth) projected into the current view
// (zoom flag: once more multiplied by the plan zoom) and drawn.
void DrawModelLine(HDC dc, float x0, float y0, float z0, float x1, float y1, float z1,
                   uint8_t zoom);
// A line on the plan window's own DC, the coordinates zoomed when asked.
void PlanDrawLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t zoom);
// The object's pen width in device units.
int16_t GetObjectPenWidth(const ObjectRecord* object, uint8_t zoom);
// The offset by which a wide pen grows a box: -(width / 2) for widths above
// 1; the outputs are left alone otherwise.
void GetPenOffset(int width, int* x, int* y);

// ---- Selection feedback ----------------------------------------------------
void DrawObjectHandles(ObjectRecord* object, const RECT* rect);
void DrawSelectionBox(ObjectRecord* object);
void DrawPointHandle(VertexRecord* vertex, bool flag);
void DrawOutlineXor(ObjectRecord* object);
// The dotted box {elevation, x, depth minima; maxima} in XOR on the DC.
void DrawDragOutline(HDC dc, const float box[6]);

// ---- Dimension lines --------------------------------------------------------
extern uint8_t gDimRoundToggle;
// The dimension of P0 to P1 along the direction A to B, offset to the side;
// the tracking style is the live one of the tools.
void DrawDimensionLine(HDC dc, float ax, float az, float bx, float bz, float p0x, float p0z,
                       float p1x, float p1z, uint8_t side, float offset, uint8_t tracking,
                       int32_t* feet, int32_t* inches, uint8_t useGiven, uint8_t single, float gap);

// ---- Dimensions ------------------------------------------------------------
// Puts the end-mark style bit of command 5086 to 5092 into the attribute word.
void SetDimensionStyle(ObjectRecord* dimension, uint32_t command);

// ---- Design window and plan view ------------------------------------------
struct DesignSettings;

extern POINT gPressDevicePoint;  // device point of the last press on the plan
extern uint32_t gMouseCaptured;  // the plan holds the mouse capture
extern HDC gPlanMemoryDC;        // the off-screen DC of a quick redraw, or none
extern float gSelectionBox[4];    // plan box of the selection, {top, left, bottom, right}
extern float gSelectionBox3D[6];  // 3D box of the selection
extern float gSelectionSize[3];  // x, elevation and depth extents of the selection, design unit

LRESULT CALLBACK DocumentDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PlanViewDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// One press on the plan; point is the message's packed client point.
void PlanMouseDown(HDC dc, HWND window, UINT msg, LPARAM point);
// One tool action through its three mouse phases, from the logical point (x, y).
void TrackPlanMouse(HDC dc, HWND window, int32_t x, int32_t y);
void TrackPanTool(HWND window);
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
HWND CreateTextEdit(DWORD style, int x, int y, int width, int height, HWND parent);
void EndEditChild();
// Places the edit window over its text object and paints the text on the DC.
void LayoutTextObject(HDC dc, HWND edit, ObjectRecord* text);
// A new edit window with the alignment code (40 right, 42 centre, else left)
// holding the old one's text and font; the old window when it has no text,
// none when the new one could not be made.
HWND CommitTextEdit(HWND edit, int16_t alignment, ObjectRecord* text);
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
// Switches to the top view; changed tells whether the view changed. Returns 5149.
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

// ---- Selection feedback of every layer ------------------------------------------
// Draws (or, in XOR, removes) the selection handles of every layer.
void DrawAllSelections(LayerRecord* firstLayer, const RECT* rect);

// ---- Pictures from BMP files ------------------------------------------------
// Forgets the palette of the last picture painted.
void InitDIB();
// Reads the BMP file and paints it at (0, 0) on the DC; nothing when the DC
// is missing or the file is not a readable picture.
void DrawDIB(HWND window, HDC dc, const char* path);
