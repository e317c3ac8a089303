// Objects and vertices: making, linking, unlinking and freeing them.
#include "model/objects.h"

#include <cstdlib>
#include <cstring>

#include "model/bounds.h"
#include "model/curves.h"
#include "model/document.h"
#include "model/parts_list.h"
#include "model/record_pool.h"
#include "model/settings.h"
#include "model/upcalls.h"
#include "model/program.h"

namespace {

RecordPool* CurrentRecordPool() {
    return gCurrentDocument ? gCurrentDocument->pool : nullptr;
}

}  // namespace

// Makes the record and stores the links it is given, but does not enter the object in its parent's
// or layer's chain; the caller does that. vertexCount is not taken from firstVertex either, so
// after handing in a ready chain call RecountVertices before anything relies on rows.
ObjectRecord* NewObject(int16_t kind, uint8_t closed, uint8_t secondFlag, RGB16 color1,
                        RGB16 color3, float size, uint16_t lineStyle, int16_t variant,
                        const float planBounds[4], VertexRecord* firstVertex,
                        ObjectRecord* firstChild, ObjectRecord* parent, LayerRecord* layer,
                        void* kindData) {
    if (gCurrentDocument && !gCurrentDocument->settings) {
        MessageBoxA(nullptr, MSG_DOCUMENT_NOT_INITIALIZED, gAlertTitle, MB_OK);
        return nullptr;
    }
    ObjectRecord* o = AllocObjectRecord(CurrentRecordPool());
    // Without a document the record goes back as it was allocated, with none of the arguments
    // applied.
    if (!o || !gCurrentDocument) return o;
    o->kind = kind;
    o->closed = closed;
    o->secondFlag = secondFlag;
    o->color1 = color1;
    o->color3 = color3;
    o->size = size;
    o->lineStyle = lineStyle;
    o->variant = variant;
    if (planBounds) std::memcpy(o->planBounds, planBounds, sizeof o->planBounds);
    o->firstVertex = firstVertex;
    // The chain handed in may have any length, so its tail is found by walking; appending starts
    // from that tail.
    ResetVertexTail(o);
    o->firstChild = firstChild;
    o->parent = parent;
    o->layer = layer;
    o->kindData = kindData;
    o->caps = 1;
    o->texturePlane = 2;
    o->changed = 1;
    o->age = Get(gCurrentDocument->settings, DS_PLANTING_AGE);
    return o;
}

// Packs the loose numbers into vectors and leaves the work to the overload that takes arrays.
VertexRecord* NewVertex(uint16_t kind, uint8_t selected, uint8_t locked, float inX, float inY,
                        float inZ, float x, float y, float z, float outX, float outY, float outZ,
                        float crossX, float crossY, float crossZ, ObjectRecord* owner) {
    const float in[3] = {inX, inY, inZ}, pos[3] = {x, y, z};
    const float out[3] = {outX, outY, outZ}, cross[3] = {crossX, crossY, crossZ};
    return NewVertex(kind, selected, locked, in, pos, out, cross, owner);
}

namespace {

// What every new vertex holds besides its vectors (zero until given).
inline void SetNewVertexFields(VertexRecord* v, uint16_t kind, uint8_t selected, uint8_t locked,
                               ObjectRecord* owner) {
    v->kind = kind;
    v->selected = selected;
    v->selectable = 1;
    v->locked = locked;
    v->owner = owner;
    v->rowDistance = 1.0f;
    v->rowLength = 1.0f;
    v->frontColor = RGB16_UNSET;
    v->backColor = RGB16_UNSET;
}

}  // namespace

// A null vector leaves its field as allocated. The owner is recorded, but the vertex is not yet in
// the owner's chain or count; AppendVertex or InsertVertexAfter puts it there.
VertexRecord* NewVertex(uint16_t kind, uint8_t selected, uint8_t locked, const float in[3],
                        const float position[3], const float out[3], const float cross[3],
                        ObjectRecord* owner) {
    VertexRecord* v = AllocVertexRecord(CurrentRecordPool());
    if (!v) return nullptr;
    SetNewVertexFields(v, kind, selected, locked, owner);
    if (in) std::memcpy(v->inTangent, in, sizeof v->inTangent);
    if (position) std::memcpy(v->position, position, sizeof v->position);
    if (out) std::memcpy(v->outTangent, out, sizeof v->outTangent);
    if (cross) std::memcpy(v->crossTangent, cross, sizeof v->crossTangent);
    return v;
}

// Allocates the whole batch in one request and fills the common fields once it has succeeded. The
// vertices come back with their vectors not filled in, and linking them to the owner is left to
// the caller.
bool NewVertices(uint16_t kind, uint8_t selected, uint8_t locked, ObjectRecord* owner,
                 uint32_t count, VertexRecord** out) {
    if (!AllocVertexRecords(CurrentRecordPool(), count, out)) return false;
    for (uint32_t i = 0; i < count; ++i) SetNewVertexFields(out[i], kind, selected, locked, owner);
    return true;
}

// Appends n point vertices from packed triples; vertex 2 reads positions 6 to 8. The tail is
// looked up once and then carried along, so a long run does not search the chain for each vertex.
// No positions are needed when n is 0.
bool AppendPointVertices(ObjectRecord* object, const float* positions, uint32_t n,
                         uint8_t selected) {
    if (!object || (n && !positions)) return false;
    RecordPool* pool = CurrentRecordPool();
    VertexRecord* tail = GetLastVertex(object);
    for (uint32_t i = 0; i < n; ++i) {
        VertexRecord* v = AllocVertexRecord(pool);
        // Vertices appended before the failure stay linked and counted, so the object is
        // consistent but holds fewer points than asked for.
        if (!v) return false;
        SetNewVertexFields(v, VERTEX_POINT, selected, 0, object);
        std::memcpy(v->position, positions + 3 * i, sizeof v->position);
        v->previous = tail;
        if (tail) {
            tail->next = v;
        } else {
            object->firstVertex = v;
        }
        // Tail and count are brought up to date for every vertex, not after the loop, so that the
        // early return above leaves them right.
        object->lastVertex = v;
        object->vertexCount++;
        tail = v;
    }
    return true;
}

void FreeVertex(VertexRecord* vertex) {
    FreeVertexRecord(vertex);
}

// Starts at the stored tail and follows the chain on from there, which is short work when the tail
// is current. The stored tail must still belong to the chain; the result is not written back.
VertexRecord* GetLastVertex(const ObjectRecord* object) {
    if (!object) return nullptr;
    // A chain linked by hand may have no tail yet, or one it has grown past.
    VertexRecord* v = object->lastVertex ? object->lastVertex : object->firstVertex;
    while (v && v->next) v = v->next;
    return v;
}

// Walks from the head and ignores the old tail, so it repairs the tail after links were set by
// hand. The count is left to RecountVertices.
void ResetVertexTail(ObjectRecord* object) {
    if (!object) return;
    VertexRecord* v = object->firstVertex;
    while (v && v->next) v = v->next;
    object->lastVertex = v;
}

// Takes a single vertex that is in no chain. Its next link is dropped, so vertices hanging behind
// it would be lost; its previous link is overwritten as well.
void AppendVertex(VertexRecord* vertex, ObjectRecord* object) {
    if (!vertex || !object) return;
    vertex->owner = object;
    vertex->next = nullptr;
    VertexRecord* tail = GetLastVertex(object);
    vertex->previous = tail;
    if (tail) {
        tail->next = vertex;
    } else {
        object->firstVertex = vertex;
    }
    object->lastVertex = vertex;
    object->vertexCount++;
}

// A null predecessor puts the vertex at the head. Otherwise the predecessor must already be in
// this object's chain, which is not checked.
void InsertVertexAfter(VertexRecord* vertex, ObjectRecord* object, VertexRecord* predecessor) {
    if (!vertex || !object) return;
    vertex->owner = object;
    if (predecessor) {
        vertex->previous = predecessor;
        vertex->next = predecessor->next;
        if (predecessor->next) predecessor->next->previous = vertex;
        predecessor->next = vertex;
    } else {
        vertex->previous = nullptr;
        vertex->next = object->firstVertex;
        if (object->firstVertex) object->firstVertex->previous = vertex;
        object->firstVertex = vertex;
    }
    // Serves both branches: a vertex with nothing after it is the new tail, whether it followed
    // the old one or entered an empty chain.
    if (!vertex->next) object->lastVertex = vertex;
    object->vertexCount++;
}

// Takes the vertex out without freeing it; its owner field stays as it was. Membership is not
// checked, and the count drops regardless, so the vertex has to be in this object's chain.
void UnlinkVertex(VertexRecord* vertex, ObjectRecord* object) {
    if (!vertex || !object) return;
    if (vertex->previous) vertex->previous->next = vertex->next;
    if (vertex->next) vertex->next->previous = vertex->previous;
    if (object->firstVertex == vertex) object->firstVertex = vertex->next;
    if (object->lastVertex == vertex) object->lastVertex = vertex->previous;
    // Cleared links keep the removed vertex from leading back into the chain it left.
    vertex->previous = vertex->next = nullptr;
    if (object->vertexCount) object->vertexCount--;
}

// Cuts the chain behind the vertex, which becomes the tail, and hands the rest to the caller to
// free or link elsewhere. The detached vertices still name their old owner.
VertexRecord* DetachVerticesAfter(VertexRecord* vertex, ObjectRecord* object) {
    if (!vertex || !object) return nullptr;
    VertexRecord* rest = vertex->next;
    vertex->next = nullptr;
    object->lastVertex = vertex;
    uint32_t moved = 0;
    for (VertexRecord* w = rest; w; w = w->next) ++moved;
    // The stored count may be behind the chain. If 5 vertices move away and the count says 3, it
    // becomes 0 instead of wrapping round to a huge unsigned number.
    object->vertexCount = moved > object->vertexCount ? 0 : object->vertexCount - moved;
    if (rest) rest->previous = nullptr;
    return rest;
}

void FreeVerticesAfter(VertexRecord* vertex, ObjectRecord* object) {
    FreeVertexChain(DetachVerticesAfter(vertex, object));
}

void FreeVertices(ObjectRecord* object) {
    if (!object) return;
    FreeVertexChain(object->firstVertex);
    // The head and the tail are cleared as well, so that nothing can reach
    // the freed chain.
    object->firstVertex = nullptr;
    object->lastVertex = nullptr;
    object->vertexCount = 0;
}

// Adds copies of the source's vertices behind those the target already has, shifted by the offset
// in the first two coordinates; a null offset means no shift. The target must be another object,
// or the walk would keep meeting the vertices it has just appended. Copies start selectable
// whatever the source says, as NewVertex sets that.
void CopyVerticesWithOffset(const ObjectRecord* source, ObjectRecord* target, const float offset[2],
                            uint8_t selected) {
    if (!source || !target) return;
    const float dx = offset ? offset[0] : 0.0f, dy = offset ? offset[1] : 0.0f;
    for (const VertexRecord* s = source->firstVertex; s; s = s->next) {
        const float pos[3] = {s->position[0] + dx, s->position[1] + dy, s->position[2]};
        VertexRecord* v = NewVertex(s->kind, selected, s->locked, s->inTangent, pos, s->outTangent,
                                    s->crossTangent, target);
        // A vertex that cannot be allocated is left out and the copy goes on, so the target may
        // end up shorter than the source.
        if (!v) continue;
        v->frontTextureId = s->frontTextureId;
        v->backTextureId = s->backTextureId;
        v->planarU = s->planarU;
        v->planarV = s->planarV;
        v->rowDistance = s->rowDistance;
        v->rowLength = s->rowLength;
        v->frontColor = s->frontColor;
        v->backColor = s->backColor;
        v->sideFlags = s->sideFlags;
        std::memcpy(v->reserved, s->reserved, sizeof v->reserved);
        v->railHeight = s->railHeight;
        std::memcpy(v->stepValues, s->stepValues, sizeof v->stepValues);
        AppendVertex(v, target);
    }
}

// Takes the object out of its chain and frees nothing. The parent field is kept while the layer is
// cleared, so an owner that links the object elsewhere has to set the layer again.
void UnlinkObject(ObjectRecord* object) {
    if (!object) return;
    ObjectChainChanged();
    if (object->kind == OBJ_TOPOGRAPHY) TopographyChanged();
    ObjectRecord* prev = object->previous;
    ObjectRecord* next = object->next;
    // An object without a predecessor may head its parent's children or its layer's objects. The
    // head is moved only if it really is this object, so unlinking one that stands in no chain
    // leaves both heads alone.
    if (prev) {
        prev->next = next;
    } else if (object->parent && object->parent->firstChild == object) {
        object->parent->firstChild = next;
    } else if (object->layer && object->layer->firstObject == object) {
        object->layer->firstObject = next;
    }
    // This has to come before the layer field is cleared below, since the layer's tail is reached
    // through it.
    if (!next && object->layer && object->layer->lastObject == object) {
        object->layer->lastObject = prev;
    }
    if (next) next->previous = prev;
    object->previous = nullptr;
    object->next = nullptr;
    object->layer = nullptr;
}

// ---- Kind data -------------------------------------------------------------

bool HasPartsChain(int kind) {
    // These kinds keep the head of their parts chain directly in kindData. Doors and other
    // openings are not listed, because their parts hang on the OpeningInfo that kindData points
    // to.
    switch (kind) {
        case OBJ_WALL:
        case OBJ_ROOF:
        case OBJ_PATHWAY:
        case OBJ_EDGING:
        case OBJ_FENCE:
        case OBJ_STAIRS:
        case OBJ_RAILING:
        case OBJ_DECK: return true;
        default: return false;
    }
}

// kindData is untyped and its meaning follows from the kind, so this and the getters below check
// the kind before they cast. Null can mean either the wrong kind or the right kind with no data
// yet.
OpeningInfo* GetOpeningInfo(const ObjectRecord* object) {
    if (!object || !IsOpeningKind(object->kind)) return nullptr;
    return static_cast<OpeningInfo*>(object->kindData);
}

ObjectRecord* GetFirstPart(const ObjectRecord* object) {
    if (!object || !HasPartsChain(object->kind)) return nullptr;
    return static_cast<ObjectRecord*>(object->kindData);
}

HWND GetTextEditWindow(const ObjectRecord* object) {
    if (!object || object->kind != OBJ_TEXT) return nullptr;
    return static_cast<HWND>(object->kindData);
}

DimensionLink* GetDimensionLink(const ObjectRecord* object) {
    if (!object || !IsDimensionKind(object->kind)) return nullptr;
    return static_cast<DimensionLink*>(object->kindData);
}

DimensionLabelLink* GetDimensionLabelLink(const ObjectRecord* object) {
    if (!object || object->kind != OBJ_DIMENSION_TEXT) return nullptr;
    return static_cast<DimensionLabelLink*>(object->kindData);
}

namespace {

// A dimension and its label point at each other. The label's pointer back is cleared before the
// link is freed, so the label is not left naming a disposed dimension. It is cleared only if it
// names this one, since the label may have been tied to another.
void FreeDimensionData(ObjectRecord* object) {
    DimensionLink* link = GetDimensionLink(object);
    if (!link) return;
    if (DimensionLabelLink* back = GetDimensionLabelLink(link->label)) {
        if (back->dimension == object) back->dimension = nullptr;
    }
    std::free(link);
}

// The mirror of FreeDimensionData: here the label goes and the dimension forgets it.
void FreeDimensionLabelData(ObjectRecord* object) {
    DimensionLabelLink* link = GetDimensionLabelLink(object);
    if (!link) return;
    if (DimensionLink* dim = GetDimensionLink(link->dimension)) {
        if (dim->label == object) dim->label = nullptr;
    }
    std::free(link);
}

void FreeTextData(ObjectRecord* object) {
    HWND edit = GetTextEditWindow(object);
    if (!edit) return;
    // Editing in progress ends here without the pass that deletes empty texts:
    // a disposal must not free other objects that a walker may hold.
    DocumentRecord* doc = gCurrentDocument;
    // This ends whatever text editing the document has under way, even if it is in another text
    // than the one being freed.
    if (doc && doc->textEditWindow) {
        SendMessageA(doc->textEditWindow, WM_ACTIVATE, WA_INACTIVE, 0);
        doc->textEditWindow = nullptr;
    }
    if (gPlanWindow) SendMessageA(gPlanWindow, WM_ACTIVATE, WA_ACTIVE, 0);
    // The model owns the text's font: it goes with its window.
    auto font = reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0));
    DestroyWindow(edit);
    if (font) DeleteObject(font);
}

void FreeOpeningData(ObjectRecord* object) {
    OpeningInfo* info = GetOpeningInfo(object);
    if (!info) return;
    // The parts go first, because the head of their chain is inside the block freed next.
    FreePartsList(&info->firstPart);
    std::free(info);
}

}  // namespace

// Frees what kindData refers to in the way the kind requires, then clears the field so that a
// second call does nothing. It must run while kind is still the one the data was made for.
void FreeObjectData(ObjectRecord* object) {
    if (!object || !object->kindData) return;
    if (IsDimensionKind(object->kind)) {
        FreeDimensionData(object);
    } else if (object->kind == OBJ_DIMENSION_TEXT) {
        FreeDimensionLabelData(object);
    } else if (object->kind == OBJ_TEXT) {
        FreeTextData(object);
    } else if (object->kind == OBJ_PICTURE) {
        std::free(object->kindData);  // pictures never carry a metafile here
    } else if (IsOpeningKind(object->kind)) {
        FreeOpeningData(object);
    } else if (HasPartsChain(object->kind)) {
        // For these kinds the field itself is the chain's head, so its address is passed, as the
        // address of firstPart is for an opening.
        auto* head = reinterpret_cast<ObjectRecord**>(&object->kindData);
        FreePartsList(head);
    } else {
        return;  // other kinds hold no kind data of their own
    }
    object->kindData = nullptr;
}

void DisposeObject(ObjectRecord* object) {
    if (!object) return;
    gModelUpcalls.FreeFacesOfRecord(object);
    if (gFurnitureEditObject == object) gFurnitureEditObject = nullptr;
    // Unlinking comes before anything is freed: it needs the parent and layer fields, and
    // afterwards the object can no longer be reached from its chain.
    UnlinkObject(object);
    FreeObjectData(object);
    FreeVertices(object);
    FreePlantInfo(object->plantInfo);
    object->plantInfo = nullptr;
    // The children go whole with their parent: a child that only lost a
    // segment would be left without a chain to hold it.
    ObjectRecord* children = object->firstChild;
    // The head is cleared before the children go, so the object does not point at freed records
    // while they are being disposed of.
    object->firstChild = nullptr;
    DisposeChain(children);
    // The record goes last, as each step above reads its fields.
    FreeObjectRecord(object);
}

namespace {

// What DisposeObject does to an object of a chain that goes whole: its
// neighbours and its parent go with it, so it is unlinked from nothing, and
// its fields are not cleared before its slot goes back. A generated part's
// record is then only read, never written, on its way out: a design replaced
// by another leaves no memory of its parts to be written back.
void DisposeChainMember(ObjectRecord* object) {
    gModelUpcalls.FreeFacesOfRecord(object);
    if (gFurnitureEditObject == object) gFurnitureEditObject = nullptr;
    ObjectChainChanged();
    if (object->kind == OBJ_TOPOGRAPHY) TopographyChanged();
    FreeObjectData(object);
    // FreeVertices would also clear the object's fields; freeing the chain directly leaves the
    // record unwritten.
    FreeVertexChain(object->firstVertex);
    FreePlantInfo(object->plantInfo);
    // Recursion goes down one level per generation of children; siblings are handled by the loop
    // in DisposeChain.
    DisposeChain(object->firstChild);
    FreeObjectRecord(object);
}

}  // namespace

// Disposes of the object given and all that follow it. The caller must have cut the chain off
// first, since no parent's or layer's pointer to it is updated here. A null chain does nothing.
void DisposeChain(ObjectRecord* first) {
    for (ObjectRecord* object = first; object;) {
        // Read before the object is disposed of, because its record is gone afterwards.
        ObjectRecord* next = object->next;
        // A chain's records were mostly made one after the other.
        if (next) PrefetchObjectRecord(next);
        DisposeChainMember(object);
        object = next;
    }
}

namespace {

// What one object of the pool holds outside it. Its dimension's label or
// label's dimension goes with it, so neither side's link is cleared.
void ReleaseOutsidePool(ObjectRecord* object, const RecordPool* pool) {
    // Frees heap blocks and windows but no records or vertices, which are left for the pool. The
    // fields keep their old values, so the object must not be released or disposed of again
    // afterwards.
    if (void* data = object->kindData) {
        if (IsDimensionKind(object->kind) || object->kind == OBJ_DIMENSION_TEXT ||
            object->kind == OBJ_PICTURE) {
            std::free(data);
        } else if (object->kind == OBJ_TEXT) {
            FreeTextData(object);
        } else if (IsOpeningKind(object->kind)) {
            std::free(data);  // its parts lie in the pool
        }
    }
    std::free(object->plantInfo);
    // Children are sorted by pool in their own right, as a child may come from another pool than
    // its parent.
    ReleaseChainOutsidePool(object->firstChild, pool);
}

}  // namespace

// Prepares a chain for the end of its pool, so it has to run while the pool's records can still be
// read. Objects of this pool give up just what they hold outside it; objects from elsewhere would
// not go with the pool and are disposed of in full.
void ReleaseChainOutsidePool(ObjectRecord* first, const RecordPool* pool) {
    for (ObjectRecord* object = first; object;) {
        ObjectRecord* next = object->next;
        if (next) PrefetchObjectRecord(next);
        if (RecordPoolOf(object) == pool) {
            ReleaseOutsidePool(object, pool);
        } else {
            // Its neighbours and its parent go with the pool: it leaves no
            // chain behind.
            object->previous = object->next = nullptr;
            object->parent = nullptr;
            object->layer = nullptr;
            DisposeObject(object);
        }
        object = next;
    }
}

void SetDimensionStyle(ObjectRecord* dimension, uint32_t command) {
    DimensionLink* link = GetDimensionLink(dimension);
    if (!link) return;
    // The style is one bit among the low seven; the higher bits hold other attributes and are
    // kept. The third style command gives a shift of 2 and sets bit value 4. A command outside the
    // range leaves all seven clear.
    link->attributes &= ~0x7Fu;
    if (command >= OP_DIM_STYLE_FIRST && command <= OP_DIM_STYLE_LAST) {
        link->attributes |= 1u << (command - OP_DIM_STYLE_FIRST);
    }
}

// A byte copy in a block of its own, to be released with FreePlantInfo. Null comes back both for
// null input and when memory runs out, so a caller that cares must check its input.
PlantInfo* CopyPlantInfo(const PlantInfo* info) {
    if (!info) return nullptr;
    auto* copy = static_cast<PlantInfo*>(std::malloc(sizeof(PlantInfo)));
    if (copy) std::memcpy(copy, info, sizeof(PlantInfo));
    return copy;
}

void FreePlantInfo(PlantInfo* info) {
    std::free(info);
}

// ---- Queries ---------------------------------------------------------------

void GetObjectCenter(ObjectRecord* object, float* x, float* depth) {
    // Without an object the outputs keep whatever the caller had in them. Either output may be
    // null if it is not wanted.
    if (!object) return;
    float r[4];
    SeedPlanBounds(r);
    GetObjectPlanBounds(object, false, r, true, false);
    // Bounds 1 and 3 are the extremes in x, 0 and 2 those in depth. With x from 10 to 30 this
    // gives 10 + 20 / 2 = 20.
    if (x) *x = r[1] + (r[3] - r[1]) / 2.0f;
    if (depth) *depth = r[0] + (r[2] - r[0]) / 2.0f;
}

// Looks at the object's own vertices first and then, by recursion, at those of its children, so
// one locked vertex anywhere below it is enough.
bool HasLockedVertex(const ObjectRecord* object) {
    if (!object) return false;
    for (const VertexRecord* v = object->firstVertex; v; v = v->next) {
        if (v->locked) return true;
    }
    for (const ObjectRecord* c = object->firstChild; c; c = c->next) {
        if (HasLockedVertex(c)) return true;
    }
    return false;
}

bool HasUnselectableVertex(const ObjectRecord* object) {
    if (!object) return false;
    for (const VertexRecord* v = object->firstVertex; v; v = v->next) {
        if (!v->selectable) return true;
    }
    for (const ObjectRecord* c = object->firstChild; c; c = c->next) {
        if (HasUnselectableVertex(c)) return true;
    }
    return false;
}

// Storing the same colour again does not mark the design as modified, but the 3D side is told on
// every call with a slot.
void SetSlotColor(RGB16* slot, RGB16 color) {
    if (!slot) return;
    if (*slot != color) MarkDesignModified();
    *slot = color;
    gModelUpcalls.NoteFaceColorsChanged();
}

void SetSlotTexture(uint32_t* slot, uint32_t texture) {
    if (!slot) return;
    if (*slot != texture) MarkDesignModified();
    *slot = texture;
    gModelUpcalls.NoteFaceColorsChanged();
}

void ApplyDefaultLineWidth(ObjectRecord* object) {
    if (!object || !gCurrentDocument || !gCurrentDocument->settings) return;
    PenWidth(object) = Get(gCurrentDocument->settings, DS_PEN_WIDTH);
}

// Open objects are passed over and keep the fill style they have.
void SetClosedObjectStyle(ObjectRecord* object, int16_t value) {
    if (object && object->closed) FillStyle(object) = value;
}

void RecomputeObjectBounds(ObjectRecord* object) {
    RecomputeObjectBoundsEx(object, false, false);
}

namespace {

// The bounds of an object whose spans are all straight, not a wall and
// without children, from its points at once: what the walks of its vertices
// give it (MeasureStraightRows is that measure). False, with nothing
// measured, for any other object or one of very many vertices.
bool MeasureStraightObject(ObjectRecord* object) {
    // Without children and curves the points alone decide the bounds. An object without vertices
    // is refused as well, so the general walk deals with it.
    if (object->kind == OBJ_WALL || object->firstChild || !object->firstVertex) return false;
    constexpr uint32_t kMost = 64;
    float points[3 * kMost];
    uint32_t n = 0;
    const VertexRecord* last = nullptr;
    // last is moved on before v, so inside the loop it is the vertex before v, and after the loop
    // it is the final one, as the closing span needs.
    for (const VertexRecord* v = object->firstVertex; v; last = v, v = v->next, ++n) {
        // Tested before the copy, so the fixed buffer is not overrun: 64 vertices still fit and a
        // 65th sends the object to the general walk.
        if (n == kMost) return false;
        if (last && !IsStraightSpan(last, v)) return false;
        std::memcpy(points + 3 * n, v->position, sizeof v->position);
    }
    // A closed object has one more span, from its last vertex to its first, and a curve there
    // would reach beyond the points. With a single vertex there is no such span to test.
    if (object->closed && last != object->firstVertex && !IsStraightSpan(last, object->firstVertex))
        return false;
    MeasureStraightRows(points, nullptr, n, object->planBounds, object->box3D);
    return true;
}

}  // namespace

void RecomputeObjectBoundsEx(ObjectRecord* object, bool selectedOnly, bool pointsOnly) {
    if (!object) return;
    // Of every vertex, a straight object's bounds are its points' (the walk
    // of its points alone gives them too).
    if (!selectedOnly && MeasureStraightObject(object)) return;
    SeedPlanBounds(object->planBounds);
    GetObjectPlanBounds(object, selectedOnly, object->planBounds, pointsOnly, false);
    Seed3DBounds(object->box3D);
    GetObject3DBounds(object, false, object->box3D, false);
}

// ---- Chains and rows -------------------------------------------------------

uint32_t CountVertexChain(const ObjectRecord* object) {
    // Counts the links themselves, whatever vertexCount says, so it can check or restore that
    // field.
    uint32_t n = 0;
    if (!object) return n;
    for (const VertexRecord* v = object->firstVertex; v; v = v->next) ++n;
    return n;
}

void RecountVertices(ObjectRecord* object) {
    if (object) object->vertexCount = CountVertexChain(object);
}

// Gives the vertices per row and, through rows, the number of rows. The stored rowCount is used
// only if it divides the vertices evenly: 12 vertices with rowCount 3 give 3 rows of 4, with
// rowCount 5 one row of 12. No object gives 0 vertices and 1 row.
uint32_t GetRowVertexCount(const ObjectRecord* object, uint32_t* rows) {
    uint32_t r = 1, n = 0;
    if (object) {
        uint32_t count = object->vertexCount;
        if (object->rowCount != 0 && count % object->rowCount == 0) r = object->rowCount;
        n = count / r;
        uint32_t chain = CountVertexChain(object);
        // The stored count can exceed the chain: one row of 12 over a chain of 10 becomes 10. With
        // 3 rows of 4 the length stays 4, and whoever walks the rows meets a short last one.
        if (n > chain) n = chain;
    }
    if (rows) *rows = r;
    return n;
}

// The position counts from 0 along the chain; -1 stands for a null argument or a vertex of another
// object.
int32_t GetVertexIndex(const ObjectRecord* object, const VertexRecord* vertex) {
    if (!object || !vertex) return -1;
    int32_t i = 0;
    for (const VertexRecord* v = object->firstVertex; v; v = v->next, ++i) {
        if (v == vertex) return i;
    }
    return -1;
}

// The reverse of GetVertexIndex. An index at or past the end of the chain gives null, so callers
// must check the result.
VertexRecord* GetVertexAt(const ObjectRecord* object, uint32_t index) {
    if (!object) return nullptr;
    VertexRecord* v = object->firstVertex;
    while (v && index--) v = v->next;
    return v;
}
