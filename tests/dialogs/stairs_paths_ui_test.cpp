// The stairs, railing, wall-segment, pathway, fence and gate dialogs, from
// the Options menu and the plan's context menus and double clicks.
#include <string>

#include "dialogs/dialogs.h"
#include "model/objects.h"
#include "model/settings.h"
#include "model/tool_defaults.h"
#include "palettes/palettes.h"
#include "resources/command_ids.h"
#include "tests/dialogs/dialog_ui.h"

namespace {

// Drives the stairs, railing, wall segment, pathway, fence and gate dialogs and checks where their
// values end up. Dialogs opened on an object write to its record, and most of these tests also
// check that the tool's defaults stay as they were; the fence is the exception, as confirming it
// sets the tool's style too. The wall tests look for the edited segment in the floor's object
// list, because a height change can split the wall into several records.
class StairsPaths : public DialogUi {
protected:
    int Walls() const {
        int n = 0;
        // Counts the wall records in the floor's list, so a split shows up as a higher number.
        for (ObjectRecord* o = Floor()->firstObject; o; o = o->next) n += o->kind == OBJ_WALL;
        return n;
    }
};

TEST_F(StairsPaths, AStaircaseTakesItsFourLengthsAndHandrails) {
    ObjectRecord* stair = Make(OBJ_STAIRS, {{0, 0}, {200, 0}});
    stair->params[0] = 48.0f;
    stair->params[1] = 7.0f;
    stair->params[2] = 10.0f;
    stair->params[3] = 36.0f;
    stair->paramFlags[0] = 1;
    stair->paramFlags[1] = 0;
    Repaint();
    DoubleClick(ScreenOf(100, 0));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(4), "7.00\"");
    EXPECT_TRUE(Checked(7));
    EXPECT_FALSE(Checked(8));
    // "3-6" is 3 x 12 + 6 = 42 inches.
    Fill(3, "3-6");
    Fill(4, "6.5");
    ClickItem(7);
    // The two clicks swap the handrails: left goes from on to off, right from off to on.
    ClickItem(8);
    Enter();
    EXPECT_FLOAT_EQ(stair->params[0], 42.0f);
    EXPECT_FLOAT_EQ(stair->params[1], 6.5f);
    EXPECT_EQ(stair->paramFlags[0], 0u);
    EXPECT_EQ(stair->paramFlags[1], 1u);
    // The stairs tool keeps its defaults.
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_STAIR_WIDTH), 48.0f);
    EXPECT_EQ(GetSettingU8(Settings(), DS_STAIR_HANDRAIL_RIGHT), 1);
}

TEST_F(StairsPaths, ARailingsPostFlagsFollowTheCheckBox) {
    ObjectRecord* railing = Make(OBJ_RAILING, {{0, 0}, {200, 0}});
    railing->params[0] = 36.0f;
    railing->params[1] = 6.0f;
    railing->paramFlags[0] = 0;
    // Starts with flags that disagree, to show that the dialog displays the first and writes both.
    railing->paramFlags[1] = 1;
    Repaint();
    DoubleClick(ScreenOf(100, 0));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_FALSE(Checked(5));
    // Confirming with the box clear must reset the second flag from 1 to 0.
    Enter();
    EXPECT_EQ(railing->paramFlags[0], 0u);
    EXPECT_EQ(railing->paramFlags[1], 0u);
    DoubleClick(ScreenOf(100, 0));
    ClickItem(5);
    Fill(4, "4");
    Enter();
    EXPECT_EQ(railing->paramFlags[0], 1u);
    EXPECT_EQ(railing->paramFlags[1], 1u);
    // Only this railing gets the spacing of 4; the setting checked below is still 6.
    EXPECT_FLOAT_EQ(railing->params[1], 4.0f);
    EXPECT_EQ(GetSettingU8(Settings(), DS_RAILING_POSTS), 1);
    EXPECT_EQ(GetSettingU8(Settings(), DS_RAILING_OPTION), 1);
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_RAILING_BALUSTER_SPACING), 6.0f);
}

TEST_F(StairsPaths, ASegmentHoldingADoorRefusesItsNewHeight) {
    ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}});
    // The door goes on side 0, the only one this wall has.
    MakeOpening(OBJ_DOOR, wall, 0);
    Repaint();
    Menu(40, 0, 10001);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(3), "96.00\"");
    // The dimensioning and callout boxes stay hidden when the dialog opens.
    EXPECT_FALSE(Shown(4));
    EXPECT_FALSE(Shown(5));
    Type("120");
    Enter();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("This wall segment contains windows or doors.  All windows and doors "
                              "must be removed from the wall segment before its wall height can "
                              "be adjusted."),
              std::string::npos);
    EXPECT_FLOAT_EQ(wall->params[0], 96.0f);
    // The tool's wall height is as it was.
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_WALL_HEIGHT), 96.0f);
}

TEST_F(StairsPaths, ASegmentOfALongerWallBecomesAWallOfItsOwn) {
    // Four vertices without closing make three segments; the click at (300, 100) falls on the
    // middle one, from (300, 0) to (300, 200).
    ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}, {300, 200}, {0, 200}});
    // Taken before the edit, to be compared with the word afterwards.
    const uint32_t flags = GetSettingU32(Settings(), DS_DIM_ATTRIBUTES);
    Repaint();
    Menu(300, 100, 10001);
    ASSERT_NE(Dialog(), nullptr);
    Type("120");
    Enter();
    // The edited segment is a wall of its own; the rest keep the old height.
    ObjectRecord* split = nullptr;
    for (ObjectRecord* o = Floor()->firstObject; o; o = o->next) {
        if (o->kind != OBJ_WALL) continue;
        // The segment is recognised by its shape: exactly two vertices, both at x = 300. Other
        // walls on the floor must still be 96 high.
        const bool segment = CountVertexChain(o) == 2 && o->firstVertex->position[0] == 300.0f &&
                             o->firstVertex->next->position[0] == 300.0f;
        if (segment) {
            split = o;
        } else {
            EXPECT_FLOAT_EQ(o->params[0], 96.0f);
        }
    }
    ASSERT_NE(split, nullptr);
    // The new height goes to a new record, so a pointer to the original wall does not lead to the
    // edited segment.
    EXPECT_NE(split, wall);
    EXPECT_FLOAT_EQ(split->params[0], 120.0f);
    // A lower bound is enough here, as the test leaves open into how many walls the remaining
    // segments are divided.
    EXPECT_GE(Walls(), 2);
    // The settings' flag word, which mirrors the dimension style, is untouched.
    EXPECT_EQ(GetSettingU32(Settings(), DS_DIM_ATTRIBUTES), flags);
}

TEST_F(StairsPaths, OnlyTheSegmentHoldingTheWindowOfARoomKeepsItsHeight) {
    // A closed room whose window sits on its first (top) wall: the closing
    // (left) wall runs from the last vertex back to the first and holds none.
    ObjectRecord* room = MakeWall({{0, 0}, {300, 0}, {300, 200}, {0, 200}}, 1);
    MakeOpening(OBJ_WINDOW, room, 0);
    Repaint();
    Menu(0, 100, 10001);
    ASSERT_NE(Dialog(), nullptr);
    Type("102");
    Enter();
    EXPECT_TRUE(Boxes().empty());
    // Without this flag the loop would pass silently if no wall had taken the new height.
    bool found = false;
    for (ObjectRecord* o = Floor()->firstObject; o; o = o->next) {
        if (o->kind != OBJ_WALL || o->params[0] != 102.0f) continue;
        found = true;
        // The raised wall must be the left side alone, two vertices at x = 0, and not the whole
        // room.
        ASSERT_EQ(CountVertexChain(o), 2u);
        EXPECT_EQ(o->firstVertex->position[0], 0.0f);
        EXPECT_EQ(o->firstVertex->next->position[0], 0.0f);
    }
    EXPECT_TRUE(found) << "the closing wall kept its height";
    // The top wall, which holds the window, still refuses.
    Menu(40, 0, 10001);
    ASSERT_NE(Dialog(), nullptr);
    Type("110");
    Enter();
    // The first edit brought up no message, so the refusal is the only one counted.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("This wall segment contains windows or doors."), std::string::npos);
}

TEST_F(StairsPaths, TheOnlySegmentOfAWallChangesTheWallsHeight) {
    ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}});
    // Set on the side so that the test can see the flag both shown in the dialog and kept by the
    // edits.
    wall->firstVertex->sideFlags = SIDE_NO_CALLOUTS;
    Repaint();
    Menu(150, 0, 10001);
    // The boxes carry their state even while hidden: dimensioning on, callouts off because of the
    // flag.
    EXPECT_TRUE(Checked(4));
    EXPECT_FALSE(Checked(5));
    // Feet and inches with their marks, 8 x 12 = 96, which equals the present height, so nothing
    // may be split.
    Type("8'-0\"");
    Enter();
    EXPECT_EQ(Walls(), 1);
    EXPECT_FLOAT_EQ(wall->params[0], 96.0f);
    Menu(150, 0, 10001);
    Type("100");
    Enter();
    // With a single segment the height is changed in the original record and no new wall is
    // needed.
    EXPECT_FLOAT_EQ(wall->params[0], 100.0f);
    EXPECT_EQ(wall->firstVertex->sideFlags, SIDE_NO_CALLOUTS);
}

TEST_F(StairsPaths, APathWidthOfZeroIsRefusedAndTheDialogStaysOpen) {
    Command(CMD_CUSTOM_PATHWAY);
    HWND dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Text(11), "36.00\"");
    // Typing goes to the field that has the focus, here the width.
    Type("0");
    Enter();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("The Path Width must be greater than zero."), std::string::npos);
    // Still the same window, so the user can correct the entry in place.
    EXPECT_EQ(Dialog(), dialog);
    Fill(11, "4-0");
    Enter();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_PATHWAY_WIDTH), 48.0f);
    EXPECT_FLOAT_EQ(gPathwayWidth, 48.0f);
}

TEST_F(StairsPaths, APathwayTakesItsWidthAndKeepsItsEdging) {
    ObjectRecord* path = Make(OBJ_PATHWAY, {{0, 0}, {300, 0}});
    path->size = 36.0f;
    path->variant = 2;
    Repaint();
    DoubleClick(ScreenOf(150, 0));
    ASSERT_NE(Dialog(), nullptr);
    // The edging box lies outside the visible area but still reflects the variant, and confirming
    // must write that variant back as 2.
    EXPECT_TRUE(Checked(8));
    Type("60");
    Enter();
    EXPECT_FLOAT_EQ(path->size, 60.0f);
    EXPECT_EQ(path->variant, 2);
    EXPECT_EQ(path->color3, GetSettingRGB(Settings(), DS_FILL_COLOR));
    // The new width belongs to this pathway; the tool still draws at 36.
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_PATHWAY_WIDTH), 36.0f);
}

TEST_F(StairsPaths, CustomFenceOnARanchFenceOpensWithRanch) {
    ObjectRecord* fence = Make(OBJ_FENCE, {{0, 0}, {300, 0}});
    fence->textureId = 701;
    Repaint();
    Menu(150, 0, 10000);
    ASSERT_NE(Dialog(), nullptr);
    // Texture 701 on the fence selects radio 3002.
    EXPECT_TRUE(Checked(3002));
    ShotOf("custom_fence");
    Enter();
    EXPECT_EQ(fence->textureId, 701u);
    // Confirming without a change still copies the style to the tool: the setting, the texture and
    // the palette slot move together.
    EXPECT_EQ(gFenceTexture, 1502u);
    EXPECT_EQ(gToolStyle[7], 4u);
    EXPECT_EQ(GetSettingU16(Settings(), DS_FENCE_STYLE), 701);
    // From the menu: another style for the tool, or nothing on Cancel.
    Command(CMD_CUSTOM_FENCE);
    ClickItem(3001);
    Escape();
    // Escape discards the picked radio, so the setting stays at 701.
    EXPECT_EQ(GetSettingU16(Settings(), DS_FENCE_STYLE), 701);
    Command(CMD_CUSTOM_FENCE);
    ClickItem(3000);
    Enter();
    EXPECT_EQ(GetSettingU16(Settings(), DS_FENCE_STYLE), 703);
    // Radio 3000 changes all three values in step: 703, 1512 and slot value 1.
    EXPECT_EQ(gFenceTexture, 1512u);
    EXPECT_EQ(gToolStyle[7], 1u);
}

TEST_F(StairsPaths, AGateTakesItsWidthAndLeavesItsHeight) {
    Command(CMD_CUSTOM_GATE);
    EXPECT_EQ(Text(11), "36.00\"");
    Type("42");
    Enter();
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_GATE_WIDTH), 42.0f);
    // The height has no visible field, so it must come through the edit unchanged.
    EXPECT_FLOAT_EQ(GetSettingF32(Settings(), DS_GATE_HEIGHT), 36.0f);
}

}  // namespace
