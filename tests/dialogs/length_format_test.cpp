// Lengths written in each of the seven number formats, in both forms.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "dialogs/dialogs.h"
#include "model/settings.h"
#include "model/units.h"

namespace {

struct Case {
    uint16_t format;
    uint16_t unitSystem;  // 3 English, 4 metric
    uint16_t unitCode;    // design unit: 1 inches ... 5 millimetres
    uint8_t raw;
    float value;
    const char* text;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.format << (c.raw ? " raw " : " dialog ") << c.value;
}

class LengthFormat : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { s = NewDesignSettings(); }
    void TearDown() override { FreeDesignSettings(s); }
    DesignSettings* s = nullptr;
};

TEST_P(LengthFormat, WritesTheTextOfTheFormat) {
    const Case& c = GetParam();
    Set(s, DS_NUMBER_FORMAT, c.format);
    Set(s, DS_UNIT_SYSTEM, c.unitSystem);
    Set(s, DS_UNIT_CODE, c.unitCode);
    char text[256];
    FormatLength(c.value, text, sizeof text, s, c.raw);
    EXPECT_STREQ(text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, LengthFormat,
    ::testing::Values(Case{5058, 3, 1, 1, 62.6f, "63"}, Case{5059, 3, 1, 1, 62.66f, "62.7"},
                      Case{5060, 3, 1, 1, 63.0f, "63.00\""}, Case{5061, 3, 1, 1, 1.0f, "1.000"},
                      Case{5062, 3, 1, 0, 1.0f, "1.0000"},
                      // Whole inches, halves away from zero.
                      Case{5063, 3, 1, 1, 62.5f, "63\""}, Case{5063, 3, 1, 1, 0.7f, "1\""},
                      // Feet and inches.
                      Case{5064, 3, 1, 1, 63.0f, "5'-3\""}, Case{5064, 3, 1, 1, 7.0f, "7\""},
                      Case{5064, 3, 1, 1, 11.96f, "1'-0\""}, Case{5064, 3, 1, 1, 12.0f, "1'-0\""},
                      Case{5064, 3, 1, 1, -63.0f, "-5'-3\""}, Case{5064, 3, 1, 1, 0.0f, "0\""},
                      // A millimetre design converts to inches first.
                      Case{5064, 3, 5, 1, 1600.2f, "5'-3\""},
                      // The dialog form shows the whole-number formats with two decimals.
                      Case{5064, 3, 1, 0, 63.0f, "63.00\""}, Case{5063, 3, 1, 0, 63.0f, "63.00\""},
                      Case{5064, 4, 1, 0, 63.0f, "160.02 cm"}, Case{5060, 5, 1, 0, 2.5f, "2.50"},
                      // The inch sign and centimetres count what they say: half a
                      // foot is 6 inches, 15.24 cm.
                      Case{5060, 3, 2, 0, 0.5f, "6.00\""}, Case{5064, 4, 2, 0, 0.5f, "15.24 cm"},
                      Case{5060, 3, 2, 1, 0.5f, "6.00\""}, Case{5061, 3, 2, 0, 0.5f, "0.500"},
                      // Centimetres are the inches divided in double precision:
                      // 0.125 cm shows as 0.13 (a float quotient would give 0.12).
                      Case{5060, 4, 1, 0, 0.0492125005f, "0.13 cm"},
                      // Zero shows without a sign in every format.
                      Case{5060, 3, 1, 0, -0.0f, "0.00\""}, Case{5060, 4, 1, 0, -0.001f, "0.00 cm"},
                      Case{5058, 3, 1, 1, -0.3f, "0"}, Case{5062, 3, 1, 0, -0.00001f, "0.0000"},
                      Case{5063, 3, 1, 1, -0.4f, "0\""}, Case{5064, 3, 1, 1, -0.2f, "0\""},
                      Case{5059, 3, 1, 1, -0.06f, "-0.1"},
                      // A format it does not know: two decimals, in both forms.
                      Case{5057, 3, 1, 1, 1.5f, "1.50"}, Case{5057, 3, 1, 0, 1.5f, "1.50"},
                      Case{5065, 3, 1, 1, 1.5f, "1.50"}, Case{5065, 3, 1, 0, 1.5f, "1.50"}));

TEST(LengthFormatInput, NothingWithoutABufferOrSettings) {
    char text[8] = "keep";
    FormatLength(5.0f, text, sizeof text, nullptr, 1);
    EXPECT_STREQ(text, "keep");
    FormatLength(5.0f, nullptr, 0, nullptr, 1);
}

}  // namespace

namespace {

// Lengths far beyond any design (read from a damaged file, or the measure of
// a runaway object) and values that are not numbers still give a text.
TEST(LengthFormatInput, HugeAndNonNumericLengthsStillGiveAText) {
    DesignSettings* s = NewDesignSettings();
    const float huge = 1.0e30f, inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (uint16_t format : {5058, 5059, 5060, 5061, 5062, 5063, 5064}) {
        Set(s, DS_NUMBER_FORMAT, format);
        for (float value : {huge, -huge, 3.0e18f, inf, -inf, nan}) {
            SCOPED_TRACE(testing::Message() << format << " " << value);
            char text[256] = "";
            FormatLength(value, text, sizeof text, s, 1);
            EXPECT_GT(std::strlen(text), 0u);
        }
    }
    // Whole inches and feet keep their form however large the length.
    char text[256];
    Set(s, DS_NUMBER_FORMAT, 5063);
    FormatLength(huge, text, sizeof text, s, 1);
    EXPECT_EQ(text[std::strlen(text) - 1], '"');
    EXPECT_GT(std::strlen(text), 20u);
    Set(s, DS_NUMBER_FORMAT, 5064);
    FormatLength(-huge, text, sizeof text, s, 1);
    EXPECT_EQ(text[0], '-');
    EXPECT_NE(std::strstr(text, "'-"), nullptr);
    FreeDesignSettings(s);
}

}  // namespace
