// The tools as the design model needs them before the tools land: the tool
// state exists; point input converts and snaps (the Wall tool's wall search
// comes with the Wall tool); every opening still fits.
#include "tools/tools.h"

#include <cmath>

#include <cstdlib>

#include "model/objects.h"
#include "model/projection.h"
#include "model/settings.h"
#include "model/units.h"
#include "shared/rounding.h"

uint16_t gCurrentTool = TOOL_NONE;
uint16_t gToolModifiers = 0;
float gPathwayWidth = 36.0f;
uint32_t gPathwayTexture = 1203;
uint32_t gEdgingTexture = 1502;
uint32_t gFenceTexture = 1512;
uint32_t gFillTexture = 1115;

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

// New steps on a deck side: centred on the side, the design's steps width (at
// most the side less 11) and total height, both handrails on. They take the
// deck's layer, so that steps made for a deck on an upper floor know their
// floor.
void AddDeckSideSteps(ObjectRecord* deck, VertexRecord* a, VertexRecord* b) {
    DocumentRecord* doc = gCurrentDocument;
    if (!deck || !a || !b || !doc || !doc->settings) return;
    const DesignSettings* s = doc->settings;
    const float dx = b->position[0] - a->position[0], dz = b->position[2] - a->position[2];
    const float length = std::sqrt(dx * dx + dz * dz);
    float width = UnitsToPoints(GetSettingF32(s, DS_DECK_STEPS_WIDTH), s, 0);
    if (width > length - 11.0f) width = length - 11.0f;
    const float height = UnitsToPoints(GetSettingF32(s, DS_DECK_STEPS_HEIGHT), s, 0);
    const float ux = length > 0.0f ? dx / length : 0.0f, uz = length > 0.0f ? dz / length : 0.0f;
    const float d1 = length / 2 - width / 2, d2 = length / 2 + width / 2;
    auto* info = static_cast<OpeningInfo*>(std::calloc(1, sizeof(OpeningInfo)));
    const float zero[4] = {0, 0, 0, 0};
    LayerRecord* layer = deck->layer ? deck->layer : doc->workingLayer;
    ObjectRecord* steps =
        info ? NewObject(OBJ_DECK_STEPS, 0, 1, GetSettingRGB(s, DS_WINDOW_TRIM_COLOR), RGB16_UNSET,
                         1.0f, 6, 0, zero, nullptr, nullptr, deck, layer, info)
             : nullptr;
    if (!steps) {
        std::free(info);
        return;
    }
    for (float d : {d1, d2}) {
        const float p[3] = {a->position[0] + ux * d, 0.0f, a->position[2] + uz * d};
        VertexRecord* v = NewVertex(1, 1, 0, nullptr, p, nullptr, nullptr, steps);
        if (v) AppendVertex(v, steps);
    }
    steps->rowCount = 1;
    RecomputeObjectBounds(steps);
    info->kind = OBJ_DECK_STEPS;
    info->hostA = a;
    info->hostB = b;
    info->centerFromA = d1 + width / 2;
    info->centerToB = length - info->centerFromA;
    info->width = width;
    info->height = height;
    info->count1 = 1;
    info->count2 = 1;
    ObjectRecord* tail = deck->firstChild;
    while (tail && tail->next) tail = tail->next;
    steps->previous = tail;
    if (tail) {
        tail->next = steps;
    } else {
        deck->firstChild = steps;
    }
}
