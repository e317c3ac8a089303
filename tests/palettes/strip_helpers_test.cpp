// The strips' helpers in the running program: the zoom animation, the
// auto-repeat scrolling on the virtual clock, the label of a tool without
// one, and the choice of a drawing tool from a tile.
#include "palettes_fixture.h"
#include "planview/tool_state.h"

namespace {

using StripHelpers = PaletteUi;

TEST_F(StripHelpers, TheZoomAnimationGrowsFromTheSquareToTheRectangleAndLeavesNoTrace) {
    const RECT small{0, 0, 10, 10};
    // Frame 0 is a square 44 across about the start point, 100 - 22 = 78 to 100 + 22 = 122. Frame
    // 29, the last, has the size of the given rectangle about the end point: 400 - 5 = 395 to 400
    // + 5 = 405.
    const RECT first = ZoomRectFrame(100, 100, 400, 300, &small, 0);
    const RECT last = ZoomRectFrame(100, 100, 400, 300, &small, 29);
    EXPECT_EQ(first.left, 78);
    EXPECT_EQ(first.top, 78);
    EXPECT_EQ(first.right, 122);
    EXPECT_EQ(first.bottom, 122);
    EXPECT_EQ(last.left, 395);
    EXPECT_EQ(last.top, 295);
    EXPECT_EQ(last.right, 405);
    EXPECT_EQ(last.bottom, 305);
    std::vector<COLORREF> before, after;
    // Samples every second pixel of an area that encloses all of both end frames, before and after
    // the animation, so a leftover outline shows as a difference.
    for (int y = 70; y < 320; y += 2)
        for (int x = 70; x < 420; x += 2) before.push_back(S().Pixel(x, y));
    const uint32_t start = S().Now();
    Do([&] { AnimateZoomRect(100, 100, 400, 300, &small); });
    // The 30 frames must take at least 30 ms of the session's clock.
    EXPECT_GE(S().Now() - start, 30u);
    for (int y = 70; y < 320; y += 2)
        for (int x = 70; x < 420; x += 2) after.push_back(S().Pixel(x, y));
    EXPECT_EQ(after, before);
}

TEST_F(StripHelpers, AClickScrollsOneStepAndHoldingRepeatsOnTheClock) {
    Do([] { gStripScrollMax = 100; });
    const RECT c = FrameClient();
    const POINT down = FramePoint(c.right - 27, c.bottom - 58);
    const POINT up = FramePoint(c.right - 27, c.top + 48);
    // A click moves by 52 and stops at the range set above: 0 + 52 = 52, then 104 is cut to 100,
    // and a third click changes nothing. The click up then gives 100 - 52 = 48.
    for (int expected : {52, 100, 100}) {
        // Keeps clicks on the same spot further apart than the time of a double click, 500 ms by
        // default.
        S().Pause(1000);
        Click(down);
        EXPECT_EQ(gStripScrollPos, expected);
    }
    S().Pause(1000);
    Click(up);
    EXPECT_EQ(gStripScrollPos, 48);
    // The position is also remembered per tool, the wall's in slot 0.
    EXPECT_EQ(gPresetScroll[0], 48u);
    // A strip shorter than its window does not move.
    Do([] {
        gStripScrollMax = 1;
        gStripScrollPos = 0;
    });
    S().Pause(1000);
    Click(down);
    EXPECT_EQ(gStripScrollPos, 0);
}

// The virtual times at which the preset strip was painted after a scroll.
std::vector<uint32_t> gScrollTimes;
// The strip's own procedure, kept so that TimingProc can pass every message on.
WNDPROC gStripProc = nullptr;

LRESULT CALLBACK TimingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) gScrollTimes.push_back(GetTickCount());
    // The strip still has to paint itself: a WM_PAINT that leaves the window invalid would be sent
    // again and again and spoil the times.
    return CallWindowProcA(gStripProc, w, msg, wp, lp);
}

TEST_F(StripHelpers, HoldingAnArrowRepeatsAfter400MsThenEvery75Ms) {
    Do([] {
        gStripProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            gPopListWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TimingProc)));
        // Room for exactly six steps from 0, so that six paints can be timed.
        gStripScrollMax = 52 * 6;
        gScrollTimes.clear();
    });
    const RECT c = FrameClient();
    const POINT down = FramePoint(c.right - 27, c.bottom - 58);
    // Only the press is queued. With a release in the queue the arrow would scroll once and never
    // repeat.
    S().Press(down.x, down.y);
    // The button stays down until the loop has waited long without input.
    ASSERT_TRUE(S().RunUntilPolling());
    S().Release(down.x, down.y);
    S().Run();
    EXPECT_EQ(gStripScrollPos, 52 * 6);
    ASSERT_GE(gScrollTimes.size(), 6u);
    EXPECT_GE(gScrollTimes[1] - gScrollTimes[0], 400u);
    EXPECT_LE(gScrollTimes[1] - gScrollTimes[0], 410u);
    // The first gap is the 400 ms delay, checked above; the other four between the six steps are
    // repeats of 75 ms.
    for (size_t i = 2; i < 6; ++i) {
        EXPECT_GE(gScrollTimes[i] - gScrollTimes[i - 1], 75u) << i;
        EXPECT_LE(gScrollTimes[i] - gScrollTimes[i - 1], 80u) << i;
    }
}

TEST_F(StripHelpers, AToolWithoutALabelDrawsNone) {
    const RECT c = FrameClient();
    // Fills the label's place with red, draws the label of the given tool over it and returns how
    // many red pixels are left.
    const auto paintAndLabel = [&](int16_t tool) {
        Do([&] {
            HDC dc = GetDC(gFrameWindow);
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            const RECT label{c.right - 53, c.top + 28, c.right - 1, c.top + 42};
            FillRect(dc, &label, red);
            DeleteObject(red);
            gPaletteTool = tool;
            DrawPaletteLabel(dc, 0);
            ReleaseDC(gFrameWindow, dc);
        });
        int red = 0;
        for (int y = c.top + 28; y < c.top + 42; ++y)
            for (int x = c.right - 53; x < c.right - 1; ++x)
                red += ClientPixel(gFrameWindow, x, y) == RGB(255, 0, 0);
        return red;
    };
    // The place is 52 by 14, so 728 red pixels mean that nothing was drawn, and 0 that the label
    // covered it all.
    EXPECT_EQ(paintAndLabel(5249), 52 * 14);
    EXPECT_EQ(paintAndLabel(3000), 0);
}

int gButtonPaints = 0;
WNDPROC gButtonProc = nullptr;

// A plain function with global state, because a window procedure cannot be a lambda that captures
// the test's variables.
LRESULT CALLBACK CountingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) ++gButtonPaints;
    return CallWindowProcA(gButtonProc, w, msg, wp, lp);
}

TEST_F(StripHelpers, SelectingTheCurrentDrawingToolRedrawsNothing) {
    HWND deck = ToolButton(TOOL_DECK);
    ASSERT_NE(deck, nullptr);
    Do([deck] {
        gButtonProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(deck, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingProc)));
        gButtonPaints = 0;
        SelectDrawingTool(TOOL_DECK);
    });
    EXPECT_EQ(gCurrentTool, TOOL_DECK);
    EXPECT_EQ(gSelectedToolButton, deck);
    // Shows that the counter works; without it the 0 expected below would prove nothing.
    EXPECT_GT(gButtonPaints, 0);
    Do([] {
        gButtonPaints = 0;
        SelectDrawingTool(TOOL_DECK);
        // The number after the last drawing tool must be ignored, leaving the deck tool current
        // and its button unpainted.
        SelectDrawingTool(3015);  // no drawing tool
    });
    EXPECT_EQ(gButtonPaints, 0);
    EXPECT_EQ(gCurrentTool, TOOL_DECK);
}

}  // namespace
