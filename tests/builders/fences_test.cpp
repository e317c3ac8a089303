// Fences: boards and rail pairs along each segment, gates on gate vertices.
#include <limits>

#include "builder_fixture.h"

namespace {

// One piece along a segment on +x: its point count and its extent along x.
struct Piece {
    // Together with the order in the list, the point count tells what a piece is, since all of
    // them share the kind OBJ_FENCE.
    size_t points;
    float from, to;
    bool operator==(const Piece& o) const {
        return points == o.points && std::fabs(from - o.from) < 1e-3f &&
               std::fabs(to - o.to) < 1e-3f;
    }
};

// Lets a failed comparison print the pieces as numbers.
std::ostream& operator<<(std::ostream& os, const Piece& p) {
    return os << "{" << p.points << ", " << p.from << ", " << p.to << "}";
}

// Points per piece: a board has two feet, two shoulders and a peak. RAIL and SIDE are both 4, so
// only their place in the list and their extent tell them apart.
constexpr size_t BOARD = 5, RAIL = 4, SIDE = 4, LEAF = 6;

class FenceTest : public BuilderTest {
protected:
    ObjectRecord* Fence(uint32_t style, const std::vector<Pt>& pts, uint8_t closed = 0) {
        ObjectRecord* f = Make(OBJ_FENCE, pts, first, closed);
        // The style is read from textureId of the fence itself; the texture and colour of the
        // boards come from the first vertex.
        f->textureId = style;
        f->firstVertex->frontTextureId = 5;
        f->firstVertex->frontColor = {1, 1, 1};
        return f;
    }
    // Reduces each piece to its extent along x, so it only says something about fences laid along
    // that axis. The list order is kept, and the tests compare it too.
    static std::vector<Piece> Pieces(const ObjectRecord* fence) {
        std::vector<Piece> out;
        for (ObjectRecord* p : PartsOf(fence)) {
            std::vector<Pt> pts = Points(p);
            float lo = pts[0][0], hi = pts[0][0];
            for (const Pt& q : pts) {
                lo = std::min(lo, q[0]);
                hi = std::max(hi, q[0]);
            }
            out.push_back({pts.size(), lo, hi});
        }
        return out;
    }
    static std::vector<float> Heights(const ObjectRecord* part) {
        std::vector<float> ys;
        for (const Pt& p : Points(part)) ys.push_back(p[1]);
        return ys;
    }
};

struct SegmentCase {
    uint32_t style;
    float length;
    std::vector<Piece> pieces;
};

}  // namespace

TEST_F(FenceTest, SegmentsOfEachStyle) {
    // Styles 700 and 701 repeat a board of 12 and a gap of 6 bridged by two rails; 702 and 703 set
    // boards of 16 and 10 edge to edge. When the rest is too short for a gap and a full board, one
    // last board fills it: 700 at length 60 has 12 left after 48, so a board follows directly.
    // Even length 0 gives one board, of no width.
    const SegmentCase cases[] = {
        {700,
         60,
         {{BOARD, 0, 12},
          {RAIL, 12, 18},
          {RAIL, 12, 18},
          {BOARD, 18, 30},
          {RAIL, 30, 36},
          {RAIL, 30, 36},
          {BOARD, 36, 48},
          {BOARD, 48, 60}}},
        {701,
         40,
         {{BOARD, 0, 12}, {RAIL, 12, 18}, {RAIL, 12, 18}, {BOARD, 18, 30}, {BOARD, 30, 40}}},
        {702, 30, {{BOARD, 0, 16}, {BOARD, 16, 30}}},
        {703, 35, {{BOARD, 0, 10}, {BOARD, 10, 20}, {BOARD, 20, 30}, {BOARD, 30, 35}}},
        {700, 8, {{BOARD, 0, 8}}},
        {700, 0, {{BOARD, 0, 0}}},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.length);
        ObjectRecord* f = Fence(c.style, {{0, 0, 0}, {c.length, 0, 0}});
        RebuildFence(f);
        EXPECT_EQ(Pieces(f), c.pieces);
        for (ObjectRecord* p : PartsOf(f)) {
            EXPECT_EQ(p->kind, OBJ_FENCE);
            EXPECT_EQ(p->rowCount, 1);
            EXPECT_EQ(p->layer, nullptr);
            EXPECT_EQ(p->owner, nullptr);
        }
        UnlinkObject(f);
        DisposeObject(f);
    }
}

TEST_F(FenceTest, BoardAndRailHeightsAreAbsolute) {
    // The vertices stand 50 above the ground; the tops are measured from 0.
    ObjectRecord* f = Fence(700, {{0, -50, 0}, {30, -50, 0}});
    RebuildFence(f);
    auto parts = PartsOf(f);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(Heights(parts[0]), (std::vector<float>{-50, -64, -72, -64, -50}));
    // Up is negative y: this rail runs from 14 to 22 above zero, whatever the height of the
    // vertices. The second rail lies 25.2 further up, from 39.2 to 47.2.
    EXPECT_EQ(Heights(parts[1]), (std::vector<float>{-14, -22, -22, -14}));
    const std::vector<float> low = Heights(parts[2]);
    EXPECT_NEAR(low[0], -39.2f, 1e-4);
    EXPECT_NEAR(low[1], -47.2f, 1e-4);
    // The board's point: half-way along its top.
    EXPECT_TRUE(Near(Points(parts[0])[2], {6, -72, 0}));
}

TEST_F(FenceTest, GateOfFiftyAndTooShortGate) {
    ObjectRecord* f = Fence(700, {{0, 0, 0}, {50, 0, 0}});
    VertexRecord* gate = f->firstVertex;
    // The gate takes the segment that starts at this vertex.
    gate->kind = VERTEX_GATE;
    RebuildFence(f);
    // From each end come a gap of 6 with its rails and a side board of 6; the leaf takes what is
    // left, 50 - 4 * 6 = 26. The rails of both ends are listed first, then the sides, then the
    // leaf.
    const std::vector<Piece> want = {{RAIL, 0, 6},  {RAIL, 0, 6},   {RAIL, 44, 50}, {RAIL, 44, 50},
                                     {SIDE, 6, 12}, {SIDE, 38, 44}, {LEAF, 12, 38}};
    EXPECT_EQ(Pieces(f), want);
    auto parts = PartsOf(f);
    ASSERT_EQ(parts.size(), 7u);
    EXPECT_EQ(Heights(parts[4]), (std::vector<float>{0, -64, -72, 0}));  // rises to the leaf
    EXPECT_EQ(Heights(parts[5]), (std::vector<float>{0, -72, -64, 0}));  // falls away
    EXPECT_EQ(Heights(parts[6]), (std::vector<float>{0, -72, -78, -78, -72, 0}));
    // The leaf's top begins a quarter of its width in: 26 / 4 = 6.5.
    EXPECT_NEAR(Points(parts[6])[2][0], 12 + 6.5f, 1e-4);

    // One point less than 50 is too short for a gate. The seven old pieces must go as well, unlike
    // after a failed test, which keeps them.
    gate->next->position[0] = 49.0f;
    RebuildFence(f);
    EXPECT_TRUE(PartsOf(f).empty());
}

TEST_F(FenceTest, GatePiecesTakeTheGateVertexDress) {
    ObjectRecord* f = Fence(703, {{0, 0, 0}, {20, 0, 0}, {80, 0, 0}});
    VertexRecord* gate = f->firstVertex->next;
    gate->kind = VERTEX_GATE;
    gate->frontColor = {7, 7, 7};
    RebuildFence(f);
    auto parts = PartsOf(f);
    // Two boards of the first segment, then the gate: 4 rail pieces of
    // length 0 (no gap in this style), two side boards and the leaf.
    ASSERT_EQ(parts.size(), 2u + 7u);
    EXPECT_EQ(parts[0]->color1, (RGB16{1, 1, 1}));
    EXPECT_EQ(parts[2]->color1, (RGB16{1, 1, 1}));  // rails: the first vertex
    // Indices 2 to 5 are the rails, so 6 to 8 are the two side boards and the leaf.
    for (size_t i = 6; i < 9; ++i) EXPECT_EQ(parts[i]->color1, (RGB16{7, 7, 7})) << i;
}

TEST_F(FenceTest, ClosedFenceAndTurnedSegments) {
    ObjectRecord* f = Fence(703, {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 1);
    // A curved span is built along its chord.
    f->firstVertex->outTangent[0] = 40.0f;
    RebuildFence(f);
    auto parts = PartsOf(f);
    // Three segments of 10, 10 and 14.14: one, one and two boards.
    ASSERT_EQ(parts.size(), 4u);
    // The first runs along +depth: its board spans depth 0 to 10 at x 0.
    std::vector<Pt> b = Points(parts[0]);
    // The first and last points of a board are its feet at the start and the end of its span.
    EXPECT_TRUE(Near(b[0], {0, 0, 0}));
    EXPECT_TRUE(Near(b[4], {0, 0, 10}));
    // The closing segment runs from (10, 10) back to the origin.
    std::vector<Pt> last = Points(parts[3]);
    EXPECT_TRUE(Near(last[4], {0, 0, 0}, 1e-3f)) << Describe(last);
}

TEST_F(FenceTest, PiecesStandUprightInTheFrontView) {
    Set(s, DS_VIEW_ORIENTATION, 1);
    ObjectRecord* f = Fence(703, {{0, 0, 0}, {0, 0, 10}});
    RebuildFence(f);
    // at() throws on an empty list, where an index would read past its end.
    std::vector<Pt> b = Points(PartsOf(f).at(0));
    // The peak is half-way along the span of 10. Its height stays in y although the view is set to
    // the front.
    EXPECT_TRUE(Near(b[2], {0, -144, 5})) << Describe(b);
}

TEST_F(FenceTest, OtherStylesAndFailedTests) {
    ObjectRecord* f = Fence(700, {{0, 0, 0}, {60, 0, 0}});
    RebuildFence(f);
    ObjectRecord* old = static_cast<ObjectRecord*>(f->kindData);
    ASSERT_NE(old, nullptr);
    f->rowCount = 2;
    RebuildFence(f);
    // A row count other than 1 is refused before the old pieces are touched. An unknown style,
    // below, does clear them.
    EXPECT_EQ(f->kindData, old);
    f->rowCount = 1;
    f->textureId = 704;
    RebuildFence(f);
    EXPECT_EQ(f->kindData, nullptr);

    // A single vertex has no segment, so no list is made.
    ObjectRecord* post = Fence(700, {{0, 0, 0}});
    RebuildFence(post);
    EXPECT_EQ(post->kindData, nullptr);
}

TEST_F(FenceTest, HostileLengthsFinish) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float far : {nan, std::numeric_limits<float>::infinity(), 1e30f, 3e5f}) {
        for (bool gate : {false, true}) {
            ObjectRecord* f = Fence(703, {{0, 0, 0}, {far, 0, 0}});
            if (gate) f->firstVertex->kind = VERTEX_GATE;
            RebuildFence(f);
            for (ObjectRecord* p : PartsOf(f)) {
                // Only the heights are checked: with a far end that is no finite number, x cannot
                // be expected to be finite, but no height may be spoiled by it.
                for (const Pt& q : Points(p)) EXPECT_TRUE(std::isfinite(q[1]));
            }
            UnlinkObject(f);
            DisposeObject(f);
        }
    }
}
