// Designs for the plan drawing tests, the redraw benchmark and the gallery
// picture: objects of every kind made through the model and built by the
// builders, as the tools would leave them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "model/records.h"

namespace scene {

using XZ = std::pair<float, float>;  // plan x and depth

// The plan seen from straight above at zoom 1, the Pointer tool current, the
// given window as the plan window.
void SetUpTopView(DocumentRecord* doc, HWND planWindow);

// An object of the kind on the layer (none: not linked) with one vertex per
// point at the layer's floor elevation, unselected, one row.
ObjectRecord* Make(int16_t kind, const std::vector<XZ>& points, LayerRecord* layer,
                   uint8_t closed = 0);
// The elevation of a layer's floor in plan points (negative upward).
float FloorY(const LayerRecord* layer);

// A wall of the thickness (inches) with its solid built.
ObjectRecord* MakeWall(const std::vector<XZ>& points, LayerRecord* layer, float thickness = 6.0f,
                       uint8_t closed = 0);

struct Opening {
    int16_t kind = OBJ_DOOR;
    uint16_t style = 501;  // hinged door; windows 600
    uint32_t segment = 0;  // the wall vertex that starts the host segment
    float centerFromA = 0.0f;
    float width = 72.0f;    // plan points
    float height = 160.0f;  // plan points
    uint8_t hingeAtFirst = 1;
    float swingAngle = 1.5707964f;
    uint16_t swingSide = 4;
};
// A door or window on a wall segment, centred at its distance from A, with
// its parts built.
ObjectRecord* AddOpening(ObjectRecord* wall, const Opening& desc);

// A plant card of the width with its corner at (x, depth).
ObjectRecord* MakePlant(float x, float depth, float width, LayerRecord* layer);
// A dimension measuring A->B with its line through `through`, and its label.
ObjectRecord* MakeDimension(XZ a, XZ b, XZ through, LayerRecord* layer);

// Clears the selection flags of every vertex of the object and its parts.
void Deselect(ObjectRecord* object);
void SelectWhole(ObjectRecord* object);

// One object of every kind the plan draws, on the first floor, a wall on the
// second floor, with a selected roof and a selected door. The working floor
// is the first. Returns the objects made, top-level ones first.
std::vector<ObjectRecord*> BuildGallery(DocumentRecord* doc);

// `count` top-level objects of mixed kinds over the lot, built.
void BuildMixedPlan(DocumentRecord* doc, int count);

}  // namespace scene
