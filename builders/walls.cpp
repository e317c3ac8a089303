// The wall solid: the wall's line thickened by the wall alignment and raised
// by the wall's height.
#include <vector>

#include "builders/build_util.h"
#include "builders/builders.h"
#include "builders/upcalls.h"
#include "model/constructors.h"
#include "model/objects.h"
#include "model/operations.h"
#include "model/outlines.h"
#include "model/units.h"
#include "model/record_pool.h"

namespace {

inline constexpr uint32_t OP_COPY_FOR_SOLID = 5006;  // CopyObject: leave the copied selection

// A copy of the wall's line on the layer: its vertices (with tangents and the
// closed flag) without its doors and windows.
ObjectRecord* CopyWallLine(ObjectRecord* wall, LayerRecord* layer) {
    ObjectRecord* children = wall->firstChild;
    LayerRecord* ownLayer = wall->layer;
    wall->firstChild = nullptr;
    // The copy is attached to the source's layer: lend the wall the layer the
    // solid is made for when it has none.
    wall->layer = layer;
    const float offset[2] = {0.0f, 0.0f};
    ObjectRecord* copy = CopyObject(wall, nullptr, nullptr, offset, true, OP_COPY_FOR_SOLID);
    wall->layer = ownLayer;
    wall->firstChild = children;
    if (copy) RecountVertices(copy);
    return copy;
}

}  // namespace

ObjectRecord* BuildWallSolid(ObjectRecord* wall) {
    DocumentRecord* doc = gCurrentDocument;
    if (!wall || !doc || !doc->settings || !doc->firstLayer) return nullptr;
    // A wall of one point has no line to thicken.
    if (CountVertexChain(wall) < 2) return nullptr;
    LayerRecord* layer = GetBuildLayer(wall);
    if (!layer) return nullptr;
    ObjectRecord* copy = CopyWallLine(wall, layer);
    if (!copy) return nullptr;
    ObjectRecord* outline = BuildAlignedOutline(copy, WallThickness(wall));
    if (!outline) {  // refused before it touched the copy
        DisposeObject(copy);
        return nullptr;
    }

    const float h = UnitsToPoints(WallHeight(wall), doc->settings, 0);
    std::vector<float> bottom, top, in, out;
    for (VertexRecord* v = outline->firstVertex; v; v = v->next) {
        bottom.insert(bottom.end(), {v->position[0], v->position[1], v->position[2]});
        top.insert(top.end(), {v->position[0], v->position[1] - h, v->position[2]});
        in.insert(in.end(), {v->inTangent[0], v->inTangent[1], v->inTangent[2]});
        out.insert(out.end(), {v->outTangent[0], v->outTangent[1], v->outTangent[2]});
    }
    const uint32_t n = uint32_t(bottom.size() / 3);
    const bool closed = outline->closed != 0;
    ObjectRecord* solid = nullptr;
    if (n > 0 && closed) {
        solid = CreateCurveRegion(bottom.data(), top.data(), in.data(), out.data(), in.data(),
                                  out.data(), n, layer, true);
        if (solid) {
            solid->kind = OBJ_WALL_SOLID_CLOSED;
            solid->caps = 0;
        }
    } else if (n > 0) {
        solid = CreateCurveLine(bottom.data(), top.data(), in.data(), out.data(), in.data(),
                                out.data(), n, layer, true);
        if (solid) solid->kind = OBJ_WALL_SOLID_OPEN;
    }
    DisposeObject(outline);
    if (!solid) return nullptr;
    solid->color1 = wall->color1;
    solid->color3 = wall->color3;
    UnlinkObject(solid);
    solid->owner = wall;
    return solid;
}

void RebuildWall(ObjectRecord* wall) {
    const PartRecordsScope parts;  // what it makes are parts
    if (!wall || wall->kind != OBJ_WALL) return;
    gBuilderUpcalls.FreeObjectFaces(wall);
    FreePartsList(GetPartsHead(wall));
    if (ObjectRecord* solid = BuildWallSolid(wall)) AppendPart(GetPartsHead(wall), solid);
}
