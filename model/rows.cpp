/*
 * Edits an object's chained vertices in place and works out which way a surface faces the view.
 * CheckInteriorSide may hand the object to ReverseVertexRows, which cuts the chain into rows,
 * turns each with ReverseVertexRow and joins them again. SetSurfaceFacing descends through the
 * children and takes each sign from FacingOfChainStart, which reads the global view values, so a
 * stored facing can be out of date once the view changes.
 */
#include "model/rows.h"

#include <utility>

#include "model/objects.h"
#include "model/outlines.h"
#include "model/projection.h"

namespace {

// Only the object's own vertices are swapped; its children keep theirs.
void SwapAxes(ObjectRecord* object, int i, int j) {
    if (!object) return;
    for (VertexRecord* v = object->firstVertex; v; v = v->next) {
        std::swap(v->position[i], v->position[j]);
        std::swap(v->inTangent[i], v->inTangent[j]);
        std::swap(v->outTangent[i], v->outTangent[j]);
    }
}

// Any other kind passes through ReverseVertexRows, and so through CheckInteriorSide, unchanged.
bool IsReversibleKind(int kind) {
    return kind == 3 || kind == OBJ_REGION || kind == OBJ_CURVE || kind == OBJ_WALL_SOLID_CLOSED ||
           kind == OBJ_WALL_SOLID_OPEN || kind == OBJ_WALL || kind == OBJ_WINDOW_GLASS;
}

void SetFacingOf(ObjectRecord* object) {
    VertexRecord* v0 = object->firstVertex;
    VertexRecord* v1 = v0 ? v0->next : nullptr;
    VertexRecord* v2 = v1 ? v1->next : nullptr;
    // A surface that fails this test keeps the facing it had; its children are still visited.
    if (object->caps && object->closed && object->vertexCount >= 3 && object->rowCount > 1 && v2) {
        const float* start[3] = {v0->position, v1->position, v2->position};
        object->facing = FacingOfChainStart(start);
    }
    for (ObjectRecord* child = object->firstChild; child; child = child->next) {
        SetFacingOf(child);
    }
}

}  // namespace

void SwapPointsYZ(ObjectRecord* object) {
    SwapAxes(object, 1, 2);
}
void SwapPointsXZ(ObjectRecord* object) {
    SwapAxes(object, 0, 2);
}

bool CheckInteriorSide(ObjectRecord* object, bool reverse) {
    if (!object) return false;
    int16_t side = GetInteriorSide(object);
    if (side == 1) return true;
    if (side == -1 && reverse) ReverseVertexRows(object);
    return false;
}

VertexRecord* ReverseVertexRow(VertexRecord* first, uint32_t n) {
    if (!first || !first->next || n < 2) return nullptr;
    // The run's links are turned in place, one vertex after the other.
    VertexRecord* last = nullptr;
    VertexRecord* v = first;
    for (uint32_t i = 0; v && i < n; ++i) {
        VertexRecord* following = v->next;
        v->next = last;
        // The old successor becomes the predecessor; the run's last vertex, now its first, gets
        // none, and the caller links it.
        v->previous = i + 1 < n ? following : nullptr;
        for (int c = 0; c < 3; ++c) {
            float in = v->inTangent[c];
            v->inTangent[c] = -v->outTangent[c];
            v->outTangent[c] = -in;
        }
        last = v;
        v = following;
    }
    return last;
}

void ReverseVertexRows(ObjectRecord* object) {
    if (!object || !IsReversibleKind(object->kind)) return;
    uint32_t rows = 0;
    uint32_t n = GetRowVertexCount(object, &rows);
    VertexRecord* rest = object->firstVertex;
    VertexRecord* tail = nullptr;  // the last vertex of the rows reversed so far
    for (uint32_t r = 0; r < rows && rest; ++r) {
        VertexRecord* runFirst = rest;
        VertexRecord* after = runFirst;
        // The next row must be found before the reversal, which rewrites the links this walk
        // follows. Two rows of three, A B C D E F, become C B A F E D.
        for (uint32_t i = 0; i < n && after; ++i) after = after->next;
        VertexRecord* newFirst = ReverseVertexRow(runFirst, n);
        if (!newFirst) {
            // A run of one: the reversal stops; keep the chain whole.
            if (tail) {
                tail->next = runFirst;
                runFirst->previous = tail;
            }
            ResetVertexTail(object);
            return;
        }
        if (tail) {
            tail->next = newFirst;
        } else {
            object->firstVertex = newFirst;
        }
        newFirst->previous = tail;
        // The row's old first vertex is now its last, so the next row is hung behind it.
        tail = runFirst;
        rest = after;
    }
    // Vertices beyond the counted rows stay chained behind them.
    if (tail) {
        tail->next = rest;
        if (rest) rest->previous = tail;
    }
    ResetVertexTail(object);
}

void SetSurfaceFacing(ObjectRecord* object) {
    if (!object) return;
    ObjectRecord* examined = object->kind == OBJ_WALL ? GetFirstPart(object) : object;
    if (!examined) return;
    SetFacingOf(examined);
}

int16_t FacingOfChainStart(const float* const start[3]) {
    float p[3][3];
    for (int i = 0; i < 3; ++i) {
        p[i][0] = start[i][0];
        p[i][1] = start[i][1];
        p[i][2] = start[i][2];
        // Works on copies, since the call is given the addresses of the coordinates and the
        // vertices must keep their plan values.
        TransformToView(&p[i][0], &p[i][1], &p[i][2], gCosViewTilt, gSinViewTilt, gCosViewTurn,
                        gSinViewTurn, gViewOriginX, gViewOriginY, gViewOriginZ, 1);
    }
    float a, b, c, d;
    GetPlaneEquation(p[0][0], p[0][1], p[0][2], p[1][0], p[1][1], p[1][2], p[2][0], p[2][1],
                     p[2][2], &a, &b, &c, &d);
    // Only the sign of c counts, and exactly 0 gives 1.
    return c <= 0.0f ? 1 : -1;
}
