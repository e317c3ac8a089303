// Selection, locking and the common text properties of a selection.
#pragma once

#include "model/records.h"

struct DesignSettings;

// False for a null object, while AreAllVerticesSelected gives true for one.
bool IsObjectSelected(const ObjectRecord* object);
bool AreAllVerticesSelected(const ObjectRecord* object);
// This setter and the next two write the value to every vertex of the object and of all its
// descendants, unconditionally.
void SetVerticesSelected(ObjectRecord* object, uint8_t value);
void SetVerticesSelectable(ObjectRecord* object, uint8_t value);
void SetVerticesLocked(ObjectRecord* object, uint8_t value);
bool UsesVertexSelection(int toolId, const ObjectRecord* object);
// Does nothing while there is no plan window.
void SelectDesignObject(ObjectRecord* object, uint8_t mode, bool redraw);
void SelectOnLayer(LayerRecord* layer, uint8_t mode, bool redraw);
void SelectOnLayers(LayerRecord* firstLayer, uint8_t mode, bool redraw);
// The object must not be null for anything to happen; a null vertex is ignored.
void SelectObjectVertex(VertexRecord* vertex, ObjectRecord* object, uint8_t mode, bool redraw);
void SelectSegment(VertexRecord* a, VertexRecord* b, ObjectRecord* object, uint8_t mode,
                   bool redraw);
// The steps of SelectDesignObject.
void SetObjectSelection(ObjectRecord* object, uint8_t mode, bool redraw);
// Takes the modes from SELECT_MAKE_SELECTABLE up; others are ignored.
void SetObjectVertexFlags(ObjectRecord* object, uint8_t mode, bool redraw);
void SelectObjectVertices(ObjectRecord* object, uint8_t mode, bool redraw);
// Accepts every mode and passes the flag modes on to SetVertexFlags.
void SelectVertex(VertexRecord* vertex, uint8_t mode, bool redraw);
void SetVertexFlags(VertexRecord* vertex, uint8_t mode, bool redraw);

// InitTextProperties is declared with the settings (model/settings.h).
void MergeTextProperties(const DesignSettings* settings, TextProperties* block,
                         const ObjectRecord* object);
void FinishTextProperties();
