// Plan bounds and 3D boxes, grown point by point from their seeds.
#include "model/bounds.h"

#include "model/curves.h"
#include "model/objects.h"
#include "model/projection.h"
#include "model/selection.h"
#include "model/program.h"
#include "model/settings.h"
#include "model/units.h"
#include "shared/rounding.h"

namespace {

constexpr float kSeedPlan[4] = {NO_VALUE, NO_VALUE, -NO_VALUE, -NO_VALUE};
constexpr float kSeed3D[6] = {NO_VALUE, NO_VALUE, NO_VALUE, -NO_VALUE, -NO_VALUE, -NO_VALUE};

bool IsStraight(const VertexRecord* p, const VertexRecord* v) {
    for (int i = 0; i < 3; ++i) {
        if (p->outTangent[i] != 0.0f || v->inTangent[i] != 0.0f) return false;
    }
    return true;
}

// Vertex kinds 2 and 4 mark spans that the plan family does not sample.
bool IsUnsampledKind(const VertexRecord* v) {
    return v->kind == 2 || v->kind == 4;
}

bool SampleInPlan(const VertexRecord* p, const VertexRecord* v) {
    return !IsStraight(p, v) && !IsUnsampledKind(p) && !IsUnsampledKind(v);
}

int SampleCount() {
    return gCurrentDocument ? GetCurveSamples(gCurrentDocument->settings) : 10;
}

// The Hermite span from p to v, sampled at t = 0, 1/n, ... while t <= 1.01.
template <typename Add>
void SampleSpan(const VertexRecord* p, const VertexRecord* v, Add add) {
    float c[3][4];
    for (int i = 0; i < 3; ++i) {
        GetCurveCoefficients(p->position[i], p->outTangent[i], v->position[i], v->inTangent[i],
                             &c[i][0], &c[i][1], &c[i][2], &c[i][3]);
    }
    const float step = 1.0f / float(SampleCount());
    for (float t = 0.0f; t <= 1.01f; t += step) {
        const float t2 = t * t, t3 = t2 * t;
        float pt[3];
        for (int i = 0; i < 3; ++i)
            pt[i] = GetCurveValue(c[i][0], c[i][1], c[i][2], c[i][3], t, t2, t3);
        add(pt[0], pt[1], pt[2]);
    }
}

void AddPenPoint(float x, float y, float z, float rect[4], float hx, float hy) {
    AddPointToPlanBounds(x + hx, y + hy, z, rect);
    if (hx != 0.0f || hy != 0.0f) AddPointToPlanBounds(x - hx, y - hy, z, rect);
}

bool WallOutsideSelection(const ObjectRecord* wall, bool selectedOnly) {
    return selectedOnly && !IsObjectSelected(wall);
}

void PenOffsets(int width, float* hx, float* hy) {
    int ox = 0, oy = 0;
    if (width >= 2) GetPenOffset(width, &ox, &oy);
    *hx = float(ox);
    *hy = float(oy);
}

void AddBoxCorners(const float box[6], float grow, float rect[4]) {
    const float y[2] = {box[0] - grow, box[3] + grow};
    const float x[2] = {box[1] - grow, box[4] + grow};
    const float z[2] = {box[2], box[5]};
    for (float yy : y) {
        for (float xx : x) {
            for (float zz : z) AddPointToPlanBounds(xx, yy, zz, rect);
        }
    }
}

}  // namespace

void SeedPlanBounds(float rect[4]) {
    if (!rect) return;
    for (int i = 0; i < 4; ++i) rect[i] = kSeedPlan[i];
}

void Seed3DBounds(float box[6]) {
    if (!box) return;
    for (int i = 0; i < 6; ++i) box[i] = kSeed3D[i];
}

bool IsSeedPlanBounds(const float rect[4]) {
    if (!rect) return false;
    for (int i = 0; i < 4; ++i) {
        if (rect[i] != kSeedPlan[i]) return false;
    }
    return true;
}

bool IsSeed3DBounds(const float box[6]) {
    if (!box) return false;
    for (int i = 0; i < 6; ++i) {
        if (box[i] != kSeed3D[i]) return false;
    }
    return true;
}

// ---- Points ----------------------------------------------------------------

void AddPointTo3DBounds(float x, float y, float z, float box[6]) {
    if (!box) return;
    if (IsSeed3DBounds(box)) {
        box[0] = box[3] = y;
        box[1] = box[4] = x;
        box[2] = box[5] = z;
        return;
    }
    const float v[3] = {y, x, z};
    for (int i = 0; i < 3; ++i) {
        if (v[i] < box[i]) {
            box[i] = v[i];
        } else if (v[i] > box[i + 3]) {
            box[i + 3] = v[i];
        }
    }
}

void AddPointToPlanBounds(float x, float y, float z, float rect[4]) {
    if (!rect) return;
    TransformToView(&x, &y, &z, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                    gViewOriginX, gViewOriginY, gViewOriginZ, 1);
    if (gScaledView) ApplyPerspective(&x, &y, &z, gEyeDistance, 0.0f, 0.0f, 0.0f);
    if (IsSeedPlanBounds(rect)) {
        rect[0] = rect[2] = y;
        rect[1] = rect[3] = x;
        return;
    }
    if (y < rect[0]) {
        rect[0] = y;
    } else if (y > rect[2]) {
        rect[2] = y;
    }
    if (x < rect[1]) {
        rect[1] = x;
    } else if (x > rect[3]) {
        rect[3] = x;
    }
}

// ---- Object level, from vertices -------------------------------------------

void AddCurveToPlanBounds(const VertexRecord* from, const VertexRecord* to, float rect[4],
                          float penX, float penY) {
    if (!from || !to || !rect) return;
    SampleSpan(from, to,
               [&](float x, float y, float z) { AddPenPoint(x, y, z, rect, penX, penY); });
}

void AddCurveTo3DBounds(const VertexRecord* from, const VertexRecord* to, float box[6]) {
    if (!from || !to || !box) return;
    SampleSpan(from, to, [&](float x, float y, float z) { AddPointTo3DBounds(x, y, z, box); });
}

void AddVerticesToPlanBounds(const ObjectRecord* object, bool selectedOnly, float rect[4],
                             bool pointsOnly, float penX, float penY) {
    if (!object || !rect) return;
    for (const VertexRecord* v = object->firstVertex; v; v = v->next) {
        if (selectedOnly && !v->selected) continue;
        const VertexRecord* p = v->previous;
        if (p && !pointsOnly && SampleInPlan(p, v)) {
            AddCurveToPlanBounds(p, v, rect, penX, penY);
        } else {
            AddPenPoint(v->position[0], v->position[1], v->position[2], rect, penX, penY);
        }
    }
    const VertexRecord* first = object->firstVertex;
    const VertexRecord* last = GetLastVertex(object);
    if (object->closed && !pointsOnly && first && last != first &&
        (!selectedOnly || first->selected) && SampleInPlan(last, first)) {
        AddCurveToPlanBounds(last, first, rect, penX, penY);
    }
}

void AddVerticesTo3DBounds(const ObjectRecord* object, bool selectedOnly, float box[6],
                           bool pointsOnly) {
    if (!object || !box) return;
    for (const VertexRecord* v = object->firstVertex; v; v = v->next) {
        if (selectedOnly && !v->selected) continue;
        const VertexRecord* p = v->previous;
        if (p && !pointsOnly && !IsStraight(p, v)) {
            AddCurveTo3DBounds(p, v, box);
        } else {
            AddPointTo3DBounds(v->position[0], v->position[1], v->position[2], box);
        }
    }
    const VertexRecord* first = object->firstVertex;
    const VertexRecord* last = GetLastVertex(object);
    if (object->closed && !pointsOnly && first && last != first &&
        (!selectedOnly || first->selected) && !IsStraight(last, first)) {
        AddCurveTo3DBounds(last, first, box);
    }
}

void GetObjectPlanBounds(const ObjectRecord* object, bool selectedOnly, float rect[4],
                         bool pointsOnly, bool pen) {
    if (!object || !rect) return;
    if (object->kind == OBJ_WALL) {
        // A wall is measured by its solid, as a whole once the wall counts.
        if (WallOutsideSelection(object, selectedOnly)) return;
        GetObjectPlanBounds(GetFirstPart(object), false, rect, pointsOnly, pen);
        return;
    }
    float hx = 0.0f, hy = 0.0f;
    if (pen) PenOffsets(GetObjectPenWidth(object, 0), &hx, &hy);
    AddVerticesToPlanBounds(object, selectedOnly, rect, pointsOnly, hx, hy);
    for (const ObjectRecord* c = object->firstChild; c; c = c->next) {
        GetObjectPlanBounds(c, selectedOnly, rect, pointsOnly, pen);
    }
}

void GetObject3DBounds(const ObjectRecord* object, bool selectedOnly, float box[6],
                       bool pointsOnly) {
    if (!object || !box) return;
    if (object->kind == OBJ_WALL) {
        if (WallOutsideSelection(object, selectedOnly)) return;
        GetObject3DBounds(GetFirstPart(object), false, box, pointsOnly);
        return;
    }
    AddVerticesTo3DBounds(object, selectedOnly, box, pointsOnly);
    for (const ObjectRecord* c = object->firstChild; c; c = c->next) {
        GetObject3DBounds(c, selectedOnly, box, pointsOnly);
    }
}

// ---- Object level, from the stored boxes ------------------------------------

void GetObjectBoxPlanBounds(const ObjectRecord* object, bool selectedOnly, float rect[4],
                            bool pen) {
    if (!object || !rect) return;
    if (object->kind == OBJ_WALL) {
        if (WallOutsideSelection(object, selectedOnly)) return;
        GetObjectBoxPlanBounds(GetFirstPart(object), false, rect, pen);
        return;
    }
    // A stored box still at its seeds was never measured: it adds nothing.
    bool counts = object->kind != OBJ_GROUP && !IsSeed3DBounds(object->box3D) &&
                  (!selectedOnly || IsObjectSelected(object));
    if (counts) {
        if (object->kind >= OBJ_DIMENSION_FIRST && object->kind < OBJ_DIMENSION_LAST) {
            gDimensionExtents = 1;
        }
        float grow = 0.0f;
        if (pen) {
            int16_t width = GetObjectPenWidth(object, 1);
            if (width >= 2) grow = float(width) / 2.0f;
        }
        AddBoxCorners(object->box3D, grow, rect);
    }
    for (const ObjectRecord* c = object->firstChild; c; c = c->next) {
        GetObjectBoxPlanBounds(c, selectedOnly, rect, pen);
    }
}

void GetObjectBox3DBounds(const ObjectRecord* object, bool selectedOnly, float box[6]) {
    if (!object || !box) return;
    if (object->kind == OBJ_WALL) {
        if (WallOutsideSelection(object, selectedOnly)) return;
        GetObjectBox3DBounds(GetFirstPart(object), false, box);
        return;
    }
    bool counts = object->kind != OBJ_GROUP && !IsSeed3DBounds(object->box3D) &&
                  (!selectedOnly || IsObjectSelected(object));
    if (counts) {
        const float* b = object->box3D;
        AddPointTo3DBounds(b[1], b[0], b[2], box);
        AddPointTo3DBounds(b[4], b[3], b[5], box);
    }
    for (const ObjectRecord* c = object->firstChild; c; c = c->next) {
        GetObjectBox3DBounds(c, selectedOnly, box);
    }
}

// ---- Layer and design level ------------------------------------------------

void GetLayerPlanBounds(LayerRecord* layer, bool selectedOnly, float rect[4], bool pointsOnly,
                        bool pen) {
    if (!layer || !layer->visible) return;
    for (ObjectRecord* o = layer->firstObject; o; o = o->next) {
        GetObjectPlanBounds(o, selectedOnly, rect, pointsOnly, pen);
    }
}

void GetLayersPlanBounds(LayerRecord* firstLayer, bool selectedOnly, float rect[4], bool pointsOnly,
                         bool pen) {
    for (LayerRecord* l = firstLayer; l; l = l->next) {
        GetLayerPlanBounds(l, selectedOnly, rect, pointsOnly, pen);
    }
}

void GetLayerBoxPlanBounds(LayerRecord* layer, bool selectedOnly, float rect[4], bool pen) {
    if (!layer || !layer->visible) return;
    for (ObjectRecord* o = layer->firstObject; o; o = o->next) {
        GetObjectBoxPlanBounds(o, selectedOnly, rect, pen);
    }
}

void GetLayersBoxPlanBounds(LayerRecord* firstLayer, bool selectedOnly, float rect[4], bool pen) {
    for (LayerRecord* l = firstLayer; l; l = l->next) {
        GetLayerBoxPlanBounds(l, selectedOnly, rect, pen);
    }
}

void GetLayer3DBounds(LayerRecord* layer, bool selectedOnly, float box[6], bool pointsOnly) {
    if (!layer || !layer->visible) return;
    for (ObjectRecord* o = layer->firstObject; o; o = o->next) {
        GetObject3DBounds(o, selectedOnly, box, pointsOnly);
    }
}

void GetLayers3DBounds(LayerRecord* firstLayer, bool selectedOnly, float box[6], bool pointsOnly) {
    for (LayerRecord* l = firstLayer; l; l = l->next) {
        GetLayer3DBounds(l, selectedOnly, box, pointsOnly);
    }
}

void GetLayerBox3DBounds(LayerRecord* layer, bool selectedOnly, float box[6]) {
    if (!layer || !layer->visible) return;
    for (ObjectRecord* o = layer->firstObject; o; o = o->next) {
        GetObjectBox3DBounds(o, selectedOnly, box);
    }
}

void GetLayersBox3DBounds(LayerRecord* firstLayer, bool selectedOnly, float box[6]) {
    for (LayerRecord* l = firstLayer; l; l = l->next) GetLayerBox3DBounds(l, selectedOnly, box);
}

uint8_t gDimensionExtents = 0;

int16_t GetObjectPenWidth(const ObjectRecord* object, uint8_t zoom) {
    if (!object) return 1;
    float size = object->size;
    if (size > 0.0f) {
        float w = size;
        if (zoom) w = ZoomFloat(w);
        if (gMetafileMode) w *= gMetafileScaleX;
        int16_t r = RoundToI16(w);
        return r < 1 ? 1 : r;
    }
    if (size >= -0.1f) return 0;
    return 1;  // below -0.1, and not a number
}

void GetPenOffset(int width, int* x, int* y) {
    if (width <= 1) return;
    if (x) *x = -(width / 2);
    if (y) *y = -(width / 2);
}
