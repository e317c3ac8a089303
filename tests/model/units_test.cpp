// Units, plan points and plan zoom.
#include <cmath>
#include <limits>
#include <string>

#include "geometry_fixture.h"

namespace {

class UnitsTest : public GeometryTest {
protected:
    void SetUnit(uint16_t code) { Set(settings(), DS_UNIT_CODE, code); }
    void SetScale(float scale) { Set(settings(), DS_PLAN_SCALE, scale); }
};

// Each case goes from the unit to inches to plan points and back again, so a factor that is wrong
// in one direction shows even where the other is right.
TEST_F(UnitsTest, EveryUnitConvertsThroughInchesAndBack) {
    struct Case {
        uint16_t code;
        float inchesPerUnit;
    } cases[] = {{1, 1.0f},     {2, 12.0f},   {3, 36.0f},  {4, 63360.0f},
                 {5, 0.03937f}, {6, 0.3937f}, {7, 3.937f}, {8, 39.37f}};
    for (const Case& c : cases) {
        SetUnit(c.code);
        EXPECT_FLOAT_EQ(UnitsToInches(1.0f, settings()), c.inchesPerUnit) << c.code;
        // The factor is compared exactly once cast to float, so it must round to the very float
        // listed in the table.
        EXPECT_EQ(float(InchesPerUnit(c.code)), c.inchesPerUnit) << c.code;
        EXPECT_FLOAT_EQ(InchesToUnits(c.inchesPerUnit, settings()), 1.0f) << c.code;
        // Default scale 36: one inch is 2 plan points.
        EXPECT_FLOAT_EQ(UnitsToPoints(1.0f, settings(), 0), 2.0f * c.inchesPerUnit) << c.code;
        EXPECT_NEAR(PointsToUnits(2.0f * c.inchesPerUnit, settings(), 0), 1.0f, 1e-5) << c.code;
    }
}

// These converters take no settings and have a fixed unit each, but must use the same factors as
// the unit codes: 2 feet are 2 * 12 = 24 inches, and 10 centimetres are 10 * 0.3937 = 3.937.
TEST_F(UnitsTest, NamedConvertersMatchTheTable) {
    EXPECT_FLOAT_EQ(FeetToInches(2), 24);
    EXPECT_FLOAT_EQ(InchesToFeet(24), 2);
    EXPECT_FLOAT_EQ(YardsToInches(1), 36);
    EXPECT_FLOAT_EQ(InchesToYards(72), 2);
    EXPECT_FLOAT_EQ(MilesToInches(1), 63360);
    EXPECT_FLOAT_EQ(InchesToMiles(63360), 1);
    EXPECT_FLOAT_EQ(CentimetersToInches(10), 3.937f);
    EXPECT_FLOAT_EQ(InchesToCentimeters(3.937f), 10);
    EXPECT_FLOAT_EQ(DecimetersToInches(1), 3.937f);
    EXPECT_FLOAT_EQ(InchesToDecimeters(3.937f), 1);
    EXPECT_FLOAT_EQ(MetersToInches(1), 39.37f);
    EXPECT_FLOAT_EQ(InchesToMeters(39.37f), 1);
}

TEST_F(UnitsTest, MillimetresGoThroughPoint03937NotThrough25Point4) {
    // 25.4 * 0.03937 is 0.999998, some thirty float steps below 1. That is well outside the four
    // steps EXPECT_FLOAT_EQ allows, so the exact factor of 25.4 would fail here.
    EXPECT_FLOAT_EQ(MillimetersToInches(25.4f), 0.999998f);
    EXPECT_NE(MillimetersToInches(25.4f), 1.0f);
    EXPECT_FLOAT_EQ(InchesToMillimeters(1.0f), 25.40005f);
    // The conversion through the unit code must agree with the named converters, down to the same
    // small difference from 1.
    SetUnit(UNIT_MILLIMETERS);
    EXPECT_FLOAT_EQ(UnitsToInches(25.4f, settings()), 0.999998f);
    EXPECT_FLOAT_EQ(InchesToUnits(1.0f, settings()), 25.40005f);
}

TEST_F(UnitsTest, DefaultsAndFeet) {
    EXPECT_FLOAT_EQ(UnitsToPoints(1.0f, settings(), 0), 2.0f);
    EXPECT_FLOAT_EQ(PointsToUnits(2.0f, settings(), 0), 1.0f);
    SetUnit(UNIT_FEET);
    // A foot is 12 inches, and at the default scale of 36 each inch is 2 points: 12 * 2 = 24.
    EXPECT_FLOAT_EQ(UnitsToPoints(1.0f, settings(), 0), 24.0f);
    EXPECT_FLOAT_EQ(PointsToUnits(24.0f, settings(), 0), 1.0f);
}

TEST_F(UnitsTest, UnitCodesOutsideTheTableAreInches) {
    // The codes just below and just above the table, and the largest a 16-bit code can hold. With
    // a factor of 1, 7.5 units are 7.5 inches and 15 points.
    for (uint16_t code : {0, 9, 65535}) {
        SetUnit(code);
        EXPECT_FLOAT_EQ(UnitsToInches(7.5f, settings()), 7.5f) << code;
        EXPECT_EQ(InchesPerUnit(code), 1.0) << code;
        EXPECT_FLOAT_EQ(InchesToUnits(7.5f, settings()), 7.5f) << code;
        EXPECT_FLOAT_EQ(UnitsToPoints(7.5f, settings(), 0), 15.0f) << code;
    }
}

TEST_F(UnitsTest, NoSettingsLeavesTheValueAloneEvenWithZoom) {
    SetZoom(0.5f);
    // Missing settings end the conversion before the zoom is looked at. If the flag still counted,
    // the answer would be 1.5.
    EXPECT_FLOAT_EQ(UnitsToPoints(3.0f, nullptr, 1), 3.0f);
    EXPECT_FLOAT_EQ(PointsToUnits(3.0f, nullptr, 1), 3.0f);
    EXPECT_FLOAT_EQ(UnitsToInches(3.0f, nullptr), 3.0f);
    EXPECT_FLOAT_EQ(InchesToUnits(3.0f, nullptr), 3.0f);
    EXPECT_FLOAT_EQ(InchesToPoints(3.0f, nullptr), 3.0f);
}

TEST_F(UnitsTest, ZoomFlagZoomsBothWays) {
    SetZoom(0.5f);
    // One inch is 2 points, times the zoom of 0.5 is 1. Since the other direction multiplies by
    // the zoom as well, the two calls with the flag set do not undo each other: this 1 point would
    // come back as 0.25 units.
    EXPECT_FLOAT_EQ(UnitsToPoints(1.0f, settings(), 1), 1.0f);
    // The zoom multiplies the units too; it is not divided out.
    EXPECT_FLOAT_EQ(PointsToUnits(2.0f, settings(), 1), 0.5f);
}

TEST_F(UnitsTest, InchesToPointsUsesThePlanScale) {
    EXPECT_FLOAT_EQ(InchesToPoints(96.0f, settings()), 192.0f);
    // A floor going from 120 to 96 inches moves the floors above by 48 points.
    EXPECT_FLOAT_EQ(InchesToPoints(120.0f - 96.0f, settings()), 48.0f);
    // Points per inch are 72 divided by the plan scale: 2 at 36, but 1 at 72, so 96 inches are now
    // 96 points.
    SetScale(72.0f);
    EXPECT_FLOAT_EQ(InchesToPoints(96.0f, settings()), 96.0f);
    SetUnit(UNIT_FEET);  // the design unit does not matter: heights are inches
    EXPECT_FLOAT_EQ(InchesToPoints(96.0f, settings()), 96.0f);
}

TEST_F(UnitsTest, UnusableScaleOrZoomFallsBackToTheDefaults) {
    // NaN is false in every ordered comparison, so a bare test for zero or less would let it
    // through. Infinity is positive and needs a finiteness test too.
    const float bad[] = {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()};
    for (float v : bad) {
        SetScale(v);
        SetZoom(v);
        // The zoom flag is 0 here, so the plan scale alone is tested. A NaN that leaked into the
        // result would fail, as it equals nothing.
        EXPECT_FLOAT_EQ(UnitsToPoints(1.0f, settings(), 0), 2.0f) << v;
        EXPECT_FLOAT_EQ(PointsToUnits(2.0f, settings(), 0), 1.0f) << v;
        EXPECT_FLOAT_EQ(InchesToPoints(1.0f, settings()), 2.0f) << v;
        EXPECT_FLOAT_EQ(ZoomFloat(10.0f), 6.0f) << v;  // the default zoom 0.6
        // 5 * 0.6 + 0.5 is 3.5, cut to 3.
        EXPECT_EQ(ZoomInt(5), 3) << v;
        EXPECT_TRUE(std::isfinite(UnzoomFloat(10.0f))) << v;
    }
}

TEST_F(UnitsTest, ZoomIntAddsHalfAndTruncatesTowardZero) {
    struct Case {
        float zoom;
        int32_t in, out;
    } cases[] = {{0.6f, 5, 3}, {0.6f, -5, -2}, {2.0f, -3, -5}, {2.0f, 3, 6}, {0.5f, 3, 2}};
    for (const Case& c : cases) {
        SetZoom(c.zoom);
        EXPECT_EQ(ZoomInt(c.in), c.out) << c.zoom << " " << c.in;
    }
}

TEST_F(UnitsTest, ZoomFamilyAtZoomOneOrWithoutDocumentIsIdentity) {
    SetZoom(1.0f);
    EXPECT_EQ(ZoomFloat(3.3f), 3.3f);
    EXPECT_EQ(UnzoomFloat(3.3f), 3.3f);
    EXPECT_EQ(ZoomInt(40000), 40000);
    // 40000 does not fit in 16 signed bits. It must survive at zoom 1, which shows that the
    // rectangle is left untouched instead of being multiplied by 1 and wrapped.
    RECT r = {40000, 1, 2, 3};
    ZoomRect(&r);
    EXPECT_EQ(r.left, 40000);

    // The zoom is set to 2 while the document is still there, so the unchanged values below can
    // come only from the missing document, not from a zoom of 1.
    SetZoom(2.0f);
    gCurrentDocument = nullptr;
    EXPECT_EQ(ZoomFloat(3.3f), 3.3f);
    EXPECT_EQ(UnzoomFloat(3.3f), 3.3f);
    EXPECT_EQ(ZoomInt(7), 7);
    float fr[4] = {1, 2, 3, 4};
    ZoomFloatRect(fr);
    UnzoomFloatRect(fr);
    EXPECT_EQ(fr[3], 4);
    // The checks above are EXPECT and not ASSERT, so a failure does not leave the test early and
    // this restore still runs.
    gCurrentDocument = doc_;
}

TEST_F(UnitsTest, ZoomRectWrapsTo16Bits) {
    SetZoom(2.0f);
    RECT r = {20000, -10, 5, -20000};
    ZoomRect(&r);
    // 20000 doubled is 40000, past the 16-bit limit of 32767, and wraps to -25536. At the bottom,
    // -40000 + 0.5 is cut to -39999 and wraps the other way, to 25537.
    EXPECT_EQ(r.left, 40000 - 65536);
    EXPECT_EQ(r.top, -19);  // -20 + 0.5 truncated toward zero
    EXPECT_EQ(r.right, 10);
    EXPECT_EQ(r.bottom, -39999 + 65536);
    ZoomRect(nullptr);  // nothing happens
}

TEST_F(UnitsTest, FloatZoomFamily) {
    SetZoom(0.5f);
    EXPECT_FLOAT_EQ(ZoomFloat(3.0f), 1.5f);
    EXPECT_FLOAT_EQ(UnzoomFloat(3.0f), 6.0f);
    float r[4] = {2, 4, 6, 8};
    ZoomFloatRect(r);
    EXPECT_FLOAT_EQ(r[0], 1);
    EXPECT_FLOAT_EQ(r[3], 4);
    // Dividing by the same zoom undoes the call above; with 0.5 both steps are exact in a float.
    UnzoomFloatRect(r);
    EXPECT_FLOAT_EQ(r[0], 2);
    EXPECT_FLOAT_EQ(r[3], 8);
    ZoomFloatRect(nullptr);
    UnzoomFloatRect(nullptr);
}

// A plain number, as an angle or a pitch is typed: the number forms of a
// length with a sign, and nothing after them; a "-" between two whole numbers
// is feet and inches, which no plain number is.
TEST(TypedNumbers, TakeTheNumberFormsOfALengthWithoutAUnit) {
    // The sign covers the whole number and its fraction together: "-7 1/2" is -(7 + 0.5) = -7.5,
    // not -6.5. Blanks may stand around the number, after the sign and around the dash before a
    // fraction.
    const struct {
        const char* text;
        double value;
    } taken[] = {
        {"22 1/2", 22.5}, {"22-1/2", 22.5}, {"22 - 1/2", 22.5}, {"1/2", 0.5},  {"-7 1/2", -7.5},
        {"-1/2", -0.5},   {"22.5", 22.5},   {".5", 0.5},        {" +45 ", 45}, {"- 3", -3},
        {"-0", 0},        {"3/2", 1.5},     {"90", 90},
    };
    for (const auto& c : taken) {
        const TypedNumber n = ReadTypedNumber(c.text);
        EXPECT_TRUE(n.ok) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(n.value, c.value) << '"' << c.text << '"';
        // Zero has no sign: "-0" shows as 0.
        EXPECT_EQ(std::signbit(n.value), c.value < 0) << '"' << c.text << '"';
    }
    // A second number is taken only as a fraction, so "1 2" and "1-6" fail where "1 1/2" would
    // pass. A zero divisor, a decimal inside a fraction, a doubled sign and a unit of any kind are
    // refused as well.
    for (const char* text :
         {"",       " ",  "5-3", "-5-3",  "1-6",   "5 -3", "1 2",   "3/8 3/8", "1/0",
          "0/4",    "3/", "/4",  "1.5/2", "1/2/3", "--3",  "1.5.2", "12,5",    "90 deg",
          "90\xB0", "5'", "5\"", "5 cm",  "abc",   "-",    "."})
        EXPECT_FALSE(ReadTypedNumber(text).ok) << '"' << text << '"';
}

// A number of some 400 digits is beyond a double: neither reader takes it,
// whole or as a fraction of two such numbers (an infinity over an infinity,
// which is no number at all).
TEST(TypedNumbers, NeitherReaderTakesANumberThatIsNotFinite) {
    // The largest double is about 1.8e308, so 400 nines overflow to infinity, while the 300 used
    // further down still fit.
    const std::string huge(400, '9');
    for (const std::string& text :
         {huge, huge + "/" + huge, huge + "/3", "1 " + huge + "/7", "-" + huge + "/" + huge}) {
        EXPECT_FALSE(ReadTypedNumber(text).ok) << text.size();
        for (bool metric : {false, true}) {
            EXPECT_FALSE(ReadTypedLength(text, metric).ok) << text.size();
            EXPECT_FALSE(ReadTypedLength(text + " in", false).ok) << text.size();
        }
    }
    EXPECT_FALSE(ReadTypedLength(huge + "'-3\"", false).ok);
    // Within a double a long number is only large, and saturates as a float.
    const std::string large(300, '9');
    // An ASSERT, so that the value is not read from a refused result.
    ASSERT_TRUE(ReadTypedLength(large + "/" + large, false).ok);
    EXPECT_DOUBLE_EQ(ReadTypedLength(large + "/" + large, false).value, 1.0);
    EXPECT_TRUE(ReadTypedNumber(large).ok);
}

}  // namespace
