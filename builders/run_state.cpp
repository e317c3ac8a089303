/*
 * Spaces pieces evenly along a curved path by carrying the leftover distance from one chord into
 * the next. WalkRunSpan cuts the curve between two vertices into chords, and the caller's visitor
 * can hand each of them to WalkRunChord, which calls back at the points where pieces fall. The
 * RunState passed along holds the spacing and the distance travelled, so ResetRunState belongs
 * before the first chord, and the same record must then serve the whole path.
 */
#include "builders/run_state.h"

#include <cmath>
#include <cstring>

#include "model/curves.h"
#include "model/settings.h"
#include "shared/gnrlmath.h"

RunState gRunState{};

void ResetRunState(RunState* run, float spacing) {
    if (!run) return;
    std::memset(run, 0, sizeof(*run));
    if (!(spacing > 0.0f) || !std::isfinite(spacing)) spacing = 1.0f;
    run->entryLengths[0] = spacing;
    run->travelled = spacing;
}

float GetRunSpacing(const RunState* run) {
    if (!run) return 1.0f;
    const float s = run->entryLengths[0];
    return (s > 0.0f && std::isfinite(s)) ? s : 1.0f;
}

int GetRunSampleCount(int multiplier) {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings) return 10;
    return multiplier * GetCurveSamples(doc->settings);
}

void WalkRunSpan(const VertexRecord* a, const VertexRecord* b, int samples,
                 const RunChordVisitor& chord) {
    if (!a || !b || !chord) return;
    if (samples < 1) samples = 1;
    float k[3][4];
    for (int i = 0; i < 3; ++i) {
        GetCurveCoefficients(a->position[i], a->outTangent[i], b->position[i], b->inTangent[i],
                             &k[i][0], &k[i][1], &k[i][2], &k[i][3]);
    }
    const float step = 1.0f / float(samples);
    float previous[3] = {0, 0, 0};
    // The sample at t = 0 has no predecessor and only fills previous. With 4 samples the chords
    // end at t = 0.25, 0.5, 0.75 and 1.
    bool first = true;
    // The count bounds the loop as well: t grows by at least 1/384 each time.
    for (float t = 0.0f; t <= 1.01f; t += step) {
        const float t2 = t * t, t3 = t2 * t;
        float point[3];
        for (int i = 0; i < 3; ++i)
            point[i] = GetCurveValue(k[i][0], k[i][1], k[i][2], k[i][3], t, t2, t3);
        if (!first && !chord(previous, point)) return;
        first = false;
        std::memcpy(previous, point, sizeof(previous));
    }
}

// With spacing 10 just after a reset, a chord of length 25 gets pieces at 0, 10 and 20 and leaves
// travelled at 5, so the next chord has its first piece 5 from its start.
int WalkRunChord(RunState* run, const float p[3], const float q[3], const RunPlaceVisitor& place,
                 const RunContinue& keepGoing) {
    if (!run || !p || !q) return 0;
    float length = 0.0f;
    const float angle = GetLineLengthAndAngle(p[0], p[2], q[0], q[2], &length);
    const float spacing = GetRunSpacing(run);
    float at[3] = {p[0], p[1], p[2]};
    int placed = 0;
    while (length > 0.0f && placed < RUN_CHORD_PIECE_LIMIT) {
        if (keepGoing && !keepGoing()) break;
        float rest = spacing - run->travelled;
        if (!(rest >= 0.0f)) rest = 0.0f;  // a record filled elsewhere may have travelled past
        if (rest > length) {
            run->travelled += length;
            break;
        }
        float dx = 0.0f, dz = 0.0f;
        GetPointFromLengthAndAngle(angle, rest, &dx, &dz);
        at[0] += dx;
        at[2] += dz;
        const float point[3] = {at[0], p[1], at[2]};
        run->currentEntry = 0;
        run->travelled = 0.0f;
        ++placed;
        const bool stop = place && !place(point, angle);
        const float left = length - rest;
        // A spacing too small for the chord's precision would never use it up.
        if (stop || (rest > 0.0f && !(left < length))) break;
        length = left;
    }
    return placed;
}
