/*
 * Moves, resizes and rotates objects or single vertices in the two model axes of the current view,
 * leaving the third axis as it is. The object functions apply ready parameters to the selected,
 * unlocked vertices of the chain, then renew the bounds and texture coordinates and mark the
 * object changed. The vertex functions derive the change from the start and current state of a
 * drag and do none of that renewal. Both routes share the same helpers, which turn or scale
 * positions about an anchor and tangents about zero. The drag rectangles are computed apart from
 * this and touch no object.
 */
#include "model/transforms.h"

#include <cmath>

#include "model/objects.h"
#include "model/projection.h"
#include "model/settings.h"
#include "model/texture_coords.h"
#include "model/units.h"
#include "model/upcalls.h"
#include "shared/gnrlmath.h"
#include "shared/rounding.h"
#include "model/program.h"

namespace {

// The two axes of the current design's view orientation; false without one.
bool CurrentAxes(int* a, int* b) {
    // The axes are left unset when this returns false, so callers must not use them then; each
    // transform returns at once.
    if (!gCurrentDocument || !gCurrentDocument->settings) return false;
    GetOrientationAxes(GetViewOrientation(gCurrentDocument->settings), a, b);
    return true;
}

bool IsMovable(const VertexRecord* v) {
    return v->selected && !v->locked;
}

bool IsZeroInAxes(const float t[3], int a, int b) {
    return t[a] == 0.0f && t[b] == 0.0f;
}

void ScaleTangent(float t[3], int a, int b, float fa, float fb) {
    // A zero tangent must stay exactly zero: RowSpanLength in the texture code compares with 0.0f
    // to tell a straight span from a curved one.
    if (IsZeroInAxes(t, a, b)) return;
    ScalePointAbout(&t[a], &t[b], 0.0f, 0.0f, fa, fb);
}

void RotateTangent(float t[3], int a, int b, float angle) {
    if (IsZeroInAxes(t, a, b)) return;
    RotatePointAbout(&t[a], &t[b], 0.0f, 0.0f, angle);
}

void ScaleVertex(VertexRecord* v, int a, int b, float fa, float fb, float ca, float cb) {
    // Tangents are treated as offsets, so they scale about zero and only the position uses the
    // anchor. Scaling both by the same factors keeps the shape of a curve in step with its ends.
    ScaleTangent(v->inTangent, a, b, fa, fb);
    ScalePointAbout(&v->position[a], &v->position[b], ca, cb, fa, fb);
    ScaleTangent(v->outTangent, a, b, fa, fb);
}

void TurnVertex(VertexRecord* v, int a, int b, float angle, float ca, float cb) {
    RotateTangent(v->inTangent, a, b, angle);
    RotatePointAbout(&v->position[a], &v->position[b], ca, cb, angle);
    RotateTangent(v->outTangent, a, b, angle);
}

// Bounds, texture coordinates and the rebuild mark after a transform.
void FinishTransform(ObjectRecord* object) {
    // This must follow the loop over the vertices, because bounds and row lengths are measured
    // from their final positions and tangents. It runs even when no vertex was movable, so the
    // object is marked changed in that case too.
    RecomputeObjectBounds(object);
    ComputePlanarTextureCoords(object);
    ComputeRowTextureU(object);
    object->changed = 1;
}

int16_t RoundDistance(float v) {
    return RoundToI16(v);
}

}  // namespace

void MoveObject(ObjectRecord* object, const TransformParams* params) {
    int a, b;
    if (!object || !params || !CurrentAxes(&a, &b)) return;
    for (VertexRecord* v = object->firstVertex; v; v = v->next) {
        if (!IsMovable(v)) continue;
        // The parameters are indexed by model axis, not by screen direction, so the same a and b
        // pick the position and the offset.
        v->position[a] += params->offset[a];
        v->position[b] += params->offset[b];
    }
    FinishTransform(object);
    // The terrain grid is reset only after the vertices have their new places.
    if (object->kind == OBJ_TOPOGRAPHY) gModelUpcalls.ResetTerrainGrid();
}

void ResizeObject(ObjectRecord* object, const TransformParams* params) {
    int a, b;
    if (!object || !params || !CurrentAxes(&a, &b)) return;
    for (VertexRecord* v = object->firstVertex; v; v = v->next) {
        if (!IsMovable(v)) continue;
        ScaleVertex(v, a, b, params->scale[a], params->scale[b], params->anchor[a],
                    params->anchor[b]);
    }
    FinishTransform(object);
}

void RotateObject(ObjectRecord* object, const TransformParams* params) {
    int a, b;
    if (!object || !params || !CurrentAxes(&a, &b)) return;
    for (VertexRecord* v = object->firstVertex; v; v = v->next) {
        if (!IsMovable(v)) continue;
        TurnVertex(v, a, b, params->angle, params->anchor[a], params->anchor[b]);
    }
    FinishTransform(object);
}

void MoveVertex(VertexRecord* vertex, uint32_t flags, const DragTransform* drag) {
    int a, b;
    if (!vertex || !drag || !CurrentAxes(&a, &b)) return;
    float da = drag->current[a] - drag->start[a];
    float db = drag->current[b] - drag->start[b];
    if (flags & DRAW_DOMINANT_AXIS) {
        // Only the larger movement survives: 5 and -8 become 0 and -8. On a tie the first axis is
        // dropped.
        if (std::fabs(da) <= std::fabs(db)) {
            da = 0.0f;
        } else {
            db = 0.0f;
        }
    }
    // Without this flag the vertex moves even if it is unselected or locked.
    if ((flags & DRAW_SELECTED_VERTICES) && !IsMovable(vertex)) return;
    vertex->position[a] += da;
    vertex->position[b] += db;
}

void ResizeVertex(VertexRecord* vertex, uint32_t flags, const DragTransform* drag) {
    int a, b;
    if (!vertex || !drag || !CurrentAxes(&a, &b)) return;
    float fa = GetScaleFactor(drag->start[a], drag->current[a], drag->anchor[a]);
    float fb = GetScaleFactor(drag->start[b], drag->current[b], drag->anchor[b]);
    // The first axis sets the factor for both, whichever was dragged further, so proportions are
    // kept.
    if (flags & DRAW_DOMINANT_AXIS) fb = fa;
    if (fa == 1.0f && fb == 1.0f) return;
    if ((flags & DRAW_SELECTED_VERTICES) && !IsMovable(vertex)) return;
    ScaleVertex(vertex, a, b, fa, fb, drag->anchor[a], drag->anchor[b]);
}

void RotateVertex(VertexRecord* vertex, uint32_t flags, const DragTransform* drag) {
    int a, b;
    if (!vertex || !drag || !CurrentAxes(&a, &b)) return;
    float delta = GetAngleDelta(drag->startAngle, drag->currentAngle);
    if (delta == 0.0f) return;
    // As in MoveVertex, selection and lock count only when the flag asks for them.
    if ((flags & DRAW_SELECTED_VERTICES) && !IsMovable(vertex)) return;
    TurnVertex(vertex, a, b, delta, drag->anchor[a], drag->anchor[b]);
}

void OffsetPoint(float* x, float* y, float dx, float dy) {
    if (!x || !y) return;
    *x += dx;
    *y += dy;
}

float GetDelta(float a, float b) {
    return b - a;
}

void ScalePointAbout(float* x, float* y, float anchorX, float anchorY, float factorX,
                     float factorY) {
    if (!x || !y) return;
    *x = (*x - anchorX) * factorX + anchorX;
    *y = (*y - anchorY) * factorY + anchorY;
}

float GetScaleFactor(float oldValue, float newValue, float anchor) {
    float d = oldValue - anchor;
    // A start point level with the anchor has no extent to scale, so the factor is 1 and the
    // division by zero is avoided. Otherwise, from 30 to 50 about 10 gives 40 / 20, or 2. Dragging
    // past the anchor gives a negative factor, which mirrors the points.
    if (d == 0.0f) return 1.0f;
    return (newValue - anchor) / d;
}

void RotatePointAbout(float* x, float* y, float centerX, float centerY, float angle) {
    if (!x || !y) return;
    float length = 0.0f;
    // The point is taken as a length and an angle from the centre; the angle is increased, the
    // length kept, and the result turned back into an offset.
    float a0 = GetLineLengthAndAngle(centerX, centerY, *x, *y, &length);
    float dx = 0.0f, dy = 0.0f;
    GetPointFromLengthAndAngle(a0 + angle, length, &dx, &dy);
    *x = centerX + dx;
    *y = centerY + dy;
}

float GetAngleDelta(float startAngle, float currentAngle) {
    // Angles above pi are brought down by a full turn, so going from 350 to 10 degrees gives 20
    // and not -340. The difference itself is not wrapped: 170 to 190 gives -340, which puts points
    // in the same place as 20.
    if (startAngle > GEOM_PI) startAngle -= GEOM_TWO_PI;
    if (currentAngle > GEOM_PI) currentAngle -= GEOM_TWO_PI;
    return currentAngle - startAngle;
}

void GetDragRect(float x0, float y0, float x1, float y1, float rect[4], RECT* irect, uint8_t zoom,
                 uint8_t fromCenter) {
    if (!rect || !irect) return;
    if (zoom) {
        x0 = ZoomFloat(x0);
        y0 = ZoomFloat(y0);
        x1 = ZoomFloat(x1);
        y1 = ZoomFloat(y1);
    }
    // Sorting the corners lets the drag run in any direction. The order is top, left, bottom,
    // right, unlike the field order of RECT.
    rect[0] = std::fmin(y0, y1);
    rect[1] = std::fmin(x0, x1);
    rect[2] = std::fmax(y0, y1);
    rect[3] = std::fmax(x0, x1);
    irect->left = RoundToI16(rect[1]);
    irect->top = RoundToI16(rect[0]);
    irect->right = RoundToI16(rect[3]);
    irect->bottom = RoundToI16(rect[2]);
    // From here the first point is the centre, and the side opposite the drag moves out by the
    // same distance. With x0 = 10 and x1 = 30, the left edge goes from 10 to -10.
    if (!fromCenter) return;
    if (y0 < y1) {
        rect[0] -= y1 - y0;
        // The distance is rounded on its own and not taken from the widened float edge, so the two
        // rectangles can differ by a unit here.
        irect->top -= RoundDistance(y1 - y0);
    } else {
        rect[2] += y0 - y1;
        irect->bottom += RoundDistance(y0 - y1);
    }
    if (x0 < x1) {
        rect[1] -= x1 - x0;
        irect->left -= RoundDistance(x1 - x0);
    } else {
        rect[3] += x0 - x1;
        irect->right += RoundDistance(x0 - x1);
    }
}

void GetConstrainedDragRect(uint32_t modifiers, float x0, float y0, float x1, float y1,
                            float rect[4], RECT* irect, uint8_t zoom, uint8_t fromCenter) {
    // The height takes the width's size and keeps its own direction: a drag of 30 by -5 becomes 30
    // by -30. With no vertical movement it goes towards smaller y. This happens before zooming, in
    // the units of the points passed in.
    if (modifiers & TOOLMOD_SHIFT) {
        float d = std::fabs(x1 - x0);
        y1 = y1 > y0 ? y0 + d : y0 - d;
    }
    GetDragRect(x0, y0, x1, y1, rect, irect, zoom, fromCenter);
}

void NotifyDragPoints(float x0, float y0, float x1, float y1, int code) {}
