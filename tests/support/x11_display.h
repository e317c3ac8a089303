// Tests on a real X display: an Xvfb server of their own, programs started
// on it, and the pixels and windows they show. Each top-level window of a
// program is an X window of its own at its screen place: pixels are read
// from the root in root coordinates, which are the programs' screen
// coordinates, and the pointer is moved in them too.
//
// Include GoogleTest before this header: Xlib defines None and friends as
// macros that break GoogleTest's own headers.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "plat/harness.h"
#ifdef VDECK_APP_DIR
#include "program_folder.h"
#endif

extern char** environ;

namespace x11test {

using namespace std::chrono_literals;

// Starts argv[0] (searched on PATH) with the environment plus extra
// variables (which win over the environment's own), in a working folder when
// one is given. -1 on failure. The program gets the standard three
// descriptors and, when `passFd` is given, that one as descriptor 3, and
// none of the test's others: a program a killed test leaves running holds
// no file or lock of the test's runner.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                   const char* cwd = nullptr, int passFd = -1) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // A variable's first entry is the one the program reads.
    std::vector<std::string> envs(extraEnv.begin(), extraEnv.end());
    for (char** e = environ; *e; ++e) envs.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : envs) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (cwd) posix_spawn_file_actions_addchdir_np(&actions, cwd);
    if (passFd >= 0 && passFd != 3) posix_spawn_file_actions_adddup2(&actions, passFd, 3);
    posix_spawn_file_actions_addclosefrom_np(&actions, passFd >= 0 ? 4 : 3);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Waits for a process to end; true with its status when it did in time.
inline bool WaitExit(pid_t pid, int& status, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

inline void Kill(pid_t& pid, int sig = SIGKILL) {
    if (pid <= 0) return;
    kill(pid, sig);
    int st;
    waitpid(pid, &st, 0);
    pid = -1;
}

// Waiting for what a test's next step needs. A test does not sleep for the
// program or the server to settle after a start, a click, a key or a move:
// it waits, up to a deadline, for the condition its next step needs (a
// window mapped, a property set, a pixel changed, the focus moved, a file
// written). Only a pause that is part of the input itself (the gap between
// two clicks, a press held) stays a pause, with the reason beside it.

// Two presses at one place within this time are a double-click: the
// platform's own time, which no profile of a test's program folder changes.
inline constexpr std::chrono::milliseconds kDoubleClickTime{550};

// How long a wait for what a program or the server does may take before the
// test gives up: a bound only, since a wait ends as soon as its condition
// holds, and a generous one, since on a loaded machine (or in the sanitizer
// build) a step that takes a moment idle can take many seconds.
inline constexpr std::chrono::milliseconds kPatience{30000};

// Waits until `done` holds, up to the limit; whether it did.
template <class F>
bool Eventually(F done, std::chrono::milliseconds limit = kPatience) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return true;
}

// Whether two values read are the same; rectangles by their sides.
template <class T>
bool SameValue(const T& a, const T& b) {
    return a == b;
}
inline bool SameValue(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Waits until what `read` gives stays the same for `quiet` and `done` takes
// it (a window's place that a window manager settles, a part of the screen
// being painted): the work that changed it is over.
template <class Read, class Done>
bool WaitForSteady(Read read, Done done, std::chrono::milliseconds quiet,
                   std::chrono::milliseconds limit = kPatience) {
    auto last = read();
    auto since = std::chrono::steady_clock::now();
    return Eventually(
        [&] {
            auto now = read();
            if (!SameValue(now, last) || !done(now)) {
                last = std::move(now);
                since = std::chrono::steady_clock::now();
                return false;
            }
            return std::chrono::steady_clock::now() - since >= quiet;
        },
        limit);
}
template <class Read>
bool WaitForSteady(Read read, std::chrono::milliseconds quiet,
                   std::chrono::milliseconds limit = kPatience) {
    return WaitForSteady(
        read, [](const auto&) { return true; }, quiet, limit);
}

// Whether `still` holds all through the span: the wait of a test that shows
// that something does not happen (no window comes, a pixel stays). Such a
// wait proves nothing past its span: keep it short, and say beside it what
// it waits for.
template <class F>
bool Holds(F still, std::chrono::milliseconds span) {
    auto end = std::chrono::steady_clock::now() + span;
    do {
        if (!still()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    } while (std::chrono::steady_clock::now() < end);
    return still();
}

// The whole text of a file; empty when there is none.
inline std::string FileText(const std::string& path) {
    std::string out;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        fclose(f);
    }
    return out;
}

// Waits until a file holds the text (another program writes it).
inline bool WaitForFileText(const std::string& path, const std::string& text,
                            std::chrono::milliseconds limit = kPatience) {
    return Eventually([&] { return FileText(path) == text; }, limit);
}

// Errors about windows that went between a query and the next (a splash or
// menu closing) are no failure of a test; Xlib's default handler would end
// the test's process and leave its programs running.
inline int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// An Xvfb server on a display number it picks itself (-displayfd), so tests
// running side by side never collide. The programs started while it is up
// talk to each other through a channel folder of its own, a scratch folder
// of the harness (the environment's PLATFORM_IPC_DIR while it lives), so
// that no program of a test leaves its end of the channel in the user's
// folder.
class Xvfb {
public:
    explicit Xvfb(const std::string& size = "800x600x24") {
        XSetErrorHandler(IgnoreXError);
        channel_ = harness::MakeScratchFolder();
        if (const char* old = getenv("PLATFORM_IPC_DIR")) oldChannel_ = old, hadChannel_ = true;
        if (!channel_.empty()) setenv("PLATFORM_IPC_DIR", channel_.c_str(), 1);
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", size, "-nolisten", "tcp"}, {},
                     nullptr, fds[1]);
        close(fds[1]);
        std::string number;
        char c;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return;
        display_ = ":" + number;
        Eventually([&] { return (dpy_ = XOpenDisplay(display_.c_str())) != nullptr; });
    }
    ~Xvfb() {
        if (dpy_) XCloseDisplay(dpy_);
        Kill(pid_, SIGTERM);
        harness::RemoveScratchFolder(programFolder_);
        if (channel_.empty()) return;
        if (hadChannel_) {
            setenv("PLATFORM_IPC_DIR", oldChannel_.c_str(), 1);
        } else {
            unsetenv("PLATFORM_IPC_DIR");
        }
        harness::RemoveScratchFolder(channel_);
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool Up() const { return dpy_ != nullptr; }
    const std::string& Name() const { return display_; }
    Display* Dpy() const { return dpy_; }
    std::string Env() const { return "DISPLAY=" + display_; }

#ifdef VDECK_APP_DIR
    // Starts V!DECK on this display with the X11 backend, from a program
    // folder of this server's own (laid out at the first start: what the
    // program leaves there goes with the server). -1 on failure.
    pid_t StartDesignProgram() const {
        if (programFolder_.empty()) {
            programFolder_ = harness::MakeScratchFolder();
            if (programFolder_.empty() || !program_folder::LayOut(programFolder_)) return -1;
        }
        return Spawn({programFolder_ + "/V!DECK"}, {Env(), "PLATFORM_BACKEND=x11"},
                     programFolder_.c_str());
    }

    // Starts V!DECK and waits for its frame's X window and for the plan of
    // its design window to show at (x, y) of the screen in the plan's colour
    // (the splash over it closes by itself). The frame's window, or 0 when
    // either did not come.
    Window StartDesignProgramShowingPlan(pid_t& program, int x, int y, unsigned long plan) const {
        program = StartDesignProgram();
        if (program <= 0) return 0;
        Window w = WaitForWindow("V!DECK");
        if (!w || WaitForPixel(x, y, plan) != plan) return 0;
        return WaitForFrameTakingInput(w) ? w : 0;
    }
#endif

    // Runs xdotool on this display and waits for it: the input it sends is
    // all with the server before the test's next step.
    void Xdotool(const std::vector<std::string>& args) const {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        pid_t p = Spawn(argv, {Env()});
        int st = 0;
        if (p > 0 && !WaitExit(p, st, kPatience)) Kill(p);
    }

    // Real input through xdotool, each waited for by the server: the pointer
    // moved to a point of the screen, a click there, a button pressed or let
    // go where the pointer is, keys one after the other.
    void PointerTo(int x, int y) const {
        Xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    }
    void ClickAt(int x, int y, int button = 1) const {
        Xdotool(
            {"mousemove", std::to_string(x), std::to_string(y), "click", std::to_string(button)});
    }
    void Press(int button = 1) const {
        Xdotool({"mousedown", std::to_string(button)});
    }
    void Release(int button = 1) const {
        Xdotool({"mouseup", std::to_string(button)});
    }
    void Key(const std::vector<std::string>& keys) const {
        std::vector<std::string> args{"key"};
        args.insert(args.end(), keys.begin(), keys.end());
        Xdotool(args);
    }

    // Moves the pointer onto a button that lights up under it (a tool's
    // button other than the current tool's shows a raised edge) and waits
    // until it does: the program took the move, and every input sent before
    // it, since it reads its input in order. After a click that shows
    // nothing (the current tool's button clicked again) this shows that the
    // click's release was read before the next press comes, which a loop of
    // the program that polls the mouse would take for the same press were
    // it not. Whether it lit up.
    bool PointerOntoLitButton(int x, int y) const {
        const RECT button{std::max(x - 11, 0), std::max(y - 11, 0), x + 12, y + 12};
        return Changes(button, [&] { PointerTo(x, y); });
    }

    // The first shown program window whose caption or program name (its
    // WM_CLASS) is the given one (any when empty), other than a splash or a
    // menu, waiting up to the limit for it to appear. A program's frame is
    // found by the program's name ("V!DECK"), a dialog by its caption.
    Window WaitForWindow(const char* name, std::chrono::milliseconds limit = kPatience) const {
        Window w = 0;
        Eventually([&] { return (w = find(DefaultRootWindow(dpy_), name)) != 0; }, limit);
        return w;
    }

    Window Root() const {
        return DefaultRootWindow(dpy_);
    }

    // Where a top-level window stands among the root's children: higher is
    // nearer the top; -1 for a window that is not one of them.
    int StackingIndex(Window w) const {
        Window root, parent, *kids = nullptr;
        unsigned count = 0;
        int at = -1;
        if (XQueryTree(dpy_, Root(), &root, &parent, &kids, &count))
            for (unsigned i = 0; i < count; ++i)
                if (kids[i] == w) at = static_cast<int>(i);
        if (kids) XFree(kids);
        return at;
    }

    // Where a window is on the screen.
    RECT Placement(Window w) const {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(dpy_, w, &a)) return RECT{0, 0, 0, 0};
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(dpy_, w, Root(), 0, 0, &x, &y, &child);
        return RECT{x, y, x + a.width, y + a.height};
    }

    // A text property of a window ("WM_NAME", "WM_CLASS": its fields joined
    // by '/'; an atom's or a window's value as its name or number).
    std::string Property(Window w, const char* name) const {
        Atom prop = XInternAtom(dpy_, name, True), type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        if (!prop ||
            XGetWindowProperty(dpy_, w, prop, 0, 1 << 20, False, AnyPropertyType, &type, &format,
                               &count, &after, &data) != Success ||
            !data)
            return "";
        std::string out;
        if (format == 8) {
            out.assign(reinterpret_cast<char*>(data), count);
            for (char& c : out)
                if (c == 0) c = '/';
            while (!out.empty() && out.back() == '/') out.pop_back();
        } else if (format == 32) {
            for (unsigned long i = 0; i < count; ++i) {
                long v = reinterpret_cast<long*>(data)[i];
                if (!out.empty()) out += ',';
                if (type == XA_ATOM) {
                    char* n = XGetAtomName(dpy_, static_cast<Atom>(v));
                    out += n ? n : "";
                    if (n) XFree(n);
                } else {
                    out += std::to_string(v);
                }
            }
        }
        XFree(data);
        return out;
    }

    // Whether the window is mapped and seen.
    // The shown windows of a program (by its WM_CLASS) among the root's
    // children and, under a window manager, their frames' children.
    std::vector<Window> ProgramWindows(const std::string& program) const {
        std::vector<Window> out;
        std::vector<Window> pending{Root()};
        while (!pending.empty()) {
            Window w = pending.back();
            pending.pop_back();
            Window root, parent, *kids = nullptr;
            unsigned count = 0;
            if (!XQueryTree(dpy_, w, &root, &parent, &kids, &count)) continue;
            for (unsigned i = 0; i < count; ++i) {
                if (Property(kids[i], "WM_CLASS") == program + "/" + program) {
                    if (Viewable(kids[i])) out.push_back(kids[i]);
                } else if (w == Root()) {
                    pending.push_back(kids[i]);
                }
            }
            if (kids) XFree(kids);
        }
        return out;
    }

    bool Viewable(Window w) const {
        XWindowAttributes a{};
        return XGetWindowAttributes(dpy_, w, &a) && a.map_state == IsViewable;
    }

    // The pixels are the screen's, in root coordinates.
    unsigned long Pixel(int x, int y) const {
        XImage* img = XGetImage(dpy_, Root(), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!img) return 0xFFFFFFFF;
        unsigned long p = XGetPixel(img, 0, 0) & 0xFFFFFF;
        XDestroyImage(img);
        return p;
    }

    // Waits until a pixel shows a colour; the last value read.
    unsigned long WaitForPixel(int x, int y, unsigned long color,
                               std::chrono::milliseconds limit = kPatience) const {
        unsigned long p = Pixel(x, y);
        auto end = std::chrono::steady_clock::now() + limit;
        while (p != color && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(25ms);
            p = Pixel(x, y);
        }
        return p;
    }

    // Waits until a pixel shows another colour than `from`; the last value
    // read (`from` when it stayed).
    unsigned long WaitForPixelChange(int x, int y, unsigned long from,
                                     std::chrono::milliseconds limit = kPatience) const {
        unsigned long p = Pixel(x, y);
        Eventually([&] { return (p = Pixel(x, y)) != from; }, limit);
        return p;
    }

    // Waits until a rectangle of the screen shows other pixels than `from`
    // (read before with Pixels).
    bool WaitForChange(RECT r, const std::vector<unsigned long>& from,
                       std::chrono::milliseconds limit = kPatience) const {
        return Eventually([&] { return Pixels(r) != from; }, limit);
    }

    // Runs `act` (input sent, a request made) and waits until a rectangle of
    // the screen shows other pixels than before it: the program took it.
    template <class F>
    bool Changes(RECT r, F act, std::chrono::milliseconds limit = kPatience) const {
        const auto before = Pixels(r);
        act();
        return WaitForChange(r, before, limit);
    }

    // Waits until a rectangle of the screen stays the same for `quiet`:
    // whatever the program and the server were painting there is done. The
    // pixels it settled on go to `settled`.
    bool WaitForStill(RECT r, std::vector<unsigned long>* settled = nullptr,
                      std::chrono::milliseconds quiet = 200ms,
                      std::chrono::milliseconds limit = kPatience) const {
        std::vector<unsigned long> last;
        const bool still = WaitForSteady([&] { return last = Pixels(r); }, quiet, limit);
        if (settled) *settled = last;
        return still;
    }

    // The window that has the display's keyboard (PointerRoot while it
    // follows the pointer, None while nobody has it).
    Window Focus() const {
        Window f = 0;
        int revert = 0;
        XGetInputFocus(dpy_, &f, &revert);
        return f;
    }
    // Waits until the keyboard goes to a window (or to PointerRoot, None).
    bool WaitForFocus(Window w, std::chrono::milliseconds limit = kPatience) const {
        return Eventually([&] { return Focus() == w; }, limit);
    }

    // Waits until a window's text property (see Property) reads `value`.
    bool WaitForProperty(Window w, const char* name, const std::string& value,
                         std::chrono::milliseconds limit = kPatience) const {
        return Eventually([&] { return Property(w, name) == value; }, limit);
    }

    // Waits until a window is shown (mapped and seen), or not.
    bool WaitForViewable(Window w, bool viewable = true,
                         std::chrono::milliseconds limit = kPatience) const {
        return Eventually([&] { return Viewable(w) == viewable; }, limit);
    }

    // Waits until no shown program window has the caption or program name
    // (see WaitForWindow): a dialog or a program's windows gone.
    bool WaitForNoWindow(const char* name, std::chrono::milliseconds limit = kPatience) const {
        return Eventually([&] { return !find(DefaultRootWindow(dpy_), name); }, limit);
    }

    // Whether a client holds the pointer (a program's capture of a drag, a
    // press's own hold until its button is up): a grab of the test's own
    // fails. Taken, the test's grab is let go at once; the windows under the
    // pointer see it come and go as crossings of a grab, so look while the
    // pointer is over another client's window where that matters.
    bool PointerHeld() const {
        const int got = XGrabPointer(dpy_, Root(), False, 0, GrabModeAsync, GrabModeAsync, None,
                                     None, CurrentTime);
        if (got == GrabSuccess) XUngrabPointer(dpy_, CurrentTime);
        XSync(dpy_, False);
        return got == AlreadyGrabbed;
    }
    // Waits until the program that held the pointer lets it go: it took the
    // release that ends its drag, which may show nothing on the screen.
    bool WaitForPointerFree(std::chrono::milliseconds limit = kPatience) const {
        return Eventually([&] { return !PointerHeld(); }, limit);
    }

    // Waits until a program's frame takes a test's input: its splash gone
    // (the frame the only shown window of its program's process) and the
    // keyboard on the frame.
    bool WaitForFrameTakingInput(Window frame, std::chrono::milliseconds limit = kPatience) const {
        const std::string program = Property(frame, "WM_CLASS"),
                          pid = Property(frame, "_NET_WM_PID");
        return Eventually(
            [&] {
                std::vector<Window> shown;
                shownOf(Root(), program, shown);
                std::erase_if(shown, [&](Window w) { return Property(w, "_NET_WM_PID") != pid; });
                return shown.size() == 1 && shown[0] == frame && Focus() == frame;
            },
            limit);
    }

    // Waits until a window stands at a place of the screen.
    bool WaitForPlacement(Window w, RECT at, std::chrono::milliseconds limit = kPatience) const {
        return Eventually(
            [&] {
                RECT now = Placement(w);
                return now.left == at.left && now.top == at.top && now.right == at.right &&
                       now.bottom == at.bottom;
            },
            limit);
    }

    // How many pixels of a colour a rectangle of the screen holds.
    int Count(RECT r, unsigned long color) const {
        XImage* img = XGetImage(dpy_, Root(), r.left, r.top, r.right - r.left, r.bottom - r.top,
                                AllPlanes, ZPixmap);
        if (!img) return 0;
        int n = 0;
        for (int y = 0; y < r.bottom - r.top; ++y)
            for (int x = 0; x < r.right - r.left; ++x)
                n += (XGetPixel(img, x, y) & 0xFFFFFF) == color;
        XDestroyImage(img);
        return n;
    }

    // The pixels of a rectangle of the screen, row by row, read at once: every
    // one, or with a step of 2 every second pixel of every second row.
    std::vector<unsigned long> Pixels(RECT r, int step = 1) const {
        std::vector<unsigned long> out;
        XImage* img = XGetImage(dpy_, Root(), r.left, r.top, r.right - r.left, r.bottom - r.top,
                                AllPlanes, ZPixmap);
        if (!img) return out;
        for (int y = 0; y < r.bottom - r.top; y += step)
            for (int x = 0; x < r.right - r.left; x += step)
                out.push_back(XGetPixel(img, x, y) & 0xFFFFFF);
        XDestroyImage(img);
        return out;
    }

    // The screen's top-left part kept as a picture.
    bool SavePng(int width, int height, const std::string& path) const {
        XImage* img = XGetImage(dpy_, Root(), 0, 0, width, height, AllPlanes, ZPixmap);
        if (!img) return false;
        bool ok = harness::WritePng(path, reinterpret_cast<uint32_t*>(img->data), width, height,
                                    img->bytes_per_line);
        XDestroyImage(img);
        return ok;
    }

    // Asks a window to close, as a window manager's close button does.
    void RequestClose(Window w) const {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(dpy_, w, False, NoEventMask, &e);
        XFlush(dpy_);
    }

private:
    // The shown windows of a WM_CLASS at any depth under w (window managers
    // put their clients in frames of one or more windows).
    void shownOf(Window w, const std::string& cls, std::vector<Window>& out) const {
        Window root, parent, *kids = nullptr;
        unsigned count = 0;
        if (!XQueryTree(dpy_, w, &root, &parent, &kids, &count)) return;
        for (unsigned i = 0; i < count; ++i) {
            if (Property(kids[i], "WM_CLASS") == cls) {
                if (Viewable(kids[i])) out.push_back(kids[i]);
            } else {
                shownOf(kids[i], cls, out);
            }
        }
        if (kids) XFree(kids);
    }

    Window find(Window w, const char* name) const {
        std::string cls = Property(w, "WM_CLASS");
        if (!cls.empty()) {
            std::string type = Property(w, "_NET_WM_WINDOW_TYPE");
            bool program =
                type.find("SPLASH") == std::string::npos && type.find("MENU") == std::string::npos;
            std::string caption = Property(w, "WM_NAME");
            bool match =
                !name || !*name || caption == name || cls.substr(cls.find('/') + 1) == name;
            // Shown still once its properties were read: a window destroyed
            // meanwhile (the splash closing) reads as one of no type.
            if (program && match && Viewable(w)) return w;
        }
        Window root, parent, *kids = nullptr;
        unsigned count = 0;
        if (!XQueryTree(dpy_, w, &root, &parent, &kids, &count)) return 0;
        Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i) found = find(kids[i], name);
        if (kids) XFree(kids);
        return found;
    }

    pid_t pid_ = -1;
    std::string display_;
    Display* dpy_ = nullptr;
    std::string channel_;
    std::string oldChannel_;
    bool hadChannel_ = false;
    mutable std::string programFolder_;  // made at the first StartDesignProgram
};

// The server's time now, as a property change on the test's connection
// stamps it: input sent after it is later.
inline Time ServerNow(const Xvfb& x) {
    Display* d = x.Dpy();
    Window w = XCreateSimpleWindow(d, x.Root(), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, w, PropertyChangeMask);
    const Atom stamp = XInternAtom(d, "VDECK_TEST_NOW", False);
    XChangeProperty(d, w, stamp, XA_STRING, 8, PropModeReplace, nullptr, 0);
    XEvent e{};
    XWindowEvent(d, w, PropertyChangeMask, &e);
    XDestroyWindow(d, w);
    XSync(d, False);
    return e.xproperty.time;
}

// The changes of a window's property from now on, seen on a connection of
// its own: a step that makes another client set a property (a window
// manager its active window) waits for the set, not for a time.
class PropertyWatch {
public:
    PropertyWatch(const Xvfb& x, Window w, const char* name)
        : dpy_(XOpenDisplay(x.Name().c_str())) {
        if (!dpy_) return;
        prop_ = XInternAtom(dpy_, name, False);
        window_ = w;
        XSelectInput(dpy_, w, PropertyChangeMask);
        XSync(dpy_, False);
    }
    ~PropertyWatch() {
        if (dpy_) XCloseDisplay(dpy_);
    }
    PropertyWatch(const PropertyWatch&) = delete;
    PropertyWatch& operator=(const PropertyWatch&) = delete;

    // Waits until the property was set (to any value, its own too) since
    // the watch began or the last wait that saw it set.
    bool WaitForSet(std::chrono::milliseconds limit = kPatience) {
        if (!dpy_) return false;
        return Eventually(
            [&] {
                bool set = false;
                while (XPending(dpy_)) {
                    XEvent e;
                    XNextEvent(dpy_, &e);
                    set =
                        set || (e.type == PropertyNotify && e.xproperty.window == window_ &&
                                e.xproperty.atom == prop_ && e.xproperty.state == PropertyNewValue);
                }
                return set;
            },
            limit);
    }

private:
    Display* dpy_ = nullptr;
    Window window_ = 0;
    Atom prop_ = 0;
};

}  // namespace x11test
