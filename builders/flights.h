// What the staircase, railing and deck builders share: the running state of
// one stair, the straight flights of steps, the balusters and rails along a
// landing side, the square posts, the straight railing span, and the boxes
// that all of these are made of.
//
// Coordinates are plan points (x, y, z): x and z span the plan, y is the
// vertical coordinate and decreases upward. A plan direction is an angle as
// GetLineLengthAndAngle returns it on x and z; the side at a + 90 degrees of
// a walking direction a is its left side, the side at a - 90 degrees its
// right side.
#pragma once

#include <cstdint>

#include "model/document.h"
#include "model/records.h"

struct DesignSettings;

struct PlanPoint {
    float x;
    float y;
    float z;
};

// ---- Plan geometry ---------------------------------------------------------

// P moved d along the plan direction a; y unchanged.
PlanPoint MoveInPlan(PlanPoint p, float angle, float d);
// The plan direction from p to q; writes the plan length when asked.
float PlanDirection(PlanPoint p, PlanPoint q, float* length = nullptr);
PlanPoint PointOf(const VertexRecord* v);
PlanPoint AtHeight(PlanPoint p, float y);

// ---- Parts -----------------------------------------------------------------

// What a part shows: its colour 1 and, on both sides of every vertex, one
// texture id and one colour.
struct PartLook {
    RGB16 color1;
    uint32_t texture;
    RGB16 vertexColor;
};
inline PartLook MakeLook(uint32_t texture, RGB16 color) {
    return {color, texture, color};
}

// A closed two-row part of n points (at most 4): the lower row at the points
// of `lower`, the upper row at those of `upper`. It is made for the owner's
// layer (the working floor when it has none), given the kind and the look,
// and appended to the owner's parts. None when it cannot be made.
ObjectRecord* AddBoxPart(ObjectRecord* owner, int16_t kind, const PlanPoint* lower,
                         const PlanPoint* upper, uint32_t n, const PartLook& look);
// Whether AddBoxPart may still make a part for the owner: not once its
// builder made BUILDER_PART_LIMIT parts (under a PartsTail guard) or the part
// budget is spent. The builders' loops stop then, so that a count far beyond
// what can be made costs nothing more.
bool CanAddPart(const ObjectRecord* owner);
// Appends a part to the owner's parts. While a PartsTail guard for the owner
// lives, the tail is remembered, so that a builder making thousands of parts
// does not walk the list for each one.
void AppendOwnedPart(ObjectRecord* owner, ObjectRecord* part);
class PartsTail {
public:
    explicit PartsTail(ObjectRecord* owner);
    ~PartsTail();
    PartsTail(const PartsTail&) = delete;
    PartsTail& operator=(const PartsTail&) = delete;

private:
    ObjectRecord* savedOwner_;
    ObjectRecord* savedTail_;
    int savedParts_;
};
// The corners of the square of half size s on P turned to the direction a.
void GetSquareCorners(PlanPoint p, float angle, float s, PlanPoint out[4]);
// The square of half size s on P turned to a, from yLow up to yHigh.
ObjectRecord* AddSquareBox(ObjectRecord* owner, int16_t kind, PlanPoint p, float angle, float s,
                           float yLow, float yHigh, const PartLook& look);

// ---- Sanitised values ------------------------------------------------------

// At most this many steps, balusters or posts come from one count.
inline constexpr int BUILDER_COUNT_LIMIT = 10000;
// At most this many box parts go to one staircase, railing or deck while its
// builder runs (under a PartsTail guard), whatever its sides and spans add up to.
inline constexpr int BUILDER_PART_LIMIT = BUILDER_COUNT_LIMIT;
// The value truncated toward zero and clamped to [low, high]; low for a value
// that is not a number.
int ClampCount(double value, int low, int high);
// The value when it is finite, else 0.
float FiniteOr0(float value);
// A design-unit length in plan points, and inches in plan points.
float LengthToPoints(float units);
float InchesInPoints(float inches);
float InchesInUnits(float inches);

// ---- The running state of one stair ----------------------------------------

extern float gRunElevation;             // height above the base at which the next step starts
extern uint8_t gFirstStepPending;       // the next step is the first one
extern uint8_t gLastSegment;            // the flight follows the last segment of the path
extern uint8_t gLastStep;               // the step being built is the last one
extern uint8_t gFirstStairPostPending;  // path walk: no side-rail post built yet
extern float gPrevStepLeft[3];          // path walk: ends of the previous step line
extern float gPrevStepRight[3];

// ---- Staircase and railing pieces ------------------------------------------

// Path walk: the balusters, handrail piece and post of one side of one step,
// from the previous end A to the current end B on this side (C and D on the
// other side).
void BuildStairSideRail(PlanPoint a, PlanPoint b, PlanPoint c, PlanPoint d, ObjectRecord* stair,
                        bool left);
// Edged flights: the landing at the corner vertices l and r of the two edges;
// moves L0 and R0 to the start of the next flight.
void BuildStairLanding(ObjectRecord* stair, PlanPoint* l0, PlanPoint l1, PlanPoint* r0,
                       PlanPoint r1, VertexRecord* l, VertexRecord* lNext, VertexRecord* r,
                       VertexRecord* rNext, float top, float baseY);

extern uint8_t gFirstRailingPostPending;  // curved: no baluster yet; straight: no first post yet
extern float gPrevRailPoint[3];           // curved: the previous baluster point

// ---- Flights, balusters and posts ------------------------------------------

// The appearance of a flight's treads, side panels and rails.
struct FlightLook {
    uint32_t treadTexture;
    RGB16 treadColor;
    uint32_t panelTexture;
    RGB16 panelColor;
    uint32_t railTexture;
    RGB16 railColor;
};

// One straight flight between the edges L0-L1 and R0-R1, climbing one riser
// (design unit) per step from gRunElevation while it stays at or below top.
// Moves L0 and R0 (x and z) to where what follows the flight starts.
void BuildStepFlight(ObjectRecord* owner, PlanPoint* l0, PlanPoint l1, PlanPoint* r0, PlanPoint r1,
                     float top, float baseY, float riser, float tread, uint32_t leftHandrail,
                     uint32_t rightHandrail, float handrailHeight, const FlightLook& look,
                     uint8_t sidePanels);
// One step of a flight from the line pL-pR to the line cL-cR; the riser and
// tread are plan points.
void BuildFlightStep(PlanPoint pL, PlanPoint cL, PlanPoint pR, PlanPoint cR, ObjectRecord* owner,
                     float top, float baseY, float angle, float riser, uint32_t leftHandrail,
                     uint32_t rightHandrail, float handrailHeight, float tread,
                     const FlightLook& look, uint8_t sidePanels);
// The two balusters of one step on one side (A to B), and a post when due.
void BuildStepBalusters(PlanPoint a, PlanPoint b, PlanPoint c, PlanPoint d, ObjectRecord* owner,
                        bool left, float handrailHeight, float riser, float tread, uint32_t texture,
                        RGB16 color);
// The handrail bar of one side of a flight from A to B.
void BuildFlightHandrail(PlanPoint a, PlanPoint b, PlanPoint c, PlanPoint d, ObjectRecord* owner,
                         bool left, float firstTop, float lastTop, float handrailHeight,
                         float riser, float tread, uint32_t texture, RGB16 color);
// Balusters and a flat rail from S to T along a (a staircase's landing side);
// S and T are moved in place when there are posts at their ends.
void BuildStairSideBalusters(PlanPoint* s, PlanPoint* t, float angle, ObjectRecord* stair,
                             bool postAtStart, bool postAtEnd);
// One 8 by 8 post on P turned to a, `height` (design unit) high above P, from
// the ground (y = 0) when fromGround is set, else from P.
void BuildRailPost(PlanPoint p, float angle, ObjectRecord* owner, float height, bool fromGround,
                   uint32_t texture, RGB16 color);
// One straight railing span from A to B: balusters spread evenly from end to
// end, a top and a bottom rail. Height and spacing are design units.
void BuildRailingSpan(PlanPoint a, PlanPoint b, float angle, ObjectRecord* owner, float height,
                      float spacing, uint32_t texture, RGB16 color);
