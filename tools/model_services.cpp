// The tools as the design model needs them before the tools land: the tool
// state exists; point input converts and snaps (the Wall tool's wall search
// comes with the Wall tool); the openings of a wall are fitted to it again;
// deck steps are made in the middle of their side and removed when they
// leave it.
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

uint16_t gCurrentTool = TOOL_NONE;
uint16_t gToolModifiers = 0;
uint16_t gStairMode = 1;
uint16_t gRailingMode = 1;
uint32_t gDoorMaterial = 1502;
uint32_t gWindowMaterial = 1502;
uint8_t gDraggingObjects = 0;

namespace {

void CopyPoint(float* array, uint32_t index, const float v[3]) {
    if (!array) return;
    array[3 * index] = v[0];
    array[3 * index + 1] = v[1];
    array[3 * index + 2] = v[2];
}

}  // namespace

void MakeArcObject(HDC dc, const float box[4], float startAngle, float sweepAngle,
                   uint16_t orientation, float kept, float* positions, float* inTangents,
                   float* outTangents, uint8_t draw, uint32_t* count, uint8_t closed) {
    if (!dc || !box || !count) return;
    *count = 0;
    ObjectRecord* arc = CreateViewArcObject(box[1], box[0], box[3], box[2], startAngle, sweepAngle,
                                            kept, orientation, 45.0f);
    if (!arc) return;
    const uint32_t n = CountVertexChain(arc);
    *count = closed && n > 0 ? n - 1 : n;
    uint32_t i = 0;
    VertexRecord* v = arc->firstVertex;
    for (; v && v->next; v = v->next, ++i) {
        CopyPoint(positions, i, v->position);
        CopyPoint(inTangents, i, v->inTangent);
        CopyPoint(outTangents, i, v->outTangent);
        if (draw) DrawSegmentEdge(dc, arc, v, v->next, DRAW_ALL, nullptr);
    }
    if (v && !closed) {
        CopyPoint(positions, i, v->position);
        CopyPoint(inTangents, i, v->inTangent);
        CopyPoint(outTangents, i, v->outTangent);
    }
    DisposeObject(arc);
}
float gPathwayWidth = 36.0f;
uint32_t gPathwayTexture = 1203;
uint32_t gFillTexture = 1115;
uint32_t gEdgingTexture = 1502;
uint32_t gFenceTexture = 1512;
uint32_t gFlooringTexture = 1115;  // the exterior ground covering of the first flooring style
float gTopographyHeight = 24.0f;

void MouseToModelPoint(int32_t x, int32_t y, float* outX, float* outY, float* outZ, uint8_t snap,
                       HitRecord* hit, uint8_t unzoom) {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !outX || !outY || !outZ) return;
    const DesignSettings* s = doc->settings;
    if (s) {
        float vx = float(x), vy = float(y), vz = *outZ;
        if (!hit || !hit->object) {
            vz = GetPlaneZ(vx, vy, gWorkingPlane[0], gWorkingPlane[1], gWorkingPlane[2],
                           gWorkingPlane[3]);
        } else {
            uint16_t orientation = GetSettingU16(s, DS_VIEW_ORIENTATION);
            if (orientation == 1) vz = GetWorkingPlaneDepth(vx, vy, hit->hitPoint[2]);
            if (orientation == 2) vz = GetWorkingPlaneDepth(vx, vy, hit->hitPoint[1]);
            if (orientation == 3) vz = GetWorkingPlaneDepth(vx, vy, hit->hitPoint[0]);
        }
        if (gScaledView) RemovePerspective(&vx, &vy, &vz, gEyeDistance, 0.0f, 0.0f, 0.0f);
        TransformFromView(&vx, &vy, &vz, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                          gViewOriginX, gViewOriginY, gViewOriginZ);
        *outX = vx;
        *outY = vy;
        *outZ = vz;
    }
    if (unzoom) {
        *outX = UnzoomFloat(*outX);
        *outY = UnzoomFloat(*outY);
        *outZ = UnzoomFloat(*outZ);
    }
    const uint16_t tool = gCurrentTool;
    if (s && snap && GetSettingU8(s, DS_SNAP_TO_GRID) && tool != TOOL_TEXT &&
        tool != TOOL_VIEWPOINT) {
        SnapValuesToGrid(s, outX, outY, outZ);
    }
}

bool SnapValuesToGrid(const DesignSettings* settings, float* x, float* y, float* z) {
    if (!x || !y || !z) return false;
    const float gx = UnitsToPoints(GetSnapSpacingH(settings), settings, 0);
    const float gz = UnitsToPoints(GetSnapSpacingV(settings), settings, 0);
    if (gx == 0.0f || gz == 0.0f || !std::isfinite(gx) || !std::isfinite(gz)) return false;
    *x = std::floor(float(TruncToI16(*x)) / gx) * gx;
    *z = std::floor(float(TruncToI16(*z)) / gz) * gz;
    return true;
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

uint8_t gUndoAvailable = 0;

void DoUndo() {}

void ClearUndo() {
    gUndoAvailable = 0;
    if (gCurrentDocument) {
        gCurrentDocument->undoCode = UNDO_NONE;
        gCurrentDocument->undone = 0;
    }
}
