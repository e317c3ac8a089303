// Number formats as spreadsheets write them, in the subset the cost sheet
// uses: sections split by ";" (positive;negative;zero), "[Red]", literal
// characters and "quoted text", "\" escapes, digit placeholders "#" and "0",
// the thousands separator ",", the decimal point ".", and "_c", a space as
// wide as the character c.
#pragma once

#include <string>

namespace sheet {

// Marks a space as wide as the character that follows it in a shown text.
inline constexpr char kPadMark = '\x01';

struct Formatted {
    std::string text;  // may hold kPadMark followed by the character to measure
    bool red = false;
};

// The value under the format; an empty format or "General" shows the value
// in the general form (up to ten significant digits).
Formatted FormatNumber(double value, const std::string& format);

// The text with every pad written as one space (for reading a cell back).
std::string PlainText(const std::string& shown);

// The general form of a number: whole numbers without a point, others with
// up to ten significant digits.
std::string GeneralNumber(double value);

}  // namespace sheet
