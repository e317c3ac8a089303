// The plan view ("MainClass"): the drawing surface of a design window. It
// owns a private DC, paints the plan and takes every press on it: the Pan
// and Zoom tools, drags of the walk-through viewpoint marker, and the click
// handler that hands the other presses to the tools. It also returns the
// program to the Pointer tool after one-shot tools.
#include "frame_shared/drawing.h"
#include "frame_shared/frame_state.h"
#include "frame_shared/status_bar.h"
#include "model/document.h"
#include "model/projection.h"
#include "model/settings.h"
#include "model/units.h"
#include "palettes/palettes.h"
#include "planview/draw_util.h"
#include "planview/planview.h"
#include "planview/planview_internal.h"
#include "planview/upcalls.h"
#include "resources/command_ids.h"
#include "view3d/upcalls.h"
#include "view3d/view3d.h"

// Holds the press in device units, saved before DPtoLP turns the point into logical ones. Pan and
// Zoom presses return earlier and leave it unchanged.
POINT gPressDevicePoint = {};
HDC gPlanMemoryDC = nullptr;

namespace {

void Capture(HWND window) {
    SetCapture(window);
    gMouseCaptured = 1;
}

// The flag goes down first because ReleaseCapture sends WM_CAPTURECHANGED before it returns, and
// whatever handles that should already find the capture ended.
void EndCapture() {
    gMouseCaptured = 0;
    ReleaseCapture();
}

void MarkModified(DocumentRecord* doc) {
    if (doc && doc->settings) Set(doc->settings, DS_MODIFIED, 1);
}

// Tools that stay current after an action.
bool KeepsItself(uint16_t tool) {
    switch (tool) {
        case 400:
        case TOOL_ZOOM:
        case 401:
        case 3430:
        case 3431:
        case 3432:
        case 3400:
        case 3401:
        case 406:
        case TOOL_POINTER:
        case TOOL_TEXT:
        case TOOL_DOOR:
        case TOOL_WINDOW:
        case TOOL_WALL:
        case TOOL_GATE:
        case TOOL_FENCE:
        case TOOL_DIMENSION:
        case TOOL_ROTATE: return true;
        default: return false;
    }
}

// Reads the record pointer from the button's extra window bytes. A window without one yields
// TOOL_NONE, so the search for the Pointer's button passes over it.
uint16_t ButtonTool(HWND button) {
    auto* record = reinterpret_cast<ToolPaneRecord*>(GetWindowLongPtrA(button, 0));
    if (!record) return TOOL_NONE;
    return record->toolId;
}

// The Pointer's button: the button of the general tools' window whose
// record holds tool 200.
HWND FindPointerButton() {
    if (!gMainToolWindow) return nullptr;
    for (HWND b = GetWindow(gMainToolWindow, GW_CHILD); b; b = GetWindow(b, GW_HWNDNEXT))
        if (ButtonTool(b) == TOOL_POINTER) return b;
    return nullptr;
}

void OnPaint(HWND hwnd) {
    gPlanRedrawPending = 1;
    // Compared before the scope opens, against the window that was active when the paint arrived.
    // The view angles and scale are globals shared by the designs, so they are saved here and put
    // back after an inactive design is painted.
    bool inactive = gPlanWindow != hwnd;
    float tilt = gViewTiltAngle, turn = gViewTurnAngle;
    uint8_t scaled = gScaledView;
    {
        CurrentDesignScope scope(hwnd, DocumentOfPlan(hwnd));
        if (inactive) {
            // An inactive design is always shown from above.
            gViewTiltAngle = 90.0f;
            gViewTurnAngle = 0.0f;
            gScaledView = 0;
        }
        if (GetUpdateRect(hwnd, nullptr, FALSE)) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (dc && gCurrentDocument) {
                // The paint rectangle comes in device units; the painter takes logical ones.
                RECT r = ps.rcPaint;
                // The rectangle is converted as two points, left/top and right/bottom.
                DPtoLP(dc, reinterpret_cast<POINT*>(&r), 2);
                DrawPlanView(&r, DRAW_ALL);
            }
            // Runs even when nothing was drawn: without it the update region would stay invalid
            // and WM_PAINT would keep coming.
            EndPaint(hwnd, &ps);
        }
        if (inactive) {
            gViewTiltAngle = tilt;
            gViewTurnAngle = turn;
            gScaledView = scaled;
        }
    }
    gPlanRedrawPending = 0;
}

void OnDestroy(HWND hwnd) {
    DocumentRecord* doc = DocumentOfPlan(hwnd);
    if (doc) {
        // The design goes whole: its undo record, every layer with every
        // object, the settings and the record.
        {
            CurrentDesignScope scope(hwnd, doc);
            gPlanUpcalls.ClearUndo();
        }
        // The record is freed with its own window as the plan window, then the former one is put
        // back. The test for hwnd further down must follow that restore, or the handle of the
        // destroyed window would return to gPlanWindow.
        HWND current = gPlanWindow;
        gPlanWindow = hwnd;
        FreeDocumentRecord(doc);
        gPlanWindow = current;
    }
    if (gCurrentDocument == doc) gCurrentDocument = nullptr;
    if (gPlanWindow == hwnd) gPlanWindow = nullptr;
    SetWindowLongPtrA(hwnd, 0, 0);
    // The pens, brushes and fonts the plan kept for its figures.
    plan::ReleaseCachedObjects();
}

void OnPress(HWND hwnd, UINT msg, LPARAM lParam) {
    // Comes before the palette menu test, so a double click or right press returns to the Pointer
    // even when the press is then swallowed. It also keeps such a press from starting a pan or
    // zoom, provided the Pointer's button is found.
    if (msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDOWN) ResetToPointerTool(1);
    if (gPaletteMenuBusy) {
        // The press that closed a palette menu does not act on the plan.
        gPaletteMenuBusy = 0;
        return;
    }
    HDC dc = GetDC(hwnd);
    PlanMouseDown(dc, hwnd, msg, lParam);
    ReleaseDC(hwnd, dc);
}

void ZoomPress(HDC dc, HWND window, DocumentRecord* doc, POINT p) {
    Capture(window);
    DPtoLP(dc, &p, 1);
    RECT client;
    GetClientRect(window, &client);
    ScrollPlan(doc->hScrollBar, window, 0, static_cast<int16_t>(p.x), client.right, 0);
    ScrollPlan(doc->vScrollBar, window, 1, static_cast<int16_t>(p.y), client.bottom, 0);
    // The client rectangle starts at 0,0, so half its right and bottom is the middle, and
    // SetCursorPos needs that in screen units. A client area of 800 by 600 whose corner is at
    // (100, 50) on the screen gives (400, 300), then (500, 350).
    POINT centre{client.right / 2, client.bottom / 2};
    ClientToScreen(window, &centre);
    SetCursorPos(centre.x, centre.y);
    TrackPlanZoom();
    EndCapture();
    MarkModified(doc);
}

// Expects the capture to be held already and ends it itself, so the caller must return without
// releasing it again. A missing or hidden 3D window is asked for first, and the plan is repainted
// at once, before the drag begins.
void ViewpointPress(HWND window, DocumentRecord* doc, int part) {
    if (!gOrbiskWindow || !IsWindowVisible(gOrbiskWindow)) {
        SendFrameCommand(CMD_3D_QUARTER_VIEW);
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    gTrackingCamera = 1;
    if (part == 1)
        TrackCameraHeading();
    else
        TrackCameraPosition();
    gTrackingCamera = 0;
    if (gRenderWindow) RedrawWindow(gRenderWindow, nullptr, nullptr, RDW_INVALIDATE);
    MarkModified(doc);
    EndCapture();
}

}  // namespace

// Draws the design off screen and copies it over in one step, so the window does not show it half
// drawn. It needs a current document with settings. While gQuietDraw is set, DrawDoorSymbol draws
// a door's parts instead of its plan symbol.
void QuickRedrawPlan(HWND window) {
    HBITMAP previous = nullptr;
    gPlanMemoryDC = CreateOffscreenDC(window, &previous, false);
    if (!gPlanMemoryDC) return;
    DesignSettings* s = CurrentSettings();
    gQuietDraw = 1;
    HDC dc = GetDC(window);
    SetTextColor(dc, RGB(0xC0, 0xC0, 0xC0));
    RECT r = PlanClientLogical(window, dc);
    FillPlanBackground(window, gPlanMemoryDC, &r, 0);
    float gx = UnitsToPoints(GetGridSpacingH(s), s, 0);
    float gy = UnitsToPoints(GetGridSpacingV(s), s, 0);
    float lot[4], guide[3], ox, oy;
    GetGridPlacement(s, gx, gy, lot, guide, &ox, &oy);
    // The grid setting is forced on just for the guide's lines and put back before the objects are
    // drawn, so the document keeps its own value.
    uint8_t visible = Get(s, DS_GRID_VISIBLE);
    Set(s, DS_GRID_VISIBLE, 1);
    if (Get(s, DS_ELEVATION_GUIDE_ON)) DrawGridLines(gPlanMemoryDC, gx, gy, ox, oy, lot, 0, guide);
    Set(s, DS_GRID_VISIBLE, visible);
    RECT all{0, 0, 100, 100};
    DrawDesign(gPlanMemoryDC, gCurrentDocument->firstLayer, &all, DRAW_ALL, nullptr);
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, gPlanMemoryDC, r.left, r.top,
           SRCCOPY);
    ReleaseDC(window, dc);
    FreeOffscreenDC(gPlanMemoryDC, previous);
    gPlanMemoryDC = nullptr;
    gQuietDraw = 0;
}

namespace {}  // namespace

// Clamps the new position first and derives the rest from it, which keeps picture, view origin and
// thumb in step. With a range of 0 to 1000, position 990 and offset 30, next is 1000: the content
// moves by -10 and the origin grows by 10, not 30.
void ScrollBarStep(HWND bar, HWND window, int axis, int16_t offset) {
    int current = GetScrollPos(bar, SB_CTL);
    int low = 0, high = 0;
    GetScrollRange(bar, SB_CTL, &low, &high);
    int next = current + offset;
    if (next < low) next = low;
    if (next > high) next = high;
    int moved = current - next;
    ScrollWindow(window, axis == 0 ? moved : 0, axis == 1 ? moved : 0, nullptr, nullptr);
    if (axis == 0)
        gViewOriginX += static_cast<float>(next - current);
    else
        gViewOriginZ += static_cast<float>(next - current);
    SetScrollPos(bar, SB_CTL, next, TRUE);
}

LRESULT CALLBACK PlanViewDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: {
            HDC dc = GetDC(hwnd);
            // The brush and background mode outlast ReleaseDC because the window's DC is private.
            SelectObject(dc, GetStockObject(NULL_BRUSH));
            SetBkMode(dc, TRANSPARENT);
            ReleaseDC(hwnd, dc);
            return 0;
        }
        case WM_DESTROY: OnDestroy(hwnd); break;
        case WM_PAINT: OnPaint(hwnd); return 0;
        case WM_MOUSEMOVE:
            ClearHotToolButton();
            if (gLastStatusId != -1) SetStatusHelp(-1);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN: OnPress(hwnd, msg, lParam); return 0;
        case WM_COMMAND:
            // EN_UPDATE arrives before the edit control shows its changed text, so the box is
            // resized in time for it. Notices from other controls go on to the default handling.
            if (HIWORD(wParam) == EN_UPDATE && lParam) {
                ObjectRecord* text = FindTextObjectByEdit(reinterpret_cast<HWND>(lParam), 0);
                if (text) {
                    AutoSizeTextEdit(text);
                    return 0;
                }
            }
            break;
        case WM_KEYDOWN: gView3DUpcalls.DoKeyDown(wParam, lParam); break;
        default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void PlanMouseDown(HDC dc, HWND window, UINT msg, LPARAM point) {
    if (!dc || !window) return;
    gPlanWindow = window;
    gCurrentDocument = DocumentOfPlan(window);
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings) return;
    // The casts keep the sign of coordinates left of or above the client area: a low word of
    // 0xFFF6 becomes -10, not 65526.
    POINT p{static_cast<int16_t>(LOWORD(point)), static_cast<int16_t>(HIWORD(point))};
    if (gCurrentTool == TOOL_PAN) {
        Capture(window);
        TrackPanTool(window);
        EndCapture();
        // The drag showed only quick redraws, so the plan is invalidated once the button is up.
        InvalidatePlan();
        return;
    }
    if (gCurrentTool == TOOL_ZOOM) {
        ZoomPress(dc, window, doc, p);
        return;
    }
    gPressDevicePoint = p;
    DPtoLP(dc, &p, 1);
    Capture(window);
    int part = HitTestViewpointMarker(p.x, p.y);
    if (part == 1 || part == 2) {
        ViewpointPress(window, doc, part);
        return;
    }
    DoPlanClick(dc, window, p.x, p.y, msg);
    // The click handler may have ended the capture already, and the flag tells.
    if (gMouseCaptured) EndCapture();
}

// Holds control until the button is up, calling the drag step on every pass even if the mouse is
// still. For a press at (10, 10), one reading of (14, 12) and a release at (15, 12), the drag gets
// (14, 12) with previous (10, 10), and the release gets (15, 12) with previous (14, 12). The press
// point goes along each time.
void TrackPlanMouse(HDC dc, HWND window, int32_t x, int32_t y) {
    if (!dc || !window) return;
    gPlanUpcalls.ToolMouseDown(x, y);
    POINT current{x, y}, previous = current;
    while (IsMouseButtonDown()) {
        previous = current;
        GetWindowCursorPos(window, &current);
        gPlanUpcalls.ToolMouseDrag(current.x, current.y, previous.x, previous.y, x, y);
    }
    previous = current;
    GetWindowCursorPos(window, &current);
    gPlanUpcalls.ToolMouseUp(current.x, current.y, previous.x, previous.y, x, y);
}

void TrackPanTool(HWND window) {
    DocumentRecord* doc = DocumentOfPlan(window);
    if (!window || !gCurrentDocument || !gFrameWindow || !doc) return;
    HWND h = doc->hScrollBar, v = doc->vScrollBar;
    HDC dc = GetDC(window);
    if (!h || !v || !dc) {
        if (dc) ReleaseDC(window, dc);
        return;
    }
    POINT last{};
    GetWindowCursorPos(gFrameWindow, &last);
    while (IsMouseButtonDown()) {
        POINT now{};
        GetWindowCursorPos(gFrameWindow, &now);
        // The offset is the reverse of the mouse's move, so the content follows the hand: 12 to
        // the right gives -12, which ScrollBarStep turns into a shift of 12 to the right.
        if (now.x != last.x)
            TrackPlanScrollBar(h, window, 0, static_cast<int16_t>(last.x - now.x), 1);
        if (now.y != last.y)
            TrackPlanScrollBar(v, window, 1, static_cast<int16_t>(last.y - now.y), 1);
        last = now;
    }
    ReleaseDC(window, dc);
}

// With redraw at 0, the strip uncovered by the scroll stays invalid until the next WM_PAINT.
void TrackPlanScrollBar(HWND bar, HWND window, int axis, int16_t offset, uint8_t redraw) {
    if (offset == 0 || !bar || !window) return;
    ScrollBarStep(bar, window, axis, offset);
    if (!redraw) return;
    if (gCurrentDocument && gInitialized)
        QuickRedrawPlan(window);
    else
        UpdateWindow(window);
}

int AutoScrollPlan(HWND, int32_t, int32_t) {
    return 1;
}

// Without force, the tools listed in KeepsItself stay current. If the Pointer's button cannot be
// found, nothing changes, so tool and selected button never disagree here.
void ResetToPointerTool(uint8_t force) {
    if (!gSelectedToolButton) return;
    if (KeepsItself(gCurrentTool) && !force) return;
    HWND pointer = FindPointerButton();
    if (!pointer) return;
    HWND old = gSelectedToolButton;
    // Both globals change before the two buttons repaint, since RDW_UPDATENOW paints them before
    // the call returns.
    gSelectedToolButton = pointer;
    gCurrentTool = TOOL_POINTER;
    RedrawWindow(old, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RedrawWindow(pointer, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    if (gPlanWindow)
        SetClassLongPtrA(gPlanWindow, GCLP_HCURSOR,
                         reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_ARROW)));
}
