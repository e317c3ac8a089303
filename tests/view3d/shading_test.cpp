// The colour model: HSV conversions, the shade of a face under the fixed
// light, and the planar shadow matrix.
#include <cmath>

#include <gtest/gtest.h>

#include "view3d/view3d.h"
#include "view3d/view3d_internal.h"

namespace {

TEST(Shading, HsvRoundTripsKeepTheColour) {
    const RGB16 colours[] = {
        {65535, 0, 0},         {0, 65535, 0},         {0, 0, 65535},         {65535, 65535, 0},
        {51400, 25700, 12850}, {12850, 51400, 38550}, {30000, 30000, 30000}, {0, 0, 0},
        {65535, 65535, 65535}};
    for (const RGB16& c : colours) {
        HSV16 hsv;
        RGBToHSV(c, &hsv);
        RGB16 back;
        HSVToRGB(hsv, &back);
        // The hue is kept in whole degrees on the way back.
        EXPECT_NEAR(back.red, c.red, 400) << c.red << " " << c.green << " " << c.blue;
        EXPECT_NEAR(back.green, c.green, 400);
        EXPECT_NEAR(back.blue, c.blue, 400);
    }
}

TEST(Shading, HsvOfPrimariesAndGreys) {
    HSV16 hsv;
    RGBToHSV({65535, 0, 0}, &hsv);
    EXPECT_EQ(hsv.hue, 0);
    EXPECT_EQ(hsv.saturation, 65535);
    EXPECT_EQ(hsv.value, 65535);
    RGBToHSV({0, 0, 65535}, &hsv);
    EXPECT_EQ(hsv.hue, uint16_t(std::floor(240 * 182.04166666666666 + 0.5)));
    RGBToHSV({30000, 30000, 30000}, &hsv);
    EXPECT_EQ(hsv.hue, 65535);  // no hue
    EXPECT_EQ(hsv.saturation, 0);
    EXPECT_EQ(hsv.value, 30000);
    EXPECT_EQ(MinOfRGB(5, 3, 9), 3);
    EXPECT_EQ(MaxOfRGB(5, 3, 9), 9);
}

TEST(Shading, TheShadeNeverBrightensAndKeepsAFloorOnFaces) {
    SetupLightDirection();
    EXPECT_NEAR(gLightCosines[1], -0.8660254f, 1e-6);
    EXPECT_NEAR(gLightCosines[2], 1.0f, 1e-6);
    struct Case {
        float n[3];
        bool noFloor;
        uint16_t value;
    };
    const Case cases[] = {
        {{0, 0, 1}, false, 50000},       // facing the light: unchanged
        {{0, 0, 5}, false, 50000},       // the normal's length does not count
        {{1, 0, 0}, false, 36000},       // edge on: the floor 0.6 times the brightness
        {{1, 0, 0}, true, 0},            // the terrain has no floor
        {{0, 1, 0}, false, 50000},       // 0.866 raised by the brightness, capped
        {{0, 1, 0}, true, 43301},        // 0.866 of it
        {{0, 0.6f, 0.8f}, true, 14019},  // |0.8 - 0.5196| of it
    };
    for (const Case& c : cases) {
        uint16_t sat = 100, value = 50000;
        ShadeColor(c.n[0], c.n[1], c.n[2], &sat, &value, c.noFloor);
        EXPECT_EQ(value, c.value) << c.n[0] << " " << c.n[1] << " " << c.n[2];
        EXPECT_EQ(sat, 100);
    }
}

// Applies the column-order matrix to (x, y, z, 1) and divides by w.
void Project(const float m[16], const float p[3], float out[3]) {
    float r[4];
    for (int i = 0; i < 4; ++i)
        r[i] = m[0 * 4 + i] * p[0] + m[1 * 4 + i] * p[1] + m[2 * 4 + i] * p[2] + m[3 * 4 + i];
    for (int i = 0; i < 3; ++i) out[i] = r[i] / r[3];
}

TEST(Shading, TheShadowMatrixProjectsAlongTheLightOntoThePlane) {
    const float plane[9] = {100, 2, 100, 100, 2, -100, -100, 2, -100};
    float m[16];
    const float down[4] = {0, 1, 0, 0};
    ShadowMatrix(plane, down, m);
    float out[3];
    const float p[3] = {5, 10, 7};
    Project(m, p, out);
    EXPECT_NEAR(out[0], 5, 1e-4);
    EXPECT_NEAR(out[1], 2, 1e-4);
    EXPECT_NEAR(out[2], 7, 1e-4);
    const float light[4] = {200, 100, -200, 0};  // the design's default light
    ShadowMatrix(plane, light, m);
    const float q[3] = {0, 50, 0};
    Project(m, q, out);
    EXPECT_NEAR(out[0], -96, 1e-3);
    EXPECT_NEAR(out[1], 2, 1e-4);
    EXPECT_NEAR(out[2], 96, 1e-3);
}

}  // namespace
