// Edging stones: one every 20 plan points along the line, the spacing running
// on across vertices, heights from the seeded generator.
#include <limits>

#include "builder_fixture.h"

namespace {

// The stones of an edging hang in a list from its kindData; the helpers below read them back
// through PartsOf and measure each one from its own points.
class EdgingTest : public BuilderTest {
protected:
    // Front and back get different textures and colours, so a test can tell which side a stone
    // copied. Only the first vertex is dressed; the stones of the whole line are expected to take
    // their look from it.
    ObjectRecord* Edging(const std::vector<Pt>& pts, uint8_t closed = 0) {
        ObjectRecord* e = Make(OBJ_EDGING, pts, first, closed);
        e->firstVertex->frontTextureId = 77;
        e->firstVertex->backTextureId = 78;
        e->firstVertex->frontColor = {10, 20, 30};
        e->firstVertex->backColor = {40, 50, 60};
        return e;
    }
    // The base centre of each stone (the middle of its bottom row).
    static std::vector<Pt> Centres(const ObjectRecord* edging) {
        std::vector<Pt> out;
        for (ObjectRecord* st : PartsOf(edging)) {
            std::vector<Pt> pts = Points(st);
            Pt c{0, 0, 0};
            // Points 0 to 3 are the bottom row, so each adds a quarter of its coordinates. A part
            // with fewer than four points would be read past its end.
            for (int i = 0; i < 4; ++i) {
                for (int k = 0; k < 3; ++k) c[k] += pts[i][k] / 4.0f;
            }
            out.push_back(c);
        }
        return out;
    }
    static std::vector<float> Heights(const ObjectRecord* edging) {
        std::vector<float> out;
        for (ObjectRecord* st : PartsOf(edging)) {
            std::vector<Pt> pts = Points(st);
            // Point 4 is the top row's corner above point 0, and up is negative y. For a stone of
            // height 14 on a base at 0 the rows lie at -1 and -14: 13 between them, plus 1.
            out.push_back(pts[0][1] - pts[4][1] + 1.0f);  // from 1 above the base to hs
        }
        return out;
    }
};

}  // namespace

TEST_F(EdgingTest, StraightLineGetsAStoneEveryTwenty) {
    struct Case {
        float length;
        // A range, because a stone exactly on the end point may or may not be reached: 100 gives 0
        // to 80, and perhaps 100. At length 15 only the stone at the start fits.
        size_t minStones, maxStones;
    } cases[] = {{100, 5, 6}, {1000, 50, 51}, {15, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        ObjectRecord* e = Edging({{0, -3, 0}, {c.length, -3, 0}});
        RebuildEdging(e);
        std::vector<Pt> centres = Centres(e);
        ASSERT_GE(centres.size(), c.minStones);
        ASSERT_LE(centres.size(), c.maxStones);
        for (size_t i = 0; i < centres.size(); ++i) {
            EXPECT_NEAR(centres[i][0], 20.0f * float(i), 0.01f) << i;
            EXPECT_NEAR(centres[i][1], -4.0f, 1e-4) << i;  // 1 above the base
            EXPECT_NEAR(centres[i][2], 0.0f, 1e-4) << i;
        }
        // The layer still lists one object, the edging itself; its stones must not be linked in as
        // plan objects.
        EXPECT_EQ(CountObjects(first), 1u);
        // Taken off the layer before disposal, so the next case counts from an empty layer again.
        UnlinkObject(e);
        DisposeObject(e);
    }
}

TEST_F(EdgingTest, SpacingRunsOnPastTheCornersOfAClosedSquare) {
    ObjectRecord* e = Edging({{0, 0, 0}, {50, 0, 0}, {50, 0, 50}, {0, 0, 50}}, 1);
    RebuildEdging(e);
    std::vector<Pt> c = Centres(e);
    // 200 around: stones at 0, 20, ..., 180 along the loop (and maybe 200).
    ASSERT_GE(c.size(), 10u);
    ASSERT_LE(c.size(), 11u);
    // The stone at 40 leaves 10 of the first side, so the next one stands 10 down the second side,
    // at (50, 10). Likewise 140 along the loop is (10, 50), and 160 is 10 past the last corner, at
    // (0, 40).
    const std::vector<Pt> want = {{0, -1, 0},   {20, -1, 0},  {40, -1, 0},  {50, -1, 10},
                                  {50, -1, 30}, {50, -1, 50}, {30, -1, 50}, {10, -1, 50},
                                  {0, -1, 40},  {0, -1, 20}};
    // Only the ten sure stones are compared; an eleventh would stand on the starting point again.
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_TRUE(Near(c[i], want[i], 0.02f)) << i << ": " << Describe({c[i]});
    }
}

TEST_F(EdgingTest, StonesAreEightSquareTurnedToTheLineAndDressed) {
    ObjectRecord* e = Edging({{0, 0, 0}, {100, 0, -100}});  // 45 degrees
    RebuildEdging(e);
    auto stones = PartsOf(e);
    ASSERT_FALSE(stones.empty());
    ExpectWellLinked(e->kindData ? static_cast<ObjectRecord*>(e->kindData) : nullptr);
    for (ObjectRecord* st : stones) {
        EXPECT_EQ(st->kind, OBJ_EDGING);
        EXPECT_EQ(st->rowCount, 2);
        EXPECT_EQ(st->vertexCount, 8u);
        // A stone has no owner pointer back to the edging, which reaches it only through kindData.
        EXPECT_EQ(st->owner, nullptr);
        EXPECT_EQ(st->color1, (RGB16{10, 20, 30}));
        for (VertexRecord* v = st->firstVertex; v; v = v->next) {
            EXPECT_EQ(v->frontTextureId, 77u);
            EXPECT_EQ(v->backTextureId, 78u);
            EXPECT_EQ(v->backColor, (RGB16{40, 50, 60}));
        }
    }
    // The first stone sits on the origin turned by 45 degrees: its corners
    // lie on the axes, 4 * sqrt(2) away.
    std::vector<Pt> pts = Points(stones[0]);
    // A stone 8 square has its corners 4 out on both axes, so 5.66 from its centre at any turn.
    // The radius checks the size, and the next check the turn: at 45 degrees one of x and z is
    // zero.
    for (int i = 0; i < 4; ++i) {
        const float r = std::hypot(pts[i][0], pts[i][2]);
        EXPECT_NEAR(r, 4.0f * std::sqrt(2.0f), 1e-3);
        EXPECT_TRUE(std::fabs(pts[i][0]) < 1e-3 || std::fabs(pts[i][2]) < 1e-3)
            << Describe({pts[i]});
    }
}

TEST_F(EdgingTest, StonesStandUprightWhateverTheView) {
    Set(s, DS_VIEW_ORIENTATION, 1);  // front view
    ObjectRecord* e = Edging({{0, -10, 0}, {60, -10, 60}});
    RebuildEdging(e);
    ASSERT_FALSE(PartsOf(e).empty());
    for (ObjectRecord* st : PartsOf(e)) {
        std::vector<Pt> pts = Points(st);
        // The line lies at -10 and the bottom row 1 above it. All four corners at the same height
        // show that the stone is not tipped over with the view.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(pts[i][1], -11.0f, 1e-4);
    }
}

TEST_F(EdgingTest, SeededGeneratorGivesTheSameHeightsEveryRun) {
    ObjectRecord* e = Edging({{0, 0, 0}, {80, 0, 0}});
    RebuildEdging(e);
    const std::vector<float> firstRun = Heights(e);
    // The sequence from state 1: 41, 18467, 6334, 26500, 19169.
    const std::vector<float> want = {14, 19, 15, 18, 19};
    ASSERT_EQ(firstRun.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(firstRun[i], want[i]) << i;

    // The next rebuild carries on the sequence: same places, other heights.
    std::vector<Pt> places = Centres(e);
    RebuildEdging(e);
    EXPECT_NE(Heights(e), firstRun);
    ExpectPoints(Centres(e), places);

    // Without the reset the third rebuild would go on from the state the second one left, and the
    // first heights would not come back.
    ResetBuilderRandom();
    RebuildEdging(e);
    EXPECT_EQ(Heights(e), firstRun);
    for (float h : Heights(e)) {
        EXPECT_GE(h, 12.0f);
        EXPECT_LE(h, 24.0f);
    }
}

TEST_F(EdgingTest, CurvedSegmentIsWalkedAlongTheCurve) {
    ObjectRecord* e = Edging({{0, 0, 0}, {100, 0, 0}});
    // The handles at both ends point off the chord in z, while the end points stay 100 apart on z
    // = 0.
    e->firstVertex->outTangent[2] = -150.0f;
    e->firstVertex->next->inTangent[2] = 150.0f;
    RebuildEdging(e);
    std::vector<Pt> c = Centres(e);
    // The curve is longer than its chord: more stones than a straight 100,
    // and they leave the chord.
    EXPECT_GT(c.size(), 6u);
    float farthest = 0;
    for (const Pt& p : c) farthest = std::max(farthest, std::fabs(p[2]));
    EXPECT_GT(farthest, 20.0f);
}

TEST_F(EdgingTest, ZeroLengthSegmentAddsNothing) {
    // The second and third vertices coincide. The spacing must pass through them unchanged: the
    // stone at 20 is followed by one at 40, which is 10 beyond the doubled vertex.
    ObjectRecord* e = Edging({{0, 0, 0}, {30, 0, 0}, {30, 0, 0}, {50, 0, 0}});
    RebuildEdging(e);
    std::vector<Pt> c = Centres(e);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_NEAR(c[1][0], 20.0f, 0.01f);
    EXPECT_NEAR(c[2][0], 40.0f, 0.01f);
}

TEST_F(EdgingTest, FailedTestsLeaveTheOldStones) {
    ObjectRecord* e = Edging({{0, 0, 0}, {50, 0, 0}});
    RebuildEdging(e);
    ObjectRecord* old = static_cast<ObjectRecord*>(e->kindData);
    ASSERT_NE(old, nullptr);
    e->rowCount = 2;
    RebuildEdging(e);
    // The same pointer means the list was neither freed nor replaced: a refused rebuild returns
    // before it touches the old stones.
    EXPECT_EQ(e->kindData, old);
    e->rowCount = 1;
    // Only the stored count is lowered; the chain still has two vertices, so the refusal comes
    // from the count. The row count was put back first, so that each test fails alone.
    e->vertexCount = 1;
    RebuildEdging(e);
    EXPECT_EQ(e->kindData, old);
}

TEST_F(EdgingTest, NoLayerNoStones) {
    ObjectRecord* e = Make(OBJ_EDGING, {{0, 0, 0}, {50, 0, 0}}, nullptr);
    RebuildEdging(e);
    EXPECT_EQ(e->kindData, nullptr);
    // Made without a layer, so there is nothing to unlink first.
    DisposeObject(e);
}

TEST_F(EdgingTest, HostileCoordinatesAndSampleCountsFinish) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (uint16_t samples : {uint16_t(0), uint16_t(1), uint16_t(65535)}) {
        Set(s, DS_CURVE_SAMPLES, samples);
        for (float far : {nan, inf, 1e30f, -1e9f}) {
            // The far vertex sits in the middle of a closed line, so one segment runs to it and
            // another away from it.
            ObjectRecord* e = Edging({{0, 0, 0}, {far, 0, 5}, {10, 0, 10}}, 1);
            e->firstVertex->outTangent[0] = far;
            RebuildEdging(e);
            // At one stone every 20, a segment of 1e9 would ask for 50 million; the walk has to
            // stop at a bound of its own.
            EXPECT_LE(PartsOf(e).size(), 10000u);
            UnlinkObject(e);
            DisposeObject(e);
        }
    }
}
