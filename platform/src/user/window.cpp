// Window classes, window creation and destruction, the window tree, window
// data and the geometry queries.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "backend/backend.h"
#include "core/handles.h"
#include "core/runtime.h"
#include "core/screen.h"
#include "gdi/dc.h"
#include "wgl/wgl.h"
#include "wm.h"

namespace plat::wm {
namespace {

// The tables every call in this file works on, reached through state(). Windows keep raw
// WindowClass pointers, so the classes are held by unique_ptr: the vector may grow without moving
// a class a window still points at. shutdownWindows puts the whole struct back to its starting
// values, so windows and classes can be made afresh afterwards.
struct State {
    std::vector<std::unique_ptr<WindowClass>> classes;
    // Win32's range for string atoms starts here. An atom stays below 0x10000, which lets it
    // travel in a class name pointer and be told from a real string by IS_INTRESOURCE.
    ATOM nextAtom = 0xC000;
    Window* desktop = nullptr;
    std::vector<Window*> graveyard;   // destroyed windows still inside their procedures
    bool builtinsRegistered = false;  // the layer's own classes are registered
};

// A function-local static, so the list exists as soon as another source file's static initialiser
// calls AddClassRegistrar, in whatever order those initialisers run.
std::vector<ClassRegistrar>& registrars() {
    static std::vector<ClassRegistrar> r;
    return r;
}

State& state() {
    static State s;
    return s;
}

// Extra bytes: every 4-byte slot the program declares gets room for a
// pointer (the storage is twice the declared size, slot i at 2 * i), so a
// class that declares 4 extra bytes to hold one pointer works on 64-bit.
constexpr size_t kSlotScale = 2;

// The 8 bytes at the end are a tail that extraSlot subtracts again to find the declared size, so
// the two must change together. A class declaring 4 bytes gets 4 * 2 + 8 = 16, and extraSlot gets
// back (16 - 8) / 2 = 4.
size_t extraStorage(int declared) {
    return static_cast<size_t>(declared) * kSlotScale + 8;
}

LRESULT CALLBACK DesktopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ERASEBKGND) {
        // A display of the top-level windows alone never shows the desktop.
        if (Backend* b = CurrentBackend(); b && !b->ShowsDesktop()) return 1;
        // Returning 1 for WM_ERASEBKGND says the background is done, here after filling it and
        // above without drawing at all.
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, GetSysColorBrush(COLOR_BACKGROUND));
        return 1;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Finds a class by atom or by name, names compared without regard to case. It never triggers the
// registration of the built-in classes, which is why registerClass can use it while that
// registration is running. The pointer stays good until the class is unregistered or the shutdown
// clears the table.
WindowClass* lookupClass(LPCSTR name) {
    if (!name) return nullptr;
    State& s = state();
    if (IS_INTRESOURCE(name)) {
        ATOM a = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
        for (auto& c : s.classes)
            if (c->atom == a) return c.get();
        return nullptr;
    }
    for (auto& c : s.classes)
        if (strcasecmp(c->name.c_str(), name) == 0) return c.get();
    return nullptr;
}

// The layer's own classes (controls, dialogs, MDI client, the common
// dialogs' controls) are registered when a lookup first misses, and again
// after a shutdown cleared them.
WindowClass* findClass(LPCSTR name, HINSTANCE) {
    // The instance is ignored: the program and all its modules share one table of classes.
    if (!name) return nullptr;
    WindowClass* c = lookupClass(name);
    State& s = state();
    if (c || s.builtinsRegistered) return c;
    // Set before the registrars run, so that a lookup made by one of them returns its plain result
    // instead of starting the registration again.
    s.builtinsRegistered = true;
    RegisterSystemClasses();
    for (ClassRegistrar fn : registrars()) fn();
    return lookupClass(name);
}

// Ends a window's memory, its own DC first. The handle must have been freed already, so that no
// later lookup can reach the deleted object.
void freeWindow(Window* w) {
    if (w->ownDC) gdi::FreeDC(w->ownDC);
    delete w;
}

// Takes everything down in dependency order: the top-level windows while the desktop and the
// classes still exist, since destroying them sends messages and reads their class, then the
// graveyard, the desktop, the backend's records and last the classes. Clearing builtinsRegistered
// makes the next missed lookup register the built-in classes again.
void shutdownWindows() {
    State& s = state();
    if (s.desktop) {
        auto tops = s.desktop->children;
        for (Window* w : tops) DestroyWindow(w->handle);
    }
    for (Window* w : s.graveyard) freeWindow(w);
    s.graveyard.clear();
    if (s.desktop) {
        FreeHandle(reinterpret_cast<uintptr_t>(s.desktop->handle));
        freeWindow(s.desktop);
        s.desktop = nullptr;
    }
    ForgetTopLevels();
    s.classes.clear();
    s.nextAtom = 0xC000;
    s.builtinsRegistered = false;
}

// Common end of RegisterClassA, RegisterClassExA and RegisterBuiltinClass. A name already in the
// table is refused, whoever registered it, so the first registration keeps the name. The builtin
// mark makes UnregisterClassA refuse the class. Returns the new atom, or 0 with the last error
// set.
ATOM registerClass(const WNDCLASSEXA& wc, bool builtin) {
    if (!wc.lpszClassName || !wc.lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!IS_INTRESOURCE(wc.lpszClassName) && lookupClass(wc.lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    runtime::AtShutdown(shutdownWindows);
    auto c = std::make_unique<WindowClass>();
    c->name = IS_INTRESOURCE(wc.lpszClassName) ? std::string() : std::string(wc.lpszClassName);
    c->atom = state().nextAtom++;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    // Negative sizes count as none; extraStorage would turn one into a huge unsigned number.
    c->clsExtra = std::max(0, wc.cbClsExtra);
    c->wndExtra = std::max(0, wc.cbWndExtra);
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->iconSmall = wc.hIconSm;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    if (wc.lpszMenuName) {
        // A menu given by number is kept as text, '#' and the decimal number: resource 101 becomes
        // "#101", a form Win32 resource names allow. CreateWindowExA hands that text to LoadMenuA.
        if (IS_INTRESOURCE(wc.lpszMenuName))
            c->menuName = '#' + std::to_string(reinterpret_cast<uintptr_t>(wc.lpszMenuName));
        else
            c->menuName = wc.lpszMenuName;
    }
    c->extra.assign(extraStorage(c->clsExtra), 0);
    c->builtin = builtin;
    ATOM atom = c->atom;
    state().classes.push_back(std::move(c));
    return atom;
}

// Win32 only places a window at its default position for overlapped windows.
void defaultPlacement(DWORD style, int& x, int& y, int& cx, int& cy) {
    int sw = screen::Width(), sh = screen::Height();
    // CW_USEDEFAULT in x replaces y as well, and in cx replaces cy, whatever the caller passed
    // there. On an 800 by 600 screen a default size is 600 by 450.
    if (x == CW_USEDEFAULT) {
        x = 24;
        y = 24;
    }
    if (cx == CW_USEDEFAULT) {
        cx = sw * 3 / 4;
        cy = sh * 3 / 4;
    }
    (void)style;
}

// Keeps the rule that the rest of the file relies on: a children list runs from the topmost window
// to the bottom one.
void linkChild(Window* parent, Window* w) {
    // A new child goes below its siblings: GW_CHILD is the first created.
    // Top-level windows go on top of the other top-level windows instead.
    if (parent == state().desktop) {
        parent->children.insert(parent->children.begin(), w);
    } else {
        parent->children.push_back(w);
    }
}

// Takes w out of its parent's list but leaves w->parent as it was; SetParent sets the new parent
// itself. The desktop has no parent and is left alone.
void unlinkChild(Window* w) {
    if (!w->parent) return;
    auto& c = w->parent->children;
    c.erase(std::remove(c.begin(), c.end(), w), c.end());
}

// WM_DESTROY goes to the parent before its children, and WM_NCDESTROY in sendNcDestroyTree to the
// children before their parent. For a parent P with a child C the order is WM_DESTROY to P and C,
// then WM_NCDESTROY to C and P.
void sendDestroyTree(Window* w) {
    Send(w, WM_DESTROY, 0, 0);
    // Copied only after the window handled WM_DESTROY, so children it destroyed there are no
    // longer in the list, and copied at all because the handlers below may change the original.
    auto kids = w->children;
    for (Window* c : kids)
        if (FromHandle(c->handle)) sendDestroyTree(c);
}

void sendNcDestroyTree(Window* w) {
    auto kids = w->children;
    for (Window* c : kids)
        if (FromHandle(c->handle)) sendNcDestroyTree(c);
    Send(w, WM_NCDESTROY, 0, 0);
}

// Takes a window and its descendants out of every table, children first. Needs the destroy
// messages to have been sent, as nothing can reach the window by its handle afterwards.
void releaseTree(Window* w) {
    auto kids = w->children;
    for (Window* c : kids) releaseTree(c);
    RemoveMessagesFor(w->handle);
    if (IsTopLevel(w)) TopLevelGone(w);
    unlinkChild(w);
    wgl::WindowGone(w->handle);
    // From here FromHandle no longer finds the window. That is how code that sent a message learns
    // that the window died meanwhile.
    FreeHandle(reinterpret_cast<uintptr_t>(w->handle));
    // A window whose procedure is still on the call stack may not be deleted yet, because the code
    // that called the procedure goes on using the object. It waits in the graveyard until
    // CollectGarbage finds it idle.
    if (w->busy > 0) {
        state().graveyard.push_back(w);
    } else {
        freeWindow(w);
    }
}

}  // namespace

// Makes the desktop window on first use and refreshes its rectangles from the screen size on every
// call, so a resized screen needs no notice here. Its class is a static outside the class table:
// no lookup finds it, and clearing the table at shutdown does not touch it.
Window* Desktop() {
    State& s = state();
    if (!s.desktop) {
        runtime::AtShutdown(shutdownWindows);
        static WindowClass desktopClass;
        desktopClass.name = "#32769";
        desktopClass.proc = DesktopProc;
        desktopClass.builtin = true;
        auto* d = new Window();
        d->cls = &desktopClass;
        d->proc = DesktopProc;
        d->style = WS_VISIBLE | WS_CLIPCHILDREN | WS_POPUP;
        d->handle = MakeHandle<HWND>(HandleKind::Window, d);
        d->created = true;
        s.desktop = d;
    }
    Window* d = s.desktop;
    RECT r{0, 0, screen::Width(), screen::Height()};
    d->rect = r;
    d->client = r;
    return d;
}

// Gives null for a handle that is not, or is no longer, a window. A pointer held across a sent
// message has to be checked through here again, since the procedure may have destroyed the window.
Window* FromHandle(HWND hwnd) {
    return Lookup<Window>(hwnd, HandleKind::Window);
}

Window* FromHandleOrDesktop(HWND hwnd) {
    return hwnd ? FromHandle(hwnd) : Desktop();
}

// Top-level means a direct child of the desktop, whatever the WS_CHILD style says. The desktop
// itself is not top-level.
bool IsTopLevel(const Window* w) {
    return w && w->parent == state().desktop;
}

Window* TopLevelOf(Window* w) {
    while (w && w->parent && w->parent != state().desktop) w = w->parent;
    return w;
}

// Lists all windows but the desktop, each parent before its children and siblings from the top
// down. Pushing in reverse makes the stack give them back in order: with top-level windows A and
// B, and A holding a1 and a2, the result is A, a1, a2, B. The painting in WindowsChanged relies on
// parents coming first.
std::vector<Window*> AllWindows() {
    std::vector<Window*> out;
    std::vector<Window*> stack;
    Window* d = Desktop();
    for (auto it = d->children.rbegin(); it != d->children.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        Window* w = stack.back();
        stack.pop_back();
        out.push_back(w);
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

void BumpGeometry() {
    ++gGeometrySerial;
}

// A window's rect is relative to its parent's client area, and its client rect to its own top-left
// corner, so each ancestor adds both offsets. A child at left 10 in a parent at left 100 whose
// client area starts at 4 stands at 114. The walk stops at the desktop, whose origin is 0, 0.
POINT WindowOrigin(const Window* w) {
    POINT p{0, 0};
    if (!w) return p;
    p.x = w->rect.left;
    p.y = w->rect.top;
    const Window* parent = w->parent;
    while (parent && parent != state().desktop) {
        p.x += parent->rect.left + parent->client.left;
        p.y += parent->rect.top + parent->client.top;
        parent = parent->parent;
    }
    return p;
}

POINT ClientOrigin(const Window* w) {
    if (w == state().desktop) return POINT{0, 0};
    POINT p = WindowOrigin(w);
    p.x += w->client.left;
    p.y += w->client.top;
    return p;
}

RECT ScreenWindowRect(const Window* w) {
    // Asks the screen rather than the desktop's stored rect, which is only brought up to date when
    // Desktop() is called.
    if (w == state().desktop) return RECT{0, 0, screen::Width(), screen::Height()};
    POINT o = WindowOrigin(w);
    return RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left),
                o.y + (w->rect.bottom - w->rect.top)};
}

RECT ScreenClientRect(const Window* w) {
    if (w == state().desktop) return RECT{0, 0, screen::Width(), screen::Height()};
    POINT o = ClientOrigin(w);
    return RECT{o.x, o.y, o.x + (w->client.right - w->client.left),
                o.y + (w->client.bottom - w->client.top)};
}

// A window shows only if it and all its ancestors, the desktop included, have the visible style;
// one hidden parent hides the whole branch. A null w gives true, so callers check for that first.
bool ReallyVisible(const Window* w) {
    for (; w; w = w->parent)
        if (!w->Visible()) return false;
    return true;
}

// The part of a window that can be drawn on, in screen coordinates: its rectangle cut to the
// screen, then to each ancestor's client area, less what lies above it at each level. With
// clipChildren its visible children are taken out too, for an ordinary window only if it has
// WS_CLIPCHILDREN. A hidden window gives an empty region.
Region VisibleRegion(const Window* w, bool clientOnly, bool clipChildren) {
    if (!w || !ReallyVisible(w)) return Region();
    Window* desktop = state().desktop;
    Region rgn(clientOnly ? ScreenClientRect(w) : ScreenWindowRect(w));
    rgn = rgn.Intersect(Region(0, 0, screen::Width(), screen::Height()));
    if (w == desktop) {
        if (clipChildren)
            for (Window* c : w->children)
                if (c->Visible()) rgn = rgn.Subtract(Region(ScreenWindowRect(c)));
        return rgn;
    }
    // Children are kept inside their parents' client areas, and covered by
    // the siblings above them (always between top-level windows, and between
    // children that ask for it with WS_CLIPSIBLINGS).
    for (const Window* level = w; level && level != desktop; level = level->parent) {
        const Window* parent = level->parent;
        if (parent != desktop) rgn = rgn.Intersect(Region(ScreenClientRect(parent)));
        if (parent == desktop || (level->style & WS_CLIPSIBLINGS)) {
            // Siblings run from the top down, so those met before the window itself are the ones
            // that cover it, and the rest lie below.
            for (Window* sib : parent->children) {
                if (sib == level) break;
                if (sib->Visible()) rgn = rgn.Subtract(Region(ScreenWindowRect(sib)));
            }
        }
        if (rgn.Empty()) return rgn;
    }
    if (clipChildren && (w->style & WS_CLIPCHILDREN)) {
        // Children show only inside the client area: a larger child (a
        // maximised MDI child) does not hide its parent's frame.
        Region inside(ScreenClientRect(w));
        for (Window* c : w->children)
            if (c->Visible()) rgn = rgn.Subtract(Region(ScreenWindowRect(c)).Intersect(inside));
    }
    return rgn;
}

ATOM RegisterBuiltinClass(const WNDCLASSEXA& wc) {
    return registerClass(wc, true);
}

// Returns true so that a file can register its function from the initialiser of a static variable.
// A function added after the built-in classes were registered is not run until a shutdown resets
// them.
bool AddClassRegistrar(ClassRegistrar fn) {
    registrars().push_back(fn);
    return true;
}

}  // namespace plat::wm

using namespace plat;
using namespace plat::wm;

// ---- Classes -------------------------------------------------------------------------

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
    if (!wc) return 0;
    WNDCLASSEXA ex{};
    ex.cbSize = sizeof(ex);
    ex.style = wc->style;
    ex.lpfnWndProc = wc->lpfnWndProc;
    ex.cbClsExtra = wc->cbClsExtra;
    ex.cbWndExtra = wc->cbWndExtra;
    ex.hInstance = wc->hInstance;
    ex.hIcon = wc->hIcon;
    ex.hCursor = wc->hCursor;
    ex.hbrBackground = wc->hbrBackground;
    ex.lpszMenuName = wc->lpszMenuName;
    ex.lpszClassName = wc->lpszClassName;
    return registerClass(ex, false);
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc) {
    if (!wc) return 0;
    return registerClass(*wc, false);
}

// Refuses built-in classes and any class that a window still uses, because each window reads its
// class through a raw pointer.
BOOL WINAPI UnregisterClassA(LPCSTR name, HINSTANCE instance) {
    WindowClass* c = findClass(name, instance);
    if (!c || c->builtin) return FALSE;
    for (Window* w : AllWindows())
        if (w->cls == c) return FALSE;
    auto& v = state().classes;
    v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
    return TRUE;
}

BOOL WINAPI GetClassInfoExA(HINSTANCE instance, LPCSTR name, LPWNDCLASSEXA wc) {
    WindowClass* c = findClass(name, instance);
    if (!c || !wc) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = c->clsExtra;
    wc->cbWndExtra = c->wndExtra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hIconSm = c->iconSmall;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    wc->lpszMenuName = nullptr;
    // The name handed back is the caller's own pointer, so it lives as long as the caller keeps
    // it. The menu name is not reported.
    wc->lpszClassName = name;
    // Any true value will do for success, and atoms start at 0xC000.
    return c->atom;
}

BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR name, LPWNDCLASSA wc) {
    WNDCLASSEXA ex{};
    if (!wc || !GetClassInfoExA(instance, name, &ex)) return FALSE;
    wc->style = ex.style;
    wc->lpfnWndProc = ex.lpfnWndProc;
    wc->cbClsExtra = ex.cbClsExtra;
    wc->cbWndExtra = ex.cbWndExtra;
    wc->hInstance = ex.hInstance;
    wc->hIcon = ex.hIcon;
    wc->hCursor = ex.hCursor;
    wc->hbrBackground = ex.hbrBackground;
    wc->lpszMenuName = nullptr;
    wc->lpszClassName = name;
    return TRUE;
}

int WINAPI GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
    Window* w = FromHandle(hwnd);
    if (!w || !buffer || size <= 0) return 0;
    // Cuts the name to size - 1 characters and ends it with a zero: "#32770" in a buffer of 4
    // gives "#32" and the result 3.
    lstrcpynA(buffer, w->cls->name.c_str(), size);
    return lstrlenA(buffer);
}

// ---- Creation and destruction ----------------------------------------------------------

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parentHandle, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
    // Creation runs in the order programs depend on: the object, its handle and its place in the
    // tree exist before the first message, then come WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE,
    // WM_SIZE and WM_MOVE, the notice to the parents, and only last the showing. Any of these
    // messages may destroy the window, hence the repeated FromHandle checks.
    WindowClass* cls = findClass(className, instance);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Window* parent = Desktop();
    Window* owner = nullptr;
    if (style & WS_CHILD) {
        parent = FromHandle(parentHandle);
        if (!parent) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    } else if (parentHandle && parentHandle != HWND_MESSAGE) {
        // For a window that is no child the handle names an owner, and ownership is between
        // top-level windows: given a button inside a dialog, the dialog becomes the owner. A
        // handle that is not a window gives no owner rather than an error.
        owner = FromHandle(parentHandle);
        owner = owner ? TopLevelOf(owner) : nullptr;
    }
    // A top-level window without a menu of its own gets its class's menu.
    if (!(style & WS_CHILD) && !menu && !cls->menuName.empty())
        menu = LoadMenuA(instance, cls->menuName.c_str());
    if (!(style & WS_CHILD)) {
        if (!(style & WS_POPUP)) style |= WS_CLIPSIBLINGS | WS_CAPTION;  // overlapped windows
        defaultPlacement(style, x, y, width, height);
    } else {
        // Default placement has no meaning for a child window; as in Win32 it becomes zero.
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    }

    auto* w = new Window();
    w->cls = cls;
    w->proc = cls->proc;
    // Created hidden even if WS_VISIBLE was asked for. The ShowWindow at the end then makes a real
    // change from hidden to shown, with all that goes with it, once the window has handled
    // WM_CREATE.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->instance = instance;
    w->parent = parent;
    w->owner = owner;
    // The menu argument has two meanings: for a child window it carries the control's identifier.
    if (style & WS_CHILD)
        w->id = reinterpret_cast<UINT_PTR>(menu);
    else
        w->menu = menu;
    w->extra.assign(extraStorage(cls->wndExtra), 0);
    // Clamped before anything is stored, so the window, its restore place and the CREATESTRUCT all
    // carry the same numbers.
    x = ClampWindowCoord(x);
    y = ClampWindowCoord(y);
    width = ClampWindowSize(width);
    height = ClampWindowSize(height);
    w->rect = RECT{x, y, x + width, y + height};
    w->normal = w->rect;
    w->handle = MakeHandle<HWND>(HandleKind::Window, w);
    linkChild(parent, w);
    HWND hwnd = w->handle;
    // Remembers which window was active when an unowned one was made; keptAbove uses it to decide
    // what a message box without an owner stays above. It is kept as a handle, since that window
    // may be gone by then.
    if (parent == Desktop() && !owner)
        if (Window* active = ActiveWindow()) w->raisedBy = active->handle;
    // The backend hears of the window before its procedure gets any message. TopLevelChanged
    // ignores a window without this record, so changes made while handling WM_NCCREATE or
    // WM_CREATE would otherwise not be passed on.
    if (parent == Desktop()) TopLevelCreated(w);

    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parentHandle;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
        MINMAXINFO mmi{};
        mmi.ptMaxSize = POINT{screen::Width(), screen::Height()};
        mmi.ptMaxTrackSize = mmi.ptMaxSize;
        mmi.ptMinTrackSize =
            POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        Send(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    }
    if (!FromHandle(hwnd)) return nullptr;
    // A zero answer to WM_NCCREATE, like -1 to WM_CREATE below, refuses the creation. The window
    // may already have destroyed itself by then, so DestroyWindow is called only if the handle
    // still works.
    if (!Send(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (FromHandle(hwnd)) DestroyWindow(hwnd);
        return nullptr;
    }
    if (!FromHandle(hwnd)) return nullptr;
    w->created = true;
    CalcClient(w);
    if (Send(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (FromHandle(hwnd)) DestroyWindow(hwnd);
        return nullptr;
    }
    if (!FromHandle(hwnd)) return nullptr;
    Send(w, WM_SIZE, SIZE_RESTORED,
         MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
    Send(w, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
    if (!FromHandle(hwnd)) return nullptr;
    if ((style & WS_CHILD) && !(exStyle & WS_EX_NOPARENTNOTIFY)) {
        // The notice climbs from parent to parent as long as each one is itself a child without
        // WS_EX_NOPARENTNOTIFY. For a button in a panel in a dialog, both the panel and the dialog
        // are told, and it stops at the dialog.
        for (Window* p = parent; p && p != Desktop(); p = p->parent) {
            Send(p, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, w->id), reinterpret_cast<LPARAM>(hwnd));
            if (!(p->style & WS_CHILD) || (p->exStyle & WS_EX_NOPARENTNOTIFY)) break;
        }
    }
    if (!FromHandle(hwnd)) return nullptr;
    // Tests the style that was asked for, as the window's own copy had WS_VISIBLE removed. If both
    // states are requested, maximised wins over minimised.
    if (style & WS_VISIBLE) {
        if (style & WS_MAXIMIZE)
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        else if (style & WS_MINIMIZE)
            ShowWindow(hwnd, SW_SHOWMINIMIZED);
        else
            ShowWindow(hwnd, SW_SHOW);
    }
    return FromHandle(hwnd) ? hwnd : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w || w == Desktop()) return FALSE;
    // A second call from within the window's own destroy messages ends here, so the sequence runs
    // once for each window.
    if (w->destroyed) return TRUE;
    w->destroyed = true;
    // Owned windows go first, as Win32 destroys them before their owner.
    if (IsTopLevel(w)) {
        auto tops = Desktop()->children;
        for (Window* t : tops)
            if (t->owner == w && FromHandle(t->handle)) DestroyWindow(t->handle);
    }
    if ((w->style & WS_CHILD) && !(w->exStyle & WS_EX_NOPARENTNOTIFY) && w->parent) {
        Send(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, w->id),
             reinterpret_cast<LPARAM>(hwnd));
    }
    if (!FromHandle(hwnd)) return TRUE;
    // Hidden while the window and its children are still whole, so that the hiding is handled like
    // any other before WM_DESTROY arrives.
    if (w->Visible()) {
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Done here and once more before the release, because the destroy messages in between run the
    // program's code.
    OnWindowGone(w);
    if (FromHandle(hwnd)) sendDestroyTree(w);
    if (FromHandle(hwnd)) sendNcDestroyTree(w);
    if (FromHandle(hwnd)) {
        // Windows destroyed by their parent's WM_DESTROY handling are gone already.
        OnWindowGone(w);
        releaseTree(w);
    }
    BumpGeometry();
    return TRUE;
}

namespace plat::wm {
// Frees windows whose procedures have all returned since they were destroyed.
void CollectGarbage() {
    // A window stays here while busy is above zero, that is while a call into its procedure has
    // not returned. Its handle is already dead, so only the memory is left to free.
    auto& g = state().graveyard;
    for (auto it = g.begin(); it != g.end();) {
        if ((*it)->busy == 0) {
            freeWindow(*it);
            it = g.erase(it);
        } else {
            ++it;
        }
    }
}
}  // namespace plat::wm

// ---- Queries ---------------------------------------------------------------------------

BOOL WINAPI IsWindow(HWND hwnd) {
    return FromHandle(hwnd) != nullptr;
}

BOOL WINAPI IsWindowVisible(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w && ReallyVisible(w);
}

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL WINAPI IsIconic(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

BOOL WINAPI IsZoomed(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

BOOL WINAPI IsChild(HWND parentHandle, HWND hwnd) {
    Window* p = FromHandle(parentHandle);
    Window* w = FromHandle(hwnd);
    if (!p || !w) return FALSE;
    // Climbs only through windows with WS_CHILD, so grandchildren count, but an owned window is
    // not a child of its owner, and a window is not its own child.
    for (; w && (w->style & WS_CHILD); w = w->parent)
        if (w->parent == p) return TRUE;
    return FALSE;
}

BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
    // Returns whether the window was disabled before, not whether the call succeeded. WM_ENABLE is
    // sent only when the state really changes.
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        Send(w, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        // Sent while the window is still enabled, so it can end a drag or another mode it is in.
        // Handling it may destroy the window, hence the check after it.
        Send(w, WM_CANCELMODE, 0, 0);
        if (!FromHandle(hwnd)) return FALSE;
        w->style |= WS_DISABLED;
        // A disabled window may not keep the keyboard, nor may a child inside it, so the focus is
        // dropped in both cases.
        if (GetFocus() && (GetFocus() == hwnd || IsChild(hwnd, GetFocus()))) SetFocus(nullptr);
        if (GetCapture() == hwnd) ReleaseCapture();
        Send(w, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

HWND WINAPI GetParent(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    if (w->style & WS_CHILD) return w->parent ? w->parent->handle : nullptr;
    // Only a popup reports its owner here, as in Win32. For an overlapped window with an owner the
    // result is null, and GetWindow with GW_OWNER finds the owner.
    if ((w->style & WS_POPUP) && w->owner) return w->owner->handle;
    return nullptr;
}

HWND WINAPI GetAncestor(HWND hwnd, UINT flags) {
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    switch (flags) {
        case GA_PARENT: return w->parent ? w->parent->handle : nullptr;
        case GA_ROOT: return TopLevelOf(w)->handle;
        case GA_ROOTOWNER: {
            // Follows the owners to the end: for a message box owned by a dialog that the main
            // window owns, the result is the main window.
            Window* t = TopLevelOf(w);
            while (t->owner) t = t->owner;
            return t->handle;
        }
        default: return nullptr;
    }
}

HWND WINAPI SetParent(HWND hwnd, HWND newParent) {
    Window* w = FromHandle(hwnd);
    Window* p = newParent ? FromHandle(newParent) : Desktop();
    if (!w || !p || w == p) return nullptr;
    for (Window* a = p; a; a = a->parent)
        if (a == w) return nullptr;  // no cycles
    HWND old = w->parent ? w->parent->handle : nullptr;
    bool wasVisible = w->Visible();
    // Hidden during the move and shown again afterwards without activation, so what the display
    // shows is never a window halfway between two parents.
    if (wasVisible) ShowWindow(hwnd, SW_HIDE);
    // The backend knows only top-level windows. Its record is dropped while w still hangs under
    // the desktop, and a new one is made below if the new parent is the desktop. The rect stays as
    // it is and now counts from the new parent's client area.
    if (IsTopLevel(w)) TopLevelGone(w);
    unlinkChild(w);
    w->parent = p;
    if (p == Desktop()) {
        w->style &= ~WS_CHILD;
        p->children.insert(p->children.begin(), w);
    } else {
        // A moved window goes on top of its new siblings, unlike a newly created child, which
        // linkChild puts below them.
        w->style |= WS_CHILD;
        p->children.insert(p->children.begin(), w);
    }
    BumpGeometry();
    if (p == Desktop()) TopLevelCreated(w);
    if (wasVisible) ShowWindow(hwnd, SW_SHOWNA);
    // A window that was top-level had no parent in Win32's sense, so the desktop is reported as
    // null.
    return old == Desktop()->handle ? nullptr : old;
}

HWND WINAPI GetWindow(HWND hwnd, UINT cmd) {
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    // The list runs from the top down: FIRST is the topmost sibling, LAST the lowest, NEXT the one
    // just below and PREV the one just above. Asked of the desktop, which is in no list, NEXT and
    // PREV give null.
    auto& sibs = w->parent ? w->parent->children : Desktop()->children;
    switch (cmd) {
        case GW_CHILD: return w->children.empty() ? nullptr : w->children.front()->handle;
        case GW_HWNDFIRST: return sibs.empty() ? nullptr : sibs.front()->handle;
        case GW_HWNDLAST: return sibs.empty() ? nullptr : sibs.back()->handle;
        case GW_HWNDNEXT:
        case GW_HWNDPREV: {
            auto it = std::find(sibs.begin(), sibs.end(), w);
            if (it == sibs.end()) return nullptr;
            if (cmd == GW_HWNDNEXT) return (it + 1) == sibs.end() ? nullptr : (*(it + 1))->handle;
            return it == sibs.begin() ? nullptr : (*(it - 1))->handle;
        }
        case GW_OWNER: return w->owner ? w->owner->handle : nullptr;
        default: return nullptr;
    }
}

HWND WINAPI GetTopWindow(HWND hwnd) {
    Window* w = hwnd ? FromHandle(hwnd) : Desktop();
    if (!w || w->children.empty()) return nullptr;
    return w->children.front()->handle;
}

HWND WINAPI GetDesktopWindow() {
    return Desktop()->handle;
}

namespace {

// Visits each child and then that child's own descendants before the next sibling. FALSE means the
// callback asked to stop, and it is passed up so that every level stops.
BOOL enumChildren(Window* parent, WNDENUMPROC proc, LPARAM lParam) {
    // Walk a snapshot, skipping windows destroyed meanwhile.
    std::vector<HWND> snapshot;
    for (Window* c : parent->children) snapshot.push_back(c->handle);
    for (HWND h : snapshot) {
        Window* c = FromHandle(h);
        if (!c) continue;
        if (!proc(h, lParam)) return FALSE;
        // Looked up again because the callback may have destroyed the window it was shown.
        c = FromHandle(h);
        if (c && !enumChildren(c, proc, lParam)) return FALSE;
    }
    return TRUE;
}

}  // namespace

BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    Window* p = parent ? FromHandle(parent) : Desktop();
    if (!p || !proc) return FALSE;
    enumChildren(p, proc, lParam);
    return TRUE;
}

BOOL WINAPI EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    // A copy of the handles, as the callback may create, destroy or restack windows. Hidden
    // windows are listed too, the topmost first.
    std::vector<HWND> snapshot;
    for (Window* c : Desktop()->children) snapshot.push_back(c->handle);
    for (HWND h : snapshot)
        if (FromHandle(h) && !proc(h, lParam)) break;
    return TRUE;
}

HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName) {
    // Searches from the top down, so the topmost match wins. A class name that is not registered
    // gives a null class, which no window has, and so finds nothing.
    for (Window* w : Desktop()->children) {
        if (className) {
            WindowClass* c = findClass(className, nullptr);
            if (w->cls != c) continue;
        }
        if (windowName && w->text != windowName) continue;
        return w->handle;
    }
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return (w && (w->style & WS_CHILD)) ? static_cast<int>(w->id) : 0;
}

HWND WINAPI GetDlgItem(HWND dialog, int id) {
    Window* d = FromHandle(dialog);
    if (!d) return nullptr;
    // Identifiers also match on their low 16 bits: a control stored with 0xFFFF is found when -1
    // is asked for. Only direct children are searched, and the first match wins.
    for (Window* c : d->children)
        if (static_cast<int>(static_cast<WORD>(c->id)) == static_cast<int>(static_cast<WORD>(id)) ||
            static_cast<int>(c->id) == id)
            return c->handle;
    return nullptr;
}

// ---- Window and class data ---------------------------------------------------------------

namespace {

// Checks an index against the declared size, not the doubled storage. A pointer counts as 4 bytes:
// with 4 declared, index 0 is accepted for a pointer (0 + 4 <= 4) and index 4 is refused.
bool extraSlot(const std::vector<uint8_t>& bytes, int index, size_t size) {
    size_t declared = (bytes.size() - 8) / kSlotScale;
    return index >= 0 && static_cast<size_t>(index) + std::min<size_t>(size, 4) <= declared;
}

// Gives zero for an index out of range. The copy by memcpy allows any offset, since an index of 2
// puts an 8-byte value at byte 4.
template <class T>
T readExtra(const std::vector<uint8_t>& bytes, int index) {
    T v{};
    if (extraSlot(bytes, index, sizeof(T)))
        std::memcpy(&v, bytes.data() + static_cast<size_t>(index) * kSlotScale, sizeof(T));
    return v;
}

// Returns the previous value, or zero with the last error set if the index is out of range, in
// which case nothing is written.
template <class T>
T writeExtra(std::vector<uint8_t>& bytes, int index, T value) {
    T old = readExtra<T>(bytes, index);
    if (extraSlot(bytes, index, sizeof(T))) {
        // A 32-bit write clears the slot's upper half, so a later pointer-sized
        // read gives the value zero-extended.
        std::memset(bytes.data() + static_cast<size_t>(index) * kSlotScale, 0,
                    std::max<size_t>(sizeof(T), 4) * (sizeof(T) < 8 ? 2 : 1));
        std::memcpy(bytes.data() + static_cast<size_t>(index) * kSlotScale, &value, sizeof(T));
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
    }
    return old;
}

// Indexes from zero up address the window's extra bytes, negative ones the fixed fields. ptr
// chooses the width of the extra slot; the fixed fields come back in full width and the 32-bit
// callers cut them.
LONG_PTR getLong(Window* w, int index, bool ptr) {
    if (index >= 0)
        return ptr ? readExtra<LONG_PTR>(w->extra, index) : readExtra<LONG>(w->extra, index);
    switch (index) {
        case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
        case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
        case GWLP_HWNDPARENT:
            return reinterpret_cast<LONG_PTR>((w->style & WS_CHILD) ? w->parent->handle
                                              : w->owner            ? w->owner->handle
                                                                    : nullptr);
        case GWLP_ID: return static_cast<LONG_PTR>(w->id);
        case GWL_STYLE: return static_cast<LONG>(w->style);
        case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
        case GWLP_USERDATA: return w->userData;
        default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    }
}

// Writes what getLong reads, with the same split of the indexes, and returns the value from before
// the change.
LONG_PTR setLong(Window* w, int index, LONG_PTR value, bool ptr) {
    if (index >= 0)
        return ptr ? writeExtra<LONG_PTR>(w->extra, index, value)
                   : writeExtra<LONG>(w->extra, index, static_cast<LONG>(value));
    LONG_PTR old = getLong(w, index, ptr);
    switch (index) {
        case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
        case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
        case GWLP_ID: w->id = static_cast<UINT_PTR>(value); break;
        case GWLP_USERDATA: w->userData = value; break;
        case GWLP_HWNDPARENT:
            // Changes the owner only; a child's parent is left alone here and is changed through
            // SetParent. A value that is no window clears the owner.
            if (!(w->style & WS_CHILD)) {
                Window* o = FromHandle(reinterpret_cast<HWND>(value));
                w->owner = o ? TopLevelOf(o) : nullptr;
            }
            break;
        case GWL_STYLE:
        case GWL_EXSTYLE: {
            STYLESTRUCT ss{};
            ss.styleOld = static_cast<DWORD>(index == GWL_STYLE ? w->style : w->exStyle);
            ss.styleNew = static_cast<DWORD>(value);
            // The procedure gets a pointer to ss and may edit styleNew, so the stored style is
            // what it left there and not necessarily the caller's value.
            Send(w, WM_STYLECHANGING, index, reinterpret_cast<LPARAM>(&ss));
            if (index == GWL_STYLE)
                w->style = ss.styleNew;
            else
                w->exStyle = ss.styleNew;
            Send(w, WM_STYLECHANGED, index, reinterpret_cast<LPARAM>(&ss));
            // Styles such as WS_CLIPSIBLINGS decide what VisibleRegion leaves of a window, so a
            // new style counts as a change of geometry.
            BumpGeometry();
            break;
        }
        default: return 0;
    }
    return old;
}

}  // namespace

LONG WINAPI GetWindowLongA(HWND hwnd, int index) {
    Window* w = FromHandle(hwnd);
    return w ? static_cast<LONG>(getLong(w, index, false)) : 0;
}

LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
    Window* w = FromHandle(hwnd);
    return w ? static_cast<LONG>(setLong(w, index, value, false)) : 0;
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) {
    Window* w = FromHandle(hwnd);
    return w ? getLong(w, index, true) : 0;
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = FromHandle(hwnd);
    return w ? setLong(w, index, value, true) : 0;
}

namespace {

ULONG_PTR getClassLong(WindowClass* c, int index, bool ptr) {
    if (index >= 0)
        return ptr ? readExtra<ULONG_PTR>(c->extra, index) : readExtra<DWORD>(c->extra, index);
    switch (index) {
        case GCLP_MENUNAME: return 0;
        case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c->background);
        case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c->cursor);
        case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c->icon);
        case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c->iconSmall);
        case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c->instance);
        case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c->wndExtra);
        case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(c->clsExtra);
        case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c->proc);
        case GCL_STYLE: return c->style;
        default: return 0;
    }
}

// A change here reaches every window of the class, as they all read the one WindowClass. Fields
// not listed, among them the two extra sizes, cannot be set and give 0.
ULONG_PTR setClassLong(WindowClass* c, int index, LONG_PTR value, bool ptr) {
    if (index >= 0)
        return ptr ? writeExtra<ULONG_PTR>(c->extra, index, static_cast<ULONG_PTR>(value))
                   : writeExtra<DWORD>(c->extra, index, static_cast<DWORD>(value));
    ULONG_PTR old = getClassLong(c, index, ptr);
    // Handles are below 2^32, so the 32-bit calls can carry them too.
    switch (index) {
        case GCLP_HBRBACKGROUND: c->background = reinterpret_cast<HBRUSH>(value); break;
        case GCLP_HCURSOR: c->cursor = reinterpret_cast<HCURSOR>(value); break;
        case GCLP_HICON: c->icon = reinterpret_cast<HICON>(value); break;
        case GCLP_HICONSM: c->iconSmall = reinterpret_cast<HICON>(value); break;
        // Windows copied the procedure when they were created, so this affects only those created
        // later.
        case GCLP_WNDPROC: c->proc = reinterpret_cast<WNDPROC>(value); break;
        case GCL_STYLE: c->style = static_cast<UINT>(value); break;
        default: return 0;
    }
    return old;
}

}  // namespace

DWORD WINAPI GetClassLongA(HWND hwnd, int index) {
    Window* w = FromHandle(hwnd);
    return w ? static_cast<DWORD>(getClassLong(w->cls, index, false)) : 0;
}

DWORD WINAPI SetClassLongA(HWND hwnd, int index, LONG value) {
    Window* w = FromHandle(hwnd);
    // Goes through DWORD so that the value is extended with zeros: a handle of 0x80000010 would
    // otherwise become 0xFFFFFFFF80000010.
    return w ? static_cast<DWORD>(setClassLong(w->cls, index, static_cast<DWORD>(value), false))
             : 0;
}

ULONG_PTR WINAPI GetClassLongPtrA(HWND hwnd, int index) {
    Window* w = FromHandle(hwnd);
    return w ? getClassLong(w->cls, index, true) : 0;
}

ULONG_PTR WINAPI SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = FromHandle(hwnd);
    return w ? setClassLong(w->cls, index, value, true) : 0;
}

WORD WINAPI GetClassWord(HWND hwnd, int index) {
    Window* w = FromHandle(hwnd);
    return w ? static_cast<WORD>(getClassLong(w->cls, index, false)) : 0;
}

// ---- Window text --------------------------------------------------------------------------

int WINAPI GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Emptied before the handle is looked up, so a caller that passes a dead window still gets a
    // valid empty string.
    buffer[0] = 0;
    Window* w = FromHandle(hwnd);
    if (!w) return 0;
    // The text is asked for by message, as the length and the setting below are, so a window
    // procedure that keeps its own text can answer for it.
    return static_cast<int>(
        Send(w, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int WINAPI GetWindowTextLengthA(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w ? static_cast<int>(Send(w, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
    Window* w = FromHandle(hwnd);
    return w ? static_cast<BOOL>(Send(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text))) : FALSE;
}
