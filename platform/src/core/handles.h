// One table for every handle the layer gives out. A handle value packs a
// slot index and a generation number, so a stale handle (its object deleted
// and the slot reused) never finds the new object, and destroying a dead,
// null or foreign handle is a harmless no-op. Values stay below 2^32 and
// above 0xFFFF, clear of HWND_BROADCAST and the small HWND_* constants.
#pragma once

#include <cstdint>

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
    Other,
};

// Registers an object; returns its handle value (never 0).
uintptr_t AllocHandle(HandleKind kind, void* object);
// The object behind a live handle of the given kind, or nullptr.
void* LookupHandle(uintptr_t handle, HandleKind kind);
// The kind of a live handle, or None.
HandleKind HandleKindOf(uintptr_t handle);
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
