// Flattening closed outlines into arrays of FlatPoint: every curved span is
// replaced by straight pieces and every point carries texture coordinates.
// Arrays are one malloc'd block, grown one record at a time, freed with
// FreeFlatPoints.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/records.h"

// How finely a curved span is flattened: as drawing goes now (only its start
// point while gQuietDraw is set, for quick drawing), or always by the
// design's curve samples, for what must be the same whenever it is made.
enum class CurveDetail : uint8_t { AsDrawn, Whole };

// The points of `*count` vertices chained from `first` and of the closing span
// back to the first; `*count` becomes the number of points. None for fewer
// than 3 vertices or when memory runs out.
FlatPoint* FlattenVertexChain(VertexRecord* first, uint32_t* count,
                              CurveDetail detail = CurveDetail::AsDrawn);
// Appends the points of the span A->B (its end point excluded) and reports how
// many it appended. False when memory ran out: the array is then gone.
bool FlattenSpan(FlatPoint** array, const VertexRecord* a, const VertexRecord* b, size_t* size,
                 uint32_t* added, CurveDetail detail = CurveDetail::AsDrawn);
// Grows the array by one record and fills it; `*size` is the array's size in
// bytes. When growing fails the array is freed, `*array` becomes null and
// `*size` 0, and the result is false.
bool AppendFlatPoint(FlatPoint** array, float x, float y, float z, size_t* size, uint16_t flag,
                     float u, float v);
void FreeFlatPoints(FlatPoint* array);
