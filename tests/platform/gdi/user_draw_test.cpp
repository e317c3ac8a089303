// USER drawing calls (FillRect's relatives and the 3D edges) and the screen
// DC, whose drawing marks the screen dirty.
#include <memory>

#include "backend/backend.h"
#include "core/screen.h"
#include "gdi_fixture.h"

using gdi_test::DibDC;

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

COLORREF Sys(int i) {
    return GetSysColor(i);
}

TEST(GdiUserDraw, FrameRectDrawsAOnePixelBorder) {
    DibDC d(12, 12);
    SetROP2(d.dc, R2_NOT);  // ignored
    RECT r{2, 3, 9, 10};
    EXPECT_TRUE(FrameRect(d.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    // The border lies inside the rectangle, whose right and bottom edges are exclusive: the last
    // column is 8, the last row 9.
    EXPECT_EQ(d.Bounds(kWhite), r);
    // The frame is 7 by 7: two full rows of 7, and two columns of the 5 pixels left between them.
    EXPECT_EQ(d.Count(RGB(0, 0, 0)), 2 * 7 + 2 * 5);
    EXPECT_EQ(d.At(5, 6), kWhite);
    RECT s{0, 0, 12, 12};
    // A system colour index plus one can stand in for a brush handle.
    EXPECT_TRUE(FrameRect(d.dc, &s, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1)));
    EXPECT_EQ(d.At(0, 5), Sys(COLOR_HIGHLIGHT));
}

TEST(GdiUserDraw, InvertRectLeavesOutRightAndBottom) {
    DibDC d(12, 12);
    RECT r{2, 3, 9, 10};
    InvertRect(d.dc, &r);
    EXPECT_EQ(d.Bounds(kWhite), r);
    // All 7 by 7 pixels turn from white to black, the inside as well as the border.
    EXPECT_EQ(d.Count(RGB(0, 0, 0)), 49);
}

TEST(GdiUserDraw, FocusRectInvertsEveryOtherBorderPixel) {
    DibDC d(12, 12);
    RECT r{2, 2, 10, 8};
    DrawFocusRect(d.dc, &r);
    EXPECT_EQ(d.Bounds(kWhite), r);
    EXPECT_EQ(d.At(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(d.At(3, 2), kWhite);
    EXPECT_EQ(d.At(5, 5), kWhite);
    // The 8 by 6 border has 2 * 8 + 2 * 4 = 24 pixels, and half of them are inverted. The dots
    // begin at the top-left corner.
    EXPECT_EQ(d.Count(RGB(0, 0, 0)), 12);
}

TEST(GdiUserDraw, RaisedAndSunkenEdges) {
    // Each case names system colours for the outer and the inner one-pixel line, first for the
    // left and top sides, then for the right and bottom.
    struct Case {
        UINT edge, flags;
        int outerTL, outerBR, innerTL, innerBR;
    } cases[] = {
        {EDGE_RAISED, BF_RECT, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DHILIGHT, COLOR_3DSHADOW},
        {EDGE_SUNKEN, BF_RECT, COLOR_3DSHADOW, COLOR_3DHILIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
        {EDGE_RAISED, BF_RECT | BF_SOFT, COLOR_3DHILIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT,
         COLOR_3DSHADOW},
        {EDGE_ETCHED, BF_RECT, COLOR_3DSHADOW, COLOR_3DHILIGHT, COLOR_3DHILIGHT, COLOR_3DSHADOW},
        {EDGE_SUNKEN, BF_RECT | BF_FLAT, COLOR_3DSHADOW, COLOR_3DSHADOW, COLOR_3DFACE,
         COLOR_3DFACE},
        {EDGE_SUNKEN, BF_RECT | BF_MONO, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME, COLOR_WINDOW,
         COLOR_WINDOW},
    };
    for (const Case& c : cases) {
        // The unusual background shows that, without BF_MIDDLE, the inside stays as it was, like
        // the pixels outside the rectangle.
        DibDC d(20, 20, RGB(1, 2, 3));
        RECT r{2, 2, 18, 16};
        EXPECT_TRUE(DrawEdge(d.dc, &r, c.edge, c.flags));
        EXPECT_EQ(d.At(2, 8), Sys(c.outerTL)) << c.edge << " " << c.flags;
        EXPECT_EQ(d.At(8, 2), Sys(c.outerTL));
        // The rectangle ends before column 18 and row 16, so its outer line is at column 17 and
        // row 15, and the inner right-hand line at column 16.
        EXPECT_EQ(d.At(17, 8), Sys(c.outerBR));
        EXPECT_EQ(d.At(8, 15), Sys(c.outerBR));
        EXPECT_EQ(d.At(17, 2), Sys(c.outerBR));  // the bottom-right colour owns the corners
        EXPECT_EQ(d.At(3, 8), Sys(c.innerTL));
        EXPECT_EQ(d.At(16, 8), Sys(c.innerBR));
        EXPECT_EQ(d.At(8, 8), RGB(1, 2, 3));
        EXPECT_EQ(d.At(18, 8), RGB(1, 2, 3));
        // The rectangle is changed only on request, by BF_ADJUST.
        EXPECT_EQ(r, (RECT{2, 2, 18, 16}));
    }
}

TEST(GdiUserDraw, EdgeSidesMiddleAndAdjust) {
    DibDC d(20, 20, RGB(1, 2, 3));
    RECT r{2, 2, 18, 16};
    DrawEdge(d.dc, &r, BDR_RAISEDINNER, BF_LEFT | BF_BOTTOM | BF_MIDDLE | BF_ADJUST);
    // BDR_RAISEDINNER is a single line, so each side drawn moves in by one pixel: left from 2 to
    // 3, bottom from 16 to 15. Top and right have no line and stay.
    EXPECT_EQ(r, (RECT{3, 2, 18, 15}));
    EXPECT_EQ(d.At(2, 5), Sys(COLOR_3DHILIGHT));
    EXPECT_EQ(d.At(8, 15), Sys(COLOR_3DSHADOW));
    EXPECT_EQ(d.At(8, 2), Sys(COLOR_3DFACE));  // no top line: the middle reaches it
    EXPECT_EQ(d.At(17, 8), Sys(COLOR_3DFACE));
    EXPECT_EQ(d.At(18, 8), RGB(1, 2, 3));
}

// A backend that records what the screen hands it.
class RecordingBackend : public plat::Backend {
public:
    // The region stays the property of the test and must live as long as the backend writes to it.
    explicit RecordingBackend(plat::Region* out) : out_(out) {}
    // This size is also the one the screen DC reports, so the tests below work in 64 by 48.
    bool Open(int& w, int& h) override {
        w = 64;
        h = 48;
        return true;
    }
    void Close() override {}
    // Regions add up over several calls, so a test clears its region before the step it wants to
    // look at.
    void Present(const plat::Surface&, const plat::Region& dirty) override {
        *out_ = out_->Union(dirty);
    }
    bool Pump(int) override { return false; }
    bool IsHeadless() const override { return false; }

private:
    plat::Region* out_;
};

TEST(GdiScreenDC, DrawsAnywhereOnTheScreenAndMarksItDirty) {
    plat::Region presented;
    plat::SetBackend(std::make_unique<RecordingBackend>(&presented));
    ASSERT_TRUE(plat::EnsureBackend());
    // The first flush delivers whatever is dirty from opening the backend. Clearing the region
    // afterwards leaves only what the line marks.
    plat::screen::Flush(true);
    presented.Clear();
    HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 64);
    SetROP2(dc, R2_NOTXORPEN);
    MoveToEx(dc, 10, 20, nullptr);
    LineTo(dc, 30, 20);
    const plat::Surface& s = plat::screen::Get();
    // Column 5 lies outside the line and supplies the background value the line was drawn over.
    uint32_t before = s.Row32(20)[5];
    // The default pen is black, so R2_NOTXORPEN comes down to inverting the pixel.
    EXPECT_EQ(s.Row32(20)[10], ~(before ^ 0) & 0xFFFFFF);
    plat::screen::Flush(true);
    // LineTo leaves out its end point: the pixels are 10 to 29 in row 20, which is just this
    // rectangle.
    EXPECT_TRUE(presented.ContainsRect(RECT{10, 20, 30, 21}));
    EXPECT_FALSE(presented.Contains(40, 40));
    // Drawing it again restores the screen.
    LineTo(dc, 10, 20);
    // The way back covers 30 to 11, again without its end point. Column 15 is inverted twice,
    // while columns 10 and 30 are each inverted once, so a pixel in between is checked.
    EXPECT_EQ(s.Row32(20)[15], before);
    // Column 70 is beyond the width of 64.
    EXPECT_EQ(GetPixel(dc, 70, 5), CLR_INVALID);
    DeleteDC(dc);
    plat::ShutdownBackend();
}

TEST(GdiScreenDC, EveryPresentGetsWhatChangedSinceTheLastOne) {
    // Drawing under a headless backend, which is handed nothing ...
    plat::SetHeadlessScreenSize(64, 48);
    plat::SetBackend(plat::MakeHeadlessBackend());
    ASSERT_TRUE(plat::EnsureBackend());
    HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    MoveToEx(dc, 10, 20, nullptr);
    LineTo(dc, 30, 20);
    plat::screen::Flush(true);
    // One line has been flushed and this one is still waiting when the backend changes, so neither
    // state may limit what the new backend gets.
    LineTo(dc, 30, 30);
    // ... then a backend of the same size that shows the screen: it gets all
    // of it first.
    plat::Region presented;
    plat::SetBackend(std::make_unique<RecordingBackend>(&presented));
    ASSERT_TRUE(plat::EnsureBackend());
    plat::screen::Flush(true);
    EXPECT_TRUE(presented.ContainsRect(RECT{0, 0, 64, 48}));
    // A fill of the whole screen, presented, then a short line: the line is
    // presented again, and nothing else.
    RECT all{0, 0, 64, 48};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    plat::screen::Flush(true);
    presented.Clear();
    MoveToEx(dc, 10, 40, nullptr);
    LineTo(dc, 20, 40);
    plat::screen::Flush(true);
    EXPECT_TRUE(presented.ContainsRect(RECT{10, 40, 20, 41}));
    // The fill painted this pixel but the line did not. Finding it here would mean the presented
    // fill was handed over a second time.
    EXPECT_FALSE(presented.Contains(40, 10));
    // Marks inside what is waiting to be presented change nothing of it.
    presented.Clear();
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The line runs from (20, 40) up to (20, 10), wholly inside the fill still waiting, and must
    // not narrow it to the line.
    LineTo(dc, 20, 10);
    plat::screen::Flush(true);
    EXPECT_TRUE(presented.ContainsRect(all));
    DeleteDC(dc);
    plat::ShutdownBackend();
    // The size outlasts the backend, so it is set to 1024 by 768 for the tests that follow.
    plat::SetHeadlessScreenSize(1024, 768);
}

// Lines written straight into the screen's pixels mark what they painted
// from their ends: every pixel a segment or a polyline changes is presented,
// in every direction, for a solid pen and for a dotted one whose gaps are
// left alone.
TEST(GdiScreenDC, LinesPresentEveryPixelTheyChange) {
    plat::Region presented;
    plat::SetBackend(std::make_unique<RecordingBackend>(&presented));
    ASSERT_TRUE(plat::EnsureBackend());
    HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    const plat::Surface& s = plat::screen::Get();
    SetBkMode(dc, TRANSPARENT);
    RECT all{0, 0, 64, 48};
    // Every pair of steps gives 49 directions: flat, upright, diagonal, shallow and steep ones,
    // and a segment of no length at 0, 0.
    const int steps[] = {-9, -4, -1, 0, 1, 4, 9};
    for (int style : {PS_SOLID, PS_DOT}) {
        HPEN pen = CreatePen(style, 0, RGB(255, 255, 255));
        HGDIOBJ old = SelectObject(dc, pen);
        for (bool poly : {false, true})
            for (int dx : steps)
                for (int dy : steps) {
                    // The screen is made black and that change flushed away, so any other colour
                    // found later comes from the line.
                    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                    plat::screen::Flush(true);
                    presented.Clear();
                    // The middle segment has no length, and the last point is the first offset
                    // turned by 90 degrees. For a step of 9, 4 the points are (30, 23), (39, 27)
                    // twice and (26, 32). All cases stay on the screen.
                    const POINT pts[4] = {
                        {30, 23}, {30 + dx, 23 + dy}, {30 + dx, 23 + dy}, {30 - dy, 23 + dx}};
                    if (poly) {
                        Polyline(dc, pts, 4);
                    } else {
                        MoveToEx(dc, pts[0].x, pts[0].y, nullptr);
                        LineTo(dc, pts[1].x, pts[1].y);
                    }
                    plat::screen::Flush(true);
                    // Only painted pixels that were not presented count. A region larger than the
                    // line is accepted.
                    int missed = 0;
                    for (int y = 0; y < 48; ++y)
                        for (int x = 0; x < 64; ++x)
                            missed += (s.Row32(y)[x] & 0xFFFFFF) != 0 && !presented.Contains(x, y);
                    EXPECT_EQ(missed, 0)
                        << "style " << style << " polyline " << poly << " to " << dx << "," << dy;
                }
        // The pen has to leave the DC before it can be deleted.
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    DeleteDC(dc);
    plat::ShutdownBackend();
}

}  // namespace
