// The tool windows and their buttons: pictures with the current and hover
// looks, the tool a press makes current (with the cursor, view and zoom it
// needs), the instant buttons, the settings a double click opens, the floor
// pop-up, and the edges and etched lines other windows share.
#include "shell/tool_windows.h"

#include "dialogs/dialogs.h"
#include "model/document.h"
#include "model/operations.h"
#include "model/projection.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/units.h"
#include "palettes/palettes.h"
#include "planview/planview.h"
#include "frame_shared/drawing.h"
#include "shell/src/commands.h"
#include "tools/tools.h"
#include "view3d/view3d.h"
#include "resources/command_ids.h"

namespace {

// Pane types.
constexpr uint16_t PANE_GENERAL = 1;
constexpr uint16_t PANE_DRAWING = 10;
constexpr uint16_t PANE_FLOOR = 13;

// Button ids that are not tools.
constexpr uint16_t BUTTON_FLOOR = 3300;
constexpr uint16_t BUTTON_WALK = 400;
constexpr uint16_t BUTTON_FLY = 401;
constexpr uint16_t BUTTON_TEXTURES = 3400;
constexpr uint16_t BUTTON_COLORS = 3401;
constexpr uint16_t BUTTON_LIGHTING = 3430;
constexpr uint16_t BUTTON_SHADOWS = 3431;
constexpr uint16_t BUTTON_RENDER = 3432;

// The remembered symbol-bar entries: textures, colours, mode 5, plants, objects.
constexpr int SYMBAR_TEXTURES_SLOT = 0;
constexpr int SYMBAR_COLORS_SLOT = 1;

// The index doubles as the floor number in WorkingFloorIndex and in the menu commands (WORK_FIRST
// + index), so the names must stay in the order first, second, third.
constexpr const char* kFloorNames[3] = {LAYER_FIRST_FLOOR, LAYER_SECOND_FLOOR, LAYER_THIRD_FLOOR};

bool IsInstantButton(uint16_t id) {
    switch (id) {
        case BUTTON_FLOOR:
        case BUTTON_WALK:
        case BUTTON_FLY:
        case BUTTON_TEXTURES:
        case BUTTON_COLORS:
        case BUTTON_LIGHTING:
        case BUTTON_SHADOWS:
        case BUTTON_RENDER: return true;
        default: return false;
    }
}

const ToolPaneDesc* DescOf(HWND toolWindow) {
    return toolWindow ? reinterpret_cast<const ToolPaneDesc*>(GetWindowLongPtrA(toolWindow, 0))
                      : nullptr;
}

// Null while the button is still inside CreateWindowExA, because CreateToolButtons stores the
// record afterwards, and it stays null when the bitmap failed to load. Callers have to check for
// it.
ToolPaneRecord* RecordOf(HWND button) {
    return reinterpret_cast<ToolPaneRecord*>(GetWindowLongPtrA(button, 0));
}

uint16_t PaneTypeOf(HWND button) {
    const ToolPaneDesc* desc = DescOf(GetParent(button));
    return desc ? desc->paneType : 0;
}

HBITMAP LoadButtonBitmap(HINSTANCE instance, int id) {
    return static_cast<HBITMAP>(
        LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

void RepaintNow(HWND window) {
    if (window) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void SetPlanCursor(HCURSOR cursor) {
    if (gPlanWindow && cursor)
        SetClassLongPtrA(gPlanWindow, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
}

// Index 0 to 2 of the working floor: the last of the three floors whose
// working flag is set, the first floor when none is.
int WorkingFloorIndex() {
    int working = 0;
    if (!gCurrentDocument) return working;
    for (int i = 0; i < 3; ++i) {
        LayerRecord* floor = FindLayerByName(kFloorNames[i]);
        if (floor && floor->working) working = i;
    }
    return working;
}

}  // namespace

// The shadows and floor buttons are tested first because their picture shows a setting or the
// working floor, whether or not they are current. Other buttons change picture only while their
// tool is current. PaintButton adds the edge afterwards.
void DrawToolButton(HDC dc, ToolPaneRecord* record, HWND) {
    if (!dc || !record) return;
    uint16_t id = record->toolId;
    int special = 0;  // a bitmap loaded for this paint only
    if (id == BUTTON_SHADOWS && CurrentSettings()) {
        special = Get(CurrentSettings(), DS_SHADOWS) ? 11051 : 11050;
    } else if (id == BUTTON_FLOOR) {
        // Floor index 0 to 2 gives bitmap 11002 to 11004; with the second floor working, 11002 + 1
        // loads 11003.
        special = 11002 + WorkingFloorIndex();
    } else if (id == gCurrentTool) {
        special = id + 900;
    }
    if (!special) {
        DrawBitmap(dc, record->bitmap, 1, 1);
        return;
    }
    HBITMAP bitmap = LoadButtonBitmap(gAppInstance, special);
    if (!bitmap) return;
    DrawBitmap(dc, bitmap, 1, 1);
    DeleteObject(bitmap);
}

// Ids outside TOOL_WALL to TOOL_DECK leave the cursor alone. Inside the range the table is indexed
// by the distance from TOOL_WALL: the tool six ids later finds slot 4, and a slot of -1 means the
// cross. A tool added within the range needs an entry at its own place in the table.
void SetToolCursor(uint16_t tool) {
    if (!gPlanWindow) return;
    if (tool < TOOL_WALL || tool > TOOL_DECK) return;
    // The twelve tool cursors, in the order of gToolCursors; the stair,
    // railing and deck tools keep the cross.
    static constexpr int16_t kSlot[15] = {0, 1, 2, 3, -1, -1, 4, 5, 6, 7, 8, 9, 10, 11, -1};
    int slot = kSlot[tool - TOOL_WALL];
    if (slot < 0) {
        SetPlanCursor(LoadCursorA(nullptr, IDC_CROSS));
        return;
    }
    SetPlanCursor(gToolCursors[slot]);
}

void ShowStripInPlaceOf(HWND show, HWND hide) {
    if (show) {
        ShowWindow(show, SW_SHOWNOACTIVATE);
        SetWindowPos(show, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (hide) ShowWindow(hide, SW_HIDE);
}

// ---- Buttons -------------------------------------------------------------------

void CreateToolButtons(HWND toolWindow, HINSTANCE instance, const ToolPaneDesc* desc) {
    if (!toolWindow || !desc) return;
    bool column = desc->paneType == PANE_GENERAL || desc->paneType == PANE_FLOOR;
    bool row = false;
    switch (desc->paneType) {
        case 3:
        case 10:
        case 11:
        case 12:
        case 14:
        case 15: row = true; break;
        default: break;
    }
    if (!column && !row) return;
    for (int i = 0; i < desc->buttonCount; ++i) {
        // One number serves as tool id, child window id and bitmap resource id, so the tools of a
        // pane need consecutive ids, each with a bitmap of the same number.
        uint16_t id = static_cast<uint16_t>(desc->firstToolId + i);
        // In a row the step is 33 pixels and the width 34: the first button covers x 1 to 34 and
        // the second starts at 34. In a column the step is 22 and the height 23.
        int x = column ? 0 : 1 + 33 * i, y = column ? 22 * i : 0;
        // Neighbours overlap by one pixel; the earlier one keeps its edge there.
        HWND button =
            CreateWindowExA(0, "ToolPaneClass", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, x, y,
                            column ? 21 : 34, column ? 23 : 27, toolWindow,
                            reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), instance, nullptr);
        HBITMAP bitmap = LoadButtonBitmap(instance, id);
        // The record takes over the bitmap, so it is made only when both window and bitmap exist.
        // A button left without a record paints no picture and ignores presses.
        auto* record = (button && bitmap) ? new (std::nothrow) ToolPaneRecord{id, bitmap} : nullptr;
        if (record) {
            SetWindowLongPtrA(button, 0, reinterpret_cast<LONG_PTR>(record));
        } else if (bitmap) {
            DeleteObject(bitmap);
        }
        // The general pane's first button starts out selected. ToolPaneClick changes tools only
        // when there is a selected button, so without this its presses would leave the current
        // tool unchanged.
        if (i == 0 && desc->paneType == PANE_GENERAL && button) {
            gSelectedToolButton = button;
            gCurrentTool = TOOL_POINTER;
        }
    }
}

LRESULT CALLBACK ToolWindowDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            const ToolPaneDesc* desc = DescOf(hwnd);
            if (dc && desc) {
                RECT r;
                GetClientRect(hwnd, &r);
                InflateRect(&r, -1, -1);
                if (desc->paneType == PANE_GENERAL || desc->paneType == PANE_FLOOR)
                    DrawHorizontalEtch(hwnd, dc, &r);
                else
                    DrawVerticalEtch(hwnd, dc, &r);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_DESTROY:
            // Tool windows go only with the frame (or the 3D window).
            PostQuitMessage(0);
            delete reinterpret_cast<ToolPaneDesc*>(GetWindowLongPtrA(hwnd, 0));
            // WM_DESTROY reaches a parent before its child buttons, which are still alive here.
            // With the slot cleared, PaneTypeOf gives 0 for them instead of reading the deleted
            // description.
            SetWindowLongPtrA(hwnd, 0, 0);
            return 0;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

namespace {

// A set flag uses up one press; DoFloorMenu sets it when the click that closed its menu fell on
// the same button. The message passed on is fixed as WM_LBUTTONDOWN because ToolPaneClick does its
// tool work for that one only, and double clicks on drawing tools come through here too.
void PressButton(ToolPaneRecord* record, HWND button, LPARAM lParam) {
    if (gPaletteMenuBusy) {
        gPaletteMenuBusy = 0;  // the press that closed a strip pop-up
        return;
    }
    SetWindowPos(GetParent(button), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ToolPaneClick(record, button, WM_LBUTTONDOWN, lParam);
}

void HoverButton(ToolPaneRecord* record, HWND button) {
    if (!gAppActive || !gPlanWindow) return;
    gHotSymEntry = -1;
    if (button != gHotToolButton) {
        // ClearHotToolButton runs while gHotToolButton still names the old button. The new one is
        // stored before its repaint, because PaintButton reads the global to choose the raised
        // edge.
        ClearHotToolButton();
        gHotToolButton = button;
        RepaintNow(button);
    }
    SetStatusHelp(record->toolId);
    gHoverRefresh = 0;
}

// BeginPaint and EndPaint run even without a record, since otherwise the area would stay invalid
// and WM_PAINT would keep coming. A current tool gets the sunken edge even when the mouse is over
// it.
void PaintButton(ToolPaneRecord* record, HWND button) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(button, &ps);
    if (dc && record) {
        RECT r;
        GetClientRect(button, &r);
        InflateRect(&r, -1, -1);
        DrawToolButton(dc, record, button);
        if (record->toolId == gCurrentTool)
            DrawSunkenEdge(button, dc, &r);
        else if (button == gHotToolButton)
            DrawRaisedEdge(button, dc, &r);
    }
    EndPaint(button, &ps);
}

}  // namespace

LRESULT CALLBACK ToolPaneDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ToolPaneRecord* record = RecordOf(hwnd);
    switch (msg) {
        case WM_LBUTTONDOWN:
            if (record) PressButton(record, hwnd, lParam);
            return 0;
        case WM_LBUTTONDBLCLK:
            // On the drawing tools a double click is a second press.
            if (record && PaneTypeOf(hwnd) == PANE_DRAWING)
                PressButton(record, hwnd, lParam);
            else if (record)
                OpenToolSettings(record, hwnd, msg, lParam);
            return 0;
        case WM_MOUSEMOVE:
            if (record) HoverButton(record, hwnd);
            return 0;
        case WM_PAINT: PaintButton(record, hwnd); return 0;
        case WM_KEYDOWN: DoKeyDown(wParam, lParam); return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            // Both globals are cleared so that later hovers and tool changes do not work with the
            // handle of a destroyed window.
            if (gHotToolButton == hwnd) gHotToolButton = nullptr;
            if (gSelectedToolButton == hwnd) gSelectedToolButton = nullptr;
            if (record) {
                if (record->bitmap) DeleteObject(record->bitmap);
                delete record;
                SetWindowLongPtrA(hwnd, 0, 0);
            }
            return 0;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// ---- A press on a button ------------------------------------------------------------

namespace {

// The preset strip follows the drawing tool pressed, in place of the symbol bar.
void FollowDrawingTool(uint16_t id) {
    // gPaletteTool names what the strip was last laid out for, so a second press on the same tool
    // changes nothing. ToolPaneClick calls this before its document check, so the strip follows
    // the tool even without a design.
    if (!gPopListWindow || id == static_cast<uint16_t>(gPaletteTool)) return;
    gPaletteTool = static_cast<int16_t>(id);
    LayoutPopList(gPopListWindow);
    if (gSymbarWindow && IsWindowVisible(gSymbarWindow))
        ShowStripInPlaceOf(gPopListWindow, gSymbarWindow);
}

void OfferNewDesign() {
    if (AskForNewDesign("these tools")) SendFrameCommand(CMD_NEW);
}

// The plan's class cursor for the tool just made current.
void SetCursorForTool(uint16_t id) {
    if (id == TOOL_TEXT) {
        SetPlanCursor(LoadCursorA(nullptr, IDC_IBEAM));
        SelectOnLayers(gCurrentDocument->firstLayer, SELECT_OFF, true);
        return;
    }
    if (id == TOOL_ZOOM && gZoomCursor) return SetPlanCursor(gZoomCursor);
    if (id == TOOL_ROTATE && gRotateCursor) return SetPlanCursor(gRotateCursor);
    if (id == TOOL_PAN && gHandCursor) return SetPlanCursor(gHandCursor);
    if (id == TOOL_VIEWPOINT) {
        SetPlanCursor(LoadCursorA(nullptr, IDC_CROSS));
        SendFrameCommand(CMD_SPLIT_VIEW);
        return;
    }
    if (id < TOOL_DIMENSION) return SetPlanCursor(LoadCursorA(nullptr, IDC_ARROW));
    // The cross is the fallback: SetToolCursor leaves it in place for ids outside its range and
    // when the slot's cursor is null.
    SetPlanCursor(LoadCursorA(nullptr, IDC_CROSS));
    SetToolCursor(id);
}

// Makes the button's tool current, with its look and its plan cursor.
void MakeCurrent(ToolPaneRecord* record, HWND button) {
    if (gRenderWindow)
        SetClassLongPtrA(gRenderWindow, GCLP_HCURSOR,
                         reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_ARROW)));
    // The old handle is kept because the global is about to change. Both repaints come after the
    // assignments, as PaintButton compares with gCurrentTool: the old button loses its sunken edge
    // and the new one gains it.
    HWND old = gSelectedToolButton;
    gCurrentTool = record->toolId;
    gSelectedToolButton = gHotToolButton = button;
    RepaintNow(old);
    RepaintNow(button);
    SetCursorForTool(record->toolId);
}

// The top view with its view layer made current; true when a view layer was
// activated.
bool SwitchToTopViewLayer() {
    // Needs a current document. The layer found may be null and is still stored as the current
    // view layer; the false result then tells the caller that none was activated.
    uint8_t changed = 0;
    uint32_t view = SetTopView(&changed);
    LayerRecord* layer = GetViewLayerForCommand(view);
    gCurrentDocument->currentViewLayer = layer;
    ActivateViewLayer(layer);
    if (changed) InvalidatePlan();
    return layer != nullptr;
}

// Text is edited at zoom 1 only.
void ResetZoomForText(DesignSettings* s) {
    // A zoom within 0.05 of 1 counts as 1, so 1.03 is left alone while 1.5 is reset.
    float zoom = GetPlanZoom(s);
    if ((zoom >= 0.95f && zoom <= 1.05f) || !gPlanWindow || !gFrameWindow) return;
    Set(s, DS_ZOOM, 1.0f);
    ResetPlanView();
    // The zoom kept for this kind of view is reset along with DS_ZOOM, because the two are stored
    // apart and ReturnToPlan loads DS_ZOOM from the plan's own zoom.
    bool top = GetCurrentViewCommand() == CMD_PLAN_OF_WORKING_FLOOR;
    Set(s, top ? DS_PLAN_VIEW_ZOOM : DS_ELEVATION_VIEW_ZOOM, 1.0f);
    gViewScale = 1.0f;
    InvalidatePlan();
}

// The plan tools work in the top view only; true when a view layer was activated.
bool ReturnToPlan(DesignSettings* s) {
    uint32_t view = GetCurrentViewCommand();
    if (view == 0 || view == CMD_PLAN_OF_WORKING_FLOOR) return false;
    Set(s, DS_VIEW_ORIENTATION, 2);
    // Tilt 90 with turn 0 looks straight down. Both must be set before SetupViewTransform, which
    // receives them and fills the sine and cosine globals.
    gViewTiltAngle = 90.0f;
    gViewTurnAngle = 0.0f;
    gScaledView = 0;
    SetupViewTransform(gViewTiltAngle, gViewTurnAngle, &gCosViewTilt, &gSinViewTilt, &gCosViewTurn,
                       &gSinViewTurn, 0);
    Set(s, DS_ZOOM, GetPlanViewZoom(s));
    gViewScale = 1.0f;
    bool activated = false;
    LayerRecord* layer = GetViewLayerForCommand(CMD_PLAN_OF_WORKING_FLOOR);
    // The layer is activated only when it differs, so the result is false if it was already
    // current, even though the angles and zoom were set again.
    if (layer != gCurrentDocument->currentViewLayer) {
        gCurrentDocument->currentViewLayer = layer;
        ActivateViewLayer(layer);
        InvalidatePlan();
        activated = layer != nullptr;
    }
    ResetPlanView();
    return activated;
}

// The symbol bar of the 3D window's texture or colour tool.
void ShowSurfaceSymbar(uint16_t mode, int slot, int16_t paletteTool) {
    // Mode and slot are numbered separately: textures use mode 2 with slot 0, colours mode 1 with
    // slot 1. The mode, the selected entry and gPaletteTool are in place before FillSymbar runs.
    gSymbarMode = mode;
    gSelectedPaletteEntry = gSymbarSelection[slot];
    if (gOrbiskWindow) {
        if (!IsWindowVisible(gOrbiskWindow)) {
            // While the window is hidden its contents may be out of date; rebuilding just before
            // it is shown keeps the old contents from appearing.
            if (gOrbiskDirty) RebuildOrbisk();
            ShowWindow(gOrbiskWindow, SW_SHOW);
            if (gRenderWindow) InvalidateRect(gRenderWindow, nullptr, FALSE);
        }
        SetWindowPos(gOrbiskWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    gPaletteTool = paletteTool;
    FillSymbar();
    if (gPopListWindow && IsWindowVisible(gPopListWindow))
        ShowStripInPlaceOf(gSymbarWindow, gPopListWindow);
}

void RunInstantAction(uint16_t id, HWND button) {
    switch (id) {
        case BUTTON_FLOOR: DoFloorMenu(button); break;
        case BUTTON_WALK: SendFrameCommand(CMD_WALK_THROUGH); break;
        case BUTTON_FLY: SendFrameCommand(CMD_FLY_AROUND); break;
        case BUTTON_TEXTURES:
            ShowSurfaceSymbar(2, SYMBAR_TEXTURES_SLOT, CMD_SYMBAR_TEXTURES);
            break;
        case BUTTON_COLORS: ShowSurfaceSymbar(1, SYMBAR_COLORS_SLOT, CMD_SYMBAR_COLORS); break;
        case BUTTON_LIGHTING: SendFrameCommand(CMD_LIGHTING); break;
        case BUTTON_SHADOWS: SendFrameCommand(CMD_SHADOWS); break;
        case BUTTON_RENDER: SendFrameCommand(CMD_RENDER_FINAL); break;
        default: break;
    }
}

// An instant button acts like a push button: only a release over it runs it.
void TrackInstantButton(uint16_t id, HWND button) {
    bool inside = true;
    // The floor button opens its menu on the press, so it is not tracked. For the others the loop
    // waits for the release, and the last position sampled decides. Starting with inside true lets
    // a click released before the first sample still count.
    if (id != BUTTON_FLOOR) {
        RECT r;
        GetClientRect(button, &r);
        // The client rectangle starts at 0, so the shift leaves out the first column and row: a 34
        // by 27 button accepts x 1 to 34 and y 1 to 27.
        OffsetRect(&r, 1, 1);
        while (IsMouseButtonDown()) {
            POINT p{};
            GetWindowCursorPos(button, &p);
            inside = PtInRect(&r, p) != 0;
        }
    }
    if (inside) RunInstantAction(id, button);
    // This runs after a release outside too, because the press has already made the instant button
    // the current tool.
    ResetToPointerTool(1);
}

}  // namespace

// The press makes the button's tool current and then prepares the plan: text gets its windows and
// zoom 1, the dimension tool and TOOL_WALL to TOOL_ROOF get the top view, and an instant button
// runs and hands back to the pointer. Without a document it only offers a new design.
void ToolPaneClick(ToolPaneRecord* record, HWND button, UINT msg, LPARAM) {
    if (!record) return;
    uint16_t id = record->toolId;
    if (PaneTypeOf(button) == PANE_DRAWING) FollowDrawingTool(id);
    if (!gCurrentDocument) {
        OfferNewDesign();
        return;
    }
    DesignSettings* s = CurrentSettings();
    if (!s || msg != WM_LBUTTONDOWN) return;
    // Saved before MakeCurrent overwrites it, because the text branches below depend on which tool
    // was left.
    uint16_t previous = gCurrentTool;
    if (id != gCurrentTool && gSelectedToolButton) MakeCurrent(record, button);
    LayerRecord* first = gCurrentDocument->firstLayer;
    if (!first) return;
    uint16_t tool = gCurrentTool;
    bool activated = false;
    if (tool == TOOL_TEXT) {
        if (!(previous == TOOL_TEXT && gCurrentDocument->currentViewLayer)) {
            DoObjectCommandOnLayers(first, false, OP_TEXT_WINDOWS_ON, 0);
            activated = SwitchToTopViewLayer();
        }
        ResetZoomForText(s);
    } else {
        EndEditChild();
        if (previous == TOOL_TEXT && tool != previous) {
            DoObjectCommandOnLayers(first, false, OP_TEXT_WINDOWS_OFF, 0);
            SelectOnLayers(first, SELECT_OFF, true);
        }
        if (tool == TOOL_DIMENSION) {
            activated = SwitchToTopViewLayer();
        } else if (IsInstantButton(tool)) {
            TrackInstantButton(tool, button);
            return;
        } else if (tool >= TOOL_WALL && tool <= TOOL_ROOF) {
            activated = ReturnToPlan(s);
        }
    }
    if (activated) InvalidatePlan();
}

// The first click of the pair has already pressed the tool when this runs. ToolPaneDispatch sends
// double clicks on drawing tools to PressButton instead.
void OpenToolSettings(ToolPaneRecord* record, HWND, UINT, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!record || !s) return;
    switch (record->toolId) {
        case TOOL_POINTER:
            DoMoveDialog();
            InvalidatePlan();
            break;
        case TOOL_ROTATE:
            DoRotateDialog();
            InvalidatePlan();
            break;
        case TOOL_DIMENSION: DoDimensionsDialog(s); break;
        case TOOL_TEXT: SendFrameCommand(CMD_TEXT_FONT); break;
        case TOOL_ZOOM:
            if (DoPlanViewZoomDialog(s)) InvalidatePlan();
            break;
        case BUTTON_WALK:
            if (DoWalkThroughElevationDialog(s) > 0 && gRenderWindow)
                InvalidateRect(gRenderWindow, nullptr, FALSE);
            break;
        case BUTTON_FLY:
            if (DoFlyAroundAltitudeDialog(s) > 0 && gRenderWindow)
                InvalidateRect(gRenderWindow, nullptr, FALSE);
            break;
        default: break;
    }
}

// ---- The floor pop-up ------------------------------------------------------------

namespace {

// The values start at 1 because TrackPopupMenu returns 0 when the menu is dismissed. The three
// WORK values must stay consecutive and in floor order, since they are converted to and from a
// floor index.
enum FloorChoice { WORK_FIRST = 1, WORK_SECOND, WORK_THIRD, VIEW_ALL, VIEW_WORKING_ONLY };

HMENU BuildFloorMenu(LayerRecord* const floors[3], int working) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    AppendMenuA(menu, MF_STRING, WORK_FIRST, "Work on First Floor");
    AppendMenuA(menu, MF_STRING, WORK_SECOND, "Work on Second Floor");
    AppendMenuA(menu, MF_STRING, WORK_THIRD, "Work on Third Floor");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, VIEW_ALL, "View All Floors");
    AppendMenuA(menu, MF_STRING, VIEW_WORKING_ONLY, "View Working Floor Only");
    bool visible[3], all = true, onlyWorking = true;
    for (int i = 0; i < 3; ++i) {
        // A missing floor counts as hidden, so View All Floors is ticked only when the three exist
        // and are visible. With the second floor working and the first visible beside it but not
        // the third, neither view line is ticked.
        visible[i] = floors[i] && floors[i]->visible;
        all = all && visible[i];
        if (i != working && visible[i]) onlyWorking = false;
    }
    onlyWorking = onlyWorking && visible[working];
    CheckMenu(menu, WORK_FIRST + working, true);
    if (all)
        CheckMenu(menu, VIEW_ALL, true);
    else if (onlyWorking)
        CheckMenu(menu, VIEW_WORKING_ONLY, true);
    return menu;
}

// True when the press that closed the menu, which the system passes on, is
// on the menu's button: it would open the menu again. A press elsewhere
// does its work (another tool's button, the plan).
bool ClosedOnButton(HWND button) {
    MSG m;
    return PeekClosingPress(&m) && m.hwnd == button;
}

void ApplyFloorChoice(LayerRecord* const floors[3], int working, int choice) {
    bool visible[3];
    for (int i = 0; i < 3; ++i) visible[i] = floors[i] && floors[i]->visible;
    // Choosing a floor to work on shows it and leaves the others as they were: with only the first
    // visible, WORK_SECOND gives index 1 and visibility true, true, false.
    if (choice >= WORK_FIRST && choice <= WORK_THIRD) {
        working = choice - WORK_FIRST;
        visible[working] = true;
    } else if (choice == VIEW_ALL) {
        visible[0] = visible[1] = visible[2] = true;
    } else if (choice == VIEW_WORKING_ONLY) {
        for (int i = 0; i < 3; ++i) visible[i] = i == working;
    }
    for (int i = 0; i < 3; ++i) {
        LayerRecord* floor = floors[i];
        if (!floor) continue;
        floor->visible = visible[i];
        if (i == working) {
            floor->working = 1;
            gCurrentDocument->workingLayer = floor;
        } else {
            floor->working = 0;
            SelectOnLayer(floor, SELECT_OFF, false);
        }
    }
    if (LayerRecord* w = gCurrentDocument->workingLayer) w->visible = 1;
}

}  // namespace

void DoFloorMenu(HWND button) {
    DesignSettings* s = CurrentSettings();
    if (!s || !button) return;
    LayerRecord* floors[3];
    for (int i = 0; i < 3; ++i) floors[i] = FindLayerByName(kFloorNames[i]);
    int working = WorkingFloorIndex();
    HMENU menu = BuildFloorMenu(floors, working);
    if (!menu) return;
    RECT r;
    GetWindowRect(button, &r);
    int choice = TrackPopupMenu(menu, TPM_RETURNCMD, r.right, r.top, 0, button, nullptr);
    DestroyMenu(menu);
    if (choice <= 0) {
        // The closing press is still on its way to the button, and the flag makes PressButton drop
        // it.
        if (ClosedOnButton(button)) gPaletteMenuBusy = 1;
        return;
    }
    ApplyFloorChoice(floors, working, choice);
    // The view layer is fetched again only in the plan view, after the working floor may have
    // changed; other views keep theirs.
    if (GetCurrentViewCommand() == CMD_PLAN_OF_WORKING_FLOOR) {
        LayerRecord* view = GetViewLayerForCommand(CMD_PLAN_OF_WORKING_FLOOR);
        gCurrentDocument->currentViewLayer = view;
        ActivateViewLayer(view);
    }
    ResetViewHeight();
    if (LayerRecord* w = gCurrentDocument->workingLayer) {
        // Eye level is halfway up the working floor: at an elevation of 108 inches with a height
        // of 96, it is the points for 108 plus half the points for 96. It is set after
        // ResetViewHeight so that this value stands.
        gEyeHeight =
            InchesToPoints(GetFloorElevation(w), s) + InchesToPoints(w->floorHeight, s) / 2;
    }
    InvalidatePlan();
    RebuildOrbisk();
    Redraw3DView();
}
