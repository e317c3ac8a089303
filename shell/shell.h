// The application shell's program-wide values that the other subsystems read.
#pragma once

#include <windows.h>

#include "model/records.h"

extern HINSTANCE gAppInstance;
extern HWND gFrameWindow;
extern char gAppDirectory[MAX_PATH];  // the program folder, no trailing backslash
extern char gAlertTitle[64];          // caption of message boxes without their own
extern char gINIFileName[32];         // the preferences file, after gAppDirectory
extern LOGFONTA gDimensionFont;
extern LOGFONTA gTextFont;
extern uint8_t gQuietDraw;  // plan drawing without status, wait cursor or curve sampling
extern ObjectRecord* gFurnitureEditObject;  // the object handed to the furniture program
