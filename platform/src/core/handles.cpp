/*
 * Hands out and retires handles over the shared slot table, with freed slot indexes waiting in a
 * queue. Allocation takes the oldest freed index or appends a slot, then packs index and
 * generation into the value. Freeing bumps the generation, so the old value stops matching, and
 * queues the index. The objects themselves are not deleted here; the table only holds their
 * pointers.
 */
#include "handles.h"

#include <cstddef>
#include <algorithm>
#include <vector>

namespace plat {
namespace {

using handles::gSlots;
using handles::kGenMask;
using handles::kIndexBase;
using handles::kIndexBits;
using handles::Slot;

// The free slots, first freed first reused (a freed slot is reused last),
// as a queue in a ring that grows when full.
struct FreeSlots {
    std::vector<uint32_t> ring;
    size_t head = 0, count = 0;

    bool empty() const { return count == 0; }
    // The queue must not be empty; AllocHandle checks before calling.
    uint32_t pop() {
        uint32_t v = ring[head];
        head = head + 1 == ring.size() ? 0 : head + 1;
        --count;
        return v;
    }
    void push(uint32_t v) {
        if (count == ring.size()) {
            std::vector<uint32_t> bigger(std::max<size_t>(64, ring.size() * 2));
            // Unrolls the ring so that the oldest entry lands at 0, which is why head restarts
            // there.
            for (size_t i = 0; i < count; ++i) bigger[i] = ring[(head + i) % ring.size()];
            ring.swap(bigger);
            head = 0;
        }
        size_t at = head + count;
        if (at >= ring.size()) at -= ring.size();
        ring[at] = v;
        ++count;
    }
};

FreeSlots& freeList() {
    static FreeSlots list;
    return list;
}

}  // namespace

uintptr_t AllocHandle(HandleKind kind, void* object) {
    FreeSlots& free = freeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.pop();
    } else {
        index = static_cast<uint32_t>(gSlots.size());
        gSlots.push_back(Slot{});
    }
    Slot& s = gSlots[index];
    s.kind = kind;
    s.object = object;
    // Slot 0 in generation 1 gives 0x400000 | 0x10000 = 0x410000.
    return (uintptr_t(s.gen) << kIndexBits) | (kIndexBase + index);
}

void FreeHandle(uintptr_t handle) {
    Slot* s = handles::SlotOf(handle);
    if (!s) return;
    s->kind = HandleKind::None;
    s->object = nullptr;
    s->gen = static_cast<uint16_t>((s->gen % kGenMask) + 1);  // 1..1023, never 0
    freeList().push(static_cast<uint32_t>(s - gSlots.data()));
}

void ForEachHandle(HandleKind kind, void (*fn)(uintptr_t, void*, void*), void* ctx) {
    std::vector<uintptr_t> live;
    for (std::size_t i = 0; i < gSlots.size(); ++i) {
        const Slot& s = gSlots[i];
        if (s.kind == kind) live.push_back((uintptr_t(s.gen) << kIndexBits) | (kIndexBase + i));
    }
    for (uintptr_t h : live) {
        // An earlier callback may have freed this handle, so it is looked up again and skipped if
        // dead.
        if (void* obj = LookupHandle(h, kind)) fn(h, obj, ctx);
    }
}

}  // namespace plat
