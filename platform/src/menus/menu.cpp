// Menu objects: creation, items by command or by position, their states, a
// window's menu bar and its system menu, and menus loaded from resources.
#include "menu.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "core/handles.h"
#include "core/runtime.h"
#include "plat/resource_registry.h"
#include "user/wm.h"

namespace plat::menus {
namespace {

// Starts at 1 while a new Menu's layoutSerial is 0, so a fresh menu never looks as if it were
// already laid out.
uint64_t gSerial = 1;

// Holds the system menus made so far, one per window. Entries leave when SystemMenuOf finds their
// window gone, when GetSystemMenu reverts one, and at shutdown.
struct SystemMenus {
    std::map<HWND, HMENU> byWindow;
};

SystemMenus& systemMenus() {
    static SystemMenus s;
    return s;
}

// Deletes just the one menu without descending into its pop-ups: at shutdown those are visited
// through their own handles, and descending would free them twice.
void freeMenu(uintptr_t handle, void* object, void*) {
    delete static_cast<Menu*>(object);
    FreeHandle(handle);
}

void shutdownMenus() {
    ForEachHandle(HandleKind::Menu, freeMenu, nullptr);
    systemMenus().byWindow.clear();
}

HMENU newMenu(bool popup) {
    runtime::AtShutdown(shutdownMenus);
    auto* m = new Menu();
    m->popup = popup;
    m->handle = MakeHandle<HMENU>(HandleKind::Menu, m);
    Touch();
    return m->handle;
}

// Destroys a menu and the pop-ups it owns.
void destroy(HMENU h) {
    // An unknown or already freed handle is ignored, which also ends the recursion if a menu is
    // reachable from itself, because its handle is freed before its items are walked.
    Menu* m = Get(h);
    if (!m) return;
    FreeHandle(reinterpret_cast<uintptr_t>(h));
    for (Item& it : m->items)
        if (it.Popup() && !it.sysOwner) destroy(it.sub);
    delete m;
    Touch();
}

// Fills an item from the arguments of AppendMenu/InsertMenu/ModifyMenu.
bool makeItem(Item& it, UINT flags, UINT_PTR idNew, LPCSTR newItem) {
    // Every field is reset first, so nothing of an earlier text, bitmap or sub-menu survives in
    // the item.
    it = Item{};
    it.flags = flags & kItemBits;
    if (flags & MF_POPUP) {
        it.sub = reinterpret_cast<HMENU>(idNew);
        // A pop-up item needs a live menu. That menu is marked as a pop-up even if it came from
        // CreateMenu.
        if (!Get(it.sub)) return false;
        Get(it.sub)->popup = true;
        it.id = idNew;
    } else {
        it.id = idNew;
    }
    if (flags & MF_SEPARATOR) {
        // MF_SEPARATOR wins over the other kinds. Given together with MF_POPUP, the item drops the
        // sub-menu and so neither opens nor owns it.
        it.flags &= ~(MF_POPUP | MF_BITMAP | MF_OWNERDRAW);
        it.sub = nullptr;
    } else if (flags & MF_BITMAP) {
        // With MF_BITMAP the string argument is really a bitmap handle and must not be read as
        // text.
        it.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(newItem));
    } else if (!(flags & MF_OWNERDRAW) && newItem) {
        // For owner-drawn items the argument is the application's own data, so it is not copied as
        // a string. A null pointer leaves the text empty.
        it.text = newItem;
    }
    return true;
}

// Searches by command id: first the items of this menu, then its pop-ups depth first, so with
// duplicate ids the one nearest the top wins. Pop-ups and separators never match. The depth limit
// of 32 ends the search when menus contain each other.
Item* findIn(Menu* m, UINT id, Menu** holder, int* index, int depth) {
    if (!m || depth > 32) return nullptr;
    for (size_t i = 0; i < m->items.size(); ++i) {
        Item& it = m->items[i];
        if (!it.Popup() && !it.Separator() && static_cast<UINT>(it.id) == id) {
            if (holder) *holder = m;
            if (index) *index = static_cast<int>(i);
            return &it;
        }
    }
    for (Item& it : m->items)
        if (it.Popup())
            if (Item* found = findIn(Get(it.sub), id, holder, index, depth + 1)) return found;
    return nullptr;
}

// Builds the GetMenuState value. For a pop-up the item count goes above the low byte: three items
// give 0x300 plus MF_POPUP (0x10), that is 0x310.
UINT stateOf(const Item& it) {
    UINT s = it.flags &
             (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK |
              MF_MENUBREAK | MF_SEPARATOR | MF_HILITE | MF_DEFAULT | MF_HELP);
    if (it.Popup()) {
        Menu* sub = Get(it.sub);
        s |= MF_POPUP | (static_cast<UINT>(sub ? sub->items.size() : 0) << 8);
    }
    return s;
}

// Inserts before the item named by position. By command that item may sit in a nested pop-up, and
// the new one then goes into that pop-up rather than into the menu passed in. A position past the
// end appends, while an unknown command fails.
bool insertItem(HMENU menu, UINT position, UINT flags, UINT_PTR idNew, LPCSTR newItem) {
    Menu* m = Get(menu);
    if (!m) return false;
    Item it;
    if (!makeItem(it, flags, idNew, newItem)) return false;
    Menu* holder = m;
    size_t at = m->items.size();
    if (flags & MF_BYPOSITION) {
        if (position < m->items.size()) at = position;
    } else if (position != 0xFFFFFFFFu) {
        int index = 0;
        if (!findIn(m, position, &holder, &index, 0)) return false;
        at = static_cast<size_t>(index);
    }
    holder->items.insert(holder->items.begin() + static_cast<ptrdiff_t>(at), it);
    Touch();
    return true;
}

// Shared by DeleteMenu and RemoveMenu, which differ only in whether the detached pop-up is
// destroyed too.
bool removeItem(HMENU menu, UINT position, UINT flags, bool destroySub) {
    Menu* holder = nullptr;
    int index = 0;
    Item* it = Find(menu, position, flags, &holder, &index);
    if (!it) return false;
    // Read before the erase, which invalidates the item pointer. A pop-up that is some window's
    // system menu is left alone.
    HMENU sub = (it->Popup() && !it->sysOwner) ? it->sub : nullptr;
    holder->items.erase(holder->items.begin() + index);
    if (destroySub && sub) destroy(sub);
    Touch();
    return true;
}

// Adds one entry of a resource menu; pop-ups open a level of their own.
struct Builder {
    struct Level {
        HMENU menu;
        bool closeParentToo;  // the pop-up was its parent's last item
    };
    std::vector<Level> stack;

    // Closes the current pop-up and, as long as each closed one was its parent's last item, the
    // parents as well. With File {Open, Exit} and a last pop-up Help {About}, Exit closes only
    // File, while About closes Help and then the bar.
    void close() {
        while (!stack.empty()) {
            bool more = stack.back().closeParentToo;
            stack.pop_back();
            if (!more) break;
        }
    }

    void add(const res::MenuItemDesc& s) {
        // Once the outermost level is closed, further entries are ignored.
        if (stack.empty()) return;
        // MF_END has the same bit value as MF_HILITE, so leaving it in would make the last item of
        // each menu appear highlighted.
        UINT flags = s.flags & ~static_cast<UINT>(MF_END);
        bool last = (s.flags & MF_END) != 0;
        if (last && !s.text && s.id == 0 && flags == 0) {  // a terminator of its own
            close();
            return;
        }
        HMENU into = stack.back().menu;
        if (flags & MF_POPUP) {
            HMENU sub = CreatePopupMenu();
            AppendMenuA(into, flags, reinterpret_cast<UINT_PTR>(sub), s.text);
            // The pop-up is already attached to its parent and is filled afterwards, as the
            // entries that follow land in this new top level.
            stack.push_back({sub, last});
            return;
        }
        AppendMenuA(into, flags, s.id, s.text);
        if (last) close();
    }
};

}  // namespace

Menu* Get(HMENU menu) {
    return Lookup<Menu>(menu, HandleKind::Menu);
}

uint64_t Serial() {
    return gSerial;
}
void Touch() {
    ++gSerial;
}

// Looks at MF_BYPOSITION alone to choose the mode; by position only the given menu is searched.
// The holder and index are written only on success. The returned pointer aims into the menu's item
// vector, so inserting or removing items there makes it invalid.
Item* Find(HMENU menu, UINT item, UINT flags, Menu** holder, int* index) {
    Menu* m = Get(menu);
    if (!m) return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return nullptr;
        if (holder) *holder = m;
        if (index) *index = static_cast<int>(item);
        return &m->items[item];
    }
    return findIn(m, item, holder, index, 0);
}

HMENU SystemMenuOf(HWND hwnd, bool create) {
    auto& map = systemMenus().byWindow;
    for (auto it = map.begin(); it != map.end();) {  // forget windows that are gone
        if (!IsWindow(it->first)) {
            destroy(it->second);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
    auto it = map.find(hwnd);
    // The application may have destroyed the menu itself through DestroyMenu; the dead handle is
    // then replaced by a new menu if creation is allowed.
    if (it != map.end() && Get(it->second)) return it->second;
    if (!create) return nullptr;
    HMENU m = CreatePopupMenu();
    bool mdiChild = (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
    // The items carry the SC_ values as their ids, which is how UpdateSystemMenu finds them again.
    AppendMenuA(m, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenuA(m, MF_STRING, SC_MOVE, "&Move");
    AppendMenuA(m, MF_STRING, SC_SIZE, "&Size");
    AppendMenuA(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenuA(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(m, MF_STRING, SC_CLOSE, mdiChild ? "&Close\tCtrl+F4" : "&Close\tAlt+F4");
    if (mdiChild) {
        AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(m, MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
    }
    Get(m)->sysMenuOf = hwnd;
    map[hwnd] = m;
    return m;
}

// Greys or enables each standard command from the window's styles. A maximised window with both
// boxes gets Restore, Minimise and Close, but no Move, Size or Maximise; a minimised one can still
// be moved.
void UpdateSystemMenu(HWND hwnd, HMENU menu) {
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    bool max = style & WS_MAXIMIZE, min = style & WS_MINIMIZE;
    // The lookup is by command, so an item that the application has removed is simply not found
    // and nothing happens.
    auto set = [&](UINT id, bool on) { EnableMenuItem(menu, id, on ? MF_ENABLED : MF_GRAYED); };
    set(SC_RESTORE, max || min);
    set(SC_MOVE, !max);
    set(SC_SIZE, !max && !min && (style & WS_THICKFRAME));
    set(SC_MINIMIZE, !min && (style & WS_MINIMIZEBOX));
    set(SC_MAXIMIZE, !max && (style & WS_MAXIMIZEBOX));
    set(SC_CLOSE, !(GetClassLongA(hwnd, GCL_STYLE) & CS_NOCLOSE));
}

}  // namespace plat::menus

using namespace plat;
using namespace plat::menus;

HMENU WINAPI CreateMenu() {
    return newMenu(false);
}
HMENU WINAPI CreatePopupMenu() {
    return newMenu(true);
}

BOOL WINAPI DestroyMenu(HMENU menu) {
    if (!Get(menu)) return FALSE;
    destroy(menu);
    return TRUE;
}

BOOL WINAPI IsMenu(HMENU menu) {
    return Get(menu) != nullptr;
}

// Position 0xFFFFFFFF taken by position always lies past the end, so the item goes last.
BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNew, LPCSTR newItem) {
    return insertItem(menu, 0xFFFFFFFFu, flags | MF_BYPOSITION, idNew, newItem);
}

BOOL WINAPI InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNew, LPCSTR newItem) {
    return insertItem(menu, position, flags, idNew, newItem);
}

// The replacement is built in full before the old item is touched, so bad arguments leave the menu
// as it was.
BOOL WINAPI ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNew, LPCSTR newItem) {
    Item* it = Find(menu, position, flags);
    if (!it) return FALSE;
    Item next;
    if (!makeItem(next, flags, idNew, newItem)) return FALSE;
    // A pop-up that the item no longer opens goes with it.
    if (it->Popup() && !it->sysOwner && it->sub != next.sub) destroy(it->sub);
    // Looked up again because destroying the old pop-up may have freed menus, and the earlier
    // pointer is not to be relied on after that.
    it = Find(menu, position, flags);
    if (!it) return FALSE;
    *it = next;
    Touch();
    return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags) {
    return removeItem(menu, position, flags, true);
}

// The item goes but its pop-up lives on, and destroying that is then up to the caller.
BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags) {
    return removeItem(menu, position, flags, false);
}

HMENU WINAPI GetSubMenu(HMENU menu, int position) {
    Menu* m = Get(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
    const Item& it = m->items[static_cast<size_t>(position)];
    return it.Popup() ? it.sub : nullptr;
}

int WINAPI GetMenuItemCount(HMENU menu) {
    Menu* m = Get(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

// Gives 0xFFFFFFFF both for a bad position and for a pop-up, which has no command id, and 0 for a
// separator.
UINT WINAPI GetMenuItemID(HMENU menu, int position) {
    Menu* m = Get(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return 0xFFFFFFFFu;
    const Item& it = m->items[static_cast<size_t>(position)];
    if (it.Popup()) return 0xFFFFFFFFu;
    return it.Separator() ? 0 : static_cast<UINT>(it.id);
}

// Returns the length without the terminator; with no buffer it reports the full length. Longer
// text is cut to fit: "Open" into 3 bytes stores "Op" and returns 2.
int WINAPI GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
    Item* it = Find(menu, item, flags);
    if (!it) return 0;
    int n = static_cast<int>(it->text.size());
    if (!buffer || size <= 0) return n;
    int copy = std::min(n, size - 1);
    std::memcpy(buffer, it->text.data(), static_cast<size_t>(copy));
    buffer[copy] = 0;
    return copy;
}

UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags) {
    Item* it = Find(menu, item, flags);
    return it ? stateOf(*it) : 0xFFFFFFFFu;
}

// The check argument carries both the new state and the way the item is named (MF_BYPOSITION).
DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check) {
    Item* it = Find(menu, item, check);
    if (!it) return 0xFFFFFFFFu;
    DWORD old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~static_cast<UINT>(MF_CHECKED)) | (check & MF_CHECKED);
    // A plain check mark replaces a bullet left by CheckMenuRadioItem.
    it->radio = false;
    Touch();
    return old;
}

// MF_ENABLED is 0, so passing it clears both the greyed and disabled bits. Returns the previous
// bits, or -1 when there is no such item.
BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    Item* it = Find(menu, item, enable);
    if (!it) return -1;
    UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
    it->flags = (it->flags & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) |
                (enable & (MF_GRAYED | MF_DISABLED));
    Touch();
    return static_cast<BOOL>(old);
}

BOOL WINAPI CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    Menu* holder = nullptr;
    int a = 0, b = 0, c = 0;
    Menu* h2 = nullptr;
    Menu* h3 = nullptr;
    // All three items must sit in the same menu, since the range is walked by index in one holder.
    if (!Find(menu, first, flags, &holder, &a) || !Find(menu, last, flags, &h2, &b) ||
        !Find(menu, check, flags, &h3, &c) || holder != h2 || holder != h3)
        return FALSE;
    if (a > b) std::swap(a, b);
    // With first at 2, last at 4 and check at 3, items 2 and 4 lose their marks and 3 gets the
    // bullet. A check item outside the range is not marked, though the range is still cleared.
    for (int i = a; i <= b; ++i) {
        Item& it = holder->items[static_cast<size_t>(i)];
        bool on = i == c;
        it.flags = on ? (it.flags | MF_CHECKED) : (it.flags & ~static_cast<UINT>(MF_CHECKED));
        it.radio = on;
    }
    Touch();
    return TRUE;
}

BOOL WINAPI HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite) {
    Item* it = Find(menu, item, hilite);
    if (!it) return FALSE;
    it->flags = (hilite & MF_HILITE) ? (it->flags | MF_HILITE)
                                     : (it->flags & ~static_cast<UINT>(MF_HILITE));
    Touch();
    if (wm::Window* w = wm::FromHandle(hwnd)) RepaintBar(w);
    return TRUE;
}

// Child windows have no menu bar; in Win32 their menu argument is a control id. A menu destroyed
// in the meantime is reported as none.
HMENU WINAPI GetMenu(HWND hwnd) {
    wm::Window* w = wm::FromHandle(hwnd);
    if (!w || w->IsChild()) return nullptr;
    return Get(w->menu) ? w->menu : nullptr;
}

// A null menu removes the bar. The previous menu is not destroyed and remains the caller's.
BOOL WINAPI SetMenu(HWND hwnd, HMENU menu) {
    wm::Window* w = wm::FromHandle(hwnd);
    if (!w || w->IsChild() || (menu && !Get(menu))) return FALSE;
    w->menu = menu;
    Touch();
    // Moves and sizes nothing; SWP_FRAMECHANGED makes the window work out its client area afresh
    // for the new bar.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

BOOL WINAPI DrawMenuBar(HWND hwnd) {
    wm::Window* w = wm::FromHandle(hwnd);
    if (!w || w->IsChild()) return FALSE;
    // Makes cached layouts stale, so the bar is measured again below.
    Touch();
    RECT before;
    GetClientRect(hwnd, &before);
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    // The bar may have gained or lost a row: the client area moves.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT after;
    GetClientRect(hwnd, &after);
    POINT o2{0, 0};
    ClientToScreen(hwnd, &o2);
    // A client rectangle always starts at 0,0, so a shift of its top edge shows only in the screen
    // origin; both are compared, and the content is repainted only if something changed.
    if (o.y != o2.y || !EqualRect(&before, &after)) InvalidateRect(hwnd, nullptr, TRUE);
    RepaintBar(w);
    return TRUE;
}

HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL revert) {
    if (!IsWindow(hwnd)) return nullptr;
    // Reverting throws the customised menu away and returns null; the next call without revert
    // builds the standard one.
    if (revert) {
        auto& map = systemMenus().byWindow;
        auto it = map.find(hwnd);
        if (it != map.end()) {
            destroy(it->second);
            map.erase(it);
        }
        return nullptr;
    }
    return SystemMenuOf(hwnd, true);
}

HMENU WINAPI LoadMenuA(HINSTANCE, LPCSTR name) {
    const std::vector<res::MenuItemDesc>* descs = res::FindMenu(res::FromArg(name));
    if (!descs) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HMENU bar = CreateMenu();
    Builder b;
    // The bar is the outermost level and has no parent to close.
    b.stack.push_back({bar, false});
    for (const res::MenuItemDesc& s : *descs) b.add(s);
    return bar;
}
