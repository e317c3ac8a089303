/*
 * Opens one windowless EGL display for the process and makes, binds and destroys desktop GL
 * contexts on it. CreateContext goes through Open, which does the setup once; DestroyContext,
 * MakeCurrent and CurrentContext only look at the ok flag that setup leaves behind. The entry
 * table is filled in the same pass, so it is ready whenever a context exists.
 */
#include "egl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <mutex>

namespace plat::wgl::egl {
namespace {

struct State {
    EGLDisplay display = EGL_NO_DISPLAY;
    bool ok = false;
    Entry gl{};
};

State& state() {
    static State s;
    return s;
}

// Matches whole names only. Looking for EGL_KHR_image in "EGL_KHR_image_base EGL_KHR_image", the
// first hit is followed by an underscore and skipped; the second ends the list and counts.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

template <class F>
bool lookUp(F& out, const char* name) {
    out = reinterpret_cast<F>(eglGetProcAddress(name));
    return out != nullptr;
}

bool lookUpEntries(Entry& e) {
    return lookUp(e.genFramebuffers, "glGenFramebuffers") &&
           lookUp(e.deleteFramebuffers, "glDeleteFramebuffers") &&
           lookUp(e.bindFramebuffer, "glBindFramebuffer") &&
           lookUp(e.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           lookUp(e.framebufferTexture2D, "glFramebufferTexture2D") &&
           lookUp(e.checkFramebufferStatus, "glCheckFramebufferStatus") &&
           lookUp(e.genRenderbuffers, "glGenRenderbuffers") &&
           lookUp(e.deleteRenderbuffers, "glDeleteRenderbuffers") &&
           lookUp(e.bindRenderbuffer, "glBindRenderbuffer") &&
           lookUp(e.renderbufferStorage, "glRenderbufferStorage") &&
           lookUp(e.blitFramebuffer, "glBlitFramebuffer") && lookUp(e.bindBuffer, "glBindBuffer");
}

void open(State& s) {
    // With no display this asks for the client extensions; an EGL that cannot answer returns null,
    // which hasExtension takes as not found.
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(client, "EGL_MESA_platform_surfaceless")) return;
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) return;
    EGLDisplay d = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY) return;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(d, &major, &minor)) return;
    const char* ext = eglQueryString(d, EGL_EXTENSIONS);
    bool noConfig = hasExtension(ext, "EGL_KHR_no_config_context") ||
                    hasExtension(ext, "EGL_MESA_configless_context");
    if (!noConfig || !hasExtension(ext, "EGL_KHR_surfaceless_context") ||
        !eglBindAPI(EGL_OPENGL_API) || !lookUpEntries(s.gl)) {
        // The display was initialized above, so it is given back when a requirement fails; ok
        // stays false.
        eglTerminate(d);
        return;
    }
    s.display = d;
    s.ok = true;
}

}  // namespace

bool Open() {
    static std::once_flag once;
    State& s = state();
    // Threads arriving together wait for the first one, and a failed attempt is not repeated.
    std::call_once(once, [&s] { open(s); });
    return s.ok;
}

const Entry& Gl() {
    return state().gl;
}

void* CreateContext() {
    if (!Open()) return nullptr;
    // The API binding belongs to the calling thread.
    eglBindAPI(EGL_OPENGL_API);
    const EGLint attribs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                              EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext c = eglCreateContext(state().display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attribs);
    return c == EGL_NO_CONTEXT ? nullptr : c;
}

void DestroyContext(void* context) {
    if (context && state().ok) eglDestroyContext(state().display, static_cast<EGLContext>(context));
}

bool MakeCurrent(void* context) {
    // Without a display nothing can be current, so a request for none succeeds and one for a
    // context fails.
    if (!state().ok) return context == nullptr;
    // EGL releases the context of the API bound to the thread, so desktop GL has to be bound even
    // when the request is for none.
    eglBindAPI(EGL_OPENGL_API);
    return eglMakeCurrent(state().display, EGL_NO_SURFACE, EGL_NO_SURFACE,
                          context ? static_cast<EGLContext>(context) : EGL_NO_CONTEXT) != EGL_FALSE;
}

void* CurrentContext() {
    if (!state().ok) return nullptr;
    eglBindAPI(EGL_OPENGL_API);
    EGLContext c = eglGetCurrentContext();
    return c == EGL_NO_CONTEXT ? nullptr : c;
}

}  // namespace plat::wgl::egl
