// Text and the current position, and text recorded into paths.
#include "text_fixture.h"

namespace {

using text_test::Box;
using text_test::kH;
using text_test::kW;
using text_test::kWhite;
using TextDC = text_test::TextDC;

// Each run starts where the one before it ended, so two calls with the same coordinates write one
// continuous text. The position advances by the extent in x and keeps its y.
TEST_F(TextDC, UpdateCurrentPositionChainsRuns) {
    Use(Font("Arial", -16));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_UPDATECP | TA_BASELINE);
    MoveToEx(dc, 10, 80, nullptr);
    SIZE a = Extent("Length: "), b = Extent("12'-6\"");
    TextOutA(dc, 300, 10, "Length: ", 8);  // x and y are ignored
    POINT cp{};
    GetCurrentPositionEx(dc, &cp);
    EXPECT_EQ(cp.x, 10 + a.cx);
    EXPECT_EQ(cp.y, 80);
    TextOutA(dc, 300, 10, "12'-6\"", 6);
    GetCurrentPositionEx(dc, &cp);
    EXPECT_EQ(cp.x, 10 + a.cx + b.cx);
    Box ink = Ink();
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 10 + a.cx + b.cx + 1);
    EXPECT_LT(ink.bottom, 80 + Metrics().tmDescent + 1);
    // Together with the line above this ties the ink to a baseline at y 80, not to the 10 that was
    // passed.
    EXPECT_GT(ink.top, 80 - Metrics().tmAscent - 1);
    // Right alignment draws to the left of the position and moves it there.
    Clear();
    SetTextAlign(dc, TA_UPDATECP | TA_RIGHT | TA_TOP);
    MoveToEx(dc, 300, 100, nullptr);
    TextOutA(dc, 0, 0, "abc", 3);
    GetCurrentPositionEx(dc, &cp);
    EXPECT_EQ(cp.x, 300 - Extent("abc").cx);
    EXPECT_LE(Ink().right, 301);
}

// R2_NOT inverts, and R2_NOTXORPEN with a black brush gives ~(d ^ 0), which inverts too: 0x123456
// becomes 0xEDCBA9 and then itself again. Both passes must therefore cover exactly the same
// pixels.
TEST_F(TextDC, FilledTextPathInvertedTwiceRestoresEveryPixel) {
    // A background with structure, so that inversion shows everywhere.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) bits[y * kW + x] = ((x * 7) ^ (y * 13)) & 0xFFFFFF;
    std::vector<uint32_t> before = Snapshot();
    for (int angle : {0, 300, 900}) {
        SCOPED_TRACE(angle);
        Use(Font("Arial", -28, FW_BOLD, angle, true));
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_BASELINE | TA_CENTER);
        for (int rop : {R2_NOT, R2_NOTXORPEN}) {
            for (int pass = 0; pass < 2; ++pass) {
                // Undoes the operation left by the pass before, so that each recording starts from
                // the same state.
                SetROP2(dc, R2_COPYPEN);
                ASSERT_TRUE(BeginPath(dc));
                TextOutA(dc, 200, 150, "12'-6\" \xB1", 8);
                ASSERT_TRUE(EndPath(dc));
                if (pass == 0) {
                    EXPECT_EQ(Snapshot(), before);  // recording draws nothing
                }
                SetROP2(dc, rop);
                HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_BRUSH));
                // FillPath uses up the path, which is why every pass records it again.
                ASSERT_TRUE(FillPath(dc));
                SelectObject(dc, old);
                if (pass == 0) {
                    int changed = 0;
                    std::vector<uint32_t> now = Snapshot();
                    for (size_t i = 0; i < now.size(); ++i) changed += now[i] != before[i];
                    // Without this check a fill that paints nothing would pass the comparison
                    // below.
                    EXPECT_GT(changed, 300);
                }
            }
            EXPECT_EQ(Snapshot(), before) << rop;
        }
    }
}

TEST_F(TextDC, DrawTextStartsAtTheCurrentPositionWithUpdateCp) {
    Use(Font("Arial", -16));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_UPDATECP);
    MoveToEx(dc, 150, 0, nullptr);
    // The rectangle is only 50 wide and lies left of x 150, so the text falls outside it and would
    // be lost without DT_NOCLIP.
    RECT r{10, 30, 60, 100};
    DrawTextA(dc, "from here on", -1, &r, DT_WORDBREAK | DT_NOCLIP);
    Box ink = Ink();
    EXPECT_GE(ink.left, 150);
    EXPECT_LT(ink.bottom, 30 + Metrics().tmHeight + 1);  // no word break
    POINT cp{};
    GetCurrentPositionEx(dc, &cp);
    EXPECT_EQ(cp.x, 150 + Extent("from here on").cx);
    SetTextAlign(dc, TA_TOP);
}

}  // namespace
