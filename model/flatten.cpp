/*
 * Turns a closed chain of vertices into one heap array of points with texture coordinates, growing
 * it a record at a time. Each vertex starts a span: a straight one adds just its start point, a
 * curved one adds samples along the curve and leaves its end point to the next span. The array and
 * its size in bytes travel together through the calls. The append step frees the array when it
 * fails, so the callers above it pass the failure on without freeing anything.
 */
#include "model/flatten.h"

#include <cstdlib>

#include "model/curves.h"
#include "model/settings.h"
#include "model/texture_coords.h"
#include "model/program.h"

namespace {

bool AppendSample(FlatPoint** array, size_t* size, const ObjectRecord* owner, const float p[3],
                  float wA, float wB, int axisA, int axisB) {
    float u = (p[axisA] - owner->textureFrame[1]) / wA;
    float v = (p[axisB] - owner->textureFrame[0]) / wB;
    return AppendFlatPoint(array, p[0], p[1], p[2], size, 0, u, v);
}

}  // namespace

bool AppendFlatPoint(FlatPoint** array, float x, float y, float z, size_t* size, uint16_t flag,
                     float u, float v) {
    if (!array || !size) return false;
    size_t used = *size / sizeof(FlatPoint);
    void* grown = std::realloc(*array, (used + 1) * sizeof(FlatPoint));
    if (!grown) {
        std::free(*array);
        *array = nullptr;
        *size = 0;
        return false;
    }
    FlatPoint* points = static_cast<FlatPoint*>(grown);
    points[used] = FlatPoint{x, y, z, flag, u, v};
    *array = points;
    *size = (used + 1) * sizeof(FlatPoint);
    return true;
}

void FreeFlatPoints(FlatPoint* array) {
    std::free(array);
}

bool FlattenSpan(FlatPoint** array, const VertexRecord* a, const VertexRecord* b, size_t* size,
                 uint32_t* added, CurveDetail detail) {
    if (added) *added = 0;
    if (!array || !a || !b || !size) return true;
    if (!gCurrentDocument || !gCurrentDocument->settings) return true;
    if (IsStraightSpan(a, b) || (gQuietDraw && detail == CurveDetail::AsDrawn)) {
        if (!AppendFlatPoint(array, a->position[0], a->position[1], a->position[2], size, 0,
                             a->planarU, a->planarV))
            return false;
        if (added) *added = 1;
        return true;
    }
    const ObjectRecord* owner = a->owner;
    if (!owner) return true;
    float wA = owner->textureFrame[3] - owner->textureFrame[1];
    float wB = owner->textureFrame[2] - owner->textureFrame[0];
    // A texture frame of no width or height would make AppendSample divide by zero; 1 keeps the
    // coordinates finite.
    if (wA == 0.0f) wA = 1.0f;
    if (wB == 0.0f) wB = 1.0f;
    int axisA, axisB;
    GetTexturePlaneAxes(owner->texturePlane, &axisA, &axisB);
    float ca[3], cb[3], cc[3], cd[3];
    for (int i = 0; i < 3; ++i) {
        GetCurveCoefficients(a->position[i], a->outTangent[i], b->position[i], b->inTangent[i],
                             &ca[i], &cb[i], &cc[i], &cd[i]);
    }
    float step = 1.0f / float(GetCurveSamples(gCurrentDocument->settings));
    uint32_t count = 0;
    // The slack of 0.01 absorbs the rounding that builds up in t: with 4 samples the step is 0.25
    // and the limit 0.76, so t takes 0, 0.25, 0.5 and 0.75.
    for (float t = 0.0f; t <= 1.01f - step; t += step) {
        float p[3];
        for (int i = 0; i < 3; ++i)
            p[i] = GetCurveValue(ca[i], cb[i], cc[i], cd[i], t, t * t, t * t * t);
        if (!AppendSample(array, size, owner, p, wA, wB, axisA, axisB)) return false;
        ++count;
    }
    if (added) *added = count;
    return true;
}

FlatPoint* FlattenVertexChain(VertexRecord* first, uint32_t* count, CurveDetail detail) {
    if (!first || !count || *count < 3) return nullptr;
    FlatPoint* array = static_cast<FlatPoint*>(std::malloc(sizeof(FlatPoint)));
    if (!array) return nullptr;
    size_t size = 0;
    uint32_t points = 0;
    uint32_t spans = *count - 1;
    VertexRecord* v = first;
    for (uint32_t i = 0; i < spans && v->next; ++i, v = v->next) {
        uint32_t added = 0;
        if (!FlattenSpan(&array, v, v->next, &size, &added, detail)) return nullptr;
        points += added;
    }
    // v now stands on the last vertex reached, even if the chain proved shorter than *count, so
    // this span closes the outline.
    uint32_t added = 0;
    if (!FlattenSpan(&array, v, first, &size, &added, detail)) return nullptr;
    points += added;
    *count = points;
    return array;
}
