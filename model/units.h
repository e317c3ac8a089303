// A design's units, plan points and plan zoom.
//
// Every model length is a plan point (f32). A length of L inches is
// L * 72 / plan scale plan points. Lengths that the user enters or reads are in
// the design's unit (one of eight, settings offset 150), converted through
// inches by the factors of model/units_base.h, which this header brings in.
// The zoom family scales values by the plan zoom of the current document.
#pragma once

#include <windows.h>

#include <cstdint>

#include "model/units_base.h"

struct DesignSettings;

// The value converted from the design's unit to inches and back; unchanged
// without settings (and for a unit code outside 1 to 8, read as inches).
float UnitsToInches(float value, const DesignSettings* settings);
float InchesToUnits(float value, const DesignSettings* settings);

// A length in the design's unit as plan points (inches * 72 / plan scale),
// through ZoomFloat when the zoom flag is set; unchanged without settings.
float UnitsToPoints(float value, const DesignSettings* settings, uint8_t zoom);
// Plan points as a length in the design's unit; with the zoom flag the result
// is multiplied by the plan zoom as well. Unchanged without settings.
float PointsToUnits(float value, const DesignSettings* settings, uint8_t zoom);

// Inches (floor heights and elevations) as plan points: inches * 72 / plan
// scale; unchanged without settings.
float InchesToPoints(float inches, const DesignSettings* settings);

// The plan zoom family. Each uses the plan zoom of the current document and
// returns its input unchanged without a current document or at zoom 1.0.
float ZoomFloat(float x);
// The factor ZoomFloat applies (1 without a current design).
float CurrentPlanZoom();
float UnzoomFloat(float x);
// n * zoom + 0.5, truncated toward zero.
int32_t ZoomInt(int32_t n);
// Each member through ZoomInt, kept as a 16-bit value (wrapping) and widened.
void ZoomRect(RECT* rect);
void ZoomFloatRect(float rect[4]);
void UnzoomFloatRect(float rect[4]);

// Snaps x and depth down to the design's snap grid; true when it snapped.
bool SnapValuesToGrid(const DesignSettings* settings, float* x, float* y, float* z);
