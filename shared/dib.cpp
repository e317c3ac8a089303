#include "shared/dib.h"

#include <cstring>

HGLOBAL hDIBInfo = nullptr;
uint16_t offBits = 0;
HPALETTE gDIBPalette = nullptr;
uint8_t gDIBSharesPalette = 0;

namespace {

constexpr SIZE_T kInitialBlock = 1064;
constexpr DWORD kPiece = 32768;
constexpr WORD kBitmapType = 0x4D42;  // "BM"
constexpr DWORD kMinHeader = 40;
constexpr DWORD kMaxHeader = 1024;  // keeps the bits' offset within 16 bits
constexpr DWORD kMaxColors = 256;

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

struct FileHeader {
    uint16_t type;
    uint32_t offBits;
};

bool ReadFileHeader(HFILE file, FileHeader* out) {
    uint8_t b[14];
    if (_lread(file, b, sizeof(b)) != sizeof(b)) return false;
    out->type = uint16_t(b[0] | b[1] << 8);
    out->offBits = Le32(b + 10);
    return true;
}

uint32_t Rows(LONG height) {
    return height < 0 ? uint32_t(-(int64_t)height) : uint32_t(height);
}

uint64_t Stride(LONG width, WORD bits) {
    return ((uint64_t(width) * bits + 31) & ~uint64_t(31)) / 8;
}

// The picture forms this module reads: an info header of at least 40 bytes,
// uncompressed, 1, 4, 8 or 24 bits per pixel, at most 256 colours and no more
// than the bit count can index, within the size limits.
bool Readable(const BITMAPINFOHEADER& h) {
    if (h.biSize < kMinHeader || h.biSize > kMaxHeader) return false;
    if (h.biCompression != BI_RGB) return false;
    const WORD bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) return false;
    if (h.biWidth <= 0 || h.biWidth > DIB_MAX_SIDE) return false;
    if (h.biHeight == 0 || h.biHeight < -DIB_MAX_SIDE || h.biHeight > DIB_MAX_SIDE) return false;
    if (h.biClrUsed > kMaxColors) return false;
    if (bpp < 24 && h.biClrUsed > (1u << bpp)) return false;
    return true;
}

// Bytes the pixel rows of the header need.
uint64_t ImageBytes(const BITMAPINFOHEADER& h) {
    return Stride(h.biWidth, h.biBitCount) * Rows(h.biHeight);
}

// The size of the file, the read position kept.
LONG FileSize(HFILE file) {
    const LONG here = _llseek(file, 0, 1);
    const LONG size = _llseek(file, 0, 2);
    _llseek(file, here, 0);
    return size;
}

// Checks the header just read and fills in the colour count and the image
// size; the colours of the table and the bytes of the bits as out values.
bool PrepareHeader(BITMAPINFOHEADER* h, const FileHeader& fh, LONG fileSize, DWORD* colors) {
    if (fh.type != kBitmapType || !Readable(*h)) return false;
    DWORD n = h->biClrUsed & 0xFFFF;
    if (n == 0 && h->biBitCount != 24) n = 1u << h->biBitCount;
    if (h->biClrUsed == 0) h->biClrUsed = n;
    const uint64_t needed = ImageBytes(*h);
    if (needed > DIB_MAX_IMAGE_BYTES) return false;
    if (h->biSizeImage == 0) h->biSizeImage = DWORD(needed);
    // Bits that would not cover the picture are refused, as are bits that
    // run past the end of the file.
    if (h->biSizeImage < needed || h->biSizeImage > DIB_MAX_IMAGE_BYTES) return false;
    const uint64_t table = 14 + uint64_t(h->biSize) + 4ull * n;
    const uint64_t bitsAt = fh.offBits != 0 ? fh.offBits : table;
    if (fileSize < 0 || table > uint64_t(fileSize) || bitsAt + needed > uint64_t(fileSize)) {
        return false;
    }
    *colors = n;
    return true;
}

// Reads the colour table and the bits into the grown block. A longer info
// header is kept as its first 40 bytes, so that the colour table follows the
// header in the block as every reader of a packed picture expects.
bool ReadBody(HFILE file, uint8_t* block, const FileHeader& fh, DWORD fileHeaderSize,
              DWORD colors) {
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(block);
    const LONG table = LONG(14 + fileHeaderSize);
    if (fileHeaderSize != kMinHeader && _llseek(file, table, 0) != table) return false;
    h->biSize = kMinHeader;
    const DWORD tableBytes = 4 * colors;
    if (tableBytes && lread(file, block + kMinHeader, tableBytes) != tableBytes) return false;
    offBits = uint16_t(kMinHeader + tableBytes);
    if (fh.offBits != 0 && _llseek(file, LONG(fh.offBits), 0) != LONG(fh.offBits)) return false;
    return lread(file, block + offBits, h->biSizeImage) == h->biSizeImage;
}

// The held picture is whole: its header readable and its bits inside the block.
bool HeldPictureIsWhole(const BITMAPINFOHEADER* h) {
    if (!Readable(*h)) return false;
    const uint64_t size = GlobalSize(hDIBInfo);
    return uint64_t(h->biSize) + 4ull * h->biClrUsed <= offBits &&
           uint64_t(offBits) + ImageBytes(*h) <= size;
}

}  // namespace

void InitDIB() {
    if (gDIBPalette) DeleteObject(gDIBPalette);
    gDIBPalette = nullptr;
}

DWORD lread(HFILE file, void* buffer, DWORD count) {
    auto* p = static_cast<uint8_t*>(buffer);
    DWORD left = count;
    while (left > kPiece) {
        if (_lread(file, p, kPiece) != kPiece) return 0;
        p += kPiece;
        left -= kPiece;
    }
    return _lread(file, p, UINT(left)) == left ? count : 0;
}

int ReadDIB(HWND, const char* path) {
    if (!hDIBInfo || !path) return 0;
    OFSTRUCT of{};
    HFILE file = OpenFile(path, &of, OF_READ);
    if (file == HFILE_ERROR) return 0;
    int result = 0;
    FileHeader fh{};
    DWORD colors = 0;
    auto* block = static_cast<uint8_t*>(GlobalLock(hDIBInfo));
    bool ok = block && ReadFileHeader(file, &fh) && _lread(file, block, kMinHeader) == kMinHeader;
    if (ok) {
        ok = PrepareHeader(reinterpret_cast<BITMAPINFOHEADER*>(block), fh, FileSize(file), &colors);
    }
    SIZE_T full = 0;
    DWORD headerSize = 0;
    if (ok) {
        const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(block);
        headerSize = h->biSize;
        full = SIZE_T(kMinHeader) + 4 * colors + h->biSizeImage;
    }
    if (block) GlobalUnlock(hDIBInfo);
    if (ok) {
        HGLOBAL grown = GlobalReAlloc(hDIBInfo, full, GMEM_MOVEABLE);
        if (grown) hDIBInfo = grown;
        ok = grown != nullptr;
    }
    if (ok) {
        block = static_cast<uint8_t*>(GlobalLock(hDIBInfo));
        result = block && ReadBody(file, block, fh, headerSize, colors) ? 1 : 0;
        if (block) GlobalUnlock(hDIBInfo);
    }
    _lclose(file);
    return result;
}

HPALETTE MakeDIBPalette(const BITMAPINFOHEADER* header) {
    if (!header) return nullptr;
    if (header->biClrUsed == 0) return static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    const DWORD n = header->biClrUsed > kMaxColors ? kMaxColors : header->biClrUsed;
    auto* palette = static_cast<LOGPALETTE*>(LocalAlloc(LPTR, n * 4 + 8));
    if (!palette) return nullptr;
    palette->palVersion = 0x300;
    palette->palNumEntries = WORD(n);
    const auto* quads =
        reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(header) + header->biSize);
    for (DWORD i = 0; i < n; ++i) {
        palette->palPalEntry[i].peRed = quads[i].rgbRed;
        palette->palPalEntry[i].peGreen = quads[i].rgbGreen;
        palette->palPalEntry[i].peBlue = quads[i].rgbBlue;
        palette->palPalEntry[i].peFlags = 0;
    }
    HPALETTE made = CreatePalette(palette);
    LocalFree(palette);
    return made;
}

void PaintDIB(HWND window, HDC dc) {
    PaintDIBAt(window, dc, 0, 0);
}

void PaintDIBAt(HWND, HDC dc, int16_t x, int16_t y) {
    if (!hDIBInfo || !dc) return;
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(hDIBInfo));
    if (!h) return;
    if (!HeldPictureIsWhole(h)) {
        GlobalUnlock(hDIBInfo);
        return;
    }
    if (h->biClrUsed != 0 && !(gDIBSharesPalette && gDIBPalette)) {
        if (gDIBPalette) DeleteObject(gDIBPalette);
        gDIBPalette = MakeDIBPalette(h);
        if (!gDIBPalette) {
            GlobalUnlock(hDIBInfo);
            return;
        }
    }
    if (h->biClrUsed != 0) {
        SelectPalette(dc, gDIBPalette, FALSE);
        RealizePalette(dc);
    }
    const uint32_t rows = Rows(h->biHeight);
    SetDIBitsToDevice(dc, x, y, uint16_t(h->biWidth), uint16_t(rows), 0, 0, 0, rows,
                      reinterpret_cast<uint8_t*>(h) + offBits,
                      reinterpret_cast<const BITMAPINFO*>(h), DIB_RGB_COLORS);
    GlobalUnlock(hDIBInfo);
}

void DrawDIBAt(HWND window, HDC dc, const char* path, int16_t x, int16_t y) {
    if (!dc) return;
    hDIBInfo = GlobalAlloc(GMEM_MOVEABLE, kInitialBlock);
    if (!hDIBInfo) return;
    if (ReadDIB(window, path)) PaintDIBAt(window, dc, x, y);
    GlobalFree(hDIBInfo);
    hDIBInfo = nullptr;
}

void DrawDIB(HWND window, HDC dc, const char* path) {
    DrawDIBAt(window, dc, path, 0, 0);
}
