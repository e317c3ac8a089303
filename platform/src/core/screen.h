// The one screen: a 32-bit framebuffer the size of the display window, on
// which the window manager composes every top-level window. Drawing marks
// parts of it dirty; Flush hands the dirty parts to the backend.
#pragma once

#include "region.h"
#include "surface.h"

namespace plat::screen {

Surface& Get();
void Resize(int width, int height);  // keeps the overlapping pixels
int Width();
int Height();
void MarkDirty(const RECT& r);
// Fills the whole screen with one colour (a fresh start under the harness).
void Clear(COLORREF color);
void MarkAllDirty();
// Pushes dirty pixels to the backend. Unless forced, at most about sixty
// times a second of real time.
void Flush(bool force);

}  // namespace plat::screen
