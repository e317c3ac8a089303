// Hit tests on an X display that other clients' windows take part in: a
// point of the screen where another program's window covers the program's
// own reaches none of the program's windows.
#pragma once

#include <X11/Xlib.h>

#include <functional>

namespace plat::x11 {

// Whether another client's window shows at the root point (x, y): the
// window the server has there, followed down through window managers'
// frames, is none of the program's (`ours`) and shows something. The bare
// root is no other client's.
bool OtherClientAt(Display* dpy, Window root, int x, int y,
                   const std::function<bool(Window)>& ours);

}  // namespace plat::x11
