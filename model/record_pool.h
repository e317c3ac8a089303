// The pool that object and vertex records come from.
//
// A design is tens of thousands of object records and hundreds of thousands
// of vertices, made and freed one by one as objects are read, built and
// edited. Each document owns a pool of 64 KiB blocks, one kind of record per
// block: a record is a slot of a block, handed out zeroed as calloc would,
// and goes back to its block when it is freed. A block that empties is kept
// for the document's next records while the pool keeps no more empty blocks
// than it has in use (a window emptied of its design gives its memory
// back). The blocks go when the document goes; a block that still holds
// records then goes with its last record, so a record may outlive its
// document safely. Records made while no document is current come from a
// process-wide pool that gives empty blocks back at once.
//
// A design read into a window is made in a pool of its own, and the design
// it replaces goes with its pool whole: its blocks are dropped at once, not
// record by record, and kept for the pools made after it.
//
// The blocks are carved from regions of 2 MiB; a region goes back when none
// of its blocks is used. A pool whose blocks would fill a region takes its
// further blocks from regions the system is asked to back with large pages;
// a smaller one's lie on small pages, of which only those its records touch
// are resident.
//
// A record is freed with the call of its kind, never with free(); the block
// of a record is found from its address, so any record of any pool may be
// freed with any document current.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/records.h"

struct RecordPool;

// A document's pool, and its end when the document goes (NewDocumentRecord
// and FreeDocumentRecord do both). A pool may have more than one holder: it
// retires when its last holder lets it go.
RecordPool* NewRecordPool();
RecordPool* HoldRecordPool(RecordPool* pool);
void RetireRecordPool(RecordPool* pool);
// The pool goes whole: every block of it at once, with whatever records it
// still holds, none of which is read. For a pool none of whose records is
// used any more (a design replaced as a whole); what the records hold
// outside the pool is the caller's to give back first. The process-wide
// pool never goes.
void DropRecordPool(RecordPool* pool);
// The pool whose block holds the record (none for none); read from the
// block, so only for a record that came from a pool.
const RecordPool* RecordPoolOf(const void* record);

// Zeroed records, from the pool given or, without one (or one retired), from
// the process-wide pool; none when memory runs out.
ObjectRecord* AllocObjectRecord(RecordPool* pool);
VertexRecord* AllocVertexRecord(RecordPool* pool);
// `count` zeroed vertices into `out`, the same as that many calls of
// AllocVertexRecord would give; false, with none handed out, when memory
// runs out.
bool AllocVertexRecords(RecordPool* pool, uint32_t count, VertexRecord** out);
// Back to their blocks; none is nothing.
void FreeObjectRecord(ObjectRecord* object);
void FreeVertexRecord(VertexRecord* vertex);
// Every vertex of a chain from `first` on (by their next links), as
// FreeVertexRecord of each would.
void FreeVertexChain(VertexRecord* first);

// While one lives, the objects and vertices made are generated parts (the
// builders hold one while they rebuild an object): they come from blocks of
// their own, so that the design's own objects and vertices lie close
// together for the walks that pass the parts by, as the plan's redraw does.
class PartRecordsScope {
public:
    PartRecordsScope();
    ~PartRecordsScope();
    PartRecordsScope(const PartRecordsScope&) = delete;
    PartRecordsScope& operator=(const PartRecordsScope&) = delete;
};

// What a pool holds, for tests and measurements: its blocks, and the records
// of each kind in use.
struct RecordPoolCounts {
    size_t blocks;
    size_t objects;
    size_t vertices;
};
RecordPoolCounts GetRecordPoolCounts(const RecordPool* pool);
// The 2 MiB regions that the blocks of every pool are carved from, mapped
// now (one of small pages and one of large pages kept without blocks in
// use among them, once there was one).
size_t GetRecordRegionCount();
