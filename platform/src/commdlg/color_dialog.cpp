// ChooseColorA: the basic colours and the 16 custom colours, and, opened
// out to the right, a definer of custom colours: the spectrum of hues and
// saturations, the luminance bar, the sample and the six values.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "color_controls.h"
#include "color_model.h"
#include "commdlg.h"
#include "common.h"

namespace plat::commdlg {
namespace {

// These ids tie together the layout, GetDlgItem and the WM_COMMAND handling. The bare numbers 733
// to 738 used further down are the labels of the six fields.
enum : int {
    kBasicLabel = 730,
    kBasicGrid = 720,
    kCustomLabel = 731,
    kCustomGrid = 721,
    kDefine = 719,
    kSpectrum = 710,
    kLumBar = 702,
    kSample = 709,
    kSampleLabel = 732,
    kHue = 703,
    kSat = 704,
    kLum = 705,
    kRed = 706,
    kGreen = 707,
    kBlue = 708,
    kAdd = 712,
};

// Widths in dialog units, which openOut turns into pixels with MapDialogRect.
constexpr short kClosedWidth = 152;
constexpr short kOpenWidth = 302;
constexpr int kCustom = 16;

struct Picker {
    CHOOSECOLORA* cc = nullptr;
    // Working copy; the caller's array is written only on OK.
    COLORREF custom[kCustom] = {};
    COLORREF color = 0;
    // The same colour as color, kept beside it because RGB cannot hold the hue of a grey or of
    // black. Change the two through setColor or setHls so that they stay in step.
    Hls hls;
    bool open = false;
    bool updating = false;  // while the dialog writes its own fields
    // Where the next added colour goes, always 0 to kCustom - 1.
    int nextCustom = 0;
};

// The controls of the definer, hidden until the dialog opens out.
const int kDefiner[] = {kSpectrum, kLumBar, kSample, kSampleLabel, kHue, kSat, kLum, kRed, kGreen,
                        kBlue,     kAdd,    733,     734,          735,  736,  737,  738};

// Every control is created in both forms, those of the definer hidden when closed, so opening out
// needs only a wider window and ShowWindow. A control added with hide must also be listed in
// kDefiner, or it would never appear.
Layout pickerLayout(bool open) {
    Layout l("Color", open ? kOpenWidth : kClosedWidth, 188);
    bool hide = !open;
    l.Add("STATIC", "&Basic colors:", kBasicLabel, SS_LEFT, 4, 4, 140, 9);
    l.Add(kGridClass, "", kBasicGrid, WS_TABSTOP | WS_GROUP, 4, 14, 144, 86);
    l.Add("STATIC", "&Custom colors:", kCustomLabel, SS_LEFT | WS_GROUP, 4, 106, 140, 9);
    l.Add(kGridClass, "", kCustomGrid, WS_TABSTOP | WS_GROUP, 4, 116, 144, 29);
    l.Add("BUTTON", "&Define Custom Colors >>", kDefine, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 4,
          150, 144, 14);
    l.Add("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 4, 170, 44, 14);
    l.Add("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 52, 170, 44, 14);

    l.Add(kSpectrumClass, "", kSpectrum, WS_GROUP, 156, 4, 118, 116, hide);
    l.Add(kLumClass, "", kLumBar, 0, 278, 4, 18, 116, hide);
    l.Add(kSampleClass, "", kSample, 0, 156, 124, 40, 26, hide);
    l.Add("STATIC", "Color|Sol&id", kSampleLabel, SS_CENTER, 152, 152, 48, 9, hide);
    const DWORD edit = WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_RIGHT;
    struct Field {
        const char* label;
        int labelId, id;
        short x, y;
    } fields[] = {{"Hu&e:", 733, kHue, 202, 124},     {"&Sat:", 734, kSat, 202, 138},
                  {"&Lum:", 735, kLum, 202, 152},     {"&Red:", 736, kRed, 250, 124},
                  {"&Green:", 737, kGreen, 250, 138}, {"Bl&ue:", 738, kBlue, 250, 152}};
    for (const Field& f : fields) {
        // Each label comes right before its field, because a label's mnemonic moves the focus to
        // the control after it.
        l.Add("STATIC", f.label, f.labelId, SS_RIGHT | WS_GROUP, f.x, f.y + 2, 24, 9, hide);
        l.Add("EDIT", "", f.id, edit, f.x + 26, f.y, 20, 12, hide);
    }
    l.Add("BUTTON", "&Add to Custom Colors", kAdd, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 156, 170,
          140, 14, hide);
    return l;
}

Picker* pickerOf(HWND dlg) {
    return reinterpret_cast<Picker*>(GetWindowLongPtrA(dlg, DWLP_USER));
}

void setNumber(HWND dlg, int id, int value) {
    // Writing only on a difference leaves the caret and equal text alone. An empty field also
    // reads as 0, so the length test is what makes a real 0 appear.
    if (GetDlgItemInt(dlg, id, nullptr, FALSE) != static_cast<UINT>(value) ||
        GetWindowTextLengthA(GetDlgItem(dlg, id)) == 0)
        SetDlgItemInt(dlg, id, static_cast<UINT>(value), FALSE);
}

// Shows the current colour everywhere but in the control it came from.
void show(HWND dlg, Picker& p, int from) {
    // SetDlgItemInt makes an edit field send EN_CHANGE at once. The flag has onEdit ignore these,
    // or rounded values would be converted back and shift the colour.
    p.updating = true;
    if (from != kSpectrum) SpectrumSet(GetDlgItem(dlg, kSpectrum), p.hls.h, p.hls.s);
    // Set whatever the source, since the bar's shades depend on hue and saturation; LumSet sends
    // nothing back.
    LumSet(GetDlgItem(dlg, kLumBar), p.hls.h, p.hls.s, p.hls.l);
    SampleSet(GetDlgItem(dlg, kSample), p.color);
    // The field being typed in is left as it is: with 300 typed for red, the text stays while the
    // colour uses 255.
    if (from != kHue) setNumber(dlg, kHue, p.hls.h);
    if (from != kSat) setNumber(dlg, kSat, p.hls.s);
    if (from != kLum) setNumber(dlg, kLum, p.hls.l);
    if (from != kRed) setNumber(dlg, kRed, GetRValue(p.color));
    if (from != kGreen) setNumber(dlg, kGreen, GetGValue(p.color));
    if (from != kBlue) setNumber(dlg, kBlue, GetBValue(p.color));
    p.updating = false;
}

void setColor(HWND dlg, Picker& p, COLORREF c, int from) {
    p.color = c;
    Hls h = ToHls(c);
    // A grey has no hue of its own: keep the one shown.
    if (h.s == 0) h.h = p.hls.h;
    p.hls = h;
    show(dlg, p, from);
}

// Keeps the given values rather than converting back from RGB. Drag the luminance to 0 and the
// colour is black, but hue and saturation survive, so dragging up again restores the tint.
void setHls(HWND dlg, Picker& p, const Hls& h, int from) {
    p.hls = h;
    p.color = FromHls(h);
    show(dlg, p, from);
}

// Selects the first match, or clears the grid if there is none. GridSelect does not notify, so
// onSwatch is not triggered.
int selectIn(HWND grid, const COLORREF* colors, int n, COLORREF c) {
    for (int i = 0; i < n; ++i)
        if (colors[i] == c) {
            GridSelect(grid, i);
            return i;
        }
    GridSelect(grid, -1);
    return -1;
}

// Goes one way only: once open, the dialog stays open and the button stays disabled.
void openOut(HWND dlg, Picker& p) {
    if (p.open) return;
    p.open = true;
    RECT r{0, 0, kOpenWidth, 188};
    MapDialogRect(dlg, &r);
    RECT now;
    GetWindowRect(dlg, &now);
    RECT client;
    GetClientRect(dlg, &client);
    // Width of the window's borders: r is a client size, but SetWindowPos takes the outer one. The
    // height is kept.
    int extra = (now.right - now.left) - client.right;
    SetWindowPos(dlg, nullptr, 0, 0, r.right + extra, now.bottom - now.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (int id : kDefiner) ShowWindow(GetDlgItem(dlg, id), SW_SHOWNA);
    EnableWindow(GetDlgItem(dlg, kDefine), FALSE);
    show(dlg, p, 0);
    // The button just disabled may have had the focus, and a disabled window gets no keys.
    SetFocus(GetDlgItem(dlg, kHue));
}

void onInit(HWND dlg, Picker& p) {
    GridSetColors(GetDlgItem(dlg, kBasicGrid), kBasic, kBasicColors, 8);
    GridSetColors(GetDlgItem(dlg, kCustomGrid), p.custom, kCustom, 8);
    // Three digits are enough for 255 and keep any typed number at 999 or less.
    for (int id : {kHue, kSat, kLum, kRed, kGreen, kBlue})
        SendDlgItemMessageA(dlg, id, EM_LIMITTEXT, 3, 0);
    if (p.cc->Flags & CC_PREVENTFULLOPEN) EnableWindow(GetDlgItem(dlg, kDefine), FALSE);
    if (p.open) EnableWindow(GetDlgItem(dlg, kDefine), FALSE);
    // The top byte is masked off here and in the custom colours, as selectIn compares whole
    // values. Without CC_RGBINIT the start is black.
    COLORREF start = (p.cc->Flags & CC_RGBINIT) ? (p.cc->rgbResult & 0xFFFFFF) : 0;
    // The custom grid is searched only if no basic colour matches, so at most one swatch starts
    // out chosen.
    if (selectIn(GetDlgItem(dlg, kBasicGrid), kBasic, kBasicColors, start) < 0) {
        int i = selectIn(GetDlgItem(dlg, kCustomGrid), p.custom, kCustom, start);
        if (i >= 0) p.nextCustom = i;
    }
    setColor(dlg, p, start, 0);
}

void onEdit(HWND dlg, Picker& p, int id) {
    if (p.updating) return;
    BOOL ok = FALSE;
    int v = static_cast<int>(GetDlgItemInt(dlg, id, &ok, FALSE));
    // An empty field is no number: the last colour stays until a digit is typed.
    if (!ok) return;
    if (id == kHue || id == kSat || id == kLum) {
        Hls h = p.hls;
        int& field = id == kHue ? h.h : id == kSat ? h.s : h.l;
        // Hue is a circle and ends one short of kHlsMax; the other two may reach it.
        field = std::min(v, id == kHue ? kHlsMax - 1 : kHlsMax);
        setHls(dlg, p, h, id);
    } else {
        v = std::min(v, 255);
        COLORREF c = p.color;
        int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
        (id == kRed ? r : id == kGreen ? g : b) = v;
        setColor(dlg, p, RGB(r, g, b), id);
    }
}

void onSwatch(HWND dlg, Picker& p, int id, int code) {
    HWND grid = GetDlgItem(dlg, id);
    int i = GridSelection(grid);
    if (i < 0) return;
    // One swatch is chosen at a time, in either grid.
    GridSelect(GetDlgItem(dlg, id == kBasicGrid ? kCustomGrid : kBasicGrid), -1);
    // Picking a custom swatch makes it the target of the next Add; a basic one leaves the target
    // alone.
    if (id == kCustomGrid) p.nextCustom = i;
    setColor(dlg, p, GridColor(grid, i), 0);
    // Comes after setColor, as the IDOK handler hands out p.color.
    if (code == kChosen) SendMessageA(dlg, WM_COMMAND, IDOK, 0);
}

void onCommand(HWND dlg, Picker& p, int id, int code) {
    switch (id) {
        case IDOK:
            // Results reach the caller only here, so Cancel leaves its structure and custom
            // colours untouched. lpCustColors must have room for 16.
            p.cc->rgbResult = p.color;
            for (int i = 0; i < kCustom; ++i) p.cc->lpCustColors[i] = p.custom[i];
            EndDialog(dlg, IDOK);
            return;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return;
        case kDefine: openOut(dlg, p); return;
        case kBasicGrid:
        case kCustomGrid: onSwatch(dlg, p, id, code); return;
        case kSpectrum: {
            if (code != kChanged) return;
            Hls h = p.hls;
            // Overwrites hue and saturation in the copy and keeps the current luminance.
            SpectrumGet(GetDlgItem(dlg, kSpectrum), h.h, h.s);
            // Black and white show no hue: a pick in the spectrum brings a middle luminance.
            if (h.l == 0 || h.l == kHlsMax) h.l = kHlsMax / 2;
            setHls(dlg, p, h, kSpectrum);
            return;
        }
        case kLumBar:
            if (code == kChanged) {
                Hls h = p.hls;
                h.l = LumGet(GetDlgItem(dlg, kLumBar));
                setHls(dlg, p, h, kLumBar);
            }
            return;
        case kAdd: {
            // The colour goes into the chosen custom swatch, then the next one.
            p.custom[p.nextCustom] = p.color;
            HWND grid = GetDlgItem(dlg, kCustomGrid);
            // The grid has its own copy of the colours, so both it and p.custom, which OK returns,
            // must change.
            GridSetColor(grid, p.nextCustom, p.color);
            GridSelect(grid, p.nextCustom);
            GridSelect(GetDlgItem(dlg, kBasicGrid), -1);
            // Wraps round: after swatch 15 comes 0.
            p.nextCustom = (p.nextCustom + 1) % kCustom;
            return;
        }
        case kHue:
        case kSat:
        case kLum:
        case kRed:
        case kGreen:
        case kBlue:
            if (code == EN_CHANGE) onEdit(dlg, p, id);
            return;
        default: return;
    }
}

INT_PTR CALLBACK PickerProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* p = reinterpret_cast<Picker*>(lParam);
        SetWindowLongPtrA(dlg, DWLP_USER, lParam);
        onInit(dlg, *p);
        return TRUE;
    }
    Picker* p = pickerOf(dlg);
    // Messages sent before WM_INITDIALOG find no Picker yet and are left to the default handling.
    if (!p || msg != WM_COMMAND) return FALSE;
    onCommand(dlg, *p, LOWORD(wParam), HIWORD(wParam));
    return TRUE;
}

}  // namespace
}  // namespace plat::commdlg

using namespace plat::commdlg;

BOOL WINAPI ChooseColorA(LPCHOOSECOLORA cc) {
    // Cleared first, so that after FALSE a zero error means the user cancelled and any other value
    // a failure.
    SetExtendedError(0);
    if (!cc || cc->lStructSize != sizeof(CHOOSECOLORA)) {
        SetExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (!cc->lpCustColors) {
        SetExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    intptr_t answer = 0;
    // A listener may answer in place of the user; then no dialog is made and a nonzero answer
    // counts as OK.
    if (AskListener("color", cc->hwndOwner, cc->Flags, cc, answer,
                    [](plat::ModalEvent& e) { e.text = "Color"; }))
        return answer != 0;

    // Lives on the stack, and the dialog keeps a pointer to it; this holds because RunModalLoop is
    // called before p goes out of scope.
    Picker p;
    p.cc = cc;
    for (int i = 0; i < kCustom; ++i) p.custom[i] = cc->lpCustColors[i] & 0xFFFFFF;
    // CC_PREVENTFULLOPEN wins if both flags are set.
    p.open = (cc->Flags & CC_FULLOPEN) && !(cc->Flags & CC_PREVENTFULLOPEN);
    HWND owner = OwnerWindow(cc->hwndOwner);
    INT_PTR result = IDCANCEL;
    {
        // The guard spans creation and the modal loop, and its destructor also runs on the early
        // return below.
        OwnerDisabled disabled(owner);
        HWND dlg = CreateLayoutDialog(pickerLayout(p.open), owner, PickerProc,
                                      reinterpret_cast<LPARAM>(&p));
        if (!dlg) {
            SetExtendedError(CDERR_DIALOGFAILURE);
            return FALSE;
        }
        result = RunModalLoop(dlg);
    }
    return result == IDOK;
}
