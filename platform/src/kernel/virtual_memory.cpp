// VirtualAlloc and VirtualFree over the system's mappings. A reservation is
// a private mapping that no access may touch and that takes no memory; a
// commit opens its pages to the access asked for (the system backs them as
// they are first touched, zeroed), a decommit maps fresh untouchable pages
// over them (their contents and memory go) and a release unmaps the whole
// reservation. The layer keeps a table of its reservations, so that a commit,
// decommit or release outside one, across two or at an address that does not
// start one fails as in Win32 and touches nothing.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <mutex>

#include "windows.h"

namespace {

// Reservations start on a multiple of this, as in Win32.
constexpr uintptr_t kGranularity = 64 * 1024;
// The system's large page: committed memory that covers whole ones asks to
// be backed by them, so that walks over much memory take few translations.
constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
// Larger requests fail as out of memory before any rounding could overflow.
constexpr SIZE_T kMaxBytes = SIZE_T(1) << 46;

struct Reservations {
    std::mutex mutex;
    std::map<uintptr_t, uintptr_t> ends;  // each reservation's start and end
};

// Never destroyed: memory may be given back while the process ends.
Reservations& reservations() {
    static auto* r = new Reservations;
    return *r;
}

uintptr_t pageSize() {
    static const uintptr_t size = uintptr_t(sysconf(_SC_PAGESIZE));
    return size;
}

uintptr_t roundDown(uintptr_t value, uintptr_t unit) {
    return value & ~(unit - 1);
}

uintptr_t roundUp(uintptr_t value, uintptr_t unit) {
    return (value + unit - 1) & ~(unit - 1);
}

bool protectionOf(DWORD protect, int* prot) {
    switch (protect) {
        case PAGE_NOACCESS: *prot = PROT_NONE; return true;
        case PAGE_READONLY: *prot = PROT_READ; return true;
        case PAGE_READWRITE: *prot = PROT_READ | PROT_WRITE; return true;
        case PAGE_EXECUTE: *prot = PROT_EXEC; return true;
        case PAGE_EXECUTE_READ: *prot = PROT_READ | PROT_EXEC; return true;
        case PAGE_EXECUTE_READWRITE: *prot = PROT_READ | PROT_WRITE | PROT_EXEC; return true;
        default: return false;
    }
}

template <typename T>
T fail(DWORD error, T result) {
    SetLastError(error);
    return result;
}

// The reservation that holds all of [start, end), or the table's end.
std::map<uintptr_t, uintptr_t>::iterator holding(Reservations& r, uintptr_t start, uintptr_t end) {
    auto it = r.ends.upper_bound(start);
    if (it == r.ends.begin()) return r.ends.end();
    --it;
    return end <= it->second ? it : r.ends.end();
}

constexpr int kReserveFlags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;

// Reserves the pages from `address` (rounded down to the granularity; the
// system's choice when null) to `address + bytes`; records and returns the
// start, and sets `*end`. Null when the range is taken or memory is short.
uintptr_t reserve(Reservations& r, uintptr_t address, SIZE_T bytes, uintptr_t* end) {
    const uintptr_t page = pageSize();
    uintptr_t start;
    if (address) {
        start = roundDown(address, kGranularity);
        *end = roundUp(address + bytes, page);
        void* m = mmap(reinterpret_cast<void*>(start), *end - start, PROT_NONE,
                       kReserveFlags | MAP_FIXED_NOREPLACE, -1, 0);
        if (m == MAP_FAILED) return fail(ERROR_INVALID_ADDRESS, uintptr_t(0));
        if (reinterpret_cast<uintptr_t>(m) != start) {  // a system that took it as a hint
            munmap(m, *end - start);
            return fail(ERROR_INVALID_ADDRESS, uintptr_t(0));
        }
    } else {
        // Mapped with room to start on the granularity, then trimmed to it.
        const uintptr_t size = roundUp(bytes, page);
        void* m = mmap(nullptr, size + kGranularity, PROT_NONE, kReserveFlags, -1, 0);
        if (m == MAP_FAILED) return fail(ERROR_NOT_ENOUGH_MEMORY, uintptr_t(0));
        const auto mapped = reinterpret_cast<uintptr_t>(m);
        start = roundUp(mapped, kGranularity);
        *end = start + size;
        if (start > mapped) munmap(m, start - mapped);
        if (mapped + size + kGranularity > *end)
            munmap(reinterpret_cast<void*>(*end), mapped + size + kGranularity - *end);
    }
    try {
        r.ends.emplace(start, *end);
    } catch (...) {
        munmap(reinterpret_cast<void*>(start), *end - start);
        return fail(ERROR_NOT_ENOUGH_MEMORY, uintptr_t(0));
    }
    return start;
}

// Opens the reserved pages of [start, end) to `prot`; asks for large pages
// where the range covers whole ones.
bool commit(uintptr_t start, uintptr_t end, int prot) {
    if (mprotect(reinterpret_cast<void*>(start), end - start, prot) != 0)
        return fail(ERROR_NOT_ENOUGH_MEMORY, false);
#if defined(MADV_HUGEPAGE)
    const uintptr_t largeStart = roundUp(start, kLargePage), largeEnd = roundDown(end, kLargePage);
    if (prot != PROT_NONE && largeStart < largeEnd)  // a request: without it, small pages
        madvise(reinterpret_cast<void*>(largeStart), largeEnd - largeStart, MADV_HUGEPAGE);
#endif
    return true;
}

void release(Reservations& r, std::map<uintptr_t, uintptr_t>::iterator it) {
    munmap(reinterpret_cast<void*>(it->first), it->second - it->first);
    r.ends.erase(it);
}

}  // namespace

LPVOID WINAPI VirtualAlloc(LPVOID address, SIZE_T bytes, DWORD allocationType, DWORD protect) {
    int prot;
    const DWORD kind = allocationType & (MEM_COMMIT | MEM_RESERVE);
    if (!kind || (allocationType & ~(MEM_COMMIT | MEM_RESERVE | MEM_TOP_DOWN)) || !bytes ||
        !protectionOf(protect, &prot))
        return fail(ERROR_INVALID_PARAMETER, LPVOID(nullptr));
    if (bytes > kMaxBytes) return fail(ERROR_NOT_ENOUGH_MEMORY, LPVOID(nullptr));
    const auto at = reinterpret_cast<uintptr_t>(address);
    Reservations& r = reservations();
    std::lock_guard<std::mutex> lock(r.mutex);
    // A commit without a reservation, at an address of the system's choice,
    // reserves too.
    if ((kind & MEM_RESERVE) || !address) {
        uintptr_t end;
        const uintptr_t start = reserve(r, at, bytes, &end);
        if (!start) return nullptr;
        if ((kind & MEM_COMMIT) && !commit(start, end, prot)) {
            release(r, r.ends.find(start));
            return nullptr;
        }
        return reinterpret_cast<LPVOID>(start);
    }
    const uintptr_t start = roundDown(at, pageSize()), end = roundUp(at + bytes, pageSize());
    if (holding(r, start, end) == r.ends.end()) return fail(ERROR_INVALID_ADDRESS, LPVOID(nullptr));
    return commit(start, end, prot) ? reinterpret_cast<LPVOID>(start) : nullptr;
}

BOOL WINAPI VirtualFree(LPVOID address, SIZE_T bytes, DWORD freeType) {
    if ((freeType != MEM_DECOMMIT && freeType != MEM_RELEASE) || bytes > kMaxBytes)
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    const auto at = reinterpret_cast<uintptr_t>(address);
    Reservations& r = reservations();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (freeType == MEM_RELEASE) {
        // The whole reservation, named by its start, with no size.
        if (bytes) return fail(ERROR_INVALID_PARAMETER, FALSE);
        auto it = r.ends.find(at);
        if (it == r.ends.end()) return fail(ERROR_INVALID_ADDRESS, FALSE);
        release(r, it);
        return TRUE;
    }
    // No size decommits the whole reservation that starts at the address.
    uintptr_t start, end;
    if (!bytes) {
        auto it = r.ends.find(at);
        if (it == r.ends.end()) return fail(ERROR_INVALID_ADDRESS, FALSE);
        start = it->first;
        end = it->second;
    } else {
        start = roundDown(at, pageSize());
        end = roundUp(at + bytes, pageSize());
        if (holding(r, start, end) == r.ends.end()) return fail(ERROR_INVALID_ADDRESS, FALSE);
    }
    void* m = mmap(reinterpret_cast<void*>(start), end - start, PROT_NONE,
                   kReserveFlags | MAP_FIXED, -1, 0);
    return m == MAP_FAILED ? fail(ERROR_NOT_ENOUGH_MEMORY, FALSE) : TRUE;
}
