// BMP export: the 3D view rendered at final quality, its client area copied
// out of its window DC (whose BitBlt source is the picture the view
// presented last, wherever the window is covered) and written as a 24-bit
// BMP file with a BITMAPINFOHEADER, rows bottom-up as GetDIBits gives them.
#include <cstdint>
#include <cstring>
#include <vector>

#include "files/files.h"
#include "files/stream_write.h"
#include "files/write_failure.h"
#include "model/program.h"
#include "resources/command_ids.h"

namespace {

constexpr uint32_t kHeadersBytes = 14 + 40;

void PutU16(uint8_t* at, uint32_t v) {
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
}

void PutU32(uint8_t* at, uint32_t v) {
    PutU16(at, v & 0xFFFF);
    PutU16(at + 2, v >> 16);
}

// The 14-byte file header and the 40-byte info header, little-endian.
std::vector<uint8_t> Headers(const BITMAPINFOHEADER& info) {
    std::vector<uint8_t> out(kHeadersBytes, 0);
    out[0] = 'B';
    out[1] = 'M';
    PutU32(&out[2], info.biSizeImage + kHeadersBytes);
    PutU32(&out[10], kHeadersBytes);
    uint8_t* h = &out[14];
    PutU32(h, 40);
    PutU32(h + 4, uint32_t(info.biWidth));
    PutU32(h + 8, uint32_t(info.biHeight));
    PutU16(h + 12, 1);
    PutU16(h + 14, 24);
    PutU32(h + 16, BI_RGB);
    PutU32(h + 20, info.biSizeImage);
    return out;
}

// The window's client area as a compatible bitmap (white where nothing
// could be copied); none when it cannot be made.
HBITMAP CopyClientArea(HDC windowDC, const RECT& client, int width, int height) {
    HDC memory = CreateCompatibleDC(windowDC);
    if (!memory) return nullptr;
    HBITMAP bitmap = CreateCompatibleBitmap(windowDC, width, height);
    if (bitmap) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        RECT all{0, 0, width, height};
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        BitBlt(memory, 0, 0, width, height, windowDC, client.left, client.top, SRCCOPY);
        SelectObject(memory, previous);
    }
    DeleteDC(memory);
    return bitmap;
}

// The file is written beside the target and replaces it only when it was
// written whole: a failed export leaves the old file as it was.
bool WriteBMPFile(const char* path, const std::vector<uint8_t>& headers,
                  const std::vector<uint8_t>& image, uint32_t imageBytes) {
    if (!BeginReplacingFile(path)) return false;
    bool written = WriteSome(headers.data(), int32_t(headers.size()));
    written = written && WriteSome(image.data(), int32_t(imageBytes));
    return FinishReplacingFile(written);
}

}  // namespace

void ExportBMP(const char* path) {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings || !path || !gRenderWindow || !gFrameWindow) return;
    SendMessageA(gFrameWindow, WM_COMMAND, CMD_RENDER_FINAL, 0);
    if (!IsWindow(gRenderWindow)) return;
    HDC windowDC = GetDC(gRenderWindow);
    if (!windowDC) return;
    RECT client;
    GetClientRect(gRenderWindow, &client);
    DPtoLP(windowDC, reinterpret_cast<POINT*>(&client), 2);
    const int width = client.right - client.left, height = client.bottom - client.top;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = uint32_t(((width * 24 + 31) & ~31) / 8) * uint32_t(height > 0 ? height : 0);
    HBITMAP bitmap =
        width > 0 && height > 0 ? CopyClientArea(windowDC, client, width, height) : nullptr;
    std::vector<uint8_t> image(size_t(info.biSizeImage) + 100, 0);
    BITMAPINFOHEADER request = info;
    const bool copied =
        bitmap && GetDIBits(windowDC, bitmap, 0, UINT(height), image.data(),
                            reinterpret_cast<BITMAPINFO*>(&request), DIB_RGB_COLORS) == height;
    const bool failedWrite = copied && !WriteBMPFile(path, Headers(info), image, info.biSizeImage);
    const DWORD error = failedWrite ? GetLastError() : ERROR_SUCCESS;
    if (bitmap) DeleteObject(bitmap);
    ReleaseDC(gRenderWindow, windowDC);
    // A picture that could not be copied beeps; a file that cannot be made
    // or written beeps and says why.
    if (!copied || failedWrite) MessageBeep(0);
    if (failedWrite) ShowWriteFailure("BMP", path, error);
}
