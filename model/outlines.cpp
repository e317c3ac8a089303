#include "model/outlines.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "model/bounds.h"
#include "model/curves.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/projection.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/units.h"
#include "shared/gnrlmath.h"
#include "shared/rounding.h"

namespace {

bool IsSmoothableKind(int kind) {
    return kind == OBJ_DASHED_AREA || kind == OBJ_EDGING || kind == OBJ_FILL || kind == 27 ||
           kind == OBJ_STAIRS || kind == OBJ_RAILING;
}

bool HasInteriorSide(int kind) {
    return kind == 3 || (kind >= OBJ_REGION && kind <= OBJ_WALL) || kind == OBJ_PATHWAY ||
           kind == OBJ_PATHWAY_SURFACE || kind == OBJ_DECK;
}

// The first `n` vertices of the object's first row, fewer when the chain ends.
std::vector<const VertexRecord*> FirstRow(const ObjectRecord* object) {
    uint32_t rows = 0;
    uint32_t n = GetRowVertexCount(object, &rows);
    std::vector<const VertexRecord*> row;
    for (const VertexRecord* v = object->firstVertex; v && row.size() < n; v = v->next) {
        row.push_back(v);
    }
    return row;
}

struct OffsetLine {
    float start[3];
    float end[3];
};

OffsetLine Offset(const VertexRecord* a, const VertexRecord* b, float side, float distance) {
    OffsetLine o;
    GetOffsetSegment(a, b, &o.start[0], &o.start[1], &o.start[2], &o.end[0], &o.end[1], &o.end[2],
                     side, distance);
    return o;
}

// The corner at V between the offset spans P->V and V->N.
void OffsetCorner(const VertexRecord* p, const VertexRecord* v, const VertexRecord* n, float side,
                  float distance, const float lot[4], float out[3]) {
    OffsetLine in = Offset(p, v, side, distance);
    OffsetLine next = Offset(v, n, side, distance);
    float x = 0, z = 0;
    GetIntersection(in.start[0], in.start[2], in.end[0], in.end[2], next.start[0], next.start[2],
                    next.end[0], next.end[2], &x, &z);
    bool outside = x < lot[1] - 100 || x > lot[3] + 100 || z < lot[0] - 100 || z > lot[2] + 100;
    if (outside) {
        x = next.start[0];
        z = next.start[2];
    }
    out[0] = x;
    out[1] = p->position[1];
    out[2] = z;
}

bool AppendPoint(ObjectRecord* object, const float position[3]) {
    VertexRecord* v = NewVertex(VERTEX_POINT, 1, 0, nullptr, position, nullptr, nullptr, object);
    if (!v) return false;
    AppendVertex(v, object);
    return true;
}

// The offset object with side factor s, or none.
ObjectRecord* BuildOffsetWithFactor(const ObjectRecord* src, float s, float distance) {
    const DesignSettings* settings = CurrentSettings();
    if (!src || !settings) return nullptr;
    std::vector<const VertexRecord*> row = FirstRow(src);
    if (row.size() < 2) return nullptr;
    ObjectRecord* obj = NewObject(src->kind, src->closed, src->secondFlag, src->color1, src->color3,
                                  src->size, src->lineStyle, src->variant, src->planBounds, nullptr,
                                  nullptr, nullptr, src->layer, nullptr);
    if (!obj) return nullptr;
    float lot[4];
    GetLotRect(settings, lot);
    size_t n = row.size();
    float pos[3];
    if (src->closed) {
        for (size_t i = 0; i < n; ++i) {
            OffsetCorner(row[(i + n - 1) % n], row[i], row[(i + 1) % n], s, distance, lot, pos);
            if (!AppendPoint(obj, pos)) break;
        }
    } else {
        OffsetLine first = Offset(row[0], row[1], s, distance);
        bool ok = AppendPoint(obj, first.start);
        for (size_t i = 1; ok && i + 1 < n; ++i) {
            OffsetCorner(row[i - 1], row[i], row[i + 1], s, distance, lot, pos);
            ok = AppendPoint(obj, pos);
        }
        OffsetLine last = Offset(row[n - 2], row[n - 1], s, distance);
        if (ok) AppendPoint(obj, last.end);
    }
    AddObjectToLayer(obj, src->layer);
    RecomputeObjectBounds(obj);
    return obj;
}

// Moves the vertices of `donor`, last first, onto the end of `base`'s chain.
void MoveVerticesReversed(ObjectRecord* donor, ObjectRecord* base) {
    VertexRecord* v = GetLastVertex(donor);
    while (v) {
        VertexRecord* prev = v->previous;
        v->previous = nullptr;
        v->next = nullptr;
        AppendVertex(v, base);
        v = prev;
    }
    donor->firstVertex = nullptr;
    donor->lastVertex = nullptr;
    donor->vertexCount = 0;
}

void CloseRing(ObjectRecord* object) {
    if (object->firstVertex) {
        float pos[3] = {object->firstVertex->position[0], object->firstVertex->position[1],
                        object->firstVertex->position[2]};
        AppendPoint(object, pos);
    }
}

}  // namespace

void ComputeCurveHandles(ObjectRecord* object) {
    const DesignSettings* s = CurrentSettings();
    if (!object || !s || !object->firstVertex || !object->firstVertex->next) return;
    float tension = float(Get(s, DS_CURVE_TENSION) / 10.0);
    int axes[2];
    GetOrientationAxes(GetViewOrientation(s), &axes[0], &axes[1]);
    VertexRecord* first = object->firstVertex;
    VertexRecord* last = GetLastVertex(object);
    for (VertexRecord* v = first; v; v = v->next) {
        VertexRecord* p = v->previous;
        VertexRecord* n = v->next;
        if (object->closed) {
            if (!p) p = last;
            if (!n) n = first;
        }
        if (!p || !n) continue;
        for (int axis : axes) {
            float a, b, c, d;
            float t = n->position[axis] * tension - p->position[axis] * tension;
            GetSpanCoefficients(v->position[axis], n->position[axis], t, t, &a, &b, &c, &d);
            float slope = GetCurveSlope(a, b, c, 0.0f, 0.0f);
            v->outTangent[axis] = slope;
            v->inTangent[axis] = slope;
        }
    }
}

void ClearCurveHandles(ObjectRecord* object) {
    if (!object) return;
    for (VertexRecord* v = object->firstVertex; v; v = v->next) {
        for (int i = 0; i < 3; ++i) {
            v->inTangent[i] = 0.0f;
            v->outTangent[i] = 0.0f;
        }
    }
}

void SmoothObjectCurves(ObjectRecord* object) {
    if (!object) return;
    if (IsSmoothableKind(object->kind)) {
        ComputeCurveHandles(object);
    } else {
        SelectDesignObject(object, SELECT_OFF, false);
    }
}

void StraightenObjectCurves(ObjectRecord* object) {
    if (!object) return;
    if (IsSmoothableKind(object->kind)) {
        ClearCurveHandles(object);
    } else {
        SelectDesignObject(object, SELECT_OFF, false);
    }
}

int16_t GetInteriorSide(const ObjectRecord* object) {
    if (!object) return 1;
    uint32_t rows = 0;
    const uint32_t n = GetRowVertexCount(object, &rows);
    // The first row's points; rows of generated boxes fit the array.
    float small[3 * 16];
    std::vector<float> large;
    float* points = small;
    if (n > std::size(small) / 3) {
        large.resize(size_t(n) * 3);
        points = large.data();
    }
    uint32_t count = 0;
    for (const VertexRecord* v = object->firstVertex; v && count < n; v = v->next, ++count) {
        for (int i = 0; i < 3; ++i) points[3 * count + i] = v->position[i];
    }
    return GetInteriorSideOfRow(object->kind, points, count);
}

int16_t GetInteriorSideOfRow(int kind, const float* points, uint32_t n) {
    if (!gCurrentDocument) return 1;
    const DesignSettings* s = gCurrentDocument->settings;
    if (!s) return 0;
    if (!HasInteriorSide(kind)) return 0;
    if (n < 2) return 1;
    // A polygon of fewer than three points holds nothing.
    if (n < 3) return -1;
    int a1, a2;
    GetOrientationAxes(GetViewOrientation(s), &a1, &a2);
    // The row as a polygon; rows of generated boxes fit the array.
    POINT small[16];
    std::vector<POINT> large;
    POINT* polygon = small;
    if (n > std::size(small)) {
        large.resize(n);
        polygon = large.data();
    }
    for (uint32_t i = 0; i < n; ++i) {
        polygon[i] = {RoundToI16(points[3 * i + a1]), RoundToI16(points[3 * i + a2])};
    }
    const float* p0 = points;
    const float* p1 = points + 3;
    int16_t x = 0, y = 0;
    if (!GetSideTestPointAtOnce(p0[a1], p0[a2], p1[a1], p1[a2], &x, &y)) {
        GetSideTestPoint(p0[a1], p0[a2], p1[a1], p1[a2], &x, &y);
    }
    return PointInPolygon(polygon, int(n), x, y, true) ? 1 : -1;
}

void GetSideTestPoint(float x0, float y0, float x1, float y1, int16_t* x, int16_t* y) {
    float length = 0;
    float angle = GetLineLengthAndAngle(x0, y0, x1, y1, &length);
    float mx = x0 + (x1 - x0) / 2;
    float my = y0 + (y1 - y0) / 2;
    float dx = 0, dy = 0;
    GetPointFromLengthAndAngle(angle + GEOM_HALF_PI, 2.0f, &dx, &dy);
    *x = RoundToI16(mx + dx);
    *y = RoundToI16(my + dy);
}

namespace {

// Whether a value within `error` of `v` rounds to whole units as `v` does:
// RoundToI16 steps only at the half units.
bool RoundsAsItsNeighbourhood(double v, double error) {
    const double r = v + 0.5;
    const double f = r - std::floor(r);
    return f > error && f < 1.0 - error;
}

}  // namespace

bool GetSideTestPointAtOnce(float x0, float y0, float x1, float y1, int16_t* x, int16_t* y) {
    // Two units across the span, a quarter turn on from its direction, is
    // (2 dy / L, -2 dx / L) in plan units. The angle form comes within a
    // thousandth of it: its cosine is the span's x over its length rounded to
    // a float (a relative error of 2^-24), whose arc cosine is off by at most
    // sqrt(2 * 2^-24 * 2), 3.5e-4, where the span lies along x, and the
    // float angle, the quarter turn's constant and their sum add about 1e-6.
    // The float sums of the midpoint and the offset are rounded by at most
    // half a float step, 2^-24 of the value. Where the exact point lies
    // farther than twice all that from a half unit, both round alike.
    const double dx = double(x1) - x0;
    const double dy = double(y1) - y0;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Too short a span (or none, or not finite) goes the angle's way.
    if (!(length >= 1e-3 && length <= 1e30)) return false;
    const float mx = x0 + (x1 - x0) / 2;
    const float my = y0 + (y1 - y0) / 2;
    const double px = double(mx) + 2.0 * dy / length;
    const double py = double(my) - 2.0 * dx / length;
    constexpr double kOffsetError = 2.5e-3;  // twice 2 * 3.5e-4 and the rest, with room
    constexpr double kSumError = 1.2e-7;     // twice 2^-24
    if (!RoundsAsItsNeighbourhood(px, kOffsetError + std::fabs(px) * kSumError) ||
        !RoundsAsItsNeighbourhood(py, kOffsetError + std::fabs(py) * kSumError)) {
        return false;
    }
    *x = RoundToI16(px);
    *y = RoundToI16(py);
    return true;
}

void GetOffsetSegment(const VertexRecord* a, const VertexRecord* b, float* startX, float* startY,
                      float* startZ, float* endX, float* endY, float* endZ, float side,
                      float distance) {
    if (!a || !b || !startX || !startY || !startZ || !endX || !endY || !endZ) return;
    float length = 0;
    float angle = GetLineLengthAndAngle(a->position[0], a->position[2], b->position[0],
                                        b->position[2], &length);
    float theta = angle + side * GEOM_HALF_PI;
    float dx = 0, dz = 0;
    GetPointFromLengthAndAngle(theta, distance, &dx, &dz);
    *startX = a->position[0] + dx;
    *startY = a->position[1];
    *startZ = a->position[2] + dz;
    *endX = b->position[0] + dx;
    *endY = a->position[1];
    *endZ = b->position[2] + dz;
}

ObjectRecord* BuildOffsetObject(const ObjectRecord* object, uint16_t side, float distance) {
    if (!object || !CurrentSettings()) return nullptr;
    float s = GetInteriorSide(object);
    if (side == OUTLINE_EXTERIOR) s = -s;
    return BuildOffsetWithFactor(object, s, distance);
}

ObjectRecord* BuildOffsetCopy(const ObjectRecord* object, uint16_t side, float distance) {
    float s = side == OUTLINE_EXTERIOR ? -1.0f : 1.0f;
    return BuildOffsetWithFactor(object, s, distance);
}

ObjectRecord* BuildOffsetOutline(const ObjectRecord* object, float distance, uint16_t side) {
    const DesignSettings* s = CurrentSettings();
    if (!object || !s || object->closed) return nullptr;
    return BuildOffsetObject(object, side, UnitsToPoints(distance, s, 0));
}

ObjectRecord* BuildAlignedOutline(ObjectRecord* object, float width) {
    if (!object || !gCurrentDocument) return nullptr;
    const DesignSettings* s = gCurrentDocument->settings;
    if (!s) return object;
    float w = UnitsToPoints(width, s, 0);
    bool closed = object->closed != 0;
    ObjectRecord* base = object;
    ObjectRecord* other = nullptr;
    switch (Get(s, DS_OUTLINE_SIDE)) {
        case OUTLINE_INTERIOR: other = BuildOffsetObject(object, OUTLINE_INTERIOR, w); break;
        case OUTLINE_EXTERIOR: other = BuildOffsetObject(object, OUTLINE_EXTERIOR, w); break;
        case OUTLINE_CENTERED: {
            ObjectRecord* a = BuildOffsetObject(object, OUTLINE_EXTERIOR, w / 2);
            other = BuildOffsetObject(object, OUTLINE_INTERIOR, w / 2);
            if (a) {
                DisposeObject(object);
                base = a;
            }
            break;
        }
        default: return object;
    }
    if (!other) return base;
    if (closed) {
        CloseRing(base);
        CloseRing(other);
    }
    MoveVerticesReversed(other, base);
    DisposeObject(other);
    base->closed = 1;
    base->rowCount = 1;
    RecountVertices(base);
    return base;
}
