// Small services the tools share: the selection's plan box and its
// invalidation, a temporary view orientation and the finish of a drawn object.
#include "model/document.h"
#include "model/bounds.h"
#include "model/objects.h"
#include "model/settings.h"
#include "planview/planview.h"
#include "shared/rounding.h"
#include "tools/tools.h"
#include "tools/tools_internal.h"
#include "view3d/view3d.h"
#include "resources/command_ids.h"

// Classifies views, converts the selection's plan bounds to a device rectangle for repainting,
// swaps the view orientation for the length of a scope, and finishes new objects. Invalidation
// runs from the layers' bounds through PlanRectToDevice to the plan window.
bool IsStandardView(uint32_t view) {
    return view == CMD_PLAN_OF_WORKING_FLOOR || view == CMD_CAMERA_LEFT ||
           view == CMD_CAMERA_RIGHT || view == CMD_CAMERA_FRONT || view == CMD_CAMERA_BACK;
}

void GetSelectionPlanBox(float rect[4]) {
    SeedPlanBounds(rect);
    DocumentRecord* doc = gCurrentDocument;
    if (doc) GetLayersBoxPlanBounds(doc->firstLayer, true, rect, false);
}

RECT PlanRectToDevice(const float rect[4]) {
    // Plan bounds hold the vertical coordinate first, so indices 1 and 0 become left and top.
    RECT r = {RoundToI16(rect[1]), RoundToI16(rect[0]), RoundToI16(rect[3]), RoundToI16(rect[2])};
    // The margin is added before the conversion, so it is 5 logical units.
    InflateRect(&r, 5, 5);
    HWND plan = gPlanWindow;
    if (HDC dc = plan ? GetDC(plan) : nullptr) {
        LPtoDP(dc, reinterpret_cast<POINT*>(&r), 2);
        ReleaseDC(plan, dc);
    }
    return r;
}

void InvalidateSelectionArea() {
    float box[4];
    GetSelectionPlanBox(box);
    const RECT r = PlanRectToDevice(box);
    if (gPlanWindow) InvalidateRect(gPlanWindow, &r, TRUE);
}

OrientationOverride::OrientationOverride(uint16_t orientation)
    : settings_(CurrentSettings()), old_(0) {
    if (!settings_) return;
    old_ = GetSettingU16(settings_, DS_VIEW_ORIENTATION);
    SetSettingU16(settings_, DS_VIEW_ORIENTATION, orientation);
}

OrientationOverride::~OrientationOverride() {
    // Uses the settings pointer saved at construction, so the same design gets its orientation
    // back even if another became current.
    if (settings_) SetSettingU16(settings_, DS_VIEW_ORIENTATION, old_);
}

void CompleteCreatedObject(ObjectRecord* object) {
    RecomputeObjectBounds(object);
    BuildObject3D(object);
    gLastCreatedObject = object;
    gUndoAvailable = 1;
}
