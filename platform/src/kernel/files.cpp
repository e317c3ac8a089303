// The _lopen family and OpenFile: Win32 file handles (HFILE) over Linux file
// descriptors. The layer remembers which descriptors it opened, so that a
// stale or made-up HFILE never reaches a descriptor it does not own.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "errors.h"
#include "file_info.h"
#include "paths.h"
#include "replace.h"
#include "windows.h"

using plat::kernel::SetErrorForPath;
using plat::kernel::SetErrorFromErrno;

namespace {

std::mutex gFilesMutex;
std::set<int>& openFiles() {
    static std::set<int>* files = new std::set<int>;
    return *files;
}

HFILE track(int fd) {
    std::lock_guard<std::mutex> lock(gFilesMutex);
    openFiles().insert(fd);
    return fd;
}

bool known(HFILE file) {
    std::lock_guard<std::mutex> lock(gFilesMutex);
    if (openFiles().count(file)) return true;
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
}

bool forget(HFILE file) {
    std::lock_guard<std::mutex> lock(gFilesMutex);
    return openFiles().erase(file) != 0;
}

// Closes a descriptor that has left the table. The scratch file of a
// replacing write closed this way is abandoned: it goes, the file it was
// to replace stays as it was.
void closeFile(int fd) {
    plat::kernel::AbandonReplacement(fd);
    ::close(fd);
}

// O_RDONLY, O_WRONLY or O_RDWR for the access bits of an OF_ style; -1 for
// the undefined value 3.
int accessFlags(UINT style) {
    switch (style & 3) {
        case OF_READ: return O_RDONLY;
        case OF_WRITE: return O_WRONLY;
        case OF_READWRITE: return O_RDWR;
        default: return -1;
    }
}

// Opens a resolved path; a folder does not open as a file, a file the user
// may not write (read-only, or another user's) does not open for writing,
// and reading takes regular files only.
HFILE openLinux(const std::string& path, int flags, mode_t mode, DWORD& error) {
    bool writing = (flags & O_ACCMODE) != O_RDONLY || (flags & O_TRUNC);
    if (!writing && !(flags & O_CREAT)) {
        int fd = plat::kernel::OpenForReading(path, error);
        return fd < 0 ? HFILE_ERROR : track(fd);
    }
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode) || (writing && !plat::kernel::MayWrite(path, st))) {
            error = ERROR_ACCESS_DENIED;
            return HFILE_ERROR;
        }
    }
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    if (fd < 0) {
        SetErrorForPath(errno, path.c_str());
        error = GetLastError();
        return HFILE_ERROR;
    }
    error = ERROR_SUCCESS;
    return track(fd);
}

HFILE openWin(LPCSTR path, int flags, mode_t mode) {
    std::string p;
    uint32_t err;
    if (!plat::path::TryResolve(path, p, err)) {
        SetLastError(err);
        return HFILE_ERROR;
    }
    DWORD error;
    HFILE f = openLinux(p, flags, mode, error);
    if (f == HFILE_ERROR) SetLastError(error);
    return f;
}

// Reads or writes the whole count unless the file ends or fails.
LONG transfer(HFILE file, void* buffer, size_t count, bool write) {
    if (!known(file)) return HFILE_ERROR;
    if (count == 0) return 0;
    if (!buffer) {
        SetLastError(ERROR_NOACCESS);
        return HFILE_ERROR;
    }
    // LONG is the Win32 32-bit one, not the C type long.
    constexpr size_t kMost = size_t(std::numeric_limits<LONG>::max());
    if (count > kMost) count = kMost;
    size_t done = 0;
    char* p = static_cast<char*>(buffer);
    while (done < count) {
        ssize_t n =
            write ? ::write(file, p + done, count - done) : ::read(file, p + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // A descriptor opened without that access reads as a refusal.
            SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED
                                        : plat::kernel::ErrorFromErrno(errno));
            return HFILE_ERROR;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<LONG>(done);
}

// A write of zero bytes cuts the file at the current position, as Win32's does.
LONG truncateHere(HFILE file) {
    if (!known(file)) return HFILE_ERROR;
    off_t pos = lseek(file, 0, SEEK_CUR);
    if (pos < 0 || ftruncate(file, pos) != 0) {
        SetLastError(errno == EINVAL || errno == EBADF ? ERROR_ACCESS_DENIED
                                                       : plat::kernel::ErrorFromErrno(errno));
        return HFILE_ERROR;
    }
    return 0;
}

// The file's length, without moving its position (a seek that fails leaves
// the position where it was).
off_t endOf(int file) {
    struct stat st;
    if (fstat(file, &st) != 0) return -1;
    if (S_ISREG(st.st_mode)) return st.st_size;
    // Devices and pipes: their own answer, the position put back.
    const off_t here = lseek(file, 0, SEEK_CUR);
    const off_t end = lseek(file, 0, SEEK_END);
    if (here >= 0) lseek(file, here, SEEK_SET);
    return end;
}

}  // namespace

namespace plat::kernel {

int OpenForReading(const std::string& linuxPath, DWORD& error) {
    // Without O_NONBLOCK the open of a FIFO waits for a writer, for good.
    int fd = ::open(linuxPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP) {
            error = ERROR_FILE_NOT_FOUND;
        } else {
            SetErrorForPath(errno, linuxPath.c_str());
            error = GetLastError();
        }
        return -1;
    }
    struct stat st;
    const bool known = fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = known && S_ISDIR(st.st_mode) ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
        return -1;
    }
    // Reads of a regular file never wait anyway; the flag goes so that the
    // descriptor is an ordinary one.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    error = ERROR_SUCCESS;
    return fd;
}

}  // namespace plat::kernel

HFILE WINAPI _lopen(LPCSTR path, int mode) {
    int access = accessFlags(static_cast<UINT>(mode));
    if (access < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    return openWin(path, access, 0);
}

HFILE WINAPI _lcreat(LPCSTR path, int attribute) {
    mode_t mode = (attribute & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    return openWin(path, O_RDWR | O_CREAT | O_TRUNC, mode);
}

UINT WINAPI _lread(HFILE file, LPVOID buffer, UINT count) {
    return static_cast<UINT>(transfer(file, buffer, count, false));
}

UINT WINAPI _lwrite(HFILE file, LPCSTR buffer, UINT count) {
    if (count == 0) return static_cast<UINT>(truncateHere(file));
    return static_cast<UINT>(transfer(file, const_cast<char*>(buffer), count, true));
}

LONG WINAPI _hread(HFILE file, LPVOID buffer, LONG count) {
    if (count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    return transfer(file, buffer, static_cast<size_t>(count), false);
}

LONG WINAPI _hwrite(HFILE file, LPCSTR buffer, LONG count) {
    if (count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    if (count == 0) return truncateHere(file);
    return transfer(file, const_cast<char*>(buffer), static_cast<size_t>(count), true);
}

LONG WINAPI _llseek(HFILE file, LONG offset, int origin) {
    if (!known(file)) return HFILE_ERROR;
    off_t base;
    switch (origin) {
        case FILE_BEGIN: base = 0; break;
        case FILE_CURRENT: base = lseek(file, 0, SEEK_CUR); break;
        case FILE_END: base = endOf(file); break;
        default: SetLastError(ERROR_INVALID_PARAMETER); return HFILE_ERROR;
    }
    if (base < 0) {
        SetErrorFromErrno(errno);
        return HFILE_ERROR;
    }
    long long target = static_cast<long long>(base) + offset;
    if (target < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return HFILE_ERROR;
    }
    if (target > std::numeric_limits<LONG>::max()) {  // not representable in the LONG result
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    if (lseek(file, static_cast<off_t>(target), SEEK_SET) < 0) {
        SetErrorFromErrno(errno);
        return HFILE_ERROR;
    }
    return static_cast<LONG>(target);
}

HFILE WINAPI _lclose(HFILE file) {
    if (!forget(file)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return HFILE_ERROR;
    }
    closeFile(file);
    return 0;
}

namespace {

// The full Linux path, which OpenFile records in the OFSTRUCT as the programs
// spell it.
std::string absolute(const std::string& p) {
    if (!p.empty() && p[0] == '/') return p;
    char* cwd = getcwd(nullptr, 0);
    std::string full = cwd ? cwd : "";
    free(cwd);
    if (full.empty() || full.back() != '/') full += '/';
    return full + (p.rfind("./", 0) == 0 ? p.substr(2) : p);
}

HFILE fail(OFSTRUCT* info, DWORD error) {
    info->nErrCode = static_cast<WORD>(error);
    SetLastError(error);
    return HFILE_ERROR;
}

HFILE openExisting(const std::string& p, UINT style, OFSTRUCT* info) {
    int access = accessFlags(style);
    if (style & OF_CREATE) {
        // A new file is of little use unreadable or unwritable: read access
        // alone creates it for reading and writing.
        if (access == O_RDONLY) access = O_RDWR;
        access |= O_CREAT | O_TRUNC;
    }
    DWORD error;
    HFILE f = openLinux(p, access, 0666, error);
    if (f == HFILE_ERROR) return fail(info, error);
    return f;
}

}  // namespace

HFILE WINAPI OpenFile(LPCSTR path, LPOFSTRUCT info, UINT style) {
    OFSTRUCT scratch;
    if (!info) info = &scratch;
    // OF_REOPEN opens the name recorded by an earlier call.
    char reopen[OFS_MAXPATHNAME];
    if (style & OF_REOPEN) {
        size_t n = strnlen(info->szPathName, OFS_MAXPATHNAME - 1);
        memcpy(reopen, info->szPathName, n);
        reopen[n] = '\0';
        path = reopen;
    }
    info->cBytes = sizeof(OFSTRUCT);
    info->fFixedDisk = 1;
    info->nErrCode = 0;
    info->Reserved1 = info->Reserved2 = 0;
    info->szPathName[0] = '\0';

    if (accessFlags(style) < 0) return fail(info, ERROR_INVALID_PARAMETER);
    std::string p;
    uint32_t err;
    if (!plat::path::TryResolve(path, p, err)) return fail(info, err);
    // The record holds at most 127 characters; a longer path is cut there
    // and the file is still opened by its whole name.
    std::string full = plat::path::ProgramSpelling(absolute(p));
    size_t n = full.size() < OFS_MAXPATHNAME - 1 ? full.size() : OFS_MAXPATHNAME - 1;
    memcpy(info->szPathName, full.data(), n);
    info->szPathName[n] = '\0';

    if (style & OF_PARSE) return 0;
    if (style & OF_DELETE) {
        DWORD e = plat::kernel::DeleteLinuxFile(p);
        return e ? fail(info, e) : 1;
    }
    if (style & OF_EXIST) {
        struct stat st;
        if (stat(p.c_str(), &st) != 0) {
            return fail(info, plat::kernel::NotFoundError(p.c_str()));
        }
        if (S_ISDIR(st.st_mode)) return fail(info, ERROR_ACCESS_DENIED);
        return 1;  // the file exists; no handle stays open
    }
    return openExisting(p, style, info);
}

// ---- Handles of files ------------------------------------------------------
// A file opened by CreateFile is a descriptor of the same table as the
// _lopen family's: its HANDLE is its HFILE. Descriptors lie far below the
// values of the layer's handle table, so the two never meet.

namespace {

int fileOf(HANDLE h) {
    return static_cast<int>(reinterpret_cast<intptr_t>(h));
}

HANDLE handleOf(HFILE file) {
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(file));
}

// O_RDONLY, O_WRONLY or O_RDWR for the GENERIC_ access bits; -1 for none.
int genericAccess(DWORD access) {
    switch (access & (GENERIC_READ | GENERIC_WRITE)) {
        case GENERIC_READ: return O_RDONLY;
        case GENERIC_WRITE: return O_WRONLY;
        case GENERIC_READ | GENERIC_WRITE: return O_RDWR;
        default: return -1;
    }
}

// A file made new takes the template's owner and group, as far as the
// caller may give them (only root gives a file away; a user gives only a
// group of their own), then its permission bits. It was created with no
// more than those, so it is never open to more users than the template is.
void takeTemplate(int fd, const struct stat& tmpl) {
    if (fchown(fd, tmpl.st_uid, tmpl.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), tmpl.st_gid) != 0) {
        // A group the caller does not belong to stays the folder's.
    }
    fchmod(fd, tmpl.st_mode & 0777);
}

// Creates a file that does not exist yet, with the template's mode when one
// is given. EEXIST in `error` when it appeared meanwhile.
HFILE createNew(const std::string& p, int access, DWORD attributes, const struct stat* tmpl,
                DWORD& error) {
    mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    if (tmpl) mode = tmpl->st_mode & 0777;
    HFILE f = openLinux(p, access | O_CREAT | O_EXCL, mode, error);
    if (f != HFILE_ERROR && tmpl) takeTemplate(f, *tmpl);
    return f;
}

}  // namespace

HANDLE WINAPI CreateFileA(LPCSTR path, DWORD access, DWORD share, void* security, DWORD disposition,
                          DWORD flagsAndAttributes, HANDLE templateFile) {
    const int mode = genericAccess(access);
    if (mode < 0 || disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    struct stat tmpl;
    const bool hasTemplate = templateFile != nullptr;
    if (hasTemplate && (!known(fileOf(templateFile)) || fstat(fileOf(templateFile), &tmpl) != 0)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_HANDLE_VALUE;
    }
    std::string p;
    uint32_t err;
    if (!plat::path::TryResolve(path, p, err)) {
        SetLastError(err);
        return INVALID_HANDLE_VALUE;
    }
    struct stat st;
    const bool exists = stat(p.c_str(), &st) == 0;
    DWORD error = ERROR_SUCCESS;
    HFILE f = HFILE_ERROR;
    if (disposition == CREATE_NEW && exists) {
        error = ERROR_FILE_EXISTS;
    } else if ((disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING) && !exists) {
        error = plat::kernel::NotFoundError(p.c_str());
    } else if (!exists) {
        f = createNew(p, mode, flagsAndAttributes, hasTemplate ? &tmpl : nullptr, error);
    }
    if (exists && error == ERROR_SUCCESS) {
        // The template is for new files only; an existing one keeps its own.
        const bool truncate = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
        f = openLinux(p, mode | (truncate ? O_TRUNC : 0), 0, error);
    }
    if (f == HFILE_ERROR) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    // As Win32 does, success says whether the file was there already.
    const bool opened = disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
    SetLastError(exists && opened ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handleOf(f);
}

DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    const int fd = fileOf(file);
    struct stat st;
    if (!known(fd)) return INVALID_FILE_SIZE;
    if (fstat(fd, &st) != 0) {
        SetErrorFromErrno(errno);
        return INVALID_FILE_SIZE;
    }
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
    // INVALID_FILE_SIZE can be a true low part: the last error tells.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

BOOL WINAPI FlushFileBuffers(HANDLE file) {
    const int fd = fileOf(file);
    if (!known(fd)) return FALSE;
    if (const DWORD error = plat::kernel::FlushDescriptor(fd)) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, LPLONG distanceHigh, DWORD method) {
    const int fd = fileOf(file);
    if (!known(fd)) return INVALID_SET_FILE_POINTER;
    // Without a high part the distance is a signed 32-bit one.
    int64_t move = distance;
    if (distanceHigh) {
        const uint64_t high = static_cast<uint32_t>(*distanceHigh);
        move = static_cast<int64_t>((high << 32) | static_cast<uint32_t>(distance));
    }
    off_t base;
    switch (method) {
        case FILE_BEGIN: base = 0; break;
        case FILE_CURRENT: base = lseek(fd, 0, SEEK_CUR); break;
        case FILE_END: base = endOf(fd); break;
        default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_SET_FILE_POINTER;
    }
    if (base < 0) {
        SetErrorFromErrno(errno);
        return INVALID_SET_FILE_POINTER;
    }
    if (move > 0 && base > INT64_MAX - move) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    const int64_t target = static_cast<int64_t>(base) + move;
    if (target < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    // A position past 4 GiB needs the high part to be told.
    if (!distanceHigh && target > 0xFFFFFFFELL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (lseek(fd, static_cast<off_t>(target), SEEK_SET) < 0) {
        SetErrorFromErrno(errno);
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(target) >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(static_cast<uint64_t>(target) & 0xFFFFFFFFu);
}

// The file's own path, every link on the way resolved, as the programs spell
// it (no "\\?\" prefix: the layer's paths have no drive).
DWORD WINAPI GetFinalPathNameByHandleA(HANDLE file, LPSTR path, DWORD size, DWORD flags) {
    const int fd = fileOf(file);
    if (!known(fd)) return 0;
    if (flags != (FILE_NAME_NORMALIZED | VOLUME_NAME_DOS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    char target[PATH_MAX + 1];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), target, PATH_MAX);
    if (n <= 0) {
        SetErrorFromErrno(n < 0 ? errno : ENOENT);
        return 0;
    }
    const std::string spelled = plat::path::ProgramSpelling(std::string(target, size_t(n)));
    if (!path || size <= spelled.size()) return static_cast<DWORD>(spelled.size() + 1);
    memcpy(path, spelled.c_str(), spelled.size() + 1);
    return static_cast<DWORD>(spelled.size());
}

namespace {

// The start of the next data at or after `from` and the end of that data,
// both before `end`; false when only a hole is left before `end`. A file
// system that cannot tell holes has data everywhere.
bool nextData(int fd, off_t from, off_t end, off_t& start, off_t& stop) {
    off_t data = lseek(fd, from, SEEK_DATA);
    if (data < 0 && errno == ENXIO) return false;  // a hole to the end
    if (data < 0) data = from;
    if (data >= end) return false;
    off_t hole = lseek(fd, data, SEEK_HOLE);
    if (hole < 0 || hole > end) hole = end;
    start = data;
    stop = hole;
    return true;
}

}  // namespace

BOOL WINAPI DeviceIoControl(HANDLE device, DWORD code, LPVOID in, DWORD inSize, LPVOID out,
                            DWORD outSize, LPDWORD returned, LPOVERLAPPED overlapped) {
    if (returned) *returned = 0;
    const int fd = fileOf(device);
    if (!known(fd)) return FALSE;
    if (code != FSCTL_QUERY_ALLOCATED_RANGES) {
        SetLastError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    FILE_ALLOCATED_RANGE_BUFFER query;
    if (!in || inSize < sizeof query || !returned || overlapped) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    memcpy(&query, in, sizeof query);
    const int64_t from = query.FileOffset.QuadPart, length = query.Length.QuadPart;
    if (from < 0 || length < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const size_t room = out ? outSize / sizeof(FILE_ALLOCATED_RANGE_BUFFER) : 0;
    if (room == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        SetErrorFromErrno(errno);
        return FALSE;
    }
    const off_t end =
        std::min<int64_t>(st.st_size, length > INT64_MAX - from ? INT64_MAX : from + length);
    // The seeks that find the data move the position: it is put back.
    const off_t position = lseek(fd, 0, SEEK_CUR);
    size_t count = 0;
    bool more = false;
    for (off_t at = from, start = 0, stop = 0; at < end && nextData(fd, at, end, start, stop);
         at = stop) {
        if (count == room) {
            more = true;
            break;
        }
        FILE_ALLOCATED_RANGE_BUFFER range;
        range.FileOffset.QuadPart = start;
        range.Length.QuadPart = stop - start;
        memcpy(static_cast<FILE_ALLOCATED_RANGE_BUFFER*>(out) + count, &range, sizeof range);
        ++count;
    }
    if (position >= 0) lseek(fd, position, SEEK_SET);
    *returned = static_cast<DWORD>(count * sizeof(FILE_ALLOCATED_RANGE_BUFFER));
    SetLastError(more ? ERROR_MORE_DATA : ERROR_SUCCESS);
    return more ? FALSE : TRUE;
}

namespace plat::kernel {

bool CloseFileHandle(HANDLE file) {
    const int fd = fileOf(file);
    if (!forget(fd)) return false;
    closeFile(fd);
    return true;
}

HFILE TrackFile(int fd) {
    return track(fd);
}

bool ForgetFile(int fd) {
    return forget(fd);
}

}  // namespace plat::kernel
