// The deck dialogs: a deck's sides, its elevation and its steps.
#include "model/objects.h"
#include "model/settings.h"
#include "tests/dialogs/dialog_ui.h"

namespace {

// Drives the deck dialogs through menu commands and a double click, then checks the records they
// change. Each test builds its deck with Deck() and opens its dialog at (150, 0), the middle of
// the first side, so the side picked is the one firstVertex holds.
class DeckDialogs : public DialogUi {
protected:
    ObjectRecord* Deck() {
        ObjectRecord* deck = Make(OBJ_DECK, {{0, 0}, {300, 0}, {300, 200}, {0, 200}}, 1);
        deck->params[0] = 24.0f;
        deck->params[1] = 6.0f;
        for (VertexRecord* v = deck->firstVertex; v; v = v->next) {
            // Both flags start set, so a test can clear one and see that the other is kept.
            v->sideFlags = SIDE_HANDRAIL | SIDE_SKIRT_TRIM;
            v->railHeight = 36.0f;
        }
        Repaint();
        return deck;
    }
};

TEST_F(DeckDialogs, ApplyToEntireDeckChangesEverySide) {
    ObjectRecord* deck = Deck();
    Menu(150, 0, 10006);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Checked(50));
    EXPECT_TRUE(Checked(10));
    EXPECT_EQ(Text(20), "36.00\"");
    // The box starts checked, so this click clears the handrail flag.
    ClickItem(50);
    Fill(20, "42");
    // Choosing 11 instead of 10 carries the edit to every side.
    ClickItem(11);
    Enter();
    for (VertexRecord* v = deck->firstVertex; v; v = v->next) {
        EXPECT_EQ(v->sideFlags, SIDE_SKIRT_TRIM);
        EXPECT_FLOAT_EQ(v->railHeight, 42.0f);
    }
    // The selected side alone.
    Menu(150, 0, 10006);
    // Without a click on 11, clearing the skirt trim reaches the picked side alone.
    ClickItem(51);
    Enter();
    EXPECT_EQ(deck->firstVertex->sideFlags, 0u);
    EXPECT_EQ(deck->firstVertex->next->sideFlags, SIDE_SKIRT_TRIM);
}

TEST_F(DeckDialogs, TheDeckElevationMovesEveryVertex) {
    ObjectRecord* deck = Deck();
    Menu(150, 0, 10002);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(5), "24.00\"");
    Type("30");
    Enter();
    EXPECT_FLOAT_EQ(deck->params[0], 30.0f);
    // Heights are negative at two plan points an inch: 30 inches give -60.
    for (VertexRecord* v = deck->firstVertex; v; v = v->next)
        EXPECT_FLOAT_EQ(v->position[1], -60.0f);
    // The design's own elevation setting stays at 24.
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_DECK_ELEVATION), 24.0f);
}

TEST_F(DeckDialogs, DeckStepsTakeTheirSizeAndHandrails) {
    ObjectRecord* deck = Deck();
    Menu(150, 0, 10005);  // "Insert Steps"
    ObjectRecord* steps = deck->firstChild;
    ASSERT_NE(steps, nullptr);
    Repaint();
    DoubleClick(ScreenOf(150, 0));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(22), "60.00\"");
    EXPECT_EQ(Text(23), "24.00\"");
    EXPECT_TRUE(Checked(53));
    Fill(22, "4-0");
    ClickItem(54);
    Enter();
    OpeningInfo* info = GetOpeningInfo(steps);
    // 4-0 is four feet, 48 inches, stored as 96 plan points.
    EXPECT_FLOAT_EQ(info->width, 96.0f);
    EXPECT_EQ(info->count1, 1);
    EXPECT_EQ(info->count2, 0);
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_DECK_STEPS_WIDTH), 60.0f);
}

}  // namespace
