// Memory DCs, bitmaps, DIB sections and bit transfers.
#include <cstring>

#include "gdi/raster.h"
#include "gdi_fixture.h"

using gdi_test::DibDC;

namespace {

// A handle that GetObjectA refuses gives -1, which matches no real depth, so a bitmap that was
// never created fails the comparison.
int Bpp(HBITMAP b) {
    BITMAP bm{};
    if (!GetObjectA(b, sizeof bm, &bm)) return -1;
    return bm.bmBitsPixel;
}

TEST(GdiMemoryDC, FreshMemoryDCHoldsA1x1MonochromeBitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HBITMAP tmp = CreateBitmap(4, 4, 1, 32, nullptr);
    // SelectObject hands back the bitmap it displaces, which is how the test gets hold of the DC's
    // first one. It goes back in before tmp is deleted, since a bitmap should not be deleted while
    // a DC has it selected.
    HBITMAP def = static_cast<HBITMAP>(SelectObject(dc, tmp));
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(def, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    SelectObject(dc, def);
    DeleteObject(tmp);
    DeleteDC(dc);
}

TEST(GdiMemoryDC, CompatibleBitmapFollowsTheDC) {
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC mem = CreateCompatibleDC(screen);
    // mem still holds its first, monochrome bitmap here, so this one gets 1 bit per pixel although
    // mem was made from a colour screen.
    HBITMAP mono = CreateCompatibleBitmap(mem, 10, 10);
    HBITMAP colour = CreateCompatibleBitmap(screen, 10, 10);
    EXPECT_EQ(Bpp(mono), 1);
    EXPECT_EQ(Bpp(colour), 32);
    // With a colour bitmap selected, compatible bitmaps are colour too.
    HGDIOBJ old = SelectObject(mem, colour);
    HBITMAP colour2 = CreateCompatibleBitmap(mem, 3, 3);
    EXPECT_EQ(Bpp(colour2), 32);
    SelectObject(mem, old);
    for (HBITMAP b : {mono, colour, colour2}) EXPECT_TRUE(DeleteObject(b));
    DeleteDC(mem);
    DeleteDC(screen);
}

TEST(GdiMemoryDC, GetPixelReadsMonochromeBitsAsBlackAndWhite) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(dc, 16, 2);
    // The highest bit is the leftmost pixel: 0xA0 is 1010 0000, so pixels 0 and 2 are white and 1
    // is black, and 0x01 lights pixel 15 alone.
    const uint8_t bits[] = {0xA0, 0x01, 0xFF, 0xFF};  // rows of two bytes
    ASSERT_EQ(SetBitmapBits(bmp, sizeof bits, bits), 4);
    HGDIOBJ old = SelectObject(dc, bmp);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 15, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 14, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 5, 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 16, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, -1, 0), CLR_INVALID);
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
}

TEST(GdiMemoryDC, DibSectionBitsAreThePixels) {
    DibDC d(8, 4, RGB(0, 0, 0));
    // The index is row * width + column, with the top row first. A stored pixel is 0x00RRGGBB,
    // while a COLORREF keeps red in its low byte.
    d.bits[1 * 8 + 2] = 0x00123456;
    EXPECT_EQ(GetPixel(d.dc, 2, 1), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(SetPixel(d.dc, 7, 3, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(d.bits[3 * 8 + 7], 0x00010203u);
}

TEST(GdiMemoryDC, RasterServicesClipToTheBitmap) {
    DibDC d(10, 10, RGB(255, 255, 255));
    plat::gdi::DC* dc = plat::gdi::GetDC(d.dc);
    ASSERT_NE(dc, nullptr);
    // Right and bottom are exclusive, so columns 0 to 2 of rows 0 and 1 remain after clipping: 3 *
    // 2 = 6 pixels.
    plat::gdi::FillDeviceRect(*dc, RECT{-5, -5, 3, 2}, RGB(255, 0, 0));
    EXPECT_EQ(d.Count(RGB(255, 0, 0)), 6);
    // Drawn from x = 8 on a bitmap 10 wide, only the first two mask bytes land: 255 paints column
    // 8 and 0 leaves column 9 white.
    uint8_t mask[4] = {255, 0, 128, 255};
    plat::gdi::BlendMask(*dc, 8, 9, 4, 1, mask, 4, RGB(0, 0, 0));
    EXPECT_EQ(d.At(8, 9), RGB(0, 0, 0));
    EXPECT_EQ(d.At(9, 9), RGB(255, 255, 255));
}

}  // namespace
