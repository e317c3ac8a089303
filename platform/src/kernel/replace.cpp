// The replacing write (plat/replace_file.h): a scratch file of its own in the
// folder of the file replaced, with the file's mode, owner, group and
// extended attributes, locked while it is written, flushed to the disk,
// renamed over the file, and the folder flushed after the rename. A file
// that a rename would split from its other names, its owner or one of its
// attributes is rewritten in place instead, its old content first kept
// whole in a copy beside it (the kept copy) until the new one is on the
// disk.
#include "replace.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "errors.h"
#include "file_info.h"
#include "paths.h"
#include "plat/replace_file.h"

namespace {

using plat::kernel::ErrorFromErrno;

// As many links as the kernel follows in one path before it calls it a loop.
constexpr int kMostLinks = 40;
// A scratch file's name: "." and the file's name, the tag, the digits.
constexpr char kScratchTag[] = ".saving-";
constexpr size_t kScratchDigits = 16;

struct Replacement {
    std::string target;   // the file replaced
    std::string scratch;  // the scratch file, in the target's folder
    // Rewritten in place: the write's descriptor is the file's own, and the
    // scratch file (its descriptor holding its lock) keeps the content the
    // file had when the write began.
    bool inPlace = false;
    int scratchFd = -1;
    dev_t device = 0;  // the file rewritten in place
    ino_t inode = 0;
    // The kept copy that a cut write in place left, found by this one.
    std::string foundKept;
    // The commit removes that copy: the user was told of it.
    bool dropKept = false;
};

// The folder that this thread's last refused replacement could not write in
// or enter, for the text of ERROR_PLAT_FOLDER_LOCKED.
thread_local std::string tLockedFolder;

std::mutex gReplacementsMutex;
std::map<int, Replacement>& replacements() {
    static auto* table = new std::map<int, Replacement>;
    return *table;
}

std::string join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The folder of a path with its links resolved, so that a relative link
// read there leads where the kernel's own walk of the link would; the folder
// as written when it cannot be resolved.
std::string realFolder(const std::string& path) {
    const std::string folder = plat::path::Folder(path);
    char* real = realpath(folder.c_str(), nullptr);
    if (!real) return folder;
    std::string out = real;
    free(real);
    return out;
}

// A refusal for a folder the user may not write in names that folder, its
// links resolved as far as the user may look.
DWORD folderLocked(const std::string& folder) {
    char* real = realpath(folder.c_str(), nullptr);
    std::string named = real ? real : folder;
    free(real);
    if (!named.empty() && named[0] != '/') {
        char* cwd = getcwd(nullptr, 0);
        if (cwd) named = join(cwd, named);
        free(cwd);
    }
    tLockedFolder = named;
    return ERROR_PLAT_FOLDER_LOCKED;
}

// A refusal for a path that the lookup could not follow: named is the first
// folder on its way that the user may not enter, else its own folder.
DWORD notEntered(const std::string& path) {
    std::string full = path;
    if (full.empty() || full[0] != '/') {
        char* cwd = getcwd(nullptr, 0);
        full = join(cwd ? cwd : ".", full);
        free(cwd);
    }
    for (size_t at = full.find('/', 1); at != std::string::npos; at = full.find('/', at + 1)) {
        const std::string folder = full.substr(0, at);
        if (faccessat(AT_FDCWD, folder.c_str(), X_OK, AT_EACCESS) != 0 && errno == EACCES) {
            tLockedFolder = folder;
            return ERROR_PLAT_FOLDER_LOCKED;
        }
    }
    return folderLocked(plat::path::Folder(full));
}

// What a link holds, however long.
bool readLink(const std::string& path, size_t size, std::string& out) {
    std::string buffer(size < 255 ? 256 : size + 1, '\0');
    for (;;) {
        const ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0) return false;
        if (size_t(n) < buffer.size()) {
            buffer.resize(size_t(n));
            out = std::move(buffer);
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

DWORD notAFile(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return ERROR_PLAT_FOLDER;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return ERROR_PLAT_DEVICE;
    return ERROR_PLAT_SPECIAL_FILE;
}

DWORD lookupError(int err, const std::string& path) {
    switch (err) {
        case ELOOP:
            return ERROR_PLAT_LINK_LOOP;  // a folder on the way
        // A folder on the way that the user may not enter: nor write in.
        case EACCES: return notEntered(path);
        case ENOENT:
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        default: return ErrorFromErrno(err);
    }
}

// The file that path names through its links, each followed in turn: `st`
// is its status when it exists (`exists`). A missing file is named where its
// folder exists.
DWORD resolveTarget(std::string path, std::string& target, struct stat& st, bool& exists) {
    for (int links = 0; links <= kMostLinks; ++links) {
        if (lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) return lookupError(errno, path);
            struct stat folder;
            if (stat(plat::path::Folder(path).c_str(), &folder) != 0)
                return lookupError(errno, path);
            if (!S_ISDIR(folder.st_mode)) return ERROR_PATH_NOT_FOUND;
            exists = false;
            target = path;
            return ERROR_SUCCESS;
        }
        if (S_ISREG(st.st_mode)) {
            exists = true;
            target = path;
            return ERROR_SUCCESS;
        }
        if (!S_ISLNK(st.st_mode)) return notAFile(st);
        std::string to;
        if (!readLink(path, size_t(st.st_size), to)) return lookupError(errno, path);
        if (to.empty()) return ERROR_PATH_NOT_FOUND;
        path = to[0] == '/' ? to : join(realFolder(path), to);
    }
    return ERROR_PLAT_LINK_LOOP;
}

// The regular file that path names through its links, for a look that
// writes nothing: false when there is none. A lookup refused names no
// folder: the last refused replacement's stays (LockedFolder).
bool resolveExisting(const std::string& path, std::string& target, struct stat& st) {
    const std::string locked = tLockedFolder;
    bool exists = false;
    const DWORD error = resolveTarget(path, target, st, exists);
    tLockedFolder = locked;
    return error == ERROR_SUCCESS && exists;
}

// The start of the scratch files' names for a file; a long name is cut so
// that the whole name fits the file system's limit.
std::string scratchPrefix(const std::string& target) {
    std::string name = plat::path::LastComponent(target);
    const size_t room = NAME_MAX - 1 - (sizeof kScratchTag - 1) - kScratchDigits;
    if (name.size() > room) name.resize(room);
    return "." + name + kScratchTag;
}

bool isScratchName(const char* name, const std::string& prefix) {
    const size_t n = strlen(name);
    if (n != prefix.size() + kScratchDigits ||
        prefix.compare(0, prefix.size(), name, prefix.size()))
        return false;
    for (size_t i = prefix.size(); i < n; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f')))
            return false;
    return true;
}

// Locks a descriptor (LOCK_EX or LOCK_SH), waiting for the lock that
// another holds: a shared lock waits for the writes in place of the file,
// an exclusive one for every other lock of it.
bool lockWaiting(int fd, int how) {
    for (;;) {
        if (flock(fd, how) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// The 16 hex digits of a 64-bit number.
std::string hexDigits(uint64_t v) {
    char digits[kScratchDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(v));
    return digits;
}

// The digits that end the name of a file's kept copy: the file's whole name
// hashed (FNV-1a), so that two long names cut to one prefix keep apart.
std::string keptDigits(const std::string& name) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    return hexDigits(h);
}

// The name of the kept copy of the file named `name`.
std::string keptName(const std::string& name) {
    return scratchPrefix(name) + keptDigits(name);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The kept copy beside the file at `target` (its status `st`): the one its
// own name gives, else, for a file with more names, one that another of its
// names in the folder gives. "" when there is none.
std::string findKept(const std::string& target, const struct stat& st) {
    const std::string folder = plat::path::Folder(target);
    const std::string own = join(folder, keptName(plat::path::LastComponent(target)));
    struct stat kept;
    if (lstat(own.c_str(), &kept) == 0 && S_ISREG(kept.st_mode)) return own;
    if (st.st_nlink < 2) return "";
    DIR* list = opendir(folder.c_str());
    if (!list) return "";
    const size_t tail = sizeof kScratchTag - 1 + kScratchDigits;
    std::string found;
    while (const dirent* e = readdir(list)) {
        const std::string entry = e->d_name;
        if (entry.size() <= tail + 1 || entry[0] != '.') continue;
        const std::string name = entry.substr(1, entry.size() - tail - 1);
        if (entry != keptName(name)) continue;
        struct stat other;
        if (fstatat(dirfd(list), name.c_str(), &other, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(other, st) &&
            fstatat(dirfd(list), entry.c_str(), &kept, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(kept.st_mode)) {
            found = join(folder, entry);
            break;
        }
    }
    closedir(list);
    return found;
}

std::string randomDigits() {
    uint64_t v = 0;
    if (getrandom(&v, sizeof v, GRND_NONBLOCK) != ssize_t(sizeof v)) {
        // Without the kernel's numbers: the time, the process and a count.
        static std::atomic<uint64_t> count{0};
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        v = (uint64_t(now.tv_sec) * 1000000007u + uint64_t(now.tv_nsec)) ^
            (uint64_t(getpid()) << 40) ^ (++count * 0x9E3779B97F4A7C15u);
    }
    return hexDigits(v);
}

// A scratch file that holds a file's old content whole: the file's kept
// copy, by its name, or one that earlier versions of the layer marked by
// its mode alone, under a name of random digits. A kept copy has no write
// bit for its owner either, which every other scratch file has (a file the
// user may write has it, and so does a new one).
bool holdsOldContent(const char* name, const std::string& kept, const struct stat& st) {
    return name == kept || !(st.st_mode & S_IWUSR);
}

// Which scratch files left by writes that died go.
enum class Left {
    // Those that never held anything but a content cut short or copied
    // while the file was whole: the file is as it was before them. A kept
    // copy stays: the file may be cut.
    CutShort,
    // Every one: the file was just written whole, and the user was told of
    // its kept copy.
    All,
};

// Removes the scratch files that earlier writes of the file left when they
// died: those whose lock can be taken, of the kind asked for. The scratch
// file of a write still running is locked and stays; so does one this user
// may not open.
void removeLeftScratchFiles(const std::string& target, Left which) {
    const std::string folder = plat::path::Folder(target);
    const std::string prefix = scratchPrefix(target);
    const std::string kept = keptName(plat::path::LastComponent(target));
    DIR* list = opendir(folder.c_str());
    if (!list) return;
    const int dir = dirfd(list);
    while (const dirent* e = readdir(list)) {
        if (!isScratchName(e->d_name, prefix)) continue;
        const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        int fd = openat(dir, e->d_name, O_RDONLY | flags);
        if (fd < 0 && errno == EACCES) fd = openat(dir, e->d_name, O_WRONLY | flags);
        if (fd < 0) continue;
        // The name goes only while it still names the file locked.
        struct stat held, named;
        if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            (which == Left::All || !holdsOldContent(e->d_name, kept, held)) &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            fstatat(dir, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            unlinkat(dir, e->d_name, 0);
        }
        close(fd);
    }
    closedir(list);
}

DWORD creationError(int err, const std::string& folder) {
    switch (err) {
        case EACCES:
        case EPERM: return folderLocked(folder);
        case ENOENT:
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        default: return ErrorFromErrno(err);
    }
}

// Makes the scratch file in the folder, locked, with the owner and group of
// the file replaced when there is one (as far as the user may give them:
// only root gives a file away; a user gives only a group of their own). It
// is made with no more permission bits than the file's, so what it holds is
// never open to more users than the file is. `kept` is the name of the
// file's kept copy, which no scratch file takes.
DWORD makeScratch(const std::string& folder, const std::string& prefix, const std::string& kept,
                  const struct stat* old, std::string& scratch, int& fd) {
    const mode_t mode = old ? (old->st_mode & 0777) : 0666;
    for (int tries = 0; tries < 64; ++tries) {
        const std::string name = prefix + randomDigits();
        if (name == kept) continue;
        scratch = join(folder, name);
        fd = open(scratch.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST || errno == EINTR) continue;
            return creationError(errno, folder);
        }
        // Locked before anything else. Another write that found it unlocked
        // in the moment before took it for a dead write's and removed it:
        // then this write makes another.
        lockWaiting(fd, LOCK_EX);
        struct stat st;
        if (fstat(fd, &st) != 0 || st.st_nlink == 0) {
            close(fd);
            fd = -1;
            continue;
        }
        if (old && fchown(fd, old->st_uid, old->st_gid) != 0 &&
            fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0) {
            // A group the user does not belong to stays the folder's.
        }
        return ERROR_SUCCESS;
    }
    return ERROR_FILE_EXISTS;
}

// Attributes that no new content takes over: file capabilities, which the
// system itself drops from a file written to, and the integrity measures
// of the old content.
bool leftBehind(const std::string& name) {
    return name == "security.capability" || name == "security.ima" || name == "security.evm";
}

// The names of a file's extended attributes, by its path (`fd` < 0) or its
// descriptor; an empty list on a file system that keeps none. False when
// they cannot be listed.
bool attributeNames(const std::string& path, int fd, std::vector<std::string>& names) {
    names.clear();
    std::vector<char> list(256);
    for (;;) {
        const ssize_t n = fd < 0 ? llistxattr(path.c_str(), list.data(), list.size())
                                 : flistxattr(fd, list.data(), list.size());
        if (n >= 0) {
            for (size_t at = 0; at < size_t(n);) {
                const std::string name(list.data() + at);
                at += name.size() + 1;
                if (!name.empty()) names.push_back(name);
            }
            return true;
        }
        if (errno == ENOTSUP) return true;
        if (errno != ERANGE) return false;
        const ssize_t need =
            fd < 0 ? llistxattr(path.c_str(), nullptr, 0) : flistxattr(fd, nullptr, 0);
        if (need < 0) return false;
        list.resize(size_t(need) + 256);
    }
}

// The value of one attribute of the file at path; false when it cannot be
// read (the user may not read the file, or it went meanwhile).
bool attributeValue(const std::string& path, const std::string& name, std::vector<char>& value) {
    value.resize(256);
    for (;;) {
        const ssize_t n = lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (n >= 0) {
            value.resize(size_t(n));
            return true;
        }
        if (errno != ERANGE) return false;
        const ssize_t need = lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (need < 0) return false;
        value.resize(size_t(need) + 256);
    }
}

// Gives the scratch file every extended attribute of the file at `target`
// (its access list, user attributes, security label...) and then the
// file's mode exactly, and takes from it those the file has not (an access
// list it took from its folder's default list). The mode comes last, so
// that the group bits are the file's own, not those the access list's mask
// made them. False when one of them could not be carried: the user may not
// set it, or the file system refuses it.
bool takeWhatTheFileHas(int scratch, const std::string& target, const struct stat& old) {
    std::vector<std::string> names, own;
    if (!attributeNames(target, -1, names) || !attributeNames("", scratch, own)) return false;
    std::vector<char> value;
    for (const std::string& name : names) {
        if (leftBehind(name)) continue;
        if (!attributeValue(target, name, value) ||
            fsetxattr(scratch, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    for (const std::string& name : own) {
        if (leftBehind(name) || std::find(names.begin(), names.end(), name) != names.end())
            continue;
        if (fremovexattr(scratch, name.c_str()) != 0 && errno != ENODATA) return false;
    }
    return fchmod(scratch, old.st_mode & 07777) == 0;
}

// Whether renaming the scratch file over the file keeps what the file is:
// its one name, an owner and group that the scratch file could take, and
// every attribute (`carried`).
bool renameKeepsTheFile(int scratch, const struct stat& old, bool carried) {
    struct stat st;
    return carried && old.st_nlink == 1 && fstat(scratch, &st) == 0 && st.st_uid == old.st_uid &&
           st.st_gid == old.st_gid;
}

// The mode of a scratch file that holds a file's old content: readable by
// the user, who read it, and by those who could read the file, as far as
// the scratch file's group is the file's; never writable by its owner
// (holdsOldContent).
mode_t oldContentMode(int scratch, const struct stat& old) {
    struct stat st;
    const bool sameGroup = fstat(scratch, &st) == 0 && st.st_gid == old.st_gid;
    return S_IRUSR | (old.st_mode & S_IROTH) | (sameGroup ? old.st_mode & S_IRGRP : 0);
}

// Renames `from` to `to` unless `to` exists (EEXIST then).
int renameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system that cannot rename so: a second name, then the first
    // goes.
    if (link(from.c_str(), to.c_str()) == 0) return unlink(from.c_str());
    if (errno == EEXIST) return -1;
    struct stat st;
    if (lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return rename(from.c_str(), to.c_str());
}

// Marks the scratch file of a write in place, which holds the file's whole
// old content on the disk, as the file's kept copy: the kept copy's name,
// on the disk too, then no write bit for its owner. A kept copy that is
// there already (which this write's turn should have found) stays the one.
DWORD markKept(Replacement& r, int scratch, const struct stat& old) {
    const std::string kept =
        join(plat::path::Folder(r.target), keptName(plat::path::LastComponent(r.target)));
    if (renameNoReplace(r.scratch, kept) != 0) {
        if (errno != EEXIST) return ErrorFromErrno(errno);
        r.foundKept = kept;
        return ERROR_SUCCESS;
    }
    r.scratch = kept;
    DWORD error = plat::kernel::FlushFolderOf(kept);
    if (!error && fchmod(scratch, oldContentMode(scratch, old)) != 0) error = ErrorFromErrno(errno);
    return error;
}

// Begins a write in place of the file `r.target` (its status `old`), whose
// scratch file is made: the file opened for writing and locked against
// other writes in place, its content copied whole to the scratch file and
// put on the disk, then the scratch file marked as the file's kept copy
// (unless the file has one already: a write that was cut left it, and it
// holds the content from before that write, while the file may hold a cut
// one), then the file cut to nothing. `fd` is the file's descriptor, to
// write the new content to.
DWORD beginInPlace(Replacement& r, int scratch, const struct stat& old, int& fd) {
    const int file = open(r.target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
        return errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno);
    // Two writes in place of one file take turns: the second copies what
    // the first wrote.
    lockWaiting(file, LOCK_EX);
    struct stat now;
    DWORD error = fstat(file, &now) == 0 ? ERROR_SUCCESS : ErrorFromErrno(errno);
    if (!error) r.foundKept = findKept(r.target, now);
    if (!error) error = plat::kernel::CopyBytes(file, scratch);
    if (!error) error = plat::kernel::FlushDescriptor(scratch);
    if (!error && r.foundKept.empty()) error = markKept(r, scratch, old);
    if (!error && (ftruncate(file, 0) != 0 || lseek(file, 0, SEEK_SET) != 0))
        error = ErrorFromErrno(errno);
    if (error) {
        close(file);
        return error;
    }
    r.inPlace = true;
    r.scratchFd = scratch;
    r.device = now.st_dev;
    r.inode = now.st_ino;
    fd = file;
    return ERROR_SUCCESS;
}

// Puts the content the file had when the write began back into a file that
// a write in place cut: the scratch file goes once the file holds it on the
// disk again, and stays, holding it, when it could not be put back. A kept
// copy that the write found stays.
void restoreInPlace(int fd, const Replacement& r) {
    const bool restored = ftruncate(fd, 0) == 0 && lseek(fd, 0, SEEK_SET) == 0 &&
                          lseek(r.scratchFd, 0, SEEK_SET) == 0 &&
                          plat::kernel::CopyBytes(r.scratchFd, fd) == ERROR_SUCCESS &&
                          plat::kernel::FlushDescriptor(fd) == ERROR_SUCCESS;
    if (restored) unlink(r.scratch.c_str());
    close(r.scratchFd);
}

// The commit of a write in place: the new content on the disk, then the
// scratch file with the old content goes, and with it those that earlier
// writes of the file left; the kept copy they left too when the user was
// told of it.
DWORD commitInPlace(int fd, const Replacement& r) {
    const DWORD error = plat::kernel::FlushDescriptor(fd);
    if (error) {
        restoreInPlace(fd, r);
        return error;
    }
    unlink(r.scratch.c_str());
    close(r.scratchFd);
    if (r.dropKept && !r.foundKept.empty()) unlink(r.foundKept.c_str());
    removeLeftScratchFiles(r.target, r.dropKept ? Left::All : Left::CutShort);
    // The file is on the disk; what the folder's flush would keep is only
    // that the scratch files are gone.
    plat::kernel::FlushFolderOf(r.target);
    return ERROR_SUCCESS;
}

// Whether this process rewrites the file in place now (a replacement of it
// not yet committed or abandoned).
bool rewrittenHere(const struct stat& st) {
    std::lock_guard<std::mutex> lock(gReplacementsMutex);
    for (const auto& [fd, r] : replacements())
        if (r.inPlace && r.device == st.st_dev && r.inode == st.st_ino) return true;
    return false;
}

// Puts the kept copy back into the file that a write in place cut short,
// and removes it once the file holds it on the disk: true then, and when
// another reader did so first. False when the user may not write the file
// or it could not be written.
bool takeBack(const std::string& target, const std::string& kept) {
    struct stat st;
    if (lstat(target.c_str(), &st) != 0 || !plat::kernel::MayWrite(target, st)) return false;
    const int file = open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0) return false;
    // Its turn after the writes in place of the file that run.
    lockWaiting(file, LOCK_EX);
    const int copy = open(kept.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (copy < 0) {
        const bool gone = errno == ENOENT;
        close(file);
        return gone;
    }
    struct stat held, named;
    bool done = fstat(copy, &held) == 0 && S_ISREG(held.st_mode) &&
                flock(copy, LOCK_EX | LOCK_NB) == 0 && lstat(kept.c_str(), &named) == 0 &&
                sameFile(held, named) && ftruncate(file, 0) == 0 &&
                plat::kernel::CopyBytes(copy, file) == ERROR_SUCCESS &&
                plat::kernel::FlushDescriptor(file) == ERROR_SUCCESS;
    if (done) {
        unlink(kept.c_str());
        plat::kernel::FlushFolderOf(kept);
    }
    close(copy);
    close(file);
    return done;
}

// Reads what is left of a descriptor, at most `most` bytes.
DWORD readAll(int fd, std::string& bytes, size_t most) {
    char buf[8192];
    while (bytes.size() < most) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ErrorFromErrno(errno);
        if (n == 0) break;
        bytes.append(buf, size_t(n));
    }
    if (bytes.size() > most) bytes.resize(most);
    return ERROR_SUCCESS;
}

DWORD renameError(int err, const std::string& target) {
    switch (err) {
        case EISDIR: return ERROR_PLAT_FOLDER;
        case ELOOP: return ERROR_PLAT_LINK_LOOP;
        case ENOENT:
        case ENOTDIR: return plat::kernel::NotFoundError(target.c_str());
        default: return ErrorFromErrno(err);
    }
}

}  // namespace

namespace plat::kernel {

DWORD FlushDescriptor(int fd) {
    while (fsync(fd) != 0) {
        if (errno == EINTR) continue;
        // A descriptor of something that keeps no data (a pipe, a terminal)
        // has nothing to flush.
        if (errno == EINVAL || errno == EROFS) return ERROR_SUCCESS;
        return ErrorFromErrno(errno);
    }
    return ERROR_SUCCESS;
}

DWORD FlushFolderOf(const std::string& linuxPath) {
    const int dir = open(plat::path::Folder(linuxPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder this user may enter but not read cannot be opened to flush.
    if (dir < 0) return errno == EACCES ? ERROR_SUCCESS : ErrorFromErrno(errno);
    const DWORD error = FlushDescriptor(dir);
    close(dir);
    return error;
}

DWORD BeginReplacement(const std::string& linuxPath, int& fd, bool dropKept) {
    fd = -1;
    tLockedFolder.clear();
    Replacement r;
    r.dropKept = dropKept;
    struct stat st;
    bool exists = false;
    DWORD error = resolveTarget(linuxPath, r.target, st, exists);
    if (error) return error;
    if (exists && (error = WriteRefusal(r.target, st))) return error;
    const std::string folder = plat::path::Folder(r.target);
    const std::string prefix = scratchPrefix(r.target);
    removeLeftScratchFiles(r.target, Left::CutShort);
    int scratch = -1;
    error = makeScratch(folder, prefix, keptName(plat::path::LastComponent(r.target)),
                        exists ? &st : nullptr, r.scratch, scratch);
    if (error) return error;
    const bool carried = exists && takeWhatTheFileHas(scratch, r.target, st);
    if (exists && !renameKeepsTheFile(scratch, st, carried)) {
        error = beginInPlace(r, scratch, st, fd);
        if (error) {
            unlink(r.scratch.c_str());
            close(scratch);
            return error;
        }
    } else {
        fd = scratch;
    }
    {
        std::lock_guard<std::mutex> lock(gReplacementsMutex);
        replacements()[fd] = std::move(r);
    }
    TrackFile(fd);
    return ERROR_SUCCESS;
}

DWORD CommitReplacement(int fd) {
    Replacement r;
    {
        std::lock_guard<std::mutex> lock(gReplacementsMutex);
        auto it = replacements().find(fd);
        if (it == replacements().end()) return ERROR_INVALID_HANDLE;
        r = std::move(it->second);
        replacements().erase(it);
    }
    DWORD error = ERROR_SUCCESS;
    if (r.inPlace) {
        error = commitInPlace(fd, r);
    } else {
        // The data reaches the disk before the rename, so that no crash can
        // leave the name with a file whose content is not there yet; the
        // folder after it, so that the rename itself is kept.
        error = FlushDescriptor(fd);
        if (!error && rename(r.scratch.c_str(), r.target.c_str()) != 0)
            error = renameError(errno, r.target);
        if (error) {
            unlink(r.scratch.c_str());
        } else {
            error = FlushFolderOf(r.target);
            // The kept copy that a cut write in place left goes too, when
            // the user was told of it.
            removeLeftScratchFiles(r.target, r.dropKept ? Left::All : Left::CutShort);
        }
    }
    // The lock goes with the descriptor, after the rename.
    ForgetFile(fd);
    close(fd);
    return error;
}

void AbandonReplacement(int fd) {
    Replacement r;
    {
        std::lock_guard<std::mutex> lock(gReplacementsMutex);
        auto it = replacements().find(fd);
        if (it == replacements().end()) return;
        r = std::move(it->second);
        replacements().erase(it);
    }
    if (r.inPlace) {
        restoreInPlace(fd, r);
    } else {
        unlink(r.scratch.c_str());
    }
}

DWORD ReadSettledFile(const std::string& linuxPath, std::string& bytes, size_t most) {
    bytes.clear();
    std::string target;
    struct stat st;
    if (!resolveExisting(linuxPath, target, st)) return ERROR_FILE_NOT_FOUND;
    DWORD error;
    int fd = OpenForReading(target, error);
    if (fd < 0) return error == ERROR_ACCESS_DENIED ? error : DWORD(ERROR_FILE_NOT_FOUND);
    // A write in place of the file that runs in another process ends first;
    // one of this process's own is not waited for, which would never end.
    const bool shared = fstat(fd, &st) == 0 && !rewrittenHere(st) && lockWaiting(fd, LOCK_SH);
    const std::string kept = findKept(target, st);
    if (!kept.empty()) {
        if (shared) flock(fd, LOCK_UN);
        if (!takeBack(target, kept)) {
            // The user may not put it back: the kept copy is what is read.
            const int copy = open(kept.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (copy >= 0) {
                close(fd);
                fd = copy;
            }
        } else if (shared) {
            lockWaiting(fd, LOCK_SH);
        }
    }
    error = readAll(fd, bytes, most);
    close(fd);
    return error;
}

}  // namespace plat::kernel

namespace plat {

HANDLE CreateReplacement(LPCSTR path, KeptCopy kept) {
    std::string p;
    uint32_t err;
    if (!path::TryResolve(path, p, err)) {
        SetLastError(err);
        return INVALID_HANDLE_VALUE;
    }
    int fd = -1;
    const DWORD error = kernel::BeginReplacement(p, fd, kept == KeptCopy::Goes);
    SetLastError(error);
    return error ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd));
}

BOOL CommitReplacement(HANDLE file) {
    const DWORD error =
        kernel::CommitReplacement(static_cast<int>(reinterpret_cast<intptr_t>(file)));
    SetLastError(error);
    return error ? FALSE : TRUE;
}

std::string LockedFolder() {
    return path::ProgramSpelling(tLockedFolder);
}

std::string KeptContent(LPCSTR path) {
    std::string p, target;
    uint32_t err;
    struct stat st;
    if (!path::TryResolve(path, p, err) || !resolveExisting(p, target, st)) return "";
    DWORD error;
    const int fd = kernel::OpenForReading(target, error);
    if (fd >= 0) {
        // A write in place that runs ends first: its own copy is no kept one.
        if (fstat(fd, &st) == 0 && !rewrittenHere(st)) lockWaiting(fd, LOCK_SH);
        close(fd);
    }
    const std::string kept = findKept(target, st);
    return kept.empty() ? "" : path::ProgramSpelling(kept);
}

}  // namespace plat
