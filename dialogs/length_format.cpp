// The text of a length in the design's number format.
#include <cmath>
#include <cstdio>
#include <cstdlib>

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

// Whole inches, halves away from zero.
void formatInches(float value, char* out, size_t size, const DesignSettings* s) {
    double inches = UnitsToInches(value, s);
    long whole = std::isfinite(inches) ? std::lround(inches) : 0;
    std::snprintf(out, size, "%ld\"", whole);
}

// Feet and inches: 63 gives 5'-3", 11.96 gives 1'-0", 7 gives 7". A negative
// length carries its sign in front, as the reader takes -5-3 for -63.
void formatFeetInches(float value, char* out, size_t size, const DesignSettings* s) {
    float inches = UnitsToInches(value, s);
    if (!std::isfinite(inches)) inches = 0;
    const char* sign = inches < 0 ? "-" : "";
    inches = std::fabs(inches);
    float perFoot = inches / 12.0f;
    long feet = static_cast<long>(perFoot);
    float fraction = perFoot - static_cast<float>(feet);
    long rest = static_cast<long>(fraction * 12.0f + 0.5f);
    if (rest >= 12) {
        ++feet;
        rest = 0;
    }
    if (feet == 0)
        std::snprintf(out, size, "%s%ld\"", rest == 0 ? "" : sign, rest);
    else
        std::snprintf(out, size, "%s%ld'-%ld\"", sign, feet, rest);
}

}  // namespace

void FormatLength(float length, char* out, size_t outSize, const DesignSettings* s, uint8_t raw) {
    if (!out || outSize == 0 || !s) return;
    uint16_t format = GetNumberFormat(s);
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
