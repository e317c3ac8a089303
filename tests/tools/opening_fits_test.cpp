// The usable span of a segment, the clamping of an opening on it and the fit
// test that removes the doors and windows a wall no longer holds.
#include "tests/tools/tool_ops_fixture.h"

#include "model/units.h"

namespace {

using P2 = std::array<float, 2>;

class OpeningFits : public ToolOpsTest {};

TEST_F(OpeningFits, AnOpeningStaysOnlyWithBothEndsEightFromItsVertices) {
    // A segment of 100: the usable span is 94.
    struct Case {
        float width, centre;
        bool kept;
    };
    const std::vector<Case> cases = {
        {30, 23.0f, true},    // 8 from A
        {30, 22.9f, false},   // nearer
        {30, 77.0f, true},    // 8 from B
        {30, 77.1f, false},   // nearer
        {83, 50.0f, true},    // the widest a new door may be
        {86, 50.0f, false},   // no place leaves 8 at both ends
        {102, 50.0f, false},  // wider than span + 8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " at " << c.centre);
        ObjectRecord* w = Wall({{0, 0}, {100, 0}});
        Opening(w, 0, c.centre, c.width);
        EXPECT_EQ(CheckWallOpenings(w), c.kept ? 0 : 1);
        EXPECT_EQ(Children(w).size(), c.kept ? 1u : 0u);
        DeleteLayerObjects(first);
    }
}

TEST_F(OpeningFits, AKeptOpeningIsPutBackOnItsPlaceAndRebuilt) {
    ObjectRecord* w = Wall({{0, 0}, {0, 100}}, second);
    ObjectRecord* door = Opening(w, 0, 40, 30);
    // Its points have wandered and it has gained one.
    door->firstVertex->position[0] = 7;
    AppendVertex(NewVertex(1, 0, 0, 0, 0, 0, 5, 5, 5, 0, 0, 0, 0, 0, 0, door), door);
    Info(door)->centerToB = 0;
    EXPECT_EQ(CheckWallOpenings(w), 0);
    // On the second floor the points lie at its base, 96 inches up.
    const float base = -InchesToPoints(96.0f, s);
    ASSERT_EQ(CountVertexChain(door), 2u);
    EXPECT_EQ(door->vertexCount, 2u);
    const VertexRecord* v = door->firstVertex;
    EXPECT_NEAR(v->position[0], 0, 1e-4f);
    EXPECT_NEAR(v->position[2], 25, 1e-4f);
    EXPECT_FLOAT_EQ(v->position[1], base);
    EXPECT_NEAR(v->next->position[2], 55, 1e-4f);
    EXPECT_FLOAT_EQ(v->next->position[1], base);
    EXPECT_FLOAT_EQ(Info(door)->centerToB, 60);
    EXPECT_NE(Info(door)->firstPart, nullptr);
    EXPECT_FLOAT_EQ(door->box3D[2], 25);  // bounds recomputed
}

TEST_F(OpeningFits, AnOpeningThatLostItsSegmentIsRemoved) {
    ObjectRecord* w = Wall({{0, 0}, {100, 0}, {100, 100}});
    Info(Opening(w, 0, 50, 20))->hostB = nullptr;
    Info(Opening(w, 0, 50, 20))->hostB = GetLastVertex(w);  // not the next vertex
    Opening(w, 2, 50, 20);  // the closing segment of a wall that is not closed
    ObjectRecord* stranger = Wall({{0, 50}, {100, 50}});
    Info(Opening(w, 0, 50, 20))->hostA = stranger->firstVertex;
    ObjectRecord* bare = Opening(w, 0, 50, 20);
    std::free(bare->kindData);
    bare->kindData = nullptr;
    EXPECT_EQ(CheckWallOpenings(w), 5);
    EXPECT_TRUE(Children(w).empty());
}

TEST_F(OpeningFits, RemovalsAreAnnouncedOncePerWall) {
    ObjectRecord* a = Wall({{0, 0}, {100, 0}});
    Opening(a, 0, 10, 30);
    Opening(a, 0, 90, 30);
    ObjectRecord* b = Wall({{0, 50}, {100, 50}});
    Opening(b, 0, 10, 30);
    ObjectRecord* c = Wall({{0, 90}, {100, 90}});
    Opening(c, 0, 50, 30);
    CheckFloorWallOpenings(first);
    EXPECT_EQ(Messages(), (std::vector<std::string>{MSG_OPENINGS_REMOVED, MSG_OPENINGS_REMOVED}));
    EXPECT_EQ(Children(c).size(), 1u);
    // A hidden floor is not checked; a wall on no floor keeps its openings.
    first->visible = 0;
    Opening(c, 0, 5, 30);
    CheckAllWallOpenings(doc->firstLayer);
    EXPECT_EQ(Children(c).size(), 2u);
    ObjectRecord* loose = Make(OBJ_WALL, {{0, 0, 0}, {100, 0, 0}}, nullptr);
    Opening(loose, 0, 5, 30);
    EXPECT_EQ(CheckWallOpenings(loose), 0);
    DisposeObject(loose);
}

TEST_F(OpeningFits, TheSpanRunsFromThreeToThreeBeforeTheEnd) {
    ObjectRecord* w = Wall({{0, 0}, {60, 80}});
    float start = -1, end = -1;
    EXPECT_FLOAT_EQ(GetOpeningSpan(w->firstVertex, w->firstVertex->next, &start, &end), 94);
    EXPECT_FLOAT_EQ(start, 3);
    EXPECT_FLOAT_EQ(end, 97);
    start = end = -1;
    EXPECT_EQ(GetOpeningSpan(w->firstVertex, nullptr, &start, &end), 0);
    EXPECT_EQ(start, -1);
}

TEST_F(OpeningFits, ClampKeepsTheOpeningFiveInsideTheSpan) {
    ObjectRecord* w = Wall({{0, 0}, {100, 0}});
    VertexRecord *a = w->firstVertex, *b = a->next;
    const OpeningSize size{30, 80, 0};
    struct Case {
        int32_t pointer;
        float p1, p2;
    };
    // Near either end the near end comes to 8 from the vertex.
    for (Case c : {Case{50, 35, 65}, Case{10, 8, 38}, Case{95, 62, 92}}) {
        SCOPED_TRACE(c.pointer);
        float p1[3] = {}, p2[3] = {};
        ClampOpeningOnSegment(a, b, &size, 94, 3, 97, c.pointer, 0, p1, p2, 0, 0);
        EXPECT_NEAR(p1[0], c.p1, 1e-4f);
        EXPECT_NEAR(p2[0], c.p2, 1e-4f);
        EXPECT_NEAR(p1[2], 0, 1e-3f);
    }
}

TEST_F(OpeningFits, ResizingByOneEndNeverMakesItNarrowerThanEighteen) {
    ObjectRecord* w = Wall({{0, 0}, {100, 0}});
    VertexRecord *a = w->firstVertex, *b = a->next;
    const OpeningSize size{30, 80, 0};
    // The first end moves towards the kept second end at 60.
    float p1[3] = {20, 0, 0}, p2[3] = {60, 0, 0};
    ClampOpeningOnSegment(a, b, &size, 94, 3, 97, 55, 0, p1, p2, 0, 1);
    EXPECT_NEAR(p1[0], 42, 1e-4f);
    EXPECT_EQ(p2[0], 60);
    ClampOpeningOnSegment(a, b, &size, 94, 3, 97, 30, 0, p1, p2, 0, 1);
    EXPECT_NEAR(p1[0], 30, 1e-4f);
    // The second end moves towards the kept first end at 40.
    p1[0] = 40;
    ClampOpeningOnSegment(a, b, &size, 94, 3, 97, 45, 0, p1, p2, 1, 0);
    EXPECT_NEAR(p2[0], 58, 1e-4f);
    EXPECT_EQ(p1[0], 40);
}

TEST_F(OpeningFits, ShiftMovesTheOpeningsStartingAtTheVertex) {
    ObjectRecord* w = Wall({{0, 0}, {100, 0}, {100, 100}});
    ObjectRecord* d1 = Opening(w, 0, 30, 20);
    ObjectRecord* d2 = Opening(w, 1, 30, 20);
    ShiftSegmentOpenings(w, w->firstVertex, 12.5f);
    EXPECT_FLOAT_EQ(Info(d1)->centerFromA, 42.5f);
    EXPECT_FLOAT_EQ(Info(d2)->centerFromA, 30.0f);
}

}  // namespace
