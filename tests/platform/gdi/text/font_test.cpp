// Font matching, strike metrics and glyph masks of the text module, below
// the Win32 calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "gdi/text/font.h"
#include "gdi/text/glyphs.h"

namespace plat::text {
namespace {

// Zeroing the whole struct leaves every field not set here at 0, including charset and pitch. The
// copy stops at LF_FACESIZE - 1 characters, so the last byte stays zero and even an overlong face
// name ends up terminated.
LOGFONTA MakeLogFont(const char* face, LONG height, LONG weight = FW_NORMAL, bool italic = false) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

struct FontFixture : ::testing::Test {
    // The fixture owns the fonts it made and deletes them before the glyph state and then the
    // matching state are shut down. ShutdownAndReuse tears down by hand in the same order.
    void TearDown() override {
        for (auto* f : fonts) delete f;
        ShutdownGlyphs();
        ShutdownMatching();
    }
    // The new font goes to the end of the list, so a test can read its flags through fonts.back()
    // until the next Make. A failed Realize is reported but does not stop the test.
    Realized Make(const LOGFONTA& lf, double sx = 1, double sy = 1) {
        fonts.push_back(NewFontImpl(lf));
        Realized r;
        EXPECT_TRUE(Realize(*fonts.back(), sx, sy, r));
        return r;
    }
    std::vector<gdi::FontImpl*> fonts;
};

struct MatchCase {
    const char* face;
    const char* family;
};

// The expected families must be installed on the test machine. The lower-case entries check that
// case is ignored, and the made-up name checks that an unknown face still yields a found result
// instead of a failure.
TEST(TextMatch, WellKnownAndUnknownNamesMapToInstalledFaces) {
    const MatchCase cases[] = {
        {"Arial", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"System", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"No Such Face 123", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},
        {"DejaVu Serif", "DejaVu Serif"},
        {"dejavu sans mono", "DejaVu Sans Mono"},
    };
    for (const MatchCase& c : cases) {
        FaceChoice f = MatchFace(c.face, 0, false, false);
        EXPECT_TRUE(f.found) << c.face;
        EXPECT_EQ(f.family, c.family) << c.face;
        EXPECT_FALSE(f.bold) << c.face;
    }
    // Tests without the fixture have no TearDown, so each one releases the matching state itself.
    ShutdownMatching();
}

TEST(TextMatch, BoldAndItalicPickStyledFaces) {
    FaceChoice regular = MatchFace("Arial", 0, false, false);
    FaceChoice bold = MatchFace("Arial", 0, true, false);
    FaceChoice italic = MatchFace("Arial", 0, false, true);
    EXPECT_TRUE(bold.bold);
    EXPECT_TRUE(italic.italic);
    // Comparing files proves that three separate styled faces were chosen, not one regular file
    // with the style flags set.
    EXPECT_NE(regular.file, bold.file);
    EXPECT_NE(regular.file, italic.file);
    EXPECT_NE(bold.file, italic.file);
    ShutdownMatching();
}

// With no name to go by, the pitch-and-family byte decides. A null name with a zero byte ends at
// the same sans face as an unknown name.
TEST(TextMatch, EmptyNameChoosesByPitchAndFamily) {
    EXPECT_EQ(MatchFace("", FIXED_PITCH, false, false).family, "Liberation Mono");
    EXPECT_EQ(MatchFace("", FF_ROMAN, false, false).family, "Liberation Serif");
    EXPECT_EQ(MatchFace("", FF_SWISS, false, false).family, "Liberation Sans");
    EXPECT_EQ(MatchFace(nullptr, 0, false, false).family, "Liberation Sans");
    ShutdownMatching();
}

// A well-known name is reported in its usual spelling even though another family was matched:
// "arial" comes back as "Arial", not "Liberation Sans". Any choice that lands on Liberation Sans
// would serve for the unknown name, so f is reused.
TEST(TextMatch, ReportedNameKeepsWellKnownNames) {
    FaceChoice f = MatchFace("Arial", 0, false, false);
    EXPECT_EQ(ReportedFaceName("arial", f), "Arial");
    EXPECT_EQ(ReportedFaceName("No Such Face", f), "Liberation Sans");
    ShutdownMatching();
}

TEST_F(FontFixture, NegativeHeightIsTheEmAndCellIsAscentPlusDescent) {
    Realized r = Make(MakeLogFont("Arial", -11));
    TEXTMETRICA tm;
    LogicalMetrics(r, tm);
    EXPECT_EQ(r.strike->Metrics().ppemY, 11);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // Internal leading is the part of the cell beyond the em: a cell of 13 on an 11 pixel em gives
    // 2.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 11);
    EXPECT_GE(tm.tmHeight, 12);
    EXPECT_LE(tm.tmHeight, 14);
    EXPECT_GT(tm.tmAveCharWidth, 3);
    EXPECT_LE(tm.tmAveCharWidth, 7);
    EXPECT_GT(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    // In Win32 a set TMPF_FIXED_PITCH bit means variable pitch, contrary to its name, so a
    // proportional face must have it.
    EXPECT_EQ(tm.tmPitchAndFamily & 0x0F, TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE);
    EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_SWISS);
    EXPECT_EQ(tm.tmFirstChar, 0x20);
    EXPECT_EQ(tm.tmLastChar, 0xFF);
    EXPECT_EQ(tm.tmBreakChar, ' ');
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
}

// A positive height asks for ascent plus descent together, so the em comes out smaller than the
// number requested. One unit of slack allows for rounding.
TEST_F(FontFixture, PositiveHeightIsTheCell) {
    for (LONG h : {10, 13, 16, 24, 40}) {
        TEXTMETRICA tm;
        LogicalMetrics(Make(MakeLogFont("Arial", h)), tm);
        EXPECT_NEAR(tm.tmHeight, h, 1) << h;
    }
}

TEST_F(FontFixture, ZeroHeightIsADefaultAndHugeHeightsAreCapped) {
    EXPECT_EQ(Make(MakeLogFont("Arial", 0)).strike->Metrics().ppemY, 12);
    EXPECT_EQ(Make(MakeLogFont("Arial", -2000000000)).strike->Metrics().ppemY, kMaxPpem);
    EXPECT_EQ(Make(MakeLogFont("Arial", 2000000000)).strike->Metrics().ppemY, kMaxPpem);
}

// At scale 2 a 20 unit em is rasterised at 40 pixels, and the metrics are then brought back to
// logical units. Rounding happens at different sizes, hence the tolerances: 1 for a single metric,
// 2 for the width of five letters.
TEST_F(FontFixture, ScaleChangesPixelsNotLogicalMetrics) {
    Realized one = Make(MakeLogFont("Arial", -20));
    Realized two = Make(MakeLogFont("Arial", -20), 2, 2);
    EXPECT_EQ(two.strike->Metrics().ppemY, 40);
    TEXTMETRICA a, b;
    LogicalMetrics(one, a);
    LogicalMetrics(two, b);
    EXPECT_NEAR(a.tmHeight, b.tmHeight, 1);
    EXPECT_NEAR(a.tmAveCharWidth, b.tmAveCharWidth, 1);
    const uint8_t text[] = "Hello";
    EXPECT_NEAR(LogicalWidth(one, text, 5), LogicalWidth(two, text, 5), 2);
}

TEST_F(FontFixture, MonoFacesHaveFixedPitch) {
    Realized r = Make(MakeLogFont("Courier New", -13));
    TEXTMETRICA tm;
    LogicalMetrics(r, tm);
    // A clear bit is what marks a fixed-pitch face.
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
    EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_MODERN);
    EXPECT_EQ(r.strike->Advance('i'), r.strike->Advance('W'));
    EXPECT_EQ(tm.tmAveCharWidth, tm.tmMaxCharWidth);
}

// The union of the ink of a run drawn at origin (0, 0) on the baseline.
struct InkBox {
    // The box starts inside out, so the first inked pixel replaces all four edges. A run without
    // ink keeps left greater than right.
    int left = 1 << 20, top = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
};

// The pen only moves along x, whatever the angle, so a rotated run of several glyphs would not be
// laid out along its slope. Y grows downwards from the baseline, which makes ink above it
// negative.
InkBox InkOf(Realized& r, const char* s, int angle = 0) {
    InkBox box;
    int pen = 0;
    for (const char* p = s; *p; ++p) {
        uint8_t ch = static_cast<uint8_t>(*p);
        const GlyphImage* g = r.strike->Glyph(ch, angle, 0, 0);
        // A missing or blank glyph adds no ink but still advances the pen below.
        if (g && g->width)
            for (int y = 0; y < g->height; ++y)
                for (int x = 0; x < g->width; ++x)
                    if (g->pixels[y * g->width + x] > 0) {
                        box.left = std::min(box.left, pen + g->left + x);
                        // Right and bottom are exclusive. With the pen at 10, a glyph left of 1
                        // and inked columns 0 to 2, the box runs from 11 to 14, and right minus
                        // left is the true width of 3.
                        box.right = std::max(box.right, pen + g->left + x + 1);
                        box.top = std::min(box.top, g->top + y);
                        box.bottom = std::max(box.bottom, g->top + y + 1);
                    }
        pen += r.strike->Advance(ch);
    }
    return box;
}

TEST_F(FontFixture, InkStaysInsideTheExtentBox) {
    // Accented capitals may poke a pixel out of the cell at small sizes, as
    // in GDI: the cell is the face's own ascent and descent.
    const char* text = "Hgjpqy|WM@{}_()$";
    for (const char* face : {"Arial", "Times New Roman", "Courier New"})
        for (LONG h = -8; h >= -40; --h)
            for (LONG weight : {FW_NORMAL, FW_BOLD}) {
                Realized r = Make(MakeLogFont(face, h, weight));
                const StrikeMetrics& m = r.strike->Metrics();
                int width = DeviceWidth(r, reinterpret_cast<const uint8_t*>(text),
                                        static_cast<int>(std::strlen(text)));
                InkBox ink = InkOf(r, text);
                SCOPED_TRACE(::testing::Message() << face << " " << h << " " << weight);
                EXPECT_GE(ink.left, -1);
                EXPECT_LE(ink.right, width + 1);
                // Sideways, ink may overhang by one pixel, but vertically there is no slack. With
                // ascent 10 and descent 3, inked rows must lie in -10 to 2, since bottom is
                // exclusive.
                EXPECT_GE(ink.top, -m.ascent);
                EXPECT_LE(ink.bottom, m.descent);
            }
}

TEST_F(FontFixture, SyntheticBoldAndItalicChangeTheInk) {
    // DejaVu Sans has a bold face; its light face has no bold or italic
    // and is emulated.
    Realized plain = Make(MakeLogFont("DejaVu Sans Light", -20));
    InkBox a = InkOf(plain, "l");
    Make(MakeLogFont("DejaVu Sans", -20, FW_BOLD));
    // This flag belongs to the font made just above, so it has to be read before the next Make
    // adds another.
    EXPECT_FALSE(fonts.back()->synthBold);
    Realized emboldened = Make(MakeLogFont("DejaVu Sans Light", -20, FW_BOLD));
    EXPECT_TRUE(fonts.back()->synthBold);
    Realized slanted = Make(MakeLogFont("DejaVu Sans Light", -20, FW_NORMAL, true));
    EXPECT_TRUE(fonts.back()->synthItalic);
    InkBox b = InkOf(emboldened, "l"), c = InkOf(slanted, "l");
    EXPECT_GT(b.right - b.left, a.right - a.left);
    EXPECT_GT(emboldened.strike->Advance('l'), plain.strike->Advance('l'));
    EXPECT_GE(c.right - c.left, a.right - a.left + 3);  // leans right
}

TEST_F(FontFixture, AnsiBytesMapThroughCodePage1252) {
    Realized r = Make(MakeLogFont("Arial", -20));
    // Returns a copy of the mask, or an empty one when there is no glyph, so results can be
    // compared after further lookups.
    auto ink = [&](uint8_t ch) {
        const GlyphImage* g = r.strike->Glyph(ch, 0, 0, 0);
        return g ? g->pixels : std::vector<uint8_t>{};
    };
    std::vector<uint8_t> missing = ink(0x81);  // undefined in cp1252: no glyph
    // In code page 1252 these are plus-minus, degree, right single quote, euro, en dash and e
    // acute. Bytes 0x92, 0x80 and 0x96 would be control codes if read as Latin-1, so they show
    // that the code page is really applied.
    for (uint8_t ch : {0xB1, 0xB0, 0x92, 0x80, 0x96, 0xE9}) {
        EXPECT_NE(ink(ch), missing) << int(ch);
        EXPECT_GT(r.strike->Advance(ch), 0) << int(ch);
    }
    // A right single quote is not an apostrophe and not a plus-minus.
    EXPECT_NE(ink(0x92), ink('\''));
    EXPECT_NE(ink(0xB1), ink('+'));
}

TEST_F(FontFixture, RotatedGlyphsTurnCounterClockwise) {
    Realized r = Make(MakeLogFont("Arial", -30));
    InkBox up = InkOf(r, "l");
    // Angles are in tenths of a degree, as in LOGFONT.
    const GlyphImage* g = r.strike->Glyph('l', 900, 0, 0);  // 90 degrees
    ASSERT_TRUE(g && g->width);
    // Turned a quarter counter-clockwise, the glyph's up points left: the
    // tall, thin 'l' lies flat, to the left of its origin.
    EXPECT_GT(up.bottom - up.top, 2 * (up.right - up.left));
    EXPECT_GT(g->width, 2 * g->height);
    EXPECT_LT(g->left + g->width, 2);  // the ink lies left of the origin
}

TEST_F(FontFixture, OutlinesAreClosedDeviceFigures) {
    Realized r = Make(MakeLogFont("Arial", -40));
    std::vector<Figure> figs;
    // The origin (100, 200) is the pen position on the baseline in device pixels. At a 40 pixel em
    // the letter must fit the 40 by 40 square above and to the right of it, which gives the bounds
    // below.
    r.strike->Outline('O', 0, 100, 200, figs);
    ASSERT_EQ(figs.size(), 2u);  // outer and inner contour
    for (const Figure& f : figs) {
        EXPECT_GT(f.size(), 16u);  // curves are flattened finely
        for (const DevPoint& p : f) {
            EXPECT_GT(p.x, 99);
            EXPECT_LT(p.x, 140);
            EXPECT_LT(p.y, 201);  // above the baseline
            EXPECT_GT(p.y, 160);
        }
    }
}

TEST_F(FontFixture, ClippedRenderingOfHugeGlyphsStaysInTheBox) {
    Realized r = Make(MakeLogFont("Arial", -3000));
    EXPECT_EQ(r.strike->Glyph('H', 0, 0, 0), nullptr);  // too large to cache
    // The box is in pixels relative to the glyph origin, with negative y above the baseline. The
    // result covers just that window, 364 - 300 = 64 pixels wide and -936 + 1000 = 64 high, not
    // the whole letter.
    GlyphImage img = r.strike->RenderClipped('H', 0, 0, 0, PixelBox{300, -1000, 364, -936});
    EXPECT_EQ(img.left, 300);
    EXPECT_EQ(img.top, -1000);
    EXPECT_EQ(img.width, 64);  // inside the left stem
    EXPECT_EQ(img.height, 64);
}

TEST_F(FontFixture, ShutdownAndReuse) {
    Realized r = Make(MakeLogFont("Arial", -12));
    EXPECT_GT(r.strike->Advance('A'), 0);
    for (auto* f : fonts) delete f;
    // Emptying the list keeps TearDown from deleting the same fonts twice. The earlier r is not
    // used again once its font and the glyph state are gone.
    fonts.clear();
    ShutdownGlyphs();
    ShutdownMatching();
    // Matching and glyph state must build up again on demand, without an explicit start call.
    // TearDown then shuts both down a second time.
    Realized again = Make(MakeLogFont("Arial", -12));
    EXPECT_GT(again.strike->Advance('A'), 0);
}

}  // namespace
}  // namespace plat::text
