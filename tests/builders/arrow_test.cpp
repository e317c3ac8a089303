// The direction mark of a staircase's path in the plan.
#include "builder_fixture.h"
#include "planview/planview.h"

namespace {

// A white 32-bit memory DC whose drawn pixels the test reads.
struct Canvas {
    explicit Canvas(int size) : size(size) {
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = size;
        bi.bmiHeader.biHeight = -size;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* p = nullptr;
        bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint32_t*>(p);
        for (int i = 0; i < size * size; ++i) bits[i] = 0xFFFFFF;
        old = SelectObject(dc, bmp);
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    bool Inked(int x, int y) const { return (bits[y * size + x] & 0xFFFFFF) != 0xFFFFFF; }
    // The bounds {left, top, right, bottom} of the drawn pixels and their count.
    int Extent(RECT* r) const {
        int n = 0;
        *r = {size, size, -1, -1};
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (!Inked(x, y)) continue;
                ++n;
                r->left = std::min<LONG>(r->left, x);
                r->top = std::min<LONG>(r->top, y);
                r->right = std::max<LONG>(r->right, x);
                r->bottom = std::max<LONG>(r->bottom, y);
            }
        }
        return n;
    }
    int size;
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    HGDIOBJ old = nullptr;
    uint32_t* bits = nullptr;
};

class ArrowTest : public BuilderTest {};

}  // namespace

TEST_F(ArrowTest, TwoArmsBackFromTheTip) {
    Set(s, DS_ZOOM, 1.0f);
    Canvas c(200);
    // A span drawn upward on the screen, ending at (100, 50).
    DrawArrowHead(c.dc, nullptr, 100, 50, 100, 150);
    RECT r;
    const int n = c.Extent(&r);
    EXPECT_GT(n, 80);
    // Arms of 50 at 25 degrees: ends at (100 +- 21.1, 50 + 45.3).
    EXPECT_TRUE(c.Inked(100, 50));
    EXPECT_EQ(r.top, 50);
    EXPECT_NEAR(r.left, 79, 1);
    EXPECT_NEAR(r.right, 121, 1);
    EXPECT_NEAR(r.bottom, 95, 1);
}

TEST_F(ArrowTest, ArmsFollowTheZoomAndTheMetafile) {
    Set(s, DS_ZOOM, 0.5f);
    Canvas screen(200), meta(200);
    gMetafileMode = 1;
    gMetafileDC = meta.dc;
    gMetafileScaleX = 2.0f;
    gMetafileScaleY = 2.0f;
    DrawArrowHead(screen.dc, nullptr, 40, 10, 40, 60);
    gMetafileMode = 0;
    gMetafileDC = nullptr;
    gMetafileScaleX = gMetafileScaleY = 1.0f;
    RECT r;
    EXPECT_EQ(screen.Extent(&r), 0);
    ASSERT_GT(meta.Extent(&r), 0);
    // Arms of 25, all coordinates doubled (the last pixel of a line is left out).
    EXPECT_EQ(r.top, 20);
    EXPECT_NEAR(r.bottom, 2 * (10 + 22.66), 2);
    EXPECT_NEAR(r.left, 2 * (40 - 10.57), 1);
}

TEST_F(ArrowTest, NothingWithoutADeviceContextOrDesign) {
    Canvas c(50);
    DrawArrowHead(nullptr, nullptr, 10, 10, 10, 40);
    gCurrentDocument = nullptr;
    DrawArrowHead(c.dc, nullptr, 10, 10, 10, 40);
    gCurrentDocument = doc;
    RECT r;
    EXPECT_EQ(c.Extent(&r), 0);
}
