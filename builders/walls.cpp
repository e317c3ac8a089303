// The wall solid: the wall's line thickened by the wall alignment and raised
// by the wall's height.
#include <cstring>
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

// Whether each of the three values is a zero of positive sign.
bool IsPositiveZero(const float v[3]) {
    uint32_t bits[3];
    std::memcpy(bits, v, sizeof bits);
    return (bits[0] | bits[1] | bits[2]) == 0;
}

// What CreateCurveRegion makes of a closed outline's two rows whose tangents
// are all positive zeros, the same to the bit: the part the builders make of
// straight rows at once (up to eight points a row; it comes unlinked, and the
// caller unlinks the solid either way), or else the straight region.
ObjectRecord* MakeStraightSolid(const float* bottom, const float* top, uint32_t n,
                                LayerRecord* layer) {
    if (n >= 2 && n <= STRAIGHT_PART_MOST) {
        StraightPart part;
        part.positions = bottom;
        part.positions2 = top;
        part.n = n;
        part.layer = layer;
        if (ObjectRecord* solid = MakeStraightPart(part)) return solid;
    }
    return CreateStraightRegion(bottom, top, n, layer, true, true);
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
    size_t count = 0;
    for (const VertexRecord* v = outline->firstVertex; v; v = v->next) ++count;
    std::vector<float> bottom, top, in, out;
    for (std::vector<float>* row : {&bottom, &top, &in, &out}) row->reserve(3 * count);
    bool straight = true;
    for (VertexRecord* v = outline->firstVertex; v; v = v->next) {
        bottom.insert(bottom.end(), {v->position[0], v->position[1], v->position[2]});
        top.insert(top.end(), {v->position[0], v->position[1] - h, v->position[2]});
        in.insert(in.end(), {v->inTangent[0], v->inTangent[1], v->inTangent[2]});
        out.insert(out.end(), {v->outTangent[0], v->outTangent[1], v->outTangent[2]});
        straight = straight && IsPositiveZero(v->inTangent) && IsPositiveZero(v->outTangent);
    }
    const uint32_t n = uint32_t(bottom.size() / 3);
    const bool closed = outline->closed != 0;
    ObjectRecord* solid = nullptr;
    if (n > 0 && closed) {
        solid = straight ? MakeStraightSolid(bottom.data(), top.data(), n, layer)
                         : CreateCurveRegion(bottom.data(), top.data(), in.data(), out.data(),
                                             in.data(), out.data(), n, layer, true);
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
