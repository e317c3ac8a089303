// The least of the BMP picture module: a whole file read and painted at
// (0, 0); the plan view's own picture module replaces it.
#include <cstring>
#include <vector>

#include "planview/planview.h"

// Reads a BMP file into memory, checks its headers and pixel size, and copies the picture unscaled
// to the DC; a file that fails a check draws nothing.
void InitDIB() {}

void DrawDIB(HWND, HDC dc, const char* path) {
    if (!dc || !path) return;
    HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR) return;
    std::vector<char> bytes;
    char chunk[32768];
    UINT got;
    while ((got = _lread(file, chunk, sizeof(chunk))) > 0 && got != static_cast<UINT>(HFILE_ERROR))
        bytes.insert(bytes.end(), chunk, chunk + got);
    _lclose(file);
    BITMAPFILEHEADER fh;
    BITMAPINFOHEADER ih;
    if (bytes.size() < sizeof(fh) + sizeof(ih)) return;
    memcpy(&fh, bytes.data(), sizeof(fh));
    memcpy(&ih, bytes.data() + sizeof(fh), sizeof(ih));
    if (fh.bfType != 0x4D42 || ih.biSize != sizeof(ih) || ih.biBitCount != 24) return;
    // Rows are padded to four bytes: 10 pixels need 240 bits, which round up to 256, or 32 bytes.
    size_t stride = ((static_cast<size_t>(ih.biWidth) * 24 + 31) & ~size_t{31}) / 8;
    // A negative height marks a top-down picture; the row count must be positive, while the header
    // keeps the sign for GDI.
    size_t rows = ih.biHeight < 0 ? -static_cast<size_t>(ih.biHeight) : ih.biHeight;
    if (fh.bfOffBits > bytes.size() || bytes.size() - fh.bfOffBits < stride * rows) return;
    BITMAPINFO info{};
    info.bmiHeader = ih;
    SetDIBitsToDevice(dc, 0, 0, ih.biWidth, static_cast<DWORD>(rows), 0, 0, 0,
                      static_cast<UINT>(rows), bytes.data() + fh.bfOffBits, &info, DIB_RGB_COLORS);
}
