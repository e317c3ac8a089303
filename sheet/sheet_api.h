// The entry points of the spreadsheet library "ESTIMATOR.DLL", as the
// programs that load it call them: C functions found by name, with 32-bit
// integer arguments and texts as const char*. Rows and columns count from 1
// (column 1 is A); a row of -1 in SSSetActiveCell selects the whole column.
//
//   SSInitialize ()                     1 when the library can show sheets
//   SSSetTitle (text)                   the sheet window's title
//   SSSetActiveCell (row, column)       the cell (or column) that the next
//                                         alignment, format or fill applies to;
//                                         a cell also becomes the cursor's cell
//   SSGetActiveCell (&row, &column)     the cursor's cell, where typing goes (a
//                                         whole column set leaves it in place)
//   SSSetCellEntry (row, column, text)  a number, a label, or a formula ("=")
//   SSGetCellEntry (row, column, buffer, size)   the entry; its length
//   SSSetHAlignment (code), SSGetHAlignment ()   2 left, 3 centred, 4 right
//   SSClear (first column, first row, last column, last row)   -1: all
//   SSClearAll ()
//   SSSetNumberFormat (text), SSGetNumberFormat (buffer, size)
//   SSSetColWidth (column, twips), SSGetColWidth (column)
//   SSShowModal ()      shows the sheet and returns when the user closes it
//   SSShowModeless (), SSHide ()
//   SSSetPattern (code, colour, colour), SSGetPattern (&code, &colour, &colour)
//                       code 1: a solid fill in the first colour; 0: none
//
// When its sheet closes, the library broadcasts "CLOSING SPREADSHEET".
// SheetShownText (row, column, buffer, size) gives the text a cell shows
// (formulas evaluated, number formats applied, "[Red]" in front when it is
// shown in red); programs that only lay out sheets need not use it.
#pragma once

#include <cstdint>

using SSInitializeProc = int32_t (*)();
using SSSetTitleProc = void (*)(const char* title);
using SSSetActiveCellProc = void (*)(int32_t row, int32_t column);
using SSGetActiveCellProc = void (*)(int32_t* row, int32_t* column);
using SSSetCellEntryProc = void (*)(int32_t row, int32_t column, const char* text);
using SSGetCellEntryProc = int32_t (*)(int32_t row, int32_t column, char* buffer, int32_t size);
using SSSetHAlignmentProc = void (*)(int32_t code);
using SSGetHAlignmentProc = int32_t (*)();
using SSClearProc = void (*)(int32_t firstColumn, int32_t firstRow, int32_t lastColumn,
                             int32_t lastRow);
using SSClearAllProc = void (*)();
using SSSetNumberFormatProc = void (*)(const char* format);
using SSGetNumberFormatProc = int32_t (*)(char* buffer, int32_t size);
using SSSetColWidthProc = void (*)(int32_t column, int32_t twips);
using SSGetColWidthProc = int32_t (*)(int32_t column);
using SSShowModalProc = int32_t (*)();
using SSShowModelessProc = void (*)();
using SSHideProc = void (*)();
using SSSetPatternProc = void (*)(int32_t code, uint32_t foreground, uint32_t background);
using SSGetPatternProc = void (*)(int32_t* code, uint32_t* foreground, uint32_t* background);
using SheetShownTextProc = int32_t (*)(int32_t row, int32_t column, char* buffer, int32_t size);
