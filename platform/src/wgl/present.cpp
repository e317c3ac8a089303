// What SwapBuffers shows: the framebuffer read back, kept per window as its
// presented picture and painted into the window's client area on the screen
// through GDI, clipped like any paint of the window.
#include "present.h"

#include <unordered_map>
#include <utility>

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
    // Where the last present put the picture on the screen: the client
    // area's origin and size, and the part of it that was visible (screen
    // coordinates). Nothing was put there while `shown` is false.
    bool shown = false;
    POINT origin{};
    SIZE size{};
    Region visible;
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
    // The layer tells the window what of its picture it paints over.
    if (wm::Window* win = wm::FromHandle(hwnd)) win->keepsPicture = true;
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

namespace {

// The part of a window's client area (client coordinates) that a present
// must put on the screen so that the screen shows the whole picture: the
// part that changed (`changed`, framebuffer rows from the bottom), what the
// layer painted over since the last present, and what has become visible
// since. All of it when the window moved, changed size or showed nothing.
Region partToPaint(WindowGL& w, wm::Window* win, int width, int height, const RECT& changed) {
    const Region whole(0, 0, width, height);
    Region part(RECT{changed.left, height - changed.bottom, changed.right, height - changed.top});
    if (!win) return whole;
    part = part.Union(wm::TakeLostPicture(win));
    const bool shown = wm::ReallyVisible(win);
    const POINT origin = wm::ClientOrigin(win);
    Region visible = shown ? wm::VisibleRegion(win, true, true) : Region();
    const bool same = w.shown && origin.x == w.origin.x && origin.y == w.origin.y &&
                      w.size.cx == width && w.size.cy == height;
    if (same) {
        Region gained = visible.Subtract(w.visible);
        gained.Offset(-origin.x, -origin.y);
        part = part.Union(gained);
    } else {
        part = whole;
    }
    w.shown = shown;
    w.origin = origin;
    w.size = SIZE{width, height};
    w.visible = std::move(visible);
    return part.Intersect(whole);
}

}  // namespace

void Present(HWND hwnd, int width, int height, const RECT& changed) {
    WindowGL& w = windows()[hwnd];
    Surface& s = w.picture;
    s.width = width;
    s.height = height;
    s.stride = -static_cast<ptrdiff_t>(width) * 4;
    s.bits = reinterpret_cast<uint8_t*>(w.pixels.data() + static_cast<size_t>(height - 1) * width);
    s.bpp = 32;

    wm::Window* win = wm::FromHandle(hwnd);
    const Region part = partToPaint(w, win, width, height, changed);
    if (!part.Empty()) {
        // The window's own DCs may carry the program's mapping and clipping:
        // a plain DC of the client area paints the picture.
        HDC dc = gdi::CreateWindowDC(hwnd, false, false);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = width;
        bi.bmiHeader.biHeight = height;  // bottom-up, as read
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        for (const RECT& r : part.Rects()) {
            // Source rows count from the bottom of the picture.
            SetDIBitsToDevice(dc, r.left, r.top, static_cast<DWORD>(r.right - r.left),
                              static_cast<DWORD>(r.bottom - r.top), r.left, height - r.bottom, 0,
                              static_cast<UINT>(height), w.pixels.data(), &bi, DIB_RGB_COLORS);
        }
        gdi::FreeDC(dc);
        if (win) {
            if (wm::Window* top = wm::TopLevelOf(win); top && wm::ReallyVisible(win)) {
                RECT box = part.Bounds();
                const POINT o = wm::ClientOrigin(win);
                OffsetRect(&box, o.x, o.y);
                wm::SaveBitsPainted(box, top);
            }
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
