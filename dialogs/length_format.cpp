// The text of a length in the design's number format.
#include <cmath>
#include <cstdio>

#include "dialogs/dialogs.h"
#include "model/settings.h"
#include "model/units.h"

namespace {

constexpr uint16_t kEnglish = 3;
constexpr uint16_t kMetric = 4;

// "%0.2f" of the value with the design's unit mark: an inch sign in English
// designs, centimetres in metric ones.
void formatDecimal(float value, char* out, size_t size, const DesignSettings* s) {
    uint16_t system = GetSettingU16(s, DS_UNIT_SYSTEM);
    if (system == kEnglish) {
        std::snprintf(out, size, "%0.2f\"", value);
    } else if (system == kMetric) {
        std::snprintf(out, size, "%0.2f cm", UnitsToInches(value, s) / 0.3937);
    } else {
        std::snprintf(out, size, "%0.2f", value);
    }
}

// Whole inches, halves away from zero. The whole numbers are kept as floating
// values so that a length beyond the range of an integer still prints.
void formatInches(float value, char* out, size_t size, const DesignSettings* s) {
    double inches = UnitsToInches(value, s);
    double whole = std::isfinite(inches) ? std::round(inches) + 0.0 : 0.0;
    std::snprintf(out, size, "%.0f\"", whole);
}

// Feet and inches: 63 gives 5'-3", 11.96 gives 1'-0", 7 gives 7". A negative
// length carries its sign in front, as the reader takes -5-3 for -63.
void formatFeetInches(float value, char* out, size_t size, const DesignSettings* s) {
    float inches = UnitsToInches(value, s);
    if (!std::isfinite(inches)) inches = 0;
    const char* sign = inches < 0 ? "-" : "";
    inches = std::fabs(inches);
    float perFoot = inches / 12.0f;
    float feet = std::trunc(perFoot);
    float fraction = perFoot - feet;
    float rest = std::trunc(fraction * 12.0f + 0.5f);
    if (rest >= 12.0f) {
        feet += 1.0f;
        rest = 0.0f;
    }
    if (feet == 0.0f)
        std::snprintf(out, size, "%s%.0f\"", rest == 0.0f ? "" : sign, double(rest));
    else
        std::snprintf(out, size, "%s%.0f'-%.0f\"", sign, double(feet), double(rest));
}

}  // namespace

void FormatLength(float length, char* out, size_t outSize, const DesignSettings* s, uint8_t raw) {
    if (!out || outSize == 0 || !s) return;
    // The stored format as it is: a format this program does not know (read
    // from a file) writes "%0.2f" rather than the default feet and inches.
    uint16_t format = GetSettingU16(s, DS_NUMBER_FORMAT);
    if (!raw && (format == 5063 || format == 5064)) format = 5060;
    switch (format) {
        case 5058: std::snprintf(out, outSize, "%0.0f", length); break;
        case 5059: std::snprintf(out, outSize, "%0.1f", length); break;
        case 5060: formatDecimal(length, out, outSize, s); break;
        case 5061: std::snprintf(out, outSize, "%0.3f", length); break;
        case 5062: std::snprintf(out, outSize, "%0.4f", length); break;
        case 5063: formatInches(length, out, outSize, s); break;
        case 5064: formatFeetInches(length, out, outSize, s); break;
        default: std::snprintf(out, outSize, "%0.2f", length); break;
    }
}
