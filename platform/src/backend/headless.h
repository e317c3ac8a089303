// The headless backend: no display; input comes from a script that the test
// harness fills. Each pump delivers at most one scripted event, so that a
// program polling the mouse sees a drag step by step.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat::headless {

struct Event {
    enum Kind { Move, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp, Char, Close, Resize, Call };
    Kind kind = Move;
    int x = 0, y = 0;    // screen position (Move, ButtonDown, ButtonUp), size (Resize)
    int button = 0;      // 0 left, 1 right, 2 middle
    int delta = 0;       // Wheel
    int vk = 0;          // KeyDown, KeyUp
    int ch = 0;          // Char: a cp1252 byte typed; KeyDown: the character it makes (0: derive)
    uint32_t gapMs = 0;  // virtual milliseconds since the previous event
    void (*call)(void*) = nullptr;  // Call: runs inside the program, in order with input
    void* arg = nullptr;
};

void Enqueue(const Event& e);
size_t Pending();
uint64_t Delivered();  // events delivered so far
void ClearScript();

// Called when the program waits for input (GetMessage, WaitMessage) and the
// script is empty. Returns true when input may have been scripted meanwhile;
// false means nothing will ever come (the wait fails).
using WaitHandler = bool (*)(int timeoutMs);
void SetWaitHandler(WaitHandler handler);
// Called at every poll that finds the script empty (busy loops).
using PollHandler = void (*)();
void SetPollHandler(PollHandler handler);
// Called at each MessageBeep.
using BeepHandler = void (*)();
void SetBeepHandler(BeepHandler handler);

}  // namespace plat::headless
