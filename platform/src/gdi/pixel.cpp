// Pixel formats of surfaces: reading, writing and colour matching.
#include <cstring>

#include "internal.h"

namespace plat::gdi {

// The bits a stored pixel value can use. 16-bit pixels are 5-5-5, so their top bit is left out; 24
// and 32 bits share the default.
uint32_t ValueMask(const Surface& s) {
    switch (s.bpp) {
        case 1: return 0x1;
        case 4: return 0xF;
        case 8: return 0xFF;
        case 16: return 0x7FFF;
        default: return 0xFFFFFF;
    }
}

static uint32_t nearestIndex(const std::vector<RGBQUAD>& table, COLORREF c) {
    int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    uint32_t best = 0;
    // The largest possible squared distance is 3 * 255 * 255 = 195075, so the first entry always
    // replaces this start value. The strict comparison lets the lowest index win a tie, and an
    // empty table gives 0.
    int bestD = 1 << 30;
    for (size_t i = 0; i < table.size(); ++i) {
        int dr = table[i].rgbRed - r, dg = table[i].rgbGreen - g, db = table[i].rgbBlue - b;
        int d = dr * dr + dg * dg + db * db;
        if (d < bestD) {
            bestD = d;
            best = static_cast<uint32_t>(i);
            if (d == 0) break;
        }
    }
    return best;
}

uint32_t ColorToValue(const Surface& s, COLORREF c) {
    c &= 0xFFFFFF;
    switch (s.bpp) {
        case 1:
        case 4:
        case 8:
            if (s.colors.empty()) {
                // Without a table, 383 of a possible 765 splits dark from light: (128, 128, 127)
                // gives 1 and (127, 128, 127) gives 0.
                if (s.bpp == 1) return (GetRValue(c) + GetGValue(c) + GetBValue(c)) >= 383 ? 1 : 0;
                return 0;
            }
            return nearestIndex(s.colors, c) & ValueMask(s);
        case 16:
            // Each channel keeps its top five bits: RGB(255, 128, 8) becomes 31, 16 and 1, which
            // packs to 0x7E01.
            return ((GetRValue(c) >> 3) << 10) | ((GetGValue(c) >> 3) << 5) | (GetBValue(c) >> 3);
        default: return ColorToPixel(c);
    }
}

COLORREF ValueToColor(const Surface& s, uint32_t v) {
    switch (s.bpp) {
        case 1:
        case 4:
        case 8:
            if (v < s.colors.size()) {
                const RGBQUAD& q = s.colors[v];
                return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
            }
            if (s.bpp == 1) return v ? RGB(255, 255, 255) : RGB(0, 0, 0);
            return 0;
        case 16: {
            uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
            // The top bits are repeated in the low ones so that both ends of the range stay exact:
            // 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
            return RGB((r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
        }
        default: return PixelToColor(v);
    }
}

// Gives the raw stored value, which ValueToColor turns into a colour. x is not checked, so the
// caller must keep it inside the row.
uint32_t ReadValue(const Surface& s, int x, int y) {
    const uint8_t* row = s.Row(y);
    switch (s.bpp) {
        // The leftmost pixel sits in the highest bit: x = 10 reads bit 5 of byte 1.
        case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4: return (x & 1) ? (row[x >> 1] & 0xF) : (row[x >> 1] >> 4);
        case 8: return row[x];
        case 16: return (row[2 * x] | (row[2 * x + 1] << 8)) & 0x7FFF;
        case 24: {
            const uint8_t* p = row + 3 * x;
            return p[0] | (p[1] << 8) | (p[2] << 16);
        }
        default: return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }
}

// Stores only the bits that ValueMask allows, so ReadValue then gives back v & ValueMask(s).
void WriteValue(const Surface& s, int x, int y, uint32_t v) {
    uint8_t* row = s.Row(y);
    switch (s.bpp) {
        case 1: {
            uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
            if (v & 1)
                row[x >> 3] |= bit;
            else
                row[x >> 3] &= static_cast<uint8_t>(~bit);
            break;
        }
        case 4: {
            // Two pixels share the byte, even x in the high half; the other half is masked out and
            // written back unchanged.
            uint8_t& b = row[x >> 1];
            if (x & 1)
                b = static_cast<uint8_t>((b & 0xF0) | (v & 0xF));
            else
                b = static_cast<uint8_t>((b & 0x0F) | ((v & 0xF) << 4));
            break;
        }
        case 8: row[x] = static_cast<uint8_t>(v); break;
        case 16:
            row[2 * x] = static_cast<uint8_t>(v);
            row[2 * x + 1] = static_cast<uint8_t>((v >> 8) & 0x7F);
            break;
        case 24: {
            uint8_t* p = row + 3 * x;
            p[0] = static_cast<uint8_t>(v);
            p[1] = static_cast<uint8_t>(v >> 8);
            p[2] = static_cast<uint8_t>(v >> 16);
            break;
        }
        default: reinterpret_cast<uint32_t*>(row)[x] = v & 0xFFFFFF;
    }
}

std::vector<RGBQUAD> DefaultColorTable(int bpp) {
    auto q = [](int r, int g, int b) {
        return RGBQUAD{static_cast<BYTE>(b), static_cast<BYTE>(g), static_cast<BYTE>(r), 0};
    };
    std::vector<RGBQUAD> t;
    if (bpp == 1) {
        t = {q(0, 0, 0), q(255, 255, 255)};
    } else if (bpp == 4) {
        t = {q(0, 0, 0),       q(128, 0, 0),   q(0, 128, 0),   q(128, 128, 0),
             q(0, 0, 128),     q(128, 0, 128), q(0, 128, 128), q(192, 192, 192),
             q(128, 128, 128), q(255, 0, 0),   q(0, 255, 0),   q(255, 255, 0),
             q(0, 0, 255),     q(255, 0, 255), q(0, 255, 255), q(255, 255, 255)};
    } else if (bpp == 8) {
        // 6 x 6 x 6 colour cube, then a grey ramp.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b) t.push_back(q(r * 51, g * 51, b * 51));
        // The cube gives 216 entries, leaving 40 for the ramp. Dividing by 41 runs it from 6 to
        // 248, since the cube already has black and white.
        for (int i = 0; t.size() < 256; ++i) {
            int v = (i + 1) * 255 / 41;
            t.push_back(q(v, v, v));
        }
    }
    return t;
}

// Rows are padded to 16 bits here and to 32 bits in DIBStride: 33 pixels at 1 bpp take 6 bytes
// here and 8 there.
int64_t DDBStride(int64_t width, int bpp) {
    return ((width * bpp + 15) / 16) * 2;
}
int64_t DIBStride(int64_t width, int bpp) {
    return ((width * bpp + 31) / 32) * 4;
}

bool IsMonochrome(const Surface& s) {
    if (s.bpp != 1) return false;
    if (s.colors.size() < 2) return true;
    const RGBQUAD& a = s.colors[0];
    const RGBQUAD& b = s.colors[1];
    // The order counts: a table of white and then black is not monochrome here.
    return a.rgbRed == 0 && a.rgbGreen == 0 && a.rgbBlue == 0 && b.rgbRed == 255 &&
           b.rgbGreen == 255 && b.rgbBlue == 255;
}

}  // namespace plat::gdi
