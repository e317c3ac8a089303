#include "x11_focus.h"

#include "user/input.h"
#include "x11_windows.h"

namespace plat::x11 {
namespace {

// The focus changes a keyboard grab makes and ends (a window manager's
// window switching keys) and those the pointer wanders through leave the
// keyboard where it was.
bool movesKeyboard(const XFocusChangeEvent& f) {
    return f.mode != NotifyGrab && f.mode != NotifyUngrab && f.detail != NotifyPointer &&
           f.detail != NotifyInferior;
}

// The later of two server times (32-bit milliseconds, which wrap);
// CurrentTime, which names no time, gives way to the other.
Time later(Time a, Time b) {
    if (a == CurrentTime) return b;
    if (b == CurrentTime) return a;
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)) >= 0 ? a : b;
}

// The time a request for the keyboard carries for input of server time `t`:
// a millisecond before it. The display takes a request whose time equals
// its last focus change, so a request stamped with the input's own time
// would take the keyboard from a client that another input of the same
// millisecond, made after it, gave it to (a click on that client's window
// as the pointer leaves the program's, a click on it right after one on
// the program's). One millisecond earlier, such a client keeps it, while
// every focus change the display made before that input still gives way.
Time justBefore(Time t) {
    if (t == CurrentTime) return t;
    const uint32_t before = static_cast<uint32_t>(t) - 1;
    return before != CurrentTime ? before : before - 1;
}

}  // namespace

void Focus::Activate(uintptr_t id, uint32_t lentTime) {
    Win* w = windows_.Find(id);
    if (!w || !w->shown || w->kind == TopLevel::Kind::Popup || BeingGiven(id)) return;
    requestedFocus_ = id;
    pendingTime_ = later(c_.lastTime, lentTime);
    if (windows_.HaveWindowManager()) windows_.Manager().ToCurrentDesktop(w->xid);
    if (!w->viewable) {
        // The window manager maps it first: the focus follows then.
        pendingFocus_ = id;
        return;
    }
    give(w->xid, pendingTime_);
}

void Focus::Mapped(uintptr_t id) {
    if (pendingFocus_ != id) return;
    if (Win* w = windows_.Find(id)) give(w->xid, later(pendingTime_, c_.lastTime));
}

void Focus::Hidden(uintptr_t id) {
    if (pendingFocus_ == id) pendingFocus_ = 0;
}

void Focus::Destroyed(uintptr_t id) {
    if (pendingFocus_ == id) pendingFocus_ = 0;
    if (requestedFocus_ == id) requestedFocus_ = 0;
}

void Focus::give(Window xid, Time when) {
    pendingFocus_ = 0;
    away_ = false;  // the window layer activated a window of its own
    focusSerial_ = NextRequest(c_.dpy);
    X11WindowManager& wm = windows_.Manager();
    const bool managed = windows_.HaveWindowManager();
    if (managed) {
        // Asked of the window manager, which may also restack.
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = xid;
        e.xclient.message_type = c_.atoms[kNetActiveWindow];
        e.xclient.format = 32;
        e.xclient.data.l[0] = 1;  // from an application
        e.xclient.data.l[1] = static_cast<long>(when);
        XSendEvent(c_.dpy, c_.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    // A window manager that activates windows on request gives the
    // keyboard in the order the requests came, this program's and
    // others': a focus set here too would overtake an earlier request.
    if (wm.Activates()) {
        wm.ActivationAsked();
        XFlush(c_.dpy);
        return;
    }
    // Just before the input it answers, and not before the program's own
    // last focus request (the keyboard it gave back as the pointer left,
    // say): another client's input of the same time or later still wins
    // over both.
    const Time at = managed ? when : later(justBefore(when), focusTime_);
    XSetInputFocus(c_.dpy, xid, managed ? RevertToParent : RevertToPointerRoot, at);
    focusTime_ = at;
    // Refused for another client's later input, the keyboard stays there
    // and the program is not active: the server says once the events after
    // the request are read.
    if (!managed) focusLeft_ = true;
    XFlush(c_.dpy);
}

void Focus::FocusCame(const XFocusChangeEvent& f) {
    if (!movesKeyboard(f)) return;
    uintptr_t id = windows_.IdOf(f.window);
    if (!id) return;
    // The keyboard is with the program.
    focusLeft_ = away_ = false;
    windows_.Manager().ActivationAnswered();
    // Answers to requests of ours that a later one overtook are not the
    // user's; nor is the focus our own request gave, or one that came while
    // a request of ours waits for its window to map.
    if (f.serial < focusSerial_ || pendingFocus_) return;
    if (id == requestedFocus_) return;
    requestedFocus_ = id;
    // A window manager gave the window the keyboard and stacked it as it
    // chose: the program takes note without asking for the window to be
    // raised and activated again. Such requests, read late, would bring the
    // window back over a newer one the window manager put in front
    // meanwhile (another program's window shown just now).
    givenByWindowManager_ = windows_.HaveWindowManager() ? id : 0;
    input::WindowFocused(id);
    givenByWindowManager_ = 0;
}

bool Focus::FocusWent(const XFocusChangeEvent& f) {
    if (f.detail == NotifyPointer || f.detail == NotifyInferior) return false;
    if (movesKeyboard(f) && windows_.IdOf(f.window)) focusLeft_ = true;
    return true;
}

void Focus::EventsRead() {
    // Whether the keyboard left while the window manager is still to
    // answer an activation of ours is known once it answered.
    if (focusLeft_ && !windows_.Manager().ActivationPending()) focusGone();
}

// One of the program's windows lost the keyboard, and no FocusIn of
// another of its windows followed in the events read: the server says
// where the focus is now, after every request of ours. Elsewhere than on a
// window of the program (another client's window, none, the root), the
// program is no longer active.
void Focus::focusGone() {
    focusLeft_ = false;
    // A window of ours activated and waiting to map takes it back.
    if (away_ || pendingFocus_) return;
    if (programHasKeyboard()) return;
    away_ = true;
    requestedFocus_ = 0;
    input::ProgramDeactivated();
}

// ---- Without a window manager ----

void Focus::PointerAt(uintptr_t id, int rootX, int rootY, bool otherProgram) {
    lastRoot_ = POINT{rootX, rootY};
    if (id && !otherProgram) restingOverOther_ = false;  // back over a window of the program
}

// Only the pointer's own moves count: a window that moves, shows or goes
// from under a still pointer (a restored window, a closed dialog) leaves
// the keyboard where it is.
void Focus::PointerCrossed(const XCrossingEvent& c, bool held) {
    POINT at{c.x_root, c.y_root};
    bool moved = at.x != lastRoot_.x || at.y != lastRoot_.y;
    lastRoot_ = at;
    if (moved)
        KeyboardToPointer(held, c.time);
    else
        RestsOverOther(held);
}

// A press on a window of the program while another program has the
// keyboard brings the program's windows up, as a window manager would.
void Focus::PressedWhileAway(Window xid) {
    uintptr_t id = windows_.IdOf(xid);
    if (!id || windows_.Find(id)->kind == TopLevel::Kind::Popup || windows_.HaveWindowManager())
        return;
    if (programHasKeyboard()) return;
    requestedFocus_ = 0;
    input::WindowClicked(id);
}

// Where the pointer now rests over another client's window (or the root),
// the keyboard stays until it moves there.
void Focus::RestsOverOther(bool held) {
    restingOverOther_ = false;
    if (held || windows_.HaveWindowManager()) return;
    const PointerNow p = pointerNow();
    if (!p.known || p.overProgram || !programHasKeyboard()) return;
    restingOverOther_ = true;
    restingAt_ = p.at;
}

bool Focus::PointerLeftItsRest(bool held) {
    const auto now = std::chrono::steady_clock::now();
    if (now - restLookedAt_ < std::chrono::milliseconds(kRestLookMs)) return false;
    restLookedAt_ = now;
    const PointerNow p = pointerNow();
    if (!p.known || (p.at.x == restingAt_.x && p.at.y == restingAt_.y)) return false;
    restingOverOther_ = false;
    lastRoot_ = p.at;
    const bool wasAway = away_;
    KeyboardToPointer(held);
    return away_ != wasAway;
}

void Focus::KeyboardToPointer(bool held, Time when) {
    restingOverOther_ = false;
    if (held || windows_.HaveWindowManager()) return;
    const PointerNow p = pointerNow();
    // A button down there is another client's press (the program's own
    // hold returned above): the keyboard follows the pointer all the same,
    // since a client that takes it for the click does so for a later input.
    if (!p.known || p.overProgram) return;
    if (!programHasKeyboard()) return;  // another client has the keyboard already
    pendingFocus_ = 0;
    focusSerial_ = NextRequest(c_.dpy);
    // Stamped just before the time the pointer left (or, seen only by a
    // look, the last input's), not before the program's own last focus
    // request (a window it activated after the pointer left): another
    // client that took the keyboard for a click since (its window clicked
    // while this program was still to read the crossing, or between the
    // look above and this request, in the same millisecond as the crossing
    // too) keeps it.
    const Time at = later(justBefore(when != CurrentTime ? when : c_.lastTime), focusTime_);
    XSetInputFocus(c_.dpy, PointerRoot, RevertToPointerRoot, at);
    focusTime_ = at;
    // Refused while a window of the program still has the keyboard: another
    // client gave it that window after the input this answers, which the
    // display orders after the pointer leaving. It stays, and the program
    // with it active, until the display or the pointer moves it.
    if (programHasKeyboard()) return;
    XFlush(c_.dpy);
    if (away_) return;
    away_ = true;
    requestedFocus_ = 0;
    input::ProgramDeactivated();
}

Focus::PointerNow Focus::pointerNow() const {
    PointerNow p;
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    p.known = XQueryPointer(c_.dpy, c_.root, &root, &child, &rx, &ry, &wx, &wy, &mask);
    p.at = POINT{rx, ry};
    p.overProgram = child && windows_.IdOf(child);
    return p;
}

// Whether a window of the program has the keyboard, as the server says now.
bool Focus::programHasKeyboard() const {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(c_.dpy, &focus, &revert);
    return windows_.IdOf(focus) != 0;
}

bool Focus::KeysForOthers() const {
    return away_ && !windows_.HaveWindowManager();
}

}  // namespace plat::x11
