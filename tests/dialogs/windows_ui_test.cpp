// "Custom Window" as the Options menu and the plan's double clicks open it.
#include "model/objects.h"
#include "model/settings.h"
#include "model/units.h"
#include "resources/command_ids.h"
#include "tests/dialogs/dialog_ui.h"

namespace {

class CustomWindow : public DialogUi {};

TEST_F(CustomWindow, GrilleCountsStayWithinTheirBarsWhateverTheScroll) {
    Command(CMD_CUSTOM_WINDOW);
    HWND columns = Item(26), rows = Item(17);
    ASSERT_NE(columns, nullptr);
    RECT r;
    GetClientRect(columns, &r);
    // Six presses on the right arrow, then a thumb far beyond the end.
    POINT right = ScreenOfClient(columns, r.right - 3, r.bottom / 2);
    for (int i = 0; i < 6; ++i) {
        S().Pause(1000);
        S().Click(right.x, right.y);
    }
    S().Run();
    EXPECT_EQ(GetScrollPos(columns, SB_CTL), 4);
    Do([rows] {
        SendMessageA(GetParent(rows), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 9),
                     reinterpret_cast<LPARAM>(rows));
    });
    EXPECT_EQ(GetScrollPos(rows, SB_CTL), 4);
    Do([rows] {
        SendMessageA(GetParent(rows), WM_VSCROLL, MAKEWPARAM(SB_PAGEUP, 0),
                     reinterpret_cast<LPARAM>(rows));
    });
    ShotOf("window_grille");
    Enter();
    EXPECT_EQ(Get(Settings(), DS_WINDOW_GRILLE1), 4);
    EXPECT_EQ(Get(Settings(), DS_WINDOW_GRILLE2), 3);
}

TEST_F(CustomWindow, AWindowIsLentItsSizesWithoutTrimAndSill) {
    ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}});
    ObjectRecord* window = MakeOpening(OBJ_WINDOW, wall, 0);
    OpeningInfo* info = GetOpeningInfo(window);
    info->trimWidth = 3.0f;
    info->width = 84.0f;      // 42 inches: 36 and two trims
    info->height = 122.0f;    // 61 inches: 56, a trim and 2
    info->elevation = 44.0f;  // 22 inches: 24 less 2
    Repaint();
    DoubleClick(ScreenOf(150, 0));
    EXPECT_EQ(Text(23), "36.00\"");
    EXPECT_EQ(Text(24), "56.00\"");
    EXPECT_EQ(Text(25), "24.00\"");
    Fill(25, "90");
    Enter();
    // Lowered to fit under the wall: (96 * 2 - 6) - 122.
    EXPECT_FLOAT_EQ(info->elevation, 64.0f);
    EXPECT_FLOAT_EQ(info->width, 84.0f);
}

// The sill is 2 inches in a design of any unit.
TEST_F(CustomWindow, TheSillIsTwoInchesInADesignInMetres) {
    Set(Settings(), DS_UNIT_CODE, UNIT_METERS);
    ObjectRecord* wall = MakeWall({{0, 0}, {300, 0}});
    WallHeight(wall) = InchesToMeters(96.0f);
    ObjectRecord* window = MakeOpening(OBJ_WINDOW, wall, 0);
    OpeningInfo* info = GetOpeningInfo(window);
    info->trimWidth = InchesToMeters(3.0f);
    info->width = 84.0f;
    info->height = 122.0f;
    info->elevation = 44.0f;
    Repaint();
    DoubleClick(ScreenOf(150, 0));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(24), "56.00\"");
    EXPECT_EQ(Text(25), "24.00\"");
    Fill(24, "50");
    Enter();
    EXPECT_NEAR(info->height, 110.0f, 1e-3f);  // 50, a trim and 2 inches
    EXPECT_NEAR(info->elevation, 44.0f, 1e-3f);
}

}  // namespace
