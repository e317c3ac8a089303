// The parts of the view the paint render's faces can touch: boxes of pixels,
// the views the faces' boxes are made under, and the box of a face's entry
// under one of them (face_entry.h).
#pragma once

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "view3d/face_entry.h"

namespace batches {

constexpr PixelBox kAnywhere{INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX};
constexpr PixelBox kNoPixels{0, 0, -1, -1};

inline bool IsEmpty(const PixelBox& b) {
    return b.x1 < b.x0 || b.y1 < b.y0;
}

// The union of two boxes, as they are.
inline void Widen(PixelBox& to, const PixelBox& b) {
    if (IsEmpty(b)) return;
    if (IsEmpty(to)) {
        to = b;
        return;
    }
    to.x0 = std::min(to.x0, b.x0);
    to.y0 = std::min(to.y0, b.y0);
    to.x1 = std::max(to.x1, b.x1);
    to.y1 = std::max(to.y1, b.y1);
}

// Adds the part of the box within the viewport.
inline void AddBox(PixelBox& to, PixelBox b, const GLint viewport[4]) {
    b.x0 = std::max<int16_t>(b.x0, 0);
    b.y0 = std::max<int16_t>(b.y0, 0);
    b.x1 = int16_t(std::min<int>(b.x1, std::min<GLint>(viewport[2] - 1, INT16_MAX)));
    b.y1 = int16_t(std::min<int>(b.y1, std::min<GLint>(viewport[3] - 1, INT16_MAX)));
    Widen(to, b);
}

inline bool Meets(const PixelBox& a, const PixelBox& b) {
    return !IsEmpty(a) && !IsEmpty(b) && a.x1 >= b.x0 && a.y1 >= b.y0 && a.x0 <= b.x1 &&
           a.y0 <= b.y1;
}

// The part of box `a` inside box `b` (both not empty).
inline PixelBox Within(const PixelBox& a, const PixelBox& b) {
    return PixelBox{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
                    std::min(a.y1, b.y1)};
}

// Whether the box covers the whole of the viewport.
inline bool CoversViewport(const PixelBox& b, const GLint viewport[4]) {
    return !IsEmpty(b) && b.x0 <= 0 && b.y0 <= 0 && b.x1 >= viewport[2] - 1 &&
           b.y1 >= viewport[3] - 1;
}

// The matrices and viewport the faces' boxes are for: the projection times
// the model view (times the shadow matrix for the shadow run's view).
struct ViewMatrices {
    double m[16] = {};
    GLint viewport[4] = {};
    bool operator==(const ViewMatrices&) const = default;
};

// A point in clip coordinates.
struct ClipPoint {
    double x, y, z, w;
    // Before the near plane, which OpenGL cuts figures at.
    bool Front() const { return z + w >= 0.0; }
};

// The view the faces are drawn under and the shadow run's view, each with a
// serial that changes when it does: an entry's box (and its face's nearest
// depth) is made again only under a view it was not made for.
class PaintViews {
public:
    // Takes the view's matrices as they stand (and the shadow view's, with
    // the shadow matrix after the model view's, when asked).
    void Take(bool shadow);
    const ViewMatrices& View() const { return view_; }
    const GLint* Viewport() const { return view_.viewport; }
    uint32_t Serial(bool shadow) const { return shadow ? shadowSerial_ : serial_; }
    // The box of the entry's face under the view (or the shadow view), made
    // again only for a new one.
    const PixelBox& BoxOf(FaceEntry& e, bool shadow) const {
        if ((shadow ? e.shadowViewSerial : e.viewSerial) == Serial(shadow))
            return shadow ? e.shadowBox : e.box;
        return MakeBox(e, shadow);
    }

private:
    const PixelBox& MakeBox(FaceEntry& e, bool shadow) const;

    ViewMatrices view_, shadowView_;
    uint32_t serial_ = 0, shadowSerial_ = 0;
    // The points of the polygon being boxed.
    mutable std::vector<ClipPoint> points_;
};

}  // namespace batches
