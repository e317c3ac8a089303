// The OpenGL view inside the Orbisk window: it owns the rendering context
// (opened when the 3D window is first shown or used, then made current once
// and kept), paints the scene on WM_PAINT and turns mouse presses into
// navigation.
#include "frame_shared/drawing.h"
#include "frame_shared/frame_state.h"
#include "model/program.h"
#include "view3d/upcalls.h"
#include "view3d/face_batches.h"
#include "view3d/view3d.h"
#include "view3d/view3d_internal.h"

HGLRC gGLContext = nullptr;

const PIXELFORMATDESCRIPTOR gPixelFormat = {
    40,  // nSize
    1,   // nVersion
    PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
    PFD_TYPE_RGBA,
    24,  // cColorBits
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,   // red, green, blue, alpha bits and shifts
    32,  // cAccumBits
    0,
    0,
    0,
    0,   // accumulation red, green, blue, alpha bits
    32,  // cDepthBits
    1,   // cStencilBits
    0,   // cAuxBuffers
    PFD_MAIN_PLANE,
    0,  // bReserved
    0,
    0,
    0,  // dwLayerMask, dwVisibleMask, dwDamageMask
};

namespace {

// The view's pixel format and context have been asked for (once per view
// window: a failure is reported once and not tried again).
bool gContextAsked = false;

void OnCreate(HWND) {
    ResetTerrainGrid();
    SetupLightDirection();
    gContextAsked = false;
}

}  // namespace

bool OpenRenderContext() {
    if (gContextAsked || !gRenderWindow) return gGLContext != nullptr;
    gContextAsked = true;
    HWND window = gRenderWindow;
    HDC dc = GetDC(window);
    const int format = ChoosePixelFormat(dc, &gPixelFormat);
    if (format == 0) MessageBoxA(nullptr, "ChoosePixelFormat failed", "OpenGL Error", MB_OK);
    SetPixelFormat(dc, format, &gPixelFormat);
    gGLContext = wglCreateContext(dc);
    if (!gGLContext)
        MessageBoxA(nullptr, "OpenGL failed to create the rendering context", "OpenGL Error",
                    MB_OK);
    wglMakeCurrent(dc, gGLContext);
    // A format that copies the back buffer to the window keeps the picture
    // there: a paint can then draw only what changed.
    PIXELFORMATDESCRIPTOR chosen{};
    SetKeepsBackBuffer(gGLContext && format &&
                       DescribePixelFormat(dc, format, sizeof(chosen), &chosen) &&
                       (chosen.dwFlags & PFD_SWAP_COPY));
    // The swap can then copy only the part a paint drew.
    SetSwapHint(gGLContext ? reinterpret_cast<PFNGLADDSWAPHINTRECTWINPROC>(
                                 reinterpret_cast<void*>(wglGetProcAddress("glAddSwapHintRectWIN")))
                           : nullptr);
    ReleaseDC(window, dc);
    return gGLContext != nullptr;
}

namespace {

void OnDestroy(HWND window) {
    if (gGLContext) {
        // The lists and textures go with the context.
        DeleteSceneList();
        DeleteProjectionList();
        DeleteSkyList();
        DeleteTerrainList();
        DeleteGroundList();
        ForgetUnreadableBillboards();
        HDC dc = GetDC(window);
        wglMakeCurrent(dc, nullptr);
        ReleaseDC(window, dc);
        wglDeleteContext(gGLContext);
        gGLContext = nullptr;
        SetKeepsBackBuffer(false);
        SetSwapHint(nullptr);
    }
    gContextAsked = false;
    if (gRenderWindow == window) gRenderWindow = nullptr;
}

void OnPaint(HWND window) {
    if (!GetUpdateRect(window, nullptr, FALSE)) return;
    PAINTSTRUCT ps;
    BeginPaint(window, &ps);
    if (gGLContext) {
        RenderScene();
        ValidateRect(window, nullptr);
    }
    EndPaint(window, &ps);
}

void OnPress(HWND window, LPARAM lParam) {
    if (!IsMouseButtonDown()) return;  // the press ended before it was handled
    gNavigationPress = {short(LOWORD(lParam)), short(HIWORD(lParam))};
    if (HDC dc = GetDC(window)) {
        DPtoLP(dc, &gNavigationPress, 1);
        ReleaseDC(window, dc);
    }
    SetCapture(window);
    gMouseCaptured = 1;
    TrackOrbiskNavigation();
    gMouseCaptured = 0;
    ReleaseCapture();
}

}  // namespace

LRESULT CALLBACK RenderDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: OnCreate(hwnd); return 0;
        case WM_DESTROY: OnDestroy(hwnd); return 0;
        case WM_PAINT: OnPaint(hwnd); return 0;
        case WM_SIZE:
            // The back buffer is made anew for the new size.
            ForgetKeptPicture();
            break;
        case WM_NCMOUSEMOVE:
        case WM_MOUSEMOVE: ClearHotToolButton(); break;
        case WM_KEYDOWN: gView3DUpcalls.DoKeyDown(wParam, lParam); return 0;
        case WM_RBUTTONDOWN:
            if (!IsMouseButtonDown()) return 0;
            gStepUpward = gStepUpward ? 0 : 1;
            OnPress(hwnd, lParam);
            return 0;
        case WM_LBUTTONDOWN: OnPress(hwnd, lParam); return 0;
        default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
