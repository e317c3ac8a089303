// The one EGL display of the process, on Mesa's surfaceless platform (GL
// never talks to X), and the GL entry points past OpenGL 1.1 that the layer
// itself needs.
#pragma once

#include <GL/gl.h>

namespace plat::wgl::egl {

// Entry points of framebuffer objects and buffers, looked up once.
struct Entry {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer;
    PFNGLBINDBUFFERPROC bindBuffer;
};

// Opens the display the first time; false when this machine has no usable
// EGL with desktop OpenGL (every later call answers the same).
bool Open();
const Entry& Gl();

// A new desktop-GL compatibility context (no config, no surface); null on
// failure.
void* CreateContext();
void DestroyContext(void* context);
// Makes a context (or none) current on the calling thread.
bool MakeCurrent(void* context);
void* CurrentContext();

}  // namespace plat::wgl::egl
