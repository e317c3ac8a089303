// The cost sheet laid out from the hand-off list, read back through the
// library's getters: rows, texts, formats, alignment, fills, widths and
// formulas, and the sheet's values.
#include "tests/estimator/estimator_fixture.h"

namespace {

using esttest::SheetReader;

// Fill values are held in 64 bits so that -1, the answer for a cell without a fill, stays apart
// from every 32-bit colour.
constexpr int64_t kHeading = 0xF0C0A0, kValue = 0xE0E0E0, kInput = 0xE0FFE0, kNone = -1;
// The "_)" leaves a blank as wide as a closing parenthesis after a positive amount, which is why
// the money texts expected below end in a space, as in "$0 ".
constexpr const char* kMoney = "$#,##0_);[Red]($#,##0)";
constexpr const char* kCents = "$#,##0.00_);[Red]($#,##0.00)";

// Each test writes a hand-off file, has KeyFileRead lay it out in a real loaded library, and reads
// the cells back with a SheetReader, without running WinMain.
class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        // The library is put in the session's folder, and gAppDirectory is pointed at that folder,
        // before LoadEstimatorDLL looks for it. If loading fails, the assertion at the end keeps
        // the test body from running.
        esttest::InstallLibrary(s.Folder());
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "LayoutFrame";
        RegisterClassA(&wc);
        gFrameWindow = CreateWindowExA(0, "LayoutFrame", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                       nullptr, nullptr, nullptr);
        snprintf(gAppDirectory, sizeof gAppDirectory, "%s", s.Folder().c_str());
        LoadEstimatorDLL();
        ASSERT_NE(gEstimatorLibrary, nullptr);
    }
    // The list and the frame handle are globals that outlive the fixture, so they are reset for
    // the next test.
    void TearDown() override {
        DeleteEstimatorList();
        gFrameWindow = nullptr;
    }
    // May be called more than once in a test: the file is rewritten under the same name and the
    // sheet laid out anew. A failed assertion leaves only this helper, and the calling test goes
    // on.
    void Lay(const Handoff& h) {
        std::string path = s.Folder() + "/V!EST.TMP";
        ASSERT_TRUE(h.Write(path));
        ASSERT_TRUE(KeyFileRead(path.c_str()));
    }
    harness::Session s;
};

// The entry is the text stored in the cell; shown is that text after its format or formula is
// applied. The lot size, for example, is stored as "5000" and shown as "5,000".
struct CellWant {
    int row, column;
    const char* entry;
    const char* shown;
    int64_t fill;
};

TEST_F(Layout, TheWorkedExampleRowByRow) {
    Lay(Handoff::Example());
    SheetReader sheet;
    ASSERT_TRUE(sheet.Ready());
    int row = 0, column = 0;
    // The layout has written cells far below by now, yet the cursor must still be in the first
    // cell.
    sheet.Active(row, column);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 1);

    // Row numbers follow from what comes before: three deck rows under the heading, two blank
    // rows, the lot block from row 7, two more blanks, then the plants from row 15. The formulas
    // must name those same rows, so B8*B10 is the lot size times its price, and the sums cover
    // just the plant rows 15 to 16. Prices start at 0.00, so every total shows zero, while the
    // quantities already add up to 2.
    const CellWant cells[] = {
        {1, 1, "Deck Materials", "Deck Materials", kHeading},
        {2, 1, "Total Baluster Count:", "Total Baluster Count:", kValue},
        {2, 2, "24", "24", kValue},
        {2, 3, "", "", kNone},
        {3, 1, "Total Post Count:", "Total Post Count:", kValue},
        {3, 2, "6", "6", kValue},
        {4, 1, "Total Handrail Length:", "Total Handrail Length:", kValue},
        {4, 2, "3'", "3'", kValue},
        {5, 1, "", "", kNone},
        {6, 1, "", "", kNone},
        {7, 1, "Landscape Lot Cost", "Landscape Lot Cost", kHeading},
        {8, 1, "Total Landscape Lot Square Footage (\xB1)",
         "Total Landscape Lot Square Footage (\xB1)", kValue},
        {8, 2, "5000", "5,000", kValue},
        {9, 1, "", "", kNone},
        {10, 1, "Landscape Lot Cost Per Square Foot", "Landscape Lot Cost Per Square Foot", kNone},
        {10, 2, "0.00", "$0.00 ", kInput},
        {11, 1, "Total Landscape Lot Cost", "Total Landscape Lot Cost", kValue},
        {11, 3, "=(B8*B10)", "$0 ", kValue},
        {12, 1, "", "", kNone},
        {13, 1, "", "", kNone},
        {14, 1, "Landscape Plant Schedule", "Landscape Plant Schedule", kHeading},
        {14, 2, "Age Planted", "Age Planted", kHeading},
        {14, 3, "Quantity", "Quantity", kHeading},
        {14, 4, "Unit Cost", "Unit Cost", kHeading},
        {14, 5, "Total Cost", "Total Cost", kHeading},
        {15, 1, "Red Maple", "Red Maple", kNone},
        {15, 2, "2 Yrs.", "2 Yrs.", kNone},
        {15, 3, "1", "1", kNone},
        {15, 4, "0.00", "$0.00 ", kInput},
        {15, 5, "=(C15*D15)", "$0 ", kNone},
        {16, 1, "Boxwood", "Boxwood", kNone},
        {16, 2, "Seedling", "Seedling", kNone},
        {16, 5, "=(C16*D16)", "$0 ", kNone},
        {17, 1, "Landscape Plant Schedule Totals", "Landscape Plant Schedule Totals", kValue},
        {17, 3, "=SUM(C15:C16)", "2", kValue},
        {17, 5, "=SUM(E15:E16)", "$0 ", kValue},
        {18, 1, "", "", kNone},
    };
    for (const CellWant& c : cells) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        EXPECT_EQ(sheet.Entry(c.row, c.column), c.entry);
        EXPECT_EQ(sheet.Shown(c.row, c.column), c.shown);
        EXPECT_EQ(sheet.Fill(c.row, c.column), c.fill);
    }

    // Alignment and formats: headings centred, labels left, numbers right
    // from their columns; the ages centred; the money and count formats.
    EXPECT_EQ(sheet.Alignment(1, 1), 3);
    // The codes read as 2 for left, 3 for centred and 4 for right.
    EXPECT_EQ(sheet.Alignment(14, 4), 3);
    EXPECT_EQ(sheet.Alignment(2, 1), 2);
    EXPECT_EQ(sheet.Alignment(15, 1), 2);
    EXPECT_EQ(sheet.Alignment(2, 2), 4);
    EXPECT_EQ(sheet.Alignment(15, 2), 3);
    EXPECT_EQ(sheet.Alignment(15, 5), 4);
    EXPECT_EQ(sheet.Format(8, 2), "#,##0");
    EXPECT_EQ(sheet.Format(2, 2), "#,##0");
    EXPECT_EQ(sheet.Format(10, 2), kCents);
    EXPECT_EQ(sheet.Format(11, 3), kMoney);
    // The age column carries the count format too, but "2 Yrs." is text and so shows unchanged.
    EXPECT_EQ(sheet.Format(15, 2), "#,##0");
    EXPECT_EQ(sheet.Format(15, 3), "#,##0");
    EXPECT_EQ(sheet.Format(15, 4), kCents);
    EXPECT_EQ(sheet.Format(15, 5), kMoney);
    EXPECT_EQ(sheet.Format(17, 3), "#,##0");
    EXPECT_EQ(sheet.Format(17, 5), kMoney);
    EXPECT_EQ(sheet.Format(1, 1), "");
    // Row -1 asks for the setting of the whole column, which the headings and fills of single
    // cells must not have altered.
    EXPECT_EQ(sheet.Format(-1, 1), "");
    EXPECT_EQ(sheet.Alignment(-1, 1), 2);
    EXPECT_EQ(sheet.Fill(-1, 3), kNone);
    // The widths are 15 units to a pixel: 3240 is the 216 pixels and 1080 the 72 pixels that the
    // program's test uses to find cells.
    EXPECT_EQ(sheet.Width(1), 3240);
    for (int c = 2; c <= 5; ++c) EXPECT_EQ(sheet.Width(c), 1080);
}

// The second entry of kind 11 is dropped, not added, so the count stays 10. With no posts the rail
// moves up to row 3, and everything below moves with it: the lot row is 7, its price 9 and its
// total 10.
TEST_F(Layout, OnlyTheFirstOfAKindShowsAndAMissingLotShowsZero) {
    Handoff h;
    h.Entry(11, 10, "First Balusters").Entry(11, 99, "Second Balusters").Entry(8, 3, "Rail").End();
    Lay(h);
    SheetReader sheet;
    EXPECT_EQ(sheet.Entry(2, 1), "First Balusters");
    EXPECT_EQ(sheet.Entry(2, 2), "10");
    EXPECT_EQ(sheet.Entry(3, 1), "Rail");
    EXPECT_EQ(sheet.Entry(3, 2), "3'");
    EXPECT_EQ(sheet.Entry(6, 1), "Landscape Lot Cost");
    EXPECT_EQ(sheet.Entry(7, 2), "0");
    EXPECT_EQ(sheet.Shown(7, 2), "0");
    EXPECT_EQ(sheet.Entry(10, 3), "=(B7*B9)");
}

// With no plants the totals row takes row 12, where the first plant would have been. The sum runs
// from that row to the one above the totals, giving C12:C11. Turned round, that range would take
// in the totals cell itself, so the result is pinned here as 0 and not an error.
TEST_F(Layout, NoPlantsGiveABackwardRangeThatShowsZero) {
    Lay(Handoff().End());
    SheetReader sheet;
    EXPECT_EQ(sheet.Entry(1, 1), "Deck Materials");
    EXPECT_EQ(sheet.Entry(4, 1), "Landscape Lot Cost");
    EXPECT_EQ(sheet.Entry(11, 1), "Landscape Plant Schedule");
    EXPECT_EQ(sheet.Entry(12, 1), "Landscape Plant Schedule Totals");
    EXPECT_EQ(sheet.Entry(12, 3), "=SUM(C12:C11)");
    EXPECT_EQ(sheet.Shown(12, 3), "0");
    EXPECT_EQ(sheet.Shown(12, 5), "$0 ");
}

// A name beginning with "=" is stored behind an apostrophe, so it is shown and never evaluated. An
// apostrophe that belongs to the name must still show.
TEST_F(Layout, PlantNamesAreShownAsTheTextTheyAre) {
    Handoff h;
    h.Plant("=SUM(A1:A9)", 1).Plant("'Quoted", 5).Plant("007", 2).Plant("1e3 ", 2);
    h.Plant("=1/0", 1).Plant("=1/0", 1).Plant("$5", 1).Plant("1,250", 1).End();
    Lay(h);
    SheetReader sheet;
    // No deck rows: the plants start at row 12.
    EXPECT_EQ(sheet.Entry(12, 1), "'=SUM(A1:A9)");
    EXPECT_EQ(sheet.Shown(12, 1), "=SUM(A1:A9)");
    EXPECT_EQ(sheet.Shown(12, 2), "1 Yr.");
    EXPECT_EQ(sheet.Shown(13, 1), "'Quoted");
    EXPECT_EQ(sheet.Shown(13, 2), "5 Yrs.");
    // Names that read as numbers keep their text.
    EXPECT_EQ(sheet.Shown(14, 1), "007");
    EXPECT_EQ(sheet.Shown(15, 1), "1e3 ");
    EXPECT_EQ(sheet.Shown(16, 1), "=1/0");
    // The two plants alike in name and age share one row with quantity 2. That leaves seven plant
    // rows, 12 to 18, for the eight plants, and puts the totals in row 19.
    EXPECT_EQ(sheet.Shown(16, 3), "2");
    EXPECT_EQ(sheet.Shown(17, 1), "$5");
    EXPECT_EQ(sheet.Shown(18, 1), "1,250");
    EXPECT_EQ(sheet.Shown(19, 3), "8");  // the totals row
}

TEST_F(Layout, HugeNegativeAndNonFiniteValuesNeverCrash) {
    Handoff h;
    h.Entry(11, INT32_MIN, "b").Entry(9, INT32_MAX, "p").Entry(7, 0, "lot", 3.4e38f);
    h.Plant("Oak", INT32_MIN).Plant("Elm", -1).End();
    Lay(h);
    SheetReader sheet;
    // INT32_MIN has no positive counterpart in 32 bits, so writing its digits by negating it first
    // would overflow.
    EXPECT_EQ(sheet.Shown(2, 2), "-2,147,483,648");
    EXPECT_EQ(sheet.Shown(3, 2), "2,147,483,647");
    EXPECT_EQ(sheet.Entry(14, 2), "-2147483648 Yrs.");
    // Only an age of exactly 1 has been seen to take "Yr."; -1 takes the plural.
    EXPECT_EQ(sheet.Entry(15, 2), "-1 Yrs.");
    // The number has 39 digits, and a comma before each full group of three after the first gives
    // (39 - 1) / 3 = 12 more characters.
    EXPECT_EQ(sheet.Shown(7, 2).size(), 39u + 12u);  // 3.4e38 with its separators
    Handoff n;
    n.Entry(7, 0, "lot", 0).End();
    // These bytes, most significant first, are positive infinity as a 32-bit IEEE float. They
    // overwrite the lot size of 0 at offset 36 of the file's bytes.
    const uint8_t inf[4] = {0x7F, 0x80, 0, 0};
    for (int i = 0; i < 4; ++i) n.bytes[6 + 2 + 28 + i] = inf[i];
    Lay(n);
    // With no deck rows the lot size is in row 5 and its total in row 8. The size is stored as the
    // word "inf", which is not a number to multiply, so the total shows an error value.
    EXPECT_EQ(sheet.Entry(5, 2), "inf");
    EXPECT_EQ(sheet.Shown(8, 3), "#VALUE!");
}

// The active cell is the cursor's: a whole-column target or a cell outside
// the sheet leaves it where it was (the user's moves: the program's test).
TEST_F(Layout, TheActiveCellIsTheCursorsCellNotTheLastSettingsTarget) {
    Lay(Handoff::Example());
    SheetReader sheet;
    int row = 0, column = 0;
    SSSetActiveCell(5, 2);
    SSSetActiveCell(-1, 4);
    sheet.Active(row, column);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(column, 2);
    // Row 1 exists and only the column is out of range, yet the row must not move either: the call
    // is refused as a whole.
    SSSetActiveCell(1, 300);
    sheet.Active(row, column);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(column, 2);
}

}  // namespace
