/*
 * Keeps, for each described X window, what the program asked about maximising beside what the
 * window manager's state property last showed, and turns differences between the two into news.
 * Whether a window manager runs and what it supports is read from root properties on first need
 * and kept until one of them changes. Size hints and the state of a withdrawn window are written
 * as properties on the window; changes to a mapped one go as client messages to the root. Windows
 * must be described before the other per-window calls have any effect on them.
 */
#include "x11_wm.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <vector>

namespace plat {
namespace {

// A property of 32-bit items (atoms, windows, cardinals); empty when absent.
std::vector<long> readLongs(Display* dpy, ::Window w, Atom prop, Atom type) {
    Atom actual;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> out;
    // Xlib hands over 32-bit items as an array of long, whatever the size of long, hence the cast.
    // The length of 1024 counts 32-bit units, so at most 1024 items come back. A property of
    // another type gives a count of 0, and so an empty result.
    if (XGetWindowProperty(dpy, w, prop, 0, 1024, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data && format == 32)
        out.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data) XFree(data);
    return out;
}

bool holds(const std::vector<long>& items, Atom a) {
    return std::find(items.begin(), items.end(), static_cast<long>(a)) != items.end();
}

}  // namespace

void X11WindowManager::Open(Display* dpy, ::Window root) {
    dpy_ = dpy;
    root_ = root;
    known_ = false;
    windows_.clear();
    const char* names[] = {"_NET_SUPPORTING_WM_CHECK",
                           "_NET_SUPPORTED",
                           "_NET_WM_STATE",
                           "_NET_WM_STATE_MAXIMIZED_VERT",
                           "_NET_WM_STATE_MAXIMIZED_HORZ",
                           "_NET_WM_STATE_SKIP_TASKBAR",
                           "_NET_WM_STATE_SKIP_PAGER",
                           "_NET_WORKAREA",
                           "_NET_CURRENT_DESKTOP",
                           "_NET_ACTIVE_WINDOW",
                           "_NET_WM_DESKTOP"};
    // Checks the count alone: the names must also stand in the order of the enum that indexes
    // atoms_.
    static_assert(sizeof(names) / sizeof(names[0]) == kAtomCount);
    XInternAtoms(dpy_, const_cast<char**>(names), kAtomCount, False, atoms_);
}

void X11WindowManager::RootPropertyChanged(Atom atom) {
    // Only marks the answers stale; the next supports() reads them again.
    if (atom == atoms_[kCheck] || atom == atoms_[kSupported]) known_ = false;
}

bool X11WindowManager::Running() const {
    // Called for its side effect: it refreshes running_ if the cached answers are stale.
    supports(atoms_[kCheck]);
    return running_;
}

bool X11WindowManager::supports(Atom a) const {
    if (!dpy_) return false;
    if (!known_) {
        // The check window names itself: a window manager that went leaves
        // none, or one that no longer does.
        auto check = readLongs(dpy_, root_, atoms_[kCheck], XA_WINDOW);
        bool running = false;
        if (!check.empty()) {
            auto self = readLongs(dpy_, static_cast<::Window>(check[0]), atoms_[kCheck], XA_WINDOW);
            running = !self.empty() && self[0] == check[0];
        }
        supported_ =
            running ? readLongs(dpy_, root_, atoms_[kSupported], XA_ATOM) : std::vector<long>{};
        running_ = running;
        known_ = true;
    }
    return holds(supported_, a);
}

bool X11WindowManager::Maximizes() const {
    return supports(atoms_[kState]) && supports(atoms_[kMaxVert]) && supports(atoms_[kMaxHorz]);
}

bool X11WindowManager::Activates() const {
    return supports(atoms_[kActiveWindow]);
}

void X11WindowManager::ToCurrentDesktop(::Window xid) {
    if (!Running()) return;
    auto shown = readLongs(dpy_, root_, atoms_[kCurrentDesktop], XA_CARDINAL);
    auto on = readLongs(dpy_, xid, atoms_[kWmDesktop], XA_CARDINAL);
    // A window the window manager has not placed on a desktop yet goes to
    // the one shown anyway; one on all of them is there already.
    constexpr unsigned long kAllDesktops = 0xFFFFFFFFul;
    // Xlib may sign-extend the 32-bit value into a 64-bit long, so "all desktops" can arrive as
    // -1. Masking to the low 32 bits gives 0xFFFFFFFF in either case.
    if (shown.empty() || on.empty() || on[0] == shown[0] ||
        (static_cast<unsigned long>(on[0]) & kAllDesktops) == kAllDesktops)
        return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = xid;
    e.xclient.message_type = atoms_[kWmDesktop];
    e.xclient.format = 32;
    e.xclient.data.l[0] = shown[0];
    e.xclient.data.l[1] = 1;  // from an application
    // Sent to the root with the substructure masks, since the window manager listens there; the
    // message names the window it is about.
    XSendEvent(dpy_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

bool X11WindowManager::WorkArea(RECT& area, int screenWidth, int screenHeight) const {
    // Without maximising support the area is left untouched and the caller gets false.
    if (!Maximizes()) return false;
    RECT screenRect{0, 0, screenWidth, screenHeight};
    area = screenRect;
    auto work = readLongs(dpy_, root_, atoms_[kWorkArea], XA_CARDINAL);
    auto desktop = readLongs(dpy_, root_, atoms_[kCurrentDesktop], XA_CARDINAL);
    // The list holds x, y, width and height for each desktop, so desktop 2 starts at item 8. If
    // the list is too short for that, the first desktop's four are used; an empty or zero-sized
    // entry leaves the whole screen.
    size_t at = desktop.empty() ? 0 : static_cast<size_t>(std::max(0L, desktop[0])) * 4;
    if (work.size() < at + 4) at = 0;
    if (work.size() >= at + 4 && work[at + 2] > 0 && work[at + 3] > 0) {
        RECT r{static_cast<LONG>(work[at]), static_cast<LONG>(work[at + 1]),
               static_cast<LONG>(work[at] + work[at + 2]),
               static_cast<LONG>(work[at + 1] + work[at + 3])};
        if (!IntersectRect(&area, &r, &screenRect)) area = screenRect;
    }
    return true;
}

void X11WindowManager::Described(::Window xid, const TopLevel& t) {
    // Makes the entry if there is none. The maximise fields are left as they are, so describing a
    // shown window again loses no state.
    Managed& m = windows_[xid];
    m.fixed = t.fixedSize;
    m.min = t.minSize;
    m.owned = t.owned && t.kind != TopLevel::Kind::Popup;
    SetSizeHints(xid, t.rect);
}

void X11WindowManager::Shown(::Window xid, const TopLevel& t) {
    Described(xid, t);
    Managed& m = windows_[xid];
    // The held fields are set to what is about to be written, so the property change this write
    // causes is no news to StateNews().
    m.maximized = m.held = m.heldAny = t.maximized;
    m.restoring = false;
    writeState(xid, m);
}

void X11WindowManager::Forget(::Window xid) {
    windows_.erase(xid);
}

void X11WindowManager::SetSizeHints(::Window xid, const RECT& r) {
    auto it = windows_.find(xid);
    if (it == windows_.end()) return;
    const Managed& m = it->second;
    // The program places its windows itself; a window manager keeps them
    // where they are asked for.
    XSizeHints h{};
    h.flags = USPosition | USSize | PPosition | PSize | PMinSize;
    h.x = r.left;
    h.y = r.top;
    h.width = std::max<int>(r.right - r.left, 1);
    h.height = std::max<int>(r.bottom - r.top, 1);
    // A fixed size is told as equal minimum and maximum, so the hints must be renewed before each
    // resize, or a window manager may refuse the new size.
    if (m.fixed) {
        h.flags |= PMaxSize;
        h.min_width = h.max_width = h.width;
        h.min_height = h.max_height = h.height;
    } else {
        h.min_width = std::max<int>(m.min.cx, 1);
        h.min_height = std::max<int>(m.min.cy, 1);
    }
    XSetWMNormalHints(dpy_, xid, &h);
}

void X11WindowManager::RequestMaximized(::Window xid, bool maximized) {
    auto it = windows_.find(xid);
    if (it == windows_.end()) return;
    Managed& m = it->second;
    // Noted even if the window manager cannot maximise, so Maximized() tells what was asked, not
    // what is in force.
    m.maximized = maximized;
    if (!Maximizes()) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = xid;
    e.xclient.message_type = atoms_[kState];
    e.xclient.format = 32;
    e.xclient.data.l[0] = maximized ? 1 : 0;  // add, remove
    e.xclient.data.l[1] = static_cast<long>(atoms_[kMaxVert]);
    e.xclient.data.l[2] = static_cast<long>(atoms_[kMaxHorz]);
    e.xclient.data.l[3] = 1;  // from an application
    XSendEvent(dpy_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    // A restore is under way only if the window is still held in some direction. Until StateNews()
    // sees both gone, HoldsPlace() is true and Windows::place() puts new rectangles aside.
    m.restoring = !maximized && m.heldAny;
}

bool X11WindowManager::Maximized(::Window xid) const {
    auto it = windows_.find(xid);
    return it != windows_.end() && it->second.maximized;
}

bool X11WindowManager::HoldsPlace(::Window xid) const {
    auto it = windows_.find(xid);
    return it != windows_.end() && it->second.restoring;
}

void X11WindowManager::ActivationAsked() {
    asked_ = true;
    askedAt_ = std::chrono::steady_clock::now();
}

bool X11WindowManager::ActivationPending() const {
    // The request lapses after one second, so an activation that is never granted does not stay
    // pending.
    return asked_ && std::chrono::steady_clock::now() - askedAt_ < std::chrono::seconds(1);
}

bool X11WindowManager::HoldsAny(::Window xid) const {
    auto it = windows_.find(xid);
    return it != windows_.end() && it->second.heldAny;
}

X11WindowManager::News X11WindowManager::StateNews(::Window xid) {
    auto it = windows_.find(xid);
    if (it == windows_.end()) return News::Nothing;
    Managed& m = it->second;
    bool both = false, any = false;
    readMaximized(xid, both, any);
    // Each change is reported once, to whichever caller asks first. This also keeps a restore just
    // asked for from being read as a new maximise while the property still shows the old state.
    if (both == m.held && any == m.heldAny) return News::Nothing;
    bool wasBoth = m.held;
    m.held = both;
    m.heldAny = any;
    // The program had not asked, so the window manager did it. Had it asked, maximized would be
    // true already and only the held fields change.
    if (both && !m.maximized) {
        m.maximized = true;
        m.restoring = false;
        return News::Maximized;
    }
    // Maximised one way on the way to both (as the program asked) is no
    // restore: only a window the window manager held maximised both ways
    // is restored by it.
    if (wasBoth && !both && m.maximized) {
        // A window manager may let go of one direction before the other:
        // the window's place waits for both.
        m.maximized = false;
        // If both directions go at once, any is false and nothing waits. If vertical stays, this
        // call gives Restored, and a later one, when vertical goes too, gives Released.
        m.restoring = any;
        return News::Restored;
    }
    // Reached as well after the program's own restore: RequestMaximized() has already cleared
    // maximized, so the branch above is passed over.
    if (!any && m.restoring) {
        m.restoring = false;
        return News::Released;
    }
    return News::Nothing;
}

void X11WindowManager::readMaximized(::Window xid, bool& both, bool& any) {
    auto state = readLongs(dpy_, xid, atoms_[kState], XA_ATOM);
    bool vert = holds(state, atoms_[kMaxVert]), horz = holds(state, atoms_[kMaxHorz]);
    both = vert && horz;
    any = vert || horz;
}

void X11WindowManager::writeState(::Window xid, const Managed& m) {
    // Owned windows (dialogs, message boxes, splashes) belong with their
    // owner's entry in a task bar or pager, as in Win32's; a window without
    // an owner has an entry of its own.
    std::vector<Atom> state;
    if (m.owned) {
        state.push_back(atoms_[kSkipTaskbar]);
        state.push_back(atoms_[kSkipPager]);
    }
    if (m.maximized) {
        state.push_back(atoms_[kMaxVert]);
        state.push_back(atoms_[kMaxHorz]);
    }
    if (state.empty()) {
        // Clears what an earlier showing may have left, so the window does not map maximised
        // again.
        XDeleteProperty(dpy_, xid, atoms_[kState]);
        return;
    }
    // Replaces the whole list, other states included, which suits a window not yet mapped. Format
    // 32 wants items of the size of long, which Atom has.
    XChangeProperty(dpy_, xid, atoms_[kState], XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(state.data()),
                    static_cast<int>(state.size()));
}

}  // namespace plat
