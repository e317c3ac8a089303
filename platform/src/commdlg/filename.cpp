/*
 * Holds the file chooser's logic that needs no window: reading filter strings, listing folders,
 * judging a typed name and filling in the caller's record. Names come in two spellings, the file
 * system's and the program's, and Combine turns typed text into a Linux path by looking its parts
 * up on disk. Evaluate builds on Combine and reports what should happen next as an Outcome,
 * without showing anything itself. Once a path is settled, WriteResult stores it with its offsets
 * and flags in the OPENFILENAMEA.
 */
#include "filename.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "kernel/cp1252.h"
#include "kernel/find.h"
#include "kernel/paths.h"

namespace plat::commdlg {
namespace {

// Bounds on the scan of a filter string, whose end is marked only by its contents.
constexpr size_t kMaxFilterBytes = 4096;
constexpr size_t kMaxFilters = 64;

std::string trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

bool isFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A name that is there, whatever it is or leads to: a link that loops or
// leads nowhere is not a file to create.
bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool noCaseLess(const std::string& a, const std::string& b) {
    return cp1252::CompareNoCase(a, b) < 0;
}

// The last component of a Linux path and where it starts.
size_t nameStart(const std::string& path) {
    // A path without a slash starts at 0; one ending in a slash gives its size, so the name is
    // empty.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// Wildcards pass, because Evaluate handles them next. The unsigned char matters: as negative
// values, accented letters would fall below 32 and be refused.
bool validName(std::string_view s) {
    for (unsigned char c : s)
        if (c < 32 || c == '"' || c == '<' || c == '>' || c == '|') return false;
    return true;
}

}  // namespace

// The string holds pairs of null-terminated texts, description then patterns, and an empty
// description ends it. "Text\0*.txt\0\0" is read as 4 bytes, then 5, leaving pos at 11 on the
// closing null.
std::vector<Filter> ParseFilters(const char* filter) {
    std::vector<Filter> out;
    if (!filter) return out;
    size_t pos = 0;
    auto next = [&](std::string& s) {
        // The length limit shrinks as pos advances, so the scan stays within the first
        // kMaxFilterBytes.
        size_t n = strnlen(filter + pos, kMaxFilterBytes - std::min(pos, kMaxFilterBytes));
        s.assign(filter + pos, n);
        pos += n + 1;
        return n > 0;
    };
    while (pos < kMaxFilterBytes && out.size() < kMaxFilters) {
        std::string description, patterns;
        if (!next(description)) break;
        // A description that used up the limit has no patterns to go with it and is dropped.
        if (pos >= kMaxFilterBytes) break;
        // The result is ignored on purpose of the format: empty patterns do not end the list but
        // become "*.*" below.
        next(patterns);
        Filter f{description, SplitPatterns(patterns)};
        if (f.patterns.empty()) f.patterns.push_back("*.*");
        out.push_back(std::move(f));
    }
    return out;
}

// Blank pieces are dropped, so "*.c; ;*.h" gives two patterns and an empty text gives none.
std::vector<std::string> SplitPatterns(std::string_view patterns) {
    std::vector<std::string> out;
    while (true) {
        size_t semi = patterns.find(';');
        std::string p = trim(patterns.substr(0, semi));
        if (!p.empty()) out.push_back(p);
        if (semi == std::string_view::npos) break;
        patterns.remove_prefix(semi + 1);
    }
    return out;
}

bool HasWildcards(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

// An empty list matches nothing; ListFolder tests for that case itself to let every file through.
bool MatchesAny(const std::vector<std::string>& patterns, std::string_view name) {
    for (const std::string& p : patterns)
        if (kernel::MatchPattern(p, name)) return true;
    return false;
}

// Patterns restrict the files only; folders are listed whatever they are called. A folder that
// cannot be opened gives an empty listing.
Listing ListFolder(const std::string& folder, const std::vector<std::string>& patterns) {
    struct Entry {
        std::string shown, name;
    };
    std::vector<Entry> folders, files;  // folders by their Linux names, files by their spellings
    Listing out;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return out;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        // Leaves out "." and ".." along with the hidden names.
        if (name.empty() || name[0] == '.') continue;
        std::string full = folder == "/" ? "/" + name : folder + "/" + name;
        struct stat st;
        // stat follows links, so a link to a folder is listed as a folder and a link that leads
        // nowhere is skipped.
        if (stat(full.c_str(), &st) != 0) continue;
        std::string spelled = cp1252::FromFileName(name);
        std::string shown = cp1252::ShownText(spelled);
        if (S_ISDIR(st.st_mode))
            folders.push_back({std::move(shown), std::move(name)});
        else if (S_ISREG(st.st_mode) && (patterns.empty() || MatchesAny(patterns, spelled)))
            files.push_back({std::move(shown), std::move(spelled)});
    }
    closedir(dir);
    auto byShown = [](const Entry& a, const Entry& b) {
        return a.shown != b.shown ? noCaseLess(a.shown, b.shown) : a.name < b.name;
    };
    std::sort(folders.begin(), folders.end(), byShown);
    std::sort(files.begin(), files.end(), byShown);
    // Text and name were sorted as one entry, so the same index means the same item in both lists.
    // The chooser relies on this to turn a selected line into a name.
    for (Entry& f : folders) {
        out.folders.push_back(std::move(f.shown));
        out.folderNames.push_back(std::move(f.name));
    }
    for (Entry& f : files) {
        out.files.push_back(std::move(f.shown));
        out.fileNames.push_back(std::move(f.name));
    }
    return out;
}

// "/home/user" gives "/", "/home" and "/home/user". Each entry is a full path, so the chooser can
// go straight to it.
std::vector<std::string> FolderChain(const std::string& folder) {
    std::vector<std::string> chain{"/"};
    size_t pos = 1;
    while (pos < folder.size()) {
        size_t slash = folder.find('/', pos);
        if (slash == std::string::npos) slash = folder.size();
        if (slash > pos) chain.push_back(folder.substr(0, slash));
        pos = slash + 1;
    }
    return chain;
}

// The root is its own parent, so going up from "/" stays there.
std::string ParentFolder(const std::string& folder) {
    size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return folder.substr(0, slash);
}

// Resolves "." and ".." on the text alone, without following links: folder "/a/b" with a spelled
// path "../c" drops b and adds c. A typed part that is found on disk takes the name of the entry
// found.
std::string Combine(const std::string& folder, std::string_view typed) {
    // The folder's names are the file system's; the typed ones the programs'.
    struct Part {
        std::string name;
        bool typed;
    };
    std::vector<Part> parts;
    auto add = [&parts](const std::string& path, bool typed) {
        size_t pos = 0;
        while (pos <= path.size()) {
            size_t slash = path.find('/', pos);
            if (slash == std::string::npos) slash = path.size();
            std::string part = path.substr(pos, slash - pos);
            if (part == "..") {
                // Going above the root is ignored.
                if (!parts.empty()) parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back({part, typed});
            }
            pos = slash + 1;
        }
    };
    std::string spelled = path::ToLinuxSpelling(typed);
    // A typed path that starts at the root replaces the folder instead of extending it.
    if (spelled.empty() || spelled[0] != '/') add(folder, false);
    add(spelled, true);
    std::string out;
    bool found = true;  // out exists so far
    for (const Part& p : parts) {
        std::string name = p.typed ? cp1252::ToFileName(p.name) : p.name;
        // Once one typed part is missing, nothing below it can exist, so the remaining parts are
        // converted without a lookup.
        if (p.typed && found) {
            std::string entry = path::FindInFolder(out.empty() ? "/" : out, p.name);
            if (entry.empty())
                found = false;
            else
                name = entry;
        }
        out += "/" + name;
    }
    return out.empty() ? "/" : out;
}

// The order of the tests matters: invalid characters, wildcards, existing folder, default
// extension, then the checks that depend on flags. The first test that settles the matter returns.
Outcome Evaluate(const std::string& folder, std::string_view typedIn, bool save, DWORD flags,
                 const char* defExt) {
    Outcome o;
    std::string typed = trim(typedIn);
    if (typed.empty()) return o;
    if (!validName(typed)) {
        o.kind = Outcome::Invalid;
        o.message = typed + "\nThe file name is not valid.";
        return o;
    }
    if (HasWildcards(typed)) {
        // A pattern, perhaps after a folder: list that folder with it.
        size_t sep = typed.find_last_of("\\/");
        std::string where =
            sep == std::string::npos ? folder : Combine(folder, typed.substr(0, sep + 1));
        if (!isFolder(where)) {
            o.kind = Outcome::Missing;
            o.message = typed + "\nPath does not exist.\nCheck the path and try again.";
            return o;
        }
        o.kind = Outcome::SetFilter;
        o.folder = where;
        o.patterns = SplitPatterns(sep == std::string::npos ? typed : typed.substr(sep + 1));
        return o;
    }
    std::string full = Combine(folder, typed);
    if (isFolder(full)) {
        o.kind = Outcome::OpenFolder;
        o.path = full;
        return o;
    }
    std::string name = full.substr(nameStart(full));
    bool hasDot = name.find('.') != std::string::npos;
    // When opening, an existing file without an extension wins over the default one; when saving,
    // the extension is added regardless. "notes" with "txt" becomes "notes.txt".
    if (!hasDot && defExt && *defExt && (save || !exists(full))) {
        std::string withExt = typed;
        // With the separator left on, the extension would become a component of its own.
        while (!withExt.empty() && (withExt.back() == '/' || withExt.back() == '\\'))
            withExt.pop_back();
        // At most three characters are used, so "html" adds ".htm". The whole name goes through
        // Combine again so that an existing entry with the extension is found.
        full = Combine(folder, withExt + "." + std::string(defExt, strnlen(defExt, 3)));
    }
    const std::string shown = cp1252::ShownText(path::ProgramSpelling(full));
    if (!isFolder(ParentFolder(full))) {
        if (flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) {
            o.kind = Outcome::Missing;
            o.message = shown + "\nPath does not exist.\nCheck the path and try again.";
            return o;
        }
    }
    // Set ahead of the choice below, since the chooser accepts this path when the user answers yes
    // to Ask.
    o.path = full;
    bool there = exists(full);
    // For opening, OFN_FILEMUSTEXIST is tested before OFN_CREATEPROMPT, so a missing file is
    // refused rather than offered for creation.
    if (!save && !there && (flags & OFN_FILEMUSTEXIST)) {
        o.kind = Outcome::Missing;
        o.message = shown + "\nFile not found.\nPlease verify the correct file name was given.";
    } else if (save && there && (flags & OFN_OVERWRITEPROMPT)) {
        o.kind = Outcome::Ask;
        o.message = shown + " already exists.\nDo you want to replace it?";
    } else if (!there && (flags & OFN_CREATEPROMPT)) {
        o.kind = Outcome::Ask;
        o.message = shown + "\nThis file does not exist.\nDo you want to create it?";
    } else {
        o.kind = Outcome::Accept;
    }
    return o;
}

// Returns 0 or an error code. When the buffer is too small, nothing but its first two bytes
// changes.
DWORD WriteResult(OPENFILENAMEA& ofn, const std::string& path, bool readOnly) {
    size_t need = path.size() + 1;
    if (!ofn.lpstrFile || ofn.nMaxFile < need) {
        if (ofn.lpstrFile && ofn.nMaxFile >= 2) {
            // The size needed, null included, goes in low byte first: a path of 299 bytes needs
            // 300, stored as 0x2C and 0x01.
            ofn.lpstrFile[0] = static_cast<char>(need & 0xFF);
            ofn.lpstrFile[1] = static_cast<char>((need >> 8) & 0xFF);
        }
        return FNERR_BUFFERTOOSMALL;
    }
    std::memcpy(ofn.lpstrFile, path.c_str(), need);
    size_t start = nameStart(path);
    std::string name = path.substr(start);
    ofn.nFileOffset = static_cast<WORD>(start);
    // For "/home/a.txt" the name starts at 6 and the extension at 8. A name ending in a dot gives
    // 0.
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos)
        ofn.nFileExtension = static_cast<WORD>(path.size());  // the terminating null
    else if (dot + 1 == name.size())
        ofn.nFileExtension = 0;
    else
        ofn.nFileExtension = static_cast<WORD>(start + dot + 1);
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
        // A longer title is cut to fit; unlike the path, this is not an error.
        size_t n = std::min<size_t>(name.size(), ofn.nMaxFileTitle - 1);
        std::memcpy(ofn.lpstrFileTitle, name.data(), n);
        ofn.lpstrFileTitle[n] = '\0';
    }
    if (readOnly)
        ofn.Flags |= OFN_READONLY;
    else
        ofn.Flags &= ~static_cast<DWORD>(OFN_READONLY);
    // Cleared first, so a bit left from an earlier call does not survive.
    ofn.Flags &= ~static_cast<DWORD>(OFN_EXTENSIONDIFFERENT);
    if (ofn.lpstrDefExt && *ofn.lpstrDefExt) {
        std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
        // A name without a dot compares as an empty extension and so counts as different.
        if (!cp1252::EqualNoCase(ext, ofn.lpstrDefExt)) ofn.Flags |= OFN_EXTENSIONDIFFERENT;
    }
    return 0;
}

// Programs built against the shorter, older layout of the record pass its size, so that is
// accepted beside the full one.
bool AcceptedSize(DWORD size) {
    return size == OPENFILENAME_SIZE_VERSION_400_32BIT || size == OPENFILENAME_SIZE_VERSION_400 ||
           size == sizeof(OPENFILENAMEA);
}

}  // namespace plat::commdlg
