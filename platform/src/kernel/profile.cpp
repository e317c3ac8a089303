// Private profile (INI) files and win.ini, read and written by our own INI
// code. A profile name without a folder lives in the Windows folder.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>

#include "cp1252.h"
#include "errors.h"
#include "file_info.h"
#include "ini.h"
#include "paths.h"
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

// Loads the file; false when it does not exist or cannot be read.
bool load(const Profile& p, IniDocument& doc) {
    DWORD error;
    int fd = plat::kernel::OpenForReading(p.path, error);
    if (fd < 0) return false;
    std::string bytes;
    char buf[8192];
    ssize_t n;
    while (bytes.size() < kMaxProfileBytes &&
           ((n = read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))) {
        if (n > 0) bytes.append(buf, size_t(n));
    }
    close(fd);
    doc.Parse(bytes);
    return true;
}

// Writes the whole file through the replacing write, so that a failure or a
// kill half-way never leaves a cut profile behind.
DWORD save(const Profile& p, const IniDocument& doc) {
    if (p.inWindowsDir && !plat::path::MakeDirectories(plat::path::Folder(p.path))) {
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

// The value of a key, or nothing when the file, section or key is missing.
std::optional<std::string> lookup(LPCSTR section, LPCSTR key, LPCSTR file) {
    Profile p;
    if (!locate(file, p)) return std::nullopt;
    IniDocument doc;
    std::optional<std::string> value;
    if (load(p, doc)) value = doc.Find(section, key);
    if (!value) value = builtIn(p, section, key);
    return value;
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

}  // namespace

DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                      DWORD size, LPCSTR file) {
    if (!buffer || size == 0) return 0;
    if (!section || !key) {
        Profile p;
        IniDocument doc;
        if (locate(file, p)) load(p, doc);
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
        // All NULL asks to flush a cache; there is none.
        if (!key && !value) return TRUE;
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Profile p;
    if (!locate(file, p)) return FALSE;
    IniDocument doc;
    bool existed = load(p, doc);
    if (!key) {
        if (!existed) return TRUE;
        doc.DeleteSection(oneLine(section));
    } else if (!value) {
        if (!existed) return TRUE;
        doc.DeleteKey(oneLine(section), oneLine(key));
    } else {
        doc.Set(oneLine(section), oneLine(key), oneLine(value));
    }
    DWORD error = save(p, doc);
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
