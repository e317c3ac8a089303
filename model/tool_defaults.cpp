// The defaults the drawing tools give new objects, as a program starts.
#include "model/tool_defaults.h"

uint32_t gDoorMaterial = 1502;
uint32_t gWindowMaterial = 1502;
float gPathwayWidth = 36.0f;
uint32_t gPathwayTexture = 1203;
uint32_t gFillTexture = 1115;
uint32_t gEdgingTexture = 1502;
uint32_t gFenceTexture = 1512;
uint32_t gFlooringTexture = 1115;  // the exterior ground covering of the first flooring style
float gTopographyHeight = 24.0f;
