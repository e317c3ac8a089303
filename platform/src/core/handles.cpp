#include "handles.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace plat {
namespace {

using handles::gSlots;
using handles::kGenMask;
using handles::kIndexBase;
using handles::kIndexBits;
using handles::Slot;

// FIFO: a freed slot is reused last.
std::deque<uint32_t>& freeList() {
    static std::deque<uint32_t> list;
    return list;
}

}  // namespace

uintptr_t AllocHandle(HandleKind kind, void* object) {
    std::deque<uint32_t>& free = freeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.front();
        free.pop_front();
    } else {
        index = static_cast<uint32_t>(gSlots.size());
        gSlots.push_back(Slot{});
    }
    Slot& s = gSlots[index];
    s.kind = kind;
    s.object = object;
    return (uintptr_t(s.gen) << kIndexBits) | (kIndexBase + index);
}

void FreeHandle(uintptr_t handle) {
    Slot* s = handles::SlotOf(handle);
    if (!s) return;
    s->kind = HandleKind::None;
    s->object = nullptr;
    s->gen = static_cast<uint16_t>((s->gen % kGenMask) + 1);  // 1..1023, never 0
    freeList().push_back(static_cast<uint32_t>(s - gSlots.data()));
}

void ForEachHandle(HandleKind kind, void (*fn)(uintptr_t, void*, void*), void* ctx) {
    std::vector<uintptr_t> live;
    for (std::size_t i = 0; i < gSlots.size(); ++i) {
        const Slot& s = gSlots[i];
        if (s.kind == kind) live.push_back((uintptr_t(s.gen) << kIndexBits) | (kIndexBase + i));
    }
    for (uintptr_t h : live) {
        if (void* obj = LookupHandle(h, kind)) fn(h, obj, ctx);
    }
}

}  // namespace plat
