// Joining two walls end to end: the order of the joined points for each pair
// of ends, which wall remains, and the doors that move with the points.
#include <cmath>
#include <vector>

#include "plan_model_fixture.h"
#include "tools/tools.h"

namespace {

class WallJoins : public PlanModelTest {
protected:
    // Keeps list order, because the order of the joined points is what is compared. Elevation,
    // position[1], is left out.
    static std::vector<std::pair<float, float>> Points(const ObjectRecord* wall) {
        std::vector<std::pair<float, float>> out;
        for (const VertexRecord* v = wall->firstVertex; v; v = v->next) {
            out.push_back({v->position[0], v->position[2]});
        }
        return out;
    }

    // Needs a door with at least two vertices. The middle does not depend on which of them comes
    // first, so it can be compared even after the door's wall was reversed.
    static std::pair<float, float> Middle(const ObjectRecord* door) {
        const VertexRecord* a = door->firstVertex;
        const VertexRecord* b = a->next;
        return {(a->position[0] + b->position[0]) / 2, (a->position[2] + b->position[2]) / 2};
    }
};

using P = std::pair<float, float>;

// B's points keep their direction in every case. A's are reversed when both ends are of the same
// kind, and they come before B's if B joins by its first point, after them if by its last. Only
// last to first leaves A as the remaining wall. The shared origin is kept once: 3 + 3 - 1 = 5
// points.
TEST_F(WallJoins, TheEndsThatMeetDecideTheOrderAndTheWallThatRemains) {
    struct Case {
        const char* ends;
        bool aFirst, bFirst;
        bool aRemains;
        std::vector<P> joined;
    } cases[] = {
        {"first to first", true, true, false, {{0, 200}, {0, 100}, {0, 0}, {100, 0}, {200, 0}}},
        {"first to last", true, false, false, {{200, 0}, {100, 0}, {0, 0}, {0, 100}, {0, 200}}},
        {"last to first", false, true, true, {{0, 200}, {0, 100}, {0, 0}, {100, 0}, {200, 0}}},
        {"last to last", false, false, false, {{200, 0}, {100, 0}, {0, 0}, {0, 100}, {0, 200}}},
    };
    for (const Case& c : cases) {
        // A runs along depth, B along x; the joined ends meet at the origin.
        std::initializer_list<P> a = {{0, 0}, {0, 100}, {0, 200}};
        std::initializer_list<P> aReversed = {{0, 200}, {0, 100}, {0, 0}};
        std::initializer_list<P> b = {{0, 0}, {100, 0}, {200, 0}};
        std::initializer_list<P> bReversed = {{200, 0}, {100, 0}, {0, 0}};
        // The choice copies only a view of the points; the arrays behind it live as long as the
        // four named lists, to the end of this pass.
        ObjectRecord* wa = MakeWall(c.aFirst ? a : aReversed, first, 0);
        ObjectRecord* wb = MakeWall(c.bFirst ? b : bReversed, first, 0);
        ObjectRecord* door = MakeOpening(OBJ_DOOR, wa, 0);
        OpeningInfo* info = GetOpeningInfo(door);
        // The two distances must add up to the segment's length, here 100. They are set before the
        // openings are checked, and the middle is read after that: (0, 30) when A starts at the
        // origin, (0, 170) when it is reversed.
        info->centerFromA = 30.0f;
        info->centerToB = 70.0f;
        CheckWallOpenings(wa);
        const P before = Middle(door);

        VertexRecord* endA = c.aFirst ? wa->firstVertex : GetLastVertex(wa);
        VertexRecord* endB = c.bFirst ? wb->firstVertex : GetLastVertex(wb);
        ASSERT_TRUE(JoinWalls(wa, endA, wb, endB)) << c.ends;

        ASSERT_EQ(CountObjects(first), 1u) << c.ends;
        ObjectRecord* kept = first->firstObject;
        // One of the two walls has gone by now, so wa and wb are only compared as addresses here.
        EXPECT_EQ(kept, c.aRemains ? wa : wb) << c.ends;
        EXPECT_EQ(Points(kept), c.joined) << c.ends;
        EXPECT_EQ(kept->vertexCount, 5u) << c.ends;
        ASSERT_EQ(CountChildren(kept), 1u) << c.ends;
        EXPECT_EQ(door->parent, kept) << c.ends;
        // Where A's points were reversed the hosts must swap roles. In first to first the segment
        // now runs from (0, 100) to (0, 0), so a door at (0, 30) lies 70 from its new host A.
        EXPECT_EQ(info->hostA->next, info->hostB) << c.ends << ": A precedes B";
        const P after = Middle(door);
        EXPECT_NEAR(after.first, before.first, 1e-3) << c.ends;
        EXPECT_NEAR(after.second, before.second, 1e-3) << c.ends;
        DisposeObject(kept);
    }
}

TEST_F(WallJoins, AreRefusedForDifferentHeightsInnerPointsAndTheSameWall) {
    ObjectRecord* wa = MakeWall({{0, 0}, {0, 100}, {0, 200}}, first, 0);
    ObjectRecord* wb = MakeWall({{0, 0}, {100, 0}}, first, 0);
    wb->params[0] = 120.0f;
    EXPECT_FALSE(JoinWalls(wa, wa->firstVertex, wb, wb->firstVertex));
    // With the heights matching again, the next three refusals can come only from the vertices: an
    // inner one, two ends of one wall, and an end that does not belong to the wall it is passed
    // with.
    wb->params[0] = 96.4f;  // rounds to the same height
    EXPECT_FALSE(JoinWalls(wa, wa->firstVertex->next, wb, wb->firstVertex));
    EXPECT_FALSE(JoinWalls(wa, wa->firstVertex, wa, GetLastVertex(wa)));
    EXPECT_FALSE(JoinWalls(wa, wb->firstVertex, wb, wb->firstVertex));
    EXPECT_EQ(CountObjects(first), 2u);
    EXPECT_EQ(wa->vertexCount, 3u);
    // The same pair joins once both ends are valid, so the refusals above were not caused by the
    // walls themselves.
    EXPECT_TRUE(JoinWalls(wa, wa->firstVertex, wb, wb->firstVertex));
    EXPECT_EQ(CountObjects(first), 1u);
}

}  // namespace
