// The drags from the symbol bar: a colour or texture onto a surface of the
// 3D view (left button, or the right-button variant that applies at every
// right click), an object file or a plant into the plan.
#include "files/files.h"
#include "frame_shared/drawing.h"
#include "frame_shared/frame_state.h"
#include "model/constructors.h"
#include "model/document.h"
#include "model/operations.h"
#include "model/program.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/upcalls.h"
#include "palettes/palettes.h"
#include "palettes/strip_tiles.h"
#include "shared/rounding.h"
#include "view3d/view3d.h"

namespace {

// The colour passed to EraseStripDragOutline must be the one its figure was drawn with: black for
// the left-button drags and for objects and plants, dark green for the right-button variant.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kDarkGreen = RGB(0, 128, 0);
constexpr const char* kWireFrameText =
    "Colors and textures cannot be applied when viewing in the Wire Frame 3D Rendering Style.  "
    "Please change your 3D Rendering Style to Textured.";

// The drags on: a colour or texture (either button), the left button's
// drag of one, an object or a plant.
uint8_t gSymDragging = 0, gSymLeftDragActive = 0, gObjectDragging = 0;

// The screen position read last, shared by all the drags here. The rectangles below hold what each
// kind of figure last covered, because erasing needs the drawn rectangle and not the present
// cursor.
POINT gDragCursorPos = {};
RECT gDragOutlineRect = {};
RECT gRightDragOutlineRect = {};
RECT gObjectDragOutlineRect = {};

void SetCursorIfLoaded(HCURSOR cursor) {
    if (cursor) SetCursor(cursor);
}

// True means the message has been shown and the caller must give up. Both callers ask before they
// capture the mouse or draw a figure, so nothing needs undoing.
bool RefuseWireFrame(const DesignSettings* s) {
    if (Get(s, DS_RENDER_STYLE) != 1) return false;
    MessageBoxA(nullptr, kWireFrameText, gAlertTitle, MB_ICONINFORMATION | MB_TASKMODAL);
    return true;
}

// A screen point in the logical coordinates of a window.
POINT LogicalIn(HWND window, POINT screen) {
    // ScreenToClient gives device pixels and DPtoLP then applies the mapping of the window's DC.
    // Without a DC the client pixels are returned as they are.
    ScreenToClient(window, &screen);
    if (HDC dc = GetDC(window)) {
        DPtoLP(dc, &screen, 1);
        ReleaseDC(window, dc);
    }
    return screen;
}

// The colour or texture of the current mode at a point of the render window.
void ApplyAt(POINT logical, uint32_t value) {
    // The mode at the moment of the drop decides how the value is read: a COLORREF in the colours
    // mode, a texture id in every other mode.
    if (gSymbarMode == PALETTE_COLORS)
        ApplyColorAtPoint(logical.x, logical.y, COLORREF(value));
    else
        ApplyTextureAtPoint(logical.x, logical.y, int32_t(value));
}

// The drop of a colour or texture: the animation from the tile and the value
// applied to the surface under the point.
void DropOnView(HWND tile, POINT screen, uint32_t value) {
    const POINT logical = LogicalIn(gRenderWindow, screen);
    HCURSOR kept = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    const POINT from = TileCentreOnScreen(tile);
    const RECT small{0, 0, 10, 10};
    // The animation runs from the tile's centre and ends in a 10 by 10 rectangle around the drop;
    // only then is the value applied.
    AnimateZoomRect(from.x, from.y, screen.x, screen.y, &small);
    ApplyAt(logical, value);
    SetCursor(kept);
}

// The cross that marks where the right-button variant applied.
void DrawApplyCross(POINT logical) {
    HDC dc = GetDC(gRenderWindow);
    if (!dc) return;
    // The arms reach ten logical units from the point: for (100, 50) the lines run from y 40 to 60
    // and from x 90 to 110. Nothing here erases the cross; it stays until the view is repainted.
    MoveToEx(dc, logical.x, logical.y - 10, nullptr);
    LineTo(dc, logical.x, logical.y + 10);
    MoveToEx(dc, logical.x - 10, logical.y, nullptr);
    LineTo(dc, logical.x + 10, logical.y);
    ReleaseDC(gRenderWindow, dc);
}

// Follows the cursor with the right-button figure when it has moved.
void FollowCursor() {
    POINT p{};
    GetCursorPos(&p);
    // gDragCursorPos is where the present figure was drawn, so an unmoved cursor needs no erasing
    // and redrawing, which would flicker on every pass of the waiting loop.
    if (p.x == gDragCursorPos.x && p.y == gDragCursorPos.y) return;
    gDragCursorPos = p;
    EraseStripDragOutline(gRightDragOutlineRect, kDarkGreen);
    gRightDragOutlineRect = DrawStripDragOutline(p, kDarkGreen);
}

// The model point under a screen point of the plan and the lot test of the
// design's projection: the pair of the view plane rounded, the third
// coordinate as it is.
struct PlanPoint {
    int16_t px = 0, py = 0;
    float third = 0;
    // Without settings or a plan window the defaults stand, so the answer is point (0, 0) and on
    // the lot. Callers that care must check for both themselves.
    bool onLot = true;
};

PlanPoint PlanPointAt(POINT screen) {
    PlanPoint r;
    DesignSettings* s = CurrentSettings();
    if (!s || !gPlanWindow) return r;
    const POINT p = LogicalIn(gPlanWindow, screen);
    float x = 0, e = 0, z = 0;
    gModelUpcalls.MouseToModelPoint(p.x, p.y, &x, &e, &z, 0, nullptr, 1);
    float lot[4];  // top, left, bottom, right
    GetLotRect(s, lot);
    const int16_t guide = RoundToI16(Get(s, DS_ELEVATION_GUIDE));
    RECT rect{};
    // The orientation chooses which two coordinates form the view plane. In the default case x
    // 120.4, z 79.6 and e 3.25 give px 120, py 80 and third 3.25. Cases 1 and 3 use e as the
    // vertical one and take the elevation guide as the rectangle's bottom.
    switch (GetViewOrientation(s)) {
        case 1:
            r.px = RoundToI16(x), r.py = RoundToI16(e), r.third = z;
            rect = {RoundToI16(lot[1]), RoundToI16(lot[0]), RoundToI16(lot[3]), guide};
            break;
        case 3:
            r.px = RoundToI16(z), r.py = RoundToI16(e), r.third = x;
            rect = {RoundToI16(lot[0]), RoundToI16(lot[0]), RoundToI16(lot[2]), guide};
            break;
        default:
            r.px = RoundToI16(x), r.py = RoundToI16(z), r.third = e;
            rect = {RoundToI16(lot[1]), RoundToI16(lot[0]), RoundToI16(lot[3]), RoundToI16(lot[2])};
            break;
    }
    // PtInRect leaves out the right and bottom edges: with a right edge of 600, px 599 is on the
    // lot and 600 is not.
    r.onLot = PtInRect(&rect, POINT{r.px, r.py}) != FALSE;
    return r;
}

// Needs a current document, since gCurrentDocument is used without a test.
void Deselect() {
    SelectOnLayers(gCurrentDocument->firstLayer, SELECT_OFF, false);
}

// The content of the tile, selected and centred on the lot, with the
// animation from the tile to the drop.
void PlaceContent(SymEntryRecord* record, HWND tile, POINT drop) {
    if (record->kind == SYMENTRY_PLANT) {
        uint32_t id = record->itemId;
        const bool both =
            (GetAsyncKeyState(VK_SHIFT) & 0x8000) && (GetAsyncKeyState(VK_CONTROL) & 0x8000);
        // With Shift and Control both held at the drop, plant ids 500 to 513 become 552 to 565;
        // other ids stay as they are.
        if (both && id >= 500 && id <= 513) id += 52;
        if (ObjectRecord* plant = CreatePlantObject(gCurrentDocument->workingLayer, true, id))
            SelectDesignObject(plant, SELECT_ON, false);
    } else {
        SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        ReadObjectFile(record->objectPath);
        SetCursorIfLoaded(gFingerCursor);
    }
    CentreAndAnimate(tile, drop);
    // SendMessageA returns only after the frame has handled the command, so this is finished
    // before DropInPlan starts moving the selection.
    if (record->kind == SYMENTRY_OBJECT) SendMessageA(gFrameWindow, WM_COMMAND, 5205, 0);
}

// The record is read again after the content has been placed and moved, so the tile that owns it
// must live until this returns.
void DropInPlan(SymEntryRecord* record, HWND tile) {
    POINT drop{};
    GetCursorPos(&drop);
    // The second test is needed because WindowFromPoint can return null, which would equal a
    // missing plan window.
    if (WindowFromPoint(drop) != gPlanWindow || !gPlanWindow) return;
    if (!PlanPointAt(drop).onLot) return;
    DesignSettings* s = CurrentSettings();
    Deselect();
    const PlanPoint p = PlanPointAt(drop);
    if (!record->objectPath && record->kind != SYMENTRY_PLANT) return;
    Deselect();
    // The serial is taken before placing and compared afterwards, so the design is marked modified
    // only when the object chain has changed.
    const uint64_t chain = ObjectChainSerial();
    PlaceContent(record, tile, drop);
    if (ObjectChainSerial() != chain) MarkDesignModified();  // the plant or object arrived
    const uint16_t projection = GetViewOrientation(s);
    // The move is made in two parts: first the pair of the view plane, then the third coordinate
    // under another orientation. In case 1, a point of x 120, e 30 and z 45.5 moves by (120, 30,
    // 0), then by (0, 0, 45.5) with the orientation set to 2.
    switch (projection) {
        case 1:
            MoveWorkingSelection(float(p.px), float(p.py), 0.0f);
            Set(s, DS_VIEW_ORIENTATION, 2);
            MoveWorkingSelection(0.0f, 0.0f, p.third);
            break;
        case 3:
            MoveWorkingSelection(0.0f, float(p.py), float(p.px));
            Set(s, DS_VIEW_ORIENTATION, 2);
            MoveWorkingSelection(p.third, 0.0f, 0.0f);
            break;
        default:
            MoveWorkingSelection(float(p.px), 0.0f, float(p.py));
            Set(s, DS_VIEW_ORIENTATION, 1);
            MoveWorkingSelection(0.0f, p.third, 0.0f);
            break;
    }
    // Puts back the user's own orientation. A return added between the moves above would leave the
    // design in the other one.
    Set(s, DS_VIEW_ORIENTATION, projection);
    if (record->kind == SYMENTRY_OBJECT) SendMessageA(gFrameWindow, WM_COMMAND, 5271, 0);
    Deselect();
    gModelUpcalls.InvalidatePlan();
}

}  // namespace

bool ColorDragActive() {
    return gSymDragging != 0;
}

// This flag outlasts gSymDragging: during the drop on the view ColorDragActive already answers
// false while this still answers true.
bool LeftColorDragActive() {
    return gSymLeftDragActive != 0;
}

// Only the flags are cleared; the mouse capture and a figure on the screen are left alone. The
// loop of the right-button variant does not watch these flags and still waits for its left click.
void ResetSymbarDrags() {
    gSymDragging = gSymLeftDragActive = gObjectDragging = 0;
}

// Called once per mouse message of the tile: the press starts the drag, moves carry the figure
// along and the release drops. The wire frame test is made at the press alone, so the message does
// not come up again with each move.
void DragColorOrTexture(uint32_t value, HWND tile, UINT msg, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!tile || !s) return;
    if (msg == WM_LBUTTONDOWN && RefuseWireFrame(s)) return;
    GetCursorPos(&gDragCursorPos);
    switch (msg) {
        case WM_LBUTTONDOWN:
            SetCursorIfLoaded(gFingerCursor);
            gSymLeftDragActive = 1;
            gSymDragging = 1;
            // The capture keeps moves and the release coming to the tile while the cursor is over
            // other windows.
            SetCapture(tile);
            if (gFrameWindow) gDragOutlineRect = DrawStripDragOutline(gDragCursorPos, kBlack);
            return;
        case WM_MOUSEMOVE:
            if (gSymDragging && gFrameWindow) {
                HWND under = WindowFromPoint(gDragCursorPos);
                // Over windows other than the view and the plan the cursor keeps its last shape.
                if (under && under == gRenderWindow) SetCursorIfLoaded(gFingerCursor);
                if (under && under == gPlanWindow) SetCursorIfLoaded(gNoDragCursor);
                EraseStripDragOutline(gDragOutlineRect, kBlack);
                gDragOutlineRect = DrawStripDragOutline(gDragCursorPos, kBlack);
                return;
            }
            ShowSymEntryTip(tile);
            return;
        case WM_LBUTTONUP:
            if (gSymDragging && gFrameWindow) {
                // Cleared before the drop, so a move handled meanwhile shows the tip instead of
                // drawing a new figure.
                gSymDragging = 0;
                ReleaseCapture();
                EraseStripDragOutline(gDragOutlineRect, kBlack);
                GetCursorPos(&gDragCursorPos);
                HWND under = WindowFromPoint(gDragCursorPos);
                if (under && under == gRenderWindow) {
                    DropOnView(tile, gDragCursorPos, value);
                    RedrawWindow(gRenderWindow, nullptr, nullptr, RDW_INVALIDATE);
                }
            }
            gSymLeftDragActive = 0;
            return;
        default: return;
    }
}

// Unlike the left-button drag, this runs whole within one call: it follows the cursor and fetches
// clicks itself, and returns only after a left click.
void RightDragColorOrTexture(uint32_t value, HWND tile, UINT, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!tile || !gFrameWindow || !s) return;
    SetCursorIfLoaded(gFingerCursor);
    if (RefuseWireFrame(s)) return;
    GetCursorPos(&gDragCursorPos);
    gSymDragging = 1;
    SetCapture(tile);
    gRightDragOutlineRect = DrawStripDragOutline(gDragCursorPos, kDarkGreen);
    // Waits for the release of the press that started the drag before clicks are looked for.
    while (IsMouseButtonDown()) {
        FollowCursor();
        Sleep(1);
    }
    bool applied = false;
    for (;;) {
        MSG m{};
        if (!CheckForClick(&m)) {
            FollowCursor();
            Sleep(1);
            continue;
        }
        if (m.message == WM_LBUTTONDOWN) break;
        if (m.message != WM_RBUTTONDOWN) continue;
        // Where this click was made: the cursor may have moved on since.
        POINT p = m.pt;
        // A right click outside the 3D view is ignored and the drag goes on.
        if (!gRenderWindow || WindowFromPoint(p) != gRenderWindow) continue;
        // The figure stays off the view while the surface is picked and marked.
        EraseStripDragOutline(gRightDragOutlineRect, kDarkGreen);
        DropOnView(tile, p, value);
        applied = true;
        DrawApplyCross(LogicalIn(gRenderWindow, p));
        // Drawn at the last followed position, not at the click, so that FollowCursor's comparison
        // still matches the figure on the screen.
        gRightDragOutlineRect = DrawStripDragOutline(gDragCursorPos, kDarkGreen);
    }
    GetCursorPos(&gDragCursorPos);
    if (gSymDragging && gFrameWindow) EraseStripDragOutline(gRightDragOutlineRect, kDarkGreen);
    gSymDragging = 0;
    ReleaseCapture();
    // One repaint after the last click replaces the crosses with the finished view; it is skipped
    // when nothing was applied.
    if (applied && gRenderWindow) RedrawWindow(gRenderWindow, nullptr, nullptr, RDW_INVALIDATE);
}

// The same press, move and release scheme as DragColorOrTexture, with its own flag and rectangle.
// Nothing is placed before the release.
void DragObjectOrPlant(SymEntryRecord* record, HWND tile, UINT msg, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!tile || !record || !s) return;
    GetCursorPos(&gDragCursorPos);
    switch (msg) {
        case WM_LBUTTONDOWN:
            gObjectDragging = 1;
            SetCapture(tile);
            if (gFrameWindow) gObjectDragOutlineRect = DrawStripDragOutline(gDragCursorPos, kBlack);
            return;
        case WM_MOUSEMOVE: {
            if (!gObjectDragging || !gFrameWindow) return ShowSymEntryTip(tile);
            EraseStripDragOutline(gObjectDragOutlineRect, kBlack);
            gObjectDragOutlineRect = DrawStripDragOutline(gDragCursorPos, kBlack);
            HWND under = WindowFromPoint(gDragCursorPos);
            // Over the plan or the tile itself the lot test picks the cursor; over any other
            // window the drop is shown as refused at once.
            if (under != gPlanWindow && under != tile) return SetCursorIfLoaded(gNoDragCursor);
            SetCursorIfLoaded(gFingerCursor);
            SetCursorIfLoaded(PlanPointAt(gDragCursorPos).onLot ? gFingerCursor : gNoDragCursor);
            return;
        }
        case WM_LBUTTONUP:
            if (!gObjectDragging || !gFrameWindow) return;
            gObjectDragging = 0;
            ReleaseCapture();
            // The figure is erased before the drop, because drawing inverts pixels: once the plan
            // had been repainted, the same outline would leave a mark instead of vanishing.
            EraseStripDragOutline(gObjectDragOutlineRect, kBlack);
            SetCursorIfLoaded(gFingerCursor);
            DropInPlan(record, tile);
            return;
        default: return;
    }
}
