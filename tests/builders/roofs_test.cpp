// Roof pieces: planes, ends, trim and ceilings from a rectangle of four
// vertices, the pitch, the style and the cathedral flag.
#include <limits>
#include <map>

#include "builder_fixture.h"

namespace {

class RoofTest : public BuilderTest {
protected:
    // A = (0, 0), B = (width, 0), C = (width, depth), D = (0, depth).
    ObjectRecord* Roof(uint32_t style, int16_t cathedral, float width = 240, float depth = 120,
                       float pitch = 6) {
        ObjectRecord* r =
            Make(OBJ_ROOF, {{0, 0, 0}, {width, 0, 0}, {width, 0, depth}, {0, 0, depth}}, first, 1);
        r->textureId = style;
        r->variant = cathedral;
        r->size = pitch;
        VertexRecord* v = r->firstVertex;
        v->frontTextureId = 1250;
        v->backTextureId = 850;
        v->frontColor = {57311, 52685, 46517};
        v->backColor = {58000, 58000, 58000};
        return r;
    }
    static std::map<int, int> KindCounts(const ObjectRecord* roof) {
        std::map<int, int> n;
        for (ObjectRecord* p : PartsOf(roof)) ++n[p->kind];
        return n;
    }
};

struct CountCase {
    uint32_t style;
    int16_t cathedral;
    int planes, gables, ceilings, trim, cathedrals;
};

}  // namespace

TEST_F(RoofTest, PiecesOfEachStyleWithAndWithoutCathedralCeiling) {
    const CountCase cases[] = {
        {1, 0, 4, 0, 1, 4, 0}, {2, 0, 2, 2, 1, 10, 0}, {3, 0, 3, 1, 1, 7, 0},
        {4, 0, 3, 1, 1, 7, 0}, {5, 0, 4, 0, 1, 4, 0},  {6, 0, 4, 0, 1, 4, 0},
        {1, 1, 4, 0, 0, 4, 4}, {2, 1, 2, 2, 0, 10, 4}, {3, 1, 3, 1, 0, 7, 4},
        {4, 1, 3, 1, 0, 7, 3}, {5, 1, 4, 0, 0, 4, 3},  {6, 1, 4, 0, 0, 4, 2},
        {7, 0, 2, 0, 1, 2, 0}, {0, 1, 2, 0, 0, 2, 2},  {2, 2, 2, 2, 0, 10, 0},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " cathedral " << c.cathedral);
        ObjectRecord* roof = Roof(c.style, c.cathedral);
        RebuildRoof(roof);
        std::map<int, int> n = KindCounts(roof);
        EXPECT_EQ(n[OBJ_ROOF_PLANE], c.planes);
        EXPECT_EQ(n[OBJ_ROOF_TRIANGLE], c.gables);
        EXPECT_EQ(n[OBJ_ROOF_CEILING], c.ceilings);
        EXPECT_EQ(n[OBJ_ROOF_TRIM], c.trim);
        EXPECT_EQ(n[OBJ_ROOF_CATHEDRAL], c.cathedrals);
        for (ObjectRecord* p : PartsOf(roof)) {
            EXPECT_EQ(p->owner, roof);
            EXPECT_EQ(p->layer, nullptr);
            EXPECT_EQ(p->closed, 1);
            EXPECT_EQ(p->rowCount, 1);
            EXPECT_TRUE(p->vertexCount == 3 || p->vertexCount == 4);
        }
        EXPECT_EQ(CountObjects(first), 1u);
        UnlinkObject(roof);
        DisposeObject(roof);
    }
}

// Style 2 on 240 by 120 with pitch 6: rise = 0.5 * 60 + 12 = 42, gable
// overhangs 24 beyond both end walls. This rectangle passes the orientation
// test, so each piece's points run the other way, the first kept first.
TEST_F(RoofTest, GableRoofPoints) {
    ObjectRecord* roof = Roof(2, 0);
    RebuildRoof(roof);
    auto parts = PartsOf(roof);
    ASSERT_EQ(parts.size(), 15u);
    const std::vector<std::vector<Pt>> want = {
        // ceiling
        {{0, 0, 0}, {240, 0, 0}, {240, 0, 120}, {0, 0, 120}},
        // the A-D gable: wall triangle, rake board, soffit, rake board, soffit
        {{0, 0, 0}, {0, 0, 120}, {0, -30, 60}},
        {{-24, -12, 0}, {-24, 0, 0}, {-24, -30, 60}, {-24, -42, 60}},
        {{-24, -30, 60}, {-24, 0, 0}, {0, 0, 0}, {0, -30, 60}},
        {{-24, -42, 60}, {-24, -30, 60}, {-24, 0, 120}, {-24, -12, 120}},
        {{0, -30, 60}, {0, 0, 120}, {-24, 0, 120}, {-24, -30, 60}},
        // the B-C gable
        {{240, 0, 0}, {240, -30, 60}, {240, 0, 120}},
        {{264, -12, 0}, {264, -42, 60}, {264, -30, 60}, {264, 0, 0}},
        {{264, -30, 60}, {240, -30, 60}, {240, 0, 0}, {264, 0, 0}},
        {{264, -42, 60}, {264, -12, 120}, {264, 0, 120}, {264, -30, 60}},
        {{240, -30, 60}, {264, -30, 60}, {264, 0, 120}, {240, 0, 120}},
        // planes and fascias, 24 beyond both ends
        {{-24, -12, 120}, {264, -12, 120}, {264, -42, 60}, {-24, -42, 60}},
        {{-24, 0, 120}, {264, 0, 120}, {264, -12, 120}, {-24, -12, 120}},
        {{-24, -12, 0}, {-24, -42, 60}, {264, -42, 60}, {264, -12, 0}},
        {{-24, 0, 0}, {-24, -12, 0}, {264, -12, 0}, {264, 0, 0}},
    };
    const int16_t kinds[] = {34, 33, 35, 35, 35, 35, 33, 35, 35, 35, 35, 32, 35, 32, 35};
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(parts[i]->kind, kinds[i]);
        ExpectPoints(Points(parts[i]), want[i]);
    }
}

TEST_F(RoofTest, OtherOrientationKeepsTheListedOrder) {
    // Drawn toward -depth: the orientation test fails.
    ObjectRecord* roof = Roof(1, 0, 240, -120);
    RebuildRoof(roof);
    auto parts = PartsOf(roof);
    ASSERT_FALSE(parts.empty());
    ExpectPoints(Points(parts[0]), {{0, 0, 0}, {0, 0, -120}, {240, 0, -120}, {240, 0, 0}});
}

TEST_F(RoofTest, HipRoofOnASquareMeetsAtTheCentre) {
    ObjectRecord* roof = Roof(1, 1, 100, 100, 12);  // rise 50 + 12
    RebuildRoof(roof);
    auto parts = PartsOf(roof);
    ASSERT_EQ(parts.size(), 12u);
    // The hip triangle of the A-D end, then its fascia and cathedral triangle.
    ExpectPoints(Points(parts[0]), {{0, -12, 0}, {0, -12, 100}, {50, -62, 50}});
    EXPECT_EQ(parts[2]->kind, OBJ_ROOF_CATHEDRAL);
    ExpectPoints(Points(parts[2]), {{0, 0, 0}, {0, 0, 100}, {50, -57, 50}});
    // The B-C hip reaches the same centre.
    ExpectPoints(Points(parts[3]), {{100, -12, 0}, {50, -62, 50}, {100, -12, 100}});
    // Cathedral planes from the wall tops to 5 below the ridge.
    ExpectPoints(Points(parts[11]), {{0, 0, 0}, {50, -57, 50}, {50, -57, 50}, {100, 0, 0}});
}

TEST_F(RoofTest, CathedralGableTriangleStandsInsideTheWall) {
    ObjectRecord* roof = Roof(2, 1);
    RebuildRoof(roof);
    auto parts = PartsOf(roof);
    std::vector<ObjectRecord*> cathedral;
    for (ObjectRecord* p : parts) {
        if (p->kind == OBJ_ROOF_CATHEDRAL) cathedral.push_back(p);
    }
    ASSERT_EQ(cathedral.size(), 4u);
    ExpectPoints(Points(cathedral[0]), {{2, 0, 0}, {2, 0, 120}, {2, -42, 60}});
    ExpectPoints(Points(cathedral[1]), {{238, 0, 0}, {238, -42, 60}, {238, 0, 120}});
}

TEST_F(RoofTest, PiecesAreDressedFromTheFirstVertex) {
    ObjectRecord* roof = Roof(4, 0);  // leaning end, gable
    RebuildRoof(roof);
    const RGB16 front{57311, 52685, 46517}, back{58000, 58000, 58000};
    struct Look {
        uint32_t texture;
        RGB16 color;
    };
    auto look = [](ObjectRecord* p) {
        EXPECT_EQ(p->firstVertex->frontTextureId, p->firstVertex->backTextureId);
        EXPECT_EQ(p->firstVertex->frontColor, p->firstVertex->backColor);
        return Look{p->firstVertex->frontTextureId, p->firstVertex->frontColor};
    };
    auto parts = PartsOf(roof);
    ASSERT_EQ(parts.size(), 12u);
    Look ceiling = look(parts[0]), leaning = look(parts[1]), leaningFascia = look(parts[2]),
         gable = look(parts[3]), rake = look(parts[4]), plane = look(parts[8]),
         eave = look(parts[9]);
    EXPECT_EQ(parts[1]->kind, OBJ_ROOF_PLANE);
    EXPECT_EQ(parts[3]->kind, OBJ_ROOF_TRIANGLE);
    EXPECT_EQ(parts[8]->kind, OBJ_ROOF_PLANE);
    EXPECT_EQ(ceiling.texture, 0u);
    EXPECT_EQ(ceiling.color, back);
    EXPECT_EQ(leaning.texture, 0u);
    EXPECT_EQ(leaning.color, back);
    EXPECT_EQ(leaningFascia.texture, 0u);
    EXPECT_EQ(leaningFascia.color, back);
    EXPECT_EQ(gable.texture, 850u);
    EXPECT_EQ(gable.color, front);
    EXPECT_EQ(rake.texture, 0u);
    EXPECT_EQ(rake.color, front);
    EXPECT_EQ(plane.texture, 1250u);
    EXPECT_EQ(plane.color, front);
    EXPECT_EQ(eave.color, front);
}

TEST_F(RoofTest, RidgeRunsParallelToTheFirstSide) {
    // Drawn with A-B along depth: the ridge runs along depth too.
    ObjectRecord* roof =
        Make(OBJ_ROOF, {{0, 0, 0}, {0, 0, 200}, {-80, 0, 200}, {-80, 0, 0}}, first, 1);
    roof->textureId = 7;  // open ends: only planes, fascias and the ceiling
    roof->size = 12;
    RebuildRoof(roof);
    auto parts = PartsOf(roof);
    ASSERT_EQ(parts.size(), 5u);
    std::vector<Pt> plane = Points(parts[1]);
    // rise = 40 + 12; the ridge from above the middle of A-D to that of B-C.
    bool r1 = false, r2 = false;
    for (const Pt& p : plane) {
        r1 = r1 || Near(p, {-40, -52, 0});
        r2 = r2 || Near(p, {-40, -52, 200});
    }
    EXPECT_TRUE(r1 && r2) << Describe(plane);
}

TEST_F(RoofTest, TooFewVerticesAndOtherKinds) {
    ObjectRecord* roof = Roof(1, 0);
    RebuildRoof(roof);
    ASSERT_NE(roof->kindData, nullptr);
    // Vertices beyond the fourth change nothing.
    const size_t n = PartsOf(roof).size();
    AppendVertex(NewVertex(1, 1, 0, 0, 0, 0, 500, 0, 500, 0, 0, 0, 0, 0, 0, roof), roof);
    RebuildRoof(roof);
    EXPECT_EQ(PartsOf(roof).size(), n);

    ObjectRecord* three = Make(OBJ_ROOF, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, first, 1);
    RebuildRoof(three);
    EXPECT_EQ(three->kindData, nullptr);

    ObjectRecord* wall = Make(OBJ_WALL, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, first);
    RebuildRoof(wall);
    EXPECT_EQ(wall->kindData, nullptr);
}

TEST_F(RoofTest, RoofOnNoLayerAndHostilePitches) {
    ObjectRecord* roof = Make(OBJ_ROOF, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, nullptr);
    roof->textureId = 2;
    RebuildRoof(roof);
    EXPECT_FALSE(PartsOf(roof).empty());
    EXPECT_EQ(CountObjects(first), 0u);
    for (float pitch : {0.0f, -12.0f, std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity()}) {
        roof->size = pitch;
        RebuildRoof(roof);
        for (ObjectRecord* p : PartsOf(roof)) {
            for (const Pt& q : Points(p)) EXPECT_TRUE(std::isfinite(q[1])) << pitch;
        }
    }
    DisposeObject(roof);
}

// The ridge ends and overhangs of each style on 240 by 120, pitch 6 (w = 60,
// rise 42): the roof plane over A-B runs from its eave (12 above the wall
// tops) to the ridge, and the cathedral plane under it to 5 below the ridge.
TEST_F(RoofTest, RidgeEndsAndOverhangsOfEachStyle) {
    struct Case {
        uint32_t style;
        float r1, r2;        // ridge ends' x, overhangs included
        float eave1, eave2;  // the eave's ends' x
    } cases[] = {
        {1, 60, 180, 0, 240},  {2, -24, 264, -24, 264}, {3, 60, 264, 0, 264},
        {4, -60, 264, 0, 264}, {5, -60, 180, 0, 240},   {6, -60, 300, 0, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        for (int16_t cathedral : {0, 1}) {
            ObjectRecord* roof = Roof(c.style, cathedral);
            RebuildRoof(roof);
            auto parts = PartsOf(roof);
            ASSERT_GE(parts.size(), 4u);
            ObjectRecord* plane = parts[parts.size() - (cathedral ? 4 : 2)];
            EXPECT_EQ(plane->kind, OBJ_ROOF_PLANE);
            ExpectPoints(Points(plane),
                         {{c.eave1, -12, 0}, {c.r1, -42, 60}, {c.r2, -42, 60}, {c.eave2, -12, 0}});
            if (cathedral) {
                ExpectPoints(Points(parts.back()),
                             {{c.eave1, 0, 0}, {c.r1, -37, 60}, {c.r2, -37, 60}, {c.eave2, 0, 0}});
            }
            UnlinkObject(roof);
            DisposeObject(roof);
        }
    }
}
