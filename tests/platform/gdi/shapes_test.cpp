// Filled shapes, brushes and the sixteen ROP2 modes.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gdi_fixture.h"

using gdi_test::DibDC;

namespace {

// Draws filled shapes, curves, brushes and raster operations on small bitmaps and checks them in
// three ways: single pixels and bounds worked out by hand, agreement between two calls that should
// paint the same, and an independent calculation per pixel. The later tests aim at the
// rasteriser's faster routes: the same figure is forced through the general route by a raster
// operation or a complex clip, and the bitmaps must match. Pens and brushes made here are taken
// out of the device contexts before they are deleted, and pseudo-random polygons come from fixed
// seeds.
const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kGray = RGB(192, 192, 192);

// Takes stock object numbers, not handles. Stock objects need no deleting, so callers have nothing
// to clean up.
void Select(HDC dc, int pen, int brush) {
    SelectObject(dc, GetStockObject(pen));
    SelectObject(dc, GetStockObject(brush));
}

TEST(GdiShapes, RectangleOutlineLiesInsideAndLeavesOutRightAndBottom) {
    DibDC d(12, 10);
    Select(d.dc, BLACK_PEN, LTGRAY_BRUSH);
    Rectangle(d.dc, 2, 3, 8, 7);
    EXPECT_EQ(d.Bounds(kWhite), (RECT{2, 3, 8, 7}));
    for (int y = 3; y < 7; ++y)
        for (int x = 2; x < 8; ++x) {
            // With right and bottom left out, the last column is 8 - 1 = 7 and the last row 7 - 1
            // = 6.
            bool border = x == 2 || x == 7 || y == 3 || y == 6;
            EXPECT_EQ(d.At(x, y), border ? kBlack : kGray) << x << "," << y;
        }
}

TEST(GdiShapes, NullPenRectangleIsOnePixelSmaller) {
    DibDC d(12, 10);
    Select(d.dc, NULL_PEN, BLACK_BRUSH);
    Rectangle(d.dc, 2, 3, 8, 7);
    // Without a pen the column and row that the outline would have taken on the right and bottom
    // stay empty: 2..7 by 3..6, which is 5 by 3 pixels.
    EXPECT_EQ(d.Bounds(kWhite), (RECT{2, 3, 7, 6}));
    EXPECT_EQ(d.Count(kBlack), 5 * 3);
    // Reversed corners draw the same rectangle.
    DibDC r(12, 10);
    Select(r.dc, NULL_PEN, BLACK_BRUSH);
    Rectangle(r.dc, 8, 7, 2, 3);
    EXPECT_EQ(r.Snapshot(), d.Snapshot());
}

TEST(GdiShapes, WidePenOutlinesStraddleTheEdgeUnlessInsideFrame) {
    DibDC d(20, 20), f(20, 20);
    // These pens are kept in no variable. They are recovered at the end from SelectObject, which
    // returns the object it replaces.
    SelectObject(d.dc, CreatePen(PS_SOLID, 3, kBlack));
    SelectObject(f.dc, CreatePen(PS_INSIDEFRAME, 3, kBlack));
    for (DibDC* x : {&d, &f}) {
        SelectObject(x->dc, GetStockObject(NULL_BRUSH));
        Rectangle(x->dc, 5, 5, 15, 15);
    }
    // The outline runs along pixels 5 and 14, and a pen of 3 adds one pixel on each side: 4 to 6
    // and 13 to 15. The inside-frame pen keeps to the box instead and covers 5 to 7, so (7, 7)
    // tells the two apart.
    EXPECT_EQ(d.Bounds(kWhite), (RECT{4, 4, 16, 16}));
    EXPECT_EQ(d.At(7, 7), kWhite);
    EXPECT_EQ(d.At(6, 6), kBlack);
    EXPECT_EQ(f.Bounds(kWhite), (RECT{5, 5, 15, 15}));
    EXPECT_EQ(f.At(7, 7), kBlack);
    EXPECT_EQ(f.At(8, 8), kWhite);
    DeleteObject(SelectObject(d.dc, GetStockObject(BLACK_PEN)));
    DeleteObject(SelectObject(f.dc, GetStockObject(BLACK_PEN)));
}

TEST(GdiShapes, FillRectTakesBrushesAndSystemColours) {
    DibDC d(12, 10);
    RECT r{2, 3, 8, 7};
    SetROP2(d.dc, R2_NOT);  // FillRect ignores the ROP2 mode
    EXPECT_TRUE(FillRect(d.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_EQ(d.Bounds(kWhite), r);
    // Right and bottom are left out as usual, but no pen takes part: 6 by 4 pixels.
    EXPECT_EQ(d.Count(kBlack), 24);
    RECT s{0, 0, 2, 2};
    // A system colour is passed as its index plus one in place of a handle. The one keeps colour
    // index 0 from looking like a null brush.
    EXPECT_TRUE(FillRect(d.dc, &s, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)));
    EXPECT_EQ(d.At(1, 1), GetSysColor(COLOR_BTNFACE));
    RECT empty{5, 5, 5, 9};
    // An empty rectangle is a success that paints nothing, whereas the value below, neither a
    // brush nor a system colour, is a failure.
    EXPECT_TRUE(FillRect(d.dc, &empty, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))));
    EXPECT_EQ(d.Count(RGB(128, 128, 128)), 0);
    EXPECT_FALSE(FillRect(d.dc, &r, reinterpret_cast<HBRUSH>(0x7777777)));
}

TEST(GdiShapes, EllipseFillsItsBoxSymmetrically) {
    DibDC d(40, 30);
    Select(d.dc, BLACK_PEN, LTGRAY_BRUSH);
    Ellipse(d.dc, 3, 4, 33, 24);
    EXPECT_EQ(d.Bounds(kWhite), (RECT{3, 4, 33, 24}));
    for (int y = 4; y < 24; ++y)
        for (int x = 3; x < 33; ++x) {
            // Columns 3 and 32 are the outermost, so x mirrors to 35 - x. Rows 4 and 23 give 27 -
            // y in the same way.
            EXPECT_EQ(d.At(x, y), d.At(35 - x, y)) << x << "," << y;
            EXPECT_EQ(d.At(x, y), d.At(x, 27 - y)) << x << "," << y;
        }
    EXPECT_EQ(d.At(3, 4), kWhite);   // corners stay out
    EXPECT_EQ(d.At(3, 14), kBlack);  // the outline touches the box
    EXPECT_EQ(d.At(18, 14), kGray);  // the brush fills the inside
    // The one-pixel outline is closed: the inside never touches the outside.
    for (int y = 1; y < 29; ++y)
        for (int x = 1; x < 39; ++x)
            if (d.At(x, y) == kGray) {
                // Looks at the four direct neighbours of each gray pixel. The loops stay one pixel
                // off the bitmap's edge so that the neighbours can be read.
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    EXPECT_NE(d.At(x + dx, y + dy), kWhite) << x << "," << y;
            }
    DibDC n(40, 30);
    Select(n.dc, NULL_PEN, BLACK_BRUSH);
    Ellipse(n.dc, 3, 4, 33, 24);
    // As with rectangles, the null pen makes the shape one pixel smaller on the right and bottom.
    EXPECT_EQ(n.Bounds(kWhite), (RECT{3, 4, 32, 23}));
}

TEST(GdiShapes, RoundRectCutsItsCorners) {
    DibDC d(40, 30);
    Select(d.dc, BLACK_PEN, LTGRAY_BRUSH);
    RoundRect(d.dc, 2, 2, 38, 28, 16, 12);
    EXPECT_EQ(d.Bounds(kWhite), (RECT{2, 2, 38, 28}));
    EXPECT_EQ(d.At(2, 2), kWhite);
    // The corner ellipse has radii 8 and 6 around (10, 8). This pixel is 6 columns and 5 rows
    // away, and 36/64 + 25/36 is above 1, so it is still cut off.
    EXPECT_EQ(d.At(4, 3), kWhite);
    EXPECT_EQ(d.At(2, 15), kBlack);
    // Away from the corners the outline runs straight along the box.
    EXPECT_EQ(d.At(20, 2), kBlack);
    EXPECT_EQ(d.At(20, 15), kGray);
}

TEST(GdiShapes, PolygonFillModes) {
    POINT star[5] = {{20, 1}, {32, 38}, {1, 14}, {39, 14}, {8, 38}};
    DibDC alt(40, 40), wind(40, 40);
    for (DibDC* d : {&alt, &wind}) {
        Select(d->dc, NULL_PEN, BLACK_BRUSH);
        SetPolyFillMode(d->dc, d == &alt ? ALTERNATE : WINDING);
        Polygon(d->dc, star, 5);
    }
    EXPECT_EQ(alt.At(20, 20), kWhite);  // the pentagon in the middle is outside
    // The star winds around its middle twice in the same direction. Two crossings are even for
    // ALTERNATE, but a winding number of 2 is not zero.
    EXPECT_EQ(wind.At(20, 20), kBlack);
    EXPECT_EQ(alt.At(20, 5), kBlack);
    EXPECT_GT(wind.Count(kBlack), alt.Count(kBlack));
}

TEST(GdiShapes, PolygonExcludesRightAndBottomUnlessThePenDrawsThem) {
    POINT sq[4] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
    DibDC fill(16, 16), both(16, 16);
    Select(fill.dc, NULL_PEN, BLACK_BRUSH);
    Polygon(fill.dc, sq, 4);
    EXPECT_EQ(fill.Bounds(kWhite), (RECT{2, 2, 12, 12}));
    Select(both.dc, BLACK_PEN, LTGRAY_BRUSH);
    Polygon(both.dc, sq, 4);
    // The fill stops before column and row 12, but the outline is drawn through the corner points
    // themselves and so adds them, which moves the bounds to 13.
    EXPECT_EQ(both.Bounds(kWhite), (RECT{2, 2, 13, 13}));
    EXPECT_EQ(both.At(12, 12), kBlack);
    EXPECT_EQ(both.At(7, 7), kGray);
}

TEST(GdiShapes, PolygonFillsTheSamePixelsAsItsRegion) {
    // Six corners each, concave or crossing themselves, so that the two fill modes have something
    // to disagree on.
    POINT shapes[][6] = {
        {{3, 3}, {40, 9}, {21, 33}, {9, 25}, {30, 17}, {3, 30}},
        {{44, 2}, {1, 20}, {44, 38}, {30, 20}, {17, 39}, {17, 1}},
    };
    for (auto& pts : shapes)
        for (int mode : {ALTERNATE, WINDING}) {
            DibDC d(48, 42);
            Select(d.dc, NULL_PEN, BLACK_BRUSH);
            SetPolyFillMode(d.dc, mode);
            Polygon(d.dc, pts, 6);
            // The region gets its fill mode as an argument, while Polygon reads it from the device
            // context, so both must be given the same one.
            HRGN rgn = CreatePolygonRgn(pts, 6, mode);
            for (int y = 0; y < 42; ++y)
                for (int x = 0; x < 48; ++x)
                    ASSERT_EQ(d.At(x, y) == kBlack, PtInRegion(rgn, x, y) != 0) << x << "," << y;
            DibDC f(48, 42);
            // Closes the triangle: the region painted as a whole must equal the polygon too, not
            // just answer point queries alike.
            FillRgn(f.dc, rgn, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            EXPECT_EQ(f.Snapshot(), d.Snapshot());
            DeleteObject(rgn);
        }
}

TEST(GdiShapes, PolyPolygonFillsTogether) {
    // Two squares with the same direction of travel that overlap at 10..20. At (15, 15) the
    // winding number is 2 and the number of crossings even, so ALTERNATE leaves a hole there and
    // WINDING does not.
    POINT p[8] = {{2, 2}, {20, 2}, {20, 20}, {2, 20}, {10, 10}, {30, 10}, {30, 30}, {10, 30}};
    INT n[2] = {4, 4};
    DibDC alt(32, 32), wind(32, 32);
    for (DibDC* d : {&alt, &wind}) {
        Select(d->dc, NULL_PEN, BLACK_BRUSH);
        SetPolyFillMode(d->dc, d == &alt ? ALTERNATE : WINDING);
        PolyPolygon(d->dc, p, n, 2);
    }
    EXPECT_EQ(alt.At(15, 15), kWhite);
    EXPECT_EQ(wind.At(15, 15), kBlack);
    EXPECT_EQ(alt.At(5, 5), kBlack);
    EXPECT_EQ(alt.At(25, 25), kBlack);
}

TEST(GdiShapes, ArcsRunCounterclockwiseUnlessToldOtherwise) {
    DibDC ccw(44, 44), cw(44, 44);
    SetArcDirection(cw.dc, AD_CLOCKWISE);
    EXPECT_EQ(GetArcDirection(ccw.dc), AD_COUNTERCLOCKWISE);
    // The last four numbers give two points that mark directions from the centre (22, 22). They
    // need not lie on the ellipse: (22, 0) is above it and stands for its top.
    for (DibDC* d : {&ccw, &cw}) Arc(d->dc, 2, 2, 42, 42, 42, 22, 22, 0);  // right to top
    // Counterclockwise from the right to the top: the upper right quarter.
    RECT b = ccw.Bounds(kWhite);
    // The quarter spans columns from 22 rightwards and rows up to 22. The limits leave two pixels
    // for rounding.
    EXPECT_GE(b.left, 20);
    EXPECT_LE(b.bottom, 24);
    EXPECT_EQ(ccw.At(41, 21), kBlack);
    // Clockwise: the other three quarters.
    EXPECT_EQ(cw.At(2, 22), kBlack);
    EXPECT_EQ(cw.At(22, 41), kBlack);
    // The middle of the upper right quarter, about 14 pixels right of and above the centre. It
    // belongs to the counterclockwise arc alone.
    EXPECT_EQ(cw.At(36, 8), kWhite);
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 44; ++x)
            if (ccw.At(x, y) == kBlack && cw.At(x, y) == kBlack) {
                // The two arcs make up the whole ellipse and may share pixels just near their
                // ends, at the right and at the top.
                EXPECT_TRUE((x >= 38 && y >= 18) || (y <= 6 && x <= 26)) << x << "," << y;
            }
}

TEST(GdiShapes, PieAndChordFillTheirParts) {
    DibDC pie(44, 44), chord(44, 44);
    for (DibDC* d : {&pie, &chord}) Select(d->dc, BLACK_PEN, LTGRAY_BRUSH);
    Pie(pie.dc, 2, 2, 42, 42, 42, 22, 22, 0);
    Chord(chord.dc, 2, 2, 42, 42, 42, 22, 2, 22);  // the upper half
    // The three probes lie in different quarters, and the pie covers the upper right one.
    EXPECT_EQ(pie.At(30, 14), kGray);
    EXPECT_EQ(pie.At(14, 14), kWhite);
    EXPECT_EQ(pie.At(30, 30), kWhite);
    EXPECT_EQ(pie.At(22, 10), kBlack);  // the radius to the top
    EXPECT_EQ(chord.At(14, 12), kGray);
    EXPECT_EQ(chord.At(30, 12), kGray);
    EXPECT_EQ(chord.At(22, 32), kWhite);
    EXPECT_EQ(chord.At(10, 22), kBlack);  // the chord itself
}

TEST(GdiShapes, BezierPassesThroughItsEnds) {
    DibDC d(50, 30);
    POINT p[4] = {{2, 25}, {10, -10}, {40, 40}, {47, 5}};
    EXPECT_TRUE(PolyBezier(d.dc, p, 4));
    EXPECT_EQ(d.At(2, 25), kBlack);
    EXPECT_EQ(d.At(47, 5), kWhite);  // the last pixel is left out, as for lines
    // Columns 2 to 46 already need one pixel each, 45 in all, and the steep parts of the curve add
    // more.
    EXPECT_GT(d.Count(kBlack), 45);
    // A curve takes one start point and then three points for each segment, so 4 or 7 points are
    // valid and 3 are not.
    EXPECT_FALSE(PolyBezier(d.dc, p, 3));
    MoveToEx(d.dc, 0, 0, nullptr);
    // Here three points are enough, because the current position serves as the start. It then
    // moves to the last point.
    EXPECT_TRUE(PolyBezierTo(d.dc, p + 1, 3));
    POINT cur;
    GetCurrentPositionEx(d.dc, &cur);
    EXPECT_EQ(cur.x, 47);
}

TEST(GdiShapes, ArcToDrawsALineToTheArcAndMovesOn) {
    DibDC d(44, 44);
    MoveToEx(d.dc, 2, 42, nullptr);
    EXPECT_TRUE(ArcTo(d.dc, 2, 2, 42, 42, 42, 22, 22, 0));
    POINT cur;
    GetCurrentPositionEx(d.dc, &cur);
    // The current position is the rounded end point on the ellipse, not the direction point (22,
    // 0) that was passed in, so one pixel of tolerance is allowed.
    EXPECT_NEAR(cur.x, 22, 1);  // the end of the arc, at the top
    EXPECT_NEAR(cur.y, 2, 1);
    EXPECT_EQ(d.At(2, 42), RGB(0, 0, 0));   // the line from the old position
    // The line from (2, 42) to (42, 22) drops one row for two columns and is at row 32 about
    // halfway.
    EXPECT_EQ(d.At(21, 32), RGB(0, 0, 0));  // runs to the start of the arc
    EXPECT_EQ(d.At(41, 18), RGB(0, 0, 0));  // and the arc follows
}

TEST(GdiShapes, FloodFillStopsAtTheBorderColour) {
    DibDC d(20, 20);
    SelectObject(d.dc, GetStockObject(NULL_BRUSH));
    Rectangle(d.dc, 2, 2, 12, 12);
    SelectObject(d.dc, GetStockObject(GRAY_BRUSH));
    EXPECT_TRUE(FloodFill(d.dc, 5, 5, RGB(0, 0, 0)));
    // The outline occupies columns and rows 2 and 11, which leaves 3 to 10, 8 by 8 pixels. The
    // null brush above kept them white, so the fill can spread.
    EXPECT_EQ(d.Count(RGB(128, 128, 128)), 64);
    EXPECT_EQ(d.At(15, 15), kWhite);
    EXPECT_FALSE(FloodFill(d.dc, 2, 2, RGB(0, 0, 0)));  // starts on the border
}

TEST(GdiShapes, PenWidthsFollowTheMappingUnlessZero) {
    for (int width : {0, 1}) {
        DibDC d(30, 30);
        SetMapMode(d.dc, MM_ANISOTROPIC);
        // The viewport is three times the window extent, so one logical unit covers three pixels.
        SetViewportExtEx(d.dc, 3, 3, nullptr);
        HPEN p = CreatePen(PS_SOLID, width, RGB(0, 0, 0));
        SelectObject(d.dc, p);
        MoveToEx(d.dc, 1, 5, nullptr);
        LineTo(d.dc, 8, 5);
        int rows = 0;
        // Counts the line's thickness in one column. The line runs from device column 3 to 24, so
        // column 12 is well away from its ends.
        for (int y = 0; y < 30; ++y) rows += d.At(12, y) == RGB(0, 0, 0);
        // A width of 1 is logical and becomes 3 pixels. A width of 0 means one pixel whatever the
        // mapping.
        EXPECT_EQ(rows, width == 0 ? 1 : 3) << width;
        SelectObject(d.dc, GetStockObject(BLACK_PEN));
        DeleteObject(p);
    }
}

TEST(GdiBrushes, HatchBackgroundFollowsTheBkMode) {
    DibDC opaque(16, 16, RGB(0, 0, 255)), transparent(16, 16, RGB(0, 0, 255));
    HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, RGB(255, 0, 0));
    RECT r{0, 0, 16, 16};
    for (DibDC* d : {&opaque, &transparent}) {
        SetBkColor(d->dc, RGB(0, 255, 0));
        SetBkMode(d->dc, d == &opaque ? OPAQUE : TRANSPARENT);
        SelectObject(d->dc, GetStockObject(NULL_PEN));
        SelectObject(d->dc, hatch);
        // The null pen drops the last column and row, so 17 is needed to cover all 16.
        Rectangle(d->dc, 0, 0, 17, 17);
    }
    // The hatch has one line in 8 rows: two rows of 16 pixels in the bitmap. The other 224 pixels
    // are background colour or untouched blue.
    EXPECT_EQ(opaque.Count(RGB(255, 0, 0)), 32);
    EXPECT_EQ(opaque.Count(RGB(0, 255, 0)), 256 - 32);
    EXPECT_EQ(transparent.Count(RGB(255, 0, 0)), 32);
    EXPECT_EQ(transparent.Count(RGB(0, 0, 255)), 256 - 32);
    // The brush origin moves the pattern.
    DibDC moved(16, 16);
    SetBrushOrgEx(moved.dc, 0, 3, nullptr);
    FillRect(moved.dc, &r, hatch);
    // The line sits in row 0 of the pattern, and an origin of 3 moves it to rows 3 and 11. Those
    // are the rows where y + 5 is a multiple of 8.
    for (int y = 0; y < 16; ++y) EXPECT_EQ(moved.At(5, y) == RGB(255, 0, 0), (y + 5) % 8 == 0) << y;
    for (DibDC* d : {&opaque, &transparent}) SelectObject(d->dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(hatch);
}

TEST(GdiBrushes, PatternBrushesFromMonochromeAndColourBitmaps) {
    const uint8_t bits[] = {0xF0, 0, 0x0F, 0};  // 2 rows of 8 pixels (rows padded to 16 bits)
    HBITMAP mono = CreateBitmap(8, 2, 1, 1, bits);
    HBRUSH mb = CreatePatternBrush(mono);
    DeleteObject(mono);  // the brush keeps its own copy
    DibDC d(16, 4);
    SetTextColor(d.dc, RGB(255, 0, 0));
    SetBkColor(d.dc, RGB(0, 0, 255));
    RECT r{0, 0, 16, 4};
    FillRect(d.dc, &r, mb);
    EXPECT_EQ(d.At(0, 0), RGB(0, 0, 255));  // bit 1: background colour
    EXPECT_EQ(d.At(4, 0), RGB(255, 0, 0));  // bit 0: text colour
    EXPECT_EQ(d.At(0, 1), RGB(255, 0, 0));
    // The pattern repeats over 8 columns and 2 rows: column 12 is pattern column 4 and row 3 is
    // pattern row 1, where 0x0F has a set bit.
    EXPECT_EQ(d.At(12, 3), RGB(0, 0, 255));
    DeleteObject(mb);

    DibDC src(2, 2, RGB(10, 20, 30));
    SetPixel(src.dc, 1, 0, RGB(200, 100, 50));
    HBRUSH cb = CreatePatternBrush(src.bmp);
    FillRect(d.dc, &r, cb);
    EXPECT_EQ(d.At(0, 0), RGB(10, 20, 30));
    // Column 3 and row 2 fall on pattern pixel (1, 0), the one that was set to a different colour.
    EXPECT_EQ(d.At(3, 2), RGB(200, 100, 50));
    DeleteObject(cb);
}

// Each ROP2 mode on a pen line and a brush fill gives the combination of
// pen (or brush) and screen bits that the mode names.
TEST(GdiRop2, AllSixteenModesCombinePenAndScreen) {
    // Both values use the bitmap's own layout, red in the high byte of the 24 bits, so they can be
    // compared with the stored pixels without conversion.
    const uint32_t P = 0x00F0A050, D = 0x0033CC99;
    // Indexed by the mode's own number. The modes start at 1, so entry 0 is a filler.
    const uint32_t expected[17] = {
        0,
        0,           // R2_BLACK
        ~(P | D),    // R2_NOTMERGEPEN
        ~P & D,      // R2_MASKNOTPEN
        ~P,          // R2_NOTCOPYPEN
        P & ~D,      // R2_MASKPENNOT
        ~D,          // R2_NOT
        P ^ D,       // R2_XORPEN
        ~(P & D),    // R2_NOTMASKPEN
        P & D,       // R2_MASKPEN
        ~(P ^ D),    // R2_NOTXORPEN
        D,           // R2_NOP
        ~P | D,      // R2_MERGENOTPEN
        P,           // R2_COPYPEN
        P | ~D,      // R2_MERGEPENNOT
        P | D,       // R2_MERGEPEN
        0xFFFFFFFF,  // R2_WHITE
    };
    COLORREF pen = RGB(0xF0, 0xA0, 0x50), dest = RGB(0x33, 0xCC, 0x99);
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
        DibDC d(10, 10, dest);
        HPEN p = CreatePen(PS_SOLID, 1, pen);
        HBRUSH b = CreateSolidBrush(pen);
        SelectObject(d.dc, p);
        SelectObject(d.dc, b);
        // SetROP2 returns the mode it replaces, which also shows that a new device context starts
        // with R2_COPYPEN.
        EXPECT_EQ(SetROP2(d.dc, rop), R2_COPYPEN);
        MoveToEx(d.dc, 0, 0, nullptr);
        LineTo(d.dc, 10, 0);
        Rectangle(d.dc, 0, 2, 10, 10);
        // The complements above set the top byte as well, while the pixel's unused byte is
        // expected to stay zero.
        uint32_t want = expected[rop] & 0xFFFFFF;
        EXPECT_EQ(d.bits[5], want) << "line, rop " << rop;
        // The bitmap holds 10 pixels a row, so index 20 is the first pixel of row 2, on the
        // rectangle's left edge. Index 55 below is (5, 5), inside it.
        EXPECT_EQ(d.bits[2 * 10], want) << "outline, rop " << rop;
        EXPECT_EQ(d.bits[5 * 10 + 5], want) << "fill, rop " << rop;
        SelectObject(d.dc, GetStockObject(BLACK_PEN));
        SelectObject(d.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(p);
        DeleteObject(b);
    }
}

TEST(GdiRop2, MonochromeBitmapsCombineBits) {
    HDC dc = CreateCompatibleDC(nullptr);
    // A new memory device context holds a monochrome bitmap, so a bitmap compatible with it has
    // one bit per pixel.
    HBITMAP bmp = CreateCompatibleBitmap(dc, 8, 8);
    HGDIOBJ old = SelectObject(dc, bmp);
    PatBlt(dc, 0, 0, 8, 8, WHITENESS);
    SetROP2(dc, R2_NOTXORPEN);
    MoveToEx(dc, 0, 3, nullptr);
    LineTo(dc, 8, 3);
    EXPECT_EQ(GetPixel(dc, 4, 3), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 4, 4), RGB(255, 255, 255));
    // Runs back from (8, 3), where the first line left the position. Column 4 is covered by both
    // lines, so black turns white again.
    LineTo(dc, 0, 3);
    EXPECT_EQ(GetPixel(dc, 4, 3), RGB(255, 255, 255));
    // Puts the original bitmap back first, because one that is still selected cannot be deleted.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
}

// Lines and figures take direct paths where the raster operation ignores the
// destination and the clip is one rectangle. On a white surface R2_MASKPEN
// paints what R2_COPYPEN paints but takes the general path, and so does a
// clip of more than one rectangle: each figure, with each kind of pen, gives
// the same pixels all three ways.
TEST(GdiShapes, DirectPathsPaintWhatTheGeneralPathPaints) {
    constexpr int kW = 160, kH = 120;
    const DWORD user[3] = {5, 2, 1};
    // Colour and style for the two pens made by ExtCreatePen. The lambdas hold references to it,
    // so it has to outlive their calls.
    LOGBRUSH solid{BS_SOLID, RGB(200, 30, 60), 0};
    const struct {
        const char* name;
        // A factory, since each painting makes its own pen and deletes it.
        std::function<HPEN()> pen;
        int bkMode;
    } pens[] = {
        {"solid", [] { return CreatePen(PS_SOLID, 0, RGB(10, 20, 30)); }, TRANSPARENT},
        {"dash", [] { return CreatePen(PS_DASH, 1, RGB(0, 90, 0)); }, TRANSPARENT},
        {"dot opaque", [] { return CreatePen(PS_DOT, 1, RGB(0, 0, 200)); }, OPAQUE},
        {"user style opaque",
         [&] { return ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &solid, 3, user); }, OPAQUE},
        {"wide round", [] { return CreatePen(PS_SOLID, 5, RGB(120, 0, 120)); }, TRANSPARENT},
        {"wide square miter",
         [&] {
             return ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 4, &solid, 0,
                                 nullptr);
         },
         TRANSPARENT},
        {"inside frame", [] { return CreatePen(PS_INSIDEFRAME, 3, RGB(60, 60, 0)); }, TRANSPARENT},
        {"null", [] { return CreatePen(PS_NULL, 1, 0); }, TRANSPARENT},
    };
    const POINT zigzag[] = {{5, 5}, {60, 40}, {20, 70}, {90, 12}, {30, 30}, {150, 100}};
    // Goes right, straight back over the same row, then right again at a slight slope, so that a
    // dash pattern meets itself at different phases.
    const POINT retrace[] = {{20, 50}, {141, 50}, {20, 50}, {141, 57}};
    const POINT star[] = {{80, 10}, {100, 90}, {40, 35}, {120, 35}, {60, 90}};
    const POINT two[] = {{10, 80}, {50, 80}, {50, 110}, {10, 110}, {20, 85}, {40, 85}, {30, 105}};
    const INT twoCounts[] = {4, 3};
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 128));
    HBRUSH fill = CreateSolidBrush(RGB(240, 160, 100));
    LOGFONTA lf{};
    lf.lfHeight = -15;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirectA(&lf);
    const struct {
        const char* name;
        HBRUSH brush;
        std::function<void(HDC)> draw;
    } figures[] = {
        // Separate calls that cross would mask one another's pixels.
        {"line to", fill,
         [&](HDC dc) {
             // Starts left of the bitmap and ends right of it, so lines cut at the surface are
             // compared too, including where a dash pattern continues after the cut.
             MoveToEx(dc, -20, 3, nullptr);
             LineTo(dc, 60, 40);
             LineTo(dc, 100, 20);
             LineTo(dc, 150, 100);
             LineTo(dc, 170, 20);
         }},
        {"polyline", fill, [&](HDC dc) { Polyline(dc, zigzag, 6); }},
        // Back over its own pixels: where a dash meets a gap, the dash wins.
        {"polyline over itself", fill, [&](HDC dc) { Polyline(dc, retrace, 4); }},
        {"polyline to", fill,
         [&](HDC dc) {
             MoveToEx(dc, 150, 5, nullptr);
             PolylineTo(dc, star, 5);
         }},
        {"winding polygon", fill,
         [&](HDC dc) {
             SetPolyFillMode(dc, WINDING);
             Polygon(dc, star, 5);
             // The device contexts are reused for the figures that follow, and those count on
             // ALTERNATE.
             SetPolyFillMode(dc, ALTERNATE);
         }},
        {"hatched polygon", hatch, [&](HDC dc) { Polygon(dc, star, 5); }},
        {"polypolygon", fill, [&](HDC dc) { PolyPolygon(dc, two, twoCounts, 2); }},
        {"rectangles", hatch,
         [&](HDC dc) {
             Rectangle(dc, 100, 60, 150, 95);
             // Two pixels square, so the outline leaves no inside to fill.
             Rectangle(dc, 4, 4, 6, 6);
         }},
        {"ellipse", fill, [&](HDC dc) { Ellipse(dc, 60, 70, 118, 112); }},
        {"round rectangle", fill, [&](HDC dc) { RoundRect(dc, 120, 5, 155, 50, 12, 9); }},
        {"text", fill,
         [&](HDC dc) {
             HGDIOBJ old = SelectObject(dc, font);
             SetTextColor(dc, RGB(20, 40, 160));
             // Begins three pixels left of the bitmap, so the first letter may be cut.
             TextOutA(dc, -3, 40, "Wall 12'6\" gjq", 15);
             TextOutA(dc, 90, 100, "3.60 m", 6);
             SelectObject(dc, old);
         }},
    };
    // Every pixel but the bottom right corner, which no figure reaches.
    HRGN clip = CreateRectRgn(0, 0, kW, kH - 1);
    HRGN row = CreateRectRgn(0, kH - 1, kW - 1, kH);
    CombineRgn(clip, clip, row, RGN_OR);
    DibDC direct(kW, kH), masked(kW, kH), clipped(kW, kH);
    // If the clip came out simple, the third bitmap would take the same route as the first and the
    // comparison would show nothing.
    ASSERT_EQ(SelectClipRgn(clipped.dc, clip), COMPLEXREGION);
    for (const auto& p : pens) {
        for (const auto& f : figures) {
            SCOPED_TRACE(std::string(p.name) + ", " + f.name);
            // Starts from a white bitmap and sets the modes it varies, because the three bitmaps
            // are shared by all combinations. White is what lets R2_MASKPEN stand in for
            // R2_COPYPEN: P & 0xFFFFFF is P.
            auto paint = [&](DibDC& d, int rop) {
                d.Fill(kWhite);
                SetROP2(d.dc, rop);
                SetBkColor(d.dc, RGB(250, 200, 0));
                SetBkMode(d.dc, p.bkMode);
                HPEN pen = p.pen();
                HGDIOBJ oldPen = SelectObject(d.dc, pen);
                HGDIOBJ oldBrush = SelectObject(d.dc, f.brush);
                f.draw(d.dc);
                // Both old tools go back before the pen is deleted. The brush belongs to the
                // figure table and is freed at the end.
                SelectObject(d.dc, oldBrush);
                SelectObject(d.dc, oldPen);
                DeleteObject(pen);
            };
            paint(direct, R2_COPYPEN);
            paint(masked, R2_MASKPEN);
            paint(clipped, R2_COPYPEN);
            // Checks the assumption behind the clip: a figure that did reach this corner would
            // differ for a proper reason.
            EXPECT_EQ(direct.At(kW - 1, kH - 1), kWhite);
            if (std::string(p.name) != "null") {
                // Makes sure the figures do paint, so that three blank bitmaps cannot pass. With
                // the null pen the line figures are blank, hence the exception.
                EXPECT_GT(direct.CountNot(kWhite), 20);
            }
            EXPECT_TRUE(direct.Snapshot() == masked.Snapshot());
            EXPECT_TRUE(direct.Snapshot() == clipped.Snapshot());
        }
    }
    DeleteObject(clip);
    DeleteObject(row);
    DeleteObject(hatch);
    DeleteObject(fill);
    DeleteObject(font);
}

// Polygons of a few edges scan row by row on their own; together with a
// polygon of many edges that runs to and fro along one line across the
// bitmap (its crossings come in pairs at one place, so it adds no pixel)
// they take the general scan of an active edge list.
TEST(GdiShapes, PolygonsOfFewEdgesFillAsAmongMany) {
    constexpr int kW = 90, kH = 70;
    unsigned seed = 11;
    // Steps the generator and returns 0 to n - 1. The shift leaves 16 bits, so the value is never
    // negative as an int.
    auto next = [&seed](int n) { return int((seed = seed * 1103515245u + 12345u) >> 16) % n; };
    std::vector<POINT> far;
    // 24 corners alternate between (13, -7) and (71, 79), so the edges run twelve times down and
    // twelve times up. The windings cancel and the crossings are even in both modes. The line
    // begins above the bitmap and ends below it, so these edges take part in all 70 rows.
    for (int i = 0; i < 24; ++i) far.push_back(i % 2 ? POINT{71, kH + 9} : POINT{13, -7});
    HBRUSH brush = CreateSolidBrush(RGB(200, 60, 20));
    for (int round = 0; round < 60; ++round) {
        std::vector<POINT> poly;
        const int n = 3 + next(10);  // 3 to 12 corners, crossing themselves at times
        // Corners reach up to ten pixels past the bitmap, so edges are cut on all sides. Braces
        // fix the order of the two calls, x before y, which keeps the polygons the same
        // everywhere.
        for (int i = 0; i < n; ++i) poly.push_back(POINT{next(kW + 20) - 10, next(kH + 20) - 10});
        for (int mode : {ALTERNATE, WINDING}) {
            SCOPED_TRACE("round " + std::to_string(round) + " mode " + std::to_string(mode));
            DibDC few(kW, kH), many(kW, kH);
            std::vector<POINT> both = poly;
            both.insert(both.end(), far.begin(), far.end());
            // The counts split the joined points again: first the n corners of the small polygon,
            // then the 24 of the long one.
            const INT counts[2] = {n, INT(far.size())};
            for (DibDC* d : {&few, &many}) {
                // Without an outline the comparison sees the fill alone.
                SelectObject(d->dc, GetStockObject(NULL_PEN));
                SelectObject(d->dc, brush);
                SetPolyFillMode(d->dc, mode);
            }
            Polygon(few.dc, poly.data(), n);
            PolyPolygon(many.dc, both.data(), counts, 2);
            EXPECT_TRUE(few.Snapshot() == many.Snapshot());
        }
    }
    DeleteObject(brush);
}

// Where a fill may write its spans straight into the surface (a solid brush
// or pen, a raster operation that ignores the destination) it paints what
// the general path paints: R2_MASKPEN on white, and a clip of the same
// rectangle plus one far pixel that no figure reaches; under the rectangle
// with a window over its middle, the same but where the window lies.
// The figures cross each clip edge, are tiny, or degenerate; the calls of
// one figure do not overlap (R2_MASKPEN would combine them).
TEST(GdiShapes, InlineSpansPaintWhatTheGeneralPathPaints) {
    constexpr int kW = 64, kH = 48;
    const RECT area{8, 6, 56, 40};  // the clip; figures run over every side
    const POINT wall[] = {{2, 10}, {60, 12}, {58, 20}, {20, 18}, {21, 45}, {4, 44}};
    // A triangle one pixel wide at most, where many rows have hardly anything between the two
    // edges.
    const POINT sliver[] = {{30, 1}, {31, 47}, {30, 47}};
    // All corners share one row, so the polygon has no area. With the black pen its outline still
    // paints.
    const POINT flat[] = {{5, 20}, {40, 20}, {60, 20}};
    // The fill of this square is the single pixel (30, 30).
    const POINT dot[] = {{30, 30}, {31, 30}, {31, 31}, {30, 31}};
    const POINT two[] = {{10, 10}, {50, 30}};
    const POINT bow[] = {{0, 0}, {62, 46}, {62, 0}, {0, 46}};
    // A square and a triangle that overlap, so the fill mode decides about the shared part.
    const POINT pair[] = {{5, 5}, {25, 5}, {25, 25}, {5, 25}, {15, 8}, {60, 30}, {10, 45}};
    const INT pairCounts[] = {4, 3};
    const struct {
        const char* name;
        std::function<void(HDC)> draw;
    } figures[] = {
        {"ellipse over the left edge", [](HDC dc) { Ellipse(dc, 2, 12, 20, 30); }},
        {"ellipse over the top edge", [](HDC dc) { Ellipse(dc, 20, 0, 44, 14); }},
        {"ellipse over the right edge", [](HDC dc) { Ellipse(dc, 50, 10, 63, 33); }},
        {"ellipse over the bottom edge", [](HDC dc) { Ellipse(dc, 15, 33, 47, 48); }},
        {"ellipse over the whole clip", [](HDC dc) { Ellipse(dc, -5, -8, 70, 55); }},
        {"ellipse outside", [](HDC dc) { Ellipse(dc, 57, 41, 63, 47); }},
        {"tiny ellipses",
         [](HDC dc) {
             // Sizes from 1 to 4 pixels. The last ellipse lies across the top left corner of the
             // clip at (8, 6) and is cut on two sides.
             Ellipse(dc, 20, 20, 21, 21);
             Ellipse(dc, 24, 20, 26, 22);
             Ellipse(dc, 28, 20, 31, 23);
             Ellipse(dc, 33, 20, 37, 24);
             Ellipse(dc, 7, 5, 10, 8);
         }},
        {"flat and inverted ellipses",
         [](HDC dc) {
             // One row high, one column wide, corners given in reverse, and zero width.
             Ellipse(dc, 12, 34, 50, 35);
             Ellipse(dc, 52, 8, 53, 38);
             Ellipse(dc, 45, 30, 15, 12);
             Ellipse(dc, 20, 20, 20, 30);
         }},
        {"round rectangles",
         [](HDC dc) {
             RoundRect(dc, 3, 3, 40, 30, 12, 9);
             // The corner ellipse of 40 by 40 is larger than the 20 by 26 rectangle, so the
             // corners have to be limited to its size.
             RoundRect(dc, 42, 20, 62, 46, 40, 40);
             RoundRect(dc, 20, 35, 23, 38, 2, 2);
         }},
        {"wall", [&](HDC dc) { Polygon(dc, wall, 6); }},
        {"sliver", [&](HDC dc) { Polygon(dc, sliver, 3); }},
        {"flat polygon", [&](HDC dc) { Polygon(dc, flat, 3); }},
        {"one pixel polygon", [&](HDC dc) { Polygon(dc, dot, 4); }},
        {"two point polygon", [&](HDC dc) { Polygon(dc, two, 2); }},
        {"bow tie", [&](HDC dc) { Polygon(dc, bow, 4); }},
        {"polypolygon", [&](HDC dc) { PolyPolygon(dc, pair, pairCounts, 2); }},
    };
    const struct {
        const char* name;
        int pen;  // stock object
        // Each pen comes with one fill mode, which covers both modes without doubling the number
        // of runs.
        int mode;
    } pens[] = {{"black pen", BLACK_PEN, ALTERNATE}, {"null pen", NULL_PEN, WINDING}};
    HBRUSH solid = CreateSolidBrush(RGB(200, 30, 60));
    HBRUSH hollow = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    HRGN rect = CreateRectRgnIndirect(&area);
    HRGN complex = CreateRectRgnIndirect(&area);
    // The last pixel of the bitmap, away from the clip rectangle. Joining it makes the clip
    // complex without changing what is visible near the figures.
    HRGN corner = CreateRectRgn(kW - 1, kH - 1, kW, kH);
    CombineRgn(complex, complex, corner, RGN_OR);
    // The clip with a window over its middle: rows of two spans.
    const RECT window{21, 14, 38, 29};
    HRGN holed = CreateRectRgnIndirect(&area);
    HRGN over = CreateRectRgnIndirect(&window);
    // Rows 14 to 28 now have two visible parts, columns 8 to 20 and 38 to 55, so a span has to be
    // split around the window.
    CombineRgn(holed, holed, over, RGN_DIFF);
    DibDC direct(kW, kH), masked(kW, kH), clipped(kW, kH), around(kW, kH);
    // The kind of clip is asserted for all four bitmaps, because it is what steers them to
    // different routes.
    ASSERT_EQ(SelectClipRgn(direct.dc, rect), SIMPLEREGION);
    ASSERT_EQ(SelectClipRgn(masked.dc, rect), SIMPLEREGION);
    ASSERT_EQ(SelectClipRgn(clipped.dc, complex), COMPLEXREGION);
    ASSERT_EQ(SelectClipRgn(around.dc, holed), COMPLEXREGION);
    for (const auto& p : pens) {
        for (HBRUSH brush : {solid, hollow}) {
            for (const auto& f : figures) {
                SCOPED_TRACE(std::string(p.name) + (brush == solid ? ", solid, " : ", hollow, ") +
                             f.name);
                // Leaves the chosen brush selected when it returns, so the brushes have to be
                // taken out of the four device contexts before the final deletes.
                auto paint = [&](DibDC& d, int rop) {
                    d.Fill(kWhite);
                    SetROP2(d.dc, rop);
                    SetPolyFillMode(d.dc, p.mode);
                    SelectObject(d.dc, GetStockObject(p.pen));
                    SelectObject(d.dc, brush);
                    f.draw(d.dc);
                };
                paint(direct, R2_COPYPEN);
                paint(masked, R2_MASKPEN);
                paint(clipped, R2_COPYPEN);
                paint(around, R2_COPYPEN);
                // Mismatches are counted and reported once with a picture, in place of one failure
                // per pixel.
                int differ = 0;
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) {
                        // Pixels beyond the clip must stay white. Comparing the bitmaps with one
                        // another would miss a fault they all share.
                        if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) {
                            ASSERT_EQ(direct.At(x, y), kWhite) << x << "," << y;
                        }
                        const bool under = x >= window.left && x < window.right &&
                                           y >= window.top && y < window.bottom;
                        // Below the window the bitmap must stay white. Elsewhere it must equal the
                        // picture made with the plain rectangle.
                        differ += around.At(x, y) != (under ? kWhite : direct.At(x, y));
                    }
                EXPECT_EQ(differ, 0) << around.Picture(kWhite, 0, 0, kW, kH);
                EXPECT_TRUE(direct.Snapshot() == masked.Snapshot())
                    << direct.Picture(kWhite, 0, 0, kW, kH);
                EXPECT_TRUE(direct.Snapshot() == clipped.Snapshot())
                    << direct.Picture(kWhite, 0, 0, kW, kH);
            }
        }
    }
    for (DibDC* d : {&direct, &masked, &clipped, &around})
        SelectObject(d->dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(rect);
    DeleteObject(complex);
    DeleteObject(holed);
    DeleteObject(over);
    DeleteObject(corner);
    DeleteObject(solid);
}

// An ellipse or a rounded rectangle cut by the clip paints, inside the clip,
// the pixels it paints whole: its rows are made for the visible part only,
// and its lower half mirrors the upper half where that is visible.
TEST(GdiShapes, ClippedRoundShapesPaintWhatTheWholeShapePaints) {
    constexpr int kW = 70, kH = 70;
    // A lower part, an upper part just past the middle, a band around the middle, and a strip of
    // columns. The first ellipse covers rows 3 to 67, so row y mirrors row 70 - y. With the clip
    // starting at row 30, rows 30 to 40 have their mirror rows in view, while rows 41 to 67 would
    // mirror hidden ones and must be worked out themselves.
    const RECT clips[] = {{0, 30, kW, kH}, {0, 0, kW, 41}, {0, 20, kW, 50}, {10, 0, 40, kH}};
    const struct {
        const char* name;
        std::function<void(HDC)> draw;
    } figures[] = {
        {"ellipse", [](HDC dc) { Ellipse(dc, 5, 3, 66, 68); }},
        {"odd ellipse", [](HDC dc) { Ellipse(dc, 5, 4, 62, 61); }},
        {"flat ellipse", [](HDC dc) { Ellipse(dc, 2, 30, 68, 41); }},
        {"round rectangle", [](HDC dc) { RoundRect(dc, 4, 6, 64, 66, 30, 25); }},
        {"round rectangle of odd corners", [](HDC dc) { RoundRect(dc, 3, 2, 60, 67, 13, 17); }},
    };
    HBRUSH brush = CreateSolidBrush(RGB(40, 160, 90));
    for (const auto& f : figures) {
        for (const RECT& clip : clips) {
            SCOPED_TRACE(std::string(f.name) + " clipped to " + std::to_string(clip.top) + ".." +
                         std::to_string(clip.bottom));
            DibDC whole(kW, kH), cut(kW, kH);
            for (DibDC* d : {&whole, &cut}) {
                SelectObject(d->dc, GetStockObject(BLACK_PEN));
                SelectObject(d->dc, brush);
            }
            HRGN rgn = CreateRectRgnIndirect(&clip);
            SelectClipRgn(cut.dc, rgn);
            // The device context has its own copy of the clip, so the region can go before
            // anything is drawn.
            DeleteObject(rgn);
            f.draw(whole.dc);
            f.draw(cut.dc);
            int wrong = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const bool inside =
                        x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                    // Inside the clip the uncut picture is the standard, outside it white.
                    wrong += cut.At(x, y) != (inside ? whole.At(x, y) : kWhite);
                }
            EXPECT_EQ(wrong, 0) << cut.Picture(kWhite, 0, 0, kW, kH);
            for (DibDC* d : {&whole, &cut}) SelectObject(d->dc, GetStockObject(WHITE_BRUSH));
        }
    }
    DeleteObject(brush);
}

// A polygon fills pixel (x, y) where the point (x + 1/64, y + 1/64) lies
// inside it: checked pixel by pixel, in exact integer arithmetic, for
// polygons with long and steep edges whose corners lie far off the bitmap
// (their crossings are stepped from row to row), some beyond a million
// pixels (worked out row by row in wider arithmetic).
TEST(GdiShapes, PolygonsFillByTheirSamplePoints) {
    constexpr int kW = 80, kH = 60;
    unsigned seed = 5;
    // The shift by 8 leaves 24 bits, up to 16777215. Far corners ask for values up to 2 * 3000000,
    // which 16 bits could not reach.
    auto next = [&seed](int n) { return int((seed = seed * 1103515245u + 12345u) >> 8) % n; };
    // Distances from the middle of the bitmap for far corners, chosen at random for each corner,
    // so that one polygon can mix short and very long edges.
    const int reach[] = {100, 5000, 300000, 3000000};
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    for (int round = 0; round < 80; ++round) {
        std::vector<POINT> poly;
        const int n = 3 + next(6);
        for (int i = 0; i < n; ++i) {
            const int r = reach[next(4)];
            // Mostly near the bitmap, now and then far away.
            if (next(3) == 0)
                poly.push_back(POINT{next(2 * r) - r + kW / 2, next(2 * r) - r + kH / 2});
            else
                poly.push_back(POINT{next(kW + 20) - 10, next(kH + 20) - 10});
        }
        for (int mode : {ALTERNATE, WINDING}) {
            SCOPED_TRACE("round " + std::to_string(round) + " mode " + std::to_string(mode));
            DibDC d(kW, kH);
            SelectObject(d.dc, GetStockObject(NULL_PEN));
            SelectObject(d.dc, brush);
            SetPolyFillMode(d.dc, mode);
            Polygon(d.dc, poly.data(), n);
            int wrong = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    // Sample point and corners in 1/64 pixel.
                    const __int128 px = int64_t(x) * 64 + 1, py = int64_t(y) * 64 + 1;
                    int wind = 0, crossings = 0;
                    for (int i = 0; i < n; ++i) {
                        POINT a = poly[i], b = poly[(i + 1) % n];
                        // A horizontal edge never passes from one side of a sample row to the
                        // other.
                        if (a.y == b.y) continue;
                        // The direction is taken before the swap below, which would otherwise lose
                        // it.
                        const int dir = a.y < b.y ? 1 : -1;
                        if (a.y > b.y) std::swap(a, b);
                        // After the swap the first point is the upper one and by - ay is positive.
                        // The crossing column, ax + (py - ay) * (bx - ax) / (by - ay), can then be
                        // compared with px by multiplying through, which avoids a division and its
                        // rounding.
                        const __int128 ax = int64_t(a.x) * 64, ay = int64_t(a.y) * 64;
                        const __int128 bx = int64_t(b.x) * 64, by = int64_t(b.y) * 64;
                        // Sample rows are at 64y + 1 and corners at multiples of 64, so a row
                        // never goes exactly through a corner, and two edges that meet there are
                        // not counted twice.
                        if (py < ay || py >= by) continue;
                        // The edge crosses the sample row at or left of px.
                        if ((px - ax) * (by - ay) >= (py - ay) * (bx - ax)) {
                            wind += dir;
                            ++crossings;
                        }
                    }
                    // Two crossings in the same direction give a winding number of 2 and an even
                    // count: inside for WINDING, outside for ALTERNATE.
                    const bool in = mode == WINDING ? wind != 0 : crossings % 2 == 1;
                    wrong += in != (d.At(x, y) == kBlack);
                }
            EXPECT_EQ(wrong, 0) << d.Picture(kWhite, 0, 0, kW, kH);
        }
    }
    DeleteObject(brush);
}

}  // namespace
