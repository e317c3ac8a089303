// The modal drag of an opening along its host segment, and the Pointer's
// slide and resize of a placed door, window or deck steps.
#include <cmath>

#include "builders/builders.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/projection.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "shared/gnrlmath.h"
#include "shared/rounding.h"
#include "frame_shared/drawing.h"
#include "tools/tools.h"
#include "view3d/view3d.h"
#include "resources/command_ids.h"

namespace {

// The view commands of the side and front elevations.

float PlanDistance(const float* p, const float* q) {
    return GetLineLength(p[0], p[2], q[0], q[2]);
}

// The point d along AB at A's elevation.
void Along(const VertexRecord* a, const VertexRecord* b, float d, float out[3]) {
    float unused = 0.0f, dx = 0.0f, dz = 0.0f;
    const float angle = GetLineLengthAndAngle(a->position[0], a->position[2], b->position[0],
                                              b->position[2], &unused);
    GetPointFromLengthAndAngle(angle, d, &dx, &dz);
    out[0] = a->position[0] + dx;
    out[1] = a->position[1];
    out[2] = a->position[2] + dz;
}

// The plan's logical point of a model point.
POINT ToPlanPoint(const float p[3]) {
    float x = p[0], y = p[1], z = p[2];
    TransformToView(&x, &y, &z, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                    gViewOriginX, gViewOriginY, gViewOriginZ, 1);
    if (gScaledView) ApplyPerspective(&x, &y, &z, gEyeDistance, 0, 0, 0);
    return {RoundToI32(x), RoundToI32(y)};
}

// Snaps x and depth down to a one-inch grid when the design snaps: the drag
// places openings finer than the design's own snap spacing.
void SnapToInches(const DesignSettings* s, float* x, float* z) {
    if (!GetSettingU8(s, DS_SNAP_TO_GRID)) return;
    const float g = InchesToPoints(1.0f, s);
    if (!(g > 0.0f) || !std::isfinite(g)) return;
    *x = std::floor(float(TruncToI16(*x)) / g) * g;
    *z = std::floor(float(TruncToI16(*z)) / g) * g;
}

// One drag along AB: its fixed inputs and the feedback it shows.
struct SegmentDrag {
    ObjectRecord* host;
    VertexRecord* a;
    VertexRecord* b;
    const OpeningSize* size;
    float span, start, end;
    uint8_t keepFirst, keepSecond;
    int16_t kind;
    const HitRecord* hit;
    ObjectRecord* opening;
    POINT offset;   // from the press to the opening's reference point
    uint32_t view;  // the current view command
    float floorHeight;
};

// The model point the pointer stands for, on AB's line in the side and
// front elevations, as two integers (x, depth).
POINT PointerOnSegment(const SegmentDrag& d, POINT pointer, POINT press) {
    const DesignSettings* s = gCurrentDocument->settings;
    const bool existing = d.opening != nullptr;
    const bool side = existing && (d.view == CMD_CAMERA_LEFT || d.view == CMD_CAMERA_RIGHT);
    const bool front = existing && (d.view == CMD_CAMERA_FRONT || d.view == CMD_CAMERA_BACK);
    POINT at{pointer.x + d.offset.x, (side || front) ? press.y : pointer.y + d.offset.y};
    float x = 0.0f, y = 0.0f, z = 0.0f;
    MouseToModelPoint(at.x, at.y, &x, &y, &z, 0, const_cast<HitRecord*>(d.hit), 1);
    SnapToInches(s, &x, &z);
    if (side || front) {
        const float* pa = d.a->position;
        const float* pb = d.b->position;
        const float qx = side ? x + 100.0f : x, qz = side ? z : z + 100.0f;
        float ix = 0.0f, iz = 0.0f;
        GetIntersection(pa[0], pa[2], pb[0], pb[2], side ? x - 100.0f : x, side ? z : z - 100.0f,
                        qx, qz, &ix, &iz);
        if (!(ix == NO_VALUE && iz == NO_VALUE)) {
            x = ix;
            z = iz;
        }
    }
    return {RoundToI32(x), RoundToI32(z)};
}

// The opening's outline along the segment, drawn by inversion; drawn again
// it is gone.
void DrawOpeningFeedback(HDC dc, const SegmentDrag& d, const float p1[3], const float p2[3],
                         HPEN wide, HPEN thin, HPEN dotted) {
    const float y = d.a->position[1];
    SetROP2(dc, R2_NOTXORPEN);
    HGDIOBJ old = SelectObject(dc, wide);
    DrawModelLine(dc, p1[0], y, p1[2], p2[0], y, p2[2], 0);
    if (d.kind == OBJ_WINDOW) {
        SelectObject(dc, thin);
        DrawModelLine(dc, p1[0], y, p1[2], p2[0], y, p2[2], 0);
    }
    SelectObject(dc, dotted);
    DrawModelLine(dc, p1[0], y, p1[2], p1[0], y - d.floorHeight, p1[2], 0);
    DrawModelLine(dc, p2[0], y, p2[2], p2[0], y - d.floorHeight, p2[2], 0);
    SelectObject(dc, old);
    const float middle[2] = {(p1[0] + p2[0]) / 2.0f, (p1[2] + p2[2]) / 2.0f};
    DrawTrackingDimension(dc, d.host, d.a, d.b, 1, middle, d.opening);
    SetROP2(dc, R2_NOTXORPEN);
}

// The press's offset from the opening's reference point: its centre, or the
// end that moves.
POINT ReferenceOffset(const SegmentDrag& d, const OpeningInfo* info, POINT press) {
    if (!info) return {0, 0};
    float at = info->centerFromA;
    if (d.keepSecond) at -= info->width / 2.0f;
    if (d.keepFirst) at += info->width / 2.0f;
    float p[3];
    Along(d.a, d.b, at, p);
    const POINT r = ToPlanPoint(p);
    return {r.x - press.x, r.y - press.y};
}

// The size record of a placed opening and its ends, from its record and
// its two points.
OpeningSize SizeOf(const OpeningInfo* info) {
    return {info->width, info->height, info->elevation};
}

// The Pointer's drag of a placed opening or steps along its host: the press
// on one of its points moves that end, elsewhere the whole. Updates the
// record and the object's points; false when the pointer did not move.
bool SlideHosted(ObjectRecord* o, OpeningInfo* info, float minWidth) {
    ObjectRecord* host = o->parent;
    VertexRecord* first = o->firstVertex;
    if (!host || !info || !info->hostA || !info->hostB || !first || !first->next) return false;
    const HitRecord& hit = gMouseDownHit;
    const bool onVertex = hit.vertexHit && (hit.vertex == first || hit.vertex == first->next);
    const uint8_t keepSecond = onVertex && hit.vertex == first;
    const uint8_t keepFirst = onVertex && hit.vertex == first->next;
    float start = 0.0f, end = 0.0f;
    const float span = GetOpeningSpan(info->hostA, info->hostB, &start, &end);
    if (keepFirst || keepSecond) {
        start -= info->width / 2.0f;
        end += info->width / 2.0f;
    }
    const OpeningSize size = SizeOf(info);
    float p1[3], p2[3];
    for (int i = 0; i < 3; ++i) {
        p1[i] = first->position[i];
        p2[i] = first->next->position[i];
    }
    if (!DragOpeningOnSegment(host, info->hostA, info->hostB, &size, span, start, end, gPressPoint,
                              p1, p2, keepFirst, keepSecond, o->kind, &hit, info, o)) {
        return false;
    }
    if (keepFirst || keepSecond) {
        const float w = PlanDistance(p1, p2);
        info->width = w < minWidth ? minWidth : w;
    }
    const float length = PlanDistance(info->hostA->position, info->hostB->position);
    info->centerFromA = PlanDistance(info->hostA->position, p1) + info->width / 2.0f;
    info->centerToB = length - info->centerFromA;
    first->position[0] = p1[0];
    first->position[2] = p1[2];
    first->next->position[0] = p2[0];
    first->next->position[2] = p2[2];
    RecomputeObjectBounds(o);
    return true;
}

void SelectOnly(ObjectRecord* o) {
    DocumentRecord* doc = gCurrentDocument;
    SelectOnLayers(doc->firstLayer, SELECT_OFF, true);
    SelectDesignObject(o, SELECT_ON, true);
}

}  // namespace

bool DragOpeningOnSegment(ObjectRecord* host, VertexRecord* a, VertexRecord* b,
                          const OpeningSize* size, float span, float start, float end, POINT press,
                          float p1[3], float p2[3], uint8_t keepFirst, uint8_t keepSecond,
                          int16_t kind, const HitRecord* hit, OpeningInfo* info,
                          ObjectRecord* opening) {
    DocumentRecord* doc = gCurrentDocument;
    HWND plan = gPlanWindow;
    if (!doc || !doc->settings || !host || !a || !b || !size || !p1 || !p2 || !plan) return false;
    HDC dc = GetDC(plan);
    if (!dc) return false;
    POINT cursorAtPress{};
    GetPlanCursorPos(&cursorAtPress);
    LayerRecord* floor = doc->workingLayer;
    SegmentDrag d{host,
                  a,
                  b,
                  size,
                  span,
                  start,
                  end,
                  keepFirst,
                  keepSecond,
                  kind,
                  hit,
                  opening,
                  {0, 0},
                  GetCurrentViewCommand(),
                  InchesToPoints(floor ? floor->floorHeight : DEFAULT_FLOOR_HEIGHT, doc->settings)};
    d.offset = ReferenceOffset(d, info, press);
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HPEN thin = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    const int oldRop = SetROP2(dc, R2_NOTXORPEN);
    HGDIOBJ oldPen = SelectObject(dc, wide);
    POINT at = PointerOnSegment(d, cursorAtPress, press);
    ClampOpeningOnSegment(a, b, size, span, start, end, at.x, at.y, p1, p2, keepFirst, keepSecond);
    DrawOpeningFeedback(dc, d, p1, p2, wide, thin, dotted);
    POINT cursor = cursorAtPress;
    while (IsMouseButtonDown()) {
        GetPlanCursorPos(&cursor);
        const POINT now = PointerOnSegment(d, cursor, press);
        if (now.x == at.x && now.y == at.y) continue;
        DrawOpeningFeedback(dc, d, p1, p2, wide, thin, dotted);
        at = now;
        ClampOpeningOnSegment(a, b, size, span, start, end, at.x, at.y, p1, p2, keepFirst,
                              keepSecond);
        DrawOpeningFeedback(dc, d, p1, p2, wide, thin, dotted);
    }
    DrawOpeningFeedback(dc, d, p1, p2, wide, thin, dotted);
    SelectObject(dc, oldPen);
    SetROP2(dc, oldRop);
    DeleteObject(wide);
    DeleteObject(thin);
    DeleteObject(dotted);
    ReleaseDC(plan, dc);
    return cursor.x != cursorAtPress.x || cursor.y != cursorAtPress.y;
}

void DragSelectedOpening() {
    DocumentRecord* doc = gCurrentDocument;
    ObjectRecord* o = gMouseDownHit.object;
    if (!doc || !doc->settings || !o || (o->kind != OBJ_DOOR && o->kind != OBJ_WINDOW)) return;
    OpeningInfo* info = GetOpeningInfo(o);
    if (!info || !info->hostA || !info->hostB || !o->parent) return;
    if (SlideHosted(o, info, OPENING_MIN_WIDTH)) {
        BuildOpeningParts(o);
        UpdateObject3D(o->parent);
    }
    InvalidatePlan();
    SelectOnly(o);
}

void DragSelectedSteps() {
    DocumentRecord* doc = gCurrentDocument;
    ObjectRecord* o = gMouseDownHit.object;
    if (!doc || !doc->settings || !o || o->kind != OBJ_DECK_STEPS) return;
    OpeningInfo* info = GetOpeningInfo(o);
    if (!info || !info->hostA || !info->hostB || !o->parent) return;
    SlideHosted(o, info, OPENING_MIN_WIDTH);
    SelectOnly(o);
    InvalidatePlan();
}
