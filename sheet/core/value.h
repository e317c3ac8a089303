// A cell's value: nothing, a number, a text or an error ("#VALUE!", ...).
#pragma once

#include <string>

namespace sheet {

enum class ValueKind { Empty, Number, Text, Error };

struct Value {
    ValueKind kind = ValueKind::Empty;
    double number = 0;
    std::string text;  // the text, or the error's name

    static Value Num(double n) { return {ValueKind::Number, n, {}}; }
    static Value Txt(std::string t) { return {ValueKind::Text, 0, std::move(t)}; }
    static Value Err(const char* name) { return {ValueKind::Error, 0, name}; }
    bool IsError() const { return kind == ValueKind::Error; }
};

inline constexpr const char* kErrValue = "#VALUE!";
inline constexpr const char* kErrDiv0 = "#DIV/0!";
inline constexpr const char* kErrRef = "#REF!";
inline constexpr const char* kErrNum = "#NUM!";

// The sheet's size: columns A to IV, rows 1 to 65536.
inline constexpr int kMaxRows = 65536;
inline constexpr int kMaxColumns = 256;

}  // namespace sheet
