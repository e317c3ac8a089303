// Component builders: the generators of the derived parts of composite
// objects, and the parts lists they keep.
#pragma once

#include <windows.h>

#include "builders/run_state.h"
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

// Staircases (kind 38).
void RebuildStair(ObjectRecord* stair);
void RebuildStairsOnFloor(LayerRecord* layer);
void RebuildAllStairs(LayerRecord* firstLayer, bool allFloors = false);

// Railings (kind 45).
void RebuildRailing(ObjectRecord* railing);
void RebuildRailingsOnFloor(LayerRecord* layer);
void RebuildAllRailings(LayerRecord* firstLayer, bool allFloors = false);

// Decks (kind 51).
void RebuildDeck(ObjectRecord* deck);
void RebuildDecksOnFloor(LayerRecord* layer);
void RebuildAllDecks(LayerRecord* firstLayer, bool allFloors = false);

// Pathways (kind 22).
void RebuildPathway(ObjectRecord* pathway);
void RebuildPathwaysOnFloor(LayerRecord* layer);
void RebuildAllPathways(LayerRecord* firstLayer, bool allFloors = false);

// The whole design after a paste or a read: walls, then the re-check of every
// wall's doors and windows, pathways, edgings, fences, roofs, staircases,
// railings and decks, each over all shown floors from the first layer.
void RebuildAllComponents(LayerRecord* firstLayer);

// Reverses the whole vertex chain of an object in place.
void ReverseObjectPoints(ObjectRecord* object);
// Two strokes at the end (x1, y1) of a span coming from (x0, y0).
void DrawArrowHead(HDC dc, ObjectRecord* object, float x1, float y1, float x0, float y0);

// ---- Parts lists -----------------------------------------------------------
// A parts list is a chain of generated parts whose head is held by the owner
// (its kind data, or an OpeningInfo's first part). Parts are linked and
// unlinked only through these routines, which keep the head.

// Appends a part at the tail of the list; the part must be in no other chain.
void AppendPart(ObjectRecord** head, ObjectRecord* part);
// Disposes of every part of the list and clears the head.
void FreePartsList(ObjectRecord** head);
