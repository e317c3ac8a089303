// Kills a child process as it comes to one of its file operations, exactly:
// the child runs a piece of work traced by the test (ptrace), which counts
// the system calls that change a file or a folder as the child enters them
// (opens, locks, writes, cuts, flushes, mode, owner and attribute changes,
// renames, links and removals) and kills it with SIGKILL as it enters the
// one asked for, before that call runs. A kill at every operation in turn
// leaves every state the work can be cut in, whatever the machine's load.
#pragma once

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <initializer_list>

namespace testsupport {

// What became of the work.
enum class Cut {
    Killed,    // killed as it entered the operation asked for
    Ended,     // it ended before it came to that operation
    Untraced,  // the machine lets no process be traced
};

// Whether a system call changes a file or a folder.
inline bool ChangesFiles(long nr) {
    for (long n : {
#ifdef SYS_open
             long(SYS_open),
#endif
#ifdef SYS_creat
             long(SYS_creat),
#endif
#ifdef SYS_rename
             long(SYS_rename),
#endif
#ifdef SYS_link
             long(SYS_link),
#endif
#ifdef SYS_unlink
             long(SYS_unlink),
#endif
             long(SYS_openat),    long(SYS_flock),           long(SYS_fchmod),
             long(SYS_fchmodat),  long(SYS_fchown),          long(SYS_fchownat),
             long(SYS_fsetxattr), long(SYS_fremovexattr),    long(SYS_setxattr),
             long(SYS_lsetxattr), long(SYS_write),           long(SYS_pwrite64),
             long(SYS_writev),    long(SYS_copy_file_range), long(SYS_sendfile),
             long(SYS_fsync),     long(SYS_fdatasync),       long(SYS_ftruncate),
             long(SYS_renameat),  long(SYS_renameat2),       long(SYS_linkat),
             long(SYS_unlinkat)}) {
        if (nr == n) return true;
    }
    return false;
}

// Runs work in a child that is killed as it enters its `at`-th file
// operation (1: the first). The child ends with _exit(0) when the work
// returns. `operations` (when given) receives how many operations the child
// entered.
inline Cut RunKilledAtOperation(int at, const std::function<void()>& work,
                                int* operations = nullptr) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return Cut::Untraced;
    if (child == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(3);
        raise(SIGSTOP);
        work();
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return Cut::Untraced;
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return Cut::Untraced;
    }
    ptrace(PTRACE_SETOPTIONS, child, nullptr,
           reinterpret_cast<void*>(long(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL)));
    int count = 0;
    int deliver = 0;  // a signal the child got, passed on
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(long(deliver))) != 0)
            break;
        deliver = 0;
        if (waitpid(child, &status, 0) != child) break;
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            if (operations) *operations = count;
            return Cut::Ended;
        }
        if (!WIFSTOPPED(status)) continue;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            deliver = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
            continue;
        }
        __ptrace_syscall_info info{};
        if (ptrace(PTRACE_GET_SYSCALL_INFO, child, reinterpret_cast<void*>(sizeof info), &info) <=
            0)
            continue;
        if (info.op != PTRACE_SYSCALL_INFO_ENTRY || !ChangesFiles(long(info.entry.nr))) continue;
        if (++count < at) continue;
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        if (operations) *operations = count;
        return Cut::Killed;
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    if (operations) *operations = count;
    return Cut::Ended;
}

}  // namespace testsupport
