// The factors of the eight length units.
#include "model/units_base.h"

// Converts lengths between inches and seven other units through one shared pair of inline
// converters. Each function only fixes the unit code; the factor comes from the header's table,
// multiplied on the way to inches and divided on the way back, so 3 yards give 3 * 36 = 108
// inches.
float FeetToInches(float v) {
    return UnitCodeToInches(v, UNIT_FEET);
}
float InchesToFeet(float v) {
    return InchesToUnitCode(v, UNIT_FEET);
}
float YardsToInches(float v) {
    return UnitCodeToInches(v, UNIT_YARDS);
}
float InchesToYards(float v) {
    return InchesToUnitCode(v, UNIT_YARDS);
}
float MilesToInches(float v) {
    return UnitCodeToInches(v, UNIT_MILES);
}
float InchesToMiles(float v) {
    return InchesToUnitCode(v, UNIT_MILES);
}
// The factor is rounded, so 25.4 mm give about 0.999998 inches, not exactly 1.
float MillimetersToInches(float v) {
    return UnitCodeToInches(v, UNIT_MILLIMETERS);
}
float InchesToMillimeters(float v) {
    return InchesToUnitCode(v, UNIT_MILLIMETERS);
}
float CentimetersToInches(float v) {
    return UnitCodeToInches(v, UNIT_CENTIMETERS);
}
float InchesToCentimeters(float v) {
    return InchesToUnitCode(v, UNIT_CENTIMETERS);
}
float DecimetersToInches(float v) {
    return UnitCodeToInches(v, UNIT_DECIMETERS);
}
float InchesToDecimeters(float v) {
    return InchesToUnitCode(v, UNIT_DECIMETERS);
}
float MetersToInches(float v) {
    return UnitCodeToInches(v, UNIT_METERS);
}
float InchesToMeters(float v) {
    return InchesToUnitCode(v, UNIT_METERS);
}
