// The real program under Xvfb with the X11 backend: its captioned frame
// shows a design window, keys open the About box, a click closes it, and
// closing the window ends the program.
// GoogleTest before Xlib: Xlib defines None and friends as macros.
#include <gtest/gtest.h>

#include "harness.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            const char* cwd = nullptr) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) envs.push_back(*e);
    for (auto& e : extraEnv) envs.push_back(e);
    std::vector<char*> envp;
    for (auto& e : envs) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    std::string oldCwd = std::filesystem::current_path().string();
    if (cwd) std::filesystem::current_path(cwd);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), envp.data());
    if (cwd) std::filesystem::current_path(oldCwd);
    return rc == 0 ? pid : -1;
}

bool waitExit(pid_t pid, int& status, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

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
    if (!img) return 0xFFFFFFFF;
    unsigned long p = XGetPixel(img, 0, 0) & 0xFFFFFF;
    XDestroyImage(img);
    return p;
}

class X11Smoke : public ::testing::Test {
protected:
    void SetUp() override {
        for (int n = 91; n < 140; ++n) {
            std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
            if (access(sock.c_str(), F_OK) == 0) continue;
            display = ":" + std::to_string(n);
            xvfb = spawn({"Xvfb", display, "-screen", "0", "800x600x24", "-nolisten", "tcp"}, {});
            ASSERT_GT(xvfb, 0) << "Xvfb could not be started";
            for (int i = 0; i < 200 && !dpy; ++i) {
                std::this_thread::sleep_for(25ms);
                dpy = XOpenDisplay(display.c_str());
            }
            ASSERT_NE(dpy, nullptr) << "Xvfb did not come up on " << display;
            return;
        }
        FAIL() << "no free X display number";
    }
    void TearDown() override {
        if (dpy) XCloseDisplay(dpy);
        if (program > 0) {
            kill(program, SIGKILL);
            int st;
            waitpid(program, &st, 0);
        }
        if (xvfb > 0) {
            kill(xvfb, SIGTERM);
            int st;
            waitpid(xvfb, &st, 0);
        }
    }
    std::string display;
    pid_t xvfb = -1;
    pid_t program = -1;
    Display* dpy = nullptr;
};

}  // namespace

TEST_F(X11Smoke, WindowShowsTakesInputAndCloses) {
    std::string exe = std::string(VDECK_APP_DIR) + "/V!DECK";
    program = spawn({exe}, {"DISPLAY=" + display, "PLATFORM_BACKEND=x11"}, VDECK_APP_DIR);
    ASSERT_GT(program, 0);
    Window win = 0;
    for (int i = 0; i < 400 && !win; ++i) {
        std::this_thread::sleep_for(25ms);
        win = findNamed(dpy, DefaultRootWindow(dpy), "V!DECK");
    }
    ASSERT_NE(win, 0u) << "the program's X window did not appear";
    // The maximised frame's caption (navy) runs along the top.
    unsigned long caption = 0;
    for (int i = 0; i < 200; ++i) {
        caption = pixelAt(dpy, win, 400, 8);
        if (caption == 0x000080) break;
        std::this_thread::sleep_for(25ms);
    }
    EXPECT_EQ(caption, 0x000080u);

    // The first design window shows its plan, in the default background
    // colour, once the splash has closed by itself.
    const unsigned long plan = 0x0068A0;
    unsigned long centre = 0;
    for (int i = 0; i < 400 && centre != plan; ++i) {
        std::this_thread::sleep_for(25ms);
        centre = pixelAt(dpy, win, 400, 300);
    }
    EXPECT_EQ(centre, plan) << "no design window";

    // Keys reach the program: Alt+H, A opens the About box over the plan.
    std::string id = std::to_string(win);
    int st = 0;
    pid_t p = spawn({"xdotool", "key", "--window", id, "alt+h", "a"}, {"DISPLAY=" + display});
    ASSERT_GT(p, 0);
    waitExit(p, st, 5000ms);
    for (int i = 0; i < 200 && centre == plan; ++i) {
        std::this_thread::sleep_for(25ms);
        centre = pixelAt(dpy, win, 400, 300);
    }
    XImage* shot = XGetImage(dpy, win, 0, 0, 800, 600, AllPlanes, ZPixmap);
    if (shot) {
        harness::WritePng(std::string(VDECK_BINARY_DIR) + "/x11_smoke.png",
                          reinterpret_cast<uint32_t*>(shot->data), 800, 600, shot->bytes_per_line);
        XDestroyImage(shot);
    }
    EXPECT_NE(centre, plan) << "the keys did not open the About box";

    // A click on the About box closes it.
    p = spawn({"xdotool", "mousemove", "--window", id, "400", "300", "click", "1"},
              {"DISPLAY=" + display});
    ASSERT_GT(p, 0);
    waitExit(p, st, 5000ms);
    for (int i = 0; i < 200 && centre != plan; ++i) {
        std::this_thread::sleep_for(25ms);
        centre = pixelAt(dpy, win, 400, 300);
    }
    EXPECT_EQ(centre, plan) << "the click did not close the About box";

    // The window manager's close request ends the program.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = win;
    e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, win, False, NoEventMask, &e);
    XFlush(dpy);
    ASSERT_TRUE(waitExit(program, st, 10000ms)) << "the program did not end on close";
    program = -1;
    EXPECT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0);
}
