// The estimator hand-off: one EstimatorEntry per quantity the design program
// hands to the estimator (baluster and post counts, handrail length, lot area,
// one entry per plant), kept in the doubly linked list gEstimatorList. Both
// programs compile this: the design program builds and writes the list, the
// estimator reads it back and lays out its cost sheet from it.
//
// The file "V!EST.TMP": the header (long version, short word), then per entry
// the short TAG_OBJECT and a 124-byte body, then the short TAG_END. The body
// holds, big-endian and in this order: long kind; long value; float f1, f2,
// f3; long l1; float f4, f5, f6, f7; long l2; the label as 64 raw bytes;
// long l3, l4, l5, l6. The links and the quantity are never stored.
#pragma once

#include <cstdint>

struct EstimatorEntry {
    EstimatorEntry* previous;
    int32_t kind;
    int32_t value;     // the entry's count or whole-number value
    int32_t quantity;  // the estimator's count of like items merged into this one
    float f1, f2, f3;
    int32_t l1;
    float f4, f5, f6, f7;  // the lot area entry keeps its area in f5
    int32_t l2;            // plants: the planting age in years (0 for a seedling)
    char label[64];        // zero-terminated
    int32_t l3, l4, l5, l6;
    EstimatorEntry* next;
};

// Entry kinds.
enum : int32_t {
    ESTIMATE_PLANT = 4,
    ESTIMATE_LOT_AREA = 7,
    ESTIMATE_HANDRAIL = 8,
    ESTIMATE_POSTS = 9,
    ESTIMATE_BALUSTERS = 11,
};

// Bytes of an entry's body in the file.
inline constexpr int32_t ESTIMATOR_ENTRY_BYTES = 124;

// The head of the list, or none.
extern EstimatorEntry* gEstimatorList;

// A new zeroed entry appended at the tail of gEstimatorList; none when out of
// memory.
EstimatorEntry* NewEstimatorEntry();
// Appends an entry at the tail of gEstimatorList (its next link cleared, its
// previous link set to the old tail).
void AttachEstimatorEntry(EstimatorEntry* entry);
// The first listed plant entry (kind 4) whose label has the same bytes and
// whose planting age (l2) is age; none when there is none.
EstimatorEntry* FindPlantEntry(const char* label, int32_t age);
// Frees every entry and sets the head to none.
void DeleteEstimatorList();
//
// The list keeps its tail and an index of its plants by name and age beside
// it, so that appending and finding a plant take constant time however long
// the list is; an entry's label and age are indexed when first looked for,
// after they were filled in. A list that other code set or emptied is walked
// once to catch up. Entries leave the list only through DeleteEstimatorList.

// Reads one body from the open stream into the entry, field by field in file
// order; the links and the quantity are left alone. The label always ends in
// a zero byte, even when its 64 stored bytes hold none. False when the stream
// ended inside the body (gStreamEnded is then set and the entry is incomplete).
bool ReadEstimatorEntryInfo(EstimatorEntry* entry);
