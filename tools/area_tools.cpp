// The area and path tools: topography, flooring and ground cover, fill
// regions, pathways, edging and fences. Each takes its outline from the
// point input (the fill region from the oval drag), then gives the object
// its kind, materials and defaults and asks the builders for its parts.
#include "builders/builders.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/settings.h"
#include "model/texture_coords.h"
#include "model/units.h"
#include "tools/point_tools.h"
#include "tools/tools.h"
#include "tools/tools_internal.h"
#include "view3d/view3d.h"

namespace {

// A material index of the settings (a 16-bit value) as a texture id.
uint32_t MaterialIndex(Field<int16_t> field) {
    return uint32_t(uint16_t(Get(CurrentSettings(), field)));
}

// Every vertex gets the texture on both sides and no side colours; its
// elevation moves by the given amount (plan points, positive is lower).
void DressVertices(ObjectRecord* object, uint32_t texture, float elevationShift = 0.0f) {
    for (VertexRecord* v = object->firstVertex; v; v = v->next) {
        v->frontTextureId = texture;
        v->backTextureId = texture;
        v->frontColor = RGB16_UNSET;
        v->backColor = RGB16_UNSET;
        v->position[1] += elevationShift;
    }
}

void SetColors(ObjectRecord* object, RGB16 color) {
    object->color1 = color;
    object->color3 = color;
}

}  // namespace

PolylineOptions GetPolylineOptions(uint16_t tool, uint16_t mode) {
    switch (tool) {
        case TOOL_TOPOGRAPHY: return {1, 1, 0, OBJ_TOPOGRAPHY};
        case TOOL_FLOORING: return {0, 1, 1, OBJ_FLOORING};
        case TOOL_PATHWAY: return {1, 0, 0, OBJ_PATHWAY};
        case TOOL_EDGING: return {1, 0, 0, OBJ_CURVE};
        case TOOL_FENCE: return {0, 0, 1, OBJ_CURVE};
        case TOOL_STAIR: return {0, 0, 0, OBJ_CURVE};
        case TOOL_RAILING: return {uint8_t(mode == 2 ? 1 : 0), 0, 0, OBJ_RAILING};
        case TOOL_DECK: return {0, 1, 0, OBJ_DECK};
        default: return {0, 0, 0, OBJ_CURVE};
    }
}

void FinishTopography(ObjectRecord* object) {
    if (!object) return;
    object->kind = OBJ_TOPOGRAPHY;
    TopographyHeight(object) = gTopographyHeight;
    // The terrain follows every topography outline; there are no parts.
    ResetTerrainGrid();
    Redraw3DView();
}

void FinishFlooring(ObjectRecord* object) {
    if (!object) return;
    object->kind = LayerNameIs(object->layer, LAYER_FIRST_FLOOR) ? OBJ_GROUND_COVER : OBJ_FLOORING;
    SetColors(object, RGB16_BLACK);
    object->textureId = MaterialIndex(DS_FILL_MATERIAL);
    object->texture2Id = 0;
    object->texture2Color = RGB16_UNSET;
    // One point above the ground it covers (the elevation axis points down).
    DressVertices(object, gFlooringTexture, -1.0f);
    ComputePlanarTextureCoords(object);
    ComputeRowTextureU(object);
    CompleteCreatedObject(object);
}

void FinishFillRegion(ObjectRecord* object) {
    if (!object) return;
    object->kind = OBJ_FILL;
    SetColors(object, RGB16_BLACK);
    object->textureId = MaterialIndex(DS_FILL_MATERIAL);
    FillStyle(object) = 0;
    DressVertices(object, gFillTexture, 3.0f);  // three points lower
    CompleteCreatedObject(object);
}

void FinishPathway(ObjectRecord* object) {
    if (!object) return;
    object->kind = OBJ_PATHWAY;
    PathwayWidth(object) = InchesToUnits(gPathwayWidth, CurrentSettings());
    SetColors(object, RGB16_BLACK);
    object->textureId = MaterialIndex(DS_PATHWAY_MATERIAL);
    PathwayEdging(object) = 0;  // no edging until the pathway dialog sets it
    DressVertices(object, gPathwayTexture);
    RebuildPathway(object);
    CompleteCreatedObject(object);
}

void FinishEdging(ObjectRecord* object) {
    if (!object) return;
    object->kind = OBJ_EDGING;
    SetColors(object, Get(CurrentSettings(), DS_FILL_COLOR));
    DressVertices(object, gEdgingTexture);
    RebuildEdging(object);
    CompleteCreatedObject(object);
}

void FinishFence(ObjectRecord* object) {
    if (!object) return;
    object->kind = OBJ_FENCE;
    SetColors(object, Get(CurrentSettings(), DS_FENCE_COLOR));
    FenceStyleCode(object) = Get(CurrentSettings(), DS_FENCE_STYLE);
    DressVertices(object, gFenceTexture);
    RebuildFence(object);
    CompleteCreatedObject(object);
}

// ---- The tracking functions -----------------------------------------------------

namespace {

// The point input of the tool; at the release the finished object.
void TrackAreaTool(uint16_t tool, int32_t px, int32_t py, float x, float y, float z, uint16_t phase,
                   void (*finish)(ObjectRecord*)) {
    ObjectRecord* object = TrackPolylinePoints(px, py, x, y, z, phase, GetPolylineOptions(tool));
    if (phase == TOOL_PHASE_UP && object) finish(object);
}

}  // namespace

void TrackTopographyTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase) {
    TrackAreaTool(TOOL_TOPOGRAPHY, px, py, x, y, z, phase, FinishTopography);
}

void TrackFlooringTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase) {
    TrackAreaTool(TOOL_FLOORING, px, py, x, y, z, phase, FinishFlooring);
}

void TrackPathwayTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase) {
    TrackAreaTool(TOOL_PATHWAY, px, py, x, y, z, phase, FinishPathway);
}

void TrackEdgingTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase) {
    TrackAreaTool(TOOL_EDGING, px, py, x, y, z, phase, FinishEdging);
}

void TrackFenceTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase) {
    TrackAreaTool(TOOL_FENCE, px, py, x, y, z, phase, FinishFence);
}

// The fill region's outline is the oval (a circle, an ellipse with SHIFT)
// dragged as the CAD oval tool drags it, from corner to corner.
void TrackFillRegionTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase) {
    ObjectRecord* oval = TrackCadOvalTool(px, py, x, y, z, phase);
    if (phase == TOOL_PHASE_UP && oval) FinishFillRegion(oval);
}
