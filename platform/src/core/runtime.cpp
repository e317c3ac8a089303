#include "runtime.h"

#include <vector>

#include "backend/backend.h"
#include "screen.h"

namespace plat::runtime {
namespace {

std::string& commandLine() {
    static std::string s;
    return s;
}

std::vector<void (*)()>& shutdownHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

std::vector<void (*)()>& lastHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

std::string& programFile() {
    static std::string s;
    return s;
}

uint32_t& startedBy() {
    static uint32_t pid = 0;
    return pid;
}

void addOnce(std::vector<void (*)()>& hooks, void (*fn)()) {
    for (auto f : hooks)
        if (f == fn) return;
    hooks.push_back(fn);
}

}  // namespace

void SetProgramFile(const std::string& linuxPath) {
    programFile() = linuxPath;
}

const std::string& ProgramFile() {
    return programFile();
}

void SetStartedBy(uint32_t processId) {
    startedBy() = processId;
}

uint32_t StartedBy() {
    return startedBy();
}

void SetArgs(int argc, char** argv) {
    // The command line after the program name, as the starting program gave
    // it: WinExec hands everything after the program over as one argument.
    std::string s;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) s += ' ';
        s += argv[i];
    }
    commandLine() = s;
}

const std::string& CommandLine() {
    return commandLine();
}

bool OpenDisplay(std::string& error) {
    if (!EnsureBackend()) {
        // A display named that does not open, or that answered but cannot
        // be used, is named as such.
        error = BackendRefusal();
        if (error.empty()) error = "no display: set DISPLAY for X11, or PLATFORM_BACKEND=headless";
        return false;
    }
    return true;
}

void AtShutdown(void (*fn)()) {
    addOnce(shutdownHooks(), fn);
}

void AtShutdownLast(void (*fn)()) {
    addOnce(lastHooks(), fn);
}

void Shutdown() {
    // Later registrations depend on earlier ones: release in reverse.
    auto hooks = shutdownHooks();
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)();
    auto last = lastHooks();
    for (auto it = last.rbegin(); it != last.rend(); ++it) (*it)();
    ShutdownBackend();
}

}  // namespace plat::runtime
