// Region objects, painting with regions, and clipping.
#include <vector>

#include "gdi_fixture.h"

using gdi_test::DibDC;

namespace {

// Builds regions from rectangles, ellipses and polygons, checks them by return code, bounding box
// and point queries, and then uses them to paint and to clip on small bitmaps. Region handles
// belong to the caller and are deleted at the end of each test that makes them, while a clip is a
// copy held by the device context. Much of the code turns on two coordinate rules: right and
// bottom edges are outside, and regions passed to FillRgn are logical whereas the clip stays in
// device units.
const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// Returns the bounding box by value for use in comparisons. The box starts zeroed, so the result
// is defined even if GetRgnBox writes nothing.
RECT Box(HRGN r) {
    RECT b{};
    GetRgnBox(r, &b);
    return b;
}

TEST(GdiRegions, CombineModesAndComplexity) {
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15);
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    // One row per combine mode with the expected return code and box. The three flags probe one
    // point in each part of the picture: (5, 5) lies in both squares, (2, 2) in the first alone
    // and (12, 12) in the second alone.
    struct Case {
        int mode, complexity;
        RECT box;
        bool in55, in22, in1212;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, true, false, false},
        {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, true, true, true},
        {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, false, true, true},
        {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, false, true, false},
        {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, true, true, false},
    };
    for (const Case& c : cases) {
        // The same destination serves each mode in turn, so a call that merged with the former
        // content instead of replacing it would show up in the next row.
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.complexity) << c.mode;
        EXPECT_EQ(Box(out), c.box) << c.mode;
        EXPECT_EQ(PtInRegion(out, 5, 5) != 0, c.in55) << c.mode;
        EXPECT_EQ(PtInRegion(out, 2, 2) != 0, c.in22) << c.mode;
        EXPECT_EQ(PtInRegion(out, 12, 12) != 0, c.in1212) << c.mode;
    }
    HRGN far = CreateRectRgn(50, 50, 60, 60);
    // Disjoint squares share nothing. The result is an empty region reported as NULLREGION, which
    // is a success and distinct from ERROR.
    EXPECT_EQ(CombineRgn(out, a, far, RGN_AND), NULLREGION);
    EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(out, a, b, 99), ERROR);
    // The destination may be one of the operands.
    EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), COMPLEXREGION);
    // This point was in the second square alone, so it proves that the union was written back into
    // the operand.
    EXPECT_TRUE(PtInRegion(a, 14, 14));
    for (HRGN r : {a, b, out, far}) DeleteObject(r);
}

TEST(GdiRegions, RectangleEdgesAndQueries) {
    HRGN r = CreateRectRgn(10, 20, 2, 4);  // corners in any order
    EXPECT_EQ(Box(r), (RECT{2, 4, 10, 20}));
    EXPECT_TRUE(PtInRegion(r, 2, 4));
    EXPECT_FALSE(PtInRegion(r, 10, 5));  // right and bottom edges are outside
    EXPECT_FALSE(PtInRegion(r, 5, 20));
    // The first rectangle shares a single pixel with the region, (9, 19), its last one. The second
    // starts in column 10, which is already outside, so touching edges do not count as overlap.
    RECT in{9, 19, 30, 30}, out{10, 5, 30, 30};
    EXPECT_TRUE(RectInRegion(r, &in));
    EXPECT_FALSE(RectInRegion(r, &out));
    EXPECT_EQ(OffsetRgn(r, 5, -4), SIMPLEREGION);
    // Columns 2..10 move by 5 to 7..15, and rows 4..20 move by -4 to 0..16.
    EXPECT_EQ(Box(r), (RECT{7, 0, 15, 16}));
    EXPECT_TRUE(SetRectRgn(r, 0, 0, 3, 3));
    RECT three{0, 0, 3, 3};
    HRGN s = CreateRectRgnIndirect(&three);
    EXPECT_TRUE(EqualRgn(r, s));
    SetRectRgn(s, 0, 0, 3, 4);
    EXPECT_FALSE(EqualRgn(r, s));
    // ERROR is 0, the same value as for regions that differ, so the return value alone does not
    // tell a bad handle from an unequal pair.
    EXPECT_EQ(EqualRgn(r, nullptr), ERROR);
    DeleteObject(r);
    DeleteObject(s);
}

TEST(GdiRegions, RegionDataListsTheRectangles) {
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(20, 0, 30, 5);
    CombineRgn(a, a, b, RGN_OR);
    // A null buffer asks for the size needed.
    DWORD need = GetRegionData(a, 0, nullptr);
    // The union is cut into bands of rows: rows 0 to 4 hold two spans and rows 5 to 9 one, so two
    // source rectangles become three.
    EXPECT_EQ(need, sizeof(RGNDATAHEADER) + 3 * sizeof(RECT));
    std::vector<char> buf(need);
    auto* data = reinterpret_cast<RGNDATA*>(buf.data());
    // A buffer one byte short gives 0 rather than a partial list.
    EXPECT_EQ(GetRegionData(a, need - 1, data), 0u);
    EXPECT_EQ(GetRegionData(a, need, data), need);
    EXPECT_EQ(data->rdh.iType, static_cast<DWORD>(RDH_RECTANGLES));
    EXPECT_EQ(data->rdh.nCount, 3u);
    EXPECT_EQ(data->rdh.rcBound, (RECT{0, 0, 30, 10}));
    auto* rects = reinterpret_cast<RECT*>(data->Buffer);
    // Rectangles come band by band from the top, and from left to right within a band.
    EXPECT_EQ(rects[0], (RECT{0, 0, 10, 5}));
    EXPECT_EQ(rects[1], (RECT{20, 0, 30, 5}));
    EXPECT_EQ(rects[2], (RECT{0, 5, 10, 10}));
    DeleteObject(a);
    DeleteObject(b);
}

TEST(GdiRegions, EllipticRegionCoversTheEllipse) {
    HRGN e = CreateEllipticRgn(3, 4, 33, 24);
    DibDC d(40, 30);
    SelectObject(d.dc, GetStockObject(BLACK_BRUSH));
    // The default pen is black like the brush, so outline and inside together form the set of
    // black pixels that the region has to match.
    Ellipse(d.dc, 3, 4, 33, 24);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(PtInRegion(e, x, y) != 0, d.At(x, y) == kBlack) << x << "," << y;
    DeleteObject(e);
}

TEST(GdiRegions, PolygonRegionsWithHugeCoordinatesStayBounded) {
    // The corners lie up to 4000000000 apart, more than a 32-bit int can hold, so edge arithmetic
    // has to be wider than the coordinates.
    POINT p[3] = {{-2000000000, -2000000000}, {2000000000, -1999999999}, {5, 2000000000}};
    HRGN r = CreatePolygonRgn(p, 3, ALTERNATE);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(PtInRegion(r, 0, 0));
    DeleteObject(r);
    EXPECT_EQ(CreatePolygonRgn(p, 1, ALTERNATE), nullptr);
    EXPECT_EQ(CreatePolygonRgn(nullptr, 3, ALTERNATE), nullptr);
    EXPECT_EQ(CreatePolygonRgn(p, 3, 7), nullptr);
    // The second polygon has no points, and one bad count makes the whole call fail.
    INT counts[2] = {3, 0};
    EXPECT_EQ(CreatePolyPolygonRgn(p, counts, 2, WINDING), nullptr);
}

TEST(GdiRegions, FillFramePaintAndInvert) {
    DibDC d(20, 20);
    HRGN r = CreateRectRgn(2, 2, 12, 10);
    HBRUSH gray = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    // The frame is 2 pixels wide on the left and right and 1 pixel high at the top and bottom.
    // Columns 2 and 3 are therefore gray and column 4 is not, while row 2 is gray and row 3 is
    // not.
    EXPECT_TRUE(FrameRgn(d.dc, r, gray, 2, 1));
    EXPECT_EQ(d.Bounds(kWhite), (RECT{2, 2, 12, 10}));
    EXPECT_EQ(d.At(3, 5), RGB(128, 128, 128));
    EXPECT_EQ(d.At(4, 5), kWhite);
    EXPECT_EQ(d.At(5, 2), RGB(128, 128, 128));
    EXPECT_EQ(d.At(5, 3), kWhite);
    EXPECT_TRUE(InvertRgn(d.dc, r));
    EXPECT_EQ(d.At(5, 5), kBlack);
    // The second inversion brings back the white inside and the gray frame, which the ROP2 checks
    // below start from.
    EXPECT_TRUE(InvertRgn(d.dc, r));
    SelectObject(d.dc, GetStockObject(BLACK_BRUSH));
    SetROP2(d.dc, R2_NOT);  // FillRgn and PaintRgn take the ROP2 mode
    EXPECT_TRUE(PaintRgn(d.dc, r));
    EXPECT_EQ(d.At(5, 5), kBlack);
    // The frame's 128 inverts to 255 - 128 = 127, although the selected brush is black: R2_NOT
    // looks at the destination alone.
    EXPECT_EQ(d.At(3, 5), RGB(127, 127, 127));
    EXPECT_TRUE(FillRgn(d.dc, r, gray));
    EXPECT_EQ(d.At(5, 5), kWhite);
    // Region coordinates are logical.
    DibDC m(20, 20);
    SetWindowOrgEx(m.dc, -5, -5, nullptr);
    FillRgn(m.dc, r, gray);
    // An origin of -5 adds 5 to each coordinate, so 2..12 by 2..10 lands on 7..17 by 7..15.
    EXPECT_EQ(m.Bounds(kWhite), (RECT{7, 7, 17, 15}));
    EXPECT_FALSE(FillRgn(m.dc, nullptr, gray));
    EXPECT_FALSE(FillRgn(m.dc, r, nullptr));
    DeleteObject(r);
}

TEST(GdiClip, SelectClipRgnCopiesAndNullResets) {
    DibDC d(20, 20);
    HRGN r = CreateRectRgn(5, 5, 10, 10);
    EXPECT_EQ(SelectClipRgn(d.dc, r), SIMPLEREGION);
    SetRectRgn(r, 0, 0, 20, 20);  // the DC keeps its own copy
    RECT all{0, 0, 20, 20};
    FillRect(d.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(d.Bounds(kWhite), (RECT{5, 5, 10, 10}));
    HRGN got = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 1 when it has copied a clip region and 0 when the device context has
    // none, as after the reset below.
    EXPECT_EQ(GetClipRgn(d.dc, got), 1);
    EXPECT_EQ(Box(got), (RECT{5, 5, 10, 10}));
    EXPECT_EQ(SelectClipRgn(d.dc, nullptr), SIMPLEREGION);
    EXPECT_EQ(GetClipRgn(d.dc, got), 0);
    FillRect(d.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(d.Count(kBlack), 400);
    DeleteObject(r);
    DeleteObject(got);
}

TEST(GdiClip, ClipRectanglesAreLogicalAndTheClipIsDevice) {
    DibDC d(30, 30);
    SetWindowOrgEx(d.dc, 10, 10, nullptr);
    EXPECT_EQ(IntersectClipRect(d.dc, 10, 10, 30, 30), SIMPLEREGION);  // device 0..20
    EXPECT_EQ(ExcludeClipRect(d.dc, 15, 15, 20, 20), COMPLEXREGION);   // device 5..10
    RECT box;
    EXPECT_EQ(GetClipBox(d.dc, &box), COMPLEXREGION);
    // The box is handed back in logical units, so device 0..20 reads as 10..30. The hole does not
    // change it.
    EXPECT_EQ(box, (RECT{10, 10, 30, 30}));
    EXPECT_TRUE(PtVisible(d.dc, 12, 12));
    EXPECT_FALSE(PtVisible(d.dc, 16, 16));
    EXPECT_FALSE(PtVisible(d.dc, 31, 12));
    // The first rectangle fits into the hole at 15..20. The second reaches column 20, one past the
    // hole, and one visible column is enough.
    RECT in{16, 16, 19, 19}, edge{16, 16, 21, 19};
    EXPECT_FALSE(RectVisible(d.dc, &in));
    EXPECT_TRUE(RectVisible(d.dc, &edge));
    // Moving the window origin does not move the clip region.
    SetWindowOrgEx(d.dc, 0, 0, nullptr);
    // With the origin at 0, logical and device units agree, so these points test the stored device
    // region directly: 0..20 with its hole at 5..10.
    EXPECT_TRUE(PtVisible(d.dc, 2, 2));
    EXPECT_FALSE(PtVisible(d.dc, 6, 6));
    // The whole clip moves right by 10, hole included, so column 2 falls out of it and (12, 2)
    // takes the place of the old (2, 2).
    EXPECT_EQ(OffsetClipRgn(d.dc, 10, 0), COMPLEXREGION);
    EXPECT_FALSE(PtVisible(d.dc, 2, 2));
    EXPECT_TRUE(PtVisible(d.dc, 12, 2));
}

TEST(GdiClip, ExtSelectClipRgnModes) {
    DibDC d(20, 20);
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15);
    ExtSelectClipRgn(d.dc, a, RGN_COPY);
    EXPECT_EQ(ExtSelectClipRgn(d.dc, b, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(PtVisible(d.dc, 12, 12));
    ExtSelectClipRgn(d.dc, a, RGN_COPY);
    EXPECT_EQ(ExtSelectClipRgn(d.dc, b, RGN_AND), SIMPLEREGION);
    EXPECT_FALSE(PtVisible(d.dc, 2, 2));
    // A null region with RGN_COPY removes the clip. With another mode there is nothing to combine,
    // hence the ERROR further down.
    ExtSelectClipRgn(d.dc, nullptr, RGN_COPY);
    EXPECT_EQ(ExtSelectClipRgn(d.dc, b, RGN_DIFF), COMPLEXREGION);  // everything but b
    EXPECT_TRUE(PtVisible(d.dc, 18, 2));
    EXPECT_FALSE(PtVisible(d.dc, 6, 6));
    EXPECT_EQ(ExtSelectClipRgn(d.dc, nullptr, RGN_AND), ERROR);
    ExtSelectClipRgn(d.dc, a, RGN_COPY);
    EXPECT_EQ(ExtSelectClipRgn(d.dc, b, RGN_XOR), COMPLEXREGION);
    EXPECT_FALSE(PtVisible(d.dc, 7, 7));
    EXPECT_TRUE(PtVisible(d.dc, 12, 12));
    DeleteObject(a);
    DeleteObject(b);
}

TEST(GdiClip, EveryKindOfOutputIsClipped) {
    DibDC src(20, 20, RGB(255, 0, 0));
    DibDC d(20, 20);
    // The calls below reach well past this 5 by 5 window, so a kind of output that skipped the
    // clip would mark pixels outside it.
    IntersectClipRect(d.dc, 5, 5, 10, 10);
    SelectObject(d.dc, GetStockObject(BLACK_BRUSH));
    MoveToEx(d.dc, 0, 7, nullptr);
    LineTo(d.dc, 20, 7);
    Rectangle(d.dc, 0, 0, 20, 20);
    Ellipse(d.dc, 0, 0, 20, 20);
    POINT tri[3] = {{0, 0}, {20, 0}, {0, 20}};
    Polygon(d.dc, tri, 3);
    SetPixel(d.dc, 1, 1, kBlack);
    PatBlt(d.dc, 0, 0, 20, 20, BLACKNESS);
    BitBlt(d.dc, 0, 0, 20, 20, src.dc, 0, 0, SRCCOPY);
    StretchBlt(d.dc, 0, 0, 20, 20, src.dc, 0, 0, 10, 10, SRCCOPY);
    RECT r{0, 0, 20, 20};
    InvertRect(d.dc, &r);
    // The stretched red source was inverted last, which leaves a colour other than white all over
    // the window, so the bounds are the clip box itself.
    EXPECT_EQ(d.Bounds(kWhite), (RECT{5, 5, 10, 10}));
    EXPECT_EQ(GetPixel(d.dc, 1, 1), CLR_INVALID);
}

TEST(GdiClip, SaveAndRestoreTheClip) {
    DibDC d(20, 20);
    int saved = SaveDC(d.dc);
    IntersectClipRect(d.dc, 0, 0, 5, 5);
    EXPECT_FALSE(PtVisible(d.dc, 10, 10));
    // Restoring to the level SaveDC returned brings back the state without a clip, and (10, 10)
    // shows again.
    EXPECT_TRUE(RestoreDC(d.dc, saved));
    EXPECT_TRUE(PtVisible(d.dc, 10, 10));
}

}  // namespace
