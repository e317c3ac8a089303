// Polygon decomposition: outlines of five or more points are cut into
// triangles by ear clipping, in two dimensions on the plane the polygon's
// normal faces most, with tests that tolerate single-precision coordinates.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shared/gnrlmath.h"
#include "view3d/scene.h"

namespace {

// Replaces a face's larger polygons by triangles and keeps those of fewer than five points whole.
// DecomposeFace hands each large outline to DecomposePolygon, which flattens it to two dimensions
// and slides a window of three points round it, cutting wherever IsEar accepts the window. The
// flag of each source point records whether it is already cut off. Pieces are fresh copies, so the
// source polygons can be disposed of at the end.
constexpr uint16_t kClipped = 0xFFFF;  // the tag of a point cut off as an ear's tip
// Both axes are scaled alike, so shapes are kept; the 0.5 padding in GetPaddedBounds then equals
// 1/30 of a model unit.
constexpr float kProjectionScale = 15.0f;
constexpr int kMaxPasses = 50;

bool SamePoint(const ProjectedPoint& a, const ProjectedPoint& b) {
    return a.x == b.x && a.y == b.y;
}

// A new polygon holding copies of the given points of the source, with its normal.
FacePolygon* CopyPoints(const FacePolygon* source, const int32_t* indices, int32_t count) {
    auto* points = static_cast<FlatPoint*>(std::malloc(sizeof(FlatPoint) * size_t(count)));
    if (!points) return nullptr;
    for (int32_t i = 0; i < count; ++i) points[i] = source->points[indices[i]];
    FacePolygon* p =
        NewFacePolygon(points, count, source->normalX, source->normalY, source->normalZ);
    // On success the buffer stays with the new polygon; only a failure leaves it to be freed here.
    if (!p) std::free(points);
    return p;
}

// Overwrites the polygon's next link, so a caller walking a list must save that link first. A null
// polygon, such as a failed copy, leaves the list as it was.
FacePolygon* Append(FacePolygon* list, FacePolygon* polygon) {
    if (!polygon) return list;
    polygon->next = nullptr;
    if (!list) {
        polygon->previous = nullptr;
        return polygon;
    }
    FacePolygon* last = list;
    while (last->next) last = last->next;
    last->next = polygon;
    polygon->previous = last;
    return list;
}

// The next index after i whose point is still in play, wrapping; i itself
// when no other is.
int32_t NextInPlay(const FlatPoint* points, int32_t count, int32_t i) {
    for (int32_t step = 1; step <= count; ++step) {
        const int32_t j = (i + step) % count;
        if (points[j].flag != kClipped) return j;
    }
    return i;
}

}  // namespace

// The box holds low y, low x, high y, high x. A level or upright segment gets half a unit each
// way, since the strict comparisons on the box could never pass at zero width: (0,30) to (60,30)
// gives 29.5, 0, 30.5, 60.
void GetPaddedBounds(const ProjectedPoint& p, const ProjectedPoint& q, float box[4]) {
    box[0] = std::fmin(p.y, q.y);
    box[1] = std::fmin(p.x, q.x);
    box[2] = std::fmax(p.y, q.y);
    box[3] = std::fmax(p.x, q.x);
    if (p.y == q.y) {
        box[0] -= 0.5f;
        box[2] += 0.5f;
    }
    if (p.x == q.x) {
        box[1] -= 0.5f;
        box[3] += 0.5f;
    }
}

bool DoesEdgeCrossDiagonal(const ProjectedPoint& e0, const ProjectedPoint& e1,
                           const ProjectedPoint triangle[3]) {
    const ProjectedPoint& t0 = triangle[0];
    const ProjectedPoint& t2 = triangle[2];
    if (SamePoint(e0, e1)) return false;
    // Edges that meet the diagonal at one of its ends touch it without crossing it.
    if (SamePoint(e0, t0) || SamePoint(e0, t2) || SamePoint(e1, t0) || SamePoint(e1, t2))
        return false;
    float b1[4], b2[4];
    GetPaddedBounds(e0, e1, b1);
    GetPaddedBounds(t0, t2, b2);
    if (b1[3] < b2[1] || b2[3] < b1[1] || b1[2] < b2[0] || b2[2] < b1[0]) return false;
    float ix = 0, iy = 0;
    GetExactIntersection(t0.x, t0.y, t2.x, t2.y, e0.x, e0.y, e1.x, e1.y, &ix, &iy);
    auto inside = [ix, iy](const float b[4]) {
        return ix > b[1] && ix < b[3] && iy > b[0] && iy < b[2];
    };
    return inside(b1) && inside(b2);
}

// Counts the edges at or to the right of q; an odd count means inside. An edge includes its upper
// y but not its lower, so a vertex joining two rising edges counts once. In the square (0,0) to
// (10,10), (5,5) crosses one edge and is inside, while (0,5) on the left side crosses two and is
// outside.
int IsPointInPolygon(const ProjectedPoint& q, const ProjectedPoint* p, int32_t n) {
    if (!p || n < 1) return 0;
    int crossings = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const ProjectedPoint& a = p[i - 1];
        const ProjectedPoint& b = p[i % n];
        if (i == n && n < 2) break;
        const float lowY = std::fmin(a.y, b.y), highY = std::fmax(a.y, b.y);
        if (!(lowY < q.y) || q.y > highY || q.x > std::fmax(a.x, b.x) || a.y == b.y) continue;
        if (a.x == b.x || q.x <= (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) ++crossings;
    }
    return crossings & 1;
}

bool IsEar(const ProjectedPoint t[3], const ProjectedPoint* p, int32_t n) {
    if (!p || n < 3) return false;
    for (int32_t i = 1; i <= n; ++i)
        if (DoesEdgeCrossDiagonal(p[i - 1], p[i % n], t)) return false;
    // Two samples must lie inside the outline: one a third along the diagonal, one two thirds of
    // the way from the tip to it. Corners (0,0), (30,0), (30,30) give (10,10) and about
    // (16.7,6.7).
    const ProjectedPoint third{t[0].x + (t[2].x - t[0].x) / 3.0f, t[0].y + (t[2].y - t[0].y) / 3.0f,
                               0.0f};
    if (!IsPointInPolygon(third, p, n)) return false;
    const ProjectedPoint inner{t[1].x + (third.x - t[1].x) * 2.0f / 3.0f,
                               t[1].y + (third.y - t[1].y) * 2.0f / 3.0f, 0.0f};
    if (!IsPointInPolygon(inner, p, n)) return false;
    for (int32_t i = 0; i < n; ++i) {
        const ProjectedPoint& q = p[i];
        // Leaves out the triangle's own corners, and also any vertex level with one in x or y.
        bool sharesAxis = false;
        for (int k = 0; k < 3; ++k)
            if (q.x == t[k].x || q.y == t[k].y) sharesAxis = true;
        if (!sharesAxis && IsPointInPolygon(q, t, 3)) return false;
    }
    return true;
}

FacePolygon* DecomposePolygon(FacePolygon* polygon, FacePolygon* list) {
    if (!polygon || !polygon->points || polygon->pointCount < 1) return list;
    const int32_t n = polygon->pointCount;
    FlatPoint* pts = polygon->points;
    if (n < 5) {
        const int32_t all[4] = {0, 1, 2, 3};
        return Append(list, CopyPoints(polygon, all, n));
    }
    auto* projected = static_cast<ProjectedPoint*>(std::malloc(sizeof(ProjectedPoint) * size_t(n)));
    if (!projected) return list;
    // Drops the coordinate along the largest normal component: a polygon with normal (1,0,0) would
    // collapse to a line in x and y, so it uses z and y.
    const float ax = std::fabs(polygon->normalX), ay = std::fabs(polygon->normalY),
                az = std::fabs(polygon->normalZ);
    for (int32_t i = 0; i < n; ++i) {
        const FlatPoint& f = pts[i];
        if (ax > ay && ax > az)
            projected[i] = {f.z * kProjectionScale, f.y * kProjectionScale, 0.0f};
        else if (ay > ax && ay > az)
            projected[i] = {f.x * kProjectionScale, f.z * kProjectionScale, 0.0f};
        else
            projected[i] = {f.x * kProjectionScale, f.y * kProjectionScale, 0.0f};
        pts[i].flag = uint16_t(i);
    }
    int32_t i0 = 0, i1 = 1, i2 = 2, passes = 0;
    // If every window passes, a pentagon yields (0,1,2), (0,2,3) and (0,3,4); i2 then wraps to i0
    // and the walk ends. IsEar is given the full outline each time, cut points included.
    for (;;) {
        const ProjectedPoint triangle[3] = {projected[i0], projected[i1], projected[i2]};
        if (IsEar(triangle, projected, n)) {
            const int32_t corners[3] = {i0, i1, i2};
            list = Append(list, CopyPoints(polygon, corners, 3));
            // Tagged after the copy, which takes over the point's flag as well.
            pts[i1].flag = kClipped;
            i1 = i2;
            i2 = NextInPlay(pts, n, i2);
            if (i2 == i0) break;
        } else {
            const int32_t oldI0 = i0, oldI1 = i1;
            i0 = i1;
            i1 = i2;
            i2 = NextInPlay(pts, n, i2);
            // A drop in i0 means the window has gone round once. The limit ends the walk on an
            // outline with no further ear; triangles already cut stay in the list.
            if (i0 < oldI0 && ++passes >= kMaxPasses) break;
            if (i2 == oldI1) break;
        }
    }
    std::free(projected);
    return list;
}

void DecomposeFace(FaceRecord* face) {
    if (!face) return;
    FacePolygon* list = nullptr;
    for (FacePolygon* p = face->polygons; p;) {
        FacePolygon* following = p->next;
        if (p->points && p->pointCount >= 1 && p->pointCount < 5) {
            // A polygon of fewer than five points is its own piece: it moves
            // over as it is, the same points and normal that a copy would have.
            if (p->previous)
                p->previous->next = following;
            else
                face->polygons = following;
            // Unlinked from the face, the moved polygon escapes the disposal at the end.
            if (following) following->previous = p->previous;
            list = Append(list, p);
            p = following;
            continue;
        }
        FacePolygon* pieces = DecomposePolygon(p, nullptr);
        // A polygon that gives no pieces stays whole beside the pieces of the
        // others, so that no surface is lost.
        if (!pieces) {
            int32_t n = p->points ? p->pointCount : 0;
            std::vector<int32_t> all(size_t(n > 0 ? n : 0));
            for (int32_t i = 0; i < n; ++i) all[size_t(i)] = i;
            pieces = n > 0 ? CopyPoints(p, all.data(), n) : nullptr;
        }
        while (pieces) {
            FacePolygon* next = pieces->next;
            list = Append(list, pieces);
            pieces = next;
        }
        p = following;
    }
    // With nothing gathered, the face keeps its original polygons.
    if (!list) return;
    DisposeFacePolygons(face->polygons);
    face->polygons = list;
}
