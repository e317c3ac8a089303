// The dialogs as the design model needs them before the dialogs land: no
// dialog appears, every launcher answers as if it was cancelled. The
// property handlers that the plan view opens announce their dialog's
// template to a test as the dialog will, and change nothing.
#include "dialogs/dialogs.h"

#include <cstdio>

#include "harness.h"

namespace {

// The dialog of the template, announced; its answer, 0 (cancelled) unless a
// test gives another.
intptr_t AnnouncePendingDialog(int templateId) {
    harness::ModalEvent event;
    event.kind = "dialog";
    event.id = templateId;
    intptr_t answer = 0;
    return plat::hooks::AnnounceModal(event, answer) ? answer : 0;
}

}  // namespace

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
    AnnouncePendingDialog(1040);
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
void DoPlantDetailsDialog(DesignSettings*, ObjectRecord*) { AnnouncePendingDialog(1052); }

void EditWallGroupProperties(ObjectRecord*, DesignSettings*) { AnnouncePendingDialog(1018); }
bool EditWallSegmentProperties(ObjectRecord*, VertexRecord*, DesignSettings*) {
    AnnouncePendingDialog(1064);
    return false;
}
void EditDoorProperties(ObjectRecord*, DesignSettings*) { AnnouncePendingDialog(1019); }
void EditWindowProperties(ObjectRecord*, DesignSettings*) { AnnouncePendingDialog(1020); }
void EditRoofProperties(ObjectRecord*, DesignSettings*) { AnnouncePendingDialog(1021); }
void EditPathwayProperties(ObjectRecord*, DesignSettings*) { AnnouncePendingDialog(1043); }
void EditFenceProperties(ObjectRecord*, DesignSettings*) { AnnouncePendingDialog(1042); }
void EditStaircaseProperties(ObjectRecord*, DesignSettings*) { AnnouncePendingDialog(1062); }
void EditRailingProperties(ObjectRecord*, DesignSettings*) { AnnouncePendingDialog(1063); }
void EditDeckStepsProperties(ObjectRecord*, DesignSettings*) { AnnouncePendingDialog(1067); }
void EditDeckElevation(ObjectRecord*, DesignSettings*) { AnnouncePendingDialog(1066); }
void EditDeckSideProperties(ObjectRecord*, VertexRecord*, DesignSettings*) {
    AnnouncePendingDialog(1065);
}
void EditDimensionProperties(ObjectRecord*, DesignSettings*) { AnnouncePendingDialog(1023); }

