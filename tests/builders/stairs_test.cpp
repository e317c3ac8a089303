// Staircases of both styles: the risers reach the floor height of the layer
// exactly, the path walk puts a step line every tread width, edged flights
// get landings at the inner vertices. Treads of 10 inches are 20 plan points;
// a floor of 96 inches is 192 points high.
#include "stairs_fixture.h"

#include "model/units.h"

namespace {

class StairTest : public StairsTest {
protected:
    // The top of the highest tread (the most negative y) and the tread count.
    static float TopOf(const ObjectRecord* stair) {
        float top = 0.0f;
        for (ObjectRecord* t : OfKind(stair, OBJ_STEP_TREAD)) top = std::min(top, ExtentOf(t).minY);
        return top;
    }
    static size_t Treads(const ObjectRecord* stair) { return OfKind(stair, OBJ_STEP_TREAD).size(); }
};

}  // namespace

TEST_F(StairTest, RisersReachTheFloorHeightInEachStyle) {
    struct Case {
        const char* name;
        float floorHeight, riser;
        int risers;
    } cases[] = {
        {"96 by 7", 96.0f, 7.0f, 13},
        {"floor lower than one riser", 5.0f, 7.0f, 1},
        {"riser 0 uses 7 inches", 96.0f, 0.0f, 13},
        {"negative riser uses 7 inches", 96.0f, -3.0f, 13},
        {"riser not a number uses 7 inches", 96.0f, std::numeric_limits<float>::quiet_NaN(), 13},
    };
    for (const Case& c : cases) {
        for (uint32_t style : {800u, 801u}) {
            SCOPED_TRACE(testing::Message() << c.name << " style " << style);
            first->floorHeight = c.floorHeight;
            ObjectRecord* st = Stair({{0, 0, 0}, {600, 0, 0}}, style, first);
            st->params[1] = c.riser;
            RebuildStair(st);
            ASSERT_EQ(Treads(st), size_t(c.risers));
            // Each riser is floor / n + 0.01 inches: the top is the floor height
            // plus a small excess.
            const float riserPts = 2.0f * (c.floorHeight / c.risers + 0.01f);
            EXPECT_NEAR(TopOf(st), -riserPts * c.risers, 2e-3);
            EXPECT_NEAR(gRunElevation, riserPts * c.risers, 2e-3);
            // The stored riser height is put back.
            if (std::isnan(c.riser)) {
                EXPECT_TRUE(std::isnan(st->params[1]));
            } else {
                EXPECT_EQ(st->params[1], c.riser);
            }
            UnlinkObject(st);
            DisposeObject(st);
        }
    }
}

TEST_F(StairTest, FloorHeightIsInchesWhateverTheDesignUnit) {
    // In feet the riser is 7/12 ft; the floor of 96 inches still takes 13.
    Set(s, DS_UNIT_CODE, UNIT_FEET);
    ObjectRecord* st = Stair({{0, 0, 0}, {600, 0, 0}}, 801, first);
    st->params[0] = 3.0f;
    st->params[1] = 7.0f / 12.0f;
    st->params[2] = 10.0f / 12.0f;
    st->params[3] = 3.0f;
    RebuildStair(st);
    EXPECT_EQ(Treads(st), 13u);
    EXPECT_NEAR(TopOf(st), -(192.0f + 13 * 0.01f * 24.0f), 0.01f);
}

TEST_F(StairTest, RisersAreCappedForAHugeFloor) {
    first->floorHeight = 1.0e6f;
    ObjectRecord* st = Stair({{0, 0, 0}, {20000, 0, 0}}, 801, first);
    RebuildStair(st);
    EXPECT_EQ(Treads(st), 500u);
}

TEST_F(StairTest, PathWalkPutsAStepLineEveryTreadWidth) {
    ObjectRecord* st = Stair({{0, 0, 0}, {300, 0, 0}}, 801, first);
    RebuildStair(st);
    std::vector<ObjectRecord*> treads = OfKind(st, OBJ_STEP_TREAD);
    ASSERT_EQ(treads.size(), 13u);
    const float r = 2.0f * (96.0f / 13 + 0.01f);
    for (size_t i = 0; i < treads.size(); ++i) {
        // The first step line lies on the first vertex; the first tread lies
        // between it and the second, from the base up to one riser.
        Extent e = ExtentOf(treads[i]);
        EXPECT_NEAR(e.minX, 20.0f * i, 0.02f) << i;
        EXPECT_NEAR(e.maxX, 20.0f * (i + 1), 0.02f) << i;
        EXPECT_NEAR(e.maxY, -r * i, 2e-3) << i;
        EXPECT_NEAR(e.minY, -r * (i + 1), 2e-3) << i;
        EXPECT_NEAR(e.minZ, -36.0f, 1e-3);  // 36 inches wide
        EXPECT_NEAR(e.maxZ, 36.0f, 1e-3);
        EXPECT_EQ(treads[i]->color1, (RGB16{9, 9, 9}));
        EXPECT_EQ(treads[i]->firstVertex->frontTextureId, 31u);
    }
    // Per step: tread, two side faces, then each side's two balusters,
    // handrail piece and the post when one is due.
    std::vector<ObjectRecord*> parts = PartsOf(st);
    EXPECT_EQ(parts[0]->kind, OBJ_STEP_TREAD);
    EXPECT_EQ(parts[1]->kind, OBJ_STEP_FACE);
    EXPECT_EQ(parts[2]->kind, OBJ_STEP_FACE);
    EXPECT_EQ(parts[3]->kind, OBJ_RAIL_POST);
    EXPECT_EQ(parts[5]->kind, OBJ_HANDRAIL);
    EXPECT_EQ(parts[6]->kind, OBJ_RAIL_POST);  // the left side's first post
    EXPECT_EQ(parts[9]->kind, OBJ_HANDRAIL);
    EXPECT_EQ(parts[10]->kind, OBJ_RAIL_POST);  // the right side's first post
    EXPECT_EQ(parts[11]->kind, OBJ_STEP_TREAD);
    // Both sides get a post at the first and at the last step.
    EXPECT_EQ(gPostCount, 4);
    EXPECT_EQ(gBalusterCount, 13 * 4);
    // Each side's handrail piece of a step rises one riser over one tread.
    EXPECT_NEAR(gHandrailLength, 26 * std::sqrt(20.0f * 20.0f + r * r), 0.05f);
    // The side faces reach from the base to 3 below the step's top.
    Extent face = ExtentOf(parts[1]);
    EXPECT_NEAR(face.maxY, 0.0f, 1e-4);
    EXPECT_NEAR(face.minY, -(r - 3.0f), 2e-3);
    EXPECT_NEAR(face.minZ, -36.1f, 1e-3);
    // The path's handles were recomputed (a straight path keeps zero ends).
    EXPECT_EQ(st->firstVertex->outTangent[0], 0.0f);
}

TEST_F(StairTest, PathWalkEndsWithThePathOrAtTheTop) {
    struct Case {
        float length;
        size_t treads;
        int posts;  // no top posts when the path runs out first
    } cases[] = {{110, 5, 2}, {1000, 13, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        gPostCount = 0;
        ObjectRecord* st = Stair({{0, 0, 0}, {c.length, 0, 0}}, 801, first);
        RebuildStair(st);
        EXPECT_EQ(Treads(st), c.treads);
        EXPECT_EQ(gPostCount, c.posts);
        for (ObjectRecord* p : PartsOf(st)) EXPECT_LE(ExtentOf(p).maxX, 20.0f * c.treads + 6.0f);
        UnlinkObject(st);
        DisposeObject(st);
    }
}

TEST_F(StairTest, OnlyAHandrailFlagOfOneGivesAHandrail) {
    ObjectRecord* st = Stair({{0, 0, 0}, {300, 0, 0}}, 801, first);
    st->paramFlags[0] = 2;
    RebuildStair(st);
    EXPECT_EQ(gBalusterCount, 13 * 2);
    EXPECT_EQ(gPostCount, 2);
    EXPECT_EQ(OfKind(st, OBJ_HANDRAIL).size(), 13u);
}

TEST_F(StairTest, StaircaseOnNoLayerClimbsNinetySixInches) {
    second->floorHeight = 120.0f;
    ObjectRecord* st = Stair({{0, 0, 0}, {600, 0, 0}}, 801, nullptr);
    RebuildStair(st);
    EXPECT_EQ(Treads(st), 13u);
    EXPECT_EQ(CountObjects(doc->workingLayer), 0u);  // parts stay out of the layer
    DisposeObject(st);
}

TEST_F(StairTest, EdgedTwoVertexPathIsOneFlight) {
    ObjectRecord* st = Stair({{0, 0, 0}, {260, 0, 0}}, 800, first);
    st->firstVertex->outTangent[2] = 40.0f;  // edged flights clear the handles
    RebuildStair(st);
    EXPECT_EQ(st->firstVertex->outTangent[2], 0.0f);
    std::vector<ObjectRecord*> treads = OfKind(st, OBJ_STEP_TREAD);
    ASSERT_EQ(treads.size(), 13u);
    for (size_t i = 0; i < treads.size(); ++i) {
        EXPECT_NEAR(ExtentOf(treads[i]).minX, 20.0f * i, 1e-3);
        EXPECT_EQ(treads[i]->color1, (RGB16{3, 3, 3}));
    }
    EXPECT_EQ(OfKind(st, OBJ_STEP_SIDE_PANEL).size(), 26u);
    EXPECT_NEAR(TopOf(st), -2.0f * (96.0f / 13 + 0.01f) * 13, 2e-3);
    // A post at each side's first step and last step; the handrail of each
    // side adds the flight's plan length.
    EXPECT_EQ(gPostCount, 4);
    EXPECT_EQ(gBalusterCount, 13 * 4);
    EXPECT_NEAR(gHandrailLength, 2 * 260.0f, 0.01f);
    // The edge copies are gone from the layer.
    EXPECT_EQ(CountObjects(first), 1u);
}

TEST_F(StairTest, EdgedStairTurnsOnALandingAtTheMiddleVertex) {
    // Along +x, then turning to +depth (right) or -depth (left). The walking
    // line's corner is at (100, 0); the inner edge turns at (64, +-36), the
    // outer at (136, -+36): the first flight runs 64 (3 steps), the landing
    // is the 72-square at the corner, the second flight runs 164 (8 steps).
    for (float turn : {1.0f, -1.0f}) {
        SCOPED_TRACE(turn > 0 ? "right" : "left");
        gPostCount = 0;
        ObjectRecord* st = Stair({{0, 0, 0}, {100, 0, 0}, {100, 0, 200 * turn}}, 800, first);
        RebuildStair(st);
        std::vector<ObjectRecord*> treads = OfKind(st, OBJ_STEP_TREAD);
        ASSERT_EQ(treads.size(), 12u);
        const float r = 2.0f * (96.0f / 13 + 0.01f);
        Extent landing = ExtentOf(treads[3]);
        EXPECT_NEAR(landing.minX, 64.0f, 1e-3);
        EXPECT_NEAR(landing.maxX, 136.0f, 1e-3);
        EXPECT_NEAR(landing.minZ, -36.0f, 1e-3);
        EXPECT_NEAR(landing.maxZ, 36.0f, 1e-3);
        EXPECT_NEAR(landing.maxY, -3 * r, 2e-3);  // one riser
        EXPECT_NEAR(landing.minY, -4 * r, 2e-3);
        // The second flight starts at the landing's far side.
        Extent next = ExtentOf(treads[4]);
        EXPECT_NEAR(next.minX, 64.0f, 1e-3);
        EXPECT_NEAR(next.maxX, 136.0f, 1e-3);
        const float nearZ = turn > 0 ? next.minZ : -next.maxZ;
        const float farZ = turn > 0 ? next.maxZ : -next.minZ;
        EXPECT_NEAR(nearZ, 36.0f, 1e-3);
        EXPECT_NEAR(farZ, 36.0f + 164.0f / 8, 1e-3);
        Extent last = ExtentOf(treads[11]);
        EXPECT_NEAR(turn > 0 ? last.maxZ : -last.minZ, 200.0f, 1e-3);
        // A post on the landing near its inner corner, and the outer sides'
        // balusters on the landing's top.
        int innerPosts = 0, landingBalusters = 0;
        for (const Extent& p : Posts(st)) {
            if (std::fabs(p.maxY + 4 * r) < 2e-3 && p.MidX() < 100 && p.MidZ() * turn > 0) {
                ++innerPosts;
            }
        }
        for (const Extent& b : Balusters(st)) {
            if (std::fabs(b.maxY + 4 * r) < 2e-3) ++landingBalusters;
        }
        EXPECT_EQ(innerPosts, 1);
        EXPECT_GT(landingBalusters, 4);
        EXPECT_TRUE(AllFinite(st));
        UnlinkObject(st);
        DisposeObject(st);
    }
}

TEST_F(StairTest, FailedTestsLeaveTheStaircaseAlone) {
    ObjectRecord* st = Stair({{0, 0, 0}, {300, 0, 0}}, 801, first);
    RebuildStair(st);
    const size_t built = CountParts(st);
    ASSERT_GT(built, 0u);
    st->rowCount = 2;
    RebuildStair(st);
    EXPECT_EQ(CountParts(st), built);
    st->rowCount = 1;
    gCurrentDocument = nullptr;
    RebuildStair(st);
    gCurrentDocument = doc;
    EXPECT_EQ(CountParts(st), built);
    // Rebuilding replaces every part: the same parts again, counted again.
    const int balusters = gBalusterCount;
    RebuildStair(st);
    EXPECT_EQ(CountParts(st), built);
    EXPECT_EQ(gBalusterCount, 2 * balusters);
    ExpectWellLinked(PartsOf(st)[0]);
}

TEST_F(StairTest, ReversingPoints) {
    ObjectRecord* o = Make(OBJ_STAIRS, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, first);
    ReverseObjectPoints(o);
    ExpectPoints(Points(o), {{3, 0, 0}, {2, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(o->firstVertex->previous, nullptr);
    EXPECT_EQ(o->vertexCount, 3u);
    ObjectRecord* one = Make(OBJ_STAIRS, {{5, 0, 0}}, first);
    VertexRecord* v = one->firstVertex;
    ReverseObjectPoints(one);
    EXPECT_EQ(one->firstVertex, v);
    ReverseObjectPoints(nullptr);
}
