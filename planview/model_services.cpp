// The plan view's own state that none of its parts owns alone, and the
// dimension styles the object operations set. The drawing pipeline, the line
// sink, the selection feedback, the window, its mouse entry and the text
// objects edited in place have files of their own.
#include "planview/planview.h"

#include "model/objects.h"
#include "model/operations.h"

HWND gPlanWindow = nullptr;
uint8_t gPlanRedrawPending = 0;

void SetDimensionStyle(ObjectRecord* dimension, uint32_t command) {
    DimensionLink* link = GetDimensionLink(dimension);
    if (!link) return;
    link->attributes &= ~0x7Fu;
    if (command >= OP_DIM_STYLE_FIRST && command <= OP_DIM_STYLE_LAST) {
        link->attributes |= 1u << (command - OP_DIM_STYLE_FIRST);
    }
}
