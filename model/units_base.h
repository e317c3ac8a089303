// The eight length units by themselves: their codes, their factors to inches
// and the reading of a typed length. Nothing here knows a design: the
// settings (model/settings.h) build on it, and the conversions that take a
// design's unit and plan scale (model/units.h) build on both.
#pragma once

#include <cstdint>
#include <string>

// Design length unit codes (settings offset 150).
enum : uint16_t {
    UNIT_INCHES = 1,
    UNIT_FEET = 2,
    UNIT_YARDS = 3,
    UNIT_MILES = 4,
    UNIT_MILLIMETERS = 5,
    UNIT_CENTIMETERS = 6,
    UNIT_DECIMETERS = 7,
    UNIT_METERS = 8,
};

// The converters of each unit, computed in double precision. Millimetres and
// inches convert through 0.03937 inches per millimetre both ways.
float FeetToInches(float v);
float InchesToFeet(float v);
float YardsToInches(float v);
float InchesToYards(float v);
float MilesToInches(float v);
float InchesToMiles(float v);
float MillimetersToInches(float v);
float InchesToMillimeters(float v);
float CentimetersToInches(float v);
float InchesToCentimeters(float v);
float DecimetersToInches(float v);
float InchesToDecimeters(float v);
float MetersToInches(float v);
float InchesToMeters(float v);

// Inches per unit, by unit code 1 to 8.
inline constexpr double kInchesPerUnit[] = {1.0,     12.0,   36.0,  63360.0,
                                            0.03937, 0.3937, 3.937, 39.37};

// Inches per unit of a code, 1 for a code outside 1 to 8: the factor of the
// converters, for a conversion that must keep its own precision (a text
// printed from a double, a float quotient the files have always held).
inline constexpr double InchesPerUnit(uint16_t code) {
    return code < UNIT_INCHES || code > UNIT_METERS ? 1.0 : kInchesPerUnit[code - 1];
}

// A value in the unit of a code, converted to inches and back in double
// precision; a code outside 1 to 8 is read as inches. Inline: the plan's
// conversions run them for every length they draw.
inline float UnitCodeToInches(float value, uint16_t code) {
    if (code <= UNIT_INCHES || code > UNIT_METERS) return value;
    return float(value * kInchesPerUnit[code - 1]);
}
inline float InchesToUnitCode(float value, uint16_t code) {
    if (code <= UNIT_INCHES || code > UNIT_METERS) return value;
    return float(value / kInchesPerUnit[code - 1]);
}

// ---- Reading a typed length ------------------------------------------------

// The characters a typed text is read by: the digits of its numbers, the
// blanks between its parts and the letters of its unit names.
inline bool IsLengthDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool IsLengthBlank(char c) {
    return c == ' ' || c == '\t';
}
inline bool IsUnitLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A length beyond any design saturates at 1e30 when it becomes a float, so
// that whatever unit and scale convert it later, it stays finite: nothing
// divides by or loops over an infinity.
float SaturatedLength(double v);

// The longest decimal number at the front of a text: a sign, digits, a point
// and digits. An empty text or a lone point is 0; 1.5.2 is 1.5.
double ReadLeadingDecimal(const std::string& text);

// The unit a typed length names after its number.
enum class TypedUnit { Plain, Inches, Feet, Millimetres, Centimetres, Metres, Unknown };

// A typed text read as a length, blanks around it, a sign before it. Its
// number is a whole number, a decimal, a fraction (3/8) or a whole number and
// a fraction joined by blanks or a "-" (5 1/2, 1-1/2); without a unit
// (Plain) it counts in whatever unit the caller reads plain numbers in, with
// one it counts in that unit: mm, cm and m in a metric design, ft, in, ' and
// " in an English one. An English design also takes feet and inches, which
// read as inches: a number of feet with the foot sign and an inch part
// (10'-6 3/8", 5 ft 3 in, 2' 3/4"), or without it a "-" between the feet and
// the inches (5-3, 5-3 1/2, 5-3"); a "-" between a whole number and a
// fraction joins them instead (2-3/4 is 2.75). ok is false for anything else:
// no number, a fraction with a part zero or missing (1/0, 3/, /4, 1/2/3), a
// unit the design's unit system does not know, more than one length, or any
// other character, or a length too long to be finite.
struct TypedLength {
    bool ok;
    TypedUnit unit;
    double value;
};
TypedLength ReadTypedLength(const std::string& text, bool metric);

// A typed text read as a plain number: the number of a length (a whole
// number, a decimal, a fraction or a whole number and a fraction joined by
// blanks or a "-": 22 1/2 and 22-1/2 are 22.5), blanks around it and a sign
// before it, and no unit. An angle and a roof's pitch are read so. ok is
// false for anything else: no number, a fraction with a part zero or missing,
// a "-" between two whole numbers (5-3, which only a length reads, as feet
// and inches), more than one number, any other character, or a number too
// long to be finite.
struct TypedNumber {
    bool ok;
    double value;
};
TypedNumber ReadTypedNumber(const std::string& text);

// A typed length in inches.
double TypedLengthToInches(TypedUnit unit, double value);
// A typed length in the unit of a code: as typed when it names that unit,
// else through inches.
double TypedLengthToUnitCode(TypedUnit unit, double value, uint16_t code);
