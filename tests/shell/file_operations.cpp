// The wrapped calls of file_operations.h: each notes its operation, when a
// recording runs, and then makes the real call.
#include "file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdarg>
#include <mutex>

namespace file_operations {
namespace {

// Notes each wrapped system call that changes a file, then passes it on unchanged. A __wrap_
// function hands its call name and a path or descriptor to notePath or noteFd; these do nothing
// unless gRecording is set, and otherwise reach note, which appends to the shared list and may
// kill the process. Record starts a fresh list and Stop hands it back, both under gMutex. Noting
// comes before the real call, so a call that then fails is listed too.
std::atomic<bool> gRecording{false};
std::mutex gMutex;
int gKillAt = 0;
std::vector<Operation>* gOperations = nullptr;

// Asks Linux for the name behind the descriptor through its /proc link, since write and its kin
// carry no path. If the link can't be read, as with a closed descriptor, the text is "fd 7" for
// descriptor 7. A pipe or socket gives a name that isn't a file path.
std::string fdPath(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t n = readlink(link, path, sizeof path);
    // readlink adds no terminating zero, so the string is built from the returned length.
    return n > 0 ? std::string(path, size_t(n)) : "fd " + std::to_string(fd);
}

// The append and the count share one lock, so two threads can't both be the same numbered
// operation.
void note(const char* call, const std::string& path) {
    std::lock_guard<std::mutex> lock(gMutex);
    // Stop may have run between the caller's look at gRecording and this lock; the list is then
    // gone and the call goes unnoted.
    if (!gOperations) return;
    gOperations->push_back({call, path});
    // The size after the append is this operation's number, counted from 1: with gKillAt 3, the
    // third call dies here and its real call isn't made. A gKillAt of 0 never matches.
    if (int(gOperations->size()) == gKillAt) kill(getpid(), SIGKILL);
}

void notePath(const char* call, const char* path) {
    if (gRecording) note(call, path ? path : "");
}

void noteFd(const char* call, int fd) {
    if (gRecording) note(call, fdPath(fd));
}

// O_TMPFILE shares bits with O_DIRECTORY on Linux, so the whole mask is compared; a plain open of
// a folder would otherwise count as making a file.
bool makes(int flags) {
    return (flags & (O_CREAT | O_TRUNC)) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

// A caller passes a mode only with O_CREAT or O_TMPFILE, and reading an argument that wasn't
// passed is undefined. O_TRUNC alone counts in makes but brings no mode, so the result is 0.
mode_t modeArgument(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

}  // namespace

// Calling this again without Stop drops the earlier list and starts the count over.
void Record(int killAt) {
    std::lock_guard<std::mutex> lock(gMutex);
    delete gOperations;
    gOperations = new std::vector<Operation>;
    gKillAt = killAt;
    gRecording = true;
}

// Without a recording, or on a second call in a row, the result is an empty list.
std::vector<Operation> Stop() {
    std::lock_guard<std::mutex> lock(gMutex);
    gRecording = false;
    std::vector<Operation> out = gOperations ? std::move(*gOperations) : std::vector<Operation>{};
    delete gOperations;
    gOperations = nullptr;
    return out;
}

}  // namespace file_operations

using file_operations::makes;
using file_operations::modeArgument;
using file_operations::noteFd;
using file_operations::notePath;

extern "C" {

int __real_open(const char* path, int flags, ...);
int __real_openat(int dir, const char* path, int flags, ...);
int __real_creat(const char* path, mode_t mode);
ssize_t __real_write(int fd, const void* data, size_t size);
ssize_t __real_pwrite(int fd, const void* data, size_t size, off_t at);
ssize_t __real_writev(int fd, const iovec* parts, int count);
int __real_fsync(int fd);
int __real_fdatasync(int fd);
int __real_rename(const char* from, const char* to);
int __real_renameat(int fromDir, const char* from, int toDir, const char* to);
int __real_renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags);
int __real_unlink(const char* path);
int __real_unlinkat(int dir, const char* path, int flags);
int __real_mkdir(const char* path, mode_t mode);
int __real_rmdir(const char* path);
int __real_fchmod(int fd, mode_t mode);
int __real_chmod(const char* path, mode_t mode);
int __real_fchown(int fd, uid_t uid, gid_t gid);
int __real_ftruncate(int fd, off_t size);
int __real_link(const char* from, const char* to);
int __real_linkat(int fromDir, const char* from, int toDir, const char* to, int flags);

int __wrap_open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    if (makes(flags)) notePath("open", path);
    // The mode is passed even when the caller gave none; open ignores it then.
    return __real_open(path, flags, mode);
}

int __wrap_openat(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    // The path is noted as given, not joined to the folder that dir stands for.
    if (makes(flags)) notePath("openat", path);
    return __real_openat(dir, path, flags, mode);
}

int __wrap_creat(const char* path, mode_t mode) {
    notePath("creat", path);
    return __real_creat(path, mode);
}

ssize_t __wrap_write(int fd, const void* data, size_t size) {
    noteFd("write", fd);
    return __real_write(fd, data, size);
}

ssize_t __wrap_pwrite(int fd, const void* data, size_t size, off_t at) {
    noteFd("pwrite", fd);
    return __real_pwrite(fd, data, size, at);
}

ssize_t __wrap_writev(int fd, const iovec* parts, int count) {
    noteFd("writev", fd);
    return __real_writev(fd, parts, count);
}

int __wrap_fsync(int fd) {
    noteFd("fsync", fd);
    return __real_fsync(fd);
}

int __wrap_fdatasync(int fd) {
    noteFd("fdatasync", fd);
    return __real_fdatasync(fd);
}

int __wrap_rename(const char* from, const char* to) {
    // Only the destination is noted, as for the other renames and links.
    notePath("rename", to);
    return __real_rename(from, to);
}

int __wrap_renameat(int fromDir, const char* from, int toDir, const char* to) {
    notePath("renameat", to);
    return __real_renameat(fromDir, from, toDir, to);
}

int __wrap_renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    notePath("renameat2", to);
    return __real_renameat2(fromDir, from, toDir, to, flags);
}

int __wrap_unlink(const char* path) {
    notePath("unlink", path);
    return __real_unlink(path);
}

int __wrap_unlinkat(int dir, const char* path, int flags) {
    notePath("unlinkat", path);
    return __real_unlinkat(dir, path, flags);
}

int __wrap_mkdir(const char* path, mode_t mode) {
    notePath("mkdir", path);
    return __real_mkdir(path, mode);
}

int __wrap_rmdir(const char* path) {
    notePath("rmdir", path);
    return __real_rmdir(path);
}

int __wrap_fchmod(int fd, mode_t mode) {
    noteFd("fchmod", fd);
    return __real_fchmod(fd, mode);
}

int __wrap_chmod(const char* path, mode_t mode) {
    notePath("chmod", path);
    return __real_chmod(path, mode);
}

int __wrap_fchown(int fd, uid_t uid, gid_t gid) {
    noteFd("fchown", fd);
    return __real_fchown(fd, uid, gid);
}

int __wrap_ftruncate(int fd, off_t size) {
    noteFd("ftruncate", fd);
    return __real_ftruncate(fd, size);
}

int __wrap_link(const char* from, const char* to) {
    notePath("link", to);
    return __real_link(from, to);
}

int __wrap_linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    notePath("linkat", to);
    return __real_linkat(fromDir, from, toDir, to, flags);
}

}  // extern "C"
