#include "x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <vector>

#include "core/screen.h"
#include "kernel/cp1252.h"
#include "user/cursor.h"
#include "user/input.h"
#include "x11_hit_test.h"

namespace plat::x11 {
namespace {

// The program's name, as the window manager groups and lists it.
std::string programName() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    std::string path = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("program");
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

unsigned extent(LONG v) {
    return static_cast<unsigned>(std::max<LONG>(v, 1));
}

}  // namespace

void Windows::Open() {
    wm_.Open(c_.dpy, c_.root);
    name_ = programName();
    pid_ = static_cast<long>(getpid());
    char host[256] = {};
    gethostname(host, sizeof(host) - 1);
    host_ = host;
}

void Windows::Close() {
    for (auto& [id, w] : windows_) XDestroyWindow(c_.dpy, w.xid);
    windows_.clear();
    byX_.clear();
}

Win* Windows::Find(uintptr_t id) {
    if (!c_.dpy) return nullptr;
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

uintptr_t Windows::IdOf(Window xid) const {
    auto it = byX_.find(xid);
    return it == byX_.end() ? 0 : it->second;
}

bool Windows::HaveWindowManager() const {
    return XGetSelectionOwner(c_.dpy, c_.atoms[kWmS0]) != None || wm_.Running();
}

bool Windows::OtherProgramAt(int x, int y) {
    return x11::OtherClientAt(c_.dpy, c_.root, x, y, [this](Window w) { return IdOf(w) != 0; });
}

bool Windows::TakeChanged() {
    const bool changed = windowsChanged_;
    windowsChanged_ = false;
    return changed;
}

// ---- The window layer's requests ----

void Windows::Create(const TopLevel& t, Cursor cursor) {
    if (!c_.dpy || windows_.count(t.id)) return;
    XSetWindowAttributes a{};
    a.background_pixmap = None;  // exposed parts wait for the present
    a.bit_gravity = NorthWestGravity;
    a.override_redirect = t.kind == TopLevel::Kind::Popup;
    a.cursor = cursor;
    a.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                   ButtonReleaseMask | PointerMotionMask | StructureNotifyMask | FocusChangeMask |
                   PropertyChangeMask | EnterWindowMask | LeaveWindowMask | VisibilityChangeMask;
    RECT r = t.rect;
    Win w;
    w.kind = t.kind;
    w.rect = r;
    w.xid = XCreateWindow(
        c_.dpy, c_.root, r.left, r.top, extent(r.right - r.left), extent(r.bottom - r.top), 0,
        c_.depth, InputOutput, c_.visual,
        CWBackPixmap | CWBitGravity | CWOverrideRedirect | CWEventMask | (cursor ? CWCursor : 0),
        &a);
    if (!w.xid) return;
    describe(w.xid, t);
    byX_[w.xid] = t.id;
    windows_[t.id] = w;
}

void Windows::Show(const TopLevel& t, bool shown) {
    Win* w = Find(t.id);
    if (!w) return;
    if (!shown) {
        if (w->shown) {
            if (w->kind == TopLevel::Kind::Popup)
                XUnmapWindow(c_.dpy, w->xid);
            else
                XWithdrawWindow(c_.dpy, w->xid, c_.screen);
        }
        w->shown = false;
        XFlush(c_.dpy);
        return;
    }
    // Caption and owner may have changed since the window was made.
    setTitle(w->xid, t.title);
    setOwner(w->xid, t);
    if (!w->shown) {
        wm_.Shown(w->xid, t);  // withdrawn until now: the state it maps in
    } else {
        // Iconified (or kept on another desktop, which some window managers
        // report so): the window manager keeps its state, and hears of a
        // change as of a shown window's. Restored, it comes to the desktop
        // the user is on.
        wm_.Described(w->xid, t);
        if (wm_.Maximized(w->xid) != t.maximized) wm_.RequestMaximized(w->xid, t.maximized);
        if (HaveWindowManager()) wm_.ToCurrentDesktop(w->xid);
    }
    if (!EqualRect(&w->rect, &t.rect)) place(*w, t.rect);
    w->shown = true;
    w->iconic = w->standsMinimized = false;
    XMapRaised(c_.dpy, w->xid);
    XFlush(c_.dpy);
}

void Windows::Place(uintptr_t id, const RECT& r) {
    Win* w = Find(id);
    // An iconified window stays where the window manager keeps it; the
    // restore places it again.
    if (!w || w->iconic) return;
    place(*w, r);
    XFlush(c_.dpy);
}

void Windows::Raise(uintptr_t id) {
    Win* w = Find(id);
    if (!w || !w->shown) return;
    XRaiseWindow(c_.dpy, w->xid);
    XFlush(c_.dpy);
}

void Windows::Retitle(uintptr_t id, const std::string& title) {
    Win* w = Find(id);
    if (!w) return;
    setTitle(w->xid, title);
    XFlush(c_.dpy);
}

void Windows::Minimize(uintptr_t id) {
    Win* w = Find(id);
    if (!w || !w->shown) return;
    // Without a window manager nobody iconifies: the window stays mapped,
    // as the platform draws it minimised, where the platform places it.
    if (!HaveWindowManager()) {
        w->standsMinimized = true;
        return;
    }
    w->iconic = true;
    XIconifyWindow(c_.dpy, w->xid, c_.screen);
    XFlush(c_.dpy);
}

void Windows::Maximize(uintptr_t id, bool maximized) {
    Win* w = Find(id);
    if (!w || !w->shown) return;
    wm_.RequestMaximized(w->xid, maximized);
    XFlush(c_.dpy);
}

bool Windows::WorkArea(RECT& area) const {
    return wm_.WorkArea(area, c_.width, c_.height);
}

void Windows::Destroy(uintptr_t id) {
    Win* w = Find(id);
    if (!w) return;
    wm_.Forget(w->xid);
    XDestroyWindow(c_.dpy, w->xid);
    byX_.erase(w->xid);
    windows_.erase(id);
    XFlush(c_.dpy);
}

void Windows::DefineCursor(Cursor cursor) {
    for (auto& [id, w] : windows_) XDefineCursor(c_.dpy, w.xid, cursor);
}

bool Windows::MinimizedSpotTaken(const RECT& r) {
    if (HaveWindowManager()) return false;
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned count = 0;
    if (!XQueryTree(c_.dpy, c_.root, &root, &parent, &kids, &count)) return false;
    bool taken = false;
    for (unsigned i = 0; i < count && !taken; ++i) {
        XWindowAttributes a{};
        if (IdOf(kids[i]) || !XGetWindowAttributes(c_.dpy, kids[i], &a)) continue;
        taken = a.map_state == IsViewable && a.x == r.left && a.y == r.top &&
                a.width == r.right - r.left && a.height == r.bottom - r.top;
    }
    if (kids) XFree(kids);
    return taken;
}

void Windows::place(Win& w, const RECT& r) {
    // A window the window manager holds (or is asked to hold)
    // maximised is where it puts it: a request for another place would
    // become the place its restore goes back to.
    if (w.shown && wm_.Maximized(w.xid) && wm_.Maximizes()) return;
    if (wm_.HoldsPlace(w.xid)) {
        w.waitingRect = r;  // until the window manager lets go
        w.waiting = true;
        return;
    }
    w.rect = r;
    if (!wm_.HoldsAny(w.xid)) noteNormal(w, r, false);
    // The hints first: a window manager takes no size they forbid.
    wm_.SetSizeHints(w.xid, r);
    w.placedSerial = NextRequest(c_.dpy);
    XMoveResizeWindow(c_.dpy, w.xid, r.left, r.top, extent(r.right - r.left),
                      extent(r.bottom - r.top));
}

// A title as the display shows it: UTF-8, a file's name in it with the
// characters that cp1252 cannot hold as the file system has them.
void Windows::setTitle(Window xid, const std::string& title) {
    XStoreName(c_.dpy, xid, title.c_str());
    std::string u = cp1252::ToUtf8(title);
    XChangeProperty(c_.dpy, xid, c_.atoms[kNetWmName], c_.atoms[kUtf8], 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(u.data()), static_cast<int>(u.size()));
}

void Windows::setOwner(Window xid, const TopLevel& t) {
    Win* owner = Find(t.owner);
    if (owner && owner->shown && t.kind != TopLevel::Kind::Popup)
        XSetTransientForHint(c_.dpy, xid, owner->xid);
    else
        XDeleteProperty(c_.dpy, xid, c_.atoms[kTransientFor]);
}

void Windows::describe(Window xid, const TopLevel& t) {
    Display* dpy = c_.dpy;
    const Atom* atoms = c_.atoms;
    setTitle(xid, t.title);
    XClassHint cls{const_cast<char*>(name_.c_str()), const_cast<char*>(name_.c_str())};
    XSetClassHint(dpy, xid, &cls);
    XChangeProperty(dpy, xid, atoms[kNetWmPid], XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid_), 1);
    XChangeProperty(dpy, xid, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(host_.data()),
                    static_cast<int>(host_.size()));
    wm_.Described(xid, t);
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = t.kind != TopLevel::Kind::Popup;
    hints.initial_state = NormalState;
    XSetWMHints(dpy, xid, &hints);
    Atom type = t.kind == TopLevel::Kind::Dialog   ? atoms[kTypeDialog]
                : t.kind == TopLevel::Kind::Splash ? atoms[kTypeSplash]
                : t.kind == TopLevel::Kind::Popup  ? atoms[kTypePopupMenu]
                                                   : atoms[kTypeNormal];
    XChangeProperty(dpy, xid, atoms[kWindowType], XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    if (t.kind == TopLevel::Kind::Popup) return;
    Atom protocols[] = {atoms[kDeleteWindow]};
    XSetWMProtocols(dpy, xid, protocols, 1);
    // The platform draws caption, borders and caption buttons itself.
    long motif[5] = {2 /* decorations */, 0, 0 /* none */, 0, 0};
    XChangeProperty(dpy, xid, atoms[kMotifHints], atoms[kMotifHints], 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motif), 5);
    if (t.icon && t.icon->width > 0 && t.icon->height > 0) {
        const CursorImage& i = *t.icon;
        std::vector<long> data;
        data.push_back(i.width);
        data.push_back(i.height);
        for (uint32_t p : i.argb) data.push_back(static_cast<long>(p));
        XChangeProperty(dpy, xid, atoms[kNetWmIcon], XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size()));
    }
    setOwner(xid, t);
}

// ---- What the display tells of them ----

uintptr_t Windows::Mapped(Window xid, bool viewable) {
    uintptr_t id = IdOf(xid);
    if (id) windows_[id].viewable = viewable;
    return id;
}

void Windows::Configured(const XConfigureEvent& c) {
    uintptr_t id = IdOf(c.window);
    if (!id) return;
    Win& w = windows_[id];
    // News of a place we asked for before the last one is old.
    if (c.serial < w.placedSerial || !w.shown || w.iconic) return;
    int x = c.x, y = c.y;
    if (!c.send_event) {
        // A window inside a window manager's frame reports its place
        // in the frame: the root's coordinates are asked for.
        Window child;
        XTranslateCoordinates(c_.dpy, c.window, c_.root, 0, 0, &x, &y, &child);
    }
    RECT r{x, y, x + c.width, y + c.height};
    // Maximised or restored there, or let go of as the program asked.
    if (maximizedNews(id, w, r) || wm_.HoldsPlace(w.xid)) return;
    // A window manager's own report tells where the window is put, not
    // its size, which the server's reports give: one of another size
    // than the window has is late, or ahead of the server's.
    if (c.send_event &&
        (c.width != w.rect.right - w.rect.left || c.height != w.rect.bottom - w.rect.top))
        return;
    // Where the window was while the window manager held it no way
    // maximised: where a maximise it begins comes back to.
    if (!wm_.HoldsAny(w.xid)) noteNormal(w, r, true);
    if (EqualRect(&r, &w.rect)) return;
    // A window of no width or height is kept one pixel wide on the display.
    if (w.rect.right - w.rect.left <= 0 && c.width == 1) r.right = r.left;
    if (w.rect.bottom - w.rect.top <= 0 && c.height == 1) r.bottom = r.top;
    w.rect = r;
    windowsChanged_ = true;
    input::WindowPlaced(id, r);
}

void Windows::Exposed(const XExposeEvent& e) {
    uintptr_t id = IdOf(e.window);
    if (!id) return;
    const RECT& at = windows_[id].rect;
    RECT r{at.left + e.x, at.top + e.y, at.left + e.x + e.width, at.top + e.y + e.height};
    screen::MarkDirty(r);
    if (e.count == 0) screen::Flush(true);
}

void Windows::PropertyChanged(const XPropertyEvent& p) {
    if (p.window == c_.root) wm_.RootPropertyChanged(p.atom);
    if (p.atom == c_.atoms[kWmState] && p.state == PropertyNewValue) stateChanged(p.window);
    if (wm_.IsStateAtom(p.atom)) maximizedStateChanged(p.window);
}

void Windows::Message(const XClientMessageEvent& m) {
    if (m.message_type == c_.atoms[kProtocols] &&
        static_cast<Atom>(m.data.l[0]) == c_.atoms[kDeleteWindow]) {
        if (uintptr_t id = IdOf(m.window)) input::WindowCloseRequested(id);
    }
}

// A minimised window stands above the windows of the display, as a task
// bar would, so that the windows it belongs to can always be brought back;
// menus and lists over it are left alone.
void Windows::VisibilityChanged(const XVisibilityEvent& v) {
    uintptr_t id = IdOf(v.window);
    if (!id || v.state == VisibilityUnobscured) return;
    Win& w = windows_[id];
    if (!w.standsMinimized || !w.shown) return;
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned count = 0;
    if (!XQueryTree(c_.dpy, c_.root, &root, &parent, &kids, &count)) return;
    bool above = false, raise = false;
    for (unsigned i = 0; i < count; ++i) {
        if (kids[i] == w.xid) {
            above = true;
            continue;
        }
        XWindowAttributes a{};
        if (!above || !XGetWindowAttributes(c_.dpy, kids[i], &a) || a.map_state != IsViewable)
            continue;
        RECT other{a.x, a.y, a.x + a.width, a.y + a.height}, overlap;
        if (!IntersectRect(&overlap, &other, &w.rect)) continue;
        if (a.override_redirect) {
            raise = false;
            break;
        }
        raise = true;
    }
    if (kids) XFree(kids);
    if (!raise) return;
    XRaiseWindow(c_.dpy, w.xid);
    XFlush(c_.dpy);
}

// A place of the window while the window manager holds it no way
// maximised; `byWindowManager` when the window manager gave it.
void Windows::noteNormal(Win& w, const RECT& r, bool byWindowManager) {
    if (EqualRect(&r, &w.normalRect)) return;
    w.earlierNormalRect = w.normalRect;
    w.normalRect = r;
    w.normalAt = byWindowManager ? std::chrono::steady_clock::now()
                                 : std::chrono::steady_clock::time_point{};
    if (!byWindowManager) w.earlierNormalRect = r;
}

void Windows::maximizedStateChanged(Window xid) {
    uintptr_t id = IdOf(xid);
    if (!id) return;
    // Where the window is now: the window manager may have placed it
    // already, before or after it changed the state.
    Win& w = windows_[id];
    XWindowAttributes a{};
    int x = 0, y = 0;
    Window child;
    if (!XGetWindowAttributes(c_.dpy, xid, &a) ||
        !XTranslateCoordinates(c_.dpy, xid, c_.root, 0, 0, &x, &y, &child))
        return;
    maximizedNews(id, w, RECT{x, y, x + a.width, y + a.height});
}

// What a change of the window manager's maximised state of a window means
// for the program, the window now at `r`; true when it was news.
bool Windows::maximizedNews(uintptr_t id, Win& w, const RECT& r) {
    X11WindowManager::News news = wm_.StateNews(w.xid);
    if (news == X11WindowManager::News::Nothing) return false;
    if (!w.shown || w.iconic) return true;
    if (news == X11WindowManager::News::Released) {
        // The window was painted at its place while it waited: its X
        // window, moved there now, shows that picture again.
        if (w.waiting) {
            place(w, w.waitingRect);
            screen::MarkDirty(w.rect);
        }
        w.waiting = false;
        XFlush(c_.dpy);
        return true;
    }
    w.rect = r;
    bool moments = std::chrono::steady_clock::now() - w.normalAt < std::chrono::milliseconds(300);
    input::WindowMaximized(id, news == X11WindowManager::News::Maximized, r,
                           moments ? w.earlierNormalRect : w.normalRect);
    return true;
}

void Windows::stateChanged(Window xid) {
    uintptr_t id = IdOf(xid);
    if (!id) return;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(c_.dpy, xid, c_.atoms[kWmState], 0, 2, False, c_.atoms[kWmState], &type,
                           &format, &count, &after, &data) != Success ||
        !data)
        return;
    long state = count >= 1 ? reinterpret_cast<long*>(data)[0] : 0;
    XFree(data);
    Win& w = windows_[id];
    if (!w.shown) return;
    if (state == IconicState) {
        w.iconic = true;
        windowsChanged_ = true;
        input::WindowIconified(id, true);
    } else if (state == NormalState && w.iconic) {
        w.iconic = false;
        windowsChanged_ = true;
        input::WindowIconified(id, false);
    }
}

}  // namespace plat::x11
