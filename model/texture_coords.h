// Texture coordinates of objects: planar coordinates over the first row's
// extent in its flattest plane, and row coordinates (distance along a row and
// the row's length) for textures that run along a path.
#pragma once

#include <cstdint>

#include "model/records.h"

// Texture planes (ObjectRecord::texturePlane).
inline constexpr uint16_t TEXTURE_PLANE_FRONT = 1;  // x and elevation
inline constexpr uint16_t TEXTURE_PLANE_PLAN = 2;   // x and depth
inline constexpr uint16_t TEXTURE_PLANE_SIDE = 3;   // depth and elevation

// The model axes (0 x, 1 elevation, 2 depth) of a texture plane.
void GetTexturePlaneAxes(uint16_t plane, int* first, int* second);

// The planar frame of an object's first row: the plane, its two axes, the
// frame {top, left, bottom, right} over the row's extent and its two widths
// (1 where the row has no extent along an axis).
struct PlanarFrame {
    uint16_t plane;
    int a;
    int b;
    float frame[4];
    float wA;
    float wB;
};
// The frame that ComputePlanarTextureCoords finds for an object of the kind
// whose first row is these n points (three floats each, in chain order).
PlanarFrame GetPlanarFrameOfPoints(int kind, const float* points, uint32_t n);
// The object's texture frame and plane from it.
void SetPlanarFrame(ObjectRecord* object, const PlanarFrame& frame);
// A position's planar coordinates in the frame, each kept within 0 to 1.
inline void GetPlanarCoords(const PlanarFrame& f, const float position[3], float* u, float* v) {
    const float pu = (position[f.a] - f.frame[1]) / f.wA;
    const float pv = (position[f.b] - f.frame[0]) / f.wB;
    *u = pu < 0.0f ? 0.0f : (pu > 1.0f ? 1.0f : pu);
    *v = pv < 0.0f ? 0.0f : (pv > 1.0f ? 1.0f : pv);
}

void ComputePlanarTextureCoords(ObjectRecord* object);
void ComputeRowTextureU(ObjectRecord* object);
// Both of the above for an object whose chain is exactly its rowCount rows of
// n vertices each (as a constructor leaves it), without counting the chain.
void ComputeTextureCoordsOfRows(ObjectRecord* object, uint32_t n);
// 3D length of the first row, or of the third row when the flag is set and the
// object has exactly three rows; 0 for fewer than two rows or two vertices per row.
float GetRowLength(const ObjectRecord* object, bool thirdRow);
// 3D distance along that row from its first vertex to its vertex k.
float GetDistanceAlongRow(const ObjectRecord* object, uint32_t k, bool thirdRow);
