// The run-state walk that places pieces at a fixed spacing along a path.
#include <cmath>
#include <limits>
#include <vector>

#include "builder_fixture.h"

namespace {

struct Placed {
    float x, y, z, angle;
};

// Returns the pieces one chord places, in order. The run keeps its carried distance between calls,
// so a second walk on the same run continues the spacing.
std::vector<Placed> WalkChord(RunState* run, Pt p, Pt q) {
    std::vector<Placed> out;
    WalkRunChord(run, p.data(), q.data(), [&](const float pt[3], float a) {
        out.push_back({pt[0], pt[1], pt[2], a});
        return true;
    });
    return out;
}

}  // namespace

TEST(RunStateTest, ResetPutsTheFirstPieceOnTheStart) {
    RunState run;
    ResetRunState(&run, 20.0f);
    EXPECT_EQ(run.entryCount, 0);
    EXPECT_EQ(run.entryLengths[0], 20.0f);
    for (int i = 1; i < 6; ++i) EXPECT_EQ(run.entryLengths[i], 0.0f);
    EXPECT_EQ(run.currentEntry, 0);
    // A full spacing counts as already travelled, so the first piece is due at distance 0 rather
    // than 20 along the path.
    EXPECT_EQ(run.travelled, 20.0f);
}

TEST(RunStateTest, UnusableSpacingsBecomeOne) {
    for (float bad : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        RunState run;
        ResetRunState(&run, bad);
        EXPECT_EQ(run.entryLengths[0], 1.0f) << bad;
        // The fallback must reach this field too, or the first piece would no longer fall on the
        // start.
        EXPECT_EQ(run.travelled, 1.0f) << bad;
    }
}

TEST(RunStateTest, ChordPlacesAPieceEverySpacingFromItsStart) {
    RunState run;
    ResetRunState(&run, 20.0f);
    auto placed = WalkChord(&run, {0, -5, 0}, {50, -9, 0});
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_FLOAT_EQ(placed[0].x, 0.0f);
    EXPECT_FLOAT_EQ(placed[1].x, 20.0f);
    EXPECT_FLOAT_EQ(placed[2].x, 40.0f);
    for (const Placed& p : placed) {
        EXPECT_EQ(p.y, -5.0f);  // the chord start's height
        EXPECT_FLOAT_EQ(p.angle, 0.0f);
    }
    // The length is measured in plan: 50 less the last piece at 40 leaves 10. Counting the drop
    // from -5 to -9 would make the chord about 50.16 long.
    EXPECT_FLOAT_EQ(run.travelled, 10.0f);
    // The next chord carries the distance on: its first piece 10 from its start.
    placed = WalkChord(&run, {50, 0, 0}, {50, 0, 35});
    // 10 carried plus 10 walked makes the first spacing, the next ends at 30, and the last 5 fall
    // short of another piece.
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_NEAR(placed[0].z, 10.0f, 1e-4);
    EXPECT_NEAR(placed[1].z, 30.0f, 1e-4);
}

TEST(RunStateTest, ZeroAndBrokenChordsChangeNothing) {
    RunState run;
    ResetRunState(&run, 20.0f);
    // 7 is neither 0 nor the reset value of 20, so a walk that cleared or reset the distance would
    // show.
    run.travelled = 7.0f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(WalkChord(&run, {3, 0, 3}, {3, 0, 3}).empty());
    EXPECT_TRUE(WalkChord(&run, {nan, 0, 0}, {10, 0, 0}).empty());
    EXPECT_EQ(run.travelled, 7.0f);
}

TEST(RunStateTest, TinySpacingOnAHugeChordStopsAtTheLimit) {
    RunState run;
    ResetRunState(&run, 1e-6f);
    const float inf = std::numeric_limits<float>::infinity();
    // Without the limit this would be about 1e12 pieces.
    int n = WalkRunChord(&run, Pt{0, 0, 0}.data(), Pt{1e6f, 0, 0}.data(), {});
    EXPECT_LE(n, RUN_CHORD_PIECE_LIMIT);
    n = WalkRunChord(&run, Pt{0, 0, 0}.data(), Pt{inf, 0, 0}.data(), {});
    EXPECT_LE(n, RUN_CHORD_PIECE_LIMIT);
}

TEST(RunStateTest, KeepGoingStopsTheChord) {
    RunState run;
    ResetRunState(&run, 10.0f);
    int asked = 0;
    // The last callback agrees three times and refuses the fourth, so three pieces are counted
    // although the chord has room for more.
    int n = WalkRunChord(
        &run, Pt{0, 0, 0}.data(), Pt{100, 0, 0}.data(), [](const float*, float) { return true; },
        [&] { return ++asked <= 3; });
    EXPECT_EQ(n, 3);
}

class RunSpanTest : public BuilderTest {};

TEST_F(RunSpanTest, StraightSpanIsSampledToItsEnd) {
    ObjectRecord* line = Make(OBJ_EDGING, {{0, 0, 0}, {100, 0, 0}}, nullptr);
    Set(s, DS_CURVE_SAMPLES, 8);
    const int n = GetRunSampleCount(4);
    EXPECT_EQ(n, 32);
    std::vector<float> ends;
    WalkRunSpan(line->firstVertex, line->firstVertex->next, n, [&](const float*, const float* q) {
        ends.push_back(q[0]);
        return true;
    });
    // 32 chords (t accumulated in single precision may give one sample more
    // just short of 1.01), the last one ending at the end of the span.
    ASSERT_GE(ends.size(), 32u);
    EXPECT_NEAR(ends[31], 100.0f, 0.01f);
    DisposeObject(line);
}

TEST_F(RunSpanTest, SampleCountsAreSanitised) {
    Set(s, DS_CURVE_SAMPLES, 0);
    EXPECT_EQ(GetRunSampleCount(4), 32);  // the default 8
    Set(s, DS_CURVE_SAMPLES, 60000);
    // 60000 also falls back to the default: 6 times 8 is 48.
    EXPECT_EQ(GetRunSampleCount(6), 48);
    // The global outlives this test body, so it is put back below.
    gCurrentDocument = nullptr;
    EXPECT_EQ(GetRunSampleCount(4), 10);
    gCurrentDocument = doc;
}
