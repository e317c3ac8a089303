// The dialogs on a real display: the demo program under Xvfb with the X11
// backend. The screen is saved as a picture to look at; Enter reaches the
// message box through X and answers it.
// GoogleTest before Xlib: Xlib defines None and friends as macros.
#include <gtest/gtest.h>

#include "harness.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

// Runs the dialog demo as a separate process on a private Xvfb display and checks it only from
// outside: by the pixels of its window and by its exit status. The children start with a copy of
// this environment plus the display and the backend. The order matters: the server must accept a
// connection before the demo starts, and the message box must be visible before Enter is sent.
extern char** environ;

namespace {

using namespace std::chrono_literals;

// Starts a program found through PATH and returns its process id, or -1 if it could not be
// started. The caller has to wait for the child later, with waitExit or waitpid.
pid_t spawnWith(const std::vector<std::string>& argv, const std::string& display) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) envs.push_back(*e);
    envs.push_back("DISPLAY=" + display);
    envs.push_back("PLATFORM_BACKEND=x11");
    std::vector<char*> envp;
    // The pointers are taken only after the last string is added, because growing envs may move
    // the strings and leave earlier pointers dangling.
    for (auto& e : envs) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), envp.data()) == 0 ? pid : -1;
}

// Asks every 20 ms without blocking. True means that the child has been reaped and status is
// filled in, so it must not be waited for again; false means that it was not seen to end in time
// and is still the caller's to end.
bool waitExit(pid_t pid, int& status, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// Searches depth first, w itself before its children, and returns 0 if no window has exactly this
// name. The names and child lists that Xlib hands out are freed on the way.
Window findNamed(Display* d, Window w, const char* name) {
    char* n = nullptr;
    if (XFetchName(d, w, &n) && n) {
        bool match = std::string(n) == name;
        XFree(n);
        if (match) return w;
    }
    Window root, parent, *kids = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &kids, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = findNamed(d, kids[i], name);
    if (kids) XFree(kids);
    return found;
}

unsigned long pixelAt(Display* d, Window w, int x, int y) {
    XImage* img = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
    // Pixels are masked to 24 bits below, so this value can never be mistaken for a colour.
    if (!img) return 0xFFFFFFFF;
    unsigned long p = XGetPixel(img, 0, 0) & 0xFFFFFF;
    XDestroyImage(img);
    return p;
}

}  // namespace

TEST(DialogsOnX11, DialogAndMessageBoxShowAndAnswerKeys) {
    std::string display;
    pid_t xvfb = -1;
    Display* dpy = nullptr;
    // A socket file for a number means that a server may be using it, so that number is passed
    // over.
    for (int n = 141; n < 190 && !dpy; ++n) {
        if (access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0) continue;
        display = ":" + std::to_string(n);
        xvfb =
            spawnWith({"Xvfb", display, "-screen", "0", "800x600x24", "-nolisten", "tcp"}, display);
        ASSERT_GT(xvfb, 0) << "Xvfb could not be started";
        // Xvfb needs a moment before it accepts connections; 200 tries of 25 ms allow about 5
        // seconds.
        for (int i = 0; i < 200 && !dpy; ++i) {
            std::this_thread::sleep_for(25ms);
            dpy = XOpenDisplay(display.c_str());
        }
    }
    ASSERT_NE(dpy, nullptr) << "no Xvfb display";
    pid_t demo = spawnWith({UI_DIALOGS_DEMO}, display);
    ASSERT_GT(demo, 0);
    Window win = 0;
    for (int i = 0; i < 400 && !win; ++i) {
        std::this_thread::sleep_for(25ms);
        win = findNamed(dpy, DefaultRootWindow(dpy), "V!DECK");
    }
    ASSERT_NE(win, 0u) << "the demo's X window did not appear";
    // The message box's question mark is blue in the middle of the screen.
    bool blue = false;
    // The window can appear before the box is drawn, so the area from 200, 200 to 600, 400 is read
    // again until one pure blue pixel turns up.
    for (int i = 0; i < 200 && !blue; ++i) {
        std::this_thread::sleep_for(25ms);
        XImage* img = XGetImage(dpy, win, 200, 200, 400, 200, AllPlanes, ZPixmap);
        if (!img) continue;
        for (int y = 0; y < 200 && !blue; ++y)
            for (int x = 0; x < 400 && !blue; ++x)
                blue = (XGetPixel(img, x, y) & 0xFFFFFF) == 0x0000FF;
        XDestroyImage(img);
    }
    EXPECT_TRUE(blue) << "no message box picture on the display";
    XImage* shot = XGetImage(dpy, win, 0, 0, 800, 600, AllPlanes, ZPixmap);
    ASSERT_NE(shot, nullptr);
    // On this 24-bit screen a pixel takes 32 bits, which allows the cast; the row length comes
    // from the image itself.
    harness::WritePng(std::string(VDECK_BINARY_DIR) + "/dialogs_x11.png",
                      reinterpret_cast<uint32_t*>(shot->data), 800, 600, shot->bytes_per_line);
    XDestroyImage(shot);
    EXPECT_EQ(pixelAt(dpy, win, 400, 8), 0x808080u)
        << "the frame's caption is inactive behind the box";

    // Enter presses Yes; the demo then ends when its display is closed.
    int st = 0;
    pid_t key = spawnWith({"xdotool", "key", "Return"}, display);
    ASSERT_GT(key, 0);
    waitExit(key, st, 5000ms);
    // xdotool ending says only that the key was sent. The pause lets the demo take it before the
    // request to close arrives.
    std::this_thread::sleep_for(200ms);
    XEvent e{};
    // No window manager runs on this display, so the test itself sends the message that a close
    // button would cause.
    e.xclient.type = ClientMessage;
    e.xclient.window = win;
    e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    XSendEvent(dpy, win, False, NoEventMask, &e);
    // Xlib queues requests; without the flush the message could stay here while the test waits for
    // the demo.
    XFlush(dpy);
    bool ended = waitExit(demo, st, 10000ms);
    // A demo that hangs is killed and reaped. st then reports a signal, so the exit check below
    // fails too.
    if (!ended) kill(demo, SIGKILL), waitpid(demo, &st, 0);
    EXPECT_TRUE(ended) << "the demo did not end";
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "Enter should have answered Yes";
    // The connection is closed while the server still runs, since Xlib ends the whole process when
    // it loses a server in use.
    XCloseDisplay(dpy);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, &st, 0);
}
