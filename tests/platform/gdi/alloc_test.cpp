// The common figures of a plan cost no heap allocation once the pen, the
// brush and the font are made: a one-pixel line, a short polyline, a solid
// rectangle and fill, a polygon, an ellipse and a glyph run. The binary counts every
// operator new.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

#include "gdi_fixture.h"

namespace {

// Replaces the global allocation operators with counting ones over malloc and free, then draws a
// table of figures and checks the counter between draws. Pens, brush, font, DIB section and the
// std::function closures are all created before the first reading, so their cost is left out. Each
// figure is drawn once uncounted, then three times between two readings that must agree. The
// counter is atomic because these operators serve every thread in the process.
std::atomic<long> gNews{0};

}  // namespace

void* operator new(std::size_t n) {
    ++gNews;
    // malloc(0) may return null, which would look like exhausted memory here, so a request for
    // zero bytes becomes one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    ++gNews;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// Compilers may call the sized forms for complete types. They must also end in free, because the
// memory came from malloc.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using gdi_test::DibDC;

TEST(GdiAllocations, CommonFiguresAllocateNothing) {
    DibDC d(200, 150);
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    HPEN dashed = CreatePen(PS_DASH, 0, RGB(0, 0, 128));
    HBRUSH brush = CreateSolidBrush(RGB(200, 100, 50));
    LOGFONTA lf{};
    lf.lfHeight = -12;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ oldPen = SelectObject(d.dc, pen);
    HGDIOBJ oldBrush = SelectObject(d.dc, brush);
    HGDIOBJ oldFont = SelectObject(d.dc, font);
    SetBkMode(d.dc, TRANSPARENT);
    const POINT zigzag[] = {{5, 5}, {60, 40}, {20, 70}, {90, 12}, {30, 30}, {150, 100}, {5, 140}};
    const POINT wall[] = {{100, 20}, {180, 20}, {180, 60}, {170, 60}, {170, 30}, {100, 30}};
    const RECT area{10, 100, 80, 140};
    const struct {
        const char* name;
        std::function<void()> draw;
    } figures[] = {
        {"line",
         [&] {
             MoveToEx(d.dc, 3, 4, nullptr);
             LineTo(d.dc, 190, 140);
         }},
        {"dashed line",
         [&] {
             SelectObject(d.dc, dashed);
             MoveToEx(d.dc, 3, 140, nullptr);
             LineTo(d.dc, 190, 4);
             // The solid pen goes back in so that the next draw, and the figures after this one,
             // start from the same DC state.
             SelectObject(d.dc, pen);
         }},
        {"polyline", [&] { Polyline(d.dc, zigzag, 7); }},
        {"rectangle", [&] { Rectangle(d.dc, 20, 20, 90, 80); }},
        {"fill", [&] { FillRect(d.dc, &area, brush); }},
        {"polygon", [&] { Polygon(d.dc, wall, 6); }},
        {"ellipse", [&] { Ellipse(d.dc, 100, 70, 160, 130); }},
        {"hollow ellipse",
         [&] {
             SelectObject(d.dc, GetStockObject(NULL_BRUSH));
             Ellipse(d.dc, 120, 90, 140, 110);
             SelectObject(d.dc, brush);
         }},
        {"inverted polyline",
         [&] {
             SetROP2(d.dc, R2_NOTXORPEN);
             Polyline(d.dc, zigzag, 7);
             SetROP2(d.dc, R2_COPYPEN);
         }},
        {"text", [&] { TextOutA(d.dc, 40, 60, "12'-6\"", 6); }},
    };
    for (const auto& f : figures) {
        // The trace may allocate, so it is set up before the counter is read.
        SCOPED_TRACE(f.name);
        f.draw();  // glyphs and strikes are made and cached on first use
        const long before = gNews;
        for (int i = 0; i < 3; ++i) f.draw();
        EXPECT_EQ(gNews - before, 0);
    }
    // The original objects are selected again first, since a pen, brush or font should not be
    // deleted while a DC still holds it.
    SelectObject(d.dc, oldFont);
    SelectObject(d.dc, oldBrush);
    SelectObject(d.dc, oldPen);
    DeleteObject(font);
    DeleteObject(brush);
    DeleteObject(dashed);
    DeleteObject(pen);
}

}  // namespace
