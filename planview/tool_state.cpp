// The current tool and the gesture's state, as a program starts.
#include "planview/tool_state.h"

uint16_t gCurrentTool = TOOL_NONE;
POINT gPressPoint = {};
float gAnchorPoint[3] = {};
float gReleasePoint[3] = {};
POINT gReleaseDevicePoint = {};
DragTransform gDragRecord = {};
uint16_t gToolModifiers = 0;
uint16_t gSavedDrawMode = R2_COPYPEN;
HitRecord gMouseDownHit = {};
uint8_t gDraggingObjects = 0;
uint32_t gUndoAvailable = 0;
ObjectRecord* gLastCreatedObject = nullptr;
