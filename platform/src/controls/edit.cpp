// The "EDIT" class: single- and multi-line text fields with a caret drawn by
// inversion, selection by mouse and keyboard, word wrap, alignment, limits,
// copying and pasting through the clipboard and the EM_ messages.
//
// The text keeps "\r\n" between lines (a lone "\n" breaks a line too). Lines
// are laid out again after every change: hard breaks, and in multi-line
// fields without horizontal scrolling, soft breaks at the last blank that
// fits the formatting rectangle.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "controls.h"
#include "core/runtime.h"

namespace plat::ctl {
namespace {

// The clipboard's text: put there for every program, or read from it
// (empty when it holds none).
void putOnClipboard(HWND hwnd, const std::string& text) {
    // If another window has the clipboard open, nothing is copied and its old content stays.
    if (!OpenClipboard(hwnd)) return;
    // EmptyClipboard also makes hwnd the owner of the clipboard, so it has to come between opening
    // it and setting the new data.
    EmptyClipboard();
    // CF_TEXT data must be a movable global block and end in a NUL, hence the extra byte: "abc"
    // takes 4.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (char* p = static_cast<char*>(GlobalLock(block))) {
        memcpy(p, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        // Once SetClipboardData succeeds the block belongs to the system and must not be freed
        // here; only a refused block is still ours.
        if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
    }
    CloseClipboard();
}

std::string clipboardText(HWND hwnd) {
    std::string text;
    if (!OpenClipboard(hwnd)) return text;
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        // The block stays the clipboard's property, so the text is copied out before the clipboard
        // is closed. The copy ends at the first NUL.
        if (const char* p = static_cast<const char*>(GlobalLock(block))) text = p;
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

// One laid-out line, as a range of EditState::text. The characters of its break follow the range
// and are counted only in breakLen, so the next line starts at start + length + breakLen.
struct Line {
    int start = 0;
    int length = 0;    // without the break
    int breakLen = 0;  // 2 for "\r\n", 1 for "\n", 0 for a soft break or the end
};

// Everything a field remembers between messages. The lines, the scroll offsets and the format
// rectangle are derived from the text, the font and the window's size, so whoever changes one of
// those must call layout, then clampScroll or scrollCaret.
struct EditState {
    HFONT font = nullptr;
    std::string text;
    // Both are indexes into text, from 0 to its size. The anchor is the end of the selection that
    // stays put and the caret the end that moves, so the anchor may be the larger; equal values
    // mean no selection.
    int anchor = 0, caret = 0;
    bool modified = false;
    // The largest size of text in bytes, line breaks included, that replaceSelection lets an
    // insertion reach.
    int limit = 32767;
    // The formatting rectangle in client coordinates: lines are wrapped to its width, aligned
    // within it and clipped to it when painted.
    RECT format{};
    int leftMargin = 1, rightMargin = 1;
    int topLine = 0;                  // multi-line: first visible line
    int xOffset = 0;                  // pixels scrolled to the left
    // Holds the x with xOffset added, so sideways scrolling between two key presses doesn't shift
    // the column. -1 means that the next vertical move takes it from the caret.
    int desiredX = -1;                // column kept by Up and Down
    std::vector<Line> lines{Line{}};  // never empty
    int widths[256] = {};
    int lineHeight = 13;
    int avgWidth = 6;
    // The character drawn in place of each real one; 0 shows the text itself.
    char password = 0;
    bool tracking = false;
    // Set once in create, when the parent is a "ComboBox"; list keys and dialog codes then go
    // through that parent.
    bool inCombo = false;
    bool canUndo = false;
    // The whole text as it was before the last change, with its selection. undo swaps it with the
    // current one, so there is a single level and undoing twice brings the change back.
    std::string undoText;
    int undoAnchor = 0, undoCaret = 0;
    int tabWidth = 48;  // eight average characters
};

DWORD styleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}
bool multiline(HWND hwnd) {
    return (styleOf(hwnd) & ES_MULTILINE) != 0;
}
bool readOnly(HWND hwnd) {
    return (styleOf(hwnd) & ES_READONLY) != 0;
}

int selMin(const EditState* s) {
    return std::min(s->anchor, s->caret);
}
int selMax(const EditState* s) {
    return std::max(s->anchor, s->caret);
}

// ---- Metrics and layout ---------------------------------------------------------------

// What a field measures of its font: its line height, its average
// character width and the widths of the 256 characters.
struct EditMetrics {
    int lineHeight = 13;
    int avgWidth = 6;
    int widths[256] = {};
};

// One memo serves all the fields. Being a function's static, it is built on first use.
FontMemo<EditMetrics>& editMetrics() {
    static FontMemo<EditMetrics> memo;
    return memo;
}

void forgetEditMetrics() {
    editMetrics().Clear();
}

EditMetrics measureMetrics(HWND hwnd, HFONT font) {
    EditMetrics m;
    HDC hdc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(hdc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    // A height of at least 1 matters because visibleLines and indexAt divide by it.
    m.lineHeight = std::max<int>(1, tm.tmHeight);
    GetCharWidth32A(hdc, 0, 255, m.widths);
    // The DC's own font goes back in before the DC is released, so the caller's font isn't left
    // selected in it.
    SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
    // At least 1, which keeps the default tab width at 8 or more; charWidth takes a remainder by
    // it.
    m.avgWidth = std::max<int>(1, FontCell(font).cx);
    return m;
}

// A field's font is measured once for all the fields that use it (a window
// DC measures as any other), until the layer shuts down.
void measureFont(HWND hwnd, EditState* s) {
    // The same fallback as in paint, so the widths used for layout belong to the font that is
    // drawn.
    HFONT font = s->font ? s->font : DefaultFont();
    LOGFONTA key;
    EditMetrics m;
    // A font that can't be described has no key to be found under, so it is measured afresh each
    // time and not kept.
    if (!FontMemo<EditMetrics>::Describe(font, key)) {
        m = measureMetrics(hwnd, font);
    } else if (const EditMetrics* known = editMetrics().Find(key)) {
        m = *known;
    } else {
        runtime::AtShutdown(forgetEditMetrics);
        m = measureMetrics(hwnd, font);
        editMetrics().Keep(key, m);
    }
    s->lineHeight = m.lineHeight;
    std::memcpy(s->widths, m.widths, sizeof s->widths);
    s->avgWidth = m.avgWidth;
    // A new font also resets the tab width, discarding one set with EM_SETTABSTOPS.
    s->tabWidth = s->avgWidth * 8;
}

char shown(const EditState* s, char c) {
    return s->password ? s->password : c;
}

// The width of c when it is drawn x pixels from the start of its line. Only a tab depends on x, as
// it reaches to the next multiple of tabWidth: with 48, a tab at x 50 is 46 wide and ends at 96.
// In a password field a tab is as wide as the password character.
int charWidth(const EditState* s, char c, int x) {
    if (c == '\t' && !s->password) return s->tabWidth - (x % s->tabWidth);
    return s->widths[static_cast<unsigned char>(shown(s, c))];
}

// Width of text[from, to) drawn from the start of its line.
int measure(const EditState* s, int from, int to) {
    int x = 0;
    for (int i = from; i < to; ++i) x += charWidth(s, s->text[static_cast<size_t>(i)], x);
    return x;
}

// Sets the format rectangle to the client area less the side margins. It needs the line height, so
// measureFont must have run before it.
void defaultFormat(HWND hwnd, EditState* s) {
    RECT c;
    GetClientRect(hwnd, &c);
    s->format = RECT{c.left + s->leftMargin, c.top, c.right - s->rightMargin, c.bottom};
    if (!multiline(hwnd)) {
        // A single line is centred vertically: a client height of 21 and a line height of 13 give
        // a top of 4. In a field lower than its line the top stays 0 and the bottom reaches past
        // the client area, which keeps room for one line.
        int top = std::max(0, (c.bottom - c.top - s->lineHeight) / 2);
        s->format.top = top;
        s->format.bottom = std::max<int>(top + s->lineHeight, c.bottom);
    }
    // A field narrower than its margins gets a width of zero, not a negative one.
    if (s->format.right < s->format.left) s->format.right = s->format.left;
}

bool wraps(HWND hwnd) {
    DWORD st = styleOf(hwnd);
    return (st & ES_MULTILINE) && !(st & ES_AUTOHSCROLL) && !(st & WS_HSCROLL);
}

// Splits [from, to) into lines no wider than width, breaking after blanks.
void wrapParagraph(const EditState* s, int from, int to, int width, std::vector<Line>& out) {
    int start = from;
    while (true) {
        int x = 0, lastBlank = -1, i = start;
        for (; i < to; ++i) {
            char c = s->text[static_cast<size_t>(i)];
            int w = charWidth(s, c, x);
            // The test i > start lets each line take at least one character, without which a width
            // smaller than a character would loop forever. Spaces may run past the right edge, so
            // a line doesn't begin with the space that follows a word which just fits.
            if (x + w > width && i > start && c != ' ') break;
            x += w;
            if (c == ' ' || c == '\t') lastBlank = i;
        }
        if (i >= to) {
            out.push_back(Line{start, to - start, 0});
            return;
        }
        // The blank stays at the end of the line it breaks. A word longer than the width has no
        // blank to go back to and is cut before the character that didn't fit.
        int end = lastBlank >= start ? lastBlank + 1 : i;
        out.push_back(Line{start, end - start, 0});
        start = end;
    }
}

// Rebuilds lines from the text, the widths and the format rectangle. For "ab\r\ncd" it gives {0,
// 2, 2} and {4, 2, 0}. A text that ends in a break gets an empty last line, where the caret can
// stand.
void layout(HWND hwnd, EditState* s) {
    s->lines.clear();
    int n = static_cast<int>(s->text.size());
    if (!multiline(hwnd)) {
        // A single-line field is one line whatever the text holds, so lines[0] covers all of it.
        s->lines.push_back(Line{0, n, 0});
        return;
    }
    bool wrap = wraps(hwnd);
    int width = std::max<int>(1, s->format.right - s->format.left);
    int start = 0;
    while (true) {
        size_t nl = s->text.find('\n', static_cast<size_t>(start));
        int end = nl == std::string::npos ? n : static_cast<int>(nl);
        int brk = nl == std::string::npos ? 0 : 1;
        // The "\r" is taken out of the line's length and into its break; it counts only directly
        // before the "\n" and inside this paragraph, so the "\n" of an empty line isn't paired
        // with something before it.
        if (brk && end > start && s->text[static_cast<size_t>(end) - 1] == '\r') {
            --end;
            brk = 2;
        }
        size_t before = s->lines.size();
        if (wrap)
            wrapParagraph(s, start, end, width, s->lines);
        else
            s->lines.push_back(Line{start, end - start, 0});
        if (s->lines.size() == before) s->lines.push_back(Line{start, 0, 0});
        // Only the last piece of a wrapped paragraph carries the hard break; the pieces before it
        // keep 0, which marks a soft break.
        s->lines.back().breakLen = brk;
        if (!brk) break;
        start = end + brk;
    }
}

int lineOf(const EditState* s, int index) {
    for (size_t i = 0; i < s->lines.size(); ++i) {
        const Line& l = s->lines[i];
        bool last = i + 1 == s->lines.size();
        if (index < l.start + l.length + l.breakLen || last) {
            // At a soft break the index starts the next line.
            if (index == l.start + l.length && l.breakLen == 0 && !last) continue;
            return static_cast<int>(i);
        }
    }
    return 0;
}

// Counts whole lines only, but at least one: a rectangle 40 high with lines of 13 shows 3. Paging
// and scrolling rely on the result not being zero.
int visibleLines(const EditState* s) {
    return std::max(1, static_cast<int>(s->format.bottom - s->format.top) / s->lineHeight);
}

int lineWidth(const EditState* s, const Line& l) {
    return measure(s, l.start, l.start + l.length);
}

// The x where a line's text starts, by the alignment.
int lineLeft(HWND hwnd, const EditState* s, const Line& l) {
    int width = s->format.right - s->format.left;
    int w = lineWidth(s, l);
    DWORD st = styleOf(hwnd);
    int x = s->format.left - s->xOffset;
    // Text wider than the rectangle is not shifted, so its start can still be reached by
    // scrolling. For a width of 100 and a text of 40, centring adds 30 and right alignment 60.
    // With both styles set the text stays on the left.
    if ((st & ES_CENTER) && !(st & ES_RIGHT)) x += std::max(0, (width - w) / 2);
    if (st & ES_RIGHT && !(st & ES_CENTER)) x += std::max(0, width - w);
    return x;
}

// The top left corner of the character at index, in client coordinates. It may lie outside the
// field, even at negative values, when the line is scrolled out of view. An index inside a line
// break gives the end of the visible text.
POINT posOf(HWND hwnd, const EditState* s, int index) {
    int li = lineOf(s, index);
    const Line& l = s->lines[static_cast<size_t>(li)];
    int x = lineLeft(hwnd, s, l) + measure(s, l.start, std::min(index, l.start + l.length));
    int y = s->format.top + (li - s->topLine) * s->lineHeight;
    return POINT{x, y};
}

// The reverse of posOf: the index nearest to a client point. Points outside the text are drawn to
// the first or last line and to the start or end of that line.
int indexAt(HWND hwnd, const EditState* s, POINT p) {
    // floor is needed above the rectangle, where integer division rounds towards zero: 5 pixels
    // above it with lines of 13 should be line -1 relative to topLine, not 0.
    int li = s->topLine +
             static_cast<int>(std::floor(static_cast<double>(p.y - s->format.top) / s->lineHeight));
    li = std::clamp(li, 0, static_cast<int>(s->lines.size()) - 1);
    const Line& l = s->lines[static_cast<size_t>(li)];
    int x = lineLeft(hwnd, s, l);
    for (int i = l.start; i < l.start + l.length; ++i) {
        int w = charWidth(s, s->text[static_cast<size_t>(i)], x - lineLeft(hwnd, s, l));
        // The halfway point of a character decides: for one that is 10 wide at x 20, a click at 24
        // goes before it and one at 25 after it.
        if (p.x < x + w / 2) return i;
        x += w;
    }
    // The end of a softly broken line is the next line's start.
    int end = l.start + l.length;
    // lineOf would put that index on the next line, so a click right of the text would make the
    // caret jump down. The index before the last character keeps it on the line that was clicked.
    if (l.breakLen == 0 && li + 1 < static_cast<int>(s->lines.size()) && end > l.start)
        return end - 1;
    return end;
}

void updateScrollBars(HWND hwnd, EditState* s) {
    DWORD st = styleOf(hwnd);
    if (st & WS_VSCROLL) {
        // With the range ending at lines - 1 and a page of the visible lines, the thumb stops
        // where clampScroll does: 10 lines with 4 visible give a last position of 6.
        // SIF_DISABLENOSCROLL greys the bar when all fits instead of hiding it, so the client
        // width doesn't change.
        SCROLLINFO si{sizeof(si),
                      SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                      0,
                      static_cast<int>(s->lines.size()) - 1,
                      static_cast<UINT>(visibleLines(s)),
                      s->topLine,
                      0};
        SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    }
    if (st & WS_HSCROLL) {
        int widest = 0;
        for (const Line& l : s->lines) widest = std::max(widest, lineWidth(s, l));
        // In pixels, unlike the vertical bar. The last position the thumb reaches is widest -
        // width + 1, the same bound as in clampScroll.
        SCROLLINFO si{sizeof(si),
                      SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                      0,
                      widest,
                      static_cast<UINT>(std::max<int>(1, s->format.right - s->format.left)),
                      s->xOffset,
                      0};
        SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
    }
}

// Keeps the first visible line where it can show as many lines as fit.
void clampScroll(HWND hwnd, EditState* s) {
    int count = static_cast<int>(s->lines.size());
    s->topLine = std::clamp(s->topLine, 0, std::max(0, count - visibleLines(s)));
    if (!multiline(hwnd) || !wraps(hwnd)) {
        int widest = 0;
        for (const Line& l : s->lines) widest = std::max(widest, lineWidth(s, l));
        int width = s->format.right - s->format.left;
        // The extra pixel is room for the caret behind the last character: a line of 150 in a
        // width of 100 allows an offset of up to 51, which puts the caret at 99, the last visible
        // pixel.
        s->xOffset = std::clamp(s->xOffset, 0, std::max(0, widest - width + 1));
    } else {
        // Wrapped text has no sideways scrolling, so an offset left from before is dropped.
        s->xOffset = 0;
    }
}

// Scrolls just far enough to bring the caret's line into view, then updates the scroll bars. It
// doesn't redraw, so callers invalidate the field afterwards.
void scrollCaret(HWND hwnd, EditState* s) {
    clampScroll(hwnd, s);
    int li = lineOf(s, s->caret);
    if (multiline(hwnd)) {
        if (li < s->topLine) s->topLine = li;
        if (li >= s->topLine + visibleLines(s)) s->topLine = li - visibleLines(s) + 1;
    }
    if (!wraps(hwnd)) {
        const Line& l = s->lines[static_cast<size_t>(li)];
        int x = measure(s, l.start, std::min(s->caret, l.start + l.length));
        int width = s->format.right - s->format.left;
        DWORD st = styleOf(hwnd);
        bool aligned = (st & (ES_CENTER | ES_RIGHT)) != 0;
        // Centred or right-aligned text that fits is already visible as a whole, and an offset
        // would only move it off its place.
        if (!aligned || lineWidth(s, l) > width) {
            // Sideways scrolling goes a third of the width further than needed, so typing or
            // moving on doesn't scroll at each character. With a width of 90, a caret at x 90
            // gives an offset of 30 and is seen at 60.
            if (x < s->xOffset) s->xOffset = std::max(0, x - width / 3);
            if (x >= s->xOffset + width) s->xOffset = x - width + width / 3;
        }
    }
    updateScrollBars(hwnd, s);
}

void invalidate(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
}

// ---- Painting -------------------------------------------------------------------------------

void drawRun(HDC hdc, const EditState* s, int from, int to, int lineStart, int x0, int y,
             bool selected, COLORREF normalText, bool enabled) {
    int x = x0 + measure(s, lineStart, from);
    int xEnd = x0 + measure(s, lineStart, to);
    if (selected) {
        RECT r{x, y, xEnd, y + s->lineHeight};
        Fill(hdc, r, COLOR_HIGHLIGHT);
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        SetTextColor(hdc, enabled ? normalText : GetSysColor(COLOR_GRAYTEXT));
    }
    // Runs between tabs go out one by one; a tab only moves on.
    int i = from;
    while (i < to) {
        // In a password field tabs don't split the run, as they are shown as password characters
        // like the rest.
        int j = i;
        while (j < to && (s->password || s->text[static_cast<size_t>(j)] != '\t')) ++j;
        if (j > i) {
            std::string run = s->text.substr(static_cast<size_t>(i), static_cast<size_t>(j - i));
            // Keeps the length but replaces each character, so the real text doesn't reach
            // TextOutA.
            if (s->password) run.assign(run.size(), s->password);
            TextOutA(hdc, x0 + measure(s, lineStart, i), y, run.data(),
                     static_cast<int>(run.size()));
        }
        i = j + 1;
    }
}

// Draws the whole client area from the state: background, each visible line in up to three runs,
// and the caret. Nothing else draws the caret, so a change of selection or focus must invalidate
// the field to be seen.
void paint(HWND hwnd, HDC hdc) {
    EditState* s = StateOf<EditState>(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    bool enabled = IsWindowEnabled(hwnd);
    // As standard edit controls do, read-only and disabled fields ask the parent for the colours
    // of static text.
    UINT colorMsg = (readOnly(hwnd) || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    HBRUSH bg = ControlColor(hwnd, hdc, colorMsg);
    // Read only after the colour message, in whose handling the parent may set the text colour on
    // the DC.
    COLORREF text = GetTextColor(hdc);
    FillRect(hdc, &client, bg);
    HGDIOBJ oldFont = SelectObject(hdc, s->font ? s->font : DefaultFont());
    SetBkMode(hdc, TRANSPARENT);
    RECT clip;
    IntersectRect(&clip, &client, &s->format);
    IntersectClipRect(hdc, clip.left, clip.top, clip.right, clip.bottom);
    bool focused = GetFocus() == hwnd;
    bool showSel = focused || (styleOf(hwnd) & ES_NOHIDESEL);
    int a = selMin(s), b = selMax(s);
    int count = static_cast<int>(s->lines.size());
    for (int li = s->topLine; li < count; ++li) {
        int y = s->format.top + (li - s->topLine) * s->lineHeight;
        if (y >= clip.bottom) break;
        const Line& l = s->lines[static_cast<size_t>(li)];
        int x0 = lineLeft(hwnd, s, l);
        int end = l.start + l.length;
        // Cuts the selection down to this line: 3 to 10 on a line from 4 to 8 gives 4 to 8. Where
        // they don't overlap sa and sb fall together, so the middle run is empty and the others
        // draw the line as plain text.
        int sa = std::clamp(a, l.start, end), sb = std::clamp(b, l.start, end);
        // With no selection to show, both go to the end and the first run draws the whole line.
        if (!showSel || a == b) sa = sb = end;
        if (sa > l.start) drawRun(hdc, s, l.start, sa, l.start, x0, y, false, text, enabled);
        if (sb > sa) drawRun(hdc, s, sa, sb, l.start, x0, y, true, text, enabled);
        if (end > sb) drawRun(hdc, s, sb, end, l.start, x0, y, false, text, enabled);
    }
    // A selection takes the caret's place, so it is inverted only when there is none.
    if (focused && a == b) {
        POINT p = posOf(hwnd, s, s->caret);
        PatBlt(hdc, p.x, p.y, 1, s->lineHeight, DSTINVERT);
    }
    SelectObject(hdc, oldFont);
}

// ---- Changes ----------------------------------------------------------------------------------

void notify(HWND hwnd, int code) {
    Notify(hwnd, code);
}

// Fits new text to the field's style before it is stored; typing, pasting, EM_REPLACESEL,
// WM_SETTEXT and the window's initial text all pass through here.
std::string filterInsert(HWND hwnd, EditState* s, std::string ins) {
    DWORD st = styleOf(hwnd);
    if (!(st & ES_MULTILINE)) {
        // A single-line field keeps what stands before the first break: "ab\r\ncd" becomes "ab".
        size_t cut = ins.find_first_of("\r\n");
        if (cut != std::string::npos) ins.resize(cut);
    }
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // characters above 127 have where char is signed.
    if (st & ES_UPPERCASE)
        for (char& c : ins) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (st & ES_LOWERCASE)
        for (char& c : ins) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    (void)s;
    return ins;
}

// Whether the laid-out text still fits where the style forbids scrolling.
bool fits(HWND hwnd, EditState* s) {
    DWORD st = styleOf(hwnd);
    if (!(st & ES_MULTILINE)) {
        if (st & ES_AUTOHSCROLL) return true;
        return lineWidth(s, s->lines[0]) <= s->format.right - s->format.left;
    }
    if (st & (ES_AUTOVSCROLL | WS_VSCROLL)) return true;
    // Without vertical scrolling a multi-line field takes no more lines than it can show.
    return static_cast<int>(s->lines.size()) <= visibleLines(s);
}

// Replaces the selection with text, as typing or EM_REPLACESEL does; the
// parent hears EN_UPDATE before the field redraws and EN_CHANGE after.
// False (and EN_MAXTEXT) when nothing could be put in.
bool replaceSelection(HWND hwnd, EditState* s, std::string ins, bool notifyParent = true) {
    ins = filterInsert(hwnd, s, std::move(ins));
    int a = selMin(s), b = selMax(s);
    // The selected characters are about to go, so their space counts as free: a limit of 10, a
    // text of 9 and a selection of 3 leave room for 4. It is negative when the limit was lowered
    // below the text's size, hence the max below.
    int room = s->limit - (static_cast<int>(s->text.size()) - (b - a));
    bool truncated = false;
    if (static_cast<int>(ins.size()) > room) {
        ins.resize(static_cast<size_t>(std::max(0, room)));
        truncated = true;
    }
    // An empty insertion still goes on when there is a selection; that is how the callers delete.
    if (ins.empty() && a == b) {
        if (truncated) notify(hwnd, EN_MAXTEXT);
        return false;
    }
    std::string before = s->text;
    int oldAnchor = s->anchor, oldCaret = s->caret;
    s->text.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), ins);
    s->anchor = s->caret = a + static_cast<int>(ins.size());
    layout(hwnd, s);
    // Whether the text fits is known only after laying it out, so the change is made first and
    // taken back here. The lines must then be rebuilt too, or they would describe the rejected
    // text.
    if (!fits(hwnd, s)) {
        s->text = before;
        s->anchor = oldAnchor;
        s->caret = oldCaret;
        layout(hwnd, s);
        notify(hwnd, EN_MAXTEXT);
        return false;
    }
    // Stored only once the change is accepted, so a rejected one leaves the earlier undo step
    // intact.
    s->undoText = before;
    s->undoAnchor = oldAnchor;
    s->undoCaret = oldCaret;
    s->canUndo = true;
    s->modified = true;
    s->desiredX = -1;
    if (notifyParent) notify(hwnd, EN_UPDATE);
    // The parent may destroy the field while handling EN_UPDATE. The state is detached in
    // WM_NCDESTROY, so s must not be touched after that.
    if (!IsWindow(hwnd)) return true;
    scrollCaret(hwnd, s);
    invalidate(hwnd);
    // Paints at once, so the new text is on the screen before the parent hears EN_CHANGE.
    UpdateWindow(hwnd);
    if (notifyParent) notify(hwnd, EN_CHANGE);
    if (truncated && IsWindow(hwnd)) notify(hwnd, EN_MAXTEXT);
    return true;
}

// Moves the selection, scrolls the caret into view and redraws. Both ends are clamped to the text,
// so callers may pass positions beyond it; an unchanged selection does nothing, not even scroll.
void setSelection(HWND hwnd, EditState* s, int anchor, int caret) {
    int n = static_cast<int>(s->text.size());
    anchor = std::clamp(anchor, 0, n);
    caret = std::clamp(caret, 0, n);
    if (anchor == s->anchor && caret == s->caret) return;
    s->anchor = anchor;
    s->caret = caret;
    scrollCaret(hwnd, s);
    invalidate(hwnd);
}

// Removes one character before (back) or after the caret; "\r\n" goes as one.
void deleteChar(HWND hwnd, EditState* s, bool back) {
    if (s->anchor != s->caret) {
        replaceSelection(hwnd, s, "");
        return;
    }
    int n = static_cast<int>(s->text.size());
    int c = s->caret;
    if (back) {
        if (c == 0) return;
        int from = c - 1;
        // With the caret at 4 in "ab\r\ncd", from goes from 3 to 2, so both characters of the
        // break are removed and no lone "\r" is left.
        if (s->text[static_cast<size_t>(from)] == '\n' && from > 0 &&
            s->text[static_cast<size_t>(from) - 1] == '\r')
            --from;
        s->anchor = from;
    } else {
        if (c >= n) return;
        int to = c + 1;
        if (s->text[static_cast<size_t>(c)] == '\r' && to < n &&
            s->text[static_cast<size_t>(to)] == '\n')
            ++to;
        s->anchor = to;
    }
    replaceSelection(hwnd, s, "");
}

bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Skips what isn't part of a word, then the word itself: in "foo, bar" it goes from 8 to 5, and
// from 5 to 0.
int wordLeft(const EditState* s, int i) {
    while (i > 0 && !isWordChar(s->text[static_cast<size_t>(i) - 1])) --i;
    while (i > 0 && isWordChar(s->text[static_cast<size_t>(i) - 1])) --i;
    return i;
}

// Goes to the start of the next word, not the end of this one: in "foo, bar" from 0 over "foo" to
// 3 and over the comma and blank to 5.
int wordRight(const EditState* s, int i) {
    int n = static_cast<int>(s->text.size());
    while (i < n && isWordChar(s->text[static_cast<size_t>(i)])) ++i;
    while (i < n && !isWordChar(s->text[static_cast<size_t>(i)])) ++i;
    return i;
}

void copy(HWND hwnd, EditState* s) {
    // Password fields don't give their text to the clipboard. Without a selection the clipboard
    // keeps what it has.
    if (s->password || s->anchor == s->caret) return;
    putOnClipboard(hwnd, s->text.substr(static_cast<size_t>(selMin(s)),
                                        static_cast<size_t>(selMax(s) - selMin(s))));
}

void cut(HWND hwnd, EditState* s) {
    if (readOnly(hwnd) || s->password) return;
    copy(hwnd, s);
    if (s->anchor != s->caret) replaceSelection(hwnd, s, "");
}

void paste(HWND hwnd, EditState* s) {
    if (readOnly(hwnd)) return;
    const std::string text = clipboardText(hwnd);
    // An empty clipboard must not reach replaceSelection, which would take the empty text as a
    // request to delete the selection.
    if (!text.empty()) replaceSelection(hwnd, s, text);
}

// Swaps the text and selection with the stored ones. After typing "c" behind "ab", one undo gives
// "ab" and keeps "abc", and the next gives "abc" again.
void undo(HWND hwnd, EditState* s) {
    if (!s->canUndo || readOnly(hwnd)) return;
    std::swap(s->text, s->undoText);
    std::swap(s->anchor, s->undoAnchor);
    std::swap(s->caret, s->undoCaret);
    s->modified = true;
    layout(hwnd, s);
    notify(hwnd, EN_UPDATE);
    if (!IsWindow(hwnd)) return;
    scrollCaret(hwnd, s);
    invalidate(hwnd);
    notify(hwnd, EN_CHANGE);
}

// ---- Keyboard ---------------------------------------------------------------------------------

void moveCaret(HWND hwnd, EditState* s, int to, bool extend, bool keepColumn = false) {
    if (!keepColumn) s->desiredX = -1;
    setSelection(hwnd, s, extend ? s->anchor : to, to);
}

int lineStartOf(const EditState* s, int index) {
    return s->lines[static_cast<size_t>(lineOf(s, index))].start;
}
int lineEndOf(const EditState* s, int index) {
    const Line& l = s->lines[static_cast<size_t>(lineOf(s, index))];
    return l.start + l.length;
}

// The caret moved `delta` lines up or down, keeping its column.
int verticalTarget(HWND hwnd, EditState* s, int delta) {
    POINT p = posOf(hwnd, s, s->caret);
    // Taken only at the first of several vertical moves, so passing over a short line doesn't lose
    // the column.
    if (s->desiredX < 0) s->desiredX = p.x + s->xOffset;
    int li = std::clamp(lineOf(s, s->caret) + delta, 0, static_cast<int>(s->lines.size()) - 1);
    POINT q{s->desiredX - s->xOffset, s->format.top + (li - s->topLine) * s->lineHeight};
    return indexAt(hwnd, s, q);
}

// Hands the keys that work the list to the combo box and returns true when the field must not
// handle them itself. Arrows up and down, the page keys and F4 go there in any case; Enter and
// Escape only while the list is dropped.
bool forwardToCombo(HWND hwnd, EditState* s, WPARAM key) {
    if (!s->inCombo) return false;
    HWND combo = GetParent(hwnd);
    bool dropped = SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
    bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    if (key == VK_F4 || ((key == VK_UP || key == VK_DOWN) && (alt || dropped)) ||
        ((key == VK_RETURN || key == VK_ESCAPE) && dropped) || key == VK_PRIOR || key == VK_NEXT ||
        key == VK_UP || key == VK_DOWN) {
        SendMessageA(combo, WM_KEYDOWN, key, 0);
        return true;
    }
    return false;
}

void keyDown(HWND hwnd, EditState* s, WPARAM key) {
    if (forwardToCombo(hwnd, s, key)) return;
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    bool ml = multiline(hwnd);
    int n = static_cast<int>(s->text.size());
    switch (key) {
        case VK_LEFT:
            // Without Shift an existing selection collapses to its left end, and the caret doesn't
            // move beyond that. Right does the same with the right end.
            if (!shift && s->anchor != s->caret) return moveCaret(hwnd, s, selMin(s), false);
            if (ctrl) return moveCaret(hwnd, s, wordLeft(s, s->caret), shift);
            {
                int to = s->caret - 1;
                // Steps over "\r\n" as one: from 4 in "ab\r\ncd" to becomes 3, then 2. Otherwise
                // the caret could stand between the two, and typing there would split the break.
                if (to > 0 && s->text[static_cast<size_t>(to)] == '\n' &&
                    s->text[static_cast<size_t>(to) - 1] == '\r')
                    --to;
                return moveCaret(hwnd, s, std::max(0, to), shift);
            }
        case VK_RIGHT:
            if (!shift && s->anchor != s->caret) return moveCaret(hwnd, s, selMax(s), false);
            if (ctrl) return moveCaret(hwnd, s, wordRight(s, s->caret), shift);
            {
                int to = s->caret + 1;
                if (to < n && s->text[static_cast<size_t>(to) - 1] == '\r' &&
                    s->text[static_cast<size_t>(to)] == '\n')
                    ++to;
                return moveCaret(hwnd, s, std::min(n, to), shift);
            }
        case VK_UP:
        case VK_DOWN:
            // A single line has nothing above or below it, so Up acts as Left and Down as Right,
            // with Shift and Ctrl as they are.
            if (!ml) return keyDown(hwnd, s, key == VK_UP ? VK_LEFT : VK_RIGHT);
            return moveCaret(hwnd, s, verticalTarget(hwnd, s, key == VK_UP ? -1 : 1), shift, true);
        case VK_PRIOR:
        case VK_NEXT:
            if (!ml) return;
            {
                int page = visibleLines(s);
                int d = key == VK_PRIOR ? -page : page;
                s->topLine += d;
                return moveCaret(hwnd, s, verticalTarget(hwnd, s, d), shift, true);
            }
        case VK_HOME: return moveCaret(hwnd, s, ctrl ? 0 : lineStartOf(s, s->caret), shift);
        case VK_END: return moveCaret(hwnd, s, ctrl ? n : lineEndOf(s, s->caret), shift);
        case VK_DELETE:
            if (readOnly(hwnd)) return;
            if (shift) return cut(hwnd, s);
            return deleteChar(hwnd, s, false);
        case VK_INSERT:
            if (ctrl) return copy(hwnd, s);
            if (shift) return paste(hwnd, s);
            return;
        default: return;
    }
}

// Handles WM_CHAR. Ctrl with a letter arrives as the letter's place in the alphabet, so Ctrl+C is
// 3 and Ctrl+V is 22. These come before the read-only test because copying must work there; the
// other three test for it themselves.
void character(HWND hwnd, EditState* s, WPARAM wParam) {
    unsigned char c = static_cast<unsigned char>(wParam);
    bool ml = multiline(hwnd);
    switch (c) {
        case 3: return copy(hwnd, s);
        case 22: return paste(hwnd, s);
        case 24: return cut(hwnd, s);
        case 26: return undo(hwnd, s);
        default: break;
    }
    if (readOnly(hwnd)) {
        if (c >= 32 || c == 8) MessageBeep(0);
        return;
    }
    if (c == 8) return deleteChar(hwnd, s, true);
    if (c == '\r' || c == '\n') {
        // Enter is stored as the pair that the rest of the code expects between lines, whichever
        // of the two characters arrived.
        if (ml) replaceSelection(hwnd, s, "\r\n");
        return;
    }
    if (c == '\t') {
        if (ml) replaceSelection(hwnd, s, "\t");
        return;
    }
    if (c < 32 || c == 127) return;
    // This applies to typed characters only; filterInsert doesn't look at ES_NUMBER.
    if ((styleOf(hwnd) & ES_NUMBER) && !std::isdigit(c)) {
        MessageBeep(0);
        return;
    }
    replaceSelection(hwnd, s, std::string(1, static_cast<char>(c)));
}

// ---- Mouse
// ---------------------------------------------------------------------------------------

POINT pointOf(LPARAM lParam) {
    // The coordinates must be read as signed: with the mouse captured they can lie left of or
    // above the client area, and 0xFFFB means -5, not 65531.
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

void mouseDown(HWND hwnd, EditState* s, LPARAM lParam, bool dbl) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    // SetFocus sends messages before it returns, and a handler may have destroyed the field.
    if (!IsWindow(hwnd)) return;
    int i = indexAt(hwnd, s, pointOf(lParam));
    s->desiredX = -1;
    if (dbl) {
        // A double click grows from the hit in both directions to the word's ends: in "foo bar" a
        // hit at 5 selects 4 to 7. It starts no drag.
        int a = i, b = i;
        while (a > 0 && isWordChar(s->text[static_cast<size_t>(a) - 1])) --a;
        while (b < static_cast<int>(s->text.size()) && isWordChar(s->text[static_cast<size_t>(b)]))
            ++b;
        setSelection(hwnd, s, a, b);
        return;
    }
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // With Shift the old anchor stays, so the click extends the selection.
    setSelection(hwnd, s, shift ? s->anchor : i, i);
    s->tracking = true;
    // With the capture, the moves and the release reach the field even when the mouse leaves it.
    SetCapture(hwnd);
}

void mouseMove(HWND hwnd, EditState* s, LPARAM lParam) {
    if (!s->tracking) return;
    POINT p = pointOf(lParam);
    RECT c;
    GetClientRect(hwnd, &c);
    // Beyond the field the text scrolls a line at a time.
    if (multiline(hwnd)) {
        // Puts the point exactly one line above the rectangle, so indexAt gives the line before
        // topLine and scrollCaret moves by one. Taken as it is, a point 100 pixels above with
        // lines of 13 would jump 8 lines. The next line does the same below.
        if (p.y < s->format.top && s->topLine > 0) p.y = s->format.top - s->lineHeight;
        if (p.y >= c.bottom) p.y = s->format.top + visibleLines(s) * s->lineHeight;
    }
    setSelection(hwnd, s, s->anchor, indexAt(hwnd, s, p));
}

void mouseUp(HWND hwnd, EditState* s) {
    if (!s->tracking) return;
    // Cleared first, since ReleaseCapture sends WM_CAPTURECHANGED before it returns.
    s->tracking = false;
    if (GetCapture() == hwnd) ReleaseCapture();
}

// ---- Messages
// --------------------------------------------------------------------------------------

LRESULT getLine(EditState* s, HWND hwnd, WPARAM line, LPARAM lParam) {
    char* buf = reinterpret_cast<char*>(lParam);
    if (!buf) return 0;
    WORD size;
    std::memcpy(&size, buf, sizeof(size));
    int li = multiline(hwnd) ? static_cast<int>(line) : 0;
    if (li < 0 || li >= static_cast<int>(s->lines.size())) return 0;
    const Line& l = s->lines[static_cast<size_t>(li)];
    int n = std::min<int>(size, l.length);
    if (n > 0) std::memcpy(buf, s->text.data() + l.start, static_cast<size_t>(n));
    return n;
}

LRESULT lineIndex(EditState* s, WPARAM wParam) {
    int li = static_cast<int>(static_cast<INT_PTR>(wParam));
    // A negative line number asks for the line of the caret.
    if (li < 0) li = lineOf(s, s->caret);
    if (li >= static_cast<int>(s->lines.size())) return -1;
    return s->lines[static_cast<size_t>(li)].start;
}

LRESULT lineLength(EditState* s, WPARAM wParam) {
    int i = static_cast<int>(static_cast<INT_PTR>(wParam));
    if (i < 0) {
        if (s->anchor == s->caret) return lineEndOf(s, s->caret) - lineStartOf(s, s->caret);
        int a = selMin(s), b = selMax(s);
        // With a selection the answer is the number of unselected characters on the lines it
        // touches: in "hello world" with 2 to 5 selected it is 2 before and 6 after, so 8.
        return (a - lineStartOf(s, a)) + (lineEndOf(s, b) - b);
    }
    i = std::min(i, static_cast<int>(s->text.size()));
    const Line& l = s->lines[static_cast<size_t>(lineOf(s, i))];
    return l.length;
}

// Sets the format rectangle, or goes back to the default when lParam is null. The width decides
// where lines wrap, so they are laid out again before the scroll position is clamped.
LRESULT setRect(HWND hwnd, EditState* s, LPARAM lParam, bool redraw) {
    if (lParam)
        s->format = *reinterpret_cast<const RECT*>(lParam);
    else
        defaultFormat(hwnd, s);
    layout(hwnd, s);
    clampScroll(hwnd, s);
    updateScrollBars(hwnd, s);
    if (redraw) invalidate(hwnd);
    return 0;
}

// Replaces the whole text and starts afresh: caret and scrolling go to the start, and the modified
// flag and the undo step are cleared. A null text empties the field. Only single-line fields send
// EN_UPDATE and EN_CHANGE here, as standard edit controls do.
void setText(HWND hwnd, EditState* s, const char* text) {
    s->text = filterInsert(hwnd, s, text ? text : "");
    if (static_cast<int>(s->text.size()) > s->limit && !multiline(hwnd))
        s->text.resize(static_cast<size_t>(s->limit));
    s->anchor = s->caret = 0;
    s->topLine = 0;
    s->xOffset = 0;
    s->modified = false;
    s->canUndo = false;
    s->desiredX = -1;
    layout(hwnd, s);
    bool notifies = !multiline(hwnd);
    if (notifies) notify(hwnd, EN_UPDATE);
    if (!IsWindow(hwnd)) return;
    scrollCaret(hwnd, s);
    invalidate(hwnd);
    if (notifies) notify(hwnd, EN_CHANGE);
}

// Scrolls by lines and average character widths without moving the caret. The result is clamped,
// so callers may overshoot, as SB_BOTTOM does by passing the full line count.
LRESULT scrollLines(HWND hwnd, EditState* s, int lines, int chars) {
    if (!multiline(hwnd)) return FALSE;
    s->topLine += lines;
    s->xOffset += chars * s->avgWidth;
    clampScroll(hwnd, s);
    updateScrollBars(hwnd, s);
    invalidate(hwnd);
    return TRUE;
}

LRESULT scrollMessage(HWND hwnd, EditState* s, UINT msg, WPARAM code) {
    int before = s->topLine;
    int page = visibleLines(s);
    if (msg == WM_VSCROLL || msg == EM_SCROLL) {
        switch (LOWORD(code)) {
            case SB_LINEUP: scrollLines(hwnd, s, -1, 0); break;
            case SB_LINEDOWN: scrollLines(hwnd, s, 1, 0); break;
            case SB_PAGEUP: scrollLines(hwnd, s, -page, 0); break;
            case SB_PAGEDOWN: scrollLines(hwnd, s, page, 0); break;
            case SB_TOP: scrollLines(hwnd, s, -s->topLine, 0); break;
            case SB_BOTTOM: scrollLines(hwnd, s, static_cast<int>(s->lines.size()), 0); break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION:
                // The thumb's position is absolute while scrollLines takes a distance: thumb 12
                // with topLine 5 scrolls by 7.
                scrollLines(hwnd, s, static_cast<SHORT>(HIWORD(code)) - s->topLine, 0);
                break;
            default: break;
        }
    } else {
        int width = s->format.right - s->format.left;
        int x = s->xOffset;
        switch (LOWORD(code)) {
            case SB_LINELEFT: x -= s->avgWidth; break;
            case SB_LINERIGHT: x += s->avgWidth; break;
            case SB_PAGELEFT: x -= width; break;
            case SB_PAGERIGHT: x += width; break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION: x = static_cast<SHORT>(HIWORD(code)); break;
            default: break;
        }
        s->xOffset = x;
        clampScroll(hwnd, s);
        updateScrollBars(hwnd, s);
        invalidate(hwnd);
    }
    // The low word is the number of lines really scrolled, after clamping, which is what EM_SCROLL
    // returns; it is negative when scrolling up.
    return MAKELRESULT(static_cast<WORD>(s->topLine - before), TRUE);
}

// Tells the dialog manager which keys the field wants. In a combo box the parent's answer decides,
// with DLGC_HASSETSEL added.
LRESULT dlgCode(HWND hwnd, EditState* s, LPARAM lParam) {
    if (s->inCombo) return SendMessageA(GetParent(hwnd), WM_GETDLGCODE, 0, lParam) | DLGC_HASSETSEL;
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    const MSG* m = reinterpret_cast<const MSG*>(lParam);
    // Enter is claimed only with ES_WANTRETURN; otherwise the dialog keeps it for its default
    // button. The message is null when the question isn't about a particular key.
    if (multiline(hwnd) && m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN &&
        (styleOf(hwnd) & ES_WANTRETURN))
        code |= DLGC_WANTALLKEYS;
    return code;
}

LRESULT create(HWND hwnd, EditState* s, const CREATESTRUCTA* cs) {
    s->inCombo = IsClass(GetParent(hwnd), "ComboBox");
    if (styleOf(hwnd) & ES_PASSWORD) s->password = '*';
    // The order matters: defaultFormat needs the line height, and layout needs both the widths and
    // the rectangle.
    measureFont(hwnd, s);
    defaultFormat(hwnd, s);
    s->text = filterInsert(
        hwnd, s, (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) ? cs->lpszName : "");
    layout(hwnd, s);
    updateScrollBars(hwnd, s);
    return 0;
}

LRESULT getSel(EditState* s, WPARAM wParam, LPARAM lParam) {
    int a = selMin(s), b = selMax(s);
    // The pointers receive the full values. The packed result has only 16 bits for each end, so it
    // is -1 when either is larger.
    if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(a);
    if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(b);
    if (a > 0xFFFF || b > 0xFFFF) return -1;
    return MAKELRESULT(a, b);
}

LRESULT setSel(HWND hwnd, EditState* s, WPARAM wParam, LPARAM lParam) {
    int n = static_cast<int>(s->text.size());
    int a = static_cast<int>(static_cast<INT_PTR>(wParam));
    int b = static_cast<int>(lParam);
    // A negative start removes the selection and leaves the caret where it is. A negative end
    // stands for the end of the text, so 0 and -1 select everything, with the caret at the end.
    if (a < 0) {
        setSelection(hwnd, s, s->caret, s->caret);
        return 0;
    }
    if (b < 0) b = n;
    setSelection(hwnd, s, std::min(a, n), std::min(b, n));
    return 0;
}

LRESULT getText(EditState* s, WPARAM size, LPARAM lParam) {
    char* buf = reinterpret_cast<char*>(lParam);
    if (!buf || size == 0) return 0;
    // size counts the closing NUL: a buffer of 5 receives "abcd" of "abcdef", and the result is 4.
    size_t n = std::min(s->text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buf, s->text.data(), n);
    buf[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT setFont(HWND hwnd, EditState* s, WPARAM wParam, LPARAM lParam) {
    // Only the handle is kept and nothing here deletes it, so the font must outlive its use by the
    // field. Null means the default font.
    s->font = reinterpret_cast<HFONT>(wParam);
    measureFont(hwnd, s);
    defaultFormat(hwnd, s);
    layout(hwnd, s);
    clampScroll(hwnd, s);
    updateScrollBars(hwnd, s);
    if (lParam) invalidate(hwnd);
    return 0;
}

LRESULT setMargins(HWND hwnd, EditState* s, WPARAM flags, LPARAM lParam) {
    int left = LOWORD(lParam), right = HIWORD(lParam);
    // EC_USEFONTINFO stands for the field's standard margin of one pixel. The flags then choose
    // which side is changed.
    if (left == EC_USEFONTINFO) left = 1;
    if (right == EC_USEFONTINFO) right = 1;
    if (flags & EC_LEFTMARGIN) s->leftMargin = left;
    if (flags & EC_RIGHTMARGIN) s->rightMargin = right;
    return setRect(hwnd, s, 0, true);
}

LRESULT positionMessage(HWND hwnd, EditState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == EM_POSFROMCHAR) {
        int i = static_cast<int>(wParam);
        // An index equal to the text's size is allowed, as it is the position behind the last
        // character.
        if (i < 0 || i > static_cast<int>(s->text.size())) return -1;
        POINT p = posOf(hwnd, s, i);
        return MAKELRESULT(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    }
    int i = indexAt(hwnd, s, pointOf(lParam));
    return MAKELRESULT(static_cast<WORD>(i), static_cast<WORD>(lineOf(s, i)));
}

// Changes the window's style itself. The style is read again wherever it matters, so the new flag
// counts from the next message on.
LRESULT setStyleFlag(HWND hwnd, DWORD flag, bool on) {
    DWORD st = styleOf(hwnd);
    SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(on ? (st | flag) : (st & ~flag)));
    invalidate(hwnd);
    return TRUE;
}

LRESULT editMessage(HWND hwnd, EditState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case EM_GETSEL: return getSel(s, wParam, lParam);
        case EM_SETSEL: return setSel(hwnd, s, wParam, lParam);
        case EM_GETRECT:
            if (lParam) *reinterpret_cast<RECT*>(lParam) = s->format;
            return 0;
        case EM_SETRECT: return setRect(hwnd, s, lParam, true);
        case EM_SETRECTNP: return setRect(hwnd, s, lParam, false);
        case EM_SCROLL: return scrollMessage(hwnd, s, msg, wParam);
        case EM_LINESCROLL:
            return scrollLines(hwnd, s, static_cast<int>(lParam), static_cast<int>(wParam));
        case EM_SCROLLCARET:
            scrollCaret(hwnd, s);
            invalidate(hwnd);
            return TRUE;
        case EM_GETMODIFY: return s->modified;
        case EM_SETMODIFY: s->modified = wParam != 0; return 0;
        case EM_GETLINECOUNT: return static_cast<LRESULT>(s->lines.size());
        case EM_LINEINDEX: return lineIndex(s, wParam);
        case EM_LINELENGTH: return lineLength(s, wParam);
        case EM_LINEFROMCHAR: {
            int i = static_cast<int>(static_cast<INT_PTR>(wParam));
            // A negative index asks for the line where the selection starts.
            return lineOf(s, i < 0 ? selMin(s) : std::min(i, static_cast<int>(s->text.size())));
        }
        case EM_GETLINE: return getLine(s, hwnd, wParam, lParam);
        case EM_REPLACESEL: {
            const char* t = reinterpret_cast<const char*>(lParam);
            replaceSelection(hwnd, s, t ? t : "");
            return 0;
        }
        case EM_LIMITTEXT:
            // 0 asks for the largest limit. Larger values are cut to the same number so that the
            // limit stays a positive int.
            s->limit = wParam ? static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE)) : 0x7FFFFFFE;
            return 0;
        case EM_GETLIMITTEXT: return s->limit;
        case EM_CANUNDO: return s->canUndo;
        case EM_UNDO: undo(hwnd, s); return TRUE;
        case EM_EMPTYUNDOBUFFER: s->canUndo = false; return 0;
        case EM_FMTLINES: return wParam;
        case EM_GETFIRSTVISIBLELINE: return multiline(hwnd) ? s->topLine : 0;
        case EM_SETREADONLY: return setStyleFlag(hwnd, ES_READONLY, wParam != 0);
        case EM_SETPASSWORDCHAR:
            s->password = static_cast<char>(wParam);
            setStyleFlag(hwnd, ES_PASSWORD, wParam != 0);
            // The password character has its own width, so the lines must be measured again.
            layout(hwnd, s);
            return 0;
        case EM_GETPASSWORDCHAR: return static_cast<unsigned char>(s->password);
        case EM_SETMARGINS: return setMargins(hwnd, s, wParam, lParam);
        case EM_GETMARGINS: return MAKELRESULT(s->leftMargin, s->rightMargin);
        case EM_SETTABSTOPS:
            // A single tab stop is given in quarters of the average character width: 32 with an
            // average of 6 gives 48, the same as the default. It is kept at 1 or more because
            // charWidth takes a remainder by it.
            if (wParam == 1 && lParam)
                s->tabWidth = std::max(1, *reinterpret_cast<const int*>(lParam) * s->avgWidth / 4);
            else if (wParam == 0)
                s->tabWidth = s->avgWidth * 8;
            layout(hwnd, s);
            return TRUE;
        case EM_POSFROMCHAR:
        case EM_CHARFROMPOS: return positionMessage(hwnd, s, msg, wParam, lParam);
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

// The window procedure: attaches the state, handles the window messages and passes the rest to
// editMessage, which leaves what it doesn't know to DefWindowProcA.
LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE goes on from here to DefWindowProcA, whose result lets the creation continue.
    // Messages that arrive before it find no state and get the default handling.
    if (msg == WM_NCCREATE) AttachState<EditState>(hwnd);
    EditState* s = StateOf<EditState>(hwnd);
    if (!s) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE: return create(hwnd, s, reinterpret_cast<const CREATESTRUCTA*>(lParam));
        case WM_NCDESTROY: DetachState<EditState>(hwnd); return 0;
        // Claims that the background is erased, as paint fills it anyway; erasing it twice would
        // flicker.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: return PaintWith(hwnd, paint);
        case WM_SIZE:
            // Computed afresh from the new client area, so a rectangle set with EM_SETRECT lasts
            // only until the field is resized.
            defaultFormat(hwnd, s);
            layout(hwnd, s);
            clampScroll(hwnd, s);
            updateScrollBars(hwnd, s);
            invalidate(hwnd);
            return 0;
        case WM_GETDLGCODE: return dlgCode(hwnd, s, lParam);
        case WM_SETFONT: return setFont(hwnd, s, wParam, lParam);
        case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
        case WM_SETTEXT: setText(hwnd, s, reinterpret_cast<const char*>(lParam)); return TRUE;
        case WM_GETTEXT: return getText(s, wParam, lParam);
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(s->text.size());
        case WM_SETFOCUS:
            invalidate(hwnd);
            Notify(hwnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            // Losing the focus also ends a drag, so the field doesn't keep the capture.
            mouseUp(hwnd, s);
            invalidate(hwnd);
            Notify(hwnd, EN_KILLFOCUS);
            return 0;
        case WM_ENABLE: invalidate(hwnd); return 0;
        case WM_KEYDOWN: keyDown(hwnd, s, wParam); return 0;
        case WM_CHAR: character(hwnd, s, wParam); return 0;
        case WM_LBUTTONDOWN: mouseDown(hwnd, s, lParam, false); return 0;
        case WM_LBUTTONDBLCLK: mouseDown(hwnd, s, lParam, true); return 0;
        case WM_MOUSEMOVE: mouseMove(hwnd, s, lParam); return 0;
        case WM_LBUTTONUP: mouseUp(hwnd, s); return 0;
        case WM_CAPTURECHANGED:
            // Ends the drag when another window takes the capture; SetCapture on the field itself
            // is no reason to stop.
            if (reinterpret_cast<HWND>(lParam) != hwnd) s->tracking = false;
            return 0;
        case WM_MOUSEWHEEL:
            // A wheel notch is 120, so one notch forward gives -3 and scrolls three lines up.
            scrollLines(hwnd, s, -3 * static_cast<SHORT>(HIWORD(wParam)) / 120, 0);
            return 0;
        case WM_VSCROLL:
        case WM_HSCROLL: return scrollMessage(hwnd, s, msg, wParam);
        case WM_COPY: copy(hwnd, s); return 0;
        case WM_CUT: cut(hwnd, s); return 0;
        case WM_PASTE: paste(hwnd, s); return 0;
        case WM_CLEAR:
            if (!readOnly(hwnd) && s->anchor != s->caret) replaceSelection(hwnd, s, "");
            return 0;
        case WM_UNDO: undo(hwnd, s); return TRUE;
        default: return editMessage(hwnd, s, msg, wParam, lParam);
    }
}

}  // namespace plat::ctl
