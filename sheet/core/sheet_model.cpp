/*
 * Stores the cells of a sheet in a map ordered by row, then column, and works out their values on
 * demand. SetEntry sorts each text into number, label or formula and marks the sheet dirty; the
 * next ValueAt runs Recalculate before it reads. Evaluate hands a formula's text to
 * EvaluateFormula, which asks for other cells through CellValue and VisitRange and so comes back
 * into Evaluate. The cells' state and stack_ tie these calls together: they reveal cycles, whose
 * formulas count as 0, and limit the depth. EvaluateFrom catches Deferred and finishes chains that
 * are too deep from their far end.
 */
#include "sheet/core/sheet_model.h"

#include <cmath>
#include <cstdlib>

namespace sheet {
namespace {

// Thrown when a chain of references goes deeper than one evaluation may
// follow: the cell that would have gone too deep, and the formula cells that
// led to it, outermost first.
struct Deferred {
    std::pair<int, int> deepest;
    std::vector<std::pair<int, int>> path;
};

bool IsDigitChar(char c) {
    return c >= '0' && c <= '9';
}

// A number as typed: an optional sign, digits with an optional point, an
// optional exponent, spaces around; nothing else ("inf" and "nan" are labels).
// As in spreadsheets, one currency sign may lead ("$12.50", "-$3", "$-3",
// "$ 12.50") or follow ("12.50$", "12.50 $"), with blanks between it and the
// number, and the whole part may carry thousands separators in groups of
// three ("1,250", "$1,250.75"); such a number takes no exponent.
bool ParseNumber(const std::string& text, double& out) {
    size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) return false;
    size_t e = text.find_last_not_of(' ') + 1;
    std::string t = text.substr(b, e - b);
    std::string plain;  // the number without its currency sign and separators
    size_t i = 0;
    bool currency = false;
    auto sign = [&] {
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) plain += t[i++];
    };
    sign();
    if (i < t.size() && t[i] == '$') {
        currency = true;
        ++i;
        while (i < t.size() && t[i] == ' ') ++i;
        if (plain.empty()) sign();
    } else if (t.back() == '$') {
        currency = true;
        t.pop_back();
        while (!t.empty() && t.back() == ' ') t.pop_back();
    }
    size_t digits = 0, group = 0;
    // The first group may have one to three digits, later ones exactly three: "1,250" passes,
    // while "1234,567" stops at the comma and "1,25" fails the check after the loop, so both
    // become labels.
    bool separated = false;
    while (i < t.size()) {
        if (IsDigitChar(t[i])) {
            plain += t[i++];
            ++digits;
            ++group;
        } else if (t[i] == ',' && group >= 1 && group <= 3 && (!separated || group == 3) &&
                   i + 1 < t.size() && IsDigitChar(t[i + 1])) {
            separated = true;
            group = 0;
            ++i;
        } else {
            break;
        }
    }
    // After a separator every group has three digits.
    if (separated && group != 3) return false;
    if (i < t.size() && t[i] == '.') {
        plain += t[i++];
        while (i < t.size() && IsDigitChar(t[i])) plain += t[i++], ++digits;
    }
    // digits counts both sides of the point, so ".5" and "5." are numbers and "." is not.
    if (digits == 0) return false;
    if (!currency && !separated && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < t.size() && IsDigitChar(t[j])) ++j, ++expDigits;
        if (expDigits == 0) return false;
        plain += t.substr(i, j - i);
        i = j;
    }
    if (i != t.size()) return false;
    out = strtod(plain.c_str(), nullptr);
    // An overflow such as "1e999" is refused and stays a label. out is written even then, so
    // callers must go by the result.
    return std::isfinite(out);
}

}  // namespace

void Sheet::SetEntry(int row, int column, const std::string& text) {
    if (!ValidCell(row, column)) return;
    dirty_ = true;
    Key key{row, column};
    if (text.empty()) {
        auto it = cells_.find(key);
        if (it == cells_.end()) return;
        // A cell with settings outlives its entry, because its style is stored in the cell.
        if (!it->second.hasStyle) {
            cells_.erase(it);
            return;
        }
        it->second.entry.clear();
        it->second.kind = Kind::Blank;
        it->second.label.clear();
        return;
    }
    Cell& cell = cells_[key];
    cell.entry = text;
    cell.label.clear();
    cell.number = 0;
    if (text[0] == '=') {
        cell.kind = Kind::Formula;
    } else if (text[0] == '\'') {
        cell.kind = Kind::Label;
        cell.label = text.substr(1);
    } else if (ParseNumber(text, cell.number)) {
        cell.kind = Kind::Number;
    } else {
        cell.kind = Kind::Label;
        cell.label = text;
    }
}

std::string Sheet::Entry(int row, int column) const {
    const Cell* cell = Find(row, column);
    return cell ? cell->entry : std::string();
}

// When the sheet is dirty, this call first evaluates every formula; later calls read the stored
// results. Formulas read other cells through CellValue instead, which does not start a
// recalculation.
Value Sheet::ValueAt(int row, int column) {
    if (dirty_) Recalculate();
    const Cell* cell = Find(row, column);
    if (!cell) return {};
    switch (cell->kind) {
        case Kind::Blank: return {};
        case Kind::Number: return Value::Num(cell->number);
        case Kind::Label: return Value::Txt(cell->label);
        case Kind::Formula: return cell->value;
    }
    return {};
}

Shown Sheet::ShownAt(int row, int column) {
    Value v = ValueAt(row, column);
    Shown out;
    switch (v.kind) {
        case ValueKind::Empty: break;
        case ValueKind::Number: {
            Formatted f = FormatNumber(v.number, Format(row, column));
            out.text = f.text;
            out.red = f.red;
            out.number = true;
            break;
        }
        case ValueKind::Text: out.text = v.text; break;
        case ValueKind::Error: out.text = v.text; break;
    }
    return out;
}

// hasStyle keeps the cell in the map when SetEntry empties it. The pointer leads into a map node,
// so it stays good while other cells come and go, until Clear or ClearAll removes this one.
Style* Sheet::CellStyle(int row, int column) {
    if (!ValidCell(row, column)) return nullptr;
    Cell& cell = cells_[Key{row, column}];
    cell.hasStyle = true;
    return &cell.style;
}

Style* Sheet::ColumnStyle(int column) {
    if (column < 1 || column > kMaxColumns) return nullptr;
    return &columns_[column].style;
}

int Sheet::Alignment(int row, int column) const {
    const Cell* cell = Find(row, column);
    if (cell && cell->style.hasAlignment) return cell->style.alignment;
    const Column* col = FindColumn(column);
    return col && col->style.hasAlignment ? col->style.alignment : ALIGN_GENERAL;
}

std::string Sheet::Format(int row, int column) const {
    const Cell* cell = Find(row, column);
    if (cell && cell->style.hasFormat) return cell->style.format;
    const Column* col = FindColumn(column);
    return col && col->style.hasFormat ? col->style.format : std::string();
}

void Sheet::Pattern(int row, int column, int& pattern, uint32_t& foreground,
                    uint32_t& background) const {
    const Cell* cell = Find(row, column);
    const Style* style = nullptr;
    if (cell && cell->style.hasPattern) {
        style = &cell->style;
    } else if (const Column* col = FindColumn(column); col && col->style.hasPattern) {
        style = &col->style;
    }
    pattern = style ? style->pattern : 0;
    foreground = style ? style->foreground : 0;
    background = style ? style->background : 0;
}

int Sheet::ColumnTwips(int column) const {
    const Column* col = FindColumn(column);
    return col ? col->twips : kDefaultColumnTwips;
}

void Sheet::SetColumnTwips(int column, int twips) {
    if (column < 1 || column > kMaxColumns || twips < 0) return;
    // A column is at most a little wider than a large screen.
    columns_[column].twips = twips > 60000 ? 60000 : twips;
}

void Sheet::Clear(int firstColumn, int firstRow, int lastColumn, int lastRow) {
    dirty_ = true;
    if (firstColumn == -1 && firstRow == -1 && lastColumn == -1 && lastRow == -1) {
        cells_.clear();
        for (auto& [n, col] : columns_) col.style = Style{};
        return;
    }
    // A bound below 1 opens that side to the sheet's edge: columns 2 to 3 with both rows -1
    // empties those columns in full. The columns' own settings stay, unlike in the case above.
    int c1 = firstColumn < 1 ? 1 : firstColumn, c2 = lastColumn < 1 ? kMaxColumns : lastColumn;
    int r1 = firstRow < 1 ? 1 : firstRow, r2 = lastRow < 1 ? kMaxRows : lastRow;
    if (c1 > c2) std::swap(c1, c2);
    if (r1 > r2) std::swap(r1, r2);
    // Columns start at 1, so Key{r1, 0} sorts before every cell of row r1. The order by row lets
    // the loop end after r2, but the column has to be checked cell by cell.
    for (auto it = cells_.lower_bound(Key{r1, 0}); it != cells_.end() && it->first.first <= r2;) {
        int c = it->first.second;
        if (c >= c1 && c <= c2)
            it = cells_.erase(it);
        else
            ++it;
    }
}

void Sheet::ClearAll() {
    cells_.clear();
    columns_.clear();
    dirty_ = true;
}

int Sheet::LastRow() const {
    return cells_.empty() ? 0 : cells_.rbegin()->first.first;
}

int Sheet::LastColumn() const {
    int last = 0;
    for (const auto& [key, cell] : cells_) last = key.second > last ? key.second : last;
    return last;
}

const Sheet::Cell* Sheet::Find(int row, int column) const {
    auto it = cells_.find(Key{row, column});
    return it == cells_.end() ? nullptr : &it->second;
}

const Sheet::Column* Sheet::FindColumn(int column) const {
    auto it = columns_.find(column);
    return it == columns_.end() ? nullptr : &it->second;
}

Value Sheet::CellValue(int row, int column) {
    auto it = cells_.find(Key{row, column});
    if (it == cells_.end()) return {};
    Cell& cell = it->second;
    switch (cell.kind) {
        case Kind::Blank: return {};
        case Kind::Number: return Value::Num(cell.number);
        case Kind::Label: return Value::Txt(cell.label);
        case Kind::Formula: return Evaluate(it->first, cell);
    }
    return {};
}

// Walks the stored cells and not the rectangle, so a range over whole columns costs no more than
// the cells in its rows. A cell with settings alone is visited with an empty value.
void Sheet::VisitRange(int r1, int c1, int r2, int c2,
                       const std::function<void(const Value&)>& visit) {
    if (r1 > r2) std::swap(r1, r2);
    if (c1 > c2) std::swap(c1, c2);
    for (auto it = cells_.lower_bound(Key{r1, c1}); it != cells_.end() && it->first.first <= r2;
         ++it) {
        int c = it->first.second;
        if (c < c1 || c > c2) continue;
        visit(CellValue(it->first.first, c));
    }
}

// Works out one formula cell and stores the result for later references. The order of the tests
// matters: a finished value or a cycle is answered before the depth is checked, so a chain resumed
// by EvaluateFrom can read its far end at full depth.
Value Sheet::Evaluate(const Key& key, Cell& cell) {
    if (cell.state == State::Done) return cell.value;
    // With A1 "=B1+1" and B1 "=A1", the second call for A1 finds it Busy and marks B1 and A1, so
    // both end as 0. The walk stops at A1, so a cell outside the cycle, such as C1 "=A1+5", is not
    // marked and gets 5.
    if (cell.state == State::Busy) {
        // A cycle: every formula on it, from this cell on, counts as 0.
        for (size_t i = stack_.size(); i-- > 0;) {
            cells_[stack_[i]].inCycle = true;
            if (stack_[i] == key) break;
        }
        return Value::Num(0);
    }
    if (static_cast<int>(stack_.size()) >= kMaxReferenceDepth) throw Deferred{key, stack_};
    // Both must be set before EvaluateFormula runs, since it can come back here for this same
    // cell.
    cell.state = State::Busy;
    stack_.push_back(key);
    Value v;
    try {
        v = EvaluateFormula(cell.entry.substr(1), *this);
    } catch (const Deferred&) {
        stack_.pop_back();
        // Left Busy, the cell would look like a cycle when EvaluateFrom tries it again.
        cell.state = State::Stale;
        cell.inCycle = false;
        throw;
    }
    stack_.pop_back();
    if (cell.inCycle) v = Value::Num(0);
    cell.value = v;
    cell.state = State::Done;
    return v;
}

void Sheet::Recalculate() {
    dirty_ = false;
    // Every cell goes back to Stale before the first formula runs, because evaluating one formula
    // may finish others further on in the map; the second loop passes over those.
    for (auto& [key, cell] : cells_) {
        cell.state = State::Stale;
        cell.inCycle = false;
    }
    for (auto& [key, cell] : cells_)
        if (cell.kind == Kind::Formula && cell.state == State::Stale) EvaluateFrom(key);
}

// Take formulas in A1 to A100, each referring to the next row. The first try puts A1 to A64 on the
// stack and throws at A65. A65 joins work and is finished along with A66 to A100; then A1 runs
// again and A64 reads A65's stored value.
void Sheet::EvaluateFrom(const Key& start) {
    // Cells to finish, each with the chain of formula cells that led to it
    // from the cell before it; a chain too deep for one evaluation goes on
    // from its deepest cell, which is finished first.
    std::vector<std::pair<Key, std::vector<Key>>> work{{start, {}}};
    while (!work.empty()) {
        Key key = work.back().first;
        Cell& cell = cells_[key];
        if (cell.state == State::Done) {
            work.pop_back();
            continue;
        }
        try {
            stack_.clear();
            Evaluate(key, cell);
            work.pop_back();
        } catch (Deferred& d) {
            stack_.clear();
            size_t i = 0;
            while (i < work.size() && work[i].first != d.deepest) ++i;
            if (i == work.size()) {
                // d.path is moved from here, so the code below must not run afterwards. The path
                // is kept in case the chain proves to be a cycle.
                work.emplace_back(d.deepest, std::move(d.path));
                continue;
            }
            // The chain came back to a cell it is finishing: a cycle, and
            // every formula on it counts as 0.
            std::vector<Key> cycle = d.path;
            // Each stored path starts at the waiting cell before it, so the paths above i and
            // d.path join into the whole loop. In a cycle from A1 to A128, A65 waits with the path
            // A1 to A64, and d.path brings A65 to A128.
            for (size_t j = i + 1; j < work.size(); ++j)
                cycle.insert(cycle.end(), work[j].second.begin(), work[j].second.end());
            cycle.push_back(work[i].first);
            for (const Key& k : cycle) {
                Cell& c = cells_[k];
                c.value = Value::Num(0);
                c.state = State::Done;
            }
            // Cell i and those above it are on the cycle and Done; the cells below still wait and
            // can now read the zeros.
            work.resize(i);
        }
    }
}

}  // namespace sheet
