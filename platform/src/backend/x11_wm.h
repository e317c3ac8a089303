// What the X11 backend tells a window manager of the program's windows and
// hears back from it, beyond placing and mapping them: whether one runs that
// maximises windows and where (its work area), the windows' size hints, the
// state they map in (maximised, kept off the task bar) and the maximised
// state the window manager holds for each.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <unordered_map>
#include <vector>

#include "backend.h"

namespace plat {

class X11WindowManager {
public:
    void Open(Display* dpy, ::Window root);

    // A property of the root window changed: a window manager came or went.
    void RootPropertyChanged(Atom atom);
    // A window manager runs that says so (_NET_SUPPORTING_WM_CHECK).
    bool Running() const;
    // A window manager runs that holds windows maximised
    // (_NET_SUPPORTING_WM_CHECK, and _NET_WM_STATE with both maximised
    // states among what it supports).
    bool Maximizes() const;
    // One runs that activates windows on request (_NET_ACTIVE_WINDOW).
    bool Activates() const;
    // An activation was asked of it, and answered (a window of the program
    // took the keyboard). Until it is answered, or for a second at most,
    // the keyboard that leaves meanwhile (a closing dialog's) has not left
    // the program.
    void ActivationAsked();
    void ActivationAnswered() { asked_ = false; }
    bool ActivationPending() const;
    // A window of the program that the window manager keeps on another of
    // its desktops than the one shown is asked onto the one shown
    // (_NET_WM_DESKTOP), so that activating or restoring it brings it to the
    // user where the user is: some window managers refuse an application's
    // activation of a window on another desktop (openbox marks it as asking
    // for attention), others switch to that desktop.
    void ToCurrentDesktop(::Window xid);
    // Its work area on the current desktop, within the screen; false when
    // no such window manager runs.
    bool WorkArea(RECT& area, int screenWidth, int screenHeight) const;

    // A window is made, or shows: what the window manager is to take from
    // it. Shown sets the state it maps in, which the window manager drops
    // when it is withdrawn.
    void Described(::Window xid, const TopLevel& t);
    void Shown(::Window xid, const TopLevel& t);
    void Forget(::Window xid);
    // Position and size as the window manager should keep them: a window
    // without a sizing border at exactly its size, one with a sizing border
    // no smaller than its minimum.
    void SetSizeHints(::Window xid, const RECT& r);

    // The program maximised or restored a shown window; whether it has it
    // maximised.
    void RequestMaximized(::Window xid, bool maximized);
    bool Maximized(::Window xid) const;
    // Restored while the window manager still holds the window maximised
    // one way or both: its place waits until the window manager lets go,
    // since a maximised window keeps the window manager's place.
    bool HoldsPlace(::Window xid) const;
    // The window manager holds the window maximised one way or both, as its
    // state was last read.
    bool HoldsAny(::Window xid) const;

    // The window's state or place changed on the display: what that means.
    enum class News {
        Nothing,
        Maximized,  // maximised by the window manager
        Restored,   // restored by the window manager
        Released,   // the window manager let go of a window the program restored
    };
    News StateNews(::Window xid);
    bool IsStateAtom(Atom atom) const { return atom == atoms_[kState]; }

private:
    enum AtomIndex {
        kCheck,
        kSupported,
        kState,
        kMaxVert,
        kMaxHorz,
        kSkipTaskbar,
        kSkipPager,
        kWorkArea,
        kCurrentDesktop,
        kActiveWindow,
        kWmDesktop,
        kAtomCount
    };
    struct Managed {
        bool fixed = false;
        SIZE min{};
        bool owned = false;
        bool maximized = false;  // as the program has it
        bool held = false;       // maximised in the window manager's state, as last read
        bool heldAny = false;    // ... one way or both
        bool restoring = false;  // restored by the program, not yet by the window manager
    };

    bool supports(Atom a) const;
    // Whether the window manager holds the window maximised both ways, and
    // either way.
    void readMaximized(::Window xid, bool& both, bool& any);
    void writeState(::Window xid, const Managed& m);

    Display* dpy_ = nullptr;
    ::Window root_ = 0;
    Atom atoms_[kAtomCount] = {};
    bool asked_ = false;
    std::chrono::steady_clock::time_point askedAt_{};
    // What the running window manager says of itself, read when first
    // asked after one came or went.
    mutable bool known_ = false;
    mutable bool running_ = false;
    mutable std::vector<long> supported_;
    std::unordered_map<::Window, Managed> windows_;
};

}  // namespace plat
