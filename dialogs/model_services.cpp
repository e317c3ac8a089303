// The dialogs as the design model needs them before the dialogs land: no
// dialog appears, every launcher answers as if it was cancelled (a test may
// answer it by its template id).
#include "dialogs/dialogs.h"

#include <cstdio>

#include "plat/modal.h"

uint8_t gAutomaticFlooring = 1;

namespace {

// A launcher's dialog is told to the modal listener, if one is installed,
// by its template; the listener may answer it, else it ends as cancelled (0).
intptr_t Announced(int templateId, void* data = nullptr) {
    auto describe = [&](plat::ModalEvent& e) {
        e.kind = "dialog";
        e.id = templateId;
        e.data = data;
    };
    intptr_t result = 0;
    return plat::AskModalListener(describe, result) ? result : 0;
}

}  // namespace

int DoCustomWallDialog(DesignSettings*) {
    return static_cast<int>(Announced(1018));
}
int DoCustomDoorDialog(DesignSettings*) {
    return static_cast<int>(Announced(1019));
}
int DoCustomWindowDialog(DesignSettings*) {
    return static_cast<int>(Announced(1020));
}
int DoCustomRoofDialog(DesignSettings*) {
    return static_cast<int>(Announced(1021));
}
int DoDimensionsDialog(DesignSettings*) {
    return static_cast<int>(Announced(1023));
}
int DoFloorHeightDialog(DesignSettings*, int) {
    return static_cast<int>(Announced(1025));
}
int DoFloorsDialog(DesignSettings*) {
    return -1;
}  // there is no template for it
int DoUnitOfMeasureDialog(DesignSettings*) {
    return static_cast<int>(Announced(1026));
}
int DoLotSizeDialog(DesignSettings*) {
    return static_cast<int>(Announced(1027));
}
bool DoPlanViewZoomDialog(DesignSettings*) {
    return Announced(1031) > 0;
}
int DoPlanScaleDialog(DesignSettings*) {
    return static_cast<int>(Announced(1032));
}
bool DoWalkThroughElevationDialog(DesignSettings*) {
    return Announced(1047) > 0;
}
bool DoFlyAroundAltitudeDialog(DesignSettings*) {
    return Announced(1048) > 0;
}
int DoElevateObjectDialog() {
    return static_cast<int>(Announced(1049));
}
int DoElevateRoofDialog() {
    return static_cast<int>(Announced(1050));
}
int DoNudgeDistanceDialog(DesignSettings*) {
    return static_cast<int>(Announced(1007));
}
int DoCustomStaircaseDialog(DesignSettings*) {
    return static_cast<int>(Announced(1062));
}
int DoCustomRailingDialog(DesignSettings*) {
    return static_cast<int>(Announced(1063));
}
int DoCustomPathwayDialog(DesignSettings*) {
    return static_cast<int>(Announced(1043));
}
int DoCustomFenceDialog(DesignSettings*) {
    return static_cast<int>(Announced(1042));
}
int DoCustomGateDialog(DesignSettings*) {
    return static_cast<int>(Announced(1041));
}
bool DoCustomTopographyDialog(DesignSettings* s, float* elevation) {
    return s && elevation && Announced(1040, elevation) > 0;
}
int DoPlantGrowthDialog(DesignSettings*) {
    return static_cast<int>(Announced(1045));
}
int DoPlantingAgeDialog(DesignSettings*) {
    return static_cast<int>(Announced(1046));
}
int DoLightingDialog(DesignSettings*) {
    return static_cast<int>(Announced(1051));
}
int DoDeckElevationDialog(DesignSettings*) {
    return static_cast<int>(Announced(1066));
}
bool DoGridProperties() {
    return false;
}
int DoMoveDialog(int) {
    return static_cast<int>(Announced(500));
}
int DoRotateDialog(int) {
    return static_cast<int>(Announced(505));
}
// The property handlers that the plan view opens announce their dialog by
// its template too, and change nothing.
void DoPlantDetailsDialog(DesignSettings*, ObjectRecord*) {
    Announced(1052);
}

void EditWallGroupProperties(ObjectRecord*, DesignSettings*) {
    Announced(1018);
}
bool EditWallSegmentProperties(ObjectRecord*, VertexRecord*, DesignSettings*) {
    Announced(1064);
    return false;
}
void EditDoorProperties(ObjectRecord*, DesignSettings*) {
    Announced(1019);
}
void EditWindowProperties(ObjectRecord*, DesignSettings*) {
    Announced(1020);
}
void EditRoofProperties(ObjectRecord*, DesignSettings*) {
    Announced(1021);
}
void EditPathwayProperties(ObjectRecord*, DesignSettings*) {
    Announced(1043);
}
void EditFenceProperties(ObjectRecord*, DesignSettings*) {
    Announced(1042);
}
void EditStaircaseProperties(ObjectRecord*, DesignSettings*) {
    Announced(1062);
}
void EditRailingProperties(ObjectRecord*, DesignSettings*) {
    Announced(1063);
}
void EditDeckStepsProperties(ObjectRecord*, DesignSettings*) {
    Announced(1067);
}
void EditDeckElevation(ObjectRecord*, DesignSettings*) {
    Announced(1066);
}
void EditDeckSideProperties(ObjectRecord*, VertexRecord*, DesignSettings*) {
    Announced(1065);
}
void EditDimensionProperties(ObjectRecord*, DesignSettings*) {
    Announced(1023);
}
