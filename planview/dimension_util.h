// What the automatic dimensions and the dimension objects share: length
// texts in feet and inches or metres, the end marks and the label fonts.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

struct DesignSettings;

namespace plan {

// The design measures in feet and inches (unit system 3).
bool EnglishUnits(const DesignSettings* s);
// A length in plan points as inches: through the design's unit.
float LengthInches(float points, const DesignSettings* s);
// The inches beyond the whole feet of a length in feet, wholeFeet being its
// TruncToI32: 0 for a length beyond the 32-bit feet (or no number), whose
// feet saturate and which has no inch part to show.
float InchesBeyondFeet(float feet, int32_t wholeFeet);
// Feet and inches of a length in inches with the inch part rounded half up;
// 12 inches carry into the feet (saturating).
void RoundedFeetInches(float inches, int32_t* feet, int32_t* inchesOut);
// 6" or 12'-6".
std::string FeetInchesText(int32_t feet, int32_t inches);
// 1.25 m.
std::string MetresText(float inches);

// The end-mark bit values.
inline constexpr uint32_t MARK_FILLED_ARROW = 1;
inline constexpr uint32_t MARK_HOLLOW_ARROW = 2;
inline constexpr uint32_t MARK_OPEN_ARROW = 4;
inline constexpr uint32_t MARK_SLASH = 8;
inline constexpr uint32_t MARK_BACKSLASH = 16;
inline constexpr uint32_t MARK_DOT = 32;
inline constexpr uint32_t MARK_CIRCLE = 64;

// Draws the end mark of the lowest style bit set at p, for a line leaving p
// at the angle; lengths times the factor. The hollow arrow fills with the
// given brush.
void DrawMark(HDC dc, float px, float py, float angle, uint32_t style, float factor,
              HGDIOBJ hollowBrush);

// A copy of the font turned by the angle in degrees (escapement and
// orientation in tenths) with its height multiplied by the factor, less 0.5,
// truncated; from the plan's cache of objects, never deleted by the caller.
HFONT MakeLabelFont(const LOGFONTA& font, float degrees, float heightFactor);
// A copy of the font with only its height scaled the same way, cached too.
HFONT MakeScaledFont(const LOGFONTA& font, float heightFactor);

}  // namespace plan
