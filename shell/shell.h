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

// The status bar: clears it and restarts its animation; one step of the
// "Opening file" animation (the design file reader calls it per object).
void ResetStatusBar();
void AnimateOpeningFile();

// The status line's texts: the hint the frame and the tool buttons store
// (status id -4) and the text shown last.
inline constexpr size_t STATUS_TEXT_SIZE = 256;
extern char gStatusHintText[STATUS_TEXT_SIZE];
extern char gStatusTextBuffer[STATUS_TEXT_SIZE];

// ---- Drawing routines shared by every window -------------------------------
// The text at the current position (baseline, updating it), on the
// metafile DC in metafile mode; a transparent background for the call.
void DrawString(HDC dc, const char* text);
// The text's width on the DC plus 2; 2 when an argument is missing.
int32_t GetTextWidth(HDC dc, const char* text);
// Ascent, descent, widest character and external leading of the DC's font.
void GetFontInfo(HDC dc, uint16_t* ascent, uint16_t* descent, uint16_t* maxWidth,
                 uint16_t* leading);
// Fills the rectangle with the current design's plan background colour.
void FillBackgroundRect(HDC dc, const RECT* rect);
// The closed outline of the rectangle.
void DrawRectOutline(HDC dc, const RECT* rect);
