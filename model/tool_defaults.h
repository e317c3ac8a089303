// The defaults the drawing tools give new objects, beside those the settings
// block keeps: set by the tool style pop-ups and the tools' settings dialogs,
// taken by the tools and by the objects of a template. Texture ids name
// catalogue entries (0: none).
#pragma once

#include <cstdint>

extern uint32_t gDoorMaterial;
extern uint32_t gWindowMaterial;
// Inches, so that it means the same width in a design of any unit.
extern float gPathwayWidth;
extern uint32_t gPathwayTexture;
extern uint32_t gFillTexture;
extern uint32_t gEdgingTexture;
extern uint32_t gFenceTexture;
extern uint32_t gFlooringTexture;
extern float gTopographyHeight;  // the elevation of new topography objects
