// The window manager's internal model: classes, windows, the window tree
// and the services its parts share (messages, painting, input, non-client).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/region.h"
#include "windows.h"

namespace plat::wm {

// Window positions and sizes are kept within this many pixels of the origin,
// so that edges, offsets and screen coordinates never overflow an int.
constexpr int kMaxWindowCoord = 1 << 28;
inline int ClampWindowCoord(int v) {
    return v < -kMaxWindowCoord ? -kMaxWindowCoord : v > kMaxWindowCoord ? kMaxWindowCoord : v;
}
inline int ClampWindowSize(int v) {
    return v < 0 ? 0 : v > kMaxWindowCoord ? kMaxWindowCoord : v;
}

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON iconSmall = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    std::vector<uint8_t> extra;
    bool builtin = false;  // registered by the layer itself (controls, MDI client)
};

struct Window {
    HWND handle = nullptr;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;
    HINSTANCE instance = nullptr;
    HMENU menu = nullptr;   // top-level windows: the menu bar
    UINT_PTR id = 0;        // child windows: the control id
    LONG_PTR userData = 0;  // GWLP_USERDATA
    std::vector<uint8_t> extra;

    Window* parent = nullptr;  // the desktop for top-level windows
    Window* owner = nullptr;
    // A top-level window of no owner: the program's active window when it
    // was made (a message box of no owner stays above the window that
    // raised it).
    HWND raisedBy = nullptr;
    std::vector<Window*> children;  // z-order: front() is the top

    RECT rect{};    // window rectangle in the parent's client coordinates
    RECT client{};  // client rectangle relative to the window's top-left
    RECT normal{};  // restored placement (in parent client coordinates)

    Region update;  // client coordinates
    bool erase = false;
    bool ncDirty = false;
    // While only parts of the frame wait for their paint: those parts, in
    // screen coordinates (empty while the frame as a whole waits).
    Region ncPart;
    bool internalPaint = false;
    bool painting = false;  // between BeginPaint and EndPaint
    Region paintRgn;        // client coordinates, while painting
    // A window that keeps a picture of its own and puts it on the screen
    // itself (OpenGL's): the parts of its client area (client coordinates)
    // where the screen stopped showing that picture since it last put it
    // there, because the layer uncovered, showed, moved or erased them.
    bool keepsPicture = false;
    Region lostPicture;

    HDC ownDC = nullptr;
    bool destroyed = false;  // DestroyWindow has begun
    bool created = false;    // WM_NCCREATE accepted
    int busy = 0;            // nesting of calls into its window procedure
    bool activeCaption = false;
    bool restoreMaximized = false;  // minimised from maximised: a restore maximises again

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    bool Visible() const { return (style & WS_VISIBLE) != 0; }
};

// ---- Classes -----------------------------------------------------------------
// Registers a class of the layer itself (it survives UnregisterClass).
ATOM RegisterBuiltinClass(const WNDCLASSEXA& wc);
// Registers the layer's own classes; the window manager calls it when a class
// lookup first misses (system_classes.cpp lists them).
void RegisterSystemClasses();

// ---- Tree -------------------------------------------------------------------
Window* Desktop();
Window* FromHandle(HWND hwnd);  // nullptr for dead handles; HWND_DESKTOP(0) is not the desktop
Window* FromHandleOrDesktop(HWND hwnd);
bool IsTopLevel(const Window* w);
Window* TopLevelOf(Window* w);
// Every live window, parents before children, top of z-order first.
std::vector<Window*> AllWindows();
void BumpGeometry();  // the serial GetDCVisibility callers watch

// Screen position of a window's top-left and of its client top-left.
POINT WindowOrigin(const Window* w);
POINT ClientOrigin(const Window* w);
RECT ScreenWindowRect(const Window* w);
RECT ScreenClientRect(const Window* w);
// Whether w and all its ancestors are visible.
bool ReallyVisible(const Window* w);
// Visible region of a window on the screen (screen coordinates).
Region VisibleRegion(const Window* w, bool clientOnly, bool clipChildren);

// ---- Messages -----------------------------------------------------------------
LRESULT Send(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);
// The program that sent a message over the channel, as it was when the
// message arrived (it may have ended since).
struct MessageSender {
    DWORD processId = 0;
    // Its start (clock ticks since the boot), which tells it from a process
    // that takes its id later; UINT64_MAX when it could not be told.
    uint64_t startTicks = UINT64_MAX;
    uint64_t serial = 0;  // the system's number for it for good, where it gives one; 0 if not
    std::string image;    // the real path of its executable; "" when it could not be told
    // The display's time of the last input its user gave it (0 for none):
    // an activation asked while its message is handled answers that input.
    uint32_t inputTime = 0;
};
// Posts a message; extraInfo is what GetMessageExtraInfo gives while it is
// handled (the sending program's process id for one from another program),
// sender what CurrentMessageSender gives then.
void PostToQueue(const MSG& m, LPARAM extraInfo = 0,
                 std::shared_ptr<const MessageSender> sender = nullptr);
// The sender of the message last retrieved, when another program sent it
// over the channel; nullptr otherwise.
const MessageSender* CurrentMessageSender();
// Puts a message at the front of the posted queue (WM_CHAR after its key).
void PostFront(const MSG& m);
void RemoveMessagesFor(HWND hwnd);
// Runs a message loop until `done` says so; used by the platform's modal loops.
// Returns false when the program can no longer get input (quit or harness end).
bool PumpOne(MSG& msg);

// ---- Painting -----------------------------------------------------------------
// Adds a region (client coordinates) to a window's update region.
void InvalidateClient(Window* w, const Region& rgn, bool erase, bool children);
// Invalidates whatever is on screen in a screen region, for every window
// (the area a window left, or that the screen lost).
void ExposeScreen(const Region& screenRgn);
// The frame of a window (its non-client area) is to be painted again: all
// of it, or the part of it in a screen region (never empty). WM_NCPAINT then
// carries that part, and the frame painted outside it stays as it is.
void InvalidateNonClient(Window* w);
void FramePartDirty(Window* w, const Region& screenRgn);
// The screen no longer shows a window's own picture in a region (client
// coordinates) of it; for windows that keep a picture (keepsPicture), the
// next present paints it again. TakeLostPicture answers it and clears it.
void PictureLost(Window* w, const Region& clientRgn);
Region TakeLostPicture(Window* w);
Window* NextWindowToPaint();
void SendNcPaint(Window* w);
void ReleaseWindowDCs(Window* w);
// Save bits (CS_SAVEBITS top-level windows such as menus): the screen under
// the window is kept while it shows and put back when it hides, unless
// something under it changed or painted meanwhile.
void SaveBitsUnder(Window* w, const RECT& screenRect);
// Puts the saved pixels back; true when they were still good (the area then
// needs no repainting). Forgets them either way.
bool RestoreBitsUnder(Window* w, const RECT& screenRect);
// The window moved or changed size: its saved pixels are dropped.
void ForgetBitsUnder(Window* w);
// Something moved, showed, hid or painted in a screen area: saved bits that
// it touches are no longer good.
void SaveBitsTouched(const RECT& screenRect, const Window* except);
// A window of the top-level window `top` painted in a screen area: the saved
// bits of the windows above `top` that it touches are no longer good.
void SaveBitsPainted(const RECT& screenRect, const Window* top);

// ---- Non-client -----------------------------------------------------------------
void CalcClient(Window* w);  // sends WM_NCCALCSIZE and stores the client rect
LRESULT DefNcCalcSize(Window* w, bool calcValidRects, LPARAM lParam);
LRESULT DefNcHitTest(Window* w, POINT screenPt);
void DefNcPaint(Window* w, HRGN rgn);
LRESULT DefNcMouse(Window* w, UINT msg, WPARAM hit, LPARAM lParam);
LRESULT DefSysCommand(Window* w, WPARAM cmd, LPARAM lParam);
// Moves (hit HTCAPTION) or sizes (an HTLEFT...HTBOTTOMRIGHT edge) a window
// with the mouse from `start` while the left button is held, or from the
// keyboard (`keyboard`; hit 0 sizes by the edge the first arrow picks).
void MoveSizeLoop(Window* w, int hit, POINT start, bool keyboard);
// Thickness of the frame at each side (border, caption, menu bar and scroll bars excluded).
RECT FrameInsets(DWORD style, DWORD exStyle);
// Whether a window's caption and frame are drawn active: its own state
// (WM_NCACTIVATE) and, for a child window, its top-level window's.
bool CaptionShowsActive(Window* w);
int CaptionHeight(DWORD style, DWORD exStyle);

// ---- Activation, focus and input --------------------------------------------------
Window* ActiveWindow();
// Activates a top-level window (how: WA_ACTIVE or WA_CLICKACTIVE). A
// disabled one over which a window of its own holds the input (a modal
// dialog, a message box) never takes the keys: that window is activated in
// its place.
void Activate(Window* w, int how);
// Another program took the keyboard: an open menu closes, the active window
// and every top-level window are told the program is no longer active, and
// the focus window loses the keyboard; no window is active until one is
// activated again.
void DeactivateProgram();
void OnWindowGone(Window* w);  // capture, focus and activation move elsewhere
void SetWindowCursor(HCURSOR cursor);
HCURSOR CurrentCursor();
void ApplyShowWindow(Window* w, int cmd);
// A maximised window fills its maximised rectangle again (its screen or
// its window manager's area changed); its restore place stays.
void Remaximize(Window* w);
bool SetPos(Window* w, HWND after, int x, int y, int cx, int cy, UINT flags);
void SyncKeyStateFrom(const MSG& m);
bool IsHeld(int vk);  // asynchronous state
// Whether a key was down as of the last key message retrieved from the queue
// (the state accelerators compare, which input may have run ahead of).
bool HeldAtMessage(int vk);
// Whether the last release of Alt ended a press with no other key in it
// (a lone Alt selects the menu bar; Alt+key does not).
bool LoneAltReleased();
// A press that a modal loop took for its capture and ends at without acting
// on it (a press off an open menu): it goes back to the front of the input,
// to become a message again once the capture is gone, for the window under
// it, with that window's hit test, activation and double clicks.
void ReturnPress(const MSG& press);

// ---- Top-level windows on the backend's desktop (toplevel.cpp) -------------------------
// The backend hears of a top-level window's creation, of every change of its
// showing, minimising, place and stacking (`raised`: it went up the
// z-order), of its activation, caption and end.
void TopLevelCreated(Window* w);
void TopLevelChanged(Window* w, bool raised);
void TopLevelActivated(Window* w);
void TopLevelRetitled(Window* w);
void TopLevelGone(Window* w);
void ForgetTopLevels();
// The area a top-level window is maximised in: the screen, or under a
// window manager that maximises windows its work area, or the place that
// window manager gave the window when it maximised it.
RECT TopLevelMaximizeArea(Window* w);
// After the screen changed size: maximised windows fill their new area,
// others that reach beyond the screen come back onto it.
void FitTopLevelsToScreen();
// A message loop waits for input (GetMessage, WaitMessage) from Begins to
// Ends: what the display does to the windows meanwhile is painted by that
// loop, not at once (input::WindowsChanged).
void MessageWaitBegins();
void MessageWaitEnds();
// Whether the display keeps w above `below`: a dialog or message box of no
// owner stays above the program's first shown unowned window there, as an
// owned window stays above its owner.
bool KeptAboveUnowned(const Window* w, const Window* below);
// The shown, enabled window that holds the input while the top-level window
// `top` is disabled: among the windows it owns or keeps above it, and those
// above them in turn, the active one, else the top-most; none when there is
// no such window.
Window* ModalWindowOf(Window* top);
// The deepest visible window under a screen point, among the top-level
// window `within` and its children when given, else among all windows.
Window* WindowAt(POINT pt, bool skipDisabled, Window* within = nullptr);

// ---- Classes of the layer ------------------------------------------------------------
// The layer's own classes ("MDICLIENT", the controls) register themselves
// when a class name is first not found: each part adds a registrar at static
// initialisation (and registers with RegisterBuiltinClass). After a shutdown
// the registrars run again on the next miss.
using ClassRegistrar = void (*)();
bool AddClassRegistrar(ClassRegistrar fn);
ATOM RegisterBuiltinClass(const WNDCLASSEXA& wc);

// ---- The menu bar and the window scroll bars ---------------------------------------
// Plain functions of the menus (menus/menu_loop.cpp) and of the scroll bar
// control (controls/scrollbar.cpp) that the non-client code (nonclient.cpp)
// calls to size, paint and track a window's menu bar and scroll bars; the
// two Track functions run their modal loops.
// Menu bar of a top-level window: height (0 without a menu), painting and tracking.
int MenuBarHeight(Window* w, int width);
void DrawMenuBar(Window* w, HDC hdc, const RECT& r);
void TrackMenuBar(Window* w, POINT screenPt, int key);
// Scroll bars of WS_HSCROLL / WS_VSCROLL windows.
void DrawWindowScrollBars(Window* w, HDC hdc);
void TrackWindowScrollBar(Window* w, int hit, POINT screenPt);

}  // namespace plat::wm
