// "Custom Fence" and "Custom Gate": the defaults of the fence and gate tools
// and the properties of one fence.
#include "builders/builders.h"
#include "dialogs/dialog_util.h"
#include "dialogs/dialogs.h"
#include "model/settings.h"
#include "model/tool_defaults.h"
#include "palettes/palettes.h"
#include "resources/template_ids.h"
#include "view3d/view3d.h"

namespace {

// ---- Custom Fence -----------------------------------------------------------

constexpr int kFenceSlot = 7;
constexpr int kFirstFenceRadio = 3000, kLastFenceRadio = 3003;

// One row ties a style code to its radio button and to what the fence tool needs: slot goes to
// gToolStyle, texture to gFenceTexture.
struct FenceStyle {
    uint16_t style;
    int radio;
    uint32_t slot;
    uint32_t texture;
};
constexpr FenceStyle kFences[] = {
    {700, 3001, 3, 0},     // "Picket"
    {701, 3002, 4, 1502},  // "Ranch"
    {702, 3003, 5, 1514},  // "Split-Rail"
    {703, 3000, 1, 1512},  // "Privacy"
};

// Returns nullptr for a code outside the table, so a caller must test the result before using it.
const FenceStyle* FenceOfStyle(uint16_t style) {
    for (const FenceStyle& f : kFences)
        if (f.style == style) return &f;
    return nullptr;
}

// The choice pending while the dialog is open. Clicks change only this, so a cancelled dialog
// leaves the setting as it was.
uint16_t gFenceStyle = 703;

void SetFenceTool(const FenceStyle& f) {
    gToolStyle[kFenceSlot] = f.slot;
    gFenceTexture = f.texture;
}

INT_PTR CALLBACK CustomFenceDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            gFenceStyle = Get(s, DS_FENCE_STYLE);
            // A style outside the table checks no radio, and accepting the dialog without a click
            // stores that same code again.
            if (const FenceStyle* f = FenceOfStyle(gFenceStyle))
                SetRadioButton(dialog, f->radio, kFirstFenceRadio, kLastFenceRadio);
            return TRUE;
        case WM_COMMAND: {
            int id = LOWORD(wParam);
            for (const FenceStyle& f : kFences) {
                if (f.radio != id) continue;
                gFenceStyle = f.style;
                return TRUE;
            }
            // An id that is no fence radio ends up here. After a click on 3002 the lambda stores
            // style 701 and gives the tool slot 4 and texture 1502.
            return dlg::EndOnOkOrCancel(dialog, id, {}, [&] {
                Set(s, DS_FENCE_STYLE, gFenceStyle);
                if (const FenceStyle* f = FenceOfStyle(gFenceStyle)) SetFenceTool(*f);
            });
        }
        default: return FALSE;
    }
}

// ---- Custom Gate ------------------------------------------------------------

constexpr dlg::LengthField kGateWidth = dlg::PositiveLength(11);

INT_PTR CALLBACK CustomGateDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            SetDlgItemLength(dialog, kGateWidth, Get(s, DS_GATE_WIDTH), s, true, 0);
            // SetDlgItemLength has already focused and selected the field; TRUE would let Windows
            // move the focus to its own default control.
            return FALSE;
        case WM_COMMAND:
            return dlg::EndOnOkOrCancel(dialog, LOWORD(wParam), {kGateWidth}, [&] {
                Set(s, DS_GATE_WIDTH, GetDlgItemLength(dialog, kGateWidth));
            });
        default: return FALSE;
    }
}

}  // namespace

int DoCustomFenceDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_CUSTOM_FENCE, CustomFenceDialogProc) : 0;
}

int DoCustomGateDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_CUSTOM_GATE, CustomGateDialogProc) : 0;
}

// The dialog edits only the design setting, so the fence's style is lent to that setting while it
// runs. The dialog procedure reads CurrentSettings(), so s must be those same settings. An
// accepted style stays behind as the default for new fences.
void EditFenceProperties(ObjectRecord* fence, DesignSettings* s) {
    if (!fence || fence->kind != OBJ_FENCE || !s) return;
    const uint16_t saved = Get(s, DS_FENCE_STYLE);
    // A fence keeps its style where its texture id would be.
    Set(s, DS_FENCE_STYLE, uint16_t(FenceStyleCode(fence)));
    // Zero or less also covers a dialog that could not open, for which DialogBoxParam gives -1.
    if (DoCustomFenceDialog(s) <= 0) {
        Set(s, DS_FENCE_STYLE, saved);
        return;
    }
    uint16_t style = Get(s, DS_FENCE_STYLE);
    const FenceStyle* f = FenceOfStyle(style);
    // A style outside the table gives the tool the row of 702, slot 5 and texture 1514, so f is
    // not null below. The fence itself still gets the code in style.
    if (!f || style == 702) f = FenceOfStyle(702);
    SetFenceTool(*f);
    FenceStyleCode(fence) = style;
    RebuildFence(fence);
    UpdateObject3D(fence);
}
