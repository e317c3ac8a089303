// The drawing pipeline as the design model needs it before it lands:
// invalidation, pen widths and dimension styles are real; the selection
// feedback and the design draw nothing yet.
#include "planview/planview.h"

#include <cmath>

#include "model/objects.h"
#include "model/projection.h"
#include "model/operations.h"
#include "model/settings.h"
#include "model/units.h"
#include "model/document.h"
#include "shell/shell.h"
#include "shell/status_bar.h"
#include "shell/tool_windows.h"
#include "tools/tools.h"

HWND gPlanWindow = nullptr;
uint8_t gPlanRedrawPending = 0;
uint8_t gMetafileMode = 0;
uint8_t gMetafileExtentsPass = 0;
HDC gMetafileDC = nullptr;
float gMetafileScaleX = 1.0f;
float gMetafileScaleY = 1.0f;

void InvalidatePlan() {
    if (!gPlanWindow) return;
    InvalidateRect(gPlanWindow, nullptr, FALSE);
    gPlanRedrawPending = 1;
}

int16_t GetObjectPenWidth(const ObjectRecord* object, uint8_t zoom) {
    if (!object) return 1;
    float size = object->size;
    if (size > 0.0f) {
        float w = size;
        if (zoom) w = ZoomFloat(w);
        if (gMetafileMode) w *= gMetafileScaleX;
        int16_t r = RoundToI16(w);
        return r < 1 ? 1 : r;
    }
    if (size >= -0.1f) return 0;
    return 1;  // below -0.1, and not a number
}

void GetPenOffset(int width, int* x, int* y) {
    if (width <= 1) return;
    if (x) *x = -(width / 2);
    if (y) *y = -(width / 2);
}

// Objects are not drawn yet; lines are.
void DrawObject(HDC, ObjectRecord*, const RECT*, uint32_t, const DragTransform*) {}
void DrawObjectHandles(ObjectRecord*, const RECT*) {}

void DrawModelLine(HDC dc, float x0, float y0, float z0, float x1, float y1, float z1,
                   uint8_t zoom) {
    if (!dc) return;
    if (zoom) {
        x0 = ZoomFloat(x0), y0 = ZoomFloat(y0), z0 = ZoomFloat(z0);
        x1 = ZoomFloat(x1), y1 = ZoomFloat(y1), z1 = ZoomFloat(z1);
    }
    ProjectSegment(&x0, &y0, &z0, &x1, &y1, &z1, gScaledView);
    MoveToEx(dc, RoundToI16(x0), RoundToI16(y0), nullptr);
    LineTo(dc, RoundToI16(x1), RoundToI16(y1));
}

void PlanDrawLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t zoom) {
    if (!gPlanWindow) return;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    int32_t a = x0, b = y0, c = x1, d = y1;
    if (zoom) a = ZoomInt(a), b = ZoomInt(b), c = ZoomInt(c), d = ZoomInt(d);
    MoveToEx(dc, a, b, nullptr);
    LineTo(dc, c, d);
    ReleaseDC(gPlanWindow, dc);
}

void DrawSelectionBox(ObjectRecord*) {}
void DrawPointHandle(VertexRecord*, bool) {}
void DrawOutlineXor(ObjectRecord*) {}
void DrawDragOutline(HDC, const float*) {}

uint8_t gDimRoundToggle = 0;
void DrawDimensionLine(HDC, float, float, float, float, float, float, float, float, uint8_t, float,
                       uint8_t, int32_t*, int32_t*, uint8_t, uint8_t, float) {}

void SetDimensionStyle(ObjectRecord* dimension, uint32_t command) {
    DimensionLink* link = GetDimensionLink(dimension);
    if (!link) return;
    link->attributes &= ~0x7Fu;
    if (command >= OP_DIM_STYLE_FIRST && command <= OP_DIM_STYLE_LAST) {
        link->attributes |= 1u << (command - OP_DIM_STYLE_FIRST);
    }
}

// Until the drawing pipeline lands the design itself is not drawn; the
// virtual ruler, drawn last over it, is.
void DrawDesign(HDC dc, LayerRecord*, const RECT*, uint32_t, const DragTransform* drag) {
    if (dc && !drag) DrawRuler(dc);
}

void DrawAllSelections(LayerRecord*, const RECT*) {}
