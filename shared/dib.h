// Device-independent bitmaps read from BMP files and painted unscaled: the
// splash and About pictures, dialog illustrations and palette previews of
// both programs. One picture at a time is held in a movable global block
// (info header, colour table, pixel bits) for the time of one draw; the
// logical palette of the last painted picture stays until the next one.
#pragma once

#include <windows.h>

#include <cstdint>

// The packed picture being drawn: the info header (as many bytes as its
// header size says), the colour table and the pixel bits.
extern HGLOBAL hDIBInfo;
// Offset of the pixel bits in hDIBInfo.
extern uint16_t offBits;
// The logical palette of the last painted picture, or none.
extern HPALETTE gDIBPalette;
// Set by the estimator: the pictures painted between two InitDIB calls
// share the palette of the first.
extern uint8_t gDIBSharesPalette;

// The largest picture read: each side, and its pixel bits in bytes.
inline constexpr int32_t DIB_MAX_SIDE = 16384;
inline constexpr uint32_t DIB_MAX_IMAGE_BYTES = 64u << 20;

// Deletes the palette of the last painted picture.
void InitDIB();
// Reads the BMP file and paints it with its top-left corner at (0, 0) of the
// DC (or at (x, y)), unscaled; nothing when the DC is missing or the file is
// not a picture this module reads.
void DrawDIB(HWND window, HDC dc, const char* path);
void DrawDIBAt(HWND window, HDC dc, const char* path, int16_t x, int16_t y);
// Paints the picture held in hDIBInfo, realising its palette.
void PaintDIB(HWND window, HDC dc);
void PaintDIBAt(HWND window, HDC dc, int16_t x, int16_t y);
// A logical palette of the colour table after the header; the stock default
// palette when the header counts no colours; none when it cannot be made.
HPALETTE MakeDIBPalette(const BITMAPINFOHEADER* header);
// Reads the whole picture into hDIBInfo, growing it: 1 when it was read
// whole, else 0.
int ReadDIB(HWND window, const char* path);
// Reads count bytes in pieces of at most 32768: count when all came, else 0.
DWORD lread(HFILE file, void* buffer, DWORD count);
