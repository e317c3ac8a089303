// Hit tests: what lies under a press in the plan (a resize handle of a
// selected object, a vertex, a segment or a whole object) on the visible
// working floors, and the rubber-band selection. The pressed point and every
// projected point are in the plan's logical coordinates (zoomed plan units).
#pragma once

#include <windows.h>

#include <cstdint>

#include "model/records.h"

// The pick tolerance of the current design in pixels: at least 2; 5 without
// a design.
int GetPickTolerance();

bool HitTestBoxHandles(LayerRecord* firstLayer, HitRecord* hit, uint8_t selectedOnly,
                       const int16_t* kinds, int kindCount);
bool HitTestLayerBoxHandles(LayerRecord* layer, HitRecord* hit, uint8_t selectedOnly,
                            const int16_t* kinds, int kindCount);
bool HitTestObjectBoxHandles(float x, float y, float z, HitRecord* hit);
bool HitTestObject(ObjectRecord* object, HitRecord* hit, uint8_t selectedOnly, const int16_t* kinds,
                   int kindCount);
bool HitTestObjectSegments(ObjectRecord* object, HitRecord* hit);
bool HitTestSegment(ObjectRecord* object, VertexRecord* a, VertexRecord* b, HitRecord* hit,
                    int penX, int penY);
bool HitTestSpan(VertexRecord* a, VertexRecord* b, HitRecord* hit, int penX, int penY);
bool HitTestVertex(VertexRecord* vertex, HitRecord* hit, int penX, int penY);
// The plan rectangle of the control polygon A, A + A's out-tangent,
// B - B's in-tangent, B.
void GetCurveSpanRect(float ax, float aOutX, float bInX, float bx, float ay, float aOutY,
                      float bInY, float by, float az, float aOutZ, float bInZ, float bz,
                      RECT* rect);
// Gives the selection mode to every object of the visible working layers that
// lies wholly inside the band.
void SelectInRect(LayerRecord* firstLayer, const RECT* band, uint8_t mode, bool redraw);
void SelectInRectOnLayer(LayerRecord* layer, const RECT* band, uint8_t mode, bool redraw);
