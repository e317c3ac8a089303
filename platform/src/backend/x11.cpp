// The X11 backend: each shown top-level window of the platform is an X
// window of its own at its place on the screen, managed by the user's window
// manager (or, menus and lists, over everything without it). The screen the
// platform composes has the X root's size and coordinates; a present hands
// each X window the changed part of its own rectangle. Mouse and keys become
// input events in screen coordinates; what the window manager does to a
// window (moves, focus, close, iconify) goes back to the window layer.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <errno.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <unordered_map>

#include "backend.h"
#include "x11_wm.h"
#include "core/clock.h"
#include "core/screen.h"
#include "kernel/cp1252.h"
#include "user/cursor.h"
#include "user/input.h"
#include "x11_clipboard.h"
#include "x11_hit_test.h"

namespace plat {
namespace {

int vkFromKeysym(KeySym ks) {
    if (ks >= XK_a && ks <= XK_z) return static_cast<int>('A' + (ks - XK_a));
    if (ks >= XK_A && ks <= XK_Z) return static_cast<int>('A' + (ks - XK_A));
    if (ks >= XK_0 && ks <= XK_9) return static_cast<int>('0' + (ks - XK_0));
    if (ks >= XK_F1 && ks <= XK_F24) return static_cast<int>(VK_F1 + (ks - XK_F1));
    if (ks >= XK_KP_0 && ks <= XK_KP_9) return static_cast<int>(VK_NUMPAD0 + (ks - XK_KP_0));
    switch (ks) {
        case XK_Escape: return VK_ESCAPE;
        case XK_Return:
        case XK_KP_Enter: return VK_RETURN;
        case XK_BackSpace: return VK_BACK;
        case XK_Tab:
        case XK_ISO_Left_Tab: return VK_TAB;
        case XK_space: return VK_SPACE;
        case XK_Left:
        case XK_KP_Left: return VK_LEFT;
        case XK_Right:
        case XK_KP_Right: return VK_RIGHT;
        case XK_Up:
        case XK_KP_Up: return VK_UP;
        case XK_Down:
        case XK_KP_Down: return VK_DOWN;
        case XK_Home:
        case XK_KP_Home: return VK_HOME;
        case XK_End:
        case XK_KP_End: return VK_END;
        case XK_Prior:
        case XK_KP_Prior: return VK_PRIOR;
        case XK_Next:
        case XK_KP_Next: return VK_NEXT;
        case XK_Insert:
        case XK_KP_Insert: return VK_INSERT;
        case XK_Delete:
        case XK_KP_Delete: return VK_DELETE;
        case XK_Shift_L:
        case XK_Shift_R: return VK_SHIFT;
        case XK_Control_L:
        case XK_Control_R: return VK_CONTROL;
        case XK_Alt_L:
        case XK_Alt_R:
        case XK_Meta_L:
        case XK_Meta_R: return VK_MENU;
        case XK_Caps_Lock: return VK_CAPITAL;
        case XK_Num_Lock: return VK_NUMLOCK;
        case XK_Scroll_Lock: return VK_SCROLL;
        case XK_Pause: return VK_PAUSE;
        case XK_Print: return VK_SNAPSHOT;
        case XK_Menu: return VK_APPS;
        case XK_KP_Multiply: return VK_MULTIPLY;
        case XK_KP_Add: return VK_ADD;
        case XK_KP_Subtract: return VK_SUBTRACT;
        case XK_KP_Decimal: return VK_DECIMAL;
        case XK_KP_Divide: return VK_DIVIDE;
        case XK_semicolon: return VK_OEM_1;
        case XK_equal: return VK_OEM_PLUS;
        case XK_comma: return VK_OEM_COMMA;
        case XK_minus: return VK_OEM_MINUS;
        case XK_period: return VK_OEM_PERIOD;
        case XK_slash: return VK_OEM_2;
        case XK_grave: return VK_OEM_3;
        case XK_bracketleft: return VK_OEM_4;
        case XK_backslash: return VK_OEM_5;
        case XK_bracketright: return VK_OEM_6;
        case XK_apostrophe: return VK_OEM_7;
        default: return 0;
    }
}

unsigned int fontCursorFor(int stdId) {
    switch (stdId) {
        case 32513: return XC_xterm;       // IDC_IBEAM
        case 32514: return XC_watch;       // IDC_WAIT
        case 32515: return XC_crosshair;   // IDC_CROSS
        case 32516: return XC_center_ptr;  // IDC_UPARROW
        case 32640:
        case 32646: return XC_fleur;                // IDC_SIZE, IDC_SIZEALL
        case 32642: return XC_bottom_right_corner;  // IDC_SIZENWSE
        case 32643: return XC_bottom_left_corner;   // IDC_SIZENESW
        case 32644: return XC_sb_h_double_arrow;    // IDC_SIZEWE
        case 32645: return XC_sb_v_double_arrow;    // IDC_SIZENS
        case 32648: return XC_X_cursor;             // IDC_NO
        case 32649: return XC_hand2;                // IDC_HAND
        case 32650: return XC_watch;                // IDC_APPSTARTING
        case 32651: return XC_question_arrow;       // IDC_HELP
        default: return XC_left_ptr;
    }
}

// X errors about windows that went meanwhile (a focus request for a window
// the window manager has not mapped yet, a window destroyed by the server)
// are harmless here; Xlib's default handler would end the program.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Whether an X error came while a shared memory segment was being attached
// (a display on another machine cannot reach it).
bool gShmAttachFailed = false;
int shmAttachError(Display*, XErrorEvent*) {
    gShmAttachFailed = true;
    return 0;
}

// A title as the display shows it: UTF-8, a file's name in it with the
// characters that cp1252 cannot hold as the file system has them.
std::string utf8FromCp1252(const std::string& s) {
    return cp1252::ToUtf8(s);
}

// The program's name, as the window manager groups and lists it.
std::string programName() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    std::string path = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("program");
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A redraw's outlines and text leave thousands of small changed rectangles;
// each costs requests on the way to the display (a put, and a copy per
// window) far beyond its pixels. Such a region goes as the tiles of a grid
// that it touches, a few wide rectangles.
Region coarse(const Region& dirty, int width, int height) {
    constexpr size_t kManyRects = 64;
    constexpr LONG kTile = 32;
    std::vector<RECT> rects = dirty.Rects();
    if (rects.size() <= kManyRects) return dirty;
    std::vector<RECT> tiles;
    tiles.reserve(rects.size());
    for (const RECT& r : rects) {
        const LONG left = r.left - r.left % kTile, top = r.top - r.top % kTile;
        const LONG right = r.right + (kTile - r.right % kTile) % kTile;
        const LONG bottom = r.bottom + (kTile - r.bottom % kTile) % kTile;
        tiles.push_back(RECT{left, top, right, bottom});
    }
    return Region::FromRects(tiles).Intersect(Region(0, 0, width, height));
}

class X11Backend final : public Backend {
public:
    bool Open(int& width, int& height) override {
        if (!std::getenv("DISPLAY")) return false;
        dpy_ = XOpenDisplay(nullptr);
        if (!dpy_) return false;
        screen_ = DefaultScreen(dpy_);
        Visual* vis = DefaultVisual(dpy_, screen_);
        int depth = DefaultDepth(dpy_, screen_);
        if (depth < 24 || vis->red_mask != 0xFF0000 || vis->green_mask != 0xFF00 ||
            vis->blue_mask != 0xFF) {
            XCloseDisplay(dpy_);
            dpy_ = nullptr;
            return false;
        }
        XSetErrorHandler(ignoreXError);
        visual_ = vis;
        depth_ = depth;
        root_ = RootWindow(dpy_, screen_);
        width = width_ = DisplayWidth(dpy_, screen_);
        height = height_ = DisplayHeight(dpy_, screen_);
        // The root's size changes when the display's does; its properties
        // say whether a window manager runs.
        XSelectInput(dpy_, root_, StructureNotifyMask | PropertyChangeMask);
        wm_.Open(dpy_, root_);
        const char* names[] = {"WM_PROTOCOLS",
                               "WM_DELETE_WINDOW",
                               "WM_STATE",
                               "WM_TRANSIENT_FOR",
                               "_NET_WM_NAME",
                               "UTF8_STRING",
                               "_NET_WM_PID",
                               "_NET_WM_ICON",
                               "_NET_WM_WINDOW_TYPE",
                               "_NET_WM_WINDOW_TYPE_NORMAL",
                               "_NET_WM_WINDOW_TYPE_DIALOG",
                               "_NET_WM_WINDOW_TYPE_SPLASH",
                               "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                               "_MOTIF_WM_HINTS",
                               "_NET_ACTIVE_WINDOW",
                               "WM_S0"};
        static_assert(sizeof(names) / sizeof(names[0]) == kAtomCount);
        XInternAtoms(dpy_, const_cast<char**>(names), kAtomCount, False, atoms_);
        clipboard_.Open(dpy_, root_);
        gc_ = XCreateGC(dpy_, root_, 0, nullptr);
        XSetGraphicsExposures(dpy_, gc_, False);  // copies from the stage expose nothing
        name_ = programName();
        pid_ = static_cast<long>(getpid());
        char host[256] = {};
        gethostname(host, sizeof(host) - 1);
        host_ = host;
        XFlush(dpy_);
        return true;
    }

    void Close() override {
        if (!dpy_) return;
        destroyImage();
        for (auto& [id, w] : windows_) XDestroyWindow(dpy_, w.xid);
        windows_.clear();
        byX_.clear();
        for (auto& [k, c] : cursors_) XFreeCursor(dpy_, c);
        cursors_.clear();
        XFreeGC(dpy_, gc_);
        clipboard_.Close();
        XCloseDisplay(dpy_);
        dpy_ = nullptr;
    }

    void Present(const Surface& s, const Region& changed) override {
        if (!dpy_ || !s.Valid()) return;
        const Region dirty = coarse(changed, s.width, s.height);
        ensureImage(s);
        // The changed pixels go to a picture of the screen on the server
        // first, then each window takes its part in one copy per rectangle:
        // a large image is sent in several requests, and the display would
        // show it half put in between.
        putOnStage(s, dirty);
        for (auto& [id, w] : windows_) {
            if (!w.shown) continue;
            RECT bounds = dirty.Bounds();
            RECT i;
            if (!IntersectRect(&i, &bounds, &w.rect)) continue;
            Region part = dirty.Intersect(Region(w.rect));
            for (const RECT& r : part.Rects()) {
                int cw = r.right - r.left, ch = r.bottom - r.top;
                if (cw > 0 && ch > 0)
                    XCopyArea(dpy_, stage_, w.xid, gc_, r.left, r.top, cw, ch, r.left - w.rect.left,
                              r.top - w.rect.top);
            }
        }
        XFlush(dpy_);
    }

    bool Pump(int timeoutMs) override {
        if (!dpy_) return false;
        bool any = drain();
        if (restingOverOther_ && pointerLeftItsRest()) any = true;
        if (any || timeoutMs == 0) return any;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
        for (;;) {
            // A pointer left resting over another client's window is looked
            // at now and then: the display tells the program nothing of its
            // moves there.
            int wait = timeoutMs;
            if (restingOverOther_ && (wait < 0 || wait > kRestLookMs)) wait = kRestLookMs;
            // Messages from other programs end the wait as input does.
            pollfd p[2] = {{ConnectionNumber(dpy_), POLLIN, 0}, {MessageSourceFd(), POLLIN, 0}};
            ::poll(p, p[1].fd >= 0 ? 2 : 1, wait);
            bool got = drain();
            if (p[1].fd >= 0 && (p[1].revents & POLLIN)) {
                PollMessageSource();
                got = true;
            }
            if (restingOverOther_ && pointerLeftItsRest()) got = true;
            // What is no input (a put from shared memory done) does not end
            // a wait for input.
            if (got) return true;
            if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline) return false;
        }
    }

    void SetCursor(const CursorImage* c) override {
        if (!dpy_) return;
        cursor_ = c ? cursorFor(*c) : invisibleCursor();
        for (auto& [id, w] : windows_) XDefineCursor(dpy_, w.xid, cursor_);
        if (grabbed_) XChangeActivePointerGrab(dpy_, kGrabMask, cursor_, CurrentTime);
        XFlush(dpy_);
    }

    void WarpPointer(int x, int y) override {
        if (!dpy_) return;
        XWarpPointer(dpy_, None, root_, 0, 0, 0, 0, x, y);
        XFlush(dpy_);
    }

    void Beep() override {
        if (dpy_) XBell(dpy_, 0);
    }

    bool IsHeadless() const override { return false; }
    bool ShowsDesktop() const override { return false; }

    void PutClipboardText(const std::string* text) override {
        if (dpy_) clipboard_.Put(text, lastTime_);
    }
    bool GetClipboardText(std::string& text) override {
        return dpy_ && clipboard_.Get(text, lastTime_);
    }
    bool OtherProgramAt(int x, int y) override {
        return dpy_ &&
               x11::OtherClientAt(dpy_, root_, x, y, [this](Window w) { return idOf(w) != 0; });
    }

    // ---- The platform's top-level windows ----

    void TopLevelCreated(const TopLevel& t) override {
        if (!dpy_ || windows_.count(t.id)) return;
        XSetWindowAttributes a{};
        a.background_pixmap = None;  // exposed parts wait for the present
        a.bit_gravity = NorthWestGravity;
        a.override_redirect = t.kind == TopLevel::Kind::Popup;
        a.cursor = cursor_;
        a.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                       ButtonReleaseMask | PointerMotionMask | StructureNotifyMask |
                       FocusChangeMask | PropertyChangeMask | EnterWindowMask | LeaveWindowMask |
                       VisibilityChangeMask;
        RECT r = t.rect;
        Win w;
        w.kind = t.kind;
        w.rect = r;
        w.xid = XCreateWindow(dpy_, root_, r.left, r.top, extent(r.right - r.left),
                              extent(r.bottom - r.top), 0, depth_, InputOutput, visual_,
                              CWBackPixmap | CWBitGravity | CWOverrideRedirect | CWEventMask |
                                  (cursor_ ? CWCursor : 0),
                              &a);
        if (!w.xid) return;
        describe(w.xid, t);
        byX_[w.xid] = t.id;
        windows_[t.id] = w;
    }

    void TopLevelShown(const TopLevel& t, bool shown) override {
        Win* w = find(t.id);
        if (!w) return;
        if (!shown) {
            if (w->shown) {
                if (w->kind == TopLevel::Kind::Popup)
                    XUnmapWindow(dpy_, w->xid);
                else
                    XWithdrawWindow(dpy_, w->xid, screen_);
            }
            w->shown = false;
            if (pendingFocus_ == t.id) pendingFocus_ = 0;
            XFlush(dpy_);
            return;
        }
        // Caption and owner may have changed since the window was made.
        setTitle(w->xid, t.title);
        setOwner(w->xid, t);
        if (!w->shown) {
            wm_.Shown(w->xid, t);  // withdrawn until now: the state it maps in
        } else {
            // Iconified: the window manager keeps its state, and hears of a
            // change as of a shown window's.
            wm_.Described(w->xid, t);
            if (wm_.Maximized(w->xid) != t.maximized) wm_.RequestMaximized(w->xid, t.maximized);
        }
        if (!EqualRect(&w->rect, &t.rect)) place(*w, t.rect);
        w->shown = true;
        w->iconic = w->standsMinimized = false;
        XMapRaised(dpy_, w->xid);
        XFlush(dpy_);
    }

    void TopLevelPlaced(uintptr_t id, const RECT& r) override {
        Win* w = find(id);
        // An iconified window stays where the window manager keeps it; the
        // restore places it again.
        if (!w || w->iconic) return;
        place(*w, r);
        XFlush(dpy_);
    }

    void TopLevelRaised(uintptr_t id) override {
        Win* w = find(id);
        if (!w || !w->shown || id == givenByWindowManager_) return;
        XRaiseWindow(dpy_, w->xid);
        XFlush(dpy_);
    }

    void TopLevelActivated(uintptr_t id) override {
        Win* w = find(id);
        if (!w || !w->shown || w->kind == TopLevel::Kind::Popup || id == givenByWindowManager_)
            return;
        requestedFocus_ = id;
        if (!w->viewable) {
            // The window manager maps it first: the focus follows then.
            pendingFocus_ = id;
            return;
        }
        focus(*w, id);
    }

    void TopLevelRetitled(uintptr_t id, const std::string& title) override {
        Win* w = find(id);
        if (!w) return;
        setTitle(w->xid, title);
        XFlush(dpy_);
    }

    void TopLevelMinimized(uintptr_t id) override {
        Win* w = find(id);
        if (!w || !w->shown) return;
        // Without a window manager nobody iconifies: the window stays mapped,
        // as the platform draws it minimised, where the platform places it.
        if (!haveWindowManager()) {
            w->standsMinimized = true;
            return;
        }
        w->iconic = true;
        XIconifyWindow(dpy_, w->xid, screen_);
        XFlush(dpy_);
    }

    void TopLevelMaximized(uintptr_t id, bool maximized) override {
        Win* w = find(id);
        if (!w || !w->shown) return;
        wm_.RequestMaximized(w->xid, maximized);
        XFlush(dpy_);
    }

    bool WorkArea(RECT& area) override { return dpy_ && wm_.WorkArea(area, width_, height_); }

    void TopLevelDestroyed(uintptr_t id) override {
        Win* w = find(id);
        if (!w) return;
        wm_.Forget(w->xid);
        XDestroyWindow(dpy_, w->xid);
        byX_.erase(w->xid);
        windows_.erase(id);
        if (pendingFocus_ == id) pendingFocus_ = 0;
        if (requestedFocus_ == id) requestedFocus_ = 0;
        XFlush(dpy_);
    }

    void HoldPointer(bool hold) override {
        if (!dpy_) return;
        if (!hold) {
            // A drag still held keeps the pointer until its last button goes
            // up, as the server's own hold of a press does.
            if (buttonsDown_) {
                ungrabOnRelease_ = grabbed_;
                return;
            }
            if (grabbed_) XUngrabPointer(dpy_, CurrentTime);
            grabbed_ = false;
            XFlush(dpy_);
            return;
        }
        ungrabOnRelease_ = false;
        if (grabbed_) return;
        Window on = 0;
        if (Win* w = find(lastPointer_); w && w->viewable) on = w->xid;
        for (auto& [id, w] : windows_)
            if (!on && w.viewable) on = w.xid;
        if (!on) return;
        grabbed_ = XGrabPointer(dpy_, on, True, kGrabMask, GrabModeAsync, GrabModeAsync, None,
                                cursor_, CurrentTime) == GrabSuccess;
        XFlush(dpy_);
    }

private:
    static constexpr unsigned kGrabMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    static constexpr int kRestLookMs = 100;  // how often a resting pointer is looked at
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

    static unsigned extent(LONG v) { return static_cast<unsigned>(std::max<LONG>(v, 1)); }

    Win* find(uintptr_t id) {
        if (!dpy_) return nullptr;
        auto it = windows_.find(id);
        return it == windows_.end() ? nullptr : &it->second;
    }

    uintptr_t idOf(Window xid) const {
        auto it = byX_.find(xid);
        return it == byX_.end() ? 0 : it->second;
    }

    bool haveWindowManager() const {
        return XGetSelectionOwner(dpy_, atoms_[kWmS0]) != None || wm_.Running();
    }

    void place(Win& w, const RECT& r) {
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
        w.placedSerial = NextRequest(dpy_);
        XMoveResizeWindow(dpy_, w.xid, r.left, r.top, extent(r.right - r.left),
                          extent(r.bottom - r.top));
    }

    void focus(Win& w, uintptr_t id) {
        pendingFocus_ = 0;
        away_ = false;  // the window layer activated a window of its own
        focusSerial_ = NextRequest(dpy_);
        if (haveWindowManager()) {
            // Asked of the window manager, which may also restack.
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = w.xid;
            e.xclient.message_type = atoms_[kNetActiveWindow];
            e.xclient.format = 32;
            e.xclient.data.l[0] = 1;  // from an application
            e.xclient.data.l[1] = static_cast<long>(lastTime_);
            XSendEvent(dpy_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        }
        // A window manager that activates windows on request gives the
        // keyboard in the order the requests came, this program's and
        // others': a focus set here too would overtake an earlier request.
        if (!wm_.Activates())
            XSetInputFocus(dpy_, w.xid, haveWindowManager() ? RevertToParent : RevertToPointerRoot,
                           CurrentTime);
        else
            wm_.ActivationAsked();
        (void)id;
        XFlush(dpy_);
    }

    void setTitle(Window xid, const std::string& title) {
        XStoreName(dpy_, xid, title.c_str());
        std::string u = utf8FromCp1252(title);
        XChangeProperty(dpy_, xid, atoms_[kNetWmName], atoms_[kUtf8], 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(u.data()),
                        static_cast<int>(u.size()));
    }

    void setOwner(Window xid, const TopLevel& t) {
        Win* owner = find(t.owner);
        if (owner && owner->shown && t.kind != TopLevel::Kind::Popup)
            XSetTransientForHint(dpy_, xid, owner->xid);
        else
            XDeleteProperty(dpy_, xid, atoms_[kTransientFor]);
    }

    void describe(Window xid, const TopLevel& t) {
        setTitle(xid, t.title);
        XClassHint cls{const_cast<char*>(name_.c_str()), const_cast<char*>(name_.c_str())};
        XSetClassHint(dpy_, xid, &cls);
        XChangeProperty(dpy_, xid, atoms_[kNetWmPid], XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid_), 1);
        XChangeProperty(dpy_, xid, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(host_.data()),
                        static_cast<int>(host_.size()));
        wm_.Described(xid, t);
        XWMHints hints{};
        hints.flags = InputHint | StateHint;
        hints.input = t.kind != TopLevel::Kind::Popup;
        hints.initial_state = NormalState;
        XSetWMHints(dpy_, xid, &hints);
        Atom type = t.kind == TopLevel::Kind::Dialog   ? atoms_[kTypeDialog]
                    : t.kind == TopLevel::Kind::Splash ? atoms_[kTypeSplash]
                    : t.kind == TopLevel::Kind::Popup  ? atoms_[kTypePopupMenu]
                                                       : atoms_[kTypeNormal];
        XChangeProperty(dpy_, xid, atoms_[kWindowType], XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&type), 1);
        if (t.kind == TopLevel::Kind::Popup) return;
        Atom protocols[] = {atoms_[kDeleteWindow]};
        XSetWMProtocols(dpy_, xid, protocols, 1);
        // The platform draws caption, borders and caption buttons itself.
        long motif[5] = {2 /* decorations */, 0, 0 /* none */, 0, 0};
        XChangeProperty(dpy_, xid, atoms_[kMotifHints], atoms_[kMotifHints], 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(motif), 5);
        if (t.icon && t.icon->width > 0 && t.icon->height > 0) {
            const CursorImage& i = *t.icon;
            std::vector<long> data;
            data.push_back(i.width);
            data.push_back(i.height);
            for (uint32_t p : i.argb) data.push_back(static_cast<long>(p));
            XChangeProperty(dpy_, xid, atoms_[kNetWmIcon], XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(data.data()),
                            static_cast<int>(data.size()));
        }
        setOwner(xid, t);
    }

    bool drain() {
        bool any = false;
        while (XPending(dpy_)) {
            XEvent e;
            XNextEvent(dpy_, &e);
            if (shmImage_ && e.type == shmCompletion_) {
                shmPending_ = false;
                continue;
            }
            handle(e);
            any = true;
        }
        // Whether the keyboard left while the window manager is still to
        // answer an activation of ours is known once it answered.
        if (focusLeft_ && !wm_.ActivationPending()) focusGone();
        if (windowsChanged_) {
            // What the window manager did is painted now, also in a loop
            // that polls and dispatches no paint.
            windowsChanged_ = false;
            input::WindowsChanged();
        }
        return any;
    }

    // One of the program's windows lost the keyboard, and no FocusIn of
    // another of its windows followed in the events read: the server says
    // where the focus is now, after every request of ours. Elsewhere than
    // on a window of the program (another client's window, none, the
    // root), the program is no longer active.
    void focusGone() {
        focusLeft_ = false;
        // A window of ours activated and waiting to map takes it back.
        if (away_ || pendingFocus_) return;
        Window now = 0;
        int revert = 0;
        XGetInputFocus(dpy_, &now, &revert);
        if (idOf(now)) return;
        away_ = true;
        requestedFocus_ = 0;
        input::ProgramDeactivated();
    }

    // The focus changes a keyboard grab makes and ends (a window manager's
    // window switching keys) and those the pointer wanders through leave the
    // keyboard where it was.
    static bool movesKeyboard(const XFocusChangeEvent& f) {
        return f.mode != NotifyGrab && f.mode != NotifyUngrab && f.detail != NotifyPointer &&
               f.detail != NotifyInferior;
    }

    void pointerAt(Window xid, int rootX, int rootY, uint32_t t, bool otherProgram = false) {
        lastRoot_ = POINT{rootX, rootY};
        uintptr_t id = idOf(xid);
        if (id) lastPointer_ = id;
        if (id && !otherProgram) restingOverOther_ = false;  // back over a window of the program
        if (otherProgram)
            input::PointerOverOtherProgram();
        else
            input::PointerOver(id);
        input::MouseMove(rootX, rootY, t);
    }

    void handle(XEvent& e) {
        uint32_t t = clock::Peek();
        switch (e.type) {
            case EnterNotify:
            case LeaveNotify: pointerCrossed(e.xcrossing); break;
            case VisibilityNotify: keepMinimizedInView(e.xvisibility); break;
            case MotionNotify:
                lastTime_ = e.xmotion.time;
                pointerAt(e.xmotion.window, e.xmotion.x_root, e.xmotion.y_root, t);
                break;
            case ButtonPress:
            case ButtonRelease: {
                bool down = e.type == ButtonPress;
                lastTime_ = e.xbutton.time;
                // While the pointer is held (a press, the capture) its
                // presses come here wherever it is, over other programs'
                // windows too.
                const int bx = e.xbutton.x_root, by = e.xbutton.y_root;
                pointerAt(e.xbutton.window, bx, by, t,
                          (grabbed_ || buttonsDown_) && OtherProgramAt(bx, by));
                unsigned b = e.xbutton.button;
                if (b == Button4 || b == Button5) {
                    if (down) input::MouseWheel(b == Button4 ? 120 : -120, t);
                } else if (b >= Button1 && b <= Button3) {
                    if (down && !buttonsDown_) {
                        pressedAt_ = POINT{bx, by};
                        pressedWhileAway(e.xbutton.window);
                    }
                    unsigned bit = 1u << (b - Button1);
                    buttonsDown_ = down ? (buttonsDown_ | bit) : (buttonsDown_ & ~bit);
                    input::MouseButton(b == Button1 ? 0 : b == Button2 ? 2 : 1, down, t);
                    if (!down && !buttonsDown_ && ungrabOnRelease_) {
                        ungrabOnRelease_ = false;
                        grabbed_ = false;
                        XUngrabPointer(dpy_, CurrentTime);
                    }
                    // A release where the press was leaves the keyboard
                    // where it is, though the window pressed on went from
                    // under the pointer (restored from its minimised caption,
                    // closed): the pointer did not move.
                    if (!down && !buttonsDown_) {
                        if (bx == pressedAt_.x && by == pressedAt_.y)
                            restsOverOther();
                        else
                            keyboardToPointer();
                    }
                }
                break;
            }
            case KeyPress:
            case KeyRelease:
                lastTime_ = e.xkey.time;
                if (!keysForOthers()) key(e, t);
                break;
            case ConfigureNotify: configured(e.xconfigure); break;
            case MapNotify:
                if (uintptr_t id = idOf(e.xmap.window)) {
                    Win& w = windows_[id];
                    w.viewable = true;
                    if (pendingFocus_ == id) focus(w, id);
                }
                break;
            case UnmapNotify:
                if (uintptr_t id = idOf(e.xunmap.window)) windows_[id].viewable = false;
                break;
            case Expose: {
                uintptr_t id = idOf(e.xexpose.window);
                if (!id) break;
                const RECT& at = windows_[id].rect;
                RECT r{at.left + e.xexpose.x, at.top + e.xexpose.y,
                       at.left + e.xexpose.x + e.xexpose.width,
                       at.top + e.xexpose.y + e.xexpose.height};
                screen::MarkDirty(r);
                if (e.xexpose.count == 0) screen::Flush(true);
                break;
            }
            case PropertyNotify:
                if (e.xproperty.window == root_) wm_.RootPropertyChanged(e.xproperty.atom);
                if (e.xproperty.atom == atoms_[kWmState] && e.xproperty.state == PropertyNewValue)
                    stateChanged(e.xproperty.window);
                if (wm_.IsStateAtom(e.xproperty.atom)) maximizedStateChanged(e.xproperty.window);
                break;
            case FocusIn: {
                if (!movesKeyboard(e.xfocus)) break;
                uintptr_t id = idOf(e.xfocus.window);
                if (!id) break;
                // The keyboard is with the program.
                focusLeft_ = away_ = false;
                wm_.ActivationAnswered();
                // Answers to requests of ours that a later one overtook are
                // not the user's; nor is the focus our own request gave, or
                // one that came while a request of ours waits for its window
                // to map.
                if (e.xfocus.serial < focusSerial_ || pendingFocus_) break;
                if (id != requestedFocus_) {
                    requestedFocus_ = id;
                    // A window manager gave the window the keyboard and
                    // stacked it as it chose: the program takes note without
                    // asking for the window to be raised and activated
                    // again. Such requests, read late, would bring the window
                    // back over a newer one the window manager put in front
                    // meanwhile (another program's window shown just now).
                    givenByWindowManager_ = haveWindowManager() ? id : 0;
                    input::WindowFocused(id);
                    givenByWindowManager_ = 0;
                }
                break;
            }
            case FocusOut:
                if (e.xfocus.detail == NotifyPointer || e.xfocus.detail == NotifyInferior) break;
                if (movesKeyboard(e.xfocus) && idOf(e.xfocus.window)) focusLeft_ = true;
                // Keys held when the program loses the keyboard would stay down.
                for (int vk : {VK_SHIFT, VK_CONTROL, VK_MENU})
                    if (heldModifiers_.count(vk)) input::Key(vk, false, 0, t);
                heldModifiers_.clear();
                break;
            case SelectionRequest:
            case SelectionClear: clipboard_.Handle(e); break;
            case ClientMessage:
                if (e.xclient.message_type == atoms_[kProtocols] &&
                    static_cast<Atom>(e.xclient.data.l[0]) == atoms_[kDeleteWindow]) {
                    if (uintptr_t id = idOf(e.xclient.window)) input::WindowCloseRequested(id);
                }
                break;
            default: break;
        }
    }

    // A press on a window of the program while another program has the
    // keyboard brings the program's windows up, as a window manager would.
    void pressedWhileAway(Window xid) {
        uintptr_t id = idOf(xid);
        if (!id || windows_[id].kind == TopLevel::Kind::Popup || haveWindowManager()) return;
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(dpy_, &focus, &revert);
        if (idOf(focus)) return;
        requestedFocus_ = 0;
        input::WindowClicked(id);
    }

    void configured(const XConfigureEvent& c) {
        if (c.window == root_) {
            if (c.width != width_ || c.height != height_) {
                width_ = c.width;
                height_ = c.height;
                destroyImage();
                input::DisplayResized(width_, height_);
            }
            return;
        }
        uintptr_t id = idOf(c.window);
        if (!id) return;
        Win& w = windows_[id];
        // News of a place we asked for before the last one is old.
        if (c.serial < w.placedSerial || !w.shown || w.iconic) return;
        int x = c.x, y = c.y;
        if (!c.send_event) {
            // A window inside a window manager's frame reports its place
            // in the frame: the root's coordinates are asked for.
            Window child;
            XTranslateCoordinates(dpy_, c.window, root_, 0, 0, &x, &y, &child);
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

    // A place of the window while the window manager holds it no way
    // maximised; `byWindowManager` when the window manager gave it.
    static void noteNormal(Win& w, const RECT& r, bool byWindowManager) {
        if (EqualRect(&r, &w.normalRect)) return;
        w.earlierNormalRect = w.normalRect;
        w.normalRect = r;
        w.normalAt = byWindowManager ? std::chrono::steady_clock::now()
                                     : std::chrono::steady_clock::time_point{};
        if (!byWindowManager) w.earlierNormalRect = r;
    }

    void maximizedStateChanged(Window xid) {
        uintptr_t id = idOf(xid);
        if (!id) return;
        // Where the window is now: the window manager may have placed it
        // already, before or after it changed the state.
        Win& w = windows_[id];
        XWindowAttributes a{};
        int x = 0, y = 0;
        Window child;
        if (!XGetWindowAttributes(dpy_, xid, &a) ||
            !XTranslateCoordinates(dpy_, xid, root_, 0, 0, &x, &y, &child))
            return;
        maximizedNews(id, w, RECT{x, y, x + a.width, y + a.height});
    }

    // What a change of the window manager's maximised state of a window
    // means for the program, the window now at `r`; true when it was news.
    bool maximizedNews(uintptr_t id, Win& w, const RECT& r) {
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
            XFlush(dpy_);
            return true;
        }
        w.rect = r;
        bool moments =
            std::chrono::steady_clock::now() - w.normalAt < std::chrono::milliseconds(300);
        input::WindowMaximized(id, news == X11WindowManager::News::Maximized, r,
                               moments ? w.earlierNormalRect : w.normalRect);
        return true;
    }

    void stateChanged(Window xid) {
        uintptr_t id = idOf(xid);
        if (!id) return;
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy_, xid, atoms_[kWmState], 0, 2, False, atoms_[kWmState], &type,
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

    void key(XEvent& e, uint32_t t) {
        bool down = e.type == KeyPress;
        if (!down && XEventsQueued(dpy_, QueuedAfterReading)) {
            // X reports auto-repeat as release + press with the same time.
            XEvent next;
            XPeekEvent(dpy_, &next);
            if (next.type == KeyPress && next.xkey.keycode == e.xkey.keycode &&
                next.xkey.time == e.xkey.time)
                return;
        }
        KeySym base = XLookupKeysym(&e.xkey, 0);
        char buf[8] = {};
        KeySym sym = 0;
        int n = XLookupString(&e.xkey, buf, sizeof(buf), &sym, nullptr);
        int vk = vkFromKeysym(base);
        if (!vk) vk = vkFromKeysym(sym);
        int ch = 0;
        if (n == 1) {
            unsigned char c = static_cast<unsigned char>(buf[0]);
            if (c >= 0x20 && c != 0x7F) ch = c;
        }
        if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) {
            if (down)
                heldModifiers_.insert(vk);
            else
                heldModifiers_.erase(vk);
        }
        if (vk)
            input::Key(vk, down, ch, t);
        else if (down && ch)
            input::TypedChar(ch, t);
    }

    // ---- Without a window manager ----
    //
    // The keyboard follows the pointer on such a display (PointerRoot): the
    // program takes it only for a click in one of its windows or for an
    // activation of its own, and gives it back as soon as the pointer is over
    // another client's window or the root, so that keys typed there reach
    // that client. The program is inactive meanwhile.

    // Only the pointer's own moves count: a window that moves, shows or goes
    // from under a still pointer (a restored window, a closed dialog) leaves
    // the keyboard where it is.
    void pointerCrossed(const XCrossingEvent& c) {
        POINT at{c.x_root, c.y_root};
        bool moved = at.x != lastRoot_.x || at.y != lastRoot_.y;
        lastRoot_ = at;
        if (moved)
            keyboardToPointer();
        else
            restsOverOther();
    }

    // The pointer did not move, but a window of the program went from under
    // it: where it now rests over another client's window (or the root),
    // the keyboard stays until it moves there.
    void restsOverOther() {
        restingOverOther_ = false;
        if (buttonsDown_ || grabbed_ || haveWindowManager()) return;
        Window root = 0, child = 0;
        int rx, ry, wx, wy;
        unsigned mask = 0;
        if (!XQueryPointer(dpy_, root_, &root, &child, &rx, &ry, &wx, &wy, &mask)) return;
        if (child && idOf(child)) return;
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(dpy_, &focus, &revert);
        if (!idOf(focus)) return;
        restingOverOther_ = true;
        restingAt_ = POINT{rx, ry};
    }

    // Whether the resting pointer moved since, which gives the keyboard
    // back to the display's rule; looked at once in a while only, also from
    // a loop that polls.
    bool pointerLeftItsRest() {
        const auto now = std::chrono::steady_clock::now();
        if (now - restLookedAt_ < std::chrono::milliseconds(kRestLookMs)) return false;
        restLookedAt_ = now;
        Window root = 0, child = 0;
        int rx, ry, wx, wy;
        unsigned mask = 0;
        if (!XQueryPointer(dpy_, root_, &root, &child, &rx, &ry, &wx, &wy, &mask)) return false;
        if (rx == restingAt_.x && ry == restingAt_.y) return false;
        restingOverOther_ = false;
        lastRoot_ = POINT{rx, ry};
        const bool wasAway = away_;
        keyboardToPointer();
        return away_ != wasAway;
    }

    void keyboardToPointer() {
        restingOverOther_ = false;
        if (buttonsDown_ || grabbed_ || haveWindowManager()) return;
        Window root = 0, child = 0;
        int rx, ry, wx, wy;
        unsigned mask = 0;
        if (!XQueryPointer(dpy_, root_, &root, &child, &rx, &ry, &wx, &wy, &mask)) return;
        if (mask & (Button1Mask | Button2Mask | Button3Mask)) return;
        if (child && idOf(child)) return;
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(dpy_, &focus, &revert);
        if (!idOf(focus)) return;  // another client has the keyboard already
        pendingFocus_ = 0;
        focusSerial_ = NextRequest(dpy_);
        XSetInputFocus(dpy_, PointerRoot, RevertToPointerRoot, CurrentTime);
        XFlush(dpy_);
        if (away_) return;
        away_ = true;
        requestedFocus_ = 0;
        input::ProgramDeactivated();
    }

    // A minimised window stands above the windows of the display, as a
    // task bar would, so that the windows it belongs to can always be
    // brought back; menus and lists over it are left alone.
    void keepMinimizedInView(const XVisibilityEvent& v) {
        uintptr_t id = idOf(v.window);
        if (!id || v.state == VisibilityUnobscured) return;
        Win& w = windows_[id];
        if (!w.standsMinimized || !w.shown) return;
        Window root = 0, parent = 0, *kids = nullptr;
        unsigned count = 0;
        if (!XQueryTree(dpy_, root_, &root, &parent, &kids, &count)) return;
        bool above = false, raise = false;
        for (unsigned i = 0; i < count; ++i) {
            if (kids[i] == w.xid) {
                above = true;
                continue;
            }
            XWindowAttributes a{};
            if (!above || !XGetWindowAttributes(dpy_, kids[i], &a) || a.map_state != IsViewable)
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
        XRaiseWindow(dpy_, w.xid);
        XFlush(dpy_);
    }

    // Another client's window standing exactly at a minimised window's spot
    // is that program's minimised window.
    bool MinimizedSpotTaken(const RECT& r) override {
        if (!dpy_ || haveWindowManager()) return false;
        Window root = 0, parent = 0, *kids = nullptr;
        unsigned count = 0;
        if (!XQueryTree(dpy_, root_, &root, &parent, &kids, &count)) return false;
        bool taken = false;
        for (unsigned i = 0; i < count && !taken; ++i) {
            XWindowAttributes a{};
            if (idOf(kids[i]) || !XGetWindowAttributes(dpy_, kids[i], &a)) continue;
            taken = a.map_state == IsViewable && a.x == r.left && a.y == r.top &&
                    a.width == r.right - r.left && a.height == r.bottom - r.top;
        }
        if (kids) XFree(kids);
        return taken;
    }

    // Keys the display sends a window of the program while the program has
    // given the keyboard away (the pointer is back over it, no click yet)
    // are not the program's: the caption shows it inactive.
    bool keysForOthers() const { return away_ && !haveWindowManager(); }

    void ensureImage(const Surface& s) {
        if (image_ && imageBits_ == s.bits && imageW_ == s.width && imageH_ == s.height) return;
        destroyImage();
        stage_ = XCreatePixmap(dpy_, root_, static_cast<unsigned>(s.width),
                               static_cast<unsigned>(s.height), static_cast<unsigned>(depth_));
        image_ = XCreateImage(dpy_, visual_, depth_, ZPixmap, 0, reinterpret_cast<char*>(s.bits),
                              s.width, s.height, 32, static_cast<int>(s.stride));
        imageBits_ = s.bits;
        imageW_ = s.width;
        imageH_ = s.height;
        openShm(s.width, s.height);
    }

    // A picture of the screen in memory the display shares with the
    // program (MIT-SHM): a put then sends no pixels through the connection,
    // which a busy display would take its time to read.
    void openShm(int width, int height) {
        if (!XShmQueryExtension(dpy_)) return;
        XImage* img =
            XShmCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &shm_,
                            static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (!img) return;
        shm_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(img->bytes_per_line) * height,
                            IPC_CREAT | 0600);
        void* at = shm_.shmid >= 0 ? shmat(shm_.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
        bool ok = at != reinterpret_cast<void*>(-1);
        if (ok) {
            shm_.shmaddr = img->data = static_cast<char*>(at);
            shm_.readOnly = False;
            gShmAttachFailed = false;
            XErrorHandler previous = XSetErrorHandler(shmAttachError);
            ok = XShmAttach(dpy_, &shm_) && XSync(dpy_, False) && !gShmAttachFailed;
            XSetErrorHandler(previous);
        }
        // The segment goes once both sides have let it go.
        if (shm_.shmid >= 0) shmctl(shm_.shmid, IPC_RMID, nullptr);
        if (!ok) {
            if (at != reinterpret_cast<void*>(-1)) shmdt(at);
            img->data = nullptr;
            XDestroyImage(img);
            return;
        }
        shmImage_ = img;
        shmCompletion_ = XShmGetEventBase(dpy_) + ShmCompletion;
        shmPending_ = false;
    }

    // The dirty parts of the screen into the server's picture of it.
    void putOnStage(const Surface& s, const Region& dirty) {
        const std::vector<RECT> rects = dirty.Rects();
        if (!shmImage_) {
            for (const RECT& r : rects) {
                int cw = r.right - r.left, ch = r.bottom - r.top;
                if (cw > 0 && ch > 0)
                    XPutImage(dpy_, stage_, gc_, image_, r.left, r.top, r.left, r.top, cw, ch);
            }
            return;
        }
        // The segment is written again only once the display has read the
        // last puts from it.
        waitForShm();
        for (const RECT& r : rects) {
            const size_t bytes = static_cast<size_t>(r.right - r.left) * 4;
            for (int y = r.top; y < r.bottom; ++y)
                std::memcpy(shmImage_->data +
                                static_cast<ptrdiff_t>(y) * shmImage_->bytes_per_line +
                                static_cast<ptrdiff_t>(r.left) * 4,
                            s.Row32(y) + r.left, bytes);
        }
        for (size_t i = 0; i < rects.size(); ++i) {
            const RECT& r = rects[i];
            int cw = r.right - r.left, ch = r.bottom - r.top;
            if (cw <= 0 || ch <= 0) continue;
            // The last put tells when the display is done with the segment.
            const bool last = i + 1 == rects.size();
            XShmPutImage(dpy_, stage_, gc_, shmImage_, r.left, r.top, r.left, r.top,
                         static_cast<unsigned>(cw), static_cast<unsigned>(ch), last ? True : False);
            if (last) shmPending_ = true;
        }
    }

    static Bool isShmCompletion(Display*, XEvent* e, XPointer self) {
        return e->type == reinterpret_cast<X11Backend*>(self)->shmCompletion_ ? True : False;
    }

    void waitForShm() {
        if (!shmPending_) return;
        XEvent e;
        XIfEvent(dpy_, &e, isShmCompletion, reinterpret_cast<XPointer>(this));
        shmPending_ = false;
    }

    void closeShm() {
        if (!shmImage_) return;
        waitForShm();
        XShmDetach(dpy_, &shm_);
        XSync(dpy_, False);
        shmdt(shm_.shmaddr);
        shmImage_->data = nullptr;
        XDestroyImage(shmImage_);
        shmImage_ = nullptr;
    }

    void destroyImage() {
        closeShm();
        if (stage_) XFreePixmap(dpy_, stage_);
        stage_ = 0;
        if (!image_) return;
        image_->data = nullptr;  // the screen owns the pixels
        XDestroyImage(image_);
        image_ = nullptr;
    }

    Cursor cursorFor(const CursorImage& c) {
        auto key = reinterpret_cast<uintptr_t>(&c);
        if (c.stdId) key = static_cast<uintptr_t>(c.stdId);
        auto it = cursors_.find(key);
        if (it != cursors_.end()) return it->second;
        Cursor xc;
        if (c.stdId || c.argb.empty()) {
            xc = XCreateFontCursor(dpy_, fontCursorFor(c.stdId));
        } else {
            // A two-colour cursor: dark pixels black, light ones white.
            int w = c.width, h = c.height, stride = (w + 7) / 8;
            std::vector<char> src(stride * h), mask(stride * h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    uint32_t p = c.argb[static_cast<size_t>(y) * w + x];
                    if ((p >> 24) < 128) continue;
                    int lum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
                    mask[y * stride + x / 8] |= static_cast<char>(1 << (x % 8));
                    if (lum < 384) src[y * stride + x / 8] |= static_cast<char>(1 << (x % 8));
                }
            Pixmap ps = XCreateBitmapFromData(dpy_, root_, src.data(), w, h);
            Pixmap pm = XCreateBitmapFromData(dpy_, root_, mask.data(), w, h);
            XColor black{}, white{};
            white.red = white.green = white.blue = 0xFFFF;
            xc = XCreatePixmapCursor(dpy_, ps, pm, &black, &white, c.hotX, c.hotY);
            XFreePixmap(dpy_, ps);
            XFreePixmap(dpy_, pm);
        }
        cursors_[key] = xc;
        return xc;
    }

    Cursor invisibleCursor() {
        auto it = cursors_.find(0);
        if (it != cursors_.end()) return it->second;
        char none[1] = {0};
        Pixmap p = XCreateBitmapFromData(dpy_, root_, none, 1, 1);
        XColor c{};
        Cursor xc = XCreatePixmapCursor(dpy_, p, p, &c, &c, 0, 0);
        XFreePixmap(dpy_, p);
        cursors_[0] = xc;
        return xc;
    }

    Display* dpy_ = nullptr;
    int screen_ = 0;
    Window root_ = 0;
    Visual* visual_ = nullptr;
    int depth_ = 24;
    GC gc_ = nullptr;
    Atom atoms_[kAtomCount] = {};
    std::string name_, host_;
    long pid_ = 0;
    XImage* image_ = nullptr;
    Pixmap stage_ = 0;            // the screen's picture on the server, as last presented
    XImage* shmImage_ = nullptr;  // the screen's pixels shared with the server, or none
    XShmSegmentInfo shm_{};
    int shmCompletion_ = 0;    // the event type that says a put is done
    bool shmPending_ = false;  // a put from the segment may still be read
    uint8_t* imageBits_ = nullptr;
    int imageW_ = 0, imageH_ = 0;
    int width_ = 0, height_ = 0;
    std::map<uintptr_t, Win> windows_;  // by the platform's handle
    std::unordered_map<Window, uintptr_t> byX_;
    Cursor cursor_ = 0;
    std::map<uintptr_t, Cursor> cursors_;
    uintptr_t lastPointer_ = 0;      // the window the pointer was last seen over
    uintptr_t pendingFocus_ = 0;     // activated before the display mapped it
    uintptr_t requestedFocus_ = 0;   // the window the platform last activated
    unsigned long focusSerial_ = 0;  // the last focus request
    Time lastTime_ = CurrentTime;    // of the last input event
    unsigned buttonsDown_ = 0;       // bit 0 left, 1 middle, 2 right
    bool grabbed_ = false;           // the pointer is held for the capture
    bool ungrabOnRelease_ = false;   // ... until the buttons held go up
    bool focusLeft_ = false;         // a window of ours lost the keyboard in the events read
    bool windowsChanged_ = false;    // the events read moved, sized or iconified a window
    POINT lastRoot_{-1, -1};         // where the pointer was last reported
    POINT pressedAt_{-1, -1};        // where the last press of no other button held was
    // Without a window manager: the pointer rests over another client's
    // window where a window of the program left it, and the program keeps
    // the keyboard until it moves.
    bool restingOverOther_ = false;
    POINT restingAt_{-1, -1};
    std::chrono::steady_clock::time_point restLookedAt_{};
    bool away_ = false;  // the window layer was told another program has it
    // The window a window manager is giving the keyboard while the window
    // layer takes note of it.
    uintptr_t givenByWindowManager_ = 0;
    std::set<int> heldModifiers_;
    X11WindowManager wm_;
    x11::Clipboard clipboard_;
};

}  // namespace

std::unique_ptr<Backend> MakeX11Backend() {
    return std::make_unique<X11Backend>();
}

}  // namespace plat
