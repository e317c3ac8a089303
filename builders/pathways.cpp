// Pathways: the walking surface, a closed outline of the path at its width
// just below the centre line, and, with edging, the stones of two temporary
// edgings along its borders.
#include "builders/build_util.h"
#include "builders/builders.h"
#include "model/bounds.h"
#include "model/objects.h"
#include "model/operations.h"
#include "model/outlines.h"
#include "model/texture_coords.h"
#include "model/record_pool.h"

namespace {

inline constexpr uint32_t COPY_FOR_OUTLINE = 5006;

// Builds the stones of one border edging and moves them to the pathway's
// parts; the edging is disposed.
void TakeBorderStones(ObjectRecord* pathway, ObjectRecord* edging) {
    ComputeCurveHandles(edging);
    edging->kind = OBJ_EDGING;
    edging->rowCount = 1;
    RecountVertices(edging);
    // Stones are made for the edging's layer; a pathway on no layer gets
    // them for the working floor, as its surface.
    if (!edging->layer) edging->layer = GetBuildLayer(pathway);
    RebuildEdging(edging);
    ObjectRecord** stones = GetPartsHead(edging);
    ObjectRecord** parts = GetPartsHead(pathway);
    while (stones && *stones) {
        ObjectRecord* stone = *stones;
        *stones = stone->next;
        if (*stones) (*stones)->previous = nullptr;
        stone->previous = nullptr;
        stone->next = nullptr;
        AppendPart(parts, stone);
    }
    DisposeObject(edging);
}

// The two vertices at each end of the surface get zero tangents, so that
// both ends are straight.
void StraightenSurfaceEnds(ObjectRecord* surface) {
    const uint32_t k = surface->vertexCount / 2;
    if (k <= 1) return;
    VertexRecord* ends[4] = {GetVertexAt(surface, k - 1), GetVertexAt(surface, k),
                             GetLastVertex(surface), surface->firstVertex};
    for (VertexRecord* v : ends) {
        if (!v) continue;
        for (int i = 0; i < 3; ++i) {
            v->inTangent[i] = 0.0f;
            v->outTangent[i] = 0.0f;
        }
    }
}

}  // namespace

void RebuildPathway(ObjectRecord* pathway) {
    const PartRecordsScope parts;  // what it makes are parts
    if (!pathway || pathway->kind != OBJ_PATHWAY) return;
    DropObjectParts(pathway);
    if (PathwayEdging(pathway) == PATHWAY_WITH_EDGING) {
        ClearCurveHandles(pathway);
        ObjectRecord* e7 =
            BuildOffsetOutline(pathway, PathwayWidth(pathway) / 2.0f, OUTLINE_INTERIOR);
        ObjectRecord* e8 =
            BuildOffsetOutline(pathway, PathwayWidth(pathway) / 2.0f, OUTLINE_EXTERIOR);
        ComputeCurveHandles(pathway);
        if (e7 && e8) {
            TakeBorderStones(pathway, e7);
            TakeBorderStones(pathway, e8);
        } else {
            // A closed pathway has no borders to edge; its surface is still
            // built below.
            DisposeObject(e7);
            DisposeObject(e8);
        }
    }
    if (ObjectRecord* surface = BuildPathwaySurface(pathway)) {
        AppendPart(GetPartsHead(pathway), surface);
    }
}

ObjectRecord* BuildPathwaySurface(ObjectRecord* pathway) {
    if (!pathway || !pathway->firstVertex) return nullptr;
    ClearCurveHandles(pathway);
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings || !doc->firstLayer) return nullptr;
    // The copy carries the centre line but none of the pathway's children.
    ObjectRecord* children = pathway->firstChild;
    pathway->firstChild = nullptr;
    const float offset[2] = {0.0f, 0.0f};
    ObjectRecord* copy = CopyObject(pathway, nullptr, nullptr, offset, true, COPY_FOR_OUTLINE);
    pathway->firstChild = children;
    if (!copy) return nullptr;
    RecountVertices(copy);
    ObjectRecord* surface = BuildAlignedOutline(copy, PathwayWidth(pathway));
    if (!surface) return nullptr;
    ComputeCurveHandles(pathway);
    ComputeCurveHandles(surface);
    StraightenSurfaceEnds(surface);
    const VertexRecord* dress = pathway->firstVertex;
    surface->color1 = dress->frontColor;
    surface->color3 = dress->frontColor;
    surface->kind = OBJ_PATHWAY_SURFACE;
    ComputePlanarTextureCoords(surface);
    ComputeRowTextureU(surface);
    ComputePlanarTextureCoords(pathway);
    ComputeRowTextureU(pathway);
    for (VertexRecord* v = surface->firstVertex; v; v = v->next) {
        v->frontTextureId = dress->frontTextureId;
        v->backTextureId = dress->backTextureId;
        v->frontColor = dress->frontColor;
        v->backColor = dress->backColor;
        v->position[1] += 2.0f;
    }
    UnlinkObject(surface);
    surface->owner = pathway;
    SeedPlanBounds(surface->planBounds);
    GetObjectPlanBounds(surface, false, surface->planBounds, false, false);
    Seed3DBounds(surface->box3D);
    GetObject3DBounds(surface, false, surface->box3D, false);
    return surface;
}
