/*
 * Makes the generated parts of composite objects, and turns, dresses and frees them. A maker first
 * takes one part from the shared budget. It then either describes the whole part in a StraightPart
 * for MakeStraightPart or, when MadeAtOnce says no, creates a region and turns, measures and
 * dresses it in separate passes. Both routes take the same arguments, so a change to how parts
 * look or turn has to be made in both.
 */
#include "builders/build_util.h"

#include <iterator>
#include <vector>

#include "builders/builders.h"
#include "builders/upcalls.h"
#include "model/bounds.h"
#include "model/constructors.h"
#include "model/objects.h"
#include "model/texture_coords.h"
#include "model/transforms.h"
#include "shared/gnrlmath.h"

// Null when the object has no layer of its own and no document is current.
LayerRecord* GetBuildLayer(const ObjectRecord* object) {
    if (object && object->layer) return object->layer;
    DocumentRecord* doc = gCurrentDocument;
    return doc ? doc->workingLayer : nullptr;
}

ObjectRecord** GetPartsHead(ObjectRecord* object) {
    if (!object || !HasPartsChain(object->kind)) return nullptr;
    // The kindData field itself holds the head pointer for these kinds, so callers can replace the
    // head through the returned address. The kind test keeps other kinds' data from being read as
    // a list.
    return reinterpret_cast<ObjectRecord**>(&object->kindData);
}

void DropObjectParts(ObjectRecord* object) {
    if (!object) return;
    gBuilderUpcalls.FreeObjectFaces(object);
    FreePartsList(GetPartsHead(object));
}

namespace {

// Parts left to make: negative for no limit, zero when spent. A budget of 2 lets two parts through
// and refuses the third.
long gPartBudget = -1;

}  // namespace

void SetBuilderPartBudget(long parts) {
    gPartBudget = parts;
}

bool BuilderPartBudgetSpent() {
    return gPartBudget == 0;
}

namespace {

// Whether the budget lets one more part be made, which it counts.
bool TakePartFromBudget(const float* positions, uint32_t n) {
    // Missing points are refused before anything is counted. A part that later fails to be made
    // has still used its share.
    if (!positions || n == 0 || BuilderPartBudgetSpent()) return false;
    // Only a positive budget counts down, so -1 stays -1 and never reaches the spent value.
    if (gPartBudget > 0) --gPartBudget;
    return true;
}

// Whether MakeStraightPart makes a part of n points a row here.
bool MadeAtOnce(uint32_t n) {
    // A row of fewer than 2 or more than STRAIGHT_PART_MOST points, or having no current settings,
    // sends the part by way of MakePart.
    return n >= 2 && n <= STRAIGHT_PART_MOST && CurrentSettings();
}

// With measure false, the caller must set the bounds and texture coordinates itself, as
// MakeTurnedPart does after turning. The budget is not touched here; the public makers have
// already charged it.
ObjectRecord* MakePart(int16_t kind, const float* positions, const float* positions2, uint32_t n,
                       LayerRecord* layer, bool measure) {
    // Every span of a part is straight.
    ObjectRecord* part = CreateStraightRegion(positions, positions2, n, layer, true, measure);
    if (!part) return nullptr;
    // The region is created on its layer and must leave it before a builder puts it in a parts
    // list.
    UnlinkObject(part);
    part->kind = kind;
    return part;
}

StraightPart PartOf(int16_t kind, const float* positions, const float* positions2, uint32_t n,
                    LayerRecord* layer) {
    StraightPart part;
    part.kind = kind;
    part.positions = positions;
    part.positions2 = positions2;
    part.n = n;
    part.layer = layer;
    return part;
}

}  // namespace

ObjectRecord* MakeRegionPart(int16_t kind, const float* positions, const float* positions2,
                             uint32_t n, LayerRecord* layer) {
    if (!TakePartFromBudget(positions, n)) return nullptr;
    if (MadeAtOnce(n)) return MakeStraightPart(PartOf(kind, positions, positions2, n, layer));
    return MakePart(kind, positions, positions2, n, layer, true);
}

ObjectRecord* MakeDressedRegionPart(int16_t kind, const float* positions, const float* positions2,
                                    uint32_t n, LayerRecord* layer, const PartDress& dress) {
    if (!TakePartFromBudget(positions, n)) return nullptr;
    if (MadeAtOnce(n)) {
        StraightPart part = PartOf(kind, positions, positions2, n, layer);
        part.dressed = true;
        part.color1 = dress.color1;
        part.frontTexture = dress.frontTexture;
        part.backTexture = dress.backTexture;
        part.frontColor = dress.frontColor;
        part.backColor = dress.backColor;
        return MakeStraightPart(part);
    }
    ObjectRecord* part = MakePart(kind, positions, positions2, n, layer, true);
    if (!part) return nullptr;
    part->color1 = dress.color1;
    DressPartVertices(part, dress.frontTexture, dress.backTexture, dress.frontColor,
                      dress.backColor);
    return part;
}

ObjectRecord* AddRegionPart(ObjectRecord** head, int16_t kind, const float* positions,
                            const float* positions2, uint32_t n, LayerRecord* layer) {
    // Tested before the part is made, so a missing list neither uses budget nor leaves a part that
    // nobody holds.
    if (!head) return nullptr;
    ObjectRecord* part = MakeRegionPart(kind, positions, positions2, n, layer);
    if (part) AppendPart(head, part);
    return part;
}

void DressPartVertices(ObjectRecord* part, uint32_t frontTexture, uint32_t backTexture,
                       RGB16 frontColor, RGB16 backColor) {
    if (!part) return;
    for (VertexRecord* v = part->firstVertex; v; v = v->next) {
        v->frontTextureId = frontTexture;
        v->backTextureId = backTexture;
        v->frontColor = frontColor;
        v->backColor = backColor;
    }
}

void DressPartFromVertex(ObjectRecord* part, const VertexRecord* dress) {
    if (!part || !dress) return;
    part->color1 = dress->frontColor;
    DressPartVertices(part, dress->frontTextureId, dress->backTextureId, dress->frontColor,
                      dress->backColor);
}

namespace {

// Only x and z turn; the height v[1] stays as it is.
void TurnPlanVector(float v[3], float angle, float cx, float cz) {
    RotatePointAbout(&v[0], &v[2], cx, cz, angle);
}

void TurnPartPoints(ObjectRecord* part, float angle, float cx, float cz) {
    for (VertexRecord* v = part->firstVertex; v; v = v->next) {
        TurnPlanVector(v->position, angle, cx, cz);
        // Tangents are offsets from their vertex, so they turn about the origin, not the part's
        // centre. A quarter turn keeps (10, 0) at length 10, while turning it about (100, 0) would
        // give x = 100 and z = 90 or -90. A tangent with no plan component has nothing to turn.
        if (v->inTangent[0] != 0.0f || v->inTangent[2] != 0.0f) {
            TurnPlanVector(v->inTangent, angle, 0.0f, 0.0f);
        }
        if (v->outTangent[0] != 0.0f || v->outTangent[2] != 0.0f) {
            TurnPlanVector(v->outTangent, angle, 0.0f, 0.0f);
        }
    }
}

}  // namespace

void TurnPartInPlan(ObjectRecord* part, float angle, float cx, float cz) {
    if (!part) return;
    TurnPartPoints(part, angle, cx, cz);
    // These values derive from the positions, so they are recomputed only after every point has
    // turned.
    RecomputeObjectBounds(part);
    ComputePlanarTextureCoords(part);
    ComputeRowTextureU(part);
    part->changed = 1;
}

namespace {

ObjectRecord* MakeTurnedPart(int16_t kind, const float* positions, const float* positions2,
                             uint32_t n, LayerRecord* layer, float angle, float cx, float cz) {
    // Not measured yet, because bounds taken before the turn would be thrown away.
    ObjectRecord* part = MakePart(kind, positions, positions2, n, layer, false);
    if (!part) return nullptr;
    TurnPartPoints(part, angle, cx, cz);
    // What TurnPartInPlan measures, from the turned points in chain order:
    // the part's rows of n straight spans are known here.
    float small[3 * 16];
    std::vector<float> large;
    float* points = small;
    const uint32_t total = positions2 ? 2 * n : n;
    // The stack buffer holds 16 points: two rows of 8 fit, while two rows of 9 make 18 and go to
    // the vector.
    if (total > std::size(small) / 3) {
        large.resize(size_t(total) * 3);
        points = large.data();
    }
    uint32_t count = 0;
    // Stopping at total keeps a longer chain from overrunning the buffer; a shorter one leaves
    // count at the points really copied.
    for (const VertexRecord* v = part->firstVertex; v && count < total; v = v->next, ++count) {
        for (int i = 0; i < 3; ++i) points[3 * count + i] = v->position[i];
    }
    // Both rows already lie one after the other in points, so no second row is passed.
    MeasureStraightRows(points, nullptr, count, part->planBounds, part->box3D);
    ComputeTextureCoordsOfRows(part, n);
    part->changed = 1;
    return part;
}

}  // namespace

ObjectRecord* MakeTurnedRegionPart(int16_t kind, const float* positions, const float* positions2,
                                   uint32_t n, LayerRecord* layer, float angle, float cx,
                                   float cz) {
    // The budget is taken in the call below, so taking it here too would count the part twice.
    return MakeDressedTurnedRegionPart(kind, positions, positions2, n, layer, angle, cx, cz,
                                       nullptr);
}

ObjectRecord* MakeDressedTurnedRegionPart(int16_t kind, const float* positions,
                                          const float* positions2, uint32_t n, LayerRecord* layer,
                                          float angle, float cx, float cz,
                                          const VertexRecord* dress) {
    if (!TakePartFromBudget(positions, n)) return nullptr;
    if (MadeAtOnce(n)) {
        StraightPart part = PartOf(kind, positions, positions2, n, layer);
        part.turned = true;
        part.angle = angle;
        part.cx = cx;
        part.cz = cz;
        // Must match DressPartFromVertex, which dresses the parts made the other way: colour 1
        // comes from the vertex's front colour.
        if (dress) {
            part.dressed = true;
            part.color1 = dress->frontColor;
            part.frontTexture = dress->frontTextureId;
            part.backTexture = dress->backTextureId;
            part.frontColor = dress->frontColor;
            part.backColor = dress->backColor;
        }
        return MakeStraightPart(part);
    }
    ObjectRecord* part = MakeTurnedPart(kind, positions, positions2, n, layer, angle, cx, cz);
    if (part && dress) DressPartFromVertex(part, dress);
    return part;
}

// Either output may be null when only one coordinate is wanted.
void OffsetInPlan(float x, float z, float angle, float d, float* outX, float* outZ) {
    float dx = 0.0f, dz = 0.0f;
    GetPointFromLengthAndAngle(angle, d, &dx, &dz);
    if (outX) *outX = x + dx;
    if (outZ) *outZ = z + dz;
}

uint32_t gBuilderRandomState = 1;

int NextBuilderRandom() {
    // Unsigned arithmetic wraps modulo 2^32, as the sequence needs. From state 1 the new state is
    // 2745024, whose upper half gives 41. Every caller advances the same state, so an added or
    // dropped call shifts all later values.
    gBuilderRandomState = gBuilderRandomState * 214013u + 2531011u;
    return int((gBuilderRandomState >> 16) & 32767u);
}
