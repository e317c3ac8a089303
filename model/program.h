// The program-wide values that the model and every layer above it read: the
// program's instance, folder and windows, the caption of its message boxes,
// the fonts new texts and dimensions take, and how the plan is being drawn.
// The shell sets them at start-up, the plan view while it draws; the model
// only reads them.
#pragma once

#include <windows.h>

#include "model/records.h"

extern HINSTANCE gAppInstance;
extern HWND gFrameWindow;
extern HWND gPlanWindow;              // the plan view of the active design
extern HWND gRenderWindow;            // the OpenGL view of the 3D window, none while it is closed
extern char gAppDirectory[MAX_PATH];  // the program folder, no trailing backslash
extern char gAlertTitle[64];          // caption of message boxes without their own
extern char gINIFileName[32];         // the preferences file, after gAppDirectory
extern LOGFONTA gDimensionFont;
extern LOGFONTA gTextFont;
extern ObjectRecord* gFurnitureEditObject;  // the object handed to the furniture program

// Sends a command to the frame as its menu item would (WM_COMMAND, the id in
// the low word); nothing before the frame exists.
void SendFrameCommand(uint16_t id, LPARAM lParam = 0);

// The wait cursor for the life of the guard; the cursor it replaced comes
// back at the end when there was one.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};

// Plan drawing without status, wait cursor or curve sampling.
extern uint8_t gQuietDraw;
// The plan drawn into a metafile (printing, the clipboard picture): the
// drawers write on gMetafileDC, their coordinates scaled.
extern uint8_t gMetafileMode;
extern uint8_t gMetafileExtentsPass;
extern HDC gMetafileDC;
extern float gMetafileScaleX;
extern float gMetafileScaleY;
