// The plan view as the design model needs it before the plan view lands:
// editing state, invalidation, pen widths and dimension styles are real; the
// selection feedback draws nothing yet.
#include "planview/planview.h"

#include <cmath>

#include "model/objects.h"
#include "model/operations.h"
#include "model/settings.h"
#include "model/units.h"
#include "model/document.h"
#include "shell/shell.h"
#include "shell/status_bar.h"
#include "shell/tool_windows.h"
#include "tools/tools.h"

HWND gPlanWindow = nullptr;
uint8_t gPlanRedrawPending = 0;
uint8_t gMetafileMode = 0;
uint8_t gMetafileExtentsPass = 0;
HDC gMetafileDC = nullptr;
float gMetafileScaleX = 1.0f;
float gMetafileScaleY = 1.0f;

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

void InvalidatePlan() {
    if (!gPlanWindow) return;
    InvalidateRect(gPlanWindow, nullptr, FALSE);
    gPlanRedrawPending = 1;
}

int16_t GetObjectPenWidth(const ObjectRecord* object, uint8_t zoom) {
    if (!object) return 1;
    float size = object->size;
    if (size > 0.0f) {
        float w = size;
        if (zoom) w = ZoomFloat(w);
        if (gMetafileMode) w *= gMetafileScaleX;
        int16_t r = RoundToI16(w);
        return r < 1 ? 1 : r;
    }
    if (size >= -0.1f) return 0;
    return 1;  // below -0.1, and not a number
}

void GetPenOffset(int width, int* x, int* y) {
    if (width <= 1) return;
    if (x) *x = -(width / 2);
    if (y) *y = -(width / 2);
}

void DrawSelectionBox(ObjectRecord*) {}
void DrawPointHandle(VertexRecord*, bool) {}
void DrawOutlineXor(ObjectRecord*) {}
void DrawDragOutline(HDC, const float*) {}
void DrawDesign(HDC, LayerRecord*, const RECT*, uint32_t, const DragTransform*) {}

uint8_t gDimRoundToggle = 0;
void DrawDimensionLine(HDC, float, float, float, float, float, float, float, float, uint8_t, float,
                       uint8_t, int32_t*, int32_t*, uint8_t, uint8_t, float) {}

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
void ShowAngleReadout(float) {}
void ShowAreaReadout(float, float) {}
void ShowWallLengthReadout(ObjectRecord*) {}
int AutoScrollPlan(HWND, int32_t, int32_t) { return 1; }

float gSelectionBox[4] = {};
float gSelectionBox3D[6] = {};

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

uint32_t GetCurrentViewCommand() { return CMD_PLAN_VIEW; }

void ResetPlanView() { InvalidatePlan(); }
void ResetViewHeight() {}
void DrawAllSelections(LayerRecord*, const RECT*) {}
