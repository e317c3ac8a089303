// The menu loop: a modal loop that follows the mouse and the keyboard
// through a window's menu bar and the pop-up menus it opens, or through a
// pop-up menu of TrackPopupMenu. Pop-ups are top-level windows of the layer
// above everything else; the windows they covered repaint when they close.
//
// The loop sends the owner WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP
// for every pop-up it opens, WM_MENUSELECT as the selection moves (and with
// 0xFFFF when it closes), WM_MENUCHAR for unknown mnemonics and
// WM_EXITMENULOOP; the chosen command is posted as WM_COMMAND (WM_SYSCOMMAND
// to the window whose system menu it came from).
//
// A press off the menus ends the loop and still does its work: it goes back
// to the input and reaches the window under it once the loop has let the
// mouse go, so that one click both closes a menu and picks a tool, starts a
// drag or opens another menu. Only a press on what opened the menu (its
// title on the bar, the caption icon of a system menu) just closes it.
#include <algorithm>
#include <cctype>

#include "core/screen.h"
#include "menu.h"
#include "plat/modal.h"
#include "user/wm.h"

namespace plat::menus {
namespace {

constexpr char kPopupClass[] = "#32768";
constexpr int kSubOverlap = 3;
constexpr int kPopupBorder = 3;  // a pop-up's frame: sub-menus line up with its items

struct Level {
    HMENU menu = nullptr;
    HWND wnd = nullptr;  // the pop-up window; null for the bar
    int sel = -1;
    HWND sysOwner = nullptr;  // a system menu: commands go to this window
    RECT screen{};
};

struct Tracker {
    HWND owner = nullptr;      // gets the notifications and the command
    HWND bar = nullptr;        // the window whose bar is tracked; null for TrackPopupMenu
    HWND sysIconOf = nullptr;  // a system menu: the window whose caption icon it belongs to
    std::vector<Level> levels;
    UINT flags = 0;
    bool notify = true;
    bool done = false;
    bool chosen = false;
    UINT_PTR chosenId = 0;
    HWND chosenSys = nullptr;
};

Tracker* gTracker = nullptr;
struct {
    HWND hwnd = nullptr;
    int button = -1;
} gPressed;

// ---- Pop-up windows ---------------------------------------------------------------

Level* levelOf(HWND hwnd) {
    if (!gTracker) return nullptr;
    for (Level& l : gTracker->levels)
        if (l.wnd == hwnd) return &l;
    return nullptr;
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            Level* l = levelOf(hwnd);
            if (Menu* m = l ? Get(l->menu) : nullptr) {
                RECT rc;
                GetClientRect(hwnd, &rc);
                DrawPopup(m, hdc, rc, l->sel);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_NCHITTEST: return HTCLIENT;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

void registerPopupClass() {
    WNDCLASSEXA wc{};
    if (GetClassInfoExA(nullptr, kPopupClass, &wc)) return;
    wc.cbSize = sizeof(wc);
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = PopupProc;
    wc.lpszClassName = kPopupClass;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wm::RegisterBuiltinClass(wc);
}

// ---- Geometry --------------------------------------------------------------------

RECT screenRectOf(wm::Window* w, RECT r) {
    POINT o = wm::WindowOrigin(w);
    OffsetRect(&r, o.x, o.y);
    return r;
}

// The bar item under a screen point, -1 for none.
int barItemAt(wm::Window* w, POINT pt) {
    Menu* m = Get(w->menu);
    if (!m) return -1;
    RECT bar = screenRectOf(w, BarRect(w));
    if (!PtInRect(&bar, pt)) return -1;
    POINT p{pt.x - bar.left, pt.y - bar.top};
    for (size_t i = 0; i < m->items.size(); ++i)
        if (PtInRect(&m->items[i].rect, p)) return static_cast<int>(i);
    return -1;
}

int mdiButtonAt(wm::Window* w, POINT pt) {
    Menu* m = Get(w->menu);
    if (!m || !m->mdiChild || !IsWindow(m->mdiChild)) return -1;
    RECT bar = screenRectOf(w, BarRect(w));
    for (int i = 0; i < 3; ++i) {
        RECT b = m->mdiButtons[i];
        OffsetRect(&b, bar.left, bar.top);
        if (PtInRect(&b, pt)) return i;
    }
    return -1;
}

// Where a point is: the level (deepest first) and the item, -1 for none.
void locate(Tracker& t, POINT pt, int& level, int& item) {
    level = item = -1;
    for (int i = static_cast<int>(t.levels.size()) - 1; i >= 0; --i) {
        Level& l = t.levels[static_cast<size_t>(i)];
        if (!l.wnd) {
            wm::Window* w = wm::FromHandle(t.bar);
            RECT bar = w ? screenRectOf(w, BarRect(w)) : RECT{};
            if (PtInRect(&bar, pt)) {
                level = i;
                item = barItemAt(w, pt);
                return;
            }
            continue;
        }
        if (!PtInRect(&l.screen, pt)) continue;
        level = i;
        Menu* m = Get(l.menu);
        POINT p{pt.x - l.screen.left, pt.y - l.screen.top};
        for (size_t k = 0; m && k < m->items.size(); ++k)
            if (!m->items[k].Separator() && PtInRect(&m->items[k].rect, p))
                item = static_cast<int>(k);
        return;
    }
}

// ---- Notifications and drawing ------------------------------------------------------

bool isSystemLevel(const Level& l) {
    Menu* m = Get(l.menu);
    return l.sysOwner || (m && m->sysMenuOf);
}

void repaintLevel(Tracker& t, size_t i) {
    if (i >= t.levels.size()) return;
    if (HWND w = t.levels[i].wnd) {
        InvalidateRect(w, nullptr, FALSE);
        UpdateWindow(w);
    } else if (wm::Window* bar = wm::FromHandle(t.bar)) {
        RepaintBar(bar);
    }
}

void notifySelect(Tracker& t, size_t i, bool mouse) {
    if (!t.notify) return;
    Level& l = t.levels[i];
    Menu* m = Get(l.menu);
    if (!m || l.sel < 0 || static_cast<size_t>(l.sel) >= m->items.size()) return;
    const Item& it = m->items[static_cast<size_t>(l.sel)];
    UINT flags = (it.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_BITMAP | MF_OWNERDRAW |
                              MF_HELP | MF_DEFAULT)) |
                 MF_HILITE;
    if (mouse) flags |= MF_MOUSESELECT;
    if (isSystemLevel(l) || it.sysOwner) flags |= MF_SYSMENU;
    WORD lo = static_cast<WORD>(it.id);
    if (it.Popup()) {
        flags |= MF_POPUP;
        lo = static_cast<WORD>(l.sel);
    }
    wm::Send(wm::FromHandle(t.owner), WM_MENUSELECT, MAKEWPARAM(lo, flags),
             reinterpret_cast<LPARAM>(l.menu));
}

void select(Tracker& t, size_t i, int item, bool mouse) {
    Level& l = t.levels[i];
    if (l.sel == item) return;
    l.sel = item;
    repaintLevel(t, i);
    notifySelect(t, i, mouse);
}

void closeFrom(Tracker& t, size_t first) {
    while (t.levels.size() > first) {
        HWND w = t.levels.back().wnd;
        t.levels.pop_back();
        if (w) DestroyWindow(w);
    }
}

int firstSelectable(Menu* m, int from, int dir) {
    int n = static_cast<int>(m->items.size());
    for (int k = 1; k <= n; ++k) {
        int i = ((from + dir * k) % n + n) % n;
        if (!m->items[static_cast<size_t>(i)].Separator()) return i;
    }
    return -1;
}

// Places a pop-up of size `s` below a bar item or beside a pop-up item.
POINT placeSub(Tracker& t, const Level& parent, const Item& it, SIZE s) {
    int sw = screen::Width(), sh = screen::Height();
    POINT p;
    if (!parent.wnd) {
        wm::Window* w = wm::FromHandle(t.bar);
        RECT bar = w ? screenRectOf(w, BarRect(w)) : RECT{};
        RECT ir = it.rect;
        OffsetRect(&ir, bar.left, bar.top);
        p = POINT{ir.left, ir.bottom};
        if (p.y + s.cy > sh && ir.top - s.cy >= 0) p.y = ir.top - s.cy;
    } else {
        p = POINT{parent.screen.right - kSubOverlap,
                  parent.screen.top + it.rect.top - kPopupBorder};
        if (p.x + s.cx > sw) p.x = parent.screen.left - s.cx + kSubOverlap;
        if (p.y + s.cy > sh) p.y = sh - s.cy;
    }
    p.x = std::max<LONG>(0, std::min<LONG>(p.x, sw - s.cx));
    p.y = std::max<LONG>(0, p.y);
    return p;
}

// Shows a pop-up window for `menu` at `at` as a new level.
bool showLevel(Tracker& t, HMENU menu, HWND sysOwner, POINT at, SIZE s) {
    registerPopupClass();
    HWND w = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupClass, "", WS_POPUP, at.x,
                             at.y, s.cx, s.cy, t.owner, nullptr, nullptr, nullptr);
    if (!w) return false;
    Level l;
    l.menu = menu;
    l.wnd = w;
    l.sysOwner = sysOwner;
    l.screen = RECT{at.x, at.y, at.x + s.cx, at.y + s.cy};
    t.levels.push_back(l);
    SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    UpdateWindow(w);
    return true;
}

// Opens the pop-up of the selected item of level i.
void openSub(Tracker& t, size_t i, bool selectFirst) {
    closeFrom(t, i + 1);
    Level parent = t.levels[i];
    Menu* m = Get(parent.menu);
    if (!m || parent.sel < 0 || static_cast<size_t>(parent.sel) >= m->items.size()) return;
    Item it = m->items[static_cast<size_t>(parent.sel)];
    if (!it.Popup() || !it.Enabled()) return;
    Menu* sm = Get(it.sub);
    HWND sysOwner = it.sysOwner ? it.sysOwner : (sm ? sm->sysMenuOf : nullptr);
    if (sysOwner) UpdateSystemMenu(sysOwner, it.sub);
    if (t.notify)
        wm::Send(wm::FromHandle(t.owner), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(it.sub),
                 MAKELPARAM(parent.sel, sysOwner ? TRUE : FALSE));
    if (!IsWindow(t.owner) || !(sm = Get(it.sub)) || sm->items.empty()) return;
    SIZE s = MeasurePopup(sm);
    if (!showLevel(t, it.sub, sysOwner, placeSub(t, parent, it, s), s)) return;
    if (selectFirst) select(t, t.levels.size() - 1, firstSelectable(sm, -1, 1), false);
}

void choose(Tracker& t, size_t i, int item) {
    Level& l = t.levels[i];
    Menu* m = Get(l.menu);
    const Item& it = m->items[static_cast<size_t>(item)];
    t.chosen = true;
    t.chosenId = it.id;
    t.chosenSys = l.sysOwner ? l.sysOwner : m->sysMenuOf;
    t.done = true;
}

void cancel(Tracker& t) {
    t.chosen = false;
    t.done = true;
}

// ---- Input ----------------------------------------------------------------------------

bool isButtonDown(UINT msg) {
    return msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN ||
           msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
}

void onMouseMove(Tracker& t, int level, int item) {
    if (level < 0) {
        // Off the menus: the deepest pop-up loses its selection (its
        // parents keep theirs, the item whose sub-menu is open).
        size_t last = t.levels.size() - 1;
        if (t.levels[last].wnd) select(t, last, -1, true);
        return;
    }
    size_t i = static_cast<size_t>(level);
    if (!t.levels[i].wnd) {
        // Over the bar: with a pop-up open, the pop-up follows the pointer.
        if (t.levels.size() > 1 && item >= 0 && item != t.levels[i].sel) {
            closeFrom(t, 1);
            select(t, 0, item, true);
            openSub(t, 0, false);
        }
        return;
    }
    if (item < 0 || item == t.levels[i].sel) return;
    closeFrom(t, i + 1);
    select(t, i, item, true);
    openSub(t, i, false);
}

// Whether a point is on the caption icon of the window whose system menu is
// tracked.
bool onSysIcon(const Tracker& t, POINT pt) {
    wm::Window* w = wm::FromHandle(t.sysIconOf);
    return w && WindowFromPoint(pt) == t.sysIconOf && wm::DefNcHitTest(w, pt) == HTSYSMENU;
}

// A press off the menus: the loop ends, and the press goes on to the window
// under it (a press on a system menu's own icon only closes the menu).
void pressOff(Tracker& t, const MSG& press) {
    cancel(t);
    if (!onSysIcon(t, press.pt)) wm::ReturnPress(press);
}

void onButtonDown(Tracker& t, const MSG& press, int level, int item) {
    if (level < 0) {
        pressOff(t, press);
        return;
    }
    size_t i = static_cast<size_t>(level);
    if (!t.levels[i].wnd) {
        if (item < 0) {
            pressOff(t, press);  // the bar beside its titles: the window's own
            return;
        }
        if (item == t.levels[0].sel && t.levels.size() > 1) {
            cancel(t);  // a second press on the open title closes the menu
            return;
        }
        closeFrom(t, 1);
        select(t, 0, item, true);
        openSub(t, 0, false);
        return;
    }
    if (item >= 0 && item != t.levels[i].sel) onMouseMove(t, level, item);
}

void onButtonUp(Tracker& t, UINT msg, int level, int item) {
    bool accepted = msg == WM_LBUTTONUP || (msg == WM_RBUTTONUP && (t.flags & TPM_RIGHTBUTTON));
    if (!accepted || level < 0 || item < 0) return;
    size_t i = static_cast<size_t>(level);
    if (!t.levels[i].wnd) return;
    Menu* m = Get(t.levels[i].menu);
    if (!m) return;
    const Item& it = m->items[static_cast<size_t>(item)];
    if (it.Popup()) {
        if (t.levels.size() <= i + 1) {
            select(t, i, item, true);
            openSub(t, i, false);
        }
        return;
    }
    if (it.Enabled()) choose(t, i, item);
}

void onMouse(Tracker& t, const MSG& msg) {
    int level, item;
    locate(t, msg.pt, level, item);
    if (msg.message == WM_MOUSEMOVE)
        onMouseMove(t, level, item);
    else if (isButtonDown(msg.message))
        onButtonDown(t, msg, level, item);
    else if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP ||
             msg.message == WM_MBUTTONUP)
        onButtonUp(t, msg.message, level, item);
}

// Moves the bar selection by one, keeping a pop-up open if one was.
void moveBar(Tracker& t, int dir) {
    Menu* m = Get(t.levels[0].menu);
    if (!m || m->items.empty()) return;
    bool wasOpen = t.levels.size() > 1;
    int n = static_cast<int>(m->items.size());
    int next = ((t.levels[0].sel + dir) % n + n) % n;
    closeFrom(t, 1);
    select(t, 0, next, false);
    if (wasOpen) openSub(t, 0, true);
}

// Acts on the selected item of the deepest level (Enter).
void activate(Tracker& t) {
    size_t i = t.levels.size() - 1;
    Level& l = t.levels[i];
    Menu* m = Get(l.menu);
    if (!m || l.sel < 0) return;
    const Item& it = m->items[static_cast<size_t>(l.sel)];
    if (it.Popup())
        openSub(t, i, true);
    else if (it.Enabled() && !it.Separator() && l.wnd)
        choose(t, i, l.sel);
}

void onKeyDown(Tracker& t, WPARAM vk, LPARAM lParam) {
    bool repeat = (lParam & (1L << 30)) != 0;
    size_t last = t.levels.size() - 1;
    bool onBar = !t.levels[last].wnd;
    size_t rootPopups = t.bar ? 1 : 0;  // levels before the first pop-up
    switch (vk) {
        case VK_MENU:
        case VK_F10:
            if (!repeat) cancel(t);
            return;
        case VK_ESCAPE:
            if (last == 0)
                cancel(t);
            else
                closeFrom(t, last);
            return;
        case VK_UP:
        case VK_DOWN:
            if (onBar) {
                openSub(t, last, true);
            } else if (Menu* m = Get(t.levels[last].menu)) {
                int from = t.levels[last].sel;
                if (from < 0) from = vk == VK_DOWN ? -1 : 0;
                select(t, last, firstSelectable(m, from, vk == VK_DOWN ? 1 : -1), false);
            }
            return;
        case VK_LEFT:
            if (last > rootPopups)
                closeFrom(t, last);
            else if (t.bar)
                moveBar(t, -1);
            return;
        case VK_RIGHT: {
            Menu* m = Get(t.levels[last].menu);
            int sel = t.levels[last].sel;
            if (!onBar && m && sel >= 0 && m->items[static_cast<size_t>(sel)].Popup() &&
                m->items[static_cast<size_t>(sel)].Enabled())
                openSub(t, last, true);
            else if (t.bar)
                moveBar(t, 1);
            return;
        }
        case VK_RETURN: activate(t); return;
        default: return;
    }
}

void onChar(Tracker& t, WPARAM ch) {
    size_t last = t.levels.size() - 1;
    Level& l = t.levels[last];
    Menu* m = Get(l.menu);
    if (!m) return;
    char key = static_cast<char>(std::toupper(static_cast<int>(ch & 0xFF)));
    std::vector<int> hits;
    for (size_t i = 0; i < m->items.size(); ++i)
        if (!m->items[i].Separator() && MnemonicOf(m->items[i].text) == key)
            hits.push_back(static_cast<int>(i));
    if (hits.empty()) {
        LRESULT r = 0;
        if (t.notify) {
            UINT kind = (l.wnd ? MF_POPUP : 0) | (isSystemLevel(l) ? MF_SYSMENU : 0);
            r = wm::Send(wm::FromHandle(t.owner), WM_MENUCHAR, MAKEWPARAM(ch & 0xFF, kind),
                         reinterpret_cast<LPARAM>(l.menu));
        }
        if (!(m = Get(l.menu))) return;  // the owner may have changed the menu
        int idx = static_cast<int>(LOWORD(r));
        bool valid = idx >= 0 && static_cast<size_t>(idx) < m->items.size();
        switch (HIWORD(r)) {
            case MNC_CLOSE: cancel(t); return;
            case MNC_EXECUTE:
                if (valid) hits.push_back(idx);
                break;
            case MNC_SELECT:
                if (valid) select(t, last, idx, false);
                return;
            default: MessageBeep(0); return;
        }
    }
    if (hits.size() > 1) {
        // Items sharing a mnemonic: each press selects the next of them.
        auto next = std::upper_bound(hits.begin(), hits.end(), l.sel);
        select(t, last, next == hits.end() ? hits.front() : *next, false);
        return;
    }
    select(t, last, hits.front(), false);
    const Item& it = m->items[static_cast<size_t>(hits.front())];
    if (it.Popup())
        openSub(t, last, true);
    else if (it.Enabled() && l.wnd)
        choose(t, last, hits.front());
}

bool isMouse(UINT msg) {
    return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST;
}

void runLoop(Tracker& t) {
    while (!t.done) {
        MSG m;
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            if (!IsWindow(t.owner)) return;
            continue;
        }
        if (!IsWindow(t.owner)) return;
        switch (m.message) {
            case WM_QUIT: PostQuitMessage(static_cast<int>(m.wParam)); return;
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                TranslateMessage(&m);
                onKeyDown(t, m.wParam, m.lParam);
                break;
            case WM_KEYUP:
            case WM_SYSKEYUP: break;
            case WM_CHAR:
            case WM_SYSCHAR: onChar(t, m.wParam); break;
            default:
                if (isMouse(m.message))
                    onMouse(t, m);
                else
                    DispatchMessageA(&m);
        }
        if (GetCapture() != t.owner) return;  // someone else took the mouse
    }
}

// Ends a loop however it ends (also when the harness unwinds it): the
// pop-ups go, the bar is drawn plain again, the mouse is released.
struct LoopGuard {
    Tracker& t;
    explicit LoopGuard(Tracker& tr) : t(tr) { gTracker = &t; }
    ~LoopGuard() {
        closeFrom(t, t.bar ? 1 : 0);
        if (!t.levels.empty()) t.levels[0].sel = -1;
        gTracker = nullptr;
        if (wm::Window* w = wm::FromHandle(t.bar)) RepaintBar(w);
        if (GetCapture() == t.owner) ReleaseCapture();
    }
};

std::string itemTexts(HMENU menu) {
    std::string out;
    Menu* m = Get(menu);
    for (size_t i = 0; m && i < m->items.size(); ++i) {
        if (i) out += '\n';
        out += m->items[i].Separator() ? std::string("-") : m->items[i].text;
    }
    return out;
}

// Asks the modal listener, if one is installed, for a choice; true when it
// answered.
bool askListener(Tracker& t, const char* kind, HMENU menu) {
    auto describe = [&](plat::ModalEvent& e) {
        e.kind = kind;
        e.text = itemTexts(menu);
        e.hwnd = t.owner;
        e.flags = t.flags;
        e.data = menu;
    };
    intptr_t result = 0;
    if (!AskModalListener(describe, result)) return false;
    t.chosen = result != 0;
    t.chosenId = static_cast<UINT_PTR>(result);
    t.done = true;
    return true;
}

void finish(Tracker& t, bool popupMenu) {
    if (!t.notify || !IsWindow(t.owner)) return;
    wm::Window* o = wm::FromHandle(t.owner);
    wm::Send(o, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    if (IsWindow(t.owner)) wm::Send(o, WM_EXITMENULOOP, popupMenu ? TRUE : FALSE, 0);
}

void post(const Tracker& t) {
    if (!t.chosen) return;
    if (t.chosenSys)
        PostMessageA(t.chosenSys, WM_SYSCOMMAND, t.chosenId, 0);
    else if (IsWindow(t.owner))
        PostMessageA(t.owner, WM_COMMAND, MAKEWPARAM(t.chosenId, 0), 0);
}

void begin(Tracker& t, HMENU menu, bool popupMenu) {
    if (!t.notify) return;
    wm::Window* o = wm::FromHandle(t.owner);
    wm::Send(o, WM_ENTERMENULOOP, popupMenu ? TRUE : FALSE, 0);
    if (IsWindow(t.owner)) wm::Send(o, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
}

// Follows a press on one of a maximised MDI child's buttons on the bar.
void trackMdiButton(wm::Window* w, int button) {
    HWND hwnd = w->handle;
    Menu* m = Get(w->menu);
    HWND child = m->mdiChild;
    RECT bar = screenRectOf(w, BarRect(w));
    RECT br = m->mdiButtons[button];
    OffsetRect(&br, bar.left, bar.top);
    gPressed = {hwnd, button};
    RepaintBar(w);
    SetCapture(hwnd);
    bool inside = true;
    while (true) {
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
            if (!IsWindow(hwnd)) break;
            if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) break;
            WaitMessage();
            continue;
        }
        bool now = PtInRect(&br, msg.pt) != 0;
        if (now != inside && IsWindow(hwnd)) {
            inside = now;
            gPressed.button = inside ? button : -1;
            RepaintBar(w);
        }
        if (msg.message == WM_LBUTTONUP) break;
    }
    gPressed = {};
    if (GetCapture() == hwnd) ReleaseCapture();
    if (!IsWindow(hwnd)) return;
    RepaintBar(w);
    static const UINT commands[3] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};
    if (inside && IsWindow(child)) SendMessageA(child, WM_SYSCOMMAND, commands[button], 0);
}

int barMnemonic(Menu* m, int key) {
    char k = static_cast<char>(std::toupper(key & 0xFF));
    for (size_t i = 0; i < m->items.size(); ++i)
        if (MnemonicOf(m->items[i].text) == k) return static_cast<int>(i);
    return -1;
}

BOOL trackPopup(HMENU menu, UINT flags, int x, int y, HWND owner, HWND sysIconOf);

// The system menu of a window, opened from the icon of its caption; its
// commands go to the window as WM_SYSCOMMAND.
void trackSystemMenu(wm::Window* w) {
    HWND hwnd = w->handle;
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    if (!sys) return;
    RECT in = wm::FrameInsets(w->style, w->exStyle);
    POINT o = wm::WindowOrigin(w);
    int x = o.x + in.left, y = o.y + in.top + wm::CaptionHeight(w->style, w->exStyle);
    UINT flags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON;
    // Where it does not fit below the caption (a window minimised at the
    // bottom of the screen), the menu opens above the window, off its caption.
    if (Menu* m = Get(sys);
        m && y + MeasurePopup(m).cy > screen::Height() && o.y - MeasurePopup(m).cy >= 0) {
        y = o.y;
        flags = (flags & ~TPM_TOPALIGN) | TPM_BOTTOMALIGN;
    }
    trackPopup(sys, flags, x, y, hwnd, hwnd);
}

void trackBar(wm::Window* w, POINT pt, int key) {
    if ((pt.x != -1 || pt.y != -1) && wm::DefNcHitTest(w, pt) == HTSYSMENU) {
        if (!gTracker) trackSystemMenu(w);
        return;
    }
    bool mouse = pt.x != -1 || pt.y != -1;
    // Alt+Space: the window's system menu; Alt+'-' on an MDI child: its own.
    if (!mouse && (key == ' ' || (key == '-' && w->IsChild()))) {
        if (!gTracker && (w->style & WS_SYSMENU)) trackSystemMenu(w);
        return;
    }
    Menu* m = Get(w->menu);
    if (!m || m->items.empty() || gTracker) return;
    int start = 0;
    if (mouse) {
        if (int b = mdiButtonAt(w, pt); b >= 0) {
            trackMdiButton(w, b);
            return;
        }
        start = barItemAt(w, pt);
        if (start < 0) return;
    } else if (key) {
        // Alt+'-' with a maximised MDI child: its system menu, first on the bar.
        start = key == '-' && m->mdiChild ? 0 : barMnemonic(m, key);
        if (start < 0) {
            MessageBeep(0);
            return;
        }
    }
    Tracker t;
    t.owner = t.bar = w->handle;
    Level bar;
    bar.menu = w->menu;
    t.levels.push_back(bar);
    {
        LoopGuard guard(t);
        SetCapture(t.owner);
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        begin(t, bar.menu, false);
        if (!askListener(t, "menubar", bar.menu) && IsWindow(t.owner) && Get(bar.menu)) {
            select(t, 0, start, mouse);
            if (mouse || key) openSub(t, 0, !mouse);
            runLoop(t);
        }
    }
    finish(t, false);
    post(t);
}

POINT alignPopup(int x, int y, SIZE s, UINT flags) {
    if (flags & TPM_CENTERALIGN)
        x -= s.cx / 2;
    else if (flags & TPM_RIGHTALIGN)
        x -= s.cx;
    if (flags & TPM_VCENTERALIGN)
        y -= s.cy / 2;
    else if (flags & TPM_BOTTOMALIGN)
        y -= s.cy;
    int sw = screen::Width(), sh = screen::Height();
    if (x + s.cx > sw) x = sw - s.cx;
    if (y + s.cy > sh)
        y = (y - s.cy >= 0 && !(flags & (TPM_BOTTOMALIGN | TPM_VCENTERALIGN))) ? y - s.cy
                                                                               : sh - s.cy;
    return POINT{std::max(0, x), std::max(0, y)};
}

// TrackPopupMenu; `sysIconOf`: the window whose system menu this is, opened
// from its caption icon or the keyboard.
BOOL trackPopup(HMENU menu, UINT flags, int x, int y, HWND owner, HWND sysIconOf) {
    Menu* m = Get(menu);
    if (!m || !IsWindow(owner) || gTracker) return FALSE;
    if (m->sysMenuOf && IsWindow(m->sysMenuOf)) UpdateSystemMenu(m->sysMenuOf, menu);
    Tracker t;
    t.owner = owner;
    t.sysIconOf = sysIconOf;
    t.flags = flags;
    t.notify = !(flags & TPM_NONOTIFY);
    t.levels.reserve(4);
    {
        LoopGuard guard(t);
        SetCapture(owner);
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        begin(t, menu, true);
        if (t.notify && IsWindow(owner))
            wm::Send(wm::FromHandle(owner), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                     MAKELPARAM(0, m->sysMenuOf ? TRUE : FALSE));
        if (!askListener(t, "menu", menu) && IsWindow(owner) && (m = Get(menu)) &&
            !m->items.empty()) {
            SIZE s = MeasurePopup(m);
            if (showLevel(t, menu, m->sysMenuOf, alignPopup(x, y, s, flags), s)) runLoop(t);
        }
    }
    finish(t, true);
    if (flags & TPM_RETURNCMD) return t.chosen ? static_cast<BOOL>(t.chosenId) : 0;
    post(t);
    return TRUE;
}

}  // namespace

RECT BarRect(wm::Window* w) {
    Menu* m = w ? Get(w->menu) : nullptr;
    if (!m || w->IsChild()) return RECT{0, 0, 0, 0};
    RECT in = wm::FrameInsets(w->style, w->exStyle);
    int top = in.top + wm::CaptionHeight(w->style, w->exStyle);
    int width = w->rect.right - w->rect.left;
    int inner = width - in.left - in.right;
    if (inner <= 0) return RECT{0, 0, 0, 0};
    int h = LayoutBar(m, inner);
    return RECT{in.left, top, width - in.right, top + h};
}

int TrackedBarItem(HWND hwnd) {
    if (!gTracker || gTracker->bar != hwnd || gTracker->levels.empty()) return -1;
    return gTracker->levels[0].sel;
}

int PressedMdiButton(HWND hwnd) {
    return gPressed.hwnd == hwnd ? gPressed.button : -1;
}

void RepaintBar(wm::Window* w) {
    if (!w || !wm::ReallyVisible(w)) return;
    RECT r = BarRect(w);
    if (IsRectEmpty(&r)) return;
    HDC hdc = GetWindowDC(w->handle);
    if (!hdc) return;
    DrawBar(Get(w->menu), hdc, r, TrackedBarItem(w->handle), PressedMdiButton(w->handle));
    ReleaseDC(w->handle, hdc);
}

}  // namespace plat::menus

// ---- The window manager's hooks ---------------------------------------------------------

namespace plat::wm {

int MenuBarHeight(Window* w, int width) {
    menus::Menu* m = menus::Get(w->menu);
    return m ? menus::LayoutBar(m, width) : 0;
}

void DrawMenuBar(Window* w, HDC hdc, const RECT& r) {
    menus::Menu* m = menus::Get(w->menu);
    if (!m) {
        FillRect(hdc, &r, GetSysColorBrush(COLOR_MENU));
        return;
    }
    menus::DrawBar(m, hdc, r, menus::TrackedBarItem(w->handle), menus::PressedMdiButton(w->handle));
}

void TrackMenuBar(Window* w, POINT screenPt, int key) {
    menus::trackBar(w, screenPt, key);
}

}  // namespace plat::wm

// ---- Public calls ---------------------------------------------------------------------------

using namespace plat;
using namespace plat::menus;

BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    return trackPopup(menu, flags, x, y, owner, nullptr);
}

BOOL WINAPI EndMenu() {
    if (!gTracker) return FALSE;
    cancel(*gTracker);
    // Called while the loop waits for input (from a message the wait sent),
    // the loop would see it only at the next event: wake it.
    if (IsWindow(gTracker->owner)) PostMessageA(gTracker->owner, WM_NULL, 0, 0);
    return TRUE;
}

// A bar item of the window's menu, or an item of a pop-up on the screen.
BOOL WINAPI GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT rect) {
    Menu* m = Get(menu);
    if (!m || !rect || item >= m->items.size()) return FALSE;
    RECT r = m->items[item].rect;
    wm::Window* w = wm::FromHandle(hwnd);
    if (w && w->menu == menu) {
        RECT bar = BarRect(w);
        POINT o = wm::WindowOrigin(w);
        OffsetRect(&r, bar.left + o.x, bar.top + o.y);
        *rect = r;
        return TRUE;
    }
    if (gTracker)
        for (Level& l : gTracker->levels)
            if (l.menu == menu && l.wnd) {
                OffsetRect(&r, l.screen.left, l.screen.top);
                *rect = r;
                return TRUE;
            }
    return FALSE;
}
