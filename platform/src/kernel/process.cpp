// Time, the command line, debug output and the program's own module.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "backend/backend.h"
#include "core/clock.h"
#include "core/runtime.h"
#include "core/screen.h"
#include "cp1252.h"
#include "paths.h"
#include "process/process.h"
#include "windows.h"

namespace {

// The one instance handle of the process: the classic image base, a value the
// handle table never gives out.
const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(uintptr_t(0x400000));

// The program's file, as the programs spell it.
std::string executablePath() {
    if (!plat::runtime::ProgramFile().empty())
        return plat::path::ProgramSpelling(plat::runtime::ProgramFile());
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    return plat::path::ProgramSpelling(std::string(buf, static_cast<size_t>(n)));
}

bool isOwnModule(LPCSTR name) {
    std::string exe = executablePath();
    std::string base = exe.substr(exe.find_last_of('/') + 1);
    std::string_view n(name, strnlen(name, MAX_PATH));
    size_t sep = n.find_last_of("\\/");
    if (sep != std::string_view::npos) n.remove_prefix(sep + 1);
    return plat::cp1252::EqualNoCase(n, base) || plat::cp1252::EqualNoCase(n, base + ".EXE");
}

}  // namespace

DWORD WINAPI GetTickCount(void) {
    DWORD now = plat::clock::Now();
    // Progress drawn inside a tick-count wait reaches the display.
    plat::screen::Flush(false);
    return now;
}

void WINAPI Sleep(DWORD milliseconds) {
    plat::clock::Sleep(milliseconds);
    plat::PumpInput();
}

LPSTR WINAPI GetCommandLineA(void) {
    static std::string line;
    std::string exe = executablePath();
    std::string s = exe.find(' ') != std::string::npos ? '"' + exe + '"' : exe;
    const std::string& args = plat::runtime::CommandLine();
    if (!args.empty()) s += ' ' + args;
    if (s != line) line = s;  // the pointer stays valid while the text is unchanged
    return line.data();
}

void WINAPI OutputDebugStringA(LPCSTR text) {
    if (!text || !getenv("PLATFORM_DEBUG")) return;
    fputs(text, stderr);
    fflush(stderr);
}

HMODULE WINAPI GetModuleHandleA(LPCSTR name) {
    if (!name || isOwnModule(name)) return kInstance;
    if (HMODULE library = plat::process::FindLibrary(name)) return library;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
    std::string exe;
    if (!module || module == kInstance) {
        exe = executablePath();
    } else if (plat::process::LibraryFileName(module, exe)) {
        exe = plat::path::ProgramSpelling(exe);
    } else {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (exe.size() < size) {
        memcpy(buffer, exe.c_str(), exe.size() + 1);
        return static_cast<DWORD>(exe.size());
    }
    // Cut and terminated; the full size tells the caller it was cut.
    memcpy(buffer, exe.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}
