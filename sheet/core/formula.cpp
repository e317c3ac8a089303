/*
 * Evaluates a formula's text by recursive descent, building no tree: EvaluateFormula makes a
 * Parser, whose Run goes down through Expression, Term, Unary and Primary while one position moves
 * along the text. Cell values come from the CellSource as references are met. Two kinds of error
 * travel separately: malformed text sets the parser's failure state, which stops the operator
 * loops and overrides the result, while an error in a value is passed up as a Value and parsing
 * goes on.
 */
#include "sheet/core/formula.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace sheet {
namespace {

// The cast keeps a char above 127 from reaching isalpha as a negative value, which is undefined.
bool IsAlpha(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The outcome of a value used in arithmetic: empty cells count as 0.
Value AsNumber(const Value& v) {
    switch (v.kind) {
        case ValueKind::Empty: return Value::Num(0);
        case ValueKind::Number: return v;
        case ValueKind::Text: return Value::Err(kErrValue);
        case ValueKind::Error: return v;
    }
    return Value::Err(kErrValue);
}

// Turns an infinity or a NaN into kErrNum, so that neither is passed on as a number.
Value Finite(double n) {
    return std::isfinite(n) ? Value::Num(n) : Value::Err(kErrNum);
}

// Holds references to the text and the source, so both must outlive it, and serves one Run, since
// the position is not rewound.
class Parser {
public:
    Parser(const std::string& text, CellSource& source) : s_(text), src_(source) {}

    Value Run() {
        Value v = Expression();
        Skip();
        // The failure is tested before the value: "1/0+" gives kErrValue for its missing operand,
        // not the kErrDiv0 already worked out.
        if (failed_) return Value::Err(failure_);
        if (pos_ != s_.size()) return Value::Err(kErrValue);
        // A lone reference to an empty cell gives 0, while one to a text keeps the text.
        if (v.kind == ValueKind::Empty) return Value::Num(0);
        return v;
    }

private:
    void Fail(const char* error) {
        // Keeps the first error: in "(A0" the reference fails with kErrRef, and the missing
        // parenthesis then fails again with kErrValue.
        if (!failed_) failure_ = error;
        failed_ = true;
    }
    void Skip() {
        while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
    }
    bool Eat(char c) {
        Skip();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // Guards the recursion of every nested level.
    struct Level {
        // Expression, Unary and Sum each hold one, so a pair of parentheses costs two levels. The
        // destructor lowers the depth even after a refusal, which keeps the count balanced.
        explicit Level(Parser& p) : p_(p) {
            if (++p_.depth_ > kMaxNesting) p_.Fail(kErrValue);
        }
        ~Level() { --p_.depth_; }
        Parser& p_;
    };

    // Folds from the left: "8-3-2" becomes 5, then 3.
    Value Expression() {
        Level level(*this);
        if (failed_) return {};
        Value left = Term();
        while (!failed_) {
            if (Eat('+'))
                left = Combine(left, Term(), '+');
            else if (Eat('-'))
                left = Combine(left, Term(), '-');
            else
                break;
        }
        return left;
    }

    Value Term() {
        Value left = Unary();
        while (!failed_) {
            if (Eat('*'))
                left = Combine(left, Unary(), '*');
            else if (Eat('/'))
                left = Combine(left, Unary(), '/');
            else
                break;
        }
        return left;
    }

    // Being also the right operand in Term, it lets "2*-3" parse; recursion handles repeated signs
    // such as "--3".
    Value Unary() {
        Level level(*this);
        if (failed_) return {};
        if (Eat('-')) {
            Value v = AsNumber(Unary());
            return v.IsError() ? v : Value::Num(-v.number);
        }
        if (Eat('+')) return AsNumber(Unary());
        return Primary();
    }

    static Value Combine(const Value& a, const Value& b, char op) {
        Value x = AsNumber(a), y = AsNumber(b);
        if (x.IsError()) return x;
        if (y.IsError()) return y;
        switch (op) {
            case '+': return Finite(x.number + y.number);
            case '-': return Finite(x.number - y.number);
            case '*': return Finite(x.number * y.number);
            default:
                // Tested before dividing, since Finite would report the infinity as kErrNum.
                if (y.number == 0) return Value::Err(kErrDiv0);
                return Finite(x.number / y.number);
        }
    }

    Value Primary() {
        Skip();
        if (pos_ >= s_.size()) {
            Fail(kErrValue);
            return {};
        }
        char c = s_[pos_];
        if (c == '(') {
            ++pos_;
            Value v = Expression();
            if (!Eat(')')) Fail(kErrValue);
            return v;
        }
        if (IsDigit(c) || c == '.') return Number();
        if (IsAlpha(c) || c == '$') return NameOrReference();
        Fail(kErrValue);
        return {};
    }

    // A decimal number: digits with an optional point, an optional exponent.
    // Only this form is read, so "0x10" is no number here.
    Value Number() {
        size_t p = pos_, digits = 0;
        while (p < s_.size() && IsDigit(s_[p])) ++p, ++digits;
        if (p < s_.size() && s_[p] == '.') {
            ++p;
            while (p < s_.size() && IsDigit(s_[p])) ++p, ++digits;
        }
        if (digits == 0) {
            Fail(kErrValue);
            return {};
        }
        if (p < s_.size() && (s_[p] == 'e' || s_[p] == 'E')) {
            size_t q = p + 1;
            if (q < s_.size() && (s_[q] == '+' || s_[q] == '-')) ++q;
            size_t expDigits = 0;
            while (q < s_.size() && IsDigit(s_[q])) ++q, ++expDigits;
            // An e without digits after it is left unread: "2e" stops after the 2, and the e then
            // fails as leftover text.
            if (expDigits > 0) p = q;
        }
        double n = strtod(s_.substr(pos_, p - pos_).c_str(), nullptr);
        pos_ = p;
        return Finite(n);
    }

    Value NameOrReference() {
        size_t start = pos_;
        while (pos_ < s_.size() && IsAlpha(s_[pos_])) ++pos_;
        std::string name = s_.substr(start, pos_ - start);
        for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        Skip();
        // SUM counts as the function only before a parenthesis; otherwise the position goes back
        // and the same letters are tried as a reference.
        if (name == "SUM" && pos_ < s_.size() && s_[pos_] == '(') {
            ++pos_;
            return Sum();
        }
        pos_ = start;
        int row = 0, column = 0;
        if (!ParseReference(s_, pos_, row, column)) {
            // A name that is no reference: a reference beyond the sheet's
            // last column or row is #REF!, anything else #VALUE!.
            pos_ = start;
            if (pos_ < s_.size() && s_[pos_] == '$') ++pos_;
            size_t lettersStart = pos_;
            while (pos_ < s_.size() && IsAlpha(s_[pos_])) ++pos_;
            bool letters = pos_ > lettersStart;
            if (letters && pos_ < s_.size() && s_[pos_] == '$') ++pos_;
            bool digits = false;
            while (pos_ < s_.size() && IsDigit(s_[pos_])) {
                ++pos_;
                digits = true;
            }
            Fail(letters && digits ? kErrRef : kErrValue);
            return {};
        }
        if (row == 0) {
            Fail(kErrRef);
            return {};
        }
        return src_.CellValue(row, column);
    }

    // SUM( item , item ... ): each item a range or an expression.
    Value Sum() {
        Level level(*this);
        double total = 0;
        Value error;
        if (Eat(')')) return Value::Num(0);
        do {
            Skip();
            size_t save = pos_;
            int r1, c1, r2, c2;
            // Tries a range first. In "SUM(A1+2)" A1 is read but no colon follows, so the position
            // returns to the saved place and Expression reads the item anew.
            if (ParseReference(s_, pos_, r1, c1) && Eat(':')) {
                Skip();
                if (!ParseReference(s_, pos_, r2, c2) || r1 == 0 || r2 == 0) {
                    Fail(kErrRef);
                    return {};
                }
                src_.VisitRange(r1, c1, r2, c2, [&](const Value& v) {
                    if (v.kind == ValueKind::Number) total += v.number;
                    if (v.IsError() && !error.IsError()) error = v;
                });
            } else {
                pos_ = save;
                Value v = Expression();
                if (failed_) return {};
                // A text that stands alone in the list is skipped, as a
                // referenced one is.
                if (v.kind == ValueKind::Number) total += v.number;
                // The first error is kept and parsing goes on, so a syntax failure further along
                // still takes precedence.
                if (v.IsError() && !error.IsError()) error = v;
            }
        } while (!failed_ && Eat(','));
        if (!Eat(')')) Fail(kErrValue);
        if (error.IsError()) return error;
        return Finite(total);
    }

    const std::string& s_;
    CellSource& src_;
    size_t pos_ = 0;
    int depth_ = 0;
    bool failed_ = false;
    const char* failure_ = kErrValue;
};

}  // namespace

// On success pos stands after the reference; on failure pos, row and column are unchanged. Row 0
// still succeeds, so callers must test for it.
bool ParseReference(const std::string& text, size_t& pos, int& row, int& column) {
    size_t p = pos;
    if (p < text.size() && text[p] == '$') ++p;
    size_t lettersStart = p;
    long col = 0;
    while (p < text.size() && IsAlpha(text[p])) {
        // Letters are base-26 digits running from 1 to 26: "AB" gives 1, then 1*26+2 = 28.
        col = col * 26 + (std::toupper(static_cast<unsigned char>(text[p])) - 'A' + 1);
        // Testing at each letter keeps a long name from overflowing col.
        if (col > kMaxColumns) return false;
        ++p;
    }
    if (p == lettersStart) return false;
    if (p < text.size() && text[p] == '$') ++p;
    size_t digitsStart = p;
    long r = 0;
    while (p < text.size() && IsDigit(text[p])) {
        r = r * 10 + (text[p] - '0');
        if (r > kMaxRows) return false;
        ++p;
    }
    if (p == digitsStart) return false;
    // A letter or parenthesis right after the row means a longer name or a call.
    if (p < text.size() && (IsAlpha(text[p]) || text[p] == '(')) return false;
    pos = p;
    row = static_cast<int>(r);  // 0 (as in "A0") is a reference to no cell
    column = static_cast<int>(col);
    return true;
}

std::string ColumnName(int column) {
    std::string name;
    while (column > 0) {
        // The 1 taken off makes up for the missing zero digit: 28 gives B with 1 left, then A, so
        // "AB"; 26 gives Z alone. Zero or less gives an empty name.
        int d = (column - 1) % 26;
        name.insert(name.begin(), static_cast<char>('A' + d));
        column = (column - 1) / 26;
    }
    return name;
}

Value EvaluateFormula(const std::string& expression, CellSource& source) {
    Parser parser(expression, source);
    return parser.Run();
}

}  // namespace sheet
