// The multiple-document interface: the "MDICLIENT" class that holds the
// document windows of a frame, activates them in pairs (WM_MDIACTIVATE to
// the child that loses and to the child that gains), maximises them into
// the frame (the child's system menu becomes the first item of the frame's
// bar, its buttons stand at the right of the bar, the frame's caption reads
// "Frame - [Child]"), lists them in the Window menu, arranges them, and the
// default procedures of the frame and of the children.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/runtime.h"
#include "kernel/cp1252.h"
#include "mdi/select_window.h"
#include "menus/menu.h"
#include "user/wm.h"

namespace plat::mdi {
namespace {

constexpr int kMaxListed = 9;  // the Window menu lists nine, then "More Windows..."

// One record per client window, made in WM_NCCREATE and erased in WM_NCDESTROY. The functions
// below keep it in step with the real windows, the frame's bar and the Window menu. They send
// messages that run program code, so a step after a send may find a window, or the record itself,
// gone.
struct Client {
    HWND hwnd = nullptr;
    HWND frame = nullptr;
    HMENU windowMenu = nullptr;
    // Child i has the id idFirst + i. With idFirst 100 the nine listed children have 100 to 108,
    // and 109 is "More Windows...".
    UINT idFirst = 0;
    // May still name a window that is already destroyed, so test IsWindow before sending to it.
    HWND active = nullptr;
    HWND maximized = nullptr;    // the child whose system menu is in the frame's bar
    // Kept apart from GetMenu(frame), because the program may have given the frame another menu
    // since; removeSysItem has to find the old bar.
    HMENU barWithSys = nullptr;  // the bar it was put into
    std::vector<HWND> children;  // in the order of their ids (idFirst + index)
    bool listSeparator = false;  // the separator before the list is ours
    std::string frameTitle;      // the frame's own title while a child is maximised
    // Tells an empty saved title from none saved. While it is set, DefFrameProcA stores WM_SETTEXT
    // in frameTitle.
    bool titleSaved = false;
};

// Built on the first call. A Client* stays valid while other clients come and go, until its own
// entry is erased.
std::map<HWND, std::unique_ptr<Client>>& clients() {
    static std::map<HWND, std::unique_ptr<Client>> c;
    return c;
}

void forgetClients() {
    clients().clear();
}

// Null for a handle without a record. Code that has let program code run calls this again with the
// saved handle instead of keeping its old pointer.
Client* clientOf(HWND client) {
    auto it = clients().find(client);
    return it == clients().end() ? nullptr : it->second.get();
}

// Goes by the parent window and not by the children list, so it also finds the client for messages
// a child gets during its creation, when isChildOf is still false for it.
Client* clientOfChild(HWND child) {
    wm::Window* w = wm::FromHandle(child);
    return (w && w->IsChild() && w->parent) ? clientOf(w->parent->handle) : nullptr;
}

bool isChildOf(Client& c, HWND child) {
    return std::find(c.children.begin(), c.children.end(), child) != c.children.end();
}

// Titles are cut at 255 characters.
std::string titleOf(HWND hwnd) {
    char buf[256] = {};
    GetWindowTextA(hwnd, buf, sizeof(buf));
    return buf;
}

// The children in z-order, top first.
std::vector<HWND> zOrder(Client& c) {
    // Other windows inside the client are passed over. Hidden and minimised children stay in;
    // arrangeable() filters those.
    std::vector<HWND> out;
    for (HWND h = GetWindow(c.hwnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (isChildOf(c, h)) out.push_back(h);
    return out;
}

// ---- The frame: its bar and its caption ------------------------------------------

void setFrameText(HWND frame, const std::string& text) {
    // Goes straight to the default procedure: a WM_SETTEXT through the frame's own procedure would
    // reach DefFrameProcA, which would take the composed caption for the frame's own title.
    DefWindowProcA(frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void updateFrameTitle(Client& c) {
    if (!IsWindow(c.frame)) return;
    if (c.maximized && IsWindow(c.maximized)) {
        // Saved once per maximised spell. On a later call the caption already reads "App -
        // [Doc1]", and saving that would nest the brackets; instead "App - [Doc2]" is built anew
        // from "App".
        if (!c.titleSaved) {
            c.frameTitle = titleOf(c.frame);
            c.titleSaved = true;
        }
        setFrameText(c.frame, c.frameTitle + " - [" + titleOf(c.maximized) + "]");
    } else if (c.titleSaved) {
        c.titleSaved = false;
        setFrameText(c.frame, c.frameTitle);
    }
}

// Finds the item by its sysOwner mark and not at position 0, since other items may have been put
// before it. The bar is forgotten even when its menu no longer exists.
void removeSysItem(Client& c) {
    menus::Menu* m = menus::Get(c.barWithSys);
    if (m) {
        for (size_t i = 0; i < m->items.size(); ++i)
            if (m->items[i].sysOwner) {
                m->items.erase(m->items.begin() + static_cast<ptrdiff_t>(i));
                break;
            }
        m->mdiChild = nullptr;
        menus::Touch();
    }
    c.barWithSys = nullptr;
}

// Needs c.maximized set and any earlier item removed first. For a frame without a menu nothing is
// inserted and barWithSys stays null.
void insertSysItem(Client& c) {
    HMENU bar = GetMenu(c.frame);
    menus::Menu* m = menus::Get(bar);
    if (!m || !c.maximized) return;
    HMENU sys = GetSystemMenu(c.maximized, FALSE);
    InsertMenuA(bar, 0, MF_BYPOSITION | MF_POPUP | MF_BITMAP, reinterpret_cast<UINT_PTR>(sys),
                nullptr);
    // The insertion at position 0 makes this the new item; the mark is what removeSysItem looks
    // for later.
    m->items[0].sysOwner = c.maximized;
    m->mdiChild = c.maximized;
    c.barWithSys = bar;
    menus::Touch();
}

void noteMaximized(Client& c, HWND child) {
    // maximize() gets here twice, once through the child's WM_SIZE and once directly, and the
    // second call ends here. When the frame has got another bar in the meantime, the item is put
    // into that one.
    if (c.maximized == child && c.barWithSys == GetMenu(c.frame)) return;
    // The old item goes before the new one comes, so the bar holds one at most, and c.maximized is
    // set before insertSysItem, which reads it.
    removeSysItem(c);
    c.maximized = child;
    insertSysItem(c);
    DrawMenuBar(c.frame);
    updateFrameTitle(c);
}

// A report about a child that is not the noted one is ignored, so a late WM_SIZE from the previous
// child can't strip the bar of its successor's item. Clearing c.maximized first makes
// updateFrameTitle put the saved title back.
void noteRestored(Client& c, HWND child) {
    if (c.maximized != child) return;
    removeSysItem(c);
    c.maximized = nullptr;
    if (IsWindow(c.frame)) DrawMenuBar(c.frame);
    updateFrameTitle(c);
}

// ---- The Window menu ----------------------------------------------------------------

// An active child past the ninth trades places (and ids) with the ninth, so
// that the list always shows the active window with its check mark.
void keepActiveListed(Client& c) {
    auto pos = std::find(c.children.begin(), c.children.end(), c.active);
    if (pos == c.children.end()) return;
    size_t k = static_cast<size_t>(pos - c.children.begin());
    size_t last = kMaxListed - 1;
    if (k <= last) return;
    // With idFirst 100 and the active child at index 10, it moves to index 8 and gets id 108,
    // while the child from there gets 110. Both ids are rewritten because WM_COMMAND turns an id
    // back into an index.
    std::swap(c.children[k], c.children[last]);
    for (size_t i : {k, last})
        SetWindowLongPtrA(c.children[i], GWLP_ID, static_cast<LONG_PTR>(c.idFirst + i));
}

// Rebuilds the list from nothing: the old entries and our separator go, then the present children
// are appended. Call it after a change to the children, their titles or the active one.
void updateWindowMenu(Client& c) {
    keepActiveListed(c);
    menus::Menu* m = menus::Get(c.windowMenu);
    if (!m) return;
    auto& items = m->items;
    // Any plain item with an id from idFirst to idFirst + 9 counts as part of the list, so a
    // program's own commands in this menu have to stay out of that range.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const menus::Item& it) {
                                   return !it.Popup() && !it.Separator() && it.id >= c.idFirst &&
                                          it.id <= c.idFirst + kMaxListed;
                               }),
                items.end());
    // A separator at the end that the program put there itself is left alone.
    if (c.listSeparator && !items.empty() && items.back().Separator()) items.pop_back();
    c.listSeparator = false;
    std::vector<HWND> listed;
    for (HWND h : c.children)
        if (IsWindow(h)) listed.push_back(h);
    if (!listed.empty()) {
        // In a menu that is otherwise empty the list needs no separator above it.
        if (!items.empty()) {
            AppendMenuA(c.windowMenu, MF_SEPARATOR, 0, nullptr);
            c.listSeparator = true;
        }
        // The third child, titled Report, becomes "&3 Report", so its digit is its access key.
        for (size_t k = 0; k < listed.size() && k < kMaxListed; ++k) {
            std::string text =
                '&' + std::to_string(k + 1) + ' ' + cp1252::ShownText(titleOf(listed[k]));
            UINT flags = MF_STRING | (listed[k] == c.active ? MF_CHECKED : 0);
            AppendMenuA(c.windowMenu, flags, c.idFirst + k, text.c_str());
        }
        // Ten children give nine entries and this one. Its id follows the ninth and is tested for
        // in DefFrameProcA.
        if (listed.size() > kMaxListed)
            AppendMenuA(c.windowMenu, MF_STRING, c.idFirst + kMaxListed, "&More Windows...");
    }
    menus::Touch();
}

// ---- Activation ---------------------------------------------------------------------

bool frameActive(Client& c) {
    return GetActiveWindow() == c.frame;
}

void maximize(Client& c, HWND child);
void restore(Client& c, HWND child);

// Moves the active state from the old child to `child`; null just takes it away. c.active changes
// before any message goes out, so the nested calls that WM_CHILDACTIVATE and WM_SETFOCUS cause in
// DefMDIChildProcA find nothing to do and the recursion ends.
void activate(Client& c, HWND child) {
    if (child && !isChildOf(c, child)) return;
    HWND old = IsWindow(c.active) ? c.active : nullptr;
    // Already active: at most the focus is brought back, and not when the child or a control
    // inside it has it.
    if (child == old) {
        if (child && frameActive(c) && !IsChild(child, GetFocus()) && GetFocus() != child)
            SetFocus(child);
        return;
    }
    // A maximised child hands the maximised state on.
    bool keepMax = old && c.maximized == old && child && !IsZoomed(child);
    c.active = child;
    if (old) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        // The handler of each message may destroy the window, hence the test before each further
        // send.
        if (IsWindow(old))
            SendMessageA(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old),
                         reinterpret_cast<LPARAM>(child));
    }
    if (!child || !IsWindow(child)) {
        updateWindowMenu(c);
        return;
    }
    if (keepMax) maximize(c, child);  // and restores the old one
    // The z-order is also data: next() and childLeaving() choose from it, so the active child has
    // to be on top.
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageA(child, WM_CHILDACTIVATE, 0, 0);
    // The caption is drawn active only in an active frame; DefFrameProcA passes later changes on.
    if (IsWindow(child)) SendMessageA(child, WM_NCACTIVATE, frameActive(c) ? TRUE : FALSE, 0);
    if (IsWindow(child))
        SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old),
                     reinterpret_cast<LPARAM>(child));
    // The child's WM_MDIACTIVATE handler may have put the focus on one of its controls, which is
    // then kept. In an inactive frame the focus is not touched, so that it isn't taken from
    // another window.
    if (IsWindow(child) && frameActive(c) && GetFocus() != child && !IsChild(child, GetFocus()))
        SetFocus(child);
    updateWindowMenu(c);
}

void maximize(Client& c, HWND child) {
    if (!isChildOf(c, child)) return;
    // The former child is struck from the bar before it is shown restored, so its WM_SIZE finds
    // nothing left to undo.
    if (c.maximized && c.maximized != child && IsWindow(c.maximized)) {
        HWND other = c.maximized;
        noteRestored(c, other);
        ShowWindow(other, SW_RESTORE);
    }
    if (!IsZoomed(child)) ShowWindow(child, SW_SHOWMAXIMIZED);
    // Also when the child's procedure keeps WM_SIZE from DefMDIChildProc.
    if (IsWindow(child) && IsZoomed(child)) noteMaximized(c, child);
}

void restore(Client& c, HWND child) {
    if (!isChildOf(c, child)) return;
    if (IsZoomed(child) || IsIconic(child)) ShowWindow(child, SW_RESTORE);
    // A minimised child can come back maximised; it then keeps its place in the bar.
    if (IsWindow(child) && !IsZoomed(child)) noteRestored(c, child);
}

// ---- Creation and destruction -----------------------------------------------------------

constexpr DWORD kChildStyles = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU |
                               WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// One caption and one frame edge, so that the title of each window in a cascade stays visible
// above the next.
int cascadeStep() {
    return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
}

// Creates the window hidden and in normal size, enters it in the list, and only then maximises,
// minimises or shows it, since maximize() and activate() ignore a window that is not listed.
// Returns null when the child did not survive its own handlers.
HWND createChild(Client& c, const MDICREATESTRUCTA& mcs) {
    DWORD style = mcs.style;
    // Without MDIS_ALLCHILDSTYLES the caller decides only on minimised, maximised and the scroll
    // bars; the rest is the standard set, and the child is visible.
    if (!(GetWindowLongA(c.hwnd, GWL_STYLE) & MDIS_ALLCHILDSTYLES))
        style = (style & (WS_MINIMIZE | WS_MAXIMIZE | WS_HSCROLL | WS_VSCROLL)) | kChildStyles |
                WS_VISIBLE;
    style |= WS_CHILD | WS_CLIPSIBLINGS;
    bool visible = style & WS_VISIBLE;
    // While another child is maximised the new one comes up maximised too, even if the caller
    // asked for minimised.
    bool max = (style & WS_MAXIMIZE) || (c.maximized && IsWindow(c.maximized));
    bool min = (style & WS_MINIMIZE) && !max;
    style &= ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    RECT cr;
    GetClientRect(c.hwnd, &cr);
    int x = mcs.x, y = mcs.y, cx = mcs.cx, cy = mcs.cy;
    if (x == CW_USEDEFAULT) {
        int step = cascadeStep();
        // In a client of 600 by 400 with a step of 23 there are 400 / 2 / 23 = 8 places, so with
        // 10 children present the next goes to 10 % 8 = 2, at 46, 46. The two max calls keep both
        // the divisor and the modulus above zero.
        int slots = std::max(1, std::min<int>(cr.bottom, cr.right) / 2 / std::max(1, step));
        x = y = static_cast<int>(c.children.size() % static_cast<size_t>(slots)) * step;
    }
    // A default width sets the height as well, whatever cy says: 800 by 600 gives 600 by 450.
    if (cx == CW_USEDEFAULT) {
        cx = cr.right * 3 / 4;
        cy = cr.bottom * 3 / 4;
    }
    UINT id = c.idFirst + static_cast<UINT>(c.children.size());
    HWND client = c.hwnd;
    // The child finds the MDICREATESTRUCT itself behind its creation parameter. The structure
    // belongs to the caller and need not outlive the call, so a child has to copy what it wants to
    // keep.
    HWND child =
        CreateWindowExA(WS_EX_MDICHILD, mcs.szClass, mcs.szTitle, style, x, y, cx, cy, client,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                        static_cast<HINSTANCE>(mcs.hOwner), const_cast<MDICREATESTRUCTA*>(&mcs));
    // The child's creation handlers may have destroyed the client and with it the record behind c,
    // so from here on the record is looked up by handle after each step.
    Client* still = clientOf(client);
    if (!child || !still) return child;
    still->children.push_back(child);
    if (max)
        maximize(*still, child);
    else if (min)
        ShowWindow(child, SW_SHOWMINNOACTIVE);
    else if (visible)
        ShowWindow(child, SW_SHOW);
    if ((still = clientOf(client)) && IsWindow(child) && (visible || max)) activate(*still, child);
    if ((still = clientOf(client))) updateWindowMenu(*still);
    return IsWindow(child) ? child : nullptr;
}

// A child leaves (WM_MDIDESTROY, or destroyed some other way): the next one
// becomes active (and maximised if it was), the ids close up.
void childLeaving(Client& c, HWND child) {
    // Runs twice for WM_MDIDESTROY: from destroyChild, and again when DestroyWindow brings
    // WM_PARENTNOTIFY. The second time the child is no longer listed and nothing happens.
    auto pos = std::find(c.children.begin(), c.children.end(), child);
    if (pos == c.children.end()) return;
    bool wasMax = c.maximized == child;
    HWND next = nullptr;
    // Chosen before any state changes: the topmost visible child other than the one leaving.
    for (HWND h : zOrder(c))
        if (h != child && IsWindowVisible(h)) {
            next = h;
            break;
        }
    if (wasMax) noteRestored(c, child);
    if (c.active == child) {
        if (next) {
            // noteRestored has cleared c.maximized, so activate() would not hand the maximised
            // state on; it has to be done here first.
            if (wasMax) {
                ShowWindow(next, SW_SHOWMAXIMIZED);
                if (IsZoomed(next)) noteMaximized(c, next);
            }
            activate(c, next);
        } else {
            // Cleared before the messages, so that a handler asking WM_MDIGETACTIVE gets null and
            // not the child that is leaving.
            c.active = nullptr;
            SendMessageA(child, WM_NCACTIVATE, FALSE, 0);
            if (IsWindow(child))
                SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
            // The last child took the keyboard with it: the client keeps it
            // inside the active frame, so that keys stay keys (with no focus
            // they would come as the Alt keys of the menu bar).
            HWND focus = GetFocus();
            if (frameActive(c) && IsWindow(c.hwnd) &&
                (!focus || focus == child || IsChild(child, focus)))
                SetFocus(c.hwnd);
        }
    }
    // Looked up again, since the handlers run above may have changed the list or removed this
    // child already.
    pos = std::find(c.children.begin(), c.children.end(), child);
    if (pos == c.children.end()) return;
    // The child with the last id takes the freed one.
    size_t k = static_cast<size_t>(pos - c.children.begin());
    // With children A to E under ids 100 to 104, C leaving puts E at index 2 with id 102, and the
    // list reads A, B, E, D. Only one id changes and the range has no hole.
    if (k + 1 < c.children.size()) {
        c.children[k] = c.children.back();
        SetWindowLongPtrA(c.children[k], GWLP_ID, static_cast<LONG_PTR>(c.idFirst + k));
    }
    c.children.pop_back();
    updateWindowMenu(c);
}

// The bookkeeping comes before DestroyWindow, so the child still gets its WM_MDIACTIVATE as a live
// window. Handlers may destroy it on the way, and c is not used again after childLeaving.
void destroyChild(HWND client, HWND child) {
    Client* c = clientOf(client);
    if (!c || !isChildOf(*c, child)) return;
    childLeaving(*c, child);
    if (IsWindow(child)) DestroyWindow(child);
}

// ---- Arranging ------------------------------------------------------------------------------

std::vector<HWND> arrangeable(Client& c, bool skipDisabled) {
    std::vector<HWND> out;
    for (HWND h : zOrder(c))
        if (IsWindowVisible(h) && !IsIconic(h) && !(skipDisabled && !IsWindowEnabled(h)))
            out.push_back(h);
    return out;
}

// Lays the minimised children in rows from the bottom left upwards and returns the height they
// take, 0 for none. It follows the children list and not the z-order, so raising one does not
// shuffle them. In a client of 500 by 300 with icons of 160 by 24, three fit in a row; the fourth
// stands at 0, 252, and the result is 48.
int iconArrange(Client& c) {
    RECT cr;
    GetClientRect(c.hwnd, &cr);
    int w = GetSystemMetrics(SM_CXMINIMIZED), h = GetSystemMetrics(SM_CYMINIMIZED);
    int perRow = std::max(1, static_cast<int>(cr.right) / w);
    int k = 0;
    for (HWND child : c.children) {
        if (!IsIconic(child) || !IsWindowVisible(child)) continue;
        int x = (k % perRow) * w, y = cr.bottom - (k / perRow + 1) * h;
        SetWindowPos(child, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ++k;
    }
    return k ? ((k + perRow - 1) / perRow) * h : 0;
}

void cascade(Client& c, UINT how) {
    if (c.maximized) restore(c, c.maximized);
    std::vector<HWND> ws = arrangeable(c, (how & MDITILE_SKIPDISABLED) != 0);
    RECT cr;
    GetClientRect(c.hwnd, &cr);
    int step = cascadeStep();
    int n = static_cast<int>(ws.size());
    // Four windows in a client of 800 by 600 with a step of 23 get 800 - 69 = 731 by 531, so the
    // last one ends at the client's edge. With many windows the size stops shrinking at half the
    // client.
    int cx = std::max<int>(cr.right - step * (n - 1), cr.right / 2);
    int cy = std::max<int>(cr.bottom - step * (n - 1), cr.bottom / 2);
    // The bottom window first, so that the active one ends on top.
    int k = 0;
    for (auto it = ws.rbegin(); it != ws.rend(); ++it, ++k)
        SetWindowPos(*it, HWND_TOP, k * step, k * step, cx, cy, SWP_NOACTIVATE);
}

// Restores a maximised child first, then shares out the area above the minimised ones.
void tile(Client& c, UINT how) {
    if (c.maximized) restore(c, c.maximized);
    std::vector<HWND> ws = arrangeable(c, (how & MDITILE_SKIPDISABLED) != 0);
    if (ws.empty()) return;
    RECT cr;
    GetClientRect(c.hwnd, &cr);
    cr.bottom -= iconArrange(c);
    int n = static_cast<int>(ws.size());
    // A grid: side by side (vertical tiling) or one above the other
    // (horizontal), in as many bands as make the pieces near square.
    int bands = std::max(1, static_cast<int>(std::floor(std::sqrt(static_cast<double>(n)))));
    bool horizontal = (how & MDITILE_HORIZONTAL) != 0;
    int k = 0;
    for (int b = 0; b < bands; ++b) {
        int inBand = n / bands + (b < n % bands ? 1 : 0);
        for (int i = 0; i < inBand; ++i, ++k) {
            RECT r;
            // For horizontal tiling the bands are columns with the pieces stacked inside;
            // otherwise they are rows. Multiplying before dividing lets neighbours share an edge,
            // as three pieces across 100 run 0, 33, 66, 100, and the last band takes the pixels
            // the division leaves over.
            if (horizontal) {
                int bw = cr.right / bands;
                r = RECT{b * bw, cr.bottom * i / inBand, b == bands - 1 ? cr.right : (b + 1) * bw,
                         cr.bottom * (i + 1) / inBand};
            } else {
                int bh = cr.bottom / bands;
                r = RECT{cr.right * i / inBand, b * bh, cr.right * (i + 1) / inBand,
                         b == bands - 1 ? cr.bottom : (b + 1) * bh};
            }
            SetWindowPos(ws[static_cast<size_t>(k)], nullptr, r.left, r.top, r.right - r.left,
                         r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

// The next child to activate after `from` (the previous with `back`).
void next(Client& c, HWND from, bool back) {
    std::vector<HWND> z = zOrder(c);
    if (z.size() < 2) return;
    if (!from) from = c.active;
    // Going back takes the bottom child, which undoes a step forward: from A, B, C a step forward
    // gives B, C, A, and a step back raises A again.
    if (back) {
        activate(c, z.back());
        return;
    }
    auto it = std::find(z.begin(), z.end(), from);
    // From the bottom child, or from a window that is not listed, it goes round to the top one.
    HWND target = (it == z.end() || it + 1 == z.end()) ? z.front() : *(it + 1);
    activate(c, target);
    if (IsWindow(from))
        SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Returns the frame's former menu. A handle that is null or unknown leaves that half as it is.
HMENU setMenu(Client& c, HMENU frameMenu, HMENU windowMenu) {
    HMENU old = GetMenu(c.frame);
    if (windowMenu && menus::Get(windowMenu) && windowMenu != c.windowMenu) {
        HWND keep = c.active;
        std::vector<HWND> kids = c.children;
        // With no children for a moment, updateWindowMenu only strips the old menu; the list comes
        // back for the new one at the end.
        c.children.clear();
        updateWindowMenu(c);  // the old menu loses its list
        c.children = kids;
        c.active = keep;
        c.windowMenu = windowMenu;
    }
    if (frameMenu && menus::Get(frameMenu) && frameMenu != old) {
        HWND max = c.maximized;
        // The system menu item moves over with the bar. insertSysItem reads GetMenu(frame), so it
        // has to come after SetMenu.
        if (max) removeSysItem(c);
        SetMenu(c.frame, frameMenu);
        if (max) insertSysItem(c);
        DrawMenuBar(c.frame);
    }
    updateWindowMenu(c);
    return old;
}

// Catches what reaches the client about its children: one destroyed without WM_MDIDESTROY, and a
// mouse press in one that is not active.
void onParentNotify(Client& c, WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case WM_DESTROY: childLeaving(c, reinterpret_cast<HWND>(lParam)); return;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            // The casts to SHORT keep negative coordinates negative.
            POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
            HWND hit = ChildWindowFromPoint(c.hwnd, p);
            if (hit && hit != c.hwnd && isChildOf(c, hit) && hit != c.active) activate(c, hit);
            return;
        }
        default: return;
    }
}

LRESULT CALLBACK ClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Null until WM_NCCREATE has stored the record, so that message and any before it go to the
    // default procedure.
    Client* c = clientOf(hwnd);
    switch (msg) {
        case WM_NCCREATE: {
            runtime::AtShutdown(forgetClients);
            auto rec = std::make_unique<Client>();
            rec->hwnd = hwnd;
            rec->frame = GetParent(hwnd);
            auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
            // Without creation parameters the client works with no Window menu and with ids from
            // 0.
            if (auto* ccs = cs ? static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams) : nullptr) {
                rec->windowMenu = static_cast<HMENU>(ccs->hWindowMenu);
                rec->idFirst = ccs->idFirstChild;
            }
            clients()[hwnd] = std::move(rec);
            break;
        }
        // From here c points to a freed record. The switch below has no case for this message and
        // passes it on without touching c, which has to stay so.
        case WM_NCDESTROY: clients().erase(hwnd); break;
        default: break;
    }
    if (!c) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_MDICREATE: {
            auto* mcs = reinterpret_cast<MDICREATESTRUCTA*>(lParam);
            return mcs ? reinterpret_cast<LRESULT>(createChild(*c, *mcs)) : 0;
        }
        case WM_MDIDESTROY: destroyChild(hwnd, reinterpret_cast<HWND>(wParam)); return 0;
        case WM_MDIACTIVATE: activate(*c, reinterpret_cast<HWND>(wParam)); return 0;
        case WM_MDIGETACTIVE:
            // The flag is optional for the caller, and true only when the maximised child is also
            // the active one.
            if (lParam)
                *reinterpret_cast<BOOL*>(lParam) = c->maximized && c->maximized == c->active;
            return reinterpret_cast<LRESULT>(IsWindow(c->active) ? c->active : nullptr);
        case WM_MDIMAXIMIZE: maximize(*c, reinterpret_cast<HWND>(wParam)); return 0;
        case WM_MDIRESTORE: restore(*c, reinterpret_cast<HWND>(wParam)); return 0;
        case WM_MDINEXT: next(*c, reinterpret_cast<HWND>(wParam), lParam != 0); return 0;
        case WM_MDICASCADE: cascade(*c, static_cast<UINT>(wParam)); return TRUE;
        case WM_MDITILE: tile(*c, static_cast<UINT>(wParam)); return TRUE;
        case WM_MDIICONARRANGE: iconArrange(*c); return 0;
        case WM_MDISETMENU:
            return reinterpret_cast<LRESULT>(
                setMenu(*c, reinterpret_cast<HMENU>(wParam), reinterpret_cast<HMENU>(lParam)));
        case WM_MDIREFRESHMENU:
            updateWindowMenu(*c);
            DrawMenuBar(c->frame);
            return reinterpret_cast<LRESULT>(GetMenu(c->frame));
        case WM_PARENTNOTIFY: onParentNotify(*c, wParam, lParam); return 0;
        // The focus travels from the frame to the client and on to the active child. With a
        // minimised child, or none, the client keeps it.
        case WM_SETFOCUS:
            if (IsWindow(c->active) && !IsIconic(c->active)) SetFocus(c->active);
            return 0;
        case WM_SIZE:
            if (c->maximized && IsWindow(c->maximized)) {
                // The maximised child keeps filling the client.
                ShowWindow(c->maximized, SW_SHOWMAXIMIZED);
            }
            // The rows are measured from the bottom edge, so a new height moves them.
            iconArrange(*c);
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

void registerClientClass() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ClientProc;
    // A class may name a system colour in place of a brush, as its index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "MDICLIENT";
    wm::RegisterBuiltinClass(wc);
}

// Never read: its initialiser enters the class registrar during static initialisation.
[[maybe_unused]] const bool kRegistered = wm::AddClassRegistrar(registerClientClass);

// The MDI client among a frame's children.
Client* clientOfFrame(HWND frame, HWND hint) {
    // When the handle the frame passes has no record, for example a null one, the client is found
    // by its frame.
    if (Client* c = clientOf(hint)) return c;
    for (auto& [h, c] : clients())
        if (c->frame == frame) return c.get();
    return nullptr;
}

// A maximised child keeps its caption out of sight above the client.
void hideCaption(HWND hwnd, MINMAXINFO* mmi) {
    // With frame insets of 4, a caption of 19 and a parent area of 800 by 600, the child goes to
    // -4, -23 with a size of 808 by 627, so its own client area covers the parent's exactly. The
    // track size is raised to match, or the larger size would be cut back.
    wm::Window* w = wm::FromHandle(hwnd);
    if (!w || !w->parent || !mmi) return;
    RECT in = wm::FrameInsets(w->style, w->exStyle);
    int ch = wm::CaptionHeight(w->style, w->exStyle);
    int cw = w->parent->client.right - w->parent->client.left;
    int chh = w->parent->client.bottom - w->parent->client.top;
    mmi->ptMaxPosition = POINT{-in.left, -in.top - ch};
    mmi->ptMaxSize = POINT{cw + in.left + in.right, chh + in.top + ch + in.bottom};
    mmi->ptMaxTrackSize = mmi->ptMaxSize;
}

LRESULT childSysCommand(HWND hwnd, Client* c, WPARAM wParam, LPARAM lParam) {
    // The system uses the low four bits of the command itself, so they are masked off before
    // comparing.
    switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE:
            if (c) maximize(*c, hwnd);
            if (c) activate(*c, hwnd);
            return 0;
        case SC_RESTORE:
            if (c) restore(*c, hwnd);
            return 0;
        case SC_MINIMIZE:
            // Done here as well, so that the frame gets its bar and title back even when the
            // child's procedure keeps WM_SIZE to itself.
            if (c) noteRestored(*c, hwnd);
            ShowWindow(hwnd, SW_MINIMIZE);
            return 0;
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
            if (c) next(*c, hwnd, (wParam & 0xFFF0) == SC_PREVWINDOW);
            return 0;
        case SC_KEYMENU:
            // Alt+'-' on a child that is not maximised opens its own system
            // menu; the bar (with a maximised child's) belongs to the frame.
            if (lParam == '-' && !IsZoomed(hwnd)) {
                wm::TrackMenuBar(wm::FromHandle(hwnd), POINT{-1, -1}, '-');
                return 0;
            }
            // Other menu keys belong to the frame's bar, so Alt with a letter works while a child
            // has the focus.
            if (c) return SendMessageA(c->frame, WM_SYSCOMMAND, wParam, lParam);
            return 0;
        default: return DefWindowProcA(hwnd, WM_SYSCOMMAND, wParam, lParam);
    }
}

}  // namespace

}  // namespace plat::mdi

using namespace plat;
using namespace plat::mdi;

// `parent` is the client window, not the frame. SendMessageA returns after the child is made, so
// the structure can live on the stack.
HWND WINAPI CreateMDIWindowA(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                             int width, int height, HWND parent, HINSTANCE instance,
                             LPARAM lParam) {
    MDICREATESTRUCTA mcs{className, windowName, instance, x, y, width, height, style, lParam};
    return reinterpret_cast<HWND>(
        SendMessageA(parent, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}

LRESULT WINAPI DefFrameProcA(HWND hwnd, HWND clientHwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Client* c = clientOfFrame(hwnd, clientHwnd);
    if (!c) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_COMMAND: {
            UINT id = LOWORD(wParam);
            // With idFirst 100 and four children, 100 to 103 pick a child by index; beyond the
            // ninth the "More Windows..." entry takes over.
            if (id >= c->idFirst && id < c->idFirst + c->children.size() &&
                id < c->idFirst + kMaxListed) {
                HWND child = c->children[id - c->idFirst];
                if (IsIconic(child)) restore(*c, child);
                activate(*c, child);
                return 0;
            }
            if (id == c->idFirst + kMaxListed && c->children.size() > kMaxListed) {
                // The list is copied, and the client and the chosen child are checked again
                // afterwards, since either may be gone by the time SelectWindow returns.
                std::vector<HWND> all = c->children;
                HWND clientHwnd = c->hwnd;
                HWND child = SelectWindow(hwnd, all, c->active);
                c = clientOf(clientHwnd);
                if (!c || !child || !isChildOf(*c, child)) return 0;
                if (IsIconic(child)) restore(*c, child);
                activate(*c, child);
                return 0;
            }
            // Commands from 0xF000 up are system commands: a choice in the maximised child's
            // system menu in the bar arrives here as WM_COMMAND and goes on to the active child.
            if (id >= 0xF000 && IsWindow(c->active))
                return SendMessageA(c->active, WM_SYSCOMMAND, wParam, lParam);
            return 0;
        }
        case WM_NCACTIVATE:
            // The active child's caption changes colour together with the frame's.
            if (IsWindow(c->active)) SendMessageA(c->active, WM_NCACTIVATE, wParam, 0);
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_SETTEXT:
            // While a child is maximised the new text replaces only the frame's own part of the
            // caption, and the child's title is added again.
            if (c->titleSaved) {
                c->frameTitle = lParam ? reinterpret_cast<const char*>(lParam) : "";
                updateFrameTitle(*c);
                return TRUE;
            }
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_SETFOCUS:
            if (IsWindow(c->hwnd)) SetFocus(c->hwnd);
            return 0;
        // The client gets the whole client area. A frame with toolbars or a status bar has to
        // place the client itself and not pass WM_SIZE on to here.
        case WM_SIZE: {
            RECT r;
            GetClientRect(hwnd, &r);
            MoveWindow(c->hwnd, 0, 0, r.right, r.bottom, TRUE);
            return 0;
        }
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// Children pass on here what they don't handle. It reports their changes of size, title and focus
// to the client's record, and that keeps the bar, the caption and the Window menu right.
LRESULT WINAPI DefMDIChildProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Client* c = clientOfChild(hwnd);
    switch (msg) {
        case WM_GETMINMAXINFO: {
            // The default values come first, as hideCaption then overwrites the maximised ones.
            LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
            hideCaption(hwnd, reinterpret_cast<MINMAXINFO*>(lParam));
            return r;
        }
        case WM_SIZE: {
            LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
            if (c && wParam == SIZE_MAXIMIZED) noteMaximized(*c, hwnd);
            if (c && (wParam == SIZE_RESTORED || wParam == SIZE_MINIMIZED)) noteRestored(*c, hwnd);
            return r;
        }
        case WM_SETTEXT: {
            LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
            // The default procedure has stored the new title by now, so both the caption and the
            // list read the new text.
            if ((c = clientOfChild(hwnd))) {
                if (c->maximized == hwnd) updateFrameTitle(*c);
                updateWindowMenu(*c);
            }
            return r;
        }
        case WM_CHILDACTIVATE:
        case WM_SETFOCUS:
            // activate() itself causes both messages, and then c->active is already this child.
            // During creation the child is not listed yet and is left alone.
            if (c && c->active != hwnd && isChildOf(*c, hwnd)) activate(*c, hwnd);
            return msg == WM_SETFOCUS ? DefWindowProcA(hwnd, msg, wParam, lParam) : 0;
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
            if (c && c->active != hwnd) activate(*c, hwnd);
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_MOUSEACTIVATE:
            if (c && c->active != hwnd) activate(*c, hwnd);
            return MA_ACTIVATE;
        case WM_CLOSE:
            // Closing goes through the client, so the next child is activated before this one is
            // destroyed. A program that wants to ask first handles WM_CLOSE and doesn't pass it
            // on.
            if (c) SendMessageA(c->hwnd, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
            return 0;
        case WM_SYSCOMMAND: return childSysCommand(hwnd, c, wParam, lParam);
        case WM_MDIACTIVATE:
        case WM_MDIDESTROY:
        case WM_MDIRESTORE:
        case WM_MDIMAXIMIZE:
        case WM_MDINEXT: return 0;  // meant for a client, not for a child
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// For the message loop, before the message is translated and dispatched. TRUE means the key was
// used up and the message must go no further.
BOOL WINAPI TranslateMDISysAccel(HWND clientHwnd, LPMSG msg) {
    Client* c = clientOf(clientHwnd);
    if (!c || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    // Ctrl has to be down as of this message. Bit 29 is set while Alt is held, so Ctrl+Alt
    // combinations pass through.
    if (!wm::HeldAtMessage(VK_CONTROL) || (msg->lParam & (1L << 29))) return FALSE;
    HWND active = IsWindow(c->active) ? c->active : nullptr;
    if (!active || !IsWindowEnabled(active)) return FALSE;
    WPARAM cmd = 0;
    switch (msg->wParam) {
        case VK_F4: cmd = SC_CLOSE; break;
        case VK_F6:
        case VK_TAB: cmd = wm::HeldAtMessage(VK_SHIFT) ? SC_PREVWINDOW : SC_NEXTWINDOW; break;
        default: return FALSE;
    }
    // Sent as if chosen from the child's system menu, so Ctrl+F4 closes it and Ctrl+Tab or Ctrl+F6
    // reaches next() through childSysCommand.
    SendMessageA(active, WM_SYSCOMMAND, cmd, 0);
    return TRUE;
}

// Gives the height of the icon rows, and 0 when there are none or the window is not an MDI client.
UINT WINAPI ArrangeIconicWindows(HWND hwnd) {
    Client* c = clientOf(hwnd);
    return c ? static_cast<UINT>(iconArrange(*c)) : 0;
}
