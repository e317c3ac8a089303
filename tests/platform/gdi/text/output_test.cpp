// Text output through the Win32 calls on memory DCs with 32-bit DIB
// sections: placement, colours, clipping, mapping, rotation, metrics
// against ink, DrawText and bad input.
#include "text_fixture.h"

namespace {

using text_test::Box;
using text_test::kH;
using text_test::kW;
using text_test::kWhite;
using TextDC = text_test::TextDC;

// Each font draws the same string at (20, 30), and the ink box is held against the extent measured
// beforehand. The string mixes tall, descending and narrow characters so that ink comes near all
// sides of the cell. A negative height asks for a character height, a positive one for a cell
// height.
TEST_F(TextDC, InkOfTextOutLiesInsideItsExtentBox) {
    struct Case {
        const char* face;
        int height, weight;
        bool italic;
    } cases[] = {{"MS Sans Serif", -11, FW_NORMAL, false},
                 {"Arial", -16, FW_BOLD, false},
                 {"Times New Roman", -20, FW_NORMAL, false},
                 {"Courier New", -13, FW_NORMAL, false},
                 {"Arial", 24, FW_NORMAL, false},
                 {"Arial", -18, FW_NORMAL, true}};
    const char* text = "Wall 12'-6\" gjpq |";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        Clear();
        Use(Font(c.face, c.height, c.weight, 0, c.italic));
        SetBkMode(dc, TRANSPARENT);
        SIZE sz = Extent(text);
        ASSERT_TRUE(TextOutA(dc, 20, 30, text, static_cast<int>(std::strlen(text))));
        Box ink = Ink();
        ASSERT_FALSE(ink.Empty());
        int slack = c.italic ? sz.cy / 3 : 1;  // italics overhang to the right
        // A glyph may reach one pixel to the left of its origin.
        EXPECT_GE(ink.left, 20 - 1);
        EXPECT_LE(ink.right, 20 + sz.cx + slack);
        EXPECT_GE(ink.top, 30);
        EXPECT_LE(ink.bottom, 30 + sz.cy);
        // The extent is not much larger than the ink either.
        EXPECT_GT(ink.right, 20 + sz.cx - sz.cy / 2);
        EXPECT_EQ(sz.cy, Metrics().tmHeight);
    }
}

// An opaque background turns the whole cell into ink, so the cell's position and size can be
// compared exactly, whatever the shapes of the letters.
TEST_F(TextDC, AlignmentPlacesTheCellAroundTheReferencePoint) {
    Use(Font("Arial", -20));
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 255));
    const char* text = "Align";
    SIZE sz = Extent(text);
    TEXTMETRICA tm = Metrics();
    // The centred offset divides a negative number, which C++ rounds towards zero: a width of 41
    // gives -20, not -21. The comparison below is exact, so an odd pixel has to fall on the
    // right-hand side.
    struct Case {
        UINT align;
        int dx, dy;  // cell's top-left relative to the reference point
    } cases[] = {
        {TA_LEFT | TA_TOP, 0, 0},
        {TA_CENTER | TA_TOP, -sz.cx / 2, 0},
        {TA_RIGHT | TA_TOP, -sz.cx, 0},
        {TA_LEFT | TA_BASELINE, 0, -tm.tmAscent},
        {TA_CENTER | TA_BASELINE, -sz.cx / 2, -tm.tmAscent},
        {TA_RIGHT | TA_BOTTOM, -sz.cx, -tm.tmHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        Clear();
        SetTextAlign(dc, c.align);
        TextOutA(dc, 200, 100, text, 5);
        // OPAQUE fills exactly the cell with the background colour.
        Box cell = Ink();
        EXPECT_EQ(cell.left, 200 + c.dx);
        EXPECT_EQ(cell.top, 100 + c.dy);
        EXPECT_EQ(cell.Width(), sz.cx);
        EXPECT_EQ(cell.Height(), sz.cy);
        EXPECT_EQ(At(cell.left, cell.top), 0x0000FFu);  // blue in 0x00RRGGBB
    }
}

TEST_F(TextDC, ColoursAndBackgroundModes) {
    Use(Font("Arial", -24, FW_BOLD));
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(0, 255, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 10, 10, "HI", 2);
    bool pureRed = false;
    for (uint32_t v : Snapshot()) {
        if (v == kWhite) continue;
        // Red blended over white lowers green and blue equally. For 0xFF8080 both sides are
        // 0x8000; any other tint makes them differ.
        EXPECT_EQ(v & 0x00FF00u, (v & 0x0000FFu) << 8) << std::hex << v;  // red over white only
        pureRed |= v == 0xFF0000u;
    }
    // Blended edges alone are not enough: some pixel must have the full text colour.
    EXPECT_TRUE(pureRed);
    Clear();
    SetBkMode(dc, OPAQUE);
    TextOutA(dc, 10, 10, "HI", 2);
    // With the default alignment (10, 10) is the top-left corner of the cell, clear of the
    // letters, so it shows the background colour.
    EXPECT_EQ(At(10, 10), 0x00FF00u);
}

TEST_F(TextDC, TextOutIgnoresTheRasterOperation) {
    Use(Font("Arial", -18));
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 10, 10, "Same pixels", 11);
    // The reference is taken before the first SetROP2, under the default R2_COPYPEN. If text
    // obeyed the operation, R2_NOP for one would leave the bitmap white and the comparison would
    // fail.
    std::vector<uint32_t> copy = Snapshot();
    for (int rop : {R2_NOT, R2_XORPEN, R2_NOTXORPEN, R2_BLACK, R2_NOP}) {
        Clear();
        SetROP2(dc, rop);
        TextOutA(dc, 10, 10, "Same pixels", 11);
        EXPECT_EQ(Snapshot(), copy) << rop;
    }
}

TEST_F(TextDC, ExtTextOutOpaqueClippedAndSpacing) {
    Use(Font("Arial", -30));
    SetBkMode(dc, TRANSPARENT);
    // Black shows up against the white bitmap. The TRANSPARENT mode set above does not keep
    // ETO_OPAQUE from filling.
    SetBkColor(dc, RGB(0, 0, 0));
    RECT r{50, 40, 90, 60};
    // A count of 0 with ETO_OPAQUE only fills the rectangle.
    EXPECT_TRUE(ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr));
    Box filled = Ink();
    EXPECT_EQ(filled.left, 50);
    EXPECT_EQ(filled.top, 40);
    // Both the rectangle and the ink box leave out their right and bottom edges, so the last
    // filled column is 89 and the last row 59.
    EXPECT_EQ(filled.right, 90);
    EXPECT_EQ(filled.bottom, 60);
    // ETO_CLIPPED keeps the glyphs inside the rectangle.
    Clear();
    RECT clip{60, 0, 80, kH};
    ExtTextOutA(dc, 30, 20, ETO_CLIPPED, &clip, "WWWWWW", 6, nullptr);
    Box ink = Ink();
    EXPECT_GE(ink.left, 60);
    EXPECT_LE(ink.right, 80);
    EXPECT_FALSE(ink.Empty());
    // lpDx sets the distance between character origins.
    Clear();
    // 100 is far wider than an 'l', so the three glyphs leave three separate groups of inked
    // columns.
    INT dx[3] = {100, 100, 100};
    ExtTextOutA(dc, 10, 20, 0, nullptr, "lll", 3, dx);
    std::vector<int> columns;
    for (int x = 0; x < kW; ++x) {
        bool any = false;
        for (int y = 0; y < kH; ++y) any |= At(x, y) != kWhite;
        // A new entry starts only after a blank column, and the next line then moves it along to
        // the current column. Ink in columns 12 to 14 and 112 pushes 12, moves it to 14 and pushes
        // 112, so each entry ends as the right edge of one glyph.
        if (any && (columns.empty() || columns.back() < x - 1)) columns.push_back(x);
        if (any) columns.back() = x;
    }
    ASSERT_EQ(columns.size(), 3u);
    // These are distances between right edges, which equal those between origins because the three
    // glyphs are the same.
    EXPECT_NEAR(columns[1] - columns[0], 100, 1);
    EXPECT_NEAR(columns[2] - columns[1], 100, 1);
}

TEST_F(TextDC, AnisotropicMappingScalesGlyphsNotLogicalMetrics) {
    Use(Font("Arial", -20));
    SetBkMode(dc, TRANSPARENT);
    SIZE plain = Extent("Scale");
    TextOutA(dc, 10, 10, "Scale", 5);
    Box small = Ink();
    Clear();
    // The mode has to be set before the extents, since MM_TEXT has fixed ones that the two calls
    // below cannot change. 250 over 100 then scales by 2.5 in both directions.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 100, 100, nullptr);
    SetViewportExtEx(dc, 250, 250, nullptr);
    SIZE scaled = Extent("Scale");
    EXPECT_NEAR(scaled.cx, plain.cx, 2);
    EXPECT_NEAR(scaled.cy, plain.cy, 2);  // whole device pixels, scaled back
    TextOutA(dc, 4, 4, "Scale", 5);       // device (10, 10)
    Box big = Ink();
    // Ink is counted in device pixels, so it grows by 2.5 while the logical extent above stays the
    // same. The tolerances allow for glyphs being fitted to whole pixels at each size.
    EXPECT_NEAR(big.Height(), small.Height() * 2.5, 3);
    EXPECT_NEAR(big.Width(), small.Width() * 2.5, 6);
    EXPECT_GE(big.left, 9);
    EXPECT_GE(big.top, 10);
    SetMapMode(dc, MM_TEXT);
}

TEST_F(TextDC, EscapementRotatesCounterClockwiseAboutTheReferencePoint) {
    SetBkMode(dc, TRANSPARENT);
    Use(Font("Arial", -20));
    // Size and metrics come from the unrotated font. They are the yardstick for the turned runs,
    // where a quarter turn swaps width and height.
    SIZE sz = Extent("Rotated");
    TEXTMETRICA tm = Metrics();
    // Escapement is given in tenths of a degree, so 900 is a quarter turn.
    Use(Font("Arial", -20, FW_NORMAL, 900));
    TextOutA(dc, 100, 200, "Rotated", 7);
    Box up = Ink();
    // Reading upwards: the run goes up from (100, 200), its top to the left.
    EXPECT_NEAR(up.Height(), sz.cx, sz.cy / 2);
    EXPECT_LE(up.bottom, 201);
    EXPECT_GE(up.left, 100 - 1);
    EXPECT_LE(up.right, 100 + tm.tmHeight + 1);
    Clear();
    // Half a turn about the top-left of the cell puts the run to the left of the reference point
    // and above it.
    Use(Font("Arial", -20, FW_NORMAL, 1800));
    TextOutA(dc, 300, 100, "Rotated", 7);
    Box down = Ink();
    EXPECT_NEAR(down.Width(), sz.cx, sz.cy / 2);
    EXPECT_LE(down.right, 301);
    EXPECT_LE(down.bottom, 101);
    // 30 degrees with the baseline alignment: the ink rises to the right.
    Clear();
    Use(Font("Arial", -20, FW_NORMAL, 300));
    SetTextAlign(dc, TA_BASELINE | TA_LEFT);
    // Underscores make a straight stroke along the baseline, so the ink box shows the slope. At 30
    // degrees the height is about 0.58 of the width, well above the third asked for below.
    TextOutA(dc, 50, 150, "________", 8);
    Box slope = Ink();
    EXPECT_GT(slope.Height(), slope.Width() / 3);
    EXPECT_LE(slope.left, 52);
    EXPECT_LT(slope.top, 150 - slope.Width() / 3);
}

// A line counts as drawn only if one row is inked in every column of the extent. The letters
// cannot do that by themselves, because the two spaces between them leave a gap.
TEST_F(TextDC, UnderlineAndStrikeOutSpanTheRun) {
    SetBkMode(dc, TRANSPARENT);
    Use(Font("Arial", -20, FW_NORMAL, 0, false, true));
    SIZE sz = Extent("a  b");
    TextOutA(dc, 20, 20, "a  b", 4);
    TEXTMETRICA tm = Metrics();
    EXPECT_EQ(tm.tmUnderlined, 1);
    // Some row below the baseline is inked across the whole run, spaces too.
    bool full = false;
    for (int y = 20 + tm.tmAscent; y < 20 + tm.tmHeight; ++y) {
        int n = 0;
        for (int x = 20; x < 20 + sz.cx; ++x) n += At(x, y) != kWhite;
        full |= n == sz.cx;
    }
    EXPECT_TRUE(full);
    Clear();
    Use(Font("Arial", -20, FW_NORMAL, 0, false, false, true));
    TextOutA(dc, 20, 20, "a  b", 4);
    bool struck = false;
    // The strike-out lies above the baseline, so only the ascent is searched. The metrics of the
    // underlined font still serve, as face and height are the same.
    for (int y = 20; y < 20 + tm.tmAscent; ++y) {
        int n = 0;
        for (int x = 20; x < 20 + sz.cx; ++x) n += At(x, y) != kWhite;
        struck |= n == sz.cx;
    }
    EXPECT_TRUE(struck);
}

TEST_F(TextDC, StockFontsAndTheDefaultFont) {
    TEXTMETRICA tm = Metrics();  // a fresh DC has the system font
    EXPECT_NEAR(tm.tmHeight, 16, 1);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    char face[LF_FACESIZE];
    EXPECT_GT(GetTextFaceA(dc, sizeof face, face), 0);
    EXPECT_STREQ(face, "System");

    Use(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    tm = Metrics();
    EXPECT_NEAR(tm.tmHeight, 13, 1);
    // Height without internal leading is the character height, the size a negative height of -11
    // would ask for.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11);
    GetTextFaceA(dc, sizeof face, face);
    EXPECT_STREQ(face, "MS Sans Serif");
    EXPECT_EQ(GetStockObject(ANSI_VAR_FONT) != nullptr, true);

    for (int id : {ANSI_FIXED_FONT, OEM_FIXED_FONT, SYSTEM_FIXED_FONT, DEVICE_DEFAULT_FONT}) {
        SelectObject(dc, GetStockObject(id));
        tm = Metrics();
        // The flag is named the wrong way round: the bit is set for variable pitch and clear for
        // fixed pitch.
        EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << id;  // fixed pitch
        EXPECT_NEAR(tm.tmHeight, 13, 1) << id;
        // The narrowest and the widest letters must advance equally, which checks the real widths
        // and not just the flag.
        EXPECT_EQ(Extent("iiii").cx, Extent("WWWW").cx) << id;
    }
    // Deleting a stock font does nothing.
    DeleteObject(GetStockObject(DEFAULT_GUI_FONT));
    // Selecting the font again shows that its handle still works after the delete.
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_NEAR(Metrics().tmHeight, 13, 1);
}

TEST_F(TextDC, FaceNamesAndCharacterWidths) {
    char face[LF_FACESIZE];
    Use(Font("Arial", -14));
    EXPECT_EQ(GetTextFaceA(dc, sizeof face, face), 5);
    EXPECT_STREQ(face, "Arial");
    // Without a buffer the result is the size needed, 6 with the terminator. With a buffer it is
    // the number of characters copied, 5 for "Arial".
    EXPECT_EQ(GetTextFaceA(dc, 0, nullptr), 6);
    // Three bytes hold two characters and the terminator.
    EXPECT_EQ(GetTextFaceA(dc, 3, face), 2);
    EXPECT_STREQ(face, "Ar");
    SelectObject(dc, Font("Not Installed Anywhere", -14));
    // The name returned is that of the face really in use, not the one asked for.
    GetTextFaceA(dc, sizeof face, face);
    EXPECT_STREQ(face, "Liberation Sans");
    EXPECT_GT(Extent("fallback").cx, 20);

    INT widths[3] = {};
    ASSERT_TRUE(GetCharWidth32A(dc, 'a', 'c', widths));
    // The extent is the plain sum of the character widths, so no kerning enters into it.
    EXPECT_EQ(widths[0] + widths[1] + widths[2], Extent("abc").cx);
    INT one = 0;
    EXPECT_TRUE(GetCharWidthA(dc, 0xB1, 0xB1, &one));  // plus-minus
    EXPECT_GT(one, 3);
    // A range whose first character comes after its last is refused.
    EXPECT_FALSE(GetCharWidth32A(dc, 'c', 'a', widths));

    EXPECT_EQ(SetTextCharacterExtra(dc, 3), 0);
    EXPECT_EQ(GetTextCharacterExtra(dc), 3);
    // The extra space follows every character, the last one too: 3 times 3 makes 9.
    EXPECT_EQ(Extent("abc").cx, widths[0] + widths[1] + widths[2] + 9);
    SetTextCharacterExtra(dc, 0);
}

TEST_F(TextDC, MonochromeBitmapsGetThresholdedText) {
    HDC mono = CreateCompatibleDC(nullptr);
    // A new memory DC holds a monochrome bitmap, so a bitmap compatible with it has one bit per
    // pixel.
    HBITMAP bm = CreateCompatibleBitmap(mono, 120, 40);
    HGDIOBJ old = SelectObject(mono, bm);
    HRGN all = CreateRectRgn(0, 0, 120, 40);
    FillRgn(mono, all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DeleteObject(all);
    // Font() records the handle for TearDown to delete, so it must be out of this second DC before
    // the test ends.
    HGDIOBJ oldFont = SelectObject(mono, Font("Arial", -20));
    SetBkMode(mono, TRANSPARENT);
    TextOutA(mono, 5, 5, "Mono", 4);
    int black = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            COLORREF c = GetPixel(mono, x, y);
            // Pixels at the edges of glyphs have to become fully black or fully white.
            EXPECT_TRUE(c == RGB(0, 0, 0) || c == RGB(255, 255, 255));
            black += c == 0;
        }
    EXPECT_GT(black, 40);
    SelectObject(mono, oldFont);
    SelectObject(mono, old);
    DeleteObject(bm);
    DeleteDC(mono);
}

TEST_F(TextDC, BadInputNeverCrashes) {
    SIZE sz{};
    TEXTMETRICA tm{};
    RECT r{0, 0, 100, 100};
    // Neither null nor a real handle, so it reaches the handle lookup itself.
    HDC bogus = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x12345678));
    EXPECT_FALSE(TextOutA(nullptr, 0, 0, "x", 1));
    EXPECT_FALSE(TextOutA(bogus, 0, 0, "x", 1));
    EXPECT_FALSE(TextOutA(dc, 0, 0, nullptr, 3));
    EXPECT_FALSE(TextOutA(dc, 0, 0, "abc", -1));
    // A count of 0 needs no string, while the null string with a count of 3 above fails.
    EXPECT_TRUE(TextOutA(dc, 0, 0, nullptr, 0));
    EXPECT_FALSE(ExtTextOutA(dc, 0, 0, 0, nullptr, "abc", 0xFFFFFFFFu, nullptr));
    // Rectangle options without a rectangle are not an error.
    EXPECT_TRUE(ExtTextOutA(dc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, nullptr, "abc", 3, nullptr));
    EXPECT_FALSE(GetTextExtentPoint32A(dc, "abc", 3, nullptr));
    EXPECT_FALSE(GetTextExtentPoint32A(dc, nullptr, 3, &sz));
    EXPECT_FALSE(GetTextExtentPoint32A(dc, "abc", -1, &sz));
    EXPECT_TRUE(GetTextExtentPoint32A(dc, "", 0, &sz));
    EXPECT_EQ(sz.cx, 0);
    // Empty text has no width but keeps the height of the font.
    EXPECT_GT(sz.cy, 0);
    EXPECT_FALSE(GetTextMetricsA(bogus, &tm));
    EXPECT_FALSE(GetTextMetricsA(dc, nullptr));
    EXPECT_EQ(DrawTextA(dc, "abc", -1, nullptr, 0), 0);
    EXPECT_EQ(DrawTextA(dc, nullptr, -1, &r, 0), 0);
    EXPECT_EQ(DrawTextA(bogus, "abc", -1, &r, 0), 0);
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
    EXPECT_EQ(GetTextFaceA(bogus, 0, nullptr), 0);
    // A huge font draws (clipped) and measures without trouble.
    Use(Font("Arial", -1000000));
    EXPECT_TRUE(TextOutA(dc, -500, -300, "Huge", 4));
    EXPECT_TRUE(GetTextExtentPoint32A(dc, "Huge", 4, &sz));
    EXPECT_GT(sz.cx, 1000);
    // Also turned, underlined and on an opaque background.
    SelectObject(dc, Font("Arial", -1000000, FW_NORMAL, 450, false, true));
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 255));
    EXPECT_TRUE(TextOutA(dc, 200, 120, "Huge", 4));
    // The whole 32-bit value is compared here, not the masked one that At returns, so the fill
    // must also leave the top byte at zero.
    EXPECT_GT(std::count(bits, bits + kW * kH, 0x0000FFu), 1000);
    SetBkMode(dc, TRANSPARENT);
    // Every byte value draws and measures.
    std::string all;
    // Starting from 1 keeps a zero byte out of the string, which would end it early for DrawTextA
    // with a length of -1.
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    SelectObject(dc, Font("Arial", -12, FW_NORMAL, 450));
    EXPECT_TRUE(TextOutA(dc, 10, 100, all.data(), static_cast<int>(all.size())));
    EXPECT_TRUE(DrawTextA(dc, all.data(), -1, &r, DT_WORDBREAK | DT_EXPANDTABS) > 0);
}

// ---- DrawText ---------------------------------------------------------------

TEST_F(TextDC, DrawTextCalcRectMeasuresLines) {
    Use(Font("Arial", -14));
    TEXTMETRICA tm = Metrics();
    RECT r{10, 20, 1000, 20};
    // The rectangle starts with no height. DT_CALCRECT keeps left and top and moves right and
    // bottom to fit the text.
    EXPECT_EQ(DrawTextA(dc, "Single line", -1, &r, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
    EXPECT_EQ(r.right, 10 + Extent("Single line").cx);
    EXPECT_EQ(r.bottom, 20 + tm.tmHeight);
    EXPECT_EQ(Ink().Empty(), true);  // nothing drawn

    // Two pixels more than "one two" needs, too little for a third word.
    RECT w{0, 0, Extent("one two").cx + 2, 0};
    int h = DrawTextA(dc, "one two three four", -1, &w, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(h, 3 * tm.tmHeight);  // "one two" / "three" / "four"
    EXPECT_EQ(w.bottom, h);
    // The right edge shrinks to the widest line, dropping the two spare pixels.
    EXPECT_EQ(w.right, Extent("one two").cx);
    RECT lines{0, 0, 500, 0};
    EXPECT_EQ(DrawTextA(dc, "a\r\nb\nc", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);
    RECT lead{0, 0, 500, 0};
    // External leading is added for each line, the last included, hence twice for two lines.
    EXPECT_EQ(DrawTextA(dc, "a\nb", -1, &lead, DT_CALCRECT | DT_EXTERNALLEADING),
              2 * (tm.tmHeight + tm.tmExternalLeading));
    RECT empty{0, 0, 500, 0};
    // Empty text counts as one line here, as it does in the layout.
    EXPECT_EQ(DrawTextA(dc, "", -1, &empty, DT_CALCRECT), tm.tmHeight);
    EXPECT_EQ(empty.right, 0);
}

TEST_F(TextDC, DrawTextAlignsAndClips) {
    Use(Font("Arial", -16));
    SetBkMode(dc, TRANSPARENT);
    RECT r{100, 50, 300, 150};
    int h = DrawTextA(dc, "Centre", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Box ink = Ink();
    EXPECT_NEAR((ink.left + ink.right) / 2, 200, 2);
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 100, 4);
    TEXTMETRICA tm = Metrics();
    // The result runs from the top of the rectangle to the bottom of the text. With a line height
    // of 18 that is 41 above the text plus 18, so 59.
    EXPECT_EQ(h, (100 - tm.tmHeight) / 2 + tm.tmHeight);

    Clear();
    DrawTextA(dc, "Right", -1, &r, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    ink = Ink();
    EXPECT_LE(ink.right, 300);
    // The last letter may stop a few pixels short of its own advance width.
    EXPECT_GE(ink.right, 296);
    EXPECT_LE(ink.bottom, 150);
    EXPECT_GE(ink.top, 150 - tm.tmHeight);

    Clear();
    RECT narrow{100, 50, 130, 150};
    DrawTextA(dc, "Much too wide", -1, &narrow, DT_SINGLELINE);
    ink = Ink();
    EXPECT_GE(ink.left, 100);
    EXPECT_LE(ink.right, 130);
    Clear();
    DrawTextA(dc, "Much too wide", -1, &narrow, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(Ink().right, 140);

    Clear();
    // Wide enough for one "Word" but not for two, so the text takes three lines.
    RECT wrap{10, 10, 10 + Extent("Word").cx + 4, 200};
    DrawTextA(dc, "Word Word Word", -1, &wrap, DT_WORDBREAK);
    ink = Ink();
    EXPECT_GT(ink.Height(), 2 * tm.tmHeight);
    EXPECT_LE(ink.bottom, 10 + 3 * tm.tmHeight);

    // An edit control leaves out a last line that would be cut off.
    Clear();
    // Room for one and a half lines. The second line must be missing altogether, not cut in half.
    RECT cut{10, 10, 300, 10 + tm.tmHeight + tm.tmHeight / 2};
    DrawTextA(dc, "first\nsecond", -1, &cut, DT_EDITCONTROL);
    EXPECT_LE(Ink().bottom, 10 + tm.tmHeight);
}

TEST_F(TextDC, DrawTextPrefixesTabsAndEllipsis) {
    Use(Font("Arial", -16));
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRICA tm = Metrics();
    RECT r{20, 20, 300, 60};
    DrawTextA(dc, "&File", -1, &r, DT_SINGLELINE);
    // The mnemonic underline: a row below the baseline under the 'F' only.
    int row = -1;
    for (int y = 20 + tm.tmAscent; y < 20 + tm.tmHeight && row < 0; ++y) {
        int n = 0;
        for (int x = 20; x < 20 + Extent("F").cx; ++x) n += At(x, y) != kWhite;
        // 'F' has nothing below the baseline, so only the underline can fill such a row. One
        // missing pixel is tolerated.
        if (n >= Extent("F").cx - 1) row = y;
    }
    ASSERT_GE(row, 0);
    // Two pixels into the 'l' the same row is blank again, so the underline has ended.
    EXPECT_EQ(At(20 + Extent("Fi").cx + 2, row), kWhite);
    EXPECT_LE(Ink().right, 20 + Extent("File").cx + 1);
    Clear();
    DrawTextA(dc, "&File", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_NEAR(Ink().right, 20 + Extent("&File").cx, 2);

    RECT calc{0, 0, 500, 0};
    DrawTextA(dc, "a\tb", -1, &calc, DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE);
    // A tab stop is eight average character widths by default. 'a' is narrower than that, so 'b'
    // starts at the first stop.
    EXPECT_EQ(calc.right, 8 * tm.tmAveCharWidth + Extent("b").cx);
    // DT_TABSTOP takes the characters per tab from bits 8 to 15 (which
    // therefore cannot carry DT_CALCRECT and the like).
    Clear();
    RECT stop{20, 20, 500, 60};
    // 4 << 8 is 0x400, the very value of DT_CALCRECT. With DT_TABSTOP it has to be read as four
    // characters per tab, and the text still has to be drawn.
    DrawTextA(dc, "a\tb", -1, &stop, DT_EXPANDTABS | DT_TABSTOP | DT_SINGLELINE | (4 << 8));
    EXPECT_NEAR(Ink().right, 20 + 4 * tm.tmAveCharWidth + Extent("b").cx, 2);

    Clear();
    // Room for "Long", the dots and one pixel more.
    RECT small{20, 100, 20 + Extent("Long").cx + Extent("...").cx + 1, 140};
    DrawTextA(dc, "Long text that does not fit", -1, &small, DT_SINGLELINE | DT_END_ELLIPSIS);
    Box ink = Ink();
    EXPECT_LE(ink.right, small.right);
    // The cut text must nearly fill the rectangle; dropping more letters than needed would fail
    // here.
    EXPECT_GT(ink.right, small.right - Extent("...").cx);
}

}  // namespace
