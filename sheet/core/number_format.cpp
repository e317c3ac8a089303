/*
 * Turns a number into the text a cell shows under its number format. FormatNumber splits the
 * format into sections, picks one by the value's sign and passes on the magnitude, so the helpers
 * work on values that are not negative. Section copies literals and gives the first run of
 * placeholders to Digits, which rounds, pads and groups. Pads stay in the result as kPadMark plus
 * a character until PlainText turns them into spaces.
 */
#include "sheet/core/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace sheet {
namespace {

// The sections of a format, split at ";" outside quotes and escapes.
std::vector<std::string> Sections(const std::string& format) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Quotes and escapes stay in the section, because Section interprets them later. An escape
        // is copied as a pair, so "\;" does not split the format; inside quotes a backslash is an
        // ordinary character.
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '\\' && i + 1 < format.size()) {
            out.back() += c;
            out.back() += format[++i];
            continue;
        }
        if (!quoted && c == ';') {
            out.emplace_back();
            continue;
        }
        out.back() += c;
    }
    return out;
}

bool IsPlaceholder(char c) {
    return c == '#' || c == '0' || c == ',' || c == '.';
}

// A value (not negative) cut to the 15 significant digits a spreadsheet
// holds, so that a result a hair below a half in binary (10 times 1.15 is
// 11.499999999999998) rounds as the decimal it stands for.
double ToFifteenDigits(double value) {
    // Zero must leave here, since its logarithm is minus infinity and has no integer form.
    if (!(value > 0)) return value;
    int digits = 14 - static_cast<int>(std::floor(std::log10(value)));
    if (digits <= 0 || digits > 300) return value;
    double p = std::pow(10.0, digits);
    return std::round(value * p) / p;
}

// The digits of value (not negative) under one run of placeholders.
std::string Digits(double value, const std::string& run) {
    size_t point = run.find('.');
    std::string whole = run.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : run.substr(point + 1);
    int decimals = 0, minDecimals = 0, minWhole = 0;
    bool grouped = false;
    // The last "0" fixes how many decimals must show, while "#" only allows more: "0.0#" gives
    // decimals 2 and minDecimals 1, so 2.5 shows as "2.5" and 2.25 as "2.25".
    for (char c : fraction) {
        if (c == '0' || c == '#') ++decimals;
        if (c == '0') minDecimals = decimals;
    }
    // The largest double has 309 digits before the point, so 30 decimals keep the text within the
    // buffer of 420.
    decimals = std::min(decimals, 30);
    minDecimals = std::min(minDecimals, decimals);
    for (size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] == '0') ++minWhole;
        // A comma between digit placeholders groups thousands.
        if (whole[i] == ',' && i + 1 < whole.size() && i > 0) grouped = true;
    }
    // Halves round away from zero, as spreadsheets round.
    double scale = std::pow(10.0, decimals);
    // 1.15 under "0.0" is scaled to about 11.5, rounded to 12 and shown as "1.2". From 1e15 up the
    // value goes to snprintf as it is.
    if (value * scale < 1e15) value = std::round(ToFifteenDigits(value * scale)) / scale;
    std::vector<char> buffer(420);
    snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    std::string text = buffer.data();
    size_t dot = text.find('.');
    std::string intPart = text.substr(0, dot);
    std::string fracPart = dot == std::string::npos ? "" : text.substr(dot + 1);
    while (static_cast<int>(fracPart.size()) > minDecimals && !fracPart.empty() &&
           fracPart.back() == '0')
        fracPart.pop_back();
    if (intPart == "0" && minWhole == 0) intPart.clear();
    while (static_cast<int>(intPart.size()) < minWhole) intPart.insert(intPart.begin(), '0');
    // A comma follows a digit when a multiple of three digits is left after it: 1234567 gets
    // commas after the 1 and the 4.
    if (grouped) {
        std::string g;
        int n = static_cast<int>(intPart.size());
        for (int i = 0; i < n; ++i) {
            g += intPart[i];
            int left = n - 1 - i;
            if (left > 0 && left % 3 == 0) g += ',';
        }
        intPart = g;
    }
    std::string out = intPart;
    // The point stays even when no decimals are left: 3 under "0.#" shows as "3.".
    if (point != std::string::npos) out += '.' + fracPart;
    return out;
}

Formatted Section(double value, const std::string& section) {
    Formatted out;
    bool digitsDone = false;
    for (size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (c == '[') {
            // An unclosed bracket ends the section with the text built so far; a closed one adds
            // no text, and only "red" has an effect.
            size_t end = section.find(']', i);
            if (end == std::string::npos) break;
            std::string tag = section.substr(i + 1, end - i - 1);
            for (char& t : tag) t = static_cast<char>(tolower(static_cast<unsigned char>(t)));
            if (tag == "red") out.red = true;
            i = end;
        } else if (c == '"') {
            size_t end = section.find('"', i + 1);
            if (end == std::string::npos) end = section.size();
            out.text += section.substr(i + 1, end - i - 1);
            i = end;
        } else if (c == '\\' && i + 1 < section.size()) {
            out.text += section[++i];
        } else if (c == '_' && i + 1 < section.size()) {
            out.text += kPadMark;
            out.text += section[++i];
        } else if ((c == '#' || c == '0' || c == '.') && !digitsDone) {
            size_t end = i;
            while (end < section.size() && IsPlaceholder(section[end])) ++end;
            out.text += Digits(value, section.substr(i, end - i));
            digitsDone = true;
            i = end - 1;
        } else {
            out.text += c;
        }
    }
    if (!digitsDone && section.empty()) out.text = GeneralNumber(value);
    return out;
}

}  // namespace

// Whole numbers below 1e15 print with every digit; the rest take ten significant digits, so 0.1 +
// 0.2 shows "0.3" and 1e15 shows "1e+15".
std::string GeneralNumber(double value) {
    if (value == 0) return "0";
    char buffer[64];
    if (std::fabs(value) < 1e15 && value == std::floor(value)) {
        snprintf(buffer, sizeof buffer, "%.0f", value);
    } else {
        snprintf(buffer, sizeof buffer, "%.10g", value);
    }
    return buffer;
}

Formatted FormatNumber(double value, const std::string& format) {
    std::string lower;
    for (char c : format) lower += static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (format.empty() || lower == "general") return {GeneralNumber(value), false};
    std::vector<std::string> sections = Sections(format);
    // The negative section brings its own sign: -5 under "0;(0)" shows "(5)". With only two
    // sections, zero uses the first.
    if (value < 0 && sections.size() >= 2) return Section(-value, sections[1]);
    if (value == 0 && sections.size() >= 3) return Section(0, sections[2]);
    Formatted out = Section(std::fabs(value), sections[0]);
    // One section shows negative numbers with a minus sign in front; a value
    // that rounds to nothing but zeros shows no sign.
    if (value < 0 && out.text.find_first_of("123456789") != std::string::npos)
        out.text.insert(out.text.begin(), '-');
    return out;
}

std::string PlainText(const std::string& shown) {
    std::string out;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == kPadMark) {
            out += ' ';
            ++i;
        } else {
            out += shown[i];
        }
    }
    return out;
}

}  // namespace sheet
