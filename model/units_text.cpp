// The reading of a typed length: its numbers, its unit and feet and inches.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "model/units_base.h"

namespace {

// The pieces a typed length is made of. Blanks count where they join a whole
// number and a fraction (5 1/2) and nowhere else; any other character makes
// the text no length.
struct Piece {
    enum Kind { Number, Slash, Dash, Plus, Word, FootSign, InchSign, Blank } kind;
    std::string text;    // a number's characters, a word in lower case
    bool point = false;  // a number with a decimal point
};

bool Split(const std::string& t, std::vector<Piece>& pieces) {
    for (size_t i = 0; i < t.size();) {
        const char c = t[i];
        const bool startsNumber =
            IsLengthDigit(c) || (c == '.' && i + 1 < t.size() && IsLengthDigit(t[i + 1]));
        if (startsNumber) {
            Piece p{Piece::Number, ""};
            while (i < t.size() && IsLengthDigit(t[i])) p.text += t[i++];
            if (i < t.size() && t[i] == '.') {
                p.point = true;
                p.text += t[i++];
                while (i < t.size() && IsLengthDigit(t[i])) p.text += t[i++];
            }
            pieces.push_back(p);
        } else if (IsUnitLetter(c)) {
            Piece p{Piece::Word, ""};
            while (i < t.size() && IsUnitLetter(t[i])) p.text += char(t[i++] | 0x20);
            pieces.push_back(p);
        } else if (IsLengthBlank(c)) {
            while (i < t.size() && IsLengthBlank(t[i])) ++i;
            pieces.push_back({Piece::Blank, ""});
        } else {
            switch (c) {
                case '/': pieces.push_back({Piece::Slash, ""}); break;
                case '-': pieces.push_back({Piece::Dash, ""}); break;
                case '+': pieces.push_back({Piece::Plus, ""}); break;
                case '\'': pieces.push_back({Piece::FootSign, ""}); break;
                case '"': pieces.push_back({Piece::InchSign, ""}); break;
                default: return false;
            }
            ++i;
        }
    }
    return true;
}

// A number as typed: a whole number, a decimal, a fraction or a whole number
// and a fraction.
struct Amount {
    enum Kind { Whole, Decimal, WithFraction } kind;
    double value;
};

// Reads the pieces of a typed length one after the other.
class Reader {
public:
    explicit Reader(const std::vector<Piece>& pieces) : pieces_(pieces) {}

    bool Is(Piece::Kind kind, size_t ahead = 0) const {
        return at_ + ahead < pieces_.size() && pieces_[at_ + ahead].kind == kind;
    }
    bool AtEnd() const { return at_ == pieces_.size(); }
    void SkipBlank() {
        if (Is(Piece::Blank)) ++at_;
    }
    // The piece taken when it is of that kind.
    bool Take(Piece::Kind kind) {
        if (!Is(kind)) return false;
        ++at_;
        return true;
    }
    const Piece& Next() const { return pieces_[at_]; }

    // A fraction: digits, "/" and digits, neither of them zero. A fraction
    // begun and not finished (3/, 1.5/2, 1/0, 1/2/3) is no length: ok false.
    bool Fraction(double& value, bool& ok) {
        ok = true;
        if (!Is(Piece::Number) || !Is(Piece::Slash, 1)) return false;
        const Piece& top = Next();
        ++at_;
        ++at_;
        if (top.point || !Is(Piece::Number) || Next().point || Is(Piece::Slash, 1)) {
            ok = false;
            return true;
        }
        const double numerator = std::strtod(top.text.c_str(), nullptr);
        const double denominator = std::strtod(Next().text.c_str(), nullptr);
        ++at_;
        ok = numerator != 0.0 && denominator != 0.0;
        value = numerator / denominator;
        return true;
    }

    // A whole number, a decimal, a fraction, or a whole number and a
    // fraction joined by blanks or a "-" (5 1/2, 1-1/2).
    bool Number(Amount& amount) {
        double fraction = 0.0;
        bool ok = true;
        if (Fraction(fraction, ok)) {
            amount = {Amount::WithFraction, fraction};
            return ok;
        }
        if (!Is(Piece::Number)) return false;
        const Piece& first = Next();
        ++at_;
        amount = {first.point ? Amount::Decimal : Amount::Whole,
                  std::strtod(first.text.c_str(), nullptr)};
        if (amount.kind != Amount::Whole) return true;
        // What may join a fraction to the whole number: blanks, a "-", or both.
        const size_t before = at_;
        SkipBlank();
        if (Take(Piece::Dash)) SkipBlank();
        if (at_ > before && Fraction(fraction, ok)) {
            amount = {Amount::WithFraction, amount.value + fraction};
            return ok;
        }
        at_ = before;
        return true;
    }

    // The unit named next, if any: a word or a sign, blanks before it.
    bool UnitName(std::string& name) {
        const size_t before = at_;
        SkipBlank();
        if (Take(Piece::FootSign)) {
            name = '\'';
        } else if (Take(Piece::InchSign)) {
            name = '"';
        } else if (Is(Piece::Word)) {
            name = Next().text;
            ++at_;
        } else {
            at_ = before;
            return false;
        }
        return true;
    }

    // An inch part after feet: a number, which may carry the inch sign, after
    // blanks and (where `dash` allows it) a "-"; none at all is no inches
    // (5'-, 5-).
    bool InchPart(bool dash, double& inches) {
        SkipBlank();
        if (dash && Take(Piece::Dash)) SkipBlank();
        inches = 0.0;
        if (AtEnd()) return true;
        Amount rest{};
        if (!Number(rest)) return false;
        inches = rest.value;
        std::string name;
        return !UnitName(name) || name == "in" || name == "\"";
    }

private:
    const std::vector<Piece>& pieces_;
    size_t at_ = 0;
};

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

// The length after its sign.
bool ReadUnsigned(Reader& r, bool metric, TypedUnit& unit, double& value) {
    Amount amount{};
    if (!r.Number(amount)) return false;
    value = amount.value;
    unit = TypedUnit::Plain;
    std::string name;
    if (r.UnitName(name)) {
        unit = UnitNamed(name, metric);
        if (unit == TypedUnit::Unknown) return false;
        // Feet alone stay feet; with an inch part they read as inches.
        r.SkipBlank();
        if (unit == TypedUnit::Feet && !r.AtEnd()) {
            double inches = 0.0;
            if (!r.InchPart(true, inches)) return false;
            value = value * 12.0 + inches;
            unit = TypedUnit::Inches;
        }
    } else if (!metric && amount.kind != Amount::WithFraction) {
        // Without a foot sign a "-" after the feet, a whole number or a
        // decimal, begins the inches (5-3, 5-3 1/2, 5-3"); a "-" before a
        // fraction joined it to the whole number already (2-3/4), and after
        // a fraction it makes no length (1/2-3).
        r.SkipBlank();
        if (r.Take(Piece::Dash)) {
            double inches = 0.0;
            if (!r.InchPart(false, inches)) return false;
            value = value * 12.0 + inches;
            unit = TypedUnit::Inches;
        }
    }
    r.SkipBlank();
    return r.AtEnd();
}

// The sign before a typed number, blanks around it: true for a "-".
bool TakeSign(Reader& r) {
    r.SkipBlank();
    const bool negative = r.Take(Piece::Dash);
    if (!negative) r.Take(Piece::Plus);
    r.SkipBlank();
    return negative;
}

// A value with its sign; zero is zero, never a negative zero that shows as
// "-0".
double Signed(bool negative, double value) {
    if (negative) value = -value;
    return value == 0.0 ? 0.0 : value;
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

TypedLength ReadTypedLength(const std::string& text, bool metric) {
    std::vector<Piece> pieces;
    if (!Split(text, pieces)) return {false, TypedUnit::Unknown, 0.0};
    Reader r(pieces);
    // The sign belongs to the whole length: -0-3 is three inches below zero.
    const bool negative = TakeSign(r);
    TypedUnit unit = TypedUnit::Plain;
    double value = 0.0;
    if (!ReadUnsigned(r, metric, unit, value) || !std::isfinite(value))
        return {false, TypedUnit::Unknown, 0.0};
    return {true, unit, Signed(negative, value)};
}

TypedNumber ReadTypedNumber(const std::string& text) {
    std::vector<Piece> pieces;
    if (!Split(text, pieces)) return {false, 0.0};
    Reader r(pieces);
    const bool negative = TakeSign(r);
    Amount amount{};
    if (!r.Number(amount)) return {false, 0.0};
    // Nothing may follow the number: no unit, and no second number after a
    // "-", as feet and inches would be.
    r.SkipBlank();
    if (!r.AtEnd() || !std::isfinite(amount.value)) return {false, 0.0};
    return {true, Signed(negative, amount.value)};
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
