// Lines: Bresenham pixels without the last one, styled cosmetic pens and
// their pattern phase, background modes, wide pens, clipping and huge
// coordinates.
#include <chrono>
#include <iterator>
#include <vector>

#include "gdi_fixture.h"

using gdi_test::DibDC;

namespace {

const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// The row y of a picture as '#' (black), '.' (white) and 'o' (other).
std::string Row(const DibDC& d, int y, int x0, int x1) {
    std::string s;
    for (int x = x0; x < x1; ++x) {
        COLORREF c = d.At(x, y);
        s += c == kBlack ? '#' : c == kWhite ? '.' : 'o';
    }
    return s;
}

void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

HPEN Use(HDC dc, int style, int width, COLORREF c = kBlack) {
    HPEN p = CreatePen(style, width, c);
    DeleteObject(SelectObject(dc, p));
    return p;
}

// Clips a 65 x 48 picture to two rectangles that leave out the lower right
// column: a clip the fast path for one rectangle does not take. Gives what
// SelectClipRgn gives.
int SelectClipOfMany(HDC dc) {
    HRGN clip = CreateRectRgn(0, 0, 65, 20);
    HRGN lower = CreateRectRgn(0, 20, 64, 48);
    CombineRgn(clip, clip, lower, RGN_OR);
    const int kind = SelectClipRgn(dc, clip);
    DeleteObject(clip);
    DeleteObject(lower);
    return kind;
}

TEST(GdiLines, LineToLeavesOutItsLastPixel) {
    struct Case {
        int x0, y0, x1, y1;
    } cases[] = {{2, 5, 10, 5}, {10, 5, 2, 5}, {4, 1, 4, 9},  {4, 9, 4, 1},
                 {1, 1, 9, 9},  {9, 9, 1, 1},  {2, 3, 12, 7}, {3, 12, 7, 2}};
    for (const Case& c : cases) {
        DibDC d(16, 16);
        Line(d.dc, c.x0, c.y0, c.x1, c.y1);
        int len = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
        EXPECT_EQ(d.Count(kBlack), len) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
        EXPECT_EQ(d.At(c.x0, c.y0), kBlack);
        EXPECT_EQ(d.At(c.x1, c.y1), kWhite);
        POINT p;
        GetCurrentPositionEx(d.dc, &p);
        EXPECT_EQ(p.x, c.x1);
        EXPECT_EQ(p.y, c.y1);
    }
}

TEST(GdiLines, BresenhamStepsOncePerColumn) {
    DibDC d(16, 8);
    Line(d.dc, 0, 0, 10, 3);
    int lastY = 0;
    for (int x = 0; x < 10; ++x) {
        int n = 0, y = -1;
        for (int r = 0; r < 8; ++r)
            if (d.At(x, r) == kBlack) ++n, y = r;
        ASSERT_EQ(n, 1) << "column " << x;
        EXPECT_GE(y, lastY);
        EXPECT_LE(y - lastY, 1);
        lastY = y;
    }
    EXPECT_EQ(d.At(0, 0), kBlack);
    EXPECT_EQ(lastY, 3);
}

TEST(GdiLines, ZeroLengthAndNullPenDrawNothing) {
    DibDC d(8, 8);
    Line(d.dc, 3, 3, 3, 3);
    EXPECT_EQ(d.CountNot(kWhite), 0);
    DeleteObject(SelectObject(d.dc, GetStockObject(NULL_PEN)));
    Line(d.dc, 0, 0, 7, 7);
    POINT pts[3] = {{0, 0}, {7, 0}, {7, 7}};
    Polyline(d.dc, pts, 3);
    EXPECT_EQ(d.CountNot(kWhite), 0);
}

// The row a dash pattern gives over n pixels, padded with '.' to `width`.
std::string Pattern(std::vector<int> dashes, int n, int width) {
    std::string s;
    for (size_t i = 0; static_cast<int>(s.size()) < n; i = (i + 1) % dashes.size())
        s += std::string(dashes[i], i % 2 ? '.' : '#');
    s.resize(n);
    return s + std::string(width - n, '.');
}

TEST(GdiLines, StyledPensRepeatTheirPattern) {
    struct Case {
        int style;
        std::vector<int> dashes;
    } cases[] = {
        {PS_DOT, {3, 3}},
        {PS_DASH, {18, 6}},
        {PS_DASHDOT, {9, 6, 3, 6}},
        {PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        DibDC d(64, 3);
        SetBkMode(d.dc, TRANSPARENT);
        HPEN p = Use(d.dc, c.style, 0);
        Line(d.dc, 0, 1, 58, 1);
        EXPECT_EQ(Row(d, 1, 0, 60), Pattern(c.dashes, 58, 60)) << c.style;
        // The same pattern runs along a vertical line.
        DibDC v(3, 64);
        SetBkMode(v.dc, TRANSPARENT);
        Use(v.dc, c.style, 1);
        Line(v.dc, 1, 0, 1, 58);
        std::string col;
        for (int y = 0; y < 60; ++y) col += v.At(1, y) == kBlack ? '#' : '.';
        EXPECT_EQ(col, Pattern(c.dashes, 58, 60));
        SelectObject(d.dc, GetStockObject(BLACK_PEN));
        DeleteObject(p);
    }
}

TEST(GdiLines, DashPhaseCarriesFromLineToToLineToAndRestartsAtMoveTo) {
    DibDC one(40, 3), pieces(40, 3);
    for (DibDC* d : {&one, &pieces}) {
        SetBkMode(d->dc, TRANSPARENT);
        Use(d->dc, PS_DOT, 0);
    }
    Line(one.dc, 0, 1, 30, 1);
    MoveToEx(pieces.dc, 0, 1, nullptr);
    LineTo(pieces.dc, 4, 1);
    LineTo(pieces.dc, 17, 1);
    LineTo(pieces.dc, 30, 1);
    EXPECT_EQ(Row(pieces, 1, 0, 40), Row(one, 1, 0, 40));
    // A fresh MoveToEx starts the pattern again at the new point.
    DibDC again(40, 3);
    SetBkMode(again.dc, TRANSPARENT);
    Use(again.dc, PS_DOT, 0);
    Line(again.dc, 0, 1, 4, 1);
    Line(again.dc, 4, 1, 30, 1);
    EXPECT_EQ(Row(again, 1, 0, 12), "###.###...##");
}

TEST(GdiLines, OpaqueGapsTakeTheBackgroundColourThroughTheRop) {
    DibDC d(20, 3, RGB(0, 0, 255));
    Use(d.dc, PS_DOT, 1, RGB(255, 0, 0));
    SetBkMode(d.dc, OPAQUE);
    SetBkColor(d.dc, RGB(0, 255, 0));
    Line(d.dc, 0, 1, 12, 1);
    EXPECT_EQ(d.At(0, 1), RGB(255, 0, 0));
    EXPECT_EQ(d.At(3, 1), RGB(0, 255, 0));
    // XOR: gaps combine the bk colour with the pixel, dashes the pen colour.
    SetROP2(d.dc, R2_XORPEN);
    Line(d.dc, 0, 0, 12, 0);
    EXPECT_EQ(d.At(0, 0), RGB(255, 0, 255));
    EXPECT_EQ(d.At(4, 0), RGB(0, 255, 255));
    // TRANSPARENT leaves the gaps alone.
    SetBkMode(d.dc, TRANSPARENT);
    Line(d.dc, 0, 2, 12, 2);
    EXPECT_EQ(d.At(4, 2), RGB(0, 0, 255));
}

TEST(GdiLines, WidePenCoversItsWidthWithRoundCaps) {
    DibDC d(32, 24);
    Use(d.dc, PS_SOLID, 3);
    Line(d.dc, 10, 10, 20, 10);
    EXPECT_EQ(d.Bounds(kWhite), (RECT{9, 9, 22, 12}));
    EXPECT_EQ(d.Count(kBlack), 3 * 13);
    // A vertical wide line is the same shape turned.
    DibDC v(24, 32);
    Use(v.dc, PS_SOLID, 3);
    Line(v.dc, 10, 10, 10, 20);
    EXPECT_EQ(v.Bounds(kWhite), (RECT{9, 9, 12, 22}));
    EXPECT_EQ(v.Count(kBlack), 3 * 13);
}

TEST(GdiLines, WidePenPolylineIsOnePixelSet) {
    DibDC painted(64, 64), inverted(64, 64);
    POINT pts[5] = {{5, 5}, {50, 40}, {10, 50}, {40, 8}, {60, 60}};
    for (DibDC* d : {&painted, &inverted}) {
        Use(d->dc, PS_SOLID, 5);
        if (d == &inverted) SetROP2(d->dc, R2_NOT);
        Polyline(d->dc, pts, 5);
    }
    EXPECT_GT(painted.Count(kBlack), 300);
    EXPECT_EQ(painted.Snapshot(), inverted.Snapshot());
}

TEST(GdiLines, ClippedLinesKeepTheirPixels) {
    DibDC full(40, 40), clipped(40, 40);
    Line(full.dc, 1, 2, 38, 33);
    IntersectClipRect(clipped.dc, 10, 5, 25, 30);
    Line(clipped.dc, 1, 2, 38, 33);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            bool inside = x >= 10 && x < 25 && y >= 5 && y < 30;
            EXPECT_EQ(clipped.At(x, y), inside ? full.At(x, y) : kWhite) << x << "," << y;
        }
}

// Segments that lie wholly inside a rectangular clip are written straight
// to the pixels; under a clip of two rectangles covering the same pixels
// each pixel is looked up in the clip. Both paint alike for every cosmetic
// style, background mode and raster operation, the dash phase running on
// from one LineTo to the next; so do polylines.
TEST(GdiLines, SegmentsInsideARectangleClipPaintAsUnderAClipOfMany) {
    const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_ALTERNATE};
    const int rops[] = {R2_COPYPEN, R2_XORPEN, R2_NOTXORPEN, R2_NOT, R2_MERGEPEN, R2_WHITE};
    std::vector<POINT> path;
    unsigned seed = 7;
    auto next = [&seed](int n) { return int((seed = seed * 1103515245u + 12345u) >> 16) % n; };
    for (int i = 0; i < 60; ++i) path.push_back(POINT{next(64), next(48)});
    path.push_back(POINT{5, 5});
    path.push_back(POINT{5, 5});  // a segment of no pixel
    path.push_back(POINT{63, 5});
    path.push_back(POINT{63, 47});
    path.push_back(POINT{0, 0});
    // Down the column the second clip leaves out (no pixel of it shows
    // there), the dash phase running on into the segment after it.
    path.push_back(POINT{64, 24});
    path.push_back(POINT{64, 45});
    path.push_back(POINT{3, 30});
    for (int style : styles)
        for (int rop : rops)
            for (int mode : {TRANSPARENT, OPAQUE}) {
                // Only the column the second clip leaves out tells them apart.
                DibDC rect(65, 48, RGB(30, 90, 200)), many(65, 48, RGB(30, 90, 200));
                ASSERT_EQ(SelectClipOfMany(many.dc), COMPLEXREGION);
                for (DibDC* d : {&rect, &many}) {
                    Use(d->dc, style, 0, RGB(200, 40, 10));
                    SetROP2(d->dc, rop);
                    SetBkMode(d->dc, mode);
                    SetBkColor(d->dc, RGB(0, 160, 0));
                    MoveToEx(d->dc, path[0].x, path[0].y, nullptr);
                    for (size_t i = 1; i < path.size(); ++i) LineTo(d->dc, path[i].x, path[i].y);
                    Polyline(d->dc, path.data() + 30, int(path.size()) - 30);
                }
                int differ = 0;
                for (int y = 0; y < 48; ++y)
                    for (int x = 0; x < 64; ++x) differ += rect.At(x, y) != many.At(x, y);
                EXPECT_EQ(differ, 0) << "style " << style << " rop " << rop << " mode " << mode;
            }
}

// Segment by segment, the same comparison over a table of lines: all eight
// octants, horizontal, vertical and 45 degree lines, lengths of no pixel,
// one and two, ends on the edges of the clip and ends outside it crossing
// each edge. Each segment is drawn there and back, the way back starting in
// the dash pattern where the way there ended.
TEST(GdiLines, EverySegmentPaintsAlikeUnderARectangleAndUnderAClipOfMany) {
    struct Seg {
        int x0, y0, x1, y1;
    };
    std::vector<Seg> segs;
    const int steps[] = {-21, -13, -7, -2, -1, 0, 1, 2, 7, 13, 21};
    for (int dx : steps)
        for (int dy : steps) segs.push_back({30, 23, 30 + dx, 23 + dy});
    const Seg edges[] = {
        {0, 0, 64, 0},    {64, 0, 0, 19},   {0, 47, 63, 47},  {63, 47, 63, 0},  {0, 47, 0, 0},
        {0, 0, 47, 47},   {63, 0, 16, 47},  {64, 19, 0, 19},  {-5, 10, 70, 30}, {70, 5, -8, 40},
        {10, -9, 40, 60}, {50, 60, 20, -4}, {-3, -3, 60, 60}, {-30, 2, 90, 9},  {5, -40, 12, 90},
        {-1, 24, 31, 24}, {31, 24, 80, 24}, {20, -1, 20, 60}, {-9, -9, -1, -1}, {66, 50, 99, 80},
    };
    segs.insert(segs.end(), std::begin(edges), std::end(edges));
    const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOTDOT};
    const int rops[] = {R2_COPYPEN, R2_XORPEN, R2_NOTXORPEN, R2_NOT, R2_NOTCOPYPEN, R2_MERGEPEN};
    const COLORREF bg = RGB(30, 90, 200);
    DibDC rect(65, 48, bg), many(65, 48, bg);
    ASSERT_EQ(SelectClipOfMany(many.dc), COMPLEXREGION);
    for (int style : styles)
        for (int rop : rops)
            for (int mode : {TRANSPARENT, OPAQUE}) {
                for (DibDC* d : {&rect, &many}) {
                    Use(d->dc, style, 0, RGB(200, 40, 10));
                    SetROP2(d->dc, rop);
                    SetBkMode(d->dc, mode);
                    SetBkColor(d->dc, RGB(0, 160, 0));
                }
                for (const Seg& g : segs) {
                    for (DibDC* d : {&rect, &many}) {
                        d->Fill(bg);
                        MoveToEx(d->dc, g.x0, g.y0, nullptr);
                        LineTo(d->dc, g.x1, g.y1);
                        LineTo(d->dc, g.x0, g.y0);
                    }
                    int differ = 0;
                    // Column 64 below row 20 lies outside the second clip.
                    for (int y = 0; y < 48; ++y)
                        for (int x = 0; x < (y < 20 ? 65 : 64); ++x)
                            differ += rect.At(x, y) != many.At(x, y);
                    EXPECT_EQ(differ, 0)
                        << "style " << style << " rop " << rop << " mode " << mode << " segment "
                        << g.x0 << "," << g.y0 << " -> " << g.x1 << "," << g.y1;
                }
                // A polyline through the far ends of the star, each segment
                // walked on from where the one before ended, points repeated.
                std::vector<POINT> star;
                for (size_t i = 0; i < std::size(steps) * std::size(steps); i += 4)
                    star.push_back(POINT{segs[i].x1, segs[i].y1});
                star.push_back(star.back());
                star.push_back(POINT{0, 0});
                for (DibDC* d : {&rect, &many}) {
                    d->Fill(bg);
                    Polyline(d->dc, star.data(), int(star.size()));
                }
                int differ = 0;
                for (int y = 0; y < 48; ++y)
                    for (int x = 0; x < (y < 20 ? 65 : 64); ++x)
                        differ += rect.At(x, y) != many.At(x, y);
                EXPECT_EQ(differ, 0)
                    << "polyline style " << style << " rop " << rop << " mode " << mode;
            }
}

TEST(GdiLines, HugeCoordinatesCostOnlyTheirVisiblePart) {
    DibDC d(100, 100);
    auto t0 = std::chrono::steady_clock::now();
    Line(d.dc, -2000000000, -2000000000, 2000000000, 2000000000);
    HPEN p = Use(d.dc, PS_SOLID, 5);
    Line(d.dc, -2000000000, 50, 2000000000, 50);
    SelectObject(d.dc, GetStockObject(BLACK_PEN));
    DeleteObject(p);
    Use(d.dc, PS_DASH, 0);
    SetBkMode(d.dc, TRANSPARENT);
    Line(d.dc, 2000000000, -7, -2000000000, 90);
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
            .count();
    EXPECT_LT(ms, 2000);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(d.At(i, i), kBlack) << i;
    for (int x = 0; x < 100; ++x) EXPECT_EQ(d.At(x, 50), kBlack);
}

// An outline whose horizontal or vertical edges run far outside the bitmap:
// those edges add no pixels, and the figure costs only its visible part.
TEST(GdiLines, StraightEdgesOutsideTheBoundsAddNoPixels) {
    DibDC d(32, 32);
    SelectObject(d.dc, GetStockObject(NULL_BRUSH));
    POINT tall[4] = {{0, -1000000000}, {20, -1000000000}, {20, 10}, {0, 10}};
    EXPECT_TRUE(Polygon(d.dc, tall, 4));
    POINT wide[4] = {{-1000000000, 20}, {25, 20}, {25, 1000000000}, {-1000000000, 1000000000}};
    EXPECT_TRUE(Polygon(d.dc, wide, 4));
    HPEN dot = Use(d.dc, PS_DOT, 0);
    SetBkMode(d.dc, TRANSPARENT);
    EXPECT_TRUE(Rectangle(d.dc, 5, -1000000000, 15, 1000000000));
    SelectObject(d.dc, GetStockObject(BLACK_PEN));
    DeleteObject(dot);
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(d.At(0, y), kBlack) << y;
        EXPECT_EQ(d.At(20, y), kBlack) << y;
    }
    for (int x = 0; x < 25; ++x) EXPECT_EQ(d.At(x, 20), kBlack) << x;
    for (int y = 21; y < 32; ++y) EXPECT_EQ(d.At(25, y), kBlack) << y;
    EXPECT_EQ(d.At(10, 5), kWhite);  // inside the tall figure: no stray edge
    EXPECT_EQ(d.At(10, 25), kWhite);
}

TEST(GdiLines, PolylineToAndPolyPolylineMoveOnAsDocumented) {
    DibDC d(20, 20);
    MoveToEx(d.dc, 1, 1, nullptr);
    POINT to[2] = {{10, 1}, {10, 10}};
    EXPECT_TRUE(PolylineTo(d.dc, to, 2));
    POINT p;
    GetCurrentPositionEx(d.dc, &p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 10);
    EXPECT_EQ(d.Count(kBlack), 18);
    EXPECT_EQ(d.At(10, 10), kWhite);
    POINT pp[4] = {{0, 15}, {5, 15}, {0, 18}, {5, 18}};
    DWORD counts[2] = {2, 2};
    EXPECT_TRUE(PolyPolyline(d.dc, pp, counts, 2));
    EXPECT_EQ(d.Count(kBlack), 28);
    GetCurrentPositionEx(d.dc, &p);
    EXPECT_EQ(p.x, 10);  // Polyline and PolyPolyline leave the position alone
}

TEST(GdiLines, BadArgumentsFailQuietly) {
    DibDC d(8, 8);
    EXPECT_FALSE(Polyline(d.dc, nullptr, 3));
    POINT one[1] = {{1, 1}};
    EXPECT_FALSE(Polyline(d.dc, one, 1));
    EXPECT_FALSE(Polyline(d.dc, one, -4));
    EXPECT_FALSE(PolylineTo(d.dc, nullptr, 2));
    EXPECT_FALSE(PolyPolyline(d.dc, one, nullptr, 1));
    EXPECT_FALSE(LineTo(nullptr, 1, 1));
    EXPECT_FALSE(MoveToEx(reinterpret_cast<HDC>(0x12345678), 1, 1, nullptr));
    EXPECT_EQ(d.CountNot(kWhite), 0);
}

TEST(GdiLines, ThousandsOfLinesOnALargeScreenAreQuick) {
    DibDC d(1280, 1024);
    HRGN clip = CreateRectRgn(0, 0, 1280, 1024);
    HRGN hole = CreateRectRgn(300, 300, 600, 500);
    CombineRgn(clip, clip, hole, RGN_DIFF);  // a complex clip, as windows overlap
    SelectClipRgn(d.dc, clip);
    uint32_t v = 7;
    auto next = [&v](int m) {
        v = v * 1664525u + 1013904223u;
        return static_cast<int>((v >> 8) % m);
    };
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 5000; ++i)
        Line(d.dc, next(1400) - 60, next(1100) - 40, next(1400) - 60, next(1100) - 40);
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
            .count();
#ifdef NDEBUG  // optimised builds; unoptimised sanitizer builds are far slower
    EXPECT_LT(ms, 1000) << ms << " ms";
#endif
    RecordProperty("milliseconds", static_cast<int>(ms));
    EXPECT_EQ(d.At(400, 400), kWhite);
    DeleteObject(clip);
    DeleteObject(hole);
}

}  // namespace
