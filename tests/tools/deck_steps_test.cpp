// Steps on deck sides: made in the middle of their side, narrowed, moved or
// removed when the side changes.
#include "tests/tools/tool_ops_fixture.h"

#include "builders/builders.h"
#include "tests/builders/deck_fixture.h"

#include "model/units.h"

namespace {

class DeckSteps : public ToolOpsTest {
protected:
    // A closed deck whose first side runs from (0, 0) to (length, 0).
    ObjectRecord* Deck(float length) {
        return Make(OBJ_DECK, {{0, 0, 0}, {length, 0, 0}, {length, 0, 300}, {0, 0, 300}}, first, 1);
    }
    ObjectRecord* StepsOn(ObjectRecord* deck) {
        AddDeckSideSteps(deck, deck->firstVertex, deck->firstVertex->next);
        std::vector<ObjectRecord*> c = Children(deck);
        return c.empty() ? nullptr : c.back();
    }
    static std::array<float, 2> Ends(const ObjectRecord* steps) {
        return {steps->firstVertex->position[0], steps->firstVertex->next->position[0]};
    }
};

TEST_F(DeckSteps, NewStepsSitInTheMiddleOfTheirSide) {
    ObjectRecord* deck = Deck(200);
    ObjectRecord* other = StepsOn(Deck(200));
    ObjectRecord* steps = StepsOn(deck);
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->kind, OBJ_DECK_STEPS);
    EXPECT_EQ(steps->parent, deck);
    EXPECT_EQ(steps->layer, nullptr);
    EXPECT_EQ(steps->color1, Get(s, DS_WINDOW_TRIM_COLOR));
    EXPECT_EQ(steps->color3, RGB16_UNSET);
    EXPECT_EQ(steps->lineStyle, 6);
    const OpeningInfo* info = Info(steps);
    const float width = UnitsToPoints(60.0f, s, 0);  // the default, 60 inches
    EXPECT_FLOAT_EQ(info->width, width);
    EXPECT_FLOAT_EQ(info->height, UnitsToPoints(24.0f, s, 0));
    EXPECT_FLOAT_EQ(info->centerFromA, 100);
    EXPECT_FLOAT_EQ(info->centerToB, 100);
    EXPECT_EQ(info->count1, 1);
    EXPECT_EQ(info->count2, 1);
    EXPECT_EQ(info->hostA, deck->firstVertex);
    EXPECT_EQ(info->hostB, deck->firstVertex->next);
    EXPECT_FLOAT_EQ(Ends(steps)[0], 100 - width / 2);
    EXPECT_FLOAT_EQ(Ends(steps)[1], 100 + width / 2);
    EXPECT_EQ(steps->firstVertex->selected, 1);
    EXPECT_NE(other, steps);
    // Further steps come after those a side already has.
    ObjectRecord* more = StepsOn(deck);
    EXPECT_EQ(Children(deck), (std::vector<ObjectRecord*>{steps, more}));
}

TEST_F(DeckSteps, StepsOnAShortSideAreElevenNarrowerThanIt) {
    ObjectRecord* steps = StepsOn(Deck(50));
    ASSERT_NE(steps, nullptr);
    EXPECT_FLOAT_EQ(Info(steps)->width, 39);
    EXPECT_FLOAT_EQ(Ends(steps)[0], 5.5f);
    EXPECT_FLOAT_EQ(Ends(steps)[1], 44.5f);
    EXPECT_EQ(StepsOn(Deck(10)), nullptr);  // no room for any
}

TEST_F(DeckSteps, AShortenedSideNarrowsAndMovesItsSteps) {
    ObjectRecord* deck = Deck(200);
    ObjectRecord* steps = StepsOn(deck);
    deck->firstVertex->next->position[0] = 100;  // the side is now 100: span 94
    EXPECT_EQ(CheckDeckSteps(deck), 0);
    const OpeningInfo* info = Info(steps);
    EXPECT_FLOAT_EQ(info->width, 81);           // span - 13
    EXPECT_FLOAT_EQ(info->centerFromA, 45.5f);  // span - (width / 2 + 8)
    EXPECT_FLOAT_EQ(info->centerToB, 54.5f);
    EXPECT_FLOAT_EQ(Ends(steps)[0], 5);
    EXPECT_FLOAT_EQ(Ends(steps)[1], 86);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DeckSteps, StepsOnAnUpperFloorStandOnItsBase) {
    ObjectRecord* deck = Deck(200);
    UnlinkObject(deck);
    AddObjectToLayer(deck, second);
    ObjectRecord* steps = StepsOn(deck);
    EXPECT_EQ(CheckDeckSteps(deck), 0);
    EXPECT_FLOAT_EQ(steps->firstVertex->position[1], -InchesToPoints(96.0f, s));
}

TEST_F(DeckSteps, StepsThatNoLongerFitAreRemovedWithOneMessage) {
    ObjectRecord* deck = Deck(200);
    StepsOn(deck);
    StepsOn(deck);
    ObjectRecord* kept = Make(OBJ_DECK, {{0, 0, 0}, {200, 0, 0}, {200, 0, 300}}, first, 1);
    StepsOn(kept);
    deck->firstVertex->next->position[0] = 15;  // span 9: no width is left
    EXPECT_EQ(CheckDeckSteps(deck), 2);
    EXPECT_TRUE(Children(deck).empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{MSG_DECK_STEPS_REMOVED});
    // Steps whose side vertex left the deck go too.
    Info(kept->firstChild)->hostB = deck->firstVertex;
    EXPECT_EQ(CheckDeckSteps(kept), 1);
}

// The same on the builders' test deck, whose rebuild keeps its steps where
// they fit.

TEST_F(DeckTest, StepsThatNoLongerFitAreRemoved) {
    Steps(0, 100, 60);
    Steps(1, 100, 60);
    V(1)->position[0] = 15.0f;  // the first side leaves its steps no width
    RebuildDeck(deck);
    ASSERT_EQ(CountChildren(), 1u);
    EXPECT_EQ(GetOpeningInfo(deck->firstChild)->hostA, V(1));
    EXPECT_EQ(CheckDeckSteps(deck), 0);
    // Steps whose two vertices are no longer one side go as well.
    GetOpeningInfo(deck->firstChild)->hostA = V(3);
    EXPECT_EQ(CheckDeckSteps(deck), 1);
    EXPECT_EQ(CountChildren(), 0u);
}

TEST_F(DeckTest, NewStepsSitInTheMiddleOfTheSide) {
    Set(s, DS_DECK_STEPS_WIDTH, 60.0f);
    Set(s, DS_DECK_STEPS_HEIGHT, 24.0f);
    AddDeckSideSteps(deck, V(0), V(1));
    ObjectRecord* steps = deck->firstChild;
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->kind, OBJ_DECK_STEPS);
    EXPECT_EQ(steps->parent, deck);
    OpeningInfo* info = GetOpeningInfo(steps);
    EXPECT_EQ(info->hostA, V(0));
    EXPECT_EQ(info->hostB, V(1));
    EXPECT_FLOAT_EQ(info->centerFromA, 100.0f);
    EXPECT_FLOAT_EQ(info->width, 120.0f);
    EXPECT_FLOAT_EQ(info->height, 48.0f);
    EXPECT_EQ(info->count1, 1);
    ExpectPoints(Points(steps), {{40, 0, 0}, {160, 0, 0}});
    // On a side too short the width is the side less 11.
    AddDeckSideSteps(deck, V(1), V(2));
    Set(s, DS_DECK_STEPS_WIDTH, 500.0f);
    AddDeckSideSteps(deck, V(2), V(3));
    EXPECT_FLOAT_EQ(GetOpeningInfo(steps->next->next)->width, 189.0f);
}

}  // namespace
