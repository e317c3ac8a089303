// The usable span of a host segment, the clamping of an opening on it, and
// the fit test that removes the doors and windows a wall no longer holds.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "builders/builders.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/settings.h"
#include "model/units.h"
#include "shared/gnrlmath.h"
#include "model/program.h"
#include "frame_shared/frame_state.h"
#include "tools/tools.h"

namespace {

// The point d along the plan direction from A to B, at A's elevation.
void PointAlong(const VertexRecord* a, float angle, float d, float out[3]) {
    float dx = 0.0f, dz = 0.0f;
    GetPointFromLengthAndAngle(angle, d, &dx, &dz);
    out[0] = a->position[0] + dx;
    out[1] = a->position[1];
    out[2] = a->position[2] + dz;
}

float SegmentAngle(const VertexRecord* a, const VertexRecord* b, float* length) {
    return GetLineLengthAndAngle(a->position[0], a->position[2], b->position[0], b->position[2],
                                 length);
}

}  // namespace

bool IsHostSegment(const ObjectRecord* host, const VertexRecord* a, const VertexRecord* b) {
    if (!host || !a || !b || GetVertexIndex(host, a) < 0) return false;
    // A deck's outline always closes; a wall's only when it was closed.
    const bool closes = host->closed || host->kind == OBJ_DECK;
    return b == (a->next ? a->next : (closes ? host->firstVertex : nullptr));
}

namespace {

// Keeps exactly two vertices; false when the opening has fewer.
bool KeepTwoVertices(ObjectRecord* opening) {
    VertexRecord* first = opening->firstVertex;
    if (!first || !first->next) return false;
    FreeVerticesAfter(first->next, opening);
    opening->vertexCount = 2;
    return true;
}

}  // namespace

float GetOpeningSpan(VertexRecord* a, VertexRecord* b, float* start, float* end) {
    if (!a || !b || !start || !end) return 0.0f;
    const float length =
        GetLineLength(a->position[0], a->position[2], b->position[0], b->position[2]);
    *start = OPENING_SPAN_INSET;
    *end = length - OPENING_SPAN_INSET;
    return length - 2.0f * OPENING_SPAN_INSET;
}

void ClampOpeningOnSegment(VertexRecord* a, VertexRecord* b, const OpeningSize* size, float span,
                           float start, float end, int32_t x, int32_t depth, float p1[3],
                           float p2[3], uint8_t keepFirst, uint8_t keepSecond) {
    if (!a || !b || !size || !p1 || !p2) return;
    float length = 0.0f;
    const float angle = SegmentAngle(a, b, &length);
    const float w = size->width;
    const float c = GetLineLength(a->position[0], a->position[2], float(x), float(depth));
    float left = c - w / 2.0f, right = c + w / 2.0f;
    if (start + OPENING_DRAG_INSET >= left) {
        left = start + OPENING_DRAG_INSET;
        right = left + w;
    } else if (end - OPENING_DRAG_INSET <= right) {
        right = end - OPENING_DRAG_INSET;
        left = right - w;
    }
    // An opening wider than the insets leave room for (a gate may take the
    // whole span) is centred in the span, so that it never reaches past B.
    if (w > end - start - 2.0f * OPENING_DRAG_INSET) {
        left = start + (end - start - w) / 2.0f;
        right = left + w;
    }
    if (!keepFirst && !keepSecond) {
        PointAlong(a, angle, left, p1);
        PointAlong(a, angle, right, p2);
    } else if (keepSecond) {
        const float limit =
            GetLineLength(a->position[0], a->position[2], p2[0], p2[2]) - OPENING_MIN_WIDTH;
        PointAlong(a, angle, std::min(left + w / 2.0f, limit), p1);
    } else {
        const float limit =
            GetLineLength(a->position[0], a->position[2], p1[0], p1[2]) + OPENING_MIN_WIDTH;
        PointAlong(a, angle, std::max(right - w / 2.0f, limit), p2);
    }
}

int CheckOpeningFits(ObjectRecord* opening) {
    ObjectRecord* wall = opening ? opening->parent : nullptr;
    DocumentRecord* doc = gCurrentDocument;
    if (!wall || !wall->layer) return 0;
    OpeningInfo* info = GetOpeningInfo(opening);
    // An opening that has lost its segment is removed like one that no longer fits.
    if (!info || !IsHostSegment(wall, info->hostA, info->hostB)) {
        DisposeObject(opening);
        return 1;
    }
    float length = 0.0f;
    const float angle = SegmentAngle(info->hostA, info->hostB, &length);
    const float span = length - 2.0f * OPENING_SPAN_INSET;
    const float w = info->width, c = info->centerFromA;
    // Both ends at least 8 from their vertex: 8 from A, and span + 6 - 8 from A at most.
    const bool fits = !(span + 8.0f <= w) && w / 2.0f + 8.0f <= c && c + w / 2.0f + 2.0f <= span;
    if (!fits || !KeepTwoVertices(opening)) {
        DisposeObject(opening);
        return 1;
    }
    info->centerToB = length - c;
    const float base = doc ? InchesToPoints(GetFloorElevation(wall->layer), doc->settings) : 0.0f;
    VertexRecord* v = opening->firstVertex;
    for (float d : {c - w / 2.0f, c + w / 2.0f}) {
        PointAlong(info->hostA, angle, d, v->position);
        v->position[1] = -base;
        v = v->next;
    }
    RecomputeObjectBounds(opening);
    BuildOpeningParts(opening);
    return 0;
}

int CheckWallOpenings(ObjectRecord* wall) {
    if (!wall || wall->kind != OBJ_WALL) return 0;
    int removed = 0;
    for (ObjectRecord* child = wall->firstChild; child;) {
        ObjectRecord* next = child->next;
        if (child->kind == OBJ_DOOR || child->kind == OBJ_WINDOW) {
            removed += CheckOpeningFits(child);
        }
        child = next;
    }
    if (removed > 0) {
        MessageBoxA(nullptr, MSG_OPENINGS_REMOVED, gAlertTitle,
                    MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    }
    return removed;
}

void ShiftSegmentOpenings(ObjectRecord* wall, VertexRecord* vertex, float distance) {
    if (!wall || !vertex) return;
    for (ObjectRecord* child = wall->firstChild; child; child = child->next) {
        OpeningInfo* info = GetOpeningInfo(child);
        if (info && info->hostA == vertex) info->centerFromA += distance;
    }
}
