// The faces hidden in a part's paint of the kept faces (face_batches.h).
//
// A part's paint leaves out a face that another face it draws hides wherever
// it can make a pixel: its box lies inside the other face's outline on the
// screen, and all of it lies behind the other face there. Such a face makes
// no pixel and leaves no depth in the picture (the other face, drawn in the
// same paint with the depth test, covers it whatever the order), so leaving
// it out changes nothing of the picture. The hiding face may itself be left
// out only when a third face hides it, and so the faces behind it too. Only
// faces of the first pass (no stencil, no blending) hide others; a cut-out
// (which writes only depth and the stencil) is never left out.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "view3d/face_boxes.h"

namespace batches {

class FaceEntries;

// The occluders of a part's paint are the faces of the first pass with the
// most of their boxes within the part, among the faces offered (those the
// kept runs find there).
class Occluders {
public:
    // None, and none offered: nothing is left out.
    void Clear() {
        occluders_.clear();
        offered_.clear();
    }
    // A face of the first pass whose box is `box`, offered in the paint of
    // the part.
    void Offer(const PixelBox& box, const PixelBox& part, uint32_t entry) {
        if (!Meets(box, part)) return;
        const PixelBox b = Within(box, part);
        const int64_t area = int64_t(b.x1 - b.x0 + 1) * int64_t(b.y1 - b.y0 + 1);
        if (area >= kLeastArea) offered_.push_back({area, entry});
    }
    // The occluders chosen among the faces offered.
    void Choose(FaceEntries& entries, const ViewMatrices& view);
    // Whether an occluder hides a face of the box and nearest depth under
    // the view.
    bool Hide(const PixelBox& box, float nearDepth) const {
        return !occluders_.empty() && nearDepth >= 0.0f && HideBehind(box, nearDepth);
    }

private:
    static constexpr int kLeastArea = 64;  // pixels of box within the part, at least

    struct Occluder {
        double edges[4][3];  // a x + b y + c >= 0 inside, with (a, b) of unit length
        int count;
        double box[4];    // the outline's x0, y0, x1, y1 on the screen
        double depth[3];  // the window depth of the face at (x, y): d0 x + d1 y + d2
    };

    static bool Make(const FaceEntry& e, const ViewMatrices& view, Occluder& o);
    bool HideBehind(const PixelBox& box, float nearDepth) const;

    std::vector<Occluder> occluders_;
    // The faces offered, with the area of their boxes within the part.
    std::vector<std::pair<int64_t, uint32_t>> offered_;
};

}  // namespace batches
