// The tools that are not built yet, with the least behaviour their callers
// need: the defaults of the drawing tools exist; the tracking functions of
// the tools still to come do nothing; the openings of a wall are moved to
// another wall, shifted along their segment and fitted to it again; deck
// steps are made in the middle of their side and removed when they leave it.
#include "tools/tools.h"

#include <cmath>
#include <cstdlib>

#include "builders/builders.h"
#include "model/constructors.h"
#include "model/objects.h"
#include "model/projection.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "shared/gnrlmath.h"
#include "shared/rounding.h"
#include "shell/shell.h"

uint32_t gDoorMaterial = 1502;
uint32_t gWindowMaterial = 1502;
float gPathwayWidth = 36.0f;
uint32_t gPathwayTexture = 1203;
uint32_t gFillTexture = 1115;
uint32_t gEdgingTexture = 1502;
uint32_t gFenceTexture = 1512;
uint32_t gFlooringTexture = 1115;  // the exterior ground covering of the first flooring style
float gTopographyHeight = 24.0f;

// ---- Tools still to come ----------------------------------------------------
// Their tracking functions do nothing yet; the framework and the plan view
// release the mouse capture after the gesture.

bool TrackViewpointTool(int32_t, int32_t, float, float, float, uint16_t) {
    return false;
}
void TrackWallTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackDoorTool(float, float, float, uint16_t) {}
void TrackWindowTool(float, float, float, uint16_t) {}
void TrackGateTool(float, float, float, uint16_t) {}
void TrackRoofTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackStraightStairTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackCurvedStairTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackStraightRailingTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackCurvedRailingTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackFlooringTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackPathwayTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackFillRegionTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackEdgingTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackFenceTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackTopographyTool(int32_t, int32_t, float, float, float, uint16_t) {}
void TrackDeckTool(int32_t, int32_t, float, float, float, uint16_t) {}

// ---- Arcs ------------------------------------------------------------------------
// The arc routines come with the door tool; until then an arc's points are
// those of the model's arc maker and nothing is drawn.

void MakeArcObject(HDC dc, const float box[4], float startAngle, float sweepAngle,
                   uint16_t orientation, float kept, float* positions, float* inTangents,
                   float* outTangents, uint8_t, uint32_t* count, uint8_t closed) {
    if (!dc || !box || !count) return;
    *count = 0;
    ObjectRecord* arc = CreateViewArcObject(box[1], box[0], box[3], box[2], startAngle,
                                            sweepAngle, kept, orientation, 45.0f);
    if (!arc) return;
    uint32_t n = arc->vertexCount;
    if (closed && n > 0) --n;
    uint32_t i = 0;
    for (VertexRecord* v = arc->firstVertex; v && i < n; v = v->next, ++i) {
        for (int k = 0; k < 3; ++k) {
            if (positions) positions[3 * i + k] = v->position[k];
            if (inTangents) inTangents[3 * i + k] = v->inTangent[k];
            if (outTangents) outTangents[3 * i + k] = v->outTangent[k];
        }
    }
    *count = i;
    DisposeObject(arc);
}

float DrawArcFeedback(int32_t cx, int32_t cy, int32_t, int32_t, int32_t qx, int32_t qy,
                      float startAngle, float, uint16_t) {
    if (!gCurrentDocument || !gCurrentDocument->settings) return 0.0f;
    float length = 0.0f;
    float aq = GetLineLengthAndAngle(float(cx), float(cy), float(qx), float(qy), &length);
    float a0 = startAngle;
    if (aq > GEOM_PI) aq -= GEOM_TWO_PI;
    if (a0 > GEOM_PI) a0 -= GEOM_TWO_PI;
    float sweep = (aq - a0) * 57.29577951308232f;
    if (sweep < 0.0f) sweep += 360.0f;
    if (!(gToolModifiers & TOOLMOD_SHIFT)) sweep -= 360.0f;
    return sweep;
}

// The Pointer's slides of a door, window or deck steps along their host come
// with the opening tools; until then the press moves nothing.
void DragSelectedOpening() {}
void DragSelectedSteps() {}

// ---- Wall openings ------------------------------------------------------------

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

void ShiftSegmentOpenings(ObjectRecord* wall, VertexRecord* vertex, float distance) {
    if (!wall || !vertex) return;
    for (ObjectRecord* c = wall->firstChild; c; c = c->next) {
        OpeningInfo* info = GetOpeningInfo(c);
        if (info && info->hostA == vertex) info->centerFromA += distance;
    }
}

namespace {

inline constexpr const char* MSG_OPENINGS_REMOVED =
    "A wall was shortened, or a window or door was sized larger than the wall section, "
    "requiring one or more windows or doors to be removed.";

// The fit test of one door or window on a wall that has a floor: removed
// (1) when its ends come closer than 8 to either end of the usable span (the
// segment less 3 at each end), else moved onto its place along the segment
// and rebuilt (0).
int CheckOpeningFits(ObjectRecord* opening) {
    OpeningInfo* info = GetOpeningInfo(opening);
    ObjectRecord* wall = opening ? opening->parent : nullptr;
    if (!info || !wall || !wall->layer || !info->hostA || !info->hostB) return 0;
    const float* a = info->hostA->position;
    const float* b = info->hostB->position;
    float length = 0.0f;
    const float angle = GetLineLengthAndAngle(a[0], a[2], b[0], b[2], &length);
    const float span = length - 6.0f, w = info->width, c = info->centerFromA;
    const bool fits = !(span + 8.0f <= w) && w / 2 + 8.0f <= c && c + w / 2 + 2.0f <= span;
    if (!fits) {
        DisposeObject(opening);
        return 1;
    }
    info->centerToB = length - c;
    VertexRecord* v = opening->firstVertex;
    for (float d : {c - w / 2, c + w / 2}) {
        if (!v) break;
        float dx = 0.0f, dz = 0.0f;
        GetPointFromLengthAndAngle(angle, d, &dx, &dz);
        v->position[0] = a[0] + dx;
        v->position[1] = a[1];
        v->position[2] = a[2] + dz;
        v = v->next;
    }
    RecomputeObjectBounds(opening);
    BuildOpeningParts(opening);
    return 0;
}

}  // namespace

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
        MessageBoxA(nullptr, MSG_OPENINGS_REMOVED, gAlertTitle, MB_ICONINFORMATION | MB_TASKMODAL);
    }
    return removed;
}

void CheckFloorWallOpenings(LayerRecord* floor) {
    if (!floor || !floor->visible) return;
    for (ObjectRecord* o = floor->firstObject; o; o = o->next) CheckWallOpenings(o);
}

void CheckAllWallOpenings(LayerRecord* firstLayer) {
    for (LayerRecord* layer = firstLayer; layer; layer = layer->next) {
        CheckFloorWallOpenings(layer);
    }
}

// ---- Deck steps ------------------------------------------------------------

namespace {

// The vertex after A around the deck's closed outline.
VertexRecord* NextDeckVertex(const ObjectRecord* deck, const VertexRecord* a) {
    return a->next ? a->next : (deck->firstVertex != a ? deck->firstVertex : nullptr);
}

bool IsDeckVertex(const ObjectRecord* deck, const VertexRecord* v) {
    for (const VertexRecord* w = deck->firstVertex; w; w = w->next) {
        if (w == v) return true;
    }
    return false;
}

// Steps fit while their two host vertices are still one side of the deck and
// the opening lies within that side.
bool StepsFit(const ObjectRecord* deck, const OpeningInfo* info) {
    if (!info->hostA || !info->hostB || !IsDeckVertex(deck, info->hostA)) return false;
    if (NextDeckVertex(deck, info->hostA) != info->hostB) return false;
    const VertexRecord* a = info->hostA;
    const VertexRecord* b = info->hostB;
    const float side =
        GetLineLength(a->position[0], a->position[2], b->position[0], b->position[2]);
    const float half = info->width / 2.0f;
    const float tolerance = 0.01f;
    return info->width > 0.0f && info->width <= side + tolerance &&
           info->centerFromA - half >= -tolerance && info->centerFromA + half <= side + tolerance;
}

}  // namespace

void AddDeckSideSteps(ObjectRecord* deck, VertexRecord* a, VertexRecord* b) {
    DocumentRecord* doc = gCurrentDocument;
    if (!deck || deck->kind != OBJ_DECK || !a || !b || !doc || !doc->settings) return;
    const DesignSettings* s = doc->settings;
    const float length =
        GetLineLength(a->position[0], a->position[2], b->position[0], b->position[2]);
    float width = UnitsToPoints(GetSettingF32(s, DS_DECK_STEPS_WIDTH), s, 0);
    if (width > length - 11.0f) width = length - 11.0f;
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
    info->kind = OBJ_DECK_STEPS;
    info->hostA = a;
    info->hostB = b;
    info->centerFromA = length / 2.0f;
    info->centerToB = length - info->centerFromA;
    info->width = width;
    info->height = UnitsToPoints(GetSettingF32(s, DS_DECK_STEPS_HEIGHT), s, 0);
    info->count1 = 1;
    info->count2 = 1;
    float dx = 0.0f, dz = 0.0f, unused = 0.0f;
    const float direction = GetLineLengthAndAngle(a->position[0], a->position[2], b->position[0],
                                                  b->position[2], &unused);
    for (float d : {length / 2.0f - width / 2.0f, length / 2.0f + width / 2.0f}) {
        GetPointFromLengthAndAngle(direction, d, &dx, &dz);
        AppendVertex(NewVertex(VERTEX_POINT, 1, 0, 0, 0, 0, a->position[0] + dx, 0.0f,
                               a->position[2] + dz, 0, 0, 0, 0, 0, 0, steps),
                     steps);
    }
    steps->rowCount = 1;
    RecomputeObjectBounds(steps);
    ObjectRecord* tail = deck->firstChild;
    while (tail && tail->next) tail = tail->next;
    steps->previous = tail;
    if (tail) {
        tail->next = steps;
    } else {
        deck->firstChild = steps;
    }
}

int16_t CheckDeckSteps(ObjectRecord* deck) {
    if (!deck || deck->kind != OBJ_DECK) return 0;
    int16_t removed = 0;
    for (ObjectRecord* child = deck->firstChild; child;) {
        ObjectRecord* next = child->next;
        const OpeningInfo* info = GetOpeningInfo(child);
        if (child->kind == OBJ_DECK_STEPS && (!info || !StepsFit(deck, info))) {
            DisposeObject(child);
            ++removed;
        }
        child = next;
    }
    if (removed > 0) {
        MessageBoxA(nullptr, MSG_DECK_STEPS_REMOVED, gAlertTitle,
                    MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        InvalidatePlan();
    }
    return removed;
}
