// The display's clipboard (the CLIPBOARD selection) seen from a test, through
// xclip as another program: what the owner gives out, and a text put there
// by an owner that keeps it until another program copies; an owner that
// stalls every request, and one that gives its text in parts, slowly or
// stopping before the end; the program's picture while a paste waits.
// Include GoogleTest before this header (see x11_display.h).
#pragma once

#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "x11_display.h"

namespace x11test {

// Starts a program on the display with a text on its input, its output to
// be read from `outFd` (when given) and its messages dropped; -1 when it
// could not start.
inline pid_t SpawnWithPipes(const Xvfb& x, const std::vector<std::string>& argv,
                            const std::string& input, int* outFd) {
    int in[2], out[2];
    if (pipe(in) != 0) return -1;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return -1;
    }
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::string display = x.Env();
    std::vector<char*> env{display.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // What xclip says of its serving is no part of the test's log.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    if (pid > 0 && !input.empty()) {
        ssize_t n = write(in[1], input.data(), input.size());
        (void)n;
    }
    close(in[1]);
    if (outFd)
        *outFd = out[0];
    else
        close(out[0]);
    return pid;
}

// The clipboard's text as UTF-8, as another program pastes it; "(stuck)"
// when the owner kept the reader waiting past the tests' patience.
inline std::string ClipboardText(const Xvfb& x) {
    int fd = -1;
    pid_t pid = SpawnWithPipes(x, {"xclip", "-o", "-selection", "clipboard"}, "", &fd);
    if (pid <= 0) return "(no xclip)";
    std::string got;
    char buf[4096];
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, static_cast<int>(kPatience.count())) > 0) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    int st = 0;
    if (!WaitExit(pid, st, kPatience)) {
        Kill(pid);
        return "(stuck)";
    }
    return got;
}

// Waits until the clipboard gives out the text (a copy the program makes);
// the last text read goes to `got`.
inline bool WaitForClipboardText(const Xvfb& x, const std::string& text, std::string* got = nullptr,
                                 std::chrono::milliseconds limit = kPatience) {
    std::string last;
    const bool same = Eventually([&] { return (last = ClipboardText(x)) == text; }, limit);
    if (got) *got = last;
    return same;
}

// Another program that copies a UTF-8 text: it holds the clipboard until a
// program copies after it, and then ends.
class ClipboardOwner {
public:
    ClipboardOwner(const Xvfb& x, const std::string& utf8) : x_(x) {
        pid_ =
            SpawnWithPipes(x, {"xclip", "-quiet", "-selection", "clipboard", "-i"}, utf8, nullptr);
        // It holds the clipboard once it gives out the text.
        if (pid_ > 0) Eventually([&] { return ClipboardText(x_) == utf8; });
    }
    ~ClipboardOwner() { Kill(pid_); }
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    bool Started() const { return pid_ > 0; }
    // Whether it ended, having lost the clipboard, within the time.
    bool Ended(std::chrono::milliseconds limit = kPatience) {
        int st = 0;
        if (pid_ <= 0 || !WaitExit(pid_, st, limit)) return false;
        pid_ = -1;
        return true;
    }

private:
    const Xvfb& x_;
    pid_t pid_ = -1;
};

// Another program's connection that holds the clipboard with a window of
// its own, as the owners below have it.
class OwnerConnection {
public:
    explicit OwnerConnection(const Xvfb& x) : dpy_(XOpenDisplay(x.Name().c_str())) {
        if (!dpy_) return;
        window_ = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1, 1, 0, 0, 0);
        clipboard_ = XInternAtom(dpy_, "CLIPBOARD", False);
        XSetSelectionOwner(dpy_, clipboard_, window_, CurrentTime);
        XSync(dpy_, False);
        held_ = XGetSelectionOwner(dpy_, clipboard_) == window_;
    }
    ~OwnerConnection() {
        if (dpy_) XCloseDisplay(dpy_);
    }
    OwnerConnection(const OwnerConnection&) = delete;
    OwnerConnection& operator=(const OwnerConnection&) = delete;

    bool Held() const { return held_; }
    Display* Dpy() const { return dpy_; }
    // The answer to a request: the property it names, or None to refuse.
    void Answer(const XSelectionRequestEvent& r, Atom target, Atom property) const {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = target;
        reply.xselection.property = property;
        reply.xselection.time = r.time;
        XSendEvent(dpy_, r.requestor, False, NoEventMask, &reply);
        XFlush(dpy_);
    }
    // Waits up to 10 ms for events, then hands each to `handle`.
    template <class F>
    void Read(F handle) const {
        pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
        if (!XPending(dpy_)) ::poll(&p, 1, 10);
        while (XPending(dpy_)) {
            XEvent e;
            XNextEvent(dpy_, &e);
            handle(e);
        }
    }

private:
    Display* dpy_ = nullptr;
    Window window_ = 0;
    Atom clipboard_ = 0;
    bool held_ = false;
};

// Another program that holds the clipboard and never gives its text: it
// answers every request with SelectionNotify events of another target, one
// each 100 ms, for as long as it lives. It ends its stalling when another
// program takes the clipboard, and tells how long the first request waited
// for that.
class StallingOwner {
public:
    explicit StallingOwner(const Xvfb& x) : owner_(x) {
        if (!owner_.Held()) return;
        other_ = XInternAtom(owner_.Dpy(), "VDECK_NOT_YOUR_TARGET", False);
        thread_ = std::thread([this] { serve(); });
    }
    ~StallingOwner() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    StallingOwner(const StallingOwner&) = delete;
    StallingOwner& operator=(const StallingOwner&) = delete;

    bool Started() const { return thread_.joinable(); }
    int Requests() const { return requests_; }
    int Stalls() const { return stalls_; }
    // The time from the first request until the clipboard was taken from
    // it; negative while it holds it, or when nothing was asked.
    std::chrono::milliseconds HeldAfterRequest() const {
        return std::chrono::milliseconds(heldMs_.load());
    }
    bool Lost() const { return lost_; }

private:
    using Clock = std::chrono::steady_clock;

    void serve() {
        std::vector<XSelectionRequestEvent> asked;
        Clock::time_point first{}, next = Clock::now();
        while (!stop_ && !lost_) {
            owner_.Read([&](const XEvent& e) {
                if (e.type == SelectionRequest) {
                    if (requests_ == 0) first = Clock::now();
                    asked.push_back(e.xselectionrequest);
                    ++requests_;
                } else if (e.type == SelectionClear) {
                    lost_ = true;
                    if (requests_ > 0)
                        heldMs_ = std::chrono::duration_cast<std::chrono::milliseconds>(
                                      Clock::now() - first)
                                      .count();
                }
            });
            if (Clock::now() >= next) {
                for (const XSelectionRequestEvent& r : asked) {
                    owner_.Answer(r, other_, None);
                    ++stalls_;
                }
                next += 100ms;
            }
        }
    }

    OwnerConnection owner_;
    Atom other_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false}, lost_{false};
    std::atomic<int> requests_{0}, stalls_{0};
    std::atomic<long> heldMs_{-1};
};

// Another program that gives its UTF-8 text only in parts (INCR), each of
// `part` bytes a while (`gap`) after the reader took the one before, and
// the first that long after the reader took the announcement; it refuses
// every other target. After `parts` parts (-1: all) it sends nothing more.
// It holds the clipboard until another program takes it, and a transfer it
// began goes on after that to its end.
class PartsOwner {
public:
    PartsOwner(const Xvfb& x, std::string utf8, size_t part, std::chrono::milliseconds gap,
               int parts = -1)
        : owner_(x), text_(std::move(utf8)), part_(part), gap_(gap), parts_(parts) {
        if (!owner_.Held()) return;
        Display* dpy = owner_.Dpy();
        utf8_ = XInternAtom(dpy, "UTF8_STRING", False);
        incr_ = XInternAtom(dpy, "INCR", False);
        thread_ = std::thread([this] { serve(); });
    }
    ~PartsOwner() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    PartsOwner(const PartsOwner&) = delete;
    PartsOwner& operator=(const PartsOwner&) = delete;

    bool Started() const { return thread_.joinable(); }
    int Requests() const { return requests_; }
    int PartsSent() const { return sent_; }
    // Whether the reader took the part of no bytes that ends the transfer.
    bool Ended() const { return ended_; }
    bool Lost() const { return lost_; }
    // The time from the first request to the reader's taking the end.
    std::chrono::milliseconds Transfer() const { return std::chrono::milliseconds(transferMs_); }
    // The time from the first request, and from the last part sent, until
    // the clipboard was taken from it; negative while it holds it.
    std::chrono::milliseconds HeldAfterRequest() const {
        return std::chrono::milliseconds(askedMs_.load());
    }
    std::chrono::milliseconds HeldAfterLastPart() const {
        return std::chrono::milliseconds(heldMs_.load());
    }

private:
    using Clock = std::chrono::steady_clock;

    static long since(Clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
    }

    void serve() {
        Display* dpy = owner_.Dpy();
        Window reader = 0;
        Atom property = None;
        size_t at = 0;
        bool waiting = false;  // for the reader to take what was put
        Clock::time_point asked{}, last{}, next = Clock::time_point::max();
        while (!stop_ && !(lost_ && (reader == 0 || ended_))) {
            owner_.Read([&](const XEvent& e) {
                if (e.type == SelectionRequest) {
                    const XSelectionRequestEvent& r = e.xselectionrequest;
                    if (requests_++ > 0 || r.target != utf8_ || r.property == None) {
                        owner_.Answer(r, r.target, None);
                        return;
                    }
                    asked = Clock::now();
                    reader = r.requestor;
                    property = r.property;
                    XSelectInput(dpy, reader, PropertyChangeMask);
                    const long size = static_cast<long>(text_.size());
                    XChangeProperty(dpy, reader, property, incr_, 32, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(&size), 1);
                    owner_.Answer(r, r.target, property);
                    waiting = true;
                } else if (e.type == PropertyNotify && waiting && e.xproperty.window == reader &&
                           e.xproperty.atom == property && e.xproperty.state == PropertyDelete) {
                    waiting = false;
                    if (at > text_.size()) {
                        ended_ = true;
                        transferMs_ = since(asked);
                    } else {
                        next = Clock::now() + gap_;
                    }
                } else if (e.type == SelectionClear) {
                    lost_ = true;
                    if (reader != 0) askedMs_ = since(asked);
                    if (sent_ > 0) heldMs_ = since(last);
                }
            });
            if (Clock::now() < next || (parts_ >= 0 && sent_ >= parts_)) continue;
            // The next part, or the part of no bytes after the last.
            next = Clock::time_point::max();
            const size_t n = at < text_.size() ? std::min(part_, text_.size() - at) : 0;
            XChangeProperty(dpy, reader, property, utf8_, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text_.data() + at),
                            static_cast<int>(n));
            XFlush(dpy);
            at += n > 0 ? n : 1;
            waiting = true;
            if (n > 0) ++sent_;
            last = Clock::now();
        }
    }

    OwnerConnection owner_;
    std::string text_;
    size_t part_;
    std::chrono::milliseconds gap_;
    int parts_;
    Atom utf8_ = 0, incr_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false}, lost_{false}, ended_{false};
    std::atomic<int> requests_{0}, sent_{0};
    std::atomic<long> transferMs_{-1}, askedMs_{-1}, heldMs_{-1};
};

// Ctrl+V and then Ctrl+C to the program with the keys while a stalling
// owner holds the clipboard: the paste asks it once and gives up within a
// second, and the copy after it takes the clipboard from it.
inline void ExpectAPasteFromAStallingOwnerToGiveUp(const Xvfb& x) {
    StallingOwner owner(x);
    ASSERT_TRUE(owner.Started()) << "the stalling owner did not take the clipboard";
    x.Xdotool({"key", "ctrl+v", "key", "ctrl+c"});
    EXPECT_TRUE(Eventually([&] { return owner.Lost(); }))
        << "the paste still waits after " << owner.Stalls() << " events of another target";
    EXPECT_EQ(owner.Requests(), 1);
    EXPECT_GE(owner.HeldAfterRequest(), 0ms);
    EXPECT_LT(owner.HeldAfterRequest(), 1000ms) << "the paste waited too long";
}

// Ctrl+V and then Ctrl+C to the program with the keys while an owner keeps
// sending its text in small parts, so that the paste waits out its bound of
// five seconds; once the paste is under way, another client's window is put
// over `area` of the program's picture and moved away again. The program
// shows that part again while the paste still waits, not only once it
// ends; the copy after the paste takes the clipboard.
inline void ExpectAPictureUncoveredWhileAPasteWaitsToShowAgain(const Xvfb& x, RECT area) {
    std::vector<unsigned long> picture;
    ASSERT_TRUE(x.WaitForStill(area, &picture)) << "the program's picture is not still";
    PartsOwner owner(x, std::string(40 * 100, 'A'), 100, 200ms);
    ASSERT_TRUE(owner.Started()) << "the owner did not take the clipboard";
    // The paste begins once the program reads Ctrl+V, sent after this.
    const auto pasteEndsAfter = std::chrono::steady_clock::now() + 5000ms;
    x.Xdotool({"key", "ctrl+v", "key", "ctrl+c"});
    ASSERT_TRUE(Eventually([&] { return owner.PartsSent() > 0; })) << "the paste did not begin";
    Display* d = x.Dpy();
    const unsigned w = static_cast<unsigned>(area.right - area.left),
                   h = static_cast<unsigned>(area.bottom - area.top);
    constexpr unsigned long kCover = 0xC000C0;
    Window cover = XCreateSimpleWindow(d, x.Root(), area.left, area.top, w, h, 0, 0, kCover);
    XMapRaised(d, cover);
    XSync(d, False);
    EXPECT_TRUE(Eventually([&] { return x.Count(area, kCover) == static_cast<int>(w * h); }))
        << "the other window did not cover the program's";
    XMoveWindow(d, cover, area.right, area.top);
    XSync(d, False);
    // Shown again a second or more before the paste can end: each look is
    // made before that.
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() < pasteEndsAfter - 1000ms) {
        shown = x.Pixels(area) == picture;
        if (!shown) std::this_thread::sleep_for(25ms);
    }
    EXPECT_TRUE(shown) << "the uncovered picture did not show again while the paste waited, "
                       << owner.PartsSent() << " parts after it began";
    EXPECT_FALSE(owner.Lost()) << "the paste ended early";
    EXPECT_TRUE(Eventually([&] { return owner.Lost(); }, 10000ms))
        << "the paste still waits after " << owner.PartsSent() << " parts";
    XDestroyWindow(d, cover);
    XSync(d, False);
}

}  // namespace x11test
