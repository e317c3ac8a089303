// Joining two walls at their ends, and the re-pointing of their doors and
// windows that goes with it.
#include "builders/builders.h"
#include "model/objects.h"
#include "planview/planview.h"
#include "shared/rounding.h"
#include "tools/tools.h"
#include "view3d/view3d.h"

namespace {

bool IsWall(const ObjectRecord* o) {
    return o && o->kind == OBJ_WALL;
}

bool InChain(const ObjectRecord* o, const VertexRecord* v) {
    for (const VertexRecord* w = o->firstVertex; w; w = w->next) {
        if (w == v) return true;
    }
    return false;
}

bool IsFirst(const ObjectRecord* o, const VertexRecord* v) {
    return o->firstVertex == v;
}
bool IsLast(const VertexRecord* v) {
    return v->next == nullptr;
}

// Heights are compared as whole numbers, so walls of 96.2 and 95.9 both count as 96 and may join.
int RoundedHeight(const ObjectRecord* wall) {
    return RoundToI16(WallHeight(wall));
}

// Detaches the vertices that follow v in its chain.
VertexRecord* DetachAfter(ObjectRecord* o, VertexRecord* v) {
    return DetachVerticesAfter(v, o);
}

void AppendChain(ObjectRecord* target, VertexRecord* chain) {
    while (chain) {
        // The next link is read before AppendVertex ties the vertex into the other chain.
        VertexRecord* next = chain->next;
        AppendVertex(chain, target);
        chain = next;
    }
}

// Each vertex of the chain goes right after `after` (or to the head), so the
// chain arrives reversed.
void InsertChainReversed(ObjectRecord* target, VertexRecord* chain, VertexRecord* after) {
    while (chain) {
        VertexRecord* next = chain->next;
        InsertVertexAfter(chain, target, after);
        chain = next;
    }
}

void FinishJoin(ObjectRecord* wall) {
    RebuildWall(wall);
    CheckWallOpenings(wall);
    UpdateObject3D(wall);
    InvalidatePlan();
}

}  // namespace

// Gives each child the new parent and replaces oldVertex in either host role. The children stay in
// the source's list, so MoveWallOpenings has to follow before the source is disposed.
void RehomeWallOpenings(ObjectRecord* source, VertexRecord* oldVertex, VertexRecord* newVertex,
                        ObjectRecord* target) {
    if (!IsWall(source) || !IsWall(target) || !oldVertex || !newVertex) return;
    for (ObjectRecord* c = source->firstChild; c; c = c->next) {
        c->parent = target;
        OpeningInfo* info = GetOpeningInfo(c);
        if (!info) continue;
        if (info->hostA == oldVertex) info->hostA = newVertex;
        if (info->hostB == oldVertex) info->hostB = newVertex;
    }
}

// Needed when a chain is about to be reversed: A and B trade places, and the distances with them.
// An opening 30 from A and 70 from B is afterwards 70 from A and 30 from B.
void SwapOpeningVertices(ObjectRecord* wall) {
    if (!IsWall(wall)) return;
    for (ObjectRecord* c = wall->firstChild; c; c = c->next) {
        OpeningInfo* info = GetOpeningInfo(c);
        if (!info) continue;
        VertexRecord* a = info->hostA;
        info->hostA = info->hostB;
        info->hostB = a;
        const float d = info->centerFromA;
        info->centerFromA = info->centerToB;
        info->centerToB = d;
    }
}

// The joint keeps one vertex, that of the surviving wall; the other wall's end is dropped with its
// object. Wall b survives except where a's last point meets b's first, which can simply be
// appended to a. False means that nothing was changed.
bool JoinWalls(ObjectRecord* a, VertexRecord* endA, ObjectRecord* b, VertexRecord* endB) {
    if (!IsWall(a) || !IsWall(b) || !endA || !endB || a == b) return false;
    if (RoundedHeight(a) != RoundedHeight(b)) return false;
    if (!InChain(a, endA) || !InChain(b, endB)) return false;
    const bool aFirst = IsFirst(a, endA), aLast = IsLast(endA);
    const bool bFirst = IsFirst(b, endB), bLast = IsLast(endB);
    ObjectRecord* kept = b;
    if (aFirst && bFirst) {
        RehomeWallOpenings(a, endA, endB, b);
        // The swap comes before the move, while a's list holds only its own openings; afterwards
        // b's would be turned round too.
        SwapOpeningVertices(a);
        MoveWallOpenings(a, b);
        // With a = A0 A1 A2 and b = B0 B1, joined at A0 and B0, the result is A2 A1 B0 B1.
        InsertChainReversed(b, DetachAfter(a, endA), nullptr);
        DisposeObject(a);
    } else if (aFirst && bLast) {
        RehomeWallOpenings(a, endA, endB, b);
        MoveWallOpenings(a, b);
        AppendChain(b, DetachAfter(a, endA));
        DisposeObject(a);
    } else if (aLast && bFirst) {
        RehomeWallOpenings(b, endB, endA, a);
        MoveWallOpenings(b, a);
        AppendChain(a, DetachAfter(b, endB));
        DisposeObject(b);
        kept = a;
    } else if (aLast && bLast) {
        RehomeWallOpenings(a, endA, endB, b);
        SwapOpeningVertices(a);
        MoveWallOpenings(a, b);
        // The joining end is the last one here, so the vertices before it are cut off and a is
        // left with endA alone. A0 A1 A2 joined to B0 B1 at the last points gives B0 B1 A1 A0.
        VertexRecord* chain = a->firstVertex;
        if (endA->previous) endA->previous->next = nullptr;
        endA->previous = nullptr;
        a->firstVertex = endA;
        a->lastVertex = endA;
        a->vertexCount = 1;
        InsertChainReversed(b, chain == endA ? nullptr : chain, endB);
        DisposeObject(a);
    } else {
        return false;
    }
    FinishJoin(kept);
    return true;
}
