// View projection: the plan's view direction (tilt and turn), the scaled
// view's magnification and perspective, the near-plane clip, the working
// plane and the hit test of the walk-through viewpoint marker.
//
// Model space: x and depth are the plan axes, y the elevation (pointing down).
// View space: x to the right, y downward on the drawing surface, z along the
// line of sight; with tilt 90 and turn 0 a model point (x, y, z) has view
// coordinates (x, z, -y).
#pragma once

#include <windows.h>

#include <cstdint>

// Degrees to radians (single precision).
inline constexpr float DEGREES_TO_RADIANS = 0.017453292f;

// The view state, shared by all design windows.
extern float gViewTiltAngle;  // degrees about the horizontal axis; 90 looks straight down
extern float gViewTurnAngle;  // degrees about the vertical axis
extern float gCosViewTilt, gSinViewTilt;
extern float gCosViewTurn, gSinViewTurn;
extern uint8_t gScaledView;  // 1: view-scale magnification and perspective
extern float gViewScale;
extern float gEyeDistance;
extern float gViewOriginX, gViewOriginY, gViewOriginZ;  // model point at the view origin
extern float gWorkingPlane[4];   // view-space plane a x + b y + c z = d of the guide plane
extern uint8_t gSegmentClipped;  // the near-plane clip moved a segment's first end
extern uint8_t gSegmentCulled;   // it moved the second end (both: the segment lies beyond)

// Stores the cosines and sines of the two angles and, with a current design,
// recomputes gWorkingPlane from the guide plane of its view orientation.
void SetupViewTransform(float tilt, float turn, float* cosTilt, float* sinTilt, float* cosTurn,
                        float* sinTurn, uint8_t perspective);
// Model to view space, without zoom.
void RotateToView(float* x, float* y, float* z, float cosTilt, float sinTilt, float cosTurn,
                  float sinTurn, float originX, float originY, float originZ);
// The same after multiplying the point by the plan zoom when the flag is set.
void TransformToView(float* x, float* y, float* z, float cosTilt, float sinTilt, float cosTurn,
                     float sinTurn, float originX, float originY, float originZ, uint8_t zoom);
// The exact inverse of RotateToView (the plan zoom is not undone).
void TransformFromView(float* x, float* y, float* z, float cosTilt, float sinTilt, float cosTurn,
                       float sinTurn, float originX, float originY, float originZ);
// The perspective of eye distance d and its inverse.
void ApplyPerspective(float* x, float* y, float* z, float d, float offsetX, float offsetY,
                      float offsetZ);
void RemovePerspective(float* x, float* y, float* z, float d, float offsetX, float offsetY,
                       float offsetZ);
// Clips a view-space segment at the near plane, setting gSegmentClipped and
// gSegmentCulled (never clearing them).
void ClipSegmentToNearPlane(float* x0, float* y0, float* z0, float* x1, float* y1, float* z1);
// The near plane's z: beyond it a point is clipped.
float GetNearPlane();
// The full projection of a model segment for drawing.
void ProjectSegment(float* x0, float* y0, float* z0, float* x1, float* y1, float* z1,
                    uint8_t perspective);
// The rest of ProjectSegment for a segment whose ends are already in the
// view (TransformToView with the plan zoom): the near plane and the
// perspective.
void ProjectViewSegment(float* x0, float* y0, float* z0, float* x1, float* y1, float* z1,
                        uint8_t perspective);
// What ProjectSegment makes of one end of a segment that needs no clipping,
// with the plan zoom given (CurrentPlanZoom): false when the point lies
// beyond the near plane before or after the perspective, where the segment
// must go through ProjectSegment. Points of a chain projected once each give
// the values ProjectSegment gives their segments.
bool ProjectUnclippedPoint(float* x, float* y, float* z, float zoom, uint8_t perspective);
// The plane through three points: normal (a, b, c) and d = normal . first point.
void GetPlaneEquation(float x1, float y1, float z1, float x2, float y2, float z2, float x3,
                      float y3, float z3, float* a, float* b, float* c, float* d);
// The third coordinate of the plane at (x, y); d - (a x + b y) when c is 0.
float GetPlaneZ(float x, float y, float a, float b, float c, float d);
// The view depth at (x, y) of the plane through the lot at the given level.
float GetWorkingPlaneDepth(float x, float y, float level);
struct DesignSettings;
// The walk-through viewpoint marker as the plan shows it, in plan logical
// points: the eye's point (the centre of its 10 by 10 disc) and the
// triangle of the direction tip, 20 long along the heading.
struct ViewpointMarker {
    POINT centre;
    POINT tip[3];
};
ViewpointMarker GetViewpointMarker(const DesignSettings* s);
// 0 none, 1 on the walk-through viewpoint marker's direction tip, 2 on its centre.
int HitTestViewpointMarker(int32_t x, int32_t y);

// The two model axes (0 x, 1 elevation, 2 depth) that a view orientation
// shows: 1 x and elevation, 2 x and depth, 3 depth and elevation (any other
// value as 2).
void GetOrientationAxes(uint16_t orientation, int* first, int* second);

// True when the pixel (x, y) lies inside the polygon, by the winding rule or
// the alternate (even-odd) rule; the pixel is sampled at its centre.
bool PointInPolygon(const POINT* points, int count, int32_t x, int32_t y, bool winding);
