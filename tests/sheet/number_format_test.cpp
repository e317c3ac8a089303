// Number formats in the spreadsheet form the cost sheet uses.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "sheet/core/number_format.h"

namespace {

// Each row of the table is formatted, flattened to plain text and compared with the expected text
// and red flag. The plain tests further down look at the formatter's raw text instead, for its
// length limits and its pad marks.
struct Case {
    double value;
    const char* format;
    const char* shown;  // pads written as spaces
    // Follows the [Red] tag of the section used, not the sign: -2 under "0;(0);\"zero\"" is
    // expected as "(2)" with false.
    bool red;
};

// A case prints as the value under its format, for example
// "-5 under $#,##0_);[Red]($#,##0)".
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.value << " under \"" << c.format << '"';
}

class NumberFormats : public ::testing::TestWithParam<Case> {};

TEST_P(NumberFormats, Show) {
    const Case& c = GetParam();
    sheet::Formatted f = sheet::FormatNumber(c.value, c.format);
    EXPECT_EQ(sheet::PlainText(f.text), c.shown) << c.value << " under " << c.format;
    EXPECT_EQ(f.red, c.red) << c.value << " under " << c.format;
}

// The first section serves positives and zero, the second negatives, whose parentheses replace the
// minus sign. The "_)" leaves a pad as wide as ")", so 5 gives "$5 " and lines up with "($5)".
constexpr const char* kMoney = "$#,##0_);[Red]($#,##0)";
constexpr const char* kCents = "$#,##0.00_);[Red]($#,##0.00)";

INSTANTIATE_TEST_SUITE_P(
    Table, NumberFormats,
    ::testing::Values(
        Case{5000, "#,##0", "5,000", false}, Case{0, "#,##0", "0", false},
        Case{999.5, "#,##0", "1,000", false}, Case{1234567, "#,##0", "1,234,567", false},
        Case{-1234, "#,##0", "-1,234", false}, Case{-0.2, "#,##0", "0", false},
        Case{-5, kMoney, "($5)", true}, Case{5, kMoney, "$5 ", false},
        Case{0, kMoney, "$0 ", false}, Case{1234.56, kMoney, "$1,235 ", false},
        Case{12.5, kCents, "$12.50 ", false}, Case{-0.5, kCents, "($0.50)", true},
        Case{0, kCents, "$0.00 ", false}, Case{0.005, kCents, "$0.01 ", false},
        // Products a hair below a half in binary round as their
        // decimals do.
        Case{15 * 4.1, kMoney, "$62 ", false}, Case{-15 * 4.1, kMoney, "($62)", true},
        Case{1.005, kCents, "$1.01 ", false}, Case{0.15 * 6.7, kCents, "$1.01 ", false},
        Case{1.004999, kCents, "$1.00 ", false}, Case{3.14159, "0.00", "3.14", false},
        Case{0.5, "#.##", ".5", false}, Case{5, "#.##", "5.", false}, Case{7, "000", "007", false},
        Case{7, "\"Qty \"0", "Qty 7", false}, Case{7, "0\\%", "7%", false},
        Case{12.5, "", "12.5", false}, Case{3, "General", "3", false},
        Case{1e20, "", "1e+20", false}, Case{1.0 / 3, "", "0.3333333333", false},
        Case{2, "0;(0);\"zero\"", "2", false}, Case{0, "0;(0);\"zero\"", "zero", false},
        Case{-2, "0;(0);\"zero\"", "(2)", false}));

TEST(NumberFormats, HugeValuesStayBounded) {
    sheet::Formatted f = sheet::FormatNumber(1e300, "#,##0");
    // The leading group holds one digit, and a comma precedes each of the 100 groups of three
    // after it.
    EXPECT_EQ(f.text.size(), 301u + 100u);  // 301 digits and 100 separators
    f = sheet::FormatNumber(1e300, "0." + std::string(500, '0'));
    // Written out in full this would take 301 + 1 + 500 = 802 characters, so the bound holds only
    // if decimals are cut short.
    EXPECT_LT(f.text.size(), 400u);
    f = sheet::FormatNumber(-1e308, kMoney);
    EXPECT_EQ(f.text.front(), '(');
}

TEST(NumberFormats, PadsMeasureTheirCharacter) {
    sheet::Formatted f = sheet::FormatNumber(5, kMoney);
    // The raw text keeps the mark followed by the character to measure; PlainText turns that pair
    // into one space.
    EXPECT_EQ(f.text, std::string("$5") + sheet::kPadMark + ")");
}

}  // namespace
