// A program of the layer started on a display: one that answers but whose
// default visual the layer cannot draw in is named as such, with its depth
// and masks; one named that cannot be opened is named too, and with none
// named it is "no display". Either way the program ends at once with a
// non-zero code; on a 24-bit display the same program runs to its end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <cstring>
#include <optional>

#include "x11_display.h"

using namespace x11test;

namespace {

struct Ended {
    bool ended = false;
    int code = -1;
    std::string err;  // what it wrote on stderr
};

// Runs the one-file program ("quit now": it closes itself once painted) on
// the display (none: no DISPLAY at all), with the X11 backend, and reads its
// stderr until it ends.
Ended RunOn(const std::optional<std::string>& display) {
    Ended r;
    int fds[2];
    if (pipe(fds) != 0) return r;
    std::vector<std::string> envs{"PLATFORM_BACKEND=x11"};
    if (display) envs.push_back("DISPLAY=" + *display);
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) envs.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    char program[] = SINGLE_SOURCE_PROGRAM, quit[] = "quit", now[] = "now";
    char* argv[] = {program, quit, now, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return r;
    }
    const auto end = std::chrono::steady_clock::now() + 20s;
    pollfd p{fds[0], POLLIN, 0};
    char buf[512];
    while (std::chrono::steady_clock::now() < end) {
        if (poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = read(fds[0], buf, sizeof(buf));
        if (n <= 0) break;  // the program closed it: it ended
        r.err.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    r.ended = WaitExit(pid, status, 5000ms);
    if (!r.ended) Kill(pid);
    if (r.ended && WIFEXITED(status)) r.code = WEXITSTATUS(status);
    return r;
}

// A display number no server of this machine holds (neither its lock nor
// its socket is there).
std::string UnusedDisplay() {
    for (int n = 700; n < 1000; ++n) {
        const std::string num = std::to_string(n);
        if (access(("/tmp/.X" + num + "-lock").c_str(), F_OK) != 0 &&
            access(("/tmp/.X11-unix/X" + num).c_str(), F_OK) != 0)
            return ":" + num;
    }
    return {};
}

struct Refused {
    const char* name;
    const char* screen;  // Xvfb's -screen size and depth
    const char* visual;  // what the message says of its default visual
};

void PrintTo(const Refused& r, std::ostream* os) {
    *os << r.screen;
}

class DisplayRefused : public testing::TestWithParam<Refused> {};

TEST_P(DisplayRefused, IsNamedWithItsDepthAndMasks) {
    Xvfb x(GetParam().screen);
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    const Ended r = RunOn(x.Name());
    ASSERT_TRUE(r.ended) << "the program did not end";
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("the display " + x.Name() + " cannot be used: its default visual has " +
                         GetParam().visual + "; 24-bit TrueColor"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("no display"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Visuals, DisplayRefused,
    testing::Values(Refused{"Depth16", "800x600x16", "depth 16 (masks f800 7e0 1f)"},
                    Refused{"Depth8", "800x600x8", "depth 8 (masks 0 0 0)"}),
    [](const testing::TestParamInfo<Refused>& i) { return std::string(i.param.name); });

TEST(DisplayOpen, ThatCannotBeOpenedIsNamed) {
    const std::string display = UnusedDisplay();
    ASSERT_FALSE(display.empty());
    const Ended r = RunOn(display);
    ASSERT_TRUE(r.ended) << "the program did not end";
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("cannot open display " + display +
                         ": set DISPLAY for X11, or PLATFORM_BACKEND=headless"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("no display"), std::string::npos) << r.err;
}

// No DISPLAY, or an empty one, names no display to open.
TEST(DisplayOpen, NotNamedIsNoDisplay) {
    for (const std::optional<std::string>& display : {std::optional<std::string>{}, {""}}) {
        const Ended r = RunOn(display);
        ASSERT_TRUE(r.ended) << "the program did not end";
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find("no display: set DISPLAY for X11, or PLATFORM_BACKEND=headless"),
                  std::string::npos)
            << (display ? "DISPLAY empty: " : "no DISPLAY: ") << r.err;
        EXPECT_EQ(r.err.find("cannot open"), std::string::npos) << r.err;
    }
}

TEST(DisplayOpen, OfTwentyFourBitsRunsTheProgram) {
    Xvfb x("800x600x24");
    ASSERT_TRUE(x.Up()) << "Xvfb did not come up";
    const Ended r = RunOn(x.Name());
    ASSERT_TRUE(r.ended) << "the program did not end";
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("cannot be used"), std::string::npos) << r.err;
}

}  // namespace
