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

