// The current tool and the gesture's state, as a program starts.
#include "planview/tool_state.h"

uint16_t gCurrentTool = TOOL_NONE;
HitRecord gMouseDownHit = {};
uint8_t gDraggingObjects = 0;
uint32_t gUndoAvailable = 0;
ObjectRecord* gLastCreatedObject = nullptr;
