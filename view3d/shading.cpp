// The colour model of the 3D view: the fixed shading light, the shade of a
// colour on a face of a given normal, HSV conversions and the planar shadow
// matrix.
#include <cmath>

#include "view3d/view3d.h"
#include "view3d/view3d_internal.h"

// A colour is split by RGBToHSV, dimmed through its value by ShadeColor and put back together by
// HSVToRGB. ShadeColor reads the shared light cosines, which SetupLightDirection derives from
// these angles in degrees, so a changed angle counts only once that has run again. ShadowMatrix
// keeps no state: it takes its plane and light as arguments and builds on PlaneNormal.
float gLightAngles[3] = {90.0f, 150.0f, 0.0f};
// Already the cosines of the angles above. The vector is about 1.32 long, not 1, so the dot
// product in ShadeColor can exceed 1.
float gLightCosines[3] = {0.0f, -0.8660254f, 1.0f};
float gLightBrightness = 1.2f;

void SetupLightDirection() {
    for (int i = 0; i < 3; ++i)
        gLightCosines[i] = float(std::cos(double(gLightAngles[i]) * 0.017453292519943295));
}

uint16_t MinOfRGB(uint16_t r, uint16_t g, uint16_t b) {
    uint16_t m = r < g ? r : g;
    return m < b ? m : b;
}

uint16_t MaxOfRGB(uint16_t r, uint16_t g, uint16_t b) {
    uint16_t m = r > g ? r : g;
    return m > b ? m : b;
}

void RGBToHSV(RGB16 rgb, HSV16* hsv) {
    if (!hsv) return;
    const double mx = MaxOfRGB(rgb.red, rgb.green, rgb.blue);
    const double mn = MinOfRGB(rgb.red, rgb.green, rgb.blue);
    hsv->value = uint16_t(mx);
    hsv->saturation = mx == 0 ? 0 : uint16_t(std::floor((mx - mn) / mx * 65535.0 + 0.5));
    if (hsv->saturation == 0) {
        // Grey and black have no hue, so 65535 stands in; returning here also keeps the span below
        // from being zero.
        hsv->hue = 65535;
        return;
    }
    const double span = mx - mn;
    const double rc = (mx - rgb.red) / span, gc = (mx - rgb.green) / span,
                 bc = (mx - rgb.blue) / span;
    double h = 0;
    if (rgb.red == mx)
        h = bc - gc;
    else if (rgb.green == mx)
        h = 2.0 + rc - bc;
    else
        h = 4.0 + gc - rc;
    h *= 60.0;
    if (h < 0) h += 360.0;
    // Scales 360 degrees to 65535: pure blue gives 4 + 1 - 1 = 4, then 240 degrees, stored as
    // 43690.
    hsv->hue = uint16_t(std::floor(h * 182.04166666666666 + 0.5));
}

void HSVToRGB(HSV16 hsv, RGB16* rgb) {
    if (!rgb) return;
    if (hsv.saturation == 0) {
        rgb->red = rgb->green = rgb->blue = hsv.value;
        return;
    }
    // The hue is rounded to whole degrees, so a round trip can shift a colour slightly; 65535
    // gives 360, which wraps to 0 to keep the sector within 0 to 5.
    double degrees = std::floor(hsv.hue * 0.005493247882810712 + 0.5);
    if (degrees >= 360.0) degrees = 0.0;
    const int sector = int(std::floor(degrees / 60.0));
    const double f = degrees / 60.0 - sector;
    const double s = hsv.saturation / 65535.0, v = hsv.value / 65535.0;
    const auto channel = [](double x) { return uint16_t(x * 65535.0 + 0.5); };
    const uint16_t p = channel(v * (1.0 - s)), q = channel(v * (1.0 - s * f)),
                   t = channel(v * (1.0 - s * (1.0 - f))), V = hsv.value;
    switch (sector) {
        case 0: *rgb = {V, t, p}; break;
        case 1: *rgb = {q, V, p}; break;
        case 2: *rgb = {p, V, t}; break;
        case 3: *rgb = {p, q, V}; break;
        case 4: *rgb = {t, p, V}; break;
        default: *rgb = {V, p, q}; break;
    }
}

void ShadeColor(float nx, float ny, float nz, uint16_t* saturation, uint16_t* value, bool noFloor) {
    (void)saturation;  // shading changes the value only
    if (!value) return;
    const double V = *value;
    const double len = std::sqrt(double(nx) * nx + double(ny) * ny + double(nz) * nz);
    double dot = 0.0;
    // The absolute value shades both sides of a face alike; a zero normal keeps dot at 0.
    if (len > 0.0)
        dot = std::fabs((nx * gLightCosines[0] + ny * gLightCosines[1] + nz * gLightCosines[2]) /
                        len);
    double shaded = std::floor(V * dot + 0.5);
    if (!noFloor) {
        // With V 1000, dot 0.4 and brightness 1.2, 400 is raised to 600, then brightened to 720;
        // with noFloor it stays 400.
        const double floorValue = std::floor(V * 0.6 + 0.5);
        if (shaded < floorValue) shaded = floorValue;
        shaded = std::trunc(shaded * gLightBrightness);
        // Needed again because a brightness below 1 could sink under the floor.
        if (shaded < floorValue) shaded = floorValue;
    }
    *value = uint16_t(shaded < V ? shaded : V);
}

void NormalizeVector(float v[3]) {
    double len = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    // A zero vector stays zero instead of being divided by zero.
    if (len == 0.0) len = 1.0;
    for (int i = 0; i < 3; ++i) v[i] = float(v[i] / len);
}

void PlaneNormal(const float p0[3], const float p1[3], const float p2[3], float n[3]) {
    const float a[3] = {p0[0] - p1[0], p0[1] - p1[1], p0[2] - p1[2]};
    const float b[3] = {p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]};
    // Cross product of the two edges: reversing the point order flips the normal, and collinear
    // points give zero.
    n[0] = a[1] * b[2] - a[2] * b[1];
    n[1] = a[2] * b[0] - a[0] * b[2];
    n[2] = a[0] * b[1] - a[1] * b[0];
    NormalizeVector(n);
}

void ShadowMatrix(const float points[9], const float light[4], float out[16]) {
    float n[3];
    PlaneNormal(points, points + 3, points + 6, n);
    const float c = -(n[0] * points[6] + n[1] * points[7] + n[2] * points[8]);
    const float plane[4] = {n[0], n[1], n[2], c};
    const float dot =
        plane[0] * light[0] + plane[1] * light[1] + plane[2] * light[2] + plane[3] * light[3];
    // Column-major, as OpenGL expects. A point on the plane is only scaled by dot, so it stays in
    // place after the divide by w.
    for (int j = 0; j < 4; ++j)      // column
        for (int i = 0; i < 4; ++i)  // row
            out[j * 4 + i] = (i == j ? dot : 0.0f) - plane[j] * light[i];
}
