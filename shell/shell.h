// The application shell: start-up, the frame window, the command dispatcher
// and the program-wide values that the other subsystems read.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "model/records.h"
#include "shared/close_enum.h"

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

// ---- Program-wide values set at start-up -----------------------------------
extern HINSTANCE gAppInstance;
extern HWND gFrameWindow;
extern char gAppDirectory[MAX_PATH];  // the program folder, no trailing backslash
extern char gAlertTitle[64];          // caption of message boxes without their own
extern char gINIFileName[32];         // the preferences file, after gAppDirectory
extern char gHelpFile[MAX_PATH];      // gAppDirectory + "\V!DECK.HLP"
extern LOGFONTA gDimensionFont;
extern LOGFONTA gTextFont;
extern COLORREF gCustomColors[16];  // shared by every colour dialog
extern uint16_t gScreenWidth;
extern uint16_t gScreenHeight;
extern HMENU gMainMenu;       // menu 128, the frame's menu
extern HACCEL gMdiAccel;      // the accelerators "MdiAccel"
extern UINT gSSClosingMsg;    // "CLOSING SPREADSHEET"
extern UINT gSSUpdateMsg;     // "UPDATE SPREADSHEET"
extern uint8_t gInitialized;  // 1 once the frame has been shown
extern uint8_t gQuietDraw;    // plan drawing without status, wait cursor or curve sampling
extern ObjectRecord* gFurnitureEditObject;  // the object handed to the furniture program

// The square scratch surface of gScratchSize logical units, (0, 0) at its
// centre, used to measure areas by counting pixels; none when it could not
// be made.
extern HDC gScratchDC;
extern int32_t gScratchSize;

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

bool MainInit(HINSTANCE instance);
void SetHelpFileName(char* buffer, size_t size);
void InitCustomColors();
INT_PTR CALLBACK SplashDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
void CreateScratchDC();
void ClearScratchDC();
void FreeScratchDC();

// ---- The frame window ------------------------------------------------------
extern HWND gClientWindow;  // the MDI client that holds the design windows
extern HWND gToolbarWindow;
extern HWND gMainToolWindow;   // the seven general tools, Pointer first
extern HWND gDrawToolWindow;   // the fifteen drawing tools
extern HWND gFloorToolWindow;  // the floor button
extern HWND gStatusBarWindow;
extern HFONT gFrameFont;
extern uint8_t gWorkbenchMsgsRegistered;
extern UINT gWorkbenchClosingMsg;   // "WORKBENCH CLOSING"
extern UINT gWorkbenchNoUpdateMsg;  // "WORKBENCH CLOSING WITH NO UPDATE"
extern uint8_t gEstimatorOpen;      // the estimator runs and has not reported closing
extern POINT gSliderOrigin;         // where the plant-growth slider bitmap is drawn
extern RECT gSliderDownRect;
extern RECT gSliderUpRect;
extern uint8_t gDrawLabelHighlight;  // set around the repaint of the hovered palette label

// The status line's texts: the hint the frame and the tool buttons store
// (status id -4), the message text (-3), the text shown last and its id
// (-1 while "Press F1 for Help" is shown).
inline constexpr size_t STATUS_TEXT_SIZE = 256;
extern char gStatusHintText[STATUS_TEXT_SIZE];
extern char gStatusMessageText[STATUS_TEXT_SIZE];
extern char gStatusTextBuffer[STATUS_TEXT_SIZE];
extern int32_t gLastStatusId;

LRESULT CALLBACK FrameDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A "ToolClass" child with its buttons, or none.
HWND CreateToolWindow(const ToolPaneDesc* desc, int x, int y, int width, int height, int childId,
                      HWND parent);
// Copy the hint (id -4) or the message text (id -3) into buffer, truncated
// to size; the length copied, 0 for other ids or no buffer.
int GetHintStatusText(int32_t id, char* buffer, size_t size);
int GetMessageStatusText(int32_t id, char* buffer, size_t size);
// The key handler shared by the frame, the design window, the plan and the
// other windows that take keys: Delete/Backspace clear, arrows nudge.
void DoKeyDown(WPARAM key, LPARAM keyData);
// Sets the menu's check marks and the Undo item from the current design.
void UpdateMenus();

// ---- Commands --------------------------------------------------------------
extern int32_t gUntitledCounter;    // number in the next new design window's title
extern int16_t gDesignNameCounter;  // number in the proposed name of an untitled design
extern int16_t gCascadeIndex;       // step of the staggered position of new windows

// Runs one command (low word of wParam; lParam may carry an object); true
// when it was handled.
bool DoCommand(HWND frame, WPARAM wParam, LPARAM lParam);
// Save and Save As of the current design: true when the design was written
// (false also when the file choice was cancelled).
bool SaveCurrentDesign();
bool SaveCurrentDesignAs();

// The status bar's clearing and its "Opening file" step, which the design
// file reader calls (defined with the status bar, status_bar.h).
void ResetStatusBar();
void AnimateOpeningFile();
