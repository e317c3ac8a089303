// Component builders: the generators of the derived parts of composite
// objects, and the parts lists they keep.
#pragma once

#include <windows.h>

#include "model/records.h"

// Every rebuild takes one object and does nothing for an object of another
// kind. The 3D refresh of the rebuilt object is the caller's job.
void RebuildWall(ObjectRecord* wall);
void RebuildWallsOnFloor(LayerRecord* layer);
void BuildOpeningParts(ObjectRecord* opening);
void RebuildRoof(ObjectRecord* roof);
void RebuildPathway(ObjectRecord* pathway);
void RebuildEdging(ObjectRecord* edging);
void RebuildFence(ObjectRecord* fence);
void RebuildStair(ObjectRecord* stair);
void RebuildAllStairs(LayerRecord* firstLayer);
void RebuildRailing(ObjectRecord* railing);
void RebuildDeck(ObjectRecord* deck);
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
