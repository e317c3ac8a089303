// The modal loop of a top-level window that is no dialog (a library's own
// window shown modally): before its loop starts, the window's code announces
// it here, so that a test harness can answer it by the window's class.
#pragma once

#include <cstdint>

#include "windows.h"

namespace plat {

// Announces the modal loop of window (kind "window", text its class name).
// True when a listener answered it, with the answer in result: the loop then
// does not run. With no listener installed it returns false at once.
bool AnnounceModalWindow(HWND window, intptr_t& result);

}  // namespace plat
