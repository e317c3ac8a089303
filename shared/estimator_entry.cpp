// The estimator hand-off list and the reader of one entry's body.
#include "shared/estimator_entry.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "shared/stream.h"

EstimatorEntry* gEstimatorList = nullptr;

namespace {

constexpr size_t kLabelBytes = sizeof EstimatorEntry::label;

// A plant's name and age hashed together (FNV-1a over the label's bytes).
uint64_t PlantHash(const char* label, size_t length, int32_t age) {
    uint64_t h = 0xCBF29CE484222325u;
    for (size_t i = 0; i < length; ++i) h = (h ^ uint8_t(label[i])) * 0x100000001B3u;
    return (h ^ uint32_t(age)) * 0x100000001B3u;
}

// The first listed plant entry of each name and age, in an open-addressed
// table of entry pointers beside their hashes (a power of two of slots, at
// most half of them used).
class PlantTable {
public:
    EstimatorEntry* Find(const char* label, size_t length, int32_t age, uint64_t hash) const {
        if (slots_.empty()) return nullptr;
        for (size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            EstimatorEntry* e = slots_[i].entry;
            if (!e) return nullptr;
            if (slots_[i].hash == hash && e->l2 == age &&
                strnlen(e->label, kLabelBytes) == length && memcmp(e->label, label, length) == 0)
                return e;
        }
    }
    // Adds the entry unless one of its name and age is there already.
    void Add(EstimatorEntry* e) {
        const size_t length = strnlen(e->label, kLabelBytes);
        const uint64_t hash = PlantHash(e->label, length, e->l2);
        if (Find(e->label, length, e->l2, hash)) return;
        if (2 * (count_ + 1) > slots_.size()) Grow();
        Place({hash, e});
        ++count_;
    }

private:
    struct Slot {
        uint64_t hash = 0;
        EstimatorEntry* entry = nullptr;
    };
    void Place(const Slot& slot) {
        size_t i = slot.hash & (slots_.size() - 1);
        while (slots_[i].entry) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = slot;
    }
    void Grow() {
        std::vector<Slot> old(slots_.empty() ? 16 : slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& s : old)
            if (s.entry) Place(s);
    }
    std::vector<Slot> slots_;
    size_t count_ = 0;
};

// What the list module knows of gEstimatorList: its head and tail, and its
// plants up to `indexed`.
struct ListIndex {
    EstimatorEntry* head = nullptr;
    EstimatorEntry* tail = nullptr;
    EstimatorEntry* indexed = nullptr;
    PlantTable plants;
};

ListIndex& Index() {
    static ListIndex index;
    return index;
}

// The index of the list as it is now: a head set by other hands starts it
// again from that head; entries linked on by other hands move the tail.
ListIndex& Current() {
    ListIndex& x = Index();
    if (x.head != gEstimatorList) {
        x = ListIndex{};
        x.head = x.tail = gEstimatorList;
    }
    while (x.tail && x.tail->next) x.tail = x.tail->next;
    return x;
}

}  // namespace

void AttachEstimatorEntry(EstimatorEntry* entry) {
    if (!entry) return;
    ListIndex& x = Current();
    entry->next = nullptr;
    entry->previous = x.tail;
    if (x.tail)
        x.tail->next = entry;
    else
        gEstimatorList = x.head = entry;
    x.tail = entry;
}

EstimatorEntry* NewEstimatorEntry() {
    auto* entry = static_cast<EstimatorEntry*>(calloc(1, sizeof(EstimatorEntry)));
    if (!entry) return nullptr;
    AttachEstimatorEntry(entry);
    return entry;
}

EstimatorEntry* FindPlantEntry(const char* label, int32_t age) {
    if (!label) return nullptr;
    ListIndex& x = Current();
    for (EstimatorEntry* e = x.indexed ? x.indexed->next : x.head; e; e = e->next) {
        if (e->kind == ESTIMATE_PLANT) x.plants.Add(e);
        x.indexed = e;
    }
    const size_t length = strnlen(label, kLabelBytes);
    return x.plants.Find(label, length, age, PlantHash(label, length, age));
}

void DeleteEstimatorList() {
    EstimatorEntry* entry = gEstimatorList;
    gEstimatorList = nullptr;
    Index() = ListIndex{};
    while (entry) {
        EstimatorEntry* next = entry->next;
        free(entry);
        entry = next;
    }
}

bool ReadEstimatorEntryInfo(EstimatorEntry* entry) {
    if (!entry) return false;
    // Each read stops the body at the first field the stream cannot hold.
    bool ok = ReadLong(&entry->kind) && ReadLong(&entry->value) && ReadFloat(&entry->f1) &&
              ReadFloat(&entry->f2) && ReadFloat(&entry->f3) && ReadLong(&entry->l1) &&
              ReadFloat(&entry->f4) && ReadFloat(&entry->f5) && ReadFloat(&entry->f6) &&
              ReadFloat(&entry->f7) && ReadLong(&entry->l2) &&
              ReadSome(entry->label, sizeof entry->label);
    entry->label[sizeof entry->label - 1] = 0;
    ok = ok && ReadLong(&entry->l3) && ReadLong(&entry->l4) && ReadLong(&entry->l5) &&
         ReadLong(&entry->l6);
    return ok && !gStreamEnded;
}
