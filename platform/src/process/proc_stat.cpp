#include "proc_stat.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "kernel/file_info.h"

#ifndef PID_FS_MAGIC
#define PID_FS_MAGIC 0x50494446
#endif

namespace plat::process {
namespace {

std::string readSmallFile(const std::string& path) {
    std::string text;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buf[1024];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > 16384) break;
    }
    close(fd);
    return text;
}

int64_t nanos(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t ticksPerSecond() {
    static const int64_t hz = [] {
        long n = sysconf(_SC_CLK_TCK);
        return n > 0 ? int64_t(n) : int64_t(100);
    }();
    return hz;
}

// Clock ticks in 100-nanosecond units.
int64_t ticksInHundredNanos(uint64_t ticks) {
    const int64_t hz = ticksPerSecond();
    const int64_t t = static_cast<int64_t>(ticks);
    return t / hz * 10000000 + t % hz * 10000000 / hz;
}

}  // namespace

FILETIME FileTimeOf(int64_t hundredNanos) {
    if (hundredNanos < 0) hundredNanos = 0;
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(hundredNanos & 0xFFFFFFFF);
    ft.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(hundredNanos) >> 32);
    return ft;
}

int64_t FileTimeValue(const FILETIME& ft) {
    return int64_t(ft.dwHighDateTime) << 32 | ft.dwLowDateTime;
}

bool ReadProcStat(pid_t pid, ProcStat& out) {
    if (pid <= 0) return false;
    const std::string stat = readSmallFile("/proc/" + std::to_string(pid) + "/stat");
    // "pid (name) state ppid ..." where the name may hold blanks and
    // parentheses: the fields go on after the last ')'.
    const size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    // Fields 3 (state) to 22 (starttime) of proc(5).
    const char* p = stat.c_str() + close + 1;
    while (*p == ' ') ++p;
    if (!*p) return false;
    ProcStat s;
    s.state = *p++;
    uint64_t field[23] = {};
    for (int i = 4; i <= 22; ++i) {
        char* end = nullptr;
        errno = 0;
        // Some fields may be negative (priority, nice): read as signed, kept as bits.
        const long long v = std::strtoll(p, &end, 10);
        if (end == p || errno == ERANGE) return false;
        field[i] = static_cast<uint64_t>(v);
        p = end;
    }
    s.parent = static_cast<DWORD>(field[4]);
    s.userTicks = field[14];
    s.kernelTicks = field[15];
    s.threads = static_cast<DWORD>(field[20]);
    s.startTicks = field[22];
    s.name = stat.substr(open + 1, close - open - 1);
    out = std::move(s);
    return true;
}

FILETIME StartFileTime(uint64_t startTicks) {
    // The wall clock's time at the boot, in 100-nanosecond units since 1601.
    static const int64_t boot = [] {
        const int64_t sinceBoot = nanos(CLOCK_BOOTTIME);
        const int64_t now = nanos(CLOCK_REALTIME);
        timespec at{};
        at.tv_sec = static_cast<time_t>((now - sinceBoot) / 1000000000);
        at.tv_nsec = static_cast<long>((now - sinceBoot) % 1000000000);
        return FileTimeValue(kernel::ToFileTime(at));
    }();
    return FileTimeOf(boot + ticksInHundredNanos(startTicks));
}

FILETIME TicksFileTime(uint64_t ticks) {
    return FileTimeOf(ticksInHundredNanos(ticks));
}

std::string ImageOf(pid_t pid, bool* denied) {
    if (denied) *denied = false;
    if (pid <= 0) return "";
    char* real = realpath(("/proc/" + std::to_string(pid) + "/exe").c_str(), nullptr);
    if (!real) {
        if (denied) *denied = errno == EACCES || errno == EPERM;
        return "";
    }
    std::string image = real;
    free(real);
    return image;
}

uint64_t ProcessSerial(int pidfd) {
    struct statfs fs;
    struct stat st;
    if (fstatfs(pidfd, &fs) != 0 || fs.f_type != PID_FS_MAGIC || fstat(pidfd, &st) != 0) return 0;
    return static_cast<uint64_t>(st.st_ino);
}

bool ReadRunningHeld(int pidfd, pid_t pid, Running& out) {
    ProcStat stat;
    if (!ReadProcStat(pid, stat)) return false;
    Running r;
    r.startTicks = stat.startTicks;
    r.serial = ProcessSerial(pidfd);
    r.image = ImageOf(pid, &r.denied);
    // Still running once all of it is read: the id was its own throughout.
    // (A descriptor of a process that has ended reads as ready.)
    pollfd ended{pidfd, POLLIN, 0};
    int n;
    do n = poll(&ended, 1, 0);
    while (n < 0 && errno == EINTR);
    if (n != 0) return false;
    out = std::move(r);
    return true;
}

bool ReadRunning(pid_t pid, Running& out) {
    if (pid <= 0) return false;
    // Called directly: the C library's wrapper is new and not everywhere.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        const bool ok = ReadRunningHeld(pidfd, pid, out);
        close(pidfd);
        return ok;
    }
    if (errno != ENOSYS) return false;
    // A system without process descriptors: what the id names as it is read.
    ProcStat stat;
    if (!ReadProcStat(pid, stat) || stat.state == 'Z' || stat.state == 'X') return false;
    Running r;
    r.startTicks = stat.startTicks;
    r.image = ImageOf(pid, &r.denied);
    out = std::move(r);
    return true;
}

bool ReadChild(pid_t pid, Running& out) {
    ProcStat stat;
    if (!ReadProcStat(pid, stat)) return false;
    Running r;
    r.startTicks = stat.startTicks;
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        r.serial = ProcessSerial(pidfd);
        close(pidfd);
    }
    out = std::move(r);
    return true;
}

}  // namespace plat::process
