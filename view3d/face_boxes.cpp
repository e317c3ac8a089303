// The views of the paint render's faces and the boxes of the faces under
// them (face_boxes.h).
#include "view3d/face_boxes.h"

#include <cmath>
#include <cstring>

#include "view3d/view3d_internal.h"

namespace batches {
namespace {

// The current matrices and viewport, with the shadow matrix after the model
// view's when asked.
ViewMatrices CurrentView(bool shadow) {
    ViewMatrices v;
    GLdouble model[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, v.viewport);
    if (shadow) {
        GLdouble shadowed[16];
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                double sum = 0.0;
                for (int k = 0; k < 4; ++k)
                    sum += model[k * 4 + r] * double(gShadowMatrix[c * 4 + k]);
                shadowed[c * 4 + r] = sum;
            }
        std::memcpy(model, shadowed, sizeof(model));
    }
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += projection[k * 4 + r] * model[c * 4 + k];
            v.m[c * 4 + r] = sum;
        }
    return v;
}

int16_t ClampToI16(double v) {
    if (!(v > INT16_MIN)) return INT16_MIN;
    if (v > INT16_MAX) return INT16_MAX;
    return int16_t(v);
}

// The pixels whose centres a figure of the points may cover under the
// view: the box of the points in the window, grown by a little margin for
// the rounding of the pipeline. A point the near plane would cut (or one
// that is no number) leaves it unbounded, unless the figure is cut there
// first (AddClipped).
class BoxBuilder {
public:
    explicit BoxBuilder(const ViewMatrices& v) : v_(v) {}
    ClipPoint ToClip(double x, double y, double z) const {
        const double* m = v_.m;
        return {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                m[2] * x + m[6] * y + m[10] * z + m[14], m[3] * x + m[7] * y + m[11] * z + m[15]};
    }
    bool Add(double x, double y, double z) { return AddClip(ToClip(x, y, z)); }
    bool AddClip(const ClipPoint& c) {
        if (!(c.w > 1e-9) || !c.Front() || !std::isfinite(c.x) || !std::isfinite(c.y)) {
            unbounded_ = true;
            return false;
        }
        const double wx = (c.x / c.w * 0.5 + 0.5) * v_.viewport[2] + v_.viewport[0];
        const double wy = (c.y / c.w * 0.5 + 0.5) * v_.viewport[3] + v_.viewport[1];
        nearest_ = std::min(nearest_, c.z / c.w * 0.5 + 0.5);
        x0_ = std::min(x0_, wx);
        x1_ = std::max(x1_, wx);
        y0_ = std::min(y0_, wy);
        y1_ = std::max(y1_, wy);
        return true;
    }
    // A polygon's points in clip coordinates, some of them behind the near
    // plane: what is left of it before the plane lies within the points
    // before it and where the lines from those to the points behind it
    // meet the plane (any triangle OpenGL makes of the polygon is cut
    // there). Those meeting points come from the cut, whose rounding in the
    // pipeline differs from this: the box is grown by a pixel.
    bool AddClipped(const ClipPoint* points, int32_t n) {
        cut_ = true;
        for (int32_t i = 0; i < n; ++i) {
            const ClipPoint& f = points[i];
            if (!f.Front()) continue;
            if (!AddClip(f)) return false;
            for (int32_t j = 0; j < n; ++j) {
                const ClipPoint& k = points[j];
                if (k.Front()) continue;
                const double df = f.z + f.w, dk = k.z + k.w;
                const double t = df / (df - dk);
                if (!AddClip({f.x + t * (k.x - f.x), f.y + t * (k.y - f.y), f.z + t * (k.z - f.z),
                              f.w + t * (k.w - f.w)}))
                    return false;
            }
        }
        return true;
    }
    // The window depth of the figure's nearest point; -1 when the near plane
    // cuts it or a point is no number (its depth is then not known).
    double Nearest() const {
        return unbounded_ || cut_ || !std::isfinite(nearest_) ? -1.0 : nearest_;
    }
    PixelBox Box() const {
        if (unbounded_) return kAnywhere;
        if (!(x0_ <= x1_)) return kNoPixels;
        const double margin = cut_ ? 1.0 : 1.0 / 16.0;
        return PixelBox{
            ClampToI16(std::ceil(x0_ - 0.5 - margin)), ClampToI16(std::ceil(y0_ - 0.5 - margin)),
            ClampToI16(std::floor(x1_ - 0.5 + margin)), ClampToI16(std::floor(y1_ - 0.5 + margin))};
    }

private:
    const ViewMatrices& v_;
    bool unbounded_ = false;
    bool cut_ = false;
    double nearest_ = INFINITY;
    double x0_ = INFINITY, y0_ = INFINITY, x1_ = -INFINITY, y1_ = -INFINITY;
};

// The box of the face's polygons (drawn at (x, -y, z)), each polygon's
// points put in `points` on the way. A polygon wholly behind the near plane
// adds nothing; one that crosses it adds what is before it.
PixelBox FaceBoxOf(const FaceRecord* face, const ViewMatrices& v, std::vector<ClipPoint>& points,
                   double* nearest) {
    BoxBuilder b(v);
    struct Near {
        const BoxBuilder& b;
        double* out;
        ~Near() {
            if (out) *out = b.Nearest();
        }
    } near{b, nearest};
    for (const FacePolygon* p = face->polygons; p; p = p->next) {
        if (!p->points || p->pointCount <= 0) continue;
        const int32_t n = p->pointCount;
        points.resize(size_t(n));
        bool behind = false;
        for (int32_t i = 0; i < n; ++i) {
            const ClipPoint c = b.ToClip(p->points[i].x, -double(p->points[i].y), p->points[i].z);
            if (!std::isfinite(c.z) || !std::isfinite(c.w)) return kAnywhere;
            behind = behind || !c.Front();
            points[size_t(i)] = c;
        }
        const bool added = behind ? b.AddClipped(points.data(), n) : [&] {
            for (int32_t i = 0; i < n; ++i)
                if (!b.AddClip(points[size_t(i)])) return false;
            return true;
        }();
        if (!added) return b.Box();
    }
    return b.Box();
}

// The box of a billboard's card, whose corners the current matrices give.
PixelBox BillboardBoxOf(const FaceRecord* face, const ViewMatrices& v) {
    double corners[4][3];
    if (!GetBillboardCorners(face, corners)) return kNoPixels;
    BoxBuilder b(v);
    for (const auto& c : corners)
        if (!b.Add(c[0], c[1], c[2])) break;
    return b.Box();
}

}  // namespace

void PaintViews::Take(bool shadow) {
    const ViewMatrices view = CurrentView(false);
    if (!serial_ || !(view == view_)) {
        view_ = view;
        ++serial_;
    }
    if (!shadow) return;
    const ViewMatrices shadowView = CurrentView(true);
    if (!shadowSerial_ || !(shadowView == shadowView_)) {
        shadowView_ = shadowView;
        ++shadowSerial_;
    }
}

const PixelBox& PaintViews::MakeBox(FaceEntry& e, bool shadow) const {
    PixelBox& box = shadow ? e.shadowBox : e.box;
    const ViewMatrices& v = shadow ? shadowView_ : view_;
    if (e.flags & FACE_ENTRY_BILLBOARD) {
        box = BillboardBoxOf(e.face, v);
        e.cardWidth = e.face->billboardHalfWidth;
        e.cardHeight = e.face->billboardHeight;
    } else {
        double nearest = -1.0;
        box = FaceBoxOf(e.face, v, points_, shadow ? nullptr : &nearest);
        if (!shadow) e.nearDepth = float(nearest);
    }
    (shadow ? e.shadowViewSerial : e.viewSerial) = Serial(shadow);
    return box;
}

}  // namespace batches
