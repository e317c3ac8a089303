// A deck drawn with the Deck tool, steps inserted on one of its sides from
// its context menu, a railing and a staircase drawn with their tools: the
// plan shows their generated parts and the estimator's counters of
// balusters, posts and handrail length add up over the design.
#include <functional>

#include "builders/builders.h"
#include "model/objects.h"
#include "tests/tools/point_tools_fixture.h"
#include "tools/tools.h"

namespace {

struct Counters {
    int32_t balusters = 0;
    int32_t posts = 0;
    float handrail = 0.0f;
};

// The counters one rebuild adds, from zero.
Counters CountOf(const std::function<void()>& rebuild) {
    gBalusterCount = 0;
    gPostCount = 0;
    gHandrailLength = 0.0f;
    rebuild();
    return {gBalusterCount, gPostCount, gHandrailLength};
}

class DeckScenario : public PointTools {
protected:
    ObjectRecord* Find(int16_t kind) const {
        for (ObjectRecord* o : Objects())
            if (o->kind == kind) return o;
        return nullptr;
    }
    size_t CountChildren(const ObjectRecord* o, int16_t kind) const {
        size_t n = 0;
        for (const ObjectRecord* c = o->firstChild; c; c = c->next) n += c->kind == kind;
        return n;
    }
    // The plan as painted, and as painted without the object's parts.
    bool PlanShowsParts(ObjectRecord* o) {
        Repaint();
        const auto with = PlanPixels();
        void* parts = o->kindData;
        o->kindData = nullptr;
        Repaint();
        const auto without = PlanPixels();
        o->kindData = parts;
        Repaint();
        return with != without;
    }
};

TEST_F(DeckScenario, PartsAreShownAndTheCountersAddUp) {
    SelectTool(TOOL_DECK);
    DrawPoints({{-400, -300}, {0, -300}, {0, 100}, {-400, 100}});
    ObjectRecord* deck = Find(OBJ_DECK);
    ASSERT_NE(deck, nullptr);
    const Counters bare = CountOf([deck] { RebuildDeck(deck); });

    // Steps on the first side, from the side's context menu.
    AnswerMenu(10005);  // "Insert Steps"
    ClickAndRun(-200, -300, 1);
    ASSERT_EQ(CountChildren(deck, OBJ_DECK_STEPS), 1u);
    ASSERT_FALSE(Menus().empty());
    EXPECT_NE(Menus().back().find("Insert Steps"), std::string::npos);

    SelectTool(TOOL_RAILING);
    DrawPoints({{100, -300}, {400, -300}, {400, 0}});
    SelectTool(TOOL_STAIR);
    DrawPoints({{100, 100}, {400, 100}});
    ObjectRecord* railing = Find(OBJ_RAILING);
    ObjectRecord* stair = Find(OBJ_STAIRS);
    ASSERT_NE(railing, nullptr);
    ASSERT_NE(stair, nullptr);
    EXPECT_EQ(Objects().size(), 3u);

    // The deck's treads include those of the steps' flight, the stair's its own.
    EXPECT_TRUE(PlanShowsParts(deck));
    EXPECT_TRUE(PlanShowsParts(stair));
    Shot("deck_scenario");

    const Counters d = CountOf([deck] { RebuildDeck(deck); });
    const Counters r = CountOf([railing] { RebuildRailing(railing); });
    const Counters s = CountOf([stair] { RebuildStair(stair); });
    const Counters all = CountOf([this] { RebuildAllComponents(Doc()->firstLayer); });
    EXPECT_GT(r.balusters, 0);
    EXPECT_GT(s.balusters, 0);
    EXPECT_GT(d.posts, 0);
    // The steps open the deck's railing and bring handrails of their own.
    EXPECT_NE(d.balusters, bare.balusters);
    EXPECT_EQ(all.balusters, d.balusters + r.balusters + s.balusters);
    EXPECT_EQ(all.posts, d.posts + r.posts + s.posts);
    EXPECT_NEAR(all.handrail, d.handrail + r.handrail + s.handrail, 1e-2f);
    EXPECT_GT(all.handrail, 0.0f);
}

}  // namespace
