// OpenGL windows in the headless harness: a CS_OWNDC view class whose paint
// runs a test's function, and the usual pixel-format and context set-up.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <functional>
#include <vector>

#include "plat/harness.h"
#include "windows.h"

namespace wgltest {

// Gives tests a window whose painting they script and whose messages they can inspect. ViewProc is
// a free function, so it shares PaintFn and Messages with the tests through function statics, one
// copy of each per program. GLTest resets both around each test and registers the window class; a
// test then calls MakeView, SetUpGL and PresentColor in that order, and checks the result with
// ScreenAt.
inline std::function<void(HWND)>& PaintFn() {
    static std::function<void(HWND)> fn;
    return fn;
}
inline std::vector<UINT>& Messages() {
    static std::vector<UINT> log;
    return log;
}

inline LRESULT CALLBACK ViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_ERASEBKGND:
        case WM_SIZE: Messages().push_back(msg); break;
        case WM_PAINT: {
            // Logged before BeginPaint, which sends WM_ERASEBKGND when an erase is pending, so an
            // erasing repaint logs WM_PAINT first and WM_ERASEBKGND second.
            Messages().push_back(msg);
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            if (PaintFn()) PaintFn()(hwnd);
            EndPaint(hwnd, &ps);
            return 0;
        }
        default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The pixel format the 3D view asks for.
inline PIXELFORMATDESCRIPTOR Request() {
    PIXELFORMATDESCRIPTOR p{};
    p.nSize = sizeof(p);
    p.nVersion = 1;
    p.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    p.iPixelType = PFD_TYPE_RGBA;
    p.cColorBits = 24;
    p.cAccumBits = 32;
    p.cDepthBits = 32;
    p.cStencilBits = 1;
    p.iLayerType = PFD_MAIN_PLANE;
    return p;
}

// Clears the current context's colour buffer to a colour.
inline void Fill(COLORREF c) {
    glClearColor(GetRValue(c) / 255.0f, GetGValue(c) / 255.0f, GetBValue(c) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

class GLTest : public ::testing::Test {
protected:
    explicit GLTest(harness::Options options = {}) : session(options) {
        PaintFn() = nullptr;
        Messages().clear();
        WNDCLASSA wc{};
        wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ViewProc;
        // A class brush given as a system colour must be the index plus one, so that index 0
        // differs from a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNSHADOW + 1);
        wc.lpszClassName = "GLView";
        RegisterClassA(&wc);
    }
    ~GLTest() override {
        wglMakeCurrent(nullptr, nullptr);
        for (HGLRC rc : contexts) wglDeleteContext(rc);
        // A test's function may capture the fixture, so it must not outlive it.
        PaintFn() = nullptr;
    }

    HWND MakeView(int x, int y, int w, int h, HWND parent = nullptr,
                  DWORD style = WS_POPUP | WS_VISIBLE) {
        if (parent) style = (style & ~WS_POPUP) | WS_CHILD;
        HWND v = CreateWindowExA(0, "GLView", "", style | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, x, y,
                                 w, h, parent, nullptr, nullptr, nullptr);
        session.Run();
        return v;
    }
    // Pixel format, context, current: what the 3D view does on WM_CREATE.
    HGLRC SetUpGL(HWND view) {
        HDC dc = GetDC(view);
        PIXELFORMATDESCRIPTOR p = Request();
        int format = ChoosePixelFormat(dc, &p);
        EXPECT_EQ(format, 1);
        EXPECT_TRUE(SetPixelFormat(dc, format, &p));
        HGLRC rc = wglCreateContext(dc);
        EXPECT_NE(rc, nullptr);
        EXPECT_TRUE(wglMakeCurrent(dc, rc));
        // CS_OWNDC gives the window one lasting DC, so the context stays bound to a valid DC after
        // this release.
        ReleaseDC(view, dc);
        contexts.push_back(rc);
        return rc;
    }
    static void Fill(COLORREF c) { wgltest::Fill(c); }
    static void PresentColor(HWND view, COLORREF c) {
        Fill(c);
        // Fill draws in whichever context is current, so the view must be the one last given to
        // SetUpGL.
        ASSERT_TRUE(SwapBuffers(GetDC(view)));
    }
    POINT ClientAt(HWND view, int x, int y) {
        POINT p{x, y};
        ClientToScreen(view, &p);
        return p;
    }
    COLORREF ScreenAt(HWND view, int x, int y) {
        POINT p = ClientAt(view, x, y);
        return session.Pixel(p.x, p.y);
    }

    harness::Session session;
    std::vector<HGLRC> contexts;
};

}  // namespace wgltest
