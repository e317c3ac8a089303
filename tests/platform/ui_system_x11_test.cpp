// The file chooser on a real display: the demo program under Xvfb with the
// X11 backend. The screen is saved as a picture to look at; keys typed
// through X choose a file.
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
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// Runs the file chooser demo on a private Xvfb display, types a name through X and takes the
// demo's exit status as the verdict. The steps wait for each other by polling: the server, then
// the demo's window, then the chooser's caption, and only then the keys. The demo works in a
// temporary folder that is removed after it has ended.
extern char** environ;

namespace {

using namespace std::chrono_literals;

// Returns the child's process id, or -1 if it could not be started. The argument pointers lead
// into argv and env, which both live until the spawn call is over.
pid_t run(const std::vector<std::string>& argv, const std::string& display) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back("DISPLAY=" + display);
    env.push_back("PLATFORM_BACKEND=x11");
    std::vector<char*> envp;
    // env must be complete before this loop, as adding to it could move its strings away from the
    // pointers.
    for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), envp.data()) == 0 ? pid : -1;
}

// True means that the child is reaped and status is valid; after false it still has to be ended
// and waited for.
bool ended(pid_t pid, int& status, std::chrono::milliseconds limit) {
    for (auto end = std::chrono::steady_clock::now() + limit;
         std::chrono::steady_clock::now() < end;) {
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// The first window below w with a name (the layer's one X window).
Window namedWindow(Display* d, Window w) {
    // Any name will do here, and w itself is tried before its children. The name is only tested
    // for being there, so it is freed at once.
    char* n = nullptr;
    if (XFetchName(d, w, &n) && n) {
        XFree(n);
        return w;
    }
    Window root, parent, *kids = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &kids, &count)) return 0;
    Window found = 0;
    // The loop stops at the first hit, so the order in which the server lists the children decides
    // between several named windows.
    for (unsigned i = 0; i < count && !found; ++i) found = namedWindow(d, kids[i]);
    if (kids) XFree(kids);
    return found;
}

// Counts the pixels of a colour in a part of the window.
int count(Display* d, Window w, RECT r, unsigned long color) {
    // An image that cannot be read counts as no pixels, which makes the polling caller simply try
    // again.
    XImage* img =
        XGetImage(d, w, r.left, r.top, r.right - r.left, r.bottom - r.top, AllPlanes, ZPixmap);
    if (!img) return 0;
    int n = 0;
    for (int y = 0; y < r.bottom - r.top; ++y)
        for (int x = 0; x < r.right - r.left; ++x) n += (XGetPixel(img, x, y) & 0xFFFFFF) == color;
    XDestroyImage(img);
    return n;
}

// Waits up to 5 seconds for xdotool to finish, so that two calls in a row send their keys in
// order.
void key(const std::string& display, const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    int st = 0;
    pid_t p = run(argv, display);
    if (p > 0) ended(p, st, 5000ms);
}

}  // namespace

TEST(FileChooserOnX11, ShowsAndTakesTypedKeys) {
    std::string display;
    pid_t xvfb = -1;
    Display* dpy = nullptr;
    // These display numbers do not overlap the 141 to 189 of the dialog test, so both can run at
    // the same time.
    for (int n = 191; n < 240 && !dpy; ++n) {
        if (access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0) continue;
        display = ":" + std::to_string(n);
        xvfb = run({"Xvfb", display, "-screen", "0", "800x600x24", "-nolisten", "tcp"}, display);
        ASSERT_GT(xvfb, 0) << "Xvfb could not be started";
        for (int i = 0; i < 200 && !dpy; ++i) {
            std::this_thread::sleep_for(25ms);
            dpy = XOpenDisplay(display.c_str());
        }
    }
    ASSERT_NE(dpy, nullptr) << "no Xvfb display";
    // mkdtemp writes the real name over the X's, so this has to be an array of its own and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/vdeck-chooser-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    std::string folder = tmpl;
    pid_t demo = run({UI_SYSTEM_DEMO, folder}, display);
    ASSERT_GT(demo, 0);
    Window win = 0;
    for (int i = 0; i < 400 && !win; ++i) {
        std::this_thread::sleep_for(25ms);
        win = namedWindow(dpy, DefaultRootWindow(dpy));
    }
    ASSERT_NE(win, 0u) << "the demo's X window did not appear";
    // The chooser's caption is the active (navy) one in the middle of the screen.
    RECT middle{150, 150, 650, 450};
    bool up = false;
    // The area is 500 x 300 pixels, and more than 1000 of them must be navy. A few navy pixels in
    // a picture or a selection are thus not taken for the caption.
    for (int i = 0; i < 200 && !up; ++i) {
        std::this_thread::sleep_for(25ms);
        up = count(dpy, win, middle, 0x000080) > 1000;
    }
    EXPECT_TRUE(up) << "no file chooser on the display";
    XImage* shot = XGetImage(dpy, win, 0, 0, 800, 600, AllPlanes, ZPixmap);
    ASSERT_NE(shot, nullptr);
    // The rows are passed on with the image's own length in bytes, as X may pad them.
    harness::WritePng(std::string(VDECK_BINARY_DIR) + "/file_chooser_x11.png",
                      reinterpret_cast<uint32_t*>(shot->data), 800, 600, shot->bytes_per_line);
    XDestroyImage(shot);

    // The name is typed in small letters and without its ending, so the chooser has to find
    // Deck.VQR from "deck". The 30 ms between keys give the demo time to take each one.
    key(display, {"type", "--delay", "30", "deck"});
    key(display, {"key", "Return"});
    int st = 0;
    bool done = ended(demo, st, 10000ms);
    // After the kill the wait may block, since the process is sure to end. The signal in st then
    // fails the exit check as well.
    if (!done) kill(demo, SIGKILL), waitpid(demo, &st, 0);
    EXPECT_TRUE(done) << "the chooser did not end";
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0)
        << "the typed name should have chosen Deck.VQR";
    // Closed before the server is stopped, because Xlib ends the process when a connection in use
    // breaks.
    XCloseDisplay(dpy);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, &st, 0);
    std::filesystem::remove_all(folder);
}
