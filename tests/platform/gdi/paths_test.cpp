// Paths: recording instead of drawing, filling with the fill mode and the
// ROP2 mode, stroking, regions and clipping from paths, and the figures the
// text module adds.
#include "gdi/raster.h"
#include "gdi_fixture.h"

using gdi_test::DibDC;

namespace {

// Brackets GDI calls between BeginPath and EndPath on small bitmaps, then spends the recorded path
// through StrokePath, FillPath, PathToRegion or SelectClipPath and reads back the pixels or the
// region. The device context holds the state: an open bracket, then a finished path, then none
// once a call has consumed it, so the order of calls matters. Where direct drawing should give the
// same picture, two bitmaps are painted both ways and compared whole.
const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

TEST(GdiPaths, DrawingCallsRecordInsteadOfDrawing) {
    DibDC d(40, 40);
    SelectObject(d.dc, GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(BeginPath(d.dc));
    MoveToEx(d.dc, 2, 2, nullptr);
    LineTo(d.dc, 30, 2);
    LineTo(d.dc, 30, 10);
    POINT pl[3] = {{2, 20}, {10, 30}, {2, 30}};
    Polyline(d.dc, pl, 3);
    Polygon(d.dc, pl, 3);
    Rectangle(d.dc, 20, 20, 30, 30);
    Ellipse(d.dc, 5, 5, 15, 15);
    Arc(d.dc, 0, 0, 40, 40, 40, 20, 20, 0);
    POINT bz[4] = {{0, 0}, {10, 40}, {30, 0}, {40, 40}};
    PolyBezier(d.dc, bz, 4);
    EXPECT_TRUE(EndPath(d.dc));
    EXPECT_EQ(d.CountNot(kWhite), 0);
    POINT cur;
    GetCurrentPositionEx(d.dc, &cur);
    // Of the recorded calls, just MoveToEx and LineTo move the position, and the last LineTo ended
    // at (30, 10).
    EXPECT_EQ(cur.x, 30);  // the position still moves
    EXPECT_TRUE(StrokePath(d.dc));
    EXPECT_GT(d.CountNot(kWhite), 100);
    // The path is gone once used.
    EXPECT_FALSE(FillPath(d.dc));
}

TEST(GdiPaths, FillPathUsesTheFillModeAndTheRop) {
    POINT star[5] = {{20, 1}, {32, 38}, {1, 14}, {39, 14}, {8, 38}};
    for (int mode : {ALTERNATE, WINDING}) {
        // One bitmap gets the star through a path, the other directly, with the same mode, brush
        // and pen.
        DibDC path(40, 40), poly(40, 40);
        for (DibDC* d : {&path, &poly}) {
            SetPolyFillMode(d->dc, mode);
            SelectObject(d->dc, GetStockObject(BLACK_BRUSH));
            SelectObject(d->dc, GetStockObject(NULL_PEN));
        }
        BeginPath(path.dc);
        Polygon(path.dc, star, 5);
        EndPath(path.dc);
        EXPECT_TRUE(FillPath(path.dc));
        Polygon(poly.dc, star, 5);
        EXPECT_EQ(path.Snapshot(), poly.Snapshot()) << mode;
    }
    // Under R2_NOT the fill inverts, and a second fill restores.
    DibDC d(40, 40, RGB(10, 200, 30));
    auto before = d.Snapshot();
    SetROP2(d.dc, R2_NOT);
    for (int i = 0; i < 2; ++i) {
        BeginPath(d.dc);
        Polygon(d.dc, star, 5);
        EndPath(d.dc);
        FillPath(d.dc);
        if (i == 0) {
            // Each channel becomes 255 minus itself: 10, 200, 30 turn into 245, 55, 225.
            EXPECT_EQ(d.At(20, 5), RGB(245, 55, 225));
        }
    }
    EXPECT_EQ(d.Snapshot(), before);
}

TEST(GdiPaths, FiguresFromTheTextModuleFillLikeOthers) {
    DibDC d(20, 20);
    SelectObject(d.dc, GetStockObject(BLACK_BRUSH));
    SetROP2(d.dc, R2_NOT);
    plat::gdi::DC* dc = plat::gdi::GetDC(d.dc);
    BeginPath(d.dc);
    plat::gdi::PathAddFigure(*dc, {{2, 2}, {12.5, 2}, {12.5, 8}, {2, 8}}, true);
    EndPath(d.dc);
    FillPath(d.dc);
    // A pixel fills when its sample point just right of its left edge is inside, so the edge at
    // 12.5 takes in column 12. That makes columns 2 to 12 and rows 2 to 7, 11 by 6 pixels,
    // inverted from white to black.
    EXPECT_EQ(d.Bounds(kWhite), (RECT{2, 2, 13, 8}));
    EXPECT_EQ(d.Count(kBlack), 11 * 6);
    // Without an open path the figure is ignored.
    plat::gdi::PathAddFigure(*dc, {{0, 0}, {5, 0}, {5, 5}}, true);
    EXPECT_FALSE(FillPath(d.dc));
}

TEST(GdiPaths, PathToRegionAndClipPath) {
    DibDC d(30, 30);
    SetWindowOrgEx(d.dc, -5, 0, nullptr);  // paths are kept in device units
    BeginPath(d.dc);
    Rectangle(d.dc, 0, 0, 11, 11);
    EndPath(d.dc);
    HRGN r = PathToRegion(d.dc);
    ASSERT_NE(r, nullptr);
    RECT box;
    GetRgnBox(r, &box);
    // The window origin of -5 shifts logical 0..11 to device 5..16, and the figure leaves out its
    // last column and row, giving 5..15 by 0..10.
    EXPECT_EQ(box, (RECT{5, 0, 15, 10}));
    // The first conversion consumed the path, so a second one finds nothing to convert.
    EXPECT_EQ(PathToRegion(d.dc), nullptr);
    BeginPath(d.dc);
    Ellipse(d.dc, 0, 0, 20, 20);
    EndPath(d.dc);
    EXPECT_TRUE(SelectClipPath(d.dc, RGN_COPY));
    // PtVisible takes logical points: (10, 10) is device (15, 10), the centre of the ellipse, and
    // (0, 0) is device (5, 0), the corner of its box, which the curve cuts off.
    EXPECT_TRUE(PtVisible(d.dc, 10, 10));
    EXPECT_FALSE(PtVisible(d.dc, 0, 0));
    DeleteObject(r);
}

TEST(GdiPaths, AFigureStartsAtTheCurrentPosition) {
    DibDC path(20, 20), lines(20, 20);
    MoveToEx(path.dc, 3, 3, nullptr);
    BeginPath(path.dc);
    LineTo(path.dc, 15, 3);  // no MoveToEx inside the path
    POINT to[2] = {{15, 15}, {3, 15}};
    PolylineTo(path.dc, to, 2);
    EndPath(path.dc);
    StrokePath(path.dc);
    MoveToEx(lines.dc, 3, 3, nullptr);
    POINT all[3] = {{15, 3}, {15, 15}, {3, 15}};
    PolylineTo(lines.dc, all, 3);
    EXPECT_EQ(path.Snapshot(), lines.Snapshot());
}

TEST(GdiPaths, AbortAndMisuse) {
    DibDC d(10, 10);
    // With no bracket opened yet, the calls that end, extend or use a path fail.
    EXPECT_FALSE(EndPath(d.dc));
    EXPECT_FALSE(CloseFigure(d.dc));
    EXPECT_FALSE(StrokePath(d.dc));
    EXPECT_FALSE(SelectClipPath(d.dc, RGN_AND));
    BeginPath(d.dc);
    MoveToEx(d.dc, 1, 1, nullptr);
    LineTo(d.dc, 8, 8);
    EXPECT_TRUE(CloseFigure(d.dc));
    EXPECT_FALSE(FillPath(d.dc));  // still open
    EXPECT_TRUE(AbortPath(d.dc));
    // AbortPath threw the open bracket away, so there is none left to end.
    EXPECT_FALSE(EndPath(d.dc));
    LineTo(d.dc, 1, 8);  // draws again
    EXPECT_GT(d.CountNot(kWhite), 0);
    EXPECT_FALSE(BeginPath(nullptr));
}

}  // namespace
