// Staircases: the path walk (a step every tread width along a smooth curve)
// and edged flights (straight flights along a polyline with landings at its
// corners); and the reversal of a path.
#include <cmath>

#include "builders/build_util.h"
#include "builders/builders.h"
#include "builders/flights.h"
#include "builders/run_state.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/outlines.h"
#include "model/program.h"
#include "model/rows.h"
#include "model/settings.h"
#include "model/units.h"
#include "shared/gnrlmath.h"
#include "model/record_pool.h"

namespace {

// Upper bound on the risers of one climb, which keeps a tiny stored riser from producing an
// enormous number of steps.
inline constexpr int STAIR_RISER_LIMIT = 500;

// The staircase's stored riser height while a build runs with the adjusted
// one in its place.
float gStoredRiser = 0.0f;

// The floor height (inches) that the staircase climbs.
float ClimbInches(const ObjectRecord* stair) {
    // A staircase without a layer, or on a layer whose height is not finite, climbs the default
    // height. A height of 0 is kept: the top is then 0 and the build loops, which run while the
    // elevation is below the top, make no step.
    const float h = stair->layer ? stair->layer->floorHeight : DEFAULT_FLOOR_HEIGHT;
    return std::isfinite(h) ? h : DEFAULT_FLOOR_HEIGHT;
}

// Puts the adjusted riser in place: a whole number of risers (at least one,
// at most 500) reaches the floor height, plus a small excess. Returns the top
// in plan points.
float BeginRiserAdjustment(ObjectRecord* stair) {
    // Rounding the count down makes the adjusted riser at least as high as the stored one, unless
    // the limit of one riser applies. A climb of 96 inches with 7 inch risers gives 96 / 7 = 13.7,
    // so 13 risers of about 7.38 inches. The excess of 0.01 keeps rounding from leaving the last
    // riser just under the top, which would call for one more step.
    const float inches = ClimbInches(stair);
    const float h = InchesInUnits(inches);
    gStoredRiser = StairRiserHeight(stair);
    float riser = gStoredRiser;
    if (!(riser > 0.0f) || !std::isfinite(riser)) riser = InchesInUnits(7.0f);
    const int n = ClampCount(std::floor(double(h) / riser), 1, STAIR_RISER_LIMIT);
    StairRiserHeight(stair) = h / float(n) + 0.01f;
    return InchesInPoints(inches);
}

// Must follow every BeginRiserAdjustment on the same staircase, with no return in between, or the
// adjusted riser stays in the record. There is one slot for the stored value, so two adjustments
// must not overlap.
void EndRiserAdjustment(ObjectRecord* stair) {
    StairRiserHeight(stair) = gStoredRiser;
}

// Both the stored count and the real chain must reach two vertices, since the count may be stale
// and a walk needs at least one span. Paths of more than one row are refused.
bool PassesStairTest(const ObjectRecord* stair) {
    if (!gCurrentDocument || !stair || stair->kind != OBJ_STAIRS) return false;
    return stair->rowCount == 1 && stair->vertexCount >= 2 && CountVertexChain(stair) >= 2;
}

// Only the exact value 1 means a rail; other nonzero values count as none.
bool HasHandrail(uint32_t flag) {
    return flag == 1;
}

// The edges of the previous step are kept between calls as plain float arrays, so they are
// converted here on the way in and by ToArray on the way out.
PlanPoint FromArray(const float p[3]) {
    return {p[0], p[1], p[2]};
}

void ToArray(PlanPoint p, float out[3]) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

// Steps, landings and rails take their colour from the start of the path; without a vertex the
// colour is left unset.
RGB16 FirstVertexColor(const ObjectRecord* object) {
    return object->firstVertex ? object->firstVertex->frontColor : RGB16_UNSET;
}

// The left or right side face of a path-walk step: from the base up to 3
// below the top of the step.
void AddStepFace(ObjectRecord* stair, PlanPoint p, PlanPoint q, float side, float top,
                 const PartLook& look) {
    // The face stands 0.1 outside the tread block, so that the two surfaces do not share a plane.
    // Plan y falls as height rises, which is why the top is subtracted.
    const PlanPoint a = MoveInPlan(p, side, 0.1f), b = MoveInPlan(q, side, 0.1f);
    const PlanPoint lower[2] = {a, b};
    const PlanPoint upper[2] = {AtHeight(a, a.y - top), AtHeight(b, b.y - top)};
    AddBoxPart(stair, OBJ_STEP_FACE, lower, upper, 2, look);
}

}  // namespace

// ---- Path walk -------------------------------------------------------------

void InitStairRun(RunState* run, ObjectRecord* stair) {
    // Leaves the record untouched when the staircase or the settings are missing. The reset counts
    // a full tread width as already travelled, so the first placement lands on the start of the
    // path.
    if (!run || !stair || stair->kind != OBJ_STAIRS || !CurrentSettings()) return;
    ResetRunState(run, LengthToPoints(StairTreadWidth(stair)));
}

// Straight staircases go to BuildEdgedStair; the others are walked along the curve here. The walk
// keeps its progress in globals, so they are all reset before the first span. It ends at the top
// or at the end of the path, whichever comes first, so a path that is too short gives a staircase
// that stops below the floor height.
void RebuildStair(ObjectRecord* stair) {
    const PartRecordsScope parts;  // what it makes are parts
    if (!PassesStairTest(stair)) return;
    if (stair->style == STAIR_STRAIGHT) {
        BuildEdgedStair(stair);
        return;
    }
    if (!CurrentSettings()) return;
    WaitCursor wait;
    DropObjectParts(stair);
    PartsTail tail(stair);
    ClearCurveHandles(stair);
    ComputeCurveHandles(stair);
    InitStairRun(&gRunState, stair);
    // From here until EndRiserAdjustment the record holds the adjusted riser, which the step and
    // rail builders read back from it.
    const float top = BeginRiserAdjustment(stair);
    gFirstStepPending = 1;
    gRunElevation = 0.0f;
    gLastSegment = 0;
    gLastStep = 0;
    gFirstStairPostPending = 1;
    for (VertexRecord* v = stair->firstVertex; v && v->next && gRunElevation < top; v = v->next) {
        WalkStairSegment(stair, v, v->next, &gRunState, top);
    }
    EndRiserAdjustment(stair);
}

// Walks one span of the curve and feeds its chords to PlaceStairTreads. The run record carries the
// partly used tread width across chords and spans, so treads do not restart at a vertex. Reaching
// the top ends the sampling early.
void WalkStairSegment(ObjectRecord* stair, VertexRecord* v, VertexRecord* w, RunState* run,
                      float top) {
    if (!stair || !v || !w || !run) return;
    WalkRunSpan(v, w, GetRunSampleCount(6), [&](const float p[3], const float q[3]) {
        PlaceStairTreads(p[0], p[1], p[2], q[0], q[1], q[2], run, stair, top);
        return gRunElevation < top;
    });
}

// Places the treads that fall on one chord. The elevation is tested both after each step and
// before the next, because a later chord may still arrive once the top is reached.
void PlaceStairTreads(float x0, float y0, float z0, float x1, float y1, float z1, RunState* run,
                      ObjectRecord* stair, float top) {
    if (!run || !stair) return;
    const float r = LengthToPoints(StairRiserHeight(stair));
    if (!(r > 0.0f)) return;  // a step that does not climb would never reach the top
    const float p[3] = {x0, y0, z0}, q[3] = {x1, y1, z1};
    WalkRunChord(
        run, p, q,
        [&](const float point[3], float angle) {
            BuildStairStep(stair, point[0], y0, point[2], angle, top);
            return gRunElevation < top;
        },
        [&]() {
            if (gRunElevation >= top) return false;
            // Set before the step is placed, so that BuildStairSideRail already sees it while
            // building that step and can add the closing post.
            if (gRunElevation + r > top) gLastStep = 1;
            return true;
        });
}

// Builds the step between the previous placement and this one. The first placement only records
// its left and right edges, so 13 steps need 14 placements. Each later call joins the recorded
// edges to the new ones and then records the new ones for its successor.
void BuildStairStep(ObjectRecord* stair, float x, float y, float z, float angle, float top) {
    (void)top;
    if (!stair) return;
    const float hw = LengthToPoints(StairWidth(stair)) / 2.0f;
    const float r = LengthToPoints(StairRiserHeight(stair));
    const PlanPoint at{x, y, z};
    const PlanPoint left = MoveInPlan(at, angle + GEOM_HALF_PI, hw);
    const PlanPoint right = MoveInPlan(at, angle - GEOM_HALF_PI, hw);
    if (gFirstStepPending) {
        ToArray(left, gPrevStepLeft);
        ToArray(right, gPrevStepRight);
        gFirstStepPending = 0;
        gRunElevation = 0.0f;
        return;
    }
    // The corners run around the outline: previous left, previous right, new right, new left.
    // Another order would make the sides of the block cross.
    const PlanPoint a = FromArray(gPrevStepLeft), b = FromArray(gPrevStepRight);
    const float e = gRunElevation;
    const RGB16 face = FirstVertexColor(stair);
    // The tread: a block from E to E + r above the base.
    const PlanPoint corners[4] = {a, b, right, left};
    PlanPoint lower[4], upper[4];
    for (int i = 0; i < 4; ++i) {
        lower[i] = AtHeight(corners[i], corners[i].y - e);
        upper[i] = AtHeight(corners[i], corners[i].y - (e + r));
    }
    AddBoxPart(stair, OBJ_STEP_TREAD, lower, upper, 4,
               PartLook{face, stair->texture3Id, stair->texture3Color});
    const PartLook faceLook = MakeLook(0, face);
    AddStepFace(stair, a, left, angle + GEOM_HALF_PI, e - 3.0f + r, faceLook);
    AddStepFace(stair, b, right, angle - GEOM_HALF_PI, e - 3.0f + r, faceLook);
    // Raised before the rails are built, because BuildStairSideRail takes the elevation as the top
    // of the step it stands on.
    gRunElevation += r;
    // The first rail built clears the pending flag. Restoring it for the right side lets both
    // sides get their starting post on the same step.
    const uint8_t postPending = gFirstStairPostPending;
    if (HasHandrail(StairHandrailLeft(stair))) {
        BuildStairSideRail(a, left, b, right, stair, true);
    }
    if (HasHandrail(StairHandrailRight(stair))) {
        gFirstStairPostPending = postPending;
        BuildStairSideRail(b, right, a, left, stair, false);
    }
    ToArray(left, gPrevStepLeft);
    ToArray(right, gPrevStepRight);
}

// Builds one side's rail over a single step: a and b are the step's back and front points on this
// side, c and d those on the opposite side. It makes two balusters, one sloping handrail piece
// and, on the first or last step, a post. It also adds to the running handrail length and baluster
// count.
void BuildStairSideRail(PlanPoint a, PlanPoint b, PlanPoint c, PlanPoint d, ObjectRecord* stair,
                        bool left) {
    if (!stair || !CurrentSettings()) return;
    const float e = gRunElevation;
    const float heightUnits = FiniteOr0(StairHandrailHeight(stair));
    const float h = LengthToPoints(heightUnits);
    // The balusters are cut 7.5 inches below the rail height and the underside of the rail lies 8
    // inches below it, so each baluster reaches half an inch past the underside and leaves no gap.
    const float hb = h - InchesInPoints(7.5f);
    const float hr = h - InchesInPoints(8.0f);
    float t = LengthToPoints(StairTreadWidth(stair));
    if (!(t > 0.0f)) t = 1.0f;
    const float r = LengthToPoints(StairRiserHeight(stair));
    const float slope = r / t;
    float len = 0.0f;
    const float angle = PlanDirection(a, b, &len);
    // Toward the middle of the stair from either side; balusters and posts stand 5 points in from
    // the edge.
    const float inward = left ? angle - GEOM_HALF_PI : angle + GEOM_HALF_PI;
    const PlanPoint p1 = MoveInPlan(MoveInPlan(a, angle, len / 4.0f), inward, 5.0f);
    const PlanPoint p3 = MoveInPlan(MoveInPlan(b, angle, -len / 4.0f), inward, 5.0f);
    const PlanPoint postA = MoveInPlan(a, inward, 5.0f);
    const PlanPoint postB = AtHeight(MoveInPlan(b, inward, 5.0f), b.y - e);
    const float toC = PlanDirection(a, c), toD = PlanDirection(b, d);
    // The rail ends are moved toward the opposite edge points, not square to the step. The next
    // step starts from the same two points, so its rail piece begins exactly where this one ends,
    // even on a curve.
    const PlanPoint a1 = MoveInPlan(a, toC, 5.0f), b1 = MoveInPlan(b, toD, 5.0f);
    // The far end is one riser higher, which equals the near end of the next step once the
    // elevation has grown by that riser.
    const float yA = a.y - e - hr, yB = a.y - e - hr - r;
    gHandrailLength += Get3DLineLength(a.x, yA - 2.0f, a.z, b.x, yB - 2.0f, b.z);
    const PartLook look{FirstVertexColor(stair), stair->texture2Id, stair->texture2Color};
    ++gBalusterCount;
    // At a quarter of the step the sloping rail has risen by a quarter of a riser, and t * 0.25 *
    // slope is just that. The second baluster, at three quarters, is longer by half a riser.
    AddSquareBox(stair, OBJ_RAIL_POST, p1, angle, 1.0f, a.y - e, a.y - e - (hb + t * 0.25f * slope),
                 look);
    ++gBalusterCount;
    AddSquareBox(stair, OBJ_RAIL_POST, p3, angle, 1.0f, b.y - e, b.y - e - (hb + t * 0.75f * slope),
                 look);
    // The handrail piece rises by one riser along the step.
    const PlanPoint corners[4] = {MoveInPlan(a1, toC, 2.0f), MoveInPlan(b1, toD, 2.0f),
                                  MoveInPlan(b1, toD, -2.0f), MoveInPlan(a1, toC, -2.0f)};
    const float lowY[4] = {yA, yB, yB, yA};
    PlanPoint lower[4], upper[4];
    for (int i = 0; i < 4; ++i) {
        lower[i] = AtHeight(corners[i], lowY[i]);
        upper[i] = AtHeight(corners[i], lowY[i] - 2.0f);
    }
    AddBoxPart(stair, OBJ_HANDRAIL, lower, upper, 4, look);
    // Kept in length units, unlike the point values above, because BuildRailPost is given the
    // height in the units of the record.
    const float postHeight = heightUnits + InchesInUnits(4.0f);
    // The starting post stands on the base at the back of the step, the closing post on top of the
    // step at its front.
    if (gFirstStairPostPending) {
        BuildRailPost(postA, angle, stair, postHeight, false, stair->texture2Id,
                      stair->texture2Color);
        gFirstStairPostPending = 0;
    } else if (gLastStep) {
        BuildRailPost(postB, angle, stair, postHeight, false, stair->texture2Id,
                      stair->texture2Color);
    }
}

// ---- Edged flights ---------------------------------------------------------

void BuildEdgedStair(ObjectRecord* stair) {
    // Builds straight flights between two offset copies of the path, one for each side, with a
    // landing at each corner between them. The copies are temporary and are disposed of at the
    // end.
    if (!stair || !stair->firstVertex || !CurrentSettings()) return;
    WaitCursor wait;
    DropObjectParts(stair);
    PartsTail tail(stair);
    ClearCurveHandles(stair);
    const float top = BeginRiserAdjustment(stair);
    gFirstStepPending = 1;
    gLastSegment = 0;
    gLastStep = 0;
    gRunElevation = 0.0f;
    const float hw = LengthToPoints(StairWidth(stair) / 2.0f);
    ObjectRecord* leftEdge = BuildOffsetCopy(stair, OUTLINE_INTERIOR, hw);
    ObjectRecord* rightEdge = BuildOffsetCopy(stair, OUTLINE_EXTERIOR, hw);
    VertexRecord* l = leftEdge ? leftEdge->firstVertex : nullptr;
    VertexRecord* r = rightEdge ? rightEdge->firstVertex : nullptr;
    if (l && r && l->next && r->next) {
        // l0 and r0 are the places reached on the two edges, and l1 and r1 the ends of the current
        // segment. Flights and landings get the first pair by address, so that each part starts
        // where the last one stopped.
        PlanPoint l0 = PointOf(l), l1 = PointOf(l->next);
        PlanPoint r0 = PointOf(r), r1 = PointOf(r->next);
        const float baseY = l0.y;
        const RGB16 face = FirstVertexColor(stair);
        const FlightLook look{stair->texture3Id, stair->texture3Color, 0, face,
                              stair->texture2Id, stair->texture2Color};
        while (l->next && r->next && gRunElevation < top) {
            // The segment is the last one when no vertex follows its end; this is set before the
            // flight is built.
            if (!l->next->next) gLastSegment = 1;
            BuildStepFlight(stair, &l0, l1, &r0, r1, top, baseY, StairRiserHeight(stair),
                            StairTreadWidth(stair), StairHandrailLeft(stair),
                            StairHandrailRight(stair), StairHandrailHeight(stair), look, 1);
            gFirstStepPending = 0;
            l = l->next;
            r = r->next;
            if (l->next && r->next && gRunElevation < top) {
                // The landing still needs the old corner in l1 and r1, so these move on to the
                // next segment only after it is built.
                BuildStairLanding(stair, &l0, l1, &r0, r1, l, l->next, r, r->next, top, baseY);
                l1 = PointOf(l->next);
                r1 = PointOf(r->next);
            }
        }
    }
    DisposeObject(leftEdge);
    DisposeObject(rightEdge);
    EndRiserAdjustment(stair);
}

// Fills a corner with one flat block that counts as a step and rises by one riser. On return l0
// and r0 are the start of the next flight.
void BuildStairLanding(ObjectRecord* stair, PlanPoint* l0, PlanPoint l1, PlanPoint* r0,
                       PlanPoint r1, VertexRecord* l, VertexRecord* lNext, VertexRecord* r,
                       VertexRecord* rNext, float top, float baseY) {
    (void)top;
    if (!stair || !l0 || !r0 || !l || !lNext || !r || !rNext) return;
    const float rh = LengthToPoints(StairRiserHeight(stair));
    const float w = LengthToPoints(StairWidth(stair));
    float lenL = 0.0f, lenR = 0.0f;
    const float aL = PlanDirection(*l0, l1, &lenL);
    const float aR = PlanDirection(*r0, r1, &lenR);
    // The inner corner lies on the side whose remaining edge is the shorter.
    const bool leftTurn = lenL <= lenR;
    // Corners 0 to 1 and 1 to 2 are the outer sides along the old and new directions, and corner 3
    // is the inner corner. For a square left turn of width 40, with 0 left on the left edge and 40
    // on the right, this gives a 40 by 40 landing. Equal lengths are handled as a left turn.
    PlanPoint p[4];
    float a1, a2;
    if (leftTurn) {
        a1 = aR;
        a2 = PlanDirection(PointOf(l), PointOf(lNext));
        p[0] = *r0;
        p[1] = r1;
        p[2] = MoveInPlan(l1, a2 - GEOM_HALF_PI, w);
        p[3] = l1;
    } else {
        a1 = aL;
        a2 = PlanDirection(PointOf(r), PointOf(rNext));
        p[0] = *l0;
        p[1] = l1;
        p[2] = MoveInPlan(r1, a2 + GEOM_HALF_PI, w);
        p[3] = r1;
    }
    const PlanPoint nextL = leftTurn ? l1 : p[2];
    const PlanPoint nextR = leftTurn ? p[2] : r1;
    // Toward the inner corner, perpendicular to each outer side.
    const float turn = leftTurn ? GEOM_HALF_PI : -GEOM_HALF_PI;
    const float in1 = a1 + turn, in2 = a2 + turn;
    const float e = gRunElevation;
    const RGB16 face = FirstVertexColor(stair);
    PlanPoint lower[4], upper[4];
    for (int i = 0; i < 4; ++i) {
        lower[i] = AtHeight(p[i], baseY - e);
        upper[i] = AtHeight(p[i], baseY - e - rh);
    }
    AddBoxPart(stair, OBJ_STEP_TREAD, lower, upper, 4,
               PartLook{face, stair->texture3Id, stair->texture3Color});
    const PartLook panel = MakeLook(0, face);
    const float panelTop = baseY - (e - 3.0f + rh);
    for (int side = 0; side < 2; ++side) {
        // The direction points inward, so the negative distance sets the panel 0.1 outside the
        // block, as with the step faces.
        const float out = side == 0 ? in1 : in2;
        const PlanPoint s = MoveInPlan(p[side], out, -0.1f),
                        t = MoveInPlan(p[side + 1], out, -0.1f);
        const PlanPoint lo[2] = {AtHeight(s, baseY), AtHeight(t, baseY)};
        const PlanPoint up[2] = {AtHeight(s, panelTop), AtHeight(t, panelTop)};
        AddBoxPart(stair, OBJ_STEP_SIDE_PANEL, lo, up, 2, panel);
    }
    // Posts and balusters stand on the landing, so y is taken after the elevation has grown by its
    // riser.
    gRunElevation += rh;
    const float y = baseY - gRunElevation;
    // The turn decides which side's rail setting applies: the inner corner needs just a post,
    // while the outer side needs balusters along both of its edges.
    const uint32_t innerRail = leftTurn ? StairHandrailLeft(stair) : StairHandrailRight(stair);
    const uint32_t outerRail = leftTurn ? StairHandrailRight(stair) : StairHandrailLeft(stair);
    if (HasHandrail(innerRail)) {
        // Into the landing from its inner corner by (o1 + o2) / 1.5.
        PlanPoint post = MoveInPlan(MoveInPlan(p[3], in1, -5.0f / 1.5f), in2, -5.0f / 1.5f);
        BuildRailPost(AtHeight(post, y), a1, stair,
                      FiniteOr0(StairHandrailHeight(stair)) + InchesInUnits(4.0f), false,
                      stair->texture2Id, stair->texture2Color);
    }
    if (HasHandrail(outerRail)) {
        PlanPoint s1 = AtHeight(MoveInPlan(p[0], in1, 5.0f), y);
        // At a square corner the first run stops 2.5 points inside the second side, while the
        // second run starts 5 points inside both sides, on the line of the first.
        PlanPoint t1 = AtHeight(MoveInPlan(MoveInPlan(p[1], in1, 5.0f), in2, 2.5f), y);
        BuildStairSideBalusters(&s1, &t1, a1, stair, true, true);
        PlanPoint s2 = AtHeight(MoveInPlan(MoveInPlan(p[1], in1, 5.0f), in2, 5.0f), y);
        PlanPoint t2 = AtHeight(MoveInPlan(p[2], in2, 5.0f), y);
        BuildStairSideBalusters(&s2, &t2, a2, stair, false, true);
    }
    // Only the plan position moves on; height is carried by baseY and the elevation, so y stays as
    // it was.
    l0->x = nextL.x;
    l0->z = nextL.z;
    r0->x = nextR.x;
    r0->z = nextR.z;
}

// ---- Path reversal ---------------------------------------------------------

void ReverseObjectPoints(ObjectRecord* object) {
    // An object without vertices is left alone.
    if (!object || !object->firstVertex) return;
    // The whole chain, so that no vertex is cut off when the count is stale.
    VertexRecord* first = ReverseVertexRow(object->firstVertex, CountVertexChain(object));
    if (!first) return;
    // The former last vertex becomes the head, so its link back is cleared to mark the start of
    // the chain. The stored vertex count is not changed here, and no parts are rebuilt.
    object->firstVertex = first;
    first->previous = nullptr;
}
