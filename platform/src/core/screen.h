// The one screen: a 32-bit framebuffer the size of the display, on which the
// window manager composes every top-level window. Drawing marks parts of it
// dirty; Flush hands the dirty parts to the backend.
#pragma once

#include <cstdint>

#include "region.h"
#include "surface.h"

namespace plat::screen {

Surface& Get();
void Resize(int width, int height);  // keeps the overlapping pixels
int Width();
int Height();
void MarkDirty(const RECT& r);
// A rectangle of the screen known to lie wholly in its dirty parts (empty
// when none is known): marking inside it changes nothing, so drawing, which
// marks one small rectangle per call, checks it before calling MarkDirty.
inline constinit RECT gKnownDirty{0, 0, 0, 0};
// Counts every mark, also those inside the known dirty rectangle: Flush
// tells by it whether drawing is still going on.
inline constinit uint32_t gMarks = 0;
inline void MarkDirtyQuick(const RECT& r) {
    ++gMarks;
    const RECT& k = gKnownDirty;
    if (r.left >= k.left && r.top >= k.top && r.right <= k.right && r.bottom <= k.bottom) return;
    MarkDirty(r);
}
// Fills the whole screen with one colour (a fresh start under the harness).
void Clear(COLORREF color);
void MarkAllDirty();
// Pushes dirty pixels to the backend. Unless forced, only once drawing has
// rested for 0.3 milliseconds of real time (so that a drag step's erase and
// redraw, or a frame, reach the display together), or when it has gone on
// for 16 milliseconds without rest (a long redraw shows as it goes).
void Flush(bool force);
// Microseconds until the dirt held back for drawing to rest is due (0: due
// now), or -1 when nothing is held back or drawing has not rested yet.
int64_t RestRemainingUs();

}  // namespace plat::screen
