// The factors of the eight length units.
#include "model/units_base.h"

namespace {

// Inches per unit, by unit code 1 to 8.
constexpr double kInchesPerUnit[] = {1.0, 12.0, 36.0, 63360.0, 0.03937, 0.3937, 3.937, 39.37};

constexpr double Factor(uint16_t code) {
    return kInchesPerUnit[code - 1];
}

float ToInches(float v, double factor) {
    return float(v * factor);
}
float FromInches(float v, double factor) {
    return float(v / factor);
}

}  // namespace

float FeetToInches(float v) {
    return ToInches(v, Factor(UNIT_FEET));
}
float InchesToFeet(float v) {
    return FromInches(v, Factor(UNIT_FEET));
}
float YardsToInches(float v) {
    return ToInches(v, Factor(UNIT_YARDS));
}
float InchesToYards(float v) {
    return FromInches(v, Factor(UNIT_YARDS));
}
float MilesToInches(float v) {
    return ToInches(v, Factor(UNIT_MILES));
}
float InchesToMiles(float v) {
    return FromInches(v, Factor(UNIT_MILES));
}
float MillimetersToInches(float v) {
    return ToInches(v, Factor(UNIT_MILLIMETERS));
}
float InchesToMillimeters(float v) {
    return FromInches(v, Factor(UNIT_MILLIMETERS));
}
float CentimetersToInches(float v) {
    return ToInches(v, Factor(UNIT_CENTIMETERS));
}
float InchesToCentimeters(float v) {
    return FromInches(v, Factor(UNIT_CENTIMETERS));
}
float DecimetersToInches(float v) {
    return ToInches(v, Factor(UNIT_DECIMETERS));
}
float InchesToDecimeters(float v) {
    return FromInches(v, Factor(UNIT_DECIMETERS));
}
float MetersToInches(float v) {
    return ToInches(v, Factor(UNIT_METERS));
}
float InchesToMeters(float v) {
    return FromInches(v, Factor(UNIT_METERS));
}

float UnitCodeToInches(float value, uint16_t code) {
    if (code <= UNIT_INCHES || code > UNIT_METERS) return value;
    return ToInches(value, Factor(code));
}

float InchesToUnitCode(float value, uint16_t code) {
    if (code <= UNIT_INCHES || code > UNIT_METERS) return value;
    return FromInches(value, Factor(code));
}
