// Object constructors used by the tools, the builders and the palettes.
#pragma once

#include "model/records.h"

// Point arrays hold three f32 (x, elevation, depth) per point.
ObjectRecord* CreateCurveObject(const float* positions, const float* positions2,
                                const float* inTangents, const float* outTangents,
                                const float* inTangents2, const float* outTangents2, uint32_t n,
                                LayerRecord* layer, bool designStyles, int16_t kind,
                                uint8_t closed);
ObjectRecord* CreateCurveRegion(const float* positions, const float* positions2,
                                const float* inTangents, const float* outTangents,
                                const float* inTangents2, const float* outTangents2, uint32_t n,
                                LayerRecord* layer, bool designStyles);
ObjectRecord* CreateCurveLine(const float* positions, const float* positions2,
                              const float* inTangents, const float* outTangents,
                              const float* inTangents2, const float* outTangents2, uint32_t n,
                              LayerRecord* layer, bool designStyles);
ObjectRecord* AddPolylinePoint(ObjectRecord* object, float x, float y, float z, LayerRecord* layer,
                               int phase, bool designStyles);
ObjectRecord* AddCurvePoint(ObjectRecord* object, float x, float y, float z, LayerRecord* layer,
                            int phase, bool designStyles, uint16_t orientation);
ObjectRecord* CreateRectangleObject(float x1, float y1, float x2, float y2, LayerRecord* layer,
                                    bool designStyles);
ObjectRecord* CreatePolygonObject(float cx, float cy, float px, float py, LayerRecord* layer,
                                  uint16_t n, bool designStyles, float third);
// Angles in degrees.
ObjectRecord* CreateViewArcObject(float x1, float y1, float x2, float y2, float startAngle,
                                  float sweepAngle, float kept, uint16_t orientation,
                                  float spanAngle);
ObjectRecord* CreateTextObject(const RECT* rect, HWND editWindow, LayerRecord* layer);
ObjectRecord* CreateDimensionObject(float ax, float ay, float bx, float by, float ox, float oy,
                                    LayerRecord* layer);
void CreateDimensionLabel(ObjectRecord* dimension, float x, float y, bool withLabel);
ObjectRecord* CreatePlantObject(LayerRecord* layer, bool designStyles, uint32_t plantId);
