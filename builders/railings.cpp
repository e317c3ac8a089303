// Free-standing railings: straight spans from vertex to vertex with posts at
// the vertices, or one smooth curve with a baluster every baluster spacing
// and posts at its two ends.
#include <cmath>

#include "builders/build_util.h"
#include "builders/builders.h"
#include "builders/flights.h"
#include "builders/run_state.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/outlines.h"
#include "shared/gnrlmath.h"
#include "model/program.h"
#include "model/record_pool.h"

// Rebuilds a railing's parts from its vertex chain. RebuildRailing hands the straight style to
// BuildStraightRailing and walks the rest as a curve: vertex pairs are sampled into chords, chords
// yield baluster points, and a point makes a baluster plus two rails back to the point before it.
// The curved path shares gRunState, the baluster allowance and the two globals here, so
// InitRailState and setting the pending flag must come before the first segment. In the curved
// walk the flag means gPrevRailPoint holds nothing usable yet; in the straight one, that the
// starting post is still to be made.
uint8_t gFirstRailingPostPending = 0;
float gPrevRailPoint[3] = {0, 0, 0};

namespace {

// Balusters the curved span being walked may still get: a spacing far
// smaller than the span would otherwise fill memory.
int gSpanBalustersLeft = BUILDER_COUNT_LIMIT;

// Checks the stored count and the real chain, because RebuildRailing reads firstVertex->next
// without a null test.
bool PassesRailingTest(const ObjectRecord* railing) {
    if (!gCurrentDocument || !railing || railing->kind != OBJ_RAILING) return false;
    return railing->rowCount == 1 && railing->vertexCount >= 2 && CountVertexChain(railing) >= 2;
}

bool PostsOn(const ObjectRecord* railing) {
    return RailingPosts(railing) != 0;
}

// Works in units, while the curved balusters take their height in points. A non-finite railing
// height counts as 0, leaving a post of 4 inches.
float PostHeight(const ObjectRecord* railing) {
    return FiniteOr0(RailingHeight(railing)) + InchesInUnits(4.0f);
}

void AddRailingPost(ObjectRecord* railing, PlanPoint p, float angle) {
    BuildRailPost(p, angle, railing, PostHeight(railing), false, railing->texture2Id,
                  railing->texture2Color);
}

// A level rail between the corner lists at the one height given.
void AddLevelRail(ObjectRecord* railing, const PlanPoint corners[4], float y,
                  const PartLook& look) {
    PlanPoint lower[4], upper[4];
    for (int i = 0; i < 4; ++i) {
        // The corners' own heights are replaced. Smaller y is higher, so the rail is 2 thick and
        // rises from y.
        lower[i] = AtHeight(corners[i], y);
        upper[i] = AtHeight(corners[i], y - 2.0f);
    }
    AddBoxPart(railing, OBJ_HANDRAIL, lower, upper, 4, look);
}

}  // namespace

void InitRailState(RunState* run, ObjectRecord* railing) {
    if (!run || !railing || railing->kind != OBJ_RAILING || !CurrentSettings()) return;
    ResetRunState(run, LengthToPoints(RailingBalusterSpacing(railing)));
}

void RebuildRailing(ObjectRecord* railing) {
    const PartRecordsScope parts;  // what it makes are parts
    if (!PassesRailingTest(railing)) return;
    // Handed over before anything is dropped, since BuildStraightRailing tests the settings and
    // clears the old parts itself.
    if (railing->style == RAILING_STRAIGHT) {
        BuildStraightRailing(railing);
        return;
    }
    if (!CurrentSettings()) return;
    WaitCursor wait;
    DropObjectParts(railing);
    PartsTail tail(railing);
    ClearCurveHandles(railing);
    ComputeCurveHandles(railing);
    InitRailState(&gRunState, railing);
    gFirstRailingPostPending = 1;
    VertexRecord* first = railing->firstVertex;
    if (first->next && PostsOn(railing)) {
        AddRailingPost(railing, PointOf(first),
                       PlanDirection(PointOf(first), PointOf(first->next)));
    }
    VertexRecord* last = first;
    for (VertexRecord* v = first; v->next; v = v->next) {
        // The same run state goes through every segment without a reset, so the walk carries over
        // the vertices instead of starting afresh at each.
        BuildCurvedRailingSegment(railing, v, v->next, &gRunState);
        last = v->next;
    }
    // The end post is turned along the straight line between the last two vertices, not along the
    // curve's tangent.
    if (PostsOn(railing) && last->previous) {
        AddRailingPost(railing, PointOf(last),
                       PlanDirection(PointOf(last->previous), PointOf(last)));
    }
}

void BuildCurvedRailingSegment(ObjectRecord* railing, VertexRecord* v, VertexRecord* w,
                               RunState* run) {
    if (!railing || !v || !w || !run) return;
    // The allowance is renewed for each vertex pair, so it bounds one span; CanAddPart is the
    // check that concerns the railing as a whole.
    gSpanBalustersLeft = BUILDER_COUNT_LIMIT;
    WalkRunSpan(v, w, GetRunSampleCount(6), [&](const float p[3], const float q[3]) {
        PlaceRailingBalusters(p[0], p[1], p[2], q[0], q[1], q[2], run, railing);
        return gSpanBalustersLeft > 0 && CanAddPart(railing);
    });
}

void PlaceRailingBalusters(float x0, float y0, float z0, float x1, float y1, float z1,
                           RunState* run, ObjectRecord* railing) {
    if (!run || !railing || gSpanBalustersLeft <= 0) return;
    const float p[3] = {x0, y0, z0}, q[3] = {x1, y1, z1};
    WalkRunChord(run, p, q, [&](const float point[3], float angle) {
        BuildCurvedRailingSpan(railing, point[0], point[1], point[2], angle);
        // Counted down after the baluster is built: with 1 left, this one is still made and the
        // callback then returns false.
        return --gSpanBalustersLeft > 0 && CanAddPart(railing);
    });
}

void BuildCurvedRailingSpan(ObjectRecord* railing, float x, float y, float z, float angle) {
    if (!railing) return;
    // In points. With y = 0 and h = 36 the baluster runs from 0 up to -36, the lower rail from 0
    // to -2 and the upper one from -36 to -38.
    const float h = LengthToPoints(RailingHeight(railing)) + InchesInPoints(0.5f);
    const PlanPoint p{x, y, z};
    const RGB16 face = railing->firstVertex ? railing->firstVertex->frontColor : RGB16_UNSET;
    const PartLook look{face, railing->texture2Id, railing->texture2Color};
    ++gBalusterCount;
    AddSquareBox(railing, OBJ_RAIL_POST, p, angle, 1.0f, y, y - h, look);
    // The first baluster has nothing to join to, so it only records its position; n balusters give
    // n - 1 pairs of rails.
    if (gFirstRailingPostPending) {
        gPrevRailPoint[0] = x;
        gPrevRailPoint[1] = y;
        gPrevRailPoint[2] = z;
        gFirstRailingPostPending = 0;
        return;
    }
    const PlanPoint q{gPrevRailPoint[0], gPrevRailPoint[1], gPrevRailPoint[2]};
    const float side = angle + GEOM_HALF_PI;
    // The corners lie 2 to either side of the line between the balusters, measured square to the
    // current angle, which makes the rails 4 wide where that line follows the angle.
    const PlanPoint corners[4] = {MoveInPlan(p, side, 2.0f), MoveInPlan(q, side, 2.0f),
                                  MoveInPlan(q, side, -2.0f), MoveInPlan(p, side, -2.0f)};
    // Added once for the pair of rails, and measured in 3D, so a climbing railing counts its
    // sloping length although the rails themselves are level.
    gHandrailLength += Get3DLineLength(p.x, p.y, p.z, q.x, q.y, q.z);
    // Both rails are level at this baluster's height.
    AddLevelRail(railing, corners, y - h, look);
    AddLevelRail(railing, corners, y, look);
    gPrevRailPoint[0] = x;
    gPrevRailPoint[1] = y;
    gPrevRailPoint[2] = z;
}

void BuildStraightRailing(ObjectRecord* railing) {
    if (!PassesRailingTest(railing) || !CurrentSettings()) return;
    WaitCursor wait;
    DropObjectParts(railing);
    PartsTail tail(railing);
    // The handles are cleared and, unlike in the curved build, not computed again.
    ClearCurveHandles(railing);
    gFirstRailingPostPending = 1;
    for (VertexRecord* v = railing->firstVertex; v && v->next; v = v->next) {
        const PlanPoint a = PointOf(v), b = PointOf(v->next);
        const float angle = PlanDirection(a, b);
        // Only the first span makes a post at its start. Later spans begin at the post the
        // previous one made at its end, so three vertices get three posts and none is doubled.
        if (gFirstRailingPostPending && PostsOn(railing)) {
            AddRailingPost(railing, a, angle);
            gFirstRailingPostPending = 0;
        }
        BuildRailingSpan(a, b, angle, railing, RailingHeight(railing),
                         RailingBalusterSpacing(railing), railing->texture2Id,
                         railing->texture2Color);
        if (PostsOn(railing)) AddRailingPost(railing, b, angle);
    }
}
