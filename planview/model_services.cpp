// The plan view as the design model needs it before the plan view lands:
// the text objects' editing state and the dimension styles. The drawing
// pipeline, the line sink and the selection feedback have files of their
// own.
#include "planview/planview.h"

#include <cmath>

#include "model/objects.h"
#include "model/operations.h"
#include "model/projection.h"
#include "model/settings.h"
#include "model/units.h"
#include "model/document.h"
#include "shell/shell.h"
#include "shell/status_bar.h"
#include "shell/tool_windows.h"
#include "tools/tools.h"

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

// ---- Status help, readouts, views ------------------------------------------
POINT gPressDevicePoint = {};
float gSelectionSize[3] = {};
int32_t gCaptionStatusId = -1;

void SetStatusHelp(int32_t id) {
    if (id == gLastStatusId || !gFrameWindow) return;
    gCaptionStatusId = gLastStatusId = id;
    if (id == -1) {
        ClearStatusBar();
        DrawStatusText("Press F1 for Help");
        return;
    }
    char text[STATUS_TEXT_SIZE] = {};
    if (id == -3)
        GetMessageStatusText(id, text, sizeof(text));
    else if (id == -4)
        GetHintStatusText(id, text, sizeof(text));
    else if (id >= 0)
        LoadStringA(gAppInstance, static_cast<UINT>(id), text, sizeof(text));
    if (!text[0]) return;
    ClearStatusBar();
    DrawStatusText(text);
}

void ShowLengthReadout(float) {}
void ShowSizeReadout(float, float, float) {}
void ShowReadoutMessage(const char*) {}

void ResetToPointerTool(uint8_t force) {
    if (!gSelectedToolButton || !gMainToolWindow) return;
    if (!force && gCurrentTool != TOOL_VIEWPOINT && (gCurrentTool < 3000 || gCurrentTool > 3014))
        return;
    HWND old = gSelectedToolButton;
    HWND pointer = GetWindow(gMainToolWindow, GW_CHILD);
    if (!pointer) return;
    gSelectedToolButton = pointer;
    gCurrentTool = TOOL_POINTER;
    RedrawWindow(old, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RedrawWindow(pointer, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    if (gPlanWindow)
        SetClassLongPtrA(gPlanWindow, GCLP_HCURSOR,
                         reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_ARROW)));
}

void UpdateScrollBars(HWND, HWND) {}
void ZoomAtPoint(DesignSettings*, int32_t, int32_t, uint8_t) {}
void ScrollToPoint(HWND, DesignSettings*, int32_t, int32_t, uint8_t) {}

uint32_t SetTopView(uint8_t* changed) {
    if (changed) *changed = 0;
    return CMD_PLAN_VIEW;
}

// The view named by the view angles, as the plan's drawers need it.
uint32_t GetCurrentViewCommand() {
    if (!gCurrentDocument || !gCurrentDocument->settings) return 0;
    auto rounded = [](float degrees) { return uint16_t(int32_t(std::trunc(degrees + 0.5f))); };
    const uint16_t tilt = rounded(gViewTiltAngle), turn = rounded(gViewTurnAngle);
    if (!gScaledView) {
        if (tilt == 90 && turn == 0) return CMD_PLAN_VIEW;
        if (tilt == 0 && turn == 270) return 5151;
        if (tilt == 0 && turn == 90) return 5152;
        if (tilt == 0 && turn == 0) return 5153;
        if (tilt == 0 && turn == 180) return 5154;
        return 5162;
    }
    if (gViewScale == 1.0f) return 5179;
    if (gViewScale == 6.0f) return 5155;
    return 0;
}

void ResetPlanView() {
    InvalidatePlan();
}
void ResetViewHeight() {}

// Text objects are laid out and the ruler drawn by the plan's text and ruler
// parts.
void LayoutTextObject(HDC, HWND, ObjectRecord*) {}
void DrawRuler(HDC) {}
