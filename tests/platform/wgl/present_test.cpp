// SwapBuffers: the picture shows in the window like any paint of it, and
// reads of the window give it back.
#include <algorithm>
#include <cstdio>
#include <functional>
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

namespace {

// The 3D view's way of painting: a part drawn and hinted, the rest of the
// back buffer kept; a paint with nothing changed swaps with an empty hint.
class PartPresent : public Present {
protected:
    PartPresent() {
        view = MakeView(0, 0, 100, 80);
        SetUpGL(view);
        hint = reinterpret_cast<PFNGLADDSWAPHINTRECTWINPROC>(
            reinterpret_cast<void*>(wglGetProcAddress("glAddSwapHintRectWIN")));
        PresentColor(view, kGreen);
        static PFNGLADDSWAPHINTRECTWINPROC theHint;
        theHint = hint;
        wgltest::PaintFn() = [](HWND h) {
            theHint(0, 0, 0, 0);
            SwapBuffers(GetDC(h));
        };
    }
    // A box of the back buffer (GL's rows from the bottom) drawn anew and
    // swapped alone.
    void PaintPart(int x, int y, int w, int h, COLORREF c) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        Fill(c);
        glDisable(GL_SCISSOR_TEST);
        hint(x, y, w, h);
        ASSERT_TRUE(SwapBuffers(GetDC(view)));
    }
    std::vector<COLORREF> OnScreen() {
        std::vector<COLORREF> out;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) out.push_back(ScreenAt(view, x, y));
        return out;
    }
    // Whether the screen shows what a swap of the whole back buffer shows.
    void ExpectWholePicture(const char* what) {
        std::vector<COLORREF> shown = OnScreen();
        ASSERT_TRUE(SwapBuffers(GetDC(view)));
        std::vector<COLORREF> whole = OnScreen();
        size_t differ = 0;
        for (size_t i = 0; i < whole.size(); ++i) differ += shown[i] != whole[i];
        EXPECT_EQ(differ, 0u) << what;
    }

    HWND view = nullptr;
    PFNGLADDSWAPHINTRECTWINPROC hint = nullptr;
};

const COLORREF kBlue = RGB(0, 0, 255);

}  // namespace

// A paint that changed part of the picture puts that part on the screen and
// leaves the rest alone: an inverted band outside it stays inverted.
TEST_F(PartPresent, AHintedSwapPutsOnlyTheHintedPartOnTheScreen) {
    HDC screen = GetDC(nullptr);
    POINT o = ClientAt(view, 0, 0);
    PatBlt(screen, o.x, o.y + 70, 100, 5, DSTINVERT);
    PaintPart(10, 10, 20, 20, kBlue);
    EXPECT_EQ(ScreenAt(view, 15, 55), kBlue);
    EXPECT_EQ(ScreenAt(view, 50, 72), RGB(255, 55, 255));
    EXPECT_EQ(ScreenAt(view, 50, 40), kGreen);
    PatBlt(screen, o.x, o.y + 70, 100, 5, DSTINVERT);
    ReleaseDC(nullptr, screen);
    ExpectWholePicture("after the band");
}

// After whatever the layer does to the window between two part paints, the
// next one (or a paint with nothing changed) leaves the screen showing the
// whole picture, pixel for pixel what a swap of all of it shows.
TEST_F(PartPresent, TheScreenShowsTheWholePictureAfterAnyPartPaint) {
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"a window over the view, a part paint under it, the window gone",
         [this] {
             HWND cover = Cover(20, 20, 40, 30);
             PaintPart(10, 20, 40, 30, kBlue);
             DestroyWindow(cover);
             session.Run();
         }},
        {"a window shown over the view and gone between two paints",
         [this] {
             HWND cover = Cover(20, 20, 40, 30);
             DestroyWindow(cover);
             session.Run();
             PaintPart(80, 60, 10, 10, kBlue);
         }},
        {"a menu keeping the pixels under it, a part paint under it, the menu closed",
         [this] {
             HWND menu = Cover(20, 20, 40, 30, "SavingCover");
             PaintPart(10, 20, 40, 30, kBlue);
             DestroyWindow(menu);
             session.Run();
         }},
        {"a menu keeping the pixels under it, a part paint beside it, the menu closed",
         [this] {
             HWND menu = Cover(20, 20, 40, 30, "SavingCover");
             PaintPart(70, 60, 20, 10, kBlue);
             DestroyWindow(menu);
             session.Run();
         }},
        {"a window over the view hidden without a redraw, then a part paint",
         [this] {
             HWND cover = Cover(20, 20, 40, 30);
             SetWindowPos(cover, nullptr, 0, 0, 0, 0,
                          SWP_HIDEWINDOW | SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
             PaintPart(80, 60, 10, 10, kBlue);
             DestroyWindow(cover);
             session.Run();
         }},
        {"the view moved",
         [this] {
             SetWindowPos(view, nullptr, 30, 20, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
             session.Run();
         }},
        {"the view moved without a redraw, then a part paint",
         [this] {
             SetWindowPos(view, nullptr, 40, 10, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOREDRAW);
             PaintPart(10, 10, 5, 5, kBlue);
         }},
        {"the view erased by a redraw",
         [this] {
             RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
         }},
        {"a part paint while the view was hidden, the view shown again",
         [this] {
             ShowWindow(view, SW_HIDE);
             session.Run();
             PaintPart(10, 10, 60, 40, kBlue);
             ShowWindow(view, SW_SHOWNA);
             session.Run();
         }},
        {"the screen changed size",
         [this] {
             session.ResizeDisplay(640, 480);
             session.Run();
         }},
    };
    for (const Case& c : cases) {
        SetWindowPos(view, HWND_TOP, 0, 0, 100, 80, SWP_NOACTIVATE);
        session.Run();
        PresentColor(view, kGreen);
        c.run();
        ExpectWholePicture(c.what);
    }
}
