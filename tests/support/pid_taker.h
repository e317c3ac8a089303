// A process that takes the id of one that has ended, as the system may give
// that id to any process started later. The pid namespace's last id given is
// set just below the one wanted (/proc/sys/kernel/ns_last_pid, which root
// may write), so that the next process made gets it, unless another process
// of the machine is made in between: then the one started is ended and the
// start made again, until the time given runs out.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace testsupport {

inline constexpr const char* kLastPidFile = "/proc/sys/kernel/ns_last_pid";

// Whether this process may choose the id of the next process made.
inline bool CanChooseProcessIds() {
    const int fd = open(kLastPidFile, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// The start of a process, in clock ticks since the boot; 0 when it cannot
// be read.
inline uint64_t StartTicksOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // Fields 3 (the state) to 22 (the start).
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) return std::stoull(field);
    return 0;
}

// Starts processes with `start` (which starts one held from doing anything
// yet, and gives its id, or -1) until one has the id `wanted`, ending and
// collecting each other one: that one's id, or -1 when none got it in time
// (another process holds it all that time, or the starts keep failing). A
// process of the machine started just after the id was set below the one
// wanted takes it first: the id is tried again once that process has
// ended, as most that a busy machine starts meanwhile soon do. The ended process
// started at `endedStart` (StartTicksOf): the first try waits for the next
// clock tick, as a system that numbers processes no other way tells them
// apart by the tick they start in, and a program's id is taken that late.
inline pid_t StartWithId(pid_t wanted, uint64_t endedStart, const std::function<pid_t()>& start,
                         std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    if (wanted <= 1) return -1;
    const auto end = std::chrono::steady_clock::now() + limit;
    const int64_t hz = sysconf(_SC_CLK_TCK) > 0 ? sysconf(_SC_CLK_TCK) : 100;
    auto ticksNow = [hz] {
        timespec now{};
        clock_gettime(CLOCK_BOOTTIME, &now);
        return uint64_t(now.tv_sec) * uint64_t(hz) +
               uint64_t(now.tv_nsec) * uint64_t(hz) / 1000000000;
    };
    while (ticksNow() <= endedStart && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string below = std::to_string(wanted - 1);
    while (std::chrono::steady_clock::now() < end) {
        if (kill(wanted, 0) == 0) {  // taken, and not by us
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const int fd = open(kLastPidFile, O_WRONLY | O_CLOEXEC);
        if (fd < 0) return -1;
        const bool set = write(fd, below.data(), below.size()) == ssize_t(below.size());
        close(fd);
        if (!set) return -1;
        const pid_t got = start();
        if (got == wanted) return got;
        if (got > 0) {
            kill(got, SIGKILL);
            int status = 0;
            waitpid(got, &status, 0);
        }
    }
    return -1;
}

}  // namespace testsupport
