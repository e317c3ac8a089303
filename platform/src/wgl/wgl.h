// OpenGL in windows, over EGL: what the rest of the layer asks of it.
//
// Every rendering context is a desktop-GL context of Mesa's surfaceless EGL
// display that draws into a framebuffer object the size of its window's
// client area. SwapBuffers reads that framebuffer back, keeps it as the
// window's presented picture and paints it into the window on the screen.
#pragma once

#include "core/surface.h"
#include "windows.h"

namespace plat::wgl {

// Whether the machine offers OpenGL at all (the harness can turn it off:
// ChoosePixelFormat then answers 0 and wglCreateContext NULL).
void SetAvailable(bool available);
bool Available();

// The window manager calls these.
// A window's client area changed size: the framebuffers of its contexts take
// the new size (called before the window hears WM_SIZE).
void ClientResized(HWND hwnd, int width, int height);
// A window is gone: its pixel format and presented picture go with it.
void WindowGone(HWND hwnd);

// The picture SwapBuffers last presented in a window, top row first, the
// size of the framebuffer it came from; null when the window has none.
const Surface* PresentedPicture(HWND hwnd);

// Makes no context current on the calling thread (a thread that ends, such
// as the harness's program thread, leaves none behind).
void ReleaseThread();

}  // namespace plat::wgl
