// FindFirstFile/FindNextFile: the entries of one folder whose names, as the
// programs spell them (paths.h), match a pattern with '*' and '?',
// case-insensitively. The folder is listed once at
// FindFirstFile; the entries come back sorted as Windows file systems return
// them ("." and ".." first, then by upper-cased name).
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/handles.h"
#include "core/runtime.h"
#include "cp1252.h"
#include "errors.h"
#include "file_info.h"
#include "find.h"
#include "paths.h"
#include "windows.h"

namespace plat::kernel {

namespace {

unsigned char up(char c) {
    return cp1252::ToUpper(static_cast<unsigned char>(c));
}

// Glob match with '*' (any run) and '?' (one character), case-insensitive.
bool glob(std::string_view pat, std::string_view name) {
    // starP is the place of the last '*' met, starN the end of the run it takes so far. On a
    // mismatch the run grows by one character and matching resumes just after the '*'. With "a*b"
    // and "aXbb" the '*' takes nothing, then "X", then "Xb", and the last 'b' matches.
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pat.size() && pat[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pat.size() && (pat[p] == '?' || up(pat[p]) == up(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    // The name is used up here, so a pattern with more than '*' left over fails: "ab?" does not
    // match "ab".
    return p == pat.size();
}

}  // namespace

bool MatchPattern(std::string_view pattern, std::string_view name) {
    // "*.*" is every name; "x.*" takes "x" as well; a final dot asks for a
    // name without an extension (and "." and ".." have none).
    if (pattern == "*.*") return true;
    // The final-dot rule below refuses names that hold a '.', so these two are let through first.
    if ((name == "." || name == "..") && pattern == "*.") return true;
    // "x.*" is first tried as "x"; when that fails, as for "x.txt", the whole pattern still gets
    // its turn at the end.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        glob(pattern.substr(0, pattern.size() - 2), name)) {
        return true;
    }
    // "readme." takes "readme" and refuses "readme.txt". The patterns "." and ".." are names in
    // themselves, so they go to the plain match.
    if (!pattern.empty() && pattern.back() == '.' && pattern != "." && pattern != "..") {
        return name.find('.') == std::string_view::npos &&
               glob(pattern.substr(0, pattern.size() - 1), name);
    }
    return glob(pattern, name);
}

}  // namespace plat::kernel

namespace {

// One search: the whole sorted listing and the index of the entry FindNextFileA gives out next.
// The handle owns it until FindClose or freeAll deletes it.
struct FindState {
    std::vector<WIN32_FIND_DATAA> entries;
    size_t next = 0;
};

void freeAll() {
    plat::ForEachHandle(
        plat::HandleKind::Find,
        [](uintptr_t handle, void* object, void*) {
            delete static_cast<FindState*>(object);
            plat::FreeHandle(handle);
        },
        nullptr);
}

WIN32_FIND_DATAA describe(const std::string& folder, const char* name) {
    WIN32_FIND_DATAA d;
    memset(&d, 0, sizeof d);
    std::string full = (folder == "/" ? "" : folder) + "/" + name;
    struct stat st;
    // stat follows a link to its target; a dangling link falls back to lstat and is described as
    // itself. When both fail, as when the entry vanished after readdir, the zeroed st still yields
    // a listed entry.
    if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0) memset(&st, 0, sizeof st);
    d.dwFileAttributes = plat::kernel::AttributesOf(st, name);
    d.ftCreationTime = plat::kernel::ToFileTime(st.st_mtim);
    d.ftLastAccessTime = plat::kernel::ToFileTime(st.st_atim);
    d.ftLastWriteTime = plat::kernel::ToFileTime(st.st_mtim);
    // A folder's size stays 0 from the memset. A file of 5 GiB (0x140000000) gives high part 1 and
    // low part 0x40000000.
    if (!S_ISDIR(st.st_mode)) {
        unsigned long long size = static_cast<unsigned long long>(st.st_size);
        d.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        d.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
    }
    // A longer name is cut at MAX_PATH - 1 characters; its closing zero then comes from the
    // memset, as strncpy adds none.
    strncpy(d.cFileName, plat::cp1252::FromFileName(name).c_str(), MAX_PATH - 1);
    return d;
}

int rank(const char* name) {
    if (strcmp(name, ".") == 0) return 0;
    if (strcmp(name, "..") == 0) return 1;
    return 2;
}

bool before(const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
    int ra = rank(a.cFileName), rb = rank(b.cFileName);
    if (ra != rb) return ra < rb;
    // A name that is the start of another sorts first, because its closing zero is less than the
    // other's next character.
    for (size_t i = 0;; ++i) {
        unsigned char x = plat::cp1252::ToUpper(static_cast<unsigned char>(a.cFileName[i]));
        unsigned char y = plat::cp1252::ToUpper(static_cast<unsigned char>(b.cFileName[i]));
        if (x != y) return x < y;
        // Both names ended together, so they differ at most in case. The exact bytes then decide
        // ("A" before "a"), and equal names give false, as std::sort requires.
        if (!x) return strcmp(a.cFileName, b.cFileName) < 0;
    }
}

// Splits a Win32 pattern into its resolved folder and the name pattern.
bool splitPattern(LPCSTR pattern, std::string& folder, std::string& name) {
    if (!pattern) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    size_t n = strnlen(pattern, MAX_PATH);
    if (n >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    std::string spelled = plat::path::ToLinuxSpelling(std::string_view(pattern, n));
    size_t slash = spelled.find_last_of('/');
    if (slash == std::string::npos) {
        folder = '.';
        name = spelled;
    } else {
        // A slash at index 0 means the root, for which substr would be empty. Only the folder part
        // goes through Lookup; the last part may hold wildcards and stays text.
        folder = slash == 0 ? "/" : plat::path::Lookup(spelled.substr(0, slash));
        name = spelled.substr(slash + 1);
    }
    // A pattern ending in a slash, such as "docs/", names no entry.
    if (name.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    return true;
}

}  // namespace

HANDLE WINAPI FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
    std::string folder, name;
    if (!splitPattern(pattern, folder, name)) return INVALID_HANDLE_VALUE;
    if (!data) {
        SetLastError(ERROR_NOACCESS);
        return INVALID_HANDLE_VALUE;
    }
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                         : plat::kernel::ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    auto* state = new FindState;
    bool root = folder == "/";
    while (dirent* e = readdir(dir)) {
        if (root && rank(e->d_name) < 2) continue;  // a root has no "." and ".."
        // The match uses the cp1252 spelling, while describe gets the raw name, which stat needs
        // to find the entry.
        if (plat::kernel::MatchPattern(name, plat::cp1252::FromFileName(e->d_name))) {
            state->entries.push_back(describe(folder, e->d_name));
        }
    }
    closedir(dir);
    if (state->entries.empty()) {
        delete state;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::sort(state->entries.begin(), state->entries.end(), before);
    *data = state->entries[0];
    state->next = 1;
    plat::runtime::AtShutdown(freeAll);
    return plat::MakeHandle<HANDLE>(plat::HandleKind::Find, state);
}

BOOL WINAPI FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data) {
    auto* state = plat::Lookup<FindState>(find, plat::HandleKind::Find);
    if (!state) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!data) {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    // next stays at the end, so further calls fail the same way, leaving data untouched, until
    // FindClose.
    if (state->next >= state->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = state->entries[state->next++];
    return TRUE;
}

BOOL WINAPI FindClose(HANDLE find) {
    auto* state = plat::Lookup<FindState>(find, plat::HandleKind::Find);
    if (!state) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete state;
    plat::FreeHandle(reinterpret_cast<uintptr_t>(find));
    return TRUE;
}
