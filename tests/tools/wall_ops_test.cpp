// The wall operations: joining two walls at their ends, collinear points,
// corner joins and the copy of one segment.
#include "tests/tools/tool_ops_fixture.h"

namespace {

using P2 = std::array<float, 2>;
using Points = std::vector<P2>;

// Tests here note the openings' centres before an operation and hand them to the helper below
// afterwards, so an opening may change its host points and distances but not its place on the
// plan.
class WallOps : public ToolOpsTest {
protected:
    // Every opening of the wall sits on a segment of it (B follows A), its
    // two distances add up to that segment, and its centre is where it was.
    void ExpectOpeningsAt(ObjectRecord* wall, const std::vector<P2>& centres) {
        // The centres must be given in the order of the wall's child list, since they are matched
        // by index. A failed ASSERT leaves only this helper; the calling test goes on.
        std::vector<ObjectRecord*> openings = Children(wall);
        ASSERT_EQ(openings.size(), centres.size());
        for (size_t i = 0; i < openings.size(); ++i) {
            OpeningInfo* info = Info(openings[i]);
            EXPECT_EQ(openings[i]->parent, wall);
            // A host vertex that is not in this wall's chain gives a negative index, which catches
            // an opening still tied to the wall it came from.
            const int32_t ia = GetVertexIndex(wall, info->hostA);
            ASSERT_GE(ia, 0);
            // The last vertex has no next, so a segment that starts there is the closing side and
            // ends at the first vertex.
            VertexRecord* b = info->hostA->next ? info->hostA->next : wall->firstVertex;
            EXPECT_EQ(info->hostB, b) << "opening " << i;
            const float length = GetLineLength(info->hostA->position[0], info->hostA->position[2],
                                               b->position[0], b->position[2]);
            EXPECT_NEAR(info->centerFromA + info->centerToB, length, 1e-3f);
            EXPECT_TRUE(NearPlan(Centre(openings[i]), centres[i]))
                << "opening " << i << " at " << Describe({Centre(openings[i])});
        }
    }
};

struct JoinCase {
    const char* name;
    Points a, b;
    bool aFirst, bFirst;
    bool keepsA;  // the wall that remains
    Points joined;
};

// The door lies 30 along A's first segment and the window 40 along B's second, so each wall brings
// one opening and, whichever wall goes, one of them has to change parent. In first-first they are
// at (30, 0) and (0, 140) before and after the join, though A's points are reversed.
TEST_F(WallOps, JoinWallsMergesAtEachPairOfEndsAndOpeningsKeepTheirPlaces) {
    const std::vector<JoinCase> cases = {
        {"first-first",
         {{0, 0}, {100, 0}, {200, 0}},
         {{0, 0}, {0, 100}, {0, 200}},
         true,
         true,
         false,
         {{200, 0}, {100, 0}, {0, 0}, {0, 100}, {0, 200}}},
        {"first-last",
         {{0, 0}, {100, 0}, {200, 0}},
         {{0, 200}, {0, 100}, {0, 0}},
         true,
         false,
         false,
         {{0, 200}, {0, 100}, {0, 0}, {100, 0}, {200, 0}}},
        {"last-first",
         {{200, 0}, {100, 0}, {0, 0}},
         {{0, 0}, {0, 100}, {0, 200}},
         false,
         true,
         true,
         {{200, 0}, {100, 0}, {0, 0}, {0, 100}, {0, 200}}},
        {"last-last",
         {{200, 0}, {100, 0}, {0, 0}},
         {{0, 200}, {0, 100}, {0, 0}},
         false,
         false,
         false,
         {{0, 200}, {0, 100}, {0, 0}, {100, 0}, {200, 0}}},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRecord* a = Wall(c.a);
        ObjectRecord* b = Wall(c.b);
        ObjectRecord* door = Opening(a, 0, 30, 20);
        ObjectRecord* window = Opening(b, 1, 40, 24, OBJ_WINDOW);
        // Read before the join, because afterwards one of the two walls no longer exists.
        const std::vector<P2> centres = {Centre(door), Centre(window)};
        VertexRecord* endA = c.aFirst ? a->firstVertex : GetLastVertex(a);
        VertexRecord* endB = c.bFirst ? b->firstVertex : GetLastVertex(b);
        JoinWalls(a, endA, b, endB);
        ObjectRecord* kept = c.keepsA ? a : b;
        ASSERT_EQ(Objects(first).size(), 1u);
        EXPECT_EQ(first->firstObject, kept);
        ExpectPlan(Plan(kept), c.joined);
        EXPECT_EQ(kept->vertexCount, 5u);
        // Vertices taken over from the other wall must name the remaining wall as their owner.
        for (VertexRecord* v = kept->firstVertex; v; v = v->next) EXPECT_EQ(v->owner, kept);
        // The openings of the wall that went are appended after those of the one that stays.
        std::vector<P2> want = c.keepsA ? centres : std::vector<P2>{centres[1], centres[0]};
        ExpectOpeningsAt(kept, want);
        EXPECT_NE(GetFirstPart(kept), nullptr);  // rebuilt
        DeleteLayerObjects(first);
    }
}

TEST_F(WallOps, JoinWallsRefusesOtherHeightsInnerVerticesAndAWallWithItself) {
    struct Case {
        const char* name;
        float heightB;
        bool joins;
    };
    // The heights are compared as whole numbers: against the other wall's 96, 96.4 rounds to 96
    // and joins, while 96.6 rounds to 97 and does not.
    for (const Case& c :
         {Case{"same when rounded", 96.4f, true}, Case{"other when rounded", 96.6f, false}}) {
        SCOPED_TRACE(c.name);
        ObjectRecord* a = Wall({{0, 0}, {100, 0}});
        ObjectRecord* b = Wall({{100, 0}, {100, 100}}, nullptr, 0, c.heightB);
        JoinWalls(a, GetLastVertex(a), b, b->firstVertex);
        EXPECT_EQ(Objects(first).size(), c.joins ? 1u : 2u);
        DeleteLayerObjects(first);
    }
    ObjectRecord* a = Wall({{0, 0}, {100, 0}, {200, 0}});
    ObjectRecord* b = Wall({{100, 0}, {100, 100}});
    // The inner vertex lies exactly on b's first point at (100, 0), so the refusal comes from its
    // place in the chain, not from a gap.
    JoinWalls(a, a->firstVertex->next, b, b->firstVertex);  // an inner vertex
    JoinWalls(a, a->firstVertex, a, GetLastVertex(a));      // the same wall
    EXPECT_EQ(Objects(first).size(), 2u);
    ExpectPlan(Plan(a), {{0, 0}, {100, 0}, {200, 0}});
}

TEST_F(WallOps, CollinearPointsGoAndOpeningsOnBothMergedSegmentsKeepTheirPlaces) {
    ObjectRecord* w = Wall({{0, 0}, {100, 0}, {200, 0}, {200, 100}});
    ObjectRecord* onFirst = Opening(w, 0, 30, 20);
    ObjectRecord* onSecond = Opening(w, 1, 50, 20, OBJ_WINDOW);
    ObjectRecord* onThird = Opening(w, 2, 50, 20);
    const std::vector<P2> centres = {Centre(onFirst), Centre(onSecond), Centre(onThird)};
    // Dropping (100, 0) makes one segment of length 200 from the first two. The second opening, 50
    // past the dropped point, becomes 100 + 50 = 150 from the new start; the third keeps its
    // distance, but its segment moves up from index 2 to 1.
    MergeCollinearWallPoints(w);
    ExpectPlan(Plan(w), {{0, 0}, {200, 0}, {200, 100}});
    EXPECT_EQ(w->vertexCount, 3u);
    ExpectOpeningsAt(w, centres);
    EXPECT_FLOAT_EQ(Info(onSecond)->centerFromA, 150.0f);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(WallOps, CollinearMeansTheSameWholeDegree) {
    // The direction is measured from +x toward -depth: a small step to -depth
    // is a fraction of a degree, one to +depth is just under 360 degrees.
    struct Case {
        float depth;
        bool merges;
    };
    // The first segment points at 0 degrees. Over a run of 100, -0.8 gives about 0.46 degrees,
    // which rounds to 0 and merges; -1.0 gives about 0.57, which rounds to 1. A depth of +0.8
    // gives about 359.54, which rounds to 360 and is not taken as equal to 0.
    for (Case c : {Case{-0.8f, true}, Case{-1.0f, false}, Case{0.8f, false}}) {
        SCOPED_TRACE(c.depth);
        ObjectRecord* w = Wall({{0, 0}, {100, 0}, {200, c.depth}});
        MergeCollinearWallPoints(w);
        EXPECT_EQ(CountVertexChain(w), c.merges ? 2u : 3u);
        DeleteLayerObjects(first);
    }
}

TEST_F(WallOps, AClosedWallMergesAcrossItsSeam) {
    // The last point lies on the closing side.
    ObjectRecord* w = Wall({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 50}}, nullptr, 1);
    MergeCollinearWallPoints(w);
    ExpectPlan(Plan(w), {{0, 0}, {100, 0}, {100, 100}, {0, 100}});

    // The first point lies on the closing side: the second becomes the head,
    // and an opening that started there is measured from the last point.
    ObjectRecord* v = Wall({{50, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, nullptr, 1);
    // Its centre is at (75, 0), 25 past the point that will go. Afterwards its segment is the
    // closing side from (0, 0) to (100, 0), so it has the last vertex as host A and the head as
    // host B.
    ObjectRecord* door = Opening(v, 0, 25, 10);
    const P2 centre = Centre(door);
    MergeCollinearWallPoints(v);
    ExpectPlan(Plan(v), {{100, 0}, {100, 100}, {0, 100}, {0, 0}});
    EXPECT_EQ(Info(door)->hostA, GetLastVertex(v));
    EXPECT_EQ(Info(door)->hostB, v->firstVertex);
    EXPECT_TRUE(NearPlan(Centre(door), centre));
}

TEST_F(WallOps, CornerJoinMeetsTheNearFaceOfTheCrossedWall) {
    // A wall along depth at x = 0, 4 inches (8 points) thick: its faces lie 4
    // from its centre line.
    struct Case {
        const char* name;
        P2 inner, end, want;
    };
    // The near face is the one on the inner point's side, x = 4 here. In the third case that face
    // is only 4 from the inner point at x = 8, so the end stops 10 away from it, at 8 - 10 = -2.
    // The fifth end lies 0.6 off the inner depth and is straightened to 100. The last wall runs at
    // depth 250, past the crossed wall's end at 200.
    const std::vector<Case> cases = {
        {"15 short: extended", {100, 100}, {15, 100}, {4, 100}},
        {"crossing: trimmed", {100, 100}, {-30, 100}, {4, 100}},
        {"never nearer than 10", {8, 100}, {-20, 100}, {-2, 100}},
        {"beyond reach: unchanged", {100, 100}, {25, 100}, {25, 100}},
        {"a coordinate within 1 of the inner one takes it", {100, 100}, {15, 100.6f}, {4, 100}},
        {"past the crossed wall's end: unchanged", {100, 250}, {10, 250}, {10, 250}},
    };
    Wall({{0, 0}, {0, 200}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRecord* m = Wall({c.inner, c.end});
        // The inner point is passed first and the end to be moved second; only the second is
        // checked below.
        JoinWallCorner(m, m->firstVertex, m->firstVertex->next, first);
        EXPECT_TRUE(NearPlan(Plan(m)[1], c.want, 0.01f)) << Describe(Plan(m));
        // Only the tested wall is removed: the crossed wall serves every case, and a leftover
        // would be one more wall for the next case to meet.
        DisposeObject(m);
    }
}

TEST_F(WallOps, RejoinFloorWallsJoinsBothEndsOfEveryWall) {
    Wall({{0, 0}, {0, 200}});
    Wall({{300, 0}, {300, 200}});
    // Each end stops 15 short of a different wall. The first moves back to the face at 0 + 4, the
    // last moves on to the one at 300 - 4 = 296, and the two inner points stay.
    ObjectRecord* m = Wall({{15, 100}, {150, 100}, {150, 50}, {285, 50}});
    RejoinFloorWalls(first, first);
    ExpectPlan(Plan(m), {{4, 100}, {150, 100}, {150, 50}, {296, 50}}, 0.01f);
    EXPECT_NE(GetFirstPart(m), nullptr);
}

TEST_F(WallOps, SplitWallSegmentCopiesTheSegmentOntoTheWorkingFloor) {
    ObjectRecord* w = Wall({{0, 0}, {100, 0}, {100, 80}});
    w->texture2Id = 7;
    // The segment's colours and textures are held by its starting vertex, so they are set on the
    // second point and looked for on the copy's first. The selection is set as well, to show that
    // it is not copied.
    VertexRecord* a = w->firstVertex->next;
    a->frontColor = {1, 2, 3};
    a->backTextureId = 44;
    a->selected = 1;
    // The working floor is made different from the wall's own, so the copy's layer shows which of
    // the two was used.
    doc->workingLayer = second;
    ObjectRecord* n = SplitWallSegment(w, a, a->next);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->layer, second);
    EXPECT_EQ(n->kind, OBJ_WALL);
    EXPECT_EQ(n->size, w->size);
    EXPECT_EQ(n->texture2Id, 7u);
    ExpectPlan(Plan(n), {{100, 0}, {100, 80}});
    EXPECT_EQ(n->firstVertex->frontColor, (RGB16{1, 2, 3}));
    EXPECT_EQ(n->firstVertex->backTextureId, 44u);
    EXPECT_EQ(n->firstVertex->selected, 0);
    EXPECT_EQ(n->rowCount, 1);
    EXPECT_EQ(CountVertexChain(w), 3u);  // the old wall is the caller's to change
}

}  // namespace
