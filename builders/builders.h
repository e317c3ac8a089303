// Component builders: the generators of the derived parts of composite
// objects. The parts lists they fill are the model's (model/parts_list.h).
#pragma once

#include <windows.h>

#include "builders/run_state.h"
#include "model/parts_list.h"
#include "model/records.h"

// ---- The rebuild protocol ---------------------------------------------------
// Every one-object entry takes one object and does nothing for an object of
// another kind (or one that fails its test: old parts and faces stay). It
// frees the object's scene faces, disposes of its old parts and builds new
// ones. The 3D refresh of the rebuilt object is the caller's job.
//
// The one-floor walks hand every object of a shown layer, in list order, to
// the one-object entry; group members and openings are not visited. The
// all-floors walks do it for every layer from the given one; only with
// allFloors set (the estimator hand-off) do they visit hidden layers too.

// Walls (kind 12): the solid.
void RebuildWall(ObjectRecord* wall);
void RebuildWallsOnFloor(LayerRecord* layer);
void RebuildAllWalls(LayerRecord* firstLayer, bool allFloors = false);
// A new solid for the wall, kept out of every list, or none.
ObjectRecord* BuildWallSolid(ObjectRecord* wall);

// Roofs (kind 14): planes, ends, trim and ceilings.
void RebuildRoof(ObjectRecord* roof);
void RebuildRoofsOnFloor(LayerRecord* layer);
void RebuildAllRoofs(LayerRecord* firstLayer, bool allFloors = false);
void BuildRoofPlanes(ObjectRecord* roof);
// Gives the piece kind 32, closes it, sets its texture coordinates, unlinks it,
// makes the roof its owner and appends it to the roof's parts.
void AttachRoofPlane(ObjectRecord* piece, ObjectRecord* roof);

// Doors and windows (kinds 16, 17): frame, leaf and grille bars, kept in the
// OpeningInfo's first-part list. There are no walks.
void BuildOpeningParts(ObjectRecord* opening);
void BuildDoorParts(ObjectRecord* door);
void BuildWindowParts(ObjectRecord* opening);
void BuildDoorLeaf(ObjectRecord* door, OpeningInfo* info);
// The grille bars inside the glass corners g[0] to g[3] (low and high at the
// first end, high and low at the second).
void BuildWindowGlass(ObjectRecord* opening, OpeningInfo* info, const float g[4][3]);

// Fences (kind 25): boards, rails and gates.
void RebuildFence(ObjectRecord* fence);
void RebuildFencesOnFloor(LayerRecord* layer);
void RebuildAllFences(LayerRecord* firstLayer, bool allFloors = false);
void BuildFenceSegment(ObjectRecord* fence, VertexRecord* start, VertexRecord* end);
void BuildGateSegment(ObjectRecord* fence, VertexRecord* gate, VertexRecord* end);
void BuildFenceBoard(ObjectRecord* fence, float x, float y, float z, float angle, float width,
                     float height);
void BuildFenceRails(ObjectRecord* fence, float x, float y, float z, float angle, float length,
                     float thickness, float height);

// Edging (kind 24): stones every 20 plan points.
void RebuildEdging(ObjectRecord* edging);
void RebuildEdgingsOnFloor(LayerRecord* layer);
void RebuildAllEdgings(LayerRecord* firstLayer, bool allFloors = false);
void InitEdgingState(uint16_t lineStyle, RunState* run, ObjectRecord* edging);
void BuildEdgingSegment(ObjectRecord* edging, VertexRecord* start, VertexRecord* end,
                        RunState* run);
void BuildEdgingPieces(float x0, float y0, float z0, float x1, float y1, float z1, RunState* run,
                       ObjectRecord* edging);
void BuildEdgingPiece(ObjectRecord* edging, float x, float y, float z, float angle);

// Staircases (kind 38): style 800 edged flights along a polyline with a
// landing at every inner vertex; any other style a step every tread width
// along the smooth curve of the path. A staircase climbs the floor height of
// its layer (96 inches on no layer) in whole risers.
void RebuildStair(ObjectRecord* stair);
void RebuildStairsOnFloor(LayerRecord* layer);
void RebuildAllStairs(LayerRecord* firstLayer, bool allFloors = false);
void InitStairRun(RunState* run, ObjectRecord* stair);
void WalkStairSegment(ObjectRecord* stair, VertexRecord* v, VertexRecord* w, RunState* run,
                      float top);
void PlaceStairTreads(float x0, float y0, float z0, float x1, float y1, float z1, RunState* run,
                      ObjectRecord* stair, float top);
void BuildStairStep(ObjectRecord* stair, float x, float y, float z, float angle, float top);
void BuildEdgedStair(ObjectRecord* stair);

// Railings (kind 45): style 802 straight spans with posts at the vertices;
// any other style one smooth curve with posts at its ends.
void RebuildRailing(ObjectRecord* railing);
void RebuildRailingsOnFloor(LayerRecord* layer);
void RebuildAllRailings(LayerRecord* firstLayer, bool allFloors = false);
void InitRailState(RunState* run, ObjectRecord* railing);
void BuildCurvedRailingSegment(ObjectRecord* railing, VertexRecord* v, VertexRecord* w,
                               RunState* run);
void PlaceRailingBalusters(float x0, float y0, float z0, float x1, float y1, float z1,
                           RunState* run, ObjectRecord* railing);
void BuildCurvedRailingSpan(ObjectRecord* railing, float x, float y, float z, float angle);
void BuildStraightRailing(ObjectRecord* railing);

// Decks (kind 51): per side a railing (open where steps meet it) and an edge
// board, and a flight of stairs for every steps object.
void RebuildDeck(ObjectRecord* deck);
void RebuildDecksOnFloor(LayerRecord* layer);
void RebuildAllDecks(LayerRecord* firstLayer, bool allFloors = false);
void BuildDeckRailing(ObjectRecord* deck, VertexRecord* a, VertexRecord* b);
void BuildDeckEdgeBoards(ObjectRecord* deck, VertexRecord* a, VertexRecord* b);
void BuildDeckStairs(ObjectRecord* deck, VertexRecord* a, VertexRecord* b, ObjectRecord* step);

// Pathways (kind 22): the surface and, with edging, the stones of its two
// borders.
void RebuildPathway(ObjectRecord* pathway);
void RebuildPathwaysOnFloor(LayerRecord* layer);
void RebuildAllPathways(LayerRecord* firstLayer, bool allFloors = false);
// A new surface for the pathway, kept out of every list, or none.
ObjectRecord* BuildPathwaySurface(ObjectRecord* pathway);

// The estimator's quantities: balusters, posts and handrail length (plan
// points) built by the staircase, railing and deck builders. The builders
// only add to them; the estimator hand-off clears them and rebuilds.
extern int32_t gBalusterCount;
extern int32_t gPostCount;
extern float gHandrailLength;

// The whole design after a paste or a read: walls, then the re-check of every
// wall's doors and windows, pathways, edgings, fences, roofs, staircases,
// railings and decks, each over all shown floors from the first layer.
void RebuildAllComponents(LayerRecord* firstLayer);

// Reverses the whole vertex chain of an object in place.
void ReverseObjectPoints(ObjectRecord* object);
// Two strokes at the end (x1, y1) of a span coming from (x0, y0).
void DrawArrowHead(HDC dc, ObjectRecord* object, float x1, float y1, float x0, float y0);

// Fills the model's calls to the builders (model/upcalls.h): start-up calls
// it before the first design is made.
void ConnectBuilders();
