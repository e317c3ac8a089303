// The least of the tool framework that the plan view's press handler calls
// before the tools land: a gesture runs through its three phases and changes
// nothing; the undo codes are the tools' own; point conversion of floats
// follows MouseToModelPoint; a wall segment is not split. The tools' own
// work replaces this file.
#include <cmath>

#include "model/projection.h"
#include "model/settings.h"
#include "model/units.h"
#include "palettes/palettes.h"
#include "tools/tools.h"

HitRecord gMouseDownHit = {};
ObjectRecord* gLastCreatedObject = nullptr;

void ToolMouseDown(int32_t, int32_t) {}
void ToolMouseDrag(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void ToolMouseUp(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}

int16_t GetToolUndoCode(int16_t tool) {
    if (tool == TOOL_CAD) tool = static_cast<int16_t>(gCadSubTool);
    switch (tool) {
        case TOOL_POINTER: return 7;
        case TOOL_ROTATE: return 11;
        case TOOL_WALL: return 20;
        case TOOL_ROOF: return 21;
        case TOOL_CAD_RECTANGLE: return 13;
        case TOOL_CAD_OVAL: return 14;
        case TOOL_CAD_LINE: return 18;
        case TOOL_CAD_POLYGON: return 15;
        case TOOL_CAD_ARC: return 17;
        case TOOL_CAD_MULTIGON: return 16;
        case TOOL_CAD_SPLINE: return 19;
        default: return -1;
    }
}

void MouseToModelPointPlain(float x, float y, float* outX, float* outY, float* outZ, uint8_t snap,
                            HitRecord* hit, uint8_t unzoom) {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !outX || !outY || !outZ) return;
    const DesignSettings* s = doc->settings;
    if (s) {
        float vx = x, vy = y, vz = *outZ;
        if (!hit || !hit->object)
            vz = GetPlaneZ(vx, vy, gWorkingPlane[0], gWorkingPlane[1], gWorkingPlane[2],
                           gWorkingPlane[3]);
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
    if (s && snap && GetSettingU8(s, DS_SNAP_TO_GRID) && gCurrentTool != TOOL_TEXT)
        SnapValuesToGrid(s, outX, outY, outZ);
}

ObjectRecord* SplitWallSegment(ObjectRecord*, VertexRecord*, VertexRecord*) {
    return nullptr;
}
