// The top-level windows as the backend shows them on the user's desktop:
// what it was last told of each (shown, minimised, place), the news it gets
// when that changes, and what it reports back of the user's and the window
// manager's doing, turned into what Win32 sends for it.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "backend/backend.h"
#include "core/screen.h"
#include "cursor.h"
#include "input.h"
#include "wm.h"

namespace plat::wm {
namespace {

struct Told {
    bool shown = false;
    bool minimized = false;
    RECT rect{};  // where the backend shows the window
    // Under a window manager that maximises windows, the area a maximised
    // window fills: the window manager's work area, or the place it gave
    // the window (`given`). The window's borders lie beyond it.
    bool managed = false;
    bool given = false;
    RECT area{};
    bool maximized = false;  // the backend was told the window is maximised
};

std::unordered_map<HWND, Told>& told() {
    static std::unordered_map<HWND, Told> t;
    return t;
}

Told* toldOf(const Window* w) {
    auto it = told().find(w->handle);
    return it == told().end() ? nullptr : &it->second;
}

uintptr_t idOf(const Window* w) {
    return w ? reinterpret_cast<uintptr_t>(w->handle) : 0;
}

Backend* shower() {
    Backend* b = CurrentBackend();
    return b && !b->IsHeadless() ? b : nullptr;
}

// An activation asked while another program's message is handled answers
// that program's user: the time of its last input goes with it.
uint32_t lentInputTime() {
    const MessageSender* sender = CurrentMessageSender();
    return sender ? sender->inputTime : 0;
}

bool isDialogClass(const Window* w) {
    return w->cls && w->cls->name == "#32770";
}

TopLevel::Kind kindOf(const Window* w) {
    bool popup = (w->style & WS_POPUP) && (w->style & WS_CAPTION) != WS_CAPTION;
    if (popup && (w->exStyle & WS_EX_TOOLWINDOW)) return TopLevel::Kind::Popup;
    if (popup && (w->owner || isDialogClass(w))) return TopLevel::Kind::Splash;
    if (w->owner || isDialogClass(w)) return TopLevel::Kind::Dialog;
    return TopLevel::Kind::Normal;
}

// The window a dialog stays above: its owner, else (a message box with no
// owner) the window that was active when it was made, while that one
// shows, else the program's first shown unowned window.
const Window* keptAbove(const Window* w) {
    if (w->owner) return w->owner;
    const Window* by = FromHandle(w->raisedBy);
    if (by && by != w && IsTopLevel(by) && !by->destroyed && by->Visible() &&
        kindOf(by) != TopLevel::Kind::Popup)
        return by;
    for (Window* t : Desktop()->children)
        if (t != w && t->Visible() && kindOf(t) == TopLevel::Kind::Normal) return t;
    return nullptr;
}

// The window the display keeps w above, if any: its owner, or the window a
// dialog of no owner stays above.
const Window* heldAbove(const Window* w) {
    if (w->owner) return w->owner;
    return kindOf(w) == TopLevel::Kind::Dialog ? keptAbove(w) : nullptr;
}

// Whether w stands above `top` through the windows it is kept above.
bool standsOver(const Window* w, const Window* top) {
    int depth = 0;
    for (const Window* o = heldAbove(w); o && depth < 64; o = heldAbove(o), ++depth)
        if (o == top) return true;
    return false;
}

// Maximised, and the window manager holds it so.
bool managedMaximized(const Window* w, const Told& t) {
    return t.managed && (w->style & WS_MAXIMIZE) && !(w->style & WS_MINIMIZE);
}

// The part of the window the backend shows: all of it, except that a
// window maximised by the window manager shows only the area it fills.
RECT shownRect(const Window* w, const Told* t) {
    RECT r = ScreenWindowRect(w);
    RECT in;
    if (t && managedMaximized(w, *t) && IntersectRect(&in, &r, &t->area)) return in;
    return r;
}

// The smallest size a window with a sizing border may be given.
SIZE minTrackSize(Window* w) {
    MINMAXINFO mmi{};
    mmi.ptMaxSize = POINT{screen::Width(), screen::Height()};
    mmi.ptMaxTrackSize = mmi.ptMaxSize;
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    Send(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    return SIZE{std::max<LONG>(mmi.ptMinTrackSize.x, 1), std::max<LONG>(mmi.ptMinTrackSize.y, 1)};
}

TopLevel describe(Window* w) {
    TopLevel t;
    t.id = idOf(w);
    t.kind = kindOf(w);
    if (t.kind == TopLevel::Kind::Dialog || t.kind == TopLevel::Kind::Splash)
        t.owner = idOf(keptAbove(w));
    // A message box of no owner belongs with the window it stays above, as
    // an owned window does with its owner: off the task bar.
    t.owned = w->owner != nullptr || (t.kind == TopLevel::Kind::Dialog && t.owner != 0);
    const Told* known = toldOf(w);
    t.rect = shownRect(w, known);
    t.maximized = known && managedMaximized(w, *known);
    t.fixedSize = !(w->style & WS_THICKFRAME);
    if (!t.fixedSize && t.kind != TopLevel::Kind::Popup && w->Visible()) {
        HWND h = w->handle;
        SIZE min = minTrackSize(w);
        if (FromHandle(h)) t.minSize = min;
    }
    t.title = w->text;
    if (t.kind == TopLevel::Kind::Normal && w->cls) {
        HICON icon = w->cls->icon ? w->cls->icon : w->cls->iconSmall;
        CursorImage* img = GetCursorImage(icon);
        if (img && !img->argb.empty()) t.icon = img;
    }
    return t;
}

Window* topLevelFor(uintptr_t id) {
    Window* w = FromHandle(reinterpret_cast<HWND>(id));
    return w && IsTopLevel(w) && !w->destroyed ? w : nullptr;
}

// Paints made while a loop polled input, outside the message loop.
struct PollPaints {
    int waits = 0;              // message loops waiting for input now
    std::vector<HWND> painted;  // windows painted meanwhile
};

PollPaints& pollPaints() {
    static PollPaints p;
    return p;
}

// The shown, enabled dialog of no owner that the display keeps above top
// (the top-most one), or none.
Window* unownedDialogOver(const Window* top) {
    for (Window* t : Desktop()->children)
        if (t->Visible() && !(t->style & WS_DISABLED) && KeptAboveUnowned(t, top)) return t;
    return nullptr;
}

// A restore place that a screen change moved onto a smaller screen: the
// place it had before (`from`) and the one it was moved to (`to`). While the
// window keeps the moved one, the next screen change moves the first again,
// so that a screen as large as before gives it back.
struct Fitted {
    RECT from{}, to{};
};

std::unordered_map<HWND, Fitted>& fittedPlaces() {
    static std::unordered_map<HWND, Fitted> f;
    return f;
}

// A rectangle that reaches beyond the right or bottom edge of the screen
// moved back as far as it takes, but no further than to its left or top
// edge: a window larger than the screen keeps its top-left corner on it.
RECT fitInside(RECT r, const RECT& screenRect) {
    LONG dx = 0, dy = 0;
    if (r.right > screenRect.right)
        dx = std::min<LONG>(0, std::max(screenRect.right - r.right, screenRect.left - r.left));
    if (r.bottom > screenRect.bottom)
        dy = std::min<LONG>(0, std::max(screenRect.bottom - r.bottom, screenRect.top - r.top));
    OffsetRect(&r, dx, dy);
    return r;
}

}  // namespace

bool KeptAboveUnowned(const Window* w, const Window* below) {
    return w != below && !w->owner && kindOf(w) == TopLevel::Kind::Dialog && keptAbove(w) == below;
}

Window* ModalWindowOf(Window* top) {
    auto takesInput = [top](Window* t) {
        return t != top && t->Visible() && !(t->style & WS_DISABLED) && !t->destroyed &&
               kindOf(t) != TopLevel::Kind::Popup && standsOver(t, top);
    };
    Window* active = ActiveWindow();
    if (active && takesInput(active)) return active;
    for (Window* t : Desktop()->children)
        if (takesInput(t)) return t;
    return nullptr;
}

void TopLevelCreated(Window* w) {
    Backend* b = shower();
    if (!b || !IsTopLevel(w)) return;
    Told& t = told()[w->handle];
    t.rect = ScreenWindowRect(w);
    b->TopLevelCreated(describe(w));
}

void TopLevelChanged(Window* w, bool raised) {
    Backend* b = shower();
    if (!b || !IsTopLevel(w)) return;
    auto it = told().find(w->handle);
    if (it == told().end()) return;
    Told& t = it->second;
    uintptr_t id = idOf(w);
    bool shown = w->Visible();
    bool minimized = shown && (w->style & WS_MINIMIZE);
    RECT r = ScreenWindowRect(w);
    if (!shown) {
        if (t.shown) b->TopLevelShown(describe(w), false);
        t.shown = t.minimized = false;
        t.rect = r;
        return;
    }
    if (minimized) {
        // The display iconifies the window where it stands; one that
        // iconifies nothing shows it where the platform puts it minimised.
        if (!t.shown) b->TopLevelShown(describe(w), true);
        if (!t.minimized) b->TopLevelMinimized(id);
        t.shown = t.minimized = true;
        if (!EqualRect(&t.rect, &r)) {
            t.rect = r;
            b->TopLevelPlaced(id, r);
        }
        return;
    }
    r = shownRect(w, &t);
    bool maximized = managedMaximized(w, t);
    if (!t.shown || t.minimized) {
        // Shown (or restored) with its state as it is now.
        t.maximized = maximized;
    } else if (maximized != t.maximized) {
        t.maximized = maximized;
        b->TopLevelMaximized(id, maximized);
    }
    if (!maximized) t.given = false;
    if (!EqualRect(&t.rect, &r)) {
        t.rect = r;
        b->TopLevelPlaced(id, r);
    }
    bool activate = false;
    if (!t.shown || t.minimized) {
        t.shown = true;
        t.minimized = false;
        b->TopLevelShown(describe(w), true);
        raised = true;
        // A window activated while it was hidden (a message box is made
        // active before it shows) takes the keyboard once the display
        // shows it, not only when the window manager chooses to give it.
        activate = ActiveWindow() == w;
    }
    if (raised) {
        // The program's windows keep the platform's stacking: this one and
        // every shown window above it, from the bottom up.
        auto& tops = Desktop()->children;
        bool above = false;
        for (auto i = tops.rbegin(); i != tops.rend(); ++i) {
            if (*i == w) above = true;
            if (above && (*i)->Visible()) b->TopLevelRaised(idOf(*i));
        }
    }
    if (activate) b->TopLevelActivated(id, lentInputTime());
}

void TopLevelRetitled(Window* w) {
    Backend* b = shower();
    if (b && IsTopLevel(w) && told().count(w->handle)) b->TopLevelRetitled(idOf(w), w->text);
}

void TopLevelActivated(Window* w) {
    Backend* b = shower();
    if (b && IsTopLevel(w) && w->Visible()) b->TopLevelActivated(idOf(w), lentInputTime());
}

void TopLevelGone(Window* w) {
    fittedPlaces().erase(w->handle);
    auto it = told().find(w->handle);
    if (it == told().end()) return;
    told().erase(it);
    if (Backend* b = shower()) b->TopLevelDestroyed(idOf(w));
}

void ForgetTopLevels() {
    told().clear();
    fittedPlaces().clear();
}

RECT TopLevelMaximizeArea(Window* w) {
    RECT screenRect{0, 0, screen::Width(), screen::Height()};
    Backend* b = shower();
    Told* t = toldOf(w);
    RECT work;
    if (!b || !t || !b->WorkArea(work)) {
        if (t) t->managed = t->given = false;
        return screenRect;
    }
    t->managed = true;
    if (!t->given) t->area = work;
    RECT area;
    if (!IntersectRect(&area, &t->area, &screenRect)) area = screenRect;
    t->area = area;
    return area;
}

void FitTopLevelsToScreen() {
    RECT screenRect{0, 0, screen::Width(), screen::Height()};
    std::vector<HWND> tops;
    for (Window* t : Desktop()->children) tops.push_back(t->handle);
    for (HWND h : tops) {
        Window* t = FromHandle(h);
        if (!t || !t->Visible() || kindOf(t) == TopLevel::Kind::Popup) continue;
        if (Told* known = toldOf(t)) known->given = false;
        // A window kept where the screen no longer reaches comes back onto it.
        auto fitted = fittedPlaces().find(h);
        RECT from = t->normal;
        if (fitted != fittedPlaces().end() && EqualRect(&fitted->second.to, &t->normal))
            from = fitted->second.from;
        t->normal = fitInside(from, screenRect);
        if (EqualRect(&from, &t->normal))
            fittedPlaces().erase(h);
        else
            fittedPlaces()[h] = Fitted{from, t->normal};
        if (t->style & WS_MINIMIZE) continue;
        if (t->style & WS_MAXIMIZE) {
            Remaximize(t);
            continue;
        }
        RECT r = fitInside(t->rect, screenRect);
        if (!EqualRect(&r, &t->rect))
            SetPos(t, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void MessageWaitBegins() {
    // The program paints its windows differently inside a loop (quicker
    // looks, figures of a drag over them): what was painted while one
    // polled is painted again by the message loop.
    PollPaints& p = pollPaints();
    if (p.waits++ == 0 && !p.painted.empty()) {
        std::vector<HWND> again;
        again.swap(p.painted);
        for (HWND h : again)
            if (FromHandle(h)) RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    }
}

void MessageWaitEnds() {
    PollPaints& p = pollPaints();
    if (p.waits > 0) --p.waits;
}

}  // namespace plat::wm

namespace plat::input {

void WindowPlaced(uintptr_t id, const RECT& r) {
    wm::Window* w = wm::topLevelFor(id);
    if (!w || !w->Visible() || (w->style & WS_MINIMIZE)) return;
    wm::Told* t = wm::toldOf(w);
    if (t) t->rect = r;
    if (t && t->maximized && wm::managedMaximized(w, *t)) {
        // The window manager keeps the window maximised in a new area (its
        // work area or the screen changed): the window fills that one. One
        // that fills it already was painted there before the display's
        // window came: that picture is shown again.
        RECT was = wm::ScreenWindowRect(w);
        if (!t->given || !EqualRect(&t->area, &r)) {
            t->area = r;
            t->given = true;
            wm::Remaximize(w);
        }
        if ((w = wm::topLevelFor(id)) && EqualRect(&was, &w->rect)) screen::MarkDirty(r);
        return;
    }
    RECT now = wm::ScreenWindowRect(w);
    if (EqualRect(&now, &r)) return;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!(w->style & (WS_THICKFRAME | WS_MAXIMIZE))) {
        // A window without a sizing border keeps its size, whatever size a
        // window manager gives it: the move is taken, and the display's
        // window gets the window's size back.
        HWND h = w->handle;
        wm::SetPos(w, nullptr, r.left, r.top, 0, 0, flags | SWP_NOSIZE);
        w = wm::FromHandle(h);
        t = w ? wm::toldOf(w) : nullptr;
        Backend* b = wm::shower();
        if (!w || !t || !b || !w->Visible() || (w->style & WS_MINIMIZE)) return;
        RECT shown = wm::shownRect(w, t);
        if (EqualRect(&shown, &t->rect)) return;
        t->rect = shown;
        b->TopLevelPlaced(id, shown);
        return;
    }
    if (w->style & WS_MAXIMIZE) {
        // Moved or sized by the window manager: no longer maximised, and
        // restored where it now is.
        w->style &= ~WS_MAXIMIZE;
        POINT o = wm::WindowOrigin(w);
        w->normal = RECT{r.left - o.x + w->rect.left, r.top - o.y + w->rect.top,
                         r.right - o.x + w->rect.left, r.bottom - o.y + w->rect.top};
        flags |= SWP_FRAMECHANGED;
    }
    wm::SetPos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
}

void WindowFocused(uintptr_t id) {
    wm::Window* w = wm::topLevelFor(id);
    if (!w || !w->Visible()) return;
    if (w->style & WS_DISABLED) {
        // The keyboard a window manager gave a disabled window goes to the
        // window that holds the input over it (its modal dialog, a message
        // box over that), as a click on it does: the display is asked again
        // for the one active already.
        wm::Window* modal = wm::ModalWindowOf(w);
        if (modal && modal == wm::ActiveWindow())
            wm::TopLevelActivated(modal);
        else if (modal)
            wm::Activate(modal, WA_ACTIVE);
        return;
    }
    if (wm::Window* box = wm::unownedDialogOver(w)) {
        // A message box of no owner stays above w on the display: the
        // keyboard given to w (a window manager's late answer to an earlier
        // activation, or its own choice) goes to the box, which keeps it and
        // stays painted where the display shows it.
        if (wm::ActiveWindow() == box)
            wm::TopLevelActivated(box);
        else
            wm::Activate(box, WA_ACTIVE);
        return;
    }
    if (wm::ActiveWindow() != w && wm::kindOf(w) != TopLevel::Kind::Popup)
        wm::Activate(w, WA_ACTIVE);
}

void WindowClicked(uintptr_t id) {
    // The program did not have the keyboard: the window pressed on comes up
    // with its owned windows and takes it, as the active window of a
    // program brought to the front does.
    wm::Window* w = wm::topLevelFor(id);
    if (!w || !w->Visible() || wm::kindOf(w) == TopLevel::Kind::Popup) return;
    wm::Window* active = wm::ActiveWindow();
    if (!active) {
        // No window of the program is active (another program has the
        // keyboard): the press activates the window, or its modal window,
        // and the windows it belongs with come up with it.
        wm::Window* top = w;
        while (top->owner && top->owner->Visible()) top = top->owner;
        wm::TopLevelChanged(top, true);
        return;
    }
    if (w != active && !(w->style & WS_DISABLED)) return;  // the press activates
    while (active->owner && active->owner->Visible()) active = active->owner;
    wm::TopLevelChanged(active, true);
    WindowFocused(id);
    if (wm::Window* now = wm::ActiveWindow()) wm::TopLevelActivated(now);
}

void WindowsChanged() {
    // A message loop waiting for input paints what the change spoiled
    // itself; so does a window's own paint in progress, once it returns.
    // The loops that poll meanwhile are those that follow the mouse (drags,
    // walks): any other work (a file read, a command) is left to finish
    // before its windows paint.
    if (wm::pollPaints().waits > 0) return;
    HWND held = GetCapture();
    if (!held && !wm::IsHeld(VK_LBUTTON) && !wm::IsHeld(VK_RBUTTON) && !wm::IsHeld(VK_MBUTTON))
        return;
    std::vector<HWND> order;
    for (wm::Window* w : wm::AllWindows()) {
        if (w->painting) return;
        order.push_back(w->handle);
    }
    static bool running = false;
    if (running) return;
    running = true;
    // A loop that polls input paints nothing: the windows are painted here,
    // in one pass, parents first (what the paints spoil meanwhile waits for
    // the message loop). The window holding the mouse is left to the loop
    // that holds it (a drag, a walk through the 3D view), which draws it at
    // every step.
    auto& painted = wm::pollPaints().painted;
    for (HWND h : order) {
        wm::Window* w = wm::FromHandle(h);
        if (!w || h == held || !wm::ReallyVisible(w)) continue;
        if (!w->update.Empty() || w->internalPaint) {
            w->internalPaint = false;
            if (std::find(painted.begin(), painted.end(), h) == painted.end()) painted.push_back(h);
            wm::Send(w, WM_PAINT, 0, 0);
        } else if (w->ncDirty) {
            wm::SendNcPaint(w);
        }
    }
    running = false;
}

void ProgramDeactivated() {
    wm::DeactivateProgram();
}

void WindowCloseRequested(uintptr_t id) {
    wm::Window* w = wm::topLevelFor(id);
    if (!w) return;
    if (w->style & WS_DISABLED) {
        if (wm::Window* modal = wm::ModalWindowOf(w)) wm::Activate(modal, WA_ACTIVE);
        MessageBeep(MB_OK);
        return;
    }
    PostMessageA(w->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void WindowMaximized(uintptr_t id, bool maximized, const RECT& r, const RECT& before) {
    wm::Window* w = wm::topLevelFor(id);
    if (!w || !w->Visible() || (w->style & WS_MINIMIZE)) return;
    wm::Told* t = wm::toldOf(w);
    Backend* b = wm::shower();
    if (!t || !b) return;
    HWND h = w->handle;
    t->rect = r;
    if (maximized) {
        // Maximised as the window manager's own maximise button does it:
        // the window fills the area it was given, and keeps its place from
        // before as the one a restore goes back to.
        t->maximized = t->managed = t->given = true;
        t->area = r;
        if (w->style & WS_MAXIMIZE) {
            wm::Remaximize(w);
            return;
        }
        // A window without a maximise button is not maximised by the user.
        if (w->style & WS_MAXIMIZEBOX) SendMessageA(h, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        w = wm::FromHandle(h);
        if (w && (w->style & WS_MAXIMIZE) && !IsRectEmpty(&before)) w->normal = before;
    } else {
        // Restored: back to the place it had before it was maximised.
        t->maximized = t->given = false;
        if (!(w->style & WS_MAXIMIZE)) return;
        SendMessageA(h, WM_SYSCOMMAND, SC_RESTORE, 0);
    }
    // A window that did not take the state asks the window manager back
    // to its own.
    w = wm::FromHandle(h);
    if (!w || !w->Visible() || (w->style & WS_MINIMIZE) || !(t = wm::toldOf(w))) return;
    bool now = wm::managedMaximized(w, *t);
    if (now == maximized) return;
    t->maximized = now;
    if (!now) t->given = false;
    b->TopLevelMaximized(id, now);
    RECT shown = wm::shownRect(w, t);
    t->rect = shown;
    b->TopLevelPlaced(id, shown);
}

void WindowIconified(uintptr_t id, bool iconic) {
    wm::Window* w = wm::topLevelFor(id);
    if (!w || !w->Visible()) return;
    bool minimized = (w->style & WS_MINIMIZE) != 0;
    auto it = wm::told().find(w->handle);
    if (iconic && !minimized) {
        if (it != wm::told().end()) it->second.minimized = true;
        SendMessageA(w->handle, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (!iconic && minimized) {
        if (it != wm::told().end()) it->second.minimized = false;
        SendMessageA(w->handle, WM_SYSCOMMAND, SC_RESTORE, 0);
    }
}

}  // namespace plat::input
