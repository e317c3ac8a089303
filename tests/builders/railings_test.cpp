// Railings: straight spans with balusters from end to end and posts at the
// vertices; curved railings with a baluster every spacing along the curve.
// Balusters every 6 inches are 12 plan points apart; the handrail is 36
// inches (72 points) high.
#include "stairs_fixture.h"

namespace {

class RailingTest : public StairsTest {};

std::vector<float> MidXs(const std::vector<Extent>& boxes) {
    std::vector<float> out;
    for (const Extent& e : boxes) out.push_back(e.MidX());
    return out;
}

}  // namespace

TEST_F(RailingTest, StraightSpanSpreadsBalustersFromEndToEnd) {
    struct Case {
        float length;
        std::vector<float> balusters;
    } cases[] = {{48, {0, 12, 24, 36, 48}},
                 {50, {0, 12.5f, 25, 37.5f, 50}},
                 {5, {0, 5}}};  // shorter than half the spacing: one at each end
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        gBalusterCount = gPostCount = 0;
        gHandrailLength = 0.0f;
        ObjectRecord* r = Railing({{0, 0, 0}, {c.length, 0, 0}}, 802);
        RebuildRailing(r);
        std::vector<float> at = MidXs(Balusters(r));
        ASSERT_EQ(at.size(), c.balusters.size());
        for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], c.balusters[i], 1e-3);
        for (const Extent& b : Balusters(r)) {
            EXPECT_NEAR(b.maxY, 0.0f, 1e-4);
            EXPECT_NEAR(b.minY, -72.0f, 1e-4);
        }
        // Posts 40 inches high over the end balusters.
        std::vector<Extent> posts = Posts(r);
        ASSERT_EQ(posts.size(), 2u);
        EXPECT_NEAR(posts[0].MidX(), 0.0f, 1e-4);
        EXPECT_NEAR(posts[1].MidX(), c.length, 1e-4);
        EXPECT_NEAR(posts[0].minY, -80.0f, 1e-4);
        // Counters: the balusters, the posts and the top rail's length.
        EXPECT_EQ(gBalusterCount, int(c.balusters.size()));
        EXPECT_EQ(gPostCount, 2);
        EXPECT_NEAR(gHandrailLength, c.length, 1e-3);
        // Order: first post, balusters, top rail, bottom rail, end post.
        std::vector<ObjectRecord*> parts = PartsOf(r);
        ASSERT_EQ(parts.size(), c.balusters.size() + 4);
        EXPECT_NEAR(ExtentOf(parts[parts.size() - 3]).minY, -74.0f, 1e-4);
        EXPECT_NEAR(ExtentOf(parts[parts.size() - 2]).maxY, 0.0f, 1e-4);
        ExpectWellLinked(parts[0]);
        UnlinkObject(r);
        DisposeObject(r);
    }
}

TEST_F(RailingTest, MiddleVertexGetsABalusterFromEachSpanAndOnePost) {
    ObjectRecord* r = Railing({{0, 0, 0}, {48, 0, 0}, {48, 0, 48}}, 802);
    r->firstVertex->inTangent[0] = 5.0f;  // straight spans: the handles are cleared
    RebuildRailing(r);
    EXPECT_EQ(r->firstVertex->inTangent[0], 0.0f);
    EXPECT_EQ(gBalusterCount, 10);
    EXPECT_EQ(gPostCount, 3);
    int atMiddle = 0;
    for (const Extent& b : Balusters(r)) {
        if (std::fabs(b.MidX() - 48) < 1e-3 && std::fabs(b.MidZ()) < 1e-3) ++atMiddle;
    }
    EXPECT_EQ(atMiddle, 2);
}

TEST_F(RailingTest, SlopedSpanStandsBalustersAtTheStartsHeight) {
    ObjectRecord* r = Railing({{0, 0, 0}, {48, -20, 0}}, 802);
    RebuildRailing(r);
    for (const Extent& b : Balusters(r)) EXPECT_NEAR(b.maxY, 0.0f, 1e-4);
    // The top rail runs from the start's height to the end's.
    std::vector<ObjectRecord*> parts = PartsOf(r);
    ObjectRecord* topRail = parts[parts.size() - 3];
    for (const VertexRecord* v = topRail->firstVertex; v; v = v->next) {
        const float base = v->position[0] < 24 ? 0.0f : -20.0f;
        EXPECT_TRUE(std::fabs(v->position[1] - (base - 72)) < 1e-3 ||
                    std::fabs(v->position[1] - (base - 74)) < 1e-3);
    }
}

TEST_F(RailingTest, CurvedRailingWalksTheSpacingFromTheFirstVertex) {
    // A straight two-vertex curve keeps zero end handles; 50 long with a
    // spacing of 12: balusters at 0, 12, 24, 36 and 48.
    for (uint32_t posts : {0u, 1u}) {
        SCOPED_TRACE(posts);
        gBalusterCount = gPostCount = 0;
        gHandrailLength = 0.0f;
        ObjectRecord* r = Railing({{0, 0, 0}, {50, 0, 0}}, 803);
        r->paramFlags[0] = posts;
        RebuildRailing(r);
        std::vector<float> at = MidXs(Balusters(r));
        ASSERT_EQ(at.size(), 5u);
        for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], 12.0f * i, 0.01f);
        EXPECT_EQ(Posts(r).size(), posts ? 2u : 0u);
        EXPECT_EQ(gPostCount, posts ? 2 : 0);
        EXPECT_EQ(gBalusterCount, 5);
        // A top and a bottom rail between each pair of balusters.
        EXPECT_EQ(OfKind(r, OBJ_HANDRAIL).size(), 8u);
        EXPECT_NEAR(gHandrailLength, 48.0f, 0.02f);
        // The handrail is half an inch higher than the stated height.
        EXPECT_NEAR(Balusters(r)[0].minY, -73.0f, 1e-3);
        UnlinkObject(r);
        DisposeObject(r);
    }
}

TEST_F(RailingTest, CurvedRailsAreLevelAtTheLaterBalustersHeight) {
    ObjectRecord* r = Railing({{0, 0, 0}, {50, -25, 0}}, 803);
    RebuildRailing(r);
    std::vector<Extent> balusters = Balusters(r);
    std::vector<ObjectRecord*> rails = OfKind(r, OBJ_HANDRAIL);
    ASSERT_EQ(rails.size(), 2 * (balusters.size() - 1));
    for (size_t i = 0; i + 1 < balusters.size(); ++i) {
        const float base = balusters[i + 1].maxY;  // the later baluster
        Extent top = ExtentOf(rails[2 * i]), bottom = ExtentOf(rails[2 * i + 1]);
        EXPECT_NEAR(top.maxY, base - 73.0f, 1e-3);
        EXPECT_NEAR(top.minY, base - 75.0f, 1e-3);
        EXPECT_NEAR(bottom.maxY, base, 1e-3);
        EXPECT_NEAR(bottom.minY, base - 2.0f, 1e-3);
    }
    EXPECT_LT(balusters[2].maxY, balusters[1].maxY);  // they climb with the line
}

TEST_F(RailingTest, LongChordGetsSeveralBalustersOneSpacingApart) {
    // One curve sample: six chords of 20 on a line of 120.
    Set(s, DS_CURVE_SAMPLES, 1);
    ObjectRecord* r = Railing({{0, 0, 0}, {120, 0, 0}}, 803);
    RebuildRailing(r);
    std::vector<float> at = MidXs(Balusters(r));
    ASSERT_GE(at.size(), 10u);
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], 12.0f * i, 0.01f);
}

TEST_F(RailingTest, SpacingThatCannotDivideIsOnePoint) {
    // Zero, negative and not-a-number spacings all take the zero rule: one
    // plan point, in both styles.
    for (float spacing : {0.0f, -6.0f, std::numeric_limits<float>::quiet_NaN()}) {
        for (uint32_t style : {802u, 803u}) {
            SCOPED_TRACE(testing::Message() << spacing << " " << style);
            ObjectRecord* r = Railing({{0, 0, 0}, {10, 0, 0}}, style);
            r->params[1] = spacing;
            RebuildRailing(r);
            std::vector<float> at = MidXs(Balusters(r));
            ASSERT_GE(at.size(), 10u);
            EXPECT_LE(at.size(), 11u);
            EXPECT_NEAR(at[1] - at[0], 1.0f, 1e-3);
            EXPECT_TRUE(AllFinite(r));
            UnlinkObject(r);
            DisposeObject(r);
        }
    }
}

TEST_F(RailingTest, OneVertexOrTwoRowsLeaveTheRailingAlone) {
    ObjectRecord* r = Railing({{0, 0, 0}}, 802);
    RebuildRailing(r);
    EXPECT_EQ(CountParts(r), 0u);
    ObjectRecord* two = Railing({{0, 0, 0}, {10, 0, 0}, {0, 0, 5}, {10, 0, 5}}, 802);
    RebuildRailing(two);
    const size_t built = CountParts(two);
    two->rowCount = 2;
    RebuildRailing(two);
    EXPECT_EQ(CountParts(two), built);
}

// The fixed allowances (posts 4 inches above the rail, curved balusters half
// an inch above it, landing balusters 6 inches apart) stay inches when the
// design measures in feet.
TEST_F(RailingTest, InchAllowancesHoldInAFeetDesign) {
    Set(s, DS_UNIT_CODE, UNIT_FEET);
    for (uint32_t style : {802u, 803u}) {
        SCOPED_TRACE(style);
        ObjectRecord* r = Railing({{0, 0, 0}, {48, 0, 0}}, style);
        r->params[0] = 3.0f;  // 36 inches: 72 points
        r->params[1] = 0.5f;  // 6 inches: 12 points
        RebuildRailing(r);
        const std::vector<Extent> balusters = Balusters(r);
        ASSERT_EQ(balusters.size(), 5u);
        EXPECT_NEAR(balusters[1].MidX() - balusters[0].MidX(), 12.0f, 1e-3);
        EXPECT_NEAR(balusters[0].minY, style == 802 ? -72.0f : -73.0f, 1e-3);
        const std::vector<Extent> posts = Posts(r);
        ASSERT_EQ(posts.size(), 2u);
        EXPECT_NEAR(posts[0].minY, -80.0f, 1e-3);
        UnlinkObject(r);
        DisposeObject(r);
    }
}
