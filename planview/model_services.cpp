// The plan view's shared state and the dimension styles. The window parts,
// the drawing pipeline, the line sink, the text objects and the selection
// feedback have files of their own.
#include "planview/planview.h"

#include <cmath>

#include "model/objects.h"
#include "model/operations.h"
#include "model/projection.h"
#include "model/settings.h"
#include "model/units.h"
#include "shell/shell.h"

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
