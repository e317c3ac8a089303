// The arc maker shared by the CAD arc tools, the curved stair tool, the plan
// drawing of arcs and the door swing, and the XOR feedback of a circular arc.
#pragma once

#include <windows.h>

#include <cstdint>

// The points of an elliptic arc in the box {top, left, bottom, right} (two
// axes of the view orientation, the third coordinate the kept value) from
// the start angle through the sweep (degrees): copied into the arrays given
// (three f32 per point), counted, and drawn on the DC when asked. A closed
// arc leaves out its last point, which repeats the first. Nothing without a
// DC, a box or a count.
void MakeArcObject(HDC dc, const float box[4], float startAngle, float sweepAngle,
                   uint16_t orientation, float kept, float* positions, float* inTangents,
                   float* outTangents, uint8_t draw, uint32_t* count, uint8_t closed);

// Draws, in the plan's current drawing mode, the arc of the given radius about
// the centre c from the start angle (radians, 0 to 2 pi) to the direction of
// the point q, with the radius lines to q's direction and to p. Points are in
// view-plane model coordinates. Returns the sweep in degrees: clockwise
// (negative) unless SHIFT is held; 0 without a design.
float DrawArcFeedback(int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t qx, int32_t qy,
                      float startAngle, float radius, uint16_t subTool);
