// The "Select Window" list behind the Window menu's "More Windows...".
#pragma once

#include <vector>

#include "windows.h"

namespace plat::mdi {

// Runs the modal list of the children (titles in this order, the active one
// selected) over the frame; the chosen child, or null when cancelled. Test
// hooks see the modal event "selectwindow" (text: one title per line) and
// answer with the 1-based position of the choice, 0 for Cancel.
HWND SelectWindow(HWND frame, const std::vector<HWND>& children, HWND active);

}  // namespace plat::mdi
