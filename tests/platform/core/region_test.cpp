#include "core/region.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using plat::Region;

namespace {

int area(const Region& r) {
    int a = 0;
    for (const RECT& x : r.Rects()) a += (x.right - x.left) * (x.bottom - x.top);
    return a;
}

}  // namespace

TEST(Region, CombineOperatorsCoverTheRightPixels) {
    Region a(0, 0, 10, 10), b(5, 5, 15, 15);
    EXPECT_EQ(area(a.Union(b)), 175);
    EXPECT_EQ(area(a.Intersect(b)), 25);
    EXPECT_EQ(area(a.Subtract(b)), 75);
    EXPECT_EQ(area(a.Xor(b)), 150);
    EXPECT_TRUE(a.Intersect(b) == Region(5, 5, 10, 10));
    EXPECT_EQ(a.Intersect(b).Complexity(), 2);
    EXPECT_EQ(a.Union(b).Complexity(), 3);
    EXPECT_EQ(a.Subtract(a).Complexity(), 1);
}

TEST(Region, EqualPixelSetsHaveEqualRepresentation) {
    // Two halves put together are the whole rectangle, whatever the order.
    Region left(0, 0, 5, 10), right(5, 0, 10, 10), top(0, 0, 10, 4), bottom(0, 4, 10, 10);
    EXPECT_TRUE(left.Union(right) == Region(0, 0, 10, 10));
    EXPECT_TRUE(top.Union(bottom) == Region(0, 0, 10, 10));
    EXPECT_EQ(left.Union(right).Rects().size(), 1u);
}

TEST(Region, ContainsExcludesRightAndBottomEdges) {
    Region r(2, 3, 6, 8);
    EXPECT_TRUE(r.Contains(2, 3));
    EXPECT_TRUE(r.Contains(5, 7));
    EXPECT_FALSE(r.Contains(6, 7));
    EXPECT_FALSE(r.Contains(5, 8));
    EXPECT_FALSE(r.Contains(1, 3));
}

TEST(Region, RowsBuildAndClipSpans) {
    // A diamond-ish shape from rows; spans given unsorted and overlapping.
    Region r = Region::FromRows(10, {{{4, 6}}, {{2, 5}, {4, 8}}, {{4, 6}}});
    EXPECT_EQ(area(r), 2 + 6 + 2);
    RECT b = r.Bounds();
    EXPECT_EQ(b.left, 2);
    EXPECT_EQ(b.top, 10);
    EXPECT_EQ(b.right, 8);
    EXPECT_EQ(b.bottom, 13);
    std::vector<std::pair<int, int>> got;
    r.ClipSpan(11, 0, 5, [&](int a, int c) { got.push_back({a, c}); });
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::make_pair(2, 5));
}

TEST(Region, OffsetMovesEveryBand) {
    Region r = Region(0, 0, 4, 4).Union(Region(10, 10, 12, 12));
    r.Offset(-3, 5);
    EXPECT_TRUE(r.Contains(-3, 5));
    EXPECT_TRUE(r.Contains(8, 16));
    EXPECT_FALSE(r.Contains(0, 0));
}

// The screen lists what drawing changed as rectangles and makes them one
// region when it hands them on: the same region as their union one by one.
TEST(Region, ManyRectanglesMakeTheRegionOfTheirUnion) {
    uint32_t seed = 12345;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % uint32_t(n));
    };
    for (int count : {0, 1, 2, 7, 300}) {
        std::vector<RECT> rects;
        Region one;
        for (int i = 0; i < count; ++i) {
            const int x = next(200) - 20, y = next(150) - 20;
            RECT r{x, y, x + next(40), y + next(25)};  // some of them empty
            rects.push_back(r);
            one = one.Union(Region(r));
        }
        EXPECT_TRUE(Region::FromRects(rects) == one) << count;
    }
}

// A row's band, or the gap around it, as far as each reaches: drawing keeps
// it from pixel to pixel.
TEST(Region, TheBandOfARowOrTheGapAroundIt) {
    const Region r = Region(0, 10, 5, 20).Union(Region(10, 15, 20, 30)).Union(Region(0, 40, 5, 50));
    const struct {
        int y, top, bottom;
        size_t spans;
    } cases[] = {
        {-100, INT32_MIN, 10, 0}, {10, 10, 15, 1}, {16, 15, 20, 2},        {25, 20, 30, 1},
        {35, 30, 40, 0},          {49, 40, 50, 1}, {50, 50, INT32_MAX, 0},
    };
    for (const auto& c : cases) {
        const plat::Band b = r.BandAt(c.y);
        EXPECT_EQ(b.top, c.top) << c.y;
        EXPECT_EQ(b.bottom, c.bottom) << c.y;
        EXPECT_EQ(b.spans.size(), c.spans) << c.y;
    }
    EXPECT_EQ(Region().BandAt(3).spans.size(), 0u);
}
