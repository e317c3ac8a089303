// The sheet window: an edit line with the active cell's name and entry,
// column letters and row numbers, and the cells with their fills, alignment
// and number formats, drawn in the plain look of the system's controls. The
// active cell moves with the mouse and the arrow keys; typing edits it, and
// Enter (or moving away) stores what was typed. Ctrl+C puts the active
// cell's text on the clipboard; Ctrl+V stores the clipboard's text in the
// cell, or adds it to the entry being typed.
#include <algorithm>
#include <cstring>

#include "sheet/sheet_state.h"

namespace sheet {
namespace {

// Keeps the one sheet in the state that State() returns and turns window messages into changes of
// it. Keys, clicks and scrolling alter the cursor, the entry being typed or the first row and
// column in view, then call SheetChanged, which resets the scroll bars and asks for a repaint;
// WM_PAINT draws the window anew from the state. A typed entry stays apart from the cells until
// Commit stores it at the cursor, so Commit has to run before the cursor moves. SheetWindow makes
// the window when first needed, and closing only hides it.
constexpr int kBarHeight = 26;
constexpr int kHeaderHeight = 18;
constexpr int kRowHeaderWidth = 40;
constexpr int kRowHeight = 18;
constexpr int kRefBoxWidth = 56;
constexpr int kTextInset = 3;
constexpr COLORREF kGridColor = RGB(192, 192, 192);

// Multiplies before it divides, so only the last fraction of a pixel is lost: 1000 twips give
// 96000 / 1440 = 66 pixels.
int ColumnPixels(int column) {
    // 1440 twips to the inch at 96 pixels to the inch.
    return State().cells.ColumnTwips(column) * 96 / 1440;
}

RECT Client(HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    return r;
}

int GridTop() {
    return kBarHeight + kHeaderHeight;
}

// The rows and columns that fit whole in the window from the first in view.
int VisibleRows(HWND w) {
    RECT r = Client(w);
    // At least 1, so that paging and Reveal still work in a very low window. A client height of
    // 400 gives (400 - 44) / 18 = 19 rows.
    return std::max(1, (static_cast<int>(r.bottom) - GridTop()) / kRowHeight);
}

// Columns differ in width, so their right edges are added up until one passes the window's. With
// 66-pixel columns and a client width of 300 the edges are 106, 172, 238 and 304, so 3 columns
// count.
int VisibleColumns(HWND w) {
    RECT r = Client(w);
    int x = kRowHeaderWidth, n = 0;
    for (int c = State().leftColumn; c <= kMaxColumns; ++c) {
        x += ColumnPixels(c);
        if (x > r.right) break;
        ++n;
    }
    return std::max(1, n);
}

// One row beyond the last used or active one, so that an empty row below the entries can be
// scrolled to.
int ExtentRows() {
    const Library& s = State();
    return std::min(kMaxRows, std::max(s.cells.LastRow(), s.activeRow) + 1);
}

int ExtentColumns() {
    const Library& s = State();
    return std::min(kMaxColumns, std::max(s.cells.LastColumn(), s.activeColumn));
}

void UpdateScrollBars(HWND w) {
    Library& s = State();
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 1;
    // The range also takes in the present view, so a sheet scrolled past its entries keeps its
    // thumb position. With 10 rows in use, topRow 50 and 19 visible rows, nMax is 68, and the
    // highest position the system allows is 68 - 18 = 50.
    si.nMax = std::max(ExtentRows(), s.topRow + VisibleRows(w) - 1);
    si.nPage = static_cast<UINT>(VisibleRows(w));
    // When everything fits and the view is at the start, a range of 1 to 1 makes the system take
    // the bar away.
    if (s.topRow == 1 && ExtentRows() <= VisibleRows(w)) si.nMax = 1, si.nPage = 0;
    si.nPos = s.topRow;
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    si.nMax = std::max(ExtentColumns(), s.leftColumn + VisibleColumns(w) - 1);
    si.nPage = static_cast<UINT>(VisibleColumns(w));
    if (s.leftColumn == 1 && ExtentColumns() <= VisibleColumns(w)) si.nMax = 1, si.nPage = 0;
    si.nPos = s.leftColumn;
    SetScrollInfo(w, SB_HORZ, &si, TRUE);
}

// The screen rectangle of a cell in the window (columns left of the view
// are not asked for).
RECT CellRect(int row, int column) {
    const Library& s = State();
    int x = kRowHeaderWidth;
    // Column widths have to be added up, while rows share one height and need only a product: with
    // topRow 5, row 7 starts at 44 + 2 * 18 = 80.
    for (int c = s.leftColumn; c < column; ++c) x += ColumnPixels(c);
    int y = GridTop() + (row - s.topRow) * kRowHeight;
    return RECT{x, y, x + ColumnPixels(column), y + kRowHeight};
}

// ---- Drawing -------------------------------------------------------------------------------

struct TextPiece {
    std::string text;
    bool pad;
};

// The pieces of a shown text: text, and pads as wide as their character.
std::vector<TextPiece> Pieces(const std::string& shown) {
    std::vector<TextPiece> out;
    std::string run;
    for (size_t i = 0; i < shown.size(); ++i) {
        // The mark takes the next character with it as a pad; a mark at the very end has none and
        // stays ordinary text. "12", the mark and ")" give the text "12" and a pad as wide as ")".
        if (shown[i] == kPadMark && i + 1 < shown.size()) {
            if (!run.empty()) out.push_back({run, false});
            run.clear();
            out.push_back({std::string(1, shown[++i]), true});
        } else {
            run += shown[i];
        }
    }
    if (!run.empty()) out.push_back({run, false});
    return out;
}

int TextWidth(HDC dc, const std::string& text) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

int PiecesWidth(HDC dc, const std::vector<TextPiece>& pieces) {
    int w = 0;
    for (const TextPiece& p : pieces) w += TextWidth(dc, p.text);
    return w;
}

// A pad only moves x on, so the digits before it line up with those of a number that really draws
// the character there. The font must be the one the pieces were measured with.
void DrawPieces(HDC dc, int x, int y, const std::vector<TextPiece>& pieces, const RECT& clip) {
    for (const TextPiece& p : pieces) {
        if (!p.pad)
            ExtTextOutA(dc, x, y, ETO_CLIPPED, &clip, p.text.c_str(),
                        static_cast<int>(p.text.size()), nullptr);
        x += TextWidth(dc, p.text);
    }
}

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    // Paint fills each cell in view through here, so a brush left undeleted would use up GDI
    // objects quickly.
    DeleteObject(brush);
}

void DrawHeaderCell(HDC dc, RECT r, const std::string& text, bool current) {
    FillSolid(dc, r, GetSysColor(COLOR_BTNFACE));
    DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    if (current) {
        RECT under{r.left + 2, r.bottom - 3, r.right - 2, r.bottom - 2};
        FillSolid(dc, under, GetSysColor(COLOR_BTNSHADOW));
    }
    DrawTextA(dc, text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Whether a label in this cell may run on over its right neighbour.
bool EmptyCell(int row, int column) {
    return State().cells.Entry(row, column).empty();
}

// Needs the fills and grid lines drawn already. The cell being edited shows the typed entry, since
// the stored one does not change until Commit.
void DrawCellText(HDC dc, int row, int column, const RECT& cell, const RECT& grid) {
    Library& s = State();
    Shown shown;
    if (s.editing && row == s.activeRow && column == s.activeColumn) {
        shown.text = s.edit;
    } else {
        shown = s.cells.ShownAt(row, column);
    }
    if (shown.text.empty()) return;
    std::vector<TextPiece> pieces = Pieces(shown.text);
    int width = PiecesWidth(dc, pieces);
    int room = cell.right - cell.left - 2 * kTextInset;
    int align = s.cells.Alignment(row, column);
    // Any other alignment code means that the content decides: numbers go right, the rest left.
    if (align != ALIGN_LEFT && align != ALIGN_CENTER && align != ALIGN_RIGHT)
        align = shown.number ? ALIGN_RIGHT : ALIGN_LEFT;
    // Text being typed starts at the left whatever the cell's alignment, so it does not shift with
    // each key.
    if (s.editing && row == s.activeRow && column == s.activeColumn) align = ALIGN_LEFT;
    RECT clip = cell;
    if (shown.number && width > room) {
        // A number that does not fit shows as a row of marks, as in any sheet.
        int mark = std::max(1, TextWidth(dc, "#"));
        // A number cut short could be read as another number, so marks fill the room instead: 58
        // pixels and a 7-pixel mark give 8 of them. A very narrow column still gets one.
        pieces = {{std::string(static_cast<size_t>(std::max(1, room / mark)), '#'), false}};
        width = PiecesWidth(dc, pieces);
    } else if (!shown.number && align == ALIGN_LEFT && width > room) {
        // A label runs on over empty cells to its right.
        for (int c = column + 1; c <= kMaxColumns && clip.right < grid.right; ++c) {
            // Only the clip grows, until the text fits, a filled cell stops it or the grid ends. A
            // 100-pixel label in a 66-pixel column needs 106 with its insets, so one empty
            // neighbour, making 132, is enough.
            if (!EmptyCell(row, c)) break;
            clip.right += ColumnPixels(c);
            if (clip.right - cell.left - 2 * kTextInset >= width) break;
        }
        clip.right = std::min(clip.right, grid.right);
    }
    int x = cell.left + kTextInset;
    // A right-aligned or centred label wider than its cell may start left of it; the clip is still
    // the cell, so its front is cut off.
    if (align == ALIGN_RIGHT) x = cell.right - kTextInset - width;
    if (align == ALIGN_CENTER) x = cell.left + (cell.right - cell.left - width) / 2;
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    int y = cell.top + (kRowHeight - tm.tmHeight) / 2;
    SetTextColor(dc, shown.red ? RGB(255, 0, 0) : RGB(0, 0, 0));
    // Keeps the text off the grid lines, which lie on the cell's last pixel column and row.
    RECT inner{clip.left + 1, clip.top, clip.right - 1, clip.bottom - 1};
    DrawPieces(dc, x, y, pieces, inner);
}

void DrawEditBar(HDC dc, const RECT& client) {
    Library& s = State();
    RECT bar{0, 0, client.right, kBarHeight};
    FillSolid(dc, bar, GetSysColor(COLOR_BTNFACE));
    RECT ref{4, 3, 4 + kRefBoxWidth, kBarHeight - 3};
    // At least 34 pixels wide, so the field does not turn inside out in a narrow window.
    RECT entry{ref.right + 6, 3, std::max<LONG>(ref.right + 40, client.right - 4), kBarHeight - 3};
    for (RECT* r : {&ref, &entry}) {
        FillSolid(dc, *r, RGB(255, 255, 255));
        DrawEdge(dc, r, EDGE_SUNKEN, BF_RECT);
    }
    SetTextColor(dc, RGB(0, 0, 0));
    std::string name = ColumnName(s.activeColumn) + std::to_string(s.activeRow);
    DrawTextA(dc, name.c_str(), -1, &ref, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // This is the stored entry, not the shown text, so a formula can be read here while its cell
    // shows the result.
    std::string text = s.editing ? s.edit : s.cells.Entry(s.activeRow, s.activeColumn);
    RECT t{entry.left + 4, entry.top, entry.right - 3, entry.bottom};
    DrawTextA(dc, text.c_str(), -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (s.editing) {
        // The caret: a bar after the text typed so far.
        int x = t.left + TextWidth(dc, text) + 1;
        RECT caret{x, entry.top + 3, x + 1, entry.bottom - 3};
        FillSolid(dc, caret, RGB(0, 0, 0));
    }
}

void Paint(HWND w, HDC dc) {
    Library& s = State();
    RECT client = Client(w);
    // Selected before any text is measured, because all widths depend on it.
    HGDIOBJ oldFont = SelectObject(dc, s.font ? s.font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    DrawEditBar(dc, client);

    RECT grid{kRowHeaderWidth, GridTop(), client.right, client.bottom};
    RECT corner{0, kBarHeight, kRowHeaderWidth, GridTop()};
    DrawHeaderCell(dc, corner, "", false);
    int x = kRowHeaderWidth, lastColumn = s.leftColumn;
    for (int c = s.leftColumn; c <= kMaxColumns && x < client.right; ++c) {
        int w2 = ColumnPixels(c);
        DrawHeaderCell(dc, RECT{x, kBarHeight, x + w2, GridTop()}, ColumnName(c),
                       c == s.activeColumn);
        x += w2;
        // Ends as the last column at least partly in view, where the cell loops below stop.
        lastColumn = c;
    }
    if (x < client.right)
        FillSolid(dc, RECT{x, kBarHeight, client.right, GridTop()}, GetSysColor(COLOR_BTNFACE));
    int lastRow = s.topRow;
    for (int r = s.topRow, y = GridTop(); r <= kMaxRows && y < client.bottom;
         ++r, y += kRowHeight) {
        DrawHeaderCell(dc, RECT{0, y, kRowHeaderWidth, y + kRowHeight}, std::to_string(r),
                       r == s.activeRow);
        lastRow = r;
    }

    HPEN gridPen = CreatePen(PS_SOLID, 1, kGridColor);
    HGDIOBJ oldPen = SelectObject(dc, gridPen);
    // Fills and grid lines first, then the texts, so that a label running on
    // over its neighbours is not painted over by their fills.
    for (int r = s.topRow; r <= lastRow; ++r) {
        for (int c = s.leftColumn; c <= lastColumn; ++c) {
            RECT cell = CellRect(r, c);
            int pattern = 0;
            uint32_t fg = 0, bg = 0;
            s.cells.Pattern(r, c, pattern, fg, bg);
            // Cells without a solid fill are painted white, because WM_ERASEBKGND erases nothing
            // and old pixels would stay.
            FillSolid(dc, cell, pattern == 1 ? static_cast<COLORREF>(fg) : RGB(255, 255, 255));
            MoveToEx(dc, cell.left, cell.bottom - 1, nullptr);
            LineTo(dc, cell.right - 1, cell.bottom - 1);
            // LineTo leaves out its end point, so aiming one pixel above the cell makes the line
            // reach its top row.
            LineTo(dc, cell.right - 1, cell.top - 1);
        }
    }
    for (int r = s.topRow; r <= lastRow; ++r)
        for (int c = s.leftColumn; c <= lastColumn; ++c)
            DrawCellText(dc, r, c, CellRect(r, c), grid);
    // A pen cannot be deleted while it is selected, so the old one goes back first.
    SelectObject(dc, oldPen);
    DeleteObject(gridPen);

    // Scrolling can leave the cursor behind, and CellRect cannot place a column left of the view.
    // The frame comes last, so no fill or text covers it; two nested frames make it two pixels
    // thick.
    if (s.activeRow >= s.topRow && s.activeColumn >= s.leftColumn) {
        RECT a = CellRect(s.activeRow, s.activeColumn);
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        RECT outer{a.left - 1, a.top - 1, a.right, a.bottom};
        FrameRect(dc, &outer, black);
        RECT inner{outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1};
        FrameRect(dc, &inner, black);
    }
    SelectObject(dc, oldFont);
}

// ---- Input ---------------------------------------------------------------------------------

void Commit() {
    Library& s = State();
    if (!s.editing) return;
    s.editing = false;
    s.cells.SetEntry(s.activeRow, s.activeColumn, s.edit);
    s.edit.clear();
}

// Scrolls so that the active cell is in view.
void Reveal(HWND w) {
    Library& s = State();
    if (s.activeRow < s.topRow) s.topRow = s.activeRow;
    int rows = VisibleRows(w);
    // Brings the active row to the bottom of the view: with 19 rows visible and row 25 active,
    // topRow becomes 7.
    if (s.activeRow >= s.topRow + rows) s.topRow = s.activeRow - rows + 1;
    if (s.activeColumn < s.leftColumn) s.leftColumn = s.activeColumn;
    // The number of columns that fit changes with their widths, so it is counted again at each
    // step. The second test ends the loop at the active column even when that is wider than the
    // window.
    while (s.activeColumn >= s.leftColumn + VisibleColumns(w) && s.leftColumn < s.activeColumn)
        ++s.leftColumn;
}

void MoveActive(HWND w, int dRow, int dColumn) {
    Library& s = State();
    Commit();
    // The clamps keep the cursor on the sheet: moving up in row 1 leaves it there, but the typed
    // entry is still stored.
    s.activeRow = std::clamp(s.activeRow + dRow, 1, kMaxRows);
    s.activeColumn = std::clamp(s.activeColumn + dColumn, 1, kMaxColumns);
    Reveal(w);
    SheetChanged();
}

// ---- The clipboard -------------------------------------------------------------------------

// What the active cell shows (what is typed into it while it is edited),
// with the number format's pads as spaces and no spaces around it.
std::string ActiveText() {
    Library& s = State();
    std::string text =
        s.editing ? s.edit : PlainText(s.cells.ShownAt(s.activeRow, s.activeColumn).text);
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void CopyCell(HWND w) {
    const std::string text = ActiveText();
    if (!OpenClipboard(w)) return;
    // Makes this window the clipboard's owner, and has to come before SetClipboardData.
    EmptyClipboard();
    // One byte more for the closing zero, which CF_TEXT needs.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (char* p = static_cast<char*>(GlobalLock(block))) {
        memcpy(p, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        // Once this succeeds the system owns the block, so it is freed here only on failure.
        if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
    }
    CloseClipboard();
}

// The clipboard's first line, without the control characters a cell cannot
// hold.
std::string ClipboardLine(HWND w) {
    std::string line;
    if (!OpenClipboard(w)) return line;
    // The block stays the clipboard's own: it is read under a lock and not freed.
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(block))) {
            // The unsigned cast keeps characters above 127, which would be negative as char. "12",
            // a tab and "34" give "1234".
            for (; *p && *p != '\r' && *p != '\n'; ++p)
                if (static_cast<unsigned char>(*p) >= 32 && *p != 127) line += *p;
        }
        GlobalUnlock(block);
    }
    CloseClipboard();
    return line;
}

void PasteCell(HWND w) {
    Library& s = State();
    const std::string line = ClipboardLine(w);
    // With no text to paste, the cell keeps its entry.
    if (line.empty()) return;
    if (s.editing) {
        // Holds the entry to 1024 characters: with 1000 typed, at most 24 are added. The min keeps
        // the unsigned subtraction from wrapping round.
        s.edit += line.substr(0, 1024 - std::min<size_t>(1024, s.edit.size()));
    } else {
        // Outside an edit the text replaces the stored entry at once, so Escape does not take it
        // back.
        s.cells.SetEntry(s.activeRow, s.activeColumn, line.substr(0, 1024));
    }
    SheetChanged();
}

void KeyDown(HWND w, WPARAM key) {
    Library& s = State();
    const bool ctrl = GetKeyState(VK_CONTROL) & 0x8000, shift = GetKeyState(VK_SHIFT) & 0x8000;
    if (ctrl && (key == 'C' || key == VK_INSERT)) return CopyCell(w);
    if ((ctrl && key == 'V') || (shift && key == VK_INSERT)) return PasteCell(w);
    switch (key) {
        case VK_UP: MoveActive(w, -1, 0); break;
        case VK_DOWN: MoveActive(w, 1, 0); break;
        case VK_LEFT: MoveActive(w, 0, -1); break;
        case VK_RIGHT: MoveActive(w, 0, 1); break;
        case VK_RETURN: MoveActive(w, 1, 0); break;
        case VK_TAB: MoveActive(w, 0, 1); break;
        case VK_PRIOR: MoveActive(w, -VisibleRows(w), 0); break;
        case VK_NEXT: MoveActive(w, VisibleRows(w), 0); break;
        case VK_ESCAPE:
            // The stored entry was not touched by the typing, so dropping the edit brings it back
            // into view.
            s.editing = false;
            s.edit.clear();
            SheetChanged();
            break;
        case VK_BACK:
            // Works on the typed text alone; outside an edit the stored entry stays. An edit
            // emptied this way remains open, and Enter then stores an empty entry.
            if (s.editing && !s.edit.empty()) s.edit.pop_back();
            SheetChanged();
            break;
        default: break;
    }
}

void Typed(WPARAM ch) {
    Library& s = State();
    // Enter, Tab, Escape, Backspace and Ctrl with a letter also arrive here as control codes;
    // KeyDown has already dealt with those it uses.
    if (ch < 32 || ch == 127) return;
    if (!s.editing) {
        s.editing = true;
        // The first character starts from nothing, so typing replaces the old entry instead of
        // adding to it.
        s.edit.clear();
    }
    if (s.edit.size() < 1024) s.edit += static_cast<char>(ch);
    SheetChanged();
}

void Click(HWND w, int px, int py) {
    Library& s = State();
    // Clicks on the edit line and the headers do nothing, which also keeps the row offset below
    // from being negative.
    if (py < GridTop() || px < kRowHeaderWidth) return;
    // With topRow 5, a click at height 100 gives 5 + 56 / 18 = row 8.
    int row = s.topRow + (py - GridTop()) / kRowHeight;
    int x = kRowHeaderWidth, column = 0;
    for (int c = s.leftColumn; c <= kMaxColumns; ++c) {
        x += ColumnPixels(c);
        if (px < x) {
            column = c;
            break;
        }
    }
    // Column 0 means that the click fell to the right of the last column.
    if (column == 0 || row > kMaxRows) return;
    Commit();
    s.activeRow = row;
    s.activeColumn = column;
    Reveal(w);
    SheetChanged();
}

// Only works out the new first row or column; the caller stores it. Codes not listed, such as the
// one that ends a scroll, leave the position as it is.
int ScrollTo(int bar, WPARAM wParam, int pos, int page, int limit) {
    switch (LOWORD(wParam)) {
        case SB_LINEUP: --pos; break;
        case SB_LINEDOWN: ++pos; break;
        case SB_PAGEUP: pos -= page; break;
        case SB_PAGEDOWN: pos += page; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: pos = static_cast<int16_t>(HIWORD(wParam)); break;
        case SB_TOP: pos = 1; break;
        case SB_BOTTOM: pos = limit; break;
        default: break;
    }
    (void)bar;
    return std::clamp(pos, 1, limit);
}

LRESULT CALLBACK SheetDispatch(HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
    Library& s = State();
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(w, &ps);
            if (dc) Paint(w, dc);
            EndPaint(w, &ps);
            return 0;
        }
        // Reports the background as erased, which avoids a flicker of white before Paint covers
        // it.
        case WM_ERASEBKGND: return 1;
        case WM_SIZE: SheetChanged(); return 0;
        case WM_KEYDOWN: KeyDown(w, wParam); return 0;
        case WM_CHAR: Typed(wParam); return 0;
        case WM_LBUTTONDOWN:
            SetFocus(w);
            Click(w, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
            return 0;
        case WM_VSCROLL:
            s.topRow = ScrollTo(SB_VERT, wParam, s.topRow, VisibleRows(w), kMaxRows);
            SheetChanged();
            return 0;
        case WM_HSCROLL:
            s.leftColumn = ScrollTo(SB_HORZ, wParam, s.leftColumn, VisibleColumns(w), kMaxColumns);
            SheetChanged();
            return 0;
        case WM_MOUSEWHEEL:
            // One wheel notch is 120 and moves three rows: from topRow 10, +120 leads to 7 and
            // -120 to 13. The cursor stays where it is.
            s.topRow =
                std::clamp(s.topRow - static_cast<int16_t>(HIWORD(wParam)) / 120 * 3, 1, kMaxRows);
            SheetChanged();
            return 0;
        case WM_CLOSE:
            // The sheet closes by hiding; the modal loop sees it has ended.
            Commit();
            ShowWindow(w, SW_HIDE);
            if (s.modal)
                s.ended = true;
            else
                BroadcastClosing();
            return 0;
        case WM_DESTROY:
            // The state outlives the window, so the handle is cleared and SheetWindow can make a
            // new one.
            if (s.window == w) s.window = nullptr;
            s.ended = true;
            return 0;
        default: return DefWindowProcA(w, msg, wParam, lParam);
    }
}

}  // namespace

// Built at the first call and kept until the library unloads, so entries and settings last while
// the window is hidden or gone.
Library& State() {
    static Library library;
    return library;
}

bool RegisterSheetClass() {
    HINSTANCE instance = GetModuleHandleA("ESTIMATOR.DLL");
    WNDCLASSA existing{};
    // Registering the same class name twice would fail, so a class already there counts as
    // success.
    if (GetClassInfoA(instance, kSheetClass, &existing)) return true;
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = SheetDispatch;
    wc.hInstance = instance;
    // The sheet stands for the program that shows it: it has that
    // program's icon.
    wc.hIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kSheetClass;
    return RegisterClassA(&wc) != 0;
}

HWND SheetWindow() {
    Library& s = State();
    // IsWindow also catches a handle whose window has been destroyed.
    if (s.window && IsWindow(s.window)) return s.window;
    if (!RegisterSheetClass()) return nullptr;
    int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    // At most 640 by 480, and centred: on a 1024 by 768 screen the corner is at 192, 144.
    int w = std::min(640, screenW), h = std::min(480, screenH);
    s.window = CreateWindowExA(0, kSheetClass, s.title.c_str(),
                               WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_CLIPCHILDREN,
                               (screenW - w) / 2, (screenH - h) / 2, w, h, nullptr, nullptr,
                               GetModuleHandleA("ESTIMATOR.DLL"), nullptr);
    if (!s.font) {
        // A negative height asks for 11-pixel characters without the font's internal leading. The
        // font is made once and serves later windows too.
        s.font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                             VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    }
    if (s.window) UpdateScrollBars(s.window);
    return s.window;
}

// Without a window it does nothing, so cells can be filled before the sheet is first shown.
void SheetChanged() {
    Library& s = State();
    if (!s.window || !IsWindow(s.window)) return;
    UpdateScrollBars(s.window);
    InvalidateRect(s.window, nullptr, FALSE);
}

void BroadcastClosing() {
    // Programs that register the same text get the same message number; 0 means failure, and
    // nothing is sent. SendMessageA returns only after the receiving windows have handled the
    // message.
    UINT closing = RegisterWindowMessageA("CLOSING SPREADSHEET");
    // The estimator whose sheet this is, named by its process id: it ends,
    // and the design program that started it knows; other estimators stay.
    if (closing) SendMessageA(HWND_BROADCAST, closing, GetCurrentProcessId(), 0);
}

}  // namespace sheet
