// Runs a piece of a test where a folder is a read-only file system, as on a
// write-protected disk: a child process takes a mount namespace of its own
// (and, without root, a user namespace), mounts the folder read-only over
// itself there and runs the piece. The rest of the machine never sees the
// mount. What the piece returns comes back as text.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

#include "in_child.h"

namespace read_only_folder {

inline bool WriteText(const char* path, const std::string& text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size());
    close(fd);
    return ok;
}

// Makes `folder` read-only in a namespace of the calling process's own.
inline bool MakeReadOnly(const std::string& folder) {
    if (geteuid() == 0) {
        if (unshare(CLONE_NEWNS) != 0) return false;
    } else {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        WriteText("/proc/self/setgroups", "deny");
        if (!WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            return false;
        }
    }
    // Mounts made here stay here.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    return mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}  // namespace read_only_folder

// What `piece` returned, run where `folder` is read-only; none when this
// machine cannot make a read-only file system for a test (no privilege for
// the namespaces).
inline std::optional<std::string> InReadOnlyFolder(const std::string& folder,
                                                   const std::function<std::string()>& piece) {
    return InChild([&] { return read_only_folder::MakeReadOnly(folder); }, piece);
}
