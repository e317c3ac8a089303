#include "x11_hit_test.h"

namespace plat::x11 {

bool OtherClientAt(Display* dpy, Window root, int x, int y,
                   const std::function<bool(Window)>& ours) {
    // Down from the root, each step the mapped child that holds the point
    // and is highest in its parent's stacking: a window manager's frame,
    // then the client's window inside it.
    Window top = None, w = root;
    for (int depth = 0; depth < 32; ++depth) {
        int cx = 0, cy = 0;
        Window child = None;
        if (!XTranslateCoordinates(dpy, root, w, x, y, &cx, &cy, &child)) return false;
        if (child == None) break;
        if (ours(child)) return false;
        if (!top) top = child;
        w = child;
    }
    if (!top) return false;
    // An input-only window over the screen (a window manager's edge) shows
    // nothing: what lies below it is what the user sees.
    XWindowAttributes a{};
    return !(XGetWindowAttributes(dpy, top, &a) && a.c_class == InputOnly);
}

}  // namespace plat::x11
