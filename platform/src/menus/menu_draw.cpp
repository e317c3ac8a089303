// Layout and drawing of menu bars and pop-up menus in a plain Windows 95
// look: a flat grey bar with highlighted selection, pop-ups with raised 3D
// edges, check marks, etched separators, sub-menu arrows and shortcut text
// in a column of its own.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "gdi/text/prefixes.h"
#include "menu.h"
#include "user/caption_button.h"
#include "user/cursor.h"

namespace plat::menus {
namespace {

constexpr int kBarPad = 6;        // each side of a bar item's text
constexpr int kBorder = 3;        // pop-up frame
constexpr int kCheckArea = 17;    // left of a pop-up item's text
constexpr int kArrowArea = 17;    // right of the text: sub-menu arrow
constexpr int kShortcutGap = 20;  // between the longest text and the shortcuts
constexpr int kSeparatorHeight = 8;
constexpr int kMdiButtonW = 16, kMdiButtonH = 14;

// A memory DC with the menu font, for measuring.
struct Measure {
    // Must stay declared before old, because members are initialised in this order and old is set
    // by selecting into dc.
    HDC dc;
    HGDIOBJ old;
    TEXTMETRICA tm{};
    Measure() : dc(CreateCompatibleDC(nullptr)), old(SelectObject(dc, MenuFont())) {
        GetTextMetricsA(dc, &tm);
    }
    ~Measure() {
        // The font is deselected before the DC goes, as it is the shared one from MenuFont and
        // outlives this object.
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    int Width(const std::string& s) {
        SIZE sz{0, 0};
        if (!s.empty()) GetTextExtentPoint32A(dc, s.c_str(), static_cast<int>(s.size()), &sz);
        return sz.cx;
    }
};

// The text as drawn: '&' prefixes removed ("&&" stays one '&').
std::string visible(const std::string& s) {
    return text::ParsePrefixes(s).text;
}

// A missing or already deleted bitmap counts as 0 by 0, so layout goes on without it.
SIZE bitmapSize(HBITMAP b) {
    BITMAP bm{};
    if (!b || !GetObjectA(b, sizeof(bm), &bm)) return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

// The tests run in the same order as in DrawBar, so each item is measured as the kind it is drawn
// as. The icon case leaves 2 pixels on each side, and text is measured without its '&' marks,
// which take no room on screen.
int barItemWidth(Measure& ms, const Item& it) {
    if (it.sysOwner) return GetSystemMetrics(SM_CXSMICON) + 4;
    if (it.flags & MF_BITMAP) return bitmapSize(it.bitmap).cx + 2 * kBarPad;
    return ms.Width(visible(LabelOf(it.text))) + 2 * kBarPad;
}

void fill(HDC hdc, const RECT& r, int color) {
    FillRect(hdc, &r, GetSysColorBrush(color));
}

// Each '#' sets one pixel and other characters leave the background as it is. Rows must be
// null-terminated, and count is their number.
void drawPattern(HDC hdc, int x, int y, const char* const* rows, int count, COLORREF c) {
    for (int j = 0; j < count; ++j)
        for (int i = 0; rows[j][i]; ++i)
            if (rows[j][i] == '#') SetPixelV(hdc, x + i, y + j, c);
}

void drawCheck(HDC hdc, const RECT& area, bool radio, COLORREF c) {
    static const char* const tick[] = {"......#", ".....##", "#...###", "##.###.",
                                       "#####..", ".###...", "..#...."};
    static const char* const bullet[] = {".####.", "######", "######",
                                         "######", "######", ".####."};
    // Both patterns start 3 pixels before the centre: in an area from 0 to 17 the centre is 8, and
    // the 7 wide tick covers columns 5 to 11.
    int cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2;
    if (radio)
        drawPattern(hdc, cx - 3, cy - 3, bullet, 6, c);
    else
        drawPattern(hdc, cx - 3, cy - 3, tick, 7, c);
}

// x is the arrow's left edge and cy its middle row, three rows above and three below.
void drawArrow(HDC hdc, int x, int cy, COLORREF c) {
    static const char* const arrow[] = {"#...", "##..", "###.", "####", "###.", "##..", "#..."};
    drawPattern(hdc, x, cy - 3, arrow, 7, c);
}

// Text in one colour, or greyed: embossed on the face, plain grey on a highlight.
void drawText(HDC hdc, const std::string& s, RECT r, UINT format, bool enabled, bool selected) {
    if (s.empty()) return;
    if (enabled) {
        SetTextColor(hdc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        DrawTextA(hdc, s.c_str(), -1, &r, format);
        return;
    }
    // The light copy lies one pixel down and to the right and is drawn first, so that the grey
    // text covers all but its edge.
    if (!selected) {
        RECT lit = r;
        OffsetRect(&lit, 1, 1);
        SetTextColor(hdc, GetSysColor(COLOR_3DHILIGHT));
        DrawTextA(hdc, s.c_str(), -1, &lit, format);
    }
    SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(hdc, s.c_str(), -1, &r, format);
}

// An icon drawn at a given size (sampling the picture), or a small window
// picture when there is none.
void drawSmallIcon(HDC hdc, int x, int y, int size, HICON icon) {
    CursorImage* img = GetCursorImage(icon);
    if (img && !img->argb.empty() && img->width > 0 && img->height > 0) {
        for (int j = 0; j < size; ++j)
            for (int i = 0; i < size; ++i) {
                // Picks the nearest source pixel: a 32 pixel icon drawn at 16 uses every second
                // row and column. The row is rounded down to a whole number before it is
                // multiplied by the width; otherwise the index would land in the middle of a row.
                uint32_t p = img->argb[static_cast<size_t>(j * img->height / size) * img->width +
                                       i * img->width / size];
                // There is no blending: a pixel at least half opaque is drawn solid, and others
                // are skipped.
                if ((p >> 24) >= 128)
                    SetPixelV(hdc, x + i, y + j, RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
            }
        return;
    }
    RECT frame{x + 1, y + 2, x + size - 1, y + size - 2};
    fill(hdc, frame, COLOR_WINDOW);
    FrameRect(hdc, &frame, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT bar{frame.left, frame.top, frame.right, frame.top + 3};
    fill(hdc, bar, COLOR_ACTIVECAPTION);
}

// Prefers the class's small icon, then its large one; the result is null when the class has
// neither.
HICON windowIcon(HWND hwnd) {
    HICON small = reinterpret_cast<HICON>(GetClassLongPtrA(hwnd, GCLP_HICONSM));
    return small ? small : reinterpret_cast<HICON>(GetClassLongPtrA(hwnd, GCLP_HICON));
}

// Shifts the first help item of a row, and all items after it, to the right edge. If the row ends
// at 120 and right is 300, they move by 180 and the items before them stay. A row that is already
// full is left as it is.
void layoutRow(Menu* m, size_t first, size_t end, int right) {
    // Items from a help item on stand at the right end of their row.
    for (size_t i = first; i < end; ++i) {
        if (!(m->items[i].flags & MF_HELP)) continue;
        int shift = right - m->items[end - 1].rect.right;
        if (shift <= 0) return;
        for (size_t k = i; k < end; ++k) OffsetRect(&m->items[k].rect, shift, 0);
        return;
    }
}

}  // namespace

HFONT MenuFont() {
    static HFONT font = nullptr;
    LOGFONTA check;
    // The cached font is checked on each call and made again if its handle has been deleted in the
    // meantime.
    if (!font || !GetObjectA(font, sizeof(check), &check)) {
        LOGFONTA lf{};
        // A negative height asks for the character height, without the internal leading.
        lf.lfHeight = -11;
        lf.lfWeight = FW_NORMAL;
        std::strcpy(lf.lfFaceName, "MS Sans Serif");
        font = CreateFontIndirectA(&lf);
    }
    return font;
}

// Either a tab or '\a' ends the label: "&Close\tAlt+F4" splits into "&Close" here and "Alt+F4" in
// ShortcutOf.
std::string LabelOf(const std::string& text) {
    size_t tab = text.find_first_of("\t\a");
    return tab == std::string::npos ? text : text.substr(0, tab);
}

std::string ShortcutOf(const std::string& text) {
    size_t tab = text.find_first_of("\t\a");
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

char MnemonicOf(const std::string& text) {
    // Goes through unsigned char because toupper is undefined for the negative values that
    // accented characters have where char is signed.
    unsigned char c = static_cast<unsigned char>(text::MnemonicChar(LabelOf(text)));
    return static_cast<char>(std::toupper(c));
}

// Places the items left to right and wraps them into rows. The result is kept until the width or
// the serial changes, so code that sets mdiChild must also call Touch for the buttons to get their
// room. A bar with no items is still one row high.
int LayoutBar(Menu* m, int width) {
    if (m->layoutWidth == width && m->layoutSerial == Serial()) return m->layoutHeight;
    Measure ms;
    int rowH = GetSystemMetrics(SM_CYMENU);
    // Three buttons of 16 pixels, a gap of 2 before the close button and 2 at the right edge make
    // 52; only the first row gives up this room.
    int buttons = m->mdiChild ? 3 * kMdiButtonW + 4 : 0;
    int x = 0, row = 0;
    size_t rowStart = 0;
    for (size_t i = 0; i < m->items.size(); ++i) {
        Item& it = m->items[i];
        int w = barItemWidth(ms, it);
        int avail = std::max(1, width - (row == 0 ? buttons : 0));
        bool brk = (it.flags & (MF_MENUBARBREAK | MF_MENUBREAK)) != 0;
        // An item wraps at a break flag or when it no longer fits: at width 200, items of 90 and
        // 80 share a row and one of 60 starts the next. Testing x > 0 keeps an item wider than the
        // bar from leaving an empty row before it.
        if (x > 0 && (brk || x + w > avail)) {
            // avail still belongs to the row being finished here, so its help items line up with
            // the right edge of that row.
            layoutRow(m, rowStart, i, avail);
            rowStart = i;
            ++row;
            x = 0;
        }
        it.rect = RECT{x, row * rowH, x + w, (row + 1) * rowH};
        x += w;
    }
    layoutRow(m, rowStart, m->items.size(), std::max(1, width - (row == 0 ? buttons : 0)));
    if (m->mdiChild) {
        int top = (rowH - kMdiButtonH) / 2;
        // At width 400 the close button spans 382 to 398, restore 364 to 380 and minimise 348 to
        // 364, which is exactly the reserved 52 pixels.
        RECT close{width - 2 - kMdiButtonW, top, width - 2, top + kMdiButtonH};
        RECT restore = close;
        OffsetRect(&restore, -(kMdiButtonW + 2), 0);
        RECT minimize = restore;
        OffsetRect(&minimize, -kMdiButtonW, 0);
        m->mdiButtons[0] = minimize;
        m->mdiButtons[1] = restore;
        m->mdiButtons[2] = close;
    }
    m->layoutWidth = width;
    m->layoutSerial = Serial();
    m->layoutHeight = (row + 1) * rowH;
    return m->layoutHeight;
}

void DrawBar(Menu* m, HDC hdc, const RECT& r, int sel, int pressedButton) {
    // The item and button rectangles used below come from this call, which costs little when the
    // layout is still current.
    LayoutBar(m, r.right - r.left);
    fill(hdc, r, COLOR_MENU);
    HGDIOBJ oldFont = SelectObject(hdc, MenuFont());
    SetBkMode(hdc, TRANSPARENT);
    for (size_t i = 0; i < m->items.size(); ++i) {
        const Item& it = m->items[i];
        RECT ir = it.rect;
        // Layout is relative to the bar, so every rectangle is moved to where the bar lies in the
        // window.
        OffsetRect(&ir, r.left, r.top);
        bool selected = static_cast<int>(i) == sel || (it.flags & MF_HILITE);
        // The system menu's item shows the window's icon alone and gets no highlight, even when
        // selected.
        if (it.sysOwner) {
            int s = GetSystemMetrics(SM_CXSMICON);
            drawSmallIcon(hdc, ir.left + 2, (ir.top + ir.bottom - s) / 2, s,
                          windowIcon(it.sysOwner));
            continue;
        }
        if (selected) fill(hdc, ir, COLOR_HIGHLIGHT);
        if (it.flags & MF_BITMAP) {
            SIZE bs = bitmapSize(it.bitmap);
            HDC mem = CreateCompatibleDC(hdc);
            HGDIOBJ old = SelectObject(mem, it.bitmap);
            BitBlt(hdc, ir.left + kBarPad, (ir.top + ir.bottom - bs.cy) / 2, bs.cx, bs.cy, mem, 0,
                   0, SRCCOPY);
            SelectObject(mem, old);
            DeleteDC(mem);
            continue;
        }
        drawText(hdc, LabelOf(it.text), ir, DT_SINGLELINE | DT_CENTER | DT_VCENTER, it.Enabled(),
                 selected);
    }
    if (m->mdiChild) {
        static const wm::CaptionGlyph glyphs[3] = {
            wm::CaptionGlyph::Minimize, wm::CaptionGlyph::Restore, wm::CaptionGlyph::Close};
        for (int i = 0; i < 3; ++i) {
            RECT b = m->mdiButtons[i];
            OffsetRect(&b, r.left, r.top);
            wm::DrawCaptionButton(hdc, b, glyphs[i], pressedButton == i);
        }
    }
    SelectObject(hdc, oldFont);
}

// Has to run before DrawPopup, which takes both the item rectangles and the shortcut column from
// here.
SIZE MeasurePopup(Menu* m) {
    Measure ms;
    int itemH = std::max(static_cast<int>(ms.tm.tmHeight) + 4, 17);
    int label = 0, shortcut = 0;
    for (const Item& it : m->items) {
        // Separators stretch to whatever width the other items need.
        if (it.Separator()) continue;
        if (it.flags & MF_BITMAP) {
            label = std::max(label, static_cast<int>(bitmapSize(it.bitmap).cx));
            continue;
        }
        label = std::max(label, ms.Width(visible(LabelOf(it.text))));
        shortcut = std::max(shortcut, ms.Width(ShortcutOf(it.text)));
    }
    // With a longest label of 80 and shortcut of 40 this is 140, and the pop-up is 6 + 17 + 140 +
    // 17 = 180 wide. The shortcuts then run from 120 to 160. Without any shortcut the gap is left
    // out too.
    int textW = label + (shortcut ? kShortcutGap + shortcut : 0);
    int width = 2 * kBorder + kCheckArea + textW + kArrowArea;
    int y = kBorder;
    for (Item& it : m->items) {
        int h = it.Separator() ? kSeparatorHeight : itemH;
        // A tall bitmap makes only its own row higher.
        if (it.flags & MF_BITMAP) h = std::max(h, static_cast<int>(bitmapSize(it.bitmap).cy) + 4);
        it.rect = RECT{kBorder, y, width - kBorder, y + h};
        y += h;
    }
    // The shortcut column starts after the longest text.
    m->shortcutColumn = kBorder + kCheckArea + label + kShortcutGap;
    return SIZE{width, y + kBorder};
}

void DrawPopup(Menu* m, HDC hdc, const RECT& client, int sel) {
    fill(hdc, client, COLOR_MENU);
    RECT edge = client;
    DrawEdge(hdc, &edge, EDGE_RAISED, BF_RECT);
    HGDIOBJ oldFont = SelectObject(hdc, MenuFont());
    SetBkMode(hdc, TRANSPARENT);
    int column = m->shortcutColumn;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const Item& it = m->items[i];
        RECT r = it.rect;
        if (it.Separator()) {
            // A separator row is 8 high, and the etched line sits in its middle: for a row from 3
            // to 11 it covers 6 to 8.
            RECT line{r.left + 1, (r.top + r.bottom) / 2 - 1, r.right - 1,
                      (r.top + r.bottom) / 2 + 1};
            DrawEdge(hdc, &line, EDGE_ETCHED, BF_TOP);
            continue;
        }
        bool selected = static_cast<int>(i) == sel;
        if (selected) fill(hdc, r, COLOR_HIGHLIGHT);
        COLORREF ink = GetSysColor(!it.Enabled() ? COLOR_GRAYTEXT
                                   : selected    ? COLOR_HIGHLIGHTTEXT
                                                 : COLOR_MENUTEXT);
        if (it.flags & MF_CHECKED) {
            RECT area{r.left, r.top, r.left + kCheckArea, r.bottom};
            // Same embossing as for greyed text: the light mark first, offset by one pixel, then
            // the grey one over it. On a highlight the light copy is left out.
            if (!it.Enabled() && !selected) {
                RECT lit = area;
                OffsetRect(&lit, 1, 1);
                drawCheck(hdc, lit, it.radio, GetSysColor(COLOR_3DHILIGHT));
            }
            drawCheck(hdc, area, it.radio, ink);
        }
        if (it.flags & MF_BITMAP) {
            SIZE bs = bitmapSize(it.bitmap);
            HDC mem = CreateCompatibleDC(hdc);
            HGDIOBJ old = SelectObject(mem, it.bitmap);
            BitBlt(hdc, r.left + kCheckArea, (r.top + r.bottom - bs.cy) / 2, bs.cx, bs.cy, mem, 0,
                   0, SRCCOPY);
            SelectObject(mem, old);
            DeleteDC(mem);
        } else {
            RECT tr{r.left + kCheckArea, r.top, r.right - kArrowArea, r.bottom};
            drawText(hdc, LabelOf(it.text), tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT, it.Enabled(),
                     selected);
            RECT sr{column, r.top, r.right - kArrowArea, r.bottom};
            // Shortcuts are measured with any '&' counted, so they are drawn with DT_NOPREFIX to
            // match.
            drawText(hdc, ShortcutOf(it.text), sr,
                     DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX, it.Enabled(), selected);
        }
        if (it.Popup()) {
            // The light copy of a greyed arrow is one pixel right of and below the real one, which
            // is drawn after it.
            if (!it.Enabled() && !selected)
                drawArrow(hdc, r.right - 10, (r.top + r.bottom) / 2 + 1,
                          GetSysColor(COLOR_3DHILIGHT));
            drawArrow(hdc, r.right - 11, (r.top + r.bottom) / 2, ink);
        }
    }
    SelectObject(hdc, oldFont);
}

}  // namespace plat::menus
