// The message loop of both programs' frames.
#pragma once

#include <windows.h>

// Takes messages until WM_QUIT (left in msg). Each goes first to the MDI
// client's system keys, then to the frame's accelerators, and otherwise is
// translated and dispatched. The client, the frame and the table are read
// through their program's variables for every message, since the program
// may clear them while the loop runs.
void RunMessageLoop(MSG* msg, HWND const* client, HWND const* frame, HACCEL const* accelerators);
