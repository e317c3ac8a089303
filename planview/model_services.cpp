// The plan view as the design model needs it before the plan view lands:
// the text objects' editing state and the dimension styles. The drawing
// pipeline, the line sink and the selection feedback have files of their
// own.
#include "planview/planview.h"

#include <cmath>

#include "model/objects.h"
#include "model/operations.h"
#include "model/settings.h"
#include "model/units.h"
#include "shell/shell.h"

HWND gPlanWindow = nullptr;
uint8_t gPlanRedrawPending = 0;

namespace {

// Until the platform offers its edit control, text objects get a plain child
// window of this class.
constexpr const char* kPlainTextClass = "VDeckPlainText";

const char* TextEditClass() {
    WNDCLASSA wc;
    if (GetClassInfoA(nullptr, "EDIT", &wc)) return "EDIT";
    if (!GetClassInfoA(gAppInstance, kPlainTextClass, &wc)) {
        WNDCLASSA reg = {};
        reg.lpfnWndProc = DefWindowProcA;
        reg.hInstance = gAppInstance;
        reg.lpszClassName = kPlainTextClass;
        RegisterClassA(&reg);
    }
    return kPlainTextClass;
}

}  // namespace

HWND CreateTextEdit(DWORD style, int x, int y, int width, int height, HWND parent) {
    return CreateWindowExA(0, TextEditClass(), nullptr, style, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(1), gAppInstance, nullptr);
}

void EndEditChild() {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->textEditWindow) return;
    SendMessageA(doc->textEditWindow, WM_ACTIVATE, WA_INACTIVE, 0);
    if (gPlanWindow) SendMessageA(gPlanWindow, WM_ACTIVATE, WA_ACTIVE, 0);
    DoSelectedObjectCommandOnLayers(doc->firstLayer, OP_DELETE_EMPTY_TEXT, 0);
    doc->textEditWindow = nullptr;
}

void AutoSizeTextEdit(ObjectRecord*) {}

// Until the plan view re-creates edit windows, the alignment is set on the
// window itself.
HWND CommitTextEdit(HWND edit, int16_t alignment, ObjectRecord*) {
    if (!edit) return edit;
    LONG style = GetWindowLongA(edit, GWL_STYLE) & ~LONG(ES_CENTER | ES_RIGHT);
    if (alignment == TEXT_ALIGN_RIGHT) style |= ES_RIGHT;
    if (alignment == TEXT_ALIGN_CENTER) style |= ES_CENTER;
    SetWindowLongA(edit, GWL_STYLE, style);
    return edit;
}

void SetDimensionStyle(ObjectRecord* dimension, uint32_t command) {
    DimensionLink* link = GetDimensionLink(dimension);
    if (!link) return;
    link->attributes &= ~0x7Fu;
    if (command >= OP_DIM_STYLE_FIRST && command <= OP_DIM_STYLE_LAST) {
        link->attributes |= 1u << (command - OP_DIM_STYLE_FIRST);
    }
}
