// Rendering contexts: an EGL context and the framebuffer object it draws
// into, sized to the client area of the window it draws on.
#pragma once

#include <GL/gl.h>

#include <thread>
#include <vector>

#include "windows.h"

namespace plat::wgl {

struct Context {
    uintptr_t handle = 0;
    void* egl = nullptr;
    GLuint framebuffer = 0;
    GLuint color = 0;         // RGBA8 renderbuffer
    GLuint depthStencil = 0;  // depth-24 / stencil-8 renderbuffer
    int width = 0;            // framebuffer size
    int height = 0;
    HWND window = nullptr;  // the window it draws on
    bool everBound = false;
    bool current = false;  // current to `thread`
    std::thread::id thread;

    // Accumulation, done by the layer: an RGBA float buffer the size of the
    // framebuffer, the clear value, and the framebuffer that returns values
    // into the colour buffer.
    std::vector<float> accum;
    GLfloat clearAccum[4] = {0, 0, 0, 0};
    GLuint returnFramebuffer = 0;
    int returnWidth = 0;
    int returnHeight = 0;
};

Context* FromHandle(HGLRC hglrc);
// The calling thread's current context of ours, or null.
Context* Current();
HDC CurrentDC();

Context* Create(HWND window);
void Destroy(Context* c);
// Makes a context current on the calling thread with a DC of a window (or
// none current when c is null). False when it is current on another thread.
bool Bind(Context* c, HDC dc, HWND window);
// The context that last drew on a window: the calling thread's current one
// when it draws there, else any context made current with it.
Context* ForWindow(HWND window);
std::vector<Context*> AllContexts();

// Makes a context current for a piece of the layer's own work and puts the
// thread's previous context back afterwards. ok() is false when the context
// is current on another thread.
class TemporaryCurrent {
public:
    explicit TemporaryCurrent(Context* c);
    ~TemporaryCurrent();
    bool ok() const { return ok_; }
    TemporaryCurrent(const TemporaryCurrent&) = delete;
    TemporaryCurrent& operator=(const TemporaryCurrent&) = delete;

private:
    Context* previous_ = nullptr;
    bool switched_ = false;
    bool ok_ = false;
};

// Gives a context's framebuffer (and its accumulation buffer) a new size;
// the context must be current. Textures and display lists are untouched.
void ResizeFramebuffer(Context* c, int width, int height);

// The window's client size, at least 1 x 1.
SIZE ClientSize(HWND window);

}  // namespace plat::wgl
