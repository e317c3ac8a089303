/*
 * Turns the errno of a failed Linux call into a Win32 error code and keeps the last error that
 * GetLastError reads. Each thread has its own value, which starts at 0 and changes only through
 * SetLastError; the two Set functions here go through it as well. Most errno values are mapped by
 * a plain table, while a missing name can be settled by a look at the disk.
 */
#include "errors.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

#include "windows.h"

namespace plat::kernel {
namespace {
thread_local DWORD tLastError = 0;
}

uint32_t ErrorFromErrno(int err) {
    switch (err) {
        case 0: return ERROR_SUCCESS;
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EISDIR:
        case ETXTBSY: return ERROR_ACCESS_DENIED;
        // A file system mounted read-only: the disk is write-protected.
        case EROFS: return ERROR_WRITE_PROTECT;
        case EEXIST: return ERROR_ALREADY_EXISTS;
        case EMFILE:
        case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
        case EBADF: return ERROR_INVALID_HANDLE;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case ENOSPC:
        case EDQUOT:
        // A write past the file size the process may write: no room for it.
        case EFBIG: return ERROR_DISK_FULL;
        case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
        case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
        case EXDEV: return ERROR_NOT_SAME_DEVICE;
        case EBUSY: return ERROR_SHARING_VIOLATION;
        case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
        case EFAULT: return ERROR_NOACCESS;
        case EIO: return ERROR_GEN_FAILURE;
        // An errno without a case of its own, such as EINVAL, still reads as a failure; only 0
        // gives ERROR_SUCCESS.
        default: return ERROR_INVALID_PARAMETER;
    }
}

void SetErrorFromErrno(int err) {
    SetLastError(ErrorFromErrno(err));
}

// Calls stat, which may change errno, so a caller that still needs errno has to pass or save it
// first.
uint32_t NotFoundError(const char* linuxPath) {
    std::string dir = linuxPath ? linuxPath : "";
    size_t slash = dir.find_last_of('/');
    if (slash == std::string::npos) return ERROR_FILE_NOT_FOUND;  // the current folder
    // For /a/b.txt this leaves /a. For /b.txt the slash itself stays, since stat fails on an empty
    // path.
    dir.resize(slash == 0 ? 1 : slash);
    struct stat st;
    if (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return ERROR_FILE_NOT_FOUND;
    return ERROR_PATH_NOT_FOUND;
}

void SetErrorForPath(int err, const char* linuxPath) {
    if (err == ENOENT || err == ENOTDIR) {
        SetLastError(NotFoundError(linuxPath));
    } else {
        SetErrorFromErrno(err);
    }
}

}  // namespace plat::kernel

DWORD WINAPI GetLastError(void) {
    return plat::kernel::tLastError;
}
void WINAPI SetLastError(DWORD error) {
    plat::kernel::tLastError = error;
}
