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

// ---- Lengths typed with their unit ------------------------------------------

// The unit a typed length gives after its number.
enum class Named { None, Inches, Feet, Millimetres, Centimetres, Metres, Unknown };

// A typed text read as a length: ok false when it holds no number, or a unit
// the design's unit system does not know, or more than one length. Without a
// unit (None) the value is the plain reading of the digits, as it always
// was; with one it counts in that unit (feet and inches in inches).
struct Typed {
    bool ok;
    Named unit;
    double value;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A sign of a unit: a letter, the foot sign or the inch sign.
bool IsUnitSign(char c) {
    return IsLetter(c) || c == '\'' || c == '"';
}

void SkipBlanks(const std::string& t, size_t& i) {
    while (i < t.size() && IsBlank(t[i])) ++i;
}

// Digits, a point and digits, at least one digit among them.
bool ScanNumber(const std::string& t, size_t& i, double& value) {
    std::string number;
    size_t j = i;
    while (j < t.size() && IsDigit(t[j])) number += t[j++];
    if (j < t.size() && t[j] == '.') {
        number += t[j++];
        while (j < t.size() && IsDigit(t[j])) number += t[j++];
    }
    if (number.empty() || number == ".") return false;
    value = std::strtod(number.c_str(), nullptr);
    i = j;
    return true;
}

// A unit's name: one foot or inch sign, or a run of letters (in lower case).
std::string ScanUnit(const std::string& t, size_t& i) {
    if (i < t.size() && (t[i] == '\'' || t[i] == '"')) return std::string(1, t[i++]);
    std::string name;
    while (i < t.size() && IsLetter(t[i])) name += char(t[i++] | 0x20);
    return name;
}

// The units of each system: millimetres, centimetres and metres in a metric
// design; feet and inches, by name or by sign, in an English one.
Named UnitNamed(const std::string& name, bool metric) {
    if (metric) {
        if (name == "mm") return Named::Millimetres;
        if (name == "cm") return Named::Centimetres;
        if (name == "m") return Named::Metres;
    } else {
        if (name == "ft" || name == "'") return Named::Feet;
        if (name == "in" || name == "\"") return Named::Inches;
    }
    return Named::Unknown;
}

// Feet and inches from a foot count and an optional inch part after it
// ("5'-3\"", "5 ft 3 in", "5'-3", "5'"); the inch part may be separated by a
// "-" and may carry the inch sign.
bool ScanInchPart(const std::string& t, size_t& i, double feet, double& inches) {
    SkipBlanks(t, i);
    if (i < t.size() && t[i] == '-') ++i;
    SkipBlanks(t, i);
    double rest = 0.0;
    if (ScanNumber(t, i, rest)) {
        SkipBlanks(t, i);
        const std::string name = ScanUnit(t, i);
        if (!name.empty() && UnitNamed(name, false) != Named::Inches) return false;
    }
    inches = feet * 12.0 + rest;
    return true;
}

// Whether blanks stand between two numbers ("1 2"), which make no length.
bool TwoNumbers(const std::string& text) {
    auto isPart = [](char c) { return IsDigit(c) || c == '.'; };
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (!IsBlank(text[i]) || !isPart(text[i - 1])) continue;
        size_t j = i;
        while (j < text.size() && IsBlank(text[j])) ++j;
        if (j < text.size() && isPart(text[j])) return true;
    }
    return false;
}

Typed ReadTyped(const std::string& text, bool metric) {
    bool digits = false, signs = false;
    for (char c : text) {
        digits = digits || IsDigit(c);
        signs = signs || IsUnitSign(c);
    }
    if (!digits) return {false, Named::None, 0.0};
    if (!signs) return {!TwoNumbers(text), Named::None, ReadLengthText(text)};
    size_t i = 0;
    SkipBlanks(text, i);
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    double number = 0.0;
    if (!ScanNumber(text, i, number)) return {false, Named::None, 0.0};
    SkipBlanks(text, i);
    const std::string name = ScanUnit(text, i);
    Named unit = name.empty() ? Named::None : UnitNamed(name, metric);
    if (unit == Named::Unknown) return {false, unit, 0.0};
    if (unit == Named::Feet) {
        // Feet alone stay feet; with an inch part they read as inches.
        size_t after = i;
        SkipBlanks(text, after);
        if (after < text.size()) {
            if (!ScanInchPart(text, i, number, number)) return {false, unit, 0.0};
            unit = Named::Inches;
        }
    } else if (unit == Named::None) {
        // Only the inch sign after feet and inches: 5-3".
        if (metric || i >= text.size() || text[i] != '-') return {false, unit, 0.0};
        ++i;
        SkipBlanks(text, i);
        double rest = 0.0;
        if (!ScanNumber(text, i, rest)) return {false, unit, 0.0};
        SkipBlanks(text, i);
        if (UnitNamed(ScanUnit(text, i), false) != Named::Inches) return {false, unit, 0.0};
        number = number * 12.0 + rest;
        unit = Named::Inches;
    }
    SkipBlanks(text, i);
    if (i != text.size()) return {false, Named::Unknown, 0.0};
    return {true, unit, negative ? -number : number};
}

bool MetricDesign(const DesignSettings* s) {
    return Get(s, DS_UNIT_SYSTEM) == kMetric;
}

// A length typed with its unit, in inches.
double NamedToInches(Named unit, double v) {
    const float f = ToFloat(v);
    switch (unit) {
        case Named::Feet: return FeetToInches(f);
        case Named::Millimetres: return MillimetersToInches(f);
        case Named::Centimetres: return CentimetersToInches(f);
        case Named::Metres: return MetersToInches(f);
        default: return v;
    }
}

// A length typed with its unit, in the design unit: as typed when it names
// the design's own unit, else through inches.
double NamedToDesignUnit(Named unit, double v, const DesignSettings* s) {
    const uint16_t code = GetUnitCode(s);
    const bool own = (unit == Named::Inches && code == UNIT_INCHES) ||
                     (unit == Named::Feet && code == UNIT_FEET) ||
                     (unit == Named::Millimetres && code == UNIT_MILLIMETERS) ||
                     (unit == Named::Centimetres && code == UNIT_CENTIMETERS) ||
                     (unit == Named::Metres && code == UNIT_METERS);
    return own ? v : InchesToUnits(ToFloat(NamedToInches(unit, v)), s);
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
    const SettingsWatch watch;
    INT_PTR r = DialogBoxParamA(gAppInstance, MAKEINTRESOURCEA(templateId), gFrameWindow, proc, 0);
    watch.MarkIfChanged();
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
    return hosted ? UnitsToPoints(WallHeight(wall), s, 0) : InchesToPoints(96.0f, s);
}

}  // namespace dlg

float GetDlgItemLength(HWND dialog, int item) {
    const DesignSettings* s = CurrentSettings();
    if (!s) return 0.0f;
    const std::string text = FieldText(dialog, item);
    const ShownLength* shown = ShownIn(GetDlgItem(dialog, item));
    if (dlg::LengthUntouched(dialog, item)) return shown->value;
    const Typed typed = ReadTyped(text, MetricDesign(s));
    if (typed.ok && typed.unit != Named::None)
        return ToFloat(NamedToDesignUnit(typed.unit, typed.value, s));
    // A plain number (or a text the dialogs refuse) reads its digits, in the
    // unit the field shows; a field never filled in that of the dialog form.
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

bool LengthReadable(HWND dialog, int item) {
    const DesignSettings* s = CurrentSettings();
    if (!s || LengthUntouched(dialog, item)) return true;
    return ReadTyped(FieldText(dialog, item), MetricDesign(s)).ok;
}

bool AngleReadable(HWND dialog, int item) {
    const std::string text = FieldText(dialog, item);
    bool digits = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\xB0') {  // the degree sign
            ++i;
            continue;
        }
        if (c == '\'' || c == '"') return false;
        if (!IsLetter(c)) {
            digits = digits || IsDigit(c);
            ++i;
            continue;
        }
        const std::string name = ScanUnit(text, i);
        if (name != "deg" && name != "degrees") return false;
    }
    return digits;
}

bool TypedInches(HWND dialog, int item, double* inches) {
    const DesignSettings* s = CurrentSettings();
    if (!s || !inches || LengthUntouched(dialog, item)) return false;
    const Typed typed = ReadTyped(FieldText(dialog, item), MetricDesign(s));
    if (!typed.ok || typed.unit == Named::None) return false;
    *inches = NamedToInches(typed.unit, typed.value);
    return true;
}

}  // namespace dlg

namespace {

std::string WindowText(HWND window) {
    char text[kFieldSize] = {};
    GetWindowTextA(window, text, kFieldSize);
    return text;
}

bool HasClass(HWND window, const char* name) {
    char cls[32] = {};
    GetClassNameA(window, cls, sizeof cls);
    return lstrcmpiA(cls, name) == 0;
}

LONG ButtonType(HWND window) {
    return GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK;
}

bool IsGroupBox(HWND window) {
    return HasClass(window, "BUTTON") && ButtonType(window) == BS_GROUPBOX;
}

bool IsRadio(HWND window) {
    const LONG type = ButtonType(window);
    return HasClass(window, "BUTTON") && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

// A label's words: its text without the colon after them.
std::string Words(std::string text) {
    while (!text.empty() && (text.back() == ':' || IsBlank(text.back()))) text.pop_back();
    return text;
}

// The group box around a control, none outside every group.
HWND GroupAround(HWND dialog, HWND control) {
    RECT c;
    GetWindowRect(control, &c);
    for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (!IsGroupBox(w)) continue;
        RECT g;
        GetWindowRect(w, &g);
        if (c.left >= g.left && c.right <= g.right && c.top >= g.top && c.bottom <= g.bottom)
            return w;
    }
    return nullptr;
}

// Whether another label of the dialog has the same words.
bool SharedLabel(HWND dialog, HWND label) {
    const std::string words = Words(WindowText(label));
    for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w != label && HasClass(w, "STATIC") && Words(WindowText(w)) == words) return true;
    return false;
}

}  // namespace

namespace dlg {

std::string FieldName(HWND dialog, int item) {
    HWND field = GetDlgItem(dialog, item);
    if (!field) return "value";
    // The label: the nearest text or choice before the field, within its
    // group.
    HWND label = nullptr;
    for (HWND w = GetWindow(field, GW_HWNDPREV); w && !label; w = GetWindow(w, GW_HWNDPREV)) {
        if (IsGroupBox(w) || HasClass(w, "EDIT")) break;
        if ((HasClass(w, "STATIC") || IsRadio(w)) && !Words(WindowText(w)).empty()) label = w;
    }
    HWND group = GroupAround(dialog, field);
    const std::string groupWords = group ? Words(WindowText(group)) : "";
    if (!label) return groupWords.empty() ? "value" : groupWords;
    const std::string words = Words(WindowText(label));
    // A choice's field ("Custom:") takes the group's words after its own, a
    // label that two fields share ("Horizontal:") the group's before them.
    if (!groupWords.empty() && IsRadio(label)) return words + " " + groupWords;
    if (!groupWords.empty() && SharedLabel(dialog, label)) return groupWords + " " + words;
    return words;
}

}  // namespace dlg

namespace {

// A typed length that lies this little below the least of its field counts as
// that least: 30.48 cm, the 12 inches a metric field shows, read back as
// 11.99998 inches.
constexpr float kLeastSlack = 1e-5f;

// Why a field's length is refused, as its message ends ("" when it is
// taken): not above zero, or below the least length of its declaration, which
// the message shows in the dialog form.
std::string BelowLeast(HWND dialog, const dlg::LengthField& f, const DesignSettings* s) {
    using Least = dlg::LengthField::Least;
    if (f.least == Least::Any || dlg::LengthUntouched(dialog, f.id)) return "";
    const float v = GetDlgItemLength(dialog, f.id);
    if (f.least == Least::AboveZero) return v > 0.0f ? "" : "must be greater than zero.";
    if (UnitsToInches(v, s) >= f.inches * (1.0f - kLeastSlack)) return "";
    if (f.inches == 0.0f) return "cannot be less than zero.";
    char least[256];
    FormatLength(InchesToUnits(f.inches, s), least, sizeof least, s, 0);
    return std::string("must be at least ") + least + ".";
}

}  // namespace

namespace dlg {

bool LengthsReadable(HWND dialog, std::initializer_list<LengthField> fields) {
    const DesignSettings* s = CurrentSettings();
    for (const LengthField& f : fields) {
        HWND field = GetDlgItem(dialog, f.id);
        // A field the user cannot see cannot be mended: it reads as it is.
        if (!field || !IsWindowVisible(field)) continue;
        std::string fault;
        if (!LengthReadable(dialog, f.id))
            fault = std::string("must be a number, which may be followed by ") +
                    (MetricDesign(s) ? "mm, cm or m." : "ft, in, ' or \".");
        else
            fault = BelowLeast(dialog, f, s);
        if (fault.empty()) continue;
        const std::string text = "The " + (f.name ? f.name : FieldName(dialog, f.id)) + " " + fault;
        Inform(text.c_str());
        SetFocus(field);
        SendMessageA(field, EM_SETSEL, 0, -1);
        return false;
    }
    return true;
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
