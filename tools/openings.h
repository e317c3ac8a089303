// Doors and windows on wall segments, gates in fence sections and steps on
// deck sides: placing them, sliding and resizing them along their host, and
// the fit tests that remove them when their host no longer holds them.
#pragma once

#include <windows.h>

#include <cstdint>

#include "model/records.h"

// Plan distances shared by every opening.
inline constexpr float OPENING_SPAN_INSET = 3.0f;  // the usable span starts 3 inside each vertex
inline constexpr float OPENING_NEW_ALLOWANCE = 11.0f;  // a new door or window needs span - 11
inline constexpr float OPENING_DRAG_INSET = 5.0f;      // a dragged opening keeps 5 inside the span
inline constexpr float OPENING_MIN_WIDTH = 18.0f;      // a resized opening is at least this wide
inline constexpr float OPENING_END_CLEARANCE = 8.0f;   // a kept opening's ends from its vertices
inline constexpr float OPENING_TOP_CLEARANCE = 6.0f;   // openings stay this far below the floor top

// The size of an opening being placed, in plan points.
struct OpeningSize {
    float width;
    float height;
    float elevation;  // windows: the bottom above the floor
};

inline constexpr const char* MSG_OPENINGS_REMOVED =
    "A wall was shortened, or a window or door was sized larger than the wall section, "
    "requiring one or more windows or doors to be removed.";
inline constexpr const char* MSG_DOOR_NEEDS_WALL =
    "Please click-and-drag on a wall section to place this door.";
inline constexpr const char* MSG_DOOR_NEEDS_WALL_BASE =
    "Please click-and-drag on the bottom base of a wall section to place this door.";
inline constexpr const char* MSG_DOOR_NEEDS_WALL_BASE_NOT_WALL =
    "Please click-and-drag on the bottom base of a wall section to place the door.";
inline constexpr const char* MSG_WINDOW_NEEDS_WALL =
    "Please click-and-drag on a wall section to place this window.";
inline constexpr const char* MSG_WINDOW_NEEDS_WALL_BASE =
    "Please click-and-drag on the bottom base of a wall section to place this window.";
inline constexpr const char* MSG_DOOR_TOO_WIDE =
    "The wall section is not wide enough for this door.  Please click-and-drag on a longer wall "
    "section to place this door.";
inline constexpr const char* MSG_WINDOW_TOO_WIDE =
    "The wall section is not wide enough for this window.  Please click-and-drag on a longer "
    "wall section to place this window.";
inline constexpr const char* MSG_GATE_NEEDS_FENCE =
    "Please click-and-drag on a fence section to place this gate.";
inline constexpr const char* MSG_GATE_NEEDS_FENCE_BASE =
    "Please click-and-drag on the bottom base of a fence section to place the gate.";
inline constexpr const char* MSG_GATE_EXISTS =
    "A gate already exists on this section of the fence.  Please click-and-drag on another "
    "section of the fence to add the gate.";
inline constexpr const char* MSG_GATE_TOO_WIDE =
    "The fence section is not wide enough for this gate.  Please click-and-drag on a longer "
    "fence section to place this gate.";

// ---- The span and the drag along a segment ------------------------------------
// The usable span of the segment (its length - 6), with start 3 and end
// length - 3; 0 and nothing written when a vertex is missing.
float GetOpeningSpan(VertexRecord* a, VertexRecord* b, float* start, float* end);
// Places an opening of the size centred at the pointer's distance from A,
// kept 5 inside [start, end]; with one end kept, only the other end moves and
// the opening stays at least 18 wide. Ends are (x, elevation, depth) on AB.
void ClampOpeningOnSegment(VertexRecord* a, VertexRecord* b, const OpeningSize* size, float span,
                           float start, float end, int32_t x, int32_t depth, float p1[3],
                           float p2[3], uint8_t keepFirst, uint8_t keepSecond);
// Follows the pointer along AB while a mouse button is down, drawing the
// opening in XOR; leaves its ends at the release in p1 and p2. True when the
// pointer ended away from the press. With an existing opening (info and
// object), the press keeps its offset from the opening's reference point.
bool DragOpeningOnSegment(ObjectRecord* host, VertexRecord* a, VertexRecord* b,
                          const OpeningSize* size, float span, float start, float end, POINT press,
                          float p1[3], float p2[3], uint8_t keepFirst, uint8_t keepSecond,
                          int16_t kind, const HitRecord* hit, OpeningInfo* info,
                          ObjectRecord* opening);

// ---- Fit tests ----------------------------------------------------------------
// True when b follows a in the host's chain (the first vertex follows the
// last of a closed wall or of a deck): the segment an opening or steps sit on.
bool IsHostSegment(const ObjectRecord* host, const VertexRecord* a, const VertexRecord* b);
// Removes the door or window when it no longer fits its segment (1), else puts
// it back on its place and rebuilds it (0).
int CheckOpeningFits(ObjectRecord* opening);
// The fit test of every door and window of a wall, with one message when any
// was removed; the number removed.
int CheckWallOpenings(ObjectRecord* wall);
// Adds the distance to the centre distance of every opening whose vertex A
// is the given vertex.
void ShiftSegmentOpenings(ObjectRecord* wall, VertexRecord* vertex, float distance);

// ---- Doors and windows ----------------------------------------------------------
void TrackDoorTool(float x, float y, float z, uint16_t phase);
void TrackWindowTool(float x, float y, float z, uint16_t phase);
// The door and window sizes the tools place, from the design's defaults and
// the working floor's height.
OpeningSize GetNewDoorSize();
OpeningSize GetNewWindowSize();
void PlaceDoorOnWall(float x, float y, float z, uint16_t phase, const HitRecord* hit,
                     uint16_t modifiers, const OpeningSize* size);
void PlaceWindowOnWall(float x, float y, float z, uint16_t phase, const HitRecord* hit,
                       uint16_t modifiers, const OpeningSize* size);
// Asks for the swing of a new hinged door: returns at the next press or key.
void DragDoorSwing(ObjectRecord* door);
// The swing side of a swept angle (degrees): 4 or 0.
uint16_t GetSwingSide(float sweep);
// True when a swing released at the swept angle is stored.
bool IsStoredSwing(float sweep);
// The Pointer's slide and resize of the selected door or window.
void DragSelectedOpening();

// ---- Gates ------------------------------------------------------------------------
void TrackGateTool(float x, float y, float z, uint16_t phase);
void PlaceGateOnFence(float x, float y, float z, uint16_t phase, const HitRecord* hit,
                      uint16_t modifiers, float width);

// ---- Deck steps -------------------------------------------------------------------
inline constexpr const char* MSG_DECK_STEPS_REMOVED =
    "A deck side was shortened, or a step was sized larger than the deck side, requiring one or "
    "more steps to be removed.";
// Makes a steps object in the middle of the deck side from A to B, as a child
// of the deck; the caller rebuilds the deck.
void AddDeckSideSteps(ObjectRecord* deck, VertexRecord* a, VertexRecord* b);
// The Pointer's slide and resize of the selected steps.
void DragSelectedSteps();
// Removes the steps of a deck that no longer fit their side; the number removed.
int16_t CheckDeckSteps(ObjectRecord* deck);
// 1 when the steps were removed, else 0 (narrowed or moved to fit).
int CheckStepFits(ObjectRecord* steps);
