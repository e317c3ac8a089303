// The spreadsheet library: loading it with its entry points, and the cost
// sheet laid out from gEstimatorList.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "estimator/estimator.h"
#include "shared/estimator_entry.h"

// Loads a spreadsheet library at run time and writes a cost estimate with it. LoadEstimatorDLL
// finds the entry points by name and initializes the library; when it fails, the pointers are left
// null for callers to test. SetupSpreadsheet then sets the column defaults and writes the deck,
// lot and plant sections from gEstimatorList. The sections share gCurCell as their cursor: each
// begins where the one before stopped, and the formulas are built from the rows it passes.
HINSTANCE gEstimatorLibrary = nullptr;
SSInitializeProc SSInitialize = nullptr;
SSSetTitleProc SSSetTitle = nullptr;
SSSetActiveCellProc SSSetActiveCell = nullptr;
SSGetActiveCellProc SSGetActiveCell = nullptr;
SSSetCellEntryProc SSSetCellEntry = nullptr;
SSGetCellEntryProc SSGetCellEntry = nullptr;
SSSetHAlignmentProc SSSetHAlignment = nullptr;
SSGetHAlignmentProc SSGetHAlignment = nullptr;
SSClearProc SSClear = nullptr;
SSClearAllProc SSClearAll = nullptr;
SSSetNumberFormatProc SSSetNumberFormat = nullptr;
SSGetNumberFormatProc SSGetNumberFormat = nullptr;
SSSetColWidthProc SSSetColWidth = nullptr;
SSGetColWidthProc SSGetColWidth = nullptr;
SSShowModalProc SSShowModal = nullptr;
SSShowModelessProc SSShowModeless = nullptr;
SSHideProc SSHide = nullptr;
SSGetPatternProc SSGetPattern = nullptr;
SSSetPatternProc SSSetPattern = nullptr;
// Rows and columns count from 1. The layout moves the row only; columns are passed to the helpers
// as arguments.
CellRef gCurCell = {1, 1};

namespace {

// An export that is not found leaves the pointer null. The cast takes its type from the variable,
// so nothing checks that the export really has that signature.
template <class Proc>
void Find(HMODULE library, Proc& proc, const char* name) {
    proc = reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// Makes the library look absent to code that tests the pointers. A new entry point has to be added
// both here and to the lookups in LoadEstimatorDLL, or it could outlive a failed load.
void ForgetEntryPoints() {
    SSInitialize = nullptr;
    SSSetTitle = nullptr;
    SSSetActiveCell = nullptr;
    SSGetActiveCell = nullptr;
    SSSetCellEntry = nullptr;
    SSGetCellEntry = nullptr;
    SSSetHAlignment = nullptr;
    SSGetHAlignment = nullptr;
    SSClear = nullptr;
    SSClearAll = nullptr;
    SSSetNumberFormat = nullptr;
    SSGetNumberFormat = nullptr;
    SSSetColWidth = nullptr;
    SSGetColWidth = nullptr;
    SSShowModal = nullptr;
    SSShowModeless = nullptr;
    SSHide = nullptr;
    SSGetPattern = nullptr;
    SSSetPattern = nullptr;
}

// ---- Layout --------------------------------------------------------------------------------

enum : int { ALIGN_LEFT = 2, ALIGN_CENTER = 3, ALIGN_RIGHT = 4 };

// A COLORREF holds blue in its high byte and red in its low one, so this is blue F0, green C0, red
// A0.
constexpr COLORREF kHeadingFill = 0xF0C0A0;  // a light blue
constexpr COLORREF kValueFill = 0xE0E0E0;    // a light grey
constexpr COLORREF kInputFill = 0xE0FFE0;    // a light green
// Negative amounts appear in red parentheses; "_)" leaves the width of a parenthesis after
// positive ones, so the digits line up.
constexpr const char* kMoney = "$#,##0_);[Red]($#,##0)";
constexpr const char* kCents = "$#,##0.00_);[Red]($#,##0.00)";
constexpr const char* kCount = "#,##0";

// Column defaults leaves the cell's fill to its column.
enum class Fill { ColumnDefault, None, Heading, Value, Input };

void Select(int32_t row, int32_t column) {
    SSSetActiveCell(row, column);
}

void SetFill(Fill fill) {
    // SetupSpreadsheet does not require this entry point; without it the sheet is laid out with no
    // fills.
    if (!SSSetPattern) return;
    switch (fill) {
        case Fill::ColumnDefault: break;
        case Fill::None: SSSetPattern(0, 0, 0); break;
        case Fill::Heading: SSSetPattern(1, kHeadingFill, kHeadingFill); break;
        case Fill::Value: SSSetPattern(1, kValueFill, kValueFill); break;
        case Fill::Input: SSSetPattern(1, kInputFill, kInputFill); break;
    }
}

// Whether the sheet could read the text as a number ("007", "1e3", and, as
// the sheet reads a leading currency sign and thousands separators, "$5" and
// "1,250"). A text taken for a number here when the sheet would not is only
// given an apostrophe it did not need.
bool LooksNumeric(const std::string& text) {
    std::string plain;
    for (char c : text)
        if (c != '$' && c != ',') plain += c;
    const char* start = plain.c_str();
    char* end = nullptr;
    // Stops at the first character that cannot belong to a number. "1,250" has become "1250" and
    // is read to its end, while "3 Maples" stops at the M and stays a label.
    strtod(start, &end);
    if (end == start) return false;
    while (*end == ' ') ++end;
    return *end == 0;
}

// A label from the hand-off file is always shown as the text it is: one that
// starts with "=" (or with the apostrophe that marks a literal), or that reads
// as a number, is given a leading apostrophe, so the sheet never takes it for
// a formula or a number.
std::string Literal(const char* label) {
    std::string text = label;
    // A label "007" becomes "'007". An empty label gets no apostrophe.
    if (!text.empty() && (text[0] == '=' || text[0] == '\'' || LooksNumeric(text)))
        text.insert(text.begin(), '\'');
    return text;
}

// Writes text into a cell of the current row.
void Put(int32_t column, const std::string& text) {
    SSSetCellEntry(gCurCell.row, column, text.c_str());
}

void Style(int32_t column, int align, const char* format, Fill fill) {
    // The formatting calls name no cell and act on the active one, so the selection has to come
    // first. A null format or an align of 0 leaves that property as it was.
    Select(gCurCell.row, column);
    if (format) SSSetNumberFormat(format);
    if (align) SSSetHAlignment(align);
    SetFill(fill);
}

void NextRow(int32_t n = 1) {
    gCurCell.row += n;
}

std::string Printf(const char* format, long a, long b = 0) {
    // Longer text is cut to 63 characters. A format with a single %ld simply ignores the second
    // argument.
    char buffer[64];
    snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

// Later entries of the same kind are ignored; null means that the list has none.
const EstimatorEntry* FirstOfKind(int32_t kind) {
    for (const EstimatorEntry* e = gEstimatorList; e; e = e->next)
        if (e->kind == kind) return e;
    return nullptr;
}

// Sets the defaults of whole columns, selected with row -1. It runs before the sections so that
// their cell formats are applied on top.
void LayOutColumns() {
    SSSetColWidth(1, 3240);
    for (int32_t c = 2; c <= 5; ++c) SSSetColWidth(c, 1080);
    if (SSClear) SSClear(-1, -1, -1, -1);
    Select(-1, 1);
    SSSetHAlignment(ALIGN_LEFT);
    SetFill(Fill::None);
    Select(-1, 2);
    SSSetHAlignment(ALIGN_LEFT);
    SetFill(Fill::None);
    SSSetNumberFormat(kCount);
    SSSetHAlignment(ALIGN_RIGHT);
    SetFill(Fill::None);
    for (int32_t c = 3; c <= 5; ++c) {
        Select(-1, c);
        SSSetNumberFormat(kMoney);
        SSSetHAlignment(ALIGN_RIGHT);
        SetFill(Fill::None);
    }
}

void Heading(int32_t column, const char* text) {
    Put(column, text);
    Style(column, ALIGN_CENTER, nullptr, Fill::Heading);
}

void LayOutDeck() {
    Heading(1, "Deck Materials");
    NextRow();
    // The rows follow this order, not the list's. A kind that is absent takes no row, which moves
    // the sections below it up.
    for (int32_t kind : {ESTIMATE_BALUSTERS, ESTIMATE_POSTS, ESTIMATE_HANDRAIL}) {
        const EstimatorEntry* e = FirstOfKind(kind);
        if (!e) continue;
        Put(1, Literal(e->label));
        Style(1, 0, nullptr, Fill::Value);
        Put(2, Printf(kind == ESTIMATE_HANDRAIL ? "%ld'" : "%ld", e->value));
        Style(2, 0, nullptr, Fill::Value);
        Put(3, "");
        Style(3, 0, nullptr, Fill::None);
        NextRow();
    }
    NextRow(2);
}

void LayOutLot() {
    Heading(1, "Landscape Lot Cost");
    NextRow();
    // Kept for the cost formula. With no deck entries the section's heading is in row 4, so this
    // is row 5, the price goes to row 7 and the total in row 8 reads =(B5*B7).
    int32_t a = gCurCell.row;
    Put(1, "Total Landscape Lot Square Footage (\xB1)");
    Style(1, 0, nullptr, Fill::Value);
    const EstimatorEntry* lot = FirstOfKind(ESTIMATE_LOT_AREA);
    // Has room for even the largest double, which takes 309 digits without decimals. A list
    // without a lot entry gives 0.
    char area[400];
    snprintf(area, sizeof area, "%.0f", lot ? static_cast<double>(lot->f5) : 0.0);
    Put(2, area);
    Style(2, 0, kCount, Fill::Value);
    NextRow(2);
    int32_t b = gCurCell.row;
    Put(1, "Landscape Lot Cost Per Square Foot");
    Put(2, "0.00");
    Style(2, 0, kCents, Fill::Input);
    NextRow();
    Put(1, "Total Landscape Lot Cost");
    Style(1, 0, nullptr, Fill::Value);
    Put(3, Printf("=(B%ld*B%ld)", a, b));
    Style(3, 0, nullptr, Fill::Value);
    NextRow(3);
}

// An age of 0 or 1 has its own wording; 3 gives "3 Yrs.".
std::string AgeText(int32_t age) {
    if (age == 0) return "Seedling";
    if (age == 1) return "1 Yr.";
    return Printf("%ld Yrs.", age);
}

void LayOutPlants() {
    Heading(1, "Landscape Plant Schedule");
    Heading(2, "Age Planted");
    Heading(3, "Quantity");
    Heading(4, "Unit Cost");
    Heading(5, "Total Cost");
    NextRow();
    // Marks the start of the range for the sums. Two plants from row 12 on fill rows 12 and 13,
    // and the totals in row 14 read =SUM(C12:C13) and =SUM(E12:E13).
    int32_t first = gCurCell.row;
    for (const EstimatorEntry* e = gEstimatorList; e; e = e->next) {
        if (e->kind != ESTIMATE_PLANT) continue;
        int32_t r = gCurCell.row;
        Put(1, Literal(e->label));
        Put(2, AgeText(e->l2));
        Style(2, ALIGN_CENTER, kCount, Fill::ColumnDefault);
        Put(3, Printf("%ld", e->quantity));
        Style(3, 0, kCount, Fill::ColumnDefault);
        // The unit cost is left for the user to type, so the product in column 5 starts at zero
        // and follows the entry.
        Put(4, "0.00");
        Style(4, 0, kCents, Fill::Input);
        Put(5, Printf("=(C%ld*D%ld)", r, r));
        NextRow();
    }
    int32_t last = gCurCell.row - 1;
    Put(1, "Landscape Plant Schedule Totals");
    Style(1, 0, nullptr, Fill::Value);
    Put(3, Printf("=SUM(C%ld:C%ld)", first, last));
    Style(3, 0, kCount, Fill::Value);
    Put(5, Printf("=SUM(E%ld:E%ld)", first, last));
    Style(5, 0, nullptr, Fill::Value);
    NextRow(3);
}

}  // namespace

// Reports a library that cannot be loaded or initialized in a message box. An empty gAppDirectory
// ends it silently, so the directory has to be set beforehand.
void LoadEstimatorDLL() {
    // The handle and pointers are reset first, so an early return cannot leave those of a previous
    // load in place.
    gEstimatorLibrary = nullptr;
    ForgetEntryPoints();
    if (!gAppDirectory[0]) return;
    // Only the library of the estimator's own folder is ever loaded, by its
    // full path; nothing is searched for.
    std::string path = std::string(gAppDirectory) + "\\ESTIMATE\\ESTIMATOR.DLL";
    HMODULE library = LoadLibraryA(path.c_str());
    if (!library) {
        char text[512] = "";
        // GetLastError has to be read before another system call can replace the code. If no
        // message is found, text stays empty.
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, GetLastError(),
                       MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof text, nullptr);
        MessageBoxA(nullptr, text, gAlertTitle, MB_ICONINFORMATION);
        return;
    }
    Find(library, SSInitialize, "SSInitialize");
    Find(library, SSSetTitle, "SSSetTitle");
    Find(library, SSSetActiveCell, "SSSetActiveCell");
    Find(library, SSGetActiveCell, "SSGetActiveCell");
    Find(library, SSSetCellEntry, "SSSetCellEntry");
    Find(library, SSGetCellEntry, "SSGetCellEntry");
    Find(library, SSSetHAlignment, "SSSetHAlignment");
    Find(library, SSGetHAlignment, "SSGetHAlignment");
    Find(library, SSClear, "SSClear");
    Find(library, SSClearAll, "SSClearAll");
    Find(library, SSSetNumberFormat, "SSSetNumberFormat");
    Find(library, SSGetNumberFormat, "SSGetNumberFormat");
    Find(library, SSSetColWidth, "SSSetColWidth");
    Find(library, SSGetColWidth, "SSGetColWidth");
    Find(library, SSShowModal, "SSShowModal");
    Find(library, SSShowModeless, "SSShowModeless");
    Find(library, SSHide, "SSHide");
    Find(library, SSGetPattern, "SSGetPattern");
    Find(library, SSSetPattern, "SSSetPattern");
    // This is the one entry point required here; SetupSpreadsheet checks for those that the layout
    // needs.
    if (!SSInitialize) {
        ForgetEntryPoints();
        return;
    }
    // A 16-bit result of 0 is the library's failure.
    if (static_cast<int16_t>(SSInitialize()) == 0) {
        ForgetEntryPoints();
        MessageBoxA(nullptr,
                    "Tallymoor failed to initialize.  Please make sure this software was correctly "
                    "installed, specifically the registration of the file SHEETCTL.OCX.  All "
                    "Tallymoor capabilities will be disabled.",
                    gAlertTitle, MB_TASKMODAL | MB_ICONINFORMATION);
        return;
    }
    // Set last, so a handle that is not null means the library was loaded and initialized.
    gEstimatorLibrary = library;
}

void SetupSpreadsheet() {
    // These five are called without further tests in the layout, so if one is missing nothing is
    // written.
    if (!SSSetCellEntry || !SSSetActiveCell || !SSSetNumberFormat || !SSSetColWidth ||
        !SSSetHAlignment)
        return;
    // The cursor goes back to the top, so a repeated call writes from row 1 again.
    gCurCell = {1, 1};
    LayOutColumns();
    LayOutDeck();
    LayOutLot();
    LayOutPlants();
    SSSetActiveCell(1, 1);
}
