/*
 * Tracks which GL context each thread has current and gives each context a framebuffer object in
 * place of a window surface. Create makes the context current for a moment so that setUp can build
 * its framebuffer; Bind later ties it to a window and follows that window's client size. Changes
 * of the current context go through switchTo, which keeps tCurrent, the context's own fields and
 * EGL in step.
 */
#include "context.h"

#include <algorithm>

#include "core/handles.h"
#include "accum.h"
#include "egl.h"

namespace plat::wgl {
namespace {

thread_local Context* tCurrent = nullptr;
// Written by Bind alone, so it can outlive the context it came with; CurrentDC hides it while
// nothing is current.
thread_local HDC tCurrentDC = nullptr;

std::vector<Context*>& contexts() {
    static std::vector<Context*> all;
    return all;
}

// Puts a context (or none) current on this thread, keeping our records.
bool switchTo(Context* c) {
    // Leaves the framebuffer binding alone, so binding the same context again does not undo a
    // binding the program made.
    if (c == tCurrent) return true;
    if (c && c->current && c->thread != std::this_thread::get_id()) return false;
    // The records change only once EGL has agreed; after a failure the old context is still the
    // recorded one.
    if (!egl::MakeCurrent(c ? c->egl : nullptr)) return false;
    if (tCurrent) tCurrent->current = false;
    tCurrent = c;
    if (c) {
        c->current = true;
        c->thread = std::this_thread::get_id();
        egl::Gl().bindFramebuffer(GL_FRAMEBUFFER, c->framebuffer);
    }
    return true;
}

void allocate(const egl::Entry& gl, GLuint rb, GLenum format, int width, int height) {
    GLint previous = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previous);
    gl.bindRenderbuffer(GL_RENDERBUFFER, rb);
    gl.renderbufferStorage(GL_RENDERBUFFER, format, width, height);
    gl.bindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previous));
}

}  // namespace

Context* FromHandle(HGLRC hglrc) {
    return Lookup<Context>(hglrc, HandleKind::GLContext);
}

Context* Current() {
    return tCurrent;
}

HDC CurrentDC() {
    return tCurrent ? tCurrentDC : nullptr;
}

SIZE ClientSize(HWND window) {
    RECT r{0, 0, 0, 0};
    GetClientRect(window, &r);
    return SIZE{std::max<LONG>(r.right - r.left, 1), std::max<LONG>(r.bottom - r.top, 1)};
}

namespace {

// Gives a fresh context its framebuffer; it must be current.
bool setUp(Context* c) {
    const egl::Entry& gl = egl::Gl();
    gl.genFramebuffers(1, &c->framebuffer);
    gl.genRenderbuffers(1, &c->color);
    gl.genRenderbuffers(1, &c->depthStencil);
    gl.bindFramebuffer(GL_FRAMEBUFFER, c->framebuffer);
    SIZE s = ClientSize(c->window);
    ResizeFramebuffer(c, s.cx, s.cy);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, c->color);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                               c->depthStencil);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    if (gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    // A fresh context starts from a black picture, not from whatever memory
    // the renderbuffers were given (its clear values are still the defaults).
    MesaClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
}

}  // namespace

Context* Create(HWND window) {
    void* e = egl::CreateContext();
    if (!e) return nullptr;
    auto* c = new Context();
    c->egl = e;
    c->window = window;
    c->handle = AllocHandle(HandleKind::GLContext, c);
    contexts().push_back(c);
    bool ok;
    {
        // The inner scope puts the caller's context back before Destroy can free this one.
        TemporaryCurrent use(c);
        ok = use.ok() && setUp(c);
    }
    if (!ok) {
        Destroy(c);
        return nullptr;
    }
    return c;
}

void Destroy(Context* c) {
    if (!c) return;
    // Must come before the delete, since switchTo writes to the context tCurrent points at.
    if (c == tCurrent) switchTo(nullptr);
    // The context shares nothing: its framebuffers and textures go with it.
    egl::DestroyContext(c->egl);
    FreeHandle(c->handle);
    auto& all = contexts();
    all.erase(std::remove(all.begin(), all.end(), c), all.end());
    delete c;
}

bool Bind(Context* c, HDC dc, HWND window) {
    if (!switchTo(c)) return false;
    tCurrentDC = c ? dc : nullptr;
    if (!c) return true;
    SIZE s = ClientSize(window);
    // New storage loses the picture, so it is made only on a change: 640 x 480 to 800 x 600, or
    // another window even of equal size.
    if (window != c->window || s.cx != c->width || s.cy != c->height) {
        c->window = window;
        ResizeFramebuffer(c, s.cx, s.cy);
    }
    if (!c->everBound) {
        // As on Win32, the first binding sets the viewport and the scissor
        // box to the window's client area.
        c->everBound = true;
        glViewport(0, 0, s.cx, s.cy);
        glScissor(0, 0, s.cx, s.cy);
    }
    return true;
}

// Falls back to the oldest context on the window that Bind has made current at least once; one
// that has only been created is passed over.
Context* ForWindow(HWND window) {
    if (tCurrent && tCurrent->window == window) return tCurrent;
    for (Context* c : contexts())
        if (c->window == window && c->everBound) return c;
    return nullptr;
}

void ResizeFramebuffer(Context* c, int width, int height) {
    const egl::Entry& gl = egl::Gl();
    allocate(gl, c->color, GL_RGBA8, width, height);
    allocate(gl, c->depthStencil, GL_DEPTH24_STENCIL8, width, height);
    c->width = width;
    c->height = height;
    // An empty buffer stays empty, because accum.cpp allocates it zeroed at first use; an existing
    // one is zeroed at the new size, 640 x 480 taking 1228800 floats.
    if (!c->accum.empty()) c->accum.assign(static_cast<size_t>(width) * height * 4, 0.0f);
}

std::vector<Context*> AllContexts() {
    return contexts();
}

TemporaryCurrent::TemporaryCurrent(Context* c) : previous_(tCurrent) {
    if (c == tCurrent) {
        ok_ = true;
        return;
    }
    ok_ = switchTo(c);
    switched_ = ok_;
}

TemporaryCurrent::~TemporaryCurrent() {
    if (!switched_) return;
    // If the previous context cannot come back, the thread is switched to none rather than left
    // with the borrowed one.
    if (!switchTo(previous_)) switchTo(nullptr);
}

}  // namespace plat::wgl
