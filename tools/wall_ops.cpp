// The wall operations: corner joins, the merge of two walls at their ends,
// the removal of collinear points, the re-pointing and moving of a wall's
// doors and windows and the copy of one segment into a wall of its own.
#include <cmath>
#include <cstdlib>

#include "builders/builders.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/settings.h"
#include "model/texture_coords.h"
#include "model/units.h"
#include "planview/planview.h"
#include "shared/gnrlmath.h"
#include "shared/rounding.h"
#include "tools/tools.h"
#include "view3d/view3d.h"

namespace {

// Only x and depth count; the elevation in position[1] is left out.
float PlanDistance(const float* p, const float* q) {
    return GetLineLength(p[0], p[2], q[0], q[2]);
}

float PlanDistance(float x0, float z0, float x1, float z1) {
    return GetLineLength(x0, z0, x1, z1);
}

// The wall's direction from p to q in whole degrees, as the merge compares
// them: radians times 180 / pi, plus 0.5, truncated to 16 bits.
int16_t WholeDegrees(const VertexRecord* p, const VertexRecord* q) {
    float length = 0.0f;
    const float a = GetLineLengthAndAngle(p->position[0], p->position[2], q->position[0],
                                          q->position[2], &length);
    return RoundToI16(double(a) * 57.29577951308232);
}

// Directions agree when they round to the same whole degree: 44.6 and 45.4 both give 45 and match,
// while 45.4 and 45.6 give 45 and 46 and do not, although they lie closer together.
bool Collinear(const VertexRecord* p, const VertexRecord* q, const VertexRecord* r) {
    return WholeDegrees(p, q) == WholeDegrees(q, r);
}

// Takes q out of the wall's chain and frees it; the openings that named it
// name p (as A) and r (as B) instead, and an opening that started at q keeps
// its place by measuring from p.
void RemoveMergedPoint(ObjectRecord* wall, VertexRecord* p, VertexRecord* q, VertexRecord* r) {
    const float pq = PlanDistance(p->position, q->position);
    // This runs before RepointOpenings, which replaces the q it looks for. With p and q 100 apart,
    // an opening 30 from q is then 130 from p.
    for (ObjectRecord* child = wall->firstChild; child; child = child->next) {
        OpeningInfo* info = GetOpeningInfo(child);
        if (info && info->hostA == q) info->centerFromA += pq;
    }
    RepointOpenings(wall, q, p, r);
    UnlinkVertex(q, wall);
    FreeVertex(q);
}

// The seam of a closed wall: its last point, then its first point, each
// removed when its two directions agree. A closed wall keeps three points.
int MergeClosedSeam(ObjectRecord* wall) {
    int removed = 0;
    VertexRecord* first = wall->firstVertex;
    VertexRecord* last = GetLastVertex(wall);
    // The count is taken anew before each of the two removals, so a wall of four points can lose
    // only one of them here.
    if (CountVertexChain(wall) > 3 && last && last->previous &&
        Collinear(last->previous, last, first)) {
        VertexRecord* before = last->previous;
        RemoveMergedPoint(wall, before, last, first);
        // The test of the first point needs the point that now precedes it, and the old last one
        // has been freed.
        last = before;
        ++removed;
    }
    first = wall->firstVertex;
    if (CountVertexChain(wall) > 3 && first->next && Collinear(last, first, first->next)) {
        RemoveMergedPoint(wall, last, first, first->next);
        ++removed;
    }
    return removed;
}

// The near face of the nearest wall crossing the line from inner through end
// within reach: the point to move the end to. False when none is crossed.
struct CornerHit {
    float x, z;      // the crossing
    float distance;  // from the inner vertex
    ObjectRecord* wall;
};

void TestCornerSegment(const VertexRecord* inner, const VertexRecord* end, float d0,
                       const VertexRecord* p, const VertexRecord* q, ObjectRecord* wall,
                       CornerHit* best) {
    float x = 0.0f, z = 0.0f;
    GetIntersection(inner->position[0], inner->position[2], end->position[0], end->position[2],
                    p->position[0], p->position[2], q->position[0], q->position[2], &x, &z);
    const float fromInner = PlanDistance(inner->position[0], inner->position[2], x, z);
    const float fromEnd = PlanDistance(end->position[0], end->position[2], x, z);
    const float pq = PlanDistance(p->position, q->position);
    // The crossing may lie past the end by at most WALL_JOIN_REACH. One behind inner is farther
    // than d0 from the end and drops out. Of equally near crossings the first one found stays.
    if (fromInner > d0 + WALL_JOIN_REACH || fromEnd > d0 || fromInner >= best->distance) return;
    // The crossing must lie more than one unit inside both ends of the segment. On a segment of
    // 100, a point 0.5 from p is 99.5 from q and fails the limit of 99; a point 40 from p passes.
    // This also drops the neighbouring segment of the same wall, which meets the line at inner.
    if (PlanDistance(p->position[0], p->position[2], x, z) >= pq - 1.0f) return;
    if (PlanDistance(q->position[0], q->position[2], x, z) >= pq - 1.0f) return;
    *best = {x, z, fromInner, wall};
}

void FindCornerHit(const VertexRecord* inner, const VertexRecord* end, LayerRecord* layer, float d0,
                   CornerHit* best) {
    for (ObjectRecord* o = layer->firstObject; o; o = o->next) {
        if (o->kind != OBJ_WALL) continue;
        for (VertexRecord* p = o->firstVertex; p && p->next; p = p->next) {
            TestCornerSegment(inner, end, d0, p, p->next, o, best);
        }
        VertexRecord* last = GetLastVertex(o);
        // The closing segment of a closed wall has no link in the chain and is tested separately.
        if (o->closed && last && last != o->firstVertex) {
            TestCornerSegment(inner, end, d0, last, o->firstVertex, o, best);
        }
    }
}

}  // namespace

bool IsOpenWallEnd(const ObjectRecord* wall, const VertexRecord* vertex) {
    if (!wall || !vertex || wall->closed) return false;
    return vertex == wall->firstVertex || vertex == GetLastVertex(wall);
}

// Halves go up, so 95.5 gives 96; a null wall gives 0.
int32_t RoundedWallHeight(const ObjectRecord* wall) {
    return wall ? RoundToI32(std::trunc(double(WallHeight(wall)) + 0.5)) : 0;
}

// ---- Openings of a wall -------------------------------------------------------

void RepointOpenings(ObjectRecord* wall, VertexRecord* oldVertex, VertexRecord* newA,
                     VertexRecord* newB) {
    if (!wall) return;
    for (ObjectRecord* child = wall->firstChild; child; child = child->next) {
        OpeningInfo* info = GetOpeningInfo(child);
        if (!info) continue;
        if (info->hostA == oldVertex) info->hostA = newA;
        if (info->hostB == oldVertex) info->hostB = newB;
    }
}

// Hangs the whole child list behind the target's last child, keeping its order. Host vertices are
// not touched, so a caller that drops a vertex re-points the openings first, as JoinWalls does.
void MoveWallOpenings(ObjectRecord* source, ObjectRecord* target) {
    if (!source || !target || source == target || !source->firstChild) return;
    ObjectRecord* tail = target->firstChild;
    while (tail && tail->next) tail = tail->next;
    ObjectRecord* moved = source->firstChild;
    source->firstChild = nullptr;
    moved->previous = tail;
    if (tail) {
        tail->next = moved;
    } else {
        target->firstChild = moved;
    }
    for (ObjectRecord* c = moved; c; c = c->next) c->parent = target;
}

// ---- Corner joins ---------------------------------------------------------------

void JoinWallCorner(ObjectRecord* wall, VertexRecord* inner, VertexRecord* end,
                    LayerRecord* layer) {
    DocumentRecord* doc = gCurrentDocument;
    if (!wall || !inner || !end || !layer || !doc || !doc->settings) return;
    const float d0 = PlanDistance(inner->position, end->position);
    CornerHit best{0.0f, 0.0f, NO_VALUE, nullptr};
    FindCornerHit(inner, end, layer, d0, &best);
    if (!best.wall) return;
    // The crossing lies on the other wall's centre line, so half its thickness is taken off: a
    // crossing 120 from inner and a wall 8 points thick give a length of 116.
    const float h = UnitsToPoints(WallThickness(best.wall), doc->settings, 0) / 2.0f;
    float len = best.distance - h;
    // The lower limit keeps the end from landing on inner or behind it when the other wall is very
    // near.
    if (len < WALL_JOIN_KEEP) len = WALL_JOIN_KEEP;
    float unused = 0.0f, dx = 0.0f, dz = 0.0f;
    const float angle =
        GetLineLengthAndAngle(inner->position[0], inner->position[2], best.x, best.z, &unused);
    GetPointFromLengthAndAngle(angle, len, &dx, &dz);
    const float px = inner->position[0] + dx, pz = inner->position[2] + dz;
    // An offset from inner of less than one unit is dropped in each axis, which makes a nearly
    // straight wall exactly straight: with inner at x 100, 100.4 becomes 100.
    end->position[0] = std::fabs(inner->position[0] - px) < 1.0f ? inner->position[0] : px;
    end->position[2] = std::fabs(inner->position[2] - pz) < 1.0f ? inner->position[2] : pz;
}

void RejoinWallCorners(ObjectRecord* wall, LayerRecord* layer) {
    if (!wall || wall->kind != OBJ_WALL) return;
    VertexRecord* first = wall->firstVertex;
    if (!first || !first->next) return;
    // A wall of two points moves only its second point and keeps its start. Longer walls have both
    // ends joined, each along its own end segment.
    if (!first->next->next) {
        JoinWallCorner(wall, first, first->next, layer);
    } else {
        JoinWallCorner(wall, first->next, first, layer);
        VertexRecord* last = GetLastVertex(wall);
        JoinWallCorner(wall, last->previous, last, layer);
    }
    RebuildWall(wall);
    CheckWallOpenings(wall);
    UpdateObject3D(wall);
}

// The walls come from floor, while the walls they are joined to come from layer. The walk runs
// from the last object to the first, and the order matters when both are the same layer, since
// each join sees the ends already moved.
void RejoinFloorWalls(LayerRecord* floor, LayerRecord* layer) {
    if (!floor) return;
    ObjectRecord* last = floor->firstObject;
    while (last && last->next) last = last->next;
    for (ObjectRecord* o = last; o; o = o->previous) RejoinWallCorners(o, layer);
}

// ---- Collinear points -------------------------------------------------------------

void MergeCollinearWallPoints(ObjectRecord* wall) {
    if (!wall || wall->kind != OBJ_WALL || CountVertexChain(wall) <= 2) return;
    int removed = 0;
    VertexRecord* p = wall->firstVertex;
    while (p && p->next && p->next->next) {
        VertexRecord* q = p->next;
        VertexRecord* r = q->next;
        if (Collinear(p, q, r)) {
            // p stays in place, so a whole run collapses onto it: points at x 0, 10, 20 and 30 on
            // one line lose 10, then 20. Here q is freed and must not be used again.
            RemoveMergedPoint(wall, p, q, r);
            ++removed;
        } else {
            p = q;
        }
    }
    if (wall->closed) removed += MergeClosedSeam(wall);
    // A wall that lost no point is left without a rebuild.
    if (removed == 0) return;
    RecountVertices(wall);
    RebuildWall(wall);
    CheckWallOpenings(wall);
    InvalidatePlan();
}

// ---- One segment as a wall of its own ---------------------------------------------------

ObjectRecord* SplitWallSegment(ObjectRecord* wall, VertexRecord* a, VertexRecord* b) {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !wall || !a || !b) return nullptr;
    // Only a starting box; RecomputeObjectBounds replaces it once both points are in the chain.
    const float box[4] = {0.0f, 0.0f, 100.0f, 100.0f};
    ObjectRecord* copy =
        NewObject(OBJ_WALL, 0, 1, RGB16_UNSET, RGB16_UNSET, WallThickness(wall), wall->lineStyle,
                  wall->variant, box, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!copy) return nullptr;
    for (const VertexRecord* v : {a, b}) {
        VertexRecord* n = NewVertex(VERTEX_POINT, 0, 0, v->inTangent, v->position, v->outTangent,
                                    v->crossTangent, copy);
        if (!n) {
            // The copy is not in a layer yet, so a failure needs no unlinking.
            DisposeObject(copy);
            return nullptr;
        }
        // These fields are not among NewVertex's arguments and have to be carried over one by one.
        n->frontTextureId = v->frontTextureId;
        n->backTextureId = v->backTextureId;
        n->planarU = v->planarU;
        n->planarV = v->planarV;
        n->rowDistance = v->rowDistance;
        n->rowLength = v->rowLength;
        n->frontColor = v->frontColor;
        n->backColor = v->backColor;
        AppendVertex(n, copy);
    }
    if (doc->workingLayer) AddObjectToLayer(copy, doc->workingLayer);
    // Two points make a single row.
    copy->rowCount = 1;
    copy->texture2Id = wall->texture2Id;
    copy->texture3Id = wall->texture3Id;
    copy->texture2Color = wall->texture2Color;
    copy->texture3Color = wall->texture3Color;
    RecomputeObjectBounds(copy);
    ComputeRowTextureU(copy);
    return copy;
}
