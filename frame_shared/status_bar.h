// The status bar along the bottom of the frame: help texts, the render
// progress bar and the wave texts of long operations.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

LRESULT CALLBACK StatusBarDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void ClearStatusBar();
void DrawStatusText(const char* text);
// The progress bar of a render of `total` faces (twice that with shadows,
// times the passes while gFinalQuality is set).
void ShowRenderProgress(int32_t done, uint32_t total);
extern uint8_t gFinalQuality;  // a final-quality render is running
void ResetStatusBar();
void AnimateOpeningFile();
void AnimateRendering();
void AnimatePreparingOrbisk();

// The status line's texts: the hint the frame and the tool buttons store
// (status id -4), the message text (-3), the text shown last and its id
// (-1 while "Press F1 for Help" is shown).
inline constexpr size_t STATUS_TEXT_SIZE = 256;
extern char gStatusHintText[STATUS_TEXT_SIZE];
extern char gStatusMessageText[STATUS_TEXT_SIZE];
extern char gStatusTextBuffer[STATUS_TEXT_SIZE];
extern int32_t gLastStatusId;

// Copy the hint (id -4) or the message text (id -3) into buffer, truncated
// to size; the length copied, 0 for other ids or no buffer.
int GetHintStatusText(int32_t id, char* buffer, size_t size);
int GetMessageStatusText(int32_t id, char* buffer, size_t size);

// Fills the design files' calls to the status bar (files/upcalls.h).
void ConnectStatusBar();
