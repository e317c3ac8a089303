// Plan symbols: door gaps with their threshold and swing, window gaps, the
// plant star and the roof's ridge and hip lines, each at its place.
#include <cmath>

#include "plan_draw_fixture.h"

namespace {

constexpr float kDeg = 0.017453292f;

class SymbolsTest : public PlanDrawTest {
protected:
    // A 300-point wall along +x through the origin, 6 inches (12 points)
    // thick, with an opening centred on the origin.
    ObjectRecord* WallWith(scene::Opening desc) {
        wall = scene::MakeWall({{-150, 0}, {150, 0}}, first);
        desc.centerFromA = 150.0f;
        return scene::AddOpening(wall, desc);
    }
    // Any pixel other than the background within one of the model point.
    bool Inked(float x, float z) const {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(x + float(dx), z + float(dy)) != background) return true;
        return false;
    }
    // The share of samples along a model segment that are inked.
    float InkAlong(float x0, float z0, float x1, float z1) const {
        int hits = 0;
        const int n = 40;
        for (int i = 0; i < n; ++i) {
            const float t = 0.1f + 0.8f * float(i) / float(n - 1);
            hits += At(x0 + (x1 - x0) * t, z0 + (z1 - z0) * t) != background;
        }
        return float(hits) / float(n);
    }
    // The same, each sample inked within two pixels across.
    float InkNear(float x0, float z0, float x1, float z1) const {
        int hits = 0;
        const int n = 40;
        for (int i = 0; i < n; ++i) {
            const float t = 0.1f + 0.8f * float(i) / float(n - 1);
            bool inked = false;
            for (int d = -2; d <= 2; ++d)
                inked |= At(x0 + (x1 - x0) * t + float(d), z0 + (z1 - z0) * t) != background;
            hits += inked;
        }
        return float(hits) / float(n);
    }
    ObjectRecord* wall = nullptr;
};

// The hinge sits at (-36, 0), the door 72 wide: the swing arc has radius 69
// and the leaf line runs along the leaf 5 points off the hinge.
TEST_F(SymbolsTest, HingedDoorShowsGapThresholdSwingAndLeaf) {
    scene::Opening door;  // 501, hinge at the first vertex, open 90 degrees
    WallWith(door);
    Draw();
    EXPECT_EQ(At(-100, -5), foreground);  // the wall beside the door
    EXPECT_EQ(At(0, -5), background);     // the gap across the wall
    EXPECT_EQ(At(0, 5), background);
    EXPECT_GT(InkAlong(-36, 0, 36, 0), 0.2f);  // the dotted threshold
    EXPECT_LT(InkAlong(-36, 0, 36, 0), 0.9f);
    EXPECT_TRUE(Inked(-36 + 69 * std::cos(45 * kDeg), -69 * std::sin(45 * kDeg)));
    EXPECT_TRUE(Inked(-36 + 69 * std::cos(80 * kDeg), -69 * std::sin(80 * kDeg)));
    // The leaf: the hinge is rounded as a plan point and again on the
    // screen, so it lies within two pixels of x = -36.
    EXPECT_GT(InkNear(-36, -8, -36, -74), 0.95f);
    EXPECT_FALSE(Inked(-35, -82));
    EXPECT_FALSE(Inked(-36 + 69 * std::cos(135 * kDeg), -69 * std::sin(135 * kDeg)));
}

TEST_F(SymbolsTest, SwappingTheHingeMirrorsTheSwingToTheOtherEnd) {
    scene::Opening door;
    door.hingeAtFirst = 0;
    WallWith(door);
    Draw();
    // Hinge at (36, 0); the wall direction turns round, so does the leaf.
    EXPECT_TRUE(Inked(36 - 69 * std::cos(45 * kDeg), 69 * std::sin(45 * kDeg)));
    EXPECT_FALSE(Inked(-36 + 69 * std::cos(45 * kDeg), -69 * std::sin(45 * kDeg)));
    EXPECT_GT(InkNear(36, 8, 36, 74), 0.95f);
}

TEST_F(SymbolsTest, SwingIsDrawnOnlyForSweepsWithinLimits) {
    // Leaf angles from the wall direction; swing flag 4 sweeps one way, 0
    // the other way round. The sweep must round to more than 2 degrees and
    // lie between -180 and 181.
    struct Case {
        float degrees;
        uint16_t side;
        bool swing;
    } cases[] = {{90, 4, true},   {0, 4, false},  {2, 4, false},  {180, 4, true},
                 {181, 4, false}, {90, 0, false}, {-90, 0, true}, {-90, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees, flags " << c.side);
        Clear();
        scene::Opening door;
        door.swingAngle = c.degrees * kDeg;
        door.swingSide = c.side;
        WallWith(door);
        Draw();
        // Everything but the swing and the leaf stays within the wall's band.
        const int outside =
            CountNot(background, -160, -100, 160, -12) + CountNot(background, -160, 12, 160, 100);
        EXPECT_EQ(outside > 0, c.swing);
        if (c.swing) {
            const float mid = c.degrees / 2 * kDeg;
            EXPECT_TRUE(Inked(-36 + 69 * std::cos(mid), -69 * std::sin(mid)));
        }
        UnlinkObject(wall);
        DisposeObject(wall);
    }
}

// A leaf far wider than any design still draws its door: the swing's box is
// kept within the 32-bit range.
TEST_F(SymbolsTest, ADoorOfAnyWidthDrawsItsGap) {
    scene::Opening door;
    door.width = 1e30f;
    WallWith(door);
    Draw();
    EXPECT_EQ(At(0, -5), background);
    EXPECT_EQ(At(0, 5), background);
}

TEST_F(SymbolsTest, SlidingDoorShowsItsGapAndThresholdOnly) {
    scene::Opening door;
    door.style = 502;
    WallWith(door);
    Draw();
    EXPECT_EQ(At(0, -5), background);
    EXPECT_GT(InkAlong(-36, 0, 36, 0), 0.2f);
    EXPECT_EQ(CountNot(background, -40, -80, 40, -12), 0);
    EXPECT_EQ(CountNot(background, -40, 12, 40, 80), 0);
}

TEST_F(SymbolsTest, WindowIsAGapFourPointsBeyondTheWallFaces) {
    scene::Opening window;
    window.kind = OBJ_WINDOW;
    window.style = 600;
    window.width = 60.0f;
    WallWith(window);
    Draw();
    EXPECT_EQ(At(0, -5), background);
    EXPECT_EQ(At(0, 5), background);
    EXPECT_EQ(At(0, -10), foreground);  // its outline at 6 + 4
    EXPECT_EQ(At(0, 10), foreground);
    EXPECT_EQ(At(-30, 0), foreground);
    EXPECT_EQ(At(0, -12), background);
    EXPECT_EQ(At(-60, 0), foreground);  // the wall goes on
}

TEST_F(SymbolsTest, OutsideTheTopViewADoorShowsItsPartsAndAWindowNothing) {
    ObjectRecord* w = scene::MakeWall({{-200, 0}, {200, 0}}, first);
    scene::Opening door;
    door.centerFromA = 100.0f;
    scene::AddOpening(w, door);
    scene::Opening window;
    window.kind = OBJ_WINDOW;
    window.style = 600;
    window.centerFromA = 300.0f;
    window.width = 60.0f;
    window.height = 80.0f;
    scene::AddOpening(w, window);
    // The front view: x across, elevation up the screen.
    gViewTiltAngle = 0.0f;
    SetupViewTransform(gViewTiltAngle, gViewTurnAngle, &gCosViewTilt, &gSinViewTilt, &gCosViewTurn,
                       &gSinViewTurn, gScaledView);
    ASSERT_EQ(GetCurrentViewCommand(), 5153u);
    Draw();
    // The floor lies 96 points below the view's origin: half the door's
    // height is at 16.
    const float y = 16.0f;
    EXPECT_GT(CountNot(background, -140, y - 20, -60, y + 20), 20);
    EXPECT_EQ(CountNot(background, 70, y - 20, 130, y + 20), 0);
}

TEST_F(SymbolsTest, PlantIsAStarOfTwelveSpokesInACircle) {
    scene::MakePlant(-24, -24, 48, first);  // centre (0, 0), radius 24
    Draw();
    auto polar = [](float degrees, float r) {
        return std::make_pair(r * std::cos(degrees * kDeg), -r * std::sin(degrees * kDeg));
    };
    for (int i = 0; i < 12; ++i) {
        const float length = (i % 2 == 0) ? 24.0f : 21.6f;
        auto inside = polar(float(i) * 30.0f, length - 2.0f);
        auto beyond = polar(float(i) * 30.0f, length + 3.0f);
        EXPECT_TRUE(Inked(inside.first, inside.second)) << i;
        EXPECT_FALSE(Inked(beyond.first, beyond.second)) << i;
    }
    // The circle of radius 19 (0.8 r) between the spokes, and nothing
    // between it and the centre there.
    auto ring = polar(15.0f, 19.0f);
    EXPECT_TRUE(Inked(ring.first, ring.second));
    auto between = polar(15.0f, 13.0f);
    EXPECT_FALSE(Inked(between.first, between.second));
}

TEST_F(SymbolsTest, RoofStylesPlaceTheRidgeAndHips) {
    // a (-100, -50), b (100, -50), c (100, 50), d (-100, 50).
    struct Case {
        uint32_t style;
        float px, qx;  // ridge ends on depth 0
    } cases[] = {{1, -50, 50}, {2, -100, 100}, {3, -50, 100}, {5, -150, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Clear();
        ObjectRecord* roof =
            scene::Make(OBJ_ROOF, {{-100, -50}, {100, -50}, {100, 50}, {-100, 50}}, first, 1);
        roof->textureId = c.style;
        Draw();
        // The ridge, and the hips from a and d to its first end.
        EXPECT_GT(InkAlong(c.px, 0, c.qx, 0), 0.5f);
        EXPECT_GT(InkNear(-100, -50, c.px, 0), 0.5f);
        EXPECT_GT(InkNear(100, 50, c.qx, 0), 0.5f);
        if (c.px > -100) {
            EXPECT_LT(InkAlong(-100, 0, c.px - 2, 0), 0.1f);
        }
        UnlinkObject(roof);
        DisposeObject(roof);
    }
}

TEST_F(SymbolsTest, WallSolidWithHostileCountsStopsAtItsChain) {
    ObjectRecord* w = scene::MakeWall({{-100, 0}, {100, 0}}, first);
    ObjectRecord* solid = GetFirstPart(w);
    ASSERT_NE(solid, nullptr);
    solid->vertexCount = 100000;
    solid->rowCount = 1;
    Draw();
    EXPECT_EQ(At(0, 0), foreground);
    solid->rowCount = 0;
    Clear();
    Draw();
    EXPECT_EQ(At(0, 0), background);
    solid->rowCount = 2;
    solid->vertexCount = CountVertexChain(solid);
}

}  // namespace
