// The machine below the screen: an X11 display, or nothing at all (headless,
// for tests). A backend shows the screen and turns the machine's input into
// calls of the input sink (platform/src/user/input.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/region.h"
#include "core/surface.h"

namespace plat {

struct CursorImage;

// A top-level window of the platform as a backend shows it on a desktop of
// its own windows (X11: one X window each). `id` is the window's handle;
// rectangles are in screen coordinates, which are the display's.
struct TopLevel {
    enum class Kind {
        Normal,  // unowned: managed, with a task bar entry
        Dialog,  // owned (dialogs, message boxes): kept above its owner
        Splash,  // a picture without caption shown while a program starts
        Popup,   // menus, drop-down lists, tips: over everything, never focused
    };
    uintptr_t id = 0;
    Kind kind = Kind::Normal;
    uintptr_t owner = 0;  // the id of the window a Dialog or Splash stays above
    bool owned = false;   // it has an owner window, whose task bar entry it shares
    RECT rect{};
    std::string title;                  // cp1252
    const CursorImage* icon = nullptr;  // the program's icon (Normal windows)
    // Maximised by the window manager: `rect` is the part of the window it
    // shows, the window's borders lying beyond it.
    bool maximized = false;
    // Without a sizing border the window keeps its size; with one it is
    // never made smaller than minSize.
    bool fixedSize = false;
    SIZE minSize{};
};

class Backend {
public:
    virtual ~Backend() = default;
    // Opens the display; sets the screen size it wants.
    virtual bool Open(int& width, int& height) = 0;
    // Why the last Open failed where a display was named: it does not open,
    // or it answered but cannot be used (its visual, say); empty where none
    // was named.
    virtual std::string Refusal() const { return {}; }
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
    virtual void Beep() {}
    virtual bool IsHeadless() const = 0;

    // The display's time of the user's last input to the program (X11:
    // the server's time of the last key, button or move), which a message
    // to another program of the display carries; 0 where there is none.
    virtual uint32_t UserInputTime() const { return 0; }

    // The window layer's top-level windows. A window is created hidden;
    // Shown maps or unmaps it (a hidden window shows nothing on the
    // display); Placed follows a move or size; Raised puts it above the
    // program's other windows; Activated gives it the keyboard, for the
    // program's last input or, when another program's message asked for it
    // (`lentTime`, that program's UserInputTime; 0 for none), for that
    // program's input if it is later; Minimized iconifies it. The headless
    // backend ignores them all.
    virtual void TopLevelCreated(const TopLevel& t) { (void)t; }
    virtual void TopLevelShown(const TopLevel& t, bool shown) {
        (void)t;
        (void)shown;
    }
    virtual void TopLevelPlaced(uintptr_t id, const RECT& rect) {
        (void)id;
        (void)rect;
    }
    virtual void TopLevelRaised(uintptr_t id) { (void)id; }
    virtual void TopLevelActivated(uintptr_t id, uint32_t lentTime) {
        (void)id;
        (void)lentTime;
    }
    virtual void TopLevelRetitled(uintptr_t id, const std::string& title) {
        (void)id;
        (void)title;
    }
    virtual void TopLevelMinimized(uintptr_t id) { (void)id; }
    // A window maximised or restored by the program: the window manager is
    // asked to hold it so (before the TopLevelPlaced of its new place).
    virtual void TopLevelMaximized(uintptr_t id, bool maximized) {
        (void)id;
        (void)maximized;
    }
    // Where a window manager that maximises windows puts them (its work
    // area, in screen coordinates); false when no window manager does, and
    // the program maximises to the screen itself.
    virtual bool WorkArea(RECT& area) {
        (void)area;
        return false;
    }
    virtual void TopLevelDestroyed(uintptr_t id) { (void)id; }
    // The mouse is held for a window of the program (SetCapture) with no
    // button down: its moves and presses come to the program wherever the
    // pointer is.
    virtual void HoldPointer(bool hold) { (void)hold; }
    // Whether the display shows the platform's desktop (the screen as one
    // picture) or only its top-level windows, each on its own.
    virtual bool ShowsDesktop() const { return true; }
    // Whether another program's minimised window stands at r (where no
    // window manager iconifies windows, minimised ones line up along the
    // bottom of the screen, the programs' alike).
    virtual bool MinimizedSpotTaken(const RECT& r) {
        (void)r;
        return false;
    }

    // The text clipboard (cp1252, lines ended by CR LF): where the display
    // has one that programs share (X11: the CLIPBOARD selection), a put
    // offers the text to every program and a get reads what the program
    // holding it offers; headless it is the process's own. A put of none
    // empties it. A get is false when it holds no text.
    virtual void PutClipboardText(const std::string* text) { (void)text; }
    virtual bool GetClipboardText(std::string& text) {
        (void)text;
        return false;
    }
    // Whether another program's window shows at a screen point, over the
    // program's own windows there.
    virtual bool OtherProgramAt(int x, int y) {
        (void)x;
        (void)y;
        return false;
    }
};

// The backend in use. EnsureBackend opens one when there is none: the one
// SetBackend installed, else the one PLATFORM_BACKEND names ("headless" or
// "x11"; X11 by default); false when it cannot be opened.
bool EnsureBackend();
// Why EnsureBackend last failed to open a display that answered
// (Backend::Refusal); empty when it opened one or reached none.
const std::string& BackendRefusal();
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
// The poll of a key-state call (GetAsyncKeyState, GetKeyState,
// GetCursorPos), told whether a mouse button is held: under a display it
// reads the input at most once a millisecond, and only while a button is
// held does a loop of such polls wait for input as loops that do nothing but
// poll do; headless, scripted input and the virtual clock go on as at every
// poll.
void PumpKeyState(bool buttonHeld);
// How many times polls have waited for input because they were spinning.
uint64_t InputWaits();

}  // namespace plat
