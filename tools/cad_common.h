// What the dimension, text and CAD tools share: the two axes of the view
// plane and the kept third axis, the projected feedback segment, the test
// for a press released where it started, the recording of a new CAD shape
// for undo, and the end of a gesture's mouse capture.
#pragma once

#include <windows.h>

#include <cstdint>

#include "model/document.h"
#include "model/records.h"

struct DesignSettings;

namespace cad {

// The model axes (0 x, 1 elevation, 2 depth) that a view orientation shows
// (u, v) and the one it keeps (w): 1 x and elevation, 2 x and depth, 3 depth
// and elevation.
struct Axes {
    int u;
    int v;
    int w;
};
Axes AxesOf(uint16_t orientation);

// A point of the view plane.
struct PlanePoint {
    float u;
    float v;
};
PlanePoint OnPlane(const Axes& axes, const float point[3]);
PlanePoint OnPlane(const Axes& axes, float x, float y, float z);
// The model point (x, elevation, depth) of (u, v) with the kept value w.
void ToModel(const Axes& axes, float u, float v, float w, float out[3]);

// The plan window's own device context for one scope (none without a plan).
class PlanDC {
public:
    PlanDC();
    ~PlanDC();
    PlanDC(const PlanDC&) = delete;
    PlanDC& operator=(const PlanDC&) = delete;
    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HDC dc_;
};

// The segment (a, b) of the view plane at the kept value w, projected into
// the plan (with perspective in a scaled view) and drawn with MoveToEx and
// LineTo in the DC's current mode.
void DrawPlaneSegment(HDC dc, const Axes& axes, PlanePoint a, PlanePoint b, float w);

// The press and release model points round to the same 16-bit point.
bool SameAsPress(const float release[3]);

// A model point in the plan window's logical coordinates (zoomed, with
// perspective in a scaled view), each coordinate rounded.
POINT ToWindow(float x, float y, float z);

// Invalidates, with erasing, the object's plan box rounded, converted to
// device units and grown by 5.
void InvalidateObjectArea(ObjectRecord* object);
// A new CAD shape: its kind becomes OBJ_CAD_SHAPE, it is the gesture's last
// created object with an undo record, and its area is invalidated.
void RecordCadShape(ObjectRecord* object);

// Ends the gesture's hold on the mouse: clears gMouseCaptured and releases
// the capture.
void EndCapture();

// Runs the auto-scroll hook during a tool's own loop: with the plan DC in
// R2_COPYPEN, the cursor's client position is posted to the plan window as
// a WM_MOUSEMOVE; the mode in force comes back.
void AutoScrollStep(HDC dc);

// Three rows of three f32 per point (positions, in- and out-tangents),
// zeroed, for the object constructors.
struct PointRows {
    explicit PointRows(uint32_t n);
    ~PointRows();
    PointRows(const PointRows&) = delete;
    PointRows& operator=(const PointRows&) = delete;
    bool ok() const { return positions && inTangents && outTangents; }
    uint32_t count;
    float* positions;
    float* inTangents;
    float* outTangents;
};

}  // namespace cad
