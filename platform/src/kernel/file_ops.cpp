// Whole-file and folder calls: attributes, delete, copy, move, folders, the
// current folder and the temporary and Windows folders.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cp1252.h"
#include "errors.h"
#include "file_info.h"
#include "paths.h"
#include "windows.h"

namespace plat::kernel {

// Only the owner's write bit of a regular file counts: mode 0444 is read-only, 0644 is not, and a
// folder never is.
bool IsReadOnly(const struct stat& st) {
    return S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR);
}

DWORD WriteRefusal(const std::string& linuxPath, const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return ERROR_SUCCESS;
    // The mode bits of a file of another user do not tell whether this user
    // may write it (groups, access lists, a file made immutable): the
    // kernel's own check with the ids the write would use does. The user is
    // the one it checks for: the file system's user id (the effective one,
    // unless a thread set its own).
    if (faccessat(AT_FDCWD, linuxPath.c_str(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EPERM)) {
        // setfsuid returns the previous id whether or not it succeeds. As -1 is no valid id, the
        // call changes nothing and only reads the current one.
        const uid_t user = static_cast<uid_t>(setfsuid(static_cast<uid_t>(-1)));
        return st.st_uid == user ? ERROR_PLAT_READ_ONLY : ERROR_PLAT_OTHERS_FILE;
    }
    // Root passes the check above even for a file of mode 0444, so the owner's bit is tested as
    // well. A check that failed for another reason, such as EROFS, also ends up here.
    return IsReadOnly(st) ? ERROR_PLAT_READ_ONLY : ERROR_SUCCESS;
}

bool MayWrite(const std::string& linuxPath, const struct stat& st) {
    return WriteRefusal(linuxPath, st) == ERROR_SUCCESS;
}

// The name decides only the hidden flag: a regular file .profile of mode 0444 gets READONLY,
// HIDDEN and ARCHIVE, while the folder .. gets DIRECTORY alone.
DWORD AttributesOf(const struct stat& st, std::string_view name) {
    DWORD a = 0;
    if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
    if (IsReadOnly(st)) a |= FILE_ATTRIBUTE_READONLY;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= FILE_ATTRIBUTE_HIDDEN;
    if (!S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_ARCHIVE;
    return a;
}

FILETIME ToFileTime(const struct timespec& ts) {
    // Seconds from 1601 to 1970.
    constexpr long long kEpochDelta = 11644473600LL;
    // A second has 10,000,000 units of 100 ns. For 1.5 s after the start of 1970 this gives
    // 116444736000000000 + 15000000.
    long long t = (static_cast<long long>(ts.tv_sec) + kEpochDelta) * 10000000LL + ts.tv_nsec / 100;
    // A time before 1601 becomes 0; split into unsigned halves, a negative count would read as a
    // date far in the future.
    if (t < 0) t = 0;
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(t & 0xFFFFFFFF);
    ft.dwHighDateTime = static_cast<DWORD>(static_cast<unsigned long long>(t) >> 32);
    return ft;
}

DWORD DeleteLinuxFile(const std::string& linuxPath) {
    struct stat st;
    // lstat describes a link itself, so a link is deleted as such, even when it leads to a folder
    // or nowhere.
    if (lstat(linuxPath.c_str(), &st) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? NotFoundError(linuxPath.c_str())
                                                   : ErrorFromErrno(errno);
    }
    // unlink asks for write access to the folder, not to the file, so without this test a
    // read-only file would be deleted.
    if (S_ISDIR(st.st_mode) || !MayWrite(linuxPath, st)) return ERROR_ACCESS_DENIED;
    if (unlink(linuxPath.c_str()) != 0) return ErrorFromErrno(errno);
    return ERROR_SUCCESS;
}

// Leaves both descriptors open for the caller. After an error, the bytes written so far stay in
// `out`.
DWORD CopyBytes(int in, int out) {
    char buf[65536];
    for (;;) {
        ssize_t n = read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ErrorFromErrno(errno);
        if (n == 0) return ERROR_SUCCESS;
        // write may take fewer bytes than it is given, so the loop goes on with the rest of the
        // block until all n bytes are out.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) return ErrorFromErrno(errno);
            done += w;
        }
    }
}

DWORD CopyLinuxFile(const std::string& from, const std::string& to, bool failIfExists) {
    DWORD error = ERROR_SUCCESS;
    int in = OpenForReading(from, error);
    if (in < 0) return error;
    struct stat src;
    fstat(in, &src);
    struct stat dst;
    bool targetExists = stat(to.c_str(), &dst) == 0;
    // Device and inode together identify a file, so a link to the source or another spelling of it
    // is caught too. This has to come before the open below, whose O_TRUNC would empty the source.
    if (targetExists && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) {
        error = ERROR_SHARING_VIOLATION;  // a file never overwrites itself
    } else if (targetExists && failIfExists) {
        error = ERROR_FILE_EXISTS;
    } else if (targetExists && (S_ISDIR(dst.st_mode) || !MayWrite(to, dst))) {
        error = ERROR_ACCESS_DENIED;
    }
    if (error) {
        close(in);
        return error;
    }
    // With O_EXCL the open fails with EEXIST if the target has appeared since the stat above, so
    // failIfExists holds in that case too.
    int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (failIfExists ? O_EXCL : 0);
    int out = open(to.c_str(), flags, src.st_mode & 0777);
    if (out < 0) {
        error = errno == EEXIST   ? ERROR_FILE_EXISTS
                : errno == ENOENT ? NotFoundError(to.c_str())
                                  : ErrorFromErrno(errno);
        close(in);
        return error;
    }
    error = CopyBytes(in, out);
    if (!error) {
        struct timespec times[2] = {src.st_atim, src.st_mtim};
        // Set after the last write, which would otherwise put the current time in place of the
        // source's modification time.
        futimens(out, times);
        // The mode given to open is cut by the umask (0666 becomes 0644 under 022) and ignored for
        // a file that already exists, so it is set again here.
        fchmod(out, src.st_mode & 0777);
    }
    close(in);
    // Some file systems report a failed write only at close, so that counts as a failed copy; an
    // earlier error is kept.
    if (close(out) != 0 && !error) error = ErrorFromErrno(errno);
    // A target cut short by an error is removed, so that it cannot pass for a whole copy.
    if (error) unlink(to.c_str());
    return error;
}

}  // namespace plat::kernel

namespace {

using plat::kernel::NotFoundError;

// Resolves a path argument; on failure sets the last error.
bool resolve(LPCSTR winPath, std::string& out) {
    uint32_t err;
    if (plat::path::TryResolve(winPath, out, err)) return true;
    SetLastError(err);
    return false;
}

// Ends a call with its Win32 code: on success the last error stays as it was.
BOOL result(DWORD error) {
    if (error) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

// The target of a rename that differs from the source only in case: the
// lookup found the source itself, so the new name is the one spelled.
std::string caseRenameTarget(LPCSTR winTo, const std::string& resolved) {
    std::string spelled = plat::path::ToLinuxSpelling(winTo);
    std::string folder = plat::path::Folder(resolved);
    // The folder comes from the resolved path and only the last name from the caller's spelling.
    // The root is dropped to "" so that the result does not begin with two slashes.
    return (folder == "/" ? "" : folder) + "/" +
           plat::cp1252::ToFileName(plat::path::LastComponent(spelled));
}

// Returns a Win32 code and leaves the last error to the caller. `to` is the resolved target;
// winTo, the caller's own spelling, is needed only when both names resolve to the same path.
DWORD moveLinux(const std::string& from, std::string to, DWORD flags, LPCSTR winTo) {
    struct stat src;
    if (lstat(from.c_str(), &src) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? NotFoundError(from.c_str())
                                                   : plat::kernel::ErrorFromErrno(errno);
    }
    if (to == from) {
        to = caseRenameTarget(winTo, to);
        // The spelling is the same as well, so there is nothing to rename, and the move counts as
        // done.
        if (to == from) return ERROR_SUCCESS;
        if (rename(from.c_str(), to.c_str()) != 0) return plat::kernel::ErrorFromErrno(errno);
        return ERROR_SUCCESS;
    }
    struct stat dst;
    bool targetExists = lstat(to.c_str(), &dst) == 0;
    if (targetExists) {
        if (!(flags & MOVEFILE_REPLACE_EXISTING)) return ERROR_ALREADY_EXISTS;
        // rename needs write access to the folders only and would replace a read-only file, so the
        // target is checked first.
        if (S_ISDIR(dst.st_mode) || !plat::kernel::MayWrite(to, dst)) return ERROR_ACCESS_DENIED;
    }
    int rc = (flags & MOVEFILE_REPLACE_EXISTING)
                 ? rename(from.c_str(), to.c_str())
                 : renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    // EINVAL also comes from moving a folder into itself; the plain rename then fails in the same
    // way.
    if (rc != 0 && !(flags & MOVEFILE_REPLACE_EXISTING) && (errno == EINVAL || errno == ENOSYS)) {
        rc = rename(from.c_str(), to.c_str());  // a file system without the no-replace form
    }
    if (rc == 0) return ERROR_SUCCESS;
    if (errno == EEXIST) return ERROR_ALREADY_EXISTS;
    if (errno == EXDEV) {
        // rename cannot cross file systems. Only a regular file is moved by copying; a folder or a
        // link gives ERROR_NOT_SAME_DEVICE even with MOVEFILE_COPY_ALLOWED.
        if (!(flags & MOVEFILE_COPY_ALLOWED) || !S_ISREG(src.st_mode)) return ERROR_NOT_SAME_DEVICE;
        DWORD e = plat::kernel::CopyLinuxFile(from, to, !(flags & MOVEFILE_REPLACE_EXISTING));
        // A move reports an existing target as ERROR_ALREADY_EXISTS, while the copy has its own
        // code for it.
        if (e) return e == ERROR_FILE_EXISTS ? ERROR_ALREADY_EXISTS : e;
        // The source goes only once the copy is complete. If it cannot be removed, the call fails
        // and both files remain.
        return unlink(from.c_str()) == 0 ? ERROR_SUCCESS : plat::kernel::ErrorFromErrno(errno);
    }
    // The source was found above, so a missing name is looked for on the target's side.
    if (errno == ENOENT || errno == ENOTDIR) return NotFoundError(to.c_str());
    return plat::kernel::ErrorFromErrno(errno);
}

// GetTempPath and GetCurrentDirectory: the text when it fits (returns its
// length), else the size needed with the terminating NUL.
DWORD copyOut(const std::string& text, LPSTR buffer, DWORD size) {
    // `size` counts the terminating NUL: a text of 4 characters needs 5. With size 5 the call
    // returns 4; with size 4 it returns 5 and leaves the buffer untouched.
    if (!buffer || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
    memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

}  // namespace

BOOL WINAPI DeleteFileA(LPCSTR path) {
    std::string p;
    if (!resolve(path, p)) return FALSE;
    return result(plat::kernel::DeleteLinuxFile(p));
}

BOOL WINAPI CopyFileA(LPCSTR from, LPCSTR to, BOOL failIfExists) {
    std::string a, b;
    // The source is resolved first, so when both paths are bad, its error is the one reported.
    if (!resolve(from, a) || !resolve(to, b)) return FALSE;
    return result(plat::kernel::CopyLinuxFile(a, b, failIfExists != FALSE));
}

BOOL WINAPI MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
    std::string a, b;
    if (!resolve(from, a) || !resolve(to, b)) return FALSE;
    return result(moveLinux(a, b, flags, to));
}

BOOL WINAPI MoveFileA(LPCSTR from, LPCSTR to) {
    // MoveFile moves a file to another volume by copying it.
    return MoveFileExA(from, to, MOVEFILE_COPY_ALLOWED);
}

BOOL WINAPI CreateDirectoryA(LPCSTR path, void* security) {
    std::string p;
    if (!resolve(path, p)) return FALSE;
    if (mkdir(p.c_str(), 0777) == 0) return TRUE;
    if (errno == EEXIST) return result(ERROR_ALREADY_EXISTS);
    // mkdir does not need the last name to exist, so either errno means that the folder above it
    // is missing or is no folder.
    if (errno == ENOENT || errno == ENOTDIR) return result(ERROR_PATH_NOT_FOUND);
    return result(plat::kernel::ErrorFromErrno(errno));
}

BOOL WINAPI RemoveDirectoryA(LPCSTR path) {
    std::string p;
    if (!resolve(path, p)) return FALSE;
    if (rmdir(p.c_str()) == 0) return TRUE;
    // rmdir may report a folder that is not empty with either errno.
    if (errno == ENOTEMPTY || errno == EEXIST) return result(ERROR_DIR_NOT_EMPTY);
    if (errno == ENOTDIR) {
        struct stat st;
        // ENOTDIR can concern the last name or one above it. If stat succeeds, the name itself
        // exists but is not a folder rmdir can remove; if it fails, its own errno is used below.
        if (stat(p.c_str(), &st) == 0) return result(ERROR_DIRECTORY);
    }
    if (errno == ENOENT || errno == ENOTDIR) return result(NotFoundError(p.c_str()));
    return result(plat::kernel::ErrorFromErrno(errno));
}

DWORD WINAPI GetFileAttributesA(LPCSTR path) {
    std::string p;
    if (!resolve(path, p)) return INVALID_FILE_ATTRIBUTES;
    struct stat st;
    // stat follows links. When it fails, lstat describes the link itself, so a link that leads
    // nowhere still has attributes.
    if (stat(p.c_str(), &st) != 0 && lstat(p.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            SetLastError(NotFoundError(p.c_str()));
        } else {
            plat::kernel::SetErrorFromErrno(errno);
        }
        return INVALID_FILE_ATTRIBUTES;
    }
    return plat::kernel::AttributesOf(st, plat::path::LastComponent(p));
}

DWORD WINAPI GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    // With a null buffer, getcwd allocates one of the right size, which is freed below once the
    // text has been converted.
    char* cwd = getcwd(nullptr, 0);
    if (!cwd) {
        plat::kernel::SetErrorFromErrno(errno);
        return 0;
    }
    std::string dir = plat::path::ProgramSpelling(cwd);
    free(cwd);
    return copyOut(dir, buffer, size);
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR path) {
    std::string p;
    if (!resolve(path, p)) return FALSE;
    // The current folder belongs to the whole process, so this changes relative paths for every
    // thread.
    if (chdir(p.c_str()) == 0) return TRUE;
    struct stat st;
    if (errno == ENOTDIR && stat(p.c_str(), &st) == 0) return result(ERROR_DIRECTORY);
    if (errno == ENOENT || errno == ENOTDIR) return result(NotFoundError(p.c_str()));
    return result(plat::kernel::ErrorFromErrno(errno));
}

DWORD WINAPI GetTempPathA(DWORD size, LPSTR buffer) {
    const char* tmp = getenv("TMPDIR");
    std::string dir = tmp && *tmp ? tmp : "/tmp";
    // The result ends in a slash, /tmp becoming /tmp/, so that a file name can be appended
    // directly. `dir` is never empty here, as back() requires.
    if (dir.back() != '/') dir += '/';
    return copyOut(plat::path::ProgramSpelling(dir), buffer, size);
}

// Takes the buffer before the size, the reverse of the two calls above.
UINT WINAPI GetWindowsDirectoryA(LPSTR buffer, UINT size) {
    return copyOut(plat::path::ProgramSpelling(plat::path::WindowsDirectory()), buffer, size);
}
