// One table for every handle the layer gives out. A handle value packs a
// slot index and a generation number, so a stale handle (its object deleted
// and the slot reused) never finds the new object, and destroying a dead,
// null or foreign handle is a harmless no-op. Values stay below 2^32 and
// above 0xFFFF, clear of HWND_BROADCAST and the small HWND_* constants.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

enum class HandleKind : uint8_t {
    None,
    Window,
    DC,
    Pen,
    Brush,
    Font,
    Bitmap,
    Region,
    Palette,
    Menu,
    Cursor,
    Accel,
    Find,
    Module,
    Resource,
    GLContext,
    Process,
    Snapshot,
    Other,
};

// Registers an object; returns its handle value (never 0).
uintptr_t AllocHandle(HandleKind kind, void* object);

namespace handles {

constexpr uintptr_t kIndexBase = 0x10000;
constexpr uintptr_t kIndexBits = 22;
constexpr uintptr_t kIndexMask = (uintptr_t(1) << kIndexBits) - 1;
constexpr uintptr_t kGenMask = 0x3FF;  // 10 bits: value stays below 2^32

struct Slot {
    HandleKind kind = HandleKind::None;
    uint16_t gen = 1;
    void* object = nullptr;
};

// The slots, indexed by handle; here so that lookups, which every drawing
// call makes, cost no call.
inline constinit std::vector<Slot> gSlots;

inline Slot* SlotOf(uintptr_t handle) {
    if (handle < kIndexBase) return nullptr;
    uintptr_t low = handle & kIndexMask;
    if (low < kIndexBase) return nullptr;
    uintptr_t index = low - kIndexBase;
    uintptr_t gen = handle >> kIndexBits;
    if (index >= gSlots.size()) return nullptr;
    Slot& s = gSlots[index];
    if (s.kind == HandleKind::None || s.gen != gen) return nullptr;
    return &s;
}

}  // namespace handles

// The object behind a live handle of the given kind, or nullptr.
inline void* LookupHandle(uintptr_t handle, HandleKind kind) {
    handles::Slot* s = handles::SlotOf(handle);
    if (!s || s->kind != kind) return nullptr;
    return s->object;
}
// The kind of a live handle, or None.
inline HandleKind HandleKindOf(uintptr_t handle) {
    handles::Slot* s = handles::SlotOf(handle);
    return s ? s->kind : HandleKind::None;
}
// Forgets a handle; later lookups of it fail. Unknown handles are ignored.
void FreeHandle(uintptr_t handle);

template <class T, class H>
T* Lookup(H handle, HandleKind kind) {
    return static_cast<T*>(LookupHandle(reinterpret_cast<uintptr_t>(handle), kind));
}

template <class H>
H MakeHandle(HandleKind kind, void* object) {
    return reinterpret_cast<H>(AllocHandle(kind, object));
}

// Calls fn(handle, object) for every live handle of a kind (a snapshot).
void ForEachHandle(HandleKind kind, void (*fn)(uintptr_t handle, void* object, void* ctx),
                   void* ctx);

}  // namespace plat
