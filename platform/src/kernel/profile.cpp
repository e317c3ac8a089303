// Private profile (INI) files and win.ini, read and written by our own INI
// code. A profile name without a folder lives in the Windows folder. Each
// write replaces the file whole, unless the file's writes are held
// (plat/profile_hold.h): then they change a copy in memory, which reads see,
// until the flush writes it in one replacement. A file is read as its
// writes leave it whole (plat::kernel::ReadSettledFile); one that exists
// but may not be read is never written, which would lose what it holds.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/runtime.h"
#include "cp1252.h"
#include "errors.h"
#include "file_info.h"
#include "ini.h"
#include "paths.h"
#include "plat/profile_hold.h"
#include "replace.h"
#include "windows.h"

namespace {

using plat::kernel::IniDocument;

constexpr char kWinIni[] = "win.ini";
// Profile files are small; anything larger is not read whole.
constexpr long kMaxProfileBytes = 16 << 20;

struct Profile {
    std::string path;  // Linux path
    bool inWindowsDir = false;
    bool isWinIni = false;
};

bool locate(LPCSTR file, Profile& p) {
    if (!file) file = kWinIni;
    if (!plat::path::HasFolder(file)) {
        size_t n = strnlen(file, MAX_PATH);
        if (n == 0 || n >= MAX_PATH) {
            SetLastError(n ? ERROR_FILENAME_EXCED_RANGE : ERROR_INVALID_PARAMETER);
            return false;
        }
        std::string dir = plat::path::WindowsDirectory();
        std::string name(file, n);
        std::string found = plat::path::FindInFolder(dir, name);
        p.path = dir + "/" + (found.empty() ? plat::cp1252::ToFileName(name) : found);
        p.inWindowsDir = true;
        p.isWinIni = plat::cp1252::EqualNoCase(name, kWinIni);
        return true;
    }
    uint32_t err;
    if (!plat::path::TryResolve(file, p.path, err)) {
        SetLastError(err);
        return false;
    }
    return true;
}

// What a load of a profile found.
enum class Loaded {
    File,        // the file, read
    None,        // no file (or anything but a regular file)
    Unreadable,  // a file the user may not read
};

// Loads the file into doc.
Loaded load(const Profile& p, IniDocument& doc) {
    std::string bytes;
    const DWORD error = plat::kernel::ReadSettledFile(p.path, bytes, kMaxProfileBytes);
    if (error == ERROR_ACCESS_DENIED) return Loaded::Unreadable;
    if (error) return Loaded::None;
    doc.Parse(bytes);
    return Loaded::File;
}

// Writes the whole file through the replacing write, so that a failure or a
// kill half-way never leaves a cut profile behind.
DWORD save(const Profile& p, const IniDocument& doc) {
    if (p.inWindowsDir && !plat::path::MakeWindowsDirectory()) {
        return ERROR_PATH_NOT_FOUND;
    }
    int fd = -1;
    DWORD error = plat::kernel::BeginReplacement(p.path, fd);
    if (error) return error;
    const std::string bytes = doc.Serialize();
    for (size_t done = 0; done < bytes.size() && !error;) {
        ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) {
            error = plat::kernel::ErrorFromErrno(errno);
        } else {
            done += static_cast<size_t>(w);
        }
    }
    if (error) {
        plat::kernel::CloseFileHandle(
            reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd)));  // abandoned
        return error;
    }
    return plat::kernel::CommitReplacement(fd);
}

// The built-in answers of win.ini for keys it does not hold.
std::optional<std::string> builtIn(const Profile& p, LPCSTR section, LPCSTR key) {
    if (p.isWinIni && plat::cp1252::EqualNoCase(plat::kernel::TrimBlanks(section), "windows") &&
        plat::cp1252::EqualNoCase(plat::kernel::TrimBlanks(key), "DoubleClickSpeed")) {
        return std::string("550");
    }
    return std::nullopt;
}

// Copies one string; a string that does not fit is cut (size - 1).
DWORD copyString(std::string_view s, LPSTR buffer, DWORD size) {
    size_t n = s.size() < size - 1 ? s.size() : size - 1;
    if (n) memcpy(buffer, s.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

// Copies a list of names, each ending in NUL, with a second NUL at the end.
// A list that does not fit is cut and still ends in two NULs (size - 2).
DWORD copyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
    std::string list;
    for (const std::string& n : names) {
        list += n;
        list += '\0';
    }
    if (list.size() + 1 <= size) {
        memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        if (list.empty() && size > 1) buffer[1] = '\0';
        return static_cast<DWORD>(list.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

// Section, key and value text ends at a line break: a profile line holds one.
std::string oneLine(LPCSTR text) {
    std::string s(text, strnlen(text, 65536));
    size_t brk = s.find_first_of("\r\n");
    if (brk != std::string::npos) s.resize(brk);
    return s;
}

// Optional blanks, an optional sign, then the leading decimal digits; no
// digits read as 0. The value wraps modulo 2^32 as UINT.
UINT parseInt(std::string_view s) {
    s = plat::kernel::TrimBlanks(s);
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    uint32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        v = v * 10 + static_cast<uint32_t>(c - '0');
    }
    return negative ? 0u - v : v;
}

// A file whose writes are held: its content as read at the first held
// write, with the held writes made to it.
struct Held {
    Profile profile;       // its path made absolute, so that a new current folder changes nothing
    bool loaded = false;   // doc holds the file (read at the first held write)
    bool exists = false;   // the file exists, or will once the flush writes it
    bool changed = false;  // a held write changed doc
    IniDocument doc;
};

std::mutex gHeldMutex;
std::vector<std::unique_ptr<Held>>& held() {
    static auto* list = new std::vector<std::unique_ptr<Held>>;
    return *list;
}

// The path from the root, without "." components, so that one file held has
// one name whatever the current folder.
std::string absolute(std::string path) {
    if (path.empty()) return path;
    if (path[0] != '/') {
        char* cwd = getcwd(nullptr, 0);
        if (!cwd) return path;
        path = std::string(cwd) + "/" + path;
        free(cwd);
    }
    for (size_t dot; (dot = path.find("/./")) != std::string::npos;) path.erase(dot, 2);
    for (size_t twice; (twice = path.find("//")) != std::string::npos;) path.erase(twice, 1);
    return path;
}

// The hold of the file at that path; null when its writes are not held.
// The caller holds gHeldMutex.
Held* findHeld(const std::string& path) {
    if (held().empty()) return nullptr;
    const std::string full = absolute(path);
    for (const auto& h : held())
        if (h->profile.path == full) return h.get();
    return nullptr;
}

// The file's content for a read: the held copy once a held write made it,
// else the file on the disk. False when there is no file.
bool readContent(const Profile& p, IniDocument& doc) {
    {
        std::lock_guard<std::mutex> lock(gHeldMutex);
        if (const Held* h = findHeld(p.path); h && h->loaded) {
            doc = h->doc;
            return h->exists;
        }
    }
    return load(p, doc) == Loaded::File;
}

// The value of a key, or nothing when the file, section or key is missing.
std::optional<std::string> lookup(LPCSTR section, LPCSTR key, LPCSTR file) {
    Profile p;
    if (!locate(file, p)) return std::nullopt;
    IniDocument doc;
    std::optional<std::string> value;
    if (readContent(p, doc)) value = doc.Find(section, key);
    if (!value) value = builtIn(p, section, key);
    return value;
}

// Makes one write's change to the content of a file that `exists` or not:
// a key set, or a key or section deleted. False when there is nothing to
// write (a deletion from a missing file).
bool edit(IniDocument& doc, bool exists, LPCSTR section, LPCSTR key, LPCSTR value) {
    if (!key) {
        if (!exists) return false;
        doc.DeleteSection(oneLine(section));
    } else if (!value) {
        if (!exists) return false;
        doc.DeleteKey(oneLine(section), oneLine(key));
    } else {
        doc.Set(oneLine(section), oneLine(key), oneLine(value));
    }
    return true;
}

// A held write: true when the file's writes are held (the write then is
// made to the held copy, or refused with ERROR_ACCESS_DENIED in `error`
// when the file may not be read).
bool writeHeld(const Profile& p, LPCSTR section, LPCSTR key, LPCSTR value, DWORD& error) {
    std::lock_guard<std::mutex> lock(gHeldMutex);
    error = ERROR_SUCCESS;
    Held* h = findHeld(p.path);
    if (!h) return false;
    if (!h->loaded) {
        const Loaded found = load(h->profile, h->doc);
        if (found == Loaded::Unreadable) {
            error = ERROR_ACCESS_DENIED;
            return true;
        }
        h->exists = found == Loaded::File;
        h->loaded = true;
    }
    if (edit(h->doc, h->exists, section, key, value)) h->changed = h->exists = true;
    return true;
}

// Writes the held files that changed, each in one replacement, and ends
// their holds: the file at path, or every one when path is null. The first
// error, if any.
DWORD flushHeld(const std::string* path) {
    std::lock_guard<std::mutex> lock(gHeldMutex);
    const std::string full = path ? absolute(*path) : "";
    DWORD first = ERROR_SUCCESS;
    auto& list = held();
    for (size_t i = 0; i < list.size();) {
        if (path && list[i]->profile.path != full) {
            ++i;
            continue;
        }
        const std::unique_ptr<Held> h = std::move(list[i]);
        list.erase(list.begin() + static_cast<ptrdiff_t>(i));
        const DWORD error = h->changed ? save(h->profile, h->doc) : ERROR_SUCCESS;
        if (!first) first = error;
    }
    return first;
}

// At the layer's shutdown and at the process's exit: nothing held is lost.
void flushEveryHeld() {
    flushHeld(nullptr);
}

}  // namespace

DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                      DWORD size, LPCSTR file) {
    if (!buffer || size == 0) return 0;
    if (!section || !key) {
        Profile p;
        IniDocument doc;
        if (locate(file, p)) readContent(p, doc);
        return copyList(section ? doc.Keys(section) : doc.Sections(), buffer, size);
    }
    std::optional<std::string> value = lookup(section, key, file);
    if (value) return copyString(*value, buffer, size);
    // The default loses its trailing blanks, as Win32's does.
    std::string_view def = defaultValue
                               ? std::string_view(defaultValue, strnlen(defaultValue, 65536))
                               : std::string_view();
    while (!def.empty() && (def.back() == ' ' || def.back() == '\t')) def.remove_suffix(1);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return copyString(def, buffer, size);
}

UINT WINAPI GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file) {
    if (!section || !key) return static_cast<UINT>(defaultValue);
    std::optional<std::string> value = lookup(section, key, file);
    return value ? parseInt(*value) : static_cast<UINT>(defaultValue);
}

BOOL WINAPI WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (!section) {
        if (key || value) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // All NULL flushes the held writes: the file's, or every file's.
        Profile p;
        if (file && !locate(file, p)) return TRUE;  // such a name is never held
        const DWORD error = flushHeld(file ? &p.path : nullptr);
        if (error) {
            SetLastError(error);
            return FALSE;
        }
        return TRUE;
    }
    Profile p;
    if (!locate(file, p)) return FALSE;
    DWORD error = ERROR_SUCCESS;
    if (writeHeld(p, section, key, value, error)) {
        if (!error) return TRUE;
        SetLastError(error);
        return FALSE;
    }
    IniDocument doc;
    // A file the user may not read is refused as a file that cannot be
    // opened: written anew, it would keep only this one key.
    const Loaded found = load(p, doc);
    if (found == Loaded::Unreadable) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!edit(doc, found == Loaded::File, section, key, value)) return TRUE;
    error = save(p, doc);
    if (error) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                               DWORD size) {
    return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, kWinIni);
}

UINT WINAPI GetProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue) {
    return GetPrivateProfileIntA(section, key, defaultValue, kWinIni);
}

BOOL WINAPI WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileStringA(section, key, value, kWinIni);
}

BOOL plat::HoldProfileWrites(LPCSTR file) {
    Profile p;
    if (!locate(file, p)) return FALSE;
    p.path = absolute(p.path);
    static std::once_flag hooked;
    std::call_once(hooked, [] {
        plat::runtime::AtShutdown(&flushEveryHeld);
        std::atexit(&flushEveryHeld);
    });
    std::lock_guard<std::mutex> lock(gHeldMutex);
    if (!findHeld(p.path)) {
        auto h = std::make_unique<Held>();
        h->profile = p;
        held().push_back(std::move(h));
    }
    return TRUE;
}
