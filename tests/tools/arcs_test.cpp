// The arc maker and the arc feedback: the points of an elliptic arc from a
// box and two angles, and the sweep of the arc about a centre.
#include "tests/tools/tool_ops_fixture.h"

#include <cmath>

namespace {

// Checks the arc maker through a 64 by 64 memory bitmap and the arrays it fills, and the sweep and
// door swing functions by their return values alone. The fixture selects the bitmap for each test,
// Arc gathers the points and leaves their tangents in a shared member, and Pixels takes snapshots
// that the drawing test compares. The last two tests need no bitmap; one of them works through the
// global tool modifiers and current document.
class Arcs : public ToolOpsTest {
protected:
    void SetUp() override {
        ToolOpsTest::SetUp();
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, 64, 64);
        old = SelectObject(dc, bitmap);
        // A new bitmap's contents are undefined, so it is painted white before a snapshot is
        // taken.
        PatBlt(dc, 0, 0, 64, 64, WHITENESS);
    }
    void TearDown() override {
        // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ToolOpsTest::TearDown();
    }
    // The arc's points (x, depth), with the count the maker reports.
    std::vector<std::array<float, 2>> Arc(const float box[4], float start, float sweep,
                                          uint8_t closed, uint32_t* count) {
        float pos[3 * 32] = {}, in[3 * 32] = {}, out[3 * 32] = {};
        MakeArcObject(dc, box, start, sweep, 2, 7.0f, pos, in, out, 0, count, closed);
        std::vector<std::array<float, 2>> pts;
        // The arrays hold 32 points of three floats each; the second bound keeps a larger count
        // from reading past them.
        for (uint32_t i = 0; i < *count && i < 32; ++i) {
            EXPECT_FLOAT_EQ(pos[3 * i + 1], 7.0f);  // the kept coordinate
            tangents.push_back({out[3 * i], out[3 * i + 2]});
            pts.push_back({pos[3 * i], pos[3 * i + 2]});
        }
        return pts;
    }
    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> px;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) px.push_back(GetPixel(dc, x, y));
        }
        return px;
    }
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    // Arc appends here and never clears, so a test that calls it repeatedly and reads tangents
    // must clear this first.
    std::vector<std::array<float, 2>> tangents;
};

TEST_F(Arcs, TheArcRunsFromStartPlusSweepBackToStartEitherWay) {
    const float box[4] = {-100, -100, 100, 100};  // a circle of 100 about (0, 0)
    const float r = std::sqrt(0.5f) * 100;
    struct Case {
        float start, sweep;
        std::vector<std::array<float, 2>> points;
    };
    // Points lie 45 degrees apart: start 90 with sweep -180 begins at -90, which is (0, 100), and
    // takes five points back to 90. A sweep of 30 has only its two ends.
    const std::vector<Case> cases = {
        // Angles turn from +x towards -depth.
        {0, 90, {{0, -100}, {r, -r}, {100, 0}}},
        {0, -90, {{0, 100}, {r, r}, {100, 0}}},
        {90, -180, {{0, 100}, {r, r}, {100, 0}, {r, -r}, {0, -100}}},
        {0, 30, {{r * 0 + 86.6025f, -50}, {100, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " through " << c.sweep);
        uint32_t count = 0;
        ExpectPlan(Arc(box, c.start, c.sweep, 0, &count), c.points, 0.05f);
    }
}

TEST_F(Arcs, TangentsFollowTheWayTheArcIsWalked) {
    const float box[4] = {-100, -100, 100, 100};
    for (float sweep : {90.0f, -90.0f}) {
        SCOPED_TRACE(sweep);
        tangents.clear();
        uint32_t count = 0;
        const auto pts = Arc(box, 0, sweep, 0, &count);
        ASSERT_EQ(count, 3u);
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const float dx = pts[i + 1][0] - pts[i][0], dz = pts[i + 1][1] - pts[i][1];
            // A positive dot product means the tangent points towards the next point; the last
            // point has none and is skipped.
            EXPECT_GT(dx * tangents[i][0] + dz * tangents[i][1], 0.0f) << "point " << i;
        }
    }
}

TEST_F(Arcs, AClosedFullEllipseHasEightPointsAndAZeroSweepNone) {
    // The box holds depth, x, depth, x, so the half axes are 100 in x and 50 in depth, squared
    // below as 10000 and 2500.
    const float box[4] = {-50, -100, 50, 100};  // 200 wide, 100 deep
    uint32_t count = 0;
    const auto pts = Arc(box, 0, 360, 1, &count);
    EXPECT_EQ(count, 8u);
    ASSERT_EQ(pts.size(), 8u);
    for (const auto& p : pts) {
        EXPECT_NEAR(p[0] * p[0] / 10000 + p[1] * p[1] / 2500, 1.0f, 1e-3f);
    }
    Arc(box, 0, 360, 0, &count);
    EXPECT_EQ(count, 9u);  // open: the last point repeats the first
    Arc(box, 30, 0, 0, &count);
    EXPECT_EQ(count, 0u);
    // The previous call left 0, so another value is needed to show that the count is not written
    // at all.
    count = 99;
    MakeArcObject(nullptr, box, 0, 90, 2, 0, nullptr, nullptr, nullptr, 0, &count, 0);
    EXPECT_EQ(count, 99u);  // nothing without a DC
}

TEST_F(Arcs, DrawnTwiceInInvertingInkTheArcIsGone) {
    const std::vector<COLORREF> blank = Pixels();
    const float box[4] = {8, 8, 56, 56};
    // R2_NOT inverts what is there, so a second identical pass restores every pixel.
    SetROP2(dc, R2_NOT);
    uint32_t count = 0;
    MakeArcObject(dc, box, 0, 270, 2, 0, nullptr, nullptr, nullptr, 1, &count, 0);
    EXPECT_EQ(count, 7u);
    // Without this check, a maker that drew nothing would pass the last comparison.
    EXPECT_NE(Pixels(), blank);
    MakeArcObject(dc, box, 0, 270, 2, 0, nullptr, nullptr, nullptr, 1, &count, 0);
    EXPECT_EQ(Pixels(), blank);
}

TEST_F(Arcs, TheFeedbackSweepsTowardsTheCursorTheShortWayRoundOnlyWithShift) {
    // Start point at angle 0, cursor at 270 degrees (straight below, +depth).
    const float a0 = 0.0f;
    // Without SHIFT the sweep is negative, with it positive: a cursor at 270 gives 270 - 360 =
    // -90, or 270.
    gToolModifiers = 0;
    EXPECT_NEAR(DrawArcFeedback(0, 0, 100, 0, 0, 100, a0, 100, 0), -90.0f, 1e-3f);
    gToolModifiers = TOOLMOD_SHIFT;
    EXPECT_NEAR(DrawArcFeedback(0, 0, 100, 0, 0, 100, a0, 100, 0), 270.0f, 1e-3f);
    // Cursor at 90 degrees: the other way round.
    EXPECT_NEAR(DrawArcFeedback(0, 0, 100, 0, 0, -100, a0, 100, 0), 90.0f, 1e-3f);
    gToolModifiers = 0;
    EXPECT_NEAR(DrawArcFeedback(0, 0, 100, 0, 0, -100, a0, 100, 0), -270.0f, 1e-3f);
    gCurrentDocument = nullptr;
    EXPECT_EQ(DrawArcFeedback(0, 0, 100, 0, 0, 100, a0, 100, 0), 0.0f);
    // The pointer is global, so it is put back before TearDown runs.
    gCurrentDocument = doc;
}

TEST_F(Arcs, TheDoorSwingsSideAndWhatIsStored) {
    struct Case {
        float sweep;
        uint16_t side;
        bool stored;
    };
    // Without SHIFT the feedback's sweep runs the long way: -270 is a quarter
    // turn anticlockwise, -90 one clockwise.
    for (Case c : {Case{-270, 4, true}, Case{-90, 0, true}, Case{90, 4, true}, Case{270, 0, true},
                   Case{-359, 4, false}, Case{-1.5f, 0, false}, Case{2, 4, false},
                   Case{-180, 0, true}, Case{180, 4, true}, Case{-181, 4, true}}) {
        SCOPED_TRACE(c.sweep);
        EXPECT_EQ(GetSwingSide(c.sweep), c.side);
        EXPECT_EQ(IsStoredSwing(c.sweep), c.stored);
    }
}

}  // namespace
