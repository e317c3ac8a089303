// Test hooks of processes and of the channel between programs.
//
// WinExec tells the modal listener of each start as an event of kind "exec" (text: the
// command line, caption: the executable, data: the argument vector, a
// std::vector<std::string>, during the call): a handler that answers it
// makes WinExec return the answer without starting anything.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace harness {

// The argument vectors WinExec made since the session began, answered or not.
const std::vector<std::vector<std::string>>& Spawned();

// Another running program of the user, inside the test: an end of the
// channel of its own, in the folder the program's end uses.
class Peer {
public:
    Peer();
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool Joined() const;
    // Broadcasts a registered message by name, as another program does, with
    // the display's time of that program's user's last input (0 for none);
    // the number of ends of the channel it reached.
    int Broadcast(const std::string& name, intptr_t wParam = 0, intptr_t lParam = 0,
                  uint32_t inputTime = 0);

    struct Message {
        std::string name;
        intptr_t wParam = 0;
        intptr_t lParam = 0;
    };
    // What reached this peer since the last call.
    std::vector<Message> Received();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Connections that the program's end of the channel refused so far (a peer
// of another user, a malformed message).
int RefusedPeers();

}  // namespace harness
