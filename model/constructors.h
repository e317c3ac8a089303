// Object constructors used by the tools, the builders and the palettes.
#pragma once

#include <vector>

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
// The region CreateCurveRegion makes, without its plan bounds, 3D box and
// texture coordinates: for a caller that moves its points next and measures
// it then (what those would be here would be replaced).
ObjectRecord* CreateUnmeasuredCurveRegion(const float* positions, const float* positions2,
                                          const float* inTangents, const float* outTangents,
                                          const float* inTangents2, const float* outTangents2,
                                          uint32_t n, LayerRecord* layer, bool designStyles);
// What CreateCurveRegion (measure) or CreateUnmeasuredCurveRegion makes of
// these points with every tangent zero, the same to the bit, measured from
// the points themselves rather than by walks of the new vertices.
ObjectRecord* CreateStraightRegion(const float* positions, const float* positions2, uint32_t n,
                                   LayerRecord* layer, bool designStyles, bool measure);

// A generated part of one or two rows of n straight points, made in one go:
// what CreateStraightRegion(positions, positions2, n, layer, true, !turned)
// followed by UnlinkObject and the part's kind makes of them, then, when
// turned, what the builders' turn in the plan about (cx, cz) makes of it
// (the positions turned, the part measured and given its texture
// coordinates again from the turned points), and, when dressed, colour 1
// and every vertex's two textures and colours. The same to the bit, but
// each record is written once and every measure is taken from the points
// rather than by walks of the new records. For 2 to STRAIGHT_PART_MOST
// points a row with a current design that has its settings; none otherwise
// or when memory runs out.
inline constexpr uint32_t STRAIGHT_PART_MOST = 8;
struct StraightPart {
    int16_t kind = OBJ_REGION;
    const float* positions = nullptr;   // the first row, three floats a point
    const float* positions2 = nullptr;  // the second row, none for one row
    uint32_t n = 0;
    LayerRecord* layer = nullptr;
    bool turned = false;
    float angle = 0.0f;
    float cx = 0.0f;
    float cz = 0.0f;
    bool dressed = false;
    RGB16 color1{};
    uint32_t frontTexture = 0;
    uint32_t backTexture = 0;
    RGB16 frontColor{};
    RGB16 backColor{};
};
ObjectRecord* MakeStraightPart(const StraightPart& part);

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
// One vertex of a view arc: its point and its tangent, which is both the
// vertex's in and out tangent.
struct ArcVertex {
    float position[3];
    float tangent[3];
};
// View arcs, angles in degrees. The arc in the box (x1, y1)-(x2, y2) runs
// from start + sweep back to start in spans of at most the span angle; it is
// circular with the radius of the box's longer side, squashed to the box
// when that is not square, at the kept third coordinate, its axes swapped for
// the view orientation. Its vertices are an arc about the origin moved to the
// box's centre, so that one arc about the origin serves every box of its
// radius and angles.
//
// The vertex count: one more than the spans, none for a zero sweep.
uint32_t ViewArcVertexCount(float sweepAngle, float spanAngle);
// Half the longer side of the box.
float ViewArcRadius(float x1, float y1, float x2, float y2);
// The arc of the radius about the origin of the view plane ((x, y), z 0)
// into ViewArcVertexCount(sweepAngle, spanAngle) vertices.
void ViewArcAboutOrigin(float radius, float startAngle, float sweepAngle, float spanAngle,
                        ArcVertex* out);
// An arc about the origin placed in the box; `out` may be `origin`.
void PlaceViewArc(const ArcVertex* origin, uint32_t count, float x1, float y1, float x2, float y2,
                  float kept, uint16_t orientation, ArcVertex* out);
// The vertices of the arc in the box, made without an object; false (and
// none) without a design or for a box that is a point.
bool MakeViewArc(float x1, float y1, float x2, float y2, float startAngle, float sweepAngle,
                 float kept, uint16_t orientation, float spanAngle, std::vector<ArcVertex>* out);
// The arc as an object of its own (no layer); none where MakeViewArc fails.
ObjectRecord* CreateViewArcObject(float x1, float y1, float x2, float y2, float startAngle,
                                  float sweepAngle, float kept, uint16_t orientation,
                                  float spanAngle);
ObjectRecord* CreateTextObject(const RECT* rect, HWND editWindow, LayerRecord* layer);
ObjectRecord* CreateDimensionObject(float ax, float ay, float bx, float by, float ox, float oy,
                                    LayerRecord* layer);
void CreateDimensionLabel(ObjectRecord* dimension, float x, float y, bool withLabel);
ObjectRecord* CreatePlantObject(LayerRecord* layer, bool designStyles, uint32_t plantId);
