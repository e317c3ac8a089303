// What the tools' own files share and nobody else calls.
#pragma once

#include <windows.h>

#include <cstdint>

#include "model/records.h"
#include "resources/command_ids.h"

// The gesture phase whose point is being converted (0 outside the
// framework's conversions): the Wall tool's hand-over to the Pointer is
// refused while a gesture drags or releases.
extern uint8_t gToolConversionPhase;

// The view commands of the five standard views.
bool IsStandardView(uint32_t view);

// The plan box of the selected objects of every layer, from the seeds.
void GetSelectionPlanBox(float rect[4]);
// Rounds a plan rectangle {top, left, bottom, right} to logical units, grows
// it by 5 and converts it to device units of the plan's DC.
RECT PlanRectToDevice(const float rect[4]);
// Invalidates (with erasing) the selection's plan box in the plan.
void InvalidateSelectionArea();

// Temporarily another view orientation; the old one comes back.
class OrientationOverride {
public:
    explicit OrientationOverride(uint16_t orientation);
    ~OrientationOverride();
    OrientationOverride(const OrientationOverride&) = delete;
    OrientationOverride& operator=(const OrientationOverride&) = delete;

private:
    DesignSettings* settings_;
    uint16_t old_;
};

// The Pointer moved the openings of a wall's first segment when it dragged
// the segment's start: Undo and Redo move them back and forth with it.
void NoteUndoOpeningShift(ObjectRecord* wall, VertexRecord* vertex, float distance);

// A drawn object is finished: its bounds and 3D form are made and it becomes
// the gesture's created object, which Undo can take back.
void CompleteCreatedObject(ObjectRecord* object);
