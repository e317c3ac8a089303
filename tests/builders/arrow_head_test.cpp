// The arrow head the plan draws at the end of a staircase's spans: two
// strokes from the tip, 50 zoomed units long, 25 degrees either side of the
// direction back to the tail.
#include <cmath>

#include "planview/planview.h"
#include "stairs_fixture.h"

namespace {

class ArrowHeadTest : public StairsTest {
protected:
    void SetUp() override {
        StairsTest::SetUp();
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = kSize;
        bi.bmiHeader.biHeight = -kSize;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* p = nullptr;
        bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint32_t*>(p);
        old = SelectObject(dc, bitmap);
        for (int i = 0; i < kSize * kSize; ++i) bits[i] = 0xFFFFFF;
        SetSettingF32(s, DS_ZOOM, 1.0f);
    }
    void TearDown() override {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        gMetafileMode = 0;
        gMetafileDC = nullptr;
        gMetafileScaleX = gMetafileScaleY = 1.0f;
        StairsTest::TearDown();
    }
    bool Inked(int x, int y) const { return (bits[y * kSize + x] & 0xFFFFFF) != 0xFFFFFF; }
    int InkCount() const {
        int n = 0;
        for (int i = 0; i < kSize * kSize; ++i) n += (bits[i] & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }
    // Ink at or next to the point.
    bool InkNear(float x, float y) const {
        const int cx = int(std::lround(x)), cy = int(std::lround(y));
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (Inked(cx + dx, cy + dy)) return true;
            }
        }
        return false;
    }

    static constexpr int kSize = 200;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    uint32_t* bits = nullptr;
};

}  // namespace

TEST_F(ArrowHeadTest, TwoStrokesBackFromTheTip) {
    // A span from (20, 100) to (150, 100): the tail lies straight left of the
    // tip, the arms reach back 50 at 25 degrees above and below.
    DrawArrowHead(dc, nullptr, 150.0f, 100.0f, 20.0f, 100.0f);
    const float c = 50.0f * std::cos(0.4363323f), sn = 50.0f * std::sin(0.4363323f);
    for (float t : {0.2f, 0.5f, 0.9f}) {
        EXPECT_TRUE(InkNear(150.0f - c * t, 100.0f - sn * t)) << t;
        EXPECT_TRUE(InkNear(150.0f - c * t, 100.0f + sn * t)) << t;
    }
    EXPECT_FALSE(Inked(120, 100));  // nothing along the span itself
    EXPECT_LT(InkCount(), 110);
}

TEST_F(ArrowHeadTest, ArmsFollowTheZoom) {
    SetSettingF32(s, DS_ZOOM, 0.5f);
    DrawArrowHead(dc, nullptr, 150.0f, 100.0f, 20.0f, 100.0f);
    const float c = 25.0f * std::cos(0.4363323f), sn = 25.0f * std::sin(0.4363323f);
    EXPECT_TRUE(InkNear(150.0f - c * 0.9f, 100.0f - sn * 0.9f));
    EXPECT_FALSE(InkNear(150.0f - 45.0f, 100.0f - 21.0f));
}

TEST_F(ArrowHeadTest, MetafileModeScalesIntoTheMetafileDC) {
    gMetafileMode = 1;
    gMetafileDC = dc;
    gMetafileScaleX = 0.5f;
    gMetafileScaleY = 0.5f;
    HDC other = CreateCompatibleDC(nullptr);
    DrawArrowHead(other, nullptr, 300.0f, 200.0f, 40.0f, 200.0f);
    DeleteDC(other);
    // The tip lands at (150, 100); the arm ends at half of 50 back along x.
    EXPECT_TRUE(InkNear(150.0f, 100.0f));
    EXPECT_TRUE(InkNear(150.0f - 0.5f * 50.0f * 0.9f * std::cos(0.4363323f),
                        100.0f - 0.5f * 50.0f * 0.9f * std::sin(0.4363323f)));
}

TEST_F(ArrowHeadTest, NothingWithoutADeviceContextOrADesign) {
    DrawArrowHead(nullptr, nullptr, 150.0f, 100.0f, 20.0f, 100.0f);
    gCurrentDocument = nullptr;
    DrawArrowHead(dc, nullptr, 150.0f, 100.0f, 20.0f, 100.0f);
    gCurrentDocument = doc;
    EXPECT_EQ(InkCount(), 0);
}
