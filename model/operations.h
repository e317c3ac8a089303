// The object operations dispatcher and the editing operations.
#pragma once

#include <cstdint>

#include "model/records.h"

// The operation parameter: one pointer-sized value (a settings record, a
// TransformParams, a LOGFONT, an integer).
using OpParam = intptr_t;

template <typename T>
inline OpParam ToOpParam(T* p) {
    return reinterpret_cast<OpParam>(p);
}

void DoObjectCommand(ObjectRecord* object, bool selectedOnly, uint32_t code, OpParam param);
void DoObjectCommandOnLayer(LayerRecord* layer, bool selectedOnly, uint32_t code, OpParam param);
void DoObjectCommandOnLayers(LayerRecord* firstLayer, bool selectedOnly, uint32_t code,
                             OpParam param);
void DoSelectedObjectCommand(ObjectRecord* object, uint32_t code, OpParam param);
void DoSelectedObjectCommandOnLayer(LayerRecord* layer, uint32_t code, OpParam param);
void DoSelectedObjectCommandOnLayers(LayerRecord* firstLayer, uint32_t code, OpParam param);

// Rebuilds an object's derived parts by its kind and updates its 3D form.
void RebuildObjectByKind(ObjectRecord* object);

// ---- Editing operations ----------------------------------------------------

inline constexpr const char* MSG_SEGMENT_HAS_OPENINGS =
    "This wall segment contains windows or doors.  All windows and doors must be removed from "
    "the wall segment before it can be deleted.";

void ClearObject(ObjectRecord* object);
bool FindSelectedWallSegment(ObjectRecord* wall, VertexRecord** first, VertexRecord** second);
bool SegmentHasOpening(const ObjectRecord* wall, const VertexRecord* first,
                       const VertexRecord* second);
void ReanchorWallOpenings(ObjectRecord* wall);
// A deep copy; code OP_COPY_AND_SELECT selects the copy, OP_COPY_AND_DESELECT
// deselects it, any other leaves its vertices unselected.
ObjectRecord* CopyObject(const ObjectRecord* source, ObjectRecord* parent,
                         ObjectRecord* previousSibling, const float offset[2], bool append,
                         uint32_t code = 0);
void CopyObjectData(const ObjectRecord* source, ObjectRecord* copy);
void ClampFloorObjectsToHeight(LayerRecord* layer);
void ShiftFloorObjects(LayerRecord* layer, float delta);
// The tools' check of the doors and windows of every wall of a visible floor
// (gModelUpcalls.CheckWallOpenings), and of every floor from the first.
void CheckFloorWallOpenings(LayerRecord* floor);
void CheckAllWallOpenings(LayerRecord* firstLayer);
// Directions: 0 up, 1 left, 2 down, 3 right. True when a selected vertex
// moved.
bool NudgeSelectedVertices(ObjectRecord* object, float distance, int direction);
void AddToCurrentGroup(ObjectRecord* object);
ObjectRecord* GetRootParent(ObjectRecord* object);
bool IsGroupMember(const ObjectRecord* object);
// The whole grouping sequence over the selection from the first layer: true
// when a group was made. Beeps when a selected object holds too many groups.
bool GroupSelectedObjects(LayerRecord* firstLayer);
void CenterOnLot(bool selectedOnly, float rect[4]);
void UpdateTextWindowsRedraw();
