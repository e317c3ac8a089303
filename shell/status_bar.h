// The status bar along the bottom of the frame: help texts, the render
// progress bar and the wave texts of long operations.
#pragma once

#include <windows.h>

#include <cstdint>

LRESULT CALLBACK StatusBarDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void ClearStatusBar();
void DrawStatusText(const char* text);
void ShowRenderProgress(int32_t done, uint32_t total);
void ResetStatusBar();
void AnimateOpeningFile();
void AnimateRendering();
void AnimatePreparingOrbisk();
