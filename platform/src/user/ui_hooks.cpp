// The parts of the user interface that menus, scroll bars, resources and the
// channel between programs provide. Until those land: no menu bar, plain
// scroll bar places, no resource cursors, broadcasts stay in this process.
#include "cursor.h"
#include "messages_internal.h"
#include "wm.h"

namespace plat::wm {

void DrawWindowScrollBars(Window* w, HDC hdc) {
    (void)w;
    (void)hdc;
}

void TrackWindowScrollBar(Window*, int, POINT) {}

void BroadcastToPeers(UINT, WPARAM, LPARAM) {}

}  // namespace plat::wm
