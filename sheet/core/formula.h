// Formulas: "=" followed by an expression of decimal numbers, A1 references
// (optionally with "$"), + - * /, unary minus and plus, parentheses and
// SUM over ranges and lists. A range is taken whichever corner comes first.
// Text in arithmetic gives "#VALUE!", division by zero "#DIV/0!", a
// reference outside the sheet "#REF!", a result too large for a number
// "#NUM!"; SUM passes over text and empty cells. Nesting deeper than
// kMaxNesting gives "#VALUE!", so no formula can exhaust the stack.
#pragma once

#include <functional>
#include <string>

#include "sheet/core/value.h"

namespace sheet {

inline constexpr int kMaxNesting = 256;

// What a formula asks of its sheet.
class CellSource {
public:
    virtual ~CellSource() = default;
    // The value of one cell (row and column from 1).
    virtual Value CellValue(int row, int column) = 0;
    // Calls visit with the value of every cell that holds something in the
    // rectangle (rows r1..r2, columns c1..c2, both ordered).
    virtual void VisitRange(int r1, int c1, int r2, int c2,
                            const std::function<void(const Value&)>& visit) = 0;
};

// Evaluates the text after the "=" of a formula.
Value EvaluateFormula(const std::string& expression, CellSource& source);

// Reads an A1 reference at text[pos] ("$" marks allowed), moving pos past it.
bool ParseReference(const std::string& text, size_t& pos, int& row, int& column);

// The column letters of a column number (1 = "A", 27 = "AA").
std::string ColumnName(int column);

}  // namespace sheet
