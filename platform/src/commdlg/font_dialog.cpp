// ChooseFontA: the installed faces, their styles and sizes, each a field
// over a list, with the effects (strikeout, underline, colour) when asked
// for and a sample of the font.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commdlg.h"
#include "common.h"
#include "gdi/text/font_match.h"
#include "kernel/cp1252.h"
#include "user/wm.h"

namespace plat::commdlg {
namespace {

// Shows a modal font dialog and puts the choice back into the caller's CHOOSEFONTA. ChooseFontA
// checks the record, startFrom fills a Picker on its stack, and the dialog procedure reaches that
// Picker through DWLP_USER until the modal loop ends. The edit fields are the source of truth: a
// pick in a list is first copied into its field, then readFields parses the fields into the Picker
// and showSample redraws the preview from it. OK runs the same parse with strict checks, and
// writeBack runs only after it, so a cancelled dialog leaves the caller's record alone.
enum : int {
    kFaceLabel = 1088,
    kFace = 1152,
    kFaces = 1136,
    kStyleLabel = 1089,
    kStyle = 1153,
    kStyles = 1137,
    kSizeLabel = 1090,
    kSize = 1154,
    kSizes = 1138,
    kEffects = 1072,
    kStrikeout = 1040,
    kUnderline = 1041,
    kColorLabel = 1091,
    kColor = 1139,
    kSampleBox = 1073,
    kSample = 1092,
};

constexpr char kSampleClass[] = "PlatformFontSample";
// The position carries the meaning: bit 0 is italic and 2 or more is bold, so 3 is "Bold Italic".
// logFontOf, startFrom and writeBack all rely on this, so the order must not change.
const char* const kStyleNames[] = {"Regular", "Italic", "Bold", "Bold Italic"};
const int kSizeList[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// Bounds both a typed size and the size taken from the caller's font. The message in readFields
// spells the number out, so the two must change together.
constexpr int kMaxPoints = 1638;

struct NamedColor {
    const char* name;
    COLORREF color;
};
// The combo box is filled in this order, and readFields uses its selected line as an index here.
// The loops elsewhere count on sixteen entries.
const NamedColor kColors[] = {
    {"Black", RGB(0, 0, 0)},       {"Maroon", RGB(128, 0, 0)},    {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},   {"Navy", RGB(0, 0, 128)},      {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},    {"Gray", RGB(128, 128, 128)},  {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},       {"Lime", RGB(0, 255, 0)},      {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},      {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};

// The state of one dialog run. It outlives the window because ChooseFontA keeps it on its stack
// until the modal loop is over.
struct Picker {
    CHOOSEFONTA* cf = nullptr;
    bool effects = false;
    // In the order of the face list box, which is not sorted, so a line number there is also an
    // index here.
    std::vector<std::string> faces;
    std::vector<int> sizes;
    std::string face;
    int style = 0;  // index into kStyleNames
    int points = 10;
    bool strikeout = false, underline = false;
    COLORREF color = 0;
    // Set while setField writes a field, so that the EN_CHANGE it raises is not taken for typing.
    bool updating = false;
};

int screenDpi() {
    HDC hdc = GetDC(nullptr);
    // Falls back to 96 when there is no screen DC or it reports no usable value, so that pointsOf
    // does not divide by zero.
    int dpi = hdc ? GetDeviceCaps(hdc, LOGPIXELSY) : 96;
    if (hdc) ReleaseDC(nullptr, hdc);
    return dpi > 0 ? dpi : 96;
}

// Builds the font from the picked values alone; the fields not set here, such as width and
// escapement, stay zero. Used for both the sample and the result, so the two agree.
LOGFONTA logFontOf(const Picker& p) {
    LOGFONTA lf{};
    // A negative height asks for the em height rather than the cell. At 96 dpi, 12 points give -16
    // and 10 points give -13 (13.33 rounded), which pointsOf turns back into 10.
    lf.lfHeight = -MulDiv(p.points, screenDpi(), 72);
    lf.lfWeight = p.style >= 2 ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (p.style & 1) ? TRUE : FALSE;
    lf.lfUnderline = p.underline ? TRUE : FALSE;
    lf.lfStrikeOut = p.strikeout ? TRUE : FALSE;
    lf.lfCharSet = ANSI_CHARSET;
    // The name is matched only to learn its family class, which sets the pitch and family bits;
    // the name written to the record stays the picked one.
    text::FaceChoice face = text::MatchFace(p.face.c_str(), 0, false, false);
    lf.lfPitchAndFamily = face.cls == text::FamilyClass::Mono    ? FIXED_PITCH | FF_MODERN
                          : face.cls == text::FamilyClass::Serif ? VARIABLE_PITCH | FF_ROMAN
                                                                 : VARIABLE_PITCH | FF_SWISS;
    // Cuts a longer name to 31 characters and always ends it with a zero.
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", p.face.c_str());
    return lf;
}

// ---- The sample ------------------------------------------------------------------
struct Sample {
    LOGFONTA font{};
    COLORREF color = 0;
    bool valid = false;
};

// The window owns one Sample, made at WM_NCCREATE and deleted at WM_NCDESTROY. Outside that span
// the user data is null, which the painting code and showSample both check.
LRESULT CALLBACK SampleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* s = reinterpret_cast<Sample*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    switch (msg) {
        case WM_NCCREATE:
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new Sample));
            // Goes on to DefWindowProcA, whose result for WM_NCCREATE lets the creation proceed.
            break;
        case WM_NCDESTROY:
            delete s;
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            break;
        // WM_PAINT fills the whole client area, so erasing first would only add flicker.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
            if (s && s->valid) {
                HFONT font = CreateFontIndirectA(&s->font);
                HGDIOBJ old = SelectObject(hdc, font);
                SetBkMode(hdc, TRANSPARENT);
                SetTextColor(hdc, s->color);
                DrawTextA(hdc, "AaBbYyZz", -1, &r,
                          DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                // The old font goes back in first, since a font should not be deleted while a DC
                // still has it selected.
                SelectObject(hdc, old);
                DeleteObject(font);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void registerSample() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = SampleProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kSampleClass;
    wm::RegisterBuiltinClass(wc);
}

// Static initialisation hands the registrar over, so nothing in the dialog code has to register
// the class before pickerLayout names it.
const bool gRegistered = wm::AddClassRegistrar(&registerSample);

// ---- The dialog --------------------------------------------------------------------
Layout pickerLayout(bool effects) {
    // The lower row decides the height, with 6 units left below it: the effects box ends at 102 +
    // 62 = 164 of 170, the sample box alone at 102 + 50 = 152 of 158.
    Layout l("Font", 270, effects ? 170 : 158);
    const DWORD list = WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    const DWORD edit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    // Each label stands just before its field, because a static's mnemonic passes the focus on to
    // the control that follows it.
    l.Add("STATIC", "&Font:", kFaceLabel, SS_LEFT, 6, 3, 94, 9);
    l.Add("EDIT", "", kFace, edit | WS_GROUP, 6, 13, 94, 12);
    // The list style has no LBS_SORT: lines must stay in the order they are added, as their
    // numbers serve as indexes.
    l.Add("LISTBOX", "", kFaces, list, 6, 26, 94, 72);
    l.Add("STATIC", "Font st&yle:", kStyleLabel, SS_LEFT | WS_GROUP, 108, 3, 70, 9);
    l.Add("EDIT", "", kStyle, edit | WS_GROUP, 108, 13, 70, 12);
    l.Add("LISTBOX", "", kStyles, list, 108, 26, 70, 72);
    l.Add("STATIC", "&Size:", kSizeLabel, SS_LEFT | WS_GROUP, 186, 3, 32, 9);
    l.Add("EDIT", "", kSize, edit | ES_NUMBER | WS_GROUP, 186, 13, 32, 12);
    l.Add("LISTBOX", "", kSizes, list, 186, 26, 32, 72);
    l.Add("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 226, 13, 40, 14);
    l.Add("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 226, 30, 40, 14);
    short sampleY = 102;
    if (effects) {
        l.Add("BUTTON", "Effects", kEffects, BS_GROUPBOX | WS_GROUP, 6, 102, 94, 62);
        l.Add("BUTTON", "Stri&keout", kStrikeout, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 12, 114,
              80, 10);
        l.Add("BUTTON", "&Underline", kUnderline, BS_AUTOCHECKBOX | WS_TABSTOP, 12, 127, 80, 10);
        l.Add("STATIC", "&Color:", kColorLabel, SS_LEFT | WS_GROUP, 12, 140, 80, 9);
        // For a drop-down combo box the height of 100 includes the opened list, not just the
        // closed field.
        l.Add("COMBOBOX", "", kColor, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 12, 150, 82, 100);
    }
    // Without effects the sample takes the whole width.
    short sampleX = effects ? 108 : 6, sampleW = effects ? 158 : 260;
    l.Add("BUTTON", "Sample", kSampleBox, BS_GROUPBOX | WS_GROUP, sampleX, sampleY, sampleW, 50);
    l.Add(kSampleClass, "", kSample, 0, sampleX + 6, sampleY + 11, sampleW - 12, 34);
    return l;
}

Picker* pickerOf(HWND dlg) {
    return reinterpret_cast<Picker*>(GetWindowLongPtrA(dlg, DWLP_USER));
}

// Copies the current choice into the preview window and asks for a repaint. An empty face or a
// size of zero marks the sample invalid, which paints the bare background.
void showSample(HWND dlg, const Picker& p) {
    HWND h = GetDlgItem(dlg, kSample);
    auto* s = reinterpret_cast<Sample*>(GetWindowLongPtrA(h, GWLP_USERDATA));
    if (!s) return;
    s->font = logFontOf(p);
    s->color = p.color;
    s->valid = !p.face.empty() && p.points > 0;
    InvalidateRect(h, nullptr, FALSE);
}

void fillList(HWND dlg, int id, const std::vector<std::string>& items) {
    HWND list = GetDlgItem(dlg, id);
    // Redrawing is held back while the lines go in, so a long list does not repaint for each one.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& s : items)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
}

// Selects the line of a list that equals text (any case); -1 when none does.
int selectExact(HWND dlg, int id, const std::string& text) {
    HWND list = GetDlgItem(dlg, id);
    LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char buf[LF_FACESIZE + 8] = {};
        // LB_GETTEXT takes no buffer size, so the length is checked first. The buffer has 40
        // bytes: a line of 39 characters fits with its ending zero, a longer one is skipped.
        if (SendMessageA(list, LB_GETTEXTLEN, i, 0) >= static_cast<LRESULT>(sizeof buf)) continue;
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
        if (cp1252::EqualNoCase(buf, text)) {
            SendMessageA(list, LB_SETCURSEL, i, 0);
            return static_cast<int>(i);
        }
    }
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    return -1;
}

// Typing in a field selects the first line of its list that starts so.
void followTyping(HWND dlg, int list, const std::string& text) {
    // Every line starts with the empty string, so an emptied field would otherwise jump to the
    // first line; the selection stays as it is instead.
    if (text.empty()) return;
    LRESULT i = SendDlgItemMessageA(dlg, list, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(text.c_str()));
    SendDlgItemMessageA(dlg, list, LB_SETCURSEL, i >= 0 ? i : static_cast<WPARAM>(-1), 0);
}

void setField(HWND dlg, Picker& p, int id, const std::string& text) {
    // SetDlgItemTextA raises EN_CHANGE before it returns, so the flag needs to stand only around
    // this call. Without it, onCommand would treat the program's own text as typing.
    p.updating = true;
    SetDlgItemTextA(dlg, id, text.c_str());
    p.updating = false;
}

// Gives the index into kStyleNames without regard to case, or -1 when the text is not one of the
// four names.
int stylesIndex(const std::string& name) {
    for (int i = 0; i < 4; ++i)
        if (cp1252::EqualNoCase(kStyleNames[i], name)) return i;
    return -1;
}

// Size in points of a LOGFONT height: negative heights are the em, positive
// ones the cell, which holds the internal leading as well.
int pointsOf(const LOGFONTA& lf) {
    int dpi = screenDpi();
    if (lf.lfHeight < 0) return MulDiv(-lf.lfHeight, 72, dpi);
    // Height zero means "default" in a LOGFONT; 10 is also what Picker::points starts with.
    if (lf.lfHeight == 0) return 10;
    HDC hdc = GetDC(nullptr);
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(hdc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    SelectObject(hdc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, hdc);
    // A positive height can only be measured on the realised font. With a cell of 16 pixels and 3
    // of internal leading, the em is 13 pixels, which is 10 points at 96 dpi. The result is at
    // least 1.
    return std::max(1, MulDiv(tm.tmHeight - tm.tmInternalLeading, 72, dpi));
}

void onInit(HWND dlg, Picker& p) {
    fillList(dlg, kFaces, p.faces);
    fillList(dlg, kStyles, {kStyleNames, kStyleNames + 4});
    std::vector<std::string> sizes;
    for (int s : p.sizes) sizes.push_back(std::to_string(s));
    fillList(dlg, kSizes, sizes);
    // One byte of LF_FACESIZE is kept for the ending zero, so a typed name fits lfFaceName whole.
    SendDlgItemMessageA(dlg, kFace, EM_LIMITTEXT, LF_FACESIZE - 1, 0);
    SendDlgItemMessageA(dlg, kSize, EM_LIMITTEXT, 4, 0);
    if (p.effects) {
        for (const NamedColor& c : kColors)
            SendDlgItemMessageA(dlg, kColor, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.name));
        int at = 0;
        for (int i = 0; i < 16; ++i)
            if (kColors[i].color == p.color) at = i;
        SendDlgItemMessageA(dlg, kColor, CB_SETCURSEL, at, 0);
        CheckDlgButton(dlg, kStrikeout, p.strikeout ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dlg, kUnderline, p.underline ? BST_CHECKED : BST_UNCHECKED);
    }
    int face = selectExact(dlg, kFaces, p.face);
    // A face found in the list is shown in the list's spelling; an unknown one keeps the caller's
    // name, so the user sees what was asked for.
    setField(dlg, p, kFace, face >= 0 ? p.faces[static_cast<size_t>(face)] : p.face);
    if (face >= 0) p.face = p.faces[static_cast<size_t>(face)];
    SendDlgItemMessageA(dlg, kStyles, LB_SETCURSEL, p.style, 0);
    setField(dlg, p, kStyle, kStyleNames[p.style]);
    // A size outside the list, such as 13, selects no line but still appears in the field.
    selectExact(dlg, kSizes, std::to_string(p.points));
    setField(dlg, p, kSize, std::to_string(p.points));
    showSample(dlg, p);
    SetFocus(GetDlgItem(dlg, kFace));
    // Selects the whole name, so that the first key typed replaces it.
    SendDlgItemMessageA(dlg, kFace, EM_SETSEL, 0, -1);
}

// The text of the selected line, or an empty string when no line is selected or the text would
// overflow the buffer. onCommand takes the empty string as "leave the field alone".
std::string listText(HWND dlg, int id) {
    HWND list = GetDlgItem(dlg, id);
    LRESULT i = SendMessageA(list, LB_GETCURSEL, 0, 0);
    char buf[LF_FACESIZE + 8] = {};
    if (i < 0 || SendMessageA(list, LB_GETTEXTLEN, i, 0) >= static_cast<LRESULT>(sizeof buf))
        return "";
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
    return buf;
}

// Takes what the fields say; false (after saying why) when it is not a font.
bool readFields(HWND dlg, Picker& p, bool strict) {
    std::string face = ItemText(dlg, kFace);
    int known = selectExact(dlg, kFaces, face);
    // Takes the list's spelling, so "arial" typed by hand becomes "Arial" if the list has it so.
    if (known >= 0) face = p.faces[static_cast<size_t>(known)];
    std::string style = ItemText(dlg, kStyle);
    // Text without a number gives 0, which is below the allowed range: strict mode reports it, the
    // other keeps the former size.
    int sizeValue = std::atoi(ItemText(dlg, kSize).c_str());
    if (strict) {
        const char* problem = nullptr;
        // A name outside the list is refused only when the caller set CF_FORCEFONTEXIST; otherwise
        // it is taken as typed.
        if (face.empty() || (known < 0 && (p.cf->Flags & CF_FORCEFONTEXIST)))
            problem = "There is no font with that name.\nChoose a font from the list of fonts.";
        else if (stylesIndex(style) < 0)
            problem =
                "There is no style of this font with that name.\nChoose a style from the "
                "list of styles.";
        else if (sizeValue < 1 || sizeValue > kMaxPoints)
            problem = "Size must be between 1 and 1638 points.";
        else if ((p.cf->Flags & CF_LIMITSIZE) &&
                 (sizeValue < p.cf->nSizeMin || sizeValue > p.cf->nSizeMax))
            problem = "The size must be one that the list of sizes offers.";
        if (problem) {
            MessageBoxA(dlg, problem, "Font", MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    if (!face.empty()) p.face = face;
    if (stylesIndex(style) >= 0) p.style = stylesIndex(style);
    if (sizeValue >= 1 && sizeValue <= kMaxPoints) p.points = sizeValue;
    // Without CF_EFFECTS these controls do not exist, so the values from startFrom must stay.
    if (p.effects) {
        p.strikeout = IsDlgButtonChecked(dlg, kStrikeout) == BST_CHECKED;
        p.underline = IsDlgButtonChecked(dlg, kUnderline) == BST_CHECKED;
        LRESULT c = SendDlgItemMessageA(dlg, kColor, CB_GETCURSEL, 0, 0);
        if (c >= 0 && c < 16) p.color = kColors[c].color;
    }
    return true;
}

void onCommand(HWND dlg, Picker& p, int id, int code) {
    switch (id) {
        case IDOK:
            // A failed check leaves the dialog open with the fields as typed.
            if (readFields(dlg, p, true)) EndDialog(dlg, IDOK);
            return;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return;
        case kFaces:
        case kStyles:
        case kSizes:
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
                // The picked line goes into the field first, because readFields looks at the
                // fields and not at the selections of the lists.
                std::string text = listText(dlg, id);
                if (!text.empty())
                    setField(dlg, p, id == kFaces ? kFace : id == kStyles ? kStyle : kSize, text);
                readFields(dlg, p, false);
                showSample(dlg, p);
                // A double click on a size takes the OK path, strict checks included. On a face or
                // a style it only selects.
                if (code == LBN_DBLCLK && id == kSizes) SendMessageA(dlg, WM_COMMAND, IDOK, 0);
            }
            return;
        case kFace:
        case kStyle:
        case kSize:
            if (code == EN_CHANGE && !p.updating) {
                followTyping(dlg,
                             id == kFace    ? kFaces
                             : id == kStyle ? kStyles
                                            : kSizes,
                             ItemText(dlg, id));
                readFields(dlg, p, false);
                showSample(dlg, p);
            }
            return;
        case kStrikeout:
        case kUnderline:
            // These are automatic check boxes: the state has already changed when the click
            // arrives, so reading it here gives the new value.
            readFields(dlg, p, false);
            showSample(dlg, p);
            return;
        case kColor:
            if (code == CBN_SELCHANGE) {
                readFields(dlg, p, false);
                showSample(dlg, p);
            }
            return;
        default: return;
    }
}

INT_PTR CALLBACK PickerProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        // Stored before onInit, because filling the fields sends WM_COMMAND back to this procedure
        // while it still runs.
        SetWindowLongPtrA(dlg, DWLP_USER, lParam);
        onInit(dlg, *reinterpret_cast<Picker*>(lParam));
        // TRUE would let the dialog manager move the focus to its own choice.
        return FALSE;  // the focus is set
    }
    Picker* p = pickerOf(dlg);
    if (!p || msg != WM_COMMAND) return FALSE;
    onCommand(dlg, *p, LOWORD(wParam), HIWORD(wParam));
    return TRUE;
}

// Sets the starting values: defaults first, then the caller's font over them when
// CF_INITTOLOGFONTSTRUCT asks for it.
void startFrom(Picker& p) {
    const CHOOSEFONTA& cf = *p.cf;
    p.faces = text::ListFaces();
    // With CF_LIMITSIZE only sizes within the limits are offered: 10 to 14 leaves 10, 11, 12 and
    // 14.
    for (int s : kSizeList)
        if (!(cf.Flags & CF_LIMITSIZE) || (s >= cf.nSizeMin && s <= cf.nSizeMax))
            p.sizes.push_back(s);
    p.effects = (cf.Flags & CF_EFFECTS) != 0;
    // Keeps the three colour bytes and drops the top one, so that the comparison with kColors can
    // match.
    p.color = cf.rgbColors & 0xFFFFFF;
    p.face = "Arial";
    if ((cf.Flags & CF_INITTOLOGFONTSTRUCT) && cf.lpLogFont) {
        const LOGFONTA& lf = *cf.lpLogFont;
        // A name may fill all of lfFaceName without an ending zero, so the length is bounded.
        std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
        if (!face.empty()) p.face = face;
        // Any weight of 600 or more counts as bold. A weight of 700 with italic gives 2 + 1 = 3.
        p.style = (lf.lfWeight >= 600 ? 2 : 0) + (lf.lfItalic ? 1 : 0);
        p.points = std::min(kMaxPoints, pointsOf(lf));
        p.underline = lf.lfUnderline != 0;
        p.strikeout = lf.lfStrikeOut != 0;
    }
}

void writeBack(const Picker& p) {
    CHOOSEFONTA& cf = *p.cf;
    LOGFONTA lf = logFontOf(p);
    // Must come before the caller's structure is overwritten, since the old flags are read from
    // it.
    if (!p.effects && cf.lpLogFont) {
        // Without effects the caller's underline and strikeout stay as they were.
        lf.lfUnderline = cf.lpLogFont->lfUnderline;
        lf.lfStrikeOut = cf.lpLogFont->lfStrikeOut;
    }
    *cf.lpLogFont = lf;
    // The record counts in tenths of a point: 12 points are written as 120.
    cf.iPointSize = p.points * 10;
    cf.nFontType =
        static_cast<WORD>(SCREEN_FONTTYPE | (p.style >= 2 ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                          ((p.style & 1) ? ITALIC_FONTTYPE : 0));
    if (p.effects) cf.rgbColors = p.color;
    if ((cf.Flags & CF_USESTYLE) && cf.lpszStyle)
        std::snprintf(cf.lpszStyle, LF_FACESIZE, "%s", kStyleNames[p.style]);
}

}  // namespace
}  // namespace plat::commdlg

using namespace plat::commdlg;

BOOL WINAPI ChooseFontA(LPCHOOSEFONTA cf) {
    // Cleared first, so that after FALSE a zero error means the user cancelled and any other value
    // a failure.
    SetExtendedError(0);
    // The size is checked before any other field is read, since a record of another size may be
    // laid out differently.
    if (!cf || cf->lStructSize != sizeof(CHOOSEFONTA)) {
        SetExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (!cf->lpLogFont) {
        SetExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if (!(cf->Flags & (CF_SCREENFONTS | CF_PRINTERFONTS))) {
        SetExtendedError(CFERR_NOFONTS);
        return FALSE;
    }
    if ((cf->Flags & CF_LIMITSIZE) && cf->nSizeMax < cf->nSizeMin) {
        SetExtendedError(CFERR_MAXLESSTHANMIN);
        return FALSE;
    }
    intptr_t answer = 0;
    // When AskListener takes the question, its answer is the result: no window opens, and
    // startFrom and writeBack do not run.
    if (AskListener("font", cf->hwndOwner, cf->Flags, cf, answer, [&](plat::ModalEvent& e) {
            e.text = "Font";
            e.caption.assign(cf->lpLogFont->lfFaceName,
                             strnlen(cf->lpLogFont->lfFaceName, LF_FACESIZE));
        }))
        return answer != 0;

    Picker p;
    p.cf = cf;
    startFrom(p);
    HWND owner = OwnerWindow(cf->hwndOwner);
    INT_PTR result = IDCANCEL;
    {
        // Lives only in this block, so it has ended before writeBack runs, also when the dialog
        // could not be made.
        OwnerDisabled disabled(owner);
        HWND dlg = CreateLayoutDialog(pickerLayout(p.effects), owner, PickerProc,
                                      reinterpret_cast<LPARAM>(&p));
        if (!dlg) {
            SetExtendedError(CDERR_DIALOGFAILURE);
            return FALSE;
        }
        result = RunModalLoop(dlg);
    }
    if (result != IDOK) return FALSE;
    writeBack(p);
    return TRUE;
}
