// The dimension, text and CAD tools in a side view: they work on depth and
// elevation, and the CAD shapes keep the x of the press.
#include <algorithm>

#include "model/objects.h"
#include "model/projection.h"
#include "model/settings.h"
#include "planview/planview.h"
#include "shared/rounding.h"
#include "tests/tools/cad_tools_fixture.h"
#include "tools/tools.h"

namespace {

// Setup turns the plan into a side view, and the tests then drag between points given as elevation
// and depth. Expected positions come mostly from gAnchorPoint and gReleasePoint, because the
// screen points of a drag are rounded to whole pixels.
class SideView : public CadTools {
protected:
    void SetUp() override {
        CadTools::SetUp();
        // A fatal failure in the base setup returns only from that call, so it has to be checked
        // before the program is used.
        if (HasFatalFailure()) return;
        Do([] {
            gViewTiltAngle = 0.0f;
            gViewTurnAngle = 90.0f;
            // ScreenOfSide reads these sines and cosines, so they must match the angles before a
            // test converts a point.
            SetupViewTransform(gViewTiltAngle, gViewTurnAngle, &gCosViewTilt, &gSinViewTilt,
                               &gCosViewTurn, &gSinViewTurn, gScaledView);
            Set(gCurrentDocument->settings, DS_VIEW_ORIENTATION, 3);
            InvalidatePlan();
            UpdateWindow(gPlanWindow);
        });
    }
    // The screen point of the side view's point (elevation, depth).
    POINT ScreenOfSide(float y, float z) const {
        // In this view x lies along the line of sight, so zero serves for it. The transform then
        // overwrites x and y with the view coordinates.
        float x = 0.0f;
        TransformToView(&x, &y, &z, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                        gViewOriginX, gViewOriginY, gViewOriginZ, 1);
        POINT p{RoundToI16(x), RoundToI16(y)};
        POINT o = PlanOrigin();
        ClientToScreen(Plan(), &p);
        p.x -= o.x;
        p.y -= o.y;
        return p;
    }
    void DragSide(float y0, float z0, float y1, float z1) {
        const POINT a = ScreenOfSide(y0, z0), b = ScreenOfSide(y1, z1);
        S().Pause(1000);
        S().Drag(a.x, a.y, b.x, b.y, 6);
    }
    static std::vector<float> Column(const ObjectRecord* o, int axis) {
        std::vector<float> out;
        for (auto& p : Points(o)) out.push_back(p[axis]);
        return out;
    }
    static void ExpectSpan(const std::vector<float>& values, float lo, float hi) {
        // The minimum and maximum of an empty list could not be dereferenced below.
        ASSERT_FALSE(values.empty());
        EXPECT_NEAR(*std::min_element(values.begin(), values.end()), lo, 0.01f);
        EXPECT_NEAR(*std::max_element(values.begin(), values.end()), hi, 0.01f);
    }
};

TEST_F(SideView, TheRectangleLiesInDepthAndElevationAtThePressX) {
    UseCad(TOOL_CAD_RECTANGLE);
    DragSide(-100, 100, -160, 200);
    Run();
    const ObjectRecord* r = LastObject();
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->vertexCount, 4u);
    const float* a = gAnchorPoint;
    const float* q = gReleasePoint;
    // A drag flat in elevation or depth would let the span checks pass on a degenerate rectangle.
    EXPECT_NE(a[1], q[1]);
    EXPECT_NE(a[2], q[2]);
    for (float x : Column(r, 0)) EXPECT_FLOAT_EQ(x, a[0]);
    ExpectSpan(Column(r, 1), std::min(a[1], q[1]), std::max(a[1], q[1]));
    ExpectSpan(Column(r, 2), std::min(a[2], q[2]), std::max(a[2], q[2]));
}

TEST_F(SideView, TheDimensionMeasuresDepthAndElevation) {
    UseTool(TOOL_DIMENSION);
    DragSide(-100, 100, -100, 200);
    Step();
    const POINT p = ScreenOfSide(-100, 200);
    // Clicking on the end of the measured line makes the offset D zero, so the whole dimension
    // stays at the elevation of the press.
    S().Click(p.x, p.y);
    Run();
    const ObjectRecord* d = nullptr;
    // The dimension is a child of an object in the layer, so the search goes one level down.
    for (ObjectRecord* o = Doc()->currentViewLayer->firstObject; o; o = o->next)
        for (ObjectRecord* c = o->firstChild; c; c = c->next)
            if (c->kind == OBJ_DIMENSION) d = c;
    ASSERT_NE(d, nullptr);
    // A level dimension along depth: B, B + D, A + D, A with D nothing.
    ExpectSpan(Column(d, 2), std::min(gAnchorPoint[2], gReleasePoint[2]),
               std::max(gAnchorPoint[2], gReleasePoint[2]));
    ExpectSpan(Column(d, 1), gAnchorPoint[1], gAnchorPoint[1]);
}

TEST_F(SideView, TheTextIsTurnedIntoTheSidePlane) {
    UseTool(TOOL_TEXT);
    DragSide(-200, 100, -200, 100);
    Run();
    const ObjectRecord* t = nullptr;
    for (ObjectRecord* o = Doc()->currentViewLayer->firstObject; o; o = o->next)
        if (o->kind == OBJ_TEXT) t = o;
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->kind, OBJ_TEXT);
    for (float x : Column(t, 0)) EXPECT_FLOAT_EQ(x, 0.0f);
    // One line high (36) grown by 3 above and below, from the press down.
    const std::vector<float> y = Column(t, 1);
    EXPECT_NEAR(*std::max_element(y.begin(), y.end()) - *std::min_element(y.begin(), y.end()),
                42.0f, 0.01f);
    // The top is the smallest elevation: a press at -200 gives a span from -203 to -161. The
    // tolerance leaves about one point for rounding.
    EXPECT_NEAR(*std::min_element(y.begin(), y.end()), RoundToI16(gAnchorPoint[1]) - 3.0f, 1.01f);
}

}  // namespace
