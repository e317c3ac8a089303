// The DIB module: BMP files read whole and painted at (0, 0) with their
// palette; hostile files draw nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plat/harness.h"
#include "shared/dib.h"

namespace {

// A BMP file image: header fields are set after the defaults and written
// little-endian, then the colour table and the bits.
struct Bmp {
    // Written low byte first, 0x4D42 becomes the bytes 'B', 'M' that open a BMP file.
    uint16_t type = 0x4D42;
    uint32_t offBits = 0;  // 0: right after the table
    // Also decides how much header Bytes writes: from 40 up all the fields go out, below 40 only
    // this size does.
    uint32_t headerSize = 40;
    // The default picture of 4 by 2 pixels at 24 bits has rows of 12 bytes, so it needs 24 bytes
    // of bits; the caller has to supply them.
    int32_t width = 4;
    int32_t height = 2;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    uint32_t clrUsed = 0;
    std::vector<uint32_t> colors;  // 0x00RRGGBB
    std::vector<uint8_t> bits;
    size_t truncateTo = 0;  // 0: the whole image

    static void Put16(std::vector<uint8_t>& b, uint32_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    }
    static void Put32(std::vector<uint8_t>& b, uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    }
    // Builds the image in file order: 14 bytes of file header, the info header, the colours, the
    // bits. The offset of the bits counts all that comes before them: 54 for a plain header
    // without colours, 14 + 108 + 8 = 130 for a header of 108 bytes with two colours.
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> b;
        const uint32_t table = 14 + headerSize + 4 * uint32_t(colors.size());
        Put16(b, type);
        // The size field is computed before any truncation, so a file cut short still claims its
        // full length.
        Put32(b, table + uint32_t(bits.size()));
        Put32(b, 0);
        Put32(b, offBits ? offBits : table);
        Put32(b, headerSize);
        // With a size of 12 or 36 the fields are left out and the colours and bits follow the size
        // field directly, so such a file is shorter than its own offsets say.
        if (headerSize >= 40) {
            Put32(b, uint32_t(width));
            Put32(b, uint32_t(height));
            Put16(b, 1);
            Put16(b, bitCount);
            Put32(b, compression);
            Put32(b, sizeImage);
            Put32(b, 2835);
            Put32(b, 2835);
            Put32(b, clrUsed);
            Put32(b, 0);
            while (b.size() < 14 + headerSize) b.push_back(0xEE);  // a longer header's tail
        }
        // Little-endian order turns 0x00RRGGBB into blue, green, red, zero, which is the byte
        // order of an RGBQUAD.
        for (uint32_t c : colors) Put32(b, c);
        b.insert(b.end(), bits.begin(), bits.end());
        // Truncation can only shorten: a value at or past the end leaves the image whole.
        if (truncateTo && truncateTo < b.size()) b.resize(truncateTo);
        return b;
    }
};

// 24 bits per pixel: rows padded to 4 bytes, bottom row first unless the
// height is negative.
std::vector<uint8_t> Rows24(int width, int height, std::function<uint32_t(int, int)> color) {
    // Rounds the bits of a row up to a multiple of 32. For a width of 5, 120 bits become 128, so a
    // row takes 16 bytes, the last of them padding that stays 0.
    const int stride = ((width * 24 + 31) & ~31) / 8;
    const int rows = height < 0 ? -height : height;
    std::vector<uint8_t> bits(size_t(stride) * rows, 0);
    for (int r = 0; r < rows; ++r) {
        // With a height of 3, stored row 0 holds picture row 2; with -3 it holds row 0. The colour
        // function therefore sees y counted from the top in both cases.
        const int y = height < 0 ? r : rows - 1 - r;  // the picture row stored at r
        for (int x = 0; x < width; ++x) {
            const uint32_t c = color(x, y);
            uint8_t* p = &bits[size_t(r) * stride + 3 * x];
            p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
        }
    }
    return bits;
}

// Gives each test a white popup window at the screen's origin. Having no border, its client area
// starts at (0, 0), so a point drawn on dc is the same point that At reads from the session.
class DibTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness::Options o;
        o.width = 320;
        o.height = 240;
        session = std::make_unique<harness::Session>(o);
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "DibTestView";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "DibTestView", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240,
                                 nullptr, nullptr, nullptr, nullptr);
        session->Run();
        dc = GetDC(window);
        RECT r{0, 0, 320, 240};
        // White stands for untouched: the tests that expect no drawing look for it, so their
        // pictures must not be white where they look.
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        InitDIB();
    }
    void TearDown() override {
        // The module keeps its palette, block and offset in globals that outlive a test, hence a
        // reset both before and after each one.
        InitDIB();
        // Teardown runs backwards: the DC belongs to the window, and the window has to go while
        // the session still exists.
        ReleaseDC(window, dc);
        DestroyWindow(window);
        session.reset();
    }
    std::string Write(const Bmp& bmp, const std::string& name = "pic.bmp") {
        const std::string path = session->Folder() + "/" + name;
        const std::vector<uint8_t> bytes = bmp.Bytes();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a reader gets the path. Writing the same name again replaces the
        // earlier file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    COLORREF At(int x, int y) const { return session->Pixel(x, y); }
    // A COLORREF keeps red in its low byte, the reverse of 0xRRGGBB, so expected colours have to
    // be converted before they are compared with At.
    static COLORREF Ref(uint32_t rgb) { return RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); }
    // Reads into a fresh block as the draw does; the result of ReadDIB.
    int Read(const std::string& path) {
        // The block stays with the caller even when ReadDIB answers 0, so a Read is followed by
        // FreeBlock in either case.
        hDIBInfo = GlobalAlloc(GMEM_MOVEABLE, 1064);
        const int result = ReadDIB(nullptr, path.c_str());
        return result;
    }
    void FreeBlock() {
        GlobalFree(hDIBInfo);
        // Clearing the global keeps later calls into the module from finding a freed handle.
        hDIBInfo = nullptr;
    }

    std::unique_ptr<harness::Session> session;
    HWND window = nullptr;
    HDC dc = nullptr;
};

// Neighbours differ along both axes, so a picture shifted by one pixel, or with red and blue
// swapped, has every colour wrong.
uint32_t Checker(int x, int y) {
    return ((x + y) % 2) ? 0xFF0000 : 0x0000FF;
}

TEST_F(DibTest, A24BitPictureIsPaintedAtTheOriginWithoutAPalette) {
    Bmp bmp;
    bmp.width = 5;  // rows of 15 bytes padded to 16
    bmp.height = 3;
    bmp.bits = Rows24(5, 3, Checker);
    DrawDIB(nullptr, dc, Write(bmp).c_str());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(At(x, y), Ref(Checker(x, y))) << x << "," << y;
    // The first pixels past the right and bottom edges must stay white; row padding painted as a
    // pixel would show up here.
    EXPECT_EQ(At(5, 0), RGB(255, 255, 255));
    EXPECT_EQ(At(0, 3), RGB(255, 255, 255));
    EXPECT_EQ(gDIBPalette, nullptr);
    EXPECT_EQ(hDIBInfo, nullptr);  // the block lives for one draw
}

TEST_F(DibTest, TopDownPicturesStartWithTheirTopRow) {
    Bmp bmp;
    bmp.width = 3;
    bmp.height = -2;
    // The two rows differ, so taking the rows bottom-up would swap green and dark blue.
    bmp.bits = Rows24(3, -2, [](int, int y) { return y == 0 ? 0x00FF00u : 0x000080u; });
    DrawDIB(nullptr, dc, Write(bmp).c_str());
    EXPECT_EQ(At(1, 0), RGB(0, 255, 0));
    EXPECT_EQ(At(1, 1), RGB(0, 0, 128));
}

TEST_F(DibTest, AnEightBitPictureGetsAPaletteOfItsWholeTable) {
    Bmp bmp;
    bmp.width = 4;
    bmp.height = 1;
    bmp.bitCount = 8;
    // Entry i has red i and blue 255 - i, so each entry is unique: entry 128 must come back as red
    // 128, blue 127.
    for (uint32_t i = 0; i < 256; ++i) bmp.colors.push_back(i << 16 | (255 - i));
    bmp.bits = {0, 1, 128, 255};
    DrawDIB(nullptr, dc, Write(bmp).c_str());
    ASSERT_NE(gDIBPalette, nullptr);
    // A count of 0 with no buffer asks only for the number of entries. The file leaves clrUsed at
    // 0, which for 8 bits means the full 256.
    EXPECT_EQ(GetPaletteEntries(gDIBPalette, 0, 0, nullptr), 256u);
    PALETTEENTRY e{};
    GetPaletteEntries(gDIBPalette, 128, 1, &e);
    EXPECT_EQ(e.peRed, 128);
    EXPECT_EQ(e.peBlue, 127);
    EXPECT_EQ(At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(At(2, 0), RGB(128, 0, 127));
    EXPECT_EQ(At(3, 0), RGB(255, 0, 0));
    // Unlike the block, the palette outlives the draw; InitDIB is what lets it go.
    InitDIB();
    EXPECT_EQ(gDIBPalette, nullptr);
}

TEST_F(DibTest, ALongerInfoHeaderKeepsItsColourTableAfterIt) {
    Bmp bmp;
    // The table starts at 14 + 108 = 122. A reader looking right after the first 40 header bytes
    // would pick up the 0xEE filler as colours.
    bmp.headerSize = 108;
    bmp.width = 2;
    bmp.height = 1;
    bmp.bitCount = 1;
    bmp.colors = {0x112233, 0xCC8844};
    // The highest bit is the leftmost pixel: 0x40 is 01000000, so the first pixel takes colour 0
    // and the second colour 1.
    bmp.bits = {0x40, 0, 0, 0};  // pixels 0 and 1
    DrawDIB(nullptr, dc, Write(bmp).c_str());
    EXPECT_EQ(At(0, 0), RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(At(1, 0), RGB(0xCC, 0x88, 0x44));
}

TEST_F(DibTest, TheImageSizeIsComputedWhenTheFileLeavesItZero) {
    Bmp bmp;
    bmp.width = 3;  // 9 bytes a row, 12 with padding
    bmp.height = 2;
    bmp.bits = Rows24(3, 2, Checker);
    ASSERT_EQ(Read(Write(bmp)), 1);
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(hDIBInfo));
    EXPECT_EQ(h->biSizeImage, 24u);
    EXPECT_EQ(h->biClrUsed, 0u);
    // Here offBits counts from the start of the block, not of the file: 24-bit pictures have no
    // table, so the bits follow the 40-byte header.
    EXPECT_EQ(offBits, 40);
    GlobalUnlock(hDIBInfo);
    PaintDIBAt(nullptr, dc, 10, 20);
    FreeBlock();
    // Painted at (10, 20), picture pixel (2, 1) lands on (12, 21).
    EXPECT_EQ(At(12, 21), Ref(Checker(2, 1)));
}

TEST_F(DibTest, BigPicturesAreReadInPieces) {
    Bmp bmp;
    bmp.width = 200;  // 60000 bytes of bits
    bmp.height = 100;
    // Red carries x and green carries y, so no two pixels share a colour and a piece read to the
    // wrong place shows.
    auto gradient = [](int x, int y) { return uint32_t(x) << 16 | uint32_t(y) << 8 | 7u; };
    bmp.bits = Rows24(200, 100, gradient);
    DrawDIB(nullptr, dc, Write(bmp).c_str());
    EXPECT_EQ(At(0, 0), Ref(gradient(0, 0)));
    EXPECT_EQ(At(199, 99), Ref(gradient(199, 99)));
    EXPECT_EQ(At(123, 45), Ref(gradient(123, 45)));
}

TEST_F(DibTest, TheProgramsSplashPictureReadsWhole) {
    const std::string path = VDECK_APP_DIR "/V!QR.VSI";
    ASSERT_TRUE(std::ifstream(path).good()) << path;
    EXPECT_EQ(Read(path), 1);
    // DrawDIB works with a block of its own through the same global, so the one from Read is freed
    // first.
    FreeBlock();
    DrawDIB(nullptr, dc, path.c_str());
    EXPECT_NE(At(160, 120), RGB(255, 255, 255));
}

// Each case starts from a valid black picture of 4 by 2 and spoils it before it is written. Both
// ways in are checked: ReadDIB must answer 0, and DrawDIB must leave the window white.
TEST_F(DibTest, HostileFilesDrawNothing) {
    struct Case {
        const char* what;
        std::function<void(Bmp&)> spoil;
    } cases[] = {
        {"not BM", [](Bmp& b) { b.type = 0x4142; }},
        {"core header", [](Bmp& b) { b.headerSize = 12; }},
        {"short header", [](Bmp& b) { b.headerSize = 36; }},
        {"huge header", [](Bmp& b) { b.headerSize = 5000; }},
        {"16 bits", [](Bmp& b) { b.bitCount = 16; }},
        {"32 bits", [](Bmp& b) { b.bitCount = 32; }},
        {"run-length", [](Bmp& b) { b.compression = 1; }},
        {"bit fields", [](Bmp& b) { b.compression = 3; }},
        {"no width", [](Bmp& b) { b.width = 0; }},
        {"negative width", [](Bmp& b) { b.width = -4; }},
        {"no height", [](Bmp& b) { b.height = 0; }},
        {"too wide", [](Bmp& b) { b.width = 100000; }},
        {"too tall", [](Bmp& b) { b.height = -100000; }},
        {"bits cut short", [](Bmp& b) { b.truncateTo = 14 + 40 + 10; }},
        {"header cut short", [](Bmp& b) { b.truncateTo = 30; }},
        {"image size too small", [](Bmp& b) { b.sizeImage = 4; }},
        {"image size beyond the file", [](Bmp& b) { b.sizeImage = 1000000; }},
        {"bits beyond the file", [](Bmp& b) { b.offBits = 5000; }},
        {"colours past 256", [](Bmp& b) { b.clrUsed = 300; }},
        {"more colours than the bits index",
         [](Bmp& b) {
             // One bit can index only two colours. The 8 bytes of bits are right for two rows of
             // 4, which leaves the colour count as the only fault.
             b.bitCount = 1;
             b.clrUsed = 3;
             b.colors = {0, 0, 0};
             b.bits = {0, 0, 0, 0, 0, 0, 0, 0};
         }},
        {"a table past the end",
         [](Bmp& b) {
             // Without clrUsed an 8-bit picture needs 256 entries, or 1024 bytes, but the file
             // ends after 14 + 40 + 8 = 62.
             b.bitCount = 8;
             b.colors.clear();
             b.bits.resize(8);
             b.offBits = 14 + 40;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bmp bmp;
        bmp.bits = Rows24(4, 2, [](int, int) { return 0u; });
        c.spoil(bmp);
        const std::string path = Write(bmp);
        EXPECT_EQ(Read(path), 0);
        FreeBlock();
        DrawDIB(nullptr, dc, path.c_str());
        // The points looked at lie inside the 4 by 2 area, where a black picture would show.
        EXPECT_EQ(At(0, 0), RGB(255, 255, 255));
        EXPECT_EQ(At(1, 1), RGB(255, 255, 255));
        EXPECT_EQ(At(3, 1), RGB(255, 255, 255));
    }
}

TEST_F(DibTest, MissingFilesAndArgumentsDrawNothing) {
    DrawDIB(nullptr, dc, (session->Folder() + "/absent.bmp").c_str());
    DrawDIB(nullptr, dc, nullptr);
    Bmp bmp;
    bmp.bits = Rows24(4, 2, Checker);
    DrawDIB(nullptr, nullptr, Write(bmp).c_str());
    PaintDIB(nullptr, dc);  // no picture held
    EXPECT_EQ(At(0, 0), RGB(255, 255, 255));
    // The earlier draws left hDIBInfo null, so even a valid file has nowhere to be read to.
    EXPECT_EQ(ReadDIB(nullptr, Write(bmp).c_str()), 0);  // no block
    EXPECT_EQ(MakeDIBPalette(nullptr), nullptr);
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    // A header with a bit count of 0 yields the stock palette, whereas a null header yields null.
    EXPECT_EQ(MakeDIBPalette(&h), GetStockObject(DEFAULT_PALETTE));
}

TEST_F(DibTest, AnUnreadBlockIsNotPainted) {
    hDIBInfo = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1064);
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(hDIBInfo));
    h->biSize = 40;
    // The header claims 500 rows of 1500 bytes, 750000 in all, in a block of about a thousand.
    // Painting has to compare the claim with the block's real size.
    h->biWidth = 500;
    h->biHeight = 500;
    h->biBitCount = 24;
    GlobalUnlock(hDIBInfo);
    offBits = 40;
    PaintDIB(nullptr, dc);
    FreeBlock();
    EXPECT_EQ(At(0, 0), RGB(255, 255, 255));
}

TEST_F(DibTest, LreadAnswersTheCountOnlyWhenAllBytesCame) {
    const std::string path = session->Folder() + "/bytes.bin";
    std::vector<char> data(70000, 'x');
    std::ofstream(path, std::ios::binary).write(data.data(), std::streamsize(data.size()));
    OFSTRUCT of{};
    HFILE f = OpenFile(path.c_str(), &of, OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    std::vector<char> buffer(80000);
    // 65537 is one more than 16 bits can count to, so a length cut to 16 bits would read a single
    // byte.
    EXPECT_EQ(lread(f, buffer.data(), 65537), 65537u);
    EXPECT_EQ(lread(f, buffer.data(), 10000), 0u);  // 4463 left
    _lclose(f);
}

}  // namespace
