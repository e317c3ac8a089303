// Mapping modes: origins, extents, the isotropic adjustment, the fixed
// metric and English modes, and LPtoDP/DPtoLP rounding.
#include "gdi_fixture.h"

using gdi_test::DibDC;

namespace {

// LPtoDP converts the array in place, so the helper works on a local copy and hands that back. It
// drops the return value, so the failure tests call LPtoDP directly.
POINT LP2DP(HDC dc, int x, int y) {
    POINT p{x, y};
    LPtoDP(dc, &p, 1);
    return p;
}

POINT DP2LP(HDC dc, int x, int y) {
    POINT p{x, y};
    DPtoLP(dc, &p, 1);
    return p;
}

// Text mode subtracts the window origin and adds the viewport origin: x is -495 + 500 + 3 = 8 and
// y is -490 + 500 + 4 = 14.
TEST(GdiMapping, TextModeTranslatesByTheOrigins) {
    DibDC d(20, 20);
    SetWindowOrgEx(d.dc, -500, -500, nullptr);
    SetViewportOrgEx(d.dc, 3, 4, nullptr);
    POINT p = LP2DP(d.dc, -495, -490);
    EXPECT_EQ(p.x, 8);
    EXPECT_EQ(p.y, 14);
    // Offsets add to the current origins, giving window (-498, -499) and viewport (0, 0), so the
    // same point moves to (3, 9).
    OffsetWindowOrgEx(d.dc, 2, 1, nullptr);
    OffsetViewportOrgEx(d.dc, -3, -4, nullptr);
    p = LP2DP(d.dc, -495, -490);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 9);
    // Drawing lands where LPtoDP says.
    SetPixel(d.dc, -495, -490, RGB(0, 0, 0));
    EXPECT_EQ(d.At(3, 9), RGB(0, 0, 0));
    // Extents cannot be set in MM_TEXT.
    SIZE old;
    // The call reports success in this mode yet changes nothing, so the extents have to be read
    // back to see it.
    EXPECT_TRUE(SetWindowExtEx(d.dc, 10, 10, &old));
    SIZE now;
    GetWindowExtEx(d.dc, &now);
    EXPECT_EQ(now.cx, 1);
    EXPECT_EQ(now.cy, 1);
}

TEST(GdiMapping, AnisotropicScalesEachAxisAndRoundsHalfAwayFromZero) {
    DibDC d(20, 20);
    EXPECT_EQ(SetMapMode(d.dc, MM_ANISOTROPIC), MM_TEXT);
    // The scale becomes 1/2 in x and -8/4 = -2 in y. Logical x 3 gives 1.5, which rounds to 2, and
    // -3 gives -1.5, which rounds to -2.
    SetWindowExtEx(d.dc, 2, 4, nullptr);
    SetViewportExtEx(d.dc, 1, -8, nullptr);
    struct Case {
        int lx, ly, dx, dy;
    } cases[] = {{0, 0, 0, 0}, {1, 1, 1, -2}, {-1, -1, -1, 2}, {3, 5, 2, -10}, {-3, 2, -2, -4}};
    for (const Case& c : cases) {
        POINT p = LP2DP(d.dc, c.lx, c.ly);
        EXPECT_EQ(p.x, c.dx) << c.lx;
        EXPECT_EQ(p.y, c.dy) << c.ly;
    }
    // Along an axis that magnifies, logical -> device -> logical is exact;
    // along one that shrinks, device -> logical -> device is.
    for (int v = -50; v <= 50; ++v) {
        // y maps v to -2v and back without loss. x halves, so its round trip has to start on the
        // device side, from v to 2v and back.
        POINT a = LP2DP(d.dc, 0, v);
        EXPECT_EQ(DP2LP(d.dc, a.x, a.y).y, v);
        POINT b = DP2LP(d.dc, v, 0);
        EXPECT_EQ(LP2DP(d.dc, b.x, b.y).x, v);
    }
}

TEST(GdiMapping, IsotropicKeepsUnitsSquare) {
    DibDC d(20, 20);
    SetMapMode(d.dc, MM_ISOTROPIC);
    SetWindowExtEx(d.dc, 100, 100, nullptr);
    // With a square window extent the viewport must be square too, so the longer side shrinks to
    // the shorter: -400 becomes -200, keeping its sign.
    SetViewportExtEx(d.dc, 200, -400, nullptr);
    SIZE v;
    GetViewportExtEx(d.dc, &v);
    EXPECT_EQ(v.cx, 200);
    EXPECT_EQ(v.cy, -200);
    SetViewportExtEx(d.dc, 50, 300, nullptr);
    GetViewportExtEx(d.dc, &v);
    EXPECT_EQ(v.cx, 50);
    EXPECT_EQ(v.cy, 50);
}

TEST(GdiMapping, MetricAndEnglishModesPointUp) {
    DibDC d(20, 20);
    struct Case {
        int mode, units_per_inch;
    } cases[] = {{MM_LOMETRIC, 254},
                 {MM_HIMETRIC, 2540},
                 {MM_LOENGLISH, 100},
                 {MM_HIENGLISH, 1000},
                 {MM_TWIPS, 1440}};
    for (const Case& c : cases) {
        SetMapMode(d.dc, c.mode);
        // One inch is 96 pixels at this DC's resolution. The negative logical y gives a positive
        // device y because logical y grows upwards in these modes.
        POINT p = LP2DP(d.dc, c.units_per_inch, -c.units_per_inch);
        EXPECT_EQ(p.x, 96) << c.mode;
        EXPECT_EQ(p.y, 96) << c.mode;
    }
    // Anisotropic keeps the extents that were in force.
    SetMapMode(d.dc, MM_LOENGLISH);
    SetMapMode(d.dc, MM_ANISOTROPIC);
    EXPECT_EQ(LP2DP(d.dc, 100, 100).y, -96);
    // Isotropic starts from the metric extents.
    SetMapMode(d.dc, MM_ISOTROPIC);
    // The expected 96 pixels for 254 units is the MM_LOMETRIC scale; the English extents left from
    // before would give about 244.
    EXPECT_EQ(LP2DP(d.dc, 254, 0).x, 96);
}

TEST(GdiMapping, ShapesAndPensScaleWithTheMapping) {
    DibDC d(30, 30);
    SetMapMode(d.dc, MM_ANISOTROPIC);
    SetWindowExtEx(d.dc, 1, 1, nullptr);
    SetViewportExtEx(d.dc, 2, 2, nullptr);
    SelectObject(d.dc, GetStockObject(NULL_PEN));
    SelectObject(d.dc, GetStockObject(BLACK_BRUSH));
    Rectangle(d.dc, 1, 1, 6, 6);  // device 2..12, one pixel less without a pen
    EXPECT_EQ(d.Bounds(RGB(255, 255, 255)), (RECT{2, 2, 11, 11}));
    // Device 20..24 on both axes, so 4 x 4 = 16 pixels. FillRect does not lose the extra row and
    // column that Rectangle does without a pen.
    RECT r{10, 10, 12, 12};
    FillRect(d.dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    EXPECT_EQ(d.Count(RGB(128, 128, 128)), 16);
    // A pen of 2 logical units is 4 pixels wide here.
    DibDC w(30, 30);
    SetMapMode(w.dc, MM_ANISOTROPIC);
    SetViewportExtEx(w.dc, 2, 2, nullptr);
    HPEN p = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    SelectObject(w.dc, p);
    MoveToEx(w.dc, 2, 7, nullptr);
    LineTo(w.dc, 12, 7);
    int rows = 0;
    // The line runs from device x 4 to 24, so column 12 crosses its middle, away from the end
    // caps, and counts only the pen's thickness.
    for (int y = 0; y < 30; ++y) rows += w.At(12, y) == RGB(0, 0, 0);
    EXPECT_EQ(rows, 4);
    SelectObject(w.dc, GetStockObject(BLACK_PEN));
    DeleteObject(p);
}

TEST(GdiMapping, BadArguments) {
    DibDC d(4, 4);
    EXPECT_EQ(SetMapMode(d.dc, 99), 0);
    EXPECT_EQ(GetMapMode(d.dc), MM_TEXT);
    SetMapMode(d.dc, MM_ANISOTROPIC);
    EXPECT_FALSE(SetWindowExtEx(d.dc, 0, 5, nullptr));
    EXPECT_FALSE(SetViewportExtEx(d.dc, 5, 0, nullptr));
    EXPECT_FALSE(LPtoDP(d.dc, nullptr, 2));
    // Zero points is a valid request even without an array, but a null DC fails whatever the
    // count.
    EXPECT_TRUE(LPtoDP(d.dc, nullptr, 0));
    EXPECT_FALSE(DPtoLP(nullptr, nullptr, 0));
    POINT p{2000000000, -2000000000};
    // 2000000000 * 1000 is far beyond 32 bits, so the conversion has to clamp its result.
    SetViewportExtEx(d.dc, 1000, 1000, nullptr);
    EXPECT_TRUE(LPtoDP(d.dc, &p, 1));  // saturates instead of overflowing
    EXPECT_EQ(p.x, 0x7FFFFFFF);
}

}  // namespace
