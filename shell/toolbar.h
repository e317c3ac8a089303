// The toolbar across the top of the frame and the plant-growth slider.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

extern int16_t gLastToolbarButton;  // the button last hovered, or the strip button last pressed
extern uint8_t gDrawHotHighlight;   // set while the slider is to show its text

LRESULT CALLBACK ToolbarDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The button under (x, y) with its rectangle, -1 for none.
int16_t ToolbarHitTest(int x, int y, RECT* rect);
bool ToolbarClick(HWND toolbar, int x, int y);
bool TrackButtonPress(HWND window, const RECT* rect);
void ToolbarHover(HWND toolbar, int x, int y);
void DrawPlantGrowthSlider(HDC dc, int16_t position);
// The age that a slider position stands for ("3 Months" ... "20 Years"),
// the position first clamped to 1 ... gPlantGrowthSteps.
void GetPlantGrowthAgeText(int16_t position, char* out, size_t size);
