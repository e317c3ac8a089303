// The Global and Local heap calls (one heap, as in Win32, where both reach
// the process heap). A fixed block's handle is its pointer; a moveable
// block's handle is the address of the layer's record of it, which stays put
// while the data moves. Every block is in the layer's table, so a call with a
// null, stale or made-up handle finds nothing and changes nothing.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "windows.h"

namespace {

// Larger requests fail as out of memory instead of reaching the allocator.
constexpr SIZE_T kMaxBlock = SIZE_T(1) << 32;

struct Block {
    void* data = nullptr;  // null once a moveable block is discarded
    SIZE_T size = 0;
    SIZE_T capacity = 0;  // bytes allocated; the block grows in place up to it
    bool moveable = false;
    bool discardable = false;
    unsigned locks = 0;
};

struct Heap {
    std::mutex mutex;
    std::unordered_map<uintptr_t, Block*> byHandle;
    std::unordered_map<const void*, Block*> byData;
};

// Never destroyed: blocks still allocated at exit stay reachable.
Heap& heap() {
    static Heap* h = new Heap;
    return *h;
}

uintptr_t handleOf(Block* b) {
    return b->moveable ? reinterpret_cast<uintptr_t>(b) : reinterpret_cast<uintptr_t>(b->data);
}

Block* find(Heap& h, HGLOBAL handle) {
    if (!handle) return nullptr;
    auto it = h.byHandle.find(reinterpret_cast<uintptr_t>(handle));
    return it == h.byHandle.end() ? nullptr : it->second;
}

void* allocate(SIZE_T bytes, bool zero) {
    SIZE_T n = bytes ? bytes : 1;
    return zero ? calloc(n, 1) : malloc(n);
}

HGLOBAL invalid() {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

HGLOBAL outOfMemory() {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

HGLOBAL alloc(UINT flags, SIZE_T bytes) {
    if (bytes > kMaxBlock) return outOfMemory();
    auto* b = new Block;
    b->moveable = flags & GMEM_MOVEABLE;
    b->discardable = flags & GMEM_DISCARDABLE;
    b->size = bytes;
    b->capacity = bytes ? bytes : 1;
    if (!b->moveable || bytes) {  // a moveable block of no bytes starts discarded
        b->data = allocate(bytes, flags & GMEM_ZEROINIT);
        if (!b->data) {
            delete b;
            return outOfMemory();
        }
    }
    Heap& h = heap();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.byHandle[handleOf(b)] = b;
    if (b->data) h.byData[b->data] = b;
    return reinterpret_cast<HGLOBAL>(handleOf(b));
}

// Changes the size of a block's data; moves it only when allowed.
bool resize(Heap& h, Block* b, SIZE_T bytes, UINT flags) {
    if (bytes > kMaxBlock) return false;
    bool zero = flags & GMEM_ZEROINIT;
    if (b->data && bytes <= b->capacity) {  // room enough where it is
        if (zero && bytes > b->size)
            memset(static_cast<char*>(b->data) + b->size, 0, bytes - b->size);
        b->size = bytes;
        return true;
    }
    bool mayMove = (b->moveable && b->locks == 0) || (flags & GMEM_MOVEABLE);
    if (b->data && !mayMove) return false;
    SIZE_T kept = b->data ? b->size : 0;
    void* data = b->data ? realloc(b->data, bytes) : allocate(bytes, false);
    if (!data) return false;
    if (zero) memset(static_cast<char*>(data) + kept, 0, bytes - kept);
    if (b->data) h.byData.erase(b->data);
    h.byData[data] = b;
    b->data = data;
    b->size = bytes;
    b->capacity = bytes ? bytes : 1;
    return true;
}

HGLOBAL reAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags) {
    Heap& h = heap();
    std::lock_guard<std::mutex> lock(h.mutex);
    Block* b = find(h, handle);
    if (!b) return invalid();
    if (flags & GMEM_MODIFY) {
        b->discardable = flags & GMEM_DISCARDABLE;
        if (!b->moveable && (flags & GMEM_MOVEABLE)) {  // a fixed block becomes moveable
            h.byHandle.erase(handleOf(b));
            b->moveable = true;
            h.byHandle[handleOf(b)] = b;
        }
        return reinterpret_cast<HGLOBAL>(handleOf(b));
    }
    if (b->moveable && bytes == 0) {  // discard: the handle stays, the data goes
        if (b->locks) return outOfMemory();
        if (b->data) h.byData.erase(b->data);
        free(b->data);
        b->data = nullptr;
        b->size = 0;
        return handle;
    }
    uintptr_t before = handleOf(b);
    if (!resize(h, b, bytes, flags)) return outOfMemory();
    if (handleOf(b) != before) {  // a fixed block that moved has a new handle
        h.byHandle.erase(before);
        h.byHandle[handleOf(b)] = b;
    }
    return reinterpret_cast<HGLOBAL>(handleOf(b));
}

HGLOBAL release(HGLOBAL handle) {
    if (!handle) return nullptr;
    Heap& h = heap();
    std::lock_guard<std::mutex> lock(h.mutex);
    Block* b = find(h, handle);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return handle;
    }
    h.byHandle.erase(handleOf(b));
    if (b->data) h.byData.erase(b->data);
    free(b->data);
    delete b;
    return nullptr;
}

LPVOID lock(HGLOBAL handle) {
    Heap& h = heap();
    std::lock_guard<std::mutex> guard(h.mutex);
    Block* b = find(h, handle);
    if (!b) {
        invalid();
        return nullptr;
    }
    if (b->moveable && b->data && b->locks < GMEM_LOCKCOUNT) ++b->locks;
    return b->data;
}

BOOL unlock(HGLOBAL handle) {
    Heap& h = heap();
    std::lock_guard<std::mutex> guard(h.mutex);
    Block* b = find(h, handle);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!b->moveable) return TRUE;  // fixed memory has no lock count
    if (b->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (--b->locks) return TRUE;
    SetLastError(NO_ERROR);
    return FALSE;
}

SIZE_T size(HGLOBAL handle) {
    Heap& h = heap();
    std::lock_guard<std::mutex> guard(h.mutex);
    Block* b = find(h, handle);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return b->size;
}

HGLOBAL handleFor(LPCVOID pointer) {
    Heap& h = heap();
    std::lock_guard<std::mutex> guard(h.mutex);
    auto it = pointer ? h.byData.find(pointer) : h.byData.end();
    if (it == h.byData.end()) return invalid();
    return reinterpret_cast<HGLOBAL>(handleOf(it->second));
}

UINT flagsOf(HGLOBAL handle, UINT discardableFlag) {
    Heap& h = heap();
    std::lock_guard<std::mutex> guard(h.mutex);
    Block* b = find(h, handle);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return GMEM_INVALID_HANDLE;
    }
    UINT f = b->locks;
    if (b->discardable) f |= discardableFlag;
    if (b->moveable && !b->data) f |= GMEM_DISCARDED;
    return f;
}

// LMEM_DISCARDABLE is a different bit from GMEM_DISCARDABLE.
UINT fromLocal(UINT flags) {
    UINT g = flags & ~UINT(LMEM_DISCARDABLE);
    if (flags & LMEM_DISCARDABLE) g |= GMEM_DISCARDABLE;
    return g;
}

}  // namespace

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
    return alloc(flags, bytes);
}
HGLOBAL WINAPI GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags) {
    return reAlloc(memory, bytes, flags);
}
HGLOBAL WINAPI GlobalFree(HGLOBAL memory) {
    return release(memory);
}
LPVOID WINAPI GlobalLock(HGLOBAL memory) {
    return lock(memory);
}
BOOL WINAPI GlobalUnlock(HGLOBAL memory) {
    return unlock(memory);
}
SIZE_T WINAPI GlobalSize(HGLOBAL memory) {
    return size(memory);
}
HGLOBAL WINAPI GlobalHandle(LPCVOID pointer) {
    return handleFor(pointer);
}
UINT WINAPI GlobalFlags(HGLOBAL memory) {
    return flagsOf(memory, GMEM_DISCARDABLE);
}

HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes) {
    return alloc(fromLocal(flags), bytes);
}
HLOCAL WINAPI LocalReAlloc(HLOCAL memory, SIZE_T bytes, UINT flags) {
    return reAlloc(memory, bytes, fromLocal(flags));
}
HLOCAL WINAPI LocalFree(HLOCAL memory) {
    return release(memory);
}
LPVOID WINAPI LocalLock(HLOCAL memory) {
    return lock(memory);
}
BOOL WINAPI LocalUnlock(HLOCAL memory) {
    return unlock(memory);
}
SIZE_T WINAPI LocalSize(HLOCAL memory) {
    return size(memory);
}
HLOCAL WINAPI LocalHandle(LPCVOID pointer) {
    return handleFor(pointer);
}
UINT WINAPI LocalFlags(HLOCAL memory) {
    return flagsOf(memory, LMEM_DISCARDABLE);
}
