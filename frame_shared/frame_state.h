// The parts of the frame that the panes, the plan view and the tools share:
// the frame's child windows, the cursors, the records of the tool windows and
// the hover feedback of their buttons.
#pragma once

#include <windows.h>

#include <cstdint>

// ---- Records of the tool windows -------------------------------------------
// The window data of a "ToolClass" window: one row or column of buttons.
struct ToolPaneDesc {
    uint16_t paneType;     // 1, 13: a column of small buttons; 3, 10, 11, 12, 14, 15: a row
    uint16_t firstToolId;  // the buttons' ids follow from here
    uint16_t buttonCount;
};

// The window data of a "ToolPaneClass" button.
struct ToolPaneRecord {
    uint16_t toolId;
    HBITMAP bitmap;  // the bitmap whose id is the tool id
};

// ---- The frame's windows ------------------------------------------------------
extern HWND gClientWindow;  // the MDI client that holds the design windows
extern HWND gToolbarWindow;
extern HWND gMainToolWindow;   // the seven general tools, Pointer first
extern HWND gDrawToolWindow;   // the fifteen drawing tools
extern HWND gFloorToolWindow;  // the floor button
extern HWND gStatusBarWindow;
extern uint8_t gInitialized;  // 1 once the frame has been shown

// Set while a window holds the mouse capture for a gesture: the plan for a
// tool's drag, the 3D view for a navigation drag.
extern uint32_t gMouseCaptured;

// Cursors loaded at start-up by name; none where a cursor did not load.
extern HCURSOR gZoomCursor, gZoomInCursor, gZoomOutCursor;
extern HCURSOR gHandCursor, gRotateCursor;
extern HCURSOR gFootCursor, gFootLeftCursor, gFootRightCursor;
extern HCURSOR gChopper1Cursor, gChopper2Cursor;
extern HCURSOR gNoDragCursor;
extern HCURSOR gFingerCursor, gFingerDragCursor, gFinger3DCursor;
// "Wall", "Door", "Window", "Roof", "Floor", "Path", "Fill", "Edging",
// "Fence", "Gate", "Topo", "CAD", in this order.
extern HCURSOR gToolCursors[12];

// ---- Tool buttons --------------------------------------------------------------
extern HWND gSelectedToolButton;  // the button of the current tool
extern HWND gHotToolButton;       // the button drawn hover-highlighted
extern RECT gHotRect;             // a hover-highlighted area a window draws itself
extern HWND gHotRectWindow;
extern uint8_t gAppActive;     // hover feedback only while the program is active
extern uint8_t gHoverRefresh;  // set after a handled command and on activation changes

// Takes the hover highlight off the button or area that shows it.
void ClearHotToolButton();
// The bitmap at (x, y) in the DC's logical units, copied pixel for pixel.
void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y);
