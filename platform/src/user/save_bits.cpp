// Save bits: a menu or drop-down list keeps the pixels it covers and puts
// them back when it closes, so the windows under it need not repaint (their
// repaint would also disturb what they show, such as a status text).
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/screen.h"
#include "wm.h"

namespace plat::wm {
namespace {

struct Saved {
    HWND hwnd;
    RECT rect;  // screen coordinates, clipped to the screen
    std::vector<uint32_t> pixels;
    bool good = true;
};

std::vector<Saved>& saved() {
    static std::vector<Saved> list;
    return list;
}

RECT clipToScreen(const RECT& r) {
    RECT s{0, 0, screen::Width(), screen::Height()};
    RECT out;
    if (!IntersectRect(&out, &r, &s)) SetRectEmpty(&out);
    return out;
}

void forget(HWND hwnd) {
    auto& l = saved();
    l.erase(std::remove_if(l.begin(), l.end(), [hwnd](const Saved& s) { return s.hwnd == hwnd; }),
            l.end());
}

}  // namespace

void SaveBitsUnder(Window* w, const RECT& screenRect) {
    forget(w->handle);
    RECT r = clipToScreen(screenRect);
    if (IsRectEmpty(&r)) return;
    Surface& s = screen::Get();
    Saved entry{w->handle, r, {}, true};
    int width = r.right - r.left;
    entry.pixels.resize(static_cast<size_t>(width) * (r.bottom - r.top));
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(&entry.pixels[static_cast<size_t>(y - r.top) * width], s.Row32(y) + r.left,
                    static_cast<size_t>(width) * 4);
    saved().push_back(std::move(entry));
}

bool RestoreBitsUnder(Window* w, const RECT& screenRect) {
    auto& l = saved();
    auto it = std::find_if(l.begin(), l.end(), [w](const Saved& s) { return s.hwnd == w->handle; });
    if (it == l.end()) return false;
    Saved entry = std::move(*it);
    l.erase(it);
    RECT r = clipToScreen(screenRect);
    if (!entry.good || !EqualRect(&r, &entry.rect) || screen::Width() <= 0) return false;
    Surface& s = screen::Get();
    int width = r.right - r.left;
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(s.Row32(y) + r.left, &entry.pixels[static_cast<size_t>(y - r.top) * width],
                    static_cast<size_t>(width) * 4);
    screen::MarkDirty(r);
    return true;
}

void ForgetBitsUnder(Window* w) {
    forget(w->handle);
}

void SaveBitsTouched(const RECT& screenRect, const Window* except) {
    for (Saved& s : saved()) {
        if (except && s.hwnd == except->handle) continue;
        RECT i;
        if (IntersectRect(&i, &s.rect, &screenRect)) s.good = false;
    }
}

void SaveBitsPainted(const RECT& screenRect, const Window* top) {
    // Only a window above the painter keeps pixels that the paint can reach:
    // a menu's sub-menu painting over its parent leaves the parent's good.
    const std::vector<Window*>& order = Desktop()->children;
    auto painter = std::find(order.begin(), order.end(), top);
    for (Saved& s : saved()) {
        auto keeper = std::find_if(order.begin(), order.end(),
                                   [&](const Window* w) { return w->handle == s.hwnd; });
        if (keeper == order.end() || keeper >= painter) continue;
        RECT i;
        if (IntersectRect(&i, &s.rect, &screenRect)) s.good = false;
    }
}

}  // namespace plat::wm
