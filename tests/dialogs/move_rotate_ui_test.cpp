// "Move" and "Rotate" of the selection.
#include "model/settings.h"
#include "resources/command_ids.h"
#include "tests/dialogs/dialog_ui.h"

namespace {

// Moves and turns a selected outline through the dialogs and checks where its first vertex lands.
// Commands act on the selection, so each test selects everything before opening a dialog.
// Positions count two points to the inch, and a positive second offset lowers position[2].
class MoveRotate : public DialogUi {};

TEST_F(MoveRotate, MoveByCartesianAndPolarOffsets) {
    ObjectRecord* box = Make(OBJ_FILL, {{0, 0}, {100, 0}, {100, 100}}, 1);
    Command(CMD_SELECT_ALL);
    Command(CMD_MOVE);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(5), "0\"");
    EXPECT_EQ(Text(6), "0\"");
    Type("12");
    Key(VK_TAB);
    Type("6");
    Enter();
    // 12 inches across make 24 points, and 6 inches make 12, taken off position[2].
    EXPECT_FLOAT_EQ(box->firstVertex->position[0], 24.0f);
    EXPECT_FLOAT_EQ(box->firstVertex->position[2], -12.0f);
    Command(CMD_MOVE);
    ClickItem(10);
    EXPECT_EQ(Text(7), "Angle");
    EXPECT_EQ(Text(8), "Distance");
    EXPECT_FALSE(Checked(9));
    // The angle shows degrees; a typed text stays through the switches.
    EXPECT_EQ(Text(5), "0");
    EXPECT_EQ(Text(6), "0\"");
    ClickItem(9);
    EXPECT_EQ(Text(5), "0\"");
    // Only field 6 is typed in, so the switch keeps its "4" while the untouched field 5 changes
    // from a length to degrees.
    Fill(6, "4");
    ClickItem(10);
    EXPECT_EQ(Text(5), "0");
    EXPECT_EQ(Text(6), "4");
    Fill(5, "90");
    Fill(6, "10");
    Enter();
    // The polar move starts from (24, -12): 10 inches at 90 degrees leave the first value alone
    // and take 20 off the second.
    EXPECT_NEAR(box->firstVertex->position[0], 24.0f, 0.001f);
    EXPECT_NEAR(box->firstVertex->position[2], -32.0f, 0.001f);
}

// In a metric design the Cartesian fields show centimetres; the Polar
// angle shows and reads plain degrees.
TEST_F(MoveRotate, ThePolarAngleShowsDegreesInAMetricDesign) {
    ObjectRecord* box = Make(OBJ_FILL, {{0, 0}, {100, 0}, {100, 100}}, 1);
    Set(Settings(), DS_UNIT_SYSTEM, 4);
    Command(CMD_SELECT_ALL);
    Command(CMD_MOVE);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(5), "0.00 cm");
    ClickItem(10);
    EXPECT_EQ(Text(5), "0");
    EXPECT_EQ(Text(6), "0.00 cm");
    Fill(5, "180");
    Fill(6, "25.4");  // 10 inches
    Enter();
    // 25.4 cm are 10 inches or 20 points, and 180 degrees points them towards negative
    // position[0].
    EXPECT_NEAR(box->firstVertex->position[0], -20.0f, 0.01f);
    EXPECT_NEAR(box->firstVertex->position[2], 0.0f, 0.01f);
}

TEST_F(MoveRotate, RotateTurnsByDegreesEvenInAMetricDesign) {
    ObjectRecord* line = Make(OBJ_FILL, {{0, 0}, {100, 0}, {100, 20}}, 1);
    Set(Settings(), DS_UNIT_SYSTEM, 4);
    Command(CMD_SELECT_ALL);
    Command(CMD_ROTATE);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(3), "0");
    EXPECT_TRUE(Checked(6));
    Type("90");
    Enter();
    // A quarter turn about the middle (50, 10): (0, 0) goes to (40, 60).
    EXPECT_NEAR(line->firstVertex->position[0], 40.0f, 0.01f);
    EXPECT_NEAR(line->firstVertex->position[2], 60.0f, 0.01f);
    Command(CMD_ROTATE);
    ClickItem(7);
    Fill(3, "-1.5707963");
    Enter();
    // Item 7 reads radians: a quarter turn back about the same middle, (50, 10), returns (40, 60)
    // to (0, 0).
    EXPECT_NEAR(line->firstVertex->position[0], 0.0f, 0.01f);
    EXPECT_NEAR(line->firstVertex->position[2], 0.0f, 0.01f);
}

}  // namespace
