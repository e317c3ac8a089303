// The Wall tool and the wall operations others call: corner joins, the merge
// of two walls at their ends, collinear points, the re-pointing and moving of
// a wall's doors and windows, and the copy of one segment into a wall of its
// own.
#pragma once

#include <cstdint>

#include "model/records.h"

// ---- State of one Wall tool gesture (cleared at every press) ----------------
// A wall segment: the wall and the two vertices of the segment.
struct WallSegmentRef {
    ObjectRecord* wall;
    VertexRecord* a;
    VertexRecord* b;
};

extern float gWallThickness;  // plan points: the feedback outline and face offsets
extern HitRecord gWallPressHit;
extern HitRecord gWallReleaseHit;
extern VertexRecord* gWallStartVertex;  // an open end under the press
extern ObjectRecord* gWallStartWall;
extern VertexRecord* gWallEndVertex;  // an open end under the release
extern ObjectRecord* gWallEndWall;
extern WallSegmentRef gWallStartSegment;  // a segment under the press (T-junction start)
extern WallSegmentRef gWallEndSegment;    // a segment under the release (T-junction end)

// Plan distances of the Wall tool.
inline constexpr float WALL_CLICK_DISTANCE = 20.0f;  // a release closer to the anchor is a click
inline constexpr float WALL_SQUARE_PROBE = 100.0f;   // probe for closing a wall square
inline constexpr float WALL_JOIN_REACH = 20.0f;      // the corner join reaches beyond an end
inline constexpr float WALL_JOIN_KEEP = 10.0f;       // and keeps this much of the end segment

// The tracking function of TOOL_WALL: one segment per press, drag and
// release; also continues, joins, closes and T-joins walls.
void TrackWallTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase);

// A wall through the points (three floats each) on the working floor, closed
// or open, made and finished as the Wall tool makes a wall drawn along them
// segment by segment; none without a design, a floor or enough points.
ObjectRecord* MakeWallObject(const float* points, uint32_t count, bool closed);
// Moves the end vertex (the inner vertex gives the direction) so that the end
// meets the near face of the nearest wall of the layer it points at, up to
// 20 beyond the end.
void JoinWallCorner(ObjectRecord* wall, VertexRecord* inner, VertexRecord* end, LayerRecord* layer);
// The corner join of both ends of a wall, then its rebuild.
void RejoinWallCorners(ObjectRecord* wall, LayerRecord* layer);
// RejoinWallCorners of every wall of the floor against the layer, last first.
void RejoinFloorWalls(LayerRecord* floor, LayerRecord* layer);
// Removes the points whose two directions agree to the whole degree.
void MergeCollinearWallPoints(ObjectRecord* wall);
// Host vertex A equal to the old vertex becomes newA, B equal to it newB.
void RepointOpenings(ObjectRecord* wall, VertexRecord* oldVertex, VertexRecord* newA,
                     VertexRecord* newB);
// Appends the source wall's children to the target's, which becomes their parent.
void MoveWallOpenings(ObjectRecord* source, ObjectRecord* target);
// A new wall on the working floor holding copies of the segment's two vertices.
ObjectRecord* SplitWallSegment(ObjectRecord* wall, VertexRecord* a, VertexRecord* b);

// JoinWalls, RehomeWallOpenings and SwapOpeningVertices are the Pointer
// tool's (tools.h).

// True when the vertex is the first or the last of an open wall's chain.
bool IsOpenWallEnd(const ObjectRecord* wall, const VertexRecord* vertex);
// A wall's height rounded as the joins compare it.
int32_t RoundedWallHeight(const ObjectRecord* wall);
