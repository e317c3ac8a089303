/*
 * Implements four child windows for choosing a colour, each with its own window procedure and a
 * heap state hung on GWLP_USERDATA. The state is made at WM_NCCREATE and freed at WM_NCDESTROY,
 * and both the procedures and the exported functions reach it through stateOf, which gives null
 * outside that span. In the grid, spectrum and luminance bar, input changes the state, asks for a
 * repaint and then notifies the parent, which reads the new value back with a getter. The exported
 * setters repaint but do not notify, so a parent can call them while handling a notification
 * without starting a loop.
 */
#include "color_controls.h"

#include <algorithm>
#include <vector>

#include "color_model.h"
#include "user/wm.h"

namespace plat::commdlg {
namespace {

// SendMessageA runs the parent's handler before this returns, and that handler reads the control
// back, so callers store the new value first and notify last.
void notify(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code),
                     reinterpret_cast<LPARAM>(hwnd));
}

template <class T>
T* stateOf(HWND hwnd) {
    // Nothing checks that T matches the window: pass only a handle of the class whose procedure
    // uses the same T.
    return reinterpret_cast<T*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

// Creates the state at WM_NCCREATE and deletes it at WM_NCDESTROY.
template <class T>
bool lifecycle(HWND hwnd, UINT msg) {
    if (msg == WM_NCCREATE) {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new T));
    } else if (msg == WM_NCDESTROY) {
        delete stateOf<T>(hwnd);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        // True tells the procedure to go straight to DefWindowProcA, since the state it would look
        // up has just been deleted.
        return true;
    }
    // False also after WM_NCCREATE, so the procedure carries on with the new state and its default
    // case passes the message on; creation fails unless DefWindowProcA gets to answer it.
    return false;
}

void fill(HDC hdc, const RECT& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(hdc, &r, b);
    DeleteObject(b);
}

int clampInt(int v, int lo, int hi) {
    return std::max(lo, std::min(hi, v));
}

// ---- Grid ---------------------------------------------------------------------
struct Grid {
    std::vector<COLORREF> colors;
    // At least 1, because cellRect and the arrow keys divide by it; GridSetColors enforces this.
    int cols = 8;
    int sel = -1;
    // Kept when the selection is cleared to -1, so the arrow keys go on from the last swatch.
    int cursor = 0;  // where the focus rectangle is
    bool focus = false;
};

RECT cellRect(HWND hwnd, const Grid& g, int i) {
    RECT c;
    GetClientRect(hwnd, &c);
    // Rounds up so that a part-filled last row gets its height: 10 colours in 8 columns make (10 +
    // 7) / 8 = 2 rows. An empty grid counts as one row, which avoids dividing by 0.
    int rows = std::max(1, (static_cast<int>(g.colors.size()) + g.cols - 1) / g.cols);
    // Whole pixels only: what is left over from the divisions stays as a strip at the right and
    // bottom that belongs to no cell.
    int w = (c.right - c.left) / g.cols, h = (c.bottom - c.top) / rows;
    int col = i % g.cols, row = i / g.cols;
    return RECT{col * w, row * h, col * w + w, row * h + h};
}

// Tests the same rectangles that paintGrid draws, so clicks and picture agree. PtInRect leaves out
// the right and bottom edges, so a point on a shared border belongs to one cell only.
int cellAt(HWND hwnd, const Grid& g, POINT p) {
    for (int i = 0; i < static_cast<int>(g.colors.size()); ++i) {
        RECT r = cellRect(hwnd, g, i);
        if (PtInRect(&r, p)) return i;
    }
    return -1;
}

void paintGrid(HWND hwnd, Grid& g) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    FillRect(hdc, &c, GetSysColorBrush(COLOR_BTNFACE));
    for (int i = 0; i < static_cast<int>(g.colors.size()); ++i) {
        RECT cell = cellRect(hwnd, g, i);
        RECT sw{cell.left + 3, cell.top + 3, cell.right - 3, cell.bottom - 3};
        if (i == g.sel) {
            // The chosen swatch: a black frame just outside its edge.
            RECT frame{sw.left - 2, sw.top - 2, sw.right + 2, sw.bottom + 2};
            FrameRect(hdc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
        RECT edge = sw;
        // BF_ADJUST shrinks edge to the area inside the border, so the fill that follows does not
        // paint over it.
        DrawEdge(hdc, &edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        fill(hdc, edge, g.colors[static_cast<size_t>(i)]);
        if (i == g.cursor && g.focus) DrawFocusRect(hdc, &cell);
    }
    EndPaint(hwnd, &ps);
}

// Moves cursor and selection together; -1 clears the selection alone. The parent hears of it only
// if tell is set and the selection really changes, so a click on the chosen swatch sends no
// kChanged.
void gridSelect(HWND hwnd, Grid& g, int i, bool tell) {
    if (i >= 0) g.cursor = i;
    if (i == g.sel) {
        InvalidateRect(hwnd, nullptr, FALSE);
        return;
    }
    g.sel = i;
    InvalidateRect(hwnd, nullptr, FALSE);
    if (tell) notify(hwnd, kChanged);
}

LRESULT CALLBACK GridProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (lifecycle<Grid>(hwnd, msg)) return DefWindowProcA(hwnd, msg, wParam, lParam);
    Grid* g = stateOf<Grid>(hwnd);
    if (!g) return DefWindowProcA(hwnd, msg, wParam, lParam);
    int n = static_cast<int>(g->colors.size());
    switch (msg) {
        case WM_PAINT: paintGrid(hwnd, *g); return 0;
        // The paint routine covers the whole client area, so erasing first would only add flicker.
        case WM_ERASEBKGND: return 1;
        // Without this the dialog manager would use the arrow keys to move between controls and
        // WM_KEYDOWN would not see them.
        case WM_GETDLGCODE: return 0x0001;  // DLGC_WANTARROWS
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            g->focus = msg == WM_SETFOCUS;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // The coordinates are signed 16-bit values, hence the casts to short before they widen
            // to int.
            POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            int i = cellAt(hwnd, *g, p);
            SetFocus(hwnd);
            if (i >= 0) gridSelect(hwnd, *g, i, true);
            // The first press of a double click has already come as WM_LBUTTONDOWN and selected
            // the swatch, so kChosen follows a settled selection.
            if (i >= 0 && msg == WM_LBUTTONDBLCLK) notify(hwnd, kChosen);
            return 0;
        }
        case WM_KEYDOWN: {
            if (n == 0) return 0;
            int i = g->cursor;
            switch (wParam) {
                // Moves stop at the edges and do not wrap. With 8 columns and 10 colours, Right
                // stays at 7, and Down from 5 stays too, as 13 is past the end.
                case VK_LEFT: i = i % g->cols ? i - 1 : i; break;
                case VK_RIGHT: i = (i % g->cols) + 1 < g->cols && i + 1 < n ? i + 1 : i; break;
                case VK_UP: i = i >= g->cols ? i - g->cols : i; break;
                case VK_DOWN: i = i + g->cols < n ? i + g->cols : i; break;
                default: return 0;
            }
            // Called even if the cursor did not move: after the selection was cleared, Left in the
            // first column selects the swatch under the cursor.
            gridSelect(hwnd, *g, i, true);
            return 0;
        }
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// ---- Spectrum -----------------------------------------------------------------
struct Spectrum {
    int hue = 0, sat = 0;
    // Cached picture, owned here and freed by the destructor. It does not depend on hue or sat, so
    // only a new size makes it stale.
    HBITMAP image = nullptr;
    int w = 0, h = 0;
    ~Spectrum() {
        if (image) DeleteObject(image);
    }
};

RECT inner(HWND hwnd) {
    RECT c;
    GetClientRect(hwnd, &c);
    InflateRect(&c, -2, -2);  // inside the sunken edge
    return c;
}

// A 32-bit picture of w x h pixels, filled by colorAt(x, y).
template <class F>
HBITMAP makeImage(int w, int h, F colorAt) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // A negative height puts the top row first, so pixel (x, y) is at y * w + x. Rows of 32-bit
    // pixels need no padding.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bm || !bits) return bm;
    auto* px = static_cast<uint32_t*>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            COLORREF c = colorAt(x, y);
            // COLORREF keeps red in the low byte while the bitmap wants blue there, so the bytes
            // swap: pure red goes from 0x0000FF to 0xFF0000.
            px[y * w + x] =
                (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
        }
    return bm;
}

void blit(HDC hdc, HBITMAP bm, int x, int y, int w, int h) {
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, bm);
    BitBlt(hdc, x, y, w, h, mem, 0, 0, SRCCOPY);
    // The old bitmap goes back before the DC is deleted, so that bm is free to be selected or
    // deleted later.
    SelectObject(mem, old);
    DeleteDC(mem);
}

void paintSpectrum(HWND hwnd, Spectrum& s) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    DrawEdge(hdc, &c, EDGE_SUNKEN, BF_RECT);
    RECT in = inner(hwnd);
    int w = in.right - in.left, h = in.bottom - in.top;
    // Both scales divide by size minus one, so a picture one pixel wide or high is not drawn.
    if (w > 1 && h > 1) {
        if (!s.image || s.w != w || s.h != h) {
            if (s.image) DeleteObject(s.image);
            s.image = makeImage(w, h, [w, h](int x, int y) {
                // Hls is filled in the order hue, luminance, saturation. Hue runs from 0 at the
                // left to 239 at the right; saturation falls from kHlsMax at the top to 0 at the
                // bottom, at middle luminance.
                return FromHls({x * 239 / (w - 1), kHlsMax / 2, kHlsMax - y * kHlsMax / (h - 1)});
            });
            s.w = w;
            s.h = h;
        }
        blit(hdc, s.image, in.left, in.top, w, h);
        // The cross hair, open in the middle so the colour shows.
        int x = in.left + s.hue * (w - 1) / 239, y = in.top + (kHlsMax - s.sat) * (h - 1) / kHlsMax;
        // Near a border the bars would reach over the sunken edge; the clip keeps them on the
        // picture. SelectClipRgn uses a copy, so the region remains ours to delete.
        HRGN clip = CreateRectRgn(in.left, in.top, in.right, in.bottom);
        SelectClipRgn(hdc, clip);
        RECT bars[4] = {{x - 10, y - 1, x - 3, y + 2},
                        {x + 4, y - 1, x + 11, y + 2},
                        {x - 1, y - 10, x + 2, y - 3},
                        {x - 1, y + 4, x + 2, y + 11}};
        for (RECT& b : bars) FillRect(hdc, &b, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        SelectClipRgn(hdc, nullptr);
        DeleteObject(clip);
    }
    EndPaint(hwnd, &ps);
}

// The reverse of the scaling in paintSpectrum. With w = 201, x = 100 gives hue 100 * 239 / 200 =
// 119.
void spectrumTrack(HWND hwnd, Spectrum& s, LPARAM lParam) {
    RECT in = inner(hwnd);
    int w = std::max<int>(2, in.right - in.left), h = std::max<int>(2, in.bottom - in.top);
    // During a drag the mouse may leave the window, giving negative or large coordinates; the
    // clamp holds the pick at the nearest edge.
    int x = clampInt(static_cast<short>(LOWORD(lParam)) - in.left, 0, w - 1);
    int y = clampInt(static_cast<short>(HIWORD(lParam)) - in.top, 0, h - 1);
    s.hue = x * 239 / (w - 1);
    s.sat = kHlsMax - y * kHlsMax / (h - 1);
    InvalidateRect(hwnd, nullptr, FALSE);
    notify(hwnd, kChanged);
}

LRESULT CALLBACK SpectrumProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (lifecycle<Spectrum>(hwnd, msg)) return DefWindowProcA(hwnd, msg, wParam, lParam);
    Spectrum* s = stateOf<Spectrum>(hwnd);
    if (!s) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_PAINT: paintSpectrum(hwnd, *s); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONDOWN:
            // Capture keeps the moves coming when the mouse leaves the window, and it also serves
            // as the flag that a drag is on.
            SetCapture(hwnd);
            spectrumTrack(hwnd, *s, lParam);
            return 0;
        case WM_MOUSEMOVE:
            if (GetCapture() == hwnd) spectrumTrack(hwnd, *s, lParam);
            return 0;
        case WM_LBUTTONUP:
            if (GetCapture() == hwnd) ReleaseCapture();
            return 0;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// ---- Luminance bar ------------------------------------------------------------
struct Lum {
    int hue = 0, sat = 0, lum = 0;
};

// Strip at the right of the bar, in pixels, kept free for the arrow.
constexpr int kArrowSpace = 8;

RECT lumBar(HWND hwnd) {
    RECT c;
    GetClientRect(hwnd, &c);
    c.right -= kArrowSpace;
    return c;
}

void paintLum(HWND hwnd, Lum& l) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    FillRect(hdc, &c, GetSysColorBrush(COLOR_BTNFACE));
    RECT bar = lumBar(hwnd);
    DrawEdge(hdc, &bar, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    int h = bar.bottom - bar.top;
    for (int y = 0; y < h; ++y) {
        // The top row has full luminance and the bottom row 0; max keeps a bar one pixel high from
        // dividing by 0.
        int lum = kHlsMax - y * kHlsMax / std::max(1, h - 1);
        RECT row{bar.left, bar.top + y, bar.right, bar.top + y + 1};
        fill(hdc, row, FromHls({l.hue, lum, l.sat}));
    }
    // The arrow points at the luminance from the right.
    int y = bar.top + (kHlsMax - l.lum) * std::max(1, h - 1) / kHlsMax;
    int x = c.right - kArrowSpace + 1;
    POINT tri[3] = {{x, y}, {x + 6, y - 5}, {x + 6, y + 5}};
    HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
    Polygon(hdc, tri, 3);
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    EndPaint(hwnd, &ps);
}

void lumTrack(HWND hwnd, Lum& l, LPARAM lParam) {
    RECT bar = lumBar(hwnd);
    // Takes off the 2 pixels of sunken edge at top and bottom, so the rows here are those paintLum
    // fills and the arrow lands where the mouse is.
    InflateRect(&bar, 0, -2);
    int h = std::max<int>(2, bar.bottom - bar.top);
    int y = clampInt(static_cast<short>(HIWORD(lParam)) - bar.top, 0, h - 1);
    l.lum = kHlsMax - y * kHlsMax / (h - 1);
    InvalidateRect(hwnd, nullptr, FALSE);
    notify(hwnd, kChanged);
}

LRESULT CALLBACK LumProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (lifecycle<Lum>(hwnd, msg)) return DefWindowProcA(hwnd, msg, wParam, lParam);
    Lum* l = stateOf<Lum>(hwnd);
    if (!l) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_PAINT: paintLum(hwnd, *l); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONDOWN:
            SetCapture(hwnd);
            lumTrack(hwnd, *l, lParam);
            return 0;
        case WM_MOUSEMOVE:
            if (GetCapture() == hwnd) lumTrack(hwnd, *l, lParam);
            return 0;
        case WM_LBUTTONUP:
            if (GetCapture() == hwnd) ReleaseCapture();
            return 0;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// ---- Sample ---------------------------------------------------------------------
struct Sample {
    COLORREF color = 0;
};

LRESULT CALLBACK SampleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (lifecycle<Sample>(hwnd, msg)) return DefWindowProcA(hwnd, msg, wParam, lParam);
    Sample* s = stateOf<Sample>(hwnd);
    // Also takes in messages that come before the state exists, as stateOf then gives null.
    if (!s || msg != WM_PAINT)
        return msg == WM_ERASEBKGND ? 1 : DefWindowProcA(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    DrawEdge(hdc, &c, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    fill(hdc, c, s->color);
    EndPaint(hwnd, &ps);
    return 0;
}

void registerClasses() {
    struct {
        const char* name;
        WNDPROC proc;
        // Only the grid has CS_DBLCLKS. The others get the second press of a quick pair as a plain
        // WM_LBUTTONDOWN, so it starts a drag as usual.
        UINT style;
    } classes[] = {{kGridClass, GridProc, CS_DBLCLKS},
                   {kSpectrumClass, SpectrumProc, 0},
                   {kLumClass, LumProc, 0},
                   {kSampleClass, SampleProc, 0}};
    for (const auto& c : classes) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.style = c.style;
        wc.lpfnWndProc = c.proc;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = c.name;
        wm::RegisterBuiltinClass(wc);
    }
}

// The initialiser is run for its effect: it hands registerClasses to the window manager during
// static initialisation.
const bool gRegistered = wm::AddClassRegistrar(&registerClasses);

}  // namespace

// Copies the colours, so later changes must come through GridSetColor. Selection and cursor stay
// as they were.
void GridSetColors(HWND grid, const COLORREF* colors, int count, int cols) {
    if (Grid* g = stateOf<Grid>(grid)) {
        g->colors.assign(colors, colors + count);
        g->cols = std::max(1, cols);
        InvalidateRect(grid, nullptr, FALSE);
    }
}

void GridSetColor(HWND grid, int index, COLORREF color) {
    Grid* g = stateOf<Grid>(grid);
    if (!g || index < 0 || index >= static_cast<int>(g->colors.size())) return;
    g->colors[static_cast<size_t>(index)] = color;
    InvalidateRect(grid, nullptr, FALSE);
}

int GridSelection(HWND grid) {
    Grid* g = stateOf<Grid>(grid);
    return g ? g->sel : -1;
}

void GridSelect(HWND grid, int index) {
    if (Grid* g = stateOf<Grid>(grid)) gridSelect(grid, *g, index, false);
}

COLORREF GridColor(HWND grid, int index) {
    Grid* g = stateOf<Grid>(grid);
    // A bad index gives 0, which is also black, so check GridSelection for -1 first.
    if (!g || index < 0 || index >= static_cast<int>(g->colors.size())) return 0;
    return g->colors[static_cast<size_t>(index)];
}

void SpectrumSet(HWND spectrum, int hue, int sat) {
    if (Spectrum* s = stateOf<Spectrum>(spectrum)) {
        s->hue = clampInt(hue, 0, 239);
        s->sat = clampInt(sat, 0, kHlsMax);
        InvalidateRect(spectrum, nullptr, FALSE);
    }
}

// Without a state both arguments keep their values, so fill them beforehand.
void SpectrumGet(HWND spectrum, int& hue, int& sat) {
    if (Spectrum* s = stateOf<Spectrum>(spectrum)) {
        hue = s->hue;
        sat = s->sat;
    }
}

// Hue and saturation only colour the bar; the clamp on lum keeps the arrow within it.
void LumSet(HWND bar, int hue, int sat, int lum) {
    if (Lum* l = stateOf<Lum>(bar)) {
        *l = {clampInt(hue, 0, 239), clampInt(sat, 0, kHlsMax), clampInt(lum, 0, kHlsMax)};
        InvalidateRect(bar, nullptr, FALSE);
    }
}

int LumGet(HWND bar) {
    Lum* l = stateOf<Lum>(bar);
    return l ? l->lum : 0;
}

void SampleSet(HWND sample, COLORREF color) {
    if (Sample* s = stateOf<Sample>(sample)) {
        s->color = color;
        InvalidateRect(sample, nullptr, FALSE);
    }
}

}  // namespace plat::commdlg
