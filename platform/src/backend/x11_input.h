// Keys and the pointer on an X display: the display's key, button, motion
// and crossing events become the input sink's keys, characters, moves,
// buttons and wheel turns in screen coordinates, and the pointer is held
// for the program while it captures the mouse.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <set>

#include "windef.h"
#include "x11_connection.h"

namespace plat::x11 {

class Focus;
class Windows;

class Input {
public:
    Input(Connection& c, Windows& windows, Focus& focus)
        : c_(c), windows_(windows), focus_(focus) {}

    // A key, button, motion or crossing event, which happened at tick `t`.
    void Handle(XEvent& e, uint32_t t);
    // The keyboard left the program: modifiers held go up, since their
    // releases go elsewhere.
    void KeyboardLeft(uint32_t t);
    // The mouse captured with no button down (HoldPointer), or let go.
    void Hold(bool hold, Cursor cursor);
    void CursorChanged(Cursor cursor);
    // A button is down, or the pointer is held for the capture.
    bool Held() const { return buttonsDown_ || grabbed_; }

private:
    static constexpr unsigned kGrabMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

    void pointerAt(Window xid, int rootX, int rootY, uint32_t t, bool otherProgram = false);
    void button(const XButtonEvent& b, uint32_t t);
    void key(XEvent& e, uint32_t t);

    Connection& c_;
    Windows& windows_;
    Focus& focus_;
    uintptr_t lastPointer_ = 0;     // the window the pointer was last seen over
    unsigned buttonsDown_ = 0;      // bit 0 left, 1 middle, 2 right
    bool grabbed_ = false;          // the pointer is held for the capture
    bool ungrabOnRelease_ = false;  // ... until the buttons held go up
    POINT pressedAt_{-1, -1};       // where the last press of no other button held was
    std::set<int> heldModifiers_;
};

}  // namespace plat::x11
