// Programs started with WinExec, libraries, registered messages and the
// channel between programs, through the public calls (and, for the checks of
// the channel's folder and of peers, the channel's own wire format).
#include <gtest/gtest.h>
#include <sched.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <signal.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "plat/harness.h"
#include "plat/harness_process.h"
#include "in_child.h"
#include "pid_taker.h"
#include "planted_channel.h"
#include "process/endpoint.h"
#include "process/process.h"
#include "windows.h"
#include "tlhelp32.h"
#include "zombies.h"

namespace fs = std::filesystem;

namespace {

// Copies the helper program into the session's folder under a name that
// selects what it does.
std::string installHelper(const harness::Session& s, const std::string& name) {
    std::string to = s.Folder() + "/" + name;
    fs::copy_file(PROCESS_HELPER, to, fs::copy_options::overwrite_existing);
    return to;
}

std::string winPath(const harness::Session& s, const std::string& name) {
    return s.Folder() + "\\" + name;
}

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Waits (in real time) until pred holds, pumping this process's messages:
// up to half a minute, a bound for a loaded machine, where a program takes
// seconds to start.
template <class Pred>
bool waitFor(Pred pred, int ms = 30000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
}

}  // namespace

// ---- WinExec --------------------------------------------------------------------

TEST(WinExec, StartsTheExecutableBesideTheExeNameWithItsArgument) {
    harness::Session s;
    installHelper(s, "echo");
    std::string out = winPath(s, "OUT.TXT");
    UINT r = WinExec((winPath(s, "ECHO.EXE") + " " + out).c_str(), SW_SHOWNORMAL);
    ASSERT_GT(r, 31u);
    std::string file = s.Folder() + "/OUT.TXT";
    ASSERT_TRUE(waitFor([&] { return readLines(file).size() >= 3; }));
    std::vector<std::string> lines = readLines(file);
    EXPECT_EQ(lines[0], s.Folder() + "/echo");  // argv[0]: the absolute executable path
    EXPECT_EQ(lines[1], out);                   // argv[1]: the rest of the line, as given
    // The other program gives a name the same id as this one.
    EXPECT_EQ(lines[2], std::to_string(RegisterWindowMessageA("CLOSING SPREADSHEET")));
    ASSERT_EQ(harness::Spawned().size(), 1u);
    EXPECT_EQ(harness::Spawned()[0], (std::vector<std::string>{s.Folder() + "/echo", out}));
}

TEST(WinExec, FailuresAreValuesOf31OrLess) {
    harness::Session s;
    std::string plain = s.Folder() + "/PLAIN.EXE";
    std::ofstream(plain) << "not a program";
    fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write);
    struct Case {
        std::string line;
        UINT want;
    } cases[] = {
        {winPath(s, "MISSING.EXE") + " x", ERROR_FILE_NOT_FOUND},
        {winPath(s, "NOFOLDER\\X.EXE"), ERROR_PATH_NOT_FOUND},
        {"ECHO.EXE", ERROR_FILE_NOT_FOUND},  // relative: never looked up in the current folder
        {"", ERROR_FILE_NOT_FOUND},
        {winPath(s, "PLAIN.EXE"), ERROR_ACCESS_DENIED},  // a file that cannot be run
    };
    installHelper(s, "echo");  // present in the current folder, still not found by "ECHO.EXE"
    for (const Case& c : cases) EXPECT_EQ(WinExec(c.line.c_str(), SW_SHOWNORMAL), c.want) << c.line;
    EXPECT_EQ(WinExec(nullptr, SW_SHOWNORMAL), static_cast<UINT>(ERROR_FILE_NOT_FOUND));
}

TEST(WinExec, TheHarnessCanAnswerAStartAndSeesItsArgumentVector) {
    harness::Session s;
    installHelper(s, "prtqueue");
    std::vector<std::string> seen;
    s.OnModal([&](harness::ModalEvent& e, intptr_t& result) {
        if (e.kind != "exec") return false;
        seen = *static_cast<std::vector<std::string>*>(e.data);
        result = 42;
        return true;
    });
    // The print hand-off: a raw mode byte right after the file name.
    std::string line = winPath(s, "PRTQUEUE.EXE") + " " + winPath(s, "PRINT.TMP") + "\x02";
    EXPECT_EQ(WinExec(line.c_str(), SW_SHOWNORMAL), 42u);
    EXPECT_EQ(seen, (std::vector<std::string>{s.Folder() + "/prtqueue",
                                              winPath(s, "PRINT.TMP") + "\x02"}));
    ASSERT_FALSE(s.ModalLog().empty());
    EXPECT_EQ(s.ModalLog().back().kind, "exec");
    EXPECT_EQ(s.ModalLog().back().text, line);
}

// ---- _spawnv and process handles --------------------------------------------------

TEST(Spawnv, StartsFromAnArgumentVectorAndReportsTheProcessUntilItEnds) {
    harness::Session s;
    installHelper(s, "echo");
    // Blanks and bytes above 127 stay inside their argument.
    std::string out = winPath(s, "OUT \xE9.TXT");
    std::string program = winPath(s, "ECHO.EXE");
    const char* argv[] = {program.c_str(), out.c_str(), nullptr};
    intptr_t started = _spawnv(_P_NOWAIT, program.c_str(), argv);
    ASSERT_NE(started, -1);
    HANDLE process = reinterpret_cast<HANDLE>(started);
    DWORD code = 0;
    ASSERT_TRUE(
        waitFor([&] { return GetExitCodeProcess(process, &code) && code != STILL_ACTIVE; }));
    EXPECT_EQ(code, 0u);
    // The ended process keeps answering until its handle is closed.
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(CloseHandle(process));
    EXPECT_FALSE(GetExitCodeProcess(process, &code));
    EXPECT_FALSE(CloseHandle(process));
    // The file system spells the name in UTF-8.
    std::vector<std::string> lines = readLines(s.Folder() + "/OUT \xC3\xA9.TXT");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], out);
    ASSERT_EQ(harness::Spawned().size(), 1u);
    EXPECT_EQ(harness::Spawned()[0], (std::vector<std::string>{s.Folder() + "/echo", out}));
}

// A program that ends is collected at once, whether or not its handle is
// kept or anybody asks for its exit code: none is left a zombie, and the
// exit code is still there to read.
TEST(Spawnv, AnEndedProgramIsCollectedAtOnceAndKeepsItsExitCode) {
    harness::Session s;
    installHelper(s, "echo");
    std::string program = winPath(s, "ECHO.EXE");
    const char* bare[] = {program.c_str(), nullptr};  // no file to write: ends with 2
    intptr_t failing = _spawnv(_P_NOWAIT, program.c_str(), bare);
    ASSERT_NE(failing, -1);
    std::string kept = winPath(s, "KEPT.TXT"), closed = winPath(s, "CLOSED.TXT");
    const char* keptArgv[] = {program.c_str(), kept.c_str(), nullptr};
    const char* closedArgv[] = {program.c_str(), closed.c_str(), nullptr};
    intptr_t held = _spawnv(_P_NOWAIT, program.c_str(), keptArgv);
    ASSERT_NE(held, -1);
    intptr_t dropped = _spawnv(_P_NOWAIT, program.c_str(), closedArgv);
    ASSERT_NE(dropped, -1);
    EXPECT_TRUE(CloseHandle(reinterpret_cast<HANDLE>(dropped)));
    ASSERT_GT(WinExec((program + " " + winPath(s, "EXEC.TXT")).c_str(), SW_SHOWNORMAL), 31u);
    for (const char* name : {"KEPT.TXT", "CLOSED.TXT", "EXEC.TXT"})
        ASSERT_TRUE(waitFor([&] { return readLines(s.Folder() + "/" + name).size() >= 3; }));
    const testsupport::Children left = testsupport::WaitForChildrenCollected();
    EXPECT_EQ(left.running, 0);
    EXPECT_EQ(left.zombies, 0);
    DWORD code = 0;
    HANDLE process = reinterpret_cast<HANDLE>(failing);
    ASSERT_TRUE(
        waitFor([&] { return GetExitCodeProcess(process, &code) && code != STILL_ACTIVE; }));
    EXPECT_EQ(code, 2u);
    ASSERT_TRUE(GetExitCodeProcess(reinterpret_cast<HANDLE>(held), &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(CloseHandle(process));
    EXPECT_TRUE(CloseHandle(reinterpret_cast<HANDLE>(held)));
}

TEST(Spawnv, AMissingOrRelativeProgramAndAnAnsweredFailureStartNothing) {
    harness::Session s;
    installHelper(s, "echo");
    const char* argv[] = {"ECHO.EXE", nullptr};
    EXPECT_EQ(_spawnv(_P_NOWAIT, "ECHO.EXE", argv), -1);  // never found in the current folder
    std::string missing = winPath(s, "MISSING.EXE");
    EXPECT_EQ(_spawnv(_P_NOWAIT, missing.c_str(), argv), -1);
    std::string program = winPath(s, "ECHO.EXE");
    EXPECT_EQ(_spawnv(_P_NOWAIT, program.c_str(), nullptr), -1);
    s.OnModal([](harness::ModalEvent& e, intptr_t& result) {
        if (e.kind != "exec") return false;
        result = -1;
        return true;
    });
    EXPECT_EQ(_spawnv(_P_NOWAIT, program.c_str(), argv), -1);
    EXPECT_EQ(harness::Spawned().size(), 1u);
    EXPECT_FALSE(fs::exists(s.Folder() + "/OUT.TXT"));
}

// ---- Processes by id, and programs by name -------------------------------------------------

namespace {

// The executable a process handle names, or "" with the error code kept.
std::string imageOf(HANDLE process) {
    char name[4096];
    DWORD size = sizeof name;
    return QueryFullProcessImageNameA(process, 0, name, &size) ? std::string(name, size) : "";
}

}  // namespace

// A process opened by its id answers with its id and the real path of its
// executable; what is no such process, or asked for more, is refused.
TEST(OpenProcess, GivesARunningProcessItsIdAndTheRealPathOfItsExecutable) {
    harness::Session s;
    const DWORD self = GetCurrentProcessId();
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, self);
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(GetProcessId(process), self);
    const std::string image = fs::canonical("/proc/self/exe").string();
    EXPECT_EQ(imageOf(process), image);
    char small[8];
    DWORD size = sizeof small;
    SetLastError(0);
    EXPECT_FALSE(QueryFullProcessImageNameA(process, 0, small, &size));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    size = sizeof small;
    EXPECT_FALSE(QueryFullProcessImageNameA(process, 1, small, &size));  // no native names
    DWORD code = 0;
    EXPECT_FALSE(GetExitCodeProcess(process, &code));
    EXPECT_TRUE(CloseHandle(process));
    EXPECT_EQ(imageOf(process), "");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));

    // A program started through a link is known by the file the link names.
    installHelper(s, "echo");
    fs::create_directory_symlink(s.Folder(), s.Folder() + "/linked");
    std::string program = s.Folder() + "\\linked\\ECHO.EXE";
    const char* argv[] = {program.c_str(), nullptr};
    intptr_t started = _spawnv(_P_NOWAIT, program.c_str(), argv);
    ASSERT_NE(started, -1);
    EXPECT_EQ(imageOf(reinterpret_cast<HANDLE>(started)),
              fs::canonical(s.Folder() + "/echo").string());
    DWORD ended = GetProcessId(reinterpret_cast<HANDLE>(started));
    ASSERT_TRUE(waitFor([&] {
        return GetExitCodeProcess(reinterpret_cast<HANDLE>(started), &code) && code != STILL_ACTIVE;
    }));
    EXPECT_TRUE(CloseHandle(reinterpret_cast<HANDLE>(started)));

    struct Refused {
        DWORD access, id, error;
    } refused[] = {
        {PROCESS_QUERY_LIMITED_INFORMATION, 0, ERROR_INVALID_PARAMETER},
        {PROCESS_QUERY_LIMITED_INFORMATION, ended, ERROR_INVALID_PARAMETER},  // it has ended
        {0x0001 /* PROCESS_TERMINATE */, self, ERROR_ACCESS_DENIED},
        {0, self, ERROR_ACCESS_DENIED},
    };
    for (const Refused& r : refused) {
        SetLastError(0);
        const HANDLE opened = OpenProcess(r.access, FALSE, r.id);
        // On a busy machine another process may have taken the ended one's
        // id by now: opening that one is right.
        if (opened && r.id == ended && kill(static_cast<pid_t>(ended), 0) == 0) {
            CloseHandle(opened);
            continue;
        }
        EXPECT_EQ(opened, nullptr) << r.id;
        EXPECT_EQ(GetLastError(), r.error) << r.id;
    }
}

namespace {

int64_t Value(const FILETIME& t) {
    return int64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime;
}

int64_t CreatedAt(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    return GetProcessTimes(process, &created, &exited, &kernel, &user) ? Value(created) : -1;
}

// The wall clock now, as a FILETIME's value.
int64_t Now() {
    using namespace std::chrono;
    const int64_t sinceEpoch =
        duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
    return sinceEpoch + 11644473600LL * 10000000;
}

}  // namespace

// A process id goes to another process once its process has ended; a
// process handle keeps to its process. A started program and the same
// program opened by its id are one process, before and after it ends, with
// one creation time, taken when it started; a process that took its id
// afterwards is another, created later.
TEST(ProcessHandles, HoldTheirProcessNotItsId) {
    if (!testsupport::CanChooseProcessIds())
        GTEST_SKIP() << "only root may choose the id of the next process";
    harness::Session s;
    installHelper(s, "peer");  // it waits a while to be pinged
    const std::string program = winPath(s, "PEER.EXE");
    const char* argv[] = {program.c_str(), nullptr};
    const int64_t before = Now();
    HANDLE started = reinterpret_cast<HANDLE>(_spawnv(_P_NOWAIT, program.c_str(), argv));
    const int64_t after = Now();
    ASSERT_NE(started, INVALID_HANDLE_VALUE);
    const DWORD id = GetProcessId(started);
    // The system keeps a start to the clock's tick (a hundredth of a second).
    const int64_t tick = 10000000 / sysconf(_SC_CLK_TCK);
    EXPECT_GE(CreatedAt(started), before - 2 * tick);
    EXPECT_LE(CreatedAt(started), after + tick);
    HANDLE opened = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(CompareObjectHandles(opened, started));
    EXPECT_EQ(CreatedAt(opened), CreatedAt(started));

    const uint64_t startedAt = testsupport::StartTicksOf(static_cast<pid_t>(id));
    ASSERT_EQ(kill(static_cast<pid_t>(id), SIGKILL), 0);
    DWORD code = STILL_ACTIVE;
    ASSERT_TRUE(
        waitFor([&] { return GetExitCodeProcess(started, &code) && code != STILL_ACTIVE; }));
    FILETIME created{}, exited{}, kernel{}, user{};
    ASSERT_TRUE(GetProcessTimes(started, &created, &exited, &kernel, &user));
    EXPECT_GE(Value(exited), Value(created)) << "the end comes after the start";
    EXPECT_TRUE(CompareObjectHandles(opened, started)) << "the handles let go of the ended process";

    const pid_t taker = testsupport::StartWithId(static_cast<pid_t>(id), startedAt, [] {
        pid_t pid = -1;
        char sleep[] = "/bin/sleep", seconds[] = "30";
        char* args[] = {sleep, seconds, nullptr};
        return posix_spawn(&pid, sleep, nullptr, nullptr, args, environ) == 0 ? pid : -1;
    });
    ASSERT_EQ(taker, static_cast<pid_t>(id)) << "no process could take the ended one's id";
    HANDLE other = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(GetProcessId(other), id);
    EXPECT_FALSE(CompareObjectHandles(other, started)) << "one id made one process of two";
    EXPECT_FALSE(CompareObjectHandles(other, opened));
    EXPECT_GE(CreatedAt(other), CreatedAt(started));
    kill(taker, SIGKILL);
    int status = 0;
    waitpid(taker, &status, 0);

    SetLastError(0);
    EXPECT_FALSE(GetProcessTimes(nullptr, &created, &exited, &kernel, &user));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    for (HANDLE h : {started, opened, other}) EXPECT_TRUE(CloseHandle(h));
    EXPECT_FALSE(CompareObjectHandles(started, started)) << "a closed handle names nothing";
}

// The tool help snapshot lists the running processes, each with its
// parent and its executable's name; a program the harness runs in this
// process was started by the test, so this process is its own parent then.
TEST(ToolHelp, ListsEachProcessWithItsParentAndItsExecutablesName) {
    auto snapshot = [] {
        std::map<DWORD, PROCESSENTRY32> out;
        HANDLE h = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        PROCESSENTRY32 e{};
        e.dwSize = sizeof e;
        for (BOOL more = Process32First(h, &e); more; more = Process32Next(h, &e))
            out[e.th32ProcessID] = e;
        CloseHandle(h);
        return out;
    };
    const DWORD self = GetCurrentProcessId();
    const std::string name = fs::canonical("/proc/self/exe").filename().string();
    auto all = snapshot();
    ASSERT_EQ(all.count(self), 1u);
    EXPECT_EQ(all[self].th32ParentProcessID, DWORD(getppid()));
    EXPECT_EQ(all[self].szExeFile, name);
    EXPECT_GE(all[self].cntThreads, 1u);
    {
        harness::Session s;
        installHelper(s, "peer");  // it waits a while to be pinged
        std::string program = winPath(s, "PEER.EXE");
        const char* argv[] = {program.c_str(), nullptr};
        HANDLE child = reinterpret_cast<HANDLE>(_spawnv(_P_NOWAIT, program.c_str(), argv));
        ASSERT_NE(child, INVALID_HANDLE_VALUE);
        const DWORD started = GetProcessId(child);
        all = snapshot();
        ASSERT_EQ(all.count(started), 1u);
        EXPECT_EQ(all[started].th32ParentProcessID, self);
        EXPECT_STREQ(all[started].szExeFile, "peer");
        EXPECT_EQ(all[self].th32ParentProcessID, self) << "the test starts the program it runs";
        kill(static_cast<pid_t>(started), SIGKILL);
        DWORD code = STILL_ACTIVE;
        EXPECT_TRUE(
            waitFor([&] { return GetExitCodeProcess(child, &code) && code != STILL_ACTIVE; }));
        CloseHandle(child);
    }
    EXPECT_EQ(snapshot()[self].th32ParentProcessID, DWORD(getppid()));

    SetLastError(0);
    EXPECT_EQ(CreateToolhelp32Snapshot(0x00000008 /* modules */, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    HANDLE h = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 e{};
    e.dwSize = 8;
    EXPECT_FALSE(Process32First(h, &e));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_LENGTH));
    e.dwSize = sizeof e;
    size_t listed = 0;
    for (BOOL more = Process32First(h, &e); more; more = Process32Next(h, &e)) ++listed;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
    EXPECT_GT(listed, 1u);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_FALSE(Process32First(h, &e));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(CloseHandle(h));
}

// SearchPathA finds a program by its ".EXE" name as WinExec starts it, and
// any other file by its name, in the folders it is given and no other.
TEST(SearchPathA, FindsAProgramByItsExeNameAndAFileByItsName) {
    harness::Session s;
    const std::string a = s.Folder() + "/a", b = s.Folder() + "/b";
    fs::create_directories(a);
    fs::create_directories(b);
    for (const std::string& file : {b + "/prog", b + "/prog.EXE", a + "/only.EXE", a + "/data.txt"})
        std::ofstream(file) << "x";
    const std::string both = a + ";" + b;
    struct Case {
        std::string path, name;
        const char* extension;
        std::string found;
    } cases[] = {
        {both, "PROG.EXE", nullptr, b + "/prog"},  // the executable beside the name
        {both, "prog", ".EXE", b + "/prog"},
        {both, "ONLY.EXE", nullptr, a + "/only.EXE"},  // else the file itself
        {both, "DATA", ".txt", a + "/data.txt"},
        {both, "data.txt", ".EXE", a + "/data.txt"},  // a name with an extension keeps it
        {a, "PROG.EXE", nullptr, ""},
        {both, "missing.EXE", nullptr, ""},
    };
    for (const Case& c : cases) {
        char found[4096] = {};
        char* part = nullptr;
        SetLastError(0);
        DWORD n =
            SearchPathA(c.path.c_str(), c.name.c_str(), c.extension, sizeof found, found, &part);
        EXPECT_EQ(std::string(found, n), c.found) << c.name;
        if (c.found.empty()) {
            EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND)) << c.name;
        } else {
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(std::string(part), fs::path(c.found).filename().string());
        }
    }
    char tiny[4];
    EXPECT_EQ(SearchPathA(both.c_str(), "PROG.EXE", nullptr, sizeof tiny, tiny, nullptr),
              DWORD(b.size() + 6));  // the size it needs, terminator included
    SetLastError(0);
    EXPECT_EQ(SearchPathA(nullptr, "PROG.EXE", nullptr, sizeof tiny, tiny, nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(WinHelp, AnswersFalseAndTellsTheHarnessOfEachRequest) {
    harness::Session s;
    std::string file = winPath(s, "V!DECK.HLP");
    EXPECT_FALSE(WinHelpA(nullptr, file.c_str(), HELP_FINDER, 7));
    ASSERT_FALSE(s.ModalLog().empty());
    const harness::ModalEvent& e = s.ModalLog().back();
    EXPECT_EQ(e.kind, "winhelp");
    EXPECT_EQ(e.text, file);
    EXPECT_EQ(e.flags, static_cast<UINT>(HELP_FINDER));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(e.data), 7u);
}

// ---- Libraries ------------------------------------------------------------------

class Library : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(s.Folder() + "/ESTIMATE");
        fs::copy_file(PROCESS_X_DLL, s.Folder() + "/ESTIMATE/X.DLL");
    }
    harness::Session s;
};

TEST_F(Library, LoadsTheSharedObjectNamedByADllPath) {
    HMODULE m = LoadLibraryA((winPath(s, "estimate\\x.dll")).c_str());
    ASSERT_NE(m, nullptr);
    auto add =
        reinterpret_cast<int (*)(int, int)>(reinterpret_cast<void*>(GetProcAddress(m, "XAdd")));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 40), 42);
    EXPECT_EQ(GetProcAddress(m, "SSInitialize"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));

    char name[MAX_PATH];
    DWORD n = GetModuleFileNameA(m, name, sizeof name);
    EXPECT_EQ(std::string(name, n), s.Folder() + "/ESTIMATE/X.DLL");
    EXPECT_EQ(GetModuleHandleA("X.DLL"), m);
    EXPECT_TRUE(FreeLibrary(m));
    EXPECT_EQ(GetProcAddress(m, "XAdd"), nullptr);  // the handle is dead
    EXPECT_FALSE(FreeLibrary(m));
}

TEST_F(Library, ASecondLoadSharesTheModuleUntilTheLastFree) {
    HMODULE a = LoadLibraryA(winPath(s, "ESTIMATE\\X.DLL").c_str());
    HMODULE b = LoadLibraryA(winPath(s, "ESTIMATE\\X").c_str());  // ".DLL" is implied
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    auto loads = reinterpret_cast<int (*)()>(reinterpret_cast<void*>(GetProcAddress(a, "XLoads")));
    ASSERT_NE(loads, nullptr);
    EXPECT_EQ(loads(), 1);
    EXPECT_TRUE(FreeLibrary(a));
    EXPECT_NE(GetProcAddress(b, "XAdd"), nullptr);  // still loaded
    EXPECT_TRUE(FreeLibrary(b));
    EXPECT_EQ(GetProcAddress(b, "XAdd"), nullptr);
}

TEST_F(Library, MissingOrRelativeLibrariesFailWithModNotFound) {
    for (std::string name :
         {winPath(s, "ESTIMATE\\NONE.DLL"), std::string("ESTIMATE\\X.DLL"), std::string("X.DLL")}) {
        SetLastError(0);
        EXPECT_EQ(LoadLibraryA(name.c_str()), nullptr) << name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << name;
    }
    char* text = nullptr;
    DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr,
                             ERROR_MOD_NOT_FOUND, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                             reinterpret_cast<LPSTR>(&text), 0, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text, n), "The specified module could not be found.\r\n");
    LocalFree(text);
}

namespace {

// FormatMessageA with its inserts given as an argument list.
std::string SystemTextWithList(DWORD code, DWORD flags, ...) {
    char text[256] = {};
    va_list list;
    va_start(list, flags);
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | flags, nullptr, code, 0, text,
                                   sizeof text, &list);
    va_end(list);
    return std::string(text, n);
}

}  // namespace

// The inserts of a system text take the strings given, from an array or an
// argument list; told to ignore them, or given none, they stay as they are.
TEST(FormatMessage, InsertsTakeTheStringsGivenOrStay) {
    const char* folder = "/home/u/ro";
    DWORD_PTR array[] = {reinterpret_cast<DWORD_PTR>(folder)};
    char text[256] = {};
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                                   nullptr, ERROR_PLAT_FOLDER_LOCKED, 0, text, sizeof text,
                                   reinterpret_cast<va_list*>(array));
    EXPECT_EQ(std::string(text, n),
              "You do not have permission to write in the folder \"/home/u/ro\".\r\n");
    EXPECT_EQ(SystemTextWithList(ERROR_BAD_EXE_FORMAT, FORMAT_MESSAGE_MAX_WIDTH_MASK, "X.EXE"),
              "X.EXE is not a valid Win32 application.");
    EXPECT_EQ(SystemTextWithList(ERROR_BAD_EXE_FORMAT, FORMAT_MESSAGE_IGNORE_INSERTS, "X.EXE"),
              "%1 is not a valid Win32 application.\r\n");
    const DWORD m = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_BAD_EXE_FORMAT, 0,
                                   text, sizeof text, nullptr);
    EXPECT_EQ(std::string(text, m), "%1 is not a valid Win32 application.\r\n");
}

TEST_F(Library, AFileThatIsNoSharedObjectIsABadFormat) {
    std::ofstream(s.Folder() + "/ESTIMATE/BAD.DLL") << "not a library";
    EXPECT_EQ(LoadLibraryA(winPath(s, "ESTIMATE\\BAD.DLL").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
}

// ---- Registered messages ------------------------------------------------------------

TEST(RegisteredMessages, SameNameAnyCaseSameIdDistinctNamesDistinctIds) {
    harness::Session s;
    UINT a = RegisterWindowMessageA("UPDATE SPREADSHEET");
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessageA("update spreadsheet"), a);
    EXPECT_EQ(RegisterWindowMessageA("Update Spreadsheet"), a);
    // Many names, many of them colliding on their first slot: all distinct and in range.
    std::set<UINT> ids{a};
    for (int i = 0; i < 3000; ++i) {
        UINT id = RegisterWindowMessageA(("NAME " + std::to_string(i)).c_str());
        ASSERT_GE(id, 0xC000u);
        ASSERT_LE(id, 0xFFFFu);
        EXPECT_TRUE(ids.insert(id).second) << i;
    }
    EXPECT_EQ(RegisterWindowMessageA(nullptr), 0u);
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
    EXPECT_EQ(RegisterWindowMessageA(std::string(256, 'x').c_str()), 0u);
    EXPECT_NE(RegisterWindowMessageA(std::string(255, 'x').c_str()), 0u);
}

// ---- Broadcasts between programs --------------------------------------------------------

namespace {

struct Received {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    LPARAM sender;      // GetMessageExtraInfo while it was handled
    std::string image;  // the sender's executable then, as OpenProcess tells it
};
std::vector<Received>* gReceived = nullptr;

LRESULT CALLBACK ListenerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= 0xC000 && msg <= 0xFFFF && gReceived) {
        const LPARAM sender = GetMessageExtraInfo();
        std::string image;
        if (HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(sender))) {
            image = imageOf(p);
            CloseHandle(p);
        }
        gReceived->push_back({msg, wParam, lParam, sender, image});
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class Broadcast : public ::testing::Test {
protected:
    void SetUp() override {
        gReceived = &received;
        WNDCLASSA wc{};
        wc.lpfnWndProc = ListenerProc;
        wc.lpszClassName = "Listener";
        ASSERT_TRUE(RegisterClassA(&wc));
        for (HWND& w : windows)
            w = CreateWindowExA(0, "Listener", "l", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    }
    void TearDown() override { gReceived = nullptr; }
    int count(UINT msg) const {
        int n = 0;
        for (const Received& r : received) n += r.msg == msg;
        return n;
    }
    // Starts the peer program (put into the session's folder the first time)
    // and waits until both its windows have said `ready`.
    void startPeer(UINT ready, const char* failure = "the other program never got ready") {
        if (!peerInstalled) installHelper(s, "peer");
        peerInstalled = true;
        ASSERT_GT(WinExec(winPath(s, "PEER.EXE").c_str(), SW_SHOWNORMAL), 31u);
        ASSERT_TRUE(waitFor([&] { return count(ready) == 2; })) << failure;
    }
    harness::Session s;
    bool peerInstalled = false;
    HWND windows[2] = {};
    std::vector<Received> received;
};

}  // namespace

TEST_F(Broadcast, TwoProgramsExchangeARegisteredBroadcast) {
    UINT ready = RegisterWindowMessageA("VDECK TEST READY");
    UINT ping = RegisterWindowMessageA("VDECK TEST PING");
    UINT pong = RegisterWindowMessageA("vdeck test pong");
    ASSERT_NO_FATAL_FAILURE(startPeer(ready));
    PostMessageA(HWND_BROADCAST, ping, 41, 0);
    ASSERT_TRUE(waitFor([&] { return count(pong) == 2; })) << "no answer from the other program";
    for (const Received& r : received) {
        if (r.msg != pong) continue;
        EXPECT_EQ(r.wParam, 42u);
        EXPECT_NE(r.lParam, static_cast<LPARAM>(getpid()));  // it came from the other process
        EXPECT_EQ(r.sender, r.lParam) << "the message does not name its sender";
    }
}

// While a message from another program is handled, that program is known by
// its executable, even when it has ended by then: a program that ends waits
// until the programs it sent to have taken its messages.
TEST_F(Broadcast, ASendersExecutableIsKnownWhileItsMessageIsHandledThoughItHasEnded) {
    UINT ready = RegisterWindowMessageA("VDECK TEST READY");
    UINT ping = RegisterWindowMessageA("VDECK TEST PING");
    UINT pong = RegisterWindowMessageA("VDECK TEST PONG");
    ASSERT_NO_FATAL_FAILURE(startPeer(ready));
    PostMessageA(HWND_BROADCAST, ping, 1, 0);
    // The answer is taken late, and handled only once its sender has ended.
    // The pause is no settling: it is this program being slow to take the
    // answer, so that a sender that did not wait for it would be gone first.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    MSG m{};
    while (!PeekMessageA(&m, nullptr, pong, pong, PM_NOREMOVE) &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(m.message, pong) << "no answer from the other program";
    const pid_t peer = static_cast<pid_t>(m.lParam);
    while (kill(peer, 0) == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_NE(kill(peer, 0), 0) << "the other program did not end";
    s.Run();
    ASSERT_EQ(count(pong), 2);
    for (const Received& r : received) {
        if (r.msg != pong) continue;
        EXPECT_EQ(r.sender, static_cast<LPARAM>(peer));
        EXPECT_EQ(r.image, fs::canonical(s.Folder() + "/peer").string());
    }
    // Once its message is handled, the ended program is no more.
    SetLastError(0);
    EXPECT_EQ(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(peer)), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(Broadcast, OnlyRegisteredMessagesReachPeersByName) {
    UINT update = RegisterWindowMessageA("UPDATE SPREADSHEET");
    harness::Peer peer;
    ASSERT_TRUE(peer.Joined());
    PostMessageA(HWND_BROADCAST, update, 5, -6);
    PostMessageA(HWND_BROADCAST, WM_COMMAND, 5, 6);  // a system message stays in this process
    SendMessageA(HWND_BROADCAST, WM_USER + 7, 0, 0);
    std::vector<harness::Peer::Message> got = peer.Received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].name, "UPDATE SPREADSHEET");
    EXPECT_EQ(got[0].wParam, 5);
    EXPECT_EQ(got[0].lParam, -6);
    s.Run();
    EXPECT_EQ(count(update), 2);  // this process's own top-level windows got it too
}

TEST_F(Broadcast, ASentBroadcastIsPostedHereAsToThePeers) {
    UINT update = RegisterWindowMessageA("UPDATE SPREADSHEET");
    harness::Peer peer;
    ASSERT_TRUE(peer.Joined());
    EXPECT_NE(SendMessageA(HWND_BROADCAST, update, 3, 4), 0);
    EXPECT_TRUE(received.empty()) << "this process's windows hear it from the queue, not at once";
    EXPECT_EQ(peer.Received().size(), 1u);
    s.Run();
    EXPECT_EQ(count(update), 2);
    for (const Received& r : received) EXPECT_EQ(r.sender, 0) << "its own message has a sender";
}

// A registered broadcast that reaches no other program fails (this
// process's own windows get it all the same).
TEST_F(Broadcast, ABroadcastThatReachesNoOtherProgramFails) {
    UINT update = RegisterWindowMessageA("UPDATE SPREADSHEET");
    SetLastError(0);
    EXPECT_FALSE(PostMessageA(HWND_BROADCAST, update, 1, 2));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PIPE_NOT_CONNECTED));
    EXPECT_TRUE(PostMessageA(HWND_BROADCAST, WM_USER + 1, 0, 0));  // meant for this process
    harness::Peer peer;
    EXPECT_TRUE(PostMessageA(HWND_BROADCAST, update, 1, 2));
    s.Run();
    EXPECT_EQ(count(update), 4);
}

TEST_F(Broadcast, APeersBroadcastIsPostedToEveryTopLevelWindowUnderTheLocalId) {
    UINT closing = RegisterWindowMessageA("CLOSING SPREADSHEET");
    harness::Peer peer;
    EXPECT_EQ(peer.Broadcast("closing spreadsheet", 7, 8), 1);
    EXPECT_EQ(peer.Broadcast("A NAME NOBODY HERE REGISTERED", 1, 1), 1);
    s.Run();
    ASSERT_EQ(received.size(), 2u);
    for (const Received& r : received) {
        EXPECT_EQ(r.msg, closing);
        EXPECT_EQ(r.wParam, 7u);
        EXPECT_EQ(r.lParam, 8);
    }
}

namespace {

// A child process that joins the channel folder as `uid` (with root's access
// to the folder kept, so that only the check of the peer's credentials can
// stop it) and either sends a valid message to `target` or listens as a
// socket of its own and reports on `report` how many bytes reached it.
pid_t runChild(uid_t uid, const std::string& folder, const std::string& target, bool listen,
               int report) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (uid != geteuid() &&
        (syscall(SYS_setresuid, -1, uid, -1) != 0 || syscall(SYS_setfsuid, 0) < 0))
        _exit(10);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string path = folder + "/" + (listen ? 'p' + std::to_string(getpid()) : target);
    if (path.size() >= sizeof addr.sun_path) _exit(11);
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    if (!listen) {
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) _exit(12);
        std::string m = plat::ipc::Encode("CLOSING SPREADSHEET", 99, 99);
        if (write(fd, m.data(), m.size()) != static_cast<ssize_t>(m.size())) _exit(13);
        close(fd);
        _exit(0);
    }
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0)
        _exit(14);
    char c = 'r';
    if (write(report, &c, 1) != 1) _exit(15);  // listening
    pollfd p{fd, POLLIN, 0};
    int bytes = -1;  // no connection at all
    if (poll(&p, 1, 5000) == 1) {
        int conn = accept(fd, nullptr, nullptr);
        char buf[512];
        bytes = 0;
        for (ssize_t n; (n = read(conn, buf, sizeof buf)) > 0;) bytes += static_cast<int>(n);
    }
    unlink(path.c_str());
    if (write(report, &bytes, sizeof bytes) != sizeof bytes) _exit(16);
    _exit(0);
}

int waitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

constexpr uid_t kNobody = 65534;

}  // namespace

TEST_F(Broadcast, AMessageFromAPeerOfAnotherUserIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
    UINT closing = RegisterWindowMessageA("CLOSING SPREADSHEET");
    std::string folder = getenv("PLATFORM_IPC_DIR");
    std::string self = 'p' + std::to_string(getpid());
    for (uid_t uid : {geteuid(), kNobody}) {
        received.clear();
        int refusedBefore = harness::RefusedPeers();
        ASSERT_EQ(waitExit(runChild(uid, folder, self, false, -1)), 0) << uid;
        s.Run();
        bool same = uid == geteuid();
        EXPECT_EQ(count(closing), same ? 2 : 0) << uid;
        EXPECT_EQ(harness::RefusedPeers() - refusedBefore, same ? 0 : 1) << uid;
    }
}

// A process in a process namespace of its own does not see the processes
// outside it: their connections come with no process id (0), which would
// pass for the receiver's own messages. Such a peer is refused.
TEST(ChannelFolder, APeerThatTheReceiverCannotNameIsRefused) {
    harness::Session s;
    const std::string folder = s.Folder() + "/hidden";
    const std::optional<std::string> told = InChild(
        [] { return unshare(CLONE_NEWPID) == 0; },
        [&] {
            int ready[2], report[2];
            if (pipe(ready) != 0 || pipe(report) != 0) return std::string("no pipes");
            const pid_t inside = fork();  // the first process of the new namespace
            if (inside == 0) {
                plat::ipc::Endpoint end;
                if (!end.Open(folder, "inside")) _exit(2);
                char c = 'r';
                if (write(ready[1], &c, 1) != 1) _exit(3);
                int heard = 0;
                for (int waited = 0; waited < 5000 && heard + end.Refused() == 0; waited += 5) {
                    end.Receive([&](const std::string&, int64_t, int64_t,
                                    const plat::ipc::Sender&) { ++heard; });
                    usleep(5000);
                }
                const std::string text =
                    "heard " + std::to_string(heard) + ", refused " + std::to_string(end.Refused());
                _exit(write(report[1], text.data(), text.size()) == ssize_t(text.size()) ? 0 : 4);
            }
            close(ready[1]);
            close(report[1]);
            char c = 0;
            if (inside < 0 || read(ready[0], &c, 1) != 1) return std::string("no listener");
            // This process stands outside the namespace: the listener cannot name it.
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            const std::string path = folder + "/inside";
            memcpy(addr.sun_path, path.c_str(), path.size() + 1);
            const std::string m = plat::ipc::Encode("CLOSING SPREADSHEET", 1, 0);
            if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
                write(fd, m.data(), m.size()) != ssize_t(m.size()))
                return std::string("not sent");
            close(fd);
            std::string text;
            char buf[64];
            for (ssize_t n; (n = read(report[0], buf, sizeof buf)) > 0;)
                text.append(buf, size_t(n));
            int status = 0;
            waitpid(inside, &status, 0);
            return text;
        });
    if (!told) GTEST_SKIP() << "no process namespace of its own to be had here";
    EXPECT_EQ(*told, "heard 0, refused 1");
}

TEST_F(Broadcast, NothingIsSentToAListenerOfAnotherUser) {
    if (geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
    UINT closing = RegisterWindowMessageA("CLOSING SPREADSHEET");
    std::string folder = getenv("PLATFORM_IPC_DIR");
    for (uid_t uid : {geteuid(), kNobody}) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = runChild(uid, folder, "", true, pipeFds[1]);
        close(pipeFds[1]);
        char ready = 0;
        ASSERT_EQ(read(pipeFds[0], &ready, 1), 1) << uid;
        PostMessageA(HWND_BROADCAST, closing, 1, 2);
        int bytes = -2;
        ASSERT_EQ(read(pipeFds[0], &bytes, sizeof bytes), static_cast<ssize_t>(sizeof bytes));
        close(pipeFds[0]);
        EXPECT_EQ(waitExit(child), 0);
        if (uid == geteuid())
            EXPECT_GT(bytes, 0);
        else
            EXPECT_EQ(bytes, 0) << "the message went to another user's program";
    }
}

// A program killed leaves its socket in the folder: the next program that
// joins takes it away, with no broadcast needed; the sockets of programs
// that still run stay.
TEST_F(Broadcast, TheSocketOfAKilledProgramIsTakenAwayByTheNextToJoin) {
    UINT ready = RegisterWindowMessageA("VDECK TEST READY");
    const std::string folder = getenv("PLATFORM_IPC_DIR");
    ASSERT_NO_FATAL_FAILURE(startPeer(ready));
    const std::string self = "p" + std::to_string(getpid());
    std::string left;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename() != self) left = e.path().filename();
    ASSERT_FALSE(left.empty());
    const pid_t killed = std::stoi(left.substr(1));
    ASSERT_EQ(kill(killed, SIGKILL), 0);
    ASSERT_TRUE(waitFor([&] { return kill(killed, 0) != 0; })) << "the program did not end";
    ASSERT_TRUE(fs::exists(folder + "/" + left)) << "the killed program took its socket along";
    harness::Peer joining;
    ASSERT_TRUE(joining.Joined());
    EXPECT_FALSE(fs::exists(folder + "/" + left)) << "the killed program's socket stayed";
    EXPECT_TRUE(fs::exists(folder + "/" + self)) << "a running program's socket went";
}

// ---- The channel's folder -----------------------------------------------------------------

namespace {

std::vector<std::string> socketsIn(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path().filename());
    return out;
}

}  // namespace

// With no runtime folder, the desktop's folder lies in /tmp, where anybody
// may make it (or a link of that name) before the user's first program: it
// is refused, and the programs meet in their private folder instead; a
// broadcast goes there and back, and nothing goes to the planted folder.
TEST_F(Broadcast, AFolderPlantedByAnotherUserOrALinkLeavesTheProgramsTheirPrivateFolder) {
    UINT ready = RegisterWindowMessageA("VDECK TEST READY");
    UINT ping = RegisterWindowMessageA("VDECK TEST PING");
    UINT pong = RegisterWindowMessageA("VDECK TEST PONG");
    const std::string target = s.Folder() + "/target";
    fs::create_directories(target);
    using planted_channel::Plant;
    for (Plant plant : {Plant::TheirFolder, Plant::Link}) {
        const std::string session =
            "vdecktest" + std::to_string(getpid()) + (plant == Plant::Link ? "link" : "theirs");
        SCOPED_TRACE(session);
        planted_channel::PlantedChannel planted(plant, session, target);
        if (!planted.Planted()) continue;  // another user's folder needs root
        ASSERT_EQ(plat::process::ChannelFolder(), planted.Path());
        received.clear();
        ASSERT_EQ(RegisterWindowMessageA("VDECK TEST READY"), ready);  // joins again, here
        ASSERT_NO_FATAL_FAILURE(startPeer(ready, "the programs never met"));
        EXPECT_TRUE(PostMessageA(HWND_BROADCAST, ping, 7, 0));
        EXPECT_TRUE(waitFor([&] { return count(pong) == 2; })) << "no answer";
        const std::string own = 'p' + std::to_string(getpid());
        const std::vector<std::string> there = socketsIn(plat::process::PrivateChannelFolder());
        EXPECT_NE(std::find(there.begin(), there.end(), own), there.end());
        EXPECT_EQ(fs::status(plat::process::PrivateChannelFolder()).permissions(),
                  fs::perms::owner_all);
        EXPECT_TRUE(socketsIn(planted.Path()).empty()) << "a program joined the planted folder";
    }
    EXPECT_TRUE(socketsIn(target).empty());
}

// Without a home folder (HOME names one that does not exist) the private
// folder could only be had by making the home: nothing is made where the
// home would be, and the programs meet in the first spare folder in /tmp,
// made private, instead; the planted folder is left alone. With every spare
// taken too, the programs cannot meet, and a broadcast says it reached none.
TEST_F(Broadcast, WithoutAHomeFolderTheProgramsMeetInASpareFolderAndMakeNoHome) {
    UINT ready = RegisterWindowMessageA("VDECK TEST READY");
    UINT ping = RegisterWindowMessageA("VDECK TEST PING");
    UINT pong = RegisterWindowMessageA("VDECK TEST PONG");
    const std::string target = s.Folder() + "/target";
    fs::create_directories(target);
    const std::string gone = s.Folder() + "/gone";
    using planted_channel::Plant;
    for (Plant plant : {Plant::TheirFolder, Plant::Link}) {
        const std::string session =
            "vdecktest" + std::to_string(getpid()) + (plant == Plant::Link ? "nohl" : "noht");
        SCOPED_TRACE(session);
        planted_channel::PlantedChannel planted(plant, session, target);
        if (!planted.Planted()) continue;  // another user's folder needs root
        planted.Keep("HOME", (gone + "/home").c_str());
        planted.Keep("XDG_CONFIG_HOME", nullptr);
        planted.Keep("PLATFORM_WINDOWS_DIR", nullptr);
        const std::vector<std::string> spares = plat::process::SpareChannelFolders();
        ASSERT_EQ(spares[0], planted.Path() + ".1");
        received.clear();
        ASSERT_EQ(RegisterWindowMessageA("VDECK TEST READY"), ready);  // joins again, here
        ASSERT_NO_FATAL_FAILURE(startPeer(ready, "the programs never met"));
        EXPECT_TRUE(PostMessageA(HWND_BROADCAST, ping, 7, 0));
        EXPECT_TRUE(waitFor([&] { return count(pong) == 2; })) << "no answer";
        const std::vector<std::string> there = socketsIn(spares[0]);
        const std::string own = 'p' + std::to_string(getpid());
        EXPECT_NE(std::find(there.begin(), there.end(), own), there.end());
        EXPECT_EQ(fs::symlink_status(spares[0]).permissions(), fs::perms::owner_all);
        EXPECT_TRUE(socketsIn(planted.Path()).empty()) << "a program joined the planted folder";
        EXPECT_FALSE(fs::exists(gone)) << "a folder was made for the missing home";
        std::error_code ec;
        fs::remove_all(spares[0], ec);
    }
    EXPECT_TRUE(socketsIn(target).empty());

    // Every spare taken too (links to the test's folder).
    planted_channel::PlantedChannel planted(
        Plant::Link, "vdecktest" + std::to_string(getpid()) + "noha", target);
    ASSERT_TRUE(planted.Planted());
    planted.Keep("HOME", (gone + "/home").c_str());
    planted.Keep("XDG_CONFIG_HOME", nullptr);
    planted.Keep("PLATFORM_WINDOWS_DIR", nullptr);
    const std::vector<std::string> spares = plat::process::SpareChannelFolders();
    for (const std::string& spare : spares) fs::create_directory_symlink(target, spare);
    ASSERT_EQ(RegisterWindowMessageA("VDECK TEST READY"), ready);  // tries again, here
    SetLastError(0);
    EXPECT_FALSE(PostMessageA(HWND_BROADCAST, ping, 7, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PIPE_NOT_CONNECTED));
    EXPECT_FALSE(fs::exists(gone)) << "a folder was made for the missing home";
    EXPECT_TRUE(socketsIn(target).empty());
    for (const std::string& spare : spares) fs::remove(spare);
}

TEST(ChannelFolder, OnlyAPrivateFolderOfThisUserIsUsed) {
    harness::Session s;
    std::string base = s.Folder() + "/folders";
    fs::create_directories(base + "/real");
    fs::create_directory_symlink(base + "/real", base + "/link");
    fs::create_directories(base + "/open");
    fs::permissions(base + "/open", fs::perms::all);

    int fd = plat::ipc::OpenChannelFolder(base + "/new");  // made, private
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(fs::status(base + "/new").permissions(), fs::perms::owner_all);

    EXPECT_EQ(plat::ipc::OpenChannelFolder(base + "/link"), -1);
    EXPECT_EQ(plat::ipc::OpenChannelFolder("relative/folder"), -1);

    fd = plat::ipc::OpenChannelFolder(base + "/open");  // this user's: made private
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(fs::status(base + "/open").permissions(), fs::perms::owner_all);

    if (geteuid() == 0) {
        fs::create_directories(base + "/theirs");
        ASSERT_EQ(chown((base + "/theirs").c_str(), kNobody, kNobody), 0);
        EXPECT_EQ(plat::ipc::OpenChannelFolder(base + "/theirs"), -1);
    }
}

TEST(ChannelFolder, MalformedMessagesAreRefused) {
    std::string name;
    int64_t w, l;
    uint32_t inputTime = 0;
    std::string good = plat::ipc::Encode("UPDATE SPREADSHEET", -1, 2, 0xFFFFFFF0u);
    ASSERT_TRUE(plat::ipc::Decode(good.data(), good.size(), name, w, l, &inputTime));
    EXPECT_EQ(name, "UPDATE SPREADSHEET");
    EXPECT_EQ(w, -1);
    EXPECT_EQ(l, 2);
    EXPECT_EQ(inputTime, 0xFFFFFFF0u) << "the sender's input time";
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string nul = plat::ipc::Encode(std::string("A\0B", 3), 0, 0);
    for (const std::string& bad :
         {good.substr(0, good.size() - 1), good + "x", badMagic, nul, plat::ipc::Encode("", 0, 0),
          plat::ipc::Encode(std::string(256, 'N'), 0, 0)})
        EXPECT_FALSE(plat::ipc::Decode(bad.data(), bad.size(), name, w, l));
}

// Broadcasts reach the programs of one desktop: the folder is kept per X
// display, however the display is named, and without one per session.
TEST(ChannelFolder, EachDisplayAndEachSessionHasAFolderOfItsOwn) {
    const struct {
        const char* display;
        const char* session;
        const char* desktop;
    } cases[] = {
        {":43", "", "display-43"},
        {":43.0", "", "display-43"},
        {"unix:43.1", "", "display-43"},
        {"unix/:43", "", "display-43"},
        {":44", "", "display-44"},
        {"localhost:10.0", "", "display-localhost-10"},
        {"tcp/host.example:2", "", "display-host.example-2"},
        {"/tmp/x server:0", "", "display-tmp_x_server-0"},
        {"", "7", "session-7"},
        {"", "c2", "session-c2"},
        {"", "../x", "session-.._x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::process::DesktopName(c.display, c.session), c.desktop) << c.display;

    // A program without a display: its session's folder in the user's
    // runtime folder, else in the temporary folder.
    struct Env {
        const char* name;
        std::string old;
        bool had;
    } env[] = {{"PLATFORM_IPC_DIR", "", false},
               {"XDG_RUNTIME_DIR", "", false},
               {"XDG_SESSION_ID", "", false},
               {"PLATFORM_BACKEND", "", false}};
    for (Env& e : env)
        if (const char* v = getenv(e.name)) e.old = v, e.had = true;
    unsetenv("PLATFORM_IPC_DIR");
    setenv("PLATFORM_BACKEND", "headless", 1);
    setenv("XDG_SESSION_ID", "c9", 1);
    setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
    EXPECT_EQ(plat::process::ChannelFolder(), "/run/user/1000/vdeck-session-c9");
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(plat::process::ChannelFolder(),
              "/tmp/vdeck-" + std::to_string(geteuid()) + "-session-c9");
    unsetenv("XDG_SESSION_ID");
    EXPECT_EQ(plat::process::ChannelFolder(), "/tmp/vdeck-" + std::to_string(geteuid()) +
                                                  "-session-unix" + std::to_string(getsid(0)));
    setenv("PLATFORM_IPC_DIR", "/somewhere/chosen", 1);
    EXPECT_EQ(plat::process::ChannelFolder(), "/somewhere/chosen");
    for (Env& e : env)
        if (e.had)
            setenv(e.name, e.old.c_str(), 1);
        else
            unsetenv(e.name);
}
