// A real window manager on a test's Xvfb (openbox, icewm or fluxbox), started
// and stopped by the test with a home folder of its own, and what the tests
// read of it: its work area, the states it keeps of each window, its list of
// clients, the active window; and screen size changes through RandR, which
// Xvfb allows among sizes up to the one it was started with. Include
// GoogleTest before this header (see x11_display.h).
#pragma once

#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "x11_display.h"

namespace x11test {

class WindowManager {
public:
    // `fluxboxInit`: lines of fluxbox's own settings file (where its
    // toolbar stands, say).
    WindowManager(const Xvfb& x, const std::string& name, const std::string& fluxboxInit = {})
        : x_(x) {
        home_ = harness::MakeScratchFolder();
        if (home_.empty()) return;
        // No wallpaper: fluxbox's own setter shows a message box without one.
        std::filesystem::create_directories(home_ + "/.fluxbox");
        std::ofstream(home_ + "/.fluxbox/overlay") << "background: none\n";
        if (!fluxboxInit.empty()) std::ofstream(home_ + "/.fluxbox/init") << fluxboxInit;
        std::vector<std::string> argv{name};
        if (name == "openbox") argv.push_back("--sm-disable");
        pid_ = Spawn(argv, {x.Env(), "HOME=" + home_});
        // Up once it names itself and has said where windows may go, for
        // good: a task bar of its own (icewm's, fluxbox's) that comes up
        // takes its part of the work area, maybe a moment later, so the
        // work area of such a one is known final only once it leaves out
        // part of the screen.
        Atom check = XInternAtom(x.Dpy(), "_NET_SUPPORTING_WM_CHECK", False);
        Atom work = XInternAtom(x.Dpy(), "_NET_WORKAREA", False);
        const bool taskBar = name != "openbox";
        const long screen = long(DisplayWidth(x.Dpy(), DefaultScreen(x.Dpy()))) *
                            DisplayHeight(x.Dpy(), DefaultScreen(x.Dpy()));
        std::vector<long> area;
        auto since = std::chrono::steady_clock::now();
        up_ = pid_ > 0 && Eventually([&] {
                  auto now = Longs(x.Root(), work);
                  const bool whole = now.size() >= 4 && now[2] * now[3] >= screen;
                  if (Longs(x.Root(), check).empty() || now.empty() || now != area ||
                      (taskBar && whole)) {
                      area = now;
                      since = std::chrono::steady_clock::now();
                      return false;
                  }
                  return std::chrono::steady_clock::now() - since >= 300ms;
              });
    }
    ~WindowManager() {
        // Asked to end, a window manager that does not is ended.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int st = 0;
            if (WaitExit(pid_, st, 3000ms)) pid_ = -1;
        }
        Kill(pid_);
        if (!home_.empty()) harness::RemoveScratchFolder(home_);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool Up() const { return up_; }

    // A property of 32-bit items.
    std::vector<long> Longs(Window w, Atom prop) const {
        Atom type;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<long> out;
        if (XGetWindowProperty(x_.Dpy(), w, prop, 0, 4096, False, AnyPropertyType, &type, &format,
                               &count, &after, &data) == Success &&
            data && format == 32)
            out.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
        if (data) XFree(data);
        return out;
    }
    std::vector<long> Longs(Window w, const char* prop) const {
        return Longs(w, XInternAtom(x_.Dpy(), prop, False));
    }

    // Where the window manager lets windows go on the first desktop.
    RECT WorkArea() const {
        auto a = Longs(x_.Root(), "_NET_WORKAREA");
        if (a.size() < 4) return RECT{0, 0, 0, 0};
        return RECT{static_cast<LONG>(a[0]), static_cast<LONG>(a[1]),
                    static_cast<LONG>(a[0] + a[2]), static_cast<LONG>(a[1] + a[3])};
    }

    // Whether the window manager keeps a state of a window ("_NET_WM_STATE_...").
    bool HasState(Window w, const char* state) const {
        auto s = Longs(w, "_NET_WM_STATE");
        return std::count(s.begin(), s.end(),
                          static_cast<long>(XInternAtom(x_.Dpy(), state, False)));
    }
    bool Maximized(Window w) const {
        return HasState(w, "_NET_WM_STATE_MAXIMIZED_VERT") &&
               HasState(w, "_NET_WM_STATE_MAXIMIZED_HORZ");
    }

    // The windows it manages, and those a task bar lists.
    std::vector<Window> Clients() const {
        std::vector<Window> out;
        for (long w : Longs(x_.Root(), "_NET_CLIENT_LIST_STACKING"))
            out.push_back(static_cast<Window>(w));
        return out;
    }
    std::vector<Window> TaskBarEntries() const {
        std::vector<Window> out;
        for (Window w : Clients())
            if (!HasState(w, "_NET_WM_STATE_SKIP_TASKBAR")) out.push_back(w);
        return out;
    }
    // Whether one window shows above another: the window manager's frames
    // of the two in the stacking of the root's children (some window
    // managers keep their stacking list late).
    bool IsAbove(Window a, Window b) const {
        Window fa = frameOf(a), fb = frameOf(b), root, parent, *kids = nullptr;
        unsigned count = 0;
        int ia = -1, ib = -1;
        if (XQueryTree(x_.Dpy(), x_.Root(), &root, &parent, &kids, &count))
            for (unsigned i = 0; i < count; ++i) {
                if (kids[i] == fa) ia = static_cast<int>(i);
                if (kids[i] == fb) ib = static_cast<int>(i);
            }
        if (kids) XFree(kids);
        return ia >= 0 && ib >= 0 && ia > ib;
    }
    Window Active() const {
        auto a = Longs(x_.Root(), "_NET_ACTIVE_WINDOW");
        return a.empty() ? 0 : static_cast<Window>(a[0]);
    }

    // wmctrl on this display, waited for.
    void Wmctrl(const std::vector<std::string>& args) const {
        std::vector<std::string> argv{"wmctrl"};
        argv.insert(argv.end(), args.begin(), args.end());
        pid_t p = Spawn(argv, {x_.Env()});
        int st = 0;
        if (p > 0 && !WaitExit(p, st, kPatience)) Kill(p);
    }

private:
    // The child of the root that holds a window: the window manager's frame
    // of it, or the window itself.
    Window frameOf(Window w) const {
        for (;;) {
            Window root, parent, *kids = nullptr;
            unsigned count = 0;
            if (!XQueryTree(x_.Dpy(), w, &root, &parent, &kids, &count)) return 0;
            if (kids) XFree(kids);
            if (parent == root || !parent) return w;
            w = parent;
        }
    }

    const Xvfb& x_;
    pid_t pid_ = -1;
    std::string home_;
    bool up_ = false;
};

// The display's size changed as a user's xrandr changes it: the one output
// set to a mode of that size (made when there is none). False when the
// server refused.
inline bool SetScreenSize(const Xvfb& x, int width, int height) {
    Display* d = x.Dpy();
    Window root = x.Root();
    XRRScreenResources* res = XRRGetScreenResources(d, root);
    if (!res || res->noutput < 1 || res->ncrtc < 1) {
        if (res) XRRFreeScreenResources(res);
        return false;
    }
    RROutput output = res->outputs[0];
    RRCrtc crtc = res->crtcs[0];
    RRMode mode = 0;
    for (int i = 0; i < res->nmode; ++i)
        if (static_cast<int>(res->modes[i].width) == width &&
            static_cast<int>(res->modes[i].height) == height)
            mode = res->modes[i].id;
    if (!mode) {
        std::string name = std::to_string(width) + "x" + std::to_string(height);
        XRRModeInfo info{};
        info.width = static_cast<unsigned>(width);
        info.height = static_cast<unsigned>(height);
        info.hTotal = info.width;
        info.vTotal = info.height;
        info.dotClock = 60ul * info.hTotal * info.vTotal;
        info.name = name.data();
        info.nameLength = static_cast<unsigned>(name.size());
        mode = XRRCreateMode(d, root, &info);
        XRRAddOutputMode(d, output, mode);
    }
    XGrabServer(d);
    bool ok = XRRSetCrtcConfig(d, res, crtc, CurrentTime, 0, 0, 0, RR_Rotate_0, nullptr, 0) ==
              RRSetConfigSuccess;
    XRRSetScreenSize(d, root, width, height, width * 254 / 1000, height * 254 / 1000);
    ok = XRRSetCrtcConfig(d, res, crtc, CurrentTime, 0, 0, mode, RR_Rotate_0, &output, 1) ==
             RRSetConfigSuccess &&
         ok;
    XUngrabServer(d);
    XSync(d, False);
    XRRFreeScreenResources(res);
    Window r;
    int gx, gy;
    unsigned gw = 0, gh = 0, border, depth;
    XGetGeometry(d, root, &r, &gx, &gy, &gw, &gh, &border, &depth);
    return ok && static_cast<int>(gw) == width && static_cast<int>(gh) == height;
}

}  // namespace x11test
