// Straight flights, the balusters of a landing side and posts, built directly.
#include "stairs_fixture.h"

namespace {

class FlightTest : public StairsTest {
protected:
    void SetUp() override {
        StairsTest::SetUp();
        owner = Stair({{0, 0, 0}, {10, 0, 0}}, 800, first);
        gRunElevation = 0.0f;
        gFirstStepPending = 1;
        gLastSegment = 0;
        gLastStep = 0;
    }
    // A flight along +x from x = 0 with the left edge at z = -10 and the right
    // edge at z = +10 (left is at a + 90 degrees, toward -z).
    void Flight(float leftLength, float rightLength, float tread, uint32_t left = 0,
                uint32_t right = 0) {
        l0 = {0, 0, -10};
        r0 = {0, 0, 10};
        BuildStepFlight(owner, &l0, {leftLength, 0, -10}, &r0, {rightLength, 0, 10}, 1000.0f, 0.0f,
                        7.0f, tread, left, right, 36.0f, look, 1);
    }

    ObjectRecord* owner = nullptr;
    PlanPoint l0{}, r0{};
    const FlightLook look{31, {3, 3, 3}, 41, {4, 4, 4}, 21, {2, 2, 2}};
};

}  // namespace

TEST_F(FlightTest, StepsAreRoundedToTheShorterEdge) {
    // Treads of 5 inches are 10 plan points.
    struct Case {
        float length;
        int steps;
        float depth;
    } cases[] = {{30, 3, 10.0f}, {34, 3, 34.0f / 3}, {36, 4, 9.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        FreePartsList(GetPartsHead(owner));
        gRunElevation = 0.0f;
        Flight(c.length, c.length, 5.0f);
        std::vector<ObjectRecord*> treads = OfKind(owner, OBJ_STEP_TREAD);
        ASSERT_EQ(int(treads.size()), c.steps);
        for (int i = 0; i < c.steps; ++i) {
            Extent e = ExtentOf(treads[i]);
            EXPECT_NEAR(e.minX, i * c.depth, 1e-3);
            EXPECT_NEAR(e.maxX, (i + 1) * c.depth, 1e-3);
            // One riser of 7 inches (14 points) per step, from the base.
            EXPECT_NEAR(e.maxY, -14.0f * i, 1e-3);
            EXPECT_NEAR(e.minY, -14.0f * (i + 1), 1e-3);
        }
        EXPECT_EQ(OfKind(owner, OBJ_STEP_SIDE_PANEL).size(), size_t(2 * c.steps));
        EXPECT_NEAR(gRunElevation, 14.0f * c.steps, 1e-3);
        EXPECT_NEAR(l0.x, c.length, 1e-3);
        EXPECT_NEAR(r0.x, c.length, 1e-3);
    }
}

TEST_F(FlightTest, LongerEdgeGoesOnWhereTheFlightEnds) {
    Flight(30, 40, 5.0f);
    EXPECT_EQ(OfKind(owner, OBJ_STEP_TREAD).size(), 3u);
    EXPECT_NEAR(l0.x, 30.0f, 1e-3);
    EXPECT_NEAR(l0.z, -10.0f, 1e-3);
    EXPECT_NEAR(r0.x, 30.0f, 1e-3);  // 30 along the longer right edge
    EXPECT_NEAR(r0.z, 10.0f, 1e-3);
}

TEST_F(FlightTest, NoWholeStepDropsOneRiserAndBuildsNothing) {
    gRunElevation = 50.0f;
    Flight(4, 4, 5.0f);
    EXPECT_EQ(CountParts(owner), 0u);
    EXPECT_NEAR(gRunElevation, 36.0f, 1e-4);
    EXPECT_NEAR(l0.x, 0.0f, 1e-6);
    EXPECT_NEAR(r0.x, 0.0f, 1e-6);
}

TEST_F(FlightTest, BalustersRiseWithTheStepsAndPostsStandAtTheEnds) {
    gLastSegment = 1;
    Flight(30, 30, 5.0f, 1, 1);
    // Two balusters per side per step, a post per side at the first and at
    // the last step, one handrail bar per side.
    std::vector<Extent> balusters = Balusters(owner);
    ASSERT_EQ(balusters.size(), 12u);
    EXPECT_EQ(gBalusterCount, 12);
    EXPECT_EQ(gPostCount, 4);
    ASSERT_EQ(Posts(owner).size(), 4u);
    // hb = 36 - 7.5 inches = 57 points; the first step's top is 14 up.
    const Extent& b1 = balusters[0];
    EXPECT_NEAR(b1.MidX(), 2.5f, 1e-3);   // a quarter into the tread
    EXPECT_NEAR(b1.MidZ(), -5.0f, 1e-3);  // 5 inside the left edge
    EXPECT_NEAR(b1.maxY, -14.0f, 1e-3);
    EXPECT_NEAR(b1.minY, -14.0f - (57.0f + 14.0f / 4), 1e-3);
    const Extent& b2 = balusters[1];
    EXPECT_NEAR(b2.MidX(), 7.5f, 1e-3);
    EXPECT_NEAR(b2.minY, -14.0f - (57.0f + 14.0f * 3 / 4), 1e-3);
    // Posts are 40 inches (80 points) high: on the base at the start and on
    // the last step's top at the end.
    std::vector<Extent> posts = Posts(owner);
    EXPECT_NEAR(posts[0].MidX(), 0.0f, 1e-3);
    EXPECT_NEAR(posts[0].maxY, 0.0f, 1e-3);
    EXPECT_NEAR(posts[0].minY, -80.0f, 1e-3);
    const Extent& top = posts.back();
    EXPECT_NEAR(top.MidX(), 30.0f, 1e-3);
    EXPECT_NEAR(top.maxY, -42.0f, 1e-3);
    EXPECT_NEAR(top.minY, -122.0f, 1e-3);
    // The handrail bars add the flight's plan length on each side.
    EXPECT_NEAR(gHandrailLength, 60.0f, 1e-3);
}

TEST_F(FlightTest, HandrailRunsFromTheFirstStepTopToAboveTheLast) {
    Flight(30, 30, 5.0f, 1, 0);
    // The bar is the rail-post part that spans the flight.
    ObjectRecord* bar = nullptr;
    for (ObjectRecord* p : OfKind(owner, OBJ_RAIL_POST)) {
        if (ExtentOf(p).SizeX() > 20.0f) bar = p;
    }
    ASSERT_NE(bar, nullptr);
    // hr = 36 - 8 inches = 56; at x = 0 it lies hr above the first step's top
    // (14), at x = 30 hr + r above the last step's top (42); 5 inside the edge.
    for (const VertexRecord* v = bar->firstVertex; v; v = v->next) {
        const bool start = v->position[0] < 15.0f;
        const float low = start ? -14.0f - 56.0f : -42.0f - 70.0f;
        EXPECT_TRUE(std::fabs(v->position[1] - low) < 1e-3 ||
                    std::fabs(v->position[1] - (low - 2.0f)) < 1e-3)
            << v->position[1];
        EXPECT_TRUE(std::fabs(v->position[2] + 3.0f) < 1e-3 ||
                    std::fabs(v->position[2] + 7.0f) < 1e-3);
    }
}

TEST_F(FlightTest, LandingSideBalustersBetweenPosts) {
    // Six inches are 12 points. Posts at both ends: the moved ends are 36
    // apart and one baluster stands midway; a post at the start only: three
    // balusters, the last on the end point.
    struct Case {
        bool startPost, endPost;
        std::vector<float> at;  // baluster centres along x
        int posts;
    } cases[] = {{true, true, {20.0f}, 2}, {true, false, {17.333f, 28.667f, 40.0f}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endPost);
        FreePartsList(GetPartsHead(owner));
        gBalusterCount = 0;
        gPostCount = 0;
        gHandrailLength = 0.0f;
        PlanPoint sp{0, -30, 0}, tp{40, -30, 0};
        BuildStairSideBalusters(&sp, &tp, 0.0f, owner, c.startPost, c.endPost);
        std::vector<Extent> b = Balusters(owner);
        ASSERT_EQ(b.size(), c.at.size());
        for (size_t i = 0; i < b.size(); ++i) {
            EXPECT_NEAR(b[i].MidX(), c.at[i], 2e-3);
            EXPECT_NEAR(b[i].maxY, -30.0f, 1e-4);
            EXPECT_NEAR(b[i].minY, -30.0f - 72.0f, 1e-3);
        }
        EXPECT_EQ(gBalusterCount, int(c.at.size()));
        EXPECT_EQ(gPostCount, c.posts);
        EXPECT_NEAR(sp.x, 2.0f, 1e-4);
        EXPECT_NEAR(tp.x, c.endPost ? 38.0f : 40.0f, 1e-4);
        EXPECT_NEAR(gHandrailLength, tp.x - sp.x, 1e-3);
    }
}

TEST_F(FlightTest, PostFromTheGroundReachesElevationZero) {
    BuildRailPost({10, -100, 10}, 0.3f, owner, 10.0f, true, 5, {7, 7, 7});
    BuildRailPost({10, -100, 10}, 0.3f, owner, 10.0f, false, 5, {7, 7, 7});
    std::vector<ObjectRecord*> posts = OfKind(owner, OBJ_RAIL_POST);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_NEAR(ExtentOf(posts[0]).maxY, 0.0f, 1e-4);
    EXPECT_NEAR(ExtentOf(posts[0]).minY, -120.0f, 1e-4);
    EXPECT_NEAR(ExtentOf(posts[1]).maxY, -100.0f, 1e-4);
    EXPECT_EQ(gPostCount, 2);
    for (const VertexRecord* v = posts[0]->firstVertex; v; v = v->next) {
        EXPECT_EQ(v->frontTextureId, 5u);
        EXPECT_EQ(v->backColor, (RGB16{7, 7, 7}));
    }
    EXPECT_EQ(posts[0]->color1, (RGB16{7, 7, 7}));
}
