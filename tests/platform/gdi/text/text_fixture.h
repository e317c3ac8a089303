// A memory DC drawing on a 32-bpp top-down DIB section whose pixels the
// text tests read directly.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace text_test {

constexpr int kW = 400, kH = 240;
constexpr uint32_t kWhite = 0xFFFFFF;

// The edges start inside out, so the first pixel found sets all four through min and max, and a
// box without pixels stays Empty. Right and bottom are exclusive, as in a RECT.
struct Box {
    int left = 1 << 20, top = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
    bool Empty() const { return right <= left; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// The fixture owns the DC, the bitmap and every font made with Font(). Tests draw through dc and
// look at the result through bits, At and Ink.
struct TextDC : ::testing::Test {
    void SetUp() override {
        dc = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc, nullptr);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = kW;
        bi.bmiHeader.biHeight = -kH;  // top-down
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* p = nullptr;
        dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        ASSERT_NE(dib, nullptr);
        // The pixels belong to the DIB section, so the pointer is good only until TearDown deletes
        // it.
        bits = static_cast<uint32_t*>(p);
        oldBitmap = SelectObject(dc, dib);
        Clear();
    }
    void TearDown() override {
        // GDI does not delete an object properly while a DC holds it, so the original bitmap and
        // font go back first.
        SelectObject(dc, oldBitmap);
        if (oldFont) SelectObject(dc, oldFont);
        for (HFONT f : fonts) DeleteObject(f);
        DeleteObject(dib);
        DeleteDC(dc);
    }
    void Clear(uint32_t v = kWhite) { std::fill(bits, bits + kW * kH, v); }
    // The top byte of a 32-bit BI_RGB pixel carries no colour and is masked off.
    uint32_t At(int x, int y) const { return bits[y * kW + x] & 0xFFFFFF; }
    std::vector<uint32_t> Snapshot() const { return {bits, bits + kW * kH}; }

    // Orientation gets the same angle as escapement, so the letters turn together with their
    // baseline.
    HFONT Font(const char* face, int height, int weight = FW_NORMAL, int escapement = 0,
               bool italic = false, bool underline = false, bool strikeOut = false) {
        HFONT f = CreateFontA(height, 0, escapement, escapement, weight, italic, underline,
                              strikeOut, ANSI_CHARSET, 0, 0, 0, 0, face);
        fonts.push_back(f);
        return f;
    }
    void Use(HFONT f) {
        HGDIOBJ old = SelectObject(dc, f);
        // Only the first call sees the DC's own font. Later calls get back a test font, which
        // TearDown must not leave selected when it deletes the fonts.
        if (!oldFont) oldFont = old;
    }
    // Pixels that differ from a background value.
    Box Ink(uint32_t background = kWhite) const {
        Box b;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (At(x, y) != background) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x + 1);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y + 1);
                }
        return b;
    }
    // Measures with the font and mapping selected at the time, in logical units.
    SIZE Extent(const char* s) {
        SIZE sz{};
        EXPECT_TRUE(GetTextExtentPoint32A(dc, s, static_cast<int>(std::strlen(s)), &sz));
        return sz;
    }
    TEXTMETRICA Metrics() {
        TEXTMETRICA tm{};
        EXPECT_TRUE(GetTextMetricsA(dc, &tm));
        return tm;
    }

    HDC dc = nullptr;
    HBITMAP dib = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    HGDIOBJ oldFont = nullptr;
    uint32_t* bits = nullptr;
    std::vector<HFONT> fonts;
};

}  // namespace text_test
