// SwapBuffers: the picture shows in the window like any paint of it, and
// reads of the window give it back.
#include <algorithm>
#include <cstdio>
#include <string>

#include "wgl_fixture.h"

using wgltest::GLTest;

namespace {

class Present : public GLTest {
protected:
    Present() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "Cover";
        RegisterClassA(&wc);
        wc.style = CS_SAVEBITS;
        wc.lpszClassName = "SavingCover";
        RegisterClassA(&wc);
    }
    HWND Cover(int x, int y, int w, int h, const char* cls = "Cover") {
        HWND c = CreateWindowExA(0, cls, "", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr,
                                 nullptr, nullptr);
        session.Run();
        return c;
    }
    // The window's client area copied out through BitBlt from its own DC.
    std::vector<COLORREF> Blit(HWND v, int w, int h) {
        HDC dc = GetDC(v);
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
        HGDIOBJ old = SelectObject(mem, bmp);
        BitBlt(mem, 0, 0, w, h, dc, 0, 0, SRCCOPY);
        std::vector<COLORREF> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.push_back(GetPixel(mem, x, y));
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
        ReleaseDC(v, dc);
        return out;
    }
};

const COLORREF kGreen = RGB(0, 200, 0);
const COLORREF kWhite = RGB(255, 255, 255);

}  // namespace

TEST_F(Present, ShowsClippedLikeAPaintAndReadsBackWhereCovered) {
    HWND v = MakeView(0, 0, 100, 80);
    HWND child = CreateWindowExA(0, "Cover", "", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, v, nullptr,
                                 nullptr, nullptr);
    HWND cover = Cover(60, 0, 100, 30);
    session.Run();
    SetUpGL(v);
    PresentColor(v, kGreen);
    EXPECT_EQ(ScreenAt(v, 50, 50), kGreen);
    EXPECT_EQ(ScreenAt(v, 99, 79), kGreen);
    EXPECT_EQ(ScreenAt(v, 15, 15), kWhite);  // the child stays
    EXPECT_EQ(ScreenAt(v, 70, 10), kWhite);  // the window above stays
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetPixel(screen, 70, 10), kWhite);
    ReleaseDC(nullptr, screen);
    std::string png = session.Folder() + "/present.png";
    ASSERT_TRUE(session.SavePng(png));
    FILE* f = std::fopen(png.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    // The window's own DC reads the presented picture where it is covered.
    HDC dc = GetDC(v);
    EXPECT_EQ(GetPixel(dc, 70, 10), kGreen);
    EXPECT_EQ(GetPixel(dc, 50, 50), kGreen);
    ReleaseDC(v, dc);
    std::vector<COLORREF> copy = Blit(v, 100, 80);
    EXPECT_EQ(copy[10 * 100 + 70], kGreen);
    EXPECT_EQ(copy[79 * 100 + 99], kGreen);
    // Even hidden, the window reads as its last picture.
    DestroyWindow(child);
    ShowWindow(v, SW_HIDE);
    session.Run();
    copy = Blit(v, 100, 80);
    EXPECT_EQ(copy[15 * 100 + 15], kGreen);
    EXPECT_EQ(copy[40 * 100 + 40], kGreen);
    DestroyWindow(cover);
}

TEST_F(Present, TheBackBufferKeepsItsPictureAfterASwapAsTheFormatSays) {
    HWND v = MakeView(0, 0, 100, 80);
    SetUpGL(v);
    PresentColor(v, kGreen);
    // Only a square is drawn over what the swap left in the back buffer.
    glEnable(GL_SCISSOR_TEST);
    glScissor(10, 10, 20, 20);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ASSERT_TRUE(SwapBuffers(GetDC(v)));
    EXPECT_EQ(ScreenAt(v, 50, 30), kGreen);
    EXPECT_EQ(ScreenAt(v, 15, 65), RGB(0, 0, 255));  // rows count from the bottom in OpenGL
}

TEST_F(Present, RowsComeOutTopFirstWithTheProgramsPackStateKept) {
    HWND v = MakeView(0, 0, 37, 21);  // rows of no multiple of 4 or 8 bytes
    SetUpGL(v);
    glPixelStorei(GL_PACK_ALIGNMENT, 8);
    glPixelStorei(GL_PACK_ROW_LENGTH, 50);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 3);
    glPixelTransferf(GL_RED_SCALE, 0.5f);
    Fill(RGB(0, 0, 255));
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 10, 5);  // GL's bottom left
    Fill(RGB(255, 0, 0));
    glDisable(GL_SCISSOR_TEST);
    ASSERT_TRUE(SwapBuffers(GetDC(v)));
    EXPECT_EQ(ScreenAt(v, 0, 20), RGB(255, 0, 0));
    EXPECT_EQ(ScreenAt(v, 9, 16), RGB(255, 0, 0));
    EXPECT_EQ(ScreenAt(v, 10, 16), RGB(0, 0, 255));
    EXPECT_EQ(ScreenAt(v, 9, 15), RGB(0, 0, 255));
    EXPECT_EQ(ScreenAt(v, 36, 0), RGB(0, 0, 255));
    GLint align = 0, rowLength = 0, skip = 0;
    GLfloat scale = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &align);
    glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_PACK_SKIP_PIXELS, &skip);
    glGetFloatv(GL_RED_SCALE, &scale);
    EXPECT_EQ(align, 8);
    EXPECT_EQ(rowLength, 50);
    EXPECT_EQ(skip, 3);
    EXPECT_EQ(scale, 0.5f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Present, GdiDrawnAfterwardsLiesOverThePicture) {
    HWND v = MakeView(0, 0, 60, 40);
    SetUpGL(v);
    PresentColor(v, kGreen);
    // An XOR drag on the screen DC, as the plan's rubber bands do.
    HDC screen = GetDC(nullptr);
    POINT o = ClientAt(v, 0, 0);
    PatBlt(screen, o.x + 10, o.y + 10, 20, 10, DSTINVERT);
    COLORREF inverted = RGB(255, 55, 255);
    EXPECT_EQ(ScreenAt(v, 15, 15), inverted);
    EXPECT_EQ(Blit(v, 60, 40)[15 * 60 + 15], inverted);
    PatBlt(screen, o.x + 10, o.y + 10, 20, 10, DSTINVERT);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(ScreenAt(v, 15, 15), kGreen);
}

TEST_F(Present, AnUncoveredPartRepaintsThroughWMPaint) {
    HWND v = MakeView(0, 0, 80, 60);
    SetUpGL(v);
    HWND cover = Cover(20, 20, 30, 30);
    PresentColor(v, kGreen);
    EXPECT_EQ(ScreenAt(v, 30, 30), kWhite);
    wgltest::Messages().clear();
    DestroyWindow(cover);
    session.Run();
    // The view erased what it uncovered and painted; a paint that presents
    // nothing leaves the background there.
    EXPECT_NE(std::find(wgltest::Messages().begin(), wgltest::Messages().end(), WM_PAINT),
              wgltest::Messages().end());
    EXPECT_EQ(ScreenAt(v, 30, 30), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ScreenAt(v, 70, 10), kGreen);
    wgltest::PaintFn() = [](HWND h) { PresentColor(h, RGB(0, 0, 200)); };
    InvalidateRect(v, nullptr, TRUE);
    session.Run();
    EXPECT_EQ(ScreenAt(v, 30, 30), RGB(0, 0, 200));
}

TEST_F(Present, RedrawWithoutEraseKeepsThePictureWhenThePaintPresentsNothing) {
    HWND v = MakeView(0, 0, 50, 50);
    SetUpGL(v);
    PresentColor(v, kGreen);
    // An interrupted render: the paint swaps nothing.
    wgltest::Messages().clear();
    RedrawWindow(v, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    std::vector<UINT> paintOnly{WM_PAINT};
    EXPECT_EQ(wgltest::Messages(), paintOnly);
    EXPECT_EQ(ScreenAt(v, 25, 25), kGreen);
    wgltest::Messages().clear();
    RedrawWindow(v, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    std::vector<UINT> erased{WM_PAINT, WM_ERASEBKGND};
    EXPECT_EQ(wgltest::Messages(), erased);
    EXPECT_EQ(ScreenAt(v, 25, 25), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(Present, APresentUnderSavedBitsMakesThemStale) {
    HWND v = MakeView(0, 0, 80, 60);
    SetUpGL(v);
    PresentColor(v, kGreen);
    HWND menu = Cover(10, 10, 30, 30, "SavingCover");
    wgltest::PaintFn() = [](HWND h) { PresentColor(h, RGB(0, 0, 200)); };
    PresentColor(v, RGB(0, 0, 200));
    EXPECT_EQ(ScreenAt(v, 20, 20), kWhite);
    DestroyWindow(menu);
    session.Run();
    EXPECT_EQ(ScreenAt(v, 20, 20), RGB(0, 0, 200));
}

// A swap hint (GL_WIN_swap_hint) holds for one swap and copies only the box
// around the rectangles hinted: the window keeps the last picture elsewhere;
// an empty hint copies nothing, and a hint given after the size changed
// copies the whole buffer.
TEST_F(Present, ASwapHintCopiesOnlyTheBoxHintedForOneSwap) {
    HWND v = MakeView(0, 0, 100, 80);
    SetUpGL(v);
    auto hint = reinterpret_cast<PFNGLADDSWAPHINTRECTWINPROC>(
        reinterpret_cast<void*>(wglGetProcAddress("glAddSwapHintRectWIN")));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(wglGetProcAddress("glNoSuchFunctionWIN"), nullptr);
    const COLORREF kBlue = RGB(0, 0, 255), kRed = RGB(255, 0, 0);
    PresentColor(v, kGreen);
    Fill(kBlue);
    hint(10, 10, 20, 20);
    hint(40, 12, 5, 5);  // columns 40 to 44, rows 12 to 16 from the bottom
    ASSERT_TRUE(SwapBuffers(GetDC(v)));
    struct Probe {
        int x, y;  // client pixel (rows from the top)
        COLORREF shows;
    } probes[] = {{10, 69, kBlue},  {44, 63, kBlue},  {9, 60, kGreen}, {45, 60, kGreen},
                  {20, 70, kGreen}, {20, 49, kGreen}, {80, 10, kGreen}};
    for (const Probe& p : probes) EXPECT_EQ(ScreenAt(v, p.x, p.y), p.shows) << p.x << "," << p.y;
    Fill(kRed);
    hint(0, 0, 0, 0);
    ASSERT_TRUE(SwapBuffers(GetDC(v)));
    EXPECT_EQ(ScreenAt(v, 20, 60), kBlue);
    EXPECT_EQ(ScreenAt(v, 80, 10), kGreen);
    ASSERT_TRUE(SwapBuffers(GetDC(v)));  // no hint: all of it
    EXPECT_EQ(ScreenAt(v, 20, 60), kRed);
    EXPECT_EQ(ScreenAt(v, 80, 10), kRed);
    SetWindowPos(v, nullptr, 0, 0, 120, 90, SWP_NOZORDER | SWP_NOMOVE);
    session.Run();
    Fill(kBlue);
    hint(0, 0, 1, 1);
    ASSERT_TRUE(SwapBuffers(GetDC(v)));
    EXPECT_EQ(ScreenAt(v, 110, 5), kBlue);
    EXPECT_EQ(ScreenAt(v, 50, 40), kBlue);
}
