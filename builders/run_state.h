// The run state: the walk with which the edging, staircase and railing
// builders set pieces at a fixed spacing along a path.
//
// One record, gRunState, serves all three builders; each fills it before its
// run. A walk samples every span of the path as a Hermite curve and walks the
// chords between the samples; whenever the distance travelled since the last
// piece reaches the spacing, the next piece is placed.
#pragma once

#include <cstdint>
#include <functional>

#include "model/records.h"

struct RunState {
    uint16_t entryCount;    // entries of a repeating length pattern; 0 for these builders
    float entryLengths[6];  // the pattern; the first entry is the spacing (the step length)
    uint16_t currentEntry;  // cleared at every placed piece (the counter)
    float travelled;        // distance walked since the last piece
};

extern RunState gRunState;

// At most this many pieces are placed on one chord, whatever the spacing.
inline constexpr int RUN_CHORD_PIECE_LIMIT = 10000;

// Clears the record and sets the spacing and the distance travelled both to
// the spacing, so that the first piece falls on the start of the path. A
// spacing of 0 or less, or not a number, is taken as 1.0.
void ResetRunState(RunState* run, float spacing);
// The spacing of the record: its first entry, or 1.0 when that is not usable.
float GetRunSpacing(const RunState* run);

// Samples per span of a walk: the multiplier times the design's curve sample
// count (1 to 64), or 10 without a current document.
int GetRunSampleCount(int multiplier);

// Called for each chord from the previous sample p to the sample q; false
// stops the walk of the span.
using RunChordVisitor = std::function<bool(const float p[3], const float q[3])>;
// Samples the span from a (its position and out-tangent) to b (its position
// and in-tangent) at t = 0, 1/n, 2/n, ... while t <= 1.01 (t accumulated in
// single precision, so the end is always sampled) and visits every chord.
// A sample count below 1 is taken as 1.
void WalkRunSpan(const VertexRecord* a, const VertexRecord* b, int samples,
                 const RunChordVisitor& chord);

// Called for each piece placed on a chord: the point (its y that of the
// chord's start) and the chord's plan direction. False stops the walk.
using RunPlaceVisitor = std::function<bool(const float point[3], float angle)>;
// Asked before each step of a chord walk; false stops it (a staircase that
// has reached its top).
using RunContinue = std::function<bool()>;
// Walks the chord from p to q: while length remains, the piece after the
// last one lies spacing - travelled further on; when that lies on the chord
// a piece is placed there (current entry and travelled cleared), otherwise
// the rest of the chord is added to travelled. Returns the pieces placed. A
// chord of length 0 or not a number places nothing and changes nothing.
int WalkRunChord(RunState* run, const float p[3], const float q[3], const RunPlaceVisitor& place,
                 const RunContinue& keepGoing = {});
