// The sheet's entries and formulas: numbers, labels and formulas as typed,
// A1 references, the four operations, SUM over ranges and lists, cycles,
// errors, and bounded evaluation of deep nesting and long chains.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "sheet/core/sheet_model.h"

using sheet::Sheet;
using sheet::ValueKind;

namespace {

std::string Shown(Sheet& s, int row, int column) {
    return sheet::PlainText(s.ShownAt(row, column).text);
}

struct Case {
    const char* formula;
    const char* shown;
};

// A case prints as its formula.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.formula;
}

class Formulas : public ::testing::TestWithParam<Case> {};

// A1 = 2, A2 = 3, A3 = "Oak" (a label), A4 empty, B1 = 10.
TEST_P(Formulas, Evaluate) {
    Sheet s;
    s.SetEntry(1, 1, "2");
    s.SetEntry(2, 1, "3");
    s.SetEntry(3, 1, "Oak");
    s.SetEntry(1, 2, "10");
    s.SetEntry(5, 5, GetParam().formula);
    EXPECT_EQ(Shown(s, 5, 5), GetParam().shown) << GetParam().formula;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Formulas,
    ::testing::Values(Case{"=1+2*3", "7"}, Case{"=(1+2)*3", "9"}, Case{"=-A1+B1", "8"},
                      Case{"=--A1", "2"}, Case{"=+A1", "2"}, Case{"=A1-A2-1", "-2"},
                      Case{"=B1/A1/5", "1"}, Case{"=(B8*B10)", "0"}, Case{"=a1*$B$1", "20"},
                      Case{"=A4+1", "1"}, Case{"=SUM(A1:A4)", "5"}, Case{"=SUM(A4:A1)", "5"},
                      Case{"=SUM(B1:A1)", "12"}, Case{"=SUM(A1,A2,B1)", "15"},
                      Case{"=SUM(A1:A2,B1,1)", "16"}, Case{"=sum(A1:B2)", "15"},
                      Case{"=SUM()", "0"}, Case{"=A3*2", "#VALUE!"}, Case{"=A3", "Oak"},
                      Case{"=-A3", "#VALUE!"}, Case{"=1/0", "#DIV/0!"}, Case{"=B1/A4", "#DIV/0!"},
                      Case{"=SUM(A1,1/0)", "#DIV/0!"}, Case{"=IW1", "#REF!"},
                      Case{"=A65537", "#REF!"}, Case{"=A0", "#REF!"},
                      Case{"=SUM(A1:ZZZ9)", "#REF!"}, Case{"=FOO(1)", "#VALUE!"},
                      Case{"=1+", "#VALUE!"}, Case{"=(1", "#VALUE!"}, Case{"=1)", "#VALUE!"},
                      Case{"=", "#VALUE!"}, Case{"=1e308*10", "#NUM!"}, Case{"=0.5", "0.5"},
                      Case{"= 1 + 2 ", "3"}, Case{"=1e2+2.5E-1", "100.25"}, Case{"=.5*2", "1"},
                      Case{"=1e", "#VALUE!"}, Case{"=0x10", "#VALUE!"}, Case{"=0x1p4", "#VALUE!"},
                      Case{"=$A$65537", "#REF!"}, Case{"=$IW1", "#REF!"}));

TEST(Entries, NumbersLabelsAndLiteralLabels) {
    Sheet s;
    s.SetEntry(1, 1, "12.50");
    s.SetEntry(2, 1, "-3e2");
    s.SetEntry(3, 1, "inf");
    s.SetEntry(4, 1, "'=SUM(A1:A2)");
    s.SetEntry(5, 1, "3'");
    s.SetEntry(6, 1, "nan");
    EXPECT_EQ(s.ValueAt(1, 1).kind, ValueKind::Number);
    EXPECT_EQ(s.ValueAt(1, 1).number, 12.5);
    EXPECT_EQ(s.ValueAt(2, 1).number, -300);
    EXPECT_EQ(s.ValueAt(3, 1).kind, ValueKind::Text);
    EXPECT_EQ(Shown(s, 4, 1), "=SUM(A1:A2)");  // shown literally, not evaluated
    EXPECT_EQ(s.Entry(4, 1), "'=SUM(A1:A2)");  // the entry keeps the apostrophe
    EXPECT_EQ(Shown(s, 5, 1), "3'");
    EXPECT_EQ(s.ValueAt(6, 1).kind, ValueKind::Text);
    s.SetEntry(1, 1, "");
    EXPECT_EQ(s.ValueAt(1, 1).kind, ValueKind::Empty);
    s.SetEntry(0, 1, "1");
    s.SetEntry(1, 257, "1");
    EXPECT_EQ(s.LastColumn(), 1);
}

// A currency sign before or after the number, blanks between them or not,
// and thousands separators in groups of three read as a number, as
// spreadsheets read them; anything else stays a label.
TEST(Entries, CurrencySignsAndThousandsSeparatorsReadAsNumbers) {
    const struct {
        const char* text;
        bool number;
        double value;
    } cases[] = {
        {"$12.50", true, 12.5},
        {"1,250", true, 1250},
        {"$1,250.75", true, 1250.75},
        {"12,345,678", true, 12345678},
        {" $7 ", true, 7},
        {"-$3", true, -3},
        {"$-3", true, -3},
        {"+$0.5", true, 0.5},
        {"$.25", true, 0.25},
        {"$ 12.50", true, 12.5},
        {"12.50 $", true, 12.5},
        {"12$", true, 12},
        {"-3 $", true, -3},
        {"$ -3", true, -3},
        {" $  1,250.75 ", true, 1250.75},
        {"$", false, 0},
        {"1,25", false, 0},
        {"12,50", false, 0},
        {"1234,567", false, 0},
        {",125", false, 0},
        {"1,,250", false, 0},
        {"1,250,", false, 0},
        {"1.250,5", false, 0},
        {"$$1", false, 0},
        {"$12$", false, 0},
        {"$ $12", false, 0},
        {"12 $ $", false, 0},
        {"- $3", false, 0},
        {"$ - 3", false, 0},
        {"1e3 $", false, 0},
        {"$-$1", false, 0},
        {"--1", false, 0},
        {"$1e3", false, 0},
        {"1,000e3", false, 0},
        {"$inf", false, 0},
        {"Twelve", false, 0},
    };
    for (const auto& c : cases) {
        Sheet s;
        s.SetEntry(1, 1, c.text);
        const sheet::Value v = s.ValueAt(1, 1);
        EXPECT_EQ(v.kind, c.number ? ValueKind::Number : ValueKind::Text) << c.text;
        if (c.number) {
            EXPECT_EQ(v.number, c.value) << c.text;
        }
        EXPECT_EQ(s.Entry(1, 1), c.text);  // the entry stays as typed
    }
}

// A price typed with its currency sign or separators counts in the totals;
// one that is no number still gives #VALUE!.
TEST(Entries, TypedPricesCountInTheTotals) {
    Sheet s;
    s.SetEntry(15, 3, "2");
    s.SetEntry(15, 4, "$12.50");
    s.SetEntry(15, 5, "=(C15*D15)");
    s.SetEntry(16, 3, "1");
    s.SetEntry(16, 4, "1,250");
    s.SetEntry(16, 5, "=(C16*D16)");
    s.SetEntry(17, 5, "=SUM(E15:E16)");
    EXPECT_EQ(Shown(s, 15, 5), "25");
    EXPECT_EQ(Shown(s, 17, 5), "1275");
    s.SetEntry(15, 4, "$ 12.50");
    EXPECT_EQ(Shown(s, 15, 5), "25");
    s.SetEntry(15, 4, "12.50 $");
    EXPECT_EQ(Shown(s, 15, 5), "25");
    s.SetEntry(16, 4, "12 dollars");
    EXPECT_EQ(Shown(s, 16, 5), "#VALUE!");
    EXPECT_EQ(Shown(s, 17, 5), "#VALUE!");
}

TEST(Entries, EveryFormulaIsEvaluatedAgainAfterAChange) {
    Sheet s;
    s.SetEntry(15, 3, "2");
    s.SetEntry(15, 4, "0.00");
    s.SetEntry(15, 5, "=(C15*D15)");
    s.SetEntry(17, 5, "=SUM(E15:E16)");
    EXPECT_EQ(Shown(s, 17, 5), "0");
    s.SetEntry(15, 4, "12.5");
    EXPECT_EQ(Shown(s, 15, 5), "25");
    EXPECT_EQ(Shown(s, 17, 5), "25");
}

TEST(Cycles, AReferenceCycleEvaluatesAsZero) {
    Sheet s;
    // The totals row of an empty plant schedule sums its own row and the
    // headings above it.
    s.SetEntry(14, 3, "Quantity");
    s.SetEntry(15, 3, "=SUM(C15:C14)");
    EXPECT_EQ(Shown(s, 15, 3), "0");
    s.SetEntry(1, 1, "=A2+1");
    s.SetEntry(2, 1, "=A1+1");
    s.SetEntry(3, 1, "=A1+5");
    EXPECT_EQ(Shown(s, 1, 1), "0");
    EXPECT_EQ(Shown(s, 2, 1), "0");
    EXPECT_EQ(Shown(s, 3, 1), "5");  // outside the cycle, it reads the cycle's 0
}

TEST(Bounds, DeepNestingIsRefusedAndLongChainsStillEvaluate) {
    Sheet s;
    std::string deep = '=' + std::string(5000, '(') + '1' + std::string(5000, ')');
    s.SetEntry(1, 1, deep);
    EXPECT_EQ(Shown(s, 1, 1), "#VALUE!");
    std::string minus = '=' + std::string(100000, '-') + '1';
    s.SetEntry(1, 2, minus);
    EXPECT_EQ(Shown(s, 1, 2), "#VALUE!");
    s.SetEntry(1, 3, '=' + std::string(50, '(') + '1' + std::string(50, ')'));
    EXPECT_EQ(Shown(s, 1, 3), "1");
    // A chain of 3000 cells, each the one below plus 1, far deeper than one
    // evaluation pass follows.
    const int n = 3000;
    for (int r = 1; r < n; ++r) s.SetEntry(r, 4, "=D" + std::to_string(r + 1) + "+1");
    s.SetEntry(n, 4, "1");
    EXPECT_EQ(Shown(s, 1, 4), std::to_string(n));
    // A cycle longer than a pass: every cell on it is 0.
    for (int r = 1; r <= 200; ++r) s.SetEntry(r, 6, "=F" + std::to_string(r % 200 + 1) + "+1");
    EXPECT_EQ(Shown(s, 1, 6), "0");
    EXPECT_EQ(Shown(s, 150, 6), "0");
}

}  // namespace
