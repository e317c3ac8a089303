// Blocks of records: each block is aligned to its size, so the block of a
// record is its address with the low bits cleared. A block's slots are
// handed out in address order first (records made together lie together),
// then the freed ones, lowest address first. Which slots were freed is a
// bitmap in the block's header: freeing a record writes nothing into it, so
// that a design going record by record leaves its memory clean (nothing to
// write back) and a slot handed out again is found without reading freed
// memory.
#include "model/record_pool.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>
#include <windows.h>

#include "shared/poison.h"

namespace {

constexpr size_t kBlockSize = 64 * 1024;
constexpr size_t kHeaderSize = 128;

// The design's own objects and vertices, and those of generated parts.
enum Kind : uint8_t { kObjects, kVertices, kPartObjects, kPartVertices, kKinds };

constexpr size_t RoundUp(size_t n) {
    return (n + 15) & ~size_t(15);
}
constexpr size_t kSlotSize[kKinds] = {RoundUp(sizeof(ObjectRecord)), RoundUp(sizeof(VertexRecord)),
                                      RoundUp(sizeof(ObjectRecord)), RoundUp(sizeof(VertexRecord))};
constexpr uint32_t Capacity(Kind k) {
    return uint32_t((kBlockSize - kHeaderSize) / kSlotSize[k]);
}

enum class List : uint8_t { None, Partial, Empty };

constexpr size_t kFreedWords = 8;

struct Block {
    RecordPool* pool;
    Block* previous;  // in the pool's list of its kind named by `list`
    Block* next;
    Block* poolPrevious;  // in the list of every block of the pool
    Block* poolNext;
    uint32_t live;      // records in use
    uint32_t fresh;     // slots handed out in address order so far
    uint32_t capacity;  // Capacity(kind), kept so that no test of a block divides
    uint32_t freed;     // slots given back, not yet handed out again
    Kind kind;
    List list;
    uint64_t freedBits[kFreedWords];  // bit i: slot i was given back

    uint8_t* Slot(uint32_t i) {
        return reinterpret_cast<uint8_t*>(this) + kHeaderSize + size_t(i) * kSlotSize[kind];
    }
    bool Full() const { return !freed && fresh == capacity; }
};
static_assert(sizeof(Block) <= kHeaderSize);
static_assert(Capacity(kVertices) <= 64 * kFreedWords && Capacity(kObjects) <= 64 * kFreedWords);

// The slot number of a record, by the constant slot size of its kind.
uint32_t SlotIndex(const Block* b, const void* record) {
    const size_t offset =
        size_t(static_cast<const uint8_t*>(record) - reinterpret_cast<const uint8_t*>(b)) -
        kHeaderSize;
    constexpr size_t objectSize = kSlotSize[kObjects], vertexSize = kSlotSize[kVertices];
    static_assert(kSlotSize[kPartObjects] == objectSize && kSlotSize[kPartVertices] == vertexSize);
    return uint32_t(b->kind == kObjects || b->kind == kPartObjects ? offset / objectSize
                                                                   : offset / vertexSize);
}

// Marks a record's slot freed; its count and lists are the caller's.
inline void MarkFreed(Block* b, void* record) {
    const uint32_t i = SlotIndex(b, record);
    b->freedBits[i / 64] |= uint64_t(1) << (i % 64);
    PoisonMemory(record, kSlotSize[b->kind]);
}

Block* BlockOf(const void* record) {
    return reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(record) & ~(kBlockSize - 1));
}

struct Lists {
    Block* current = nullptr;  // the block records are taken from; in no list
    Block* partial = nullptr;  // blocks with freed slots and records in use
    Block* empty = nullptr;    // blocks without records in use
    size_t blockCount = 0;     // every block of the kind
    size_t emptyCount = 0;     // the blocks of `empty`
};

// The empty blocks a pool keeps, at most as many as it has in use, or this
// many: a design read again takes back the blocks of the one it replaces,
// and a window emptied of its design gives its memory back.
constexpr size_t kKeptFew = 16;

}  // namespace

struct RecordPool {
    Lists lists[kKinds];
    Block* every = nullptr;  // every block of the pool, whatever its list
    size_t blocks = 0;
    size_t live[kKinds] = {};
    int holders = 1;
    bool retired = false;
    // A document keeps its empty blocks for its next records; the process-wide
    // pool gives them back.
    bool keepEmpty = true;
};

namespace {

RecordPool& ProcessPool() {
    static RecordPool* pool = [] {
        auto* p = new RecordPool;
        p->keepEmpty = false;
        return p;
    }();
    return *pool;
}

Block*& Head(RecordPool* pool, Block* b) {
    Lists& l = pool->lists[b->kind];
    return b->list == List::Partial ? l.partial : l.empty;
}

void Unlist(Block* b) {
    if (b->list == List::None) return;
    if (b->list == List::Empty) --b->pool->lists[b->kind].emptyCount;
    Block*& head = Head(b->pool, b);
    if (b->previous) {
        b->previous->next = b->next;
    } else {
        head = b->next;
    }
    if (b->next) b->next->previous = b->previous;
    b->previous = b->next = nullptr;
    b->list = List::None;
}

void Enlist(Block* b, List list) {
    if (list == List::Empty) ++b->pool->lists[b->kind].emptyCount;
    b->list = list;
    Block*& head = Head(b->pool, b);
    b->previous = nullptr;
    b->next = head;
    if (head) head->previous = b;
    head = b;
}

void Restart(Block* b) {
    if (b->freed) std::memset(b->freedBits, 0, sizeof b->freedBits);
    b->freed = 0;
    b->fresh = 0;
}

// The blocks of pools that went whole, linked by `next`, their slots
// poisoned; and the blocks that the pools hold, which bounds how many are
// kept.
Block* sSpareBlocks = nullptr;
size_t sSpareCount = 0;
size_t sPoolBlocks = 0;

// Block memory comes from regions of 2 MiB, aligned to their size. A large
// design's regions are backed by large pages: its tens of megabytes of
// records then take a few dozen address translations, not thousands, which
// the walks over them (building, measuring, drawing) would otherwise wait
// on. A large page is resident whole from its first touch, though, so a
// small design's blocks come from regions of small pages instead, each page
// resident only once a record or a block's header lies on it: a window of a
// few walls then holds the few pages its records take, not its share of a
// 2 MiB page, and many such windows open side by side hold no more than
// their records need. A pool takes large pages once its blocks would fill a
// region (kRegionBlocks of them), where they pay.
//
// A region's blocks are handed out in address order, then those given back;
// a region goes back to the system when none of its blocks is in use, except
// one of each page size kept empty so that a block made and freed over and
// over does not reserve and release a region each time.
constexpr size_t kRegionSize = size_t(2) << 20;
constexpr uint32_t kRegionBlocks = uint32_t(kRegionSize / kBlockSize);

enum PageSize : uint8_t { kSmallPages, kLargePages, kPageSizes };

struct Region {
    uint8_t* base;
    void* reservation;           // the address space the region lies in
    uint32_t used = 0;           // blocks handed out
    uint32_t fresh = 0;          // blocks handed out in address order so far
    void* freed = nullptr;       // blocks given back, linked through their first word
    Region* previous = nullptr;  // in the list of regions with a block to hand out
    Region* next = nullptr;
    bool listed = false;
    PageSize pages = kSmallPages;
};

std::unordered_map<uintptr_t, Region*>& Regions() {
    static auto* regions = new std::unordered_map<uintptr_t, Region*>;
    return *regions;
}
Region* sOpenRegions[kPageSizes] = {};  // regions with a block to hand out, by page size
Region* sEmptyRegion[kPageSizes] = {};  // the one of each page size kept with no block in use

void ListRegion(Region* r) {
    Region*& head = sOpenRegions[r->pages];
    r->previous = nullptr;
    r->next = head;
    if (head) head->previous = r;
    head = r;
    r->listed = true;
}

void UnlistRegion(Region* r) {
    if (r->previous) {
        r->previous->next = r->next;
    } else {
        sOpenRegions[r->pages] = r->next;
    }
    if (r->next) r->next->previous = r->previous;
    r->previous = r->next = nullptr;
    r->listed = false;
}

// Twice the size reserved, so that an aligned region lies within it. A
// region of large pages is committed whole at once: the layer backs memory
// committed over whole large pages with them. A region of small pages
// commits each block as it is first handed out (CommitFreshBlock), which
// never covers a large page.
uint8_t* MapRegion(void** reservation, PageSize pages) {
    *reservation = VirtualAlloc(nullptr, 2 * kRegionSize, MEM_RESERVE, PAGE_NOACCESS);
    if (!*reservation) return nullptr;
    auto* base = reinterpret_cast<uint8_t*>(
        (reinterpret_cast<uintptr_t>(*reservation) + kRegionSize - 1) & ~(kRegionSize - 1));
    if (pages == kLargePages && !VirtualAlloc(base, kRegionSize, MEM_COMMIT, PAGE_READWRITE)) {
        VirtualFree(*reservation, 0, MEM_RELEASE);
        return nullptr;
    }
    return base;
}

void UnmapRegion(void* reservation) {
    VirtualFree(reservation, 0, MEM_RELEASE);
}

bool CommitFreshBlock(const Region* r, void* block) {
    return r->pages == kLargePages || VirtualAlloc(block, kBlockSize, MEM_COMMIT, PAGE_READWRITE);
}

void* AllocBlockMemory(PageSize pages) {
    Region* r = sOpenRegions[pages];
    if (!r) {
        void* reservation;
        uint8_t* base = MapRegion(&reservation, pages);
        if (!base) return nullptr;
        r = new (std::nothrow) Region;
        if (!r) {
            UnmapRegion(reservation);
            return nullptr;
        }
        r->base = base;
        r->reservation = reservation;
        r->pages = pages;
        try {
            Regions().emplace(reinterpret_cast<uintptr_t>(base), r);
        } catch (...) {
            UnmapRegion(reservation);
            delete r;
            return nullptr;
        }
        ListRegion(r);
    }
    void* block;
    if (r->freed) {
        block = r->freed;
        r->freed = *static_cast<void**>(block);
    } else {
        block = r->base + size_t(r->fresh) * kBlockSize;
        if (!CommitFreshBlock(r, block)) return nullptr;
        ++r->fresh;
    }
    if (++r->used == 1 && sEmptyRegion[pages] == r) sEmptyRegion[pages] = nullptr;
    if (r->used == kRegionBlocks) UnlistRegion(r);
    return block;
}

void FreeBlockMemory(void* block) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(block) & ~(kRegionSize - 1);
    Region* r = Regions().at(base);
    *static_cast<void**>(block) = r->freed;
    r->freed = block;
    if (!r->listed) ListRegion(r);
    if (--r->used > 0) return;
    // A region without blocks in use goes, but for the one of its page size
    // kept empty.
    Region*& kept = sEmptyRegion[r->pages];
    if (!kept) {
        kept = r;
        return;
    }
    UnlistRegion(r);
    Regions().erase(reinterpret_cast<uintptr_t>(r->base));
    UnmapRegion(r->reservation);
    delete r;
}

void* TakeSpareBlock() {
    Block* b = sSpareBlocks;
    if (!b) return nullptr;
    sSpareBlocks = b->next;
    --sSpareCount;
    b->~Block();
    return b;
}

void KeepSpareBlock(Block* b) {
    if (sSpareCount >= std::max(sPoolBlocks, kKeptFew)) {
        UnpoisonMemory(reinterpret_cast<uint8_t*>(b) + kHeaderSize, kBlockSize - kHeaderSize);
        b->~Block();
        FreeBlockMemory(b);
        return;
    }
    // Every slot is poisoned, whatever kind the block held.
    PoisonMemory(reinterpret_cast<uint8_t*>(b) + kHeaderSize, kBlockSize - kHeaderSize);
    b->pool = nullptr;
    b->next = sSpareBlocks;
    sSpareBlocks = b;
    ++sSpareCount;
}

Block* NewBlock(RecordPool* pool, Kind kind) {
    void* memory = TakeSpareBlock();
    if (!memory)
        memory = AllocBlockMemory(pool->blocks >= kRegionBlocks ? kLargePages : kSmallPages);
    if (!memory) return nullptr;
    Block* b = new (memory) Block{};
    b->pool = pool;
    b->kind = kind;
    b->capacity = Capacity(kind);
    b->list = List::None;
    PoisonMemory(b->Slot(0), size_t(Capacity(kind)) * kSlotSize[kind]);
    b->poolNext = pool->every;
    if (pool->every) pool->every->poolPrevious = b;
    pool->every = b;
    ++pool->blocks;
    ++pool->lists[kind].blockCount;
    ++sPoolBlocks;
    return b;
}

void ReleaseBlock(Block* b) {
    RecordPool* pool = b->pool;
    Unlist(b);
    Lists& l = pool->lists[b->kind];
    if (l.current == b) l.current = nullptr;
    if (b->poolPrevious) {
        b->poolPrevious->poolNext = b->poolNext;
    } else {
        pool->every = b->poolNext;
    }
    if (b->poolNext) b->poolNext->poolPrevious = b->poolPrevious;
    UnpoisonMemory(b->Slot(0), size_t(Capacity(b->kind)) * kSlotSize[b->kind]);
    b->~Block();
    FreeBlockMemory(b);
    --pool->blocks;
    --l.blockCount;
    --sPoolBlocks;
}

// A retired pool goes with its last block.
void DeleteIfDone(RecordPool* pool) {
    if (pool->retired && pool->blocks == 0) delete pool;
}

// One kind's slot size is a constant here, so the zeroing is a run of stores.
template <Kind kind>
void* TakeSlot(Block* b) {
    constexpr size_t size = kSlotSize[kind];
    void* slot;
    if (b->fresh < Capacity(kind)) {
        slot = reinterpret_cast<uint8_t*>(b) + kHeaderSize + size_t(b->fresh++) * size;
        UnpoisonMemory(slot, size);
        // Slots are handed out one after the other: the memory of those a
        // dozen on is asked for now, far enough ahead for a read from main
        // memory to be done before they are written.
        __builtin_prefetch(static_cast<uint8_t*>(slot) + 12 * size, 1);
        __builtin_prefetch(static_cast<uint8_t*>(slot) + 12 * size + 64, 1);
        __builtin_prefetch(static_cast<uint8_t*>(slot) + 12 * size + 128, 1);
    } else {
        size_t w = 0;
        while (!b->freedBits[w]) ++w;  // a block that is not full has a freed slot
        const unsigned bit = unsigned(__builtin_ctzll(b->freedBits[w]));
        b->freedBits[w] &= b->freedBits[w] - 1;
        --b->freed;
        slot = b->Slot(uint32_t(w * 64 + bit));
        UnpoisonMemory(slot, size);
    }
    ++b->live;
    ++b->pool->live[kind];
    std::memset(slot, 0, size);
    return slot;
}

template <Kind kind>
void* Alloc(RecordPool* pool) {
    if (!pool || pool->retired) pool = &ProcessPool();
    Lists& l = pool->lists[kind];
    if (!l.current || l.current->Full()) {
        // A full block leaves the lists until a record of it is freed.
        Block* next = l.partial ? l.partial : l.empty;
        if (next) {
            Unlist(next);
        } else {
            next = NewBlock(pool, kind);
            if (!next) return nullptr;
        }
        l.current = next;
    }
    return TakeSlot<kind>(l.current);
}

void Free(void* record);

// `count` records into `out`, as `count` calls of Alloc would hand them out:
// the run of fresh slots of the current block is taken and zeroed at once.
template <Kind kind, typename Record>
bool AllocMany(RecordPool* pool, uint32_t count, Record** out) {
    if (!pool || pool->retired) pool = &ProcessPool();
    Lists& l = pool->lists[kind];
    constexpr size_t size = kSlotSize[kind];
    uint32_t taken = 0;
    while (taken < count) {
        Block* b = l.current;
        if (b && b->fresh < Capacity(kind)) {
            const uint32_t run = std::min(count - taken, Capacity(kind) - b->fresh);
            uint8_t* slot = reinterpret_cast<uint8_t*>(b) + kHeaderSize + size_t(b->fresh) * size;
            UnpoisonMemory(slot, size_t(run) * size);
            std::memset(slot, 0, size_t(run) * size);
            // The slots after the run are asked for now, as TakeSlot does.
            for (size_t ahead = 0; ahead < 3 * 64; ahead += 64)
                __builtin_prefetch(slot + size_t(run + 12) * size + ahead, 1);
            for (uint32_t i = 0; i < run; ++i)
                out[taken + i] = reinterpret_cast<Record*>(slot + size_t(i) * size);
            b->fresh += run;
            b->live += run;
            pool->live[kind] += run;
            taken += run;
            continue;
        }
        void* one = Alloc<kind>(pool);
        if (!one) {
            // None is handed out when not all can be.
            for (uint32_t i = 0; i < taken; ++i) Free(out[i]);
            return false;
        }
        out[taken++] = static_cast<Record*>(one);
    }
    return true;
}

// What follows `count` records of a block given back: its counts, and its
// place in the lists. The records' slots are marked already; `wasFull` is
// whether the block was full before them.
void Settle(Block* b, uint32_t count, bool wasFull) {
    RecordPool* pool = b->pool;
    b->freed += count;
    b->live -= count;
    pool->live[b->kind] -= count;
    Lists& l = pool->lists[b->kind];
    const bool current = l.current == b;
    if (b->live == 0) {
        if (pool->retired || (!pool->keepEmpty && !current)) {
            ReleaseBlock(b);
            DeleteIfDone(pool);
            return;
        }
        // Emptied, it hands its slots out in address order again.
        Restart(b);
        if (!current) {
            Unlist(b);
            Enlist(b, List::Empty);
        }
        // The empty blocks beyond what the pool keeps go back.
        while (l.empty && l.emptyCount > std::max(l.blockCount - l.emptyCount, kKeptFew)) {
            ReleaseBlock(l.empty);
        }
        return;
    }
    if (wasFull && !current) Enlist(b, List::Partial);
}

void Free(void* record) {
    if (!record) return;
    Block* b = BlockOf(record);
    const bool wasFull = b->Full();
    MarkFreed(b, record);
    Settle(b, 1, wasFull);
}

// A chain of records linked by `next`, each given back; the records that lie
// one after the other in a block settle their block once.
template <typename Record>
void FreeChain(Record* first) {
    Block* block = nullptr;
    uint32_t count = 0;
    bool wasFull = false;
    for (Record* r = first; r;) {
        // Records made together lie one after the other in their block: the
        // links two dozen records on are fetched while this one goes, so that
        // the walk does not wait on memory for every link.
        __builtin_prefetch(&r[24].next);
        Record* next = r->next;
        Block* b = BlockOf(r);
        if (b != block) {
            if (block) Settle(block, count, wasFull);
            block = b;
            count = 0;
            wasFull = b->Full();
        }
        MarkFreed(b, r);
        ++count;
        r = next;
    }
    if (block) Settle(block, count, wasFull);
}

}  // namespace

RecordPool* NewRecordPool() {
    return new (std::nothrow) RecordPool;
}

RecordPool* HoldRecordPool(RecordPool* pool) {
    if (pool && !pool->retired) ++pool->holders;
    return pool;
}

void DropRecordPool(RecordPool* pool) {
    if (!pool || pool == &ProcessPool()) return;
    for (Block* b = pool->every; b;) {
        Block* next = b->poolNext;
        --sPoolBlocks;
        KeepSpareBlock(b);
        b = next;
    }
    delete pool;
}

const RecordPool* RecordPoolOf(const void* record) {
    return record ? BlockOf(record)->pool : nullptr;
}

void RetireRecordPool(RecordPool* pool) {
    if (!pool || pool->retired || --pool->holders > 0) return;
    pool->retired = true;
    // The blocks without records go now; the others with their last record.
    for (Lists& l : pool->lists) {
        while (l.empty) ReleaseBlock(l.empty);
        if (l.current && l.current->live == 0) ReleaseBlock(l.current);
    }
    DeleteIfDone(pool);
}

namespace {

int sPartDepth = 0;

}  // namespace

PartRecordsScope::PartRecordsScope() {
    ++sPartDepth;
}

PartRecordsScope::~PartRecordsScope() {
    --sPartDepth;
}

ObjectRecord* AllocObjectRecord(RecordPool* pool) {
    return static_cast<ObjectRecord*>(sPartDepth ? Alloc<kPartObjects>(pool)
                                                 : Alloc<kObjects>(pool));
}

VertexRecord* AllocVertexRecord(RecordPool* pool) {
    return static_cast<VertexRecord*>(sPartDepth ? Alloc<kPartVertices>(pool)
                                                 : Alloc<kVertices>(pool));
}

bool AllocVertexRecords(RecordPool* pool, uint32_t count, VertexRecord** out) {
    return sPartDepth ? AllocMany<kPartVertices>(pool, count, out)
                      : AllocMany<kVertices>(pool, count, out);
}

void FreeObjectRecord(ObjectRecord* object) {
    Free(object);
}

void FreeVertexRecord(VertexRecord* vertex) {
    Free(vertex);
}

void FreeVertexChain(VertexRecord* first) {
    FreeChain(first);
}

RecordPoolCounts GetRecordPoolCounts(const RecordPool* pool) {
    if (!pool) pool = &ProcessPool();
    return RecordPoolCounts{pool->blocks, pool->live[kObjects] + pool->live[kPartObjects],
                            pool->live[kVertices] + pool->live[kPartVertices]};
}

size_t GetRecordRegionCount() {
    return Regions().size();
}
