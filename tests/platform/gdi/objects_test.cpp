// GDI objects and DC state: stock objects, deletion (deferred while
// selected), GetObject, SaveDC/RestoreDC, device capabilities, palettes, and
// bad handles everywhere.
#include <cstdlib>
#include <cstring>
#include <string>

#include "gdi/gdi_objects.h"
#include "gdi_fixture.h"

using gdi_test::DibDC;

namespace {

TEST(GdiObjects, StockObjectsExistAndSurviveDeletion) {
    for (int i : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH,
                  WHITE_PEN, BLACK_PEN, NULL_PEN, DEFAULT_PALETTE, DC_BRUSH, DC_PEN, SYSTEM_FONT}) {
        HGDIOBJ o = GetStockObject(i);
        ASSERT_NE(o, nullptr) << i;
        EXPECT_EQ(GetStockObject(i), o);
        // Deleting a stock object reports success but must leave it alive, since the same handle
        // is handed out on each request.
        EXPECT_TRUE(DeleteObject(o));
        // With a null buffer GetObjectA returns the size needed, so a result above zero shows that
        // the handle is still live. Later tests use the same probe.
        EXPECT_GT(GetObjectA(o, 0, nullptr), 0) << i;
    }
    // Index 9 is a gap in the stock object numbering, so it fails just like a negative index.
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(-1), nullptr);
    LOGBRUSH lb{};
    GetObjectA(GetStockObject(GRAY_BRUSH), sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, RGB(128, 128, 128));
}

TEST(GdiObjects, DeletingDeadNullOrForeignHandlesIsHarmless) {
    HPEN p = CreatePen(PS_SOLID, 1, 0);
    EXPECT_TRUE(DeleteObject(p));
    EXPECT_FALSE(DeleteObject(p));
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(0x1234)));
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(DeleteObject(dc));  // a DC is not a GDI object
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
}

TEST(GdiObjects, DeletionWaitsUntilTheObjectIsDeselected) {
    DibDC d(10, 10);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(d.dc, red);
    // Deletion succeeds at once but only marks the pen. The DC still holds it, so the handle stays
    // usable for drawing and for GetObjectA.
    EXPECT_TRUE(DeleteObject(red));
    MoveToEx(d.dc, 0, 0, nullptr);
    LineTo(d.dc, 5, 0);  // still drawing with it
    EXPECT_EQ(d.At(2, 0), RGB(255, 0, 0));
    LOGPEN lp{};
    EXPECT_GT(GetObjectA(red, sizeof lp, &lp), 0);
    // Selecting the old pen back drops the last hold on the red one. The call still returns the
    // red handle, although the object is gone by the time it returns.
    EXPECT_EQ(SelectObject(d.dc, old), red);
    EXPECT_EQ(GetObjectA(red, sizeof lp, &lp), 0);  // now gone

    // Deleting the DC releases what it held.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(dc, 4, 4);
    HBRUSH br = CreateSolidBrush(RGB(1, 2, 3));
    SelectObject(dc, bmp);
    SelectObject(dc, br);
    DeleteObject(bmp);
    DeleteObject(br);
    // Both objects are already marked for deletion here and live only because the DC holds them;
    // DeleteDC is what ends them.
    EXPECT_GT(GetObjectA(bmp, 0, nullptr), 0);
    DeleteDC(dc);
    EXPECT_EQ(GetObjectA(bmp, 0, nullptr), 0);
    EXPECT_EQ(GetObjectA(br, 0, nullptr), 0);
}

TEST(GdiObjects, ABitmapIsSelectedIntoOneDCAtATime) {
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(a, 4, 4);
    HGDIOBJ oldA = SelectObject(a, bmp);
    EXPECT_NE(oldA, nullptr);
    // The refused selection returns null and leaves the second DC with its own bitmap. The first
    // DC must give the bitmap up before the second can take it.
    EXPECT_EQ(SelectObject(b, bmp), nullptr);
    SelectObject(a, oldA);
    HGDIOBJ oldB = SelectObject(b, bmp);
    EXPECT_NE(oldB, nullptr);
    SelectObject(b, oldB);
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(SelectObject(screen, bmp), nullptr);  // only memory DCs hold bitmaps
    DeleteObject(bmp);
    DeleteDC(a);
    DeleteDC(b);
    DeleteDC(screen);
}

TEST(GdiObjects, GetObjectDescribesEachKind) {
    HPEN p = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
    LOGPEN lp{};
    EXPECT_EQ(GetObjectA(p, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    HBRUSH h = CreateHatchBrush(HS_CROSS, RGB(4, 5, 6));
    LOGBRUSH lb{};
    EXPECT_EQ(GetObjectA(h, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_HATCHED));
    EXPECT_EQ(lb.lbHatch, static_cast<ULONG_PTR>(HS_CROSS));
    HBITMAP bm = CreateBitmap(17, 3, 1, 1, nullptr);
    BITMAP b{};
    EXPECT_EQ(GetObjectA(bm, sizeof b, &b), static_cast<int>(sizeof b));
    EXPECT_EQ(b.bmWidth, 17);
    // 17 pixels at 1 bit need 3 bytes, and padding to a 16-bit boundary makes 4.
    EXPECT_EQ(b.bmWidthBytes, 4);  // rows padded to 16 bits
    EXPECT_EQ(b.bmBitsPixel, 1);
    // CreateBitmap makes a device-dependent bitmap, so there is no pointer to its pixels to
    // report.
    EXPECT_EQ(b.bmBits, nullptr);
    LOGFONTA lf{};
    // LOGFONTA is five 4-byte fields, eight single bytes and a 32-byte face name: 20 + 8 + 32 =
    // 60.
    EXPECT_EQ(GetObjectA(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), 60);
    LOGPALETTE pal{0x300, 1, {{1, 2, 3, 0}}};
    HPALETTE hp = CreatePalette(&pal);
    WORD n = 0;
    // For a palette GetObjectA yields only the entry count as a WORD, not the entries.
    EXPECT_EQ(GetObjectA(hp, sizeof n, &n), 2);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(GetObjectA(nullptr, sizeof lp, &lp), 0);
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(p), static_cast<HGDIOBJ>(h), static_cast<HGDIOBJ>(bm),
                      static_cast<HGDIOBJ>(hp)})
        DeleteObject(o);
}

TEST(GdiObjects, NegativePenWidthsCountAsTheirSize) {
    // The second width is the smallest int, written as a subtraction because 2147483648 does not
    // fit in an int. Its magnitude does not fit either, so the pen reports 2147483647 instead.
    for (int width : {-3, -2147483647 - 1}) {
        HPEN p = CreatePen(PS_SOLID, width, RGB(0, 0, 0));
        ASSERT_NE(p, nullptr);
        LOGPEN lp{};
        ASSERT_EQ(GetObjectA(p, sizeof lp, &lp), static_cast<int>(sizeof lp));
        EXPECT_EQ(lp.lopnWidth.x, width == -3 ? 3 : 2147483647);
        DeleteObject(p);
    }
}

TEST(GdiObjects, ExtCreatePenChecksItsArguments) {
    LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
    DWORD styles[2] = {2, 1};
    HPEN user = ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &lb, 2, styles);
    ASSERT_NE(user, nullptr);
    // A cosmetic pen must have width 1, a user style needs at least one dash length, and every
    // extended pen needs a brush description.
    EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_SOLID, 3, &lb, 0, nullptr), nullptr);
    EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &lb, 0, nullptr), nullptr);
    EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 3, nullptr, 0, nullptr), nullptr);
    DibDC d(12, 3);
    SelectObject(d.dc, user);
    SetBkMode(d.dc, TRANSPARENT);
    MoveToEx(d.dc, 0, 1, nullptr);
    LineTo(d.dc, 9, 1);
    std::string row;
    for (int x = 0; x < 9; ++x) row += d.At(x, 1) == RGB(0, 0, 0) ? '#' : '.';
    // The style array {2, 1} means two pixels on and one off, repeated from the start of the line.
    // LineTo leaves out its end point, so the line covers x 0 to 8.
    EXPECT_EQ(row, "##.##.##.");
    SelectObject(d.dc, GetStockObject(BLACK_PEN));
    DeleteObject(user);
    // A geometric pen with flat caps ends at its end points.
    HPEN flat = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 4, &lb, 0, nullptr);
    DibDC f(20, 10);
    SelectObject(f.dc, flat);
    MoveToEx(f.dc, 5, 5, nullptr);
    LineTo(f.dc, 15, 5);
    // A width of 4 centred on y 5 covers rows 3 to 6, and flat caps add nothing beyond x 5 and 15.
    // The right and bottom edges of the rectangle are exclusive.
    EXPECT_EQ(f.Bounds(RGB(255, 255, 255)), (RECT{5, 3, 15, 7}));
    SelectObject(f.dc, GetStockObject(BLACK_PEN));
    DeleteObject(flat);
}

TEST(GdiState, SaveDCAndRestoreDC) {
    DibDC d(10, 10);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    // SaveDC returns the new depth of the stack, so the first save gives 1. This level holds the
    // default state, from before the red pen is selected.
    int s1 = SaveDC(d.dc);
    EXPECT_EQ(s1, 1);
    SelectObject(d.dc, red);
    SetROP2(d.dc, R2_NOT);
    SetWindowOrgEx(d.dc, 3, 3, nullptr);
    SetBkColor(d.dc, RGB(9, 9, 9));
    int s2 = SaveDC(d.dc);
    EXPECT_EQ(s2, 2);
    SetROP2(d.dc, R2_XORPEN);
    SetTextColor(d.dc, RGB(1, 1, 1));
    DeleteObject(red);  // held by the current state and by the saved one
    // -1 pops the most recent save, bringing back R2_NOT and the default text colour. That state
    // also had the red pen selected, so the pen outlives the pop.
    EXPECT_TRUE(RestoreDC(d.dc, -1));
    EXPECT_EQ(GetROP2(d.dc), R2_NOT);
    EXPECT_EQ(GetTextColor(d.dc), RGB(0, 0, 0));
    LOGPEN lp{};
    EXPECT_GT(GetObjectA(red, sizeof lp, &lp), 0);
    // A positive argument names a level. Going back to level 1 restores the defaults and releases
    // the red pen, which completes the deletion requested earlier.
    EXPECT_TRUE(RestoreDC(d.dc, s1));
    EXPECT_EQ(GetROP2(d.dc), R2_COPYPEN);
    EXPECT_EQ(GetBkColor(d.dc), RGB(255, 255, 255));
    POINT org;
    GetWindowOrgEx(d.dc, &org);
    EXPECT_EQ(org.x, 0);
    EXPECT_EQ(GetObjectA(red, sizeof lp, &lp), 0);  // released by both states
    // The stack is empty now, so level 1 no longer exists, and 0 is not a level at all.
    EXPECT_FALSE(RestoreDC(d.dc, 1));
    EXPECT_FALSE(RestoreDC(d.dc, 0));
    EXPECT_EQ(SaveDC(d.dc), 1);
    // With one saved state, level 2 is above the top and -2 reaches below the bottom. Both fail
    // without consuming the save, which is why the final -1 still works.
    EXPECT_FALSE(RestoreDC(d.dc, 2));
    EXPECT_FALSE(RestoreDC(d.dc, -2));
    EXPECT_TRUE(RestoreDC(d.dc, -1));
}

TEST(GdiState, RestoreDCPutsBackTheSelectedBitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP a = CreateCompatibleBitmap(dc, 2, 2);
    HGDIOBJ def = SelectObject(dc, a);
    SaveDC(dc);
    // The different width tells the two bitmaps apart later, and 32 bits per pixel matches the
    // screen so that the DC accepts it.
    HBITMAP b = CreateBitmap(3, 3, 1, 32, nullptr);
    SelectObject(dc, b);
    EXPECT_TRUE(RestoreDC(dc, -1));
    BITMAP bm{};
    // SelectObject returns the bitmap it replaces, so this describes whichever one RestoreDC had
    // put back; a width of 3 would mean the restore had not happened.
    GetObjectA(SelectObject(dc, def), sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 2);
    // b is free again: another DC may select it.
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_NE(SelectObject(other, b), nullptr);
    // Deleting this DC first lets go of the bitmap, so the DeleteObject below can destroy it at
    // once.
    DeleteDC(other);
    DeleteObject(a);
    DeleteObject(b);
    DeleteDC(dc);
}

TEST(GdiState, SettersCheckTheirValues) {
    DibDC d(2, 2);
    // The valid raster operations are 1 to 16, so 0 and 17 sit just outside each end. The getters
    // below confirm that a rejected value leaves the default in place.
    EXPECT_EQ(SetROP2(d.dc, 0), 0);
    EXPECT_EQ(SetROP2(d.dc, 17), 0);
    EXPECT_EQ(SetBkMode(d.dc, 3), 0);
    EXPECT_EQ(SetPolyFillMode(d.dc, 0), 0);
    EXPECT_EQ(SetStretchBltMode(d.dc, 9), 0);
    EXPECT_EQ(SetArcDirection(d.dc, 0), 0);
    EXPECT_EQ(GetROP2(d.dc), R2_COPYPEN);
    EXPECT_EQ(GetBkMode(d.dc), OPAQUE);
    EXPECT_EQ(GetPolyFillMode(d.dc), ALTERNATE);
    EXPECT_EQ(GetStretchBltMode(d.dc), BLACKONWHITE);
    // Failure values differ by function: 0 is a real colour and a real alignment, so these two
    // need CLR_INVALID and GDI_ERROR.
    EXPECT_EQ(SetBkColor(nullptr, 0), CLR_INVALID);
    EXPECT_EQ(SetTextAlign(nullptr, TA_CENTER), GDI_ERROR);
    POINT o;
    EXPECT_TRUE(SetBrushOrgEx(d.dc, 3, 4, &o));
    EXPECT_EQ(o.x, 0);
    // PALETTERGB carries a flag in its high byte; the result is a plain RGB value without it.
    EXPECT_EQ(GetNearestColor(d.dc, PALETTERGB(1, 2, 3)), RGB(1, 2, 3));
}

TEST(GdiDevice, CapabilitiesOfTheScreen) {
    HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    // A device with more than 8 bits per pixel reports -1 here, not a count of colours.
    EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), -1);
    EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), 0);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
    int caps = GetDeviceCaps(dc, RASTERCAPS);
    EXPECT_EQ(caps & (RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP | RC_DIBTODEV),
              RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP | RC_DIBTODEV);
    // No palette bit goes with the SIZEPALETTE of 0 above: a 32-bit screen stores colours
    // directly.
    EXPECT_EQ(caps & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(GetDeviceCaps(nullptr, BITSPIXEL), 0);
    EXPECT_EQ(CreateDCA("WINSPOOL", "printer", nullptr, nullptr), nullptr);
    DeleteDC(dc);
}

TEST(GdiPalettes, KeepTheirApiAndChangeNothing) {
    // LOGPALETTE already contains one entry, so four entries need room for three more.
    LOGPALETTE* lp =
        static_cast<LOGPALETTE*>(malloc(sizeof(LOGPALETTE) + 3 * sizeof(PALETTEENTRY)));
    lp->palVersion = 0x300;
    lp->palNumEntries = 4;
    for (int i = 0; i < 4; ++i) lp->palPalEntry[i] = PALETTEENTRY{BYTE(i * 60), 0, 0, 0};
    HPALETTE p = CreatePalette(lp);
    // The source is freed straight away, so the palette must hold its own copy of the entries; the
    // reads below depend on that.
    free(lp);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GetPaletteEntries(p, 0, 0, nullptr), 4u);
    PALETTEENTRY e[4];
    // Ten entries are requested from index 1, but the palette has four, so the count is cut to 3
    // and the first one returned has red 1 * 60 = 60.
    EXPECT_EQ(GetPaletteEntries(p, 1, 10, e), 3u);
    EXPECT_EQ(e[0].peRed, 60);
    PALETTEENTRY blue{0, 0, 255, 0};
    EXPECT_EQ(SetPaletteEntries(p, 3, 1, &blue), 1u);
    // Entry 3 was just overwritten with pure blue, which is only 5 away from the requested colour,
    // while the others have no blue at all.
    EXPECT_EQ(GetNearestPaletteIndex(p, RGB(0, 0, 250)), 3u);
    DibDC d(4, 4);
    HPALETTE old = SelectPalette(d.dc, p, FALSE);
    EXPECT_NE(old, nullptr);
    EXPECT_NE(RealizePalette(d.dc), GDI_ERROR);
    // PALETTEINDEX colours come from the selected palette.
    SetPixel(d.dc, 0, 0, PALETTEINDEX(2));
    EXPECT_EQ(d.At(0, 0), RGB(120, 0, 0));
    // Putting the old palette back frees this one, so that the DeleteObject at the end is not
    // deferred.
    SelectPalette(d.dc, old, FALSE);
    PALETTEENTRY sys[4];
    EXPECT_EQ(GetSystemPaletteEntries(d.dc, 0, 4, sys), 0u);
    EXPECT_EQ(GetSystemPaletteUse(d.dc), static_cast<UINT>(SYSPAL_STATIC));
    EXPECT_TRUE(UnrealizeObject(p));
    EXPECT_TRUE(DeleteObject(p));
    EXPECT_EQ(CreatePalette(nullptr), nullptr);
}

// Every call given a null or dead handle returns its failure value.
TEST(GdiRobustness, NullAndDeadHandles) {
    HDC dead = CreateCompatibleDC(nullptr);
    DeleteDC(dead);
    POINT pts[4] = {{0, 0}, {5, 0}, {5, 5}, {0, 5}};
    RECT r{0, 0, 5, 5};
    // The same calls run for a null DC and for a handle that was valid until DeleteDC, so a check
    // for null alone would not pass.
    for (HDC dc : {static_cast<HDC>(nullptr), dead}) {
        EXPECT_FALSE(Rectangle(dc, 0, 0, 5, 5));
        EXPECT_FALSE(Ellipse(dc, 0, 0, 5, 5));
        EXPECT_FALSE(Polygon(dc, pts, 4));
        EXPECT_FALSE(Arc(dc, 0, 0, 5, 5, 0, 0, 5, 5));
        EXPECT_FALSE(BitBlt(dc, 0, 0, 5, 5, dc, 0, 0, SRCCOPY));
        EXPECT_FALSE(PatBlt(dc, 0, 0, 5, 5, PATCOPY));
        EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
        EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), nullptr);
        EXPECT_EQ(SaveDC(dc), 0);
        EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
        EXPECT_FALSE(InvertRect(dc, &r));
        EXPECT_EQ(SelectClipRgn(dc, nullptr), ERROR);
        EXPECT_EQ(GetClipBox(dc, &r), ERROR);
        EXPECT_FALSE(BeginPath(dc));
        EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 1, 1, 0, 0, 0, 1, pts, nullptr, 0), 0);
        HDC mem = CreateCompatibleDC(dc);
        // The two handles differ here: null asks for a DC compatible with the screen and succeeds,
        // while the dead handle gives null.
        EXPECT_EQ(mem == nullptr, dc == dead);
        DeleteDC(mem);
        EXPECT_FALSE(DeleteDC(dc));
    }
    DibDC d(8, 8);
    EXPECT_FALSE(Polygon(d.dc, nullptr, 4));
    EXPECT_FALSE(Polygon(d.dc, pts, 0));
    // The first polygon is valid, but the negative count of the second makes the whole call fail.
    INT bad[2] = {4, -3};
    EXPECT_FALSE(PolyPolygon(d.dc, pts, bad, 2));
    EXPECT_FALSE(PolyPolygon(d.dc, pts, nullptr, 1));
    EXPECT_FALSE(BitBlt(d.dc, 0, 0, 5, 5, nullptr, 0, 0, SRCCOPY));
    // An empty destination is not an error: the call succeeds and has nothing to draw.
    EXPECT_TRUE(BitBlt(d.dc, 0, 0, 0, 5, d.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(SelectObject(d.dc, reinterpret_cast<HGDIOBJ>(0x77770000)), nullptr);
    // The handle is live but names a pen, so the region call has to check the kind of object as
    // well as its existence.
    EXPECT_FALSE(FillRgn(d.dc, reinterpret_cast<HRGN>(GetStockObject(BLACK_PEN)), nullptr));
    // Huge shapes are clipped before they are rasterised.
    SelectObject(d.dc, GetStockObject(BLACK_BRUSH));
    // The width is 4000000000, which does not fit in a signed 32-bit int, so size arithmetic on
    // these coordinates needs wider types or clamping.
    EXPECT_TRUE(Ellipse(d.dc, -2000000000, -2000000000, 2000000000, 2000000000));
    EXPECT_TRUE(RoundRect(d.dc, -2000000000, -5, 2000000000, 2000000000, 1 << 30, 1 << 30));
    EXPECT_TRUE(Pie(d.dc, -2000000000, -2000000000, 2000000000, 2000000000, 0, 0, 5, 0));
    POINT huge[3] = {{-2000000000, 3}, {2000000000, -2000000000}, {2000000000, 2000000000}};
    EXPECT_TRUE(Polygon(d.dc, huge, 3));
    EXPECT_TRUE(StretchBlt(d.dc, 0, 0, 2000000000, 2000000000, d.dc, 0, 0, 1, 1, SRCCOPY));
    // The ellipse is centred on the origin and covers the whole 8 x 8 surface, and the later calls
    // paint black over black, so no other colour may remain.
    EXPECT_EQ(d.CountNot(RGB(0, 0, 0)), 0);
}

}  // namespace
