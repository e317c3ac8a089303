// The tools as the design model needs them before the tools land: the tool
// state exists; point input writes nothing and every opening still fits.
#include "tools/tools.h"

uint16_t gCurrentTool = TOOL_NONE;
uint16_t gToolModifiers = 0;

void MouseToModelPoint(int32_t, int32_t, float*, float*, float*, uint8_t, HitRecord*, uint8_t) {}
bool SnapValuesToGrid(const DesignSettings*, float*, float*, float*) { return false; }
int CheckWallOpenings(ObjectRecord*) { return 0; }
void CheckFloorWallOpenings(LayerRecord*) {}
void CheckAllWallOpenings(LayerRecord*) {}
