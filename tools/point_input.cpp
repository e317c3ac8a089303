// Model point input: a plan point becomes a model point on the working
// plane, unzoomed and snapped to the grid; gestures that start on nothing are
// kept inside the lot and on their side of the guides. While the Wall tool is
// current, every conversion also looks for the wall under the point.
#include <cmath>

#include "model/hit_tests.h"
#include "model/projection.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "shared/rounding.h"
#include "tools/tools.h"
#include "tools/tools_internal.h"

uint8_t gWallToolSuspended = 0;

namespace {

// The view depth of the plan point: on the working plane, or, for a gesture
// on an object, on the plane through the object's hit point.
float ViewDepth(const DesignSettings* s, float x, float y, float z, const HitRecord* hit) {
    if (!hit || !hit->object) {
        return GetPlaneZ(x, y, gWorkingPlane[0], gWorkingPlane[1], gWorkingPlane[2],
                         gWorkingPlane[3]);
    }
    switch (GetSettingU16(s, DS_VIEW_ORIENTATION)) {
        case 1: return GetWorkingPlaneDepth(x, y, hit->hitPoint[2]);
        case 2: return GetWorkingPlaneDepth(x, y, hit->hitPoint[1]);
        case 3: return GetWorkingPlaneDepth(x, y, hit->hitPoint[0]);
        default: return z;
    }
}

// The conversion shared by both entries; false without a current design.
bool ConvertPlanPoint(float x, float y, float* outX, float* outY, float* outZ, HitRecord* hit,
                      uint8_t unzoom) {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !outX || !outY || !outZ) return false;
    if (const DesignSettings* s = doc->settings) {
        float vx = x, vy = y, vz = ViewDepth(s, x, y, *outZ, hit);
        if (gScaledView) RemovePerspective(&vx, &vy, &vz, gEyeDistance, 0.0f, 0.0f, 0.0f);
        TransformFromView(&vx, &vy, &vz, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                          gViewOriginX, gViewOriginY, gViewOriginZ);
        *outX = vx;
        *outY = vy;
        *outZ = vz;
    }
    if (unzoom) {
        *outX = UnzoomFloat(*outX);
        *outY = UnzoomFloat(*outY);
        *outZ = UnzoomFloat(*outZ);
    }
    return true;
}

// The Wall tool hands a press on a segment whose two ends are selected to
// the Pointer, which gives the tool back at its release.
void HandOverToPointer(DocumentRecord* doc) {
    gCurrentTool = TOOL_POINTER;
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    gWallToolSuspended = 1;
    doc->undoCode = UNDO_MOVE;
}

// The wall under the plan point, with a pick tolerance of 20 pixels at the
// plan's zoom, becomes the gesture's hit record.
void SearchWallUnderPoint(DocumentRecord* doc, int32_t x, int32_t y) {
    DesignSettings* s = doc->settings;
    HitRecord probe = {};
    probe.pressX = x;
    probe.pressY = y;
    const uint16_t tolerance = GetSettingU16(s, DS_PICK_TOLERANCE);
    SetSettingU16(s, DS_PICK_TOLERANCE, uint16_t(ZoomInt(20)));
    const int16_t walls[] = {OBJ_WALL};
    const bool found = HitTestBoxHandles(doc->workingLayer, &probe, 0, walls, 1);
    SetSettingU16(s, DS_PICK_TOLERANCE, tolerance);
    if (!found || !(probe.vertexHit || probe.segmentHit) || !probe.vertex) {
        gMouseDownHit.hit = 0;
        return;
    }
    gMouseDownHit = probe;
    gMouseDownHit.hit = 1;
    const bool selectedSegment = probe.segmentHit && probe.segmentEnd && probe.vertex->selected &&
                                 probe.segmentEnd->selected;
    // A hand-over in the middle of a drag would leave the Wall tool's
    // feedback on the plan and start the Pointer without its press.
    const bool dragging =
        gToolConversionPhase == TOOL_PHASE_DRAG || gToolConversionPhase == TOOL_PHASE_UP;
    if (selectedSegment && !dragging) HandOverToPointer(doc);
}

void SnapIfAsked(const DesignSettings* s, uint8_t snap, uint16_t tool, bool plain, float* x,
                 float* y, float* z) {
    if (!s || !snap || !GetSettingU8(s, DS_SNAP_TO_GRID) || tool == TOOL_TEXT) return;
    if (!plain && tool == TOOL_VIEWPOINT) return;
    SnapValuesToGrid(s, x, y, z);
}

int16_t Trunc16(float v) {
    return TruncToI16(v);
}

// Keeps p on the reference's side of a guide at g.
void KeepSide(float reference, float* p, float g) {
    if (Trunc16(reference) >= Trunc16(g) && Trunc16(*p) < Trunc16(g)) *p = g;
    if (Trunc16(reference) <= Trunc16(g) && Trunc16(*p) > Trunc16(g)) *p = g;
}

void KeepWithin(float* p, float lo, float hi) {
    if (*p < lo) {
        *p = lo;
    } else if (*p > hi) {
        *p = hi;
    }
}

}  // namespace

void MouseToModelPoint(int32_t x, int32_t y, float* outX, float* outY, float* outZ, uint8_t snap,
                       HitRecord* hit, uint8_t unzoom) {
    if (!ConvertPlanPoint(float(x), float(y), outX, outY, outZ, hit, unzoom)) return;
    DocumentRecord* doc = gCurrentDocument;
    const uint16_t tool = gCurrentTool;
    if (!doc->settings || tool == TOOL_NONE) return;
    if (tool == TOOL_WALL) SearchWallUnderPoint(doc, x, y);
    SnapIfAsked(doc->settings, snap, tool, false, outX, outY, outZ);
}

void MouseToModelPointPlain(float x, float y, float* outX, float* outY, float* outZ, uint8_t snap,
                            HitRecord* hit, uint8_t unzoom) {
    if (!ConvertPlanPoint(x, y, outX, outY, outZ, hit, unzoom)) return;
    const DesignSettings* s = gCurrentDocument->settings;
    if (gCurrentTool == TOOL_NONE) return;
    SnapIfAsked(s, snap, gCurrentTool, true, outX, outY, outZ);
}

void ClampPointToLot(const float reference[3], float point[3]) {
    DocumentRecord* doc = gCurrentDocument;
    const DesignSettings* s = doc ? doc->settings : nullptr;
    if (!s || !reference || !point) return;
    float lot[4];  // top (minimum depth), left (minimum x), bottom, right
    GetLotRect(s, lot);
    const bool xGuide = GetSettingU8(s, DS_X_GUIDE_ON) != 0;
    const bool elevationGuide = GetSettingU8(s, DS_ELEVATION_GUIDE_ON) != 0;
    const bool depthGuide = GetSettingU8(s, DS_DEPTH_GUIDE_ON) != 0;
    const float gx = GetSettingF32(s, DS_X_GUIDE);
    const float ge = GetSettingF32(s, DS_ELEVATION_GUIDE);
    const float gd = GetSettingF32(s, DS_DEPTH_GUIDE);
    // The reference is read after the lot limits act, so that a point that is
    // its own reference is only kept inside the lot.
    switch (GetViewOrientation(s)) {
        case 2:
            KeepWithin(&point[0], lot[1], lot[3]);
            KeepWithin(&point[2], lot[0], lot[2]);
            if (xGuide) KeepSide(reference[0], &point[0], gx);
            if (depthGuide) KeepSide(reference[2], &point[2], gd);
            break;
        case 1:
            KeepWithin(&point[0], lot[1], lot[3]);
            if (point[1] < lot[0]) point[1] = lot[0];
            if (xGuide) KeepSide(reference[0], &point[0], gx);
            if (elevationGuide) KeepSide(reference[1], &point[1], ge);
            break;
        case 3:
            KeepWithin(&point[2], lot[0], lot[2]);
            if (point[1] < lot[0]) point[1] = lot[0];
            if (depthGuide) KeepSide(reference[2], &point[2], gd);
            if (elevationGuide) KeepSide(reference[1], &point[1], ge);
            break;
        default: break;
    }
}

void UpdateShiftState() {
    if (GetAsyncKeyState(VK_SHIFT) & 0x8000) {
        gToolModifiers |= TOOLMOD_SHIFT;
    } else {
        gToolModifiers &= uint16_t(~TOOLMOD_SHIFT);
    }
}

bool ShiftKeyChanged() {
    const bool down = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool bit = (gToolModifiers & TOOLMOD_SHIFT) != 0;
    return down != bit;
}

void NormalizeRect(RECT* rect, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!rect) return;
    rect->left = x1 < x2 ? x1 : x2;
    rect->top = y1 < y2 ? y1 : y2;
    rect->right = x1 > x2 ? x1 : x2;
    rect->bottom = y1 > y2 ? y1 : y2;
}
