// Decks: railings per side left open at their steps, edge boards, and the
// stairs of each steps object.
#include "deck_fixture.h"

TEST_F(DeckTest, RailingStaysOpenAtEachStep) {
    V(0)->sideFlags = SIDE_HANDRAIL | SIDE_SKIRT_TRIM;
    V(1)->sideFlags = SIDE_HANDRAIL;
    // Placed out of order: the farther steps first. The nearer ones have
    // handrails on both sides, the farther ones none.
    Steps(0, 150, 40, 0, 0);
    Steps(0, 50, 40, 1, 1);
    RebuildDeck(deck);
    ASSERT_EQ(CountChildren(), 2u);
    std::vector<float> at = SideZeroBalusters();
    for (float x : at) {
        EXPECT_FALSE(x > 30.01f && x < 69.99f) << x;
        EXPECT_FALSE(x > 130.01f && x < 169.99f) << x;
    }
    // Spans 0-30, 70-130 and 170-200: 4 + 6 + 4 balusters; the second side's
    // first baluster stands on the corner too.
    const std::vector<float> want = {0,   10,  20,  30,  70,  82,  94, 106,
                                     118, 130, 170, 180, 190, 200, 200};
    ASSERT_EQ(at.size(), want.size()) << testing::PrintToString(at);
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], want[i], 0.01f);
    // Posts: the first side's start, the ends of the opening without
    // handrails, the second side's start and its end (the third side has no
    // railing). The opening with handrails gets none.
    std::vector<Pt> posts = PostSpots();
    EXPECT_EQ(posts.size(), 5u);
    for (Pt p : std::vector<Pt>{{0, 0, 0}, {130, 0, 0}, {170, 0, 0}, {200, 0, 0}, {200, 0, 200}}) {
        EXPECT_TRUE(Has(posts, p)) << Describe({p});
    }
    EXPECT_FALSE(Has(posts, {30, 0, 0}));
    EXPECT_FALSE(Has(posts, {70, 0, 0}));
    // Ground posts reach 40 inches above the deck.
    EXPECT_NEAR(Posts(deck)[0].minY, -48.0f - 80.0f, 1e-3);
}

TEST_F(DeckTest, PartsComeSideBySideThenTheStairs) {
    V(0)->sideFlags = SIDE_HANDRAIL;
    Steps(2, 100, 40);
    RebuildDeck(deck);
    std::vector<ObjectRecord*> parts = PartsOf(deck);
    // Side 0: post, balusters, two rails, end post, edge board; then three
    // edge boards; then the stairs.
    size_t boards = 0, firstBoard = parts.size();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i]->kind == OBJ_DECK_EDGE_BOARD) {
            ++boards;
            firstBoard = std::min(firstBoard, i);
        }
    }
    EXPECT_EQ(boards, 4u);
    for (size_t i = 0; i < firstBoard; ++i) EXPECT_EQ(parts[i]->kind, OBJ_RAIL_POST) << i;
    for (size_t i = firstBoard; i < firstBoard + 4; ++i) {
        EXPECT_EQ(parts[i]->kind, OBJ_DECK_EDGE_BOARD) << i;
    }
    EXPECT_EQ(parts[firstBoard + 4]->kind, OBJ_STEP_TREAD);
    ExpectWellLinked(parts[0]);
}

TEST_F(DeckTest, RailingOnEverySideHasOnePostAtEachCorner) {
    for (uint32_t i = 0; i < 4; ++i) V(i)->sideFlags = SIDE_HANDRAIL;
    RebuildDeck(deck);
    std::vector<Pt> posts = PostSpots();
    ASSERT_EQ(posts.size(), 4u);
    for (Pt p : std::vector<Pt>{{0, 0, 0}, {200, 0, 0}, {200, 0, 200}, {0, 0, 200}}) {
        EXPECT_TRUE(Has(posts, p)) << Describe({p});
    }
}

TEST_F(DeckTest, OpeningsOnTheRailing) {
    struct Case {
        const char* name;
        std::vector<std::array<float, 2>> steps;  // centre, width
        uint16_t handrails;
        std::vector<std::array<float, 2>> spans;  // the railing's spans along the side
        size_t posts;
    } cases[] = {
        // Wider than the side: the opening takes the whole side; no handrails
        // put posts at both its ends (beside the side's own posts).
        {"wider than the side", {{100, 300}}, 0, {}, 4},
        // Overlapping openings never send the railing backwards.
        {"overlapping", {{60, 60}, {80, 60}}, 1, {{0, 30}, {110, 200}}, 2},
        // Past the side's end: the last span is left out.
        {"past the end", {{190, 40}}, 1, {{0, 170}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreePartsList(GetPartsHead(deck));
        while (deck->firstChild) DisposeObject(deck->firstChild);
        for (auto [at, width] : c.steps) Steps(0, at, width, c.handrails, c.handrails);
        // Built directly: the deck's own check would take off steps that do
        // not fit their side.
        BuildDeckRailing(deck, V(0), V(1));
        // Each span spreads its balusters from end to end, 12 apart or less.
        std::vector<float> want;
        for (auto [from, to] : c.spans) {
            const int n = int((to - from) / 12.0f + 0.5f);
            for (int i = 0; i <= n; ++i) want.push_back(from + (to - from) * i / n);
        }
        std::vector<float> at = SideZeroBalusters();
        ASSERT_EQ(at.size(), want.size());
        for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], want[i], 0.01f);
        EXPECT_EQ(Posts(deck).size(), c.posts);
        for (ObjectRecord* child = deck->firstChild; child; child = child->next) {
            EXPECT_EQ(GetOpeningInfo(child)->listNext, nullptr);  // the side list is emptied
        }
    }
}

TEST_F(DeckTest, StairsClimbInRisersOfAboutSevenInches) {
    struct Case {
        const char* name;
        float totalHeight;  // plan points
        int risers;
        float riser;  // plan points
    } cases[] = {
        {"30 on a deck of 24: 3 risers of 8", 60.0f, 3, 16.0f},
        {"3: one riser", 6.0f, 1, 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreePartsList(GetPartsHead(deck));
        while (deck->firstChild) DisposeObject(deck->firstChild);
        OpeningInfo* info = Steps(0, 100, 60);
        info->height = c.totalHeight;
        RebuildDeck(deck);
        std::vector<ObjectRecord*> treads = OfKind(deck, OBJ_STEP_TREAD);
        ASSERT_EQ(int(treads.size()), c.risers);
        const float height = std::min(c.totalHeight, 48.0f);
        for (int i = 0; i < c.risers; ++i) {
            // Treads of 10 inches from the ground (away from the deck) up to
            // its edge, the last step's top at the deck's elevation.
            Extent e = ExtentOf(treads[i]);
            EXPECT_NEAR(e.minZ, -20.0f * (c.risers - i), 1e-3);
            EXPECT_NEAR(e.maxZ, -20.0f * (c.risers - i - 1), 1e-3);
            EXPECT_NEAR(e.minX, 70.0f, 1e-3);
            EXPECT_NEAR(e.maxX, 130.0f, 1e-3);
            EXPECT_NEAR(e.maxY, -48.0f + height - c.riser * i, 1e-3);
            EXPECT_NEAR(e.minY, -48.0f + height - c.riser * (i + 1), 1e-3);
            EXPECT_EQ(treads[i]->color1, (RGB16{6, 6, 6}));
        }
    }
}

TEST_F(DeckTest, SkirtTrimReachesTheGroundAndClosesTheStairs) {
    V(0)->sideFlags = SIDE_SKIRT_TRIM;
    Steps(0, 100, 60);
    Steps(2, 100, 60);
    RebuildDeck(deck);
    std::vector<ObjectRecord*> boards = OfKind(deck, OBJ_DECK_EDGE_BOARD);
    ASSERT_EQ(boards.size(), 4u);
    // With the trim, the board goes down to the ground; without, 12 deep.
    EXPECT_NEAR(ExtentOf(boards[0]).maxY, 0.0f, 1e-4);
    EXPECT_NEAR(ExtentOf(boards[1]).maxY, -36.0f, 1e-4);
    for (ObjectRecord* b : boards) {
        EXPECT_EQ(b->closed, 0);
        EXPECT_EQ(b->rowCount, 2);
        EXPECT_NEAR(ExtentOf(b).minY, -48.0f, 1e-4);
        EXPECT_EQ(b->firstVertex->frontTextureId, 51u);
        EXPECT_EQ(b->firstVertex->backColor, (RGB16{5, 5, 5}));
    }
    // Only the stairs on the trimmed side have side panels.
    std::vector<ObjectRecord*> panels = OfKind(deck, OBJ_STEP_SIDE_PANEL);
    ASSERT_EQ(panels.size(), 6u);
    for (ObjectRecord* p : panels) {
        EXPECT_LT(ExtentOf(p).maxZ, 0.5f);
        EXPECT_EQ(p->color1, (RGB16{5, 5, 5}));
    }
}

TEST_F(DeckTest, CountersAddUpForADeckWithStairsAndARailing) {
    // One railed side with steps of 60 inches (handrails on both sides) in
    // its middle.
    V(0)->sideFlags = SIDE_HANDRAIL;
    Steps(0, 100, 120);
    RebuildDeck(deck);
    // Railing: spans 0-40 and 160-200 of 4 balusters each, posts at both ends
    // of the side and none at the opening, top rails 40 + 40. Stairs: three
    // steps, two balusters per side per step, posts at the first and last
    // step of each side, each side's handrail the 60-point run.
    EXPECT_EQ(gBalusterCount, 8 + 12);
    EXPECT_EQ(gPostCount, 2 + 4);
    EXPECT_NEAR(gHandrailLength, 80.0f + 120.0f, 0.01f);
    // Every rebuild adds again.
    RebuildDeck(deck);
    EXPECT_EQ(gBalusterCount, 40);
}

TEST_F(DeckTest, CountersMatchThePostsAndBalustersOfEveryFloor) {
    // The estimator's walks visit hidden floors too; afterwards the counters
    // hold exactly what the staircases, railings and decks were built with.
    V(0)->sideFlags = SIDE_HANDRAIL;
    V(2)->sideFlags = SIDE_HANDRAIL;
    Steps(0, 100, 60, 1, 0);
    ObjectRecord* stair = Stair({{0, 0, 300}, {200, 0, 300}, {200, 0, 500}}, 800, first);
    ObjectRecord* curved = Stair({{300, 0, 0}, {400, 0, 80}, {500, 0, 300}}, 801, second);
    ObjectRecord* railing = Railing({{0, 0, -100}, {100, 0, -100}, {100, 0, -200}}, 802);
    UnlinkObject(railing);
    AddObjectToLayer(railing, third);
    third->visible = 0;
    gBalusterCount = gPostCount = 0;
    RebuildAllStairs(first, true);
    RebuildAllRailings(first, true);
    RebuildAllDecks(first, true);
    size_t posts = 0, balusters = 0;
    for (ObjectRecord* o : {deck, stair, curved, railing}) {
        EXPECT_GT(CountParts(o), 0u);
        posts += Posts(o).size();
        balusters += Balusters(o).size();
    }
    EXPECT_EQ(size_t(gPostCount), posts);
    EXPECT_EQ(size_t(gBalusterCount), balusters);
}

TEST_F(DeckTest, WithoutADocumentOnlyTheEdgeBoardsAreBuilt) {
    V(0)->sideFlags = SIDE_HANDRAIL;
    Steps(0, 100, 60);
    DocumentRecord* saved = gCurrentDocument;
    gCurrentDocument = nullptr;
    RebuildDeck(deck);
    gCurrentDocument = saved;
    std::vector<ObjectRecord*> parts = PartsOf(deck);
    ASSERT_EQ(parts.size(), 4u);
    for (ObjectRecord* p : parts) EXPECT_EQ(p->kind, OBJ_DECK_EDGE_BOARD);
}

TEST_F(DeckTest, OnlyDecksAreRebuilt) {
    ObjectRecord* wall = Make(OBJ_WALL, {{0, 0, 0}, {10, 0, 0}}, first);
    RebuildDeck(wall);
    EXPECT_EQ(wall->kindData, nullptr);
    RebuildDeck(nullptr);
}

// Risers of about 7 inches and treads of 10 stay inches in a feet design.
TEST_F(DeckTest, StairsKeepInchRisersAndTreadsInAFeetDesign) {
    Set(s, DS_UNIT_CODE, UNIT_FEET);
    deck->params[0] = 2.0f;  // 24 inches
    deck->params[1] = 0.5f;
    for (VertexRecord* v = deck->firstVertex; v; v = v->next) v->railHeight = 3.0f;
    OpeningInfo* info = Steps(0, 100, 60);
    info->height = 60.0f;  // 30 inches, more than the deck's elevation
    RebuildDeck(deck);
    std::vector<ObjectRecord*> treads = OfKind(deck, OBJ_STEP_TREAD);
    ASSERT_EQ(treads.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        Extent e = ExtentOf(treads[i]);
        EXPECT_NEAR(e.maxZ - e.minZ, 20.0f, 1e-3);
        EXPECT_NEAR(e.maxY - e.minY, 16.0f, 1e-3);
    }
    // Every post reaches 40 inches above what it stands for: the railing's
    // from the ground to above the deck's edge, the stairs' from their steps.
    size_t railingPosts = 0;
    for (const Extent& p : Posts(deck)) {
        if (p.MidZ() > -0.01f) {
            ++railingPosts;
            EXPECT_NEAR(p.minY, -48.0f - 80.0f, 1e-3);
        } else {
            EXPECT_NEAR(p.maxY - p.minY, 80.0f, 1e-3);
        }
    }
    EXPECT_GT(railingPosts, 0u);
}
