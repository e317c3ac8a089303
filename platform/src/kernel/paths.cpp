#include "paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "cp1252.h"
#include "windows.h"

namespace plat::path {
namespace {

// Longest name Resolve reads from an unchecked pointer.
constexpr size_t kMaxRead = 4096;

bool isDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::vector<std::string> split(const std::string& p) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        if (j > i) parts.push_back(p.substr(i, j - i));
        i = j + 1;
    }
    return parts;
}

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + '/' + name;
}

bool exists(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

}  // namespace

std::string ToLinuxSpelling(std::string_view winPath) {
    std::string s(winPath);
    for (char& c : s)
        if (c == '\\') c = '/';
    if (s.size() >= 2 && isDriveLetter(s[0]) && s[1] == ':') {
        s.erase(0, 2);
        if (s.empty()) s = '/';
    }
    return s;
}

namespace {

// The one entry of dir that the programs see as name in any case, or "".
// A name with a lone kNoCharacter (as shown, one mark for a character that
// cp1252 cannot hold) names the one entry that shows so. Failing both, a
// name that is not UTF-8 and reads as name in cp1252, byte for byte (as an
// older program spelled it and as the layer once handed it out), when it is
// the only one.
std::string MatchInFolder(const std::string& dir, const std::string& name) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return "";
    const bool shown = name.find(static_cast<char>(cp1252::kNoCharacter)) != std::string::npos &&
                       cp1252::ShownText(name) == name;
    struct Tier {
        std::string match;
        int count = 0;
        void add(const char* entry) {
            match = entry;
            ++count;
        }
    } spelledTier, shownTier, bytesTier;
    while (dirent* e = readdir(d)) {
        const std::string spelled = cp1252::FromFileName(e->d_name);
        if (cp1252::EqualNoCase(spelled, name))
            spelledTier.add(e->d_name);
        else if (shown && cp1252::EqualNoCase(cp1252::ShownText(spelled), name))
            shownTier.add(e->d_name);
        else if (cp1252::EqualNoCase(e->d_name, name) && !cp1252::IsUtf8(e->d_name))
            bytesTier.add(e->d_name);
    }
    closedir(d);
    for (const Tier* t : {&spelledTier, &shownTier, &bytesTier})
        if (t->count) return t->count == 1 ? t->match : "";
    return "";
}

// The file system's spelling of each component of a path the programs spell.
std::string FileSpelling(const std::vector<std::string>& parts, size_t count,
                         const std::string& root) {
    std::string out = root;
    for (size_t i = 0; i < count; ++i) {
        if (!out.empty() && out.back() != '/') out += '/';
        out += cp1252::ToFileName(parts[i]);
    }
    return out;
}

}  // namespace

std::string FindInFolder(const std::string& dir, const std::string& name) {
    const std::string spelled = cp1252::ToFileName(name);
    if (exists(join(dir, spelled))) return spelled;
    return MatchInFolder(dir, name);
}

std::string Lookup(const std::string& programPath) {
    if (programPath.empty()) return programPath;
    const std::string root = programPath[0] == '/' ? "/" : "";
    const std::vector<std::string> parts = split(programPath);
    // Most paths name what exists as it is spelled, or a file about to be
    // made in a folder that does: one look at the whole path (or at its
    // folder) gives what the walk below gives after a look at every name.
    if (!parts.empty()) {
        const std::string whole = FileSpelling(parts, parts.size(), root);
        if (exists(whole)) return whole;
        const std::string& last = parts.back();
        const std::string folder = FileSpelling(parts, parts.size() - 1, root);
        if (last != "." && last != ".." && (folder.empty() || exists(folder))) {
            const std::string name = MatchInFolder(folder, last);
            return name.empty() ? whole : join(folder, name);
        }
    }
    std::string cur = root;
    bool found = true;  // cur exists so far
    for (const std::string& part : parts) {
        std::string name = cp1252::ToFileName(part);
        if (found && part != "." && part != "..") {
            const std::string entry = FindInFolder(cur, part);
            if (entry.empty()) {
                found = false;
            } else {
                name = entry;
            }
        }
        cur = join(cur, name);
    }
    return cur.empty() ? "." : cur;
}

std::string ProgramSpelling(const std::string& linuxPath) {
    std::string out;
    out.reserve(linuxPath.size());
    size_t i = 0;
    while (i <= linuxPath.size()) {
        size_t slash = linuxPath.find('/', i);
        if (slash == std::string::npos) slash = linuxPath.size();
        out += cp1252::FromFileName(std::string_view(linuxPath).substr(i, slash - i));
        if (slash < linuxPath.size()) out += '/';
        i = slash + 1;
    }
    return out;
}

std::string Resolve(const char* winPath) {
    if (!winPath) return "";
    return Lookup(ToLinuxSpelling(std::string_view(winPath, strnlen(winPath, kMaxRead))));
}

bool TryResolve(const char* winPath, std::string& linuxPath, uint32_t& error) {
    linuxPath.clear();
    if (!winPath) {
        error = ERROR_INVALID_PARAMETER;
        return false;
    }
    size_t n = strnlen(winPath, MAX_PATH);
    if (n == 0) {
        error = ERROR_PATH_NOT_FOUND;
        return false;
    }
    if (n >= MAX_PATH) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return false;
    }
    linuxPath = Lookup(ToLinuxSpelling(std::string_view(winPath, n)));
    error = ERROR_SUCCESS;
    return true;
}

std::string Folder(const std::string& linuxPath) {
    size_t slash = linuxPath.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return linuxPath.substr(0, slash);
}

std::string LastComponent(const std::string& linuxPath) {
    size_t slash = linuxPath.find_last_of('/');
    return slash == std::string::npos ? linuxPath : linuxPath.substr(slash + 1);
}

bool HasFolder(const char* winName) {
    if (!winName) return false;
    std::string_view name(winName, strnlen(winName, MAX_PATH));
    if (name.size() >= 2 && isDriveLetter(name[0]) && name[1] == ':') return true;
    return name.find_first_of("\\/") != std::string_view::npos;
}

namespace {

// The user's home folder as the environment or the user database names it;
// "" when neither does.
std::string homeFolder() {
    if (const char* home = getenv("HOME"); home && *home) return home;
    const passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir && *pw->pw_dir ? pw->pw_dir : "";
}

const char* setting(const char* name) {
    const char* value = getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

std::string WindowsDirectory() {
    if (const char* dir = setting("PLATFORM_WINDOWS_DIR")) return dir;
    if (const char* xdg = setting("XDG_CONFIG_HOME")) return join(xdg, "vdeck");
    const std::string home = homeFolder();
    return join(join(home.empty() ? "/tmp" : home, ".config"), "vdeck");
}

bool MakeWindowsDirectory() {
    const std::string dir = WindowsDirectory();
    struct stat st;
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::string base;
    if (const char* named = setting("PLATFORM_WINDOWS_DIR")) {
        base = Folder(named);
    } else if (const char* xdg = setting("XDG_CONFIG_HOME")) {
        base = Folder(xdg);
    } else {
        base = homeFolder();
    }
    if (base.empty() || stat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return MakeDirectories(dir);
}

bool MakeDirectories(const std::string& linuxDir) {
    std::string cur = !linuxDir.empty() && linuxDir[0] == '/' ? "/" : "";
    for (const std::string& part : split(linuxDir)) {
        cur = join(cur, part);
        if (mkdir(cur.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return stat(linuxDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace plat::path
