// Libraries: LoadLibraryA maps a Win32 library path onto a shared object of
// the same name (resolved like every file path of the layer) and opens it
// with dlopen; GetProcAddress is dlsym. A library loaded twice is one module
// with a use count, as in Win32.
#include <dlfcn.h>
#include <sys/stat.h>

#include <map>
#include <string>

#include "core/handles.h"
#include "core/runtime.h"
#include "kernel/cp1252.h"
#include "kernel/paths.h"
#include "process.h"

namespace plat::process {
namespace {

struct Module {
    void* dl = nullptr;
    std::string path;  // the Linux path it was opened from
    int uses = 0;
    HMODULE handle = nullptr;
};

struct Libraries {
    std::map<void*, Module*> byDl;
};

Libraries& libraries() {
    static Libraries l;
    return l;
}

void release(Module* m) {
    FreeHandle(reinterpret_cast<uintptr_t>(m->handle));
    libraries().byDl.erase(m->dl);
    dlclose(m->dl);
    delete m;
}

// Every library still loaded is closed when the layer shuts down, after the
// windows (whose procedures may live in a library) are gone.
void releaseAll() {
    while (!libraries().byDl.empty()) release(libraries().byDl.begin()->second);
}

bool hasExtension(const std::string& winName) {
    size_t sep = winName.find_last_of("\\/");
    size_t dot = winName.find_last_of('.');
    return dot != std::string::npos && (sep == std::string::npos || dot > sep);
}

std::string lastComponentNoDll(std::string_view name) {
    size_t sep = name.find_last_of("\\/");
    if (sep != std::string_view::npos) name.remove_prefix(sep + 1);
    if (name.size() > 4 && cp1252::EqualNoCase(name.substr(name.size() - 4), ".DLL"))
        name.remove_suffix(4);
    return std::string(name);
}

}  // namespace

bool LibraryFileName(HMODULE module, std::string& path) {
    Module* m = Lookup<Module>(module, HandleKind::Module);
    if (!m) return false;
    path = m->path;
    return true;
}

HMODULE FindLibrary(std::string_view name) {
    std::string want = lastComponentNoDll(name);
    for (auto& [dl, m] : libraries().byDl)
        if (cp1252::EqualNoCase(lastComponentNoDll(m->path), want)) return m->handle;
    return nullptr;
}

}  // namespace plat::process

using namespace plat;
using namespace plat::process;

HMODULE WINAPI LoadLibraryA(LPCSTR fileName) {
    std::string name = fileName ? fileName : "";
    if (!name.empty() && !hasExtension(name)) name += ".DLL";
    std::string path;
    uint32_t error = 0;
    if (!path::TryResolve(name.c_str(), path, error)) {
        SetLastError(error);
        return nullptr;
    }
    // Libraries come from the program's own folders, never from a search of
    // the current folder or the system's.
    if (path.empty() || path[0] != '/') {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    Libraries& libs = libraries();
    auto it = libs.byDl.find(dl);
    if (it != libs.byDl.end()) {
        dlclose(dl);  // the module keeps the one reference it holds
        ++it->second->uses;
        return it->second->handle;
    }
    auto* m = new Module{dl, path, 1, nullptr};
    m->handle = MakeHandle<HMODULE>(HandleKind::Module, m);
    libs.byDl.emplace(dl, m);
    runtime::AtShutdownLast(&releaseAll);
    return m->handle;
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName) {
    Module* m = Lookup<Module>(module, HandleKind::Module);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Ordinals (values below 0x10000 in place of a name) name nothing here.
    if (reinterpret_cast<uintptr_t>(procName) < 0x10000) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* sym = dlsym(m->dl, procName);
    if (!sym) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(sym);
}

BOOL WINAPI FreeLibrary(HMODULE module) {
    Module* m = Lookup<Module>(module, HandleKind::Module);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (--m->uses == 0) release(m);
    return TRUE;
}
