// Input polling, the thin drawing routines over GDI shared by every window,
// the off-screen device context, the double-click time and the font choosers.
#pragma once

#include <windows.h>

#include <cstdint>

// ---- Input polling ---------------------------------------------------------
// Each takes the next mouse or keyboard message out of the queue into msg;
// true when it is one of the presses it looks for.
bool CheckForClick(MSG* msg);
bool CheckForSingleClick(MSG* msg);
bool CheckForAnyClick(MSG* msg);
bool IsMouseButtonDown();
bool IsRightButtonDown();
// The press that closed a pop-up menu that has just ended: the system passes
// it on to the window under it, and it comes first in the queue, where it
// stays. False when the menu ended otherwise (a choice, a key).
bool PeekClosingPress(MSG* msg);
// The same press, taken out of the queue: it acts on no window.
bool DropClosingPress();
void GetPlanCursorPos(POINT* point);
void GetWindowCursorPos(HWND window, POINT* point);
int32_t GetDoubleClickSpeed();

// ---- Drawing routines ------------------------------------------------------
void MoveToXY(HDC dc, int16_t x, int16_t y);
void SetWindowOrg(HDC dc, int16_t x, int16_t y);
void SetWindowExt(HDC dc, int16_t x, int16_t y);
void MoveToInWindow(HWND window, int16_t x, int16_t y);
void DrawStringInWindow(HWND window, const char* text);
void DrawString(HDC dc, const char* text);
int32_t GetTextWidth(HDC dc, const char* text);
void GetFontInfo(HDC dc, uint16_t* ascent, uint16_t* descent, uint16_t* maxWidth,
                 uint16_t* leading);
void EraseWindowRect(HWND window, const RECT* rect);
void FillBackgroundRect(HDC dc, const RECT* rect);
void FillPlanBackground(HWND window, HDC dc, const RECT* rect, int unused);
void DrawRectOutline(HDC dc, const RECT* rect);
void DrawPlanRectOutline(const RECT* rect);
bool IsNullRect(const RECT* rect);
void CheckMenu(HMENU menu, UINT id, bool flag);
// One-pixel 3D edges and etched separators in the system colours, shared by
// the tool buttons, the toolbar, the frame and the 3D window; with no DC they
// draw on the window's.
void DrawRaisedEdge(HWND window, HDC dc, const RECT* rect);
void DrawSunkenEdge(HWND window, HDC dc, const RECT* rect);
void DrawVerticalEtch(HWND window, HDC dc, const RECT* rect);
void DrawHorizontalEtch(HWND window, HDC dc, const RECT* rect);

// ---- Off-screen drawing ----------------------------------------------------
HDC CreateOffscreenDC(HWND window, HBITMAP* previous, bool color);
void FreeOffscreenDC(HDC dc, HBITMAP previous);

// ---- Font choice -----------------------------------------------------------
extern COLORREF gFontColor;
extern COLORREF gCustomColors[16];  // shared by every colour dialog
bool ChooseDimensionFont(HWND owner);
bool ChooseTextFont(HWND owner);
