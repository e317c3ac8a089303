// The cells of one sheet: what was entered in each cell, its alignment,
// number format and fill, and the columns' widths and default settings.
// Entries are numbers, labels, or formulas (text starting with "="); a label
// entered with a leading apostrophe keeps the rest literally. Formulas are
// evaluated again after every change, when a value is next asked for.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sheet/core/formula.h"
#include "sheet/core/number_format.h"
#include "sheet/core/value.h"

namespace sheet {

// Alignment codes: 0 and 1 general (numbers right, text left), 2 left,
// 3 centred, 4 right.
enum : int { ALIGN_GENERAL = 0, ALIGN_LEFT = 2, ALIGN_CENTER = 3, ALIGN_RIGHT = 4 };

inline constexpr int kDefaultColumnTwips = 960;

// Settings that a cell or a whole column may carry; a cell's own settings
// come before its column's.
struct Style {
    bool hasAlignment = false;
    int alignment = ALIGN_GENERAL;
    bool hasFormat = false;
    std::string format;
    bool hasPattern = false;
    int pattern = 0;  // 0 none, 1 a solid fill in the foreground colour
    uint32_t foreground = 0;
    uint32_t background = 0;
};

// What one cell shows.
struct Shown {
    std::string text;  // may hold number-format pads (PlainText removes them)
    bool red = false;
    bool number = false;  // a number (never spills into the next cell)
};

class Sheet : private CellSource {
public:
    // ---- Entries
    // Stores the text as the cell's entry (an empty text empties the cell).
    // Rows and columns outside the sheet are ignored.
    void SetEntry(int row, int column, const std::string& text);
    // The entry as given; empty for an empty cell.
    std::string Entry(int row, int column) const;
    // The value (formulas evaluated).
    Value ValueAt(int row, int column);
    // The text the cell shows under its number format.
    Shown ShownAt(int row, int column);

    // ---- Settings
    // The cell's own settings, made when missing (for a valid cell).
    Style* CellStyle(int row, int column);
    Style* ColumnStyle(int column);
    int Alignment(int row, int column) const;
    std::string Format(int row, int column) const;
    void Pattern(int row, int column, int& pattern, uint32_t& foreground,
                 uint32_t& background) const;
    int ColumnTwips(int column) const;
    void SetColumnTwips(int column, int twips);

    // ---- Clearing
    // Empties the cells of the rectangle and drops their settings; -1 for
    // every bound clears every cell and the columns' settings (not widths).
    void Clear(int firstColumn, int firstRow, int lastColumn, int lastRow);
    // Everything back to a new sheet.
    void ClearAll();

    // The last row and column that hold an entry or settings (0 when none).
    int LastRow() const;
    int LastColumn() const;

    static bool ValidCell(int row, int column) {
        return row >= 1 && row <= kMaxRows && column >= 1 && column <= kMaxColumns;
    }

private:
    enum class Kind { Blank, Number, Label, Formula };
    enum class State { Stale, Busy, Done };
    struct Cell {
        std::string entry;
        Kind kind = Kind::Blank;
        double number = 0;
        std::string label;
        Style style;
        bool hasStyle = false;
        Value value;
        State state = State::Stale;
        bool inCycle = false;
    };
    struct Column {
        int twips = kDefaultColumnTwips;
        Style style;
    };
    using Key = std::pair<int, int>;  // row, column

    Value CellValue(int row, int column) override;
    void VisitRange(int r1, int c1, int r2, int c2,
                    const std::function<void(const Value&)>& visit) override;
    const Cell* Find(int row, int column) const;
    const Column* FindColumn(int column) const;
    void Recalculate();
    void EvaluateFrom(const Key& start);
    Value Evaluate(const Key& key, Cell& cell);

    std::map<Key, Cell> cells_;
    std::map<int, Column> columns_;
    bool dirty_ = false;
    // The formula cells being evaluated, innermost last.
    std::vector<Key> stack_;
};

// The evaluation of a chain of references goes this deep at once; a deeper
// chain is finished from its far end, so the stack stays bounded.
inline constexpr int kMaxReferenceDepth = 64;

}  // namespace sheet
