// The style pop-up menus of the drawing tools, opened from the palette label.
#pragma once

#include <windows.h>

// label: the palette label's rectangle in frame client coordinates.
void DoToolStyleMenu(const RECT* label);
