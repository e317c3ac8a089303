// The design document and its layers.
#pragma once

#include "model/records.h"

// Layer names, compared exactly.
inline constexpr const char* LAYER_FIRST_FLOOR = "First Floor";
inline constexpr const char* LAYER_SECOND_FLOOR = "Second Floor";
inline constexpr const char* LAYER_THIRD_FLOOR = "Third Floor";
inline constexpr const char* LAYER_TOP_FIRST_FLOOR = "X_TOP_FIRST_FLOOR";
inline constexpr const char* LAYER_TOP_SECOND_FLOOR = "X_TOP_SECOND_FLOOR";
inline constexpr const char* LAYER_TOP_THIRD_FLOOR = "X_TOP_THIRD_FLOOR";
inline constexpr const char* LAYER_LEFT = "X_LEFT";
inline constexpr const char* LAYER_RIGHT = "X_RIGHT";
inline constexpr const char* LAYER_FRONT = "X_FRONT";
inline constexpr const char* LAYER_BACK = "X_BACK";

// The current design's settings; none without a current design.
DesignSettings* CurrentSettings();

// Marks the current design modified (its settings' modified field), so that
// closing its window asks whether to save it. Every edit of what a design
// file holds ends here: the object operations that change an object, the
// material slots, the dialogs whose OK changed a setting, and the edits the
// layers above make themselves. Nothing without a current design.
void MarkDesignModified();

// The current design's settings as they were when the watch began: Changed
// tells whether any stored setting differs since (the modified field aside),
// and MarkIfChanged marks the design modified when one does. A watch begun
// without a current design sees no change.
class SettingsWatch {
public:
    SettingsWatch();
    bool Changed() const;
    void MarkIfChanged() const;

private:
    const DesignSettings* settings_;
    uint8_t before_[1444];  // DESIGN_SETTINGS_SIZE (model/settings.h)
};

// A new document: the three floors, a new settings record, no file, no undo,
// the ruler at its start position. None when memory runs out. It does not
// become current.
DocumentRecord* NewDocumentRecord();
// Frees a document with its layers, objects, settings and path; clears
// gCurrentDocument when it is this record.
void FreeDocumentRecord(DocumentRecord* doc);
// Frees a design that goes as a whole, the layers from `firstLayer` on with
// every object they hold, together with `pool`, which all their records came
// from: what they hold outside the pool goes first (the scene's faces, the
// records the layers above keep, text windows, links, descriptions), then
// the pool's blocks go at once instead of record by record. No record of the
// pool may be used afterwards.
void DisposeLayersWithPool(LayerRecord* firstLayer, RecordPool* pool);

LayerRecord* NewLayer(const char* name, uint8_t visible, uint8_t working,
                      ObjectRecord* firstObject);
void AppendLayer(LayerRecord* layer);
void UnlinkLayer(LayerRecord* layer);
void DeleteLayer(LayerRecord* layer);
void DeleteLayerObjects(LayerRecord* layer);
LayerRecord* FindLayerByName(const char* name);
// The sum of the floor heights (inches) of the layers before it.
float GetFloorElevation(const LayerRecord* layer);
// Changes whenever an object joins or leaves a chain (AddObjectToLayer,
// UnlinkObject), so that a list of objects taken earlier can tell whether it
// may still name freed ones.
uint64_t ObjectChainSerial();
void ObjectChainChanged();
// Changes whenever a topography object (OBJ_TOPOGRAPHY) joins or leaves a
// layer's chain, or a layer joins or leaves the design: what the 3D view
// keeps of the design's topography is looked for again then.
uint64_t TopographySerial();
void TopographyChanged();
// Appends at the tail that the layer keeps (lastObject), without a walk.
void AddObjectToLayer(ObjectRecord* object, LayerRecord* layer);
// Finds the tail of a layer's object chain relinked by hand.
void ResetObjectTail(LayerRecord* layer);
LayerRecord* GetViewLayerForCommand(uint32_t command);
void ActivateViewLayer(LayerRecord* layer);
// The normalised rectangle {left, top, right, bottom} of two corners.
void SetRectFromPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2, RECT* rect);

// The layer's name as a string that is always terminated.
bool LayerNameIs(const LayerRecord* layer, const char* name);
