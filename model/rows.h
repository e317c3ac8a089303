// Vertex row operations: swapping coordinate axes, reversing rows and the
// facing of multi-row surfaces.
#pragma once

#include <cstdint>

#include "model/records.h"

// Swap y and z (x and z) of every vertex's position, in- and out-tangent; the
// cross tangents are never swapped.
void SwapPointsYZ(ObjectRecord* object);
void SwapPointsXZ(ObjectRecord* object);
// True when GetInteriorSide gives +1; false for 0; for -1 false, after
// reversing the rows when the flag is set.
bool CheckInteriorSide(ObjectRecord* object, bool reverse);
// Reverses the order of the vertices within every row of the object.
void ReverseVertexRows(ObjectRecord* object);
// Reverses a run of n chained vertices in place and returns the new first
// vertex; none for a missing first vertex or a run of one. A reversed vertex
// takes (-out, -in) as its (in, out) tangents so that its spans keep their
// shape. The old first vertex ends the run with no successor.
VertexRecord* ReverseVertexRow(VertexRecord* first, uint32_t n);
// Sets the facing of the object (a wall: of its solid) and of its children
// from the view at the time of the call.
void SetSurfaceFacing(ObjectRecord* object);
// The facing SetSurfaceFacing gives a closed surface of several rows whose
// chain starts with these three points, in the view at the time of the call.
int16_t FacingOfChainStart(const float* const start[3]);
