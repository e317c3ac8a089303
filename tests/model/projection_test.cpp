// View projection: rotation, perspective, near-plane clipping, planes and the
// viewpoint marker.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry_fixture.h"

namespace {

// Checks the path of a point from the model to the view. SetupViewTransform turns the two angles
// into cos tilt, sin tilt, cos turn and sin turn, in that order; RotateToView takes those and
// subtracts the view origin, TransformToView zooms first, and the near-plane clip and the
// perspective follow. ProjectSegment does all of it for two ends from the global view state.
// Expected values are worked out by hand or from the single steps. The working plane, which
// depends on the same view, and the polygon hit test come last.
class ProjectionTest : public GeometryTest {
protected:
    void Trig(float tilt, float turn, float t[4]) {
        SetupViewTransform(tilt, turn, &t[0], &t[1], &t[2], &t[3], 0);
    }
};

// Looking straight down keeps x, puts model z on view y, and puts the height, taken from the
// origin and negated, on view z: -(20 - (-96)) = -116.
TEST_F(ProjectionTest, StraightDownMapsDepthToViewY) {
    float t[4];
    Trig(90, 0, t);
    float x = 10, y = 20, z = 30;
    RotateToView(&x, &y, &z, t[0], t[1], t[2], t[3], 0, -96, 0);
    EXPECT_NEAR(x, 10, 1e-4);
    EXPECT_NEAR(y, 30, 1e-4);
    EXPECT_NEAR(z, -116, 1e-4);
}

TEST_F(ProjectionTest, RoundTripThroughTheViewInPlainAndScaledViews) {
    const float views[][2] = {{90, 0}, {20, 330}, {0, 180}, {270, 90}, {37, 123}};
    for (uint8_t scaled : {0, 1}) {
        gScaledView = scaled;
        for (const auto& view : views) {
            float t[4];
            Trig(view[0], view[1], t);
            float x = 12.5f, y = -40, z = 77;
            RotateToView(&x, &y, &z, t[0], t[1], t[2], t[3], 5, -96, 8);
            TransformFromView(&x, &y, &z, t[0], t[1], t[2], t[3], 5, -96, 8);
            EXPECT_NEAR(x, 12.5f, 1e-3) << view[0] << "/" << view[1] << " scaled " << int(scaled);
            EXPECT_NEAR(y, -40, 1e-3);
            EXPECT_NEAR(z, 77, 1e-3);
        }
    }
}

TEST_F(ProjectionTest, ScaledViewMagnifiesPointAndOrigin) {
    float t[4];
    Trig(90, 0, t);
    gScaledView = 1;
    float x = 10, y = 0, z = 3;
    RotateToView(&x, &y, &z, t[0], t[1], t[2], t[3], 1, 0, 0);
    EXPECT_NEAR(x, 54, 1e-3);  // (10 - 1) * 6
    // Looking straight down, view y is model z: (3 - 0) * 6.
    EXPECT_NEAR(y, 18, 1e-3);
}

TEST_F(ProjectionTest, TransformToViewZoomsThePointButNotTheOrigin) {
    SetZoom(0.5f);
    float t[4];
    Trig(90, 0, t);
    float x = 10, y = 0, z = 30;
    TransformToView(&x, &y, &z, t[0], t[1], t[2], t[3], 1, 0, 2, 1);
    // Only the point is halved: 10 * 0.5 - 1 = 4, and view y is 30 * 0.5 - 2 = 13.
    EXPECT_NEAR(x, 4, 1e-4);
    EXPECT_NEAR(y, 13, 1e-4);
    x = 10, y = 0, z = 30;
    // The last argument 0 leaves the zoom out: 10 - 1 = 9.
    TransformToView(&x, &y, &z, t[0], t[1], t[2], t[3], 1, 0, 2, 0);
    EXPECT_NEAR(x, 9, 1e-4);
}

TEST_F(ProjectionTest, PerspectiveAndItsInverse) {
    float x = 10, y = 20, z = 600;
    ApplyPerspective(&x, &y, &z, 600, 0, 0, 0);  // w is 0: divides by 0.0001
    EXPECT_FLOAT_EQ(x, 10 / 0.0001f);
    EXPECT_FLOAT_EQ(y, 20 / 0.0001f);

    x = 10, y = 20, z = -300;
    ApplyPerspective(&x, &y, &z, 600, 1, 2, 3);
    // The last three arguments are added to the point before the division: z is -300 + 3 = -297, w
    // is 1.495 and x becomes (10 + 1) / 1.495, about 7.36.
    float w = 1 - (-297.0f) / 600;
    EXPECT_NEAR(x, 11 / w, 1e-4);
    RemovePerspective(&x, &y, &z, 600, 1, 2, 3);
    EXPECT_NEAR(x, 10, 1e-3);
    EXPECT_NEAR(y, 20, 1e-3);
    EXPECT_NEAR(z, -300, 1e-3);
}

TEST_F(ProjectionTest, NearPlaneFollowsTheViewScale) {
    gViewScale = 6;
    EXPECT_FLOAT_EQ(GetNearPlane(), 49);
    gViewScale = 1;
    EXPECT_FLOAT_EQ(GetNearPlane(), 599);
}

TEST_F(ProjectionTest, NearPlaneClipping) {
    gViewScale = 6;  // near plane at 49
    struct Case {
        // Each array holds x, y, z of the first end and then of the second. Beyond means a z above
        // the plane. The last two cases span z 0 to 98, so the cut lies at 49 / 98 = 0.5 of the
        // way and halves x and y: (20, 40) gives (10, 20).
        float in[6];
        float out[6];
        // clipped speaks of the first end and culled of the second; both set means nothing of the
        // segment is left.
        uint8_t clipped, culled;
    } cases[] = {
        // neither end beyond: unchanged
        {{0, 0, 0, 10, 10, 40}, {0, 0, 0, 10, 10, 40}, 0, 0},
        // both beyond: all zero, both flags
        {{1, 2, 50, 3, 4, 100}, {0, 0, 0, 0, 0, 0}, 1, 1},
        // second beyond: it moves onto z = 49
        {{0, 0, 0, 20, 40, 98}, {0, 0, 0, 10, 20, 49}, 0, 1},
        // first beyond: it moves onto z = 49
        {{20, 40, 98, 0, 0, 0}, {10, 20, 49, 0, 0, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        gSegmentClipped = gSegmentCulled = 0;
        float p[6];
        std::copy(c.in, c.in + 6, p);
        ClipSegmentToNearPlane(&p[0], &p[1], &p[2], &p[3], &p[4], &p[5]);
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(p[i], c.out[i], 1e-4) << i;
        EXPECT_EQ(gSegmentClipped, c.clipped);
        EXPECT_EQ(gSegmentCulled, c.culled);
    }
    // The clip sets the flags but never clears them.
    gSegmentClipped = gSegmentCulled = 1;
    float p[6] = {0, 0, 0, 1, 1, 1};
    ClipSegmentToNearPlane(&p[0], &p[1], &p[2], &p[3], &p[4], &p[5]);
    EXPECT_EQ(gSegmentClipped, 1);
    EXPECT_EQ(gSegmentCulled, 1);
}

TEST_F(ProjectionTest, ProjectSegmentTiltsTurnsZoomsAndClips) {
    SetZoom(0.5f);
    SetView(0, 90);  // looking along the elevation view, turned a quarter
    float p[6] = {10, -20, 30, 0, 0, 0};
    // The last argument 0 leaves the perspective out, so the result can be worked out from zoom
    // and rotation alone.
    ProjectSegment(&p[0], &p[1], &p[2], &p[3], &p[4], &p[5], 0);
    // Zoomed to (5, -10, 15); turn 90: x' = -z, w = x; tilt 0: y' = y, z' = w.
    EXPECT_NEAR(p[0], -15, 1e-4);
    EXPECT_NEAR(p[1], -10, 1e-4);
    EXPECT_NEAR(p[2], 5, 1e-4);

    // A segment reaching behind the eye in the scaled view is cut at the near plane.
    gScaledView = 1;
    gSegmentClipped = gSegmentCulled = 0;
    SetZoom(1.0f);
    SetView(0, 0);
    float q[6] = {0, 0, 0, 0, 0, 100};  // view z 0 .. 600 after the 6x scale
    ProjectSegment(&q[0], &q[1], &q[2], &q[3], &q[4], &q[5], 1);
    EXPECT_EQ(gSegmentCulled, 1);
    EXPECT_EQ(gSegmentClipped, 0);
    EXPECT_LE(q[5], GetNearPlane());
}

// Each end through TransformToView, the near-plane clip, the perspective
// and the clip again: the steps ProjectSegment stands for.
void ProjectByTheSteps(float p[6], uint8_t perspective) {
    for (int end : {0, 3}) {
        TransformToView(&p[end], &p[end + 1], &p[end + 2], gCosViewTilt, gSinViewTilt, gCosViewTurn,
                        gSinViewTurn, gViewOriginX, gViewOriginY, gViewOriginZ, 1);
    }
    // The clip has to come before the division: w is 1 - z / gEyeDistance, which reaches 0 at the
    // eye and turns negative behind it, mirroring the point.
    ClipSegmentToNearPlane(&p[0], &p[1], &p[2], &p[3], &p[4], &p[5]);
    if (perspective) {
        ApplyPerspective(&p[0], &p[1], &p[2], gEyeDistance, 0, 0, 0);
        ApplyPerspective(&p[3], &p[4], &p[5], gEyeDistance, 0, 0, 0);
    }
    ClipSegmentToNearPlane(&p[0], &p[1], &p[2], &p[3], &p[4], &p[5]);
}

// The drawing code projects the points of a chain once each where no end
// needs clipping: the values must be those of ProjectSegment to the bit, and
// a point that needs clipping must be reported.
TEST_F(ProjectionTest, PointsProjectedOnceGiveTheValuesOfTheirSegments) {
    const float views[][2] = {{90, 0}, {0, 0}, {0, 90}, {35, 30}, {12, 250}};
    const float segments[][6] = {{-470, 0, -300, -130.5f, 0, -300},
                                 {12.25f, -48, 7, 1500, -96, -2200},
                                 {0, 0, 0, 0, 0, 100},
                                 {3.3f, 17.1f, -90.7f, -0.01f, 250, 33}};
    for (uint8_t scaled : {0, 1}) {
        gScaledView = scaled;
        for (float zoom : {1.0f, 0.27f, 2.5f}) {
            SetZoom(zoom);
            for (const auto& view : views) {
                SetView(view[0], view[1]);
                for (const auto& seg : segments) {
                    SCOPED_TRACE(testing::Message()
                                 << "view " << view[0] << "/" << view[1] << " zoom " << zoom
                                 << " scaled " << int(scaled) << " from " << seg[0]);
                    float steps[6], fast[6], ends[6];
                    std::copy(seg, seg + 6, steps);
                    std::copy(seg, seg + 6, fast);
                    std::copy(seg, seg + 6, ends);
                    gSegmentClipped = gSegmentCulled = 0;
                    ProjectByTheSteps(steps, scaled);
                    // Saved and then cleared, since ProjectSegment only adds to the flags and
                    // would otherwise show those of the steps.
                    const uint8_t clipped = gSegmentClipped, culled = gSegmentCulled;
                    gSegmentClipped = gSegmentCulled = 0;
                    ProjectSegment(&fast[0], &fast[1], &fast[2], &fast[3], &fast[4], &fast[5],
                                   scaled);
                    // Compared by bytes, so even a different order of float operations that rounds
                    // differently fails.
                    EXPECT_EQ(std::memcmp(steps, fast, sizeof steps), 0);
                    EXPECT_EQ(gSegmentClipped, clipped);
                    EXPECT_EQ(gSegmentCulled, culled);
                    const float k = CurrentPlanZoom();
                    const bool first =
                        ProjectUnclippedPoint(&ends[0], &ends[1], &ends[2], k, scaled);
                    const bool second =
                        ProjectUnclippedPoint(&ends[3], &ends[4], &ends[5], k, scaled);
                    const bool plain = first && second;
                    // The two calls must refuse a point exactly when the clip touched either end;
                    // the coordinates are compared only when neither was refused.
                    EXPECT_EQ(plain, !clipped && !culled);
                    if (plain) {
                        EXPECT_EQ(std::memcmp(steps, ends, sizeof steps), 0);
                    }
                }
            }
        }
    }
}

TEST_F(ProjectionTest, PlaneEquationAndPlaneZ) {
    float a, b, c, d;
    // The normal is the cross product of the edges from the first point to the second and third,
    // (1, 0, 0) x (0, 1, 0) = (0, 0, 1), and d = 5 completes ax + by + cz = d.
    GetPlaneEquation(0, 0, 5, 1, 0, 5, 0, 1, 5, &a, &b, &c, &d);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(d, 5);
    EXPECT_FLOAT_EQ(GetPlaneZ(3, 4, a, b, c, d), 5);
    GetPlaneEquation(0, 0, 0, 0, 1, 0, 0, 0, 1, &a, &b, &c, &d);  // x = 0
    EXPECT_FLOAT_EQ(a, 1);
    // With c = 0 the rest comes back undivided.
    EXPECT_FLOAT_EQ(GetPlaneZ(2, 3, 1, 2, 0, 20), 20 - (2 + 6));
}

TEST_F(ProjectionTest, WorkingPlaneIsTheGuidePlaneInView) {
    SetZoom(0.5f);
    // Set before SetupViewTransform, which works out gWorkingPlane from the origin in force at the
    // call.
    gViewOriginY = -96;
    SetupViewTransform(90, 0, &gCosViewTilt, &gSinViewTilt, &gCosViewTurn, &gSinViewTurn, 0);
    // Plan orientation, elevation guide 0: view z = -(0 - (-96)).
    EXPECT_NEAR(
        GetPlaneZ(5, 7, gWorkingPlane[0], gWorkingPlane[1], gWorkingPlane[2], gWorkingPlane[3]),
        -96, 1e-3);
    // At level -50 (zoomed -25): view z = -(-25 + 96).
    EXPECT_NEAR(GetWorkingPlaneDepth(5, 7, -50), -71, 1e-3);
    gCurrentDocument = nullptr;
    EXPECT_EQ(GetWorkingPlaneDepth(5, 7, -50), 0.0f);
    gCurrentDocument = doc_;
}

TEST_F(ProjectionTest, WorkingPlaneOfTheFrontView) {
    SetOrientation(1);
    Set(settings(), DS_DEPTH_GUIDE, 40);
    SetView(0, 0);  // front: view (x, y, z) = model (x, y, z)
    // In this view z passes through unchanged, so the plane is z = 40 at any x and y; the point
    // (3, -9) is arbitrary.
    EXPECT_NEAR(
        GetPlaneZ(3, -9, gWorkingPlane[0], gWorkingPlane[1], gWorkingPlane[2], gWorkingPlane[3]),
        40, 1e-3);
}

TEST_F(ProjectionTest, SetupWithoutDocumentOnlyStoresTheTrigonometry) {
    gCurrentDocument = nullptr;
    // A marker: gWorkingPlane[0] still being 7 afterwards shows that no plane was worked out.
    gWorkingPlane[0] = gWorkingPlane[1] = gWorkingPlane[2] = gWorkingPlane[3] = 7;
    float t[4];
    SetupViewTransform(60, 30, &t[0], &t[1], &t[2], &t[3], 0);
    EXPECT_NEAR(t[0], 0.5f, 1e-6);
    EXPECT_NEAR(t[3], 0.5f, 1e-6);
    EXPECT_EQ(gWorkingPlane[0], 7);
    SetupViewTransform(60, 30, nullptr, &t[1], &t[2], &t[3], 0);  // no crash
    gCurrentDocument = doc_;
}

TEST(PointInPolygon, AlternateAndWinding) {
    POINT square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(PointInPolygon(square, 4, 5, 5, false));
    // The corner (0, 0) counts as inside but the right edge x = 10 does not, so two squares side
    // by side do not both claim their common edge.
    EXPECT_TRUE(PointInPolygon(square, 4, 0, 0, true));
    EXPECT_FALSE(PointInPolygon(square, 4, 10, 5, true));
    EXPECT_FALSE(PointInPolygon(square, 4, -1, 5, true));
    // A loop around twice: inside by winding, outside by alternate.
    POINT twice[8] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // Winding counts 2 turns, which is not 0; alternate counts the crossings to one side, 2, which
    // is even.
    EXPECT_TRUE(PointInPolygon(twice, 8, 5, 5, true));
    EXPECT_FALSE(PointInPolygon(twice, 8, 5, 5, false));
    // Fewer than three points enclose nothing, and a null array gives false whatever the count
    // says.
    EXPECT_FALSE(PointInPolygon(square, 2, 5, 5, true));
    EXPECT_FALSE(PointInPolygon(nullptr, 4, 5, 5, true));
}

}  // namespace
