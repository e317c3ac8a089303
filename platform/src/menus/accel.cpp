// Accelerator tables and TranslateAccelerator: a key that matches an entry
// becomes the entry's WM_COMMAND (high word 1), after WM_INITMENU and
// WM_INITMENUPOPUP have let the window bring the matching menu item up to
// date; a greyed item's command is swallowed.
#include <algorithm>
#include <vector>

#include "core/handles.h"
#include "core/runtime.h"
#include "menu.h"
#include "plat/resource_registry.h"
#include "user/wm.h"

namespace plat::menus {
namespace {

struct AccelTable {
    std::vector<ACCEL> entries;
};

AccelTable* getTable(HACCEL h) {
    return Lookup<AccelTable>(h, HandleKind::Accel);
}

void freeTable(uintptr_t handle, void* object, void*) {
    delete static_cast<AccelTable*>(object);
    FreeHandle(handle);
}

void shutdownTables() {
    ForEachHandle(HandleKind::Accel, freeTable, nullptr);
}

HACCEL newTable(std::vector<ACCEL> entries) {
    runtime::AtShutdown(shutdownTables);
    auto* t = new AccelTable{std::move(entries)};
    return MakeHandle<HACCEL>(HandleKind::Accel, t);
}

bool matches(const ACCEL& a, const MSG& m) {
    if (a.fVirt & FVIRTKEY) {
        if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return false;
        if ((m.wParam & 0xFF) != (a.key & 0xFF)) return false;
        bool shift = wm::HeldAtMessage(VK_SHIFT), ctrl = wm::HeldAtMessage(VK_CONTROL);
        bool alt = (m.lParam & (1L << 29)) != 0;
        return shift == ((a.fVirt & FSHIFT) != 0) && ctrl == ((a.fVirt & FCONTROL) != 0) &&
               alt == ((a.fVirt & FALT) != 0);
    }
    // Character entries match the typed character; with FALT only the
    // character typed with Alt down.
    bool sys = m.message == WM_SYSCHAR;
    if (m.message != WM_CHAR && !sys) return false;
    if ((m.wParam & 0xFF) != (a.key & 0xFF)) return false;
    return sys == ((a.fVirt & FALT) != 0);
}

// The menu holding the pop-up `sub` below `root`, and the pop-up's place in it.
Menu* parentOf(HMENU root, HMENU sub, int& index, int depth = 0) {
    Menu* m = Get(root);
    if (!m || depth > 32) return nullptr;
    for (size_t i = 0; i < m->items.size(); ++i) {
        if (!m->items[i].Popup()) continue;
        if (m->items[i].sub == sub) {
            index = static_cast<int>(i);
            return m;
        }
        if (Menu* p = parentOf(m->items[i].sub, sub, index, depth + 1)) return p;
    }
    return nullptr;
}

// Lets the window bring the menu item of a command up to date (unless the
// mouse is captured or the window disabled); false when the item is there
// and greyed. `system`: the command is an item of the window's system menu.
bool commandEnabled(HWND hwnd, UINT cmd, bool& system) {
    system = false;
    HMENU bar = GetMenu(hwnd);
    Menu* holder = nullptr;
    if (bar && Find(bar, cmd, MF_BYCOMMAND, &holder)) {
        if (!GetCapture() && IsWindowEnabled(hwnd)) {
            wm::Window* w = wm::FromHandle(hwnd);
            wm::Send(w, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
            int index = 0;
            if (IsWindow(hwnd) && holder->handle != bar && parentOf(bar, holder->handle, index))
                wm::Send(w, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(holder->handle),
                         MAKELPARAM(index, FALSE));
        }
        Item* it = Find(bar, cmd, MF_BYCOMMAND);
        return !it || it->Enabled();
    }
    if (HMENU sys = SystemMenuOf(hwnd, false)) {
        if (Item* it = Find(sys, cmd, MF_BYCOMMAND)) {
            system = true;
            UpdateSystemMenu(hwnd, sys);
            return it->Enabled();
        }
    }
    return true;
}

}  // namespace
}  // namespace plat::menus

using namespace plat;
using namespace plat::menus;

HACCEL WINAPI CreateAcceleratorTableA(LPACCEL entries, int count) {
    if (!entries || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return newTable(std::vector<ACCEL>(entries, entries + count));
}

BOOL WINAPI DestroyAcceleratorTable(HACCEL table) {
    AccelTable* t = getTable(table);
    if (!t) return FALSE;
    delete t;
    FreeHandle(reinterpret_cast<uintptr_t>(table));
    return TRUE;
}

int WINAPI CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count) {
    AccelTable* t = getTable(table);
    if (!t) return 0;
    int n = static_cast<int>(t->entries.size());
    if (!entries) return n;
    int copy = std::max(0, std::min(n, count));
    std::copy(t->entries.begin(), t->entries.begin() + copy, entries);
    return copy;
}

HACCEL WINAPI LoadAcceleratorsA(HINSTANCE, LPCSTR name) {
    const std::vector<res::AccelDesc>* descs = res::FindAccelerators(res::FromArg(name));
    if (!descs || descs->empty()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::vector<ACCEL> entries;
    for (const res::AccelDesc& s : *descs) entries.push_back(ACCEL{s.virt, s.key, s.cmd});
    return newTable(std::move(entries));
}

int WINAPI TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg) {
    AccelTable* t = getTable(table);
    if (!t || !msg || !IsWindow(hwnd)) return 0;
    UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_CHAR && m != WM_SYSCHAR) return 0;
    for (const ACCEL& a : t->entries) {
        if (!matches(a, *msg)) continue;
        bool system = false;
        if (commandEnabled(hwnd, a.cmd, system) && IsWindow(hwnd)) {
            if (system)
                SendMessageA(hwnd, WM_SYSCOMMAND, a.cmd, 0);
            else
                SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        }
        return 1;
    }
    return 0;
}
