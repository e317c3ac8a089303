// Dimension lines, the automatic dimensions of walls and decks, and the
// dimension objects. A label is checked against the same text drawn with the
// same font by GDI itself: the ink of the two must cover the same pixels.
#include <cstdio>
#include <cstring>
#include <string>

#include "planview/dimension_util.h"
#include "planview/draw_util.h"
#include "plan_draw_fixture.h"
#include "shell/shell.h"

namespace {

class DimensionsTest : public PlanDrawTest {
protected:
    void SetUp() override {
        PlanDrawTest::SetUp();
        Set(s, DS_AUTO_DIMENSIONS, 1);
        Set(s, DS_CALLOUTS, 1);
    }

    struct Metrics {
        int extent;  // text width on the DC
        int ascent;
        int descent;
        int leading;
    };

    // The ink of a text drawn with the font at the logical point (black on
    // white, the plan's mapping), compared with the plan over a region of
    // logical coordinates. Returns the mismatching pixels; ink holds the
    // reference's inked pixels.
    int CompareText(const LOGFONTA& lf, const std::string& text, int x, int y, UINT align,
                    RECT region, int* ink = nullptr, Metrics* metrics = nullptr) {
        HDC ref = CreateCompatibleDC(nullptr);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = kWidth;
        bi.bmiHeader.biHeight = -kHeight;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bmp = CreateDIBSection(ref, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ oldBmp = SelectObject(ref, bmp);
        std::memset(bits, 0xFF, size_t(kWidth) * kHeight * 4);
        SetWindowOrgEx(ref, -kOriginX, -kOriginY, nullptr);
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ oldFont = SelectObject(ref, font);
        SetBkMode(ref, TRANSPARENT);
        SetTextAlign(ref, align);
        TextOutA(ref, x, y, text.c_str(), int(text.size()));
        if (metrics) {
            SIZE size{};
            GetTextExtentPoint32A(ref, text.c_str(), int(text.size()), &size);
            TEXTMETRICA tm{};
            GetTextMetricsA(ref, &tm);
            *metrics = {int(size.cx), int(tm.tmAscent), int(tm.tmDescent),
                        int(tm.tmExternalLeading)};
        }
        const auto* px = static_cast<const uint32_t*>(bits);
        int mismatches = 0, inked = 0;
        for (int ly = region.top; ly < region.bottom; ++ly) {
            for (int lx = region.left; lx < region.right; ++lx) {
                const int dx = lx + kOriginX, dy = ly + kOriginY;
                const bool refInk = (px[dy * kWidth + dx] & 0xFFFFFF) != 0xFFFFFF;
                const bool planInk = AtDevice(dx, dy) != background;
                inked += refInk;
                mismatches += refInk != planInk;
            }
        }
        if (ink) *ink = inked;
        SelectObject(ref, oldFont);
        DeleteObject(font);
        SelectObject(ref, oldBmp);
        DeleteObject(bmp);
        DeleteDC(ref);
        return mismatches;
    }

    Metrics Measure(const LOGFONTA& lf, const std::string& text) {
        Metrics m{};
        CompareText(lf, text, 0, 0, TA_BASELINE, RECT{0, 0, 0, 0}, nullptr, &m);
        return m;
    }

    // A label of the automatic dimensions along a horizontal line: centred
    // `across` points above (+) or below (-) the plan point (x, 0), with its
    // text inside its box. The points go through the view as the plan's do.
    void ExpectAlongLabel(const std::string& text, float x, float across) {
        SCOPED_TRACE(text);
        const plan::ViewPoint p = plan::ToView(x, 0.0f, 0.0f);
        float mx = 0, my = 0;
        plan::Polar(p.x, p.y, across > 0 ? 1.5707964f : -1.5707964f, std::fabs(across), &mx, &my);
        const Metrics m = Measure(gDimensionFont, text);
        const int halfWidth = (m.extent + 6) / 2, halfHeight = m.ascent / 2;
        const int cx = plan::Round(mx), cy = plan::Round(my);
        const RECT box{cx - halfWidth + 1, cy - halfHeight + 1, cx + halfWidth - 1,
                       cy + halfHeight};
        // The baseline lies half the ascent below M, across the line.
        float vx = 0, vy = 0;
        GetPointFromLengthAndAngle(1.5707964f, float(m.ascent) / 2.0f, &vx, &vy);
        int ink = 0;
        EXPECT_EQ(CompareText(gDimensionFont, text, cx, plan::Round(my - vy),
                              TA_BASELINE | TA_CENTER, box, &ink),
                  0);
        EXPECT_GT(ink, 20);
    }

    // The label of a dimension object: the text at the centre of its label.
    void ExpectObjectLabel(ObjectRecord* dimension, const std::string& text) {
        SCOPED_TRACE(text);
        DimensionLink* link = GetDimensionLink(dimension);
        ASSERT_NE(link, nullptr);
        float cx = 0, cy = 0;
        GetObjectCenter(link->label, &cx, &cy);
        const LOGFONTA& lf = GetDimensionLabelLink(link->label)->font;
        const Metrics m = Measure(lf, text);
        const float w = float(m.extent + 2), h = float(m.ascent + m.descent + m.leading);
        const int x = plan::Round(cx - w / 2) + 1;
        const int y = plan::Round(cy + h / 2) - m.descent;
        int ink = 0;
        const RECT cell{x, y - m.ascent, x + m.extent, y + m.descent};
        EXPECT_EQ(CompareText(lf, text, x, y, TA_BASELINE | TA_LEFT, cell, &ink), 0);
        EXPECT_GT(ink, 20);
    }

    ObjectRecord* Wall240() { return scene::MakeWall({{-120, 0}, {120, 0}}, first); }
    ObjectRecord* Door(ObjectRecord* wall, float at, uint16_t style = 502) {
        scene::Opening door;
        door.style = style;
        door.centerFromA = at;
        door.width = 72.0f;    // 36 inches
        door.height = 160.0f;  // 80 inches
        return scene::AddOpening(wall, door);
    }
};

TEST_F(DimensionsTest, DimensionObjectsShowTheirLengthHorizontally) {
    struct Case {
        float length;  // plan points
        uint16_t system;
        bool vertical;
        const char* text;
    } cases[] = {{36.0f, 3, false, "1'-6\""},
                 {47.98f, 3, false, "2'-0\""},  // 23.99 inches: not 1'-12"
                 {20.0f, 3, false, "10\""},
                 {36.0f, 4, false, "0.46 m."},
                 {36.0f, 3, true, "1'-6\""}};
    for (const Case& c : cases) {
        Clear();
        Set(s, DS_UNIT_SYSTEM, c.system);
        const float h = c.length / 2;
        ObjectRecord* d = c.vertical ? scene::MakeDimension({0, -h}, {0, h}, {-60, 0}, first)
                                     : scene::MakeDimension({-h, 60}, {h, 60}, {0, 0}, first);
        Draw();
        ExpectObjectLabel(d, c.text);
        DeleteLayerObjects(first);
    }
}

TEST_F(DimensionsTest, LabelsDrawnInOneRedrawEachFitTheirOwnTextAndFont) {
    // One walk draws them all: the same text twice, a wider text, and the
    // first text again in a bigger font, then in the first font.
    ObjectRecord* a = scene::MakeDimension({-260, -150}, {-200, -150}, {-230, -180}, first);
    ObjectRecord* b = scene::MakeDimension({-60, -150}, {0, -150}, {-30, -180}, first);
    ObjectRecord* c = scene::MakeDimension({60, -150}, {270, -150}, {165, -180}, first);
    ObjectRecord* d = scene::MakeDimension({-260, 100}, {-200, 100}, {-230, 70}, first);
    ObjectRecord* e = scene::MakeDimension({60, 100}, {120, 100}, {90, 70}, first);
    DimensionLabelLink* big = GetDimensionLabelLink(GetDimensionLink(d)->label);
    ASSERT_NE(big, nullptr);
    big->font.lfHeight = big->font.lfHeight * 2;
    Draw();
    ExpectObjectLabel(a, "2'-6\"");
    ExpectObjectLabel(b, "2'-6\"");
    ExpectObjectLabel(c, "8'-9\"");
    ExpectObjectLabel(d, "2'-6\"");
    ExpectObjectLabel(e, "2'-6\"");
}

TEST_F(DimensionsTest, DimensionObjectDrawsExtensionsLineAndMarks) {
    // Measures (-100, 60) to (100, 60), its line at depth 0.
    scene::MakeDimension({-100, 60}, {100, 60}, {0, 0}, first);
    Draw();
    EXPECT_NE(At(-60, 0), background);    // the dimension line
    EXPECT_NE(At(100, 30), background);   // the extension lines, 5 off the
    EXPECT_NE(At(-100, 30), background);  // measured points to 7 past the line
    EXPECT_EQ(At(100, 57), background);
    EXPECT_NE(At(100, -6), background);
    EXPECT_EQ(At(100, -9), background);
}

TEST_F(DimensionsTest, MarksOutsideDrawLeadersAndNoLineBetween) {
    ObjectRecord* d = scene::MakeDimension({-100, 60}, {100, 60}, {0, 0}, first);
    GetDimensionLink(d)->attributes |= 0x80;
    Draw();
    EXPECT_EQ(At(-60, 0), background);
    EXPECT_EQ(At(60, 0), background);
    EXPECT_NE(At(-125, 0), background);  // 36-point leaders outward
    EXPECT_NE(At(125, 0), background);
    EXPECT_EQ(At(-140, 0), background);
}

TEST_F(DimensionsTest, BoxedLabelIsOutlined) {
    ObjectRecord* d = scene::MakeDimension({-100, 60}, {100, 60}, {0, 0}, first);
    DimensionLink* link = GetDimensionLink(d);
    const Metrics m = Measure(gDimensionFont, "8'-4\"");
    const int top = plan::Round(0.0f - float(m.ascent + m.descent + m.leading) / 2.0f) - 1;
    Draw();
    EXPECT_EQ(AtDevice(kOriginX, kOriginY + top), background);
    link->attributes |= 0x100;
    Draw();
    EXPECT_EQ(AtDevice(kOriginX, kOriginY + top), foreground);
    ExpectObjectLabel(d, "8'-4\"");
}

TEST_F(DimensionsTest, WithoutItsLabelADimensionDrawsNoText) {
    ObjectRecord* d = scene::MakeDimension({-100, 60}, {100, 60}, {0, 0}, first);
    GetDimensionLink(d)->label = nullptr;  // still in the layer, alone
    DimensionLabelLink* labelLink = nullptr;
    ObjectRecord* label = nullptr;
    for (ObjectRecord* o = first->firstObject; o; o = o->next) {
        if (o->kind == OBJ_DIMENSION_TEXT) label = o;
        for (ObjectRecord* c = o->firstChild; c; c = c->next) {
            if (c->kind == OBJ_DIMENSION_TEXT) label = c;
        }
    }
    ASSERT_NE(label, nullptr);
    labelLink = GetDimensionLabelLink(label);
    labelLink->dimension = nullptr;
    for (VertexRecord* v = label->firstVertex; v; v = v->next) v->position[2] += 40.0f;
    RecomputeObjectBounds(label);
    Draw();
    // The line runs on through where the label was; the label alone says
    // "0.00" at its bottom left.
    for (int x = -30; x <= -16; ++x) EXPECT_NE(At(float(x), 0), background) << x;
    LOGFONTA lf{};
    HGDIOBJ current = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SelectObject(dc, current);
    GetObjectA(current, sizeof(lf), &lf);
    float r[4] = {label->planBounds[0], label->planBounds[1], label->planBounds[2],
                  label->planBounds[3]};
    const int x = plan::Round(r[1]) + 3, y = plan::Round(r[2]) - 3;
    const Metrics m = Measure(lf, "0.00");
    int ink = 0;
    EXPECT_EQ(
        CompareText(lf, "0.00", x, y, TA_BASELINE, RECT{x, y - m.ascent, x + m.extent, y}, &ink),
        0);
    EXPECT_GT(ink, 10);
}

TEST_F(DimensionsTest, WallSpanChainsFromOpeningToOpening) {
    // 10 feet of wall, a 3-foot door 2 feet from A: 2'-0" to the door, the
    // rest computed from the total, the door's size on the other side.
    ObjectRecord* wall = Wall240();
    Door(wall, 48.0f);
    Draw();
    ExpectAlongLabel("2'-0\"", -96, 20);
    ExpectAlongLabel("8'-0\"", 24, 20);
    ExpectAlongLabel("3'-0\" x 6'-8\"", -72, -20);
    EXPECT_EQ(CountNot(background, -100, -48, 100, -32), 0);  // no overall dimension
}

TEST_F(DimensionsTest, TwoOpeningsAddTheOverallDimension) {
    ObjectRecord* wall = Wall240();
    Door(wall, 48.0f);
    Door(wall, 168.0f);
    Draw();
    ExpectAlongLabel("10'-0\"", 0, 40);
    ExpectAlongLabel("5'-0\"", -12, 20);
    ExpectAlongLabel("3'-0\"", 84, 20);
}

TEST_F(DimensionsTest, ExactHalvesRoundUpAndDownInTurn) {
    const float a[2] = {-100, 0}, b[2] = {100, 0};
    const float p[3][2] = {{-100, 0}, {-87, 0}, {-74, 0}};  // 13 points: 6.5 inches
    gDimRoundToggle = 1;
    int32_t feet = -1, inches = -1;
    DrawDimensionLine(dc, a, b, p[0], p[1], 1, 5, 0, &feet, &inches, 0, 0, 5);
    EXPECT_EQ(feet, 0);
    EXPECT_EQ(inches, 7);
    DrawDimensionLine(dc, a, b, p[1], p[2], 1, 5, 0, &feet, &inches, 0, 0, 5);
    EXPECT_EQ(inches, 6);
    // With use-given the outs give the label.
    feet = 3, inches = 4;
    Clear();
    DrawDimensionLine(dc, a, b, p[0], p[2], 1, 5, 0, &feet, &inches, 1, 0, 5);
    EXPECT_EQ(feet, 3);
    ExpectAlongLabel("3'-4\"", -87, 20);
}

// A length beyond the 32-bit feet shows the most feet and no inch part.
TEST_F(DimensionsTest, AnEndlessLengthSaturatesItsFeetWithoutInches) {
    const float a[2] = {-1e30f, 0}, b[2] = {1e30f, 0};
    int32_t feet = 0, inches = -1;
    DrawDimensionLine(dc, a, b, a, b, 1, 5, 0, &feet, &inches, 0, 0, 5);
    EXPECT_EQ(feet, INT32_MAX);
    EXPECT_EQ(inches, 0);
    ExpectAlongLabel("2147483647'-0\"", 0, 20);
}

TEST_F(DimensionsTest, ALabelRunningRightToLeftIsTurnedToReadLeftToRight) {
    // From B to A with the dimension on the same side: the label still reads
    // upright, left to right.
    const float a[2] = {-100, 0}, b[2] = {100, 0};
    int32_t feet = 0, inches = 0;
    DrawDimensionLine(dc, b, a, b, a, 0, 5, 0, &feet, &inches, 0, 0, 5);
    ExpectAlongLabel("8'-4\"", 0, 20);
}

TEST_F(DimensionsTest, WithoutTheDimensionSettingWallsShowNoneButDecksDo) {
    Set(s, DS_AUTO_DIMENSIONS, 0);
    Set(s, DS_CALLOUTS, 0);
    Wall240();
    ObjectRecord* deck =
        scene::Make(OBJ_DECK, {{-100, 100}, {100, 100}, {100, 200}, {-100, 200}}, first, 1);
    Draw();
    EXPECT_EQ(CountNot(background, -130, -40, 130, -10), 0);
    EXPECT_EQ(CountNot(background, -130, 10, 130, 40), 0);
    // The deck's sides are measured, outside the deck.
    EXPECT_GT(CountNot(background, -90, 60, 90, 95), 30);
    EXPECT_EQ(Get(s, DS_AUTO_DIMENSIONS), 0);  // put back
    (void)deck;
}

TEST_F(DimensionsTest, SideFlagsSuppressDimensionsAndCalloutsOfASpan) {
    struct Case {
        uint32_t flags;
        bool dimensions;
        bool callouts;
    } cases[] = {{0, true, true}, {1, false, true}, {2, true, false}, {3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Clear();
        ObjectRecord* wall = Wall240();
        Door(wall, 48.0f);
        wall->firstVertex->sideFlags = c.flags;
        Draw();
        EXPECT_EQ(CountNot(background, -125, -45, 125, -10) > 0, c.dimensions);
        EXPECT_EQ(CountNot(background, -125, 12, 125, 45) > 0, c.callouts);
        DeleteLayerObjects(first);
    }
}

TEST_F(DimensionsTest, TrackingLabelInvertsAndLeavesTheInvertingMode) {
    const float a[2] = {-100, 0}, b[2] = {100, 0};
    int32_t feet = 0, inches = 0;
    const auto before = Snapshot();
    SetROP2(dc, R2_NOT);
    DrawDimensionLine(dc, a, b, a, b, 1, 5, 1, &feet, &inches, 0, 0, 5);
    EXPECT_EQ(GetROP2(dc), R2_NOT);
    EXPECT_GT(CountNot(background, -110, -30, 110, 0), 100);
    DrawDimensionLine(dc, a, b, a, b, 1, 5, 1, &feet, &inches, 0, 0, 5);
    EXPECT_TRUE(Snapshot() == before);
    SetROP2(dc, R2_COPYPEN);
}

TEST_F(DimensionsTest, RubberBandIsABlackBandWithItsLength) {
    Set(s, DS_AUTO_DIMENSIONS, 0);  // live dimensions show anyway
    DrawRubberBandDimension(dc, -100, 0, 0, 100, 0, 0, 12);
    SetROP2(dc, R2_COPYPEN);
    EXPECT_EQ(At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(At(0, 5), RGB(0, 0, 0));
    EXPECT_EQ(At(0, 8), background);
    EXPECT_GT(CountNot(background, -110, -30, 110, -8), 100);
}

TEST(LengthTextTest, FeetAndInchesCarryTwelveInches) {
    struct Case {
        float inches;
        const char* text;
    } cases[] = {
        {18.0f, "1'-6\""}, {23.99f, "2'-0\""}, {11.4f, "11\""}, {0.4f, "0\""}, {120.0f, "10'-0\""}};
    for (const Case& c : cases) {
        int32_t feet = 0, inches = 0;
        plan::RoundedFeetInches(c.inches, &feet, &inches);
        EXPECT_EQ(plan::FeetInchesText(feet, inches), c.text) << c.inches;
    }
    EXPECT_EQ(plan::MetresText(39.37f), "1.00 m.");
    int32_t feet = 0, inches = 0;
    plan::RoundedFeetInches(1e30f, &feet, &inches);  // saturates, no overflow
    EXPECT_EQ(feet, INT32_MAX);
    EXPECT_EQ(inches, 0);
}

// Negative and extreme feet and inches (a saturated or mirrored length) read
// as printf writes them.
TEST(LengthTextTest, FeetAndInchesReadAsPrintfWritesThem) {
    const int32_t values[] = {0,  1,   -1,    9,       10,        -10,      11,
                              99, 100, 12345, -987654, INT32_MAX, INT32_MIN};
    for (int32_t feet : values) {
        for (int32_t inches : values) {
            char want[64];
            if (feet != 0)
                std::snprintf(want, sizeof want, "%ld'-%ld\"", long(feet), long(inches));
            else
                std::snprintf(want, sizeof want, "%ld\"", long(inches));
            EXPECT_EQ(plan::FeetInchesText(feet, inches), want) << feet << " " << inches;
        }
    }
}

}  // namespace
