// Input: the asynchronous key and button state, raw events waiting in the
// queue, their conversion into mouse and keyboard messages when the queue
// reaches them (hit tests, activation, cursors, double clicks, capture),
// focus and activation, cursors, and WM_CHAR translation.
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include "backend/backend.h"
#include "core/clock.h"
#include "core/handles.h"
#include "core/runtime.h"
#include "core/screen.h"
#include "cursor.h"
#include "input.h"
#include "messages_internal.h"
#include "wm.h"

namespace plat::wm {
namespace {

struct RawEvent {
    enum Kind { Move, Button, Wheel, Key, Char } kind = Move;
    POINT pt{0, 0};
    int button = 0;
    bool down = false;
    int vk = 0;
    int ch = 0;
    int delta = 0;
    bool repeat = false;
    uint32_t time = 0;
    WPARAM keys = 0;  // MK_ flags at the time of the event
    bool alt = false;
    HWND top = nullptr;  // the top-level window whose display window had the pointer
    // Over another program's window that covers the program's.
    bool elsewhere = false;
    unsigned deactivations = 0;  // how often the program had been deactivated by then
};

struct ClickMemory {
    UINT message = 0;  // the down message of the last press
    HWND hwnd = nullptr;
    uint32_t time = 0;
    POINT pt{0, 0};
};

// A press turned into a message for the capture, kept with the event it came
// from and the double-click memory it found, so that a loop that ends at it
// without acting on it can hand it back (ReturnPress).
struct CapturedPress {
    MSG msg{};
    RawEvent raw;
    ClickMemory clickBefore;
};
constexpr size_t kCapturedPressesKept = 8;

struct State {
    BYTE keys[256] = {};      // bit 0x80 down
    BYTE toggles[256] = {};   // bit 0x01 toggled
    BYTE pressed[256] = {};   // pressed since the last GetAsyncKeyState
    BYTE syncKeys[256] = {};  // bit 0x80 down, as of the last key message retrieved
    POINT cursor{0, 0};
    std::deque<RawEvent> raw;
    HWND capture = nullptr;
    HWND focus = nullptr;
    HWND active = nullptr;
    bool appActive = false;
    HCURSOR cursorShape = nullptr;
    int cursorCount = 0;
    ClickMemory click;
    int charForVk[256] = {};
    HWND hoverNc = nullptr;
    bool altAlone = false;      // Alt is down and no other key went down since
    bool lastAltAlone = false;  // the last Alt release ended such a press
    HWND pointerTop = nullptr;  // the top-level window the backend saw the pointer over
    bool holding = false;       // the backend holds the pointer for the capture
    // The backend saw the pointer over another program's window that covers
    // the program's.
    bool pointerElsewhere = false;
    std::deque<CapturedPress> capturedPresses;  // newest last
    // How often the keyboard went to another program (or none) and took the
    // program's activation.
    unsigned deactivations = 0;
};

State& state() {
    static State s;
    return s;
}

// The backend holds the pointer while a window has the capture, so that its
// moves and presses come here wherever the pointer goes.
void holdPointer(bool hold) {
    State& s = state();
    if (s.holding == hold) return;
    s.holding = hold;
    if (Backend* b = CurrentBackend()) b->HoldPointer(hold);
}

int buttonVk(int button) {
    return button == 0 ? VK_LBUTTON : button == 1 ? VK_RBUTTON : VK_MBUTTON;
}

WPARAM currentKeys() {
    State& s = state();
    WPARAM k = 0;
    if (s.keys[VK_LBUTTON] & 0x80) k |= MK_LBUTTON;
    if (s.keys[VK_RBUTTON] & 0x80) k |= MK_RBUTTON;
    if (s.keys[VK_MBUTTON] & 0x80) k |= MK_MBUTTON;
    if (s.keys[VK_SHIFT] & 0x80) k |= MK_SHIFT;
    if (s.keys[VK_CONTROL] & 0x80) k |= MK_CONTROL;
    return k;
}

void setKey(int vk, bool down) {
    State& s = state();
    vk &= 0xFF;
    if (down) {
        if (!(s.keys[vk] & 0x80)) s.toggles[vk] ^= 1;
        s.keys[vk] |= 0x80;
        s.pressed[vk] = 1;
    } else {
        s.keys[vk] &= static_cast<BYTE>(~0x80);
    }
    // The generic shift keys follow their left and right keys.
    auto combine = [&](int generic, int l, int r) {
        bool any = (s.keys[l] | s.keys[r]) & 0x80;
        if (vk == l || vk == r) {
            if (any && !(s.keys[generic] & 0x80)) s.pressed[generic] = 1;
            s.keys[generic] = any ? (s.keys[generic] | 0x80) : (s.keys[generic] & ~0x80);
        }
    };
    combine(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    combine(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    combine(VK_MENU, VK_LMENU, VK_RMENU);
}

LPARAM packPoint(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)),
                      static_cast<WORD>(static_cast<SHORT>(y)));
}

UINT downMessage(int button, bool nc) {
    static const UINT client[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static const UINT nonclient[] = {WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, WM_NCMBUTTONDOWN};
    return (nc ? nonclient : client)[button];
}

// The window a mouse event is for, with its hit-test code.
Window* mouseTarget(POINT pt, HWND over, int& hit) {
    State& s = state();
    if (Window* c = FromHandle(s.capture)) {
        hit = HTCLIENT;
        return c;
    }
    // Where the display shows each top-level window on its own, the window
    // it saw the pointer over is the one under it, whatever lies above it
    // in the program's own stacking.
    Window* within = FromHandle(over);
    if (within && (!IsTopLevel(within) || !within->Visible())) within = nullptr;
    if (within) {
        RECT r = ScreenWindowRect(within);
        if (!PtInRect(&r, pt)) within = nullptr;
    }
    Window* w = WindowAt(pt, true, within);
    while (w) {
        HWND h = w->handle;
        hit = static_cast<int>(Send(w, WM_NCHITTEST, 0, packPoint(pt.x, pt.y)));
        w = FromHandle(h);
        if (!w) return nullptr;
        if (hit != HTTRANSPARENT) return w;
        // Transparent: the window beneath it gets the event.
        Window* below = nullptr;
        auto& sibs = w->parent->children;
        bool after = false;
        for (Window* sib : sibs) {
            if (after && sib->Visible() && !(sib->style & WS_DISABLED)) {
                RECT r = ScreenWindowRect(sib);
                if (PtInRect(&r, pt)) {
                    below = sib;
                    break;
                }
            }
            if (sib == w) after = true;
        }
        w = below ? below : (w->parent != Desktop() ? w->parent : nullptr);
    }
    return nullptr;
}

bool isDblClk(UINT down, HWND hwnd, uint32_t time, POINT pt) {
    State& s = state();
    ClickMemory& c = s.click;
    int dx = std::abs(pt.x - c.pt.x), dy = std::abs(pt.y - c.pt.y);
    bool dbl = c.message == down && c.hwnd == hwnd && time - c.time <= GetDoubleClickTime() &&
               dx <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
               dy <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (dbl) {
        c = ClickMemory{};
    } else {
        c = ClickMemory{down, hwnd, time, pt};
    }
    return dbl;
}

// A press over a child tells its parents, up to the first window that
// keeps such news to itself (WS_EX_NOPARENTNOTIFY) or the top-level window.
void notifyParentsOfPress(Window* w, UINT downMsg, POINT screenPt) {
    std::vector<HWND> chain;
    for (Window* c = w; c && c->IsChild() && !(c->exStyle & WS_EX_NOPARENTNOTIFY) && c->parent;
         c = c->parent)
        chain.push_back(c->parent->handle);
    for (HWND p : chain) {
        Window* pw = FromHandle(p);
        if (!pw) return;
        POINT o = ClientOrigin(pw);
        Send(pw, WM_PARENTNOTIFY, MAKEWPARAM(downMsg, 0),
             packPoint(screenPt.x - o.x, screenPt.y - o.y));
    }
}

void cookMouse(const RawEvent& e, std::deque<MSG>& out) {
    State& s = state();
    // Over another program's window only the capture hears of the mouse.
    if (e.elsewhere && !FromHandle(s.capture)) return;
    int hit = HTNOWHERE;
    Window* w = mouseTarget(e.pt, e.top, hit);
    if (!w) return;
    HWND hwnd = w->handle;
    bool captured = s.capture == hwnd;
    Window* top = TopLevelOf(w);
    bool disabled = (top && (top->style & WS_DISABLED)) || (w->style & WS_DISABLED);
    if (disabled && !captured) {
        if (e.kind == RawEvent::Button && e.down) {
            // A modal window owns the input: the click goes to it instead.
            if (Window* popup = ModalWindowOf(top)) {
                Activate(popup, WA_CLICKACTIVE);
                MessageBeep(MB_OK);
            }
        }
        return;
    }
    if (!captured) {
        UINT mouseMsg = e.kind == RawEvent::Move ? WM_MOUSEMOVE
                                                 : downMessage(e.button, false) + (e.down ? 0 : 1);
        Send(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(hit, mouseMsg));
        if (!FromHandle(hwnd)) return;
    }
    bool nc = hit != HTCLIENT && !captured;
    // A press made before the keyboard went to another program activates
    // nothing, though it is taken only afterwards (a busy program, the
    // pointer that left right after the click): the display moved the
    // keyboard away after it, and the press itself reaches its window.
    const bool beforeDeactivation = e.deactivations != s.deactivations;
    if (e.kind == RawEvent::Button && e.down && top && ActiveWindow() != top && !captured &&
        !beforeDeactivation) {
        LRESULT ma = Send(w, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle),
                          MAKELPARAM(hit, downMessage(e.button, false)));
        if (!FromHandle(hwnd)) return;
        if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0) {
            if (FromHandle(top->handle)) Activate(top, WA_CLICKACTIVE);
        }
        if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return;
        if (!FromHandle(hwnd)) return;
    }
    if (e.kind == RawEvent::Button && e.down && !captured) {
        notifyParentsOfPress(w, downMessage(e.button, false), e.pt);
        if (!FromHandle(hwnd)) return;
    }
    MSG m{};
    m.hwnd = hwnd;
    m.time = e.time;
    m.pt = e.pt;
    if (nc) {
        m.wParam = static_cast<WPARAM>(hit);
        m.lParam = packPoint(e.pt.x, e.pt.y);
    } else {
        POINT o = ClientOrigin(w);
        m.wParam = e.keys;
        m.lParam = packPoint(e.pt.x - o.x, e.pt.y - o.y);
    }
    if (e.kind == RawEvent::Move) {
        m.message = nc ? WM_NCMOUSEMOVE : WM_MOUSEMOVE;
        // Moves coalesce: only the newest waiting one is kept.
        if (!out.empty() && out.back().message == m.message && out.back().hwnd == m.hwnd) {
            out.back() = m;
            return;
        }
    } else if (e.kind == RawEvent::Wheel) {
        HWND target = s.focus ? s.focus : hwnd;
        m.hwnd = target;
        m.message = WM_MOUSEWHEEL;
        m.wParam =
            MAKEWPARAM(static_cast<WORD>(e.keys), static_cast<WORD>(static_cast<SHORT>(e.delta)));
        m.lParam = packPoint(e.pt.x, e.pt.y);
    } else {
        UINT down = downMessage(e.button, nc);
        if (e.down) {
            const ClickMemory before = s.click;
            bool wants = nc || (w->cls->style & CS_DBLCLKS);
            bool dbl = isDblClk(down, hwnd, e.time, e.pt);
            m.message = (dbl && wants) ? down + 2 : down;
            if (captured) {
                s.capturedPresses.push_back({m, e, before});
                if (s.capturedPresses.size() > kCapturedPressesKept) s.capturedPresses.pop_front();
            }
        } else {
            m.message = down + 1;
        }
    }
    out.push_back(m);
}

void cookKey(const RawEvent& e, std::deque<MSG>& out) {
    State& s = state();
    if (e.kind == RawEvent::Key) {
        bool alt = e.vk == VK_MENU || e.vk == VK_LMENU || e.vk == VK_RMENU;
        if (e.down && !e.repeat) s.altAlone = alt;
        if (!e.down && alt) {
            s.lastAltAlone = s.altAlone;
            s.altAlone = false;
        }
    }
    HWND target = FromHandle(s.focus) ? s.focus : nullptr;
    bool sys = false;
    if (!target) {
        target = FromHandle(s.active) ? s.active : nullptr;
        sys = true;
    }
    if (!target) return;
    Window* w = FromHandle(target);
    if (Window* top = TopLevelOf(w); top && (top->style & WS_DISABLED)) return;
    MSG m{};
    m.hwnd = target;
    m.time = e.time;
    m.pt = e.pt;
    if (e.kind == RawEvent::Char) {
        m.message = WM_CHAR;
        m.wParam = static_cast<BYTE>(e.ch);
        m.lParam = 1;
        out.push_back(m);
        return;
    }
    bool ctrl = (s.keys[VK_CONTROL] & 0x80) != 0;
    if ((e.alt && !ctrl) || e.vk == VK_MENU || e.vk == VK_F10) sys = true;
    m.message = e.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    m.wParam = static_cast<WPARAM>(e.vk);
    UINT scan = MapVirtualKeyA(static_cast<UINT>(e.vk), 0);
    LPARAM lp = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
    if (e.alt) lp |= 1L << 29;
    if (e.down && e.repeat) lp |= 1L << 30;
    if (!e.down) lp |= (1L << 30) | (1L << 31);
    m.lParam = static_cast<LPARAM>(static_cast<DWORD>(lp));
    if (e.down) s.charForVk[e.vk & 0xFF] = e.ch;
    out.push_back(m);
}

void enqueue(const RawEvent& e) {
    State& s = state();
    // Waiting moves coalesce into the newest position.
    if (e.kind == RawEvent::Move && !s.raw.empty() && s.raw.back().kind == RawEvent::Move) {
        s.raw.back() = e;
        return;
    }
    s.raw.push_back(e);
}

RawEvent baseEvent(RawEvent::Kind kind, uint32_t time) {
    State& s = state();
    RawEvent e;
    e.kind = kind;
    e.pt = s.cursor;
    e.time = time;
    e.keys = currentKeys();
    e.alt = (s.keys[VK_MENU] & 0x80) != 0;
    e.top = s.pointerTop;
    e.elsewhere = s.pointerElsewhere;
    e.deactivations = s.deactivations;
    return e;
}

void shutdownInput() {
    State& s = state();
    s.raw.clear();
    s.capture = s.focus = s.active = nullptr;
    s.pointerTop = nullptr;
    s.pointerElsewhere = false;
    s.holding = false;
    s.appActive = false;
    s.click = ClickMemory{};
    s.capturedPresses.clear();
    for (int& c : s.charForVk) c = 0;
    for (BYTE& k : s.syncKeys) k = 0;
}

}  // namespace

bool HaveRawInput() {
    return !state().raw.empty();
}

bool CookInput(std::deque<MSG>& out) {
    State& s = state();
    if (s.raw.empty()) return false;
    RawEvent e = s.raw.front();
    s.raw.pop_front();
    if (e.kind == RawEvent::Key || e.kind == RawEvent::Char)
        cookKey(e, out);
    else
        cookMouse(e, out);
    return true;
}

// The keys as the messages retrieved so far tell it: a key message's
// modifiers are those of its moment, however far the input has run ahead
// (GetKeyState answers with them, as in Win32).
int buttonOfMessage(UINT msg, bool& down) {
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK: down = true; return VK_LBUTTON;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONDBLCLK: down = true; return VK_RBUTTON;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
        case WM_NCMBUTTONDOWN:
        case WM_NCMBUTTONDBLCLK: down = true; return VK_MBUTTON;
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP: down = false; return VK_LBUTTON;
        case WM_RBUTTONUP:
        case WM_NCRBUTTONUP: down = false; return VK_RBUTTON;
        case WM_MBUTTONUP:
        case WM_NCMBUTTONUP: down = false; return VK_MBUTTON;
        default: return 0;
    }
}

void SyncKeyStateFrom(const MSG& m) {
    State& s = state();
    bool pressed = false;
    if (int button = buttonOfMessage(m.message, pressed)) {
        s.syncKeys[button] = pressed ? 0x80 : 0;
        return;
    }
    bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
    if (!down && m.message != WM_KEYUP && m.message != WM_SYSKEYUP) return;
    auto set = [&](int vk) { s.syncKeys[vk & 0xFF] = down ? 0x80 : 0; };
    int vk = static_cast<int>(m.wParam & 0xFF);
    set(vk);
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) set(VK_SHIFT);
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) set(VK_CONTROL);
    if (vk == VK_LMENU || vk == VK_RMENU) set(VK_MENU);
}

bool HeldAtMessage(int vk) {
    return (state().syncKeys[vk & 0xFF] & 0x80) != 0;
}

bool IsHeld(int vk) {
    return (state().keys[vk & 0xFF] & 0x80) != 0;
}

bool LoneAltReleased() {
    return state().lastAltAlone;
}

void ReturnPress(const MSG& press) {
    State& s = state();
    auto& kept = s.capturedPresses;
    for (size_t i = kept.size(); i-- > 0;) {
        const MSG& k = kept[i].msg;
        if (k.hwnd != press.hwnd || k.message != press.message || k.time != press.time ||
            k.pt.x != press.pt.x || k.pt.y != press.pt.y)
            continue;
        // Turned into a message again from the event itself, with the
        // double-click memory it found the first time: a second click on
        // the window under it is the double click it would have been.
        s.click = kept[i].clickBefore;
        s.raw.push_front(kept[i].raw);
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i), kept.end());
        return;
    }
    // A press the capture did not take is already the message of the window
    // under it: it comes next as it is.
    PostFront(press);
}

Window* ActiveWindow() {
    return FromHandle(state().active);
}

namespace {

// WM_ACTIVATEAPP goes to every top-level window of the program, shown or not.
void tellTopLevels(bool active) {
    std::vector<HWND> tops;
    for (Window* t : Desktop()->children) tops.push_back(t->handle);
    for (HWND h : tops)
        if (Window* t = FromHandle(h)) Send(t, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

}  // namespace

void DeactivateProgram() {
    State& s = state();
    if (!s.appActive && !FromHandle(s.active)) return;
    ++s.deactivations;
    // An open menu closes, as it does when the user clicks away from it.
    EndMenu();
    Window* old = FromHandle(s.active);
    s.active = nullptr;
    if (old) {
        HWND oh = old->handle;
        old->activeCaption = false;
        Send(old, WM_NCACTIVATE, FALSE, 0);
        if (FromHandle(oh)) Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(oh)), 0);
    }
    // A window the messages activated has brought the program back.
    if (s.active) return;
    if (s.appActive) {
        s.appActive = false;
        tellTopLevels(false);
        if (s.active) return;
    }
    HWND focus = FromHandle(s.focus) ? s.focus : nullptr;
    s.focus = nullptr;
    if (Window* f = FromHandle(focus)) Send(f, WM_KILLFOCUS, 0, 0);
}

void Activate(Window* w, int how) {
    State& s = state();
    runtime::AtShutdown(shutdownInput);
    if (!w) {
        // Pick the next window to activate: the owner of the old one, else
        // the top-most visible and enabled top-level window.
        Window* old = FromHandle(s.active);
        Window* next = nullptr;
        if (old && old->owner && old->owner->Visible() && !(old->owner->style & WS_DISABLED))
            next = old->owner;
        if (!next)
            for (Window* t : Desktop()->children)
                if (t != old && t->Visible() && !(t->style & (WS_DISABLED | WS_MINIMIZE))) {
                    next = t;
                    break;
                }
        if (!next && old) {
            HWND oh = old->handle;
            s.active = nullptr;
            old->activeCaption = false;
            Send(old, WM_NCACTIVATE, FALSE, 0);
            if (FromHandle(oh)) Send(old, WM_ACTIVATE, WA_INACTIVE, 0);
            s.focus = nullptr;
            return;
        }
        if (!next) return;
        w = next;
    }
    w = TopLevelOf(w);
    // A disabled window gives its activation (a window manager's restore or
    // maximise, a program's SetForegroundWindow) to the window that holds
    // the input over it.
    if (w && (w->style & WS_DISABLED))
        if (Window* modal = ModalWindowOf(w)) w = modal;
    if (!w || FromHandle(s.active) == w) return;
    HWND hwnd = w->handle;
    Window* old = FromHandle(s.active);
    HWND oldHandle = old ? old->handle : nullptr;
    if (old) {
        old->activeCaption = false;
        Send(old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(hwnd));
        if (FromHandle(oldHandle))
            Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(oldHandle)),
                 reinterpret_cast<LPARAM>(hwnd));
    }
    w = FromHandle(hwnd);
    if (!w) return;
    s.active = hwnd;
    if (!s.appActive) {
        s.appActive = true;
        tellTopLevels(true);
        if (!FromHandle(hwnd)) return;
    }
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!(w = FromHandle(hwnd))) return;
    w->activeCaption = true;
    Send(w, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(oldHandle));
    if (!(w = FromHandle(hwnd))) return;
    Send(w, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(hwnd)), reinterpret_cast<LPARAM>(oldHandle));
    if ((w = FromHandle(hwnd)) && s.active == hwnd) TopLevelActivated(w);
}

void OnWindowGone(Window* w) {
    State& s = state();
    auto inside = [w](HWND h) {
        for (Window* x = FromHandle(h); x; x = x->parent)
            if (x == w) return true;
        return false;
    };
    if (inside(s.capture)) {
        s.capture = nullptr;
        holdPointer(false);
    }
    if (inside(s.focus)) s.focus = nullptr;
    if (s.click.hwnd && inside(s.click.hwnd)) s.click = ClickMemory{};
    if (inside(s.active)) {
        Window* old = FromHandle(s.active);
        s.active = nullptr;
        if (old) old->activeCaption = false;
        // The next window in line becomes active.
        Window* next = nullptr;
        if (old && old->owner && old->owner != w && old->owner->Visible()) next = old->owner;
        if (!next)
            for (Window* t : Desktop()->children)
                if (t != old && !inside(t->handle) && t->Visible() && !(t->style & WS_DISABLED)) {
                    next = t;
                    break;
                }
        if (next) Activate(next, WA_ACTIVE);
    }
}

void SetWindowCursor(HCURSOR cursor) {
    State& s = state();
    s.cursorShape = cursor;
    if (Backend* b = CurrentBackend())
        b->SetCursor(s.cursorCount >= 0 ? GetCursorImage(cursor) : nullptr);
}

HCURSOR CurrentCursor() {
    return state().cursorShape;
}

}  // namespace plat::wm

// ---- The input sink ------------------------------------------------------------------------

namespace plat::input {

using wm::RawEvent;

void PointerOver(uintptr_t id) {
    wm::state().pointerTop = reinterpret_cast<HWND>(id);
    wm::state().pointerElsewhere = false;
}

void PointerOverOtherProgram() {
    wm::state().pointerTop = nullptr;
    wm::state().pointerElsewhere = true;
}

void MouseMove(int x, int y, uint32_t time) {
    auto& s = wm::state();
    x = std::clamp(x, 0, std::max(0, screen::Width() - 1));
    y = std::clamp(y, 0, std::max(0, screen::Height() - 1));
    s.cursor = POINT{x, y};
    wm::enqueue(wm::baseEvent(RawEvent::Move, time));
}

void MouseButton(int button, bool down, uint32_t time) {
    if (button < 0 || button > 2) return;
    wm::setKey(wm::buttonVk(button), down);
    RawEvent e = wm::baseEvent(RawEvent::Button, time);
    e.button = button;
    e.down = down;
    wm::enqueue(e);
}

void MouseWheel(int delta, uint32_t time) {
    RawEvent e = wm::baseEvent(RawEvent::Wheel, time);
    e.delta = delta;
    wm::enqueue(e);
}

void Key(int vk, bool down, int ch, uint32_t time) {
    if (vk <= 0 || vk > 255) return;
    bool wasDown = wm::IsHeld(vk);
    wm::setKey(vk, down);
    RawEvent e = wm::baseEvent(RawEvent::Key, time);
    e.vk = vk;
    e.down = down;
    e.ch = ch;
    e.repeat = down && wasDown;
    wm::enqueue(e);
}

void TypedChar(int ch, uint32_t time) {
    RawEvent e = wm::baseEvent(RawEvent::Char, time);
    e.ch = ch & 0xFF;
    wm::enqueue(e);
}

void CloseRequested() {
    // The display window's close box closes the program's main window.
    for (wm::Window* t : wm::Desktop()->children) {
        if (t->Visible() && !t->owner) {
            PostMessageA(t->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
            return;
        }
    }
}

void DisplayResized(int width, int height) {
    screen::Resize(width, height);
    wm::BumpGeometry();
    wm::FitTopLevelsToScreen();
    wm::ExposeScreen(Region(0, 0, width, height));
}

}  // namespace plat::input

// ---- Public calls ------------------------------------------------------------------------

using namespace plat;
using namespace plat::wm;

namespace {

void pumpKeyState() {
    const BYTE* keys = state().keys;
    PumpKeyState(((keys[VK_LBUTTON] | keys[VK_RBUTTON] | keys[VK_MBUTTON]) & 0x80) != 0);
}

}  // namespace

SHORT WINAPI GetAsyncKeyState(int vk) {
    pumpKeyState();
    auto& s = state();
    vk &= 0xFF;
    SHORT r = (s.keys[vk] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
    if (s.pressed[vk]) r |= 1;
    s.pressed[vk] = 0;
    return r;
}

SHORT WINAPI GetKeyState(int vk) {
    // Input keeps arriving while a loop polls, but the answer is the state
    // as of the messages taken so far, as in Win32.
    pumpKeyState();
    auto& s = state();
    vk &= 0xFF;
    SHORT r = (s.syncKeys[vk] & 0x80) ? static_cast<SHORT>(0xFF80) : 0;
    return static_cast<SHORT>(r | (s.toggles[vk] & 1));
}

BOOL WINAPI GetKeyboardState(PBYTE out) {
    if (!out) return FALSE;
    auto& s = state();
    for (int i = 0; i < 256; ++i)
        out[i] = static_cast<BYTE>((s.syncKeys[i] & 0x80) | (s.toggles[i] & 1));
    return TRUE;
}

BOOL WINAPI GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    pumpKeyState();
    *point = state().cursor;
    return TRUE;
}

BOOL WINAPI SetCursorPos(int x, int y) {
    if (Backend* b = CurrentBackend()) b->WarpPointer(x, y);
    input::MouseMove(x, y, clock::Peek());
    return TRUE;
}

HWND WINAPI SetCapture(HWND hwnd) {
    auto& s = state();
    HWND old = FromHandle(s.capture) ? s.capture : nullptr;
    Window* w = FromHandle(hwnd);
    if (!w) return old;
    s.capture = hwnd;
    holdPointer(true);
    if (old && old != hwnd)
        if (Window* o = FromHandle(old))
            Send(o, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL WINAPI ReleaseCapture() {
    auto& s = state();
    HWND old = s.capture;
    s.capture = nullptr;
    holdPointer(false);
    if (Window* o = FromHandle(old)) Send(o, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND WINAPI GetCapture() {
    auto& s = state();
    return FromHandle(s.capture) ? s.capture : nullptr;
}

HWND WINAPI SetFocus(HWND hwnd) {
    auto& s = state();
    HWND old = FromHandle(s.focus) ? s.focus : nullptr;
    if (hwnd == old) return old;
    Window* w = FromHandle(hwnd);
    if (hwnd && !w) return nullptr;
    if (w) {
        Window* top = TopLevelOf(w);
        if (top && (top->style & WS_MINIMIZE) && top != w) return nullptr;
        if (top && ActiveWindow() != top) {
            Activate(top, WA_ACTIVE);
            if (!FromHandle(hwnd)) return nullptr;
            // A disabled window's modal window took the activation: the
            // keyboard stays there.
            if ((top->style & WS_DISABLED) && ActiveWindow() != top) return nullptr;
            old = FromHandle(s.focus) ? s.focus : nullptr;
            if (old == hwnd) return old;
        }
    }
    s.focus = hwnd;
    if (Window* o = FromHandle(old)) Send(o, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (FromHandle(hwnd) && s.focus == hwnd)
        Send(FromHandle(hwnd), WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND WINAPI GetFocus() {
    auto& s = state();
    return FromHandle(s.focus) ? s.focus : nullptr;
}

HWND WINAPI GetActiveWindow() {
    Window* w = ActiveWindow();
    return w ? w->handle : nullptr;
}

HWND WINAPI SetActiveWindow(HWND hwnd) {
    HWND old = GetActiveWindow();
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    Activate(w, WA_ACTIVE);
    return old;
}

HWND WINAPI GetForegroundWindow() {
    return GetActiveWindow();
}

BOOL WINAPI SetForegroundWindow(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    Window* top = TopLevelOf(w);
    bool wasActive = top && ActiveWindow() == top;
    SetActiveWindow(hwnd);
    // Active as far as the program knows, the window may still lie under
    // another program's that took the keyboard meanwhile: the display is
    // asked again to raise it and give it the keys.
    if (!wasActive || !(w = FromHandle(hwnd))) return TRUE;
    top = TopLevelOf(w);
    if (!top || ActiveWindow() != top || !top->Visible()) return TRUE;
    HWND th = top->handle;
    TopLevelChanged(top, true);
    if ((top = FromHandle(th))) TopLevelActivated(top);
    return TRUE;
}

// ---- Cursors and icons -------------------------------------------------------------------

namespace plat {

CursorImage* GetCursorImage(HCURSOR cursor) {
    return Lookup<CursorImage>(cursor, HandleKind::Cursor);
}

HCURSOR MakeCursor(CursorImage* image) {
    return MakeHandle<HCURSOR>(HandleKind::Cursor, image);
}

namespace {

struct StockCursors {
    std::vector<std::pair<int, HCURSOR>> items;
    ~StockCursors() = default;
};

StockCursors& stockCursors() {
    static StockCursors s;
    return s;
}

void freeStockCursors() {
    for (auto& [id, h] : stockCursors().items) {
        delete GetCursorImage(h);
        FreeHandle(reinterpret_cast<uintptr_t>(h));
    }
    stockCursors().items.clear();
}

HCURSOR stockCursor(int id, bool icon) {
    int key = icon ? -id : id;
    for (auto& [k, h] : stockCursors().items)
        if (k == key) return h;
    runtime::AtShutdown(freeStockCursors);
    auto* img = new CursorImage();
    img->stdId = id;
    img->icon = icon;
    img->width = img->height = 32;
    HCURSOR h = MakeCursor(img);
    stockCursors().items.push_back({key, h});
    return h;
}

bool isStandardCursor(int id) {
    return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651);
}

}  // namespace
}  // namespace plat

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
        if (!instance && isStandardCursor(id)) return stockCursor(id, false);
        if (HCURSOR c = LoadResourceCursor(instance, name, false)) return c;
        return isStandardCursor(id) ? stockCursor(id, false) : nullptr;
    }
    return LoadResourceCursor(instance, name, false);
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
        if (!instance && id >= 32512 && id <= 32517) return stockCursor(id, true);
        if (HCURSOR c = LoadResourceCursor(instance, name, true)) return c;
        return (id >= 32512 && id <= 32517) ? stockCursor(id, true) : nullptr;
    }
    return LoadResourceCursor(instance, name, true);
}

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
    HCURSOR old = CurrentCursor();
    if (cursor != old) SetWindowCursor(cursor);
    return old;
}

HCURSOR WINAPI GetCursor() {
    return CurrentCursor();
}

int WINAPI ShowCursor(BOOL show) {
    auto& s = state();
    s.cursorCount += show ? 1 : -1;
    SetWindowCursor(s.cursorShape);
    return s.cursorCount;
}

BOOL WINAPI DestroyCursor(HCURSOR cursor) {
    CursorImage* img = GetCursorImage(cursor);
    if (!img || img->shared) return img != nullptr;
    if (CurrentCursor() == cursor) SetWindowCursor(nullptr);
    delete img;
    FreeHandle(reinterpret_cast<uintptr_t>(cursor));
    return TRUE;
}

BOOL WINAPI DestroyIcon(HICON icon) {
    return DestroyCursor(icon);
}

BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON icon) {
    CursorImage* img = GetCursorImage(icon);
    if (!img || img->argb.empty()) return FALSE;
    for (int j = 0; j < img->height; ++j)
        for (int i = 0; i < img->width; ++i) {
            uint32_t p = img->argb[static_cast<size_t>(j) * img->width + i];
            if ((p >> 24) < 128) continue;
            SetPixelV(hdc, x + i, y + j, RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
        }
    return TRUE;
}

BOOL WINAPI MessageBeep(UINT) {
    if (Backend* b = CurrentBackend()) b->Beep();
    return TRUE;
}

UINT WINAPI GetDoubleClickTime() {
    return GetProfileIntA("windows", "DoubleClickSpeed", 550);
}

UINT WINAPI MapVirtualKeyA(UINT code, UINT mapType) {
    // A US keyboard's set-1 scan codes for the common keys.
    static const struct {
        BYTE vk, scan;
    } table[] = {
        {VK_ESCAPE, 0x01},   {'1', 0x02},      {'2', 0x03},          {'3', 0x04},
        {'4', 0x05},         {'5', 0x06},      {'6', 0x07},          {'7', 0x08},
        {'8', 0x09},         {'9', 0x0A},      {'0', 0x0B},          {VK_OEM_MINUS, 0x0C},
        {VK_OEM_PLUS, 0x0D}, {VK_BACK, 0x0E},  {VK_TAB, 0x0F},       {'Q', 0x10},
        {'W', 0x11},         {'E', 0x12},      {'R', 0x13},          {'T', 0x14},
        {'Y', 0x15},         {'U', 0x16},      {'I', 0x17},          {'O', 0x18},
        {'P', 0x19},         {VK_OEM_4, 0x1A}, {VK_OEM_6, 0x1B},     {VK_RETURN, 0x1C},
        {VK_CONTROL, 0x1D},  {'A', 0x1E},      {'S', 0x1F},          {'D', 0x20},
        {'F', 0x21},         {'G', 0x22},      {'H', 0x23},          {'J', 0x24},
        {'K', 0x25},         {'L', 0x26},      {VK_OEM_1, 0x27},     {VK_OEM_7, 0x28},
        {VK_OEM_3, 0x29},    {VK_SHIFT, 0x2A}, {VK_OEM_5, 0x2B},     {'Z', 0x2C},
        {'X', 0x2D},         {'C', 0x2E},      {'V', 0x2F},          {'B', 0x30},
        {'N', 0x31},         {'M', 0x32},      {VK_OEM_COMMA, 0x33}, {VK_OEM_PERIOD, 0x34},
        {VK_OEM_2, 0x35},    {VK_MENU, 0x38},  {VK_SPACE, 0x39},     {VK_CAPITAL, 0x3A},
        {VK_F1, 0x3B},       {VK_F2, 0x3C},    {VK_F3, 0x3D},        {VK_F4, 0x3E},
        {VK_F5, 0x3F},       {VK_F6, 0x40},    {VK_F7, 0x41},        {VK_F8, 0x42},
        {VK_F9, 0x43},       {VK_F10, 0x44},   {VK_HOME, 0x47},      {VK_UP, 0x48},
        {VK_PRIOR, 0x49},    {VK_LEFT, 0x4B},  {VK_RIGHT, 0x4D},     {VK_END, 0x4F},
        {VK_DOWN, 0x50},     {VK_NEXT, 0x51},  {VK_INSERT, 0x52},    {VK_DELETE, 0x53},
        {VK_F11, 0x57},      {VK_F12, 0x58},
    };
    for (auto& t : table) {
        if (mapType == 0 && t.vk == code) return t.scan;
        if (mapType == 1 && t.scan == code) return t.vk;
    }
    if (mapType == 2) {
        if (code >= 'A' && code <= 'Z') return code;
        if (code >= '0' && code <= '9') return code;
        if (code == VK_SPACE) return ' ';
    }
    return 0;
}

// ---- WM_CHAR -------------------------------------------------------------------------------

namespace {

// The character a key makes on a US layout with the current modifiers.
int usLayoutChar(int vk) {
    bool shift = HeldAtMessage(VK_SHIFT);
    bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
    bool ctrl = HeldAtMessage(VK_CONTROL);
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl) return vk - 'A' + 1;
        return (shift != caps) ? vk : vk - 'A' + 'a';
    }
    if (ctrl) {
        switch (vk) {
            case VK_OEM_4: return 27;
            case VK_OEM_5: return 28;
            case VK_OEM_6: return 29;
            case VK_RETURN: return 10;
            case VK_BACK: return 127;
            default: break;
        }
    }
    static const char shifted[] = ")!@#$%^&*(";
    if (vk >= '0' && vk <= '9') return ctrl ? 0 : (shift ? shifted[vk - '0'] : vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + (vk - VK_NUMPAD0);
    switch (vk) {
        case VK_SPACE: return ' ';
        case VK_RETURN: return '\r';
        case VK_BACK: return 8;
        case VK_TAB: return 9;
        case VK_ESCAPE: return 27;
        case VK_MULTIPLY: return '*';
        case VK_ADD: return '+';
        case VK_SUBTRACT: return '-';
        case VK_DECIMAL: return '.';
        case VK_DIVIDE: return '/';
        default: break;
    }
    if (ctrl) return 0;
    switch (vk) {
        case VK_OEM_1: return shift ? ':' : ';';
        case VK_OEM_PLUS: return shift ? '+' : '=';
        case VK_OEM_COMMA: return shift ? '<' : ',';
        case VK_OEM_MINUS: return shift ? '_' : '-';
        case VK_OEM_PERIOD: return shift ? '>' : '.';
        case VK_OEM_2: return shift ? '?' : '/';
        case VK_OEM_3: return shift ? '~' : '`';
        case VK_OEM_4: return shift ? '{' : '[';
        case VK_OEM_5: return shift ? '|' : '\\';
        case VK_OEM_6: return shift ? '}' : ']';
        case VK_OEM_7: return shift ? '"' : '\'';
        default: return 0;
    }
}

}  // namespace

BOOL WINAPI TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    int vk = static_cast<int>(msg->wParam & 0xFF);
    int ch = state().charForVk[vk];
    bool ctrl = HeldAtMessage(VK_CONTROL);
    if (ch == 0 || (ctrl && vk >= 'A' && vk <= 'Z')) ch = usLayoutChar(vk);
    if (ch == 0) return FALSE;
    MSG c = *msg;
    c.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    c.wParam = static_cast<BYTE>(ch);
    PostFront(c);
    return TRUE;
}
