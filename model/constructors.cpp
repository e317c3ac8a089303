// Object constructors: curve objects, polylines, rectangles, polygons, arcs,
// texts, dimensions with their labels, and plants.
#include "model/constructors.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "model/bounds.h"
#include "model/curves.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/operations.h"
#include "model/projection.h"
#include "model/record_pool.h"
#include "model/outlines.h"
#include "model/rows.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/texture_coords.h"
#include "model/units.h"
#include "model/transforms.h"
#include "model/upcalls.h"
#include "model/program.h"
#include "shared/gnrlmath.h"
#include "shared/rounding.h"

namespace {

// Polygon corners are worked out in radians with this full turn. The view arcs take their start,
// sweep and span angles in degrees and convert them with kDegrees just before each trigonometric
// call.
constexpr float kTwoPi = 6.28318531f;
constexpr float kDegrees = 0.017453292f;

// The style arguments of NewObject in one value, so that the constructors can pass on either the
// design's styles or the fixed ones.
struct Styles {
    RGB16 color1;
    RGB16 color3;
    float size;
    uint16_t lineStyle;
    int16_t variant;
};

// Without a wish for design styles, or without current settings, the result is the fixed set: no
// first colour, black, width 1. The variant differs too, 2 with design styles and 0 without, so a
// caller that needs a certain one overrides it, as CreatePlantObject does.
Styles DesignStyles(bool wanted) {
    const DesignSettings* s = CurrentSettings();
    if (!wanted || !s) return Styles{RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0};
    return Styles{Get(s, DS_FOREGROUND_COLOR), Get(s, DS_SECOND_COLOR), float(Get(s, DS_PEN_WIDTH)),
                  Get(s, DS_LINE_STYLE), 2};
}

// Null bounds become four zeros, which are no measurement: the caller measures afterwards if the
// bounds matter. The layer is only handed to NewObject here; the constructors that put their
// object into a layer call AddObjectToLayer themselves.
ObjectRecord* MakeObject(int16_t kind, uint8_t closed, const Styles& st, const float bounds[4],
                         LayerRecord* layer) {
    const float zero[4] = {0, 0, 0, 0};
    return NewObject(kind, closed, 1, st.color1, st.color3, st.size, st.lineStyle, st.variant,
                     bounds ? bounds : zero, nullptr, nullptr, nullptr, layer, nullptr);
}

// A constructed vertex: kind 1, not locked, zero tangents unless given.
bool AddPoint(ObjectRecord* o, float x, float y, float z, uint8_t selected,
              const float* in = nullptr, const float* out = nullptr, uint16_t kind = VERTEX_POINT) {
    const float pos[3] = {x, y, z};
    VertexRecord* v = NewVertex(kind, selected, 0, in, pos, out, nullptr, o);
    if (!v) return false;
    AppendVertex(v, o);
    return true;
}

// The three arrays run in parallel, three floats to a point. A failure stops at once and leaves
// the vertices made so far on the object, so the caller has to dispose of the whole object.
bool AddRow(ObjectRecord* o, const float* pos, const float* in, const float* out, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        if (!AddPoint(o, pos[3 * i], pos[3 * i + 1], pos[3 * i + 2], 1, in + 3 * i, out + 3 * i)) {
            return false;
        }
    }
    return true;
}

// The bounds routines only grow what they are given, so both boxes are seeded first; without that,
// old extents would survive a shrinking object. pointsOnly reaches the plan bounds alone: the 3D
// box is measured with its curves in either case. The pen width is left out.
void RecomputeFromVertices(ObjectRecord* o, bool pointsOnly) {
    SeedPlanBounds(o->planBounds);
    GetObjectPlanBounds(o, false, o->planBounds, pointsOnly, false);
    Seed3DBounds(o->box3D);
    GetObject3DBounds(o, false, o->box3D, false);
}

// Plan bounds {top, left, bottom, right} of two corners rounded to whole numbers.
void CornerBounds(float x1, float y1, float x2, float y2, float bounds[4]) {
    RECT r;
    SetRectFromPoints(RoundToI16(x1), RoundToI16(y1), RoundToI16(x2), RoundToI16(y2), &r);
    bounds[0] = float(r.top);
    bounds[1] = float(r.left);
    bounds[2] = float(r.bottom);
    bounds[3] = float(r.right);
}

// Objects are built in the view plane with the third coordinate held constant, then turned into
// the design's axes here: orientation 2 exchanges y and z, orientation 3 exchanges x and z, and
// other values leave the points as built.
void SwapForOrientation(ObjectRecord* o, uint16_t orientation) {
    if (orientation == 2) SwapPointsYZ(o);
    if (orientation == 3) SwapPointsXZ(o);
}

uint16_t CurrentOrientation() {
    return GetViewOrientation(CurrentSettings());
}

// Turns a span laid out as two end points followed by their two tangents. The tangents are offsets
// from their points, not places, so they too turn about (0, 0) and keep their length.
void ShiftArcSpan(float span[4][2], float angle) {
    for (int i = 0; i < 2; ++i) {
        RotatePointAbout(&span[i][0], &span[i][1], 0.0f, 0.0f, angle);          // end points
        RotatePointAbout(&span[i + 2][0], &span[i + 2][1], 0.0f, 0.0f, angle);  // tangents
    }
}

}  // namespace

// ---- Curve objects ---------------------------------------------------------

namespace {

// Builds the object in full before it joins the layer, so that a failure can dispose of it without
// unlinking anything. Measuring and the check of the interior side come after rowCount is set.
ObjectRecord* MakeCurveObject(const float* positions, const float* positions2,
                              const float* inTangents, const float* outTangents,
                              const float* inTangents2, const float* outTangents2, uint32_t n,
                              LayerRecord* layer, bool designStyles, int16_t kind, uint8_t closed,
                              bool measure) {
    if (!layer || !positions || !inTangents || !outTangents) return nullptr;
    ObjectRecord* o = MakeObject(kind, closed, DesignStyles(designStyles), nullptr, layer);
    if (!o) return nullptr;
    // A second row counts only with its positions and both of its tangent arrays. If one of the
    // three is missing, the row is dropped without an error and the object has one row.
    const bool second = positions2 && inTangents2 && outTangents2;
    bool ok = AddRow(o, positions, inTangents, outTangents, n) &&
              (!second || AddRow(o, positions2, inTangents2, outTangents2, n));
    if (!ok) {
        DisposeObject(o);
        return nullptr;
    }
    AddObjectToLayer(o, layer);
    o->rowCount = second ? 2 : 1;
    if (measure) RecomputeFromVertices(o, false);
    // Only a closed object with two rows is a surface whose interior side matters here; open
    // curves and single outlines keep the direction they were given.
    if (o->closed && o->rowCount > 1) CheckInteriorSide(o, 1);
    return o;
}

ObjectRecord* MakeCurveRegion(const float* positions, const float* positions2,
                              const float* inTangents, const float* outTangents,
                              const float* inTangents2, const float* outTangents2, uint32_t n,
                              LayerRecord* layer, bool designStyles, bool measure) {
    ObjectRecord* o = MakeCurveObject(positions, positions2, inTangents, outTangents, inTangents2,
                                      outTangents2, n, layer, designStyles, OBJ_REGION, 1, measure);
    if (!o) return nullptr;
    // The facing is set even for an unmeasured region. The texture coordinates below are skipped
    // along with the measuring, so both come together or not at all.
    SetSurfaceFacing(o);
    if (!measure) return o;
    ComputePlanarTextureCoords(o);
    ComputeRowTextureU(o);
    return o;
}

}  // namespace

ObjectRecord* CreateCurveObject(const float* positions, const float* positions2,
                                const float* inTangents, const float* outTangents,
                                const float* inTangents2, const float* outTangents2, uint32_t n,
                                LayerRecord* layer, bool designStyles, int16_t kind,
                                uint8_t closed) {
    return MakeCurveObject(positions, positions2, inTangents, outTangents, inTangents2,
                           outTangents2, n, layer, designStyles, kind, closed, true);
}

ObjectRecord* CreateCurveRegion(const float* positions, const float* positions2,
                                const float* inTangents, const float* outTangents,
                                const float* inTangents2, const float* outTangents2, uint32_t n,
                                LayerRecord* layer, bool designStyles) {
    return MakeCurveRegion(positions, positions2, inTangents, outTangents, inTangents2,
                           outTangents2, n, layer, designStyles, true);
}

// For callers that do without the bounds and texture coordinates at this point: neither is worked
// out here, and they must not be read as if they were.
ObjectRecord* CreateUnmeasuredCurveRegion(const float* positions, const float* positions2,
                                          const float* inTangents, const float* outTangents,
                                          const float* inTangents2, const float* outTangents2,
                                          uint32_t n, LayerRecord* layer, bool designStyles) {
    return MakeCurveRegion(positions, positions2, inTangents, outTangents, inTangents2,
                           outTangents2, n, layer, designStyles, false);
}

// Gives a region from points alone, without tangents. The bounds and the interior side are taken
// from the input arrays instead of the vertex chain, which is why the measuring does not need the
// finished object.
ObjectRecord* CreateStraightRegion(const float* positions, const float* positions2, uint32_t n,
                                   LayerRecord* layer, bool designStyles, bool measure) {
    if (!layer || !positions) return nullptr;
    ObjectRecord* o = MakeObject(OBJ_REGION, 1, DesignStyles(designStyles), nullptr, layer);
    if (!o) return nullptr;
    if (!AppendPointVertices(o, positions, n, 1) ||
        (positions2 && !AppendPointVertices(o, positions2, n, 1))) {
        DisposeObject(o);
        return nullptr;
    }
    AddObjectToLayer(o, layer);
    o->rowCount = positions2 ? 2 : 1;
    // Every span is straight: the bounds and the interior side come from the
    // points as they do from the vertices made of them.
    if (measure) MeasureStraightRows(positions, positions2, n, o->planBounds, o->box3D);
    // The first row decides for both: with its interior on the wrong side (-1) the rows are
    // reversed together, so that points facing each other still match. This precedes the facing
    // and the texture coordinates, which are worked out for the final order.
    if (o->rowCount > 1 && GetInteriorSideOfRow(o->kind, positions, n) == -1) {
        ReverseVertexRows(o);
    }
    SetSurfaceFacing(o);
    if (measure) ComputeTextureCoordsOfRows(o, n);
    return o;
}

// Works out points, bounds, facing, frame and distances on the stack, then takes the records from
// the pool and fills them in directly, without NewObject or AppendVertex. Up to the allocation
// nothing has to be undone on failure. The object is returned without a call to AddObjectToLayer.
ObjectRecord* MakeStraightPart(const StraightPart& part) {
    const DocumentRecord* doc = gCurrentDocument;
    const DesignSettings* s = doc ? doc->settings : nullptr;
    const uint32_t n = part.n;
    // The upper limit on n protects the fixed arrays below, which are sized by STRAIGHT_PART_MOST.
    // At least two points a row, and so four in two rows, also ensure that the facing can read
    // three points.
    if (!s || !part.layer || !part.positions || n < 2 || n > STRAIGHT_PART_MOST) return nullptr;
    const uint32_t rows = part.positions2 ? 2 : 1;
    const uint32_t total = rows * n;
    const float* input[2] = {part.positions, part.positions2};
    // A surface of two rows runs with its interior on the left: its rows are
    // reversed otherwise, each tangent then a negative zero.
    const bool reverse = rows > 1 && GetInteriorSideOfRow(OBJ_REGION, part.positions, n) == -1;
    const float tangent = reverse ? -0.0f : 0.0f;
    // The points in chain order.
    float chain[2 * STRAIGHT_PART_MOST][3];
    // Each row is reversed within itself, never across the two. With n = 4 and reversal,
    // chain[0..3] takes points 3, 2, 1, 0 of the first row and chain[4..7] the same points of the
    // second, so chain[n + i] stays the partner of chain[i].
    for (uint32_t r = 0; r < rows; ++r) {
        for (uint32_t i = 0; i < n; ++i) {
            const float* p = input[r] + 3 * (reverse ? n - 1 - i : i);
            float* q = chain[r * n + i];
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
        }
    }
    // The points of the second row that stand over those of the first (the
    // same x and depth to the bit, as the top of a box over its bottom): what
    // is worked out from a point's x and depth alone is the same for both.
    bool over[STRAIGHT_PART_MOST] = {};
    // The test on rows stands in the loop condition because chain[n + i] is not filled for a
    // single row; all flags then stay false.
    for (uint32_t i = 0; rows > 1 && i < n; ++i)
        over[i] = SameBits(chain[n + i][0], chain[i][0]) && SameBits(chain[n + i][2], chain[i][2]);
    int16_t facing = 0;
    if (rows > 1) {
        const float* start[3] = {chain[0], chain[1], chain[2]};
        // The facing comes from the first three points after the reversal but before any turn.
        // With n = 2 the third of them is the first point of the second row.
        facing = FacingOfChainStart(start);
    }
    float planBounds[4], box3D[6];
    if (part.turned) {
        // A turn moves a point by its x and depth alone: a point at the plan
        // place of the one before it in its row, or of the one below it, goes
        // where that one went.
        float place[2 * STRAIGHT_PART_MOST][2];
        // chain is turned in place, so place keeps each point's x and depth from before the turn;
        // comparing with the turned values would miss the matches. The order matters as well: the
        // first row is finished before the second copies from it, so with n = 4 point 4 takes over
        // the turned x and depth of point 0.
        for (uint32_t k = 0; k < total; ++k) {
            float* q = chain[k];
            place[k][0] = q[0];
            place[k][1] = q[2];
            // The index within the row. The test i > 0 below keeps the first point of the second
            // row from being compared with the last point of the first.
            const uint32_t i = k % n;
            const float* same = nullptr;
            if (k >= n && over[i]) {
                same = chain[k - n];
            } else if (i > 0 && SameBits(q[0], place[k - 1][0]) &&
                       SameBits(q[2], place[k - 1][1])) {
                same = chain[k - 1];
            }
            // Only x and depth are copied; the point keeps its own elevation. Copying gives
            // partners exactly equal bits, which the sharing of planar coordinates further down
            // relies on.
            if (same) {
                q[0] = same[0];
                q[2] = same[2];
            } else {
                RotatePointAbout(&q[0], &q[2], part.cx, part.cz, part.angle);
            }
        }
        MeasureStraightRows(&chain[0][0], rows > 1 ? &chain[n][0] : nullptr, n, planBounds, box3D);
    } else {
        // Unturned, the input holds the same points as chain, at most in another order, and the
        // order does not change minima and maxima.
        MeasureStraightRows(part.positions, part.positions2, n, planBounds, box3D);
    }
    // Texture coordinates: planar over the first row's extent, and along the
    // first row (its running distances and its closed length) for two rows.
    // A turned part has its own kind by then.
    const PlanarFrame frame =
        GetPlanarFrameOfPoints(part.turned ? int(part.kind) : int(OBJ_REGION), &chain[0][0], n);
    // A frame across x and depth gives a point over another that point's
    // planar coordinates.
    const bool planFrame = frame.a != 1 && frame.b != 1;
    // Running distances along the first row, with one more entry for the closed length. For a
    // square of side 10 they are 0, 10, 20, 30, and distance[4] is 40 with the closing side. The
    // second row uses the same values, so both rows share their coordinates along the outline.
    float distance[STRAIGHT_PART_MOST + 1];
    if (rows > 1) {
        float sum = 0.0f;
        distance[0] = sum;
        for (uint32_t i = 1; i < n; ++i) {
            const float* p = chain[i - 1];
            const float* q = chain[i];
            sum += Get3DLineLength(p[0], p[1], p[2], q[0], q[1], q[2]);
            distance[i] = sum;
        }
        const float* p = chain[n - 1];
        const float* q = chain[0];
        sum += Get3DLineLength(p[0], p[1], p[2], q[0], q[1], q[2]);
        distance[n] = sum;
    }

    ObjectRecord* o = AllocObjectRecord(doc->pool);
    if (!o) return nullptr;
    // The vertices are made in the points' own order, as one by one.
    VertexRecord* made[2 * STRAIGHT_PART_MOST];
    // The vertices are taken in one request. If it fails, the object has no vertices yet and only
    // its own record goes back.
    if (!AllocVertexRecords(doc->pool, total, made)) {
        FreeObjectRecord(o);
        return nullptr;
    }
    ObjectChainChanged();
    o->kind = part.kind;
    o->closed = 1;
    o->secondFlag = 1;
    // These are the styles DesignStyles gives when they are wanted, including the variant 2; only
    // the first colour can come from the part instead.
    o->color1 = part.dressed ? part.color1 : Get(s, DS_FOREGROUND_COLOR);
    o->color3 = Get(s, DS_SECOND_COLOR);
    o->size = float(Get(s, DS_PEN_WIDTH));
    o->lineStyle = Get(s, DS_LINE_STYLE);
    o->variant = 2;
    for (int i = 0; i < 4; ++i) o->planBounds[i] = planBounds[i];
    for (int i = 0; i < 6; ++i) o->box3D[i] = box3D[i];
    o->rowCount = uint16_t(rows);
    // The chain is linked by hand below, so the count has to be set here and must agree with the
    // number of vertices the loop links.
    o->vertexCount = total;
    o->caps = 1;
    o->facing = facing;
    SetPlanarFrame(o, frame);
    o->changed = 1;
    o->age = Get(s, DS_PLANTING_AGE);
    // Holds the planar coordinates of the first row by index, so that the second row can reuse
    // them for points that stand over their partners.
    float planar[STRAIGHT_PART_MOST][2];
    VertexRecord* previous = nullptr;
    for (uint32_t k = 0, r = 0, i = 0; k < total; ++k) {
        // made follows the input order while the loop follows the chain order. Reversed with n =
        // 4, k = 0 takes made[3] and k = 4 takes made[7], so each record still belongs to the
        // input point whose position it receives.
        VertexRecord* v = made[r * n + (reverse ? n - 1 - i : i)];
        v->previous = previous;
        if (previous) {
            previous->next = v;
        } else {
            o->firstVertex = v;
        }
        v->kind = VERTEX_POINT;
        v->selected = 1;
        v->selectable = 1;
        for (int c = 0; c < 3; ++c) {
            v->inTangent[c] = tangent;
            v->position[c] = chain[k][c];
            v->outTangent[c] = tangent;
        }
        v->owner = o;
        // Skipped only for a second-row point over its partner in a plan frame, where planar[i]
        // still holds the partner's result. In a frame that uses the elevation the two points
        // differ, so the coordinates are worked out again.
        if (r == 0 || !(planFrame && over[i]))
            GetPlanarCoords(frame, v->position, &planar[i][0], &planar[i][1]);
        v->planarU = planar[i][0];
        v->planarV = planar[i][1];
        // A single row has no running distances, and distance is not filled for it; both values
        // are then 1.
        v->rowDistance = rows > 1 ? distance[i] : 1.0f;
        v->rowLength = rows > 1 ? distance[n] : 1.0f;
        if (part.dressed) {
            v->frontTextureId = part.frontTexture;
            v->backTextureId = part.backTexture;
            v->frontColor = part.frontColor;
            v->backColor = part.backColor;
        } else {
            v->frontColor = RGB16_UNSET;
            v->backColor = RGB16_UNSET;
        }
        previous = v;
        if (++i == n) {
            i = 0;
            ++r;
        }
    }
    // With n at least 2 the loop has run, so previous is the last vertex and not null.
    o->lastVertex = previous;
    return o;
}

// An open curve, so its interior side is not checked. It gets texture coordinates along its rows
// only, not the planar ones of a region.
ObjectRecord* CreateCurveLine(const float* positions, const float* positions2,
                              const float* inTangents, const float* outTangents,
                              const float* inTangents2, const float* outTangents2, uint32_t n,
                              LayerRecord* layer, bool designStyles) {
    ObjectRecord* o = CreateCurveObject(positions, positions2, inTangents, outTangents, inTangents2,
                                        outTangents2, n, layer, designStyles, OBJ_CURVE, 0);
    if (o) ComputeRowTextureU(o);
    return o;
}

// ---- Polylines point by point ----------------------------------------------

ObjectRecord* AddPolylinePoint(ObjectRecord* object, float x, float y, float z, LayerRecord* layer,
                               int phase, bool designStyles) {
    if (!layer) return nullptr;
    // Phase 1 starts a new polyline and ignores the object passed in. A single point is not
    // measured yet: the bounds are first worked out when phase 2 adds another.
    if (phase == 1) {
        ObjectRecord* o = MakeObject(OBJ_CURVE, 0, DesignStyles(designStyles), nullptr, layer);
        if (!o) return nullptr;
        AddPoint(o, x, y, z, 0);
        AddObjectToLayer(o, layer);
        o->rowCount = 1;
        return o;
    }
    if (!object) return nullptr;
    // Phase 2 adds a point to the object from phase 1 and measures again, so the bounds are
    // current while the line is still being drawn.
    if (phase == 2) {
        AddPoint(object, x, y, z, 0);
        RecomputeFromVertices(object, false);
        object->rowCount = 1;
    } else if (phase == 3) {
        // Phase 3 only finishes: the coordinates are ignored, the object is measured and then
        // selected. Any other phase returns the object as it is.
        RecomputeFromVertices(object, false);
        SelectDesignObject(object, SELECT_ON, false);
    }
    return object;
}

// Takes the same phases as AddPolylinePoint, and the line stays straight until phase 3 works out
// the handles from all the points.
ObjectRecord* AddCurvePoint(ObjectRecord* object, float x, float y, float z, LayerRecord* layer,
                            int phase, bool designStyles, uint16_t orientation) {
    ObjectRecord* o = AddPolylinePoint(object, x, y, z, layer, phase, designStyles);
    if (!o || phase != 3) return o;
    // For orientation 3 the handles are worked out with x and z exchanged, and the second exchange
    // puts the points back. Both calls are needed, or the curve would stay in the wrong plane. An
    // orientation outside 1 to 3 gets no handles.
    if (orientation == 3) {
        SwapPointsXZ(o);
        ComputeCurveHandles(o);
        SwapPointsXZ(o);
    } else if (orientation == 1 || orientation == 2) {
        ComputeCurveHandles(o);
    }
    // The measuring in phase 3 of AddPolylinePoint saw straight spans; with handles the curve can
    // reach beyond its points.
    RecomputeFromVertices(o, false);
    o->rowCount = 1;
    return o;
}

// ---- Rectangles, polygons and arcs -----------------------------------------

ObjectRecord* CreateRectangleObject(float x1, float y1, float x2, float y2, LayerRecord* layer,
                                    bool designStyles) {
    // Only two equal corners are refused. Corners (0, 0) and (50, 0) pass and give a rectangle
    // without height.
    if (!layer || (x1 == x2 && y1 == y2)) return nullptr;
    float bounds[4];
    // The plan bounds come from rounded corners while the vertices keep the exact ones, and the 3D
    // box is not measured here. A caller that changes the points or needs exact bounds runs
    // RecomputeFromVertices, as CreateDimensionLabel does.
    CornerBounds(x1, y1, x2, y2, bounds);
    ObjectRecord* o = MakeObject(OBJ_RECTANGLE, 1, DesignStyles(designStyles), bounds, layer);
    if (!o) return nullptr;
    AddPoint(o, x1, y1, 0.0f, 1);
    AddPoint(o, x2, y1, 0.0f, 1);
    AddPoint(o, x2, y2, 0.0f, 1);
    AddPoint(o, x1, y2, 0.0f, 1);
    AddObjectToLayer(o, layer);
    o->rowCount = 1;
    return o;
}

// The second point lies on the circle through the corners and sets both the radius and the
// direction of one corner. The value third becomes the third coordinate of every corner.
ObjectRecord* CreatePolygonObject(float cx, float cy, float px, float py, LayerRecord* layer,
                                  uint16_t n, bool designStyles, float third) {
    if (!layer) return nullptr;
    float radius = 0.0f;
    float start = GetLineLengthAndAngle(cx, cy, px, py, &radius);
    float bounds[4];
    CornerBounds(cx - radius, cy - radius, cx + radius, cy + radius, bounds);
    ObjectRecord* o = MakeObject(OBJ_POLYGON, 1, DesignStyles(designStyles), bounds, layer);
    if (!o) return nullptr;
    // Counting from 1 to n puts the last corner at a full turn, which is the given point again.
    // With n = 4 the corners lie at 90, 180, 270 and 360 degrees from it. With n = 0 there are
    // none.
    for (uint16_t i = 1; i <= n; ++i) {
        float dx = 0.0f, dy = 0.0f;
        GetPointFromLengthAndAngle(start + float(i) * kTwoPi / float(n), radius, &dx, &dy);
        AddPoint(o, cx + dx, cy + dy, third, 1);
    }
    AddObjectToLayer(o, layer);
    return o;
}

namespace {

// The spans of an arc: at most the span angle each, at least one, and a
// bound on their number (a span angle near 0 would never finish).
int ViewArcSpans(float sweepAngle, float spanAngle) {
    // Rounding up keeps each span within the limit: a sweep of 100 with spans of 30 gives 4. The
    // signs do not matter, and a span angle of 0 means one span.
    double segments = spanAngle != 0.0f ? std::ceil(std::fabs(sweepAngle / spanAngle)) : 1.0;
    // Written as a negation so that a result that is not a number also ends up as 1.
    if (!(segments >= 1.0)) segments = 1.0;
    if (segments > 3600.0) segments = 3600.0;
    return int(segments);
}

// A box that is not square (and not flat) squashes the circle to itself.
bool SquashesArc(float x1, float y1, float x2, float y2) {
    const float w = std::fabs(x2 - x1), h = std::fabs(y2 - y1);
    return w != h && w > 0.0f && h > 0.0f;
}

// The exchange of SwapForOrientation for plain coordinate arrays: gives the two indices to
// exchange, or returns false and leaves them alone.
bool SwapAxesOf(uint16_t orientation, int* i, int* j) {
    if (orientation == 2) {
        *i = 1, *j = 2;
        return true;
    }
    if (orientation == 3) {
        *i = 0, *j = 2;
        return true;
    }
    return false;
}

}  // namespace

// One vertex more than there are spans, or none for an empty sweep: 90 degrees in spans of 30 give
// 4. ViewArcAboutOrigin writes exactly this many without checking, so its output has to be sized
// with the same two angles.
uint32_t ViewArcVertexCount(float sweepAngle, float spanAngle) {
    return sweepAngle != 0.0f ? uint32_t(ViewArcSpans(sweepAngle, spanAngle)) + 1 : 0;
}

// Half the longer side, so the circle fills the box in that direction and PlaceViewArc only ever
// has to shrink the other one.
float ViewArcRadius(float x1, float y1, float x2, float y2) {
    const float w = std::fabs(x2 - x1), h = std::fabs(y2 - y1);
    return (w > h ? w : h) / 2.0f;
}

void ViewArcAboutOrigin(float radius, float startAngle, float sweepAngle, float spanAngle,
                        ArcVertex* out) {
    if (sweepAngle == 0.0f) return;
    const int n = ViewArcSpans(sweepAngle, spanAngle);
    // The step keeps the sign of the sweep and divides it evenly: 100 degrees in 4 spans gives 25
    // each, not three of 30 and a rest.
    const float step = sweepAngle / float(n);
    // One span of the step angle, symmetric about angle 0: [0] start and [1]
    // end points, [2] start and [3] end tangents, each (x, y). The start
    // lies at +step/2 (the second axis points down), the end at -step/2.
    float span[4][2];
    GetArcCurvePoints(step * kDegrees, radius, &span[0][0], &span[2][0], &span[3][0], &span[1][0],
                      &span[0][1], &span[2][1], &span[3][1], &span[1][1]);
    // The span is centred on angle 0, so this turn brings its first end to start + sweep. For
    // start 0, sweep 90 and step 30 it is turned by 75, its ends come to 90 and 60, and the loop
    // adds 30 and 0.
    ShiftArcSpan(span, (startAngle + sweepAngle - step / 2.0f) * kDegrees);
    // The vertices run from start + sweep by -step to start, whichever way
    // the arc turns: the span's first end lies at start + sweep.
    auto put = [&](int end) {
        *out++ = ArcVertex{{span[end][0], span[end][1], 0.0f},
                           {span[end + 2][0], span[end + 2][1], 0.0f}};
    };
    // Only the first span gives both ends. Each later one begins where the one before it ended, so
    // just its far end is written.
    put(0);
    put(1);
    for (int i = 1; i < n; ++i) {
        ShiftArcSpan(span, -step * kDegrees);
        put(1);
    }
}

// Moves an arc made about the origin into its box. out may be the same array as origin, as in
// MakeViewArc, because each vertex is copied before its entry is written.
void PlaceViewArc(const ArcVertex* origin, uint32_t count, float x1, float y1, float x2, float y2,
                  float kept, uint16_t orientation, ArcVertex* out) {
    const float cx = (x1 + x2) / 2.0f, cy = (y1 + y2) / 2.0f;
    const float w = std::fabs(x2 - x1), h = std::fabs(y2 - y1);
    const bool squash = SquashesArc(x1, y1, x2, y2);
    // Used only when squash is set, which rules out the zero sides that would spoil the division.
    // A box 200 wide and 100 high has a radius of 100 and factors 1 and 0.5, so the circle's
    // height of 200 becomes 100.
    const float fx = w > h ? 1.0f : w / h;
    const float fy = w > h ? h / w : 1.0f;
    int i = 0, j = 0;
    const bool swap = SwapAxesOf(orientation, &i, &j);
    for (uint32_t k = 0; k < count; ++k) {
        ArcVertex v{{cx + origin[k].position[0], cy + origin[k].position[1], kept},
                    {origin[k].tangent[0], origin[k].tangent[1], 0.0f}};
        if (squash) {
            // As a resize about the centre scales the vertex: its tangent
            // unless that is zero in the plane, and its point.
            if (v.tangent[0] != 0.0f || v.tangent[1] != 0.0f) {
                ScalePointAbout(&v.tangent[0], &v.tangent[1], 0.0f, 0.0f, fx, fy);
            }
            ScalePointAbout(&v.position[0], &v.position[1], cx, cy, fx, fy);
        }
        // The exchange follows the squash, since fx and fy belong to the axes of the view plane.
        if (swap) {
            std::swap(v.position[i], v.position[j]);
            std::swap(v.tangent[i], v.tangent[j]);
        }
        out[k] = v;
    }
}

// Clears the output first, so a refusal leaves it empty. An empty result is no sign of failure,
// though: a sweep of 0 returns true with no vertices.
bool MakeViewArc(float x1, float y1, float x2, float y2, float startAngle, float sweepAngle,
                 float kept, uint16_t orientation, float spanAngle, std::vector<ArcVertex>* out) {
    out->clear();
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings || (x1 == x2 && y1 == y2)) return false;
    out->resize(ViewArcVertexCount(sweepAngle, spanAngle));
    ViewArcAboutOrigin(ViewArcRadius(x1, y1, x2, y2), startAngle, sweepAngle, spanAngle,
                       out->data());
    PlaceViewArc(out->data(), uint32_t(out->size()), x1, y1, x2, y2, kept, orientation,
                 out->data());
    return true;
}

ObjectRecord* CreateViewArcObject(float x1, float y1, float x2, float y2, float startAngle,
                                  float sweepAngle, float kept, uint16_t orientation,
                                  float spanAngle) {
    std::vector<ArcVertex> arc;
    // In the view plane first: the object's bounds and texture coordinates
    // are those of the unswapped arc.
    if (!MakeViewArc(x1, y1, x2, y2, startAngle, sweepAngle, kept, 1, spanAngle, &arc)) {
        return nullptr;
    }
    // MakeViewArc has returned true, so the document and its settings are known to exist.
    DocumentRecord* doc = gCurrentDocument;
    // The view orientation is set to 1 while the arc is built in the view plane and put back at
    // the end. No path in between may return early, or the design would keep the wrong
    // orientation; this is why a failed object is tested step by step instead.
    const uint16_t savedOrientation = GetStored(doc->settings, DS_VIEW_ORIENTATION);
    Set(doc->settings, DS_VIEW_ORIENTATION, 1);
    float bounds[4];
    CornerBounds(x1, y1, x2, y2, bounds);
    ObjectRecord* o =
        MakeObject(OBJ_ARC, 0, Styles{RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0}, bounds, nullptr);
    if (o && !arc.empty()) {
        constexpr uint16_t kArcVertex = 5;
        for (const ArcVertex& v : arc) {
            // The same tangent serves as incoming and outgoing one, since the spans of an arc join
            // smoothly at their shared point.
            AddPoint(o, v.position[0], v.position[1], v.position[2], 1, v.tangent, v.tangent,
                     kArcVertex);
        }
        o->rowCount = 1;
    }
    if (o && SquashesArc(x1, y1, x2, y2)) {
        // What a resize leaves behind.
        RecomputeObjectBounds(o);
        ComputePlanarTextureCoords(o);
        ComputeRowTextureU(o);
        o->changed = 1;
    }
    if (o) {
        // Only now are the points turned into the design's axes, so the bounds measured before no
        // longer fit and are taken again.
        SwapForOrientation(o, orientation);
        RecomputeFromVertices(o, false);
    }
    Set(doc->settings, DS_VIEW_ORIENTATION, savedOrientation);
    return o;
}

// ---- Texts -----------------------------------------------------------------

ObjectRecord* CreateTextObject(const RECT* rect, HWND editWindow, LayerRecord* layer) {
    const DesignSettings* s = CurrentSettings();
    if (!rect || !editWindow || !layer || !s) return nullptr;
    BringWindowToTop(editWindow);
    const float zero[4] = {0, 0, 0, 0};
    ObjectRecord* o =
        NewObject(OBJ_TEXT, 1, 1, Get(s, DS_FOREGROUND_COLOR), Get(s, DS_SECOND_COLOR), 0.0f, 6, 2,
                  zero, nullptr, nullptr, nullptr, layer, editWindow);
    if (!o) return nullptr;
    // The frame stands 3 units outside the rectangle on each side: left 10 and right 110 become 7
    // and 113.
    const float l = float(rect->left - 3), t = float(rect->top - 3);
    const float r = float(rect->right + 3), b = float(rect->bottom + 3);
    AddPoint(o, l, t, 0.0f, 1);
    AddPoint(o, r, t, 0.0f, 1);
    AddPoint(o, r, b, 0.0f, 1);
    AddPoint(o, l, b, 0.0f, 1);
    o->rowCount = 1;
    RecomputeFromVertices(o, true);
    AddObjectToLayer(o, layer);
    return o;
}

// ---- Dimensions ------------------------------------------------------------

ObjectRecord* CreateDimensionObject(float ax, float ay, float bx, float by, float ox, float oy,
                                    LayerRecord* layer) {
    // The dimension line runs parallel to a-b through the point o. Its side of a-b and its
    // distance are found separately, and both ends are then moved by the same offset (dx, dy).
    const DesignSettings* s = CurrentSettings();
    if ((ax == bx && ay == by) || !layer || !s) return nullptr;
    float length = 0.0f;
    const float theta = GetLineLengthAndAngle(ax, ay, bx, by, &length);
    // Two probe points 100 units from a, one on each side of the line, tell the side: the nearer
    // to o wins. For a (0, 0), b (100, 0) and o (50, 30) they lie about 86 and 139 away, so the
    // line goes to the side of o. A tie takes theta - GEOM_HALF_PI.
    float p1x, p1y, p2x, p2y;
    GetPointFromLengthAndAngle(theta + GEOM_HALF_PI, 100.0f, &p1x, &p1y);
    GetPointFromLengthAndAngle(theta - GEOM_HALF_PI, 100.0f, &p2x, &p2y);
    const float d1 = GetLineLength(ax + p1x, ay + p1y, ox, oy);
    const float d2 = GetLineLength(ax + p2x, ay + p2y, ox, oy);
    const float side = d1 >= d2 ? theta - GEOM_HALF_PI : theta + GEOM_HALF_PI;
    float fx = 0.0f, fy = 0.0f;
    // The distance from o to the foot of its perpendicular on a-b is the offset, 30 in that
    // example, wherever o lies along the line.
    GetPerpIntersection(ax, ay, bx, by, ox, oy, &fx, &fy);
    const float offset = GetLineLength(ox, oy, fx, fy);
    float dx = 0.0f, dy = 0.0f;
    GetPointFromLengthAndAngle(side, offset, &dx, &dy);
    const float zero[4] = {0, 0, 0, 0};
    ObjectRecord* o =
        NewObject(OBJ_DIMENSION, 0, 1, Get(s, DS_FOREGROUND_COLOR), Get(s, DS_DIM_COLOR), 1.0f, 6,
                  0, zero, nullptr, nullptr, nullptr, layer, nullptr);
    if (!o) return nullptr;
    // The order makes one open chain: up from b, across to a's side, and back down to a. The
    // middle span is the dimension line, the outer two lead to the measured points.
    AddPoint(o, bx, by, 0.0f, 1);
    AddPoint(o, bx + dx, by + dy, 0.0f, 1);
    AddPoint(o, ax + dx, ay + dy, 0.0f, 1);
    AddPoint(o, ax, ay, 0.0f, 1);
    o->rowCount = 1;
    AddObjectToLayer(o, layer);
    SwapForOrientation(o, CurrentOrientation());
    RecomputeFromVertices(o, false);
    // The label is centred on the middle of the moved line, in view plane coordinates;
    // CreateDimensionLabel does its own exchange of axes, so the point must not be swapped before.
    CreateDimensionLabel(o, float(RoundToI16((ax + bx) / 2.0f + dx)),
                         float(RoundToI16((ay + by) / 2.0f + dy)), true);
    return o;
}

// Attaches the dimension's own data, makes the label if wanted and groups the two. If the first
// allocation fails, the dimension stays as it is, without data, label or group.
void CreateDimensionLabel(ObjectRecord* dimension, float x, float y, bool withLabel) {
    DocumentRecord* doc = gCurrentDocument;
    if (!dimension || !doc || !doc->settings) return;
    const DesignSettings* s = doc->settings;
    auto* link = static_cast<DimensionLink*>(std::calloc(1, sizeof(DimensionLink)));
    if (!link) return;
    link->attributes = Get(s, DS_DIM_ATTRIBUTES);
    link->value1 = Get(s, DS_DIM_VALUE1);
    link->value2 = Get(s, DS_DIM_VALUE2);
    ObjectRecord* label = nullptr;
    if (withLabel) {
        auto* labelLink =
            static_cast<DimensionLabelLink*>(std::calloc(1, sizeof(DimensionLabelLink)));
        // A box of 40 by 20 about the given point, made only if its link could be allocated.
        // CreateRectangleObject also puts it into the dimension's layer.
        label = labelLink ? CreateRectangleObject(x - 20.0f, y - 10.0f, x + 20.0f, y + 10.0f,
                                                  dimension->layer, false)
                          : nullptr;
        if (label) {
            label->color3 = dimension->color3;
            SwapForOrientation(label, CurrentOrientation());
            // The label is measured after its axes are exchanged, because the bounds from
            // CreateRectangleObject are those of the unswapped corners.
            RecomputeFromVertices(label, false);
            label->color1 = Get(s, DS_FOREGROUND_COLOR);
            labelLink->value1 = 9;
            labelLink->font = gDimensionFont;
            labelLink->dimension = dimension;
            label->kind = OBJ_DIMENSION_TEXT;
            PenWidth(label) = 0.0f;
            // From here the label holds the link; in the other branch nothing does, so it is freed
            // there, and freeing a null pointer does nothing.
            label->kindData = labelLink;
        } else {
            std::free(labelLink);
        }
    }
    link->label = label;
    dimension->kindData = link;
    // Grouping works on the selection, so everything else is deselected first; objects selected
    // earlier would otherwise join the group. The former selection is not restored.
    SelectOnLayers(doc->firstLayer, SELECT_OFF, false);
    SelectDesignObject(dimension, SELECT_ON, false);
    if (label) SelectDesignObject(label, SELECT_ON, false);
    GroupSelectedObjects(doc->firstLayer);
}

// ---- Plants ----------------------------------------------------------------

ObjectRecord* CreatePlantObject(LayerRecord* layer, bool designStyles, uint32_t plantId) {
    DocumentRecord* doc = gCurrentDocument;
    if (!layer || !doc || !doc->settings) return nullptr;
    Styles st = DesignStyles(designStyles);
    // A plant keeps the variant 0 even with design styles, which would set 2.
    st.variant = 0;
    ObjectRecord* o = MakeObject(OBJ_PLANT, 1, st, nullptr, layer);
    if (!o) return nullptr;
    o->plantInfo = gModelUpcalls.NewPlantInfo(int32_t(plantId));
    o->age = Get(doc->settings, DS_PLANTING_AGE);
    // The width used if there is no plant info to ask for a size. The height is requested with it
    // but does not enter the corners.
    float w = 200.0f, height = 0.0f;
    if (o->plantInfo) gModelUpcalls.ComputePlantSize(o, &w, &height, false);
    // The card stands on the layer's floor; the elevation axis points down.
    const float e = -InchesToPoints(GetFloorElevation(layer), doc->settings);
    // Pairs of x and depth: a square of side w with its first corner at the plan's origin, all
    // four corners at the same elevation.
    const float corners[4][2] = {{0, 0}, {w, 0}, {w, w}, {0, w}};
    for (const auto& c : corners) {
        if (AddPoint(o, c[0], e, c[1], 1)) {
            // GetLastVertex gives the vertex AddPoint has just appended, so the plant's id may be
            // set only when that succeeded; otherwise an earlier vertex, or none, would be meant.
            GetLastVertex(o)->frontTextureId = plantId;
            GetLastVertex(o)->backTextureId = plantId;
        }
    }
    AddObjectToLayer(o, layer);
    o->rowCount = 1;
    RecomputeFromVertices(o, false);
    // Comes last, when the plant has its vertices, its layer and its bounds.
    gModelUpcalls.BuildObject3D(o);
    return o;
}
