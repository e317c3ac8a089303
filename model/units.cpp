// A design's units: its lengths as inches and plan points, and the plan zoom.
#include "model/units.h"

#include <cmath>

#include "model/records.h"
#include "model/settings.h"
#include "shared/rounding.h"

namespace {

// The plan zoom of the current document, or 1.0 when there is none.
float CurrentZoom() {
    if (!gCurrentDocument || !gCurrentDocument->settings) return 1.0f;
    return GetPlanZoom(gCurrentDocument->settings);
}

}  // namespace

float UnitsToInches(float value, const DesignSettings* settings) {
    return settings ? UnitCodeToInches(value, GetUnitCode(settings)) : value;
}

float InchesToUnits(float value, const DesignSettings* settings) {
    return settings ? InchesToUnitCode(value, GetUnitCode(settings)) : value;
}

// With the zoom flag clear, 10 feet at a plan scale of 48 is 120 inches, then 120 / 48 * 72 = 180
// points.
float UnitsToPoints(float value, const DesignSettings* settings, uint8_t zoom) {
    if (!settings) return value;
    float inches = UnitsToInches(value, settings);
    float points = float(double(inches) / GetPlanScale(settings) * 72.0);
    return zoom ? ZoomFloat(points) : points;
}

float PointsToUnits(float value, const DesignSettings* settings, uint8_t zoom) {
    if (!settings) return value;
    float planInches = float(value / 72.0);
    float inches = float(double(planInches) * GetPlanScale(settings));
    float units = InchesToUnits(inches, settings);
    // The flag multiplies by the zoom here too; it does not undo a zoom already in the points.
    // Points from UnitsToPoints with the flag set need UnzoomFloat first, and then a zero flag, to
    // give back the length.
    return zoom ? ZoomFloat(units) : units;
}

float InchesToPoints(float inches, const DesignSettings* settings) {
    if (!settings) return inches;
    return float(double(inches) / GetPlanScale(settings) * 72.0);
}

float CurrentPlanZoom() {
    return CurrentZoom();
}

float ZoomFloat(float x) {
    float z = CurrentZoom();
    if (z == 1.0f) return x;
    return float(double(x) * z);
}

float UnzoomFloat(float x) {
    float z = CurrentZoom();
    if (z == 1.0f) return x;
    return float(double(x) / z);
}

int32_t ZoomInt(int32_t n) {
    float z = CurrentZoom();
    if (z == 1.0f) return n;
    return RoundToI32(double(n) * z);
}

void ZoomRect(RECT* rect) {
    // At zoom 1.0 the 16-bit wrap is skipped as well, so large coordinates pass through unchanged.
    if (!rect || CurrentZoom() == 1.0f) return;
    rect->left = WrapToI16(ZoomInt(rect->left));
    rect->top = WrapToI16(ZoomInt(rect->top));
    rect->right = WrapToI16(ZoomInt(rect->right));
    rect->bottom = WrapToI16(ZoomInt(rect->bottom));
}

void ZoomFloatRect(float rect[4]) {
    if (!rect) return;
    for (int i = 0; i < 4; ++i) rect[i] = ZoomFloat(rect[i]);
}

void UnzoomFloatRect(float rect[4]) {
    if (!rect) return;
    for (int i = 0; i < 4; ++i) rect[i] = UnzoomFloat(rect[i]);
}

// Rounding goes toward negative infinity, after the fraction is dropped: with a spacing of 18
// points, 50.7 becomes 50 and then 36, while -5 becomes -18. y must not be null, though its value
// is neither read nor changed.
bool SnapValuesToGrid(const DesignSettings* settings, float* x, float* y, float* z) {
    if (!x || !y || !z) return false;
    // The spacings are taken without zoom, so x and z must be unzoomed plan points too.
    const float gx = UnitsToPoints(GetSnapSpacingH(settings), settings, 0);
    const float gz = UnitsToPoints(GetSnapSpacingV(settings), settings, 0);
    // Both spacings are divisors below, so a zero, infinite or NaN one leaves the point as it was.
    if (gx == 0.0f || gz == 0.0f || !std::isfinite(gx) || !std::isfinite(gz)) return false;
    *x = std::floor(float(TruncToI16(*x)) / gx) * gx;
    *z = std::floor(float(TruncToI16(*z)) / gz) * gz;
    return true;
}
