// The feedback the point-by-point tools draw over the plan: projected model
// segments in the plan DC's current (inverting) mode.
#include "model/projection.h"
#include "planview/planview.h"
#include "shared/rounding.h"
#include "tools/point_tools.h"

PlanFeedbackDC::PlanFeedbackDC() : window_(gPlanWindow), dc_(window_ ? GetDC(window_) : nullptr) {}

PlanFeedbackDC::~PlanFeedbackDC() {
    if (dc_) ReleaseDC(window_, dc_);
}

void DrawFeedbackSegment(HDC dc, const float a[3], const float b[3]) {
    if (!dc) return;
    float x0 = a[0], y0 = a[1], z0 = a[2], x1 = b[0], y1 = b[1], z1 = b[2];
    ProjectSegment(&x0, &y0, &z0, &x1, &y1, &z1, gScaledView);
    MoveToEx(dc, RoundToI16(x0), RoundToI16(y0), nullptr);
    LineTo(dc, RoundToI16(x1), RoundToI16(y1));
}
