// The children of the test's process, read from /proc: those running and
// those that have ended and were never collected (zombies).
#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace testsupport {

struct Children {
    int running = 0;
    int zombies = 0;
};

inline Children ChildProcesses() {
    namespace fs = std::filesystem;
    Children n;
    std::error_code ec;
    for (fs::directory_iterator d("/proc", ec), end; !ec && d != end; d.increment(ec)) {
        std::ifstream in(d->path() / "stat");
        std::string line;
        if (!std::getline(in, line)) continue;
        size_t close = line.rfind(')');  // the command name may hold anything
        if (close == std::string::npos || close + 2 > line.size()) continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        long parent = 0;
        rest >> state >> parent;
        if (parent != getpid()) continue;
        ++(state == 'Z' ? n.zombies : n.running);
    }
    return n;
}

// Waits for every child to have ended and been collected, up to half a
// minute (a loaded machine may take seconds to end a program); the children
// as they were then.
inline Children WaitForChildrenCollected() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    Children c;
    for (;;) {
        c = ChildProcesses();
        if ((c.running == 0 && c.zombies == 0) || std::chrono::steady_clock::now() > end) break;
        usleep(5000);
    }
    return c;
}

}  // namespace testsupport
