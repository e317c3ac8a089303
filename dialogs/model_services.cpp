// The dialogs as the design model needs them before the dialogs land: no
// dialog appears, every launcher answers as if it was cancelled.
#include "dialogs/dialogs.h"

#include <cstdio>

uint8_t gAutomaticFlooring = 1;

int DoCustomWallDialog(DesignSettings*) {
    return 0;
}
int DoCustomDoorDialog(DesignSettings*) {
    return 0;
}
int DoCustomWindowDialog(DesignSettings*) {
    return 0;
}
int DoCustomRoofDialog(DesignSettings*) {
    return 0;
}
int DoDimensionsDialog(DesignSettings*) {
    return 0;
}
int DoFloorHeightDialog(DesignSettings*, int) {
    return 0;
}
int DoFloorsDialog(DesignSettings*) {
    return -1;
}  // there is no template for it
int DoUnitOfMeasureDialog(DesignSettings*) {
    return 0;
}
int DoLotSizeDialog(DesignSettings*) {
    return 0;
}
bool DoPlanViewZoomDialog(DesignSettings*) {
    return false;
}
int DoPlanScaleDialog(DesignSettings*) {
    return 0;
}
bool DoWalkThroughElevationDialog(DesignSettings*) {
    return false;
}
bool DoFlyAroundAltitudeDialog(DesignSettings*) {
    return false;
}
int DoElevateObjectDialog() {
    return 0;
}
int DoElevateRoofDialog() {
    return 0;
}
int DoNudgeDistanceDialog(DesignSettings*) {
    return 0;
}
int DoCustomStaircaseDialog(DesignSettings*) {
    return 0;
}
int DoCustomRailingDialog(DesignSettings*) {
    return 0;
}
int DoCustomPathwayDialog(DesignSettings*) {
    return 0;
}
int DoCustomFenceDialog(DesignSettings*) {
    return 0;
}
int DoCustomGateDialog(DesignSettings*) {
    return 0;
}
bool DoCustomTopographyDialog(DesignSettings*, float*) {
    return false;
}
int DoPlantGrowthDialog(DesignSettings*) {
    return 0;
}
int DoPlantingAgeDialog(DesignSettings*) {
    return 0;
}
int DoLightingDialog(DesignSettings*) {
    return 0;
}
int DoDeckElevationDialog(DesignSettings*) {
    return 0;
}
bool DoGridProperties() {
    return false;
}
int DoMoveDialog(int) {
    return 0;
}
int DoRotateDialog(int) {
    return 0;
}
void DoPlantDetailsDialog(DesignSettings*, ObjectRecord*) {}

void EditWallGroupProperties(ObjectRecord*, DesignSettings*) {}
bool EditWallSegmentProperties(ObjectRecord*, VertexRecord*, DesignSettings*) {
    return false;
}
void EditDoorProperties(ObjectRecord*, DesignSettings*) {}
void EditWindowProperties(ObjectRecord*, DesignSettings*) {}
void EditRoofProperties(ObjectRecord*, DesignSettings*) {}
void EditPathwayProperties(ObjectRecord*, DesignSettings*) {}
void EditFenceProperties(ObjectRecord*, DesignSettings*) {}
void EditStaircaseProperties(ObjectRecord*, DesignSettings*) {}
void EditRailingProperties(ObjectRecord*, DesignSettings*) {}
void EditDeckStepsProperties(ObjectRecord*, DesignSettings*) {}
void EditDeckElevation(ObjectRecord*, DesignSettings*) {}
void EditDeckSideProperties(ObjectRecord*, VertexRecord*, DesignSettings*) {}
void EditDimensionProperties(ObjectRecord*, DesignSettings*) {}

