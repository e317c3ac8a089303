// The Orbisk window: a captioned child of the frame holding the three 3D
// tool panes along its top, the OpenGL view in the middle and the bottom
// controls of walk speed, field of view and view direction, with their hover
// texts and presses. Closing it only hides it.
#include "files/upcalls.h"
#include "frame_shared/drawing.h"
#include "frame_shared/frame_state.h"
#include "frame_shared/status_bar.h"
#include "model/document.h"
#include "model/program.h"
#include "model/settings.h"
#include "resources/command_ids.h"
#include "view3d/upcalls.h"
#include "view3d/view3d.h"
#include "view3d/view3d_internal.h"

// Builds and runs the window around the 3D view. OrbiskDispatch routes the messages: creation
// makes the tool panes and the render window, sizing lays out the view, and painting draws the
// control bitmaps from the current speed and field of view. Hovers and presses both find their
// control through GetOrbiskArea, so drawing and hit testing depend on the same layout. Raised and
// sunken edges are drawn straight on the window after a repaint, and a press holds the thread
// until the button is released.
HWND gOrbiskWindow = nullptr;
HWND gWalkToolWindow = nullptr;
HWND gSurfaceToolWindow = nullptr;
HWND gRenderToolWindow = nullptr;

const char* const gOrbiskAreaTexts[ORBISK_AREA_COUNT] = {
    "Slow the walk-through and fly-around speed, and improve the rendering quality in the Orbisk "
    "window",
    "Accelerate the walk-through and fly-around speed, and lower the rendering quality in the "
    "Orbisk window",
    "Narrow the walk-through and fly-around field of view in the Orbisk window",
    "Widen the walk-through and fly-around field of view in the Orbisk window",
    "Set the viewpoint direction from the left-edge of the lot",
    "Set the viewpoint direction from the right-edge of the lot",
    "Set the viewpoint direction from the top-edge of the lot",
    "Set the viewpoint direction from the bottom-edge of the lot",
};

namespace {

// The order is shared with gOrbiskAreaTexts, and the last four with kDirectionCommands, which is
// indexed by the distance from FROM_LEFT.
enum Area { SLOWER, FASTER, NARROWER, WIDER, FROM_LEFT, FROM_RIGHT, FROM_TOP, FROM_BOTTOM };

constexpr int kToolRowHeight = 28;
// The window is showing itself while it is created.
bool gShowingItself = false;
constexpr int kControlsHeight = 23;
constexpr uint16_t kDirectionCommands[4] = {CMD_CAMERA_LEFT, CMD_CAMERA_RIGHT, CMD_CAMERA_BACK,
                                            CMD_CAMERA_FRONT};

int16_t WalkSpeed() {
    // Reads the current settings without a test, so a design must be known to exist before this or
    // CanAct is called.
    return Get(CurrentSettings(), DS_WALK_SPEED);
}

// Whether a press of the area could act now.
bool CanAct(int area) {
    // Speed runs from 6 to 10, and the field of view over a run of consecutive command ids; a
    // control at its end cannot act.
    switch (area) {
        case SLOWER: return WalkSpeed() > 6;
        case FASTER: return WalkSpeed() < 10;
        case NARROWER: return gFieldOfViewCommand > CMD_FIELD_OF_VIEW_FIRST;
        case WIDER: return gFieldOfViewCommand < CMD_FIELD_OF_VIEW_LAST;
        default: return true;
    }
}

int AreaAt(HWND window, POINT p) {
    RECT client;
    GetClientRect(window, &client);
    for (int i = 0; i < ORBISK_AREA_COUNT; ++i) {
        RECT r;
        GetOrbiskArea(client, i, &r);
        // PtInRect leaves out the right and bottom edges, so areas that share an edge do not both
        // claim a point on it.
        if (PtInRect(&r, p)) return i;
    }
    return -1;
}

POINT LogicalPoint(HWND window, LPARAM lParam) {
    // The casts to short keep the sign of coordinates left of or above the client area.
    POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
    if (HDC dc = GetDC(window)) {
        DPtoLP(dc, &p, 1);
        ReleaseDC(window, dc);
    }
    return p;
}

void Repaint(HWND window, UINT extra = 0) {
    // The painting is finished on return, so an edge drawn next lies on top of it instead of being
    // wiped out.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | extra);
}

void Edge(HWND window, const RECT& r, bool sunken) {
    HDC dc = GetDC(window);
    if (sunken)
        DrawSunkenEdge(window, dc, &r);
    else
        DrawRaisedEdge(window, dc, &r);
    ReleaseDC(window, dc);
}

void WaitForRelease() {
    while (IsMouseButtonDown()) {
    }
}

// Raised again while a further press could act, else the plain control.
void EndPress(HWND window, int area, const RECT& r) {
    // Called after the new value is stored: a press that raises the speed from 9 to 10 ends with
    // the plain control, since FASTER can no longer act.
    if (CanAct(area))
        Edge(window, r, false);
    else
        Repaint(window);
}

void DrawControl(HWND window, HDC dc, int id, int x, int y, int etchX, int bottom) {
    auto bitmap = static_cast<HBITMAP>(
        LoadImageA(gAppInstance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    if (bitmap) {
        DrawBitmap(dc, bitmap, x, y);
        DeleteObject(bitmap);
    }
    // The separator is drawn even if the bitmap could not be loaded.
    const RECT etch{etchX - 1, bottom - 24, etchX, bottom + 1};
    DrawVerticalEtch(window, dc, &etch);
}

void OnCreate(HWND window) {
    const ToolPaneDesc walk{3, 400, 2}, surface{14, 3400, 2}, render{15, 3430, 3};
    gWalkToolWindow = gView3DUpcalls.CreateToolWindow(&walk, 0, 0, 76, 28, 2, window);
    gSurfaceToolWindow = gView3DUpcalls.CreateToolWindow(&surface, 80, 0, 76, 28, 1, window);
    gRenderToolWindow = gView3DUpcalls.CreateToolWindow(&render, 160, 0, 109, 28, 1, window);
    for (HWND w : {gWalkToolWindow, gSurfaceToolWindow, gRenderToolWindow}) {
        if (!w) continue;
        ShowWindow(w, SW_SHOWNOACTIVATE);
        UpdateWindow(w);
    }
    RECT c;
    GetClientRect(window, &c);
    // This first placement holds until a WM_SIZE arrives, which lays the view out again.
    gRenderWindow = CreateWindowExA(WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE, "RenderClass", "",
                                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 23,
                                    kToolRowHeight, c.right - 23, c.bottom - kToolRowHeight, window,
                                    reinterpret_cast<HMENU>(intptr_t(3)), gAppInstance, nullptr);
    // This show comes before any design and the start-up hides the window
    // again: the view's context waits for the first real show.
    gShowingItself = true;
    // ShowWindow sends WM_SHOWWINDOW before it returns, so the flag need cover no more than this
    // call.
    ShowWindow(window, SW_SHOW);
    gShowingItself = false;
    UpdateWindow(window);
    SendMessageA(window, WM_NCACTIVATE, 1, 0);
}

void OnPaint(HWND window) {
    if (!GetUpdateRect(window, nullptr, FALSE)) return;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    // Without a design nothing is drawn, but BeginPaint and EndPaint still run and clear the
    // update region.
    if (dc && CurrentSettings()) {
        RECT c;
        GetClientRect(window, &c);
        const int16_t speed = WalkSpeed();
        // Speeds 6 to 10 map to bitmaps 11005 to 11009, so 8 gives 11007, which also stands in for
        // a value out of range.
        DrawControl(window, dc, speed >= 6 && speed <= 10 ? 11005 + (speed - 6) : 11007, c.left + 3,
                    c.bottom - 21, c.left + 68, c.bottom);
        const uint32_t fov = gFieldOfViewCommand;
        DrawControl(window, dc,
                    fov >= CMD_FIELD_OF_VIEW_FIRST && fov <= CMD_FIELD_OF_VIEW_LAST
                        ? int(11010 + (fov - CMD_FIELD_OF_VIEW_FIRST))
                        : 11012,
                    c.left + 75, c.bottom - 20, c.left + 141, c.bottom);
        DrawControl(window, dc, 11015, c.left + 148, c.bottom - 21, c.left + 180, c.bottom);
    }
    EndPaint(window, &ps);
}

void OnMouseMove(HWND window, LPARAM lParam) {
    if (!CurrentSettings()) return;
    const POINT p = LogicalPoint(window, lParam);
    const int area = AreaAt(window, p);
    if (area < 0) {
        ClearHotToolButton();
        return;
    }
    RECT r, client;
    GetClientRect(window, &client);
    GetOrbiskArea(client, area, &r);
    // Still over the same control, so nothing is redrawn and the mouse can move within it without
    // flicker.
    if (gHotRectWindow && EqualRect(&gHotRect, &r)) {
        gHotRectWindow = window;
        gHotRect = r;
        return;
    }
    // The first hover after none records only the window, so that the next
    // move over the area shows it in full.
    const bool wasHot = gHotRectWindow != nullptr;
    ClearHotToolButton();
    gHotRectWindow = window;
    if (wasHot) gHotRect = r;
    Repaint(window);
    if (wasHot && CanAct(area)) Edge(window, r, false);
    lstrcpynA(gStatusHintText, gOrbiskAreaTexts[area], int(sizeof(gStatusHintText)));
    gStatusTextBuffer[0] = 0;
    gLastStatusId = -1;
    gView3DUpcalls.SetStatusHelp(-4);
}

// Needs a design and a point on a control, both tested by OrbiskDispatch; an area of -1 would
// index before kDirectionCommands in the last branch.
void OnPress(HWND window, LPARAM lParam) {
    DesignSettings* s = CurrentSettings();
    const int area = AreaAt(window, LogicalPoint(window, lParam));
    RECT r, client;
    GetClientRect(window, &client);
    GetOrbiskArea(client, area, &r);
    if (area == SLOWER || area == FASTER) {
        if (!CanAct(area)) return;
        const int16_t speed = int16_t(WalkSpeed() + (area == FASTER ? 1 : -1));
        Set(s, DS_WALK_SPEED, speed);
        Repaint(window, RDW_NOCHILDREN);
        // Zero just when FASTER reaches 10: going from 9 to 10 turns the sky update off in the
        // navigation loops, and going back to 9 turns it on.
        gSkyFollowsView = area == SLOWER || speed <= 9 ? 1 : 0;
        Edge(window, r, true);
        WaitForRelease();
        EndPress(window, area, r);
    } else if (area == NARROWER || area == WIDER) {
        if (!CanAct(area)) return;
        // Neighbouring field-of-view commands have consecutive ids, so one up or down is the next
        // wider or narrower one, and CanAct has already kept it in range.
        gFieldOfViewCommand += area == WIDER ? 1 : -1;
        SendFrameCommand(uint16_t(gFieldOfViewCommand));
        Repaint(window);
        Edge(window, r, true);
        if (gRenderWindow) {
            // The button still held must not stop this render.
            gSceneChanged = 1;
            // Repaint waits for the painting, so the flag is still set while the view renders and
            // can be cleared straight after.
            Repaint(gRenderWindow);
            gSceneChanged = 0;
        }
        WaitForRelease();
        EndPress(window, area, r);
    } else {
        Repaint(window);
        Edge(window, r, true);
        WaitForRelease();
        Repaint(window);
        // Unlike the speed and field of view, which change at the press, the direction is sent
        // after the button is released.
        SendFrameCommand(kDirectionCommands[area - FROM_LEFT]);
        Edge(window, r, false);
    }
}

}  // namespace

// Places the areas from the client's lower left corner, so they stay with the bottom controls when
// the window is resized. An unknown area gives an empty rectangle, which no point can hit.
void GetOrbiskArea(const RECT& c, int area, RECT* r) {
    const LONG l = c.left, b = c.bottom;
    switch (area) {
        case SLOWER: *r = {l + 4, b - 12, l + 15, b - 2}; break;
        case FASTER: *r = {l + 48, b - 12, l + 59, b - 2}; break;
        case NARROWER: *r = {l + 77, b - 12, l + 88, b - 2}; break;
        case WIDER: *r = {l + 121, b - 12, l + 132, b - 2}; break;
        case FROM_LEFT: *r = {l + 148, b - 15, l + 156, b - 7}; break;
        case FROM_RIGHT: *r = {l + 164, b - 15, l + 172, b - 7}; break;
        case FROM_TOP: *r = {l + 156, b - 21, l + 164, b - 13}; break;
        case FROM_BOTTOM: *r = {l + 156, b - 9, l + 164, b - 1}; break;
        default: *r = {}; break;
    }
}

LRESULT CALLBACK OrbiskDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: OnCreate(hwnd); return 0;
        case WM_SIZE:
            // The size can change before the view exists. The height left is that of the client
            // less the two rows: 300 - 28 - 23 = 249.
            if (gRenderWindow)
                MoveWindow(gRenderWindow, 0, kToolRowHeight, LOWORD(lParam),
                           int(HIWORD(lParam)) - kToolRowHeight - kControlsHeight, TRUE);
            return 0;
        case WM_PAINT: OnPaint(hwnd); return 0;
        case WM_SHOWWINDOW:
            if (wParam && !gShowingItself) OpenRenderContext();
            break;
        case WM_CLOSE:
            // Returning 0 keeps the message from DefWindowProcA, which would destroy the window.
            ShowWindow(hwnd, SW_HIDE);
            gFileUpcalls.ResetToPointerTool(1);
            return 0;
        case WM_NCMOUSEMOVE: ClearHotToolButton(); break;
        case WM_KEYDOWN: gView3DUpcalls.DoKeyDown(wParam, lParam); return 0;
        case WM_MOUSEMOVE: OnMouseMove(hwnd, lParam); return 0;
        case WM_LBUTTONDOWN:
            // A press outside the controls, or without a design, goes on to the default handling.
            if (CurrentSettings() && AreaAt(hwnd, LogicalPoint(hwnd, lParam)) >= 0) {
                OnPress(hwnd, lParam);
                return 0;
            }
            break;
        default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
