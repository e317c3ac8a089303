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
#include <vector>

#include "plat/modal.h"
#include "windows.h"

namespace harness {

// What a modal loop of the layer tells the harness when it starts, so that a
// test can answer it (see plat/modal.h for the kinds).
using ModalEvent = plat::ModalEvent;

// A handler answers a modal loop by returning true and setting `result`
// (the loop then ends at once with it), or lets it run by returning false.
using ModalHandler = std::function<bool(ModalEvent& event, intptr_t& result)>;

struct Options {
    int width = 1024;
    int height = 768;
    std::string appDir;  // copied as the program folder ("" = empty folder)
    // The names of appDir that are copied (none: every one), so that what a
    // program run in appDir left there stays out of the session's folder.
    std::vector<std::string> appEntries;
    // The generated catalogue of appDir (its folders "TEXTURES" and
    // "Objects", some fifty megabytes) is copied only when asked for.
    bool catalogue = false;
    uint32_t stallMs = 60000;  // virtual ms a busy loop may go without input
    uint32_t clockStepMs = 1;  // virtual ms per clock read and poll
    bool openGL = true;        // false: a machine without OpenGL (no pixel format, no context)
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
    // The session's handlers and log (AddModalHandler, ModalLog below); they
    // start empty and are cleared when the session ends.
    void OnModal(ModalHandler handler);
    // Convenience: answer a dialog template id / a message box containing text.
    void AnswerDialog(int templateId, intptr_t result, std::function<void(HWND)> before = {});
    void AnswerMessageBox(const std::string& textPart, int button);
    // Answers the modal loop of a window of the class (any case).
    void AnswerWindow(const std::string& className, intptr_t result,
                      std::function<void(HWND)> before = {});
    // Every modal event told so far.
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

// A fresh scratch folder of this process ($TMPDIR, else /tmp, then
// vdeck-test-<pid>-XXXXXX; "" when none can be made), as a session's program folder is: it goes
// with RemoveScratchFolder, or when the process exits, or, after a process that was killed, at the
// next session or scratch folder any test process makes. VDECK_KEEP_TEST_DIRS set in the
// environment keeps them all.
std::string MakeScratchFolder();
void RemoveScratchFolder(const std::string& folder);

// Saves any 32-bit top-down BGRX pixel block as a PNG file.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height,
              ptrdiff_t strideBytes);

// ---- Without a session (test binaries that drive no windows) -----------------
// The harness's modal listener answers the layer's modal loops with the
// handlers added (later ones first) and logs every loop. A Session installs
// it for its own life; this installs it for the rest of the run.
void ListenToModalLoops();
void AddModalHandler(ModalHandler handler);
const std::vector<ModalEvent>& ModalLog();

// Destroys every window and object of the layer and closes its backend, so
// that leak checks at the end of a test binary see only what the code under
// test still holds. The layer can be used again afterwards.
void ShutdownLayer();

}  // namespace harness
