// Values that would divide by zero or never end a walk: every builder of
// staircases, railings, decks and pathways comes back with a bounded number
// of parts at finite places. And every part goes with its owner: build,
// rebuild and dispose of each kind (the sanitizer build checks the memory).
#include "stairs_fixture.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kHostile[] = {0.0f, -5.0f, kNaN, kInf, -kInf, 1.0e30f, 1.0e-30f};

class HostileTest : public StairsTest {
protected:
    ObjectRecord* Deck() {
        ObjectRecord* d =
            Make(OBJ_DECK, {{0, -48, 0}, {200, -48, 0}, {200, -48, 200}, {0, -48, 200}}, first, 1);
        d->params[0] = 24.0f;
        d->params[1] = 6.0f;
        for (VertexRecord* v = d->firstVertex; v; v = v->next) {
            v->railHeight = 36.0f;
            v->sideFlags = SIDE_HANDRAIL | SIDE_SKIRT_TRIM;
        }
        AddSteps(d, d->firstVertex, d->firstVertex->next);
        return d;
    }
    // The object rebuilt: bounded, finite, well linked.
    void ExpectSane(ObjectRecord* o, void (*rebuild)(ObjectRecord*)) {
        rebuild(o);
        EXPECT_LT(CountParts(o), 60000u);
        EXPECT_TRUE(AllFinite(o));
        if (o->kindData) ExpectWellLinked(static_cast<ObjectRecord*>(o->kindData));
        UnlinkObject(o);
        DisposeObject(o);
    }
};

}  // namespace

TEST_F(HostileTest, StaircaseParameters) {
    for (uint32_t style : {800u, 801u}) {
        for (int field = 0; field < 4; ++field) {
            for (float value : kHostile) {
                SCOPED_TRACE(testing::Message()
                             << "style " << style << " param " << field << " = " << value);
                ObjectRecord* st = Stair({{0, 0, 0}, {150, 0, 0}, {150, 0, 300}}, style, first);
                st->params[field] = value;
                ExpectSane(st, RebuildStair);
            }
        }
    }
}

TEST_F(HostileTest, FloorHeightsAndCurveSamples) {
    for (float height : kHostile) {
        for (uint32_t style : {800u, 801u}) {
            SCOPED_TRACE(testing::Message() << "floor " << height << " style " << style);
            first->floorHeight = height;
            ExpectSane(Stair({{0, 0, 0}, {400, 0, 0}}, style, first), RebuildStair);
        }
    }
    first->floorHeight = 96.0f;
    for (int samples : {0, -3, 1000, 32767}) {
        SCOPED_TRACE(samples);
        Set(s, DS_CURVE_SAMPLES, uint16_t(samples));
        ExpectSane(Stair({{0, 0, 0}, {100, 0, 50}, {300, 0, 0}}, 801, first), RebuildStair);
        ExpectSane(Railing({{0, 0, 0}, {100, 0, 50}, {300, 0, 0}}, 803), RebuildRailing);
    }
}

TEST_F(HostileTest, RailingParameters) {
    for (uint32_t style : {802u, 803u}) {
        for (int field = 0; field < 2; ++field) {
            for (float value : kHostile) {
                SCOPED_TRACE(testing::Message()
                             << "style " << style << " param " << field << " = " << value);
                ObjectRecord* r = Railing({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}, style);
                r->params[field] = value;
                ExpectSane(r, RebuildRailing);
            }
        }
    }
    // A long railing at the smallest spacing stops at the cap of balusters
    // per span instead of making millions.
    gBalusterCount = 0;
    ObjectRecord* longRail = Railing({{0, 0, 0}, {1.0e7f, 0, 0}}, 802);
    longRail->params[1] = 0.0f;
    RebuildRailing(longRail);
    EXPECT_LE(gBalusterCount, BUILDER_COUNT_LIMIT + 1);
    // The curved style at a tiny spacing: the walk stops once the railing
    // holds as many parts as one object may get (a post and two rails per
    // baluster), across its spans and their sampled chords, and counts no
    // baluster beyond them.
    Set(s, DS_CURVE_SAMPLES, 64);
    gBalusterCount = 0;
    ObjectRecord* curved = Railing({{0, 0, 0}, {1.0e5f, 0, 0}, {1.0e5f, 0, 1.0e5f}}, 803);
    curved->params[1] = 0.001f;
    RebuildRailing(curved);
    EXPECT_EQ(CountParts(curved), size_t(BUILDER_PART_LIMIT));
    EXPECT_LE(gBalusterCount, BUILDER_PART_LIMIT / 3 + 2);
    EXPECT_TRUE(AllFinite(curved));
}

TEST_F(HostileTest, DeckParametersAndSteps) {
    for (int field = 0; field < 2; ++field) {
        for (float value : kHostile) {
            SCOPED_TRACE(testing::Message() << "deck param " << field << " = " << value);
            ObjectRecord* d = Deck();
            d->params[field] = value;
            ExpectSane(d, RebuildDeck);
        }
    }
    for (float value : kHostile) {
        SCOPED_TRACE(testing::Message() << "rail height and step values " << value);
        ObjectRecord* d = Deck();
        d->firstVertex->railHeight = value;
        OpeningInfo* info = GetOpeningInfo(d->firstChild);
        info->height = value;
        // Built directly: the deck's own check removes steps that do not fit.
        BuildDeckStairs(d, info->hostA, info->hostB, d->firstChild);
        info->width = value;
        info->centerFromA = value;
        BuildDeckRailing(d, info->hostA, info->hostB);
        ExpectSane(d, [](ObjectRecord*) {});
    }
    // A deck of three railed sides far longer than any plan, at no baluster
    // spacing: its sides stop once it holds the boxes one object may get (its
    // edge boards come on top), instead of walking on to the cap of every
    // side, and no baluster is counted beyond them.
    gBalusterCount = 0;
    ObjectRecord* vast =
        Make(OBJ_DECK, {{0, -48, 0}, {0, -48, 131072}, {1.0e9f, -48, 300}}, first, 1);
    vast->params[1] = 0.0f;
    for (VertexRecord* v = vast->firstVertex; v; v = v->next) v->sideFlags = SIDE_HANDRAIL;
    RebuildDeck(vast);
    EXPECT_LE(CountParts(vast), size_t(BUILDER_PART_LIMIT) + 3);
    EXPECT_LE(gBalusterCount, BUILDER_PART_LIMIT);
    ExpectSane(vast, [](ObjectRecord*) {});
    // A side shorter than its steps: the steps go, the deck is built.
    ObjectRecord* d = Deck();
    d->firstVertex->next->position[0] = 5.0f;
    ExpectSane(d, RebuildDeck);
}

TEST_F(HostileTest, PathwayWidths) {
    for (float value : kHostile) {
        for (int16_t variant : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "width " << value << " variant " << variant);
            ObjectRecord* p = Make(OBJ_PATHWAY, {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}, first);
            p->size = value;
            p->variant = variant;
            RebuildPathway(p);
            EXPECT_LT(CountParts(p), 60000u);
            UnlinkObject(p);
            DisposeObject(p);
        }
    }
}

TEST_F(HostileTest, EveryKindIsBuiltRebuiltAndDisposed) {
    std::vector<std::pair<ObjectRecord*, void (*)(ObjectRecord*)>> objects = {
        {Stair({{0, 0, 0}, {150, 0, 0}, {150, 0, 300}}, 800, first), RebuildStair},
        {Stair({{0, 0, 0}, {150, 0, 80}, {300, 0, 0}}, 801, first), RebuildStair},
        {Railing({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}, 802), RebuildRailing},
        {Railing({{0, 0, 0}, {100, 0, 40}, {200, 0, 0}}, 803), RebuildRailing},
        {Deck(), RebuildDeck},
    };
    ObjectRecord* path = Make(OBJ_PATHWAY, {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}, first);
    path->size = 36.0f;
    path->variant = 2;
    objects.push_back({path, RebuildPathway});
    for (auto [o, rebuild] : objects) {
        rebuild(o);
        EXPECT_GT(CountParts(o), 0u) << o->kind;
        rebuild(o);
    }
    // Disposing of each owner frees its parts (and a deck its steps).
    for (auto [o, rebuild] : objects) {
        UnlinkObject(o);
        DisposeObject(o);
    }
    EXPECT_EQ(CountObjects(first), 0u);
}

// A plan scale at the far ends of the float range turns every length into a
// huge or a vanishing number of points: each builder still finishes with a
// bounded number of finite parts.
TEST_F(HostileTest, ExtremePlanScales) {
    for (float scale : {1.0e30f, 1.0e-30f}) {
        SCOPED_TRACE(scale);
        Set(s, DS_PLAN_SCALE, scale);
        ExpectSane(Stair({{0, 0, 0}, {150, 0, 0}, {150, 0, 300}}, 800, first), RebuildStair);
        ExpectSane(Stair({{0, 0, 0}, {150, 0, 80}, {300, 0, 0}}, 801, first), RebuildStair);
        ExpectSane(Railing({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}, 802), RebuildRailing);
        ExpectSane(Railing({{0, 0, 0}, {100, 0, 40}, {200, 0, 0}}, 803), RebuildRailing);
        ExpectSane(Deck(), RebuildDeck);
        ObjectRecord* path = Make(OBJ_PATHWAY, {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}, first);
        path->size = 36.0f;
        path->variant = 2;
        ExpectSane(path, RebuildPathway);
        ObjectRecord* wall = Make(OBJ_WALL, {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}, first);
        wall->size = 6.0f;
        wall->params[0] = 96.0f;
        ExpectSane(wall, RebuildWall);
    }
}
