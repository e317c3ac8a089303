// The program's top-level windows as X windows, and the window manager's
// part in them: made and described to the window manager, mapped, placed,
// stacked, iconified and maximised at the window layer's request; what the
// display and the window manager do to them (moves, sizes, maps,
// iconifying, maximising, exposures, close requests) goes back to the
// window layer through the input sink.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "backend.h"
#include "x11_connection.h"
#include "x11_wm.h"

namespace plat::x11 {

// One top-level window of the program on the display.
struct Win {
    Window xid = 0;
    TopLevel::Kind kind = TopLevel::Kind::Normal;
    RECT rect{};            // where the platform has it, in root coordinates
    bool shown = false;     // mapped at the platform's request
    bool viewable = false;  // mapped on the display (MapNotify seen)
    bool iconic = false;
    bool standsMinimized = false;    // minimised where nobody iconifies
    unsigned long placedSerial = 0;  // the last move or size asked for
    // The last places not maximised by the window manager: a window
    // manager may place a window a moment before it says it maximised
    // it, and that place is the maximise's own.
    RECT normalRect{}, earlierNormalRect{};
    std::chrono::steady_clock::time_point normalAt{};
    RECT waitingRect{};  // the place a restore waits to give it
    bool waiting = false;
};

class Windows {
public:
    explicit Windows(Connection& c) : c_(c) {}
    // Once the display is open: what the windows tell the window manager
    // of the program, and what it says of itself.
    void Open();
    void Close();  // every window destroyed

    // None while the display is closed.
    Win* Find(uintptr_t id);
    uintptr_t IdOf(Window xid) const;
    const std::map<uintptr_t, Win>& All() const { return windows_; }
    // Whether a window manager runs (one holds WM_S0, or says it runs).
    bool HaveWindowManager() const;
    X11WindowManager& Manager() { return wm_; }
    // Whether another client's window shows at a root point, over the
    // program's own windows there.
    bool OtherProgramAt(int x, int y);

    // ---- The window layer's requests (Backend::TopLevel...) ----
    void Create(const TopLevel& t, Cursor cursor);
    void Show(const TopLevel& t, bool shown);
    void Place(uintptr_t id, const RECT& r);
    void Raise(uintptr_t id);
    void Retitle(uintptr_t id, const std::string& title);
    void Minimize(uintptr_t id);
    void Maximize(uintptr_t id, bool maximized);
    bool WorkArea(RECT& area) const;
    void Destroy(uintptr_t id);
    void DefineCursor(Cursor cursor);
    // Whether another client's window stands exactly at a minimised
    // window's spot (where nobody iconifies).
    bool MinimizedSpotTaken(const RECT& r);

    // ---- What the display tells of them ----
    // A window mapped or unmapped on the display: its handle, 0 for none
    // of the program's.
    uintptr_t Mapped(Window xid, bool viewable);
    void Configured(const XConfigureEvent& c);  // of a window, not the root
    void Exposed(const XExposeEvent& e);
    void PropertyChanged(const XPropertyEvent& p);
    void VisibilityChanged(const XVisibilityEvent& v);
    void Message(const XClientMessageEvent& m);
    // Whether the events read since the last call moved, sized or iconified
    // a window.
    bool TakeChanged();

private:
    void place(Win& w, const RECT& r);
    void setTitle(Window xid, const std::string& title);
    void setOwner(Window xid, const TopLevel& t);
    void describe(Window xid, const TopLevel& t);
    static void noteNormal(Win& w, const RECT& r, bool byWindowManager);
    void maximizedStateChanged(Window xid);
    bool maximizedNews(uintptr_t id, Win& w, const RECT& r);
    void stateChanged(Window xid);

    Connection& c_;
    std::map<uintptr_t, Win> windows_;  // by the platform's handle
    std::unordered_map<Window, uintptr_t> byX_;
    std::string name_, host_;  // the program's, as the window manager lists it
    long pid_ = 0;
    bool windowsChanged_ = false;  // the events read moved, sized or iconified a window
    X11WindowManager wm_;
};

}  // namespace plat::x11
