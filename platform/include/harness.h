// The test harness: runs a Win32 program of this system headless, inside the
// test process, sends it mouse and keyboard input, answers its modal loops
// and reads back the screen.
//
// A Session chooses the headless backend and the virtual clock, makes a
// fresh program folder the current directory (with its own Windows folder
// for profiles and its own channel for messages between programs) and
// undoes all of it when it ends.
//
// Two ways to use it:
// - direct: the test itself calls Win32 functions; Run() dispatches what the
//   queue holds until it is empty;
// - program: Start(entry) runs a program's start-up (its WinMain) on a thread
//   of its own, strictly taking turns with the test: the program runs until
//   it waits for input with nothing scripted, then the test runs.
// Input is scripted: each poll of the program (GetMessage, PeekMessage,
// GetAsyncKeyState, GetCursorPos, Sleep) takes at most one scripted event,
// so a program following a drag in a busy loop sees it step by step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "windows.h"

namespace harness {

// What a modal loop of the layer announces when it starts, so that a test can
// answer it: kind is e.g. "dialog" (id = template id), "messagebox" (text),
// "menu" (popup menu), "openfile", "savefile", "color", "font",
// "propertysheet", "window" (a modal loop of a top-level window that is no
// dialog, such as a library's own window: text = its class name).
struct ModalEvent {
    std::string kind;
    int id = 0;
    std::string text;
    std::string caption;
    HWND hwnd = nullptr;  // the modal window, when there is one
    UINT flags = 0;
    void* data = nullptr;  // the structure the program passed (OPENFILENAME, ...)
};

// A handler answers a modal loop by returning true and setting `result`
// (the loop then ends at once with it), or lets it run by returning false.
using ModalHandler = std::function<bool(ModalEvent& event, intptr_t& result)>;

struct Options {
    int width = 1024;
    int height = 768;
    std::string appDir;        // copied as the program folder ("" = empty folder)
    uint32_t stallMs = 60000;  // virtual ms a busy loop may go without input
    uint32_t clockStepMs = 1;  // virtual ms per clock read and poll
    // A file name in the program folder that the program's own module answers
    // for (GetModuleFileName), so that it finds its folder there; "" = the
    // test binary.
    std::string programFile;
};

class Session {
public:
    explicit Session(Options options = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const std::string& Folder() const;

    // ---- Program -----------------------------------------------------------
    // Runs entry (e.g. a lambda calling WinMain) until it first waits.
    void Start(std::function<int()> entry);
    // Lets the program (or, in direct mode, the queue) run until it waits for
    // input with nothing left to do. A busy loop that stalls without input
    // fails the test.
    void Run();
    // Like Run, but a busy loop waiting for input returns control to the test
    // instead of failing (for looking at feedback in the middle of a drag).
    // Returns true when the program is in such a loop.
    bool RunUntilPolling();
    bool Exited() const;
    int ExitCode() const;

    // ---- Input (screen coordinates) --------------------------------------------
    void Move(int x, int y);
    void Press(int x, int y, int button = 0);
    void Release(int x, int y, int button = 0);
    void Click(int x, int y, int button = 0);
    void DoubleClick(int x, int y, int button = 0);
    void Drag(int x0, int y0, int x1, int y1, int steps = 8, int button = 0);
    void KeyDown(int vk, int ch = 0);
    void KeyUp(int vk);
    void Key(int vk, int ch = 0);        // down and up
    void Type(const std::string& text);  // each character as its key, cp1252
    void Wheel(int delta);
    void Pause(uint32_t ms);  // a gap of virtual time before the next event
    void CloseDisplay();      // the display window's close button
    void ResizeDisplay(int width, int height);
    // Runs fn inside the program, in order with the scripted input.
    void Call(std::function<void()> fn);

    // ---- Modal loops ---------------------------------------------------------
    void OnModal(ModalHandler handler);
    // Convenience: answer a dialog template id / a message box containing text.
    void AnswerDialog(int templateId, intptr_t result, std::function<void(HWND)> before = {});
    void AnswerMessageBox(const std::string& textPart, int button);
    // Answers the modal loop of a window of the class (any case).
    void AnswerWindow(const std::string& className, intptr_t result,
                      std::function<void(HWND)> before = {});
    // Every modal event announced so far.
    const std::vector<ModalEvent>& ModalLog() const;

    // ---- Reading back ------------------------------------------------------------
    COLORREF Pixel(int x, int y) const;
    bool SavePng(const std::string& path) const;
    int Beeps() const;
    uint32_t Now() const;  // the virtual clock

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// How failures are reported (a test framework's failure call). The default
// prints to stderr.
void SetFailureReporter(std::function<void(const std::string&)> reporter);

// Saves any 32-bit top-down BGRX pixel block as a PNG file.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height,
              ptrdiff_t strideBytes);

}  // namespace harness

namespace plat::hooks {
// Called by the layer's modal loops when they start; true when a handler
// answered, with the answer in result.
bool AnnounceModal(harness::ModalEvent& event, intptr_t& result);
}  // namespace plat::hooks
