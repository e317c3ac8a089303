// The modal dialogs for the design's options, the tool defaults and the
// properties of single objects, with their shared length fields.
//
// Every launcher runs its dialog modally, owned by the frame, from the
// template of the program instance, and returns what DialogBoxParam returned
// (1 after OK, 0 after Cancel, -1 when the template is missing), or 0 at once
// without settings. Callers take only a result above 0 as accepted. The
// launchers that answer a bool answer whether the result was above 0.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "model/records.h"

struct DesignSettings;

// ---- Launchers --------------------------------------------------------------
int DoCustomWallDialog(DesignSettings* s);
int DoCustomDoorDialog(DesignSettings* s);
int DoCustomWindowDialog(DesignSettings* s);
int DoCustomRoofDialog(DesignSettings* s);
int DoDimensionsDialog(DesignSettings* s);
int DoFloorHeightDialog(DesignSettings* s, int floor);  // floor 1, 2 or 3
int DoFloorsDialog(DesignSettings* s);                  // no template: -1
int DoUnitOfMeasureDialog(DesignSettings* s);
bool DoLotSizeDialog(DesignSettings* s);
bool DoPlanViewZoomDialog(DesignSettings* s);
int DoPlanScaleDialog(DesignSettings* s);
int DoWalkThroughElevationDialog(DesignSettings* s);
int DoFlyAroundAltitudeDialog(DesignSettings* s);
int DoElevateObjectDialog();
int DoElevateRoofDialog();
bool DoNudgeDistanceDialog(DesignSettings* s);
int DoResizeTraceImageDialog();  // 2 after "Original Size"
int DoCustomStaircaseDialog(DesignSettings* s);
int DoCustomRailingDialog(DesignSettings* s);
int DoCustomWallSegmentDialog(DesignSettings* s);
int DoCustomPathwayDialog(DesignSettings* s);
int DoCustomFenceDialog(DesignSettings* s);
int DoCustomGateDialog(DesignSettings* s);
// Shows *elevation and writes the edited value back on OK.
bool DoCustomTopographyDialog(DesignSettings* s, float* elevation);
int DoPlantGrowthDialog(DesignSettings* s);
int DoPlantingAgeDialog(DesignSettings* s);
int DoLightingDialog(DesignSettings* s);
int DoDeckElevationDialog(DesignSettings* s);
int DoCustomDeckSideDialog(DesignSettings* s);  // 1 the clicked side, 2 the whole deck
int DoCustomDeckStepsDialog(DesignSettings* s);
int DoGridProperties();  // the property sheet's result
int DoMoveDialog();
int DoRotateDialog();
// The description of a plant (kind 28 with its PlantInfo); changes nothing.
int DoPlantDetailsDialog(DesignSettings* s, ObjectRecord* plant);

// ---- Property handlers of single objects ------------------------------------
// Each lends the object's values to its dialog through the settings fields
// the dialog edits, writes them back into the object after OK and rebuilds
// it, and restores the lent fields whatever the dialog returned. A handler
// does nothing for an object of another kind.
void EditWallGroupProperties(ObjectRecord* wall, DesignSettings* s);
// True after OK; the wall's height is then the typed one (the caller splits
// or rebuilds the wall).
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

// Limits the lot to 500 feet a side (one message when it was larger) and
// makes the lot rectangle from it; the stored sizes stay as they are.
void ClampLotSize(DesignSettings* s);

// ---- Length fields and the other control helpers ----------------------------
// The length typed into an edit field, in the design unit, read by
// ReadTypedLength (model/units_base.h): a plain number (6, 5.5, 3/8, 5 1/2)
// in the unit the field shows, centimetres under the whole-inch formats of a
// metric design; a number with its unit, or feet and inches, in that unit.
// A field left as shown gives back the length it shows. 0 for a text that is
// no length and without a current design.
float GetDlgItemLength(HWND dialog, int item);
// An angle, never converted: a plain number (ReadTypedNumber: 22.5, 1/2,
// 22 1/2, -7 1/2), 0 for a field left empty, a text that is no number and
// without a current design.
float GetDlgItemAngle(HWND dialog, int item);
// The field shows the length by FormatLength; with focus set it takes the
// focus with its text selected.
void SetDlgItemLength(HWND dialog, int item, float value, const DesignSettings* s, bool focus,
                      uint8_t raw);
// Writes a length in the design's number format into out (at most outSize
// bytes, always terminated): raw 0 the dialog form, 1 the raw form of the
// readouts, labels and nudge distance.
void FormatLength(float length, char* out, size_t outSize, const DesignSettings* s, uint8_t raw);
// The field's text as a decimal integer: blanks, a sign, digits; 0 without
// digits; beyond the range of 32 bits it saturates.
int32_t GetDlgItemInteger(HWND dialog, int item);
void SetDlgItemInteger(HWND dialog, int item, int32_t value, bool focus);
void SetRadioButton(HWND dialog, int id, int first, int last);
void SetDlgItemCheck(HWND dialog, int item, bool on);
// Fills the item with the colour, framed by the item DC's pen, and validates it.
void PaintColorSwatch(HWND dialog, int item, COLORREF color);

// ---- Values that outlive one run of a dialog ---------------------------------
extern uint8_t gAutoFlooring;      // 1: walls get automatic flooring
extern float gDoorSwingAngle;      // degrees, of the hinged door being edited
extern uint8_t gAutoDimensioning;  // the wall segment dialog's check boxes
extern uint8_t gWindowDoorCallouts;
