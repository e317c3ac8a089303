// The harness's stand-in for another program on the channel.
#include <unistd.h>

#include "plat/harness_process.h"
#include "process/endpoint.h"
#include "process/process.h"

namespace harness {

struct Peer::Impl {
    plat::ipc::Endpoint endpoint;
};

Peer::Peer() : impl_(std::make_unique<Impl>()) {
    static int serial = 0;
    // The process id keeps names apart between processes and the serial within one: process 4242's
    // second peer is "p4242-peer2".
    std::string name = 'p' + std::to_string(getpid()) + "-peer" + std::to_string(++serial);
    plat::process::JoinChannel(impl_->endpoint, name);
}

// Defined here because destroying the unique_ptr needs Impl complete, and its body is known only
// in this source file.
Peer::~Peer() = default;

bool Peer::Joined() const {
    return impl_->endpoint.IsOpen();
}

int Peer::Broadcast(const std::string& name, intptr_t wParam, intptr_t lParam, uint32_t inputTime) {
    return impl_->endpoint.Send(name, wParam, lParam, inputTime);
}

std::vector<Peer::Message> Peer::Received() {
    std::vector<Message> out;
    impl_->endpoint.Receive(
        [&out](const std::string& name, int64_t w, int64_t l, const plat::ipc::Sender&) {
            // The channel carries 64-bit values, which are narrowed to pointer width here; the
            // sender's details are dropped.
            out.push_back({name, static_cast<intptr_t>(w), static_cast<intptr_t>(l)});
        });
    return out;
}

int RefusedPeers() {
    return plat::process::RefusedPeers();
}

}  // namespace harness
