// The final-quality render's pass counts, jitter tables and the shifted
// projection of each pass, in a real context of the view.
#include <cmath>

#include "frame_shared/status_bar.h"
#include "scene_fixture.h"
#include "view3d/view3d_internal.h"

namespace {

// Counts snap to 4, 8, 15 or 24 by distance: 11 is 3 from 8 and 4 from 15, so it gives 8, while 12
// gives 15. The tie at 6 goes up to 8. Zero is the exception, giving 8 though 4 is nearer, and the
// largest unsigned value must still end at 24.
TEST(FinalPasses, AStoredCountTakesTheNearestTable) {
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, 8}, {4, 4},  {8, 8},   {15, 15}, {24, 24}, {7, 8},    {1, 4},
        {6, 8}, {11, 8}, {12, 15}, {19, 15}, {20, 24}, {100, 24}, {0xFFFFFFFF, 24}};
    for (auto [stored, passes] : cases) EXPECT_EQ(GetFinalPassCount(stored), passes) << stored;
}

TEST(FinalPasses, TheTablesHoldThePublishedPairs) {
    EXPECT_EQ(GetJitterTable(4), gJitter4);
    EXPECT_EQ(GetJitterTable(15), gJitter15);
    EXPECT_EQ(GetJitterTable(24), gJitter24);
    EXPECT_EQ(GetJitterTable(8), gJitter8);
    // A count with no table of its own falls back to the table of eight.
    EXPECT_EQ(GetJitterTable(9), gJitter8);
    EXPECT_FLOAT_EQ(gJitter4[0].x, -0.208147f);
    EXPECT_FLOAT_EQ(gJitter4[0].y, 0.353730f);
    EXPECT_FLOAT_EQ(gJitter8[0].x, -0.334818f);
    EXPECT_FLOAT_EQ(gJitter8[0].y, 0.435331f);
    EXPECT_FLOAT_EQ(gJitter15[0].x, 0.285561f);
    EXPECT_FLOAT_EQ(gJitter15[0].y, 0.188437f);
    EXPECT_FLOAT_EQ(gJitter24[0].x, 0.030245f);
    EXPECT_FLOAT_EQ(gJitter24[0].y, 0.136384f);
    EXPECT_FLOAT_EQ(gJitter24[3].x, 0.222181f);
    EXPECT_FLOAT_EQ(gJitter24[3].y, 0.149524f);
    // Offsets are fractions of a pixel, so a sample within half a pixel of the centre stays inside
    // its own pixel.
    for (const JitterPoint& p : gJitter24) {
        EXPECT_LE(std::fabs(p.x), 0.5f);
        EXPECT_LE(std::fabs(p.y), 0.5f);
    }
}

// The view's own window with its context, 200 by 100.
class ViewContextTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        WNDCLASSA wc = {};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = RenderDispatch;
        wc.lpszClassName = "RenderClass";
        RegisterClassA(&wc);
        gRenderWindow = CreateWindowExA(0, "RenderClass", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                                        nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(gRenderWindow, nullptr);
        // OpenRenderContext takes no window, so gRenderWindow has to be set before this call.
        ASSERT_TRUE(OpenRenderContext());
        ASSERT_NE(gGLContext, nullptr);
    }
    // Nothing here clears the two globals: destroying the window must do it, and before the base
    // fixture is torn down.
    void TearDown() override {
        if (gRenderWindow) DestroyWindow(gRenderWindow);
        EXPECT_EQ(gGLContext, nullptr);
        EXPECT_EQ(gRenderWindow, nullptr);
        SceneTest::TearDown();
    }
};

TEST_F(ViewContextTest, EachPassShiftsTheFrustumByItsFractionOfAPixel) {
    // The pixel size comes from the viewport, so it must be set before the projection.
    glViewport(0, 0, 200, 100);
    AccPerspective(45.0, 2.0, 1.0, 40000.0, 0.5, -0.25, 0.0, 0.0, 1.0);
    GLdouble m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    const double top = std::tan(22.5 * 3.141592653589793 / 180.0), right = 2.0 * top;
    const double dx = -(0.5 * 2.0 * right / 200.0), dy = -(-0.25 * 2.0 * top / 100.0);
    EXPECT_NEAR(m[0], 2.0 / (2.0 * right), 1e-6);
    EXPECT_NEAR(m[5], 2.0 / (2.0 * top), 1e-6);
    // Both side edges move by dx, so (r + l) / (r - l) is dx / right = -(0.5 * 2 / 200) = -0.005.
    EXPECT_NEAR(m[8], 2.0 * dx / (2.0 * right), 1e-7);  // half a pixel to the left
    EXPECT_NEAR(m[9], 2.0 * dy / (2.0 * top), 1e-7);    // a quarter pixel up
    EXPECT_NEAR(m[8], -0.005, 1e-7);
    EXPECT_NEAR(m[9], 0.005, 1e-7);
}

TEST_F(ViewContextTest, AnEyeOffsetMovesTheModelViewAndTheFrustum) {
    glViewport(0, 0, 200, 100);
    AccFrustum(-1, 1, -0.5, 0.5, 2.0, 100.0, 0, 0, 0.5, 0.25, 4.0);
    GLdouble p[16];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    // dx = -(0.5 * 2 / 4) = -0.25: (r + l) / (r - l) = -0.25.
    EXPECT_NEAR(p[8], -0.25, 1e-7);
    // dy = -(0.25 * 2 / 4) = -0.125, and twice that over the height of 1 is -0.25.
    EXPECT_NEAR(p[9], -0.25, 1e-7);
}

}  // namespace

namespace {

TEST_F(ViewContextTest, TheProgressRunsOverTheFaceCountOncePerPassAfterTheFirst) {
    for (int i = 0; i < 3; ++i)
        Make(OBJ_FLOORING, {{0, 0}, {50, 0}, {50, 50}}, first, 1, -float(10 * i));
    RebuildOrbisk();
    const uint32_t faces = CountSceneFaces();
    ASSERT_EQ(faces, 3u);
    SetSettingU32(s, DS_FINAL_PASSES, 4);
    gFinalQuality = 1;
    gRenderProgress = 0;
    RenderFinalQuality(s);
    EXPECT_EQ(gSceneFaceCount, faces);
    // The first pass adds nothing to the progress, so four passes over 3 faces end at 9.
    EXPECT_EQ(gRenderProgress, faces * 3);
    // With shadows every pass draws the list twice; the count is of the faces.
    SetSettingU8(s, DS_SHADOWS, 1);
    gRenderProgress = 0;
    RenderFinalQuality(s);
    EXPECT_EQ(gSceneFaceCount, faces);
    // Three counted passes, each drawing 3 faces twice, make 18.
    EXPECT_EQ(gRenderProgress, faces * 6);
    // These globals outlive the test, so they are put back for the next one.
    gFinalQuality = 0;
    gRenderProgress = 0;
}

}  // namespace
