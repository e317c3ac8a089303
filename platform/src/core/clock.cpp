/*
 * Serves a millisecond count from one shared state, in real or virtual mode. Real time is measured
 * from the first use of that state; virtual time is a counter that reads, polls, sleeps and
 * advances push forward. Peek reads either source without moving it.
 */
#include "clock.h"

#include <chrono>
#include <thread>

namespace plat::clock {
namespace {

struct State {
    bool virt = false;
    uint32_t now = 0;  // virtual time
    uint32_t step = 1;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

State& state() {
    static State s;
    return s;
}

uint32_t realNow() {
    auto d = std::chrono::steady_clock::now() - state().start;
    // Start well above zero, as a machine that has been up a while would.
    return 100000u +
           static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

}  // namespace

uint32_t Peek() {
    return state().virt ? state().now : realNow();
}

uint32_t Now() {
    State& s = state();
    if (!s.virt) return realNow();
    s.now += s.step;
    return s.now;
}

void Poll() {
    State& s = state();
    if (s.virt) s.now += s.step;
}

void Sleep(uint32_t ms) {
    State& s = state();
    if (s.virt) {
        s.now += ms;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void UseVirtual(bool on) {
    State& s = state();
    // Only the switch from real to virtual restarts the count; turning it on again keeps the time
    // reached.
    if (on && !s.virt) s.now = 100000u;
    s.virt = on;
}

bool IsVirtual() {
    return state().virt;
}

void AdvanceTo(uint32_t t) {
    State& s = state();
    // The signed difference copes with wraparound: from 0xFFFFFFF0, t = 0x10 counts as 32 ahead
    // and is taken.
    if (s.virt && static_cast<int32_t>(t - s.now) > 0) s.now = t;
}

void SetStep(uint32_t ms) {
    state().step = ms;
}

}  // namespace plat::clock
