// Straight flights of steps with their side panels, balusters, posts and
// handrails; the balusters along a landing side; square posts; the boxes
// they are made of; and the estimator counters they add to.
#include "builders/flights.h"

#include <cmath>

#include "builders/build_util.h"
#include "builders/builders.h"
#include "model/document.h"
#include "model/settings.h"
#include "model/units.h"
#include "shared/gnrlmath.h"

// Turns plan edges into boxes: a flight divides its shorter edge into equal steps, each step adds
// its tread, panels and balusters, and one sloping bar per railed side follows when the steps are
// done. Every box goes through AddBoxPart, which checks the limits and appends to the owner's
// parts. The running elevation and the first and last step flags carry over from one flight to the
// next, so they must be set before a stair's first flight. The estimator counters are only added
// to here, never reset.
int32_t gBalusterCount = 0;
// Counts the posts asked for: it goes up before the box is made, even if the box then fails.
int32_t gPostCount = 0;
// A sum of lengths in plan points, since it is measured on plan coordinates.
float gHandrailLength = 0.0f;

// Grows upward while y shrinks upward, so a height e lies at y = baseY - e.
float gRunElevation = 0.0f;
// Cleared by the first post built, which is why a step with two railed sides has to put it back
// between them.
uint8_t gFirstStepPending = 0;
uint8_t gLastSegment = 0;
// Raised by a flight but not lowered by it, so it must be 0 again before another stair starts, or
// each later railed step would get a post.
uint8_t gLastStep = 0;
uint8_t gFirstStairPostPending = 0;
float gPrevStepLeft[3] = {0, 0, 0};
float gPrevStepRight[3] = {0, 0, 0};

// ---- Plan geometry ---------------------------------------------------------

PlanPoint MoveInPlan(PlanPoint p, float angle, float d) {
    // A negative d moves backward along the same direction.
    float dx = 0.0f, dz = 0.0f;
    GetPointFromLengthAndAngle(angle, d, &dx, &dz);
    return {p.x + dx, p.y, p.z + dz};
}

// Heights are ignored, so for a sloping line the length is that of its plan projection.
float PlanDirection(PlanPoint p, PlanPoint q, float* length) {
    float len = 0.0f;
    float angle = GetLineLengthAndAngle(p.x, p.z, q.x, q.z, &len);
    if (length) *length = len;
    return angle;
}

PlanPoint PointOf(const VertexRecord* v) {
    if (!v) return {0, 0, 0};
    return {v->position[0], v->position[1], v->position[2]};
}

PlanPoint AtHeight(PlanPoint p, float y) {
    return {p.x, y, p.z};
}

// ---- Parts -----------------------------------------------------------------

namespace {

// The owner whose parts list ends at gPartsTail while a PartsTail guard lives.
ObjectRecord* gTailOwner = nullptr;
ObjectRecord* gPartsTail = nullptr;
// How many parts that owner holds.
int gTailParts = 0;

}  // namespace

// Walks the list once to find its end and count it. Parts already in the list therefore count
// toward the owner's limit.
PartsTail::PartsTail(ObjectRecord* owner)
    : savedOwner_(gTailOwner), savedTail_(gPartsTail), savedParts_(gTailParts) {
    gTailOwner = owner;
    gPartsTail = nullptr;
    gTailParts = 0;
    ObjectRecord** head = GetPartsHead(owner);
    for (ObjectRecord* p = head ? *head : nullptr; p; p = p->next) {
        gPartsTail = p;
        ++gTailParts;
    }
}

// Brings back the outer guard's values, so guards may nest but must end in reverse order. If the
// inner guard served the same owner, the restored tail may have a successor by now;
// AppendOwnedPart notices this and takes the slower way once.
PartsTail::~PartsTail() {
    gTailOwner = savedOwner_;
    gPartsTail = savedTail_;
    gTailParts = savedParts_;
}

// Links straight to the remembered tail when it can. The test of *head comes before the tail is
// followed, so a list emptied under the guard does not lead through its old last part. Taking out
// just the last part under a guard would leave the tail pointing at a record outside the list.
void AppendOwnedPart(ObjectRecord* owner, ObjectRecord* part) {
    ObjectRecord** head = GetPartsHead(owner);
    if (!head || !part) return;
    // The remembered tail is used only while it still ends the list.
    if (owner == gTailOwner && gPartsTail && *head && !gPartsTail->next) {
        part->previous = gPartsTail;
        part->next = nullptr;
        gPartsTail->next = part;
    } else {
        AppendPart(head, part);
    }
    // Done after either branch, so a stale or empty tail is right again from this part on.
    if (owner == gTailOwner) {
        gPartsTail = part;
        ++gTailParts;
    }
}

// Without a guard for this owner only the part budget limits it, because nothing has counted its
// parts.
bool CanAddPart(const ObjectRecord* owner) {
    // Each count is capped, but a path of many sides or spans adds them up:
    // one object gets no more boxes than one count may make.
    if (owner == gTailOwner && gTailParts >= BUILDER_PART_LIMIT) return false;
    return !BuilderPartBudgetSpent();
}

ObjectRecord* AddBoxPart(ObjectRecord* owner, int16_t kind, const PlanPoint* lower,
                         const PlanPoint* upper, uint32_t n, const PartLook& look) {
    // The rows below hold four points each, so a larger n would write past them.
    if (!owner || !lower || !upper || n == 0 || n > 4) return nullptr;
    if (!CanAddPart(owner)) return nullptr;
    float rows[2][4][3];
    for (uint32_t i = 0; i < n; ++i) {
        rows[0][i][0] = lower[i].x;
        rows[0][i][1] = lower[i].y;
        rows[0][i][2] = lower[i].z;
        rows[1][i][0] = upper[i].x;
        rows[1][i][1] = upper[i].y;
        rows[1][i][2] = upper[i].z;
    }
    const PartDress dress{look.color1, look.texture, look.texture, look.vertexColor,
                          look.vertexColor};
    ObjectRecord* part =
        MakeDressedRegionPart(kind, &rows[0][0][0], &rows[1][0][0], n, GetBuildLayer(owner), dress);
    if (!part) return nullptr;
    // Reached only with a finished part, so a failure changes neither the list nor the count.
    AppendOwnedPart(owner, part);
    return part;
}

// The corners run round the square, ahead right, ahead left, behind left, behind right, so the
// outline does not cross itself. For P at 0, 0, angle 0 and s = 4 they are (4, 4), (4, -4), (-4,
// -4) and (-4, 4) in x and z.
void GetSquareCorners(PlanPoint p, float angle, float s, PlanPoint out[4]) {
    const float side = angle + GEOM_HALF_PI;
    // MoveInPlan's steps, with the two directions' cosines and sines looked
    // up once.
    double ca, sa, cs, ss;
    GetCosineAndSine(angle, &ca, &sa);
    GetCosineAndSine(side, &cs, &ss);
    auto move = [](PlanPoint q, double c, double sn, float d) {
        // The sine is negated because plan angles turn toward negative z.
        return PlanPoint{q.x + float(c * d), q.y, q.z + float(-sn * d)};
    };
    const PlanPoint ahead = move(p, ca, sa, s), behind = move(p, ca, sa, -s);
    out[0] = move(ahead, cs, ss, -s);
    out[1] = move(ahead, cs, ss, s);
    out[2] = move(behind, cs, ss, s);
    out[3] = move(behind, cs, ss, -s);
}

// Since y decreases upward, yHigh is normally the smaller number.
ObjectRecord* AddSquareBox(ObjectRecord* owner, int16_t kind, PlanPoint p, float angle, float s,
                           float yLow, float yHigh, const PartLook& look) {
    PlanPoint corners[4];
    GetSquareCorners(p, angle, s, corners);
    PlanPoint lower[4], upper[4];
    for (int i = 0; i < 4; ++i) {
        lower[i] = AtHeight(corners[i], yLow);
        upper[i] = AtHeight(corners[i], yHigh);
    }
    return AddBoxPart(owner, kind, lower, upper, 4, look);
}

// ---- Sanitised values ------------------------------------------------------

int ClampCount(double value, int low, int high) {
    // The limits are tested before the cast, as converting a double outside the range of int is
    // undefined. Callers add 0.5 first to round to the nearest count: 3.67 + 0.5 gives 4.
    if (!(value >= double(low))) return low;  // also a value that is not a number
    if (value >= double(high)) return high;
    return int(value);
}

float FiniteOr0(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

float LengthToPoints(float units) {
    return UnitsToPoints(FiniteOr0(units), CurrentSettings(), 0);
}

float InchesInPoints(float inches) {
    return InchesToPoints(inches, CurrentSettings());
}

float InchesInUnits(float inches) {
    return InchesToUnits(inches, CurrentSettings());
}

namespace {

// The first vertex is required because a landing side reads its colour, and the settings because
// lengths are converted with them.
bool CanBuild(const ObjectRecord* owner) {
    return owner && owner->firstVertex && CurrentSettings();
}

// A tread width in plan points that can divide.
float UsableTread(float tread) {
    // Zero, negative, infinite and not-a-number treads all become 1, which keeps the step count
    // and the slope from dividing by them.
    return (tread > 0.0f && std::isfinite(tread)) ? tread : 1.0f;
}

// The part of a side panel: the two points moved `out` along `side`, from the
// base up to 3 below the top of the step.
void AddSidePanel(ObjectRecord* owner, PlanPoint p, PlanPoint q, float side, float baseY, float top,
                  const PartLook& look) {
    // The 0.1 keeps the panel just outside the side face of the step instead of in the same plane.
    const PlanPoint a = MoveInPlan(p, side, 0.1f), b = MoveInPlan(q, side, 0.1f);
    const PlanPoint lower[2] = {AtHeight(a, baseY), AtHeight(b, baseY)};
    const PlanPoint upper[2] = {AtHeight(a, baseY - top), AtHeight(b, baseY - top)};
    AddBoxPart(owner, OBJ_STEP_SIDE_PANEL, lower, upper, 2, look);
}

}  // namespace

// ---- Flights ---------------------------------------------------------------

void BuildStepFlight(ObjectRecord* owner, PlanPoint* l0, PlanPoint l1, PlanPoint* r0, PlanPoint r1,
                     float top, float baseY, float riser, float tread, uint32_t leftHandrail,
                     uint32_t rightHandrail, float handrailHeight, const FlightLook& look,
                     uint8_t sidePanels) {
    if (!CanBuild(owner) || !l0 || !r0) return;
    float t = LengthToPoints(tread);
    const float r = LengthToPoints(riser);
    float lenL = 0.0f, lenR = 0.0f;
    const float aL = PlanDirection(*l0, l1, &lenL);
    const float aR = PlanDirection(*r0, r1, &lenR);
    // The flight runs along the shorter edge; the longer one goes on from
    // where the flight ends.
    float d;
    PlanPoint nextL, nextR;
    // With edges of 100 on the left and 80 on the right, the flight is 80 long; the left edge
    // resumes 80 along and the right one at its end.
    if (lenR <= lenL) {
        d = lenR;
        nextL = MoveInPlan(*l0, aL, lenR);
        nextR = r1;
    } else {
        d = lenL;
        nextL = l1;
        nextR = MoveInPlan(*r0, aR, lenL);
    }
    t = UsableTread(t);
    // Rounds to whole steps and then stretches them to fill the edge: 95 at a tread of 30 gives 3
    // steps of 31.67.
    const int n = ClampCount(double(d) / t + 0.5, 0, BUILDER_COUNT_LIMIT);
    if (n < 1) {
        // An edge shorter than half a tread gets no step. The elevation goes down by one riser,
        // and L0 and R0 stay where they are.
        gRunElevation -= r;
        return;
    }
    const float s = d / float(n);
    // Taken before the loop, which raises gRunElevation; the handrail needs the top of the first
    // step later.
    const float firstTop = gRunElevation + r;
    PlanPoint prevL = *l0, prevR = *r0;
    int built = 0;
    // The test is on where a step starts, so the last one may end above top. From 0 with a riser
    // of 7 and a top of 20, steps start at 0, 7 and 14 and the flight ends at 21.
    for (int i = 1; i <= n && gRunElevation <= top && CanAddPart(owner); ++i) {
        // Each line is measured from the flight's start, so rounding errors do not add up. Both
        // ends move along the left edge's direction, which keeps all step lines parallel.
        const PlanPoint li = MoveInPlan(*l0, aL, float(i) * s);
        const PlanPoint ri = MoveInPlan(*r0, aL, float(i) * s);
        // Must precede the step, whose balusters read the flag to decide on the end post.
        if ((gRunElevation + r > top || i == n) && gLastSegment) gLastStep = 1;
        BuildFlightStep(prevL, li, prevR, ri, owner, top, baseY, aL, r, leftHandrail, rightHandrail,
                        handrailHeight, t, look, sidePanels);
        prevL = li;
        prevR = ri;
        ++built;
    }
    if (built > 0) {
        // The rails end at the last step really built, not at the end of the edge, as the loop may
        // stop early.
        const PlanPoint sL = AtHeight(*l0, baseY), eL = AtHeight(prevL, baseY);
        const PlanPoint sR = AtHeight(*r0, baseY), eR = AtHeight(prevR, baseY);
        if (leftHandrail == 1) {
            BuildFlightHandrail(sL, eL, sR, eR, owner, true, firstTop, gRunElevation,
                                handrailHeight, r, t, look.railTexture, look.railColor);
        }
        if (rightHandrail == 1) {
            BuildFlightHandrail(sR, eR, sL, eL, owner, false, firstTop, gRunElevation,
                                handrailHeight, r, t, look.railTexture, look.railColor);
        }
    }
    // Moved only now, because the loop and the rails measure from the old points. The height y is
    // left alone.
    l0->x = nextL.x;
    l0->z = nextL.z;
    r0->x = nextR.x;
    r0->z = nextR.z;
}

void BuildFlightStep(PlanPoint pL, PlanPoint cL, PlanPoint pR, PlanPoint cR, ObjectRecord* owner,
                     float top, float baseY, float angle, float riser, uint32_t leftHandrail,
                     uint32_t rightHandrail, float handrailHeight, float tread,
                     const FlightLook& look, uint8_t sidePanels) {
    if (!CanBuild(owner)) return;
    // A riser that would not climb is built as 15 plan points.
    const float r = (riser > 0.0f && std::isfinite(riser)) ? riser : 15.0f;
    const float e = gRunElevation;
    // This order goes round the tread; listing both left points and then both right ones in the
    // same direction would cross the outline.
    const PlanPoint tread4[4] = {pL, pR, cR, cL};
    PlanPoint lower[4], upper[4];
    for (int i = 0; i < 4; ++i) {
        // The box is one riser thick: with baseY 0, e = 14 and a riser of 7 it reaches from y =
        // -14 to -21, and the side panels from 0 to -18.
        lower[i] = AtHeight(tread4[i], baseY - e);
        upper[i] = AtHeight(tread4[i], baseY - (e + r));
    }
    AddBoxPart(owner, OBJ_STEP_TREAD, lower, upper, 4,
               MakeLook(look.treadTexture, look.treadColor));
    if (sidePanels) {
        const PartLook panel = MakeLook(look.panelTexture, look.panelColor);
        AddSidePanel(owner, pL, cL, angle + GEOM_HALF_PI, baseY, e - 3.0f + r, panel);
        AddSidePanel(owner, pR, cR, angle - GEOM_HALF_PI, baseY, e - 3.0f + r, panel);
    }
    // Raised before the balusters are built, since they take this value as the top of the tread
    // they stand on.
    gRunElevation += r;
    // Both sides put a post on the first step.
    const uint8_t firstPending = gFirstStepPending;
    const PlanPoint bL = AtHeight(pL, baseY), bcL = AtHeight(cL, baseY);
    const PlanPoint bR = AtHeight(pR, baseY), bcR = AtHeight(cR, baseY);
    if (leftHandrail == 1) {
        BuildStepBalusters(bL, bcL, bR, bcR, owner, true, handrailHeight, r, tread,
                           look.railTexture, look.railColor);
    }
    if (rightHandrail == 1) {
        // The left side may have cleared the flag, and without this the right side would miss its
        // first post.
        gFirstStepPending = firstPending;
        BuildStepBalusters(bR, bcR, bL, bcL, owner, false, handrailHeight, r, tread,
                           look.railTexture, look.railColor);
    }
}

void BuildStepBalusters(PlanPoint a, PlanPoint b, PlanPoint c, PlanPoint d, ObjectRecord* owner,
                        bool left, float handrailHeight, float riser, float tread, uint32_t texture,
                        RGB16 color) {
    (void)c;
    (void)d;
    if (!CanBuild(owner)) return;
    const float e = gRunElevation;
    // The handrail takes off 8 inches where this takes off 7.5, so a baluster ends half an inch
    // above the rail's underside.
    const float hb = LengthToPoints(handrailHeight) - InchesInPoints(7.5f);
    const float t = UsableTread(tread);
    const float slope = riser / t;
    float len = 0.0f;
    const float angle = PlanDirection(a, b, &len);
    // The left edge has the flight on its right and the right edge on its left, so both turn
    // toward the flight.
    const float inward = left ? angle - GEOM_HALF_PI : angle + GEOM_HALF_PI;
    const PartLook look = MakeLook(texture, color);
    const PlanPoint p1 = MoveInPlan(MoveInPlan(a, angle, len / 4.0f), inward, 5.0f);
    ++gBalusterCount;
    // The balusters stand at a quarter and three quarters of the step and follow the slope: for a
    // riser of 8 they are 2 and 6 longer than hb.
    AddSquareBox(owner, OBJ_RAIL_POST, p1, angle, 1.0f, a.y - e, a.y - e - (hb + t * 0.25f * slope),
                 look);
    const PlanPoint p3 = MoveInPlan(MoveInPlan(b, angle, -len / 4.0f), inward, 5.0f);
    ++gBalusterCount;
    AddSquareBox(owner, OBJ_RAIL_POST, p3, angle, 1.0f, b.y - e, b.y - e - (hb + t * 0.75f * slope),
                 look);
    // Kept in design units, because BuildRailPost does the conversion to plan points.
    const float postHeight = FiniteOr0(handrailHeight) + InchesInUnits(4.0f);
    // The first post stands at the front of the step on the base level, the last at its back on
    // the tread. A step that is both gets only the first.
    if (gFirstStepPending) {
        BuildRailPost(MoveInPlan(a, inward, 5.0f), angle, owner, postHeight, false, texture, color);
        gFirstStepPending = 0;
    } else if (gLastStep) {
        PlanPoint top = MoveInPlan(b, inward, 5.0f);
        top.y = b.y - e;
        BuildRailPost(top, angle, owner, postHeight, false, texture, color);
    }
}

void BuildFlightHandrail(PlanPoint a, PlanPoint b, PlanPoint c, PlanPoint d, ObjectRecord* owner,
                         bool left, float firstTop, float lastTop, float handrailHeight,
                         float riser, float tread, uint32_t texture, RGB16 color) {
    (void)left;
    (void)tread;
    if (!CanBuild(owner)) return;
    const float y = b.y;
    const float hr = LengthToPoints(handrailHeight) - InchesInPoints(8.0f);
    // The rail stands 5 inside the flight's edge.
    const float toC = PlanDirection(a, c), toD = PlanDirection(b, d);
    const PlanPoint a1 = MoveInPlan(a, toC, 5.0f), b1 = MoveInPlan(b, toD, 5.0f);
    // Both ends get the same y, so what is added is the plan length.
    gHandrailLength += Get3DLineLength(a.x, y, a.z, b.x, y, b.z);
    const PlanPoint corners[4] = {MoveInPlan(a1, toC, 2.0f), MoveInPlan(b1, toD, 2.0f),
                                  MoveInPlan(b1, toD, -2.0f), MoveInPlan(a1, toC, -2.0f)};
    // The far end is one riser above the last tread so that the slope matches the steps. For tops
    // 7 and 21, a riser of 7 and hr 28, it climbs from 35 to 56: three risers over three treads.
    const float yA = y - firstTop - hr, yB = y - lastTop - (hr + riser);
    const float lowY[4] = {yA, yB, yB, yA};
    PlanPoint lower[4], upper[4];
    for (int i = 0; i < 4; ++i) {
        lower[i] = AtHeight(corners[i], lowY[i]);
        upper[i] = AtHeight(corners[i], lowY[i] - 2.0f);
    }
    AddBoxPart(owner, OBJ_RAIL_POST, lower, upper, 4, MakeLook(texture, color));
}

// ---- Landing sides and posts -----------------------------------------------

void BuildStairSideBalusters(PlanPoint* s, PlanPoint* t, float angle, ObjectRecord* stair,
                             bool postAtStart, bool postAtEnd) {
    if (!s || !t || !CanBuild(stair)) return;
    const float heightUnits = FiniteOr0(StairHandrailHeight(stair));
    const float h = LengthToPoints(heightUnits);
    float spacing = InchesInPoints(6.0f);
    if (!(spacing > 0.0f) || !std::isfinite(spacing)) spacing = 1.0f;
    // A post reaches 4 from its centre, so at an end with one the balusters are spread from its
    // face.
    float firstOffset = 0.0f, takenOff = 0.0f;
    if (postAtStart) {
        *s = MoveInPlan(*s, angle, 2.0f);
        firstOffset = 4.0f;
        takenOff += 4.0f;
    }
    if (postAtEnd) {
        *t = MoveInPlan(*t, angle, -2.0f);
        takenOff += 4.0f;
    }
    float len = 0.0f;
    PlanDirection(*s, *t, &len);
    // The length is taken after the ends have moved. A side of 100 with two posts leaves 96, less
    // 8 is 88; at a spacing of 6 that makes 15 gaps of 5.87.
    const float run = len - takenOff;
    const int n = ClampCount(double(run) / spacing + 0.5, 1, BUILDER_COUNT_LIMIT);
    const float step = run / float(n);
    const PartLook look{stair->firstVertex->frontColor, stair->texture2Id, stair->texture2Color};
    // With a post at the end, the last position would fall on its face and is skipped. The start
    // never gets a baluster of its own.
    const int last = postAtEnd ? n - 1 : n;
    for (int i = 1; i <= last && CanAddPart(stair); ++i) {
        ++gBalusterCount;
        const PlanPoint p = MoveInPlan(*s, angle, float(i) * step + firstOffset);
        AddSquareBox(stair, OBJ_RAIL_POST, p, angle, 1.0f, s->y, s->y - h, look);
    }
    gHandrailLength += Get3DLineLength(s->x, s->y, s->z, t->x, t->y, t->z);
    const float right = angle - GEOM_HALF_PI;
    const PlanPoint corners[4] = {MoveInPlan(*s, right, 2.0f), MoveInPlan(*s, right, -2.0f),
                                  MoveInPlan(*t, right, -2.0f), MoveInPlan(*t, right, 2.0f)};
    PlanPoint lower[4], upper[4];
    for (int i = 0; i < 4; ++i) {
        // Each corner keeps the height of its own end, so the rail slopes if S and T differ in y.
        lower[i] = AtHeight(corners[i], corners[i].y - h);
        upper[i] = AtHeight(corners[i], corners[i].y - h - 2.0f);
    }
    AddBoxPart(stair, OBJ_RAIL_POST, lower, upper, 4, look);
    const float postHeight = heightUnits + InchesInUnits(4.0f);
    if (postAtStart) {
        BuildRailPost(*s, angle, stair, postHeight, false, stair->texture2Id, stair->texture2Color);
    }
    if (postAtEnd) {
        BuildRailPost(*t, angle, stair, postHeight, false, stair->texture2Id, stair->texture2Color);
    }
}

void BuildRailPost(PlanPoint p, float angle, ObjectRecord* owner, float height, bool fromGround,
                   uint32_t texture, RGB16 color) {
    if (!CanBuild(owner)) return;
    const float h = LengthToPoints(height);
    ++gPostCount;
    // Only the foot depends on fromGround: for p.y = -30 and h = 40 the post runs to -70, from 0
    // or from -30.
    AddSquareBox(owner, OBJ_RAIL_POST, p, angle, 4.0f, fromGround ? 0.0f : p.y, p.y - h,
                 MakeLook(texture, color));
}

// ---- Straight railing spans ------------------------------------------------

void BuildRailingSpan(PlanPoint a, PlanPoint b, float angle, ObjectRecord* owner, float height,
                      float spacing, uint32_t texture, RGB16 color) {
    const float h = LengthToPoints(height);
    float s = LengthToPoints(spacing);
    if (!(s > 0.0f) || !std::isfinite(s)) s = 1.0f;
    float len = 0.0f;
    PlanDirection(a, b, &len);
    // At least one gap, so the division below is defined even for a span of no length.
    const int n = ClampCount(double(len) / s + 0.5, 1, BUILDER_COUNT_LIMIT);
    const float step = len / float(n);
    if (!CanBuild(owner)) return;
    const PartLook look = MakeLook(texture, color);
    // Runs from 0 to n inclusive to put a baluster on both ends: a length of 100 at a spacing of 6
    // gives 17 gaps and 18 balusters.
    for (int i = 0; i <= n && CanAddPart(owner); ++i) {
        ++gBalusterCount;
        const PlanPoint p = MoveInPlan(a, angle, float(i) * step);
        AddSquareBox(owner, OBJ_RAIL_POST, p, angle, 1.0f, a.y, a.y - h, look);
    }
    const float right = angle - GEOM_HALF_PI;
    const PlanPoint corners[4] = {MoveInPlan(a, right, 2.0f), MoveInPlan(a, right, -2.0f),
                                  MoveInPlan(b, right, -2.0f), MoveInPlan(b, right, 2.0f)};
    PlanPoint lower[4], upper[4];
    for (int i = 0; i < 4; ++i) {
        lower[i] = AtHeight(corners[i], corners[i].y - h);
        upper[i] = AtHeight(corners[i], corners[i].y - h - 2.0f);
    }
    AddBoxPart(owner, OBJ_RAIL_POST, lower, upper, 4, look);
    // Added once per span, although two rails are built.
    gHandrailLength += Get3DLineLength(a.x, a.y - h, a.z, b.x, b.y - h, b.z);
    for (int i = 0; i < 4; ++i) {
        // The bottom rail reuses the plan corners and lies from the span's own height to 2 above
        // it.
        lower[i] = corners[i];
        upper[i] = AtHeight(corners[i], corners[i].y - 2.0f);
    }
    AddBoxPart(owner, OBJ_RAIL_POST, lower, upper, 4, look);
}
