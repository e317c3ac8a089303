// "Dimensions": the end-mark style, colour and label font of dimension lines,
// as the defaults of the dimension tool or for one dimension.
#include <commdlg.h>

#include "dialogs/dialog_util.h"
#include "dialogs/dialogs.h"
#include "model/operations.h"
#include "model/objects.h"
#include "model/program.h"
#include "model/settings.h"
#include "model/text_windows.h"
#include "resources/template_ids.h"
#include "frame_shared/drawing.h"
#include "frame_shared/frame_state.h"

namespace {

// Lets the user pick the end-mark style, colour and label font of dimension lines, either as tool
// defaults or for one existing dimension. The dialog procedure copies the settings into gPending
// when it opens, the controls change that copy, and OK stores colour and choice. To edit one
// dimension, its values are lent to the same settings fields, the dialog runs on them, the result
// is sent out as object commands, and the earlier settings are put back.
enum : int {
    kFirstStyle = 8,  // radio 8 + k stands for style 5086 + k
    kLastStyle = 14,
    kSwatch = 3,
    kArrows = 15,
    kFont = 16,
};

// State of the open dialog, filled from the settings at WM_INITDIALOG. choice holds the radio
// button's control id (8 to 14), not the style number.
struct DimensionsPending {
    RGB16 color;
    int choice;
} gPending;

// Draws straight into the control's own DC, then validates the control so that its own painting
// does not cover the bitmap. A missing control or bitmap skips the drawing, and whatever was
// obtained is still released.
void PaintArrows(HWND dialog) {
    HWND item = GetDlgItem(dialog, kArrows);
    HBITMAP arrows = LoadBitmapA(gAppInstance, "ARROWS");
    HDC dc = item ? GetDC(item) : nullptr;
    if (dc && arrows) DrawBitmap(dc, arrows, 0, 0);
    if (dc) ReleaseDC(item, dc);
    if (arrows) DeleteObject(arrows);
    if (item) ValidateRect(item, nullptr);
}

COLORREF NearestColor(HWND dialog, COLORREF color) {
    HDC dc = GetDC(dialog);
    if (!dc) return color;
    COLORREF nearest = GetNearestColor(dc, color);
    ReleaseDC(dialog, dc);
    return nearest;
}

// The empty BeginPaint and EndPaint pair validates the dialog, without which WM_PAINT would keep
// coming. The drawing follows through the DCs of the items.
void Paint(HWND dialog) {
    PAINTSTRUCT ps;
    BeginPaint(dialog, &ps);
    EndPaint(dialog, &ps);
    PaintArrows(dialog);
    COLORREF color = ToColorRef(gPending.color);
    PaintColorSwatch(dialog, kSwatch, NearestColor(dialog, color));
}

void ChooseColor(HWND dialog) {
    CHOOSECOLORA cc = {};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = dialog;
    cc.rgbResult = ToColorRef(gPending.color);
    cc.lpCustColors = gCustomColors;
    cc.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (!ChooseColorA(&cc)) return;
    // The picked colour is reduced to the nearest one the display can show before it is kept, so
    // OK stores what the swatch shows. Cancelling the colour chooser returns earlier and keeps the
    // old colour.
    gPending.color = dlg::FromColorRef(NearestColor(dialog, cc.rgbResult));
    InvalidateRect(dialog, nullptr, FALSE);
}

INT_PTR CALLBACK DimensionsDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            gPending.color = Get(s, DS_DIM_COLOR);
            gPending.choice = Get(s, DS_DIM_STYLE_BUTTON);
            SetRadioButton(dialog, gPending.choice, kFirstStyle, kLastStyle);
            return TRUE;
        case WM_PAINT: Paint(dialog); return TRUE;
        case WM_COMMAND: {
            int id = LOWORD(wParam);
            if (id >= kFirstStyle && id <= kLastStyle) {
                if (id != gPending.choice) {
                    SetRadioButton(dialog, id, kFirstStyle, kLastStyle);
                    gPending.choice = id;
                    // The style takes effect at once, before OK.
                    Set(s, DS_DIM_STYLE, uint16_t(DIM_STYLE_FIRST + id - kFirstStyle));
                }
                return TRUE;
            }
            switch (id) {
                case kSwatch: ChooseColor(dialog); return TRUE;
                case kFont: ChooseDimensionFont(dialog); return TRUE;
                default:
                    // The dialog has no length fields, so the list is empty and OK goes on to the
                    // storing step.
                    return dlg::EndOnOkOrCancel(dialog, id, {}, [&] {
                        Set(s, DS_DIM_COLOR, gPending.color);
                        Set(s, DS_DIM_STYLE_BUTTON, uint16_t(gPending.choice));
                        SyncDimensionStyleFlags(s);
                    });
            }
        }
        default: return FALSE;
    }
}

}  // namespace

int DoDimensionsDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_DIMENSIONS, DimensionsDialogProc) : 0;
}

void EditDimensionProperties(ObjectRecord* dimension, DesignSettings* s) {
    if (!dimension || !s || !gCurrentDocument || !gCurrentDocument->firstLayer) return;
    const int16_t kind = dimension->kind;
    if (kind != OBJ_DIMENSION && kind != OBJ_DIMENSION_TEXT) return;
    LayerRecord* first = gCurrentDocument->firstLayer;
    const uint16_t choice = Get(s, DS_DIM_STYLE_BUTTON);
    const RGB16 color = Get(s, DS_DIM_COLOR);
    const uint16_t style = Get(s, DS_DIM_STYLE);

    // The lowest end-mark bit of the attribute word gives the choice.
    if (const DimensionLink* link = GetDimensionLink(dimension)) {
        // The loop stops at the lowest set bit: attributes 0x14 have bits 2 and 4 set, so bit 2
        // wins and gives button 10 and style 5088. With none of bits 0 to 6 set, the tool's own
        // style stays in the settings.
        for (int bit = 0; bit <= 6; ++bit) {
            if (!(link->attributes & (1u << bit))) continue;
            Set(s, DS_DIM_STYLE_BUTTON, uint16_t(kFirstStyle + bit));
            Set(s, DS_DIM_STYLE, uint16_t(DIM_STYLE_FIRST + bit));
            break;
        }
    }
    Set(s, DS_DIM_COLOR, dimension->color3);

    // Only a result above 0 is an accepted dialog; a missing template gives -1 and must change
    // nothing.
    if (DoDimensionsDialog(s) > 0) {
        DoObjectCommand(dimension, false, Get(s, DS_DIM_STYLE), 0);
        DoObjectCommand(dimension, false, OP_FONT, ToOpParam(&gDimensionFont));
        EndEditChild();
        DoObjectCommandOnLayers(first, false, OP_TEXT_WINDOWS_OFF, 0);
        // The dialog's colour stands in for the second colour, for the
        // selected objects (the press selected the dimension).
        const RGB16 second = Get(s, DS_SECOND_COLOR);
        // The colour command is handed the settings themselves, so the new colour has to be in
        // them before the call; the real second colour returns right after it.
        Set(s, DS_SECOND_COLOR, Get(s, DS_DIM_COLOR));
        DoObjectCommandOnLayers(first, true, OP_SECONDARY_COLOR, ToOpParam(s));
        Set(s, DS_SECOND_COLOR, second);
    }

    // Runs after OK and Cancel alike, so editing one dimension leaves the tool defaults as they
    // were.
    Set(s, DS_DIM_STYLE_BUTTON, choice);
    Set(s, DS_DIM_COLOR, color);
    Set(s, DS_DIM_STYLE, style);
}
