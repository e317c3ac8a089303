// The tool help snapshot of the running processes, read from /proc when it
// is taken: each process's id, its parent's (the one the harness names for
// this process, when it names one), its thread count and its executable's
// file name.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/handles.h"
#include "core/runtime.h"
#include "proc_stat.h"
#include "windows.h"
#include "tlhelp32.h"

namespace plat::process {
namespace {

struct Entry {
    DWORD pid = 0;
    DWORD parent = 0;
    DWORD threads = 0;
    std::string exe;
};

struct Snapshot {
    std::vector<Entry> entries;
    size_t next = 0;
};

// One process as /proc tells it; false when it ended meanwhile. The name
// is that of its executable's file, or, where that cannot be read (another
// user's), the one the process goes by.
bool readEntry(DWORD pid, Entry& e) {
    ProcStat stat;
    if (!ReadProcStat(static_cast<pid_t>(pid), stat)) return false;
    e.pid = pid;
    e.parent = stat.parent;
    e.threads = stat.threads;
    char link[4096];
    const ssize_t n =
        readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), link, sizeof link - 1);
    if (n > 0) {
        std::string path(link, static_cast<size_t>(n));
        e.exe = path.substr(path.find_last_of('/') + 1);
    } else {
        e.exe = stat.name;
    }
    return true;
}

std::vector<Entry> readProcesses() {
    std::vector<Entry> out;
    DIR* dir = opendir("/proc");
    if (!dir) return out;
    while (dirent* d = readdir(dir)) {
        const char* name = d->d_name;
        if (!*name || std::strspn(name, "0123456789") != std::strlen(name)) continue;
        Entry e;
        if (readEntry(static_cast<DWORD>(std::strtoul(name, nullptr, 10)), e))
            out.push_back(std::move(e));
    }
    closedir(dir);
    const DWORD self = static_cast<DWORD>(getpid()), starter = runtime::StartedBy();
    for (Entry& e : out)
        if (e.pid == self && starter) e.parent = starter;
    return out;
}

BOOL fill(HANDLE snapshot, LPPROCESSENTRY32 entry, bool first) {
    auto* s = Lookup<Snapshot>(snapshot, HandleKind::Snapshot);
    if (!s || !entry) {
        SetLastError(s ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (entry->dwSize < sizeof(PROCESSENTRY32)) {
        SetLastError(ERROR_BAD_LENGTH);
        return FALSE;
    }
    if (first) s->next = 0;
    if (s->next >= s->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    const Entry& e = s->entries[s->next++];
    const DWORD size = entry->dwSize;
    std::memset(entry, 0, sizeof(PROCESSENTRY32));
    entry->dwSize = size;
    entry->cntUsage = 1;
    entry->th32ProcessID = e.pid;
    entry->cntThreads = e.threads;
    entry->th32ParentProcessID = e.parent;
    std::snprintf(entry->szExeFile, sizeof entry->szExeFile, "%s", e.exe.c_str());
    return TRUE;
}

}  // namespace

bool CloseSnapshot(HANDLE object) {
    auto* s = Lookup<Snapshot>(object, HandleKind::Snapshot);
    if (!s) return false;
    FreeHandle(reinterpret_cast<uintptr_t>(object));
    delete s;
    return true;
}

}  // namespace plat::process

HANDLE WINAPI CreateToolhelp32Snapshot(DWORD flags, DWORD processId) {
    (void)processId;  // only a module snapshot names a process
    if (flags != TH32CS_SNAPPROCESS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto* s = new plat::process::Snapshot{plat::process::readProcesses(), 0};
    return plat::MakeHandle<HANDLE>(plat::HandleKind::Snapshot, s);
}

BOOL WINAPI Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry) {
    return plat::process::fill(snapshot, entry, true);
}

BOOL WINAPI Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry) {
    return plat::process::fill(snapshot, entry, false);
}
