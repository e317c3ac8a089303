// Inversion feedback: every figure drawn twice under R2_NOTXORPEN (black
// pen), R2_NOT or R2_XORPEN restores every pixel, and one drawing under
// R2_NOT inverts exactly the pixels that R2_COPYPEN paints, so no pixel is
// touched twice within one call.
#include <cctype>
#include <functional>
#include <string>

#include "gdi_fixture.h"

using gdi_test::DibDC;

namespace {

// Runs a table of figures against tables of pens and brushes and compares whole bitmaps after
// drawing. Draw sets up the tools and the raster operation, lets the figure paint itself, and puts
// the old tools back; ForEachPenAndBrush supplies the combinations and owns the brushes. One
// parameterised check draws twice over noise and expects the noise back, the other compares an
// inverted picture with a painted one. The flags here are bits, 1 for pen and 2 for brush, that
// say which tools a figure uses, and from them the second check works out whether a combination
// should leave any mark.
enum Uses { kPen = 1, kBrush = 2, kBoth = 3 };

struct Shape {
    const char* name;
    int uses;
    std::function<void(HDC)> draw;
    bool severalCalls = false;  // wide pens overlap between separate calls
};

// Records three figures and ends the bracket without painting, so the caller decides whether to
// fill, stroke or both. It has to run again before each use, because filling or stroking consumes
// the path.
void MakePath(HDC dc) {
    BeginPath(dc);
    POINT star[5] = {{30, 4}, {44, 50}, {6, 20}, {54, 20}, {16, 50}};
    Polygon(dc, star, 5);
    Ellipse(dc, 60, 10, 90, 40);
    MoveToEx(dc, 10, 55, nullptr);
    LineTo(dc, 50, 58);
    LineTo(dc, 30, 62);
    CloseFigure(dc);
    EndPath(dc);
}

const Shape kShapes[] = {
    {"line", kPen, [](HDC dc) { MoveToEx(dc, 3, 5, nullptr), LineTo(dc, 90, 57); }},
    {"steep line", kPen, [](HDC dc) { MoveToEx(dc, 50, 60, nullptr), LineTo(dc, 41, 2); }},
    {"lines with shared ends", kPen,
     [](HDC dc) {
         // A line leaves out its last pixel and the next line starts there. With a thin pen each
         // of the three corners is therefore touched once, even the first, where the last line
         // ends.
         MoveToEx(dc, 10, 10, nullptr);
         LineTo(dc, 80, 10);
         LineTo(dc, 80, 55);
         LineTo(dc, 10, 10);
     },
     true},
    {"self-crossing polyline", kPen,
     [](HDC dc) {
         POINT p[5] = {{5, 5}, {90, 60}, {90, 5}, {5, 60}, {45, 2}};
         Polyline(dc, p, 5);
     }},
    {"rectangle", kBoth, [](HDC dc) { Rectangle(dc, 7, 9, 71, 50); }},
    {"ellipse", kBoth, [](HDC dc) { Ellipse(dc, 12, 4, 85, 61); }},
    {"small ellipse", kBoth, [](HDC dc) { Ellipse(dc, 40, 30, 44, 33); }},
    {"round rect", kBoth, [](HDC dc) { RoundRect(dc, 5, 5, 90, 60, 25, 17); }},
    {"star polygon", kBoth,
     [](HDC dc) {
         POINT p[5] = {{48, 2}, {75, 62}, {5, 22}, {92, 22}, {20, 62}};
         Polygon(dc, p, 5);
     }},
    {"poly polygon", kBoth,
     [](HDC dc) {
         // Two rectangles that overlap from (30, 20) to (60, 50), passed in one call so that their
         // shared area is handled together.
         POINT p[8] = {{5, 5}, {60, 5}, {60, 50}, {5, 50}, {30, 20}, {90, 20}, {90, 62}, {30, 62}};
         INT n[2] = {4, 4};
         PolyPolygon(dc, p, n, 2);
     }},
    {"arc", kPen, [](HDC dc) { Arc(dc, 10, 5, 80, 60, 80, 30, 10, 60); }},
    {"chord", kBoth, [](HDC dc) { Chord(dc, 10, 5, 80, 60, 80, 10, 15, 30); }},
    {"pie", kBoth, [](HDC dc) { Pie(dc, 10, 5, 80, 60, 70, 60, 80, 10); }},
    {"bezier", kPen,
     [](HDC dc) {
         // Control points at y -30 and 90 pull the curve towards both edges of the 64-row bitmap.
         POINT p[7] = {{5, 60}, {20, -30}, {60, 90}, {70, 20}, {80, 0}, {95, 40}, {60, 62}};
         PolyBezier(dc, p, 7);
     }},
    {"filled path", kBrush,
     [](HDC dc) {
         MakePath(dc);
         FillPath(dc);
     }},
    {"stroked path", kPen,
     [](HDC dc) {
         MakePath(dc);
         StrokePath(dc);
     }},
    {"stroked and filled path", kBoth,
     [](HDC dc) {
         MakePath(dc);
         StrokeAndFillPath(dc);
     }},
    {"painted region", kBrush,
     [](HDC dc) {
         // The region is made and freed inside the call, so each drawing leaves no handle behind.
         HRGN a = CreateEllipticRgn(5, 5, 60, 50), b = CreateRectRgn(40, 20, 95, 62);
         CombineRgn(a, a, b, RGN_XOR);
         PaintRgn(dc, a);
         DeleteObject(a);
         DeleteObject(b);
     }},
};

struct Pen {
    const char* name;
    int style, width;
    // Decides whether the gaps of a broken line are left alone or painted in the background
    // colour.
    int bkMode;
};

const Pen kPens[] = {
    {"solid 0", PS_SOLID, 0, TRANSPARENT},
    {"solid 1", PS_SOLID, 1, TRANSPARENT},
    {"dot", PS_DOT, 0, TRANSPARENT},
    {"dot opaque", PS_DOT, 1, OPAQUE},
    {"dash", PS_DASH, 0, TRANSPARENT},
    {"dash dot", PS_DASHDOT, 0, OPAQUE},
    {"dash dot dot", PS_DASHDOTDOT, 1, TRANSPARENT},
    {"wide 2", PS_SOLID, 2, TRANSPARENT},
    {"wide 3", PS_SOLID, 3, TRANSPARENT},
    {"wide 7", PS_SOLID, 7, TRANSPARENT},
    {"inside frame 3", PS_INSIDEFRAME, 3, TRANSPARENT},
    {"null", PS_NULL, 0, TRANSPARENT},
};

// Holds a factory instead of a handle, so that each combination gets its own brush and can delete
// it afterwards.
struct Brush {
    const char* name;
    std::function<HBRUSH()> make;
};

// The order matters: index 1 has to stay the null brush, because the check of painted pixels
// recognises it by that number.
const Brush kBrushes[] = {
    {"black", [] { return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)); }},
    {"null", [] { return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)); }},
    {"hatched", [] { return CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 0)); }},
};

// A background with every pixel different, so that restoring is checked
// against arbitrary content.
void Noise(DibDC& d) {
    // The fixed seed gives the same picture on each run, so a failure can be repeated.
    uint32_t v = 12345;
    for (int i = 0; i < d.w * d.h; ++i) {
        v = v * 1103515245u + 12345u;
        // The low bits of this kind of generator repeat after short cycles. Dropping eight of them
        // and masking to 24 bits keeps the better ones and leaves the unused top byte zero.
        d.bits[i] = (v >> 8) & 0xFFFFFF;
    }
}

// One test per shape; each runs every pen and brush of the tables.
class XorRestores : public testing::TestWithParam<int> {};

// Makes the pen itself but borrows the brush. Background and raster modes are set on each call and
// not put back, so nothing depends on what an earlier drawing left.
void Draw(HDC dc, const Shape& shape, const Pen& pen, HBRUSH brush, int rop) {
    HPEN p = CreatePen(pen.style, pen.width, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, p);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    SetBkMode(dc, pen.bkMode);
    SetBkColor(dc, RGB(0, 0, 0));
    SetROP2(dc, rop);
    shape.draw(dc);
    // The pen must be out of the device context before it is deleted, since GDI does not delete an
    // object that is still selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(p);
}

// Calls fn(pen, brushIndex, brush) for every pen and brush, with a trace.
template <class F>
void ForEachPenAndBrush(F&& fn) {
    for (const Pen& pen : kPens)
        for (size_t bi = 0; bi < std::size(kBrushes); ++bi) {
            // The trace lasts until the end of this loop pass, so a failure inside fn names its
            // pen and brush.
            SCOPED_TRACE(std::string("pen ") + pen.name + ", brush " + kBrushes[bi].name);
            HBRUSH brush = kBrushes[bi].make();
            fn(pen, static_cast<int>(bi), brush);
            DeleteObject(brush);
        }
}

TEST_P(XorRestores, DrawingTwiceRestoresEveryPixel) {
    const Shape& shape = kShapes[GetParam()];
    ForEachPenAndBrush([&](const Pen& pen, int, HBRUSH brush) {
        // With a black pen, R2_NOTXORPEN is ~(0 ^ D) = ~D, an inversion, while R2_XORPEN is 0 ^ D
        // = D and leaves the noise as it was.
        for (int rop : {R2_NOTXORPEN, R2_NOT, R2_XORPEN}) {
            DibDC d(97, 64);
            Noise(d);
            auto before = d.Snapshot();
            Draw(d.dc, shape, pen, brush, rop);
            Draw(d.dc, shape, pen, brush, rop);
            EXPECT_TRUE(d.Snapshot() == before) << "rop " << rop;
        }
    });
}

// The first pixel where two pictures disagree about black, if any.
testing::AssertionResult SameBlackPixels(const DibDC& a, const DibDC& b) {
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if ((a.At(x, y) == RGB(0, 0, 0)) != (b.At(x, y) == RGB(0, 0, 0)))
                return testing::AssertionFailure() << "pixel " << x << "," << y;
    return testing::AssertionSuccess();
}

TEST_P(XorRestores, InvertingTouchesExactlyThePaintedPixels) {
    const Shape& shape = kShapes[GetParam()];
    ForEachPenAndBrush([&](const Pen& pen, int bi, HBRUSH brush) {
        // Separate calls of a wide pen overlap at their shared ends.
        if (shape.severalCalls && pen.width >= 2) return;
        DibDC painted(97, 64, RGB(255, 255, 255)), inverted(97, 64, RGB(255, 255, 255));
        // Opaque gaps and hatch backgrounds paint in the black bk colour too.
        Draw(painted.dc, shape, pen, brush, R2_COPYPEN);
        Draw(inverted.dc, shape, pen, brush, R2_NOT);
        // A pen figure with the null pen, or a brush figure with brush 1, should paint nothing. A
        // figure that uses both still paints while one of the two is real.
        bool drawsSomething =
            ((shape.uses & kPen) && pen.style != PS_NULL) || ((shape.uses & kBrush) && bi != 1);
        EXPECT_EQ(painted.CountNot(RGB(255, 255, 255)) > 0, drawsSomething);
        // On white, one inversion gives black and a second gives white again, so a pixel touched
        // twice in one call shows up as a difference from the painted picture.
        EXPECT_TRUE(SameBlackPixels(painted, inverted));
    });
}

// Test names may hold just letters, digits and underscores, so "steep line" becomes "steep_line".
// Two shapes must not end up with the same name after this.
std::string ShapeName(const testing::TestParamInfo<int>& info) {
    std::string s = kShapes[info.param].name;
    for (char& c : s)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

// The range leaves out its end, so the parameter runs over the valid indices of the table, and a
// new row is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Shapes, XorRestores, testing::Range(0, int(std::size(kShapes))),
                         ShapeName);

TEST(GdiInversion, InvertRectAndFocusRectTwiceRestore) {
    DibDC d(40, 30);
    Noise(d);
    auto before = d.Snapshot();
    RECT r{3, 4, 31, 22};
    InvertRect(d.dc, &r);
    // Guards against a call that does nothing, which would pass the restore check as well.
    EXPECT_FALSE(d.Snapshot() == before);
    InvertRect(d.dc, &r);
    EXPECT_TRUE(d.Snapshot() == before);
    DrawFocusRect(d.dc, &r);
    EXPECT_FALSE(d.Snapshot() == before);
    DrawFocusRect(d.dc, &r);
    EXPECT_TRUE(d.Snapshot() == before);
    PatBlt(d.dc, 2, 2, 30, 20, PATINVERT);
    PatBlt(d.dc, 2, 2, 30, 20, PATINVERT);
    // The rectangle runs from -5 to 75 on a bitmap 40 pixels wide, so both passes must be cut to
    // the surface in the same way.
    PatBlt(d.dc, -5, 7, 80, 9, DSTINVERT);
    PatBlt(d.dc, -5, 7, 80, 9, DSTINVERT);
    EXPECT_TRUE(d.Snapshot() == before);
}

}  // namespace
