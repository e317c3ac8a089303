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

// ---- Drawing pipeline ------------------------------------------------------
void InvalidatePlan();
// The object's pen width in device units.
int16_t GetObjectPenWidth(const ObjectRecord* object, uint8_t zoom);
// The offset by which a wide pen grows a box: -(width / 2) for widths above
// 1; the outputs are left alone otherwise.
void GetPenOffset(int width, int* x, int* y);

// ---- Selection feedback ----------------------------------------------------
void DrawSelectionBox(ObjectRecord* object);
void DrawPointHandle(VertexRecord* vertex, bool flag);
void DrawOutlineXor(ObjectRecord* object);

// ---- Dimensions ------------------------------------------------------------
// Puts the end-mark style bit of command 5086 to 5092 into the attribute word.
void SetDimensionStyle(ObjectRecord* dimension, uint32_t command);
