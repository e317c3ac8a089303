// When a display's events happened, on the platform's tick clock. The X
// server stamps its input events with its own clock (milliseconds, 32 bits,
// wrapping); the program may read them much later when it was busy, and
// double clicks and message times are to tell when the user acted, not when
// the program looked. The server's clock runs at the tick clock's rate, so
// the two differ by an offset: the least read tick minus server time seen,
// the read nearest to the event. An event is then placed at its server time
// plus that offset, which is never later than the tick it was read at, and
// an event read late keeps its distance to those read before it.
#pragma once

#include <cstdint>

namespace plat::x11 {

class EventClock {
public:
    // The tick at which an event the server stamped `server` happened, read
    // at tick `read`. Both clocks wrap; offsets are compared by their signed
    // difference, which stays small (the time an event waits to be read).
    uint32_t Happened(uint32_t server, uint32_t read) {
        const uint32_t offset = read - server;
        if (!known_ || static_cast<int32_t>(offset - offset_) < 0) {
            offset_ = offset;
            known_ = true;
        }
        return server + offset_;
    }

private:
    bool known_ = false;
    uint32_t offset_ = 0;  // tick minus server time, of the promptest read
};

}  // namespace plat::x11
