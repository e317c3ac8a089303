// The input sink: backends report the machine's input here, in screen
// coordinates; the window manager turns it into Win32 messages and keeps the
// asynchronous key and button state.
#pragma once

#include <cstdint>

#include "windows.h"

namespace plat::input {

void MouseMove(int x, int y, uint32_t time);
void MouseButton(int button, bool down, uint32_t time);  // 0 left, 1 right, 2 middle
void MouseWheel(int delta, uint32_t time);
// A key went down or up. `ch` is the cp1252 character the key makes with the
// current modifiers (0: none, or derive it from a US layout).
void Key(int vk, bool down, int ch, uint32_t time);
// A character typed without a key (input methods, test scripts).
void TypedChar(int ch, uint32_t time);
// The close button of a display that shows the whole screen in one window:
// the program's main window is asked to close.
void CloseRequested();
void DisplayResized(int width, int height);

// Backends that show each top-level window in a display window of its own
// (`id` is the window's handle) report what the user and the window manager
// did to those windows (toplevel.cpp), and over which window the pointer
// events that follow arrived.
void PointerOver(uintptr_t id);
// ... or over another program's window that covers the program's windows
// there (the display holds the pointer for the program): those events reach
// no window of the program's but the capture.
void PointerOverOtherProgram();
void WindowPlaced(uintptr_t id, const RECT& screenRect);  // moved or sized
void WindowFocused(uintptr_t id);                         // took the keyboard
void ProgramDeactivated();                // another program's window (or none) took the keyboard
void WindowClicked(uintptr_t id);         // pressed on while another program has the keyboard
void WindowCloseRequested(uintptr_t id);  // its close button
void WindowIconified(uintptr_t id, bool iconic);  // minimised or restored
// Maximised or restored by the window manager; `screenRect` is where the
// window now shows (while maximised, the area it is maximised in). A window
// maximised goes back to `before` when it is restored: where it was before
// the window manager began to maximise it (one way, then the other).
void WindowMaximized(uintptr_t id, bool maximized, const RECT& screenRect, const RECT& before);
// The reports read in one batch moved, sized or iconified windows: what
// they left to repaint is painted now, also when a loop that polls input
// dispatches no paint.
void WindowsChanged();

}  // namespace plat::input
