// The library's entry points: C functions that the estimator finds by name.
#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

#include "plat/modal.h"
#include "sheet/sheet_api.h"
#include "sheet/sheet_state.h"

#define SHEET_EXPORT extern "C" __attribute__((visibility("default")))

using sheet::Library;
using sheet::State;
using sheet::Style;

namespace {

// The settings that SSSet... calls change: the target cell's, or the whole
// column's when the target row is -1; none for a target outside the sheet.
Style* TargetStyle() {
    Library& s = State();
    if (s.targetRow == -1) return s.cells.ColumnStyle(s.targetColumn);
    return s.cells.CellStyle(s.targetRow, s.targetColumn);
}

// Copies text into a caller's buffer of size bytes, cut and terminated; the
// full length.
int32_t CopyOut(const std::string& text, char* buffer, int32_t size) {
    if (buffer && size > 0) {
        size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
        memcpy(buffer, text.data(), n);
        buffer[n] = 0;
    }
    return static_cast<int32_t>(text.size());
}

std::string TextOf(const char* text) {
    // Texts longer than any cell needs are cut.
    return text ? std::string(text, strnlen(text, 4096)) : std::string();
}

}  // namespace

SHEET_EXPORT int32_t SSInitialize() {
    State() = Library{};
    return sheet::RegisterSheetClass() ? 1 : 0;
}

SHEET_EXPORT void SSSetTitle(const char* title) {
    Library& s = State();
    s.title = TextOf(title);
    if (s.window && IsWindow(s.window)) SetWindowTextA(s.window, s.title.c_str());
}

SHEET_EXPORT void SSSetActiveCell(int32_t row, int32_t column) {
    Library& s = State();
    s.targetRow = row;
    s.targetColumn = column;
    if (sheet::Sheet::ValidCell(row, column)) {
        s.activeRow = row;
        s.activeColumn = column;
        s.topRow = std::min(s.topRow, row);
        s.leftColumn = std::min(s.leftColumn, column);
        sheet::SheetChanged();
    }
}

// The cursor's cell, where the user's typing goes; a whole-column target of
// SSSetActiveCell leaves the cursor where it was.
SHEET_EXPORT void SSGetActiveCell(int32_t* row, int32_t* column) {
    if (row) *row = State().activeRow;
    if (column) *column = State().activeColumn;
}

SHEET_EXPORT void SSSetCellEntry(int32_t row, int32_t column, const char* text) {
    State().cells.SetEntry(row, column, TextOf(text));
    sheet::SheetChanged();
}

SHEET_EXPORT int32_t SSGetCellEntry(int32_t row, int32_t column, char* buffer, int32_t size) {
    return CopyOut(State().cells.Entry(row, column), buffer, size);
}

SHEET_EXPORT void SSSetHAlignment(int32_t code) {
    if (Style* style = TargetStyle()) {
        style->hasAlignment = true;
        style->alignment = code;
        sheet::SheetChanged();
    }
}

SHEET_EXPORT int32_t SSGetHAlignment() {
    Library& s = State();
    if (s.targetRow == -1) {
        Style* style = s.cells.ColumnStyle(s.targetColumn);
        return style && style->hasAlignment ? style->alignment : 0;
    }
    return s.cells.Alignment(s.targetRow, s.targetColumn);
}

SHEET_EXPORT void SSClear(int32_t firstColumn, int32_t firstRow, int32_t lastColumn,
                          int32_t lastRow) {
    Library& s = State();
    s.cells.Clear(firstColumn, firstRow, lastColumn, lastRow);
    s.editing = false;
    sheet::SheetChanged();
}

SHEET_EXPORT void SSClearAll() {
    Library& s = State();
    s.cells.ClearAll();
    s.editing = false;
    s.activeRow = s.activeColumn = s.topRow = s.leftColumn = 1;
    s.targetRow = s.targetColumn = 1;
    sheet::SheetChanged();
}

SHEET_EXPORT void SSSetNumberFormat(const char* format) {
    if (Style* style = TargetStyle()) {
        style->hasFormat = true;
        style->format = TextOf(format);
        sheet::SheetChanged();
    }
}

SHEET_EXPORT int32_t SSGetNumberFormat(char* buffer, int32_t size) {
    Library& s = State();
    std::string format;
    if (s.targetRow == -1) {
        Style* style = s.cells.ColumnStyle(s.targetColumn);
        if (style && style->hasFormat) format = style->format;
    } else {
        format = s.cells.Format(s.targetRow, s.targetColumn);
    }
    return CopyOut(format, buffer, size);
}

SHEET_EXPORT void SSSetColWidth(int32_t column, int32_t twips) {
    State().cells.SetColumnTwips(column, twips);
    sheet::SheetChanged();
}

SHEET_EXPORT int32_t SSGetColWidth(int32_t column) {
    return State().cells.ColumnTwips(column);
}

SHEET_EXPORT int32_t SSShowModal() {
    Library& s = State();
    HWND w = sheet::SheetWindow();
    if (!w) return 0;
    if (s.modal) {
        // Shown already (a caller laid it out again from inside the sheet's
        // own loop): the sheet comes to the front with the keys, a minimised
        // one restored, and the loop that runs goes on.
        if (IsIconic(w)) ShowWindow(w, SW_RESTORE);
        SetForegroundWindow(w);
        SetFocus(w);
        UpdateWindow(w);
        return 0;
    }
    s.modal = true;
    s.ended = false;
    SetWindowTextA(w, s.title.c_str());
    ShowWindow(w, SW_SHOWNORMAL);
    SetForegroundWindow(w);
    SetFocus(w);
    UpdateWindow(w);
    intptr_t answer = 0;
    int32_t result = 1;
    if (plat::AnnounceModalWindow(w, answer)) {
        result = static_cast<int32_t>(answer);
    } else {
        // Every message is dispatched meanwhile, so the program that showed
        // the sheet still hears the messages sent to its own windows.
        while (!s.ended && IsWindow(w)) {
            MSG m;
            if (!GetMessageA(&m, nullptr, 0, 0)) {
                PostQuitMessage(static_cast<int>(m.wParam));
                break;
            }
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    if (IsWindow(w)) ShowWindow(w, SW_HIDE);
    s.modal = false;
    sheet::BroadcastClosing();
    return result;
}

SHEET_EXPORT void SSShowModeless() {
    HWND w = sheet::SheetWindow();
    if (!w) return;
    SetWindowTextA(w, State().title.c_str());
    ShowWindow(w, SW_SHOWNORMAL);
    UpdateWindow(w);
}

SHEET_EXPORT void SSHide() {
    Library& s = State();
    if (s.window && IsWindow(s.window)) ShowWindow(s.window, SW_HIDE);
}

SHEET_EXPORT void SSSetPattern(int32_t code, uint32_t foreground, uint32_t background) {
    if (Style* style = TargetStyle()) {
        style->hasPattern = true;
        style->pattern = code;
        style->foreground = foreground;
        style->background = background;
        sheet::SheetChanged();
    }
}

SHEET_EXPORT void SSGetPattern(int32_t* code, uint32_t* foreground, uint32_t* background) {
    Library& s = State();
    int pattern = 0;
    uint32_t fg = 0, bg = 0;
    if (s.targetRow == -1) {
        Style* style = s.cells.ColumnStyle(s.targetColumn);
        if (style && style->hasPattern)
            pattern = style->pattern, fg = style->foreground, bg = style->background;
    } else {
        s.cells.Pattern(s.targetRow, s.targetColumn, pattern, fg, bg);
    }
    if (code) *code = pattern;
    if (foreground) *foreground = fg;
    if (background) *background = bg;
}

SHEET_EXPORT int32_t SheetShownText(int32_t row, int32_t column, char* buffer, int32_t size) {
    sheet::Shown shown = State().cells.ShownAt(row, column);
    std::string text = sheet::PlainText(shown.text);
    if (shown.red) text = "[Red]" + text;
    return CopyOut(text, buffer, size);
}

// The entry points keep the types their callers look them up as.
static_assert(std::is_same_v<decltype(&SSInitialize), SSInitializeProc>);
static_assert(std::is_same_v<decltype(&SSSetCellEntry), SSSetCellEntryProc>);
static_assert(std::is_same_v<decltype(&SSGetCellEntry), SSGetCellEntryProc>);
static_assert(std::is_same_v<decltype(&SSClear), SSClearProc>);
static_assert(std::is_same_v<decltype(&SSShowModal), SSShowModalProc>);
static_assert(std::is_same_v<decltype(&SSSetPattern), SSSetPatternProc>);
static_assert(std::is_same_v<decltype(&SSGetPattern), SSGetPatternProc>);
static_assert(std::is_same_v<decltype(&SheetShownText), SheetShownTextProc>);
