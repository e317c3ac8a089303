/*
 * Feeds the program input from a queue of scripted events instead of a display. A harness fills
 * the queue and sets the handlers; Pump takes one event from the front, and deliver turns it into
 * input sink calls stamped with the virtual clock. Queue, handlers and screen size sit in one
 * process-wide state, so they can be set before a backend exists and outlast it.
 */
#include "headless.h"

#include <poll.h>

#include <deque>
#include <string>

#include "backend.h"
#include "core/clock.h"
#include "user/input.h"

namespace plat::headless {
namespace {

struct State {
    std::deque<Event> script;
    WaitHandler wait = nullptr;
    PollHandler poll = nullptr;
    int width = 1024, height = 768;
    uint64_t delivered = 0;
    BeepHandler beep = nullptr;
};

State& state() {
    static State s;
    return s;
}

void deliver(const Event& e) {
    // The gap is applied before the tick is read, so the event carries the later time: at tick
    // 1000 a gap of 50 asks for 1050.
    if (e.gapMs) clock::AdvanceTo(clock::Peek() + e.gapMs);
    uint32_t t = clock::Peek();
    switch (e.kind) {
        case Event::Move: input::MouseMove(e.x, e.y, t); break;
        case Event::ButtonDown:
            // The pointer moves first, so the press lands at the event's position even when no
            // Move was scripted before it.
            input::MouseMove(e.x, e.y, t);
            input::MouseButton(e.button, true, t);
            break;
        case Event::ButtonUp:
            input::MouseMove(e.x, e.y, t);
            input::MouseButton(e.button, false, t);
            break;
        case Event::Wheel: input::MouseWheel(e.delta, t); break;
        case Event::KeyDown: input::Key(e.vk, true, e.ch, t); break;
        case Event::KeyUp: input::Key(e.vk, false, e.ch, t); break;
        case Event::Char: input::TypedChar(e.ch, t); break;
        case Event::Close: input::CloseRequested(); break;
        case Event::Resize: input::DisplayResized(e.x, e.y); break;
        case Event::Call:
            if (e.call) e.call(e.arg);
            break;
    }
}

// A headless program without a test script (a program started headless by
// another one) gets its input only from the channel between programs: it
// waits there, and without a channel nothing will ever come.
bool waitForMessages(int timeoutMs) {
    int fd = MessageSourceFd();
    if (fd < 0) return false;
    pollfd p{fd, POLLIN, 0};
    // Zero is a timeout and a negative result an error; both count as no input. A timeout of -1
    // blocks until the channel has something.
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    PollMessageSource();
    return true;
}

class HeadlessBackend final : public Backend {
public:
    bool Open(int& width, int& height) override {
        width = state().width;
        height = state().height;
        return true;
    }
    void Close() override {}
    void Present(const Surface&, const Region&) override {}
    bool Pump(int timeoutMs) override {
        State& s = state();
        while (true) {
            if (!s.script.empty()) {
                // Copied and removed before delivery, since a Call event runs outside code that
                // may itself change the script.
                Event e = s.script.front();
                s.script.pop_front();
                ++s.delivered;
                deliver(e);
                return true;
            }
            if (timeoutMs == 0) {
                // Events the handler enqueues here wait for the next pump; this one still reports
                // none.
                if (s.poll) s.poll();
                return false;
            }
            if (!s.wait) return waitForMessages(timeoutMs);
            // True leads back to the script, so a handler that added an event gets it delivered
            // within this same call.
            if (!s.wait(timeoutMs)) return false;
        }
    }
    bool IsHeadless() const override { return true; }
    void Beep() override {
        if (state().beep) state().beep();
    }
    // The process's own clipboard, which goes with the backend.
    void PutClipboardText(const std::string* text) override {
        // An empty string still counts as text held; only null empties the clipboard.
        hasClipboard_ = text != nullptr;
        clipboard_ = text ? *text : std::string();
    }
    bool GetClipboardText(std::string& text) override {
        if (hasClipboard_) text = clipboard_;
        return hasClipboard_;
    }

private:
    std::string clipboard_;
    bool hasClipboard_ = false;
};

}  // namespace

void Enqueue(const Event& e) {
    state().script.push_back(e);
}
size_t Pending() {
    return state().script.size();
}
uint64_t Delivered() {
    return state().delivered;
}
void ClearScript() {
    state().script.clear();
}
void SetWaitHandler(WaitHandler handler) {
    state().wait = handler;
}
void SetPollHandler(PollHandler handler) {
    state().poll = handler;
}
void SetBeepHandler(BeepHandler handler) {
    state().beep = handler;
}

}  // namespace plat::headless

namespace plat {

std::unique_ptr<Backend> MakeHeadlessBackend() {
    return std::make_unique<headless::HeadlessBackend>();
}

// Read only when a backend opens, so a screen already open keeps its size.
void SetHeadlessScreenSize(int width, int height) {
    headless::state().width = width;
    headless::state().height = height;
}

}  // namespace plat
