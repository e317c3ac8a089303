// The parts of the user interface that menus, scroll bars, resources, message
// boxes and the channel between programs provide. Until those land: no menu
// bar, plain scroll bar places, no resource cursors, a message box that only
// a test hook answers (otherwise its default button).
#include "core/hooks.h"
#include "cursor.h"
#include "messages_internal.h"
#include "wm.h"

namespace plat::wm {

void DrawWindowScrollBars(Window* w, HDC hdc) {
    (void)w;
    (void)hdc;
}

void TrackWindowScrollBar(Window*, int, POINT) {}


}  // namespace plat::wm

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    harness::ModalEvent e;
    e.kind = "messagebox";
    e.text = text ? text : "";
    e.caption = caption ? caption : "Error";
    e.flags = type;
    e.hwnd = owner;
    intptr_t result = 0;
    if (plat::hooks::AnnounceModal(e, result)) return static_cast<int>(result);
    switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
    }
}
