// The parts of the user interface that menus, scroll bars and resources
// provide. Until those land: no menu bar, plain scroll bar places, no
// resource cursors.
#include "cursor.h"
#include "messages_internal.h"
#include "wm.h"

namespace plat::wm {

void DrawWindowScrollBars(Window* w, HDC hdc) {
    (void)w;
    (void)hdc;
}

void TrackWindowScrollBar(Window*, int, POINT) {}

HCURSOR LoadResourceCursor(HINSTANCE, LPCSTR, bool) { return nullptr; }

}  // namespace plat::wm
