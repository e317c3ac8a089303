// Pixel formats and rendering contexts of OpenGL windows.
#include <cstring>

#include "wgl_fixture.h"

using wgltest::GLTest;

// Exercises the life of an OpenGL window through the Win32 calls: a window gets its single pixel
// format, a context is created and made current, drawing goes to that window's framebuffer and
// SwapBuffers puts it on the screen. The order matters, since creating a context or making it
// current fails for a window without a pixel format. Further tests cover resizing, deletion, a
// session with OpenGL switched off and a program with its own message loop. The descriptor's size
// is pinned because the tests check nSize and a partial copy against that layout.
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "the Win32 layout");

namespace {

class PixelFormat : public GLTest {};

}  // namespace

TEST_F(PixelFormat, OneFormatForOpenGLInAWindow) {
    HWND v = MakeView(0, 0, 64, 48);
    HDC dc = GetDC(v);
    PIXELFORMATDESCRIPTOR want = wgltest::Request();
    EXPECT_EQ(ChoosePixelFormat(dc, &want), 1);
    EXPECT_EQ(ChoosePixelFormat(dc, nullptr), 0);
    HDC mem = CreateCompatibleDC(dc);
    EXPECT_EQ(ChoosePixelFormat(mem, &want), 0);  // no format draws into bitmaps
    DeleteDC(mem);

    PIXELFORMATDESCRIPTOR p;
    // The filler makes a field that the call leaves unwritten stand out, as 0xAB bytes match none
    // of the values expected below.
    std::memset(&p, 0xAB, sizeof(p));
    ASSERT_EQ(DescribePixelFormat(dc, 1, sizeof(p), &p), 1);
    EXPECT_EQ(p.nSize, 40);
    EXPECT_EQ(p.nVersion, 1);
    EXPECT_EQ(p.dwFlags,
              DWORD(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_SWAP_COPY));
    EXPECT_EQ(p.iPixelType, PFD_TYPE_RGBA);
    EXPECT_EQ(p.cColorBits, 24);
    // Only the sum is checked, so the split of the 24 bits between the channels is left open.
    // Alpha's 8 bits are not part of it.
    EXPECT_EQ(p.cRedBits + p.cGreenBits + p.cBlueBits, 24);
    EXPECT_EQ(p.cAlphaBits, 8);
    EXPECT_EQ(p.cDepthBits, 24);
    EXPECT_EQ(p.cStencilBits, 8);
    EXPECT_EQ(p.cAccumBits, 32);
    EXPECT_EQ(p.cAuxBuffers, 0);
    EXPECT_EQ(p.iLayerType, PFD_MAIN_PLANE);
    EXPECT_EQ(p.dwLayerMask | p.dwVisibleMask | p.dwDamageMask, 0u);

    EXPECT_EQ(DescribePixelFormat(dc, 5, sizeof(p), nullptr), 1);  // the number of formats
    // Format numbers start at 1 and there is one format, so both 2 and 0 are out of range.
    EXPECT_EQ(DescribePixelFormat(dc, 2, sizeof(p), &p), 0);
    EXPECT_EQ(DescribePixelFormat(dc, 0, sizeof(p), &p), 0);
    std::memset(&p, 0xAB, sizeof(p));
    EXPECT_EQ(DescribePixelFormat(dc, 1, 4, &p), 1);  // no more than nBytes
    EXPECT_EQ(p.nSize, 40);
    // Four bytes hold just nSize and nVersion, two each, so dwFlags right behind them must keep
    // the filler.
    EXPECT_EQ(p.dwFlags, 0xABABABABu);
    ReleaseDC(v, dc);
}

TEST_F(PixelFormat, IsSetOnceForTheWindowAndNeededForAContext) {
    HWND v = MakeView(0, 0, 64, 48);
    HWND other = MakeView(100, 0, 64, 48);
    HDC dc = GetDC(v);
    PIXELFORMATDESCRIPTOR p = wgltest::Request();
    EXPECT_EQ(GetPixelFormat(dc), 0);
    EXPECT_EQ(wglCreateContext(dc), nullptr);  // no pixel format yet
    // Neither failed call may set a format or use up the one chance to set it, as the valid call
    // after them has to succeed.
    EXPECT_FALSE(SetPixelFormat(dc, 0, &p));
    EXPECT_FALSE(SetPixelFormat(dc, 2, &p));
    EXPECT_TRUE(SetPixelFormat(dc, 1, &p));
    EXPECT_TRUE(SetPixelFormat(dc, 1, &p));  // the same format again
    // The format belongs to the window: any DC of it answers it.
    HDC whole = GetWindowDC(v);
    EXPECT_EQ(GetPixelFormat(whole), 1);
    ReleaseDC(v, whole);
    HDC otherDC = GetDC(other);
    EXPECT_EQ(GetPixelFormat(otherDC), 0);
    HGLRC rc = wglCreateContext(dc);
    ASSERT_NE(rc, nullptr);
    contexts.push_back(rc);
    // A context draws only where a pixel format was set.
    EXPECT_FALSE(wglMakeCurrent(otherDC, rc));
    // The failed call must not leave rc current on the window it was refused for.
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    ReleaseDC(other, otherDC);
    ReleaseDC(v, dc);
}

namespace {

class Contexts : public GLTest {};

}  // namespace

TEST_F(Contexts, EachWindowDrawsInItsOwnContextAndFramebuffer) {
    HWND a = MakeView(0, 0, 64, 48);
    HWND b = MakeView(100, 0, 30, 20);
    HGLRC ra = SetUpGL(a);
    GLint vp[4];
    // The program has not called glViewport, so these are the initial values, taken from the size
    // of the window the context was first made current on.
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[2], 64);
    EXPECT_EQ(vp[3], 48);
    glGetIntegerv(GL_SCISSOR_BOX, vp);
    EXPECT_EQ(vp[2], 64);
    HGLRC rb = SetUpGL(b);
    EXPECT_EQ(wglGetCurrentContext(), rb);
    EXPECT_EQ(wglGetCurrentDC(), GetDC(b));
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[2], 30);
    EXPECT_EQ(vp[3], 20);
    PresentColor(b, RGB(0, 0, 255));
    // Going back to a's context must send drawing to a's framebuffer again, without touching the
    // blue already shown in b.
    HDC da = GetDC(a);
    ASSERT_TRUE(wglMakeCurrent(da, ra));
    PresentColor(a, RGB(255, 0, 0));
    EXPECT_EQ(ScreenAt(a, 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(ScreenAt(a, 63, 47), RGB(255, 0, 0));
    EXPECT_EQ(ScreenAt(b, 29, 19), RGB(0, 0, 255));
    // b is 30 pixels wide, so column 30 is the first one beyond it and must still show the desktop
    // colour.
    EXPECT_EQ(ScreenAt(b, 30, 10), GetSysColor(COLOR_BACKGROUND));  // nothing past the window
    // Swapping b's buffers while a's context is current presents b's picture
    // and leaves a current.
    EXPECT_TRUE(SwapBuffers(GetDC(b)));
    EXPECT_EQ(wglGetCurrentContext(), ra);
    // Nothing was drawn in b since its last swap. Its picture is still there to present because
    // the format promises PFD_SWAP_COPY, which keeps the back buffer's content.
    EXPECT_EQ(ScreenAt(b, 5, 5), RGB(0, 0, 255));
}

TEST_F(Contexts, StayCurrentAcrossMessagesUntilChangedOrDeleted) {
    HWND v = MakeView(0, 0, 40, 40);
    HGLRC rc = SetUpGL(v);
    HGLRC seen = nullptr;
    // seen starts as null, so finding rc in it shows both that the paint handler ran and that the
    // context was current inside it.
    wgltest::PaintFn() = [&seen](HWND) { seen = wglGetCurrentContext(); };
    InvalidateRect(v, nullptr, FALSE);
    PostMessageA(v, WM_USER, 0, 0);
    session.Run();
    EXPECT_EQ(seen, rc);
    // A failed call leaves no context current, as Win32 does.
    EXPECT_FALSE(wglMakeCurrent(GetDC(v), reinterpret_cast<HGLRC>(uintptr_t(0x12345678))));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(wglGetCurrentDC(), nullptr);
    ASSERT_TRUE(wglMakeCurrent(GetDC(v), rc));
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    ASSERT_TRUE(wglMakeCurrent(GetDC(v), rc));
    // Deleting the current context makes it not current first.
    EXPECT_TRUE(wglDeleteContext(rc));
    // The handle was deleted by hand just above, so the fixture's list must not keep it.
    contexts.clear();
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    // A deleted handle is refused from here on, and with its only context gone the window has
    // nothing to swap.
    EXPECT_FALSE(wglDeleteContext(rc));
    EXPECT_FALSE(wglMakeCurrent(GetDC(v), rc));
    EXPECT_FALSE(SwapBuffers(GetDC(v)));
}

TEST_F(Contexts, FramebufferFollowsTheClientSizeBeforeWMSizeKeepingTexturesAndLists) {
    HWND v = MakeView(0, 0, 40, 30);
    SetUpGL(v);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    const uint8_t green[4] = {0, 255, 0, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, green);
    GLuint list = glGenLists(1);
    // GL_COMPILE records the blue clear without running it, so blue can only appear once
    // glCallList runs after the resize.
    glNewList(list, GL_COMPILE);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEndList();

    SetWindowPos(v, nullptr, 0, 0, 90, 70, SWP_NOMOVE | SWP_NOZORDER);
    session.Run();
    glViewport(0, 0, 90, 70);
    glCallList(list);
    ASSERT_TRUE(SwapBuffers(GetDC(v)));
    // The last pixel of the new 90x70 area lies outside the old 40x30 one, so the framebuffer must
    // have grown for it to be blue.
    EXPECT_EQ(ScreenAt(v, 89, 69), RGB(0, 0, 255));
    EXPECT_TRUE(glIsTexture(tex));
    EXPECT_TRUE(glIsList(list));
    uint8_t back[4] = {};
    // Reads whatever texture is bound, so the green byte shows that the binding survived the
    // resize along with the texels.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back);
    EXPECT_EQ(back[1], 255);
    // The viewport is the program's: a resize leaves it alone.
    SetWindowPos(v, nullptr, 0, 0, 20, 20, SWP_NOMOVE | SWP_NOZORDER);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    // Still the width given to glViewport above, although the window is now only 20 wide.
    EXPECT_EQ(vp[2], 90);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

namespace {

// The window procedure has no other way to hand its findings to the test, so it leaves them in
// these globals.
HWND gSized = nullptr;
int gSizedWidth = 0;

// Presents from inside WM_SIZE and reads back the bottom right pixel of the client area. A yellow
// pixel records the client width, 120 for a 120x90 window, and another colour records -1, which
// matches no width. The check for a current context skips a WM_SIZE that arrives while the window
// is being created, before SetUpGL.
LRESULT CALLBACK PresentOnSize(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SIZE && wglGetCurrentContext()) {
        // Fill what GL thinks is the whole framebuffer, then look at the size
        // of what was presented.
        gSized = hwnd;
        glViewport(0, 0, LOWORD(lParam), HIWORD(lParam));
        glClearColor(1, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SwapBuffers(GetDC(hwnd));
        RECT r;
        GetClientRect(hwnd, &r);
        HDC dc = GetDC(hwnd);
        gSizedWidth = GetPixel(dc, r.right - 1, r.bottom - 1) == RGB(255, 255, 0) ? r.right : -1;
        ReleaseDC(hwnd, dc);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

TEST_F(Contexts, AWindowThatPresentsInWMSizeShowsTheNewSize) {
    WNDCLASSA wc{};
    // With CS_OWNDC the window keeps one DC for its lifetime, so GetDC returns the same one that
    // the context was made current on.
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = PresentOnSize;
    wc.lpszClassName = "SizeView";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND v = CreateWindowExA(0, "SizeView", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 40, nullptr,
                             nullptr, nullptr, nullptr);
    SetUpGL(v);
    SetWindowPos(v, nullptr, 0, 0, 120, 90, SWP_NOMOVE | SWP_NOZORDER);
    // SetWindowPos sends WM_SIZE before it returns, so the results can be read without running the
    // message loop.
    EXPECT_EQ(gSized, v);
    EXPECT_EQ(gSizedWidth, 120);
    EXPECT_EQ(ScreenAt(v, 119, 89), RGB(255, 255, 0));
    DestroyWindow(v);
}

namespace {

class NoOpenGL : public GLTest {
protected:
    // Static because it builds the argument for the base constructor, before the object itself
    // exists.
    static harness::Options off() {
        harness::Options o;
        o.openGL = false;
        return o;
    }
    NoOpenGL() : GLTest(off()) {}
};

}  // namespace

TEST_F(NoOpenGL, GivesNoPixelFormatAndNoContext) {
    HWND v = MakeView(0, 0, 40, 40);
    HDC dc = GetDC(v);
    PIXELFORMATDESCRIPTOR p = wgltest::Request();
    EXPECT_EQ(ChoosePixelFormat(dc, &p), 0);
    EXPECT_EQ(DescribePixelFormat(dc, 1, sizeof(p), &p), 0);
    // 0 is what ChoosePixelFormat just returned, as a program that ignores the failure would pass
    // it on. 1 is the number that works when OpenGL is on.
    EXPECT_FALSE(SetPixelFormat(dc, 0, &p));
    EXPECT_FALSE(SetPixelFormat(dc, 1, &p));
    EXPECT_EQ(wglCreateContext(dc), nullptr);
    EXPECT_TRUE(wglMakeCurrent(dc, nullptr));  // making none current always works
    EXPECT_FALSE(SwapBuffers(dc));
    ReleaseDC(v, dc);
}

TEST(GLProgram, KeepsItsContextCurrentOnItsThreadUntilTheSessionEnds) {
    harness::Session session;
    session.Start([] {
        WNDCLASSA wc{};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "ProgramView";
        RegisterClassA(&wc);
        HWND v = CreateWindowExA(0, "ProgramView", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                 nullptr, nullptr, nullptr);
        HDC dc = GetDC(v);
        PIXELFORMATDESCRIPTOR p = wgltest::Request();
        // The format has to be set before wglCreateContext, which returns null for a window
        // without one.
        SetPixelFormat(dc, ChoosePixelFormat(dc, &p), &p);
        wglMakeCurrent(dc, wglCreateContext(dc));
        wgltest::Fill(RGB(255, 0, 0));
        SwapBuffers(dc);
        // The context is never released: the program ends with the session.
        MSG m;
        while (GetMessageA(&m, nullptr, 0, 0)) DispatchMessageA(&m);
        return 0;
    });
    EXPECT_EQ(session.Pixel(10, 10), RGB(255, 0, 0));
    session.Call([] {
        // A current context belongs to one thread, so a non-null result shows that Call runs on
        // the program's thread. On failure the assertion leaves only this lambda, and the blue
        // check below then fails too.
        ASSERT_NE(wglGetCurrentContext(), nullptr);
        wgltest::Fill(RGB(0, 0, 255));
        // The program's dc is a local of the other lambda, so the DC is taken from the current
        // context.
        SwapBuffers(wglGetCurrentDC());
    });
    session.Run();
    EXPECT_EQ(session.Pixel(10, 10), RGB(0, 0, 255));
}
