// The virtual ruler: shown and hidden with its button, drawn over the plan
// with its grips and its length, dragged by its body or a grip, and read.
#include <cstring>
#include <string>

#include "dialogs/dialogs.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "shared/gnrlmath.h"
#include "plan_fixture.h"

// Drives the plan's ruler with scripted mouse input and checks it both by the end points kept in
// the document and by pixels on screen. The Ruler fixture turns snapping off and clicks the ruler
// button, so its tests begin with a shown band from -144 to 144 along depth 0, while the one
// PlanUi test looks at the state before that click. A test that writes the end points directly has
// to call Repaint() before it reads pixels. The zoom used here gives 0.6 pixel per plan point, so
// 30 pixels are 50 points.
class Ruler : public PlanUi {
protected:
    void SetUp() override {
        PlanUi::SetUp();
        Set(Settings(), DS_SNAP_TO_GRID, 0);
        Click(ScreenOfClient(Doc()->readoutPane, 10, 8));  // the ruler button
        ASSERT_TRUE(Doc()->rulerShown);
    }

    float Length() const {
        return GetLineLength(Doc()->rulerStartX, Doc()->rulerStartDepth, Doc()->rulerEndX,
                             Doc()->rulerEndDepth);
    }

    void Drag(POINT from, POINT to) {
        S().Pause(1000);
        S().Move(from.x, from.y);
        S().Press(from.x, from.y);
        // The press has to reach the drag loop before the mouse moves, so that the loop takes
        // `from` as its starting point.
        EXPECT_TRUE(S().RunUntilPolling());
        S().Move(to.x, to.y);
        EXPECT_TRUE(S().RunUntilPolling());
        S().Release(to.x, to.y);
        S().Run();
    }

    // The label strip of a horizontal ruler: the rows between the ticks
    // along its two edges, over the middle of the band.
    std::vector<COLORREF> LabelStrip() const {
        float cx, cy;
        ClientOf(0, 0, &cx, &cy);
        std::vector<COLORREF> out;
        // This gives 11 rows of 81 pixels around the model origin, the middle of the default
        // ruler. The order is fixed, so two strips are equal only if they match pixel by pixel.
        for (int y = int(cy) - 5; y <= int(cy) + 5; ++y)
            for (int x = int(cx) - 40; x <= int(cx) + 40; ++x)
                out.push_back(ClientPixel(Plan(), x, y));
        return out;
    }
};

TEST_F(PlanUi, ANewDesignsRulerIsTwelveFeetAlongTheOriginAndHidden) {
    EXPECT_FALSE(Doc()->rulerShown);
    EXPECT_EQ(Doc()->rulerStartX, -144.0f);
    EXPECT_EQ(Doc()->rulerStartDepth, 0.0f);
    EXPECT_EQ(Doc()->rulerEndX, 144.0f);
    EXPECT_EQ(Doc()->rulerEndDepth, 0.0f);
    // Starts true, so that the false expected below has to come from the call.
    bool hit = true;
    Do([&] {
        POINT p{0, 0};
        int part = 0;
        hit = HitTestRuler(&p, &part);
    });
    EXPECT_FALSE(hit);
}

TEST_F(Ruler, ItIsAYellowBandWithBlackGripsOverThePlan) {
    Shot("ruler");
    float cx, cy;
    ClientOf(60, 0, &cx, &cy);
    EXPECT_EQ(ClientPixel(Plan(), int(cx), int(cy) - 3), RGB(255, 255, 0));
    // The grips sit a grip's size in from each end.
    float sx, sy, ex, ey;
    ClientOf(-144 + 14, 0, &sx, &sy);
    ClientOf(144 - 14, 0, &ex, &ey);
    EXPECT_EQ(ClientPixel(Plan(), int(sx), int(sy)), RGB(0, 0, 0));
    EXPECT_EQ(ClientPixel(Plan(), int(ex), int(ey)), RGB(0, 0, 0));
    // Beyond the band's edge the plan shows.
    EXPECT_NE(ClientPixel(Plan(), int(cx), int(cy) - 40), RGB(255, 255, 0));
}

TEST_F(Ruler, AHitTestTellsTheBodyAndEachGrip) {
    std::vector<std::pair<bool, int>> got;
    Do([&] {
        RECT start{}, end{};
        GetRulerStartHandle(&start);
        GetRulerEndHandle(&end);
        POINT points[] = {{(start.left + start.right) / 2, (start.top + start.bottom) / 2},
                          {(end.left + end.right) / 2, (end.top + end.bottom) / 2},
                          {0, 5},
                          {0, 60}};
        for (POINT p : points) {
            // Starts at -1, so the 0 expected for a miss must have been written by HitTestRuler.
            // The other parts are 1 for the body, 2 for the start grip and 3 for the end grip.
            int part = -1;
            bool hit = HitTestRuler(&p, &part);
            got.push_back({hit, part});
        }
    });
    std::vector<std::pair<bool, int>> want{{true, 2}, {true, 3}, {true, 1}, {false, 0}};
    EXPECT_EQ(got, want);
}

TEST_F(Ruler, DraggingTheBodyMovesTheRulerAndAPressOnItSelectsNothing) {
    ObjectRecord* line = Make(OBJ_LINE, {{-100, 0}, {100, 0}});  // under the ruler
    Repaint();
    POINT from = ScreenOf(40, 0);
    // At 0.6 pixel per point this is 100 points right and 50 down: the ends go from -144 and 144
    // to -44 and 244.
    POINT to{from.x + 60, from.y + 30};
    Drag(from, to);
    EXPECT_FLOAT_EQ(Doc()->rulerStartX, -44.0f);
    EXPECT_FLOAT_EQ(Doc()->rulerStartDepth, 50.0f);
    EXPECT_FLOAT_EQ(Doc()->rulerEndX, 244.0f);
    EXPECT_FLOAT_EQ(Doc()->rulerEndDepth, 50.0f);
    EXPECT_FALSE(IsObjectSelected(line));
}

TEST_F(Ruler, DraggingAGripMovesOnlyItsEndAndTheReadoutFollows) {
    float sx, sy;
    ClientOf(144 - 14, 0, &sx, &sy);
    POINT from = ScreenOfClient(Plan(), int(sx), int(sy));
    S().Pause(1000);
    S().Move(from.x, from.y);
    S().Press(from.x, from.y);
    EXPECT_TRUE(S().RunUntilPolling());
    // 30 pixels are 50 points, which takes the end from 144 to 194 and the length to 194 + 144 =
    // 338.
    S().Move(from.x + 30, from.y);
    EXPECT_TRUE(S().RunUntilPolling());
    // Inside the drag the end follows and the readout shows the new length.
    EXPECT_FLOAT_EQ(Doc()->rulerEndX, 194.0f);
    char text[256];
    FormatLength(PointsToUnits(338, Settings(), 0), text, sizeof(text), Settings(), 1);
    EXPECT_TRUE(PaneShows(std::string("Length:  ") + text));
    S().Release(from.x + 30, from.y);
    S().Run();
    EXPECT_FLOAT_EQ(Doc()->rulerStartX, -144.0f);
    EXPECT_FLOAT_EQ(Doc()->rulerEndX, 194.0f);
    EXPECT_FLOAT_EQ(Doc()->rulerEndDepth, 0.0f);
}

TEST_F(Ruler, AnEndDraggedTooCloseStays72PointsAwayInItsDirection) {
    float sx, sy;
    ClientOf(144 - 14, 0, &sx, &sy);
    POINT from = ScreenOfClient(Plan(), int(sx), int(sy));
    // The grip sits 14 inside the end, so aiming it at -128 puts the end at -114, about 32 points
    // from the start and well under the minimum of 72.
    POINT to = ScreenOf(-144 + 30 - 14, 10);  // the end 30 right of the start, a little lower
    Drag(from, to);
    EXPECT_NEAR(Length(), 72.0f, 0.01f);
    EXPECT_GT(Doc()->rulerEndX, Doc()->rulerStartX);
    EXPECT_GT(Doc()->rulerEndDepth, 0.0f);
}

TEST_F(Ruler, WithSnapOnAPressFirstSnapsBothEndsToTheGrid) {
    Set(Settings(), DS_SNAP_TO_GRID, 1);
    Doc()->rulerStartX = -143.0f;
    Doc()->rulerEndX = 145.5f;
    Repaint();
    // The mouse does not move between press and release, so the ends can change by snapping alone:
    // -143 goes to -144 and 145.5 to 144, the nearest multiples of 4.
    Click(ScreenOf(0, 0));
    // The snap spacing is 2 inches: 4 plan points.
    EXPECT_FLOAT_EQ(Doc()->rulerStartX, -144.0f);
    EXPECT_FLOAT_EQ(Doc()->rulerEndX, 144.0f);
}

TEST_F(Ruler, ItsLengthReadsTheRightWayUpInEitherDirection) {
    std::vector<COLORREF> leftToRight = LabelStrip();
    Doc()->rulerStartX = 144.0f;
    Doc()->rulerEndX = -144.0f;
    Repaint();
    EXPECT_EQ(LabelStrip(), leftToRight);
    // The label is the length in the design's format, written across the band.
    char text[256];
    FormatLength(PointsToUnits(288, Settings(), 0), text, sizeof(text), Settings(), 1);
    EXPECT_STREQ(text, "12'-0\"");
    // Two strips without a label would also be equal, so this makes sure that black text was there
    // to compare.
    int dark = 0;
    for (COLORREF c : leftToRight) dark += c == RGB(0, 0, 0);
    EXPECT_GT(dark, 10);
}

TEST_F(Ruler, ASnapSpacingOfZeroDrawsNoTicks) {
    auto edge = [this] {
        float cx, cy;
        // A row 13 pixels above the ruler's axis is still inside the band but crosses the ticks
        // along its edge.
        ClientOf(0, 0, &cx, &cy);
        std::vector<COLORREF> out;
        for (int x = int(cx) - 60; x < int(cx) + 60; ++x)
            out.push_back(ClientPixel(Plan(), x, int(cy) - 13));
        return out;
    };
    std::vector<COLORREF> ticked = edge();
    Set(Settings(), DS_SNAP_SPACING_H, 0.0f);
    Repaint();
    std::vector<COLORREF> plain = edge();
    EXPECT_NE(plain, ticked);
    for (COLORREF c : plain) EXPECT_EQ(c, RGB(255, 255, 0));
}
