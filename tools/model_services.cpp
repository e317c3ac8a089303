// The tools that are not built yet, with the least behaviour their callers
// need: the defaults of the drawing tools exist; the tracking functions of
// the tools still to come do nothing.
#include "tools/tools.h"

#include <cmath>
#include <cstdlib>

#include "builders/builders.h"
#include "model/objects.h"
#include "model/projection.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "shared/gnrlmath.h"
#include "shared/rounding.h"
#include "shell/shell.h"

uint32_t gDoorMaterial = 1502;
uint32_t gWindowMaterial = 1502;
float gPathwayWidth = 36.0f;
uint32_t gPathwayTexture = 1203;
uint32_t gFillTexture = 1115;
uint32_t gEdgingTexture = 1502;
uint32_t gFenceTexture = 1512;
uint32_t gFlooringTexture = 1115;  // the exterior ground covering of the first flooring style
float gTopographyHeight = 24.0f;

// ---- Tools still to come ----------------------------------------------------
// Their tracking functions do nothing yet; the framework and the plan view
// release the mouse capture after the gesture.

bool TrackViewpointTool(int32_t, int32_t, float, float, float, uint16_t) {
    return false;
}
void TrackRoofTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackStraightStairTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackCurvedStairTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackStraightRailingTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackCurvedRailingTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackFlooringTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackPathwayTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackFillRegionTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackEdgingTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackFenceTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackTopographyTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackDeckTool(int32_t, int32_t, float, float, float, uint16_t) {}
