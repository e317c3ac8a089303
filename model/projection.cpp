/*
 * Carries model points into the view and back, and answers questions about the plane and the
 * marker shown there. A point is zoomed, shifted by the view origin, turned and tilted; segments
 * are then held to the near plane and, on request, divided for perspective. Origin, scale, eye
 * distance and trigonometry are shared globals that each call reads as they stand.
 * SetupViewTransform turns angles into cosines and sines and recomputes the working plane, so it
 * has to run again after the view changes.
 */
#include "model/document.h"
#include "model/projection.h"

#include <cmath>

#include "model/records.h"
#include "model/settings.h"
#include "model/units.h"
#include "shared/gnrlmath.h"
#include "shared/rounding.h"
#include "model/upcalls.h"
#include "model/program.h"

// Both angles are in degrees. At tilt 90 and turn 0, RotateToView puts model x on view x, model z
// on view y and minus model y on depth: with origin (0, -96, 0) and no scaling, (10, 0, 20)
// becomes (10, 20, -96).
float gViewTiltAngle = 90.0f;
float gViewTurnAngle = 0.0f;
// While all four are zero every point rotates to (0, 0, 0), so they must be filled from the angles
// before anything is projected; changing an angle alone moves nothing.
float gCosViewTilt = 0.0f, gSinViewTilt = 0.0f;
float gCosViewTurn = 0.0f, gSinViewTurn = 0.0f;
uint8_t gScaledView = 0;
float gViewScale = 6.0f;
float gEyeDistance = 600.0f;
float gViewOriginX = 0.0f, gViewOriginY = -96.0f, gViewOriginZ = 0.0f;
// Coefficients a, b, c, d of ax + by + cz = d in view space, after any perspective, as
// GetPlaneEquation leaves them.
float gWorkingPlane[4] = {1.0f, 1.0f, 1.0f, 1.0f};
// ClipSegmentToNearPlane raises these two flags but does not lower them, so code that reads them
// has to clear them beforehand.
uint8_t gSegmentClipped = 0;
uint8_t gSegmentCulled = 0;

namespace {

struct Point3 {
    float x, y, z;
};

// Three points of the plane through the lot at `level` on the axis that the
// view orientation leaves out, each coordinate zoomed.
void GetLotPlanePoints(const DesignSettings* s, float level, Point3 p[3]) {
    float lot[4];
    GetLotRect(s, lot);
    float top = ZoomFloat(lot[0]), left = ZoomFloat(lot[1]);
    float bottom = ZoomFloat(lot[2]), right = ZoomFloat(lot[3]);
    float g = ZoomFloat(level);
    // The raw orientation: a value outside 1 to 3 takes the fixed plane below.
    switch (GetSettingU16(s, DS_VIEW_ORIENTATION)) {
        case 1:
            p[0] = {left, top, g};
            p[1] = {right, top, g};
            p[2] = {right, bottom, g};
            break;
        case 2:
            p[0] = {left, g, top};
            p[1] = {right, g, top};
            p[2] = {right, g, bottom};
            break;
        case 3:
            p[0] = {g, top, left};
            p[1] = {g, top, right};
            p[2] = {g, bottom, right};
            break;
        // This plane, y = 0, ignores both the level and the zoom.
        default:
            p[0] = {-100, 0, -100};
            p[1] = {100, 0, -100};
            p[2] = {100, 0, 100};
            break;
    }
}

// The guide coordinate of the plane that the view orientation shows.
float GetGuideLevel(const DesignSettings* s) {
    switch (GetSettingU16(s, DS_VIEW_ORIENTATION)) {
        case 1: return GetSettingF32(s, DS_DEPTH_GUIDE);
        case 2: return GetSettingF32(s, DS_ELEVATION_GUIDE);
        // Also reached for orientations outside 1 to 3, where the level does not matter because
        // GetLotPlanePoints uses its fixed plane.
        default: return GetSettingF32(s, DS_X_GUIDE);
    }
}

// The points into view space with the given trigonometry, then the plane.
void PlaneOfPoints(Point3 p[3], float ct, float st, float cu, float su, bool perspective,
                   float plane[4]) {
    for (int i = 0; i < 3; ++i) {
        RotateToView(&p[i].x, &p[i].y, &p[i].z, ct, st, cu, su, gViewOriginX, gViewOriginY,
                     gViewOriginZ);
        // The perspective division maps planes to planes, so three transformed points still
        // determine the whole plane.
        if (perspective) ApplyPerspective(&p[i].x, &p[i].y, &p[i].z, gEyeDistance, 0, 0, 0);
    }
    GetPlaneEquation(p[0].x, p[0].y, p[0].z, p[1].x, p[1].y, p[1].z, p[2].x, p[2].y, p[2].z,
                     &plane[0], &plane[1], &plane[2], &plane[3]);
}

// Moves end (x1, y1, z1) along the segment from (x0, y0, z0) onto z = n.
void MoveEndOntoPlane(float x0, float y0, float z0, float* x1, float* y1, float* z1, float n) {
    // Callers pass one end beyond n and one not beyond it, so the divisor is not zero. With z0 =
    // 0, z1 = 10 and n = 4, f is 0.4, and an x running from 0 to 20 stops at 8.
    float f = float((double(n) - z0) / (double(*z1) - z0));
    *x1 = x0 + f * (*x1 - x0);
    *y1 = y0 + f * (*y1 - y0);
    *z1 = n;
}

}  // namespace

void SetupViewTransform(float tilt, float turn, float* cosTilt, float* sinTilt, float* cosTurn,
                        float* sinTurn, uint8_t perspective) {
    if (!cosTilt || !sinTilt || !cosTurn || !sinTurn) return;
    float tiltRad = tilt * DEGREES_TO_RADIANS;
    float turnRad = turn * DEGREES_TO_RADIANS;
    *cosTilt = float(std::cos(double(tiltRad)));
    *sinTilt = float(std::sin(double(tiltRad)));
    *cosTurn = float(std::cos(double(turnRad)));
    *sinTurn = float(std::sin(double(turnRad)));
    const DesignSettings* s = CurrentSettings();
    // Without a design the trigonometry has already been written, but gWorkingPlane keeps its
    // former values.
    if (!s) return;
    Point3 p[3];
    GetLotPlanePoints(s, GetGuideLevel(s), p);
    // The plane also depends on the global origin, eye distance and scaling, so those must be set
    // before this call for it to match the view.
    PlaneOfPoints(p, *cosTilt, *sinTilt, *cosTurn, *sinTurn, perspective != 0, gWorkingPlane);
}

namespace {

// The plan zoom applied to a model point, as ZoomFloat does to each value.
inline void ScaleByZoom(float* x, float* y, float* z, float k) {
    if (k == 1.0f) return;
    *x = float(double(*x) * k);
    *y = float(double(*y) * k);
    *z = float(double(*z) * k);
}

}  // namespace

void RotateToView(float* x, float* y, float* z, float cosTilt, float sinTilt, float cosTurn,
                  float sinTurn, float originX, float originY, float originZ) {
    if (!x || !y || !z) return;
    float px = *x, py = *y, pz = *z;
    // The origin is scaled together with the point, which lets TransformFromView divide by the
    // scale first and then add the unscaled origin.
    if (gScaledView) {
        px *= gViewScale;
        py *= gViewScale;
        pz *= gViewScale;
        originX *= gViewScale;
        originY *= gViewScale;
        originZ *= gViewScale;
    }
    px -= originX;
    py -= originY;
    pz -= originZ;
    float vx = float(double(cosTurn) * px - double(sinTurn) * pz);
    float w = float(double(sinTurn) * px + double(cosTurn) * pz);
    *x = vx;
    *y = float(double(cosTilt) * py + double(sinTilt) * w);
    *z = float(-double(sinTilt) * py + double(cosTilt) * w);
}

void TransformToView(float* x, float* y, float* z, float cosTilt, float sinTilt, float cosTurn,
                     float sinTurn, float originX, float originY, float originZ, uint8_t zoom) {
    if (!x || !y || !z) return;
    // ZoomFloat on each, with the zoom looked up once.
    if (zoom) ScaleByZoom(x, y, z, CurrentPlanZoom());
    RotateToView(x, y, z, cosTilt, sinTilt, cosTurn, sinTurn, originX, originY, originZ);
}

// Undoes RotateToView by applying the transposed rotation, tilt first and then turn. It needs the
// same trigonometry, origin and scale as the forward call. The plan zoom is not removed: the
// result is still in zoomed units.
void TransformFromView(float* x, float* y, float* z, float cosTilt, float sinTilt, float cosTurn,
                       float sinTurn, float originX, float originY, float originZ) {
    if (!x || !y || !z) return;
    float vx = *x, vy = *y, vz = *z;
    float w = float(double(cosTilt) * vz + double(sinTilt) * vy);
    float my = float(double(cosTilt) * vy - double(sinTilt) * vz);
    float mx = float(double(sinTurn) * w + double(cosTurn) * vx);
    float mz = float(double(cosTurn) * w - double(sinTurn) * vx);
    if (gScaledView) {
        mx /= gViewScale;
        my /= gViewScale;
        mz /= gViewScale;
    }
    *x = mx + originX;
    *y = my + originY;
    *z = mz + originZ;
}

// Depth grows toward the eye at distance d, and z is divided too so that the step can be reversed.
// With d = 600, (10, 20, 300) has w = 0.5 and becomes (20, 40, 600).
void ApplyPerspective(float* x, float* y, float* z, float d, float offsetX, float offsetY,
                      float offsetZ) {
    if (!x || !y || !z) return;
    *x += offsetX;
    *y += offsetY;
    *z += offsetZ;
    float w = float(1.0 - double(*z) / d);
    // A point exactly at the eye distance would otherwise divide by zero.
    if (w == 0.0f) w = 0.0001f;
    *x /= w;
    *y /= w;
    *z /= w;
}

void RemovePerspective(float* x, float* y, float* z, float d, float offsetX, float offsetY,
                       float offsetZ) {
    if (!x || !y || !z) return;
    // Recovers the divisor from the projected z: for d = 600 and z = 600, k is 0.5, taking (20,
    // 40, 600) back to (10, 20, 300). The offsets come off last, since ApplyPerspective adds them
    // first.
    float k = float(double(d) / (double(d) + *z));
    *x *= k;
    *y *= k;
    *z *= k;
    *x -= offsetX;
    *y -= offsetY;
    *z -= offsetZ;
}

// Gives the largest view z that may be drawn. It reads gViewScale whether or not gScaledView is
// on: an eye distance of 600 gives 599 at scale 1 and 600 / 12 - 1 = 49 at scale 6.
float GetNearPlane() {
    if (gViewScale == 1.0f) return gEyeDistance - 1.0f;
    return float(double(gEyeDistance) / (2.0 * gViewScale) - 1.0);
}

// Takes ends already in view space. A segment wholly beyond the plane collapses to zeros;
// otherwise the end beyond it slides along the segment onto the plane, and the other stays put.
void ClipSegmentToNearPlane(float* x0, float* y0, float* z0, float* x1, float* y1, float* z1) {
    if (!x0 || !y0 || !z0 || !x1 || !y1 || !z1) return;
    float n = GetNearPlane();
    if (*z0 > n) {
        gSegmentClipped = 1;
        if (*z1 > n) {
            *x0 = *y0 = *z0 = *x1 = *y1 = *z1 = 0.0f;
            gSegmentCulled = 1;
        } else {
            // The ends are passed in swapped order because the first one is moved here, measured
            // from the second.
            MoveEndOntoPlane(*x1, *y1, *z1, x0, y0, z0, n);
        }
    } else if (*z1 > n) {
        gSegmentCulled = 1;
        MoveEndOntoPlane(*x0, *y0, *z0, x1, y1, z1, n);
    }
}

namespace {

// TransformToView of one point with the plan zoom k and the current view.
inline void ViewOfPoint(float* x, float* y, float* z, float k) {
    ScaleByZoom(x, y, z, k);
    RotateToView(x, y, z, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn, gViewOriginX,
                 gViewOriginY, gViewOriginZ);
}

// The near plane and the perspective of a segment in the view.
[[gnu::always_inline]] inline void FinishViewSegment(float* x0, float* y0, float* z0, float* x1,
                                                     float* y1, float* z1, uint8_t perspective) {
    const float n = GetNearPlane();
    if (*z0 > n || *z1 > n) ClipSegmentToNearPlane(x0, y0, z0, x1, y1, z1);
    if (perspective) {
        ApplyPerspective(x0, y0, z0, gEyeDistance, 0, 0, 0);
        ApplyPerspective(x1, y1, z1, gEyeDistance, 0, 0, 0);
    }
    // Perspective enlarges positive depths, so the test is repeated. With the plane at 49 and the
    // eye at 600, an end at 48 passes the first test, becomes 48 / 0.92, about 52.2, and is caught
    // here.
    if (*z0 > n || *z1 > n) ClipSegmentToNearPlane(x0, y0, z0, x1, y1, z1);
}

}  // namespace

void ProjectSegment(float* x0, float* y0, float* z0, float* x1, float* y1, float* z1,
                    uint8_t perspective) {
    if (!x0 || !y0 || !z0 || !x1 || !y1 || !z1) return;
    const float k = CurrentPlanZoom();
    ViewOfPoint(x0, y0, z0, k);
    ViewOfPoint(x1, y1, z1, k);
    FinishViewSegment(x0, y0, z0, x1, y1, z1, perspective);
}

// For ends that are already zoomed and rotated; sending them through ProjectSegment would apply
// both steps twice.
void ProjectViewSegment(float* x0, float* y0, float* z0, float* x1, float* y1, float* z1,
                        uint8_t perspective) {
    if (!x0 || !y0 || !z0 || !x1 || !y1 || !z1) return;
    FinishViewSegment(x0, y0, z0, x1, y1, z1, perspective);
}

// Makes the same two near-plane tests as FinishViewSegment, so a segment whose ends both return
// true needs no clipping. The coordinates are overwritten even when the result is false, and the
// pointers must not be null. The zoom should be CurrentPlanZoom() to agree with ProjectSegment.
bool ProjectUnclippedPoint(float* x, float* y, float* z, float zoom, uint8_t perspective) {
    ViewOfPoint(x, y, z, zoom);
    const float n = GetNearPlane();
    if (*z > n) return false;
    if (perspective) ApplyPerspective(x, y, z, gEyeDistance, 0, 0, 0);
    return !(*z > n);
}

// The normal is the cross product of the edges from point 1 to points 2 and 3, not normalised;
// points on one line give a zero normal. For (0,0,5), (1,0,5), (0,1,5) the result is 0, 0, 1 and d
// = 5.
void GetPlaneEquation(float x1, float y1, float z1, float x2, float y2, float z2, float x3,
                      float y3, float z3, float* a, float* b, float* c, float* d) {
    if (!a || !b || !c || !d) return;
    float ux = x2 - x1, uy = y2 - y1, uz = z2 - z1;
    float vx = x3 - x1, vy = y3 - y1, vz = z3 - z1;
    float na = float(uy * vz) - float(uz * vy);
    float nb = -(float(ux * vz) - float(uz * vx));
    float nc = float(ux * vy) - float(uy * vx);
    *a = na;
    *b = nb;
    *c = nc;
    *d = float(na * x1) + float(nb * y1) + float(nc * z1);
}

float GetPlaneZ(float x, float y, float a, float b, float c, float d) {
    float r = float(double(d) - (double(x) * a + double(y) * b));
    // With c zero the plane is seen edge-on and has no single depth at (x, y), so the undivided
    // remainder is returned.
    if (c == 0.0f) return r;
    return r / c;
}

// Builds the plane afresh for the given level under the current view, leaving gWorkingPlane
// untouched. Perspective is included when gScaledView is on.
float GetWorkingPlaneDepth(float x, float y, float level) {
    const DesignSettings* s = CurrentSettings();
    if (!s) return 0.0f;
    Point3 p[3];
    GetLotPlanePoints(s, level, p);
    float plane[4];
    PlaneOfPoints(p, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn, gScaledView != 0,
                  plane);
    return GetPlaneZ(x, y, plane[0], plane[1], plane[2], plane[3]);
}

ViewpointMarker GetViewpointMarker(const DesignSettings* s) {
    float vx = GetSettingF32(s, DS_WALK_X), vy = 0.0f, vz = GetSettingF32(s, DS_WALK_DEPTH);
    TransformToView(&vx, &vy, &vz, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                    gViewOriginX, gViewOriginY, gViewOriginZ, 1);
    ViewpointMarker marker;
    marker.centre = {TruncToI16(vx), TruncToI16(vy)};
    float heading = GetSettingF32(s, DS_WALK_HEADING);
    // One point lies 20 units out along the heading plus 90 degrees, the other two 10 units out
    // and 40 degrees to either side. The lengths are added after the transform, so the marker
    // keeps its size at any zoom.
    const float angles[3] = {heading + 90.0f, heading + 130.0f, heading + 50.0f};
    const float lengths[3] = {20.0f, 10.0f, 10.0f};
    for (int i = 0; i < 3; ++i) {
        float dx = 0, dy = 0;
        GetPointFromLengthAndAngle(angles[i] * DEGREES_TO_RADIANS, lengths[i], &dx, &dy);
        marker.tip[i] = {TruncToI16(vx + dx), TruncToI16(vy + dy)};
    }
    return marker;
}

int HitTestViewpointMarker(int32_t x, int32_t y) {
    const DesignSettings* s = CurrentSettings();
    if (!s) return 0;
    float mx = 0, my = 0, mz = 0;
    gModelUpcalls.MouseToModelPoint(x, y, &mx, &my, &mz, 0, nullptr, 1);
    // The model point goes through the same transform as the marker, so both are compared in the
    // same coordinates.
    TransformToView(&mx, &my, &mz, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                    gViewOriginX, gViewOriginY, gViewOriginZ, 1);
    int px = RoundToI16(mx), py = RoundToI16(my);

    const ViewpointMarker marker = GetViewpointMarker(s);
    const int cx = marker.centre.x, cy = marker.centre.y;
    // The square around the centre is tested first and wins where it overlaps the triangle. Its
    // upper limits are exclusive: for cx = 100, 95 to 104 hit and 105 does not.
    if (px >= cx - 5 && px < cx + 5 && py >= cy - 5 && py < cy + 5) return 2;
    return PointInPolygon(marker.tip, 3, px, py, false) ? 1 : 0;
}

// Returns indices into a position triple: x and y for 1, z and y for 3, x and z for anything else.
// Either pointer may be null.
void GetOrientationAxes(uint16_t orientation, int* first, int* second) {
    int a = 0, b = 2;
    if (orientation == 1) {
        a = 0;
        b = 1;
    } else if (orientation == 3) {
        a = 2;
        b = 1;
    }
    if (first) *first = a;
    if (second) *second = b;
}

bool PointInPolygon(const POINT* points, int count, int32_t x, int32_t y, bool winding) {
    if (!points || count < 3) return false;
    // Testing the middle of the unit cell keeps the ray between whole-numbered vertices, so it
    // cannot pass through one. For a square from 0 to 10, x = 0 counts as inside and x = 10 as
    // outside.
    double sx = x + 0.5, sy = y + 0.5;
    int crossings = 0;
    int wind = 0;
    for (int i = 0; i < count; ++i) {
        const POINT& a = points[i];
        const POINT& b = points[(i + 1) % count];
        bool up = a.y <= sy && b.y > sy;
        bool down = b.y <= sy && a.y > sy;
        // Horizontal edges stop here too, so the division below never meets equal y values.
        if (!up && !down) continue;
        double t = (sy - a.y) / double(b.y - a.y);
        double ix = a.x + t * (b.x - a.x);
        if (ix > sx) {
            ++crossings;
            wind += up ? 1 : -1;
        }
    }
    // The rules differ where an outline overlaps itself: a region circled twice in the same
    // direction is inside by winding but outside by the odd count.
    return winding ? wind != 0 : (crossings & 1) != 0;
}
