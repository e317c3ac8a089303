// Fuzz target of the BMP reader (libFuzzer): each input is written as a file,
// read into a fresh block and, when it was read whole, painted on a memory
// DC. Besides crashes, hangs and leaks it stops when a picture read whole
// holds bits that do not cover its rows.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "plat/harness.h"
#include "shared/dib.h"

namespace {

// In a scratch folder of the harness, which goes when the process exits (or,
// after one that was killed, when the next test process makes one).
std::string InputPath() {
    const std::string folder = harness::MakeScratchFolder();
    return (folder.empty() ? std::string(".") : folder) + "/input.bmp";
}

HDC MemoryDC() {
    static HDC dc = [] {
        HDC m = CreateCompatibleDC(nullptr);
        SelectObject(m, CreateCompatibleBitmap(m, 64, 64));
        return m;
    }();
    return dc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = InputPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    hDIBInfo = GlobalAlloc(GMEM_MOVEABLE, 1064);
    if (ReadDIB(nullptr, path.c_str())) {
        auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(hDIBInfo));
        const uint64_t rows = h->biHeight < 0 ? -int64_t(h->biHeight) : h->biHeight;
        const uint64_t stride = ((uint64_t(h->biWidth) * h->biBitCount + 31) & ~31ull) / 8;
        if (offBits + stride * rows > GlobalSize(hDIBInfo)) std::abort();
        GlobalUnlock(hDIBInfo);
        PaintDIB(nullptr, MemoryDC());
    }
    GlobalFree(hDIBInfo);
    hDIBInfo = nullptr;
    InitDIB();
    return 0;
}
