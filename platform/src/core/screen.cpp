#include "screen.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "backend/backend.h"
#include "clock.h"

namespace plat::screen {
namespace {

struct State {
    Surface surface;
    std::vector<uint32_t> pixels;
    Region dirty;
    uint32_t lastPresent = 0;
    bool everPresented = false;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

Surface& Get() {
    return state().surface;
}
int Width() {
    return state().surface.width;
}
int Height() {
    return state().surface.height;
}

void Resize(int width, int height) {
    State& s = state();
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == s.surface.width && height == s.surface.height) return;
    std::vector<uint32_t> next(static_cast<size_t>(width) * height, 0x008080u);
    int cw = std::min(width, s.surface.width), ch = std::min(height, s.surface.height);
    for (int y = 0; y < ch; ++y)
        std::memcpy(&next[static_cast<size_t>(y) * width], s.surface.Row32(y), cw * 4);
    s.pixels.swap(next);
    s.surface.bits = reinterpret_cast<uint8_t*>(s.pixels.data());
    s.surface.width = width;
    s.surface.height = height;
    s.surface.stride = static_cast<ptrdiff_t>(width) * 4;
    s.surface.bpp = 32;
    s.surface.isScreen = true;
    MarkAllDirty();
}

void MarkDirty(const RECT& r) {
    State& s = state();
    RECT c{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0),
           std::min<LONG>(r.right, s.surface.width), std::min<LONG>(r.bottom, s.surface.height)};
    if (c.right <= c.left || c.bottom <= c.top) return;
    s.dirty = s.dirty.Union(Region(c));
}

void Clear(COLORREF color) {
    State& s = state();
    std::fill(s.pixels.begin(), s.pixels.end(), ColorToPixel(color));
    MarkAllDirty();
}

void MarkAllDirty() {
    State& s = state();
    s.dirty = Region(0, 0, s.surface.width, s.surface.height);
}

void Flush(bool force) {
    State& s = state();
    if (s.dirty.Empty() || !HaveBackend()) return;
    // The rate limit runs on real time even under the virtual clock.
    Backend& b = GetBackend();
    if (b.IsHeadless()) {
        s.dirty.Clear();
        return;
    }
    uint32_t now = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now().time_since_epoch())
                                             .count());
    if (!force && s.everPresented && now - s.lastPresent < 16) return;
    b.Present(s.surface, s.dirty);
    s.dirty.Clear();
    s.lastPresent = now;
    s.everPresented = true;
}

}  // namespace plat::screen
