// "Grid Properties": a property sheet of two pages, the spacing of the grid
// and of the snap, and the style of the grid with a sample.
#include <commctrl.h>

#include "dialogs/dialog_util.h"
#include "dialogs/dialogs.h"
#include "model/program.h"
#include "model/settings.h"
#include "model/units.h"
#include "resources/template_ids.h"

namespace {

constexpr dlg::LengthField kGridH = dlg::PositiveLength(7);
constexpr dlg::LengthField kGridV = dlg::PositiveLength(8);
constexpr dlg::LengthField kSnapH = dlg::PositiveLength(9);
constexpr dlg::LengthField kSnapV = dlg::PositiveLength(10);
// kDots and kLines must stay the two ends of one id range, because SetRadioButton clears every
// radio between them. Their order is the reverse of the style codes: radio 3000 is style 2, radio
// 3001 is style 1.
enum : int { kDots = 3000, kLines = 3001, kSample = 3002 };
constexpr uint16_t kStyleLines = 1, kStyleDots = 2;
constexpr float kMaxSpacing = 500.0f;  // inches

// The sheet sends its pages several notifications through WM_NOTIFY; the page procedures act on
// this one alone and return FALSE for the others.
bool Applies(LPARAM lParam) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    return header && header->code == PSN_APPLY;
}

// A spacing above 500 inches (or one of 0 or less left as shown) takes the
// default of its kind (inches too), each in the design's unit.
void StoreSpacing(HWND page, int item, DesignSettings* s, CheckedField<float> field,
                  float fallback) {
    float v = GetDlgItemLength(page, item);
    // Both sides are in the design's unit. A grid spacing of 500 inches is kept, while 600 is
    // stored as 36. The test for zero matters because LengthsReadable passes over untouched and
    // hidden fields, and a text that is no length reads as 0.
    bool usable = v > 0.0f && v <= InchesToUnits(kMaxSpacing, s);
    Set(s, field, usable ? v : InchesToUnits(fallback, s));
}

INT_PTR CALLBACK GridSpacingDialogProc(HWND page, UINT msg, WPARAM, LPARAM lParam) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            // The page is a child of the sheet, so it is the parent that has to be centred.
            dlg::Center(GetParent(page));
            SetDlgItemLength(page, kGridV, GetStored(s, DS_GRID_SPACING_V), s, false, 0);
            SetDlgItemLength(page, kSnapH, GetStored(s, DS_SNAP_SPACING_H), s, false, 0);
            SetDlgItemLength(page, kSnapV, GetStored(s, DS_SNAP_SPACING_V), s, false, 0);
            SetDlgItemLength(page, kGridH, GetStored(s, DS_GRID_SPACING_H), s, true, 0);
            return FALSE;  // the first field has the focus
        case WM_NOTIFY:
            if (!Applies(lParam)) return FALSE;
            // All four fields are checked before the first is stored, so a refused one leaves
            // every spacing setting unchanged.
            if (!dlg::LengthsReadable(page, {kGridH, kGridV, kSnapH, kSnapV})) {
                // A dialog procedure's return value only says that the message was handled; the
                // sheet reads the answer from DWLP_MSGRESULT. This answer keeps the sheet open and
                // leaves the focus on the field where dlg::Refuse put it.
                SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_INVALID_NOCHANGEPAGE);
                return TRUE;
            }
            StoreSpacing(page, kGridH, s, DS_GRID_SPACING_H, 36.0f);
            StoreSpacing(page, kGridV, s, DS_GRID_SPACING_V, 36.0f);
            StoreSpacing(page, kSnapH, s, DS_SNAP_SPACING_H, 2.0f);
            StoreSpacing(page, kSnapV, s, DS_SNAP_SPACING_V, 2.0f);
            SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_NOERROR);
            return TRUE;
        default: return FALSE;
    }
}

// The style pending on the page, shared by the radios, the sample and the apply step. It reaches
// the settings only on PSN_APPLY. A page that was never opened is not created and gets no such
// notice, so an old value here is not stored.
uint16_t gGridStyle = kStyleDots;

// The sample: white, framed, with lines or dots every 10 pixels from its
// top left corner.
void DrawSample(const DRAWITEMSTRUCT* item) {
    HDC dc = item->hDC;
    RECT r = item->rcItem;
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
    // Any style other than kStyleLines is drawn as dots.
    if (gGridStyle == kStyleLines) {
        // In a sample 45 pixels high the lines fall at 0, 10, 20, 30 and 40 from the top, the
        // first one over the frame.
        for (int y = r.top; y < r.bottom; y += 10) {
            MoveToEx(dc, r.left, y, nullptr);
            LineTo(dc, r.right, y);
        }
        for (int x = r.left; x < r.right; x += 10) {
            MoveToEx(dc, x, r.top, nullptr);
            LineTo(dc, x, r.bottom);
        }
    } else {
        for (int y = r.top; y < r.bottom; y += 10) {
            for (int x = r.left; x < r.right; x += 10) {
                MoveToEx(dc, x, y, nullptr);
                // LineTo leaves out its end point, so a line to x + 1 sets the single pixel at x.
                LineTo(dc, x + 1, y);
            }
        }
    }
    // The DC belongs to the sender of WM_DRAWITEM and must go back with its own pen. The stock pen
    // and brushes need no deleting.
    SelectObject(dc, old);
}

void ChooseStyle(HWND page, int radio, uint16_t style) {
    // Choosing the current style again causes no redraw.
    if (gGridStyle == style) return;
    SetRadioButton(page, radio, kDots, kLines);
    gGridStyle = style;
    // This only marks the sample for painting. WM_DRAWITEM follows later and reads gGridStyle, so
    // the new style must already be set.
    RedrawWindow(GetDlgItem(page, kSample), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

INT_PTR CALLBACK GridStyleDialogProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            // A stored style that is neither of the two leaves both radios clear and is written
            // back unchanged if nothing is chosen.
            gGridStyle = Get(s, DS_GRID_STYLE);
            if (gGridStyle == kStyleDots) SetRadioButton(page, kDots, kDots, kLines);
            if (gGridStyle == kStyleLines) SetRadioButton(page, kLines, kDots, kLines);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kDots: ChooseStyle(page, kDots, kStyleDots); return TRUE;
                case kLines: ChooseStyle(page, kLines, kStyleLines); return TRUE;
                default: return FALSE;
            }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // ODA_FOCUS reports only a change of focus, which the sample does not show.
            if (!item || item->CtlID != kSample || item->itemAction == ODA_FOCUS) return FALSE;
            DrawSample(item);
            return TRUE;
        }
        case WM_NOTIFY:
            if (!Applies(lParam)) return FALSE;
            Set(s, DS_GRID_STYLE, gGridStyle);
            SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_NOERROR);
            return TRUE;
        default: return FALSE;
    }
}

}  // namespace

int DoGridProperties() {
    PROPSHEETPAGEA pages[2] = {};
    const int templates[2] = {DIALOG_GRID_SPACING, DIALOG_GRID_STYLE};
    // Templates and procedures are paired by index, so both arrays must keep the same order.
    const DLGPROC procs[2] = {GridSpacingDialogProc, GridStyleDialogProc};
    for (int i = 0; i < 2; ++i) {
        pages[i].dwSize = sizeof(PROPSHEETPAGEA);
        pages[i].dwFlags = PSP_DEFAULT;
        pages[i].hInstance = gAppInstance;
        pages[i].pszTemplate = MAKEINTRESOURCEA(templates[i]);
        pages[i].pfnDlgProc = procs[i];
    }
    PROPSHEETHEADERA header = {};
    header.dwSize = sizeof(header);
    // PSH_PROPSHEETPAGE makes the sheet read ppsp as an array of page structures, not of handles.
    // PSH_NOAPPLYNOW removes the Apply button, so the pages store their values when OK is pressed.
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
    header.hwndParent = gFrameWindow;
    header.hInstance = gAppInstance;
    header.pszCaption = "Grid Properties";
    header.nPages = 2;
    header.nStartPage = 0;
    header.ppsp = pages;
    // The sheet is modal, so the call returns after it closes and the local pages array outlives
    // its use.
    return static_cast<int>(PropertySheetA(&header));
}
