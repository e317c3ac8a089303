// Placeholder of the window manager's services until it lands.
#include "gdi/dc.h"
#include "user/input.h"

namespace plat::wm {
bool GetDCVisibility(HWND, bool, bool, Surface*&, POINT&, Region&) { return false; }
uint64_t GeometrySerial() { return 0; }
}  // namespace plat::wm

namespace plat::input {
void MouseMove(int, int, uint32_t) {}
void MouseButton(int, bool, uint32_t) {}
void MouseWheel(int, uint32_t) {}
void Key(int, bool, int, uint32_t) {}
void TypedChar(int, uint32_t) {}
void CloseRequested() {}
void DisplayResized(int, int) {}
}  // namespace plat::input
