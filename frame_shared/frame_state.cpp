// The frame's shared windows, cursors and hover state, as a program starts.
#include "frame_shared/frame_state.h"

HWND gClientWindow = nullptr;
HWND gToolbarWindow = nullptr;
HWND gMainToolWindow = nullptr;
HWND gDrawToolWindow = nullptr;
HWND gFloorToolWindow = nullptr;
// While this is null, ClearStatusBar, DrawStatusText and ShowRenderProgress return without
// drawing.
HWND gStatusBarWindow = nullptr;
uint8_t gInitialized = 0;
uint32_t gMouseCaptured = 0;

HCURSOR gZoomCursor, gZoomInCursor, gZoomOutCursor;
HCURSOR gHandCursor, gRotateCursor;
HCURSOR gFootCursor, gFootLeftCursor, gFootRightCursor;
HCURSOR gChopper1Cursor, gChopper2Cursor;
HCURSOR gNoDragCursor;
HCURSOR gFingerCursor, gFingerDragCursor, gFinger3DCursor;
HCURSOR gToolCursors[12];

HWND gSelectedToolButton = nullptr;
HWND gHotToolButton = nullptr;
RECT gHotRect = {};
HWND gHotRectWindow = nullptr;
uint8_t gAppActive = 0;
uint8_t gHoverRefresh = 0;

namespace {

// RDW_UPDATENOW has the window paint before this returns, so any state the painting reads must be
// changed before the call.
void RepaintNow(HWND window) {
    if (window) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

}  // namespace

void ClearHotToolButton() {
    if (HWND button = gHotToolButton) {
        // Cleared before the repaint, which runs inside RepaintNow and would otherwise still find
        // this button marked hot.
        gHotToolButton = nullptr;
        RepaintNow(button);
    }
    if (HWND window = gHotRectWindow) {
        RECT r = gHotRect;
        gHotRectWindow = nullptr;
        gHotRect = RECT{};
        // One pixel more on each side, so that an edge drawn just outside the area is repainted
        // too.
        InflateRect(&r, 1, 1);
        if (IsWindow(window)) RedrawWindow(window, &r, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y) {
    if (!dc || !bitmap) return;
    BITMAP info{};
    if (!GetObjectA(bitmap, sizeof(info), &info)) return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    HGDIOBJ old = SelectObject(memory, bitmap);
    SetMapMode(memory, GetMapMode(dc));
    POINT size{info.bmWidth, info.bmHeight};
    // BitBlt takes logical units, so the pixel size is converted: at two pixels to a unit, a
    // 32-pixel bitmap becomes 16 units wide.
    DPtoLP(dc, &size, 1);
    POINT origin{0, 0};
    DPtoLP(memory, &origin, 1);
    BitBlt(dc, x, y, size.x, size.y, memory, origin.x, origin.y, SRCCOPY);
    // The caller's bitmap is taken out before the DC goes, and stays the caller's to delete.
    SelectObject(memory, old);
    DeleteDC(memory);
}
