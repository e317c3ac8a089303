// Little-endian images of the raw blocks of the design file format.
#include "files/raw_blocks.h"

#include <cstring>

namespace {

// Stores the low n bytes of v, least significant first: 0x1234 with n = 2 gives 34 12. Shifting
// makes the bytes independent of the machine's own order and of the alignment of p. Bits above the
// n bytes are dropped, and n may be at most 4, since a shift by 32 is undefined.
void PutLE(uint8_t* p, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Inverse of PutLE. The result is zero-extended, so a caller that wants a signed number has to
// cast it.
uint32_t GetLE(const uint8_t* p, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint32_t(p[i]) << (8 * i);
    return v;
}

void PutF32(uint8_t* p, float f) {
    uint32_t bits;
    // The bit pattern is copied, not the value converted, so negative zero and infinities are
    // stored as they are.
    std::memcpy(&bits, &f, sizeof bits);
    PutLE(p, bits, 4);
}

float GetF32(const uint8_t* p) {
    uint32_t bits = GetLE(p, 4);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace

// Fields go out one by one at fixed offsets because the layout is packed: the float at 46 is not
// on a 4-byte boundary, so a plain struct copy need not match it.
void PutOpeningImage(const OpeningInfo& info, uint32_t indexA, uint32_t indexB,
                     uint8_t image[OPENING_IMAGE_SIZE]) {
    // Bytes 32 to 43 are not assigned below; clearing first gives them a fixed content.
    std::memset(image, 0, OPENING_IMAGE_SIZE);
    PutLE(image + 0, info.kind, 2);
    PutLE(image + 2, info.style, 2);
    PutLE(image + 4, indexA, 4);
    PutLE(image + 8, indexB, 4);
    PutF32(image + 12, info.centerFromA);
    PutF32(image + 16, info.centerToB);
    PutF32(image + 20, info.width);
    PutF32(image + 24, info.height);
    PutF32(image + 28, info.elevation);
    // 32 to 43: references to generated parts, meaningless in a file.
    image[44] = info.hingeAtFirst;
    image[45] = 0;  // always 0
    PutF32(image + 46, info.swingAngle);
    PutLE(image + 50, info.swingSide, 2);
    PutLE(image + 52, info.count1, 2);
    PutLE(image + 54, info.count2, 2);
    PutF32(image + 56, info.trimWidth);
}

// Both indices come back as stored, with no range check here. Bytes 32 to 43 are passed over.
void GetOpeningImage(const uint8_t image[OPENING_IMAGE_SIZE], OpeningInfo* info, uint32_t* indexA,
                     uint32_t* indexB) {
    *info = OpeningInfo{};
    info->kind = uint16_t(GetLE(image + 0, 2));
    info->style = uint16_t(GetLE(image + 2, 2));
    *indexA = GetLE(image + 4, 4);
    *indexB = GetLE(image + 8, 4);
    info->centerFromA = GetF32(image + 12);
    info->centerToB = GetF32(image + 16);
    info->width = GetF32(image + 20);
    info->height = GetF32(image + 24);
    info->elevation = GetF32(image + 28);
    info->hingeAtFirst = image[44];
    // Kept in memory only: PutOpeningImage writes 0 here whatever this holds.
    info->reserved = image[45];
    info->swingAngle = GetF32(image + 46);
    info->swingSide = uint16_t(GetLE(image + 50, 2));
    info->count1 = uint16_t(GetLE(image + 52, 2));
    info->count2 = uint16_t(GetLE(image + 54, 2));
    info->trimWidth = GetF32(image + 56);
}

void PutLogFontImage(const LOGFONTA& font, uint8_t image[LOGFONT_IMAGE_SIZE]) {
    // Negative values survive as two's complement: -12 is stored as F4 FF FF FF.
    PutLE(image + 0, uint32_t(font.lfHeight), 4);
    PutLE(image + 4, uint32_t(font.lfWidth), 4);
    PutLE(image + 8, uint32_t(font.lfEscapement), 4);
    PutLE(image + 12, uint32_t(font.lfOrientation), 4);
    PutLE(image + 16, uint32_t(font.lfWeight), 4);
    image[20] = font.lfItalic;
    image[21] = font.lfUnderline;
    image[22] = font.lfStrikeOut;
    image[23] = font.lfCharSet;
    image[24] = font.lfOutPrecision;
    image[25] = font.lfClipPrecision;
    image[26] = font.lfQuality;
    image[27] = font.lfPitchAndFamily;
    std::memcpy(image + 28, font.lfFaceName, LOGFONT_FACE_SIZE);
}

void GetLogFontImage(const uint8_t image[LOGFONT_IMAGE_SIZE], LOGFONTA* font) {
    *font = LOGFONTA{};
    // The cast through int32_t brings the sign back: 0xFFFFFFF4 becomes -12.
    font->lfHeight = LONG(int32_t(GetLE(image + 0, 4)));
    font->lfWidth = LONG(int32_t(GetLE(image + 4, 4)));
    font->lfEscapement = LONG(int32_t(GetLE(image + 8, 4)));
    font->lfOrientation = LONG(int32_t(GetLE(image + 12, 4)));
    font->lfWeight = LONG(int32_t(GetLE(image + 16, 4)));
    font->lfItalic = image[20];
    font->lfUnderline = image[21];
    font->lfStrikeOut = image[22];
    font->lfCharSet = image[23];
    font->lfOutPrecision = image[24];
    font->lfClipPrecision = image[25];
    font->lfQuality = image[26];
    font->lfPitchAndFamily = image[27];
    std::memcpy(font->lfFaceName, image + 28, LOGFONT_FACE_SIZE);
    // A stored name may fill the whole field without a terminator; its last byte is given up so
    // that string functions stop inside the array.
    font->lfFaceName[LOGFONT_FACE_SIZE - 1] = '\0';
}

void PutColorImage(RGB16 color, uint8_t image[COLOR_IMAGE_SIZE]) {
    PutLE(image + 0, color.red, 2);
    PutLE(image + 2, color.green, 2);
    PutLE(image + 4, color.blue, 2);
}

RGB16 GetColorImage(const uint8_t image[COLOR_IMAGE_SIZE]) {
    return RGB16{uint16_t(GetLE(image + 0, 2)), uint16_t(GetLE(image + 2, 2)),
                 uint16_t(GetLE(image + 4, 2))};
}

// The four floats lie end to end at offsets 0, 4, 8 and 12.
void PutFloatsImage(const float values[4], uint8_t image[FRAME_HALF_IMAGE_SIZE]) {
    for (int i = 0; i < 4; ++i) PutF32(image + 4 * i, values[i]);
}

void GetFloatsImage(const uint8_t image[FRAME_HALF_IMAGE_SIZE], float values[4]) {
    for (int i = 0; i < 4; ++i) values[i] = GetF32(image + 4 * i);
}
