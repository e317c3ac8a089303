// One end of the channel between the user's running programs: a listening
// Unix-domain stream socket in the user's channel folder. A broadcast
// connects to every other socket of the folder, writes one message and
// shuts its side; the receiver hangs up once it has read it. Every connection, in both
// directions, must come from the same user (SO_PEERCRED), and a message
// carries only a registered message's name and two plain integers. What is
// received comes with its sender as the system tells it: the process id of
// the connection (SO_PEERCRED, which the sender cannot choose; a process the
// receiver cannot name, in another process namespace, is refused) and that
// process's start, serial and executable, read while the sender still waits
// for the hang-up (a program that ends waits a moment for its messages to be
// taken, Flush) and through a descriptor of the connecting process itself
// (SO_PEERPIDFD), so that they are its own, not those of a process that took
// its id after it ended, and a message stays known by its program after
// that program has ended. A message also carries
// the display's time of its sender's last user input, so that what the
// receiver does in answer (bring a window to the front) counts as done for
// that input.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat::ipc {

// The longest name a message carries (the longest atom name).
constexpr size_t kMaxName = 255;

// The wire form: "VDB2", the name's length (2 bytes, little-endian), the
// name, wParam and lParam as 8-byte little-endian integers, then the
// sender's last input time (4 bytes, little-endian; 0 when it has none).
std::string Encode(const std::string& name, int64_t wParam, int64_t lParam, uint32_t inputTime = 0);
bool Decode(const char* data, size_t size, std::string& name, int64_t& wParam, int64_t& lParam,
            uint32_t* inputTime = nullptr);

// Opens (creating it, mode 0700, when missing) a folder for the channel:
// refused when it is a symbolic link or not this user's; group and other
// permissions are taken away. Returns a descriptor of it, or -1.
int OpenChannelFolder(const std::string& path);

// The program at the other end of a connection, when it connected.
struct Sender {
    int32_t pid = 0;
    // Its start (clock ticks since the boot), which tells it from a later
    // process of the same id; UINT64_MAX when it had ended before it could
    // be read.
    uint64_t startTicks = UINT64_MAX;
    uint64_t serial = 0;  // the system's number for it, where it gives one (ProcessSerial)
    std::string image;    // the real path of its executable; "" when it could not be read
    // The display's time of the user's last input to it, as the message
    // says (X11: the server's time, shared by the programs of a display); 0
    // for none.
    uint32_t inputTime = 0;
};

class Endpoint {
public:
    using Handler = std::function<void(const std::string& name, int64_t wParam, int64_t lParam,
                                       const Sender& sender)>;

    Endpoint() = default;
    ~Endpoint();
    Endpoint(const Endpoint&) = delete;
    Endpoint& operator=(const Endpoint&) = delete;

    // Listens as socket `name` of the folder. False when the folder is refused
    // or the socket cannot be made.
    bool Open(const std::string& folder, const std::string& name);
    void Close();
    bool IsOpen() const { return listener_ >= 0; }
    // A descriptor that is readable when there is something to receive.
    int WaitFd() const { return epoll_; }
    // Hands every complete message received so far to the handler.
    void Receive(const Handler& handler);
    // Sends to every other socket of the folder, with the time of this
    // program's user's last input; the number reached.
    int Send(const std::string& name, int64_t wParam, int64_t lParam, uint32_t inputTime = 0);
    // Waits up to `ms` milliseconds until every program sent to has taken its
    // message (hung up); true when none is left waiting.
    bool Flush(int ms);
    // Connections refused (another user's peer, a malformed message).
    int Refused() const { return refused_; }

private:
    struct Pending {
        int fd;
        std::string data;
        int64_t deadline;  // monotonic ms
        Sender sender;     // the process that connected
    };
    bool fromSameUser(int fd, int32_t* pid = nullptr);
    void acceptAll();
    bool readPending(Pending& p, const Handler& handler);  // true when finished
    void dropPending(size_t i);
    void removeStale();
    void reapSent();  // closes the connections whose receiver hung up
    std::vector<std::string> peerSockets() const;
    std::string socketPath(const std::string& entry) const;

    int folder_ = -1;
    int listener_ = -1;
    int epoll_ = -1;
    std::string name_;
    std::vector<Pending> pending_;
    std::vector<int> sent_;  // connections sent on, until the receiver hangs up
    int refused_ = 0;
};

}  // namespace plat::ipc
