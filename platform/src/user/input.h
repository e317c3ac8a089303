// The input sink: backends report the machine's input here, in screen
// coordinates; the window manager turns it into Win32 messages and keeps the
// asynchronous key and button state.
#pragma once

#include <cstdint>

namespace plat::input {

void MouseMove(int x, int y, uint32_t time);
void MouseButton(int button, bool down, uint32_t time);  // 0 left, 1 right, 2 middle
void MouseWheel(int delta, uint32_t time);
// A key went down or up. `ch` is the cp1252 character the key makes with the
// current modifiers (0: none, or derive it from a US layout).
void Key(int vk, bool down, int ch, uint32_t time);
// A character typed without a key (input methods, test scripts).
void TypedChar(int ch, uint32_t time);
// The display window's close button.
void CloseRequested();
void DisplayResized(int width, int height);

}  // namespace plat::input
