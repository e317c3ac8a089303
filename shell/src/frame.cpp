// The frame window: its children and their layout, the controls it draws
// itself (palette label and arrows, estimator button, plant-growth slider),
// menu help, key routing, closing, and the registered messages of the
// estimator and the furniture program.
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "frame_shared/drawing.h"
#include "model/document.h"
#include "model/operations.h"
#include "model/settings.h"
#include "palettes/palettes.h"
#include "planview/planview.h"
#include "resources/command_ids.h"
#include "shell/shell.h"
#include "shell/src/commands.h"
#include "shell/style_menus.h"
#include "shell/tool_windows.h"
#include "shell/toolbar.h"
#include "tools/tools.h"
#include "view3d/view3d.h"

// Builds the frame's child windows, lays them out again when the frame is sized, and handles the
// mouse and painting for the controls that have no window of their own. FrameDispatch is the
// entry: ids in the registered range go first to OnRegisteredMessage, and whatever the handlers
// leave over ends in DefFrameProcA with gClientWindow. Painting and hovering meet in shared state:
// gHotRect and gHotRectWindow hold the area last entered, and two highlight flags tell PaintFrame
// which look to draw. WM_CREATE must come before the first layout, because LayoutFrame only moves
// what CreateChildren has made.
HFONT gFrameFont = nullptr;
uint8_t gWorkbenchMsgsRegistered = 0;
UINT gWorkbenchClosingMsg = 0;
UINT gWorkbenchNoUpdateMsg = 0;
uint8_t gEstimatorOpen = 0;
POINT gSliderOrigin = {};
RECT gSliderDownRect = {};
RECT gSliderUpRect = {};
// Raised by RepaintHot just for the length of one immediate repaint, so PaintFrame sees 1 only
// while the label's hover look is being drawn.
uint8_t gDrawLabelHighlight = 0;

namespace {

constexpr const char* kEstimatorHint =
    "Calculates cost estimates for the deck and landscape design";

HMENU IdAsMenu(int id) {
    return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

// ---- Creation --------------------------------------------------------------

void CreateChildren(HWND frame) {
    RECT c;
    GetClientRect(frame, &c);
    HINSTANCE inst = gAppInstance;
    // The submenu at index 5 is where the MDI client lists its open windows; the ids of those
    // windows count up from FIRST_DESIGN_WINDOW_ID.
    CLIENTCREATESTRUCT ccs{GetSubMenu(gMainMenu, 5), FIRST_DESIGN_WINDOW_ID};
    gClientWindow =
        CreateWindowExA(0, "MDICLIENT", nullptr,
                        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER, 0, 0,
                        0, 0, frame, IdAsMenu(1), inst, &ccs);
    // The background brush belongs to the window class, not to this one window, so it must stay
    // alive as long as the class can paint with it.
    if (gClientWindow)
        SetClassLongPtrA(
            gClientWindow, GCLP_HBRBACKGROUND,
            reinterpret_cast<LONG_PTR>(CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW))));
    gToolbarWindow = CreateWindowExA(
        0, "ToolbarClass", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, -1, -1,
        c.right - c.left + 2, 28, frame, IdAsMenu(9), inst, nullptr);
    // Each descriptor holds the pane type, the first tool id and the number of buttons. drawPane
    // thus covers ids 3000 to 3014, the same span RebuildVisibleStrip tests for.
    const ToolPaneDesc mainPane{1, 200, 7}, drawPane{10, 3000, 15}, floorPane{13, 3300, 1};
    gMainToolWindow = CreateToolWindow(&mainPane, 0, 27, 21, 164, 2, frame);
    gDrawToolWindow = CreateToolWindow(&drawPane, 21, 0, 506, 28, 3, frame);
    gFloorToolWindow = CreateToolWindow(&floorPane, 0, 197, 21, 32, 5, frame);
    for (HWND w : {gMainToolWindow, gDrawToolWindow, gFloorToolWindow}) {
        if (!w) continue;
        ShowWindow(w, SW_SHOWNOACTIVATE);
        UpdateWindow(w);
    }
    // This window and the symbol bar lack WS_VISIBLE and start hidden, while the pop list, which
    // shares the symbol bar's place after layout, starts visible.
    gOrbiskWindow = CreateWindowExA(
        WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE, "OrbiskClass", "Varko! Orbisk",
        WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
        (c.right + c.left) / 2 + 4, c.top + 33, 100, 100, frame, IdAsMenu(11), inst, nullptr);
    gStatusBarWindow = CreateWindowExA(WS_EX_CLIENTEDGE, "StatusBarClass", "",
                                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                       -1, c.bottom - 17, c.right - c.left + 2, 17, frame,
                                       IdAsMenu(12), inst, nullptr);
    gSymbarWindow = CreateWindowExA(WS_EX_WINDOWEDGE, "SymbarClass", "",
                                    WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER, -1, 5,
                                    5, 5, frame, IdAsMenu(13), inst, nullptr);
    gPopListWindow =
        CreateWindowExA(WS_EX_WINDOWEDGE, "PopListClass", "",
                        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER, -1,
                        5, 5, 5, frame, IdAsMenu(14), inst, nullptr);
    for (HWND w : {gToolbarWindow, gStatusBarWindow, gSymbarWindow, gPopListWindow})
        if (w) SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The drawing tools lie over the left part of the toolbar, the general
    // tools over the toolbar's bottom edge: they go back on top.
    for (HWND w : {gMainToolWindow, gDrawToolWindow, gFloorToolWindow})
        if (w) SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// RegisterWindowMessageA gives every program that passes the same string the same id, which is how
// a message from another program can be recognised here. The flag turns later calls into no-ops.
void RegisterWorkbenchMessages() {
    if (gWorkbenchMsgsRegistered) return;
    gWorkbenchClosingMsg = RegisterWindowMessageA("WORKBENCH CLOSING");
    gWorkbenchNoUpdateMsg = RegisterWindowMessageA("WORKBENCH CLOSING WITH NO UPDATE");
    gWorkbenchMsgsRegistered = 1;
}

// ---- Layout ----------------------------------------------------------------

void RebuildVisibleStrip() {
    // The drawing tools, 3000 to 3014, use the pop list and the four symbol-bar commands the
    // symbol bar; with any other palette tool nothing is rebuilt.
    if (gPaletteTool >= 3000 && gPaletteTool <= 3014) {
        LayoutPopList(gPopListWindow);
    } else if (gSymbarWindow &&
               (gPaletteTool == CMD_SYMBAR_COLORS || gPaletteTool == CMD_SYMBAR_TEXTURES ||
                gPaletteTool == CMD_SYMBAR_OBJECTS || gPaletteTool == CMD_SYMBAR_PLANTS)) {
        if (gPaletteTool == CMD_SYMBAR_OBJECTS)
            FillObjectSymbar();
        else
            FillSymbar();
    }
}

void LayoutFrame(HWND frame, int width) {
    ClearHotToolButton();
    RECT c;
    GetClientRect(frame, &c);
    int L = c.left, T = c.top, R = c.right, B = c.bottom;
    // Only the width follows the frame: the height stays 28, and SWP_NOMOVE makes the zero
    // position count for nothing.
    if (gToolbarWindow)
        SetWindowPos(gToolbarWindow, nullptr, 0, 0, width + 2, 28, SWP_NOMOVE | SWP_NOZORDER);
    gSliderOrigin = {2, B - 107};
    gSliderDownRect = {2, B - 37, 22, B - 19};
    gSliderUpRect = {2, B - 107, 22, B - 88};
    if (gStatusBarWindow) MoveWindow(gStatusBarWindow, 0, B - 17, width, 17, TRUE);
    if (gSymbarWindow && gPopListWindow) {
        // Both strips get the same rectangle, so the visible one fills the right column. In a
        // client area of 800 by 600 it starts at 747, 55 and is 482 high, ending at 537, where the
        // scroll-down arrow's area begins.
        MoveWindow(gSymbarWindow, R - 53, T + 55, 53, B - T - 118, TRUE);
        MoveWindow(gPopListWindow, R - 53, T + 55, 53, B - T - 118, TRUE);
    }
    // In the same 800 by 600 area this spans x 23 to 746 and y 28 to 583: under the toolbar, left
    // of the strips and down to the status bar's top edge.
    if (gClientWindow) MoveWindow(gClientWindow, L + 23, T + 28, R - L - 77, B - T - 45, TRUE);
    if (gFloorToolWindow) {
        MoveWindow(gFloorToolWindow, 0, B - 146, 21, 32, TRUE);
        ShowWindow(gFloorToolWindow, SW_SHOW);
    }
    for (uint32_t& s : gPresetScroll) s = 0;
    gStripScrollPos = 0;
    // Every symbol-bar mode forgets its scroll position, except the objects
    // mode (3); the slots are by mode, mode 1 first.
    for (int mode = 1; mode <= 5; ++mode)
        if (mode != 3) gSymbarScroll[mode - 1] = 0;
    // Comes last, so that the strip is rebuilt at its new size and from the scroll positions just
    // reset.
    RebuildVisibleStrip();
}

// ---- Painting --------------------------------------------------------------

void PaintFrame(HWND frame) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(frame, &ps);
    if (!dc) {
        EndPaint(frame, &ps);
        return;
    }
    RECT c;
    GetClientRect(frame, &c);
    // A busy palette menu wins over the hover look, so the label cannot change to state 1 while
    // gPaletteMenuBusy is set.
    int state = gPaletteMenuBusy ? 2 : (gDrawLabelHighlight ? 1 : 0);
    DrawPaletteLabel(dc, state);
    DrawPaletteScrollUp(dc, false);
    DrawPaletteScrollDown(dc, false);
    HBITMAP estimator = LoadBitmapA(gAppInstance, MAKEINTRESOURCEA(5200));
    if (estimator) {
        DrawBitmap(dc, estimator, c.right - 53, c.bottom - 50);
        DeleteObject(estimator);
    }
    DesignSettings* s = CurrentSettings();
    if (gCurrentDocument) {
        HBITMAP slider =
            LoadBitmapA(gAppInstance, MAKEINTRESOURCEA(gDrawHotHighlight ? 11001 : 11000));
        if (slider) {
            DrawBitmap(dc, slider, gSliderOrigin.x, gSliderOrigin.y);
            DeleteObject(slider);
        }
        // Missing settings count as age 0. A NaN or infinity is caught before lround, whose result
        // for such values is unspecified.
        float age = s ? Get(s, DS_PLANTING_AGE) : 0.0f;
        DrawPlantGrowthSlider(dc, static_cast<int16_t>(std::isfinite(age) ? std::lround(age) : 0));
    }
    EndPaint(frame, &ps);
}

// ---- Mouse -----------------------------------------------------------------

struct FrameAreas {
    // The two slider arrows lie inside slider, which serves hovering only; a press between the
    // arrows is not taken by OnLeftButtonDown.
    RECT label, estimator, slider, scrollDown, scrollUp, sliderDown, sliderUp;
};

// Works the areas out from the client size at each call, so hit tests cannot lag behind a resize.
// The values must keep the field order of FrameAreas. With a client height of 600 the slider runs
// from y 493 to 581, its up arrow from 493 to 511 and its down arrow from 563 to 581.
FrameAreas AreasOf(HWND frame) {
    RECT c;
    GetClientRect(frame, &c);
    int T = c.top, R = c.right, B = c.bottom;
    return {{R - 54, T + 29, R, T + 43},     {R - 53, B - 50, R - 1, B - 19},
            {2, B - 107, 22, B - 19},        {R - 54, B - 63, R - 4, B - 52},
            {R - 54, T + 43, R - 4, T + 54}, {2, B - 37, 21, B - 19},
            {2, B - 107, 21, B - 89}};
}

// The signed casts matter when the pointer is left of or above the client area: the word 0xFFFE
// must become -2, not 65534. If no DC can be had, the point is returned unconverted.
POINT LogicalPoint(HWND frame, LPARAM lParam) {
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    HDC dc = GetDC(frame);
    if (dc) {
        DPtoLP(dc, &p, 1);
        ReleaseDC(frame, dc);
    }
    return p;
}

// Records the area as hot and repaints it at once with the flag raised. RDW_UPDATENOW makes
// PaintFrame run inside the call, before the flag drops again; with invalidation alone the later
// paint would show the normal look.
void RepaintHot(HWND frame, RECT area, uint8_t* flag) {
    ClearHotToolButton();
    gHotRectWindow = frame;
    // Stored before InflateRect, because OnMouseMove compares it with the exact area; the larger
    // rectangle would never match and each move would repaint.
    gHotRect = area;
    InflateRect(&area, 1, 1);
    if (flag) *flag = 1;
    RedrawWindow(frame, &area, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    if (flag) *flag = 0;
}

// The full repaint is finished before DrawRaisedEdge gets the DC; in the other order PaintFrame
// would paint over the edge.
void HoverEstimator(HWND frame, const RECT& area) {
    ClearHotToolButton();
    gHotRectWindow = frame;
    gHotRect = area;
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(frame);
    if (dc) {
        DrawRaisedEdge(frame, dc, &area);
        ReleaseDC(frame, dc);
    }
    strncpy(gStatusHintText, kEstimatorHint, sizeof(gStatusHintText) - 1);
    gStatusTextBuffer[0] = 0;
    gLastStatusId = -1;
    SetStatusHelp(-4);
}

// Repaints only when the pointer enters an area: while gHotRect equals the area under it, further
// moves cost nothing. After a resize that shifts the area the comparison fails and it is drawn
// anew.
void OnMouseMove(HWND frame, LPARAM lParam) {
    if (!CurrentSettings()) return;
    POINT p = LogicalPoint(frame, lParam);
    FrameAreas a = AreasOf(frame);
    bool isHot = gHotRectWindow == frame;
    if (PtInRect(&a.label, p)) {
        if (!isHot || !EqualRect(&gHotRect, &a.label))
            RepaintHot(frame, a.label, &gDrawLabelHighlight);
    } else if (PtInRect(&a.estimator, p)) {
        if (!isHot || !EqualRect(&gHotRect, &a.estimator)) HoverEstimator(frame, a.estimator);
    } else if (PtInRect(&a.slider, p)) {
        if (!isHot || !EqualRect(&gHotRect, &a.slider))
            RepaintHot(frame, a.slider, &gDrawHotHighlight);
    } else {
        ClearHotToolButton();
    }
}

// Gives 5 when there are no settings. A stored age is rounded to the nearest whole number, halves
// away from zero, so 7.5 gives 8; one that is not finite gives 0.
int16_t PlantingAge() {
    DesignSettings* s = CurrentSettings();
    if (!s) return 5;
    float age = Get(s, DS_PLANTING_AGE);
    return static_cast<int16_t>(std::isfinite(age) ? std::lround(age) : 0);
}

// Inverting twice restores the pixels, so callers use it in pairs on the same rectangle: once to
// show the press and once to take it back.
void InvertArea(HWND frame, const RECT& r) {
    HDC dc = GetDC(frame);
    if (!dc) return;
    InvertRect(dc, &r);
    ReleaseDC(frame, dc);
}

// Waits in a loop until both mouse buttons are up, dispatching no messages meanwhile, and then
// sends the command. Where the pointer is at release plays no part, so sliding off the button does
// not cancel.
void PressEstimator(HWND frame, const RECT& area) {
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(frame);
    if (dc) {
        DrawSunkenEdge(frame, dc, &area);
        ReleaseDC(frame, dc);
    }
    while (IsMouseButtonDown()) Sleep(1);
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    dc = GetDC(frame);
    if (dc) {
        DrawRaisedEdge(frame, dc, &area);
        ReleaseDC(frame, dc);
    }
    SendFrameCommand(CMD_ESTIMATE);
}

// The visible pop list takes the scroll, otherwise the symbol bar does. The arrow is redrawn
// before and after to show the press; without a DC only that feedback is lost, and the strip still
// scrolls.
void ScrollStrip(HWND frame, bool down) {
    HDC dc = GetDC(frame);
    auto draw = down ? DrawPaletteScrollDown : DrawPaletteScrollUp;
    if (dc) draw(dc, true);
    bool presets = gPopListWindow && IsWindowVisible(gPopListWindow);
    if (presets)
        ScrollPopList(down ? 1 : 0);
    else
        ScrollSymbar(down ? 1 : 0);
    if (dc) {
        draw(dc, false);
        ReleaseDC(frame, dc);
    }
}

// True means the click is used up; on false FrameDispatch hands it on to DefFrameProcA.
bool OnLeftButtonDown(HWND frame, LPARAM lParam) {
    if (!CurrentSettings()) return false;
    POINT p = LogicalPoint(frame, lParam);
    FrameAreas a = AreasOf(frame);
    if (PtInRect(&a.scrollDown, p)) {
        ScrollStrip(frame, true);
    } else if (PtInRect(&a.scrollUp, p)) {
        ScrollStrip(frame, false);
    } else if (PtInRect(&a.label, p)) {
        if (gPopListWindow && IsWindowVisible(gPopListWindow))
            DoToolStyleMenu(&a.label);
        else
            DoSymbarCategoryMenu(&a.label);
    } else if (PtInRect(&a.estimator, p)) {
        PressEstimator(frame, a.estimator);
    } else if (PtInRect(&a.sliderDown, p) || PtInRect(&a.sliderUp, p)) {
        const RECT& r = PtInRect(&a.sliderDown, p) ? a.sliderDown : a.sliderUp;
        InvertArea(frame, r);
        TrackPlantGrowth(PlantingAge(), PtInRect(&a.sliderDown, p) ? -1 : 1);
        InvertArea(frame, r);
    } else {
        return false;
    }
    return true;
}

// ---- Registered messages ---------------------------------------------------

bool OnRegisteredMessage(HWND frame, UINT msg, WPARAM wParam) {
    // An id of 0 means the message was never registered, and the second test keeps it from
    // matching.
    if (msg == gSSClosingMsg && gSSClosingMsg) {
        // The closing sheet names its estimator, and the estimator itself
        // says it (the channel tells which program sent the message):
        // another design program's sheet closing, or any other program
        // naming this one's estimator, leaves it open.
        if (FromOwnEstimator(wParam)) ForgetEstimator();
        return true;
    }
    if (!gWorkbenchMsgsRegistered || (msg != gWorkbenchClosingMsg && msg != gWorkbenchNoUpdateMsg))
        return false;
    if (!gCurrentDocument || !gAppDirectory[0]) return false;
    // The furniture program has closed, the first after leaving its object.
    // Only the program folder's furniture program (which the user runs) and
    // a program this one started are heard: the channel tells which program
    // sent the message, and any other program of the desktop (a copy of the
    // furniture program in another folder, or a process that took the id of
    // a program this one started after it ended, among them) is ignored.
    if (!SentByProgramThisOneStarted() &&
        !IsFurnitureProgram(static_cast<DWORD>(GetMessageExtraInfo())))
        return true;
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    // Both messages redraw the plan, but only this one takes the object over from the furniture
    // program.
    if (msg == gWorkbenchClosingMsg) TakeFurnitureResult();
    if (gPlanWindow) RedrawWindow(gPlanWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    SetCursor(previous);
    (void)frame;
    return true;
}

void DestroyCursors() {
    HCURSOR* all[] = {&gZoomCursor,       &gZoomInCursor,   &gZoomOutCursor,  &gHandCursor,
                      &gRotateCursor,     &gFootCursor,     &gFootLeftCursor, &gFootRightCursor,
                      &gChopper1Cursor,   &gChopper2Cursor, &gNoDragCursor,   &gFingerCursor,
                      &gFingerDragCursor, &gFinger3DCursor};
    for (HCURSOR* c : all) {
        if (*c) DestroyCursor(*c);
        *c = nullptr;
    }
    for (HCURSOR& c : gToolCursors) {
        if (c) DestroyCursor(c);
        c = nullptr;
    }
}

// The low word of wParam is a command id only for plain items; for a pop-up it is a position, so
// pop-ups must be sorted out before it is used as a help id.
void OnMenuSelect(WPARAM wParam, LPARAM lParam) {
    // A closing menu (flags 0xFFFF, no menu) counts as a pop-up: the bar goes
    // back to the general help instead of keeping the last item's text.
    UINT flags = HIWORD(wParam);
    if ((flags & MF_POPUP) || (flags & MF_SYSMENU)) {
        SetStatusHelp(-1);
        return;
    }
    if (!gPaletteMenuBusy) SetStatusHelp(LOWORD(wParam));
}

// Asks the design windows to close first, and counts on that being finished when SendFrameCommand
// returns. If the MDI client still has a child, the 0 returned keeps the frame open, and for
// WM_QUERYENDSESSION it tells Windows not to end the session.
LRESULT OnClose(HWND frame, UINT msg, WPARAM wParam, LPARAM lParam) {
    ClearHotToolButton();
    SendFrameCommand(CMD_CLOSE_ALL);
    if (gClientWindow && GetWindow(gClientWindow, GW_CHILD)) return 0;
    return DefFrameProcA(frame, gClientWindow, msg, wParam, lParam);
}

}  // namespace

// Copies the descriptor to the heap, since callers such as CreateChildren pass locals. The window
// keeps the copy in its slot 0, and ToolWindowDispatch deletes it at WM_NCDESTROY. On any failure
// the result is null and no copy is left behind. The new window is still hidden.
HWND CreateToolWindow(const ToolPaneDesc* desc, int x, int y, int width, int height, int childId,
                      HWND parent) {
    if (!desc) return nullptr;
    auto* record = new (std::nothrow) ToolPaneDesc{*desc};
    if (!record) return nullptr;
    HWND w = CreateWindowExA(0, "ToolClass", "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, x, y,
                             width, height, parent, IdAsMenu(childId), gAppInstance, nullptr);
    if (!w) {
        // The slot has not been filled yet, so no window procedure can have deleted the record,
        // and it has to be freed here.
        delete record;
        return nullptr;
    }
    SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(record));
    CreateToolButtons(w, gAppInstance, record);
    SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return w;
}

// Without a current document the key changes nothing. Both key groups work through the layers from
// firstLayer on and then invalidate the plan.
void DoKeyDown(WPARAM key, LPARAM) {
    ClearHotToolButton();
    DocumentRecord* doc = gCurrentDocument;
    if (!doc) return;
    OpParam settings = ToOpParam(doc->settings);
    switch (key) {
        case VK_BACK:
        case VK_DELETE:
            DoSelectedObjectCommandOnLayers(doc->firstLayer, OP_CLEAR, 0);
            DoObjectCommandOnLayers(doc->firstLayer, false, OP_CLEAR, settings);
            InvalidatePlan();
            ClearUndo();
            ShowLengthReadout(0.0f);  // what the readout measured is gone
            break;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            uint32_t op = key == VK_LEFT    ? OP_NUDGE_LEFT
                          : key == VK_UP    ? OP_NUDGE_UP
                          : key == VK_RIGHT ? OP_NUDGE_RIGHT
                                            : OP_NUDGE_DOWN;
            ClearUndo();
            DoObjectCommandOnLayers(doc->firstLayer, true, op, settings);
            InvalidatePlan();
            break;
        }
        default: break;
    }
}

// Ids from RegisterWindowMessageA start at 0xC000, so ordinary messages skip the first test. A
// case that returns ends the message here; one that breaks still passes it to DefFrameProcA.
LRESULT CALLBACK FrameDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= 0xC000 && OnRegisteredMessage(hwnd, msg, wParam)) return 0;
    switch (msg) {
        case WM_CREATE:
            gFrameFont = CreateFontA(-11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x34, "Arial");
            RegisterWorkbenchMessages();
            // Set before the children are made, because their window procedures already run during
            // CreateChildren.
            gFrameWindow = hwnd;
            CreateChildren(hwnd);
            return 0;
        // Returns instead of breaking: the default handling of WM_SIZE would stretch the MDI
        // client over the whole frame and undo the layout.
        case WM_SIZE: LayoutFrame(hwnd, LOWORD(lParam)); return 0;
        case WM_PAINT: PaintFrame(hwnd); return 0;
        case WM_MOUSEMOVE: OnMouseMove(hwnd, lParam); break;
        case WM_LBUTTONDOWN:
            if (OnLeftButtonDown(hwnd, lParam)) return 0;
            break;
        case WM_COMMAND:
            // Commands not taken here must reach DefFrameProcA, which acts on choices from the MDI
            // window list.
            if (DoCommand(hwnd, wParam, lParam)) {
                gHoverRefresh = 1;
                return 0;
            }
            break;
        case WM_INITMENU:
            ClearHotToolButton();
            UpdateMenus();
            break;
        case WM_MENUSELECT: OnMenuSelect(wParam, lParam); break;
        case WM_KEYDOWN: DoKeyDown(wParam, lParam); break;
        case WM_NCMOUSEMOVE: ClearHotToolButton(); break;
        case WM_ACTIVATEAPP:
            // Coming to the front also drops a leftover gPaletteMenuBusy, which would hold the
            // label in state 2 and block the menu help.
            if (wParam) {
                gHoverRefresh = 1;
                gAppActive = 1;
                gPaletteMenuBusy = 0;
            } else {
                gAppActive = 0;
                ClearHotToolButton();
            }
            break;
        case WM_CLOSE:
        case WM_QUERYENDSESSION: return OnClose(hwnd, msg, wParam, lParam);
        case WM_DESTROY:
            PostQuitMessage(0);
            DestroyCursors();
            if (gMainMenu) DestroyMenu(gMainMenu);
            gMainMenu = nullptr;
            if (gFrameFont) DeleteObject(gFrameFont);
            gFrameFont = nullptr;
            return 0;
        default: break;
    }
    return DefFrameProcA(hwnd, gClientWindow, msg, wParam, lParam);
}
