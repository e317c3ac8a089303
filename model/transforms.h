// Object transforms: move, resize and rotate the selected, unlocked vertices
// of an object in the two axes of the view orientation; the same on a single
// vertex copy during a drag; and the point and drag-rectangle routines.
#pragma once

#include <windows.h>

#include <cstdint>

#include "model/records.h"

void MoveObject(ObjectRecord* object, const TransformParams* params);
void ResizeObject(ObjectRecord* object, const TransformParams* params);
void RotateObject(ObjectRecord* object, const TransformParams* params);

// The drag previews on one vertex. The flags are the plan drawing flags:
// DRAW_SELECTED_VERTICES leaves an unselected or locked vertex alone,
// DRAW_DOMINANT_AXIS constrains the move to the larger offset and the resize
// to the first factor.
void MoveVertex(VertexRecord* vertex, uint32_t flags, const DragTransform* drag);
void ResizeVertex(VertexRecord* vertex, uint32_t flags, const DragTransform* drag);
void RotateVertex(VertexRecord* vertex, uint32_t flags, const DragTransform* drag);

void OffsetPoint(float* x, float* y, float dx, float dy);
float GetDelta(float a, float b);  // b - a
// Each coordinate (p - anchor) * factor + anchor.
void ScalePointAbout(float* x, float* y, float anchorX, float anchorY, float factorX,
                     float factorY);
// (new - anchor) / (old - anchor); 1.0 when old lies on the anchor.
float GetScaleFactor(float oldValue, float newValue, float anchor);
// Turns the point about the centre by the angle, counter-clockwise on screen.
void RotatePointAbout(float* x, float* y, float centerX, float centerY, float angle);
// current - start, each first reduced by 2 pi when above pi.
float GetAngleDelta(float startAngle, float currentAngle);
// The rectangle of a drag from (x0, y0) to (x1, y1): a float rectangle
// {top, left, bottom, right} and an integer one; from the centre when asked.
void GetDragRect(float x0, float y0, float x1, float y1, float rect[4], RECT* irect, uint8_t zoom,
                 uint8_t fromCenter);
// The same, made a square first while SHIFT is held (TOOLMOD_SHIFT).
void GetConstrainedDragRect(uint32_t modifiers, float x0, float y0, float x1, float y1,
                            float rect[4], RECT* irect, uint8_t zoom, uint8_t fromCenter);
// Called by the tools before they draw drag feedback; it has no effect.
void NotifyDragPoints(float x0, float y0, float x1, float y1, int code);
