#include "endpoint.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "proc_stat.h"

namespace plat::ipc {
namespace {

constexpr char kMagic[4] = {'V', 'D', 'B', '2'};
constexpr size_t kHeader = 6;
constexpr size_t kTail = 8 + 8 + 4;  // wParam, lParam, the input time
constexpr size_t kMaxMessage = kHeader + kMaxName + kTail;
constexpr size_t kMaxPending = 16;
constexpr int kAcceptsPerPoll = 32;
constexpr int kMaxPeers = 256;
constexpr int64_t kPendingMs = 2000;  // a connection must deliver its message in time
constexpr size_t kMaxSocketName = 64;
constexpr size_t kMaxSent = 64;  // connections kept until their receiver hangs up

int64_t nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void putLE(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint64_t getLE(const char* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

bool setAddress(sockaddr_un& addr, const std::string& path) {
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The process that made socket "p<pid>..." is gone.
bool ownerGone(const std::string& entry) {
    if (entry.size() < 2 || entry[0] != 'p') return false;
    pid_t pid = 0;
    for (size_t i = 1; i < entry.size() && entry[i] >= '0' && entry[i] <= '9'; ++i)
        pid = pid * 10 + (entry[i] - '0');
    return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
}

#ifndef SO_PEERPIDFD
#define SO_PEERPIDFD 77
#endif

// The process that connected, as it runs: its start, serial and executable, read
// through a descriptor of that very process, which the connection gives
// (SO_PEERPIDFD), so that they are its own even when it has ended and its
// id gone to another meanwhile (then nothing is known of it). A system
// without that option gives only the id: what runs under it is read, which
// is the sender while it waits for the hang-up.
void identify(int fd, Sender& sender) {
    int pidfd = -1;
    socklen_t len = sizeof pidfd;
    process::Running running;
    const bool held = getsockopt(fd, SOL_SOCKET, SO_PEERPIDFD, &pidfd, &len) == 0;
    if (held && pidfd >= 0) {
        const bool ok = process::ReadRunningHeld(pidfd, sender.pid, running);
        close(pidfd);
        if (!ok) return;  // it has ended already
    } else if (held || errno != ENOPROTOOPT || !process::ReadRunning(sender.pid, running)) {
        return;
    }
    sender.startTicks = running.startTicks;
    sender.serial = running.serial;
    sender.image = std::move(running.image);
}

}  // namespace

std::string Encode(const std::string& name, int64_t wParam, int64_t lParam, uint32_t inputTime) {
    std::string out(kMagic, sizeof kMagic);
    putLE(out, name.size(), 2);
    out += name;
    putLE(out, static_cast<uint64_t>(wParam), 8);
    putLE(out, static_cast<uint64_t>(lParam), 8);
    putLE(out, inputTime, 4);
    return out;
}

bool Decode(const char* data, size_t size, std::string& name, int64_t& wParam, int64_t& lParam,
            uint32_t* inputTime) {
    if (size < kHeader || std::memcmp(data, kMagic, sizeof kMagic) != 0) return false;
    size_t len = getLE(data + 4, 2);
    if (len == 0 || len > kMaxName || size != kHeader + len + kTail) return false;
    name.assign(data + kHeader, len);
    if (name.find('\0') != std::string::npos) return false;
    const char* tail = data + kHeader + len;
    wParam = static_cast<int64_t>(getLE(tail, 8));
    lParam = static_cast<int64_t>(getLE(tail + 8, 8));
    if (inputTime) *inputTime = static_cast<uint32_t>(getLE(tail + 16, 4));
    return true;
}

int OpenChannelFolder(const std::string& path) {
    if (path.empty() || path[0] != '/') return -1;
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    // O_NOFOLLOW: a symbolic link in place of the folder is refused.
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
        close(fd);
        return -1;
    }
    if ((st.st_mode & 077) != 0 && fchmod(fd, 0700) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

Endpoint::~Endpoint() {
    Close();
}

// Sockets are named through the folder descriptor, so every bind and
// connect goes to the folder that was checked, however long its path.
std::string Endpoint::socketPath(const std::string& entry) const {
    return "/proc/self/fd/" + std::to_string(folder_) + "/" + entry;
}

bool Endpoint::Open(const std::string& folder, const std::string& name) {
    Close();
    if (name.empty() || name.size() > kMaxSocketName || name.find('/') != std::string::npos)
        return false;
    folder_ = OpenChannelFolder(folder);
    if (folder_ < 0) return false;
    name_ = name;
    sockaddr_un addr;
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    bool ok = listener_ >= 0 && epoll_ >= 0 && setAddress(addr, socketPath(name));
    if (ok) {
        unlinkat(folder_, name.c_str(), 0);  // left by an earlier run of this process id
        ok = bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
             listen(listener_, 64) == 0;
    }
    if (ok) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = listener_;
        ok = epoll_ctl(epoll_, EPOLL_CTL_ADD, listener_, &ev) == 0;
    }
    if (!ok) {
        Close();
        return false;
    }
    removeStale();
    return true;
}

// A program that was killed left its socket behind: whoever joins next
// takes away the sockets of processes that are gone.
void Endpoint::removeStale() {
    for (const std::string& entry : peerSockets())
        if (ownerGone(entry)) unlinkat(folder_, entry.c_str(), 0);
}

// The other sockets of this user in the folder.
std::vector<std::string> Endpoint::peerSockets() const {
    std::vector<std::string> peers;
    int dup = fcntl(folder_, F_DUPFD_CLOEXEC, 0);
    DIR* dir = dup >= 0 ? fdopendir(dup) : nullptr;
    if (!dir) {
        if (dup >= 0) close(dup);
        return peers;
    }
    rewinddir(dir);  // the duplicate shares the folder descriptor's position
    while (dirent* e = readdir(dir)) {
        std::string entry = e->d_name;
        if (entry == name_ || entry == "." || entry == ".." || entry.size() > kMaxSocketName)
            continue;
        struct stat st;
        if (fstatat(folder_, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISSOCK(st.st_mode) || st.st_uid != geteuid()) continue;
        peers.push_back(entry);
        if (peers.size() >= kMaxPeers) break;
    }
    closedir(dir);
    return peers;
}

void Endpoint::Close() {
    while (!pending_.empty()) dropPending(pending_.size() - 1);
    for (int fd : sent_) close(fd);
    sent_.clear();
    if (listener_ >= 0) {
        close(listener_);
        if (folder_ >= 0) unlinkat(folder_, name_.c_str(), 0);
    }
    if (epoll_ >= 0) close(epoll_);
    if (folder_ >= 0) close(folder_);
    listener_ = epoll_ = folder_ = -1;
    refused_ = 0;
}

bool Endpoint::fromSameUser(int fd, int32_t* pid) {
    ucred cred{};
    socklen_t len = sizeof cred;
    // A peer that this process cannot name (pid 0: it runs in a process
    // namespace this one does not see) would pass for this process itself.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof cred &&
        cred.uid == geteuid() && (!pid || cred.pid > 0)) {
        if (pid) *pid = cred.pid;
        return true;
    }
    ++refused_;
    return false;
}

void Endpoint::dropPending(size_t i) {
    epoll_ctl(epoll_, EPOLL_CTL_DEL, pending_[i].fd, nullptr);
    close(pending_[i].fd);
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
}

void Endpoint::acceptAll() {
    for (int n = 0; n < kAcceptsPerPoll; ++n) {
        int fd = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        Sender sender;
        if (!fromSameUser(fd, &sender.pid)) {
            close(fd);
            continue;
        }
        // The sender waits for the hang-up: it still runs the executable it
        // connected with.
        identify(fd, sender);
        if (pending_.size() >= kMaxPending) dropPending(0);
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = fd;
        epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev);
        pending_.push_back({fd, {}, nowMs() + kPendingMs, std::move(sender)});
    }
}

bool Endpoint::readPending(Pending& p, const Handler& handler) {
    char buf[kMaxMessage + 1];
    while (true) {
        ssize_t n = read(p.fd, buf, sizeof buf);
        if (n > 0) {
            p.data.append(buf, static_cast<size_t>(n));
            if (p.data.size() > kMaxMessage) {
                ++refused_;
                return true;
            }
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        bool closed = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        std::string name;
        int64_t w = 0, l = 0;
        if (Decode(p.data.data(), p.data.size(), name, w, l, &p.sender.inputTime)) {
            handler(name, w, l, p.sender);
            return true;
        }
        if (closed || nowMs() > p.deadline) {
            ++refused_;
            return true;
        }
        return false;  // more is on its way
    }
}

void Endpoint::Receive(const Handler& handler) {
    if (listener_ < 0) return;
    epoll_event ev[8];
    if (epoll_wait(epoll_, ev, 8, 0) <= 0 && pending_.empty()) return;
    acceptAll();
    for (size_t i = 0; i < pending_.size();) {
        if (readPending(pending_[i], handler))
            dropPending(i);
        else
            ++i;
    }
}

int Endpoint::Send(const std::string& name, int64_t wParam, int64_t lParam, uint32_t inputTime) {
    if (folder_ < 0 || name.empty() || name.size() > kMaxName) return 0;
    reapSent();
    std::string message = Encode(name, wParam, lParam, inputTime);
    std::vector<std::string> peers = peerSockets();
    int reached = 0;
    for (const std::string& entry : peers) {
        sockaddr_un addr;
        if (!setAddress(addr, socketPath(entry))) continue;
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) break;
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            // Nobody listens there any more: the socket of a program that ended.
            if (errno == ECONNREFUSED && ownerGone(entry)) unlinkat(folder_, entry.c_str(), 0);
            close(fd);
            continue;
        }
        // The listener, too, must be this user's: nothing goes to another's.
        if (!fromSameUser(fd) || send(fd, message.data(), message.size(), MSG_NOSIGNAL) !=
                                     static_cast<ssize_t>(message.size())) {
            close(fd);
            continue;
        }
        ++reached;
        // The message ends here for the receiver; the connection is kept
        // until it has read it and hung up, so that it finds this process
        // still running.
        shutdown(fd, SHUT_WR);
        if (sent_.size() >= kMaxSent) {
            close(sent_.front());
            sent_.erase(sent_.begin());
        }
        sent_.push_back(fd);
    }
    return reached;
}

void Endpoint::reapSent() {
    for (size_t i = 0; i < sent_.size();) {
        pollfd p{sent_[i], POLLIN, 0};
        // Nothing is ever sent back: readable means the receiver hung up.
        if (poll(&p, 1, 0) > 0) {
            close(sent_[i]);
            sent_.erase(sent_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

bool Endpoint::Flush(int ms) {
    const int64_t end = nowMs() + ms;
    while (true) {
        reapSent();
        const int64_t left = end - nowMs();
        if (sent_.empty() || left <= 0) return sent_.empty();
        std::vector<pollfd> fds;
        for (int fd : sent_) fds.push_back({fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), static_cast<int>(left)) < 0 && errno != EINTR)
            return false;
    }
}

}  // namespace plat::ipc
