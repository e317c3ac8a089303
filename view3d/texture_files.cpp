// The readers of texture images: BMP files of surface textures (core or info
// header, 1, 4, 8 or 24 bits, palette or direct colours) and the 256 x 256
// RGB images of billboards with their short text header; and the pixel
// passes that make billboard and shadow images.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shared/dib.h"
#include "view3d/view3d_internal.h"

namespace {

// Decodes texture pictures held in memory into RGB bytes and prepares billboard pixels for use
// with alpha. The path readers load a file and pass its bytes to a data reader, which checks sizes
// against the bytes present before it copies pixels. The result is a TextureImage that the caller
// releases with FreeTextureImage. For a shadow, MakeAlphaImage, SetBlackAlpha and PaintShadowImage
// run in that order, since painting in black first would make the whole picture count as
// background.
constexpr uint32_t kCoreHeader = 12;
constexpr uint32_t kInfoHeader = 40;
constexpr uint32_t kMaxHeader = 1024;
constexpr uint32_t kMaxColors = 256;
constexpr size_t kMaxFileBytes = 96u << 20;  // more than any readable picture needs

uint32_t Le16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t Le32(const uint8_t* p) {
    return Le16(p) | Le16(p + 2) << 16;
}

// The whole file, at most `limit` bytes of it; false when it cannot be read.
bool ReadWholeFile(const char* path, size_t limit, std::vector<uint8_t>* out) {
    OFSTRUCT of{};
    HFILE file = OpenFile(path, &of, OF_READ);
    if (file == HFILE_ERROR) return false;
    // Seeking to the end gives the size; the second seek goes back to the start for reading.
    const LONG size = _llseek(file, 0, 2);
    _llseek(file, 0, 0);
    if (size < 0) {
        _lclose(file);
        return false;
    }
    const size_t wanted = size_t(size) < limit ? size_t(size) : limit;
    out->resize(wanted);
    size_t got = 0;
    while (got < wanted) {
        const UINT piece = UINT(wanted - got < 32768 ? wanted - got : 32768);
        const UINT n = _lread(file, out->data() + got, piece);
        if (n == UINT(HFILE_ERROR) || n == 0) break;
        got += n;
    }
    // Cuts off the zero bytes that a short read left at the end.
    out->resize(got);
    _lclose(file);
    return true;
}

// The pixels start as zero, so whatever a reader leaves unwritten is black. Record and pixels are
// separate allocations, and FreeTextureImage releases both.
TextureImage* NewImage(int32_t width, int32_t height, size_t bytes) {
    auto* image = static_cast<TextureImage*>(std::calloc(1, sizeof(TextureImage)));
    if (!image) return nullptr;
    image->pixels = static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1));
    if (!image->pixels) {
        std::free(image);
        return nullptr;
    }
    image->width = width;
    image->height = height;
    return image;
}

// Clamps before the cast, since converting a float outside the byte's range is undefined.
// Fractions are cut off: 0.5 gives 127.
uint8_t AlphaByte(float alpha) {
    const float a = alpha * 255.0f;
    if (!(a > 0.0f)) return 0;  // also not a number
    return a >= 255.0f ? 255 : uint8_t(a);
}

// ---- The billboard image's text header ------------------------------------------

struct Scanner {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool End() const { return at >= size; }
    void SkipSpace() {
        while (!End() && std::isspace(data[at])) ++at;
    }
    void Word() {
        SkipSpace();
        while (!End() && !std::isspace(data[at])) ++at;
    }
    // A decimal number as fscanf reads one; false (the position after the
    // spaces) when none is there.
    bool Number(long long* value) {
        SkipSpace();
        size_t p = at;
        bool negative = false;
        // The sign is read through p, so a sign without digits leaves the position in front of it.
        if (p < size && (data[p] == '+' || data[p] == '-')) negative = data[p++] == '-';
        if (p >= size || !std::isdigit(data[p])) return false;
        long long v = 0;
        while (p < size && std::isdigit(data[p])) {
            // Digits past this limit are consumed but no longer added, which prevents overflow:
            // 12345678901 is read as 1234567890.
            if (v < 1000000000LL) v = v * 10 + (data[p] - '0');
            ++p;
        }
        at = p;
        *value = negative ? -v : v;
        return true;
    }
    void SkipLine() {
        while (!End() && data[at] != '\n') ++at;
        // Steps over the line break, so the next read begins on the following line.
        if (!End()) ++at;
    }
};

}  // namespace

void FreeTextureImage(TextureImage* image) {
    if (!image) return;
    std::free(image->pixels);
    std::free(image);
}

TextureImage* ReadBmpTextureData(const uint8_t* data, size_t size) {
    // The 14 bytes of the file header and the 4 of the header size must be there before either is
    // read.
    if (!data || size < 14 + 4) return nullptr;
    if (data[0] != 'B' || data[1] != 'M') return nullptr;
    const uint32_t offBits = Le32(data + 10);
    const uint32_t headerSize = Le32(data + 14);
    const bool core = headerSize == kCoreHeader;
    if (!core && (headerSize < kInfoHeader || headerSize > kMaxHeader)) return nullptr;
    if (uint64_t(14) + headerSize > size) return nullptr;
    const uint8_t* h = data + 14;
    int64_t width = 0, height = 0;
    uint32_t bits = 0, colors = 0;
    if (core) {
        // The core header holds its sides as unsigned 16-bit values, so such a picture cannot have
        // a negative height.
        width = Le16(h + 4);
        height = Le16(h + 6);
        bits = Le16(h + 10);
    } else {
        width = int32_t(Le32(h + 4));
        // The cast keeps the sign: a negative height means that the rows are stored from the top
        // down.
        height = int32_t(Le32(h + 8));
        bits = Le16(h + 14);
        if (Le32(h + 16) != BI_RGB) return nullptr;
        colors = Le32(h + 32);
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return nullptr;
    if (width <= 0 || width > DIB_MAX_SIDE || height == 0 || height < -DIB_MAX_SIDE ||
        height > DIB_MAX_SIDE)
        return nullptr;
    if (colors > kMaxColors || (bits < 24 && colors > (1u << bits))) return nullptr;
    // No count in the header means a full palette, for example 16 colours at 4 bits.
    if (colors == 0 && bits < 24) colors = 1u << bits;
    // Core palettes have three bytes per colour, the others a fourth that is not used.
    const uint32_t entry = core ? 3 : 4;
    const uint64_t table = 14 + uint64_t(headerSize);
    if (table + uint64_t(entry) * colors > size) return nullptr;
    const uint64_t rows = height < 0 ? uint64_t(-height) : uint64_t(height);
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 120 bits, rounded up to
    // 128, or 16 bytes.
    const uint64_t stride = ((uint64_t(width) * bits + 31) & ~uint64_t(31)) / 8;
    const uint64_t needed = stride * rows;
    const uint64_t outBytes = uint64_t(width) * rows * 3;
    if (needed > DIB_MAX_IMAGE_BYTES || outBytes > DIB_MAX_IMAGE_BYTES) return nullptr;
    // Without an offset in the file header the pixels are taken to follow the palette.
    const uint64_t bitsAt = offBits ? offBits : table + uint64_t(entry) * colors;
    if (bitsAt + needed > size) return nullptr;
    TextureImage* image = NewImage(int32_t(width), int32_t(rows), size_t(outBytes));
    if (!image) return nullptr;
    const uint8_t* palette = data + table;
    uint8_t* out = image->pixels;
    for (uint64_t r = 0; r < rows; ++r) {
        // Out come the rows from the bottom of the picture to its top.
        const uint64_t stored = height > 0 ? r : rows - 1 - r;
        const uint8_t* row = data + bitsAt + stored * stride;
        for (int64_t x = 0; x < width; ++x) {
            uint8_t* px = out + (r * uint64_t(width) + uint64_t(x)) * 3;
            if (bits == 24) {
                // The file stores blue, green, red; the image wants red first.
                px[0] = row[x * 3 + 2];
                px[1] = row[x * 3 + 1];
                px[2] = row[x * 3 + 0];
                continue;
            }
            const uint64_t bit = uint64_t(x) * bits;
            // The leftmost pixel sits in the highest bits of a byte. At 4 bits, pixel 5 begins at
            // bit 20, so it is in byte 2 with a shift of 0, while pixel 4 has a shift of 4.
            const uint32_t shift = 8 - bits - uint32_t(bit % 8);
            const uint32_t index = (row[bit / 8] >> shift) & ((1u << bits) - 1);
            if (index >= colors) continue;  // past the table: black
            const uint8_t* c = palette + index * entry;
            px[0] = c[2];
            px[1] = c[1];
            px[2] = c[0];
        }
    }
    return image;
}

TextureImage* ReadBmpTexture(const char* path) {
    if (!path) return nullptr;
    std::vector<uint8_t> data;
    if (!ReadWholeFile(path, kMaxFileBytes, &data)) return nullptr;
    return ReadBmpTextureData(data.data(), data.size());
}

TextureImage* ReadPpmTextureData(const uint8_t* data, size_t size) {
    if (!data) return nullptr;
    Scanner in{data, size};
    in.Word();  // the magic word, not checked
    long long width = 0, height = 0, maximum = 0;
    // If the first number is missing or not the expected width, the rest of that line is skipped
    // and the width is tried once more. This lets one comment line stand after the magic word.
    if (!in.Number(&width) || width != BILLBOARD_SIZE) {
        in.SkipLine();
        if (!in.Number(&width)) width = 0;
    }
    if (!in.Number(&height)) height = 0;
    // Read only to move past it; its value has no effect.
    in.Number(&maximum);
    if (width != BILLBOARD_SIZE || height != BILLBOARD_SIZE) return nullptr;
    // The pixels begin right after this line break. Skipping all white space instead could swallow
    // pixel bytes that happen to look like spaces.
    in.SkipLine();
    // Width and height stay 0 in the record, so users of the image must go by BILLBOARD_SIZE.
    TextureImage* image = NewImage(0, 0, BILLBOARD_RGB_BYTES);
    if (!image) return nullptr;
    // A file that ends early fills only part of the picture, and the rest stays black.
    const size_t left = in.at < size ? size - in.at : 0;
    std::memcpy(image->pixels, data + in.at,
                left < BILLBOARD_RGB_BYTES ? left : BILLBOARD_RGB_BYTES);
    return image;
}

TextureImage* ReadPpmTexture(const char* path) {
    if (!path) return nullptr;
    std::vector<uint8_t> data;
    // A header and the pixels: anything past a few lines of header is never read.
    if (!ReadWholeFile(path, BILLBOARD_RGB_BYTES + 65536, &data)) return nullptr;
    return ReadPpmTextureData(data.data(), data.size());
}

// Gives every pixel the same alpha in a new buffer, which the caller frees with std::free. The RGB
// input is left as it was.
uint8_t* MakeAlphaImage(const uint8_t* rgb, float alpha) {
    if (!rgb) return nullptr;
    auto* rgba = static_cast<uint8_t*>(std::malloc(BILLBOARD_RGBA_BYTES));
    if (!rgba) return nullptr;
    const uint8_t a = AlphaByte(alpha);
    for (size_t i = 0; i < size_t(BILLBOARD_SIZE) * BILLBOARD_SIZE; ++i) {
        rgba[i * 4 + 0] = rgb[i * 3 + 0];
        rgba[i * 4 + 1] = rgb[i * 3 + 1];
        rgba[i * 4 + 2] = rgb[i * 3 + 2];
        rgba[i * 4 + 3] = a;
    }
    return rgba;
}

// Only pure black counts; a pixel of 1, 0, 0 keeps its alpha.
void SetBlackAlpha(uint8_t* rgba, float alpha) {
    if (!rgba) return;
    const uint8_t a = AlphaByte(alpha);
    for (size_t i = 0; i < size_t(BILLBOARD_SIZE) * BILLBOARD_SIZE; ++i) {
        uint8_t* p = rgba + i * 4;
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) p[3] = a;
    }
}

// Recolours the pixels that are not black and leaves alpha alone, so the outline made by
// SetBlackAlpha survives.
void PaintShadowImage(uint8_t* rgba, RGB16 color) {
    if (!rgba) return;
    for (size_t i = 0; i < size_t(BILLBOARD_SIZE) * BILLBOARD_SIZE; ++i) {
        uint8_t* p = rgba + i * 4;
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
        p[0] = uint8_t(color.red & 0xFF);
        p[1] = uint8_t(color.green & 0xFF);
        p[2] = uint8_t(color.blue & 0xFF);
    }
}
