#include "handles.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace plat {
namespace {

constexpr uintptr_t kIndexBase = 0x10000;
constexpr uintptr_t kIndexBits = 22;
constexpr uintptr_t kIndexMask = (uintptr_t(1) << kIndexBits) - 1;
constexpr uintptr_t kGenMask = 0x3FF;  // 10 bits: value stays below 2^32

struct Slot {
    HandleKind kind = HandleKind::None;
    uint16_t gen = 1;
    void* object = nullptr;
};

struct Table {
    std::vector<Slot> slots;
    std::deque<uint32_t> freeList;  // FIFO: a freed slot is reused last
};

Table& table() {
    static Table t;
    return t;
}

Slot* slotOf(uintptr_t handle) {
    if (handle < kIndexBase) return nullptr;
    uintptr_t low = handle & kIndexMask;
    if (low < kIndexBase) return nullptr;
    uintptr_t index = low - kIndexBase;
    uintptr_t gen = handle >> kIndexBits;
    Table& t = table();
    if (index >= t.slots.size()) return nullptr;
    Slot& s = t.slots[index];
    if (s.kind == HandleKind::None || s.gen != gen) return nullptr;
    return &s;
}

}  // namespace

uintptr_t AllocHandle(HandleKind kind, void* object) {
    Table& t = table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.front();
        t.freeList.pop_front();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    Slot& s = t.slots[index];
    s.kind = kind;
    s.object = object;
    return (uintptr_t(s.gen) << kIndexBits) | (kIndexBase + index);
}

void* LookupHandle(uintptr_t handle, HandleKind kind) {
    Slot* s = slotOf(handle);
    if (!s || s->kind != kind) return nullptr;
    return s->object;
}

HandleKind HandleKindOf(uintptr_t handle) {
    Slot* s = slotOf(handle);
    return s ? s->kind : HandleKind::None;
}

void FreeHandle(uintptr_t handle) {
    Slot* s = slotOf(handle);
    if (!s) return;
    s->kind = HandleKind::None;
    s->object = nullptr;
    s->gen = static_cast<uint16_t>((s->gen % kGenMask) + 1);  // 1..1023, never 0
    table().freeList.push_back(static_cast<uint32_t>(s - table().slots.data()));
}

void ForEachHandle(HandleKind kind, void (*fn)(uintptr_t, void*, void*), void* ctx) {
    std::vector<uintptr_t> live;
    Table& t = table();
    for (std::size_t i = 0; i < t.slots.size(); ++i) {
        const Slot& s = t.slots[i];
        if (s.kind == kind) live.push_back((uintptr_t(s.gen) << kIndexBits) | (kIndexBase + i));
    }
    for (uintptr_t h : live) {
        if (void* obj = LookupHandle(h, kind)) fn(h, obj, ctx);
    }
}

}  // namespace plat
