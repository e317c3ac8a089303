// The design window ("DocumentClass"): one MDI child per open design. It
// makes the design's document with its three floors and settings, tiles its
// plan view, scroll bars, size box and readout pane, keeps the active design
// current, turns scroll-bar requests into plan scrolling and asks before a
// changed design is closed.
#include <cstdlib>

#include "model/document.h"
#include "model/record_pool.h"
#include "model/settings.h"
#include "model/selection.h"
#include "palettes/palettes.h"
#include "planview/planview.h"
#include "planview/planview_internal.h"
#include "planview/upcalls.h"
#include "resources/command_ids.h"
#include "frame_shared/drawing.h"
#include "frame_shared/frame_state.h"
#include "frame_shared/status_bar.h"
#include "view3d/upcalls.h"
#include "view3d/view3d.h"

namespace {

constexpr int kPlanId = 1;
constexpr int kHorizontalId = 3;
constexpr int kVerticalId = 4;
constexpr int kSizeBoxId = 5;
constexpr int kReadoutId = 6;
constexpr int kReadoutWidth = 283;
constexpr int kHorizontalLeft = 281;

struct Layout {
    int width, height;  // the client area
    int cx, cy;         // a vertical bar's width, a horizontal bar's height
};

Layout LayoutOf(HWND design) {
    RECT r;
    GetClientRect(design, &r);
    return {r.right, r.bottom, GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
}

HWND Child(const char* cls, DWORD style, DWORD exStyle, int x, int y, int w, int h, HWND parent,
           int id) {
    return CreateWindowExA(exStyle, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), gAppInstance,
                           nullptr);
}

// A floor made after the one before it; none when that one is missing.
LayerRecord* ChainFloor(LayerRecord* previous, const char* name) {
    if (!previous) return nullptr;
    LayerRecord* floor = NewLayer(name, 1, 0, nullptr);
    if (!floor) return nullptr;
    previous->next = floor;
    floor->previous = previous;
    return floor;
}

DocumentRecord* MakeDocument() {
    auto* doc = static_cast<DocumentRecord*>(calloc(1, sizeof(DocumentRecord)));
    gCurrentDocument = doc;
    if (!doc) return nullptr;
    LayerRecord* first = NewLayer(LAYER_FIRST_FLOOR, 1, 1, nullptr);
    if (!first) MessageBeep(0);
    LayerRecord* third = ChainFloor(ChainFloor(first, LAYER_SECOND_FLOOR), LAYER_THIRD_FLOOR);
    doc->firstLayer = first;
    doc->lastLayer = third ? third : first;
    doc->workingLayer = first;
    doc->toolbarWindow = gToolbarWindow;
    doc->settings = NewDesignSettings();
    doc->pool = NewRecordPool();
    doc->undoCode = UNDO_NONE;
    doc->rulerStartX = -144.0f;
    doc->rulerEndX = 144.0f;
    return doc;
}

// The plan DC's window origin that puts the (unzoomed) lot's centre in the
// middle of the plan.
void CentreLot(HWND plan, const DesignSettings* s) {
    RECT client;
    GetClientRect(plan, &client);
    float lot[4];
    GetLotRect(s, lot);
    int x = static_cast<int>(((lot[3] - lot[1]) - client.right) / 2 + lot[1]);
    int y = static_cast<int>(((lot[2] - lot[0]) - client.bottom) / 2 + lot[0]);
    HDC dc = GetDC(plan);
    SetWindowOrg(dc, static_cast<int16_t>(x), static_cast<int16_t>(y));
    ReleaseDC(plan, dc);
}

void OnCreate(HWND hwnd) {
    Layout l = LayoutOf(hwnd);
    // At creation the plan and the vertical bar are a pixel shorter and the
    // pane a pixel lower; the first WM_SIZE places them exactly.
    HWND plan = Child("MainClass", WS_BORDER, WS_EX_CLIENTEDGE, -1, -1, l.width + 2 - l.cx,
                      l.height + 1 - l.cy, hwnd, kPlanId);
    gPlanWindow = plan;
    if (!plan) {
        SetWindowLongPtrA(hwnd, 0, 0);
        return;
    }
    HWND h = Child("scrollbar", SBS_HORZ, 0, kHorizontalLeft, l.height - l.cy,
                   l.width + 2 - l.cx - (kHorizontalLeft + 1), l.cy, hwnd, kHorizontalId);
    HWND v = Child("scrollbar", SBS_VERT, 0, l.width - l.cx, -1, l.cx, l.height + 1 - l.cy, hwnd,
                   kVerticalId);
    HWND box = Child("scrollbar", SBS_SIZEBOX | SBS_SIZEGRIP, 0, l.width - l.cx + 1,
                     l.height - l.cy + 1, l.cx, l.cy, hwnd, kSizeBoxId);
    HWND pane =
        Child("MiscClass", 0, 0, -1, l.height - l.cy + 1, kReadoutWidth, l.cy, hwnd, kReadoutId);
    DocumentRecord* doc = MakeDocument();
    if (doc) {
        doc->readoutPane = pane;
        doc->hScrollBar = h;
        doc->vScrollBar = v;
        doc->sizeBox = box;
        if (doc->settings) CentreLot(plan, doc->settings);
    }
    UpdateScrollBars(h, v);
    SetWindowLongPtrA(plan, 0, reinterpret_cast<LONG_PTR>(doc));
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(plan));
}

void Place(HWND child, int x, int y, int w, int h) {
    if (child) MoveWindow(child, x, y, w, h, TRUE);
}

void OnSize(HWND hwnd, WPARAM type) {
    if (type == SIZE_MINIMIZED) SendFrameCommand(CMD_PLAN_OF_WORKING_FLOOR);
    Layout l = LayoutOf(hwnd);
    HWND plan = PlanOfDesign(hwnd);
    DocumentRecord* doc = DocumentOfPlan(plan);
    Place(plan, -1, -1, l.width + 2 - l.cx, l.height + 2 - l.cy);
    if (doc) {
        Place(doc->hScrollBar, kHorizontalLeft, l.height - l.cy,
              l.width + 2 - l.cx - (kHorizontalLeft + 1), l.cy);
        Place(doc->vScrollBar, l.width - l.cx, -1, l.cx, l.height + 2 - l.cy);
        Place(doc->sizeBox, l.width - l.cx + 1, l.height - l.cy + 1, l.cx, l.cy);
        Place(doc->readoutPane, -1, l.height - l.cy, kReadoutWidth, l.cy);
        if (doc->sizeBox) ShowWindow(doc->sizeBox, type == SIZE_MAXIMIZED ? SW_HIDE : SW_SHOW);
        if (type != SIZE_MINIMIZED) UpdateScrollBars(doc->hScrollBar, doc->vScrollBar);
    }
    ResetPlanView();
}

LRESULT OnScroll(HWND hwnd, UINT msg, WPARAM wParam) {
    ClearHotToolButton();
    HWND plan = PlanOfDesign(hwnd);
    DocumentRecord* doc = DocumentOfPlan(plan);
    if (!plan || !doc) return 0;
    int axis = msg == WM_HSCROLL ? 0 : 1;
    HWND bar = axis == 0 ? doc->hScrollBar : doc->vScrollBar;
    if (!bar) return 0;
    DesignSettings* current = CurrentSettings();
    int step = current ? GetSettingU16(current, DS_SCROLL_STEP) : 50;
    RECT client;
    GetClientRect(plan, &client);
    int page = axis == 0 ? client.right : client.bottom;
    int position = GetScrollPos(bar, SB_CTL);
    int offset = 0;
    switch (LOWORD(wParam)) {
        case SB_LINEUP: offset = -step; break;
        case SB_LINEDOWN: offset = step; break;
        case SB_PAGEUP: offset = -page; break;
        case SB_PAGEDOWN: offset = page; break;
        case SB_THUMBPOSITION: offset = static_cast<int>(HIWORD(wParam)) - position; break;
        default: break;  // thumb tracking and the rest do not scroll
    }
    auto offset16 = static_cast<int16_t>(offset);
    if (offset16 == 0) return 0;
    ScrollPlan(bar, plan, axis, offset16, page, 1);
    return 0;
}

// The 3D view follows the design that has just become current.
void ShowDesignIn3D(DesignSettings* s) {
    FreeSceneFaces();
    RebuildOrbisk();
    if (!s || !gRenderWindow) return;
    HCURSOR cursor = GetSettingI16(s, DS_VIEWING_METHOD) == 1 ? gFootCursor : gChopper1Cursor;
    if (cursor) SetClassLongPtrA(gRenderWindow, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
    if (gSkyFollowsView) SetSkyTexCoords(s);
    Redraw3DView();
}

void OnActivate(HWND hwnd, HWND activated) {
    gHoverRefresh = 1;
    HWND plan = PlanOfDesign(hwnd);
    if (activated != hwnd) {
        if (plan) InvalidateRect(plan, nullptr, TRUE);
        SendFrameCommand(CMD_PLAN_OF_WORKING_FLOOR);
        if (gCurrentDocument) SelectOnLayer(gCurrentDocument->workingLayer, SELECT_OFF, true);
        if (gFrameWindow) RedrawWindow(gFrameWindow, nullptr, nullptr, RDW_INVALIDATE);
        return;
    }
    gPlanWindow = plan;
    if (plan) SetFocus(plan);
    DocumentRecord* doc = DocumentOfPlan(plan);
    gCurrentDocument = doc;
    if (!doc) return;
    if (doc->settings && GetSettingU8(doc->settings, DS_TOOLBAR_SHOWN) && doc->toolbarWindow)
        InvalidateRect(doc->toolbarWindow, nullptr, TRUE);
    if (gFrameWindow) InvalidateRect(gFrameWindow, nullptr, TRUE);
    if (plan) InvalidateRect(plan, nullptr, TRUE);
    SendFrameCommand(CMD_PLAN_OF_WORKING_FLOOR);
    ShowDesignIn3D(doc->settings);
    if (gSymbarWindow) RedrawWindow(gSymbarWindow, nullptr, nullptr, RDW_INVALIDATE);
}

// The question asked before this window's design goes; true when the close
// may go on. The design of this window is current while the question, the
// Save command and the undo reset run, whichever design is active.
bool AgreeToClose(HWND hwnd) {
    DocumentRecord* doc = DocumentOfPlan(PlanOfDesign(hwnd));
    const DesignSettings* s = doc ? doc->settings : nullptr;
    if (s && !GetSettingU32(s, DS_MODIFIED)) return true;
    char title[256] = {};
    GetWindowTextA(hwnd, title, sizeof(title));
    int answer = MessageBoxA(gFrameWindow, "Save changes before closing?", title,
                             MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return false;
    if (answer != IDYES) return true;
    SendFrameCommand(CMD_SAVE);
    // The window goes only with a design that the save has written.
    return doc && doc->settings && !GetSettingU32(doc->settings, DS_MODIFIED);
}

// WM_CLOSE and WM_QUERYENDSESSION: true when the window may close. The
// objects and layers go with the window (the plan view's WM_DESTROY).
bool OnClose(HWND hwnd, UINT msg) {
    if (gOrbiskWindow) ShowWindow(gOrbiskWindow, SW_HIDE);
    HWND plan = PlanOfDesign(hwnd);
    CurrentDesignScope scope(plan, DocumentOfPlan(plan));
    if (!AgreeToClose(hwnd)) return false;
    if (msg == WM_CLOSE && gCurrentDocument) gPlanUpcalls.ClearUndo();
    if (gOrbiskWindow) ShowWindow(gOrbiskWindow, SW_HIDE);
    if (gToolbarWindow) InvalidateRect(gToolbarWindow, nullptr, TRUE);
    ClearHotToolButton();
    return true;
}

}  // namespace

LRESULT CALLBACK DocumentDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: OnCreate(hwnd); return 0;
        case WM_SIZE: OnSize(hwnd, wParam); break;
        case WM_HSCROLL:
        case WM_VSCROLL: return OnScroll(hwnd, msg, wParam);
        case WM_MDIACTIVATE: OnActivate(hwnd, reinterpret_cast<HWND>(lParam)); return 0;
        case WM_CLOSE:
            if (!OnClose(hwnd, msg)) return 0;
            break;
        case WM_QUERYENDSESSION: return OnClose(hwnd, msg) ? TRUE : FALSE;
        case WM_KEYDOWN: gView3DUpcalls.DoKeyDown(wParam, lParam); break;
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE: ClearHotToolButton(); break;
        case WM_DESTROY: return 0;
        default: break;
    }
    return DefMDIChildProcA(hwnd, msg, wParam, lParam);
}
