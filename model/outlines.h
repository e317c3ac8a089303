// Curve handles, interior side and offset outlines of paths and outlines.
#pragma once

#include <cstdint>

#include "model/records.h"

// Side codes of the offset outlines: toward the interior of the source (as
// GetInteriorSide judges it at the first span) and toward its exterior;
// OUTLINE_CENTERED puts the aligned outline half on each side.
inline constexpr uint16_t OUTLINE_INTERIOR = 7;
inline constexpr uint16_t OUTLINE_EXTERIOR = 8;
inline constexpr uint16_t OUTLINE_CENTERED = 9;

// Smooth tangents at every vertex from its neighbours, scaled by the design's
// curve tension, in the two axes of the view orientation.
void ComputeCurveHandles(ObjectRecord* object);
// Zeroes the in- and out-tangents of every vertex: every span straight.
void ClearCurveHandles(ObjectRecord* object);
// ComputeCurveHandles / ClearCurveHandles for the kinds that can be smoothed
// (dashed areas, edging, fills, stairs, railings); any other object is
// deselected instead.
void SmoothObjectCurves(ObjectRecord* object);
void StraightenObjectCurves(ObjectRecord* object);
// +1 when the point 2 plan points left of the first span's midpoint lies
// inside the first row's polygon, else -1; 0 for kinds without an interior.
int16_t GetInteriorSide(const ObjectRecord* object);
// What GetInteriorSide gives an object of the kind whose first row is these
// n points (three f32 each).
int16_t GetInteriorSideOfRow(int kind, const float* points, uint32_t n);
// The point whose place inside or outside the first row tells the side: two
// units across the span from (x0, y0) to (x1, y1) (plan axes) from its
// middle, found from the span's angle and rounded to whole units.
void GetSideTestPoint(float x0, float y0, float x1, float y1, int16_t* x, int16_t* y);
// The same point found from the span's direction without its angle; false,
// with nothing written, where the two forms could round apart (the exact
// point near a half unit, a span too short) and the angle's form must say.
bool GetSideTestPointAtOnce(float x0, float y0, float x1, float y1, int16_t* x, int16_t* y);
// The span A->B moved sideways by the distance: side factor +1 to the left of
// the direction of travel, -1 to the right. Both ends keep A's elevation.
void GetOffsetSegment(const VertexRecord* a, const VertexRecord* b, float* startX, float* startY,
                      float* startZ, float* endX, float* endY, float* endZ, float side,
                      float distance);
// A new object parallel to the source at the distance (plan points) on the
// interior (7) or exterior (8) side, appended to the source's layer.
ObjectRecord* BuildOffsetObject(const ObjectRecord* object, uint16_t side, float distance);
// The same with the side fixed: 7 left, 8 right of the direction of travel.
ObjectRecord* BuildOffsetCopy(const ObjectRecord* object, uint16_t side, float distance);
// BuildOffsetObject of an open source at a distance in the design's unit.
ObjectRecord* BuildOffsetOutline(const ObjectRecord* object, float distance, uint16_t side);
// One closed outline along the path at the width (design unit) by the
// design's outline side; the object passed in becomes the outline or is
// disposed.
ObjectRecord* BuildAlignedOutline(ObjectRecord* object, float width);
