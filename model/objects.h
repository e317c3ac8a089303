// Objects and vertices: making, linking, unlinking and freeing them.
#pragma once

#include "model/records.h"

inline constexpr const char* MSG_DOCUMENT_NOT_INITIALIZED =
    "Cannot create the object - this document is not initialized.";

ObjectRecord* NewObject(int16_t kind, uint8_t closed, uint8_t secondFlag, RGB16 color1,
                        RGB16 color3, float size, uint16_t lineStyle, int16_t variant,
                        const float planBounds[4], VertexRecord* firstVertex,
                        ObjectRecord* firstChild, ObjectRecord* parent, LayerRecord* layer,
                        void* kindData);

VertexRecord* NewVertex(uint16_t kind, uint8_t selected, uint8_t locked, float inX, float inY,
                        float inZ, float x, float y, float z, float outX, float outY, float outZ,
                        float crossX, float crossY, float crossZ, ObjectRecord* owner);
// The same with the four vectors as arrays; a missing array is zero.
VertexRecord* NewVertex(uint16_t kind, uint8_t selected, uint8_t locked, const float in[3],
                        const float position[3], const float out[3], const float cross[3],
                        ObjectRecord* owner);

// `count` vertices without vectors, each what NewVertex(kind, selected,
// locked, none, none, none, none, owner) makes, taken from the pool at once
// into `out`, linked to nothing; false, with none made, when memory runs out.
bool NewVertices(uint16_t kind, uint8_t selected, uint8_t locked, ObjectRecord* owner,
                 uint32_t count, VertexRecord** out);

// Frees one vertex made by NewVertex that no chain holds any more.
void FreeVertex(VertexRecord* vertex);

// The vertex chain keeps its tail in lastVertex: these helpers keep it, so
// that appending takes no walk. Code that relinks a chain by hand calls
// ResetVertexTail afterwards.
void AppendVertex(VertexRecord* vertex, ObjectRecord* object);
// Appends n vertices of kind VERTEX_POINT at the positions (three f32 each),
// unlocked and with zero tangents, each what NewVertex and AppendVertex make;
// false when memory runs out (the vertices made stay in the chain).
bool AppendPointVertices(ObjectRecord* object, const float* positions, uint32_t n,
                         uint8_t selected);
void InsertVertexAfter(VertexRecord* vertex, ObjectRecord* object, VertexRecord* predecessor);
// Takes a vertex out of its object's chain (not freed), one vertex fewer.
void UnlinkVertex(VertexRecord* vertex, ObjectRecord* object);
// Cuts the chain after `vertex` and returns the rest (a chain of its own,
// not counted in the object any more).
VertexRecord* DetachVerticesAfter(VertexRecord* vertex, ObjectRecord* object);
// Frees the vertices after `vertex`.
void FreeVerticesAfter(VertexRecord* vertex, ObjectRecord* object);
// Finds the tail of a chain relinked by hand.
void ResetVertexTail(ObjectRecord* object);
void FreeVertices(ObjectRecord* object);
void CopyVerticesWithOffset(const ObjectRecord* source, ObjectRecord* target, const float offset[2],
                            uint8_t selected);
void UnlinkObject(ObjectRecord* object);
// Frees an object and all it holds: it leaves its chain, and its faces, kind
// data (with its parts lists), vertices, plant description and children go.
void DisposeObject(ObjectRecord* object);
// Disposes of every object of a chain from `first` on, as DisposeObject
// would, the chain going whole: no disposal relinks another record of the
// chain or writes into a record that goes.
void DisposeChain(ObjectRecord* first);
// For a chain of objects going whole with the pool their records came from
// (see DropRecordPool): gives back what the objects from `first` on and
// their children hold outside the pool (text windows and their fonts,
// dimension links, picture records, opening records, plant descriptions)
// without a look at their vertices or generated parts, which hold nothing
// outside it. An object made in another pool goes the ordinary way
// (DisposeObject). The scene's faces are the caller's.
void ReleaseChainOutsidePool(ObjectRecord* first, const RecordPool* pool);
// Asks for the memory of a record that a walk is about to free or read, so
// that the walk does not wait for it (records lie beyond the nearer caches
// in a big design).
inline void PrefetchObjectRecord(const ObjectRecord* object) {
    const char* bytes = reinterpret_cast<const char*>(object);
    for (size_t at = 0; at < sizeof(ObjectRecord); at += 64) __builtin_prefetch(bytes + at);
}
// A copy of a plant's description, and its disposal.
PlantInfo* CopyPlantInfo(const PlantInfo* info);
void FreePlantInfo(PlantInfo* info);
void FreeObjectData(ObjectRecord* object);
void GetObjectCenter(ObjectRecord* object, float* x, float* depth);
bool HasLockedVertex(const ObjectRecord* object);
bool HasUnselectableVertex(const ObjectRecord* object);
// Write a colour or a texture id into a material slot of an object or a
// vertex (the fields the 3D view's faces take their colour from): the 3D
// view hears that such a colour changed, and a value that differs from the
// slot's marks the design modified.
void SetSlotColor(RGB16* slot, RGB16 color);
void SetSlotTexture(uint32_t* slot, uint32_t texture);
void ApplyDefaultLineWidth(ObjectRecord* object);
void SetClosedObjectStyle(ObjectRecord* object, int16_t value);
void RecomputeObjectBounds(ObjectRecord* object);
void RecomputeObjectBoundsEx(ObjectRecord* object, bool selectedOnly, bool pointsOnly);

// ---- Chains and rows -------------------------------------------------------

// The real length of the object's vertex chain.
uint32_t CountVertexChain(const ObjectRecord* object);
// Sets the vertex count from the chain.
void RecountVertices(ObjectRecord* object);
// The vertices per row and the row count to walk by: the row count is taken as
// 1 when it is 0 or does not divide the vertex count, and a row never holds
// more vertices than the chain. Walkers still stop where the chain ends.
uint32_t GetRowVertexCount(const ObjectRecord* object, uint32_t* rows);
VertexRecord* GetLastVertex(const ObjectRecord* object);
// The index of a vertex in the object's chain, or -1.
int32_t GetVertexIndex(const ObjectRecord* object, const VertexRecord* vertex);
VertexRecord* GetVertexAt(const ObjectRecord* object, uint32_t index);

// ---- Kind data -------------------------------------------------------------

// The OpeningInfo of a door, window or deck steps; none for other kinds.
OpeningInfo* GetOpeningInfo(const ObjectRecord* object);
// The first generated part of a composite object (its kind data); none for
// kinds whose kind data is something else.
ObjectRecord* GetFirstPart(const ObjectRecord* object);
// The edit window of a text object.
HWND GetTextEditWindow(const ObjectRecord* object);
DimensionLink* GetDimensionLink(const ObjectRecord* object);
// Puts the end-mark style bit of command 5086 to 5092 into the attribute word.
void SetDimensionStyle(ObjectRecord* dimension, uint32_t command);
DimensionLabelLink* GetDimensionLabelLink(const ObjectRecord* object);
// True for the kinds whose kind data heads a chain of generated parts.
bool HasPartsChain(int kind);
