// Shared services of the controls: class registration, notifications,
// colours, fonts and the small drawing pieces.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "controls.h"
#include "core/runtime.h"
#include "gdi/text/prefixes.h"
#include "user/wm.h"

namespace plat::ctl {

// Registers the built-in window classes and gives their procedures common ways to report to a
// parent, ask it for colours, measure fonts and draw small pieces. Reports and colour requests
// both pass through NotifyTarget, which sends those of a combo box's drop-down list to the combo
// box. Two things last between calls: the dialog font handle and the memo of font cells, which a
// callback registered by FontCell empties at shutdown. The drawing helpers work in the caller's
// DC, and the disabled text helper puts back the colour and background mode it changed.
LRESULT CALLBACK ComboListProc(HWND, UINT, WPARAM, LPARAM);

namespace {

// The structure starts zeroed, so these classes have no background brush, icon or menu.
// CS_GLOBALCLASS lets windows of any module use them.
void registerOne(const char* name, WNDPROC proc, UINT style, int extra, LPCSTR cursor) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hCursor = LoadCursorA(nullptr, cursor);
    wc.lpszClassName = name;
    wm::RegisterBuiltinClass(wc);
}

}  // namespace

void RegisterControlClasses() {
    // Room for one pointer: StateOf and AttachState keep the control's state object at offset 0.
    // The dialog class asks for DLGWINDOWEXTRA instead, which covers the DWLP_ slots.
    constexpr int kSlot = static_cast<int>(sizeof(void*));
    registerOne("Button", ButtonProc, CS_DBLCLKS | CS_PARENTDC, kSlot, IDC_ARROW);
    registerOne("Static", StaticProc, CS_DBLCLKS | CS_PARENTDC, kSlot, IDC_ARROW);
    registerOne("Edit", EditProc, CS_DBLCLKS | CS_PARENTDC, kSlot, IDC_IBEAM);
    registerOne("ListBox", ListBoxProc, CS_DBLCLKS | CS_PARENTDC, kSlot, IDC_ARROW);
    registerOne("ComboBox", ComboBoxProc, CS_DBLCLKS | CS_PARENTDC, kSlot, IDC_ARROW);
    registerOne(kComboListClass, ComboListProc, CS_DBLCLKS | CS_SAVEBITS, kSlot, IDC_ARROW);
    registerOne("ScrollBar", ScrollBarProc, CS_DBLCLKS | CS_PARENTDC, kSlot, IDC_ARROW);
    registerOne(WC_DIALOG, DefDlgProcA, CS_DBLCLKS | CS_SAVEBITS, DLGWINDOWEXTRA, IDC_ARROW);
}

// ---- Parent ------------------------------------------------------------------------------

HWND NotifyTarget(HWND control) {
    // The drop-down list holds a window handle in its user data, and while that window lives it
    // receives the reports. Otherwise the list falls back to GetParent like the other controls.
    if (IsClass(control, kComboListClass)) {
        HWND owner = reinterpret_cast<HWND>(GetWindowLongPtrA(control, GWLP_USERDATA));
        if (IsWindow(owner)) return owner;
    }
    return GetParent(control);
}

void Notify(HWND control, int code) {
    HWND target = NotifyTarget(control);
    if (!target) return;
    // The cast keeps the low 16 bits, so a negative code such as -2 arrives as 0xFFFE in the high
    // word.
    SendMessageA(target, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), static_cast<WORD>(code)),
                 reinterpret_cast<LPARAM>(control));
}

HBRUSH ControlColor(HWND control, HDC hdc, UINT msg) {
    HWND target = NotifyTarget(control);
    HBRUSH b = nullptr;
    if (target)
        b = reinterpret_cast<HBRUSH>(SendMessageA(target, msg, reinterpret_cast<WPARAM>(hdc),
                                                  reinterpret_cast<LPARAM>(control)));
    uintptr_t v = reinterpret_cast<uintptr_t>(b);
    LOGBRUSH lb;
    // Values 1 to 64 pass without a lookup: Windows accepts a system colour index plus one in
    // place of a brush handle, and that is no GDI object. Other values must describe an object, or
    // DefWindowProcA picks the brush.
    bool valid = (v >= 1 && v <= 64) || (b && GetObjectA(b, sizeof(lb), &lb) != 0);
    if (!valid)
        b = reinterpret_cast<HBRUSH>(DefWindowProcA(control, msg, reinterpret_cast<WPARAM>(hdc),
                                                    reinterpret_cast<LPARAM>(control)));
    return b;
}

// ---- Fonts ---------------------------------------------------------------------------------

HFONT DefaultFont() {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HFONT DialogFont() {
    static HFONT font = nullptr;
    LOGFONTA check;
    // The handle is tested on every call: if the font was deleted meanwhile, it is made again
    // instead of being handed out dead. The height -11 is 8 points at 96 dpi, 8 * 96 / 72 = 10.67,
    // rounded.
    if (!font || !GetObjectA(font, sizeof(check), &check)) {
        LOGFONTA lf{};
        lf.lfHeight = -11;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = ANSI_CHARSET;
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        std::strcpy(lf.lfFaceName, "MS Sans Serif");
        font = CreateFontIndirectA(&lf);
    }
    return font;
}

namespace {

SIZE measureCell(HFONT font) {
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    SIZE letters{};
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    GetTextExtentPoint32A(hdc, kAlphabet, 52, &letters);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    // Mean width of the 52 letters, rounded: a total of 338 gives 338 / 26 = 13, then (13 + 1) / 2
    // = 7 for a mean of 6.5.
    return SIZE{(letters.cx / 26 + 1) / 2, tm.tmHeight};
}

FontMemo<SIZE>& cells() {
    static FontMemo<SIZE> memo;
    return memo;
}

void forgetCells() {
    cells().Clear();
}

}  // namespace

// Every dialog, message box and field asks for the cell of its font: each
// font is measured once, until the layer shuts down.
SIZE FontCell(HFONT font) {
    if (!font) font = DefaultFont();
    LOGFONTA key;
    // A handle that cannot be described has no key, so it is measured without being kept.
    if (!FontMemo<SIZE>::Describe(font, key)) return measureCell(font);
    if (const SIZE* known = cells().Find(key)) return *known;
    runtime::AtShutdown(forgetCells);
    const SIZE cell = measureCell(font);
    cells().Keep(key, cell);
    return cell;
}

// ---- Drawing ----------------------------------------------------------------------------------

void Fill(HDC hdc, const RECT& r, int sysColor) {
    FillRect(hdc, &r, GetSysColorBrush(sysColor));
}

void DrawDisabledText(HDC hdc, const char* text, RECT r, UINT format) {
    int oldMode = SetBkMode(hdc, TRANSPARENT);
    COLORREF old = SetTextColor(hdc, GetSysColor(COLOR_3DHILIGHT));
    // The highlight copy goes down first, one pixel right and below; the grey text drawn after it
    // covers the overlap and leaves a light edge.
    RECT shadow = r;
    OffsetRect(&shadow, 1, 1);
    DrawTextA(hdc, text, -1, &shadow, format);
    SetTextColor(hdc, GetSysColor(COLOR_3DSHADOW));
    DrawTextA(hdc, text, -1, &r, format);
    SetTextColor(hdc, old);
    SetBkMode(hdc, oldMode);
}

namespace {

void triangle(HDC hdc, const RECT& r, int direction, int color, int dx, int dy) {
    int w = r.right - r.left, h = r.bottom - r.top;
    // An odd base gives a tip one pixel wide, and the size stays between 3 and 9. A 16 x 16
    // rectangle gives 8 | 1 = 9 and a depth of 5; a 10 x 10 one gives 5 and a depth of 3.
    int base = std::max(3, (std::min(w, h) / 2) | 1);
    if (base > 9) base = 9;
    int depth = (base + 1) / 2;
    int cx = r.left + w / 2 + dx, cy = r.top + h / 2 + dy;
    HBRUSH b = GetSysColorBrush(color);
    for (int i = 0; i < depth; ++i) {
        int half = depth - 1 - i;  // row i from the tip's far side
        RECT line{};
        switch (direction) {
            case 0:  // up: the tip on top
                // Row i is 2 * i + 1 pixels wide: 1, 3, 5 and so on downwards. The added 1 is
                // needed because FillRect leaves out the right and bottom edges.
                line = RECT{cx - i, cy - depth / 2 + i, cx + i + 1, cy - depth / 2 + i + 1};
                break;
            case 1:
                line = RECT{cx - half, cy - depth / 2 + i, cx + half + 1, cy - depth / 2 + i + 1};
                break;
            case 2:
                line = RECT{cx - depth / 2 + i, cy - i, cx - depth / 2 + i + 1, cy + i + 1};
                break;
            default:
                line = RECT{cx - depth / 2 + i, cy - half, cx - depth / 2 + i + 1, cy + half + 1};
                break;
        }
        FillRect(hdc, &line, b);
    }
}

}  // namespace

void DrawArrow(HDC hdc, const RECT& r, int direction, bool enabled) {
    if (enabled) {
        triangle(hdc, r, direction, COLOR_BTNTEXT, 0, 0);
    } else {
        triangle(hdc, r, direction, COLOR_3DHILIGHT, 1, 1);
        triangle(hdc, r, direction, COLOR_3DSHADOW, 0, 0);
    }
}

void DrawPushFace(HDC hdc, const RECT& r, bool pressed) {
    RECT e = r;
    if (pressed) {
        Fill(hdc, e, COLOR_3DFACE);
        FrameRect(hdc, &e, GetSysColorBrush(COLOR_3DSHADOW));
    } else {
        DrawEdge(hdc, &e, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE);
    }
}

// ---- Text -------------------------------------------------------------------------------------

int Mnemonic(const std::string& text) {
    // Without the cast, a character above 127 could reach tolower as a negative number, which is
    // undefined.
    return std::tolower(static_cast<unsigned char>(text::MnemonicChar(text)));
}

std::string WindowText(HWND hwnd) {
    int n = GetWindowTextLengthA(hwnd);
    // One byte more than the length, for the terminator. The resize below cuts the string to what
    // was really copied, and a failed call gives an empty string.
    std::string s(static_cast<size_t>(std::max(0, n)) + 1, '\0');
    int got = GetWindowTextA(hwnd, s.data(), n + 1);
    s.resize(static_cast<size_t>(std::max(0, got)));
    return s;
}

std::string ClassName(HWND hwnd) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof(name));
    return name;
}

bool IsClass(HWND hwnd, const char* name) {
    char buf[64] = {};
    if (!GetClassNameA(hwnd, buf, sizeof(buf))) return false;
    return strcasecmp(buf, name) == 0;
}

}  // namespace plat::ctl
