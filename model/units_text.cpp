// The reading of a typed length: its digits, its unit and feet and inches.
#include <cstdlib>

#include "model/units_base.h"

namespace {

// A sign of a unit: a letter, the foot sign or the inch sign.
bool IsUnitSign(char c) {
    return IsUnitLetter(c) || c == '\'' || c == '"';
}

void SkipBlanks(const std::string& t, size_t& i) {
    while (i < t.size() && IsLengthBlank(t[i])) ++i;
}

// Digits, a point and digits, at least one digit among them.
bool ScanNumber(const std::string& t, size_t& i, double& value) {
    std::string number;
    size_t j = i;
    while (j < t.size() && IsLengthDigit(t[j])) number += t[j++];
    if (j < t.size() && t[j] == '.') {
        number += t[j++];
        while (j < t.size() && IsLengthDigit(t[j])) number += t[j++];
    }
    if (number.empty() || number == ".") return false;
    value = std::strtod(number.c_str(), nullptr);
    i = j;
    return true;
}

// A unit's name: one foot or inch sign, or a run of letters (in lower case).
std::string ScanUnit(const std::string& t, size_t& i) {
    if (i < t.size() && (t[i] == '\'' || t[i] == '"')) return std::string(1, t[i++]);
    std::string name;
    while (i < t.size() && IsUnitLetter(t[i])) name += char(t[i++] | 0x20);
    return name;
}

// The units of each system: millimetres, centimetres and metres in a metric
// design; feet and inches, by name or by sign, in an English one.
TypedUnit UnitNamed(const std::string& name, bool metric) {
    if (metric) {
        if (name == "mm") return TypedUnit::Millimetres;
        if (name == "cm") return TypedUnit::Centimetres;
        if (name == "m") return TypedUnit::Metres;
    } else {
        if (name == "ft" || name == "'") return TypedUnit::Feet;
        if (name == "in" || name == "\"") return TypedUnit::Inches;
    }
    return TypedUnit::Unknown;
}

// Feet and inches from a foot count and an optional inch part after it
// ("5'-3\"", "5 ft 3 in", "5'-3", "5'"); the inch part may be separated by a
// "-" and may carry the inch sign.
bool ScanInchPart(const std::string& t, size_t& i, double feet, double& inches) {
    SkipBlanks(t, i);
    if (i < t.size() && t[i] == '-') ++i;
    SkipBlanks(t, i);
    double rest = 0.0;
    if (ScanNumber(t, i, rest)) {
        SkipBlanks(t, i);
        const std::string name = ScanUnit(t, i);
        if (!name.empty() && UnitNamed(name, false) != TypedUnit::Inches) return false;
    }
    inches = feet * 12.0 + rest;
    return true;
}

// Whether blanks stand between two numbers ("1 2"), which make no length.
bool TwoNumbers(const std::string& text) {
    auto isPart = [](char c) { return IsLengthDigit(c) || c == '.'; };
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (!IsLengthBlank(text[i]) || !isPart(text[i - 1])) continue;
        size_t j = i;
        while (j < text.size() && IsLengthBlank(text[j])) ++j;
        if (j < text.size() && isPart(text[j])) return true;
    }
    return false;
}

// The longest value a typed length keeps (see SaturatedLength).
constexpr double kLongest = 1e30;

}  // namespace

float SaturatedLength(double v) {
    if (v > kLongest) return float(kLongest);
    if (v < -kLongest) return float(-kLongest);
    return static_cast<float>(v);
}

// The parts never hold an exponent, so a long run of digits is only large.
double ReadLeadingDecimal(const std::string& part) {
    size_t i = 0;
    bool negative = false;
    if (i < part.size() && part[i] == '-') {
        negative = true;
        ++i;
    }
    std::string number;
    while (i < part.size() && IsLengthDigit(part[i])) number += part[i++];
    if (i < part.size() && part[i] == '.') {
        number += part[i++];
        while (i < part.size() && IsLengthDigit(part[i])) number += part[i++];
    }
    double value = (number.empty() || number == ".") ? 0.0 : std::strtod(number.c_str(), nullptr);
    return negative ? -value : value;
}

double ReadLengthText(const std::string& text) {
    std::string first, second;
    bool inches = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '-') {
            if (i == 0) {
                first += c;
            } else if (!inches) {
                inches = true;
                second = '0';
            }
        } else if (IsLengthDigit(c) || c == '.') {
            (inches ? second : first) += c;
        }
    }
    double feet = ReadLeadingDecimal(first);
    double length = feet;
    if (inches) {
        // The sign belongs to the whole length, so it counts even when the
        // feet are zero: -0-3 is three inches below zero. A sign before no
        // digits at all ("--3") signs nothing.
        const bool negative =
            first.starts_with('-') && first.find_first_of("0123456789") != first.npos;
        double whole = feet * 12.0, rest = ReadLeadingDecimal(second);
        length = negative ? whole - rest : whole + rest;
    }
    // A lone "-" (or "-0") is zero, not a negative zero that shows as "-0".
    return length == 0.0 ? 0.0 : length;
}

TypedLength ReadTypedLength(const std::string& text, bool metric) {
    bool digits = false, signs = false;
    for (char c : text) {
        digits = digits || IsLengthDigit(c);
        signs = signs || IsUnitSign(c);
    }
    if (!digits) return {false, TypedUnit::Plain, 0.0};
    if (!signs) return {!TwoNumbers(text), TypedUnit::Plain, ReadLengthText(text)};
    size_t i = 0;
    SkipBlanks(text, i);
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    double number = 0.0;
    if (!ScanNumber(text, i, number)) return {false, TypedUnit::Plain, 0.0};
    SkipBlanks(text, i);
    const std::string name = ScanUnit(text, i);
    TypedUnit unit = name.empty() ? TypedUnit::Plain : UnitNamed(name, metric);
    if (unit == TypedUnit::Unknown) return {false, unit, 0.0};
    if (unit == TypedUnit::Feet) {
        // Feet alone stay feet; with an inch part they read as inches.
        size_t after = i;
        SkipBlanks(text, after);
        if (after < text.size()) {
            if (!ScanInchPart(text, i, number, number)) return {false, unit, 0.0};
            unit = TypedUnit::Inches;
        }
    } else if (unit == TypedUnit::Plain) {
        // Only the inch sign after feet and inches: 5-3".
        if (metric || i >= text.size() || text[i] != '-') return {false, unit, 0.0};
        ++i;
        SkipBlanks(text, i);
        double rest = 0.0;
        if (!ScanNumber(text, i, rest)) return {false, unit, 0.0};
        SkipBlanks(text, i);
        if (UnitNamed(ScanUnit(text, i), false) != TypedUnit::Inches) return {false, unit, 0.0};
        number = number * 12.0 + rest;
        unit = TypedUnit::Inches;
    }
    SkipBlanks(text, i);
    if (i != text.size()) return {false, TypedUnit::Unknown, 0.0};
    return {true, unit, negative ? -number : number};
}

double TypedLengthToInches(TypedUnit unit, double v) {
    const float f = SaturatedLength(v);
    switch (unit) {
        case TypedUnit::Feet: return FeetToInches(f);
        case TypedUnit::Millimetres: return MillimetersToInches(f);
        case TypedUnit::Centimetres: return CentimetersToInches(f);
        case TypedUnit::Metres: return MetersToInches(f);
        default: return v;
    }
}

double TypedLengthToUnitCode(TypedUnit unit, double v, uint16_t code) {
    const bool own = (unit == TypedUnit::Inches && code == UNIT_INCHES) ||
                     (unit == TypedUnit::Feet && code == UNIT_FEET) ||
                     (unit == TypedUnit::Millimetres && code == UNIT_MILLIMETERS) ||
                     (unit == TypedUnit::Centimetres && code == UNIT_CENTIMETERS) ||
                     (unit == TypedUnit::Metres && code == UNIT_METERS);
    return own ? v : InchesToUnitCode(SaturatedLength(TypedLengthToInches(unit, v)), code);
}
