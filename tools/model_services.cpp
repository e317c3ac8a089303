// The tools as the design model needs them before the tools land: the tool
// state exists; point input converts and snaps (the Wall tool's wall search
// comes with the Wall tool); every opening still fits.
#include "tools/tools.h"

#include <cmath>

#include "model/projection.h"
#include "model/settings.h"
#include "model/units.h"
#include "shared/rounding.h"

uint16_t gCurrentTool = TOOL_NONE;
uint16_t gToolModifiers = 0;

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

int CheckWallOpenings(ObjectRecord*) {
    return 0;
}
void CheckFloorWallOpenings(LayerRecord*) {}
void CheckAllWallOpenings(LayerRecord*) {}
