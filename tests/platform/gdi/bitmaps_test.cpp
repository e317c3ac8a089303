// Memory DCs, bitmaps, DIB sections and bit transfers.
#include <cstring>
#include <vector>

#include "gdi/raster.h"
#include "gdi_fixture.h"

using gdi_test::DibDC;

namespace {

// Checks memory DCs, bitmap storage and bit transfers by writing pixels one way and reading them
// another, for example through raw DIB section memory and then GetPixel. AnyDib is a bitmap of a
// chosen depth selected into its own DC, while PackedDib is only the header and bytes that the DIB
// functions take. Bitmaps are deselected before they are deleted. Two colour layouts meet
// throughout: a COLORREF keeps red in its low byte, a 32-bpp pixel keeps it in bits 16 to 23, so
// RGB(0x12, 0x34, 0x56) is stored as 0x00123456.
int Bpp(HBITMAP b) {
    BITMAP bm{};
    if (!GetObjectA(b, sizeof bm, &bm)) return -1;
    return bm.bmBitsPixel;
}

TEST(GdiMemoryDC, FreshMemoryDCHoldsA1x1MonochromeBitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HBITMAP tmp = CreateBitmap(4, 4, 1, 32, nullptr);
    // Selecting another bitmap is how the test gets hold of the default one, because SelectObject
    // returns the object it replaces.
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
    // The new memory DC still holds its monochrome default bitmap, so the result is 1 bpp even
    // though the DC was made from a colour screen.
    HBITMAP mono = CreateCompatibleBitmap(mem, 10, 10);
    HBITMAP colour = CreateCompatibleBitmap(screen, 10, 10);
    EXPECT_EQ(Bpp(mono), 1);
    EXPECT_EQ(Bpp(colour), 32);
    // With a colour bitmap selected, compatible bitmaps are colour too.
    HGDIOBJ old = SelectObject(mem, colour);
    HBITMAP colour2 = CreateCompatibleBitmap(mem, 3, 3);
    EXPECT_EQ(Bpp(colour2), 32);
    // Deselects the colour bitmap first, as the loop below expects every DeleteObject to succeed.
    SelectObject(mem, old);
    for (HBITMAP b : {mono, colour, colour2}) EXPECT_TRUE(DeleteObject(b));
    DeleteDC(mem);
    DeleteDC(screen);
}

TEST(GdiMemoryDC, GetPixelReadsMonochromeBitsAsBlackAndWhite) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(dc, 16, 2);
    const uint8_t bits[] = {0xA0, 0x01, 0xFF, 0xFF};  // rows of two bytes
    ASSERT_EQ(SetBitmapBits(bmp, sizeof bits, bits), 4);
    HGDIOBJ old = SelectObject(dc, bmp);
    // The top bit of each byte is the leftmost pixel. 0xA0 is 10100000, so pixels 0 and 2 are
    // white, and 0x01 sets only pixel 15.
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
    d.bits[1 * 8 + 2] = 0x00123456;
    EXPECT_EQ(GetPixel(d.dc, 2, 1), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(SetPixel(d.dc, 7, 3, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(d.bits[3 * 8 + 7], 0x00010203u);
}

TEST(GdiMemoryDC, RasterServicesClipToTheBitmap) {
    DibDC d(10, 10, RGB(255, 255, 255));
    plat::gdi::DC* dc = plat::gdi::GetDC(d.dc);
    ASSERT_NE(dc, nullptr);
    plat::gdi::FillDeviceRect(*dc, RECT{-5, -5, 3, 2}, RGB(255, 0, 0));
    // The rectangle is cut to columns 0 to 2 and rows 0 to 1, which leaves 3 * 2 = 6 pixels.
    EXPECT_EQ(d.Count(RGB(255, 0, 0)), 6);
    uint8_t mask[4] = {255, 0, 128, 255};
    // Only the first two mask bytes land on the bitmap, at columns 8 and 9. Coverage 255 paints
    // black, coverage 0 leaves white, and the other two would fall at columns 10 and 11.
    plat::gdi::BlendMask(*dc, 8, 9, 4, 1, mask, 4, RGB(0, 0, 0));
    EXPECT_EQ(d.At(8, 9), RGB(0, 0, 0));
    EXPECT_EQ(d.At(9, 9), RGB(255, 255, 255));
}

// A mask blended straight into 32-bit pixels under a rectangular clip gives
// what the pixel-by-pixel path of a clip region gives: every coverage over
// every value of each channel, for a few colours.
TEST(GdiMemoryDC, BlendedMaskIsTheSameUnderEitherClip) {
    // Coverage equals the column number, so each row runs through all the values from 0 to 255.
    std::vector<uint8_t> mask(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) mask[y * 256 + x] = uint8_t(x);
    for (COLORREF color : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(12, 200, 77), RGB(255, 0, 128)}) {
        DibDC rect(256, 256, RGB(0, 0, 0)), region(256, 256, RGB(0, 0, 0));
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                // In any column, red, green and blue each take all 256 values as y runs, so every
                // coverage meets every channel value. At x = 5, y = 3 the channels are 3, 252 and
                // 6.
                const uint32_t v = uint32_t(y) << 16 | uint32_t(255 - y) << 8 | uint32_t(y ^ x);
                rect.bits[y * 256 + x] = region.bits[y * 256 + x] = v;
            }
        }
        // All but the last pixel: a region of more than one rectangle.
        HRGN all = CreateRectRgn(0, 0, 256, 256), corner = CreateRectRgn(255, 255, 256, 256);
        CombineRgn(all, all, corner, RGN_DIFF);
        // The DC keeps its own copy of the region, which is why both handles can be deleted
        // straight away.
        SelectClipRgn(region.dc, all);
        DeleteObject(all);
        DeleteObject(corner);
        plat::gdi::BlendMask(*plat::gdi::GetDC(rect.dc), 0, 0, 256, 256, mask.data(), 256, color);
        plat::gdi::BlendMask(*plat::gdi::GetDC(region.dc), 0, 0, 256, 256, mask.data(), 256, color);
        int differ = 0;
        // Stops before index 65535, the corner pixel that only the region clip leaves out.
        for (int i = 0; i < 256 * 256 - 1; ++i) differ += rect.bits[i] != region.bits[i];
        EXPECT_EQ(differ, 0) << std::hex << color;
        // Index 255 is row 0, column 255, where coverage is full, so the pixel must be exactly the
        // colour, rearranged from COLORREF to pixel order.
        EXPECT_EQ(rect.bits[255], uint32_t(GetRValue(color)) << 16 |
                                      uint32_t(GetGValue(color)) << 8 | GetBValue(color));
    }
}

// A DIB section of any depth with a colour table, selected into a memory DC.
struct AnyDib {
    // Made by the member initialiser, so the DC exists before the constructor body needs it.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = nullptr;
    HGDIOBJ old = nullptr;
    uint8_t* bits = nullptr;
    AnyDib(int w, int h, int bpp, std::vector<RGBQUAD> colors = {}) {
        // BITMAPINFO declares a single colour entry, so the buffer adds room for 256. Callers must
        // not pass more colours than that. The zero fill also leaves biCompression at BI_RGB.
        std::vector<uint8_t> buf(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        auto* bi = reinterpret_cast<BITMAPINFO*>(buf.data());
        bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi->bmiHeader.biWidth = w;
        // A positive height makes the section bottom-up, unlike the top-down one in DibDC.
        bi->bmiHeader.biHeight = h;
        bi->bmiHeader.biPlanes = 1;
        bi->bmiHeader.biBitCount = static_cast<WORD>(bpp);
        bi->bmiHeader.biClrUsed = static_cast<DWORD>(colors.size());
        for (size_t i = 0; i < colors.size(); ++i) bi->bmiColors[i] = colors[i];
        void* p = nullptr;
        bmp = CreateDIBSection(dc, bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint8_t*>(p);
        old = SelectObject(dc, bmp);
    }
    ~AnyDib() {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
};

// RGBQUAD stores blue first, so the arguments are turned round to let tests write colours as red,
// green, blue.
RGBQUAD Q(int r, int g, int b) {
    return RGBQUAD{BYTE(b), BYTE(g), BYTE(r), 0};
}

TEST(GdiDibSection, LayoutOfEachDepthIsAsTheProgramWritesIt) {
    // 1 bpp, bottom-up: the first row in memory is the bottom row.
    {
        AnyDib d(10, 3, 1, {Q(0, 0, 0), Q(255, 0, 0)});
        ASSERT_NE(d.bits, nullptr);
        d.bits[0] = 0x80;  // bottom row, pixel 0
        EXPECT_EQ(GetPixel(d.dc, 0, 2), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(d.dc, 0, 0), RGB(0, 0, 0));
        SetPixel(d.dc, 9, 0, RGB(250, 10, 10));  // top row: the third 4-byte row
        // Ten 1-bit pixels pad to 4 bytes a row, and the top row is third in memory, at offset 8.
        // Pixel 9 is the second bit of the second byte, 0x80 >> 1 = 0x40. The colour is not in the
        // table, so the nearest entry, red at index 1, is stored.
        EXPECT_EQ(d.bits[2 * 4 + 1], 0x40);
    }
    // 4 bpp: high nibble first.
    {
        AnyDib d(4, 1, 4, {Q(0, 0, 0), Q(0, 255, 0), Q(0, 0, 255)});
        // The high nibble 2 gives pixel 0 the third colour, blue, and the low nibble 1 gives pixel
        // 1 green.
        d.bits[0] = 0x21;
        EXPECT_EQ(GetPixel(d.dc, 0, 0), RGB(0, 0, 255));
        EXPECT_EQ(GetPixel(d.dc, 1, 0), RGB(0, 255, 0));
    }
    // 8, 16 (5-5-5) and 24 bpp.
    {
        AnyDib d8(3, 1, 8, {Q(1, 2, 3), Q(4, 5, 6)});
        d8.bits[2] = 1;
        EXPECT_EQ(GetPixel(d8.dc, 2, 0), RGB(4, 5, 6));
        AnyDib d16(3, 1, 16);
        SetPixel(d16.dc, 1, 0, RGB(255, 0, 0));
        // Pixel 1 takes bytes 2 and 3, low byte first. Full red is 31 << 10 = 0x7C00.
        EXPECT_EQ(d16.bits[2] | (d16.bits[3] << 8), 0x7C00);
        AnyDib d24(3, 2, 24);
        SetPixel(d24.dc, 1, 1, RGB(10, 20, 30));  // bottom row first in memory
        // Pixel 1 of the first row in memory starts at byte 3, and its channels are stored blue,
        // green, red.
        EXPECT_EQ(d24.bits[3], 30);
        EXPECT_EQ(d24.bits[4], 20);
        EXPECT_EQ(d24.bits[5], 10);
    }
    DIBSECTION ds{};
    AnyDib d(5, 7, 32);
    EXPECT_EQ(GetObjectA(d.bmp, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBits, d.bits);
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 20);
    EXPECT_EQ(ds.dsBmih.biHeight, 7);
}

TEST(GdiDibSection, BadHeadersAreRefused) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 4;
    bi.bmiHeader.biHeight = 4;
    bi.bmiHeader.biPlanes = 1;
    // Starts as a non-null value, so the first refused call has to clear it for the check to pass.
    void* bits = reinterpret_cast<void*>(1);
    for (int bpp : {0, 2, 3, 7, 64}) {
        bi.bmiHeader.biBitCount = static_cast<WORD>(bpp);
        EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
        EXPECT_EQ(bits, nullptr);
    }
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biWidth = -4;
    EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    // At 32 bpp one row would take 2^30 * 4 = 2^32 bytes, more than a 32-bit size can hold.
    bi.bmiHeader.biWidth = 1 << 30;
    EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(CreateBitmap(-1, 5, 1, 1, nullptr), nullptr);
    // This would need 100000 * 100000 * 4 bytes, about 40 billion.
    EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 5, 5), nullptr);
}

TEST(GdiBitBlt, MonochromeToColourUsesTextAndBackgroundColours) {
    HDC mono = CreateCompatibleDC(nullptr);
    HBITMAP mb = CreateCompatibleBitmap(mono, 8, 1);
    // 0xF0 sets pixels 0 to 3. The second byte is padding, because SetBitmapBits takes rows
    // aligned to 16 bits.
    const uint8_t bits[2] = {0xF0, 0};
    SetBitmapBits(mb, 2, bits);
    HGDIOBJ old = SelectObject(mono, mb);
    DibDC d(8, 1);
    SetTextColor(d.dc, RGB(255, 0, 0));
    SetBkColor(d.dc, RGB(0, 0, 255));
    BitBlt(d.dc, 0, 0, 8, 1, mono, 0, 0, SRCCOPY);
    EXPECT_EQ(d.At(0, 0), RGB(0, 0, 255));  // 1 -> background
    EXPECT_EQ(d.At(7, 0), RGB(255, 0, 0));  // 0 -> text
    SelectObject(mono, old);
    DeleteObject(mb);
    DeleteDC(mono);
}

TEST(GdiBitBlt, ColourToMonochromeMarksTheSourceBackgroundColour) {
    DibDC src(4, 1, RGB(10, 10, 10));
    SetPixel(src.dc, 1, 0, RGB(200, 0, 0));
    SetPixel(src.dc, 2, 0, RGB(255, 255, 255));
    // The background colour is set on the source DC, as that is the one the conversion compares
    // with. Matching pixels become 1 and read back as white.
    SetBkColor(src.dc, RGB(200, 0, 0));
    HDC mono = CreateCompatibleDC(nullptr);
    HBITMAP mb = CreateCompatibleBitmap(mono, 4, 1);
    HGDIOBJ old = SelectObject(mono, mb);
    BitBlt(mono, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mono, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mono, 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mono, 2, 0), RGB(0, 0, 0));  // white, but not the bk colour
    SelectObject(mono, old);
    DeleteObject(mb);
    DeleteDC(mono);
}

// Every ternary code combines pattern, source and destination bits as its
// truth table says.
TEST(GdiBitBlt, AllRop3CodesFollowTheirTruthTable) {
    // P is the brush colour below in pixel order. The red bytes F0, AA and 66 alone give all eight
    // combinations of pattern, source and destination bits, so each truth table is fully used.
    const uint32_t P = 0x00F0CC0F, S = 0x00AA55FF, D = 0x0066339C;
    DibDC src(1, 1), dst(1, 1);
    src.bits[0] = S;
    HBRUSH b = CreateSolidBrush(RGB(0xF0, 0xCC, 0x0F));
    SelectObject(dst.dc, b);
    for (uint32_t code = 0; code < 256; ++code) {
        dst.bits[0] = D;
        // The truth table is the byte in bits 16 to 23 of a raster operation code.
        DWORD rop = code << 16;
        ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, rop)) << code;
        uint32_t want = 0;
        // Only the 24 colour bits are worked out. The comparison covers all 32, so the top byte
        // must stay zero even for code 255.
        for (int bit = 0; bit < 24; ++bit) {
            // The pattern bit counts 4, the source bit 2 and the destination bit 1. SRCCOPY has
            // the table 0xCC, whose set bits 2, 3, 6 and 7 are exactly the values of k with a
            // source bit of 1.
            int k = (((P >> bit) & 1) << 2) | (((S >> bit) & 1) << 1) | ((D >> bit) & 1);
            want |= ((code >> k) & 1) << bit;
        }
        EXPECT_EQ(dst.bits[0], want) << "rop3 " << code;
    }
    // DibDC restores only its bitmap, so the brush is swapped out here before it is deleted.
    SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(b);
}

TEST(GdiBitBlt, OverlappingBlitsWithinOneBitmap) {
    DibDC d(10, 10, RGB(0, 0, 0));
    // Each pixel holds its own index, so a pixel copied from the wrong place, or after being
    // overwritten, shows up.
    for (int i = 0; i < 100; ++i) d.bits[i] = static_cast<uint32_t>(i);
    auto before = d.Snapshot();
    // The target lies below and to the right of the source, so copying from the top left would
    // overwrite pixels not yet read. The second blit moves the other way, where copying from the
    // bottom right would do the same.
    BitBlt(d.dc, 2, 3, 6, 5, d.dc, 1, 1, SRCCOPY);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(d.bits[(y + 3) * 10 + x + 2], before[(y + 1) * 10 + x + 1]);
    for (int i = 0; i < 100; ++i) d.bits[i] = static_cast<uint32_t>(i);
    BitBlt(d.dc, 0, 0, 8, 8, d.dc, 2, 2, SRCCOPY);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(d.bits[y * 10 + x], before[(y + 2) * 10 + x + 2]);
}

TEST(GdiBitBlt, BlitsAreClippedAndSkipPixelsOutsideTheSource) {
    DibDC src(4, 4, RGB(255, 0, 0)), dst(10, 10);
    IntersectClipRect(dst.dc, 0, 0, 6, 10);
    BitBlt(dst.dc, 3, 3, 6, 6, src.dc, 0, 0, SRCCOPY);
    // The 4 x 4 source stops the picture at column 7 and row 7, and the clip then cuts the columns
    // at 6.
    EXPECT_EQ(dst.Bounds(RGB(255, 255, 255)), (RECT{3, 3, 6, 7}));
}

TEST(GdiStretchBlt, ScalesMirrorsAndShrinksByMode) {
    DibDC src(2, 2);
    src.bits[0] = 0x000000;
    src.bits[1] = 0xFF0000;
    src.bits[2] = 0x00FF00;
    src.bits[3] = 0x0000FF;
    DibDC big(4, 4);
    // Each source pixel becomes a 2 x 2 block, so (2, 1) shows source pixel (1, 0), which is red.
    StretchBlt(big.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(big.At(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(big.At(2, 1), RGB(255, 0, 0));
    EXPECT_EQ(big.At(1, 3), RGB(0, 255, 0));
    EXPECT_EQ(big.At(3, 3), RGB(0, 0, 255));
    DibDC mirror(2, 2);
    // A negative width runs left from x = 2, so target column 0 shows source column 1.
    StretchBlt(mirror.dc, 2, 0, -2, 2, src.dc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(mirror.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(mirror.At(1, 0), RGB(0, 0, 0));
    // Shrinking a monochrome picture: BLACKONWHITE keeps black pixels.
    HDC mono = CreateCompatibleDC(nullptr);
    HBITMAP mb = CreateCompatibleBitmap(mono, 8, 1);
    const uint8_t bits[2] = {0xBF, 0xFF};  // one black pixel at x = 1
    SetBitmapBits(mb, 2, bits);
    HGDIOBJ old = SelectObject(mono, mb);
    HDC small = CreateCompatibleDC(nullptr);
    HBITMAP sb = CreateCompatibleBitmap(small, 2, 1);
    HGDIOBJ old2 = SelectObject(small, sb);
    for (int mode : {BLACKONWHITE, COLORONCOLOR}) {
        // Whitening first clears the result of the previous mode, so a black pixel can only come
        // from this blit.
        PatBlt(small, 0, 0, 2, 1, WHITENESS);
        SetStretchBltMode(small, mode);
        StretchBlt(small, 0, 0, 2, 1, mono, 0, 0, 8, 1, SRCCOPY);
        // Target pixel 0 stands for source pixels 0 to 3. BLACKONWHITE combines them with AND, so
        // the black one at 1 wins, while COLORONCOLOR drops the extra columns and gives white.
        EXPECT_EQ(GetPixel(small, 0, 0), mode == BLACKONWHITE ? RGB(0, 0, 0) : RGB(255, 255, 255));
    }
    SelectObject(small, old2);
    DeleteObject(sb);
    DeleteDC(small);
    SelectObject(mono, old);
    DeleteObject(mb);
    DeleteDC(mono);
}

TEST(GdiPatBlt, PatternOperations) {
    DibDC d(8, 8, RGB(10, 20, 30));
    HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(d.dc, b);
    PatBlt(d.dc, 0, 0, 2, 2, PATCOPY);
    EXPECT_EQ(d.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(d.At(2, 2), RGB(10, 20, 30));
    // The square is already the brush colour, so XOR with the same red gives black.
    PatBlt(d.dc, 0, 0, 2, 2, PATINVERT);
    EXPECT_EQ(d.At(0, 0), RGB(0, 0, 0));
    // From (2, 2) the extents cover columns and rows 0 and 1, so (2, 2) itself stays as it was.
    PatBlt(d.dc, 2, 2, -2, -2, DSTINVERT);  // negative extents run backwards
    EXPECT_EQ(d.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(d.At(2, 2), RGB(10, 20, 30));
    PatBlt(d.dc, 4, 4, 4, 4, BLACKNESS);
    PatBlt(d.dc, 6, 6, 2, 2, WHITENESS);
    EXPECT_EQ(d.At(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(d.At(7, 7), RGB(255, 255, 255));
    EXPECT_FALSE(PatBlt(d.dc, 0, 0, 1, 1, SRCCOPY));  // needs a source
    SelectObject(d.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(b);
}

// A packed DIB: header, colour table and rows, bottom-up unless topDown.
struct PackedDib {
    std::vector<uint8_t> info, bits;
    BITMAPINFO* bi() { return reinterpret_cast<BITMAPINFO*>(info.data()); }
    PackedDib(int w, int h, int bpp, bool topDown, std::vector<RGBQUAD> colors) {
        // The buffer is sized before bi() is used and must not be resized later in the
        // constructor, since hd refers into it.
        info.resize(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        BITMAPINFOHEADER& hd = bi()->bmiHeader;
        hd.biSize = sizeof(BITMAPINFOHEADER);
        hd.biWidth = w;
        hd.biHeight = topDown ? -h : h;
        hd.biPlanes = 1;
        hd.biBitCount = static_cast<WORD>(bpp);
        hd.biClrUsed = static_cast<DWORD>(colors.size());
        for (size_t i = 0; i < colors.size(); ++i) bi()->bmiColors[i] = colors[i];
        // Rows are padded to 4 bytes: 2 pixels at 8 bpp give (16 + 31) / 32 * 4 = 4. The height
        // passed in must be positive, as topDown alone sets the row order.
        bits.assign(static_cast<size_t>((w * bpp + 31) / 32 * 4 * h), 0);
    }
};

TEST(GdiDib, SetDIBitsToDeviceDrawsUprightFromEitherOrder) {
    for (bool topDown : {false, true}) {
        // 8 bpp, 2 x 3, index = row number counted from the top.
        PackedDib p(2, 3, 8, topDown, {Q(255, 0, 0), Q(0, 255, 0), Q(0, 0, 255)});
        for (int top = 0; top < 3; ++top) {
            // In a bottom-up DIB of three rows, the top row is stored last, at memory row 2.
            int mem = topDown ? top : 2 - top;
            p.bits[mem * 4] = p.bits[mem * 4 + 1] = static_cast<uint8_t>(top);
        }
        DibDC d(4, 5);
        EXPECT_EQ(
            SetDIBitsToDevice(d.dc, 1, 1, 2, 3, 0, 0, 0, 3, p.bits.data(), p.bi(), DIB_RGB_COLORS),
            3);
        EXPECT_EQ(d.At(1, 1), RGB(255, 0, 0)) << topDown;
        EXPECT_EQ(d.At(2, 2), RGB(0, 255, 0)) << topDown;
        EXPECT_EQ(d.At(1, 3), RGB(0, 0, 255)) << topDown;
        EXPECT_EQ(d.At(0, 0), RGB(255, 255, 255));
        EXPECT_EQ(d.At(3, 4), RGB(255, 255, 255));
    }
}

TEST(GdiDib, SetDIBitsToDeviceBandsOfScanLines) {
    // A bottom-up 1 x 4 DIB given in two bands of two scan lines.
    PackedDib p(1, 4, 24, false, {});
    COLORREF rows[4] = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0)};  // bottom first
    std::vector<uint8_t> all(16);
    // One 24-bpp pixel pads to a 4-byte row, and red is its third byte.
    for (int r = 0; r < 4; ++r) all[r * 4 + 2] = GetRValue(rows[r]);
    DibDC d(1, 4);
    SetDIBitsToDevice(d.dc, 0, 0, 1, 4, 0, 0, 0, 2, all.data(), p.bi(), DIB_RGB_COLORS);
    SetDIBitsToDevice(d.dc, 0, 0, 1, 4, 0, 0, 2, 2, all.data() + 8, p.bi(), DIB_RGB_COLORS);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(d.At(0, y), rows[3 - y]) << y;
}

TEST(GdiDib, StretchDIBitsScalesDepthsAndColourTables) {
    struct Case {
        int bpp;
    } cases[] = {{1}, {4}, {8}, {24}, {32}};
    for (const Case& c : cases)
        for (bool topDown : {false, true}) {
            // 2 x 2: top-left and bottom-right red, the others blue.
            PackedDib p(2, 2, c.bpp, topDown,
                        c.bpp <= 8 ? std::vector<RGBQUAD>{Q(0, 0, 255), Q(255, 0, 0)}
                                   : std::vector<RGBQUAD>{});
            int stride = static_cast<int>(p.bits.size() / 2);
            auto put = [&](int x, int top, bool red) {
                int row = topDown ? top : 1 - top;
                uint8_t* r = p.bits.data() + row * stride;
                // At 1 and 4 bpp both pixels of a row share a byte, so bits are added with OR.
                // Blue is index 0 and needs no write, since the bytes start at zero.
                if (c.bpp == 1) r[0] |= red ? (0x80 >> x) : 0;
                if (c.bpp == 4) r[0] |= red ? (x ? 0x01 : 0x10) : 0;
                if (c.bpp == 8) r[x] = red;
                if (c.bpp >= 24) {
                    uint8_t* px = r + x * (c.bpp / 8);
                    px[0] = red ? 0 : 255;
                    px[2] = red ? 255 : 0;
                }
            };
            put(0, 0, true), put(1, 0, false), put(0, 1, false), put(1, 1, true);
            DibDC d(4, 4);
            StretchDIBits(d.dc, 0, 0, 4, 4, 0, 0, 2, 2, p.bits.data(), p.bi(), DIB_RGB_COLORS,
                          SRCCOPY);
            EXPECT_EQ(d.At(0, 0), RGB(255, 0, 0)) << c.bpp << " " << topDown;
            // Target (3, 0) falls in the block of source pixel (1, 0), which is blue.
            EXPECT_EQ(d.At(3, 0), RGB(0, 0, 255)) << c.bpp << " " << topDown;
            EXPECT_EQ(d.At(1, 3), RGB(0, 0, 255)) << c.bpp << " " << topDown;
            EXPECT_EQ(d.At(2, 2), RGB(255, 0, 0)) << c.bpp << " " << topDown;
        }
}

TEST(GdiDib, GetDIBitsAndSetDIBitsRoundTrip) {
    DibDC d(3, 2);
    d.bits[0] = 0x112233;
    d.bits[5] = 0x445566;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // With no buffer and a zero bit count, the call only fills in the header. The header is then
    // reused below, and its positive height asks for bottom-up rows.
    ASSERT_TRUE(GetDIBits(d.dc, d.bmp, 0, 2, nullptr, &bi, DIB_RGB_COLORS));
    EXPECT_EQ(bi.bmiHeader.biWidth, 3);
    EXPECT_EQ(bi.bmiHeader.biHeight, 2);
    EXPECT_EQ(bi.bmiHeader.biBitCount, 32);
    // Read as bottom-up 24 bpp, as the program's BMP writer does.
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    // Three 24-bpp pixels take 9 bytes, padded to 12 for each row.
    std::vector<uint8_t> rows(2 * 12);
    EXPECT_EQ(GetDIBits(d.dc, d.bmp, 0, 2, rows.data(), &bi, DIB_RGB_COLORS), 2);
    EXPECT_EQ(rows[12 + 0], 0x33);  // the top row comes last
    EXPECT_EQ(rows[12 + 2], 0x11);
    // This is the blue byte of pixel 2 in the bottom row, written above as bits[5].
    EXPECT_EQ(rows[6], 0x66);
    // And back into another bitmap.
    DibDC e(3, 2);
    EXPECT_EQ(SetDIBits(e.dc, e.bmp, 0, 2, rows.data(), &bi, DIB_RGB_COLORS), 2);
    // Compares whole 32-bit values, so the unused top byte must also come back as zero.
    EXPECT_EQ(e.Snapshot(), d.Snapshot());
}

TEST(GdiDib, CreateDIBitmapAndBitmapBits) {
    PackedDib p(2, 1, 24, false, {});
    // Byte 2 is the red of pixel 0 and byte 3 the blue of pixel 1.
    p.bits[2] = 255;  // red, then blue
    p.bits[3] = 255;
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP b =
        CreateDIBitmap(screen, &p.bi()->bmiHeader, CBM_INIT, p.bits.data(), p.bi(), DIB_RGB_COLORS);
    ASSERT_NE(b, nullptr);
    uint32_t px[2] = {};
    EXPECT_EQ(GetBitmapBits(b, sizeof px, px), 8);
    // The top byte is masked off, because the test makes no demand on its value.
    EXPECT_EQ(px[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(px[1] & 0xFFFFFF, 0x0000FFu);
    px[1] = 0x00FF00;
    EXPECT_EQ(SetBitmapBits(b, sizeof px, px), 8);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, b);
    EXPECT_EQ(GetPixel(mem, 1, 0), RGB(0, 255, 0));
    SelectObject(mem, old);
    DeleteObject(b);
    DeleteDC(mem);
    DeleteDC(screen);
}

}  // namespace
