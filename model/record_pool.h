// The pool that object and vertex records come from.
//
// A design is tens of thousands of object records and hundreds of thousands
// of vertices, made and freed one by one as objects are read, built and
// edited. Each document owns a pool of 64 KiB blocks, one kind of record per
// block: a record is a slot of a block, handed out zeroed as calloc would,
// and goes back to its block when it is freed; a block that empties is kept
// for the document's next records (a design read again after the old one was
// deleted takes the same memory back). The blocks go when the document goes;
// a block that still holds records then goes with its last record, so a
// record may outlive its document safely. Records made while no document is
// current come from a process-wide pool that gives empty blocks back at once.
//
// A record is freed with the call of its kind, never with free(); the block
// of a record is found from its address, so any record of any pool may be
// freed with any document current.
#pragma once

#include <cstddef>

#include "model/records.h"

struct RecordPool;

// A document's pool, and its end when the document goes (NewDocumentRecord
// and FreeDocumentRecord do both).
RecordPool* NewRecordPool();
void RetireRecordPool(RecordPool* pool);

// Zeroed records, from the pool given or, without one (or one retired), from
// the process-wide pool; none when memory runs out.
ObjectRecord* AllocObjectRecord(RecordPool* pool);
VertexRecord* AllocVertexRecord(RecordPool* pool);
// Back to their blocks; none is nothing.
void FreeObjectRecord(ObjectRecord* object);
void FreeVertexRecord(VertexRecord* vertex);

// What a pool holds, for tests and measurements: its blocks, and the records
// of each kind in use.
struct RecordPoolCounts {
    size_t blocks;
    size_t objects;
    size_t vertices;
};
RecordPoolCounts GetRecordPoolCounts(const RecordPool* pool);
