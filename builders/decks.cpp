// Decks: per side a railing (left open where steps meet the side) and an
// edge board, and for each steps object a flight of stairs down to the
// ground.
#include <algorithm>
#include <cmath>

#include "builders/build_util.h"
#include "builders/builders.h"
#include "builders/flights.h"
#include "builders/upcalls.h"
#include "model/document.h"
#include "model/constructors.h"
#include "model/objects.h"
#include "model/outlines.h"
#include "model/units.h"
#include "model/record_pool.h"

namespace {

// The steps hosted on the side that starts at A, ordered by their distance
// from A (steps at equal distances keep their child order). The list runs
// through the records' two temporary links; ClearSideSteps empties them.
OpeningInfo* GatherSideSteps(ObjectRecord* deck, const VertexRecord* a) {
    ObjectRecord* head = nullptr;
    for (ObjectRecord* child = deck->firstChild; child; child = child->next) {
        OpeningInfo* info = GetOpeningInfo(child);
        if (!info || info->hostA != a) continue;
        info->listPrevious = nullptr;
        info->listNext = nullptr;
        ObjectRecord* before = nullptr;
        ObjectRecord* after = head;
        while (after && GetOpeningInfo(after)->centerFromA <= info->centerFromA) {
            before = after;
            after = GetOpeningInfo(after)->listNext;
        }
        info->listPrevious = before;
        info->listNext = after;
        if (before) {
            GetOpeningInfo(before)->listNext = child;
        } else {
            head = child;
        }
        if (after) GetOpeningInfo(after)->listPrevious = child;
    }
    return head ? GetOpeningInfo(head) : nullptr;
}

void ClearSideSteps(OpeningInfo* first) {
    while (first) {
        OpeningInfo* next = GetOpeningInfo(first->listNext);
        first->listPrevious = nullptr;
        first->listNext = nullptr;
        first = next;
    }
}

// Half the opening that steps leave in their side: half their width, or
// half the side when the side is the shorter.
float OpeningHalf(const OpeningInfo* info, float sideLength) {
    const float width = FiniteOr0(info->width);
    return sideLength < width ? sideLength / 2.0f : width / 2.0f;
}

struct DeckSide {
    ObjectRecord* deck;
    PlanPoint a;
    float angle;
    float length;
    float railHeight;  // design unit
    float postHeight;  // design unit
};

PlanPoint PointAlong(const DeckSide& side, float d) {
    return MoveInPlan(side.a, side.angle, d);
}

void AddGroundPost(const DeckSide& side, PlanPoint p) {
    BuildRailPost(p, side.angle, side.deck, side.postHeight, true, side.deck->texture3Id,
                  side.deck->texture3Color);
}

void AddSpan(const DeckSide& side, PlanPoint from, PlanPoint to) {
    BuildRailingSpan(from, to, side.angle, side.deck, side.railHeight,
                     DeckBalusterSpacing(side.deck), side.deck->texture3Id,
                     side.deck->texture3Color);
}

}  // namespace

void RebuildDeck(ObjectRecord* deck) {
    const PartRecordsScope parts;  // what it makes are parts
    if (!deck || deck->kind != OBJ_DECK) return;
    DropObjectParts(deck);
    gBuilderUpcalls.CheckDeckSteps(deck);
    PartsTail tail(deck);
    VertexRecord* first = deck->firstVertex;
    for (VertexRecord* v = first; v; v = v->next) {
        VertexRecord* next = v->next ? v->next : first;
        if (next == v) break;  // a single vertex has no side
        if (v->sideFlags & SIDE_HANDRAIL) BuildDeckRailing(deck, v, next);
        BuildDeckEdgeBoards(deck, v, next);
    }
    for (ObjectRecord* child = deck->firstChild; child; child = child->next) {
        OpeningInfo* info = GetOpeningInfo(child);
        if (info && info->hostA && info->hostB) {
            BuildDeckStairs(deck, info->hostA, info->hostB, child);
        }
    }
}

void BuildDeckRailing(ObjectRecord* deck, VertexRecord* a, VertexRecord* b) {
    if (!deck || !a || !b || !CurrentSettings()) return;
    DeckSide side{deck, PointOf(a), 0.0f, 0.0f, FiniteOr0(a->railHeight), 0.0f};
    side.postHeight = side.railHeight + InchesInUnits(4.0f);
    side.angle = PlanDirection(side.a, PointOf(b), &side.length);
    OpeningInfo* steps = GatherSideSteps(deck, a);
    AddGroundPost(side, side.a);
    if (!steps) {
        AddSpan(side, side.a, PointOf(b));
    } else {
        // The stairs climb toward the deck: their left end is the one nearer
        // A when the deck's interior lies at the sides' left.
        const bool leftNearA = GetInteriorSide(deck) == 1;
        float c = 0.0f;
        for (OpeningInfo* info = steps; info; info = GetOpeningInfo(info->listNext)) {
            const float half = OpeningHalf(info, side.length);
            const float d1 = FiniteOr0(info->centerFromA) - half;
            const float d2 = FiniteOr0(info->centerFromA) + half;
            if (d1 - c > 0.0f) AddSpan(side, PointAlong(side, c), PointAlong(side, d1));
            const PlanPoint s1 = PointAlong(side, d1), s2 = PointAlong(side, d2);
            const PlanPoint leftEnd = leftNearA ? s1 : s2, rightEnd = leftNearA ? s2 : s1;
            if (info->count2 == 0) AddGroundPost(side, rightEnd);
            if (info->count1 == 0) AddGroundPost(side, leftEnd);
            // Overlapping steps never send the railing backwards.
            c = std::max(c, d2);
        }
        if (side.length - c > 0.0f) AddSpan(side, PointAlong(side, c), PointOf(b));
        ClearSideSteps(steps);
    }
    if (!(b->sideFlags & SIDE_HANDRAIL)) AddGroundPost(side, PointOf(b));
}

void BuildDeckEdgeBoards(ObjectRecord* deck, VertexRecord* a, VertexRecord* b) {
    if (!deck || !a || !b) return;
    const float bottom = (a->sideFlags & SIDE_SKIRT_TRIM) ? 0.0f : a->position[1] + 12.0f;
    const float rows[2][2][3] = {
        {{a->position[0], bottom, a->position[2]}, {b->position[0], bottom, b->position[2]}},
        {{a->position[0], a->position[1], a->position[2]},
         {b->position[0], b->position[1], b->position[2]}}};
    const float zero[2][3] = {{0, 0, 0}, {0, 0, 0}};
    ObjectRecord* board = CreateCurveLine(&rows[0][0][0], &rows[1][0][0], &zero[0][0], &zero[0][0],
                                          &zero[0][0], &zero[0][0], 2, GetBuildLayer(deck), true);
    if (!board) return;
    UnlinkObject(board);
    board->kind = OBJ_DECK_EDGE_BOARD;
    board->closed = 0;
    DressPartVertices(board, deck->textureId, deck->textureId, deck->color1, deck->color1);
    AppendOwnedPart(deck, board);
}

void BuildDeckStairs(ObjectRecord* deck, VertexRecord* a, VertexRecord* b, ObjectRecord* step) {
    OpeningInfo* info = GetOpeningInfo(step);
    const DesignSettings* s = CurrentSettings();
    if (!deck || !a || !b || !info || !s) return;
    // Risers of about 7 inches up to the deck's edge, treads of 10 inches.
    float h = FiniteOr0(PointsToUnits(info->height, s, 0));
    const float elevation = FiniteOr0(DeckElevation(deck));
    if (h > elevation) h = elevation;
    const int n = ClampCount(double(h) / InchesInUnits(7.0f) + 0.5, 1, BUILDER_COUNT_LIMIT);
    const float riser = h / float(n);
    const PlanPoint at = PointOf(a);
    const float baseY = at.y + LengthToPoints(h);
    const float treadUnits = InchesInUnits(10.0f);
    const float t = LengthToPoints(treadUnits);
    gFirstStepPending = 1;
    gLastSegment = 0;
    gLastStep = 0;
    gRunElevation = 0.0f;
    float len = 0.0f;
    const float angle = PlanDirection(at, PointOf(b), &len);
    const float half = OpeningHalf(info, len);
    const PlanPoint n1 = MoveInPlan(at, angle, FiniteOr0(info->centerFromA) + half);
    const PlanPoint n2 = MoveInPlan(at, angle, FiniteOr0(info->centerFromA) - half);
    // The flight starts on the ground, away from the deck, and climbs to it.
    const bool inLeft = GetInteriorSide(deck) == 1;
    const float outward = inLeft ? angle - GEOM_HALF_PI : angle + GEOM_HALF_PI;
    const float run = float(n) * t;
    const PlanPoint leftTop = inLeft ? n2 : n1, rightTop = inLeft ? n1 : n2;
    PlanPoint l0 = MoveInPlan(leftTop, outward, run), r0 = MoveInPlan(rightTop, outward, run);
    gLastSegment = 1;
    const FlightLook look{deck->texture2Id, deck->texture2Color, deck->textureId,
                          deck->color1,     deck->texture3Id,    deck->texture3Color};
    BuildStepFlight(deck, &l0, leftTop, &r0, rightTop, -at.y, baseY, riser, treadUnits,
                    info->count1 != 0 ? 1u : 0u, info->count2 != 0 ? 1u : 0u,
                    FiniteOr0(a->railHeight), look, (a->sideFlags & SIDE_SKIRT_TRIM) ? 1 : 0);
    gFirstStepPending = 0;
}
