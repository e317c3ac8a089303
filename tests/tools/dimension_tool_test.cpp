// The Dimension tool: a drag measures, the dimension line then follows the
// mouse until a left click places the dimension on the current view layer.
#include "model/objects.h"
#include "planview/planview.h"
#include "tests/tools/cad_tools_fixture.h"
#include "tools/tools.h"

namespace {

// Runs fn with the plan's own DC inverting, as the framework has it during a gesture.
template <typename Fn>
void Inverted(Fn fn) {
    // The old raster operation goes back before the release, because a window's own DC keeps its
    // state between GetDC calls and later drawing would go on inverting.
    HDC dc = GetDC(gPlanWindow);
    const int old = SetROP2(dc, R2_NOT);
    fn();
    SetROP2(dc, old);
    ReleaseDC(gPlanWindow, dc);
}

class DimensionTool : public CadTools {
protected:
    void SetUp() override {
        CadTools::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before the button is pressed.
        if (HasFatalFailure()) return;
        PressToolButton(TOOL_DIMENSION);
        ASSERT_EQ(gCurrentTool, TOOL_DIMENSION);
        ASSERT_NE(Doc()->currentViewLayer, nullptr);
    }
    // The dimensions of the current view layer.
    std::vector<ObjectRecord*> Dimensions() const {
        // A placed dimension is a child of a group, so the search goes one level below the layer's
        // objects; anything nested deeper is not found. The result keeps layer order, which lets a
        // test take the newest from the back.
        std::vector<ObjectRecord*> out;
        for (ObjectRecord* o = Doc()->currentViewLayer->firstObject; o; o = o->next) {
            if (o->kind == OBJ_DIMENSION) out.push_back(o);
            for (ObjectRecord* c = o->firstChild; c; c = c->next)
                if (c->kind == OBJ_DIMENSION) out.push_back(c);
        }
        return out;
    }
    // Compares plan x and z only; the height at index 1 is ignored.
    void ExpectLine(const ObjectRecord* d, std::vector<std::pair<float, float>> xz) {
        auto points = Points(d);
        ASSERT_EQ(points.size(), xz.size());
        for (size_t i = 0; i < xz.size(); ++i) {
            EXPECT_NEAR(points[i][0], xz[i].first, 0.01f) << "point " << i;
            EXPECT_NEAR(points[i][2], xz[i].second, 0.01f) << "point " << i;
        }
    }
};

TEST_F(DimensionTool, AClickAtOnceLaysTheLineOnTheMeasuredSegment) {
    DragAt(100, 100, 106, 102);  // 6.3 plan points
    Step();
    ClickAt(106, 102);
    Run();
    auto dims = Dimensions();
    ASSERT_EQ(dims.size(), 1u);
    // The points run from the drag's end to the line beside it, along the line, and back to the
    // drag's start. Clicking on the drag's end gives an offset of zero, so each line end coincides
    // with its measured point.
    ExpectLine(dims[0], {{106, 102}, {106, 102}, {100, 100}, {100, 100}});
    ASSERT_NE(dims[0]->parent, nullptr);
    EXPECT_EQ(dims[0]->parent->kind, OBJ_GROUP);
    ASSERT_NE(GetDimensionLink(dims[0]), nullptr);
    EXPECT_NE(GetDimensionLink(dims[0])->label, nullptr);
    EXPECT_EQ(gCurrentTool, TOOL_DIMENSION) << "the tool stays";
    EXPECT_EQ(gMouseCaptured, 0u);
}

TEST_F(DimensionTool, TheLineFollowsTheMouseToEitherSide) {
    struct Case {
        float cursorZ;
        float lineZ;
    } cases[] = {{140, 140}, {60, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursorZ);
        // The dimension of the first case stays on the layer, so each case expects one more than
        // it found.
        const size_t before = Dimensions().size();
        DragAt(100, 100, 200, 100);
        Step();
        // A stop at 120 before the final position shows that the line takes the last mouse
        // position; in the second case it also crosses the measured segment to reach 60.
        MoveAt(150, 120);
        Step();
        MoveAt(150, c.cursorZ);
        Step();
        ClickAt(150, c.cursorZ);
        Run();
        auto dims = Dimensions();
        ASSERT_EQ(dims.size(), before + 1);
        ExpectLine(dims.back(), {{200, 100}, {200, c.lineZ}, {100, c.lineZ}, {100, 100}});
    }
}

TEST_F(DimensionTool, OnlyALeftClickPlacesIt) {
    DragAt(100, 100, 200, 100);
    Step();
    MoveAt(150, 140);
    Step();
    // Had this other button or the key placed the dimension, its line would lie at 140 instead of
    // the 60 expected below.
    ClickAt(150, 140, 1);
    Step();
    S().Key('D', 'd');
    Step();
    MoveAt(150, 60);
    Step();
    S().Pause(1000);
    ClickAt(150, 60);
    Run();
    auto dims = Dimensions();
    ASSERT_EQ(dims.size(), 1u);
    ExpectLine(dims[0], {{200, 100}, {200, 60}, {100, 60}, {100, 100}});
}

TEST_F(DimensionTool, ADragOfSixOrLessMakesNothingAndLeavesNoFeedback) {
    const std::vector<COLORREF> before = PlanPixels();
    // Exactly 6 long, so the limit itself still makes nothing, while the 6.3 of the first test is
    // enough.
    DragRun(100, 100, 106, 100);
    EXPECT_TRUE(Dimensions().empty());
    EXPECT_EQ(Differences(before, PlanPixels()), 0);
    EXPECT_EQ(gMouseCaptured, 0u);
}

TEST_F(DimensionTool, ThePlacementFeedbackGoesAway) {
    DragAt(100, 100, 200, 100);
    Step();
    MoveAt(150, 130);
    Step();
    MoveAt(160, 170);
    Step();
    const std::vector<COLORREF> during = PlanPixels();
    ClickAt(160, 170);
    Run();
    ASSERT_EQ(Dimensions().size(), 1u);
    // Taken before Repaint, which would wipe out leftover inverted pixels and hide them from the
    // comparison.
    const std::vector<COLORREF> after = PlanPixels();
    Repaint();
    EXPECT_EQ(Differences(after, PlanPixels()), 0) << "nothing of the feedback is left";
    EXPECT_GT(Differences(during, PlanPixels()), 0) << "the feedback was shown";
}

TEST_F(DimensionTool, WithoutAViewLayerTheLoopRunsAndNothingIsMade) {
    Do([] { gCurrentDocument->currentViewLayer = nullptr; });
    DragAt(100, 100, 200, 100);
    Step();
    ClickAt(200, 100);
    Run();
    // Dimensions() reads through currentViewLayer, which is null here, so the layers are searched
    // for the group a placed dimension would have come in.
    for (LayerRecord* l = Doc()->firstLayer; l; l = l->next) {
        for (ObjectRecord* o = l->firstObject; o; o = o->next) EXPECT_NE(o->kind, OBJ_GROUP);
    }
    EXPECT_EQ(gMouseCaptured, 0u);
}

TEST_F(DimensionTool, TheFeedbackIsTheLineAndItsExtensionLines) {
    // Measured from (0, 0) to (100, 0), relative to the client point (600,
    // 400) (positive logical coordinates), with the offset point 40 below:
    // the line at 40 and two extension lines from 5 to 47.
    const std::vector<COLORREF> before = PlanPixels();
    const POINT origin = PlanOrigin();
    // Drawing takes logical coordinates, the plan's origin plus the client point, while the
    // captured pixels are looked up by client point alone.
    const int cx = 600, cy = 400, x0 = origin.x + cx, y0 = origin.y + cy;
    ASSERT_GT(x0, 0);
    ASSERT_GT(y0, 0);
    auto draw = [=] {
        Inverted([=] { DrawDimensionFeedback(x0, y0, x0 + 100, y0, x0 + 50, y0 + 40, 0, 0); });
    };
    Do(draw);
    const std::vector<COLORREF> drawn = PlanPixels();
    RECT client;
    GetClientRect(Plan(), &client);
    auto changed = [&](int x, int y) {
        // The pixels lie row by row, client.right to a row: (50, 40) is column 650 of row 440.
        const size_t i = size_t(cy + y) * size_t(client.right) + size_t(cx + x);
        return drawn[i] != before[i];
    };
    EXPECT_TRUE(changed(50, 40)) << "the dimension line";
    EXPECT_TRUE(changed(0, 20)) << "the first extension line";
    // The offset of 40 plus 7 gives 47, and GDI leaves out a line's last pixel, so 46 is the last
    // one changed.
    EXPECT_TRUE(changed(100, 46)) << "the second extension line ends 7 beyond";
    EXPECT_FALSE(changed(100, 47));
    EXPECT_FALSE(changed(100, 4)) << "it starts 5 from the measured point";
    EXPECT_TRUE(changed(100, 5));
    EXPECT_FALSE(changed(50, 0)) << "the measured segment itself is not drawn";
    // Inverting the same pixels a second time restores them, provided both calls draw exactly the
    // same lines.
    Do(draw);
    EXPECT_EQ(Differences(before, PlanPixels()), 0);
}

}  // namespace
