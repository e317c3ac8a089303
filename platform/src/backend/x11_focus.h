// Where the keyboard is on an X display: the program's activations asked
// of the window manager (or set on the display without one), the focus the
// display and the window manager give and take, and whether the program
// has the keyboard at all (another client's window, or none, having it
// deactivates the program).
//
// Without a window manager the keyboard follows the pointer on such a
// display (PointerRoot): the program takes it only for a click in one of
// its windows or for an activation of its own, and gives it back as soon as
// the pointer is over another client's window or the root, so that keys
// typed there reach that client. The program is inactive meanwhile.
//
// Every request for the keyboard carries the server's time of the user's
// input it answers (the program's last input, or a later one another
// program lent with the message that asked for the activation), less a
// millisecond, never the server's time of its arrival: the display takes
// the requests of the program and of other clients in the order of the
// input they answer, not of their arrival, so a program that reads its
// input late never takes the keyboard from a client clicked after that
// input, in the same millisecond of the server's clock either.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>

#include "windef.h"
#include "x11_connection.h"

namespace plat::x11 {

class Windows;

class Focus {
public:
    // How often a pointer resting over another client's window is looked at.
    static constexpr int kRestLookMs = 100;

    Focus(Connection& c, Windows& windows) : c_(c), windows_(windows) {}

    // The window layer activated a window: it gets the keyboard once the
    // display has mapped it, for the program's last input or the later one
    // `lentTime` (another program's, 0 for none). Under a window manager a
    // window on another of its desktops comes to the one shown.
    void Activate(uintptr_t id, uint32_t lentTime);
    void Mapped(uintptr_t id);
    void Hidden(uintptr_t id);
    void Destroyed(uintptr_t id);
    // Whether a window manager is giving this window the keyboard while the
    // window layer takes note of it: the layer's raise and activation of it
    // then are not asked of the display again.
    bool BeingGiven(uintptr_t id) const { return id != 0 && id == givenByWindowManager_; }

    void FocusCame(const XFocusChangeEvent& f);
    // False for a change that the pointer wandering through makes, which
    // leaves the keyboard where it was.
    bool FocusWent(const XFocusChangeEvent& f);
    // After a batch of events: a window of the program that lost the
    // keyboard to none of its others leaves the program inactive.
    void EventsRead();

    // ---- Without a window manager ----
    // `held`: the pointer is held (a button down, the capture), which keeps
    // the keyboard where it is.
    // The pointer seen at a root point, over the program's window `id` (0
    // for none) or, while held, over another program's window.
    void PointerAt(uintptr_t id, int rootX, int rootY, bool otherProgram);
    void PointerCrossed(const XCrossingEvent& c, bool held);
    // A press on a window of the program while another program has the
    // keyboard.
    void PressedWhileAway(Window xid);
    // The pointer did not move, but a window of the program went from under
    // it.
    void RestsOverOther(bool held);
    // The keyboard given back to the display's rule for a pointer that left
    // the program's windows at `when` (the server's time of the event that
    // showed it; CurrentTime when polled): another client's window given
    // the keyboard after that time (clicked) keeps it.
    void KeyboardToPointer(bool held, Time when = CurrentTime);
    // The pointer rests over another client's window where a window of the
    // program left it.
    bool Resting() const { return restingOverOther_; }
    // Whether the resting pointer moved since, which gives the keyboard back
    // to the display's rule; looked at once in kRestLookMs only. True when
    // that deactivated or activated the program.
    bool PointerLeftItsRest(bool held);
    // Keys the display sends a window of the program while the program has
    // given the keyboard away are not the program's.
    bool KeysForOthers() const;

private:
    void give(Window xid, Time when);
    void focusGone();
    // The pointer as the server has it now (`known` when it says).
    struct PointerNow {
        bool known = false;
        POINT at{};
        bool overProgram = false;  // over a window of the program
    };
    PointerNow pointerNow() const;
    bool programHasKeyboard() const;

    Connection& c_;
    Windows& windows_;
    uintptr_t pendingFocus_ = 0;      // activated before the display mapped it
    Time pendingTime_ = CurrentTime;  // ... for the input of that time
    uintptr_t requestedFocus_ = 0;    // the window the platform last activated
    unsigned long focusSerial_ = 0;   // the last focus request
    // The time the last focus request of the program set on the display
    // (CurrentTime when it asked for the server's own).
    Time focusTime_ = CurrentTime;
    bool focusLeft_ = false;  // a window of ours lost the keyboard in the events read
    bool away_ = false;       // the window layer was told another program has it
    // The window a window manager is giving the keyboard while the window
    // layer takes note of it.
    uintptr_t givenByWindowManager_ = 0;
    POINT lastRoot_{-1, -1};  // where the pointer was last reported
    // Without a window manager: the pointer rests over another client's
    // window where a window of the program left it, and the program keeps
    // the keyboard until it moves.
    bool restingOverOther_ = false;
    POINT restingAt_{-1, -1};
    std::chrono::steady_clock::time_point restLookedAt_{};
};

}  // namespace plat::x11
