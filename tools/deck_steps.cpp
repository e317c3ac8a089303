// Steps on deck sides: a new steps object in the middle of its side, and the
// fit test that narrows, moves or removes steps when their side changes.
#include <cmath>
#include <cstdlib>

#include "frame_shared/frame_state.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "shared/gnrlmath.h"
#include "tools/tools.h"

namespace {

// Deck steps are a child object of the deck with two points, tied to a side by the two host
// vertices, width and centre distances in their OpeningInfo. AddDeckSideSteps fills that record
// once; CheckDeckSteps later hands each steps child to CheckStepFits, which works out the points
// again from the record and the side as it now lies. Distances along the side run from hostA, and
// both paths turn them into plan points here.
void PlaceOnSide(const VertexRecord* a, float angle, float d, float elevation, float out[3]) {
    float dx = 0.0f, dz = 0.0f;
    GetPointFromLengthAndAngle(angle, d, &dx, &dz);
    out[0] = a->position[0] + dx;
    out[1] = elevation;
    out[2] = a->position[2] + dz;
}

// Sets the sibling links only; child->parent is left as it is.
void AppendChild(ObjectRecord* parent, ObjectRecord* child) {
    ObjectRecord* tail = parent->firstChild;
    while (tail && tail->next) tail = tail->next;
    child->previous = tail;
    child->next = nullptr;
    if (tail) {
        tail->next = child;
    } else {
        parent->firstChild = child;
    }
}

}  // namespace

// The order of a and b matters: a becomes hostA, the zero of the distances. The steps join the
// deck's child list last, so a failed vertex disposes of an object not yet linked here.
void AddDeckSideSteps(ObjectRecord* deck, VertexRecord* a, VertexRecord* b) {
    DocumentRecord* doc = gCurrentDocument;
    if (!deck || deck->kind != OBJ_DECK || !a || !b || !doc || !doc->settings) return;
    const DesignSettings* s = doc->settings;
    float length = 0.0f;
    const float angle = GetLineLengthAndAngle(a->position[0], a->position[2], b->position[0],
                                              b->position[2], &length);
    float width = UnitsToPoints(GetSettingF32(s, DS_DECK_STEPS_WIDTH), s, 0);
    if (width > length - OPENING_NEW_ALLOWANCE) width = length - OPENING_NEW_ALLOWANCE;
    // A side too short for any steps gets none.
    if (!(width > 0.0f)) return;
    // Zeroed, so fields not set below start at 0. It is freed by hand only when NewObject fails;
    // later failures go through DisposeObject alone.
    auto* info = static_cast<OpeningInfo*>(std::calloc(1, sizeof(OpeningInfo)));
    if (!info) return;
    const float zero[4] = {0, 0, 0, 0};
    ObjectRecord* steps =
        NewObject(OBJ_DECK_STEPS, 0, 1, GetSettingRGB(s, DS_WINDOW_TRIM_COLOR), RGB16_UNSET, 1.0f,
                  6, 0, zero, nullptr, nullptr, deck, nullptr, info);
    if (!steps) {
        std::free(info);
        return;
    }
    // A side of 120 with a width of 48 gives points at 36 and 84, and a centre at 60.
    const float d1 = length / 2.0f - width / 2.0f;
    for (float d : {d1, length / 2.0f + width / 2.0f}) {
        float p[3];
        PlaceOnSide(a, angle, d, 0.0f, p);
        VertexRecord* v = NewVertex(VERTEX_POINT, 1, 0, nullptr, p, nullptr, nullptr, steps);
        if (!v) {
            DisposeObject(steps);
            return;
        }
        AppendVertex(v, steps);
    }
    steps->rowCount = 1;
    RecomputeObjectBounds(steps);
    info->kind = OBJ_DECK_STEPS;
    info->hostA = a;
    info->hostB = b;
    info->centerFromA = d1 + width / 2.0f;
    info->centerToB = length - info->centerFromA;
    info->width = width;
    info->height = UnitsToPoints(GetSettingF32(s, DS_DECK_STEPS_HEIGHT), s, 0);
    info->count1 = 1;
    info->count2 = 1;
    AppendChild(deck, steps);
}

// Returns 1 when the steps were disposed of, after which the caller must not touch the pointer,
// and 0 when they were kept or could not be tested.
int CheckStepFits(ObjectRecord* steps) {
    ObjectRecord* deck = steps ? steps->parent : nullptr;
    DocumentRecord* doc = gCurrentDocument;
    if (!deck || !deck->layer || steps->kind != OBJ_DECK_STEPS) return 0;
    OpeningInfo* info = GetOpeningInfo(steps);
    VertexRecord* first = steps->firstVertex;
    // Steps that have lost their side, or their two points, are removed.
    if (!info || !IsHostSegment(deck, info->hostA, info->hostB) || !first || !first->next) {
        DisposeObject(steps);
        return 1;
    }
    float length = 0.0f;
    const float angle =
        GetLineLengthAndAngle(info->hostA->position[0], info->hostA->position[2],
                              info->hostB->position[0], info->hostB->position[2], &length);
    const float span = length - 2.0f * OPENING_SPAN_INSET;
    // The narrower width is stored, so steps do not widen again when the side grows.
    if (span - 13.0f < info->width) info->width = span - 13.0f;
    const float w = info->width;
    float c = info->centerFromA;
    auto tooNearA = [&] { return c < w / 2.0f + 3.0f; };
    auto tooNearB = [&] { return span < c + w / 2.0f - 3.0f; };
    // With span 200, width 60 and centre 20, the centre is under 33 and moves to 38. The lambdas
    // read c by reference, so the later tests see the moved value.
    if (tooNearA()) c = w / 2.0f + 8.0f;
    if (tooNearB()) c = span - (w / 2.0f + 8.0f);
    // As the width is at most span - 13, either move satisfies both tests, so removal comes down
    // to a width of zero or less, as with a span of 13 or under.
    if (!(w > 0.0f) || tooNearA() || tooNearB()) {
        DisposeObject(steps);
        return 1;
    }
    info->centerFromA = c;
    info->centerToB = length - c;
    const float base = doc ? InchesToPoints(GetFloorElevation(deck->layer), doc->settings) : 0.0f;
    // Leaves exactly the two points that are rewritten in place below, matching the vertexCount of
    // 2.
    FreeVerticesAfter(first->next, steps);
    PlaceOnSide(info->hostA, angle, c - w / 2.0f, -base, first->position);
    PlaceOnSide(info->hostA, angle, c + w / 2.0f, -base, first->next->position);
    steps->vertexCount = 2;
    RecomputeObjectBounds(steps);
    return 0;
}

int16_t CheckDeckSteps(ObjectRecord* deck) {
    if (!deck || deck->kind != OBJ_DECK) return 0;
    int16_t removed = 0;
    for (ObjectRecord* child = deck->firstChild; child;) {
        // Read before the test, which may dispose of the child.
        ObjectRecord* next = child->next;
        if (child->kind == OBJ_DECK_STEPS) removed += int16_t(CheckStepFits(child));
        child = next;
    }
    if (removed > 0) {
        MessageBoxA(nullptr, MSG_DECK_STEPS_REMOVED, gAlertTitle,
                    MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        InvalidatePlan();
    }
    return removed;
}
