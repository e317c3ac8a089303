// What the plan benchmarks share: one headless session with a plan window of
// 1024 by 1024 pixels whose own DC puts the model origin at its centre, the
// mixed designs of the redraw benchmark built once per size, and the plain
// reference every figure is measured against: the segments a drawing makes,
// recorded once, written by a minimal Bresenham loop into a 32-bit buffer.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "model/records.h"

namespace bench {

constexpr int kWidth = 1024, kHeight = 1024;
// The 3600-point lot in 972 pixels.
constexpr float kZoom = 0.27f;

HWND PlanWindow();
HDC PlanDC();
// The whole window in the DC's logical coordinates.
RECT PlanRect();

// The redraw benchmark's design of `objects` top-level objects (walls with
// doors, plants, roofs, curves, fences, rectangles, dimensions, railings; a
// tenth on the second floor), built on first use, made current and seen
// from above at kZoom with the Pointer tool.
DocumentRecord* MixedDesign(int objects);

// One straight piece in device pixels of the plan DC.
struct Segment {
    int x0, y0, x1, y1;
};
// The segments of what `draw` draws on the plan DC: the figures it records
// while a path is open there whose points are all whole pixels (lines,
// polylines, rectangles and polygons; texts and ellipses are left out).
std::vector<Segment> RecordSegments(const std::function<void()>& draw);

// The plain reference: a 32-bit buffer the size of the window.
class Reference {
public:
    Reference();
    void Clear(uint32_t value);
    // Bresenham lines without their last pixel, each pixel bounds-checked;
    // with `invert` each pixel is inverted instead of set.
    void Draw(const std::vector<Segment>& segments, uint32_t value, bool invert);
    const uint32_t* Pixels() const { return pixels_.data(); }

private:
    std::vector<uint32_t> pixels_;
};

}  // namespace bench
