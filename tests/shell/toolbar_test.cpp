// The toolbar: strip buttons that switch the symbol bar, view buttons that
// send their commands, push-button tracking, hover feedback, the question
// without a design; and the plant-growth slider's bar and age text.
#include <windows.h>

#include <algorithm>
#include <string>

#include "palettes/palettes.h"
#include "planview/planview.h"
#include "shell/shell.h"
#include "shell/tool_windows.h"
#include "shell/toolbar.h"
#include "resources/command_ids.h"
#include "tests/shell/shell_program.h"
#include "view3d/view3d.h"

namespace {

// Clicks and hovers at fixed client coordinates of the toolbar, then checks the hit test, the
// symbol bar's mode, the recorded commands, the buttons' edges and the status text; the slider
// tests call its text and drawing functions directly. SetUp starts the program first and then the
// command spy. At turns toolbar coordinates into screen ones for the simulated pointer, and
// ClickAt and MoveTo let the program run until it has dealt with the input, while tests that hold
// a button down send the press and release themselves.
class Toolbar : public ShellProgram {
protected:
    void SetUp() override {
        ShellProgram::SetUp();
        SpyOnCommands();
    }
    POINT At(int x, int y) { return ScreenPoint(gToolbarWindow, x, y); }
    // A click on the toolbar well apart from the last one.
    void ClickAt(int x, int y) {
        S().Pause(1000);
        POINT p = At(x, y);
        S().Click(p.x, p.y);
        S().Run();
    }
    void MoveTo(int x, int y) {
        POINT p = At(x, y);
        S().Move(p.x, p.y);
        S().Run();
    }
};

TEST_F(Toolbar, HitTestFindsEachButtonAndTheStripButtonsReachFurtherDown) {
    // The points sit on the edges of the hit areas. The strip buttons cover x 535 to 568 and 569
    // to 602, down to y 35; the view buttons start at 618, 34 apart, and end at y 28. The last one
    // therefore ends at 618 + 4 * 34 - 1 = 753, and 754 finds nothing.
    struct Case {
        int x, y, id;
    } cases[] = {
        {535, 2, 5251},  {568, 28, 5251}, {569, 10, 5248}, {602, 35, 5248}, {585, 36, -1},
        {620, 28, 5257}, {620, 29, -1},   {660, 10, 5258}, {700, 10, 5259}, {753, 10, 5260},
        {610, 10, -1},   {754, 10, -1},   {534, 10, -1},   {600, 1, -1},
    };
    for (const Case& c : cases) {
        RECT r{};
        EXPECT_EQ(ToolbarHitTest(c.x, c.y, &r), c.id) << c.x << "," << c.y;
    }
    // At y 33 the point is in the strip button's longer hit area, yet the returned rectangle still
    // ends at 28 like that of the other buttons.
    RECT r{};
    ToolbarHitTest(580, 33, &r);
    EXPECT_EQ(r.bottom, 28);
}

TEST_F(Toolbar, StripButtonShowsTheSymbolBarThenSendsItsCommand) {
    ClickAt(585, 15);
    EXPECT_EQ(gPaletteTool, 5248);
    EXPECT_EQ(gSymbarMode, 3);
    EXPECT_TRUE(IsWindowVisible(gSymbarWindow));
    EXPECT_FALSE(IsWindowVisible(gPopListWindow));
    EXPECT_EQ(Commands(), std::vector<int>{});
    // It keeps its pressed look.
    EXPECT_EQ(EdgeAround(gToolbarWindow, RECT{569, 2, 601, 27}), -1);
    // The bar is already showing this button's mode, so the second click sends the command that
    // the first one did not.
    ClickAt(585, 15);
    EXPECT_EQ(Commands(), std::vector<int>{CMD_SYMBAR_OBJECTS});
}

TEST_F(Toolbar, PlantButtonChoosesThePlantsMode) {
    ClickAt(550, 15);
    EXPECT_EQ(gPaletteTool, 5251);
    EXPECT_EQ(gSymbarMode, 4);
}

TEST_F(Toolbar, ViewButtonsSendTheirCommands) {
    for (int id : {5257, 5258, 5259, 5260}) {
        Commands().clear();
        // Aims at the middle of a button: for 5259 that is 618 + 2 * 34 + 16 = 702. A view
        // button's id is also the command it sends.
        ClickAt(618 + (id - 5257) * 34 + 16, 15);
        EXPECT_EQ(Commands(), std::vector<int>{id});
    }
}

TEST_F(Toolbar, MovingOffDuringAPressRunsNothing) {
    POINT p = At(635, 15);
    S().Press(p.x, p.y);
    // Waits until the press is being tracked, so that the sunken edge can be seen while the button
    // is still down.
    ASSERT_TRUE(S().RunUntilPolling());
    EXPECT_EQ(EdgeAround(gToolbarWindow, RECT{618, 2, 650, 27}), -1);
    // From y 15 this goes to 75, far below the button's last row at 28, so the release must not
    // count.
    S().Move(p.x, p.y + 60);
    S().Release(p.x, p.y + 60);
    S().Run();
    EXPECT_EQ(Commands(), std::vector<int>{});
    EXPECT_EQ(EdgeAround(gToolbarWindow, RECT{618, 2, 650, 27}), 1);
}

TEST_F(Toolbar, WithoutADesignAViewButtonOffersANewOne) {
    std::string asked;
    int answer = IDNO;
    S().OnModal([&](harness::ModalEvent& e, intptr_t& result) {
        if (e.kind != "messagebox") return false;
        asked = e.text;
        result = answer;
        return true;
    });
    CloseDesign();
    ASSERT_EQ(gCurrentDocument, nullptr);
    // Drops whatever closing the design recorded, since the first entry is examined below.
    Commands().clear();
    answer = IDYES;
    ClickAt(735, 15);
    EXPECT_EQ(asked,
              "No design windows are open.  To use this option, you must either open an "
              "existing design, or create a new design.  Would you like to create a new design?");
    ASSERT_FALSE(Commands().empty());
    // After a yes, command 2 comes first and a design exists at the end, but the clicked button's
    // own command, 5260, is not sent.
    EXPECT_EQ(Commands()[0], 2);
    EXPECT_EQ(std::count(Commands().begin(), Commands().end(), 5260), 0);
    EXPECT_NE(gCurrentDocument, nullptr);
}

TEST_F(Toolbar, HoverRaisesAButtonShowsItsHelpAndLeavesWithThePointer) {
    MoveTo(700, 15);  // the first move after a command only ends the refresh
    MoveTo(640, 15);
    // The drawn button is 32 pixels wide within its step of 34; the next one is therefore drawn
    // from 652.
    RECT drawn{618, 2, 650, 27};
    EXPECT_EQ(gHotRectWindow, gToolbarWindow);
    EXPECT_TRUE(EqualRect(&gHotRect, &drawn));
    EXPECT_EQ(EdgeAround(gToolbarWindow, drawn), 1);
    EXPECT_EQ(gLastStatusId, 5257);
    MoveTo(670, 15);
    EXPECT_EQ(EdgeAround(gToolbarWindow, drawn), 0);
    EXPECT_EQ(EdgeAround(gToolbarWindow, RECT{652, 2, 684, 27}), 1);
    EXPECT_EQ(gLastStatusId, 5258);
    Shot("toolbar_hover");
    // Right of the last button, so the highlight and the help text both have to go.
    MoveTo(850, 15);
    EXPECT_EQ(gHotRectWindow, nullptr);
    EXPECT_EQ(EdgeAround(gToolbarWindow, RECT{652, 2, 684, 27}), 0);
    EXPECT_EQ(gLastStatusId, -1);
}

// ---- The plant-growth slider ---------------------------------------------------

using GrowthSlider = ShellProgram;

TEST_F(GrowthSlider, AgeTextOfEachPosition) {
    ASSERT_EQ(gPlantGrowthSteps, 23);
    struct Case {
        // The first positions are steps of three months, with 0 treated like 1. From 4 on the
        // cases fit the position less 3 in years: 4 gives 1, 5 gives 2 and 23 gives 20. Position
        // 40 lies beyond the last step and keeps the last text.
        int position;
        const char* text;
    } cases[] = {{0, "3 Months"}, {1, "3 Months"}, {2, "6 Months"},  {3, "9 Months"},
                 {4, "1 Year"},   {5, "2 Years"},  {23, "20 Years"}, {40, "20 Years"}};
    for (const Case& c : cases) {
        char text[32];
        GetPlantGrowthAgeText(static_cast<int16_t>(c.position), text, sizeof(text));
        EXPECT_STREQ(text, c.text) << c.position;
    }
}

TEST_F(GrowthSlider, BarGrowsFromTheBottomOfTheTrack) {
    // The full track is 44 pixels for 23 steps, and heights are rounded: 12 * 44 / 23 is 22.96 and
    // gives 23, 11 * 44 / 23 is 21.04 and gives 21. Position 0 still draws the 2 pixels of
    // position 1, so the bar does not vanish.
    struct Case {
        int position, height;
    } cases[] = {{23, 44}, {0, 2}, {1, 2}, {12, 23}, {11, 21}};
    for (const Case& c : cases) {
        int b = Do([&] {
            HDC dc = GetDC(gFrameWindow);
            DrawPlantGrowthSlider(dc, static_cast<int16_t>(c.position));
            ReleaseDC(gFrameWindow, dc);
            RECT r;
            GetClientRect(gFrameWindow, &r);
            return static_cast<int>(r.bottom);
        });
        COLORREF bar = Do([] { return GetSysColor(COLOR_HIGHLIGHT); });
        int height = 0;
        // Counts the bar's pixels in one column over the track's 44 rows, from b - 85 to b - 42.
        for (int y = b - 85; y < b - 41; ++y) height += PixelAt(gFrameWindow, 10, y) == bar;
        EXPECT_EQ(height, c.height) << c.position;
        // The bar stands on the track's bottom.
        EXPECT_EQ(PixelAt(gFrameWindow, 10, b - 42), bar);
        // The first row below the track must stay free, which the count above would not notice.
        EXPECT_NE(PixelAt(gFrameWindow, 10, b - 41), bar);
    }
}

}  // namespace
