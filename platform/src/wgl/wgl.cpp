// The WGL calls and the pixel-format calls of GDI.
//
// One pixel format exists, for OpenGL in a window: RGBA with 24 colour and 8
// alpha bits, depth 24, stencil 8, 32 accumulation bits, double buffered.
#include "wgl.h"

#include <algorithm>
#include <cstring>

#include "context.h"
#include "core/handles.h"
#include "core/runtime.h"
#include "egl.h"
#include "gdi/dc.h"
#include "pixel_state.h"
#include "present.h"

namespace plat::wgl {
namespace {

bool gAvailable = true;

constexpr int kFormatCount = 1;

PIXELFORMATDESCRIPTOR theFormat() {
    PIXELFORMATDESCRIPTOR p{};
    p.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    p.nVersion = 1;
    // A swap shows a copy of the back buffer, which keeps its picture.
    p.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_SWAP_COPY;
    p.iPixelType = PFD_TYPE_RGBA;
    p.cColorBits = 24;
    p.cRedBits = 8;
    p.cRedShift = 16;
    p.cGreenBits = 8;
    p.cGreenShift = 8;
    p.cBlueBits = 8;
    p.cBlueShift = 0;
    p.cAlphaBits = 8;
    p.cAlphaShift = 24;
    p.cAccumBits = 32;
    p.cAccumRedBits = 8;
    p.cAccumGreenBits = 8;
    p.cAccumBlueBits = 8;
    p.cAccumAlphaBits = 8;
    p.cDepthBits = 24;
    p.cStencilBits = 8;
    p.iLayerType = PFD_MAIN_PLANE;
    return p;
}

// OpenGL can be had on this machine now.
bool haveGL() {
    return gAvailable && egl::Open();
}

// The window whose client area a DC draws on; null for other DCs.
HWND windowOf(HDC hdc) {
    gdi::DC* dc = gdi::GetDC(hdc);
    if (!dc || dc->type != gdi::DCType::Window || !IsWindow(dc->hwnd)) return nullptr;
    return dc->hwnd;
}

void shutdown() {
    for (Context* c : AllContexts()) Destroy(c);
    ForgetWindows();
}

}  // namespace

void SetAvailable(bool available) {
    gAvailable = available;
}

bool Available() {
    return gAvailable;
}

void ClientResized(HWND hwnd, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    for (Context* c : AllContexts()) {
        if (c->window != hwnd || (c->width == width && c->height == height)) continue;
        TemporaryCurrent use(c);
        if (use.ok()) ResizeFramebuffer(c, width, height);
    }
}

void ReleaseThread() {
    if (Current()) Bind(nullptr, nullptr, nullptr);
}

}  // namespace plat::wgl

using namespace plat;
using namespace plat::wgl;

int WINAPI ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* ppfd) {
    if (!ppfd || !gdi::GetDC(hdc)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Only windows can be drawn on, and only when OpenGL can be had.
    if (!windowOf(hdc) || (ppfd->dwFlags & PFD_DRAW_TO_BITMAP) || !haveGL()) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return 0;
    }
    return 1;
}

int WINAPI DescribePixelFormat(HDC hdc, int iPixelFormat, UINT nBytes,
                               LPPIXELFORMATDESCRIPTOR ppfd) {
    if (!gdi::GetDC(hdc) || !haveGL()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!ppfd) return kFormatCount;
    if (iPixelFormat < 1 || iPixelFormat > kFormatCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    PIXELFORMATDESCRIPTOR p = theFormat();
    std::memcpy(ppfd, &p, std::min<size_t>(nBytes, sizeof(p)));
    return kFormatCount;
}

BOOL WINAPI SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR*) {
    HWND hwnd = windowOf(hdc);
    if (!hwnd || format < 1 || format > kFormatCount || !haveGL()) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    // A window's pixel format is set once and never changes.
    int current = WindowPixelFormat(hwnd);
    if (current && current != format) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    SetWindowPixelFormat(hwnd, format);
    return TRUE;
}

int WINAPI GetPixelFormat(HDC hdc) {
    HWND hwnd = windowOf(hdc);
    int format = hwnd ? WindowPixelFormat(hwnd) : 0;
    if (!format) SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return format;
}

HGLRC WINAPI wglCreateContext(HDC hdc) {
    HWND hwnd = windowOf(hdc);
    if (!hwnd || !WindowPixelFormat(hwnd) || !haveGL()) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return nullptr;
    }
    runtime::AtShutdown(shutdown);
    Context* c = Create(hwnd);
    if (!c) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return nullptr;
    }
    return reinterpret_cast<HGLRC>(c->handle);
}

BOOL WINAPI wglDeleteContext(HGLRC hglrc) {
    Context* c = FromHandle(hglrc);
    if (!c) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A context current to another thread cannot be deleted; the calling
    // thread's own is made not current first.
    if (c->current && c->thread != std::this_thread::get_id()) {
        SetLastError(ERROR_BUSY);
        return FALSE;
    }
    Destroy(c);
    return TRUE;
}

BOOL WINAPI wglMakeCurrent(HDC hdc, HGLRC hglrc) {
    if (!hglrc) {
        ReleaseThread();
        return TRUE;
    }
    Context* c = FromHandle(hglrc);
    HWND hwnd = windowOf(hdc);
    DWORD error = 0;
    if (!c)
        error = ERROR_INVALID_HANDLE;
    else if (!hwnd || WindowPixelFormat(hwnd) == 0)
        error = ERROR_INVALID_PIXEL_FORMAT;
    else if (c->current && c->thread != std::this_thread::get_id())
        error = ERROR_BUSY;
    if (!error && Bind(c, hdc, hwnd)) return TRUE;
    // On failure the thread is left with no current context.
    ReleaseThread();
    SetLastError(error ? error : ERROR_INVALID_HANDLE);
    return FALSE;
}

HGLRC WINAPI wglGetCurrentContext(void) {
    Context* c = Current();
    return c ? reinterpret_cast<HGLRC>(c->handle) : nullptr;
}

HDC WINAPI wglGetCurrentDC(void) {
    return CurrentDC();
}

namespace {

// GL_WIN_swap_hint: the rectangle is added to the hint of the window the
// calling thread's context draws on.
void WINAPI AddSwapHintRect(int x, int y, int width, int height) {
    if (Context* c = Current(); c && c->window) AddSwapHint(c->window, x, y, width, height);
}

}  // namespace

PROC WINAPI wglGetProcAddress(LPCSTR name) {
    if (Current() && name && std::strcmp(name, "glAddSwapHintRectWIN") == 0)
        return reinterpret_cast<PROC>(reinterpret_cast<void*>(&AddSwapHintRect));
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

BOOL WINAPI SwapBuffers(HDC hdc) {
    HWND hwnd = windowOf(hdc);
    Context* c = hwnd ? ForWindow(hwnd) : nullptr;
    if (!c) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    TemporaryCurrent use(c);
    if (!use.ok()) {
        SetLastError(ERROR_BUSY);
        return FALSE;
    }
    glFinish();
    std::vector<uint32_t>& px = PresentBuffer(hwnd);
    const size_t size = static_cast<size_t>(c->width) * c->height;
    // With a swap hint only the part hinted is copied: the rest of the
    // picture stays the one presented last (read whole when the size
    // changed since).
    RECT part{0, 0, c->width, c->height};
    RECT hint{};
    if (TakeSwapHint(hwnd, &hint) && px.size() == size) {
        part.left = std::clamp<LONG>(hint.left, 0, c->width);
        part.top = std::clamp<LONG>(hint.top, 0, c->height);
        part.right = std::clamp<LONG>(hint.right, part.left, c->width);
        part.bottom = std::clamp<LONG>(hint.bottom, part.top, c->height);
    }
    px.resize(size);
    const int width = part.right - part.left, rows = part.bottom - part.top;
    if (width > 0 && rows > 0) {
        uint32_t* first = px.data() + static_cast<size_t>(part.top) * c->width + part.left;
        GLint read = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
        egl::Gl().bindFramebuffer(GL_READ_FRAMEBUFFER, c->framebuffer);
        {
            PixelStateGuard guard(PixelStateGuard::kPack, 4);
            glPixelStorei(GL_PACK_ROW_LENGTH, c->width);
            // BGRA words are the screen's 32-bit pixels.
            glReadPixels(part.left, part.top, width, rows, GL_BGRA, GL_UNSIGNED_BYTE, first);
        }
        egl::Gl().bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
        for (int y = 0; y < rows; ++y) {
            uint32_t* row = first + static_cast<size_t>(y) * c->width;
            for (int x = 0; x < width; ++x) row[x] &= 0x00FFFFFFu;
        }
    }
    Present(hwnd, c->width, c->height, part);
    return TRUE;
}
