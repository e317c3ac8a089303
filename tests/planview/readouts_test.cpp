// The readout pane: its pictures and the live readouts, compared pixel by
// pixel with the expected text drawn in the pane's font; the status help.
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "resources/command_ids.h"
#include "shell/shell.h"
#include "frame_shared/status_bar.h"
#include "plan_fixture.h"

class Readouts : public PlanUi {
protected:
    // Formats with the design's current settings, so a test that changes the units or number
    // format must do so before it builds the expected text.
    std::string Length(float v) const {
        char text[256];
        FormatLength(v, text, sizeof(text), Settings(), 1);
        return text;
    }

    bool Empty() const { return PaneShows(""); }
};

// Each clearing call comes while another text is on show, so an empty pane proves that the old
// text was wiped. The clearing value differs by readout: 32000 for the angle, 0 for the length.
TEST_F(Readouts, EachReadoutWritesItsLabelAndValueAndItsNoneClears) {
    Do([] { ShowLengthReadout(30.0f); });
    EXPECT_TRUE(PaneShows("Length:  " + Length(30.0f)));
    Do([] { ShowAngleReadout(44.6f); });
    // The angle is rounded to whole degrees: 44.6 reads as 45.
    EXPECT_TRUE(PaneShows("Angle:  45 degrees"));
    Do([] { ShowViewDistanceReadout(12.0f); });
    EXPECT_TRUE(PaneShows("View Distance:  " + Length(12.0f)));
    Do([] { ShowAngleReadout(32000.0f); });
    EXPECT_TRUE(Empty());
    Do([] { ShowReadoutMessage("Calculating Deck Square Footage..."); });
    EXPECT_TRUE(PaneShows("Calculating Deck Square Footage..."));
    Do([] { ShowLengthReadout(0.0f); });
    EXPECT_TRUE(Empty());
}

TEST_F(Readouts, TheSizeReadoutShowsOnlyItsNonZeroParts) {
    Do([] { ShowSizeReadout(10.0f, 0.0f, 8.0f); });
    EXPECT_TRUE(PaneShows("Width: " + Length(UnzoomFloat(10.0f)) +
                          ", Height: " + Length(UnzoomFloat(8.0f))));
    // None of these is exactly zero, yet the pane must stay empty: parts this small count as zero,
    // and with no part left the readout clears.
    Do([] { ShowSizeReadout(0.4f, 0.3f, 0.2f); });
    EXPECT_TRUE(Empty());
}

TEST_F(Readouts, TheAreaReadoutGoesThroughTheNumberFormatEvenInMetric) {
    Set(Settings(), DS_UNIT_SYSTEM, 4);
    Do([] { ShowAreaReadout(144.0f, 72.0f); });
    float w = PointsToUnits(144.0f, Settings(), 0), d = PointsToUnits(72.0f, Settings(), 0);
    // The area is the product of the two converted sides divided by 12, put through the same
    // formatter as the lengths; the division applies in metric too.
    EXPECT_TRUE(PaneShows("Width: " + Length(w) + ", Depth: " + Length(d) +
                          ", Area: " + Length(w * d / 12.0f)));
}

TEST_F(Readouts, MetricDiametersAreInMetres) {
    Set(Settings(), DS_UNIT_SYSTEM, 4);
    // The value comes in inches: 39.37 of them make one metre, shown with two decimals.
    Do([] { ShowDiameterReadout(39.37f); });
    EXPECT_TRUE(PaneShows("Diameter:  1.00 m.", 69));
}

TEST_F(Readouts, ClickingAWallShowsTheLengthOfItsSelectedRun) {
    ObjectRecord* wall = MakeWall({{0, 0}, {240, 0}, {240, 120}, {0, 120}});
    Repaint();
    Click(ScreenOf(120, 0));  // selects the segment from the first vertex
    EXPECT_TRUE(PaneShows("Length:  " + Length(PointsToUnits(240, Settings(), 0))));
    // Vertices 2 and 3 selected: the segment between them alone.
    Do([wall] {
        // The click left the first side selected, so everything is deselected first; otherwise
        // that side could still count in the run. The two vertices marked next are (240, 0) and
        // (240, 120), which gives the 120 points expected.
        SelectOnLayers(gCurrentDocument->firstLayer, SELECT_OFF, false);
        wall->firstVertex->next->selected = 1;
        wall->firstVertex->next->next->selected = 1;
        ShowWallLengthReadout(wall);
    });
    EXPECT_TRUE(PaneShows("Length:  " + Length(PointsToUnits(120, Settings(), 0))));
}

// In an English design in feet with two decimals the lengths read in
// inches, as the inch sign after them says: a wall of 8 feet is 96.00".
TEST_F(Readouts, TwoDecimalsShowInchesInADesignInFeet) {
    Set(Settings(), DS_UNIT_CODE, 2);
    Set(Settings(), DS_NUMBER_FORMAT, 5060);
    MakeWall({{0, 0}, {192, 0}});  // 96 inches
    Repaint();
    Click(ScreenOf(96, 0));
    // The text is spelled out because Length() uses the program's own formatter and would repeat a
    // mistake in it. The wall's 192 points at 2 points to the inch make 96 inches.
    EXPECT_TRUE(PaneShows("Length:  96.00\""));
}

TEST_F(Readouts, ClickingAnObjectShowsTheSizeOfTheSelection) {
    Make(OBJ_POLYGON, {{0, 0}, {200, 0}, {200, 100}, {0, 100}}, 1);
    Repaint();
    Click(ScreenOf(100, 0));
    EXPECT_TRUE(PaneShows("Width: " + Length(PointsToUnits(200, Settings(), 0)) +
                          ", Depth: " + Length(PointsToUnits(100, Settings(), 0))));
    Shot("readout_size");
    // This point lies well outside the 200 by 100 polygon, so the click hits bare plan and drops
    // the selection, and the readout goes with it.
    Click(ScreenOf(500, 400));
    EXPECT_TRUE(Empty());
}

TEST_F(Readouts, ThePaneShowsTheRulerButtonAndTogglesTheRulerLeftOfX25) {
    // Copies the pixels of columns 1 to 24, so the button's states are compared with each other
    // and not with a stored picture.
    auto button = [this] {
        std::vector<COLORREF> out;
        for (int y = 0; y < 17; ++y)
            for (int x = 1; x < 25; ++x) out.push_back(ClientPixel(Pane(), x, y));
        return out;
    };
    std::vector<COLORREF> off = button();
    // Column 24 is the last that toggles and column 25 the first that does not, so the two clicks
    // test both sides of the limit. The second must leave the flag and the picture as they were;
    // the third, at 10, switches the ruler off again.
    Click(ScreenOfClient(Pane(), 24, 8));
    EXPECT_TRUE(Doc()->rulerShown);
    std::vector<COLORREF> on = button();
    EXPECT_NE(on, off);
    Click(ScreenOfClient(Pane(), 25, 8));
    EXPECT_TRUE(Doc()->rulerShown);
    EXPECT_EQ(button(), on);
    Click(ScreenOfClient(Pane(), 10, 8));
    EXPECT_FALSE(Doc()->rulerShown);
    EXPECT_EQ(button(), off);
    // The separators are drawn in the shadow and highlight colours.
    EXPECT_EQ(ClientPixel(Pane(), 24, 5), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ClientPixel(Pane(), 25, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(ClientPixel(Pane(), 50, 5), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ClientPixel(Pane(), 51, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(Readouts, StatusHelpRedrawsTheBarOnlyForANewId) {
    auto bar = [this] {
        std::vector<COLORREF> out;
        RECT r;
        GetClientRect(gStatusBarWindow, &r);
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < 300; ++x) out.push_back(ClientPixel(gStatusBarWindow, x, y));
        return out;
    };
    Do([] {
        strcpy(gStatusHintText, "Drawing a wall");
        SetStatusHelp(-4);
    });
    EXPECT_EQ(gLastStatusId, -4);
    EXPECT_EQ(gCaptionStatusId, -4);
    std::vector<COLORREF> wall = bar();
    // The hint text changes but the id stays -4. Equal pixels afterwards show that the call left
    // the bar alone, so new text under an unchanged id does not appear.
    Do([] {
        strcpy(gStatusHintText, "Changed");
        SetStatusHelp(-4);
    });
    EXPECT_EQ(bar(), wall);
    Do([] { SetStatusHelp(-1); });
    EXPECT_NE(bar(), wall);
    EXPECT_EQ(gLastStatusId, -1);
}

// The readout follows what it measures: deleting the measured wall, with
// the Delete key or with Clear, clears its length at once.
TEST_F(Readouts, DeletingTheMeasuredWallClearsItsLength) {
    // Both ways of deleting run in one program, so the second pass relies on the first having
    // emptied the floor: its wall goes in the same place.
    for (bool key : {true, false}) {
        SCOPED_TRACE(key ? "Delete key" : "Clear");
        MakeWall({{0, 0}, {240, 0}});
        Repaint();
        Click(ScreenOf(120, 0));
        // Without this check the test could pass on a pane that never showed a length.
        ASSERT_TRUE(PaneShows("Length:  " + Length(PointsToUnits(240, Settings(), 0))));
        if (key) {
            S().Key(VK_DELETE);
            S().Run();
        } else {
            Command(CMD_CLEAR);  // Edit > Clear
        }
        EXPECT_EQ(CountObjects(Floor()), 0);
        EXPECT_TRUE(Empty());
    }
}

// The floor button shows the working floor of the active design: switching
// to a design window on another floor shows that floor at once.
TEST_F(Readouts, TheFloorButtonFollowsTheActiveDesign) {
    HWND button = GetWindow(gFloorToolWindow, GW_CHILD);
    ASSERT_NE(button, nullptr);
    auto picture = [&] {
        RECT r;
        GetClientRect(button, &r);
        std::vector<COLORREF> out;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x) out.push_back(ClientPixel(button, x, y));
        return out;
    };
    // DesignWindow() follows the program's current plan window, so this handle is kept before the
    // new design takes its place.
    HWND first = DesignWindow();
    const std::vector<COLORREF> firstFloor = picture();
    Command(CMD_NEW);
    HWND second = DesignWindow();
    Command(CMD_WORK_SECOND_FLOOR);
    const std::vector<COLORREF> secondFloor = picture();
    // If both floors gave the same picture, the comparisons below would prove nothing, so the test
    // stops here.
    ASSERT_NE(secondFloor, firstFloor);
    // The MDI client takes the child to activate in wParam. No floor command is sent, so a changed
    // button can come only from the activation.
    Do([first] { SendMessageA(gClientWindow, WM_MDIACTIVATE, (WPARAM)first, 0); });
    EXPECT_EQ(picture(), firstFloor);
    Do([second] { SendMessageA(gClientWindow, WM_MDIACTIVATE, (WPARAM)second, 0); });
    EXPECT_EQ(picture(), secondFloor);
}
