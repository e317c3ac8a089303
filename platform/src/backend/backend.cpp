#include "backend.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/clock.h"
#include "core/screen.h"

namespace plat {
namespace {

struct State {
    std::unique_ptr<Backend> backend;
    std::unique_ptr<Backend> pending;  // installed by SetBackend, opened on first use
    bool opened = false;
    std::string refusal;  // why the last backend that failed to open refused its display
    int sourceFd = -1;
    void (*sourcePoll)() = nullptr;
};

State& state() {
    static State s;
    return s;
}

bool openBackend(std::unique_ptr<Backend> b) {
    int w = 0, h = 0;
    State& s = state();
    s.refusal.clear();
    if (!b) return false;
    if (!b->Open(w, h)) {
        s.refusal = b->Refusal();
        return false;
    }
    s.backend = std::move(b);
    s.opened = true;
    screen::Resize(w, h);
    // Where no window stands nothing is shown: a window shown before it
    // paints shows black there, not the desktop.
    if (!s.backend->ShowsDesktop()) screen::Clear(RGB(0, 0, 0));
    // The new backend has shown nothing of the screen yet.
    screen::MarkAllDirty();
    return true;
}

}  // namespace

bool EnsureBackend() {
    State& s = state();
    if (s.backend) return true;
    if (s.pending) return openBackend(std::move(s.pending));
    const char* env = std::getenv("PLATFORM_BACKEND");
    if (env && std::strcmp(env, "headless") == 0) return openBackend(MakeHeadlessBackend());
    return openBackend(MakeX11Backend());
}

const std::string& BackendRefusal() {
    return state().refusal;
}

Backend* CurrentBackend() {
    return state().backend.get();
}

Backend& GetBackend() {
    if (!EnsureBackend()) openBackend(MakeHeadlessBackend());
    return *state().backend;
}

bool HaveBackend() {
    return state().backend != nullptr;
}

void SetBackend(std::unique_ptr<Backend> backend) {
    State& s = state();
    if (s.backend) s.backend->Close();
    s.backend.reset();
    s.pending = std::move(backend);
}

void ShutdownBackend() {
    State& s = state();
    if (s.backend) s.backend->Close();
    s.backend.reset();
    s.pending.reset();
}

void SetMessageSource(int fd, void (*poll)()) {
    state().sourceFd = poll ? fd : -1;
    state().sourcePoll = fd >= 0 ? poll : nullptr;
}

int MessageSourceFd() {
    return state().sourceFd;
}

void PollMessageSource() {
    if (state().sourcePoll) state().sourcePoll();
}

namespace {

using Clock = std::chrono::steady_clock;

// When the display's input was last read, by any poll.
Clock::time_point gLastRead{};
uint64_t gInputWaits = 0;

// Waits up to a millisecond for input; drawing held back until it rests
// reaches the display when it is due, not a whole wait later.
void waitForInput(Backend& b) {
    if (int64_t rest = screen::RestRemainingUs(); rest >= 0) {
        if (rest > 0) std::this_thread::sleep_for(std::chrono::microseconds(rest));
        screen::Flush(false);
    }
    ++gInputWaits;
    b.Pump(1);
}

// A loop that does nothing but poll (hundreds of empty polls within a
// millisecond) waits a millisecond for input, so busy waits do not spin the
// processor; loops that work between polls, such as a redraw that checks
// for Escape between objects, are not slowed.
void napWhenSpinning(Backend& b) {
    static Clock::time_point windowStart = Clock::now();
    static int emptyPolls = 0;
    auto now = Clock::now();
    if (now - windowStart > std::chrono::milliseconds(1)) {
        windowStart = now;
        emptyPolls = 0;
    }
    if (++emptyPolls < 200) return;
    waitForInput(b);
    windowStart = Clock::now();
    emptyPolls = 0;
}

// Key-state polls read the display at most once in this much real time; in
// between they answer from the state of the last read. A render asks for the
// buttons before each of its faces, a hundred thousand times a picture, and
// a read costs system calls.
constexpr auto kKeyReadInterval = std::chrono::milliseconds(1);

}  // namespace

void PumpInput() {
    Backend* b = CurrentBackend();
    if (b && !b->IsHeadless()) gLastRead = Clock::now();
    if (b && !b->Pump(0) && !b->IsHeadless()) napWhenSpinning(*b);
    PollMessageSource();
    clock::Poll();
    screen::Flush(false);
}

void PumpKeyState(bool buttonHeld) {
    Backend* b = CurrentBackend();
    if (!b || b->IsHeadless()) {
        // Scripted input goes on as at every poll: one event, one step of
        // the virtual clock. What other programs send waits in the queue,
        // which no key-state poll reads: their channel is read now and then.
        static unsigned polls = 0;
        if (b) b->Pump(0);
        if (++polls % 64 == 0) PollMessageSource();
        clock::Poll();
        screen::Flush(false);
        return;
    }
    const Clock::time_point now = Clock::now();
    bool input = false;
    if (now - gLastRead >= kKeyReadInterval) {
        gLastRead = now;
        input = b->Pump(0);
        PollMessageSource();
        clock::Poll();
        screen::Flush(false);
    }
    // While a button is held, a loop of polls is a wait for its release or a
    // drag that follows the mouse: it waits for input as every loop that
    // does nothing but poll. Without one (a render asking whether a button
    // went down), polls never wait.
    if (buttonHeld && !input) napWhenSpinning(*b);
}

uint64_t InputWaits() {
    return gInputWaits;
}

}  // namespace plat
