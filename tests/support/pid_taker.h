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
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

namespace testsupport {

inline constexpr const char* kLastPidFile = "/proc/sys/kernel/ns_last_pid";

// Whether this process may choose the id of the next process made.
inline bool CanChooseProcessIds() {
    const int fd = open(kLastPidFile, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// Starts processes with `start` (which starts one held from doing anything
// yet, and gives its id, or -1) until one has the id `wanted`, ending and
// collecting each other one: that one's id, or -1 when none got it in time
// (another process holds it, or the starts keep failing).
inline pid_t StartWithId(pid_t wanted, const std::function<pid_t()>& start,
                         std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    if (wanted <= 1) return -1;
    const auto end = std::chrono::steady_clock::now() + limit;
    const std::string below = std::to_string(wanted - 1);
    while (std::chrono::steady_clock::now() < end) {
        if (kill(wanted, 0) == 0) return -1;  // taken, and not by us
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
