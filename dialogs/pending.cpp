// Stands in for the dialogs until they are built: no dialog appears, and
// every launcher answers as if it was cancelled, unless the modal listener
// (a test) answers its template.
#include "dialogs/dialogs.h"

#include <cstdio>

#include "plat/modal.h"
#include "resources/template_ids.h"

// Answers the dialog launchers and property handlers without opening a window. Nearly all of them
// go through Announced, which describes the dialog to the modal listener and hands back its
// answer, or 0 without one. The int launchers pass that answer on, the bool ones reduce it to
// whether it is positive, and the property handlers drop it. Settings and objects are neither read
// nor changed here; only the topography launcher gives the listener a pointer to work on.
uint8_t gAutomaticFlooring = 1;

namespace {

// A launcher's dialog is told to the modal listener, if one is installed,
// by its template; the listener may answer it, else it ends as cancelled (0).
intptr_t Announced(int templateId, void* data = nullptr) {
    // Captures the parameters by reference, so it may be called only while Announced is still
    // running.
    auto describe = [&](plat::ModalEvent& e) {
        e.kind = "dialog";
        e.id = templateId;
        // Null for every launcher but the topography one.
        e.data = data;
    };
    intptr_t result = 0;
    // The result counts only if the listener says it answered; otherwise the caller gets 0,
    // whatever was left in result.
    return plat::AskModalListener(describe, result) ? result : 0;
}

}  // namespace

int DoCustomWallDialog(DesignSettings*) {
    // The listener's number reaches the caller as it is, narrowed to int, so an answer need not be
    // just 0 or 1.
    return static_cast<int>(Announced(DIALOG_CUSTOM_WALL));
}
int DoCustomDoorDialog(DesignSettings*) {
    return static_cast<int>(Announced(DIALOG_CUSTOM_DOOR));
}
int DoCustomWindowDialog(DesignSettings*) {
    return static_cast<int>(Announced(DIALOG_CUSTOM_WINDOW));
}
int DoCustomRoofDialog(DesignSettings*) {
    return static_cast<int>(Announced(DIALOG_CUSTOM_ROOF));
}
int DoDimensionsDialog(DesignSettings*) {
    return static_cast<int>(Announced(DIALOG_DIMENSIONS));
}
int DoFloorHeightDialog(DesignSettings*, int) {
    // The int argument is not passed on, so a listener sees the same event for each value of it.
    return static_cast<int>(Announced(DIALOG_FLOOR_HEIGHT));
}
int DoFloorsDialog(DesignSettings*) {
    // Not the 0 of a cancel: -1 is also what the Windows dialog calls return when a dialog cannot
    // be created. The listener is not asked.
    return -1;
}  // there is no template for it
int DoUnitOfMeasureDialog(DesignSettings*) {
    return static_cast<int>(Announced(DIALOG_UNIT_OF_MEASURE));
}
int DoLotSizeDialog(DesignSettings*) {
    return static_cast<int>(Announced(DIALOG_LOT_SIZE));
}
bool DoPlanViewZoomDialog(DesignSettings*) {
    // Both 0 and a negative answer mean not accepted, so -1 gives false here, while an int
    // launcher would pass it on.
    return Announced(DIALOG_PLAN_VIEW_ZOOM) > 0;
}
int DoPlanScaleDialog(DesignSettings*) {
    return static_cast<int>(Announced(DIALOG_PLAN_SCALE));
}
bool DoWalkThroughElevationDialog(DesignSettings*) {
    return Announced(DIALOG_WALK_THROUGH_ELEVATION) > 0;
}
bool DoFlyAroundAltitudeDialog(DesignSettings*) {
    return Announced(DIALOG_FLY_AROUND_ALTITUDE) > 0;
}
int DoElevateObjectDialog() {
    return static_cast<int>(Announced(DIALOG_ELEVATE_OBJECT));
}
int DoElevateRoofDialog() {
    return static_cast<int>(Announced(DIALOG_ELEVATE_ROOF));
}
int DoNudgeDistanceDialog(DesignSettings*) {
    return static_cast<int>(Announced(DIALOG_NUDGE_DISTANCE));
}
int DoCustomStaircaseDialog(DesignSettings*) {
    return static_cast<int>(Announced(DIALOG_CUSTOM_STAIRCASE));
}
int DoCustomRailingDialog(DesignSettings*) {
    return static_cast<int>(Announced(DIALOG_CUSTOM_RAILING));
}
int DoCustomPathwayDialog(DesignSettings*) {
    return static_cast<int>(Announced(DIALOG_CUSTOM_PATHWAY));
}
int DoCustomFenceDialog(DesignSettings*) {
    return static_cast<int>(Announced(DIALOG_CUSTOM_FENCE));
}
int DoCustomGateDialog(DesignSettings*) {
    return static_cast<int>(Announced(DIALOG_CUSTOM_GATE));
}
bool DoCustomTopographyDialog(DesignSettings* s, float* elevation) {
    // The pointers are tested first, so with either one null nothing is announced and the answer
    // is false. The listener receives elevation as an untyped pointer and must treat it as a
    // float; a new height reaches the caller only if the listener writes it there.
    return s && elevation && Announced(DIALOG_CUSTOM_TOPOGRAPHY, elevation) > 0;
}
int DoPlantGrowthDialog(DesignSettings*) {
    return static_cast<int>(Announced(DIALOG_PLANT_GROWTH));
}
int DoPlantingAgeDialog(DesignSettings*) {
    return static_cast<int>(Announced(DIALOG_PLANTING_AGE));
}
int DoLightingDialog(DesignSettings*) {
    return static_cast<int>(Announced(DIALOG_LIGHTING));
}
int DoDeckElevationDialog(DesignSettings*) {
    return static_cast<int>(Announced(DIALOG_DECK_ELEVATION));
}
bool DoGridProperties() {
    // Announces nothing, so a listener cannot answer it.
    return false;
}
int DoMoveDialog(int) {
    return static_cast<int>(Announced(DIALOG_MOVE));
}
int DoRotateDialog(int) {
    return static_cast<int>(Announced(DIALOG_ROTATE));
}
// The property handlers that the plan view opens announce their dialog by
// its template too, and change nothing.
void DoPlantDetailsDialog(DesignSettings*, ObjectRecord*) {
    Announced(DIALOG_PLANT_DETAILS);
}

void EditWallGroupProperties(ObjectRecord*, DesignSettings*) {
    // Raises the same event as DoCustomWallDialog, so a listener cannot tell by it whether the
    // defaults or one object's properties were asked for. The same holds for the other handlers
    // that share a template with a launcher.
    Announced(DIALOG_CUSTOM_WALL);
}
bool EditWallSegmentProperties(ObjectRecord*, VertexRecord*, DesignSettings*) {
    Announced(DIALOG_CUSTOM_WALL_SEGMENT);
    // Reports no change even if the listener answers the dialog as accepted.
    return false;
}
void EditDoorProperties(ObjectRecord*, DesignSettings*) {
    Announced(DIALOG_CUSTOM_DOOR);
}
void EditWindowProperties(ObjectRecord*, DesignSettings*) {
    Announced(DIALOG_CUSTOM_WINDOW);
}
void EditRoofProperties(ObjectRecord*, DesignSettings*) {
    Announced(DIALOG_CUSTOM_ROOF);
}
void EditPathwayProperties(ObjectRecord*, DesignSettings*) {
    Announced(DIALOG_CUSTOM_PATHWAY);
}
void EditFenceProperties(ObjectRecord*, DesignSettings*) {
    Announced(DIALOG_CUSTOM_FENCE);
}
void EditStaircaseProperties(ObjectRecord*, DesignSettings*) {
    Announced(DIALOG_CUSTOM_STAIRCASE);
}
void EditRailingProperties(ObjectRecord*, DesignSettings*) {
    Announced(DIALOG_CUSTOM_RAILING);
}
void EditDeckStepsProperties(ObjectRecord*, DesignSettings*) {
    Announced(DIALOG_CUSTOM_DECK_STEPS);
}
void EditDeckElevation(ObjectRecord*, DesignSettings*) {
    Announced(DIALOG_DECK_ELEVATION);
}
void EditDeckSideProperties(ObjectRecord*, VertexRecord*, DesignSettings*) {
    // Neither the object nor the vertex travels with the event; the listener learns only which
    // dialog was wanted.
    Announced(DIALOG_CUSTOM_DECK_SIDE);
}
void EditDimensionProperties(ObjectRecord*, DesignSettings*) {
    Announced(DIALOG_DIMENSIONS);
}
