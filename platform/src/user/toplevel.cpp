// The top-level windows as the backend shows them on the user's desktop:
// what it was last told of each (shown, minimised, place), the news it gets
// when that changes, and what it reports back of the user's and the window
// manager's doing, turned into what Win32 sends for it.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "backend/backend.h"
#include "cursor.h"
#include "input.h"
#include "wm.h"

namespace plat::wm {
namespace {

struct Told {
    bool shown = false;
    bool minimized = false;
    RECT rect{};
};

std::unordered_map<HWND, Told>& told() {
    static std::unordered_map<HWND, Told> t;
    return t;
}

uintptr_t idOf(const Window* w) {
    return w ? reinterpret_cast<uintptr_t>(w->handle) : 0;
}

Backend* shower() {
    Backend* b = CurrentBackend();
    return b && !b->IsHeadless() ? b : nullptr;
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
// owner) the program's first shown unowned window.
const Window* keptAbove(const Window* w) {
    if (w->owner) return w->owner;
    for (Window* t : Desktop()->children)
        if (t != w && t->Visible() && kindOf(t) == TopLevel::Kind::Normal) return t;
    return nullptr;
}

TopLevel describe(const Window* w) {
    TopLevel t;
    t.id = idOf(w);
    t.kind = kindOf(w);
    if (t.kind == TopLevel::Kind::Dialog || t.kind == TopLevel::Kind::Splash)
        t.owner = idOf(keptAbove(w));
    t.rect = ScreenWindowRect(w);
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

Window* enabledPopupOf(Window* top) {
    for (Window* t : Desktop()->children)
        if (t->owner == top && t->Visible() && !(t->style & WS_DISABLED)) return t;
    return nullptr;
}

}  // namespace

bool KeptAboveUnowned(const Window* w, const Window* below) {
    return w != below && !w->owner && kindOf(w) == TopLevel::Kind::Dialog && keptAbove(w) == below;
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
    if (activate) b->TopLevelActivated(id);
}

void TopLevelRetitled(Window* w) {
    Backend* b = shower();
    if (b && IsTopLevel(w) && told().count(w->handle)) b->TopLevelRetitled(idOf(w), w->text);
}

void TopLevelActivated(Window* w) {
    Backend* b = shower();
    if (b && IsTopLevel(w) && w->Visible()) b->TopLevelActivated(idOf(w));
}

void TopLevelGone(Window* w) {
    auto it = told().find(w->handle);
    if (it == told().end()) return;
    told().erase(it);
    if (Backend* b = shower()) b->TopLevelDestroyed(idOf(w));
}

void ForgetTopLevels() {
    told().clear();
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
    auto it = wm::told().find(w->handle);
    if (it != wm::told().end()) it->second.rect = r;
    RECT now = wm::ScreenWindowRect(w);
    if (EqualRect(&now, &r)) return;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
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
        // A modal window of its own takes the activation instead: the active
        // one when it is w's, else the first shown one.
        wm::Window* active = wm::ActiveWindow();
        if (active && active->owner == w && !(active->style & WS_DISABLED))
            wm::TopLevelActivated(active);
        else if (wm::Window* popup = wm::enabledPopupOf(w))
            wm::Activate(popup, WA_ACTIVE);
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
        if (wm::Window* popup = wm::enabledPopupOf(w)) wm::Activate(popup, WA_ACTIVE);
        MessageBeep(MB_OK);
        return;
    }
    PostMessageA(w->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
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
