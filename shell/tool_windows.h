// Tool windows and tool buttons, the floor pop-up, and the raised, sunken and
// etched edges that the toolbar, the frame and the 3D window share.
#pragma once

#include <windows.h>

#include <cstdint>

#include "shell/shell.h"

LRESULT CALLBACK ToolWindowDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ToolPaneDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void CreateToolButtons(HWND toolWindow, HINSTANCE instance, const ToolPaneDesc* desc);
void ToolPaneClick(ToolPaneRecord* record, HWND button, UINT msg, LPARAM lParam);
void OpenToolSettings(ToolPaneRecord* record, HWND button, UINT msg, LPARAM lParam);
void DrawToolButton(HDC dc, ToolPaneRecord* record, HWND button);
void DrawRaisedEdge(HWND window, HDC dc, const RECT* rect);
void DrawSunkenEdge(HWND window, HDC dc, const RECT* rect);
void DrawVerticalEtch(HWND window, HDC dc, const RECT* rect);
void DrawHorizontalEtch(HWND window, HDC dc, const RECT* rect);
void SetToolCursor(uint16_t tool);
void DoFloorMenu(HWND button);

// Shows one of the two right-hand strips (the preset strip or the symbol
// bar) on top without activating it and hides the other.
void ShowStripInPlaceOf(HWND show, HWND hide);
