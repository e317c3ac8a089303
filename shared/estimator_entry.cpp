// The estimator hand-off list and the reader of one entry's body.
#include "shared/estimator_entry.h"

#include <cstdlib>

#include "shared/stream.h"

EstimatorEntry* gEstimatorList = nullptr;

EstimatorEntry* NewEstimatorEntry() {
    auto* entry = static_cast<EstimatorEntry*>(calloc(1, sizeof(EstimatorEntry)));
    if (!entry) return nullptr;
    EstimatorEntry* tail = gEstimatorList;
    while (tail && tail->next) tail = tail->next;
    entry->previous = tail;
    if (tail)
        tail->next = entry;
    else
        gEstimatorList = entry;
    return entry;
}

void DeleteEstimatorList() {
    EstimatorEntry* entry = gEstimatorList;
    gEstimatorList = nullptr;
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
