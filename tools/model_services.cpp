// The tools as the design model needs them before the tools land: the tool
// state exists; point input converts and snaps (the Wall tool's wall search
// comes with the Wall tool).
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

uint16_t gCurrentTool = TOOL_NONE;
uint16_t gToolModifiers = 0;
uint16_t gStairMode = 1;
uint16_t gRailingMode = 1;
uint32_t gDoorMaterial = 1502;
uint32_t gWindowMaterial = 1502;
float gPathwayWidth = 36.0f;
uint32_t gPathwayTexture = 1203;
uint32_t gFillTexture = 1115;
uint32_t gEdgingTexture = 1502;
uint32_t gFenceTexture = 1512;
uint32_t gFlooringTexture = 1115;  // the exterior ground covering of the first flooring style
float gTopographyHeight = 24.0f;

void MouseToModelPoint(int32_t x, int32_t y, float* outX, float* outY, float* outZ, uint8_t snap,
                       HitRecord* hit, uint8_t unzoom) {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !outX || !outY || !outZ) return;
    const DesignSettings* s = doc->settings;
    if (s) {
        float vx = float(x), vy = float(y), vz = *outZ;
        if (!hit || !hit->object) {
            vz = GetPlaneZ(vx, vy, gWorkingPlane[0], gWorkingPlane[1], gWorkingPlane[2],
                           gWorkingPlane[3]);
        } else {
            uint16_t orientation = GetSettingU16(s, DS_VIEW_ORIENTATION);
            if (orientation == 1) vz = GetWorkingPlaneDepth(vx, vy, hit->hitPoint[2]);
            if (orientation == 2) vz = GetWorkingPlaneDepth(vx, vy, hit->hitPoint[1]);
            if (orientation == 3) vz = GetWorkingPlaneDepth(vx, vy, hit->hitPoint[0]);
        }
        if (gScaledView) RemovePerspective(&vx, &vy, &vz, gEyeDistance, 0.0f, 0.0f, 0.0f);
        TransformFromView(&vx, &vy, &vz, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                          gViewOriginX, gViewOriginY, gViewOriginZ);
        *outX = vx;
        *outY = vy;
        *outZ = vz;
    }
    if (unzoom) {
        *outX = UnzoomFloat(*outX);
        *outY = UnzoomFloat(*outY);
        *outZ = UnzoomFloat(*outZ);
    }
    const uint16_t tool = gCurrentTool;
    if (s && snap && GetSettingU8(s, DS_SNAP_TO_GRID) && tool != TOOL_TEXT &&
        tool != TOOL_VIEWPOINT) {
        SnapValuesToGrid(s, outX, outY, outZ);
    }
}

bool SnapValuesToGrid(const DesignSettings* settings, float* x, float* y, float* z) {
    if (!x || !y || !z) return false;
    const float gx = UnitsToPoints(GetSnapSpacingH(settings), settings, 0);
    const float gz = UnitsToPoints(GetSnapSpacingV(settings), settings, 0);
    if (gx == 0.0f || gz == 0.0f || !std::isfinite(gx) || !std::isfinite(gz)) return false;
    *x = std::floor(float(TruncToI16(*x)) / gx) * gx;
    *z = std::floor(float(TruncToI16(*z)) / gz) * gz;
    return true;
}

uint8_t gUndoAvailable = 0;

void DoUndo() {}

void ClearUndo() {
    gUndoAvailable = 0;
    if (gCurrentDocument) {
        gCurrentDocument->undoCode = UNDO_NONE;
        gCurrentDocument->undone = 0;
    }
}
