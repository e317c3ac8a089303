// A pixel surface: the screen, a device-dependent bitmap or a DIB section.
// Row 0 is the top row; `stride` is the byte step from a row to the row
// below it (negative for bottom-up DIBs, whose memory starts with the
// bottom row). 32-bit pixels are stored B, G, R, X (0x00RRGGBB as a
// little-endian word), as in a 32-bit DIB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "windows.h"

namespace plat {

struct Surface {
    uint8_t* bits = nullptr;  // first byte of the top row
    int width = 0;
    int height = 0;
    ptrdiff_t stride = 0;
    int bpp = 32;                 // 1, 4, 8, 16, 24 or 32
    std::vector<RGBQUAD> colors;  // colour table when bpp <= 8
    bool isScreen = false;        // drawing marks the screen dirty

    uint8_t* Row(int y) const { return bits + stride * y; }
    uint32_t* Row32(int y) const { return reinterpret_cast<uint32_t*>(Row(y)); }
    bool Valid() const { return bits && width > 0 && height > 0; }
};

// COLORREF (0x00BBGGRR) <-> 32-bit pixel (0x00RRGGBB).
inline uint32_t ColorToPixel(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF PixelToColor(uint32_t p) {
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

}  // namespace plat
