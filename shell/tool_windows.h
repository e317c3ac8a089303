// Tool windows and tool buttons and the floor pop-up; the edges and etches
// they draw are the shared drawing routines (frame_shared/drawing.h).
#pragma once

#include <windows.h>

#include <cstdint>

#include "frame_shared/drawing.h"
#include "shell/shell.h"

LRESULT CALLBACK ToolWindowDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ToolPaneDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void CreateToolButtons(HWND toolWindow, HINSTANCE instance, const ToolPaneDesc* desc);
void ToolPaneClick(ToolPaneRecord* record, HWND button, UINT msg, LPARAM lParam);
void OpenToolSettings(ToolPaneRecord* record, HWND button, UINT msg, LPARAM lParam);
void DrawToolButton(HDC dc, ToolPaneRecord* record, HWND button);
void SetToolCursor(uint16_t tool);
void DoFloorMenu(HWND button);

// Shows one of the two right-hand strips (the preset strip or the symbol
// bar) on top without activating it and hides the other.
void ShowStripInPlaceOf(HWND show, HWND hide);
