// The length and integer fields of every dialog, the radio and check helpers
// and the colour swatch, with the services the dialogs share.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "dialogs/dialog_util.h"
#include "dialogs/dialogs.h"
#include "model/program.h"
#include "model/settings.h"
#include "model/units.h"

namespace {

// What a field holds: at most 254 characters.
constexpr int kFieldSize = 255;

constexpr uint16_t kMetric = 4;

std::string FieldText(HWND dialog, int item) {
    char text[kFieldSize] = {};
    GetDlgItemTextA(dialog, item, text, kFieldSize);
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The longest decimal number at the front of a part: a sign, digits, a
// point and digits. An empty part or a lone point is 0; 1.5.2 is 1.5. The
// parts never hold an exponent, so a long run of digits is only large.
double ReadPart(const std::string& part) {
    size_t i = 0;
    bool negative = false;
    if (i < part.size() && part[i] == '-') {
        negative = true;
        ++i;
    }
    std::string number;
    while (i < part.size() && IsDigit(part[i])) number += part[i++];
    if (i < part.size() && part[i] == '.') {
        number += part[i++];
        while (i < part.size() && IsDigit(part[i])) number += part[i++];
    }
    double value = (number.empty() || number == ".") ? 0.0 : std::strtod(number.c_str(), nullptr);
    return negative ? -value : value;
}

// A length beyond any design saturates at 1e30, so that whatever unit and
// scale convert it later, it stays finite: nothing divides by or loops over
// an infinity.
constexpr double kLongest = 1e30;

float ToFloat(double v) {
    if (v > kLongest) return float(kLongest);
    if (v < -kLongest) return float(-kLongest);
    return static_cast<float>(v);
}

// The length of a typed text: only digits, "." and "-" count. A "-" that
// is the very first character is the sign; a later one ends the feet and
// starts the inches (further ones are ignored).
double ReadLengthText(const std::string& text) {
    std::string first, second;
    bool inches = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '-') {
            if (i == 0) {
                first += c;
            } else if (!inches) {
                inches = true;
                second = '0';
            }
        } else if (IsDigit(c) || c == '.') {
            (inches ? second : first) += c;
        }
    }
    double feet = ReadPart(first);
    double length = feet;
    if (inches) {
        double whole = feet * 12.0, rest = ReadPart(second);
        length = whole < 0.0 ? whole - rest : whole + rest;
    }
    // A lone "-" (or "-0") is zero, not a negative zero that shows as "-0".
    return length == 0.0 ? 0.0 : length;
}

// What SetDlgItemLength put into a field: its text, the length it shows (in
// the design unit) and the unit of the number in the text. A field that
// still shows this text, not typed into, reads as the length itself, so that
// a dialog closed untouched keeps every length whatever the format rounded
// away; a typed text is read in the unit the field showed.
struct ShownLength {
    std::string text;
    float value;
    dlg::LengthUnit unit;
};

std::map<HWND, ShownLength>& ShownLengths() {
    static std::map<HWND, ShownLength> shown;
    return shown;
}

const ShownLength* ShownIn(HWND field) {
    auto& shown = ShownLengths();
    auto it = field ? shown.find(field) : shown.end();
    return it == shown.end() ? nullptr : &it->second;
}

void Remember(HWND field, const char* text, float value, dlg::LengthUnit unit) {
    if (!field) return;
    auto& shown = ShownLengths();
    // The fields of dialogs that have ended are forgotten.
    for (auto it = shown.begin(); it != shown.end();)
        it = IsWindow(it->first) ? std::next(it) : shown.erase(it);
    shown[field] = ShownLength{text, value, unit};
}

// A number typed in the unit shown, in the design unit.
double ToDesignUnit(double v, dlg::LengthUnit unit, const DesignSettings* s) {
    switch (unit) {
        case dlg::LengthUnit::Inches: return InchesToUnits(ToFloat(v), s);
        case dlg::LengthUnit::Centimetres: return InchesToUnits(CentimetersToInches(ToFloat(v)), s);
        case dlg::LengthUnit::Design: return v;
    }
    return v;
}

}  // namespace

namespace dlg {

int Run(int templateId, DLGPROC proc) {
    INT_PTR r = DialogBoxParamA(gAppInstance, MAKEINTRESOURCEA(templateId), gFrameWindow, proc, 0);
    return static_cast<int16_t>(r);
}

void Center(HWND window) {
    RECT r;
    if (!GetWindowRect(window, &r)) return;
    int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RGB16 FromColorRef(COLORREF c) {
    return RGB16{static_cast<uint16_t>(GetRValue(c) * 257),
                 static_cast<uint16_t>(GetGValue(c) * 257),
                 static_cast<uint16_t>(GetBValue(c) * 257)};
}

void Inform(const char* text) {
    MessageBoxA(nullptr, text, gAlertTitle, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

float AbsLength(HWND dialog, int item) {
    float v = GetDlgItemLength(dialog, item);
    // Only a typed length is made positive: one left as shown stays as it was.
    if (LengthUntouched(dialog, item)) return v;
    return v < 0.0f ? -v : v;
}

uint8_t Checked(HWND dialog, int item) {
    return IsDlgButtonChecked(dialog, item) == BST_CHECKED ? 1 : 0;
}

float LeadingNumber(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    std::string part;
    if (*p == '-' || *p == '+') part += *p++;
    if (part == "+") part.clear();
    while ((*p >= '0' && *p <= '9') || *p == '.') part += *p++;
    return ToFloat(ReadPart(part));
}

int32_t Trunc32(double value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

float HostWallHeight(const ObjectRecord* opening, const DesignSettings* s) {
    const ObjectRecord* wall = opening->parent;
    bool hosted = wall && wall->kind == OBJ_WALL;
    return UnitsToPoints(hosted ? WallHeight(wall) : 96.0f, s, 0);
}

}  // namespace dlg

float GetDlgItemLength(HWND dialog, int item) {
    const DesignSettings* s = CurrentSettings();
    if (!s) return 0.0f;
    const std::string text = FieldText(dialog, item);
    const ShownLength* shown = ShownIn(GetDlgItem(dialog, item));
    if (dlg::LengthUntouched(dialog, item)) return shown->value;
    // A field never filled is read in the unit of the dialog form.
    const dlg::LengthUnit unit = shown ? shown->unit : dlg::FormattedUnit(s, 0);
    return ToFloat(ToDesignUnit(ReadLengthText(text), unit, s));
}

namespace dlg {

bool LengthUntouched(HWND dialog, int item) {
    HWND field = GetDlgItem(dialog, item);
    const ShownLength* shown = ShownIn(field);
    // Typing marks the field modified, even when it types the same text.
    return shown && shown->text == FieldText(dialog, item) &&
           !SendMessageA(field, EM_GETMODIFY, 0, 0);
}

bool TypedInFeetAndInches(HWND dialog, int item) {
    std::string text = FieldText(dialog, item);
    return text.size() > 1 && text.find('-', 1) != std::string::npos;
}

}  // namespace dlg

float GetDlgItemAngle(HWND dialog, int item) {
    if (!CurrentSettings()) return 0.0f;
    return ToFloat(ReadLengthText(FieldText(dialog, item)));
}

void SetDlgItemLength(HWND dialog, int item, float value, const DesignSettings* s, bool focus,
                      uint8_t raw) {
    if (!dialog || !s) return;
    // The whole-inch formats write inches in their raw form whatever the
    // unit system; a metric design's field shows centimetres instead, the
    // unit its user types.
    const uint16_t format = GetStored(s, DS_NUMBER_FORMAT);
    if (Get(s, DS_UNIT_SYSTEM) == kMetric && (format == 5063 || format == 5064)) raw = 0;
    char text[256];
    FormatLength(value, text, sizeof text, s, raw);
    SetDlgItemTextA(dialog, item, text);
    Remember(GetDlgItem(dialog, item), text, value, dlg::FormattedUnit(s, raw));
    if (!focus) return;
    HWND field = GetDlgItem(dialog, item);
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
}

int32_t GetDlgItemInteger(HWND dialog, int item) {
    std::string text = FieldText(dialog, item);
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t v = 0;
    const int64_t limit = negative ? int64_t(INT32_MAX) + 1 : INT32_MAX;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        v = v * 10 + (text[i] - '0');
        if (v > limit) v = limit;
    }
    return static_cast<int32_t>(negative ? -v : v);
}

void SetDlgItemInteger(HWND dialog, int item, int32_t value, bool focus) {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
    SetDlgItemTextA(dialog, item, text);
    if (!focus) return;
    HWND field = GetDlgItem(dialog, item);
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
}

void SetRadioButton(HWND dialog, int id, int first, int last) {
    CheckRadioButton(dialog, first, last, id);
}

void SetDlgItemCheck(HWND dialog, int item, bool on) {
    SendDlgItemMessageA(dialog, item, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

void PaintColorSwatch(HWND dialog, int item, COLORREF color) {
    HWND swatch = GetDlgItem(dialog, item);
    if (!swatch) return;
    HDC dc = GetDC(swatch);
    if (!dc) return;
    RECT r;
    GetClientRect(swatch, &r);
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ old = SelectObject(dc, brush);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, old);
    DeleteObject(brush);
    ReleaseDC(swatch, dc);
    ValidateRect(swatch, nullptr);
}
