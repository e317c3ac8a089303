// The X11 backend: each shown top-level window of the platform is an X
// window of its own at its place on the screen, managed by the user's window
// manager (or, menus and lists, over everything without it). The screen the
// platform composes has the X root's size and coordinates; a present hands
// each X window the changed part of its own rectangle. Mouse and keys become
// input events in screen coordinates, stamped with the tick at which the
// server saw them (x11_event_time.h), not the later one at which they are
// read; what the window manager does to a window (moves, focus, close,
// iconify) goes back to the window layer.
//
// This file opens the display, reads its events and hands each to the part
// of the backend it concerns, each part owning its state: the windows and
// the window manager (x11_windows.cpp, x11_wm.cpp), the keyboard's focus
// (x11_focus.cpp), keys and the pointer (x11_input.cpp), cursors
// (x11_cursors.cpp), the presentation of the screen (x11_present.cpp) and
// the clipboard (x11_clipboard.cpp).
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backend.h"
#include "core/clock.h"
#include "user/input.h"
#include "x11_clipboard.h"
#include "x11_connection.h"
#include "x11_cursors.h"
#include "x11_event_time.h"
#include "x11_focus.h"
#include "x11_input.h"
#include "x11_present.h"
#include "x11_windows.h"

namespace plat {
namespace {

// X errors about windows that went meanwhile (a focus request for a window
// the window manager has not mapped yet, a window destroyed by the server)
// are harmless here; Xlib's default handler would end the program.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Why the layer cannot draw on an open display, which it does in 32-bit
// pixels of 8-bit red, green and blue (0x00RRGGBB): empty when it can.
std::string unusable(Display* dpy) {
    const int screen = DefaultScreen(dpy);
    const Visual* vis = DefaultVisual(dpy, screen);
    const int depth = DefaultDepth(dpy, screen);
    if (depth >= 24 && vis->red_mask == 0xFF0000 && vis->green_mask == 0xFF00 &&
        vis->blue_mask == 0xFF)
        return {};
    char why[256];
    std::snprintf(why, sizeof(why),
                  "the display %s cannot be used: its default visual has depth %d (masks %lx %lx "
                  "%lx); 24-bit TrueColor (masks ff0000 ff00 ff) is needed",
                  DisplayString(dpy), depth, vis->red_mask, vis->green_mask, vis->blue_mask);
    return why;
}

class X11Backend final : public Backend {
public:
    bool Open(int& width, int& height) override {
        refusal_.clear();
        // With no display named the caller says so; one named that does not
        // open is named in the refusal.
        const char* name = std::getenv("DISPLAY");
        if (!name || !*name) return false;
        Display* dpy = XOpenDisplay(name);
        if (!dpy) {
            refusal_ = std::string("cannot open display ") + name +
                       ": set DISPLAY for X11, or PLATFORM_BACKEND=headless";
            return false;
        }
        refusal_ = unusable(dpy);
        if (!refusal_.empty()) {
            XCloseDisplay(dpy);
            return false;
        }
        XSetErrorHandler(ignoreXError);
        c_.dpy = dpy;
        c_.screen = DefaultScreen(dpy);
        c_.visual = DefaultVisual(dpy, c_.screen);
        c_.depth = DefaultDepth(dpy, c_.screen);
        c_.root = RootWindow(dpy, c_.screen);
        width = c_.width = DisplayWidth(dpy, c_.screen);
        height = c_.height = DisplayHeight(dpy, c_.screen);
        // The root's size changes when the display's does; its properties
        // say whether a window manager runs.
        XSelectInput(dpy, c_.root, StructureNotifyMask | PropertyChangeMask);
        windows_.Open();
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
        static_assert(sizeof(names) / sizeof(names[0]) == x11::kAtomCount);
        XInternAtoms(dpy, const_cast<char**>(names), x11::kAtomCount, False, c_.atoms);
        clipboard_.Open(dpy, c_.root, [this] { answerExposures(); });
        // Where the server's clock stands on the tick clock, measured now
        // while the program reads its display at once: events read late
        // later, even the first ones, keep the times they were made at.
        if (const Time now = clipboard_.ServerTime(); now != CurrentTime)
            times_.Happened(static_cast<uint32_t>(now), clock::Peek());
        present_.Open();
        XFlush(dpy);
        return true;
    }

    std::string Refusal() const override { return refusal_; }

    void Close() override {
        if (!c_.dpy) return;
        present_.Close();
        windows_.Close();
        cursors_.Close();
        clipboard_.Close();
        XCloseDisplay(c_.dpy);
        c_.dpy = nullptr;
    }

    void Present(const Surface& s, const Region& changed) override {
        if (c_.dpy && s.Valid()) present_.Present(s, changed, windows_.All());
    }

    bool Pump(int timeoutMs) override {
        if (!c_.dpy) return false;
        bool any = drain();
        if (restingPointerMoved()) any = true;
        if (any || timeoutMs == 0) return any;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
        for (;;) {
            // A pointer left resting over another client's window is looked
            // at now and then: the display tells the program nothing of its
            // moves there.
            int wait = timeoutMs;
            const int look = x11::Focus::kRestLookMs;
            if (focus_.Resting() && (wait < 0 || wait > look)) wait = look;
            // A question to the display after the events were taken (where
            // the keyboard is, where the pointer is, a put from shared
            // memory waited for) reads the events that came before its
            // answer into Xlib's queue, where no wait on the connection
            // sees them: they are taken at once.
            if (XEventsQueued(c_.dpy, QueuedAlready) > 0) wait = 0;
            // Messages from other programs end the wait as input does.
            pollfd p[2] = {{ConnectionNumber(c_.dpy), POLLIN, 0}, {MessageSourceFd(), POLLIN, 0}};
            ::poll(p, p[1].fd >= 0 ? 2 : 1, wait);
            bool got = drain();
            if (p[1].fd >= 0 && (p[1].revents & POLLIN)) {
                PollMessageSource();
                got = true;
            }
            if (restingPointerMoved()) got = true;
            // What is no input (a put from shared memory done) does not end
            // a wait for input.
            if (got) return true;
            if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline) return false;
        }
    }

    void SetCursor(const CursorImage* c) override {
        if (!c_.dpy) return;
        const Cursor cursor = cursors_.Set(c);
        windows_.DefineCursor(cursor);
        input_.CursorChanged(cursor);
        XFlush(c_.dpy);
    }

    void WarpPointer(int x, int y) override {
        if (!c_.dpy) return;
        XWarpPointer(c_.dpy, None, c_.root, 0, 0, 0, 0, x, y);
        XFlush(c_.dpy);
    }

    void Beep() override {
        if (c_.dpy) XBell(c_.dpy, 0);
    }

    bool IsHeadless() const override { return false; }
    uint32_t UserInputTime() const override { return static_cast<uint32_t>(c_.lastTime); }
    bool ShowsDesktop() const override { return false; }

    void PutClipboardText(const std::string* text) override {
        if (c_.dpy) clipboard_.Put(text, c_.lastTime);
    }
    bool GetClipboardText(std::string& text) override {
        return c_.dpy && clipboard_.Get(text, c_.lastTime);
    }
    bool OtherProgramAt(int x, int y) override { return c_.dpy && windows_.OtherProgramAt(x, y); }

    // ---- The platform's top-level windows ----

    void TopLevelCreated(const TopLevel& t) override { windows_.Create(t, cursors_.Current()); }
    void TopLevelShown(const TopLevel& t, bool shown) override {
        windows_.Show(t, shown);
        if (!shown) focus_.Hidden(t.id);
    }
    void TopLevelPlaced(uintptr_t id, const RECT& r) override { windows_.Place(id, r); }
    void TopLevelRaised(uintptr_t id) override {
        if (!focus_.BeingGiven(id)) windows_.Raise(id);
    }
    void TopLevelActivated(uintptr_t id, uint32_t lentTime) override {
        focus_.Activate(id, lentTime);
    }
    void TopLevelRetitled(uintptr_t id, const std::string& title) override {
        windows_.Retitle(id, title);
    }
    void TopLevelMinimized(uintptr_t id) override { windows_.Minimize(id); }
    void TopLevelMaximized(uintptr_t id, bool maximized) override {
        windows_.Maximize(id, maximized);
    }
    bool WorkArea(RECT& area) override { return c_.dpy && windows_.WorkArea(area); }
    void TopLevelDestroyed(uintptr_t id) override {
        windows_.Destroy(id);
        focus_.Destroyed(id);
    }
    bool MinimizedSpotTaken(const RECT& r) override {
        return c_.dpy && windows_.MinimizedSpotTaken(r);
    }

    void HoldPointer(bool hold) override {
        if (c_.dpy) input_.Hold(hold, cursors_.Current());
    }

private:
    bool drain() {
        bool any = false;
        while (XPending(c_.dpy)) {
            XEvent e;
            XNextEvent(c_.dpy, &e);
            if (present_.Completes(e)) continue;
            handle(e);
            any = true;
        }
        focus_.EventsRead();
        // What the window manager did is painted now, also in a loop that
        // polls and dispatches no paint.
        if (windows_.TakeChanged()) input::WindowsChanged();
        return any;
    }

    // When an event happened on the tick clock: the server's stamp mapped
    // onto it for the events the server stamps; the tick it is read at for
    // the others, and for events another client sent, whose stamp is
    // whatever that client wrote. Property changes, stamped by the server
    // too, only help to find the offset.
    uint32_t happened(const XEvent& e, uint32_t read) {
        if (e.xany.send_event) return read;
        Time server = CurrentTime;
        switch (e.type) {
            case EnterNotify:
            case LeaveNotify: server = e.xcrossing.time; break;
            case MotionNotify: server = e.xmotion.time; break;
            case ButtonPress:
            case ButtonRelease: server = e.xbutton.time; break;
            case KeyPress:
            case KeyRelease: server = e.xkey.time; break;
            case PropertyNotify: server = e.xproperty.time; break;
            default: break;
        }
        if (server == CurrentTime) return read;
        return times_.Happened(static_cast<uint32_t>(server), read);
    }

    void handle(XEvent& e) {
        const uint32_t read = clock::Peek();
        const uint32_t t = happened(e, read);
        switch (e.type) {
            case EnterNotify:
            case LeaveNotify:
            case MotionNotify:
            case ButtonPress:
            case ButtonRelease:
            case KeyPress:
            case KeyRelease: input_.Handle(e, t); break;
            case FocusIn: focus_.FocusCame(e.xfocus); break;
            case FocusOut:
                if (focus_.FocusWent(e.xfocus)) input_.KeyboardLeft(read);
                break;
            case ConfigureNotify:
                if (e.xconfigure.window == c_.root)
                    rootConfigured(e.xconfigure);
                else
                    windows_.Configured(e.xconfigure);
                break;
            case MapNotify:
                if (uintptr_t id = windows_.Mapped(e.xmap.window, true)) focus_.Mapped(id);
                break;
            case UnmapNotify: windows_.Mapped(e.xunmap.window, false); break;
            case Expose: windows_.Exposed(e.xexpose); break;
            case VisibilityNotify: windows_.VisibilityChanged(e.xvisibility); break;
            case PropertyNotify:
                if (!clipboard_.Handle(e)) windows_.PropertyChanged(e.xproperty);
                break;
            case ClientMessage: windows_.Message(e.xclient); break;
            case SelectionRequest:
            case SelectionClear: clipboard_.Handle(e); break;
            default: break;
        }
    }

    // While a paste waits for its owner (up to its bound of seconds), the
    // parts of the program's windows another window uncovers are shown
    // again from the screen's picture, as the events read would show them.
    // Nothing else is taken from the queue: no input, and nothing that
    // would run the program's code in the middle of its paste.
    void answerExposures() {
        XEvent e;
        while (XCheckIfEvent(c_.dpy, &e, isProgramsExposure, reinterpret_cast<XPointer>(this)))
            windows_.Exposed(e.xexpose);
    }
    static Bool isProgramsExposure(Display*, XEvent* e, XPointer self) {
        const X11Backend& b = *reinterpret_cast<const X11Backend*>(self);
        return e->type == Expose && b.windows_.IdOf(e->xexpose.window) != 0;
    }

    void rootConfigured(const XConfigureEvent& c) {
        if (c.width == c_.width && c.height == c_.height) return;
        c_.width = c.width;
        c_.height = c.height;
        present_.Drop();
        input::DisplayResized(c_.width, c_.height);
    }

    bool restingPointerMoved() {
        return focus_.Resting() && focus_.PointerLeftItsRest(input_.Held());
    }

    x11::Connection c_;
    x11::EventClock times_;  // the server's event times on the tick clock
    std::string refusal_;    // why the display named last cannot be opened or used
    x11::Windows windows_{c_};
    x11::Focus focus_{c_, windows_};
    x11::Input input_{c_, windows_, focus_};
    x11::Cursors cursors_{c_};
    x11::Presenter present_{c_};
    x11::Clipboard clipboard_;
};

}  // namespace

std::unique_ptr<Backend> MakeX11Backend() {
    return std::make_unique<X11Backend>();
}

}  // namespace plat
