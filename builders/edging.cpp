// Landscape edging: a stone every 20 plan points along the line, each of a
// height drawn from the program's pseudo-random sequence.
#include <algorithm>

#include "builders/build_util.h"
#include "builders/builders.h"
#include "model/objects.h"
#include "model/program.h"
#include "model/record_pool.h"

namespace {

// Walks an edging's vertex chain, cuts each segment into chords and each chord into stone
// positions, and appends one block per position to the edging's parts. One run state and one count
// of stones left go through the whole walk. RebuildEdging resets both before the first segment,
// and the builders below it go on from whatever the two hold.
inline constexpr float EDGING_SPACING = 20.0f;
inline constexpr float STONE_HALF_SIZE = 4.0f;
// However long the line, one edging gets at most this many stones.
inline constexpr int EDGING_STONE_LIMIT = 10000;

int gEdgingStonesLeft = EDGING_STONE_LIMIT;

bool IsBuildableEdging(const ObjectRecord* edging) {
    if (!edging || edging->kind != OBJ_EDGING || edging->rowCount != 1) return false;
    // Both the stored count and the real chain must reach 2: a count of 5 over a chain of 1 is
    // refused.
    return std::min(edging->vertexCount, CountVertexChain(edging)) >= 2;
}

}  // namespace

void InitEdgingState(uint16_t, RunState* run, ObjectRecord* edging) {
    if (!run || !edging || edging->kind != OBJ_EDGING) return;
    ResetRunState(run, EDGING_SPACING);
}

void RebuildEdging(ObjectRecord* edging) {
    const PartRecordsScope parts;  // what it makes are parts
    if (!IsBuildableEdging(edging)) return;
    WaitCursor wait;
    // The old parts are dropped only once the edging has passed the check, so a refused one keeps
    // them.
    DropObjectParts(edging);
    InitEdgingState(edging->lineStyle, &gRunState, edging);
    gEdgingStonesLeft = EDGING_STONE_LIMIT;
    VertexRecord* v = edging->firstVertex;
    // The loop leaves v on the last vertex, where the closing segment starts.
    for (; v && v->next; v = v->next) BuildEdgingSegment(edging, v, v->next, &gRunState);
    if (edging->closed && v) BuildEdgingSegment(edging, v, edging->firstVertex, &gRunState);
}

void BuildEdgingSegment(ObjectRecord* edging, VertexRecord* start, VertexRecord* end,
                        RunState* run) {
    if (!edging || !start || !end || !run) return;
    WalkRunSpan(start, end, GetRunSampleCount(4), [&](const float p[3], const float q[3]) {
        BuildEdgingPieces(p[0], p[1], p[2], q[0], q[1], q[2], run, edging);
        return gEdgingStonesLeft > 0 && !BuilderPartBudgetSpent();
    });
}

void BuildEdgingPieces(float x0, float y0, float z0, float x1, float y1, float z1, RunState* run,
                       ObjectRecord* edging) {
    if (!run || !edging || gEdgingStonesLeft <= 0) return;
    const float p[3] = {x0, y0, z0}, q[3] = {x1, y1, z1};
    WalkRunChord(run, p, q, [&](const float at[3], float angle) {
        BuildEdgingPiece(edging, at[0], at[1], at[2], angle);
        // A stone counts even when its part could not be made, so failures cannot prolong the
        // walk.
        return --gEdgingStonesLeft > 0 && !BuilderPartBudgetSpent();
    });
}

void BuildEdgingPiece(ObjectRecord* edging, float x, float y, float z, float angle) {
    if (!edging) return;
    // The remainder is 0 to 12, so hs is 12 to 24: a draw of 30 leaves 4 and gives 16. With the
    // bottom 1 above the line, that stone is 15 tall.
    const float hs = float(11 + NextBuilderRandom() % 13 + 1);
    const float d = STONE_HALF_SIZE;
    const float bottom[12] = {x - d, y - 1, z - d, x + d, y - 1, z - d,
                              x + d, y - 1, z + d, x - d, y - 1, z + d};
    const float top[12] = {x - d, y - hs, z - d, x + d, y - hs, z - d,
                           x + d, y - hs, z + d, x - d, y - hs, z + d};
    ObjectRecord* stone = MakeDressedTurnedRegionPart(OBJ_EDGING, bottom, top, 4, edging->layer,
                                                      angle, x, z, edging->firstVertex);
    if (!stone) return;
    AppendPart(GetPartsHead(edging), stone);
}
