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
