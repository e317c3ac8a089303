// This process's end of the channel between the user's programs on one
// desktop (one X display, or one login session without a display). It
// opens when the program first registers a message (only registered
// messages cross the channel, so a program that registers none has nothing
// to hear), is polled at every poll of input, wakes the message wait, and
// closes when the layer shuts down or the process exits, after waiting a
// moment for the programs it sent to to take their messages. What arrives is
// posted, under this process's own id for the name, to every top-level
// window, with the sending program's process id as its extra information
// (GetMessageExtraInfo) and the program itself as it was when the message
// came (its start and executable, for OpenProcess while the message is
// handled, and
// the time of its user's last input, which windows brought up while it is
// handled are activated for); nothing else from outside ever reaches a
// window.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "core/runtime.h"
#include "endpoint.h"
#include "kernel/paths.h"
#include "process.h"
#include "user/messages_internal.h"
#include "user/wm.h"

namespace plat::process {
namespace {

// How long a program that ends waits for the programs it sent to to take
// their messages (while it runs they can tell which program sent them).
constexpr int kTakeMs = 2000;

struct Channel {
    ipc::Endpoint endpoint;
    std::string key;  // the folders it was opened for, or last failed to open in
    bool failed = false;
    bool exitHooked = false;
};

Channel& channel() {
    static Channel c;
    return c;
}

void closeChannel() {
    Channel& c = channel();
    SetMessageSource(-1, nullptr);
    c.endpoint.Close();
    c.key.clear();
    c.failed = false;
}

// At the end of the program: its exit (with or without a shutdown first).
void flushAtExit() {
    if (channel().endpoint.IsOpen()) channel().endpoint.Flush(kTakeMs);
}

// At the layer's shutdown.
void endChannel() {
    flushAtExit();
    closeChannel();
}

void deliver(UINT id, WPARAM wParam, LPARAM lParam,
             const std::shared_ptr<const wm::MessageSender>& sender) {
    std::vector<HWND> tops;
    for (wm::Window* w : wm::Desktop()->children)
        if (!w->destroyed) tops.push_back(w->handle);
    for (HWND h : tops)
        wm::PostToQueue(MSG{h, id, wParam, lParam, 0, {}}, static_cast<LPARAM>(sender->processId),
                        sender);
}

}  // namespace

namespace {

bool nameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

std::string sanitized(const std::string& text) {
    std::string out;
    for (char c : text.substr(0, 48)) out += nameChar(c) ? c : '_';
    return out;
}

// "[protocol/]host:number[.screen]" with the screen left out and the local
// forms ("", "unix", "unix/...") as no host: the names of one display give
// one key.
std::string displayKey(const std::string& display) {
    size_t colon = display.rfind(':');
    if (colon == std::string::npos) return sanitized(display);
    std::string host = display.substr(0, colon);
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (size_t slash = host.find('/'); slash != std::string::npos) {
        std::string protocol = host.substr(0, slash);
        host = host.substr(slash + 1);
        if (protocol == "unix" || protocol == "local") host.clear();
    }
    if (host == "unix") host.clear();
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return sanitized(display);
    return host.empty() ? number : sanitized(host) + "-" + number;
}

// The X display the program shows on, or "" when it has none: the one the
// open backend uses, else the one it would open.
std::string programDisplay() {
    const char* display = getenv("DISPLAY");
    if (!display || !*display) return "";
    if (Backend* b = CurrentBackend()) return b->IsHeadless() ? "" : display;
    const char* backend = getenv("PLATFORM_BACKEND");
    return backend && std::string(backend) == "headless" ? "" : display;
}

std::string sessionId() {
    const char* id = getenv("XDG_SESSION_ID");
    if (id && *id && std::strlen(id) <= 32) {
        bool plain = true;
        for (const char* c = id; *c; ++c) plain = plain && nameChar(*c);
        if (plain) return id;
    }
    return "unix" + std::to_string(getsid(0));
}

std::string hostName() {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0 || !host[0]) return "localhost";
    return sanitized(host);
}

// A folder of this user's, itself (not a link to one).
bool ownFolder(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

struct Candidate {
    std::string folder;
    bool inWindowsFolder;  // the Windows folder may have to be made first
};

// The folders a program tries, in order. Once one program had to leave the
// desktop's folder for a private one, every later program (its estimator
// among them) goes there too, whatever became of the desktop's folder.
std::vector<Candidate> candidates() {
    const char* own = getenv("PLATFORM_IPC_DIR");
    if (own && *own) return {{own, false}};
    const std::string desktop = ChannelFolder(), fallback = PrivateChannelFolder();
    if (ownFolder(fallback)) return {{fallback, false}, {desktop, false}};
    const std::vector<std::string> spares = SpareChannelFolders();
    for (const std::string& spare : spares)
        if (ownFolder(spare)) return {{spare, false}, {desktop, false}};
    std::vector<Candidate> out = {{desktop, false}, {fallback, true}};
    for (const std::string& spare : spares) out.push_back({spare, false});
    return out;
}

}  // namespace

std::string DesktopName(const std::string& display, const std::string& session) {
    if (!display.empty()) return "display-" + displayKey(display);
    return "session-" + sanitized(session);
}

std::string ChannelFolder() {
    const char* own = getenv("PLATFORM_IPC_DIR");
    if (own && *own) return own;
    const std::string desktop = DesktopName(programDisplay(), sessionId());
    const char* runtimeDir = getenv("XDG_RUNTIME_DIR");
    if (runtimeDir && runtimeDir[0] == '/') return std::string(runtimeDir) + "/vdeck-" + desktop;
    return "/tmp/vdeck-" + std::to_string(geteuid()) + "-" + desktop;
}

std::string PrivateChannelFolder() {
    return path::WindowsDirectory() + "/channel-" + std::to_string(geteuid()) + "-" + hostName() +
           "-" + DesktopName(programDisplay(), sessionId());
}

std::vector<std::string> SpareChannelFolders() {
    const std::string stem = "/tmp/vdeck-" + std::to_string(geteuid()) + "-" +
                             DesktopName(programDisplay(), sessionId()) + ".";
    std::vector<std::string> spares;
    for (int k = 1; k <= kSpareChannelFolders; ++k) spares.push_back(stem + std::to_string(k));
    return spares;
}

bool JoinChannel(ipc::Endpoint& endpoint, const std::string& name) {
    for (const Candidate& c : candidates()) {
        // The Windows folder is made only within a home that exists.
        if (c.inWindowsFolder && !path::MakeWindowsDirectory()) continue;
        if (endpoint.Open(c.folder, name)) return true;
    }
    return false;
}

bool OpenChannel() {
    Channel& c = channel();
    // The folders follow the environment (each test has a channel of its own).
    const std::string key = ChannelFolder() + '\n' + PrivateChannelFolder();
    if (key == c.key) return !c.failed;
    closeChannel();
    runtime::AtShutdown(&endChannel);
    c.key = key;
    c.failed = !JoinChannel(c.endpoint, 'p' + std::to_string(getpid()));
    if (!c.failed) SetMessageSource(c.endpoint.WaitFd(), &PollChannel);
    if (!c.failed && !c.exitHooked) c.exitHooked = std::atexit(&flushAtExit) == 0;
    return !c.failed;
}

bool SendToPeers(UINT id, WPARAM wParam, LPARAM lParam) {
    std::string name;
    if (id < 0xC000 || id > 0xFFFF || !RegisteredMessageName(id, name)) return false;
    if (!OpenChannel()) return false;
    // The user's last input here goes along: a program that brings a window
    // up in answer does so for that input.
    const Backend* b = CurrentBackend();
    return channel().endpoint.Send(name, static_cast<int64_t>(wParam), static_cast<int64_t>(lParam),
                                   b ? b->UserInputTime() : 0) > 0;
}

void PollChannel() {
    // Posting polls input again (for the message's time and place): the
    // messages are collected first, and a poll inside a poll does nothing.
    static bool polling = false;
    if (polling) return;
    polling = true;
    struct Arrived {
        UINT id;
        WPARAM wParam;
        LPARAM lParam;
        std::shared_ptr<const wm::MessageSender> sender;
    };
    std::vector<Arrived> arrived;
    channel().endpoint.Receive(
        [&arrived](const std::string& name, int64_t w, int64_t l, const ipc::Sender& from) {
            // A name this process never registered: no window here can know it.
            UINT id = FindRegisteredMessage(name);
            if (!id) return;
            auto sender = std::make_shared<const wm::MessageSender>(
                wm::MessageSender{static_cast<DWORD>(from.pid), from.startTicks, from.serial,
                                  from.image, from.inputTime});
            arrived.push_back({id, static_cast<WPARAM>(w), static_cast<LPARAM>(l), sender});
        });
    for (const Arrived& a : arrived) deliver(a.id, a.wParam, a.lParam, a.sender);
    polling = false;
}

int RefusedPeers() {
    return channel().endpoint.Refused();
}

}  // namespace plat::process

namespace plat::wm {

// Only registered messages go to other programs, by name.
bool BroadcastToPeers(UINT msg, WPARAM wParam, LPARAM lParam) {
    return plat::process::SendToPeers(msg, wParam, lParam);
}

}  // namespace plat::wm
