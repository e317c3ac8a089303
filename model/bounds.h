// Plan bounds and 3D boxes of objects, layers and designs.
//
// Plan rectangles are {top, left, bottom, right} in the plan view's
// coordinates; 3D boxes are {elevation, x, depth minima; the same maxima}.
// The caller seeds them; the routines only grow them.
#pragma once

#include <bit>
#include <cstdint>

#include "model/records.h"

// Whether two floats are the same bits (a negative zero is not a zero): the
// test by which points at one plan place share what is worked out from it.
inline bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// The object's pen width in device units (zoomed on request, scaled in
// metafile mode).
int16_t GetObjectPenWidth(const ObjectRecord* object, uint8_t zoom);
// The offset by which a wide pen grows a box: -(width / 2) for widths above
// 1; the outputs are left alone otherwise.
void GetPenOffset(int width, int* x, int* y);

void SeedPlanBounds(float rect[4]);
void Seed3DBounds(float box[6]);
bool IsSeedPlanBounds(const float rect[4]);
bool IsSeed3DBounds(const float box[6]);

void GetLayersPlanBounds(LayerRecord* firstLayer, bool selectedOnly, float rect[4], bool pointsOnly,
                         bool pen);
void GetLayerPlanBounds(LayerRecord* layer, bool selectedOnly, float rect[4], bool pointsOnly,
                        bool pen);
void GetObjectPlanBounds(const ObjectRecord* object, bool selectedOnly, float rect[4],
                         bool pointsOnly, bool pen);

// The plan bounds and the 3D box, from their seeds, that RecomputeObjectBounds
// gives an object (not a wall) without children whose spans are all straight
// and whose vertices are the n points of `row` (three f32 each) followed by
// those of `row2` when there is one.
void MeasureStraightRows(const float* row, const float* row2, uint32_t n, float rect[4],
                         float box[6]);

void GetLayersBoxPlanBounds(LayerRecord* firstLayer, bool selectedOnly, float rect[4], bool pen);
void GetLayerBoxPlanBounds(LayerRecord* layer, bool selectedOnly, float rect[4], bool pen);
void GetObjectBoxPlanBounds(const ObjectRecord* object, bool selectedOnly, float rect[4], bool pen);

void GetLayers3DBounds(LayerRecord* firstLayer, bool selectedOnly, float box[6], bool pointsOnly);
void GetLayer3DBounds(LayerRecord* layer, bool selectedOnly, float box[6], bool pointsOnly);
void GetObject3DBounds(const ObjectRecord* object, bool selectedOnly, float box[6],
                       bool pointsOnly);

void GetLayersBox3DBounds(LayerRecord* firstLayer, bool selectedOnly, float box[6]);
void GetLayerBox3DBounds(LayerRecord* layer, bool selectedOnly, float box[6]);
void GetObjectBox3DBounds(const ObjectRecord* object, bool selectedOnly, float box[6]);

// The object level, vertex by vertex. penX and penY are the pen offsets.
void AddVerticesToPlanBounds(const ObjectRecord* object, bool selectedOnly, float rect[4],
                             bool pointsOnly, float penX, float penY);
void AddCurveToPlanBounds(const VertexRecord* from, const VertexRecord* to, float rect[4],
                          float penX, float penY);
void AddPointToPlanBounds(float x, float y, float z, float rect[4]);
void AddVerticesTo3DBounds(const ObjectRecord* object, bool selectedOnly, float box[6],
                           bool pointsOnly);
void AddCurveTo3DBounds(const VertexRecord* from, const VertexRecord* to, float box[6]);
void AddPointTo3DBounds(float x, float y, float z, float box[6]);
