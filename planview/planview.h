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

extern HWND gPlanWindow;  // the plan view of the active design
extern uint8_t gPlanRedrawPending;
extern uint8_t gMetafileMode;
extern uint8_t gMetafileExtentsPass;
extern HDC gMetafileDC;
extern float gMetafileScaleX;
extern float gMetafileScaleY;

// ---- Text objects edited in place ------------------------------------------
HWND CreateTextEdit(DWORD style, int x, int y, int width, int height, HWND parent);
void EndEditChild();
void AutoSizeTextEdit(ObjectRecord* text);
// Re-creates a text object's edit window with an alignment (40 right, 42
// centred, else left); returns the window that now holds the text.
HWND CommitTextEdit(HWND edit, int16_t alignment, ObjectRecord* text);

// ---- Drawing pipeline ------------------------------------------------------
void InvalidatePlan();
// Draws the layer chain from the given layer; the tools' previews pass
// DRAW_XOR with a drag record that moves, resizes or turns the selection.
void DrawDesign(HDC dc, LayerRecord* firstLayer, const RECT* update, uint32_t flags,
                const DragTransform* drag);
// The object's pen width in device units.
int16_t GetObjectPenWidth(const ObjectRecord* object, uint8_t zoom);
// The offset by which a wide pen grows a box: -(width / 2) for widths above
// 1; the outputs are left alone otherwise.
void GetPenOffset(int width, int* x, int* y);

// ---- Selection feedback ----------------------------------------------------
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

// ---- Design window, plan view and readout pane ------------------------------
struct DesignSettings;

extern POINT gPressDevicePoint;   // device point of the last press on the plan
extern float gSelectionSize[3];   // x, elevation and depth extents of the selection, design unit
extern float gSelectionBox[4];    // plan box of the selection at the press
extern float gSelectionBox3D[6];  // 3D box of the selection at the press
extern int32_t gCaptionStatusId;

LRESULT CALLBACK DocumentDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PlanViewDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ReadoutPaneDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Puts the help text of a command, tool or control (its string resource; -1
// "Press F1 for Help", -3 the message text, -4 the hint) into the status bar.
void SetStatusHelp(int32_t id);
void ShowLengthReadout(float value);
void ShowSizeReadout(float width, float depth, float height);
void ShowReadoutMessage(const char* text);
void ShowAngleReadout(float degrees);            // 32000 clears
void ShowAreaReadout(float width, float depth);  // both 0 clear
void ShowWallLengthReadout(ObjectRecord* wall);
// The auto-scroll hook of the tools' drag loops: does nothing, answers 1.
int AutoScrollPlan(HWND plan, int32_t x, int32_t y);
// Returns to the Pointer tool after one-shot tools (every tool with force).
void ResetToPointerTool(uint8_t force);

// ---- Scrolling, zoom and views ----------------------------------------------
void UpdateScrollBars(HWND horizontal, HWND vertical);
void ZoomAtPoint(DesignSettings* settings, int32_t x, int32_t y, uint8_t centre);
void ScrollToPoint(HWND plan, DesignSettings* settings, int32_t x, int32_t y, uint8_t centre);
// Switches to the top view; changed tells whether the view changed. Returns 5149.
uint32_t SetTopView(uint8_t* changed);
// The view command of the current view, or 0.
uint32_t GetCurrentViewCommand();
void ResetPlanView();
void ResetViewHeight();
// Draws (or, in XOR, removes) the selection handles of every layer.
void DrawAllSelections(LayerRecord* firstLayer, const RECT* rect);

// ---- Pictures from BMP files ------------------------------------------------
// Forgets the palette of the last picture painted.
void InitDIB();
// Reads the BMP file and paints it at (0, 0) on the DC; nothing when the DC
// is missing or the file is not a readable picture.
void DrawDIB(HWND window, HDC dc, const char* path);
