// The machine below the screen: an X11 window, or nothing at all (headless,
// for tests). A backend shows the screen and turns the machine's input into
// calls of the input sink (platform/src/user/input.h).
#pragma once

#include <memory>

#include "core/region.h"
#include "core/surface.h"

namespace plat {

struct CursorImage;

class Backend {
public:
    virtual ~Backend() = default;
    // Opens the display; sets the screen size it wants.
    virtual bool Open(int& width, int& height) = 0;
    virtual void Close() = 0;
    // Shows the given part of the screen.
    virtual void Present(const Surface& screen, const Region& dirty) = 0;
    // Delivers pending input to the input sink. When there is none, waits up
    // to timeoutMs (0: do not wait, -1: until something arrives) and delivers
    // what arrives. Returns true when anything was delivered.
    virtual bool Pump(int timeoutMs) = 0;
    virtual void SetCursor(const CursorImage* cursor) { (void)cursor; }
    virtual void WarpPointer(int x, int y) {
        (void)x;
        (void)y;
    }
    virtual void SetTitle(const char* title) { (void)title; }
    virtual void Beep() {}
    virtual bool IsHeadless() const = 0;
};

// The backend in use. EnsureBackend opens one when there is none: the one
// SetBackend installed, else the one PLATFORM_BACKEND names ("headless" or
// "x11"; X11 by default); false when it cannot be opened.
bool EnsureBackend();
Backend* CurrentBackend();
// The current backend; falls back to headless when none could be opened.
Backend& GetBackend();
bool HaveBackend();
void SetBackend(std::unique_ptr<Backend> backend);
void ShutdownBackend();
// The screen size a newly opened headless backend reports.
void SetHeadlessScreenSize(int width, int height);

std::unique_ptr<Backend> MakeX11Backend();
std::unique_ptr<Backend> MakeHeadlessBackend();

// A source of messages besides the backend (the channel between programs):
// every PumpInput calls poll, and a wait for input ends when fd is readable.
// fd -1 removes it.
void SetMessageSource(int fd, void (*poll)());
int MessageSourceFd();
void PollMessageSource();

// Every poll of input or time calls this: it lets the backend deliver one
// batch of input (a scripted event in tests), advances the virtual clock and
// pushes dirty screen parts to the display at the rate limit.
void PumpInput();

}  // namespace plat
