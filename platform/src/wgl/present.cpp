// What SwapBuffers shows: the framebuffer read back, kept per window as its
// presented picture and painted into the window's client area on the screen
// through GDI, clipped like any paint of the window.
#include "present.h"

#include <unordered_map>

#include "core/screen.h"
#include "gdi/dc.h"
#include "user/wm.h"
#include "wgl.h"

namespace plat::wgl {
namespace {

struct WindowGL {
    int pixelFormat = 0;
    std::vector<uint32_t> pixels;  // bottom row first, as GL reads it
    Surface picture;
    bool hinted = false;  // a swap hint was given since the last swap
    RECT hint{};          // around the hints given (empty: none that covers a pixel)
};

std::unordered_map<HWND, WindowGL>& windows() {
    static std::unordered_map<HWND, WindowGL> all;
    return all;
}

WindowGL* find(HWND hwnd) {
    auto it = windows().find(hwnd);
    return it == windows().end() ? nullptr : &it->second;
}

}  // namespace

int WindowPixelFormat(HWND hwnd) {
    WindowGL* w = find(hwnd);
    return w ? w->pixelFormat : 0;
}

void SetWindowPixelFormat(HWND hwnd, int format) {
    windows()[hwnd].pixelFormat = format;
}

std::vector<uint32_t>& PresentBuffer(HWND hwnd) {
    return windows()[hwnd].pixels;
}

void AddSwapHint(HWND hwnd, int x, int y, int width, int height) {
    WindowGL& w = windows()[hwnd];
    if (!w.hinted) w.hint = RECT{};
    w.hinted = true;
    if (width <= 0 || height <= 0) return;
    const RECT r{x, y, x + width, y + height};
    const RECT before = w.hint;
    UnionRect(&w.hint, &before, &r);
}

bool TakeSwapHint(HWND hwnd, RECT* box) {
    WindowGL* w = find(hwnd);
    if (!w || !w->hinted) return false;
    w->hinted = false;
    *box = w->hint;
    return true;
}

void Present(HWND hwnd, int width, int height) {
    WindowGL& w = windows()[hwnd];
    Surface& s = w.picture;
    s.width = width;
    s.height = height;
    s.stride = -static_cast<ptrdiff_t>(width) * 4;
    s.bits = reinterpret_cast<uint8_t*>(w.pixels.data() + static_cast<size_t>(height - 1) * width);
    s.bpp = 32;

    // The window's own DCs may carry the program's mapping and clipping: a
    // plain DC of the client area paints the picture.
    HDC dc = gdi::CreateWindowDC(hwnd, false, false);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = height;  // bottom-up, as read
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), w.pixels.data(), &bi, DIB_RGB_COLORS);
    gdi::FreeDC(dc);
    if (wm::Window* win = wm::FromHandle(hwnd)) {
        if (wm::Window* top = wm::TopLevelOf(win); top && wm::ReallyVisible(win)) {
            RECT box = wm::ScreenClientRect(win);
            wm::SaveBitsPainted(box, top);
        }
    }
    // A frame is whole here: it reaches the display at once.
    screen::Flush(true);
}

const Surface* PresentedPicture(HWND hwnd) {
    WindowGL* w = find(hwnd);
    return w && w->picture.Valid() ? &w->picture : nullptr;
}

void WindowGone(HWND hwnd) {
    windows().erase(hwnd);
}

void ForgetWindows() {
    windows().clear();
}

}  // namespace plat::wgl
