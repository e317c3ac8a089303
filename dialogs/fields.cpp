// The length and integer fields of every dialog, the radio and check helpers
// and the colour swatch, with the services the dialogs share.
#include <cmath>
#include <cstdint>
#include <cstdio>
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

bool MetricDesign(const DesignSettings* s) {
    return Get(s, DS_UNIT_SYSTEM) == kMetric;
}

// A text of blanks alone, or none.
bool Blank(const std::string& text) {
    for (char c : text)
        if (!IsLengthBlank(c)) return false;
    return true;
}

// What SetDlgItemLength put into a field: its text, the length it shows (in
// the design unit), the unit of the number in the text and its decimals. A
// field that still shows this text, not typed into, reads as the length
// itself, so that a dialog closed untouched keeps every length whatever the
// format rounded away; a typed text is read in the unit the field showed.
struct ShownLength {
    std::string text;
    float value;
    dlg::LengthUnit unit;
    int decimals;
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

void Remember(HWND field, const ShownLength& length) {
    if (!field) return;
    auto& shown = ShownLengths();
    // The fields of dialogs that have ended are forgotten.
    for (auto it = shown.begin(); it != shown.end();)
        it = IsWindow(it->first) ? std::next(it) : shown.erase(it);
    shown[field] = length;
}

// A number typed in the unit shown, in the design unit.
double ToDesignUnit(double v, dlg::LengthUnit unit, const DesignSettings* s) {
    switch (unit) {
        case dlg::LengthUnit::Inches: return InchesToUnits(SaturatedLength(v), s);
        case dlg::LengthUnit::Centimetres:
            return InchesToUnits(CentimetersToInches(SaturatedLength(v)), s);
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
    return SaturatedLength(ReadLeadingDecimal(part));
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
    // A text that is no length reads as nothing: the dialogs refuse it
    // before they read their fields.
    const TypedLength typed = ReadTypedLength(text, MetricDesign(s));
    if (!typed.ok) return 0.0f;
    if (typed.unit != TypedUnit::Plain)
        return SaturatedLength(TypedLengthToUnitCode(typed.unit, typed.value, GetUnitCode(s)));
    // A plain number counts in the unit the field shows; a field never
    // filled in that of the dialog form.
    const dlg::LengthUnit unit = shown ? shown->unit : dlg::FormattedUnit(s, 0);
    return SaturatedLength(ToDesignUnit(typed.value, unit, s));
}

namespace dlg {

bool LengthUntouched(HWND dialog, int item) {
    HWND field = GetDlgItem(dialog, item);
    const ShownLength* shown = ShownIn(field);
    // Typing marks the field modified, even when it types the same text.
    return shown && shown->text == FieldText(dialog, item) &&
           !SendMessageA(field, EM_GETMODIFY, 0, 0);
}

bool LengthReadable(HWND dialog, int item) {
    const DesignSettings* s = CurrentSettings();
    if (!s || LengthUntouched(dialog, item)) return true;
    return ReadTypedLength(FieldText(dialog, item), MetricDesign(s)).ok;
}

bool NumberReadable(HWND dialog, int item) {
    if (LengthUntouched(dialog, item)) return true;
    return ReadTypedNumber(FieldText(dialog, item)).ok;
}

bool AngleReadable(HWND dialog, int item) {
    const std::string text = FieldText(dialog, item);
    return Blank(text) || ReadTypedNumber(text).ok;
}

bool TypedInches(HWND dialog, int item, double* inches) {
    const DesignSettings* s = CurrentSettings();
    if (!s || !inches || LengthUntouched(dialog, item)) return false;
    const TypedLength typed = ReadTypedLength(FieldText(dialog, item), MetricDesign(s));
    if (!typed.ok || typed.unit == TypedUnit::Plain) return false;
    *inches = TypedLengthToInches(typed.unit, typed.value);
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
    while (!text.empty() && (text.back() == ':' || IsLengthBlank(text.back()))) text.pop_back();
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

// The unit and the decimals of the number a field shows: as SetDlgItemLength
// filled it, or for a field never filled, the dialog form's; `code` is the
// unit code of a number in the design unit (the design's own, or the one
// the caller counts the field's plain numbers in).
struct FieldForm {
    dlg::LengthUnit unit;
    int decimals;
    uint16_t code;
};

FieldForm FormOf(HWND field, const DesignSettings* s, uint16_t plainCode) {
    if (plainCode) {
        const int decimals = ShownIn(field) ? ShownIn(field)->decimals : 0;
        return {dlg::LengthUnit::Design, decimals, plainCode};
    }
    if (const ShownLength* shown = ShownIn(field))
        return {shown->unit, shown->decimals, GetUnitCode(s)};
    return {dlg::FormattedUnit(s, 0), dlg::FormattedDecimals(s, 0), GetUnitCode(s)};
}

// A length in inches in the unit a field shows its number in.
double InShownUnit(double inches, const FieldForm& form) {
    switch (form.unit) {
        case dlg::LengthUnit::Inches: return inches;
        case dlg::LengthUnit::Centimetres: return inches / InchesPerUnit(UNIT_CENTIMETERS);
        case dlg::LengthUnit::Design: return inches / InchesPerUnit(form.code);
    }
    return inches;
}

// A least length in inches as a message names it in a field's form.
std::string LeastText(double inches, const FieldForm& form) {
    char least[64];
    dlg::FormatLeast(InShownUnit(inches, form), form.unit, form.decimals, least, sizeof least);
    return least;
}

// An amount above zero rounded up to two significant digits: the least size
// named short in every unit (0.016 inches, 0.0014 feet, 0.4 mm), and taken
// when typed as named.
double RoundedUpToTwoDigits(double amount) {
    if (!(amount > 0.0) || !std::isfinite(amount)) return amount;
    const double scale = std::pow(10.0, 1.0 - std::floor(std::log10(amount)));
    // A hair below the product keeps an amount that is already two digits.
    return std::ceil(amount * scale * (1.0 - 1e-9)) / scale;
}

// The length of a typed field in inches: a plain number counted in the unit
// its field shows, or in `plainCode` where the caller gives one; a length
// typed with its unit in that unit.
double TypedFieldInches(HWND dialog, int id, const DesignSettings* s, uint16_t plainCode) {
    double inches = 0.0;
    if (plainCode && dlg::TypedInches(dialog, id, &inches)) return inches;
    const float v = GetDlgItemLength(dialog, id);
    return plainCode ? UnitCodeToInches(v, plainCode) : UnitsToInches(v, s);
}

// Why a field's length is refused, as its message ends ("" when it is
// taken): not above zero; above zero but less than the least size of every
// design (kLeastSize), named in the unit the field's numbers count in; or
// below the least length of its declaration, which the message names in the
// unit and form the field shows, as exactly as it takes to meet it. A size
// that the field shows rounded, even to 0 (0.5 feet in whole feet), is taken
// as the format shows every length rounded.
std::string BelowLeast(HWND dialog, const dlg::LengthField& f, const DesignSettings* s,
                       uint16_t plainCode) {
    using Least = dlg::LengthField::Least;
    if (f.least == Least::Any || dlg::LengthUntouched(dialog, f.id)) return "";
    const double inches = TypedFieldInches(dialog, f.id, s, plainCode);
    const FieldForm form = FormOf(GetDlgItem(dialog, f.id), s, plainCode);
    if (f.least == Least::AboveZero) {
        if (!(inches > 0.0)) return "must be greater than zero.";
        if (inches >= dlg::kLeastSize * (1.0f - kLeastSlack)) return "";
        char least[64];
        dlg::FormatLeast(RoundedUpToTwoDigits(InShownUnit(dlg::kLeastSize, form)), form.unit,
                         form.decimals, least, sizeof least);
        return std::string("must be at least ") + least + ".";
    }
    if (inches >= f.inches * (1.0f - kLeastSlack)) return "";
    if (f.inches == 0.0f) return "cannot be less than zero.";
    return "must be at least " + LeastText(f.inches, form) + ".";
}

// What a refused text with a comma is told: decimals follow a point.
std::string CommaNote(HWND dialog, int item) {
    if (FieldText(dialog, item).find(',') == std::string::npos) return "";
    return "  Use a point before the decimals, not a comma: 12.5, not 12,5.";
}

const char* const kNumberForms = "must be a number such as 6, 5.5, 3/8 or 5 1/2";

bool FieldsReadable(HWND dialog, std::initializer_list<dlg::LengthField> fields,
                    uint16_t plainCode) {
    const DesignSettings* s = CurrentSettings();
    for (const dlg::LengthField& f : fields) {
        HWND field = GetDlgItem(dialog, f.id);
        // A field the user cannot see cannot be mended: it reads as it is.
        if (!field || !IsWindowVisible(field)) continue;
        std::string fault;
        if (!dlg::LengthReadable(dialog, f.id))
            fault = std::string(kNumberForms) + ", which may be followed by " +
                    (MetricDesign(s) ? "mm, cm or m." : "ft, in, ' or \".") +
                    CommaNote(dialog, f.id);
        else
            fault = BelowLeast(dialog, f, s, plainCode);
        if (fault.empty()) continue;
        return dlg::Refuse(dialog, f.id,
                           "The " + (f.name ? f.name : dlg::FieldName(dialog, f.id)) + " " + fault);
    }
    return true;
}

// The first visible field of the list that does not hold a plain number
// as `readable` reads it is refused, named, with the forms it takes.
bool PlainFieldsReadable(HWND dialog, std::initializer_list<int> fields,
                         bool (*readable)(HWND, int), const char* forms) {
    for (int id : fields) {
        HWND field = GetDlgItem(dialog, id);
        if (!field || !IsWindowVisible(field) || readable(dialog, id)) continue;
        return dlg::Refuse(
            dialog, id,
            "The " + dlg::FieldName(dialog, id) + " " + forms + "." + CommaNote(dialog, id));
    }
    return true;
}

}  // namespace

namespace dlg {

bool LengthsReadable(HWND dialog, std::initializer_list<LengthField> fields, uint16_t plainCode) {
    return FieldsReadable(dialog, fields, plainCode);
}

bool NumbersReadable(HWND dialog, std::initializer_list<int> fields) {
    return PlainFieldsReadable(dialog, fields, NumberReadable, kNumberForms);
}

bool AnglesReadable(HWND dialog, std::initializer_list<int> fields) {
    return PlainFieldsReadable(dialog, fields, AngleReadable,
                               "must be a number such as 90, 22.5, 1/2 or 22 1/2");
}

bool Refuse(HWND dialog, int item, const std::string& message) {
    Inform(message.c_str());
    HWND field = GetDlgItem(dialog, item);
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
    return false;
}

}  // namespace dlg

float GetDlgItemAngle(HWND dialog, int item) {
    if (!CurrentSettings()) return 0.0f;
    // An empty field, and a text that is no number, read as 0: the dialogs
    // refuse the latter before they read their fields.
    const TypedNumber typed = ReadTypedNumber(FieldText(dialog, item));
    return typed.ok ? SaturatedLength(typed.value) : 0.0f;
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
    Remember(GetDlgItem(dialog, item),
             ShownLength{text, value, dlg::FormattedUnit(s, raw), dlg::FormattedDecimals(s, raw)});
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
    for (; i < text.size() && IsLengthDigit(text[i]); ++i) {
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
