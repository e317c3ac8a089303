#include "model/units.h"

#include <cmath>

#include "model/records.h"
#include "model/settings.h"
#include "shared/rounding.h"

namespace {

// Inches per unit, by unit code 1 to 8.
constexpr double kInchesPerUnit[] = {1.0, 1.0, 12.0, 36.0, 63360.0, 0.03937, 0.3937, 3.937, 39.37};

float ToInches(float v, double factor) {
    return float(v * factor);
}
float FromInches(float v, double factor) {
    return float(v / factor);
}

// The plan zoom of the current document, or 1.0 when there is none.
float CurrentZoom() {
    if (!gCurrentDocument || !gCurrentDocument->settings) return 1.0f;
    return GetPlanZoom(gCurrentDocument->settings);
}

}  // namespace

float FeetToInches(float v) {
    return ToInches(v, 12.0);
}
float InchesToFeet(float v) {
    return FromInches(v, 12.0);
}
float YardsToInches(float v) {
    return ToInches(v, 36.0);
}
float InchesToYards(float v) {
    return FromInches(v, 36.0);
}
float MilesToInches(float v) {
    return ToInches(v, 63360.0);
}
float InchesToMiles(float v) {
    return FromInches(v, 63360.0);
}
float MillimetersToInches(float v) {
    return ToInches(v, 0.03937);
}
float InchesToMillimeters(float v) {
    return FromInches(v, 0.03937);
}
float CentimetersToInches(float v) {
    return ToInches(v, 0.3937);
}
float InchesToCentimeters(float v) {
    return FromInches(v, 0.3937);
}
float DecimetersToInches(float v) {
    return ToInches(v, 3.937);
}
float InchesToDecimeters(float v) {
    return FromInches(v, 3.937);
}
float MetersToInches(float v) {
    return ToInches(v, 39.37);
}
float InchesToMeters(float v) {
    return FromInches(v, 39.37);
}

float UnitsToInches(float value, const DesignSettings* settings) {
    if (!settings) return value;
    uint16_t code = GetUnitCode(settings);
    if (code == UNIT_INCHES) return value;
    return ToInches(value, kInchesPerUnit[code]);
}

float InchesToUnits(float value, const DesignSettings* settings) {
    if (!settings) return value;
    uint16_t code = GetUnitCode(settings);
    if (code == UNIT_INCHES) return value;
    return FromInches(value, kInchesPerUnit[code]);
}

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

bool SnapValuesToGrid(const DesignSettings* settings, float* x, float* y, float* z) {
    if (!x || !y || !z) return false;
    const float gx = UnitsToPoints(GetSnapSpacingH(settings), settings, 0);
    const float gz = UnitsToPoints(GetSnapSpacingV(settings), settings, 0);
    if (gx == 0.0f || gz == 0.0f || !std::isfinite(gx) || !std::isfinite(gz)) return false;
    *x = std::floor(float(TruncToI16(*x)) / gx) * gx;
    *z = std::floor(float(TruncToI16(*z)) / gz) * gz;
    return true;
}
