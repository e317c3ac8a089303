// The text of a length in the design's number format.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "dialogs/dialog_util.h"
#include "dialogs/dialogs.h"
#include "model/settings.h"
#include "model/units.h"

namespace {

constexpr uint16_t kEnglish = 3;
constexpr uint16_t kMetric = 4;

// How near a written least lies to the least itself, relative to it: well
// within the slack a typed least is taken with (fields.cpp), so that the
// least as written is taken.
constexpr double kShownHair = 5e-6;

// "%0.2f" of the value with the design's unit mark: inches in English
// designs, centimetres in metric ones, each converted from the design unit so
// that the mark tells what the number is.
void formatDecimal(float value, char* out, size_t size, const DesignSettings* s) {
    uint16_t system = Get(s, DS_UNIT_SYSTEM);
    if (system == kEnglish) {
        std::snprintf(out, size, "%0.2f\"", double(UnitsToInches(value, s)));
    } else if (system == kMetric) {
        std::snprintf(out, size, "%0.2f cm",
                      UnitsToInches(value, s) / InchesPerUnit(UNIT_CENTIMETERS));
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

// The number format as the form writes it: the dialog form shows the
// whole-inch formats with two decimals.
uint16_t FormatOfForm(const DesignSettings* s, uint8_t raw) {
    uint16_t format = GetStored(s, DS_NUMBER_FORMAT);
    if (!raw && (format == 5063 || format == 5064)) format = 5060;
    return format;
}

// A length that shows as zero shows without a sign: "-" typed alone, or a
// length a hair below zero, is 0 in the format's own zero.
void DropSignOfZero(char* out) {
    if (out[0] != '-') return;
    for (const char* p = out; *p; ++p)
        if (*p >= '1' && *p <= '9') return;
    std::memmove(out, out + 1, std::strlen(out));
}

}  // namespace

namespace dlg {

LengthUnit FormattedUnit(const DesignSettings* s, uint8_t raw) {
    if (!s) return LengthUnit::Design;
    switch (FormatOfForm(s, raw)) {
        case 5060:
            switch (Get(s, DS_UNIT_SYSTEM)) {
                case kEnglish: return LengthUnit::Inches;
                case kMetric: return LengthUnit::Centimetres;
                default: return LengthUnit::Design;
            }
        case 5063:
        case 5064: return LengthUnit::Inches;
        default: return LengthUnit::Design;
    }
}

int FormattedDecimals(const DesignSettings* s, uint8_t raw) {
    if (!s) return 2;
    switch (FormatOfForm(s, raw)) {
        case 5058:
        case 5063:
        case 5064: return 0;
        case 5059: return 1;
        case 5061: return 3;
        case 5062: return 4;
        default: return 2;
    }
}

void FormatLeast(double amount, LengthUnit unit, int decimals, char* out, size_t size) {
    if (!out || size == 0) return;
    // The fewest decimals, from the form's own, that write the amount within
    // a hair; beyond nine the amount is rounded up, so that the length
    // written is never less than the amount.
    double number = amount;
    int places = decimals < 0 ? 0 : decimals;
    for (;; ++places) {
        const double scale = std::pow(10.0, places);
        const double nearest = std::round(amount * scale);
        if (std::fabs(nearest - amount * scale) <= std::fabs(amount * scale) * kShownHair) {
            number = nearest / scale;
            break;
        }
        if (places >= 9) {
            number = std::ceil(amount * scale) / scale;
            break;
        }
    }
    const char* mark = unit == LengthUnit::Inches        ? "\""
                       : unit == LengthUnit::Centimetres ? " cm"
                                                         : "";
    std::snprintf(out, size, "%.*f%s", places, number, mark);
}

}  // namespace dlg

void FormatLength(float length, char* out, size_t outSize, const DesignSettings* s, uint8_t raw) {
    if (!out || outSize == 0 || !s) return;
    // The stored format as it is: a format this program does not know (read
    // from a file) writes "%0.2f" rather than the default feet and inches.
    switch (FormatOfForm(s, raw)) {
        case 5058: std::snprintf(out, outSize, "%0.0f", length); break;
        case 5059: std::snprintf(out, outSize, "%0.1f", length); break;
        case 5060: formatDecimal(length, out, outSize, s); break;
        case 5061: std::snprintf(out, outSize, "%0.3f", length); break;
        case 5062: std::snprintf(out, outSize, "%0.4f", length); break;
        case 5063: formatInches(length, out, outSize, s); break;
        case 5064: formatFeetInches(length, out, outSize, s); break;
        default: std::snprintf(out, outSize, "%0.2f", length); break;
    }
    DropSignOfZero(out);
}
