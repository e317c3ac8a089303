// Double clicks under a real display (Xvfb, the X11 backend) are judged by
// when the user clicked, not by when a busy program got round to reading the
// clicks: two presses far apart read together are two single clicks, and a
// quick pair is a double click however late each of its presses is read.
// The backend's mapping of the server's event times onto the tick clock is
// checked on its own where the clocks wrap, which no fresh server reaches.
#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "backend/x11_event_time.h"
#include "x11_display.h"

using namespace x11test;

namespace {

constexpr int kAtX = 400, kAtY = 300;  // in the demo's client area

// The server's time now, by the stamp of a change to a property of a window
// of the test's own.
class ServerClock {
public:
    explicit ServerClock(Display* dpy) : dpy_(dpy) {
        XSetWindowAttributes a{};
        a.event_mask = PropertyChangeMask;
        w_ = XCreateWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1, 1, 0, CopyFromParent, InputOnly,
                           CopyFromParent, CWEventMask, &a);
        prop_ = XInternAtom(dpy_, "DOUBLE_CLICK_TEST_NOW", False);
    }
    ~ServerClock() { XDestroyWindow(dpy_, w_); }
    ServerClock(const ServerClock&) = delete;
    ServerClock& operator=(const ServerClock&) = delete;

    Time Now() {
        XChangeProperty(dpy_, w_, prop_, XA_STRING, 8, PropModeAppend, nullptr, 0);
        // The server sends the event before it answers the sync.
        XSync(dpy_, False);
        XEvent e;
        Time t = 0;
        while (XCheckTypedWindowEvent(dpy_, w_, PropertyNotify, &e)) t = e.xproperty.time;
        return t;
    }

private:
    Display* dpy_;
    Window w_ = 0;
    Atom prop_ = 0;
};

struct ClickCase {
    const char* name;
    int apartMs;        // between the presses by the server's clock
    bool stopped;       // the program reads neither until both are made
    bool busy;          // the program is busy over the first one for 800 ms
    const char* kinds;  // what the program took them for (S single, D double)
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

class DoubleClicksOnX11 : public ::testing::TestWithParam<ClickCase> {};

// The demo's caption once it tells of two presses, or as it stands at the
// deadline.
std::string TwoPresses(const Xvfb& x, Window w) {
    std::string caption;
    Eventually(
        [&] {
            caption = x.Property(w, "WM_NAME");
            return caption.size() >= 12 && caption.compare(0, 8, "Clicks: ") == 0;
        },
        10000ms);
    return caption;
}

}  // namespace

TEST_P(DoubleClicksOnX11, AreJudgedByWhenThePressesWereMade) {
    const ClickCase& c = GetParam();
    Xvfb x;
    ASSERT_TRUE(x.Up()) << "no Xvfb display";
    pid_t demo =
        Spawn({DOUBLE_CLICK_DEMO, c.busy ? "busy" : "plain"}, {x.Env(), "PLATFORM_BACKEND=x11"});
    ASSERT_GT(demo, 0);
    const Window w = x.WaitForWindow("Clicks");
    ASSERT_NE(w, 0u) << "the demo's window did not show";
    x.PointerTo(kAtX, kAtY);
    if (c.stopped) {
        // Stopped, the program reads nothing: the server keeps the presses
        // for it until it goes on.
        kill(demo, SIGSTOP);
        int st = 0;
        ASSERT_EQ(waitpid(demo, &st, WUNTRACED), demo);
        ASSERT_TRUE(WIFSTOPPED(st));
    }
    if (c.apartMs > 300) {
        ServerClock clock(x.Dpy());
        x.ClickAt(kAtX, kAtY);
        // The first press is stamped by now; the second is made once the
        // server's clock has gone on by the gap.
        const Time first = clock.Now();
        EXPECT_TRUE(Eventually([&] { return clock.Now() - first >= Time(c.apartMs); }, 5000ms));
        x.ClickAt(kAtX, kAtY);
    } else {
        // Presses a double click apart, as a user makes them.
        x.Xdotool({"click", "--repeat", "2", "--delay", std::to_string(c.apartMs), "1"});
    }
    if (c.stopped) kill(demo, SIGCONT);
    const std::string caption = TwoPresses(x, w);
    Kill(demo);
    ASSERT_GE(caption.size(), 12u) << "the demo did not take two presses: " << caption;
    // "Clicks: SD 100": the kinds, then the time between the presses as
    // their messages tell it.
    EXPECT_EQ(caption.substr(8, 2), c.kinds) << caption;
    const int apart = std::stoi(caption.substr(11));
    if (c.kinds[1] == 'S')
        EXPECT_GE(apart, int(kDoubleClickTime.count())) << caption;
    else
        EXPECT_LT(apart, int(kDoubleClickTime.count())) << caption;
}

INSTANTIATE_TEST_SUITE_P(
    Reads, DoubleClicksOnX11,
    ::testing::Values(ClickCase{"FarApartReadTogether", 800, true, false, "SS"},
                      ClickCase{"CloseTogetherReadTogether", 100, true, false, "SD"},
                      ClickCase{"CloseTogetherReadApart", 100, false, true, "SD"}),
    [](const ::testing::TestParamInfo<ClickCase>& i) { return std::string(i.param.name); });

// Events in the order they are read: the server's stamp, the tick at which
// each is read, and the tick it is to be placed at.
struct Read {
    uint32_t server, read, happened;
};

TEST(EventTimesOnTheTickClock, KeepTheServersSpacingAndAreNeverLaterThanTheirRead) {
    const std::vector<std::vector<Read>> cases = {
        // Read at once, then two read together 900 ms late: 800 ms apart.
        {{5000, 100000, 100000}, {6000, 101900, 101000}, {6800, 101900, 101800}},
        // The first read late: a prompter read later moves the offset, and
        // what follows is spaced from there.
        {{5000, 100300, 100300}, {6000, 101000, 101000}, {6100, 101400, 101100}},
        // The server's clock wraps between two presses read together.
        {{0xFFFFFF00u, 100000, 100000}, {0xFFFFFFF0u, 100900, 100240}, {0x40u, 100900, 100320}},
        // The tick clock wraps.
        {{7000, 0xFFFFFFF0u, 0xFFFFFFF0u}, {7100, 0x200u, 0x54u}, {7400, 0x300u, 0x180u}},
        // The offset goes from just above zero to just below it.
        {{5000, 5016, 5016}, {6000, 5990, 5990}, {6500, 6700, 6490}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        plat::x11::EventClock clock;
        for (const Read& r : cases[i])
            EXPECT_EQ(clock.Happened(r.server, r.read), r.happened)
                << "case " << i << ", server time " << r.server;
    }
}
