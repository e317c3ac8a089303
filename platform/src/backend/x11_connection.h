// What the parts of the X11 backend share: the connection to the display,
// its screen, visual and size, the atoms the backend names, and the server
// time of the last input event. The backend object owns it; each part
// (windows, focus, input, cursors, presentation) holds a reference.
#pragma once

#include <X11/Xlib.h>

namespace plat::x11 {

enum AtomIndex {
    kProtocols,
    kDeleteWindow,
    kWmState,
    kTransientFor,
    kNetWmName,
    kUtf8,
    kNetWmPid,
    kNetWmIcon,
    kWindowType,
    kTypeNormal,
    kTypeDialog,
    kTypeSplash,
    kTypePopupMenu,
    kMotifHints,
    kNetActiveWindow,
    kWmS0,
    kAtomCount
};

struct Connection {
    Display* dpy = nullptr;  // none while the backend is closed
    int screen = 0;
    Window root = 0;
    Visual* visual = nullptr;
    int depth = 24;
    int width = 0, height = 0;  // the root's size, as last reported
    Atom atoms[kAtomCount] = {};
    // Of the last input event: requests made for the user's input (an
    // activation, a copy) carry it.
    Time lastTime = CurrentTime;
};

}  // namespace plat::x11
