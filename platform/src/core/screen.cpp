#include "screen.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>

#include "backend/backend.h"
#include "clock.h"

namespace plat::screen {
namespace {

// Drawing marks many small rectangles (one per line, glyph or fill), so
// marking only lists them; they become one region when the backend is
// handed the changed parts, or when the list is long.
constexpr size_t kMaxPending = 1 << 16;

struct State {
    Surface surface;
    std::vector<uint32_t> pixels;
    Region dirty;
    std::vector<RECT> pending;  // changed too, not yet in `dirty`
    RECT largest{0, 0, 0, 0};   // the largest of them (a window's background)
    bool allDirty = false;      // `dirty` is the whole screen: nothing to add
    uint32_t seenMarks = 0;     // gMarks at the last flush
    int64_t lastMarkUs = 0;     // when a flush last saw new marks
    int64_t holdStartUs = 0;    // when the dirt held back began
    int quietFlushes = 0;       // flushes in a row that saw no new marks
    bool holding = false;
};

// Drawing at rest this long, over this many flushes in a row (so that a
// program held up by the machine in the middle of a step does not count as
// resting), is presented; drawing that goes on without rest is presented
// this often.
constexpr int64_t kRestUs = 300;
constexpr int kQuietFlushes = 32;
constexpr int64_t kLongestHoldUs = 16000;

int64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void foldPending(State& s) {
    if (s.pending.empty()) return;
    s.dirty = s.dirty.Union(Region::FromRects(s.pending));
    s.pending.clear();
    s.largest = RECT{0, 0, 0, 0};
}

void clearDirty(State& s) {
    gKnownDirty = RECT{0, 0, 0, 0};
    s.dirty.Clear();
    s.pending.clear();
    s.largest = RECT{0, 0, 0, 0};
    s.allDirty = false;
}

bool inside(const RECT& c, const RECT& r) {
    return c.left >= r.left && c.top >= r.top && c.right <= r.right && c.bottom <= r.bottom;
}

int64_t area(const RECT& r) {
    return int64_t(r.right - r.left) * (r.bottom - r.top);
}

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
    ++gMarks;
    State& s = state();
    RECT c{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0),
           std::min<LONG>(r.right, s.surface.width), std::min<LONG>(r.bottom, s.surface.height)};
    if (c.right <= c.left || c.bottom <= c.top || s.allDirty || inside(c, gKnownDirty)) return;
    // Consecutive marks often repeat or lie inside one another, and a redraw
    // draws inside the background it filled first.
    if (!s.pending.empty() && (inside(c, s.pending.back()) || inside(c, s.largest))) return;
    if (s.pending.size() >= kMaxPending) foldPending(s);
    s.pending.push_back(c);
    if (area(c) > area(s.largest)) s.largest = c;
    // What is pending stays dirty until the dirty parts are cleared.
    if (area(s.largest) > area(gKnownDirty)) gKnownDirty = s.largest;
}

void Clear(COLORREF color) {
    State& s = state();
    std::fill(s.pixels.begin(), s.pixels.end(), ColorToPixel(color));
    MarkAllDirty();
}

void MarkAllDirty() {
    State& s = state();
    s.pending.clear();
    s.largest = RECT{0, 0, 0, 0};
    s.dirty = Region(0, 0, s.surface.width, s.surface.height);
    s.allDirty = true;
    gKnownDirty = RECT{0, 0, s.surface.width, s.surface.height};
}

int64_t RestRemainingUs() {
    State& s = state();
    if (!s.holding || (s.dirty.Empty() && s.pending.empty())) return -1;
    int64_t now = nowUs();
    if (gMarks != s.seenMarks || s.quietFlushes < kQuietFlushes) return -1;
    int64_t due = std::min(s.lastMarkUs + kRestUs, s.holdStartUs + kLongestHoldUs);
    return due > now ? due - now : 0;
}

void Flush(bool force) {
    State& s = state();
    if ((s.dirty.Empty() && s.pending.empty()) || !HaveBackend()) return;
    Backend& b = GetBackend();
    if (b.IsHeadless()) {
        // Nothing is presented, so nothing need be marked until another
        // backend opens (and takes the whole screen).
        clearDirty(s);
        gKnownDirty = RECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
        return;
    }
    // The waits run on real time even under the virtual clock.
    int64_t now = nowUs();
    if (gMarks != s.seenMarks) {
        s.seenMarks = gMarks;
        s.lastMarkUs = now;
        s.quietFlushes = 0;
        if (!s.holding) s.holdStartUs = now;
        s.holding = true;
    } else {
        ++s.quietFlushes;
    }
    bool resting = now - s.lastMarkUs >= kRestUs && s.quietFlushes >= kQuietFlushes;
    if (!force && s.holding && !resting && now - s.holdStartUs < kLongestHoldUs) return;
    foldPending(s);
    b.Present(s.surface, s.dirty);
    clearDirty(s);
    s.holding = false;
}

}  // namespace plat::screen
