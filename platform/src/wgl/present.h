// The per-window side of OpenGL: pixel formats and presented pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "windows.h"

namespace plat::wgl {

int WindowPixelFormat(HWND hwnd);  // 0: none set
void SetWindowPixelFormat(HWND hwnd, int format);

// The buffer SwapBuffers reads the framebuffer into (width x height 32-bit
// pixels, bottom row first); Present keeps it as the window's picture and
// paints it into the window: the part `changed` (framebuffer pixels from the
// bottom left, as read), and besides it whatever of the window the screen
// no longer shows as that picture (painted over by the layer, newly
// visible, or everything after a move, a size change or a present while
// the window was hidden), so that the screen shows the whole picture.
std::vector<uint32_t>& PresentBuffer(HWND hwnd);
void Present(HWND hwnd, int width, int height, const RECT& changed);

// The swap hint of a window (glAddSwapHintRectWIN): the rectangles given
// since its last swap, in framebuffer pixels from the bottom left, as one
// box around them. TakeSwapHint answers whether any was given (an empty one
// copies nothing) and clears it.
void AddSwapHint(HWND hwnd, int x, int y, int width, int height);
bool TakeSwapHint(HWND hwnd, RECT* box);

// Forgets every window's pixel format and picture (shutdown).
void ForgetWindows();

}  // namespace plat::wgl
