// WinExec and _spawnv: start a program from an argument vector with
// posix_spawn, never through a shell. _spawnv takes the vector as it is and
// gives back a process handle (GetExitCodeProcess, CloseHandle); WinExec
// splits a command line. The command line is split into the program (an
// absolute path, quoted or ending in ".EXE", else up to the first blank) and
// the rest, which the program receives unchanged as its one argument.
// Programs of this system keep the ".EXE" name in their command lines; the
// executable beside it carries the name without the extension. SearchPathA
// finds a program by that name as WinExec does; OpenProcess gives a handle to
// a running program (or to the one whose message is being handled) for its
// id and its executable (QueryFullProcessImageNameA).
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/handles.h"
#include "core/runtime.h"
#include "kernel/cp1252.h"
#include "kernel/file_info.h"
#include "kernel/paths.h"
#include "plat/modal.h"
#include "proc_stat.h"
#include "process.h"
#include "user/wm.h"

extern char** environ;

namespace plat::process {
namespace {

struct Process;
struct Child;

struct Spawner {
    std::vector<std::shared_ptr<Child>> unwatched;  // started programs no thread waits for
    std::vector<Process*> processes;                // the process handles not closed yet
    bool hooked = false;
};

Spawner& spawner() {
    static Spawner s;
    return s;
}

void closeProcess(Process* p);

// As a process's handles close when it ends, the handles the program kept
// are closed; programs still running are collected when they end (by their
// threads, or here when no thread waits for them).
void onShutdown() {
    while (!spawner().processes.empty()) closeProcess(spawner().processes.back());
    ReapChildren();
}

struct Split {
    std::string program;
    std::string rest;
};

bool endsWithExe(std::string_view s) {
    return s.size() >= 4 && cp1252::EqualNoCase(s.substr(s.size() - 4), ".EXE");
}

Split split(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    Split out;
    size_t end = std::string_view::npos;
    if (!line.empty() && line.front() == '"') {
        size_t close = line.find('"', 1);
        out.program =
            std::string(line.substr(1, close == std::string_view::npos ? close : close - 1));
        end = close == std::string_view::npos ? line.size() : close + 1;
    } else {
        // The first ".EXE" that ends a word ends the program's name, so a
        // folder with blanks in its name still names the program.
        for (size_t i = 0; i + 4 <= line.size(); ++i) {
            if (!endsWithExe(line.substr(0, i + 4))) continue;
            if (i + 4 == line.size() || line[i + 4] == ' ' || line[i + 4] == '\t') {
                end = i + 4;
                break;
            }
        }
        if (end == std::string_view::npos) end = std::min(line.find_first_of(" \t"), line.size());
        out.program = std::string(line.substr(0, end));
    }
    if (end < line.size()) {
        std::string_view rest = line.substr(end);
        // One blank separates the program from its argument.
        if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
        out.rest = std::string(rest);
    }
    return out;
}

bool isFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The executable a resolved program path names: "X.EXE" is the file "X"
// beside it when there is one, else the file itself. "" when neither exists.
std::string executableFor(const std::string& path) {
    std::string last = path::LastComponent(path);
    if (endsWithExe(last)) {
        std::string folder = path::Folder(path);
        std::string found = path::FindInFolder(folder, last.substr(0, last.size() - 4));
        if (!found.empty()) {
            std::string full = folder == "/" ? "/" + found : folder + "/" + found;
            if (isFile(full)) return full;
        }
    }
    return isFile(path) ? path : "";
}

UINT fromErrno(int e) {
    switch (e) {
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM: return ERROR_ACCESS_DENIED;
        case ENOEXEC: return ERROR_BAD_FORMAT;
        case ENOMEM:
        case EAGAIN: return 0;  // out of memory or processes
        default: return ERROR_GEN_FAILURE;
    }
}

// A started program. A thread of its own waits for it, so that it is
// collected the moment it ends (never left a zombie until someone asks) and
// its exit code is kept for GetExitCodeProcess. The thread and the process
// handle share the record; whichever lets go last frees it.
struct Child {
    pid_t pid = 0;
    std::atomic<bool> ended{false};
    std::atomic<DWORD> exitCode{STILL_ACTIVE};
    // Once it has ended (GetProcessTimes): when, and the processor time it
    // spent, in 100-nanosecond units.
    std::atomic<int64_t> exitTime{0};
    std::atomic<int64_t> userTime{0};
    std::atomic<int64_t> kernelTime{0};
};

DWORD exitCodeOf(int status) {
    return WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status))
                             : 128u + static_cast<DWORD>(WTERMSIG(status));
}

int64_t hundredNanos(const timeval& t) {
    return int64_t(t.tv_sec) * 10000000 + t.tv_usec * 10;
}

// What the end of a child tells: its exit code, when and its times.
void noteEnd(Child& child, pid_t collected, int status, const rusage& usage) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    child.exitTime = FileTimeValue(kernel::ToFileTime(now));
    child.userTime = hundredNanos(usage.ru_utime);
    child.kernelTime = hundredNanos(usage.ru_stime);
    child.exitCode = collected == child.pid ? exitCodeOf(status) : 0;
    child.ended = true;
}

std::shared_ptr<Child> watch(pid_t pid) {
    auto child = std::make_shared<Child>();
    child->pid = pid;
    try {
        std::thread([child] {
            int status = 0;
            rusage usage{};
            pid_t r;
            do r = wait4(child->pid, &status, 0, &usage);
            while (r < 0 && errno == EINTR);
            noteEnd(*child, r, status, usage);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the program is looked for by the next start,
        // by GetExitCodeProcess and at shutdown.
        spawner().unwatched.push_back(child);
    }
    return child;
}

// A program started by _spawnv (child), or opened by OpenProcess (no child),
// as its process handle knows it.
struct Process {
    std::shared_ptr<Child> child;
    HANDLE handle = nullptr;
    DWORD pid = 0;
    // Its start (clock ticks since the boot) and serial (ProcessSerial),
    // which tell it from a process that takes its id once it has ended;
    // kUnknownStart and 0 when they could not be read.
    uint64_t startTicks = kUnknownStart;
    uint64_t serial = 0;
    std::string image;  // the real path of its executable when it started or was opened
};

HANDLE addProcess(Process* p) {
    p->handle = MakeHandle<HANDLE>(HandleKind::Process, p);
    spawner().processes.push_back(p);
    return p->handle;
}

// The real path of a file; "" when it has none.
std::string realPath(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    std::string out = real ? real : "";
    free(real);
    return out;
}

int startProcess(const std::vector<std::string>& args, pid_t& pid) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_init(&actions);
    // The program starts with default signal handling and none blocked, and
    // inherits no descriptor of ours beyond the standard three.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return rc;
}

UINT spawn(const std::vector<std::string>& args) {
    pid_t pid = 0;
    int rc = startProcess(args, pid);
    if (rc != 0) return fromErrno(rc);
    watch(pid);
    return 33;
}

void hookShutdown() {
    if (!spawner().hooked) {
        runtime::AtShutdown(&onShutdown);
        spawner().hooked = true;
    }
}

// Tells a listening harness of a start; true when it answered instead.
bool answeredStart(const char* text, const std::string& exe, UINT flags,
                   std::vector<std::string>& args, intptr_t& answer) {
    auto describe = [&](plat::ModalEvent& event) {
        event.kind = "exec";
        event.text = text;
        event.caption = exe;
        event.flags = flags;
        event.data = &args;
    };
    return AskModalListener(describe, answer);
}

// The executable a program path names, or "" with errno set.
std::string resolveProgram(const char* program) {
    std::string resolved;
    uint32_t error = 0;
    errno = ENOENT;
    if (!program || !*program || !path::TryResolve(program, resolved, error)) return "";
    if (resolved.empty() || resolved[0] != '/' || !isFolder(path::Folder(resolved))) return "";
    return executableFor(resolved);
}

}  // namespace

void ReapChildren() {
    auto& kids = spawner().unwatched;
    for (size_t i = 0; i < kids.size();) {
        Child& c = *kids[i];
        int status = 0;
        rusage usage{};
        pid_t r = wait4(c.pid, &status, WNOHANG, &usage);
        if (r == c.pid || (r < 0 && errno == ECHILD)) {
            noteEnd(c, r, status, usage);
            kids.erase(kids.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

}  // namespace plat::process

using namespace plat;
using namespace plat::process;

UINT WINAPI WinExec(LPCSTR commandLine, UINT showCommand) {
    hookShutdown();
    ReapChildren();
    if (!commandLine) return ERROR_FILE_NOT_FOUND;
    Split parts = split(commandLine);
    if (parts.program.empty()) return ERROR_FILE_NOT_FOUND;
    std::string resolved;
    uint32_t error = 0;
    if (!path::TryResolve(parts.program.c_str(), resolved, error))
        return error > 31 ? ERROR_PATH_NOT_FOUND : error;
    // Programs are started by absolute paths only, never found in the
    // current folder or a search path.
    if (resolved.empty() || resolved[0] != '/') return ERROR_FILE_NOT_FOUND;
    if (!isFolder(path::Folder(resolved))) return ERROR_PATH_NOT_FOUND;
    std::string exe = executableFor(resolved);
    if (exe.empty()) return ERROR_FILE_NOT_FOUND;

    std::vector<std::string> args{exe};
    if (!parts.rest.empty()) args.push_back(parts.rest);
    // A modal listener may answer for the program instead of starting it.
    intptr_t answer = 0;
    if (answeredStart(commandLine, exe, showCommand, args, answer))
        return static_cast<UINT>(answer);
    return spawn(args);
}

intptr_t _spawnv(int mode, const char* program, const char* const* argv) {
    hookShutdown();
    ReapChildren();
    if (mode != _P_NOWAIT || !argv || !argv[0]) {
        errno = EINVAL;
        return -1;
    }
    std::string exe = resolveProgram(program);
    if (exe.empty()) return -1;
    // The program sees its own executable as argv[0]; the rest goes as given.
    std::vector<std::string> args{exe};
    std::string text = exe;
    for (size_t i = 1; argv[i]; ++i) {
        args.emplace_back(argv[i]);
        text += ' ';
        text += argv[i];
    }
    intptr_t answer = 0;
    if (answeredStart(text.c_str(), exe, SW_SHOWNORMAL, args, answer)) return answer;
    pid_t pid = 0;
    int rc = startProcess(args, pid);
    if (rc != 0) {
        errno = rc;
        return -1;
    }
    // Known before anything may collect it: until then its id is its own,
    // even when it has ended already.
    Running known;
    ReadChild(pid, known);
    auto* p = new Process{watch(pid)};
    p->pid = static_cast<DWORD>(pid);
    p->startTicks = known.startTicks;
    p->serial = known.serial;
    p->image = realPath(exe);
    return reinterpret_cast<intptr_t>(addProcess(p));
}

BOOL WINAPI GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
    Process* p = Lookup<Process>(process, HandleKind::Process);
    if (!p || !p->child || !exitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Child& c = *p->child;
    if (!c.ended) ReapChildren();
    *exitCode = c.ended ? c.exitCode.load() : STILL_ACTIVE;
    return TRUE;
}

DWORD WINAPI GetProcessId(HANDLE process) {
    Process* p = Lookup<Process>(process, HandleKind::Process);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return p->pid;
}

BOOL WINAPI GetProcessTimes(HANDLE process, LPFILETIME creationTime, LPFILETIME exitTime,
                            LPFILETIME kernelTime, LPFILETIME userTime) {
    Process* p = Lookup<Process>(process, HandleKind::Process);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!creationTime || !exitTime || !kernelTime || !userTime) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (p->startTicks == kUnknownStart) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    *creationTime = StartFileTime(p->startTicks);
    *exitTime = *kernelTime = *userTime = FILETIME{};
    if (p->child && !p->child->ended) ReapChildren();
    if (p->child && p->child->ended) {
        const Child& c = *p->child;
        *exitTime = FileTimeOf(c.exitTime);
        *kernelTime = FileTimeOf(c.kernelTime);
        *userTime = FileTimeOf(c.userTime);
        return TRUE;
    }
    // Running (or, for one this program did not start, ended unseen): its
    // times so far while the id is still its own.
    ProcStat stat;
    if (ReadProcStat(static_cast<pid_t>(p->pid), stat) && stat.startTicks == p->startTicks) {
        *kernelTime = TicksFileTime(stat.kernelTicks);
        *userTime = TicksFileTime(stat.userTicks);
    }
    return TRUE;
}

BOOL WINAPI CompareObjectHandles(HANDLE first, HANDLE second) {
    const Process* a = Lookup<Process>(first, HandleKind::Process);
    const Process* b = Lookup<Process>(second, HandleKind::Process);
    if (!a || !b)
        return first == second &&
               HandleKindOf(reinterpret_cast<uintptr_t>(first)) != HandleKind::None;
    // One process: the id, and what tells it from a later process of that id.
    if (a->pid != b->pid || a->startTicks == kUnknownStart || a->startTicks != b->startTicks)
        return FALSE;
    return !a->serial || !b->serial || a->serial == b->serial;
}

HANDLE WINAPI OpenProcess(DWORD access, BOOL inheritHandle, DWORD processId) {
    (void)inheritHandle;  // no program this layer starts inherits a handle
    // A handle the program keeps open to its end is closed at shutdown.
    hookShutdown();
    if (processId == 0 || processId > 0x7FFFFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (access == 0 ||
        (access & ~DWORD(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_QUERY_INFORMATION)) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    auto* p = new Process;
    p->pid = processId;
    const wm::MessageSender* sender = wm::CurrentMessageSender();
    if (sender && sender->processId == processId) {
        // The program whose message is being handled, as it was when the
        // message came: it may have ended since, and its id gone to another.
        p->startTicks = sender->startTicks;
        p->serial = sender->serial;
        p->image = sender->image;
    } else {
        // The process that has the id now, read while it is held, so that
        // its start and executable are its own.
        Running running;
        if (ReadRunning(static_cast<pid_t>(processId), running)) {
            p->startTicks = running.startTicks;
            p->serial = running.serial;
            p->image = std::move(running.image);
        }
        if (running.denied) {
            // Another user's: this user may not know what it runs.
            delete p;
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
    }
    if (p->startTicks == kUnknownStart) {
        // No such process (any more), or one that ended before it was known.
        delete p;
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return addProcess(p);
}

BOOL WINAPI QueryFullProcessImageNameA(HANDLE process, DWORD flags, LPSTR exeName, PDWORD size) {
    Process* p = Lookup<Process>(process, HandleKind::Process);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (flags != 0 || !exeName || !size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (p->image.empty()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const std::string spelled = path::ProgramSpelling(p->image);
    if (*size <= spelled.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    memcpy(exeName, spelled.c_str(), spelled.size() + 1);
    *size = static_cast<DWORD>(spelled.size());
    return TRUE;
}

DWORD WINAPI SearchPathA(LPCSTR path, LPCSTR fileName, LPCSTR extension, DWORD bufferLength,
                         LPSTR buffer, LPSTR* filePart) {
    if (!path || !*path || !fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name = fileName;
    const size_t base = name.find_last_of("\\/");
    if (extension && *extension &&
        name.find('.', base == std::string::npos ? 0 : base + 1) == std::string::npos)
        name += extension;
    std::string found;
    for (std::string_view folders = path; found.empty() && !folders.empty();) {
        const size_t end = std::min(folders.find(';'), folders.size());
        const std::string folder(folders.substr(0, end));
        folders.remove_prefix(std::min(end + 1, folders.size()));
        if (folder.empty()) continue;
        std::string resolved;
        uint32_t error = 0;
        if (!path::TryResolve((folder + "\\" + name).c_str(), resolved, error)) continue;
        struct stat st;
        if (endsWithExe(name))
            found = executableFor(resolved);
        else if (stat(resolved.c_str(), &st) == 0)
            found = resolved;
    }
    if (found.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    const std::string spelled = path::ProgramSpelling(found);
    if (!buffer || bufferLength <= spelled.size()) return static_cast<DWORD>(spelled.size() + 1);
    memcpy(buffer, spelled.c_str(), spelled.size() + 1);
    if (filePart) *filePart = buffer + spelled.find_last_of('/') + 1;
    return static_cast<DWORD>(spelled.size());
}

DWORD WINAPI GetCurrentProcessId(void) {
    return static_cast<DWORD>(getpid());
}

BOOL WINAPI CloseHandle(HANDLE object) {
    Process* p = Lookup<Process>(object, HandleKind::Process);
    if (!p && (plat::kernel::CloseFileHandle(object) || plat::process::CloseSnapshot(object)))
        return TRUE;
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    closeProcess(p);
    return TRUE;
}

namespace plat::process {
namespace {

void closeProcess(Process* p) {
    auto& open = spawner().processes;
    open.erase(std::remove(open.begin(), open.end(), p), open.end());
    FreeHandle(reinterpret_cast<uintptr_t>(p->handle));
    delete p;
}

}  // namespace
}  // namespace plat::process
