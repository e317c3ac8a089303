// The point-by-point tools: the modal point input that most building tools
// take their outline from, the area and path tools (topography, flooring and
// ground cover, fill regions, pathways, edging, fences), the stair, railing,
// deck and roof tools, and the viewpoint tool. The tracking functions
// themselves are declared with the framework (tools.h); this header holds
// what they share and the object-making halves, each of which turns the
// outline a gesture produced into a finished object with its derived parts.
#pragma once

#include <windows.h>

#include <cstdint>

#include "model/records.h"

// ---- Point input ----------------------------------------------------------------
// How TrackPolylinePoints treats one tool's points.
struct PolylineOptions {
    uint8_t curved;                 // tangents made smooth after every point
    uint8_t closable;               // the input ends as a closed region (kind 8)
    uint8_t constrainWithoutShift;  // 1: constrained unless SHIFT; 0: only while SHIFT
    int16_t drawingKind;            // the kind the polyline is drawn as while it grows
};

// The thresholds of the point input, in plan points: a click this near the
// previous point in every axis is ignored; one this near the first point
// (after the plan zoom) ends the input there.
inline constexpr float POLYLINE_MIN_STEP = 20.0f;
inline constexpr float POLYLINE_CLOSE_DISTANCE = 10.0f;

// Phases 1 and 2 only mark the plan as dragging. Phase 3 (the release of
// the first click) runs the modal input: one vertex per click, ended by a
// right click, a double click, a key or a click back on the first point.
// Returns the new polyline (kind 8 closed or 9 open) on the working floor,
// recorded as the gesture's created object; none when nothing was made (no
// design or floor, or too few points: a closable shape needs 3, an open one 2).
ObjectRecord* TrackPolylinePoints(int32_t px, int32_t py, float x, float y, float z, uint16_t phase,
                                  const PolylineOptions& options);

// The polyline that the point input makes from the points (three floats
// each) on the working floor, ended as by a click back on the first point
// (closed, for a closable tool) or by a double click (open); none as for
// TrackPolylinePoints.
ObjectRecord* MakePolylineObject(const float* points, uint32_t count,
                                 const PolylineOptions& options, bool closed);
// Constrains p against the last point for the view orientation: in the
// plan to one of eight directions, in the elevations to one axis.
void ConstrainPolylinePoint(uint16_t orientation, const float last[3], float p[3]);

// The options of each point-input tool (its tool id; the railing and stair
// by their mode, 1 straight, 2 curved).
PolylineOptions GetPolylineOptions(uint16_t tool, uint16_t mode = 1);

// ---- Area and path tools: the finished objects -----------------------------------
// Each takes the polyline the point input returned (the oval the fill region
// tool dragged), gives it the tool's kind, colours, textures and defaults,
// builds its derived parts and its 3D form, and records it as the gesture's
// created object. Nothing for a missing object.
void FinishTopography(ObjectRecord* object);
void FinishFlooring(ObjectRecord* object);
void FinishFillRegion(ObjectRecord* object);
void FinishPathway(ObjectRecord* object);
void FinishEdging(ObjectRecord* object);
void FinishFence(ObjectRecord* object);

// ---- Stair, railing and deck ------------------------------------------------------
// curved: the curved stair (style 801) or railing (803), else straight (800, 802).
// SetStairFields gives a stair path the defaults only; FinishStair also
// builds it and records it.
void SetStairFields(ObjectRecord* object, bool curved);
void FinishStair(ObjectRecord* object, bool curved);
void FinishRailing(ObjectRecord* object, bool curved);
void FinishDeck(ObjectRecord* object);

// The quarter ellipse of a curved stair from its start S to the pointer P
// (both model points): the box {top, left, bottom, right} on the x and
// depth axes that MakeArcObject takes and its start angle (the sweep is
// always -90 degrees); SHIFT makes the drag box square. False when S and P
// give an empty box.
bool GetCurvedStairArc(const float s[3], const float p[3], uint32_t modifiers, float box[4],
                       float* startAngle);
// A curved stair along the arc from S to P on the working floor; none when P
// is S (after rounding) or nothing could be made.
ObjectRecord* MakeCurvedStair(const float s[3], const float p[3], uint32_t modifiers);

// ---- Roof ---------------------------------------------------------------------------
// The outline of a roof dragged from A to C: the four corners, the first
// edge a long side, and the ridge ends R1 and R2 moved by the roof style.
struct RoofSketch {
    float corners[4][3];
    float ridge[2][3];
    uint8_t shortSides[2];  // the short side through R1's (0) and R2's (1) end is drawn
    uint8_t alongDepth;     // the long sides run along the depth axis
};
RoofSketch GetRoofSketch(const float a[3], const float c[3], uint32_t style);
// A roof from A to C on the working floor (corners at the roof base: the
// press elevation less the working floor's height), with its planes; none
// when C is A (after rounding) or nothing could be made.
ObjectRecord* MakeRoofObject(const float a[3], const float c[3]);

// ---- Viewpoint ------------------------------------------------------------------------
// The view target of the viewpoint tool: the pointer P, constrained to the
// axis of its larger offset from the eye E while SHIFT is held.
void GetViewpointTarget(const float eye[3], const float p[3], bool shift, float t[3]);
// The walk heading (degrees) that looks from the eye towards the target.
float GetViewpointHeading(const float eye[3], const float t[3]);

// ---- Feedback ---------------------------------------------------------------------------
// The plan window's own DC for one scope (none without a plan window); its
// raster operation is whatever the framework set (R2_NOT during a dispatch).
class PlanFeedbackDC {
public:
    PlanFeedbackDC();
    ~PlanFeedbackDC();
    PlanFeedbackDC(const PlanFeedbackDC&) = delete;
    PlanFeedbackDC& operator=(const PlanFeedbackDC&) = delete;
    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// The model segment a-b projected into the plan (with perspective in a
// scaled view) and drawn in the DC's current mode.
void DrawFeedbackSegment(HDC dc, const float a[3], const float b[3]);
