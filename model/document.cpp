// The design document and its layers.
#include "model/document.h"

#include <cstdlib>
#include <cstring>

#include "model/objects.h"
#include "model/operations.h"
#include "model/program.h"
#include "model/record_pool.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/upcalls.h"
#include "resources/command_ids.h"

// Layer lookup, appending and the settings helpers below all work on this document, and do nothing
// or return null while it is null.
DocumentRecord* gCurrentDocument = nullptr;

namespace {

void CopyLayerName(LayerRecord* layer, const char* name) {
    // strncpy adds no terminator when the name fills its limit, so the last byte is set by hand.
    // Longer names are cut to LAYER_NAME_SIZE - 1 characters, and a null name becomes an empty
    // one.
    std::strncpy(layer->name, name ? name : "", LAYER_NAME_SIZE - 1);
    layer->name[LAYER_NAME_SIZE - 1] = '\0';
}

// Moves the document's reference off a layer that goes away.
void MoveLayerReference(LayerRecord** ref, LayerRecord* layer) {
    if (*ref == layer) *ref = layer->previous ? layer->previous : layer->next;
}

void DeleteLayerOf(DocumentRecord* doc, LayerRecord* layer) {
    if (!layer) return;
    if (doc) {
        // The references move while the layer still has its neighbours, since UnlinkLayer clears
        // both links. The first and working layers fall back to the previous layer, or to the next
        // when there is none; the current view layer is cleared instead.
        MoveLayerReference(&doc->firstLayer, layer);
        if (doc->lastLayer == layer) doc->lastLayer = layer->previous;
        MoveLayerReference(&doc->workingLayer, layer);
        if (doc->currentViewLayer == layer) doc->currentViewLayer = nullptr;
    }
    UnlinkLayer(layer);
    DeleteLayerObjects(layer);
    std::free(layer);
}

// The floor is looked up by name in the current document. The result is null both for a layer that
// is no top view and for a top view whose floor is absent.
LayerRecord* FloorOfViewLayer(const LayerRecord* layer) {
    if (LayerNameIs(layer, LAYER_TOP_FIRST_FLOOR)) return FindLayerByName(LAYER_FIRST_FLOOR);
    if (LayerNameIs(layer, LAYER_TOP_SECOND_FLOOR)) return FindLayerByName(LAYER_SECOND_FLOOR);
    if (LayerNameIs(layer, LAYER_TOP_THIRD_FLOOR)) return FindLayerByName(LAYER_THIRD_FLOOR);
    return nullptr;
}

bool IsTopViewLayer(const LayerRecord* layer) {
    return LayerNameIs(layer, LAYER_TOP_FIRST_FLOOR) ||
           LayerNameIs(layer, LAYER_TOP_SECOND_FLOOR) || LayerNameIs(layer, LAYER_TOP_THIRD_FLOOR);
}

bool IsElevationViewLayer(const LayerRecord* layer) {
    return LayerNameIs(layer, LAYER_FRONT) || LayerNameIs(layer, LAYER_BACK) ||
           LayerNameIs(layer, LAYER_LEFT) || LayerNameIs(layer, LAYER_RIGHT);
}

void DeselectLayerObjects(LayerRecord* layer) {
    for (ObjectRecord* o = layer->firstObject; o;) {
        ObjectRecord* next = o->next;
        SelectDesignObject(o, SELECT_OFF, false);
        o = next;
    }
}

}  // namespace

bool LayerNameIs(const LayerRecord* layer, const char* name) {
    if (!layer || !name) return false;
    // The length test refuses a name that would not fit with its terminator; such a name could
    // otherwise match on its first LAYER_NAME_SIZE characters alone.
    return std::strncmp(layer->name, name, LAYER_NAME_SIZE) == 0 &&
           std::strlen(name) < LAYER_NAME_SIZE;
}

DocumentRecord* NewDocumentRecord() {
    auto* doc = static_cast<DocumentRecord*>(std::calloc(1, sizeof(DocumentRecord)));
    if (!doc) return nullptr;
    doc->settings = NewDesignSettings();
    doc->pool = NewRecordPool();
    LayerRecord* first = NewLayer(LAYER_FIRST_FLOOR, 1, 1, nullptr);
    LayerRecord* second = NewLayer(LAYER_SECOND_FLOOR, 1, 0, nullptr);
    LayerRecord* third = NewLayer(LAYER_THIRD_FLOOR, 1, 0, nullptr);
    // The layers hold no objects yet, so plain free is enough for them. The pool is not part of
    // this test: a document is returned without one too.
    if (!doc->settings || !first || !second || !third) {
        std::free(first);
        std::free(second);
        std::free(third);
        FreeDesignSettings(doc->settings);
        RetireRecordPool(doc->pool);
        std::free(doc);
        return nullptr;
    }
    // The floors are linked by hand because AppendLayer works on the current document, and the new
    // one has not been made current. Their order matters, as GetFloorElevation adds up the layers
    // before a floor.
    first->next = second;
    second->previous = first;
    second->next = third;
    third->previous = second;
    doc->firstLayer = first;
    doc->lastLayer = third;
    doc->workingLayer = first;
    doc->undoCode = UNDO_NONE;
    doc->rulerStartX = -144.0f;
    doc->rulerEndX = 144.0f;
    return doc;
}

void FreeDocumentRecord(DocumentRecord* doc) {
    if (!doc) return;
    // Disposal of objects reads the current document (text windows, group
    // state), so the closing document is current while its layers go.
    DocumentRecord* previous = gCurrentDocument;
    gCurrentDocument = doc;
    while (doc->firstLayer) DeleteLayerOf(doc, doc->firstLayer);
    // Closing a document that was not current gives the former one back; closing the current one
    // leaves none.
    gCurrentDocument = previous == doc ? nullptr : previous;
    // The pool is retired after the loop has disposed of the layers' objects.
    RetireRecordPool(doc->pool);
    FreeDesignSettings(doc->settings);
    std::free(doc->filePath);
    std::free(doc);
}

void DisposeLayersWithPool(LayerRecord* firstLayer, RecordPool* pool) {
    // Without a pool each object is disposed of singly. With one, the references to its records
    // are dropped first, then just the records outside it are released one by one, and the rest go
    // with the pool.
    if (!pool) {
        for (LayerRecord* l = firstLayer; l;) {
            LayerRecord* next = l->next;
            DeleteLayerObjects(l);
            std::free(l);
            l = next;
        }
        return;
    }
    // The layers above let go of the records of the pool they keep, and the
    // scene of the faces built from them.
    gModelUpcalls.ReleaseRecordsOfPool(pool);
    gModelUpcalls.FreeFacesOfPool(pool);
    if (gFurnitureEditObject && RecordPoolOf(gFurnitureEditObject) == pool) {
        gFurnitureEditObject = nullptr;
    }
    // One change notice covers all the chains, which are not unlinked object by object here.
    ObjectChainChanged();
    for (LayerRecord* l = firstLayer; l;) {
        LayerRecord* next = l->next;
        ReleaseChainOutsidePool(l->firstObject, pool);
        std::free(l);
        l = next;
    }
    // This comes last because the object chains walked above may run through the pool's records.
    DropRecordPool(pool);
}

LayerRecord* NewLayer(const char* name, uint8_t visible, uint8_t working,
                      ObjectRecord* firstObject) {
    auto* layer = static_cast<LayerRecord*>(std::calloc(1, sizeof(LayerRecord)));
    if (!layer) return nullptr;
    CopyLayerName(layer, name);
    layer->visible = visible;
    layer->working = working;
    // The layer takes over a ready chain as it is: the tail is found by walking it, but the
    // objects' own layer fields are not set. The new layer belongs to no document until it is
    // linked.
    layer->firstObject = firstObject;
    ResetObjectTail(layer);
    if (firstObject) TopographyChanged();
    layer->floorHeight = DEFAULT_FLOOR_HEIGHT;
    return layer;
}

void AppendLayer(LayerRecord* layer) {
    DocumentRecord* doc = gCurrentDocument;
    if (!layer || !doc) return;
    TopographyChanged();
    layer->next = nullptr;
    // The first layer of an empty document also becomes its working layer; later ones leave the
    // working layer alone.
    if (!doc->firstLayer) {
        layer->previous = nullptr;
        doc->firstLayer = layer;
        doc->lastLayer = layer;
        doc->workingLayer = layer;
        return;
    }
    // A chain linked by hand may have no tail yet, or one it has grown past.
    LayerRecord* tail = doc->lastLayer ? doc->lastLayer : doc->firstLayer;
    while (tail->next) tail = tail->next;
    tail->next = layer;
    layer->previous = tail;
    doc->lastLayer = layer;
}

// Mends the neighbours' links and nothing else. A document's first, last and working references
// must be moved beforehand, as DeleteLayerOf does.
void UnlinkLayer(LayerRecord* layer) {
    if (!layer) return;
    TopographyChanged();
    if (layer->previous) layer->previous->next = layer->next;
    if (layer->next) layer->next->previous = layer->previous;
    layer->previous = nullptr;
    layer->next = nullptr;
}

// With no current document the layer is still unlinked, emptied and freed; there are just no
// document references to move.
void DeleteLayer(LayerRecord* layer) {
    DeleteLayerOf(gCurrentDocument, layer);
}

void DeleteLayerObjects(LayerRecord* layer) {
    if (!layer) return;
    for (ObjectRecord* o = layer->firstObject; o;) {
        ObjectRecord* next = o->next;
        if (next) PrefetchObjectRecord(next);
        // The head moves on here so that it never names a freed object, even
        // when the object's own layer field does not name this layer.
        layer->firstObject = next;
        // Each object is cut out of the chain and made to name this layer before its disposal, so
        // it goes as a lone object and its neighbours hold no link to it.
        if (next) next->previous = nullptr;
        o->previous = nullptr;
        o->next = nullptr;
        o->layer = layer;
        DisposeObject(o);
        o = next;
    }
    layer->lastObject = nullptr;
}

LayerRecord* FindLayerByName(const char* name) {
    if (!name || !gCurrentDocument) return nullptr;
    for (LayerRecord* l = gCurrentDocument->firstLayer; l; l = l->next) {
        if (LayerNameIs(l, name)) return l;
    }
    return nullptr;
}

float GetFloorElevation(const LayerRecord* layer) {
    float sum = 0.0f;
    if (!layer) return sum;
    // The layer's own height is not counted: the first layer is at 0, and a third one above
    // heights of 100 and 120 is at 220. Layers added by AppendLayer go to the end, so they leave
    // the elevations of earlier ones unchanged.
    for (const LayerRecord* l = layer->previous; l; l = l->previous) sum += l->floorHeight;
    return sum;
}

namespace {
// Both counters only go up. A caller keeps the value it saw and compares it later to learn whether
// something changed in between.
uint64_t sObjectChainSerial = 0;
uint64_t sTopographySerial = 0;
}  // namespace

uint64_t ObjectChainSerial() {
    return sObjectChainSerial;
}

void ObjectChainChanged() {
    ++sObjectChainSerial;
}

uint64_t TopographySerial() {
    return sTopographySerial;
}

void TopographyChanged() {
    ++sTopographySerial;
}

// The object must already be out of any former chain, since its links are overwritten without
// mending those of its old neighbours.
void AddObjectToLayer(ObjectRecord* object, LayerRecord* layer) {
    if (!object || !layer) return;
    ObjectChainChanged();
    if (object->kind == OBJ_TOPOGRAPHY) TopographyChanged();
    object->layer = layer;
    object->next = nullptr;
    if (!layer->firstObject) {
        object->previous = nullptr;
        layer->firstObject = object;
        layer->lastObject = object;
        return;
    }
    // A chain linked by hand may have no tail yet, or one it has grown past.
    ObjectRecord* tail = layer->lastObject ? layer->lastObject : layer->firstObject;
    while (tail->next) tail = tail->next;
    tail->next = object;
    object->previous = tail;
    layer->lastObject = object;
}

void ResetObjectTail(LayerRecord* layer) {
    if (!layer) return;
    ObjectRecord* o = layer->firstObject;
    while (o && o->next) o = o->next;
    layer->lastObject = o;
}

DesignSettings* CurrentSettings() {
    return gCurrentDocument ? gCurrentDocument->settings : nullptr;
}

void MarkDesignModified() {
    if (DesignSettings* s = CurrentSettings()) Set(s, DS_MODIFIED, 1);
}

SettingsWatch::SettingsWatch() : settings_(CurrentSettings()), before_{} {
    // The snapshot is compared byte for byte with the settings record, so both must have the same
    // size.
    static_assert(sizeof before_ == DESIGN_SETTINGS_SIZE);
    if (settings_) std::memcpy(before_, settings_->bytes, DESIGN_SETTINGS_SIZE);
}

bool SettingsWatch::Changed() const {
    // The same record still current: a design read or closed meanwhile is
    // not this one.
    if (!settings_ || settings_ != CurrentSettings()) return false;
    // The modified mark itself is left out of the comparison, so that setting it does not count as
    // a change. Were it at offset 100, bytes 0 to 99 and those from 104 on would be compared.
    const size_t mark = DS_MODIFIED.offset, end = mark + sizeof(uint32_t);
    return std::memcmp(before_, settings_->bytes, mark) != 0 ||
           std::memcmp(before_ + end, settings_->bytes + end, DESIGN_SETTINGS_SIZE - end) != 0;
}

void SettingsWatch::MarkIfChanged() const {
    if (Changed()) MarkDesignModified();
}

LayerRecord* GetViewLayerForCommand(uint32_t command) {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc) return nullptr;
    const char* name = LAYER_TOP_FIRST_FLOOR;
    if (command == CMD_PLAN_OF_WORKING_FLOOR) {
        LayerRecord* first = FindLayerByName(LAYER_FIRST_FLOOR);
        LayerRecord* second = FindLayerByName(LAYER_SECOND_FLOOR);
        LayerRecord* third = FindLayerByName(LAYER_THIRD_FLOOR);
        // The working floor picks the name only when all three floors exist; otherwise, or when
        // another layer is working, the first floor's plan is used.
        if (first && second && third) {
            if (doc->workingLayer == first) name = LAYER_TOP_FIRST_FLOOR;
            if (doc->workingLayer == second) name = LAYER_TOP_SECOND_FLOOR;
            if (doc->workingLayer == third) name = LAYER_TOP_THIRD_FLOOR;
        }
    }
    if (LayerRecord* found = FindLayerByName(name)) return found;
    LayerRecord* made = NewLayer(name, 1, 1, nullptr);
    // If memory ran out, made is null; AppendLayer ignores it and the caller gets null.
    AppendLayer(made);
    return made;
}

void ActivateViewLayer(LayerRecord* layer) {
    if (!gCurrentDocument) return;
    for (LayerRecord* l = gCurrentDocument->firstLayer; l; l = l->next) {
        if (IsTopViewLayer(l)) {
            LayerRecord* floor = FloorOfViewLayer(l);
            // A top view without its floor keeps its state, selection included. The others take
            // their floor's visibility, while elevation views are hidden.
            if (!floor) continue;
            DeselectLayerObjects(l);
            l->visible = floor->visible;
            l->working = 0;
        } else if (IsElevationViewLayer(l)) {
            DeselectLayerObjects(l);
            l->visible = 0;
            l->working = 0;
        }
    }
    // This follows the loop, which may just have hidden this very layer. A null layer leaves the
    // views as the loop set them.
    if (layer) {
        layer->visible = 1;
        layer->working = 1;
    }
    UpdateTextWindowsRedraw();
}

// The corners may come in any order: (5, 9) and (2, 3) give left 2, top 3, right 5, bottom 9.
void SetRectFromPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2, RECT* rect) {
    if (!rect) return;
    rect->left = x1 < x2 ? x1 : x2;
    rect->right = x1 < x2 ? x2 : x1;
    rect->top = y1 < y2 ? y1 : y2;
    rect->bottom = y1 < y2 ? y2 : y1;
}
