// The parts of the user interface that menus, scroll bars, resources and the
// channel between programs provide. Until those land: no menu bar, no
// resource cursors, broadcasts stay in this process.
#include "cursor.h"
#include "messages_internal.h"
#include "wm.h"

namespace plat::wm {

int MenuBarHeight(Window*, int) { return 0; }

void DrawMenuBar(Window*, HDC hdc, const RECT& r) { FillRect(hdc, &r, GetSysColorBrush(COLOR_MENU)); }

void TrackMenuBar(Window*, POINT, int) {}

HCURSOR LoadResourceCursor(HINSTANCE, LPCSTR, bool) { return nullptr; }

void BroadcastToPeers(UINT, WPARAM, LPARAM) {}

}  // namespace plat::wm
