// The least behaviour of the design window, its plan view and its readout
// pane: a design window makes its document and its plan view, becomes the
// current design when it is activated, asks before a changed design is
// closed and frees the document with the plan view. The plan shows the lot
// on the design's background colour. The plan view's own work replaces this
// file.
#include <cmath>

#include "model/document.h"
#include "model/operations.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "shell/shell.h"
#include "shell/tool_windows.h"
#include "tools/tools.h"
#include "view3d/view3d.h"

namespace {

DocumentRecord* DocumentOf(HWND plan) {
    return plan ? reinterpret_cast<DocumentRecord*>(GetWindowLongPtrA(plan, 0)) : nullptr;
}

HWND PlanOf(HWND design) {
    return reinterpret_cast<HWND>(GetWindowLongPtrA(design, 0));
}

COLORREF ToColorRef(RGB16 c) {
    return RGB(c.red / 257, c.green / 257, c.blue / 257);
}

void CreateDesign(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    HWND plan = CreateWindowExA(
        WS_EX_CLIENTEDGE, "MainClass", "", WS_CHILD | WS_VISIBLE | WS_BORDER, -1, -1, r.right + 2,
        r.bottom + 2, hwnd, reinterpret_cast<HMENU>(1), gAppInstance, nullptr);
    gPlanWindow = plan;
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(plan));
    if (!plan) return;
    DocumentRecord* doc = NewDocumentRecord();
    if (!doc) MessageBeep(0);
    if (doc) doc->toolbarWindow = gToolbarWindow;
    gCurrentDocument = doc;
    SetWindowLongPtrA(plan, 0, reinterpret_cast<LONG_PTR>(doc));
}

void Activate(HWND hwnd, bool gaining) {
    gHoverRefresh = 1;
    HWND plan = PlanOf(hwnd);
    if (!gaining) {
        if (plan) InvalidateRect(plan, nullptr, TRUE);
        if (gFrameWindow) SendMessageA(gFrameWindow, WM_COMMAND, 5149, 0);
        if (gCurrentDocument) SelectOnLayer(gCurrentDocument->workingLayer, 2, true);
        if (gFrameWindow) RedrawWindow(gFrameWindow, nullptr, nullptr, RDW_INVALIDATE);
        return;
    }
    gPlanWindow = plan;
    if (plan) SetFocus(plan);
    gCurrentDocument = DocumentOf(plan);
    if (!gCurrentDocument) return;
    if (gFrameWindow) InvalidateRect(gFrameWindow, nullptr, TRUE);
    if (plan) InvalidateRect(plan, nullptr, TRUE);
    if (gFrameWindow) SendMessageA(gFrameWindow, WM_COMMAND, 5149, 0);
    FreeSceneFaces();
    RebuildOrbisk();
}

// WM_CLOSE and WM_QUERYENDSESSION: the design of this window is made current
// for the question and the emptying, so that closing an inactive window
// never touches the active design.
bool MayClose(HWND hwnd) {
    if (gOrbiskWindow) ShowWindow(gOrbiskWindow, SW_HIDE);
    DocumentRecord* doc = DocumentOf(PlanOf(hwnd));
    DocumentRecord* active = gCurrentDocument;
    HWND activePlan = gPlanWindow;
    gCurrentDocument = doc;
    gPlanWindow = PlanOf(hwnd);
    if (!doc || !doc->settings || GetSettingU8(doc->settings, DS_MODIFIED)) {
        char title[256] = {};
        GetWindowTextA(hwnd, title, sizeof(title));
        int answer = MessageBoxA(gFrameWindow, "Save changes before closing?", title,
                                 MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL) {
            gCurrentDocument = active;
            gPlanWindow = activePlan;
            return false;
        }
        if (answer == IDYES && gFrameWindow) SendMessageA(gFrameWindow, WM_COMMAND, 5, 0);
    }
    if (doc) {
        SelectOnLayers(doc->firstLayer, 1, false);
        DoSelectedObjectCommandOnLayers(doc->firstLayer, OP_DELETE, 0);
        ClearUndo();
    }
    if (active != doc) {
        gCurrentDocument = active;
        gPlanWindow = activePlan;
    }
    if (gOrbiskWindow) ShowWindow(gOrbiskWindow, SW_HIDE);
    if (gToolbarWindow) InvalidateRect(gToolbarWindow, nullptr, TRUE);
    return true;
}

// The lot as a light outline on the plan background, centred in the plan.
void PaintPlan(HWND hwnd, HDC dc) {
    RECT r;
    GetClientRect(hwnd, &r);
    DocumentRecord* doc = DocumentOf(hwnd);
    DesignSettings* s = doc ? doc->settings : nullptr;
    HBRUSH back = CreateSolidBrush(s ? ToColorRef(GetSettingRGB(s, DS_BACKGROUND_COLOR))
                                     : RGB(255, 255, 255));
    FillRect(dc, &r, back);
    DeleteObject(back);
    if (!s) return;
    float lot[4];
    GetLotRect(s, lot);
    float zoom = GetPlanZoom(s);
    int w = static_cast<int>(std::lround((lot[3] - lot[1]) * zoom));
    int h = static_cast<int>(std::lround((lot[2] - lot[0]) * zoom));
    int x = (r.right - w) / 2, y = (r.bottom - h) / 2;
    HPEN pen = CreatePen(PS_DOT, 1, ToColorRef(GetSettingRGB(s, DS_FOREGROUND_COLOR)));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, x, y, x + w, y + h);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

}  // namespace

LRESULT CALLBACK DocumentDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: CreateDesign(hwnd); return 0;
        case WM_SIZE: {
            HWND plan = PlanOf(hwnd);
            if (plan && wParam != SIZE_MINIMIZED)
                MoveWindow(plan, -1, -1, LOWORD(lParam) + 2, HIWORD(lParam) + 2, TRUE);
            if (wParam == SIZE_MINIMIZED && gFrameWindow)
                SendMessageA(gFrameWindow, WM_COMMAND, 5149, 0);
            break;
        }
        case WM_MDIACTIVATE: Activate(hwnd, reinterpret_cast<HWND>(lParam) == hwnd); return 0;
        case WM_CLOSE:
        case WM_QUERYENDSESSION:
            if (!MayClose(hwnd)) return 0;
            if (msg == WM_QUERYENDSESSION) return TRUE;
            break;
        case WM_KEYDOWN: DoKeyDown(wParam, lParam); break;
        case WM_DESTROY: return 0;
        default: break;
    }
    return DefMDIChildProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK PlanViewDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (dc) PaintPlan(hwnd, dc);
            EndPaint(hwnd, &ps);
            gPlanRedrawPending = 0;  // the plan is drawn: hover feedback may follow again
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_MOUSEMOVE:
            // Over the plan no button is highlighted and the default help shows.
            ClearHotToolButton();
            if (gLastStatusId != -1) SetStatusHelp(-1);
            return 0;
        case WM_KEYDOWN: DoKeyDown(wParam, lParam); break;
        case WM_DESTROY: {
            DocumentRecord* doc = DocumentOf(hwnd);
            if (doc) FreeDocumentRecord(doc);
            if (gCurrentDocument == doc) gCurrentDocument = nullptr;
            if (gPlanWindow == hwnd) gPlanWindow = nullptr;
            SetWindowLongPtrA(hwnd, 0, 0);
            break;
        }
        default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK ReadoutPaneDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KEYDOWN) DoKeyDown(wParam, lParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
