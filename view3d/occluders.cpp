// The faces that hide others in a part's paint, and the test of a face
// against them (occluders.h).
#include "view3d/occluders.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "view3d/face_entries.h"

namespace batches {
namespace {

// Decides which faces a paint can leave out, working in window pixels and window depth. Choose
// takes the offered faces from the largest area down, and Make turns each suitable one into inward
// edges and a depth plane. HideBehind then tests a box against these. Choose adds to the list, so
// a new part needs Clear, then the offers, then Choose, before Hide is asked.
constexpr size_t kMostOccluders = 32;
constexpr double kInside = 1.0;          // pixels a hidden box lies inside the edges
constexpr double kBehind = 1.0 / 65536;  // window depth a hidden face lies behind

}  // namespace

// The occluder of a face of one convex, planar polygon of three or four
// points before the near plane; false for any other face.
bool Occluders::Make(const FaceEntry& e, const ViewMatrices& view, Occluder& o) {
    const FacePolygon* p = e.face->polygons;
    if (!p || p->next || !p->points || p->pointCount < 3 || p->pointCount > 4) return false;
    const int n = p->pointCount;
    const double* m = view.m;
    const GLint* vp = view.viewport;
    double x[4], y[4], z[4];
    for (int i = 0; i < n; ++i) {
        const double px = p->points[i].x, py = -double(p->points[i].y), pz = p->points[i].z;
        const double cx = m[0] * px + m[4] * py + m[8] * pz + m[12];
        const double cy = m[1] * px + m[5] * py + m[9] * pz + m[13];
        const double cz = m[2] * px + m[6] * py + m[10] * pz + m[14];
        const double cw = m[3] * px + m[7] * py + m[11] * pz + m[15];
        // Written so that NaN fails too. A corner before the near plane would be clipped, and the
        // outline drawn would no longer be the one computed from the corners.
        if (!(cw > 1e-9) || cz + cw < 0.0 || !std::isfinite(cx) || !std::isfinite(cy) ||
            !std::isfinite(cz))
            return false;
        x[i] = (cx / cw * 0.5 + 0.5) * vp[2] + vp[0];
        y[i] = (cy / cw * 0.5 + 0.5) * vp[3] + vp[1];
        z[i] = cz / cw * 0.5 + 0.5;
    }
    double area = 0.0;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        area += x[i] * y[j] - x[j] * y[i];
    }
    // The sum is twice the polygon's area, so outlines under one pixel are refused.
    if (!(std::fabs(area) >= 2.0)) return false;
    const double turn = area > 0 ? 1.0 : -1.0;
    o.count = n;
    o.box[0] = *std::min_element(x, x + n);
    o.box[1] = *std::min_element(y, y + n);
    o.box[2] = *std::max_element(x, x + n);
    o.box[3] = *std::max_element(y, y + n);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        // The winding's sign turns each normal inward. With positive area, the edge from (0, 0) to
        // (10, 0) gives (0, 1) after scaling, and the point (5, 3) measures 3 pixels inside.
        double a = -(y[j] - y[i]) * turn, b = (x[j] - x[i]) * turn;
        const double len = std::sqrt(a * a + b * b);
        if (!(len > 1e-9)) return false;
        a /= len;
        b /= len;
        const double c = -(a * x[i] + b * y[i]);
        for (int k = 0; k < n; ++k)
            if (a * x[k] + b * y[k] + c < -1e-6) return false;  // not convex
        o.edges[i][0] = a;
        o.edges[i][1] = b;
        o.edges[i][2] = c;
    }
    // Solves the depth plane through the first three corners; zero here means that they lie on one
    // line.
    const double det = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (!(std::fabs(det) > 1e-9)) return false;
    o.depth[0] = ((z[1] - z[0]) * (y[2] - y[0]) - (z[2] - z[0]) * (y[1] - y[0])) / det;
    o.depth[1] = ((x[1] - x[0]) * (z[2] - z[0]) - (x[2] - x[0]) * (z[1] - z[0])) / det;
    o.depth[2] = z[0] - o.depth[0] * x[0] - o.depth[1] * y[0];
    // The two triangles of a quad lie in one plane on the screen's depth.
    if (n == 4 && !(std::fabs(o.depth[0] * x[3] + o.depth[1] * y[3] + o.depth[2] - z[3]) < 1e-9))
        return false;
    return true;
}

void Occluders::Choose(FaceEntries& entries, const ViewMatrices& view) {
    std::sort(offered_.begin(), offered_.end(), std::greater<>());
    for (const auto& [area, at] : offered_) {
        if (occluders_.size() == kMostOccluders) break;
        Occluder o;
        // A face that Make refuses takes up no place among the 32.
        if (Make(entries[at], view, o)) occluders_.push_back(o);
    }
}

bool Occluders::HideBehind(const PixelBox& box, float nearDepth) const {
    // Box bounds are inclusive pixels and the test uses their centres: 10 to 12 is tested at 10.5
    // and 12.5.
    const double xs[2] = {box.x0 + 0.5, box.x1 + 0.5};
    const double ys[2] = {box.y0 + 0.5, box.y1 + 0.5};
    for (const Occluder& o : occluders_) {
        if (xs[0] < o.box[0] || ys[0] < o.box[1] || xs[1] > o.box[2] || ys[1] > o.box[3]) continue;
        bool inside = true;
        double deepest = -INFINITY;
        // Four corners are enough: a convex outline holding them holds the whole box, and a plane
        // is deepest over a box at one of its corners.
        for (double x : xs)
            for (double y : ys) {
                for (int i = 0; i < o.count && inside; ++i)
                    inside = o.edges[i][0] * x + o.edges[i][1] * y + o.edges[i][2] >= kInside;
                deepest = std::max(deepest, o.depth[0] * x + o.depth[1] * y + o.depth[2]);
            }
        // Greater depth is farther away, so the face's nearest point must lie beyond the
        // occluder's deepest one over the box.
        if (inside && double(nearDepth) > deepest + kBehind) return true;
    }
    return false;
}

}  // namespace batches
