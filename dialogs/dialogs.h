// The modal dialogs for the design's options, the tool defaults and the
// properties of single objects, with their shared length helpers.
#pragma once

#include <cstddef>

#include "model/records.h"

struct DesignSettings;

// Launchers: each runs its dialog on the settings and returns the dialog's
// end code (non-zero: accepted); 0 at once without settings.
int DoCustomWallDialog(DesignSettings* s);
int DoCustomDoorDialog(DesignSettings* s);
int DoCustomWindowDialog(DesignSettings* s);
int DoCustomRoofDialog(DesignSettings* s);
int DoDimensionsDialog(DesignSettings* s);
int DoFloorHeightDialog(DesignSettings* s, int floor);
int DoFloorsDialog(DesignSettings* s);
int DoUnitOfMeasureDialog(DesignSettings* s);
int DoLotSizeDialog(DesignSettings* s);
bool DoPlanViewZoomDialog(DesignSettings* s);
int DoPlanScaleDialog(DesignSettings* s);
bool DoWalkThroughElevationDialog(DesignSettings* s);
bool DoFlyAroundAltitudeDialog(DesignSettings* s);
int DoElevateObjectDialog();
int DoElevateRoofDialog();
int DoNudgeDistanceDialog(DesignSettings* s);
int DoCustomStaircaseDialog(DesignSettings* s);
int DoCustomRailingDialog(DesignSettings* s);
int DoCustomPathwayDialog(DesignSettings* s);
int DoCustomFenceDialog(DesignSettings* s);
int DoCustomGateDialog(DesignSettings* s);
bool DoCustomTopographyDialog(DesignSettings* s, float* elevation);
int DoPlantGrowthDialog(DesignSettings* s);
int DoPlantingAgeDialog(DesignSettings* s);
int DoLightingDialog(DesignSettings* s);
int DoDeckElevationDialog(DesignSettings* s);
bool DoGridProperties();
int DoMoveDialog(int toolId);
int DoRotateDialog(int toolId);
void DoPlantDetailsDialog(DesignSettings* s, ObjectRecord* plant);

// Property handlers of single objects.
void EditWallGroupProperties(ObjectRecord* wall, DesignSettings* s);
bool EditWallSegmentProperties(ObjectRecord* wall, VertexRecord* start, DesignSettings* s);
void EditDoorProperties(ObjectRecord* door, DesignSettings* s);
void EditWindowProperties(ObjectRecord* window, DesignSettings* s);
void EditRoofProperties(ObjectRecord* roof, DesignSettings* s);
void EditPathwayProperties(ObjectRecord* pathway, DesignSettings* s);
void EditFenceProperties(ObjectRecord* fence, DesignSettings* s);
void EditStaircaseProperties(ObjectRecord* stair, DesignSettings* s);
void EditRailingProperties(ObjectRecord* railing, DesignSettings* s);
void EditDeckStepsProperties(ObjectRecord* steps, DesignSettings* s);
void EditDeckElevation(ObjectRecord* deck, DesignSettings* s);
void EditDeckSideProperties(ObjectRecord* deck, VertexRecord* side, DesignSettings* s);
void EditDimensionProperties(ObjectRecord* dimension, DesignSettings* s);

// Writes a length in the design's number format into out (at most outSize
// bytes, always terminated).
void FormatLength(float length, char* out, size_t outSize, const DesignSettings* s, uint8_t flag);

extern uint8_t gAutomaticFlooring;  // 1: walls get automatic flooring
